// Where --output writes, by what its path names: a file replaced whole keeping its mode and
// owner, a link followed, the process's own descriptors written as they are open, devices,
// FIFOs and sockets written directly, folders refused. Device nodes are made in a scratch
// folder with mknod (root only): no real device is written.
#include "ReportOutput.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace DetectHost;

namespace
{
// A file that cannot be opened reads as an empty text, the same as an empty file, so the tests
// compare with texts that are not empty.
std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads until the other side has closed. On a pipe, FIFO or socket it blocks while a writer still
// holds its end open, so that end has to be closed first or written from another thread.
std::string ReadAll(int fd)
{
    std::string text;
    char buffer[4096];
    for (;;)
    {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // Zero is the end and a negative count an error; both return what has arrived so far.
        if (got <= 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

std::vector<std::string> Names(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no set order, so they are sorted to compare with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

struct stat Status(const std::string& path, bool follow = true)
{
    // Zeroed first, so after a failed call the mode is 0 and passes none of the file type checks.
    struct stat status{};
    EXPECT_EQ(follow ? stat(path.c_str(), &status) : lstat(path.c_str(), &status), 0) << path;
    return status;
}
}  // namespace

TEST(OutputFile, NewAndRegularFilesAreReplacedWholeKeepingModeAndOwner)
{
    TemporaryDirectory folder;
    const std::string made = (folder.Path() / "new.txt").string();
    std::string error;
    // Fixes the umask, which belongs to the whole process, so the expected mode does not depend on
    // who runs the test: 0666 without 022 is 0644. It is put back below.
    const mode_t mask = umask(022);
    ASSERT_TRUE(WriteReportFile(made, "new\n", error)) << error;
    EXPECT_EQ(Status(made).st_mode & 07777, 0644u) << "the default mode under the umask";

    const std::string kept = (folder.Path() / "private.txt").string();
    std::ofstream(kept) << "old";
    // 0600 differs from the 0644 a new file would get under this umask, so a replacement made with
    // the default mode would be noticed.
    ASSERT_EQ(chmod(kept.c_str(), 0600), 0);
    ASSERT_TRUE(WriteReportFile(kept, "report\n", error)) << error;
    EXPECT_EQ(Read(kept), "report\n");
    EXPECT_EQ(Status(kept).st_mode & 07777, 0600u) << "an existing file keeps its mode";
    umask(mask);

    // A link is followed and stays a link; its target is replaced.
    std::filesystem::create_symlink("private.txt", folder.Path() / "link.txt");
    // The link's target is a relative name, resolved from the link's own folder and not from the
    // working directory.
    ASSERT_TRUE(WriteReportFile((folder.Path() / "link.txt").string(), "through the link\n", error)) << error;
    // Looks at the link itself; following it would show the regular file behind it, whether or not
    // the link had survived.
    EXPECT_TRUE(S_ISLNK(Status((folder.Path() / "link.txt").string(), false).st_mode));
    EXPECT_EQ(Read(kept), "through the link\n");
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"link.txt", "new.txt", "private.txt"}))
        << "no temporary file is left";

    if (geteuid() != 0)
    {
        std::printf("[  SKIPPED ] keeping another user's ownership needs root\n");
        return;
    }
    // A replacement made by root belongs to root at first, so finding 4321 afterwards shows that
    // the owner and group were handed on.
    ASSERT_EQ(chown(kept.c_str(), 4321, 4321), 0);
    ASSERT_TRUE(WriteReportFile(kept, "owned\n", error)) << error;
    EXPECT_EQ(Status(kept).st_uid, 4321u);
    EXPECT_EQ(Status(kept).st_gid, 4321u);
    EXPECT_EQ(Read(kept), "owned\n");

    // A caller who may write the file but not give a replacement its owner writes it in place.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0777), 0);
    // The open folder lets the child create files beside this one, and 0666 lets it write this
    // one. What stays denied is giving a new file to user 4321.
    ASSERT_EQ(chmod(kept.c_str(), 0666), 0);
    // Giving up root cannot be undone in a process, so a child does it and the test itself stays
    // root.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        std::string childError;
        // The group goes first: after setuid the process would no longer have the right to change
        // it.
        const bool written = setgid(65534) == 0 && setuid(65534) == 0 && WriteReportFile(kept, "in place\n", childError);
        // Leaves without running destructors or exit handlers, so the child does not clean up the
        // folder its parent still uses. The outcome travels as the exit status.
        _exit(written ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Read(kept), "in place\n");
    EXPECT_EQ(Status(kept).st_uid, 4321u) << "the owner is kept";
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"link.txt", "new.txt", "private.txt"}));
}

