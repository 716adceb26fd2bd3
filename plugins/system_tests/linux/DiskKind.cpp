// The disk behind a path, and the partition style of the system disk: the mount table names the
// file system and its device, sysfs the disks below the device, udev the partition table.
#include "../StorageInfo.h"

#include "LinuxReaders.h"
#include "MountInfoText.h"
#include "UdevText.h"
#include "common/SystemRoot.h"
#include "common/linux/TextFiles.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace SystemTests
{
using PluginCommon::Linux::LinkTargetName;
using PluginCommon::Linux::ListDirectory;
using PluginCommon::Linux::ReadFirstLine;
using PluginCommon::Linux::ReadNumber;
using PluginCommon::Linux::ReadTextFile;

namespace Linux
{
namespace
{
// Device-mapper over md over a loop device is deep already; a loop in the links ends here.
constexpr int MaxDepth = 8;

// How slow a disk kind is, for the slowest member of a device made of several.
int Slowness(const std::string& kind)
{
    return kind == "hdd" ? 4 : kind == "network" ? 3 : kind == "virtual" ? 2 : kind == "ssd" ? 1 : 0;
}

// The mount table and the block devices below one root. One object serves every path of a
// storage test (DiskSurvey), so that the table, the member lists and the kinds of the
// mounts are read once for all of them; apart from that it answers as a fresh one would.
class BlockDevices
{
public:
    explicit BlockDevices(const std::string& root) : m_root(root)
    {
        std::error_code error;
        m_sys = std::filesystem::weakly_canonical(std::filesystem::path(root.empty() ? "/" : root) / "sys", error).string();
    }

    const std::string& Root() const { return m_root; }

    // The kind of disk behind the absolute path, from its mount.
    std::optional<std::string> KindOfPath(const std::string& path, std::string& why, int depth = 0)
    {
        const std::string table = m_root + "/proc/self/mountinfo";
        const std::vector<Mount>* mounts = Mounts(why);
        if (mounts == nullptr)
            return std::nullopt;
        const Mount* mount = MountHolding(*mounts, path);
        if (mount == nullptr)
            return Fail(why, table + ": no mount holds " + path);
        // An overlay's writes go to its upper folder: the file system holding that folder counts.
        for (int hops = 0; mount->type == "overlay"; ++hops)
        {
            const std::optional<std::string> upper = SuperOption(*mount, "upperdir");
            if (!upper)
                return Fail(why, "overlay on " + mount->mountPoint + ": no upper folder");
            if (ClimbsOrIsRelative(*upper))
                return Fail(why, "overlay on " + mount->mountPoint + ": upper folder not a plain absolute path: " + *upper);
            const Mount* below = MountHolding(*mounts, *upper);
            if (below == nullptr || below == mount || below->type == "overlay" || hops > MaxDepth)
                return Fail(why, "overlay on " + mount->mountPoint + ": the file system of its upper folder " + *upper +
                                     " is not in this mount table");
            mount = below;
        }
        if (const std::optional<std::string> kind = KindOfFileSystemType(mount->type))
            return kind;
        // Paths on one mount have one answer; below a loop device's file the depth counts, so
        // only the answers of whole searches are kept.
        if (depth == 0)
            if (const auto known = m_kindOfMount.find(mount); known != m_kindOfMount.end())
            {
                if (!known->second.first)
                    why = known->second.second;
                return known->second.first;
            }
        std::string kindWhy;
        const std::optional<std::string> device = DeviceOfMount(*mount, kindWhy);
        const std::optional<std::string> kind = device ? KindOfDevice(*device, kindWhy, depth) : std::nullopt;
        if (depth == 0)
            m_kindOfMount.emplace(mount, std::make_pair(kind, kindWhy));
        if (!kind)
            why = kindWhy;
        return kind;
    }

    // The partition style of the disk holding "/".
    std::optional<std::string> PartitionStyle(std::string& why)
    {
        const std::string table = m_root + "/proc/self/mountinfo";
        const std::vector<Mount>* mounts = Mounts(why);
        if (mounts == nullptr)
            return std::nullopt;
        const Mount* mount = MountHolding(*mounts, "/");
        if (mount == nullptr)
            return Fail(why, table + ": no mount holds /");
        if (KindOfFileSystemType(mount->type) || mount->type == "overlay")
            return Fail(why, "/ is on a file system of type " + mount->type + ", on no disk of this system");
        const std::optional<std::string> device = DeviceOfMount(*mount, why);
        if (!device)
            return std::nullopt;
        bool onPartition = false;
        const std::optional<std::string> disk = FirstDisk(*device, onPartition, why);
        if (!disk)
            return std::nullopt;
        const std::optional<std::string> number = ReadFirstLine(*disk + "/dev", &why);
        if (!number)
            return std::nullopt;
        const std::string entryPath = m_root + "/run/udev/data/b" + *number;
        const std::optional<std::string> entry = ReadTextFile(entryPath, &why);
        if (!entry)
            return std::nullopt;
        if (const std::optional<std::string> type = UdevProperty(*entry, "ID_PART_TABLE_TYPE"))
        {
            if (const std::optional<std::string> style = PartitionStyleOfTableType(*type))
                return style;
            return Fail(why, entryPath + ": a partition table of the kind " + *type);
        }
        if (!onPartition)
            return std::string("none");  // a file system on the whole disk
        return Fail(why, entryPath + ": no ID_PART_TABLE_TYPE");
    }

private:
    // The mount table, read and parsed at the first ask; nothing, with why, when it cannot be read.
    const std::vector<Mount>* Mounts(std::string& why)
    {
        if (!m_mounts && m_mountsWhy.empty())
        {
            if (const std::optional<std::string> text = ReadTextFile(m_root + "/proc/self/mountinfo", &m_mountsWhy))
                m_mounts = ParseMounts(*text);
        }
        if (!m_mounts)
        {
            why = m_mountsWhy;
            return nullptr;
        }
        return &*m_mounts;
    }

    static std::optional<std::string> Fail(std::string& why, const std::string& reason)
    {
        why = reason;
        return std::nullopt;
    }

    // A sysfs path resolved through its links, kept only when it stays below sys/.
    std::optional<std::string> Resolved(const std::string& path) const
    {
        std::error_code error;
        const std::string target = std::filesystem::canonical(path, error).string();
        if (error || target.compare(0, m_sys.size() + 1, m_sys + "/") != 0)
            return std::nullopt;
        return target;
    }

    // The sysfs folder of the block device a mount's file system is on. Btrfs and ZFS give their
    // mounts a device number of their own (0:N), with no block device: the source names it.
    std::optional<std::string> DeviceOfMount(const Mount& mount, std::string& why) const
    {
        const std::string number = std::to_string(mount.major) + ":" + std::to_string(mount.minor);
        if (const std::optional<std::string> device = Resolved(m_root + "/sys/dev/block/" + number))
            return device;
        const std::string& source = mount.source;
        const std::string mapper = "/dev/mapper/";
        if (source.compare(0, 5, "/dev/") == 0 && !ClimbsOrIsRelative(source))
        {
            const std::string name = source.substr(source.rfind('/') + 1);
            if (source.compare(0, mapper.size(), mapper) == 0)
            {
                for (const std::string& entry : ListDirectory(m_root + "/sys/block"))
                    if (ReadFirstLine(m_root + "/sys/block/" + entry + "/dm/name") == name)
                        if (const std::optional<std::string> device = Resolved(m_root + "/sys/block/" + entry))
                            return device;
            }
            else if (const std::optional<std::string> device = Resolved(m_root + "/sys/class/block/" + name))
            {
                return device;
            }
        }
        return Fail(why, mount.type + " on " + mount.mountPoint + ": no block device for " + number + " or " + source);
    }

    // A partition's disk is the folder that holds it.
    std::string DiskOf(const std::string& device, bool& partition)
    {
        auto known = m_partitions.find(device);
        if (known == m_partitions.end())
        {
            std::error_code error;
            known = m_partitions.emplace(device, std::filesystem::exists(device + "/partition", error)).first;
        }
        partition = known->second;
        return partition ? std::filesystem::path(device).parent_path().string() : device;
    }

    const std::vector<std::string>& Members(const std::string& disk)
    {
        auto known = m_members.find(disk);
        if (known != m_members.end())
            return known->second;
        std::vector<std::string> members;
        for (const std::string& name : ListDirectory(disk + "/slaves"))
            if (const std::optional<std::string> member = Resolved(disk + "/slaves/" + name))
                members.push_back(*member);
        return m_members.emplace(disk, std::move(members)).first->second;
    }

    std::optional<std::string> KindOfDevice(const std::string& device, std::string& why, int depth)
    {
        if (depth > MaxDepth)
            return Fail(why, device + ": devices stacked too deep");
        bool partition = false;
        const std::string disk = DiskOf(device, partition);
        // Device-mapper (LVM, encryption) and md: as slow as their slowest member.
        const std::vector<std::string>& members = Members(disk);  // map nodes stay where they are
        if (!members.empty())
        {
            std::optional<std::string> slowest;
            for (const std::string& member : members)
            {
                const std::optional<std::string> kind = KindOfDevice(member, why, depth + 1);
                if (!kind)
                    return std::nullopt;
                if (!slowest || Slowness(*kind) > Slowness(*slowest))
                    slowest = kind;
            }
            return slowest;
        }
        // A loop device is as fast as the disk of the file behind it.
        if (const std::optional<std::string> backing = ReadFirstLine(disk + "/loop/backing_file"))
        {
            if (ClimbsOrIsRelative(*backing))
                return Fail(why, disk + "/loop/backing_file: not a plain absolute path: " + *backing);
            return KindOfPath(*backing, why, depth + 1);
        }
        // Paravirtual disks are files or volumes of the host, whatever their flags claim (a
        // virtio disk reports itself rotational).
        const std::optional<std::string> driver = LinkTargetName(disk + "/device/driver");
        const std::optional<std::string> bus = LinkTargetName(disk + "/device/subsystem");
        if (driver == std::string("virtio_blk") || driver == std::string("vbd") || bus == std::string("virtio") ||
            bus == std::string("xen"))
            return std::string("virtual");
        // NVMe by its controller's class, never by the disk's name.
        if (bus == std::string("nvme") || bus == std::string("nvme-subsystem"))
            return std::string("nvme");
        const std::optional<std::uint64_t> rotational = ReadNumber(disk + "/queue/rotational", 10, &why);
        if (!rotational)
            return std::nullopt;
        if (*rotational > 1)
            return Fail(why, disk + "/queue/rotational: neither 0 nor 1");
        return std::string(*rotational == 0 ? "ssd" : "hdd");
    }

    // The first whole disk below a device (through device-mapper and md members).
    std::optional<std::string> FirstDisk(const std::string& device, bool& partition, std::string& why, int depth = 0)
    {
        if (depth > MaxDepth)
            return Fail(why, device + ": devices stacked too deep");
        const std::string disk = DiskOf(device, partition);
        const std::vector<std::string> members = Members(disk);
        if (members.empty())
            return disk;
        return FirstDisk(members.front(), partition, why, depth + 1);
    }

    std::string m_root;
    std::string m_sys;
    std::optional<std::vector<Mount>> m_mounts;
    std::string m_mountsWhy;  ///< why the table could not be read; empty until then
    std::map<const Mount*, std::pair<std::optional<std::string>, std::string>> m_kindOfMount;
    std::map<std::string, bool> m_partitions;  ///< whether a device folder is a partition
    std::map<std::string, std::vector<std::string>> m_members;
};

// The surveys open, by the thread whose storage test opened it: a host's tests run one at a time
// on its thread, another host's run on another thread has its own. (No thread_local: a
// thread-local object with a destructor would keep the module from being unloaded.)
std::mutex SurveysLock;
std::map<std::thread::id, std::unique_ptr<BlockDevices>> Surveys;

// This thread's survey when it was made for root, else a fresh object in own.
BlockDevices& DevicesBelow(const std::string& root, std::optional<BlockDevices>& own)
{
    {
        const std::lock_guard<std::mutex> lock(SurveysLock);
        const auto survey = Surveys.find(std::this_thread::get_id());
        if (survey != Surveys.end() && survey->second && survey->second->Root() == root)
            return *survey->second;
    }
    return own.emplace(root);
}
}  // namespace

std::optional<std::string> ReadStorageKind(const std::string& root, const std::string& path, std::string* whyMissing)
{
    std::string why;
    std::error_code error;
    // The path as the mount table names it: links resolved (a recorded machine's path is live).
    std::string resolved = std::filesystem::weakly_canonical(path, error).string();
    if (error || resolved.empty())
        resolved = path;
    std::optional<BlockDevices> own;
    const std::optional<std::string> kind = DevicesBelow(root, own).KindOfPath(resolved, why);
    if (!kind && whyMissing != nullptr)
        *whyMissing = why;
    return kind;
}

std::optional<std::string> ReadPartitionStyle(const std::string& root, std::string* whyMissing)
{
    std::string why;
    std::optional<BlockDevices> own;
    const std::optional<std::string> style = DevicesBelow(root, own).PartitionStyle(why);
    if (!style && whyMissing != nullptr)
        *whyMissing = why;
    return style;
}

bool BeginDiskSurvey(const std::string& root)
{
    const std::lock_guard<std::mutex> lock(SurveysLock);
    std::unique_ptr<BlockDevices>& survey = Surveys[std::this_thread::get_id()];
    if (survey)
        return false;  // the survey begun first serves
    survey = std::make_unique<BlockDevices>(root);
    return true;
}

void EndDiskSurvey()
{
    const std::lock_guard<std::mutex> lock(SurveysLock);
    Surveys.erase(std::this_thread::get_id());
}
}  // namespace Linux

DiskSurvey::DiskSurvey() : m_outermost(Linux::BeginDiskSurvey(PluginCommon::SystemRoot())) {}

DiskSurvey::~DiskSurvey()
{
    if (m_outermost)
        Linux::EndDiskSurvey();
}

std::optional<std::string> StorageKind(const std::string& path, std::string* whyMissing)
{
    return Linux::ReadStorageKind(PluginCommon::SystemRoot(), path, whyMissing);
}

std::optional<std::string> SystemPartitionStyle(std::string* whyMissing)
{
    return Linux::ReadPartitionStyle(PluginCommon::SystemRoot(), whyMissing);
}
}  // namespace SystemTests
