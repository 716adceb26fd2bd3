/*
 * Parses the text of a mountinfo table and answers questions about it: which mount holds a path,
 * what a super option is set to, and whether a file system type alone tells the kind of storage.
 * ParseMounts keeps the order of the table, and MountHolding relies on it to choose between mounts
 * on the same point. That choice compares path text only; ClimbsOrIsRelative tells which paths are
 * unfit for such a comparison.
 */
#include "MountInfoText.h"

#include "common/linux/TextFiles.h"

#include <cstdio>

namespace SystemTests::Linux
{
using PluginCommon::Linux::ForEachLine;
using PluginCommon::Linux::ForEachPart;
using PluginCommon::Linux::ForEachWord;

std::string UnescapeMountField(std::string_view text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // An escape is a backslash and three octal digits: \040 is 0 * 64 + 4 * 8 + 0 = 32, a
        // blank. A backslash without three such digits behind it is kept as it is.
        if (text[i] == '\\' && i + 3 < text.size())
        {
            const std::string_view digits = text.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string_view::npos)
            {
                plain += static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
                i += 3;
                continue;
            }
        }
        plain += text[i];
    }
    return plain;
}

std::vector<Mount> ParseMounts(std::string_view text)
{
    std::vector<Mount> mounts;
    ForEachLine(text, [&](std::string_view line) {
        // id parent major:minor root mount-point options [optional fields...] - type source super-options
        const std::size_t separator = line.find(" - ");
        if (separator == std::string_view::npos)
            return;
        std::vector<std::string_view> before;
        std::vector<std::string_view> after;
        ForEachWord(line.substr(0, separator), [&](std::string_view field) { before.push_back(field); });
        ForEachWord(line.substr(separator + 3), [&](std::string_view field) { after.push_back(field); });
        // The number of optional fields varies, so type and source are counted from the separator
        // and not from the start of the line.
        if (before.size() < 6 || after.size() < 2)
            return;
        Mount mount;
        const std::string device(before[2]);
        int used = 0;
        // %n is not counted in the result but tells how much was read, which must be the whole
        // field: "8:1" passes with 3, "8:1x" does not.
        if (std::sscanf(device.c_str(), "%u:%u%n", &mount.major, &mount.minor, &used) != 2 ||
            static_cast<std::size_t>(used) != device.size())
            return;
        // Unescaped only after the split into words, or a blank in a mount point would break it in
        // two.
        mount.mountPoint = UnescapeMountField(before[4]);
        mount.type = std::string(after[0]);
        mount.source = UnescapeMountField(after[1]);
        if (after.size() > 2)
            mount.superOptions = UnescapeMountField(after[2]);
        mounts.push_back(std::move(mount));
    });
    return mounts;
}

// The result points into mounts and is good only while that vector is unchanged; nullptr when no
// mount holds the path.
const Mount* MountHolding(const std::vector<Mount>& mounts, const std::string& path)
{
    const Mount* best = nullptr;
    for (const Mount& mount : mounts)
    {
        const std::string& point = mount.mountPoint;
        if (point.empty() || point[0] != '/')
            continue;
        // "/home" holds "/home" and "/home/a", not "/homes"; "/" holds every absolute path.
        const bool holds = point == "/" ? !path.empty() && path[0] == '/'
                                        : path.compare(0, point.size(), point) == 0 &&
                                              (path.size() == point.size() || path[point.size()] == '/');
        // The longest mount point wins, and on equal length the later entry, since a later mount
        // on the same point covers the earlier one.
        if (holds && (best == nullptr || point.size() >= best->mountPoint.size()))
            best = &mount;
    }
    return best;
}

std::optional<std::string> SuperOption(const Mount& mount, const std::string& name)
{
    std::optional<std::string> value;
    ForEachPart(mount.superOptions, ',', [&](std::string_view option) {
        // The size check comes first so that the character after the name exists. An option
        // without "=" does not match, and the first match ends the search.
        if (option.size() > name.size() && option.compare(0, name.size(), name) == 0 && option[name.size()] == '=')
        {
            value = std::string(option.substr(name.size() + 1));
            return false;
        }
        return true;
    });
    return value;
}

std::optional<std::string> KindOfFileSystemType(const std::string& type)
{
    static const char* const network[] = {"nfs",  "nfs4",       "cifs",   "smb3",           "smbfs", "fuse.sshfs",
                                          "9p",   "ceph",       "afs",    "fuse.glusterfs", "glusterfs",
                                          "ncpfs", "fuse.s3fs", "lustre", "virtiofs",       "fuse.rclone"};
    for (const char* name : network)
        if (type == name)
            return std::string("network");
    if (type == "tmpfs" || type == "ramfs")
        return std::string("memory");
    // Other types say nothing by themselves about the kind.
    return std::nullopt;
}

bool ClimbsOrIsRelative(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return true;
    bool climbs = false;
    // Whole parts are compared, so "/a/../b" climbs but "/a/..b" does not; the search stops at the
    // first hit, which keeps climbs true.
    ForEachPart(std::string_view(path).substr(1), '/', [&](std::string_view part) {
        climbs = part == "." || part == "..";
        return !climbs;
    });
    return climbs;
}
}  // namespace SystemTests::Linux