TEST(OutputFile, FailuresNameTheUsersPathAndLeaveNothingBehind)
{
    TemporaryDirectory folder;
    std::string error;
    const std::string missing = (folder.Path() / "no" / "such" / "r.json").string();
    EXPECT_FALSE(WriteReportFile(missing, "x", error));
    EXPECT_EQ(error, "cannot write the report to " + missing + ": No such file or directory");

    EXPECT_FALSE(AcceptableReportPath(folder.Path().string(), error)) << "a folder is refused before the run";
    EXPECT_EQ(error, "--output names a folder: " + folder.Path().string());
    // The writer refuses a folder by itself too and does not rely on the earlier check having been
    // made.
    EXPECT_FALSE(WriteReportFile(folder.Path().string(), "x", error));
    EXPECT_TRUE(AcceptableReportPath(missing, error)) << "a missing file is told when it is written";

    // A folder that cannot be written in: the replaced file stays as it was, nothing is left.
    if (geteuid() != 0)
    {
        // Run without root, since root is not held back by permission bits. The file itself stays
        // writable for its owner, yet the write is expected to fail and not to fall back to
        // writing in place.
        const std::string kept = (folder.Path() / "kept.txt").string();
        std::ofstream(kept) << "old";
        ASSERT_EQ(chmod(folder.Path().c_str(), 0500), 0);
        EXPECT_FALSE(WriteReportFile(kept, "new", error));
        EXPECT_EQ(error, "cannot write the report to " + kept + ": Permission denied");
        // Write permission is needed again so that the folder's content can be removed at the end.
        ASSERT_EQ(chmod(folder.Path().c_str(), 0700), 0);
        EXPECT_EQ(Read(kept), "old");
        EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"kept.txt"});
    }
}

// /dev/stdout, /dev/fd/N and /proc/self/fd/N lead into this process's own descriptors: they are
// written as they are open, not replaced by a file.
TEST(OutputFile, OwnDescriptorsAreWrittenAsTheyAreOpen)
{
    TemporaryDirectory folder;
    const std::string log = (folder.Path() / "log.txt").string();
    std::ofstream(log) << "first\n";
    // Opened for appending, so "first" has to survive both rounds of the loop; a replaced or
    // truncated file would lose it.
    const int appending = open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(appending, 0);
    int pipeEnds[2];
    // The few bytes written below fit into the pipe's buffer, so no reader has to run at the same
    // time.
    ASSERT_EQ(pipe(pipeEnds), 0);
    std::string error;
    for (const std::string& prefix : {std::string("/dev/fd/"), std::string("/proc/self/fd/")})
    {
        SCOPED_TRACE(prefix);
        ASSERT_TRUE(WriteReportFile(prefix + std::to_string(appending), "appended\n", error)) << error;
        ASSERT_TRUE(WriteReportFile(prefix + std::to_string(pipeEnds[1]), "piped\n", error)) << error;
    }
    // A link of the user's to one of them is the same descriptor.
    std::filesystem::create_symlink("/dev/fd/" + std::to_string(pipeEnds[1]), folder.Path() / "to-pipe");
    ASSERT_TRUE(WriteReportFile((folder.Path() / "to-pipe").string(), "linked\n", error)) << error;
    // The write end has to be closed before the pipe is read to its end, or the read would wait
    // forever. That it is still open here also shows that the writer left the caller's descriptor
    // alone.
    close(pipeEnds[1]);
    close(appending);
    EXPECT_EQ(ReadAll(pipeEnds[0]), "piped\npiped\nlinked\n");
    close(pipeEnds[0]);
    EXPECT_EQ(Read(log), "first\nappended\nappended\n");
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() / "to-pipe"));

    // A number with no open descriptor behind it is reported as a bad descriptor, not as a missing
    // file.
    EXPECT_FALSE(WriteReportFile("/dev/fd/987654", "x", error));
    EXPECT_EQ(error, "cannot write the report to /dev/fd/987654: Bad file descriptor");
}

