#include "detectionapi/platform/posix/registry/RegistryStore.h"

#include "detectionapi/platform/DebugOutput.h"
#include "detectionapi/platform/Registry.h"
#include "detectionapi/platform/posix/registry/RegistryFiles.h"
#include "detectionapi/platform/posix/registry/RegistryText.h"

#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>

#include <pwd.h>
#include <unistd.h>

namespace Platform
{
namespace Internal
{
namespace
{

void Report(const std::string& message)
{
    WriteDebugOutput("detectionapi registry: " + message + "\n");
}

const char* RootName(Root root) { return root == Root::CurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE"; }

std::string StorePath(const std::string& directory, Root root, const char* extension)
{
    return directory + "/" + RootName(root) + extension;
}

std::string HomeDirectory()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    struct passwd entry;
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, &buffer[0], buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return std::string();
}

std::string CorruptSuffix()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc;
    char stamp[32] = "unknown-time";
    if (::gmtime_r(&now, &utc))
        std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return std::string(".corrupt-") + stamp;
}

// Never destroys what it cannot read: the damaged file keeps its bytes under a new name. Moves
// the file only while it still holds the damaged text; returns false if a writer replaced it.
bool SetDamagedFileAside(const std::string& file, const std::string& lockFile, const std::string& damaged,
                         const std::string& reason)
{
    Report("the store file " + file + " is damaged (" + reason + ")");
    FileLock lock(lockFile);
    if (!lock.Held())
    {
        Report(lock.Error() + "; the damaged file is left where it is");
        return true;
    }
    std::string current, error;
    if (ReadWholeFile(file, current, error) != FileState::Regular || current != damaged)
        return false;
    const std::string moved = MoveAside(file, CorruptSuffix(), error);
    Report(moved.empty() ? error : "moved the damaged file aside to " + moved);
    return true;
}

// The last text read or written per store file with its tree: a file that still holds that
// text is not parsed again.
struct CachedFile
{
    std::string text;
    std::shared_ptr<const Key> tree;
};

std::mutex& CacheMutex()
{
    static std::mutex* mutex = new std::mutex;  // outlives every static destructor
    return *mutex;
}

std::map<std::string, CachedFile>& Cache()
{
    static auto* cache = new std::map<std::string, CachedFile>;
    return *cache;
}

std::shared_ptr<const Key> EmptyTree()
{
    static const auto* empty = new std::shared_ptr<const Key>(std::make_shared<Key>());
    return *empty;
}

long Refuse(const std::string& file)
{
    Report("refused the store file " + file + ": it is not a plain file");
    return Registry::ErrorAccessDenied;
}

// The reason of this thread's last failed commit, for the host to tell (Registry::LastStoreFailure).
std::string& CommitFailure()
{
    thread_local std::string failure;
    return failure;
}

// A commit that fails: told to the debug output and kept with the store's file for the host.
long CommitFailed(const std::string& file, const std::string& error, long result = Registry::ErrorIoFailed)
{
    Report(error);
    CommitFailure() = file + ": " + error;
    return result;
}

}  // namespace

std::string StoreDirectory()
{
    const char* chosen = std::getenv("DETECTIONAPI_REGISTRY");
    if (chosen && *chosen)
        return chosen;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')  // a relative value is to be ignored
        return std::string(config) + "/detectionapi";
    const std::string home = HomeDirectory();
    return home.empty() ? std::string() : home + "/.config/detectionapi";
}

long LoadStore(Root root, std::shared_ptr<const Key>& tree)
{
    tree = EmptyTree();
    const std::string directory = StoreDirectory();
    if (directory.empty())
        return Registry::Success;
    const std::string file = StorePath(directory, root, ".txt");
    std::lock_guard<std::mutex> guard(CacheMutex());
    // A damaged file is set aside and the file read again; a second pass is for a file that a
    // writer replaced in between, the third only for one that keeps being damaged.
    for (int pass = 0; pass < 3; ++pass)
    {
        std::string text, error;
        switch (ReadWholeFile(file, text, error))
        {
        case FileState::Missing:
            return Registry::Success;
        case FileState::NotRegular:
            return Refuse(file);
        case FileState::Failed:
            Report(error);
            return Registry::ErrorIoFailed;
        case FileState::Regular:
            break;
        }
        auto cached = Cache().find(file);
        if (cached != Cache().end() && cached->second.text == text)
        {
            tree = cached->second.tree;
            return Registry::Success;
        }
        auto read = std::make_shared<Key>();
        if (ReadText(text, *read, error))
        {
            tree = read;
            Cache()[file] = CachedFile{std::move(text), std::move(read)};
            return Registry::Success;
        }
        if (SetDamagedFileAside(file, StorePath(directory, root, ".lock"), text, error))
        {
            // Moved, or left in place because it could not be: either way it holds no values.
            Cache()[file] = CachedFile{std::move(text), EmptyTree()};
            return Registry::Success;
        }
    }
    return Registry::Success;
}

long CommitStore(Root root, const std::vector<std::string>& path, const std::vector<Change>& changes)
{
    CommitFailure().clear();
    const std::string directory = StoreDirectory();
    std::string error;
    if (directory.empty())
        return CommitFailed(RootName(root), "no directory for the store: neither DETECTIONAPI_REGISTRY nor a home is set");
    const std::string file = StorePath(directory, root, ".txt");
    if (!MakePrivateDirectories(directory, error))
        return CommitFailed(file, error);
    CachedFile written;
    {
        // Under the lock: read what other writers committed, add only these changes, rewrite.
        FileLock lock(StorePath(directory, root, ".lock"));
        if (!lock.Held())
            return CommitFailed(file, lock.Error());
        RemoveLeftovers(file);

        auto tree = std::make_shared<Key>();
        std::string text;
        switch (ReadWholeFile(file, text, error))
        {
        case FileState::Missing:
            break;
        case FileState::NotRegular:
            CommitFailure() = file + ": it is not a plain file";
            return Refuse(file);
        case FileState::Failed:
            return CommitFailed(file, error);
        case FileState::Regular:
            if (!ReadText(text, *tree, error))
            {
                Report("the store file " + file + " is damaged (" + error + ")");
                const std::string moved = MoveAside(file, CorruptSuffix(), error);
                if (moved.empty())
                    return CommitFailed(file, error + "; nothing is written over it");
                Report("moved the damaged file aside to " + moved);
                tree = std::make_shared<Key>();
            }
            break;
        }

        Key& key = tree->Make(path);
        for (const Change& change : changes)
            key.SetValue(change.name, change.type, change.data);
        text = WriteText(*tree, RootName(root));
        if (!ReplaceFile(file, text, error))
            return CommitFailed(file, error);
        written = CachedFile{std::move(text), std::move(tree)};
    }
    // Not under the store lock: a reader may hold the cache while it waits for that lock.
    std::lock_guard<std::mutex> guard(CacheMutex());
    Cache()[file] = std::move(written);
    return Registry::Success;
}

std::string LastCommitFailure()
{
    return CommitFailure();
}

}  // namespace Internal
}  // namespace Platform
