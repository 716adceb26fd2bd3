#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The mount table of /proc/self/mountinfo, as the disk behind a path is looked up in it.
namespace SystemTests::Linux
{
/// Mount tables write a blank, a tab, a line end and a backslash as three octal digits ("\040").
std::string UnescapeMountField(std::string_view text);

/// One mount: "36 25 8:2 / /home rw,relatime shared:1 - ext4 /dev/sda2 rw".
struct Mount
{
    unsigned int major = 0;   ///< the device number of its file system
    unsigned int minor = 0;
    std::string mountPoint;   ///< decoded
    std::string type;         ///< "ext4", "nfs4", "overlay", "fuse.sshfs", ...
    std::string source;       ///< decoded: "/dev/sda2", "server:/export", "overlay"
    std::string superOptions; ///< the file system's options: "rw,lowerdir=...,upperdir=..."
};

/// The mounts of the table in its order; malformed lines are left out.
std::vector<Mount> ParseMounts(std::string_view text);

/// The mount that holds the absolute path: the longest mount point that is the path or one of its
/// parents, the last of them when one was mounted over another. Nothing when none holds it.
const Mount* MountHolding(const std::vector<Mount>& mounts, const std::string& path);

/// The value of a file system option ("upperdir" of "rw,lowerdir=/a,upperdir=/b,workdir=/c").
std::optional<std::string> SuperOption(const Mount& mount, const std::string& name);

/// What a file system's type alone tells of the storage behind it: "network" for the network
/// and shared-folder file systems (nfs*, cifs, smb3, fuse.sshfs, 9p, ...), "memory" for tmpfs and
/// ramfs; nothing for the rest, whose device tells.
std::optional<std::string> KindOfFileSystemType(const std::string& type);

/// Whether the absolute path has a "." or ".." component, or is not absolute: a path taken from a
/// file that could climb out of the folder it is read below.
bool ClimbsOrIsRelative(const std::string& path);
}  // namespace SystemTests::Linux