TEST(OutputFile, FifosSocketsAndDevicesAreWrittenDirectly)
{
    TemporaryDirectory folder;
    std::string error;
    const std::string fifo = (folder.Path() / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string fromFifo;
    // Opening a FIFO blocks until the other side is opened too, so the reader needs its own
    // thread. Its text is looked at after the join, when nothing writes to it any more.
    std::thread reader([&] {
        const int fd = open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
        fromFifo = ReadAll(fd);
        close(fd);
    });
    // An EXPECT and not an ASSERT: returning early would destroy a thread not yet joined, which
    // ends the whole process.
    EXPECT_TRUE(WriteReportFile(fifo, "through the fifo\n", error)) << error;
    reader.join();
    EXPECT_EQ(fromFifo, "through the fifo\n");
    EXPECT_TRUE(S_ISFIFO(Status(fifo).st_mode)) << "the FIFO stays";

    const std::string socketPath = (folder.Path() / "socket").string();
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the field holds; the zeroed last byte ends the path.
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Listening starts before the thread does, so a connection made before accept is reached waits
    // in the queue and is not refused.
    ASSERT_EQ(listen(listener, 1), 0);
    std::string fromSocket;
    std::thread server([&] {
        const int connection = accept(listener, nullptr, nullptr);
        fromSocket = ReadAll(connection);
        close(connection);
    });
    EXPECT_TRUE(WriteReportFile(socketPath, "through the socket\n", error)) << error;
    server.join();
    close(listener);
    EXPECT_EQ(fromSocket, "through the socket\n");
    EXPECT_TRUE(S_ISSOCK(Status(socketPath).st_mode)) << "the socket stays";

    if (geteuid() != 0)
    {
        std::printf("[  SKIPPED ] device nodes in the scratch folder need root (mknod)\n");
        return;
    }
    // The null and full devices' numbers, as nodes of the scratch folder.
    const std::string null = (folder.Path() / "null").string();
    const std::string full = (folder.Path() / "full").string();
    const std::string disk = (folder.Path() / "disk").string();
    ASSERT_EQ(mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_EQ(mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    ASSERT_EQ(mknod(disk.c_str(), S_IFBLK | 0600, makedev(7, 200)), 0);
    EXPECT_TRUE(WriteReportFile(null, "gone\n", error)) << error;
    EXPECT_TRUE(S_ISCHR(Status(null).st_mode)) << "the device node stays";
    // The full device can be opened but fails each write for lack of space, so this error comes
    // from the writing and not from the opening.
    EXPECT_FALSE(WriteReportFile(full, "no room\n", error));
    EXPECT_EQ(error, "cannot write the report to " + full + ": No space left on device");
    EXPECT_TRUE(S_ISCHR(Status(full).st_mode));
    EXPECT_FALSE(AcceptableReportPath(disk, error));
    EXPECT_EQ(error, "--output names a block device, which a report is never written over: " + disk);
    EXPECT_FALSE(WriteReportFile(disk, "x", error));
    EXPECT_TRUE(S_ISBLK(Status(disk).st_mode));
    // The five nodes alone remain: no temporary file was left beside them, also not by the refused
    // and failed writes.
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"disk", "fifo", "full", "null", "socket"}));
}
