// The disk behind a path and the system disk's partition style, read from recorded machines: a
// mount table, the block devices of sysfs and the udev database, each tree holding what its case
// needs.
#include "FixtureTree.h"
#include "linux/LinuxReaders.h"
#include "linux/MountInfoText.h"
#include "linux/UdevText.h"

#include <gtest/gtest.h>

using namespace SystemTests::Linux;

namespace
{
// A block device as sysfs shows it: its folder below sys/devices with its number, and its links
// in sys/dev/block and sys/class/block.
void BlockDevice(FixtureTree& tree, const std::string& number, const std::string& folder, const char* partition = nullptr)
{
    tree.File(folder + "/dev", number + "\n");
    tree.LinkInTree("sys/dev/block/" + number, folder);
    tree.LinkInTree("sys/class/block/" + folder.substr(folder.rfind('/') + 1), folder);
    if (partition != nullptr)
        tree.File(folder + "/partition", std::string(partition) + "\n");
}

// A whole disk with its rotational flag and the bus its device hangs on.
void Disk(FixtureTree& tree, const std::string& number, const std::string& folder, const char* rotational,
          const std::string& deviceFolder, const std::string& bus)
{
    BlockDevice(tree, number, folder);
    tree.File(folder + "/queue/rotational", std::string(rotational) + "\n")
        .LinkInTree(folder + "/device", deviceFolder)
        .LinkInTree(deviceFolder + "/subsystem", "sys/bus/" + bus);
}

struct Expected
{
    const char* path;
    const char* kind;  // nullptr: absent
    const char* reason = "";  // part of the reason when absent
};

// Each row read afresh, then all of them in one disk survey, as the storage test reads them:
// what the survey keeps from one path to the next must not change an answer or a reason.
void ExpectKinds(const FixtureTree& tree, std::initializer_list<Expected> rows)
{
    for (const bool surveyed : {false, true})
    {
        SCOPED_TRACE(surveyed ? "in one survey" : "afresh");
        const bool began = surveyed && BeginDiskSurvey(tree.Root());
        for (const Expected& row : rows)
        {
            SCOPED_TRACE(row.path);
            std::string why;
            const std::optional<std::string> kind = ReadStorageKind(tree.Root(), row.path, &why);
            if (row.kind != nullptr)
            {
                EXPECT_EQ(kind, std::string(row.kind)) << why;
                continue;
            }
            EXPECT_FALSE(kind.has_value()) << *kind;
            EXPECT_NE(why.find(row.reason), std::string::npos) << why;
        }
        if (began)
            EndDiskSurvey();
    }
}

const char* const NvmeDisk = "sys/devices/pci0000:00/0000:00:1d.0/0000:3d:00.0/nvme/nvme0/nvme0n1";
const char* const NvmeController = "sys/devices/pci0000:00/0000:00:1d.0/0000:3d:00.0/nvme/nvme0";

// A laptop booting from an NVMe disk partitioned with GPT, /tmp in memory.
void NvmeRoot(FixtureTree& tree)
{
    tree.File("proc/self/mountinfo",
              "22 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw,errors=remount-ro\n"
              "23 22 0:5 / /dev rw,nosuid shared:2 - devtmpfs udev rw,size=8047464k\n"
              "25 22 0:25 / /tmp rw,nosuid,nodev shared:5 - tmpfs tmpfs rw,size=8g\n"
              "26 22 259:1 / /boot/efi rw,relatime shared:6 - vfat /dev/nvme0n1p1 rw,fmask=0077\n");
    // The disk says it does not rotate; its controller's class, not its name, makes it NVMe.
    Disk(tree, "259:0", NvmeDisk, "0", NvmeController, "../class/nvme");
    BlockDevice(tree, "259:1", std::string(NvmeDisk) + "/nvme0n1p1", "1");
    BlockDevice(tree, "259:2", std::string(NvmeDisk) + "/nvme0n1p2", "2");
    tree.File("run/udev/data/b259:0", "S:disk/by-id/nvme-eui.0025388b91b1c2d3\nE:ID_PART_TABLE_UUID=6f1c\n"
                                      "E:ID_PART_TABLE_TYPE=gpt\nE:ID_MODEL=Samsung SSD 980 PRO 1TB\n");
}

const char* const Sata0 = "sys/devices/pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0";
const char* const Sata1 = "sys/devices/pci0000:00/0000:00:17.0/ata2/host1/target1:0:0/1:0:0:0";

// A desktop: an SSD (sda, MBR) holds the system and half of each volume group, an HDD (sdb) the
// other half of the home volume.
void LvmHdd(FixtureTree& tree)
{
    tree.File("proc/self/mountinfo",
              "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
              "30 22 253:0 / /home rw,relatime shared:7 - ext4 /dev/mapper/vg0-home rw\n"
              "31 22 253:1 / /srv rw,relatime shared:8 - xfs /dev/mapper/vg0-fast rw\n"
              "32 22 0:45 / /data rw,relatime shared:9 - btrfs /dev/mapper/vg0-home rw,space_cache=v2\n"
              "33 22 0:46 / /pool rw,relatime shared:10 - zfs rpool/data rw,xattr\n");
    const std::string sda = std::string(Sata0) + "/block/sda";
    const std::string sdb = std::string(Sata1) + "/block/sdb";
    Disk(tree, "8:0", sda, "0", Sata0, "scsi");
    BlockDevice(tree, "8:1", sda + "/sda1", "1");
    BlockDevice(tree, "8:2", sda + "/sda2", "2");
    BlockDevice(tree, "8:3", sda + "/sda3", "3");
    Disk(tree, "8:16", sdb, "1", Sata1, "scsi");
    BlockDevice(tree, "8:17", sdb + "/sdb1", "1");
    for (const auto& [number, name, volume, members] :
         {std::make_tuple("253:0", "dm-0", "vg0-home", std::vector<std::string>{sda + "/sda2", sdb + "/sdb1"}),
          std::make_tuple("253:1", "dm-1", "vg0-fast", std::vector<std::string>{sda + "/sda3"})})
    {
        const std::string folder = std::string("sys/devices/virtual/block/") + name;
        BlockDevice(tree, number, folder);
        tree.File(folder + "/dm/name", std::string(volume) + "\n")
            .File(folder + "/queue/rotational", "0\n")  // device-mapper says 0 whatever is below it
            .LinkInTree(std::string("sys/block/") + name, folder);
        for (const std::string& member : members)
            tree.LinkInTree(folder + "/slaves/" + member.substr(member.rfind('/') + 1), member);
    }
    tree.File("run/udev/data/b8:0", "E:ID_PART_TABLE_TYPE=dos\n");
}
}  // namespace

TEST(DiskKindText, MountTableFieldsAndTheMountHoldingAPath)
{
    const std::vector<Mount> mounts = ParseMounts(
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "40 22 0:60 / /mnt/team\\040share rw shared:20 master:3 - cifs //nas/team\\040share rw,vers=3.1.1\n"
        "41 22 0:61 / /mnt/team rw - tmpfs tmpfs rw\n"
        "42 22 0:62 / /mnt/team rw - nfs4 server:/team rw\n"  // mounted over the one before
        "malformed line without separator\n"
        "43 22 x:y / /bad rw - ext4 /dev/sdz rw\n"
        "44 22 0:63 / /merged rw - overlay overlay rw,lowerdir=/a:/b,upperdir=/var/upper,workdir=/var/work\n");
    ASSERT_EQ(mounts.size(), 5u);
    EXPECT_EQ(mounts[1].mountPoint, "/mnt/team share") << "octal escapes decoded";
    EXPECT_EQ(mounts[1].source, "//nas/team share");
    EXPECT_EQ(mounts[1].type, "cifs") << "optional fields before the separator skipped";
    EXPECT_EQ(mounts[0].major, 8u);
    EXPECT_EQ(mounts[0].minor, 1u);

    struct Row
    {
        const char* path;
        const char* mountPoint;
    };
    const Row rows[] = {
        {"/", "/"},
        {"/home/alice", "/"},
        {"/mnt/team share/docs", "/mnt/team share"},
        {"/mnt/team/x", "/mnt/team"},
        {"/mnt/teamwork", "/"},  // a mount point holds its own folder only, not a longer name
        {"/merged", "/merged"},
    };
    for (const Row& row : rows)
    {
        const Mount* mount = MountHolding(mounts, row.path);
        ASSERT_NE(mount, nullptr) << row.path;
        EXPECT_EQ(mount->mountPoint, row.mountPoint) << row.path;
    }
    EXPECT_EQ(MountHolding(mounts, "/mnt/team/x")->type, "nfs4") << "the later of two mounts on one folder";
    EXPECT_EQ(MountHolding(mounts, "relative/path"), nullptr);
    EXPECT_EQ(SuperOption(mounts[4], "upperdir"), std::string("/var/upper"));
    EXPECT_EQ(SuperOption(mounts[4], "upper"), std::nullopt);
    EXPECT_EQ(SuperOption(mounts[0], "upperdir"), std::nullopt);
}

TEST(DiskKindText, FileSystemTypesPathsAndUdevEntries)
{
    struct Row
    {
        const char* type;
        const char* kind;  // nullptr: the device tells
    };
    const Row rows[] = {{"nfs", "network"},    {"nfs4", "network"}, {"cifs", "network"},  {"smb3", "network"},
                        {"fuse.sshfs", "network"}, {"9p", "network"}, {"tmpfs", "memory"}, {"ramfs", "memory"},
                        {"ext4", nullptr},      {"btrfs", nullptr},  {"overlay", nullptr}, {"fuse", nullptr}};
    for (const Row& row : rows)
        EXPECT_EQ(KindOfFileSystemType(row.type), row.kind ? std::optional<std::string>(row.kind) : std::nullopt)
            << row.type;

    for (const char* climbing : {"", "relative", "/a/../etc", "/..", "/a/./b", "/a/.."})
        EXPECT_TRUE(ClimbsOrIsRelative(climbing)) << climbing;
    for (const char* plain : {"/", "/var/lib/docker/overlay2/9f1c/diff", "/a..b/.c"})
        EXPECT_FALSE(ClimbsOrIsRelative(plain)) << plain;

    const std::string entry = "S:disk/by-id/x\nE:ID_PART_TABLE_TYPEX=no\nE:ID_PART_TABLE_TYPE=dos\nE:ID_FS_TYPE=\n";
    EXPECT_EQ(UdevProperty(entry, "ID_PART_TABLE_TYPE"), std::string("dos"));
    EXPECT_EQ(UdevProperty(entry, "ID_FS_TYPE"), std::nullopt) << "an empty value is no value";
    EXPECT_EQ(UdevProperty(entry, "ID_MODEL"), std::nullopt);
    EXPECT_EQ(PartitionStyleOfTableType("gpt"), std::string("gpt"));
    EXPECT_EQ(PartitionStyleOfTableType("dos"), std::string("mbr"));
    EXPECT_EQ(PartitionStyleOfTableType("atari"), std::nullopt);
}

TEST(DiskKindReaders, NvmeRootWithGpt)
{
    FixtureTree tree;
    NvmeRoot(tree);
    ExpectKinds(tree, {{"/home/alice", "nvme"}, {"/", "nvme"}, {"/boot/efi", "nvme"}, {"/tmp/build", "memory"}});
    std::string why;
    EXPECT_EQ(ReadPartitionStyle(tree.Root(), &why), std::string("gpt")) << why;
}

// In a survey the mount table and the disks are read once: files changed after the first path
// was answered change no later answer until the survey ends. A survey of another root, or none,
// reads afresh; a survey begun inside another leaves it open.
TEST(DiskKindReaders, ASurveyReadsEachFileOnce)
{
    FixtureTree tree;
    NvmeRoot(tree);
    FixtureTree other;
    other.File("proc/self/mountinfo", "22 1 0:25 / / rw - tmpfs tmpfs rw\n");
    ASSERT_TRUE(BeginDiskSurvey(tree.Root()));
    EXPECT_EQ(ReadStorageKind(tree.Root(), "/home/alice"), std::string("nvme"));
    EXPECT_FALSE(BeginDiskSurvey(tree.Root())) << "the open survey serves";
    tree.File("proc/self/mountinfo", "22 1 0:25 / / rw - tmpfs tmpfs rw\n")
        .File("run/udev/data/b259:0", "E:ID_PART_TABLE_TYPE=dos\n");
    EXPECT_EQ(ReadStorageKind(tree.Root(), "/srv"), std::string("nvme")) << "the table read first";
    EXPECT_EQ(ReadStorageKind(other.Root(), "/srv"), std::string("memory")) << "another root";
    std::string why;
    EXPECT_EQ(ReadPartitionStyle(tree.Root(), &why), std::string("mbr")) << "the udev entry is read when asked: " << why;
    EndDiskSurvey();
    EXPECT_EQ(ReadStorageKind(tree.Root(), "/srv"), std::string("memory")) << "after the survey";
    EXPECT_EQ(ReadPartitionStyle(tree.Root(), &why), std::nullopt);
}

TEST(DiskKindReaders, NothingIsTakenFromADiskName)
{
    // The same disk on a SATA controller: its name says NVMe, its bus does not.
    FixtureTree tree;
    tree.File("proc/self/mountinfo", "22 1 259:2 / / rw - ext4 /dev/nvme0n1p2 rw\n");
    Disk(tree, "259:0", NvmeDisk, "0", NvmeController, "scsi");
    BlockDevice(tree, "259:2", std::string(NvmeDisk) + "/nvme0n1p2", "2");
    ExpectKinds(tree, {{"/", "ssd"}});
}

TEST(DiskKindReaders, HddBehindLvmWithMbr)
{
    FixtureTree tree;
    LvmHdd(tree);
    ExpectKinds(tree, {
                          {"/", "ssd"},
                          {"/home/bob", "hdd"},  // one member of the volume group is an HDD
                          {"/srv/www", "ssd"},   // all members are SSDs
                          {"/data", "hdd"},      // btrfs: 0:45 is no block device, its source is
                          {"/pool", nullptr, "zfs on /pool: no block device for 0:46 or rpool/data"},
                      });
    std::string why;
    EXPECT_EQ(ReadPartitionStyle(tree.Root(), &why), std::string("mbr")) << why;
}

TEST(DiskKindReaders, NfsHomeAndSharedFolders)
{
    FixtureTree tree;
    tree.File("proc/self/mountinfo",
              "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
              "50 22 0:53 / /home rw,relatime shared:30 - nfs4 fileserver:/export/home rw,vers=4.2,sec=sys\n"
              "51 22 0:60 / /mnt/team\\040share rw - cifs //nas/team\\040share rw,vers=3.1.1\n");
    Disk(tree, "8:0", std::string(Sata0) + "/block/sda", "0", Sata0, "scsi");
    BlockDevice(tree, "8:1", std::string(Sata0) + "/block/sda/sda1", "1");
    ExpectKinds(tree, {{"/home/alice/Games", "network"}, {"/homes", "ssd"}, {"/mnt/team share/docs", "network"}});
}

TEST(DiskKindReaders, OverlayContainerAndItsHost)
{
    // Inside the container the upper folder's file system is not mounted: nothing is guessed.
    FixtureTree container;
    container
        .File("proc/self/mountinfo",
              "600 500 0:52 / / rw,relatime - overlay overlay rw,lowerdir=/var/lib/docker/overlay2/l/AB:"
              "/var/lib/docker/overlay2/l/CD,upperdir=/var/lib/docker/overlay2/9f1c/diff,"
              "workdir=/var/lib/docker/overlay2/9f1c/work\n"
              "601 600 0:55 / /proc rw,nosuid - proc proc rw\n"
              "610 600 8:1 /var/lib/docker/containers/9f1c/hosts /etc/hosts rw - ext4 /dev/sda1 rw\n")
        .File(".dockerenv", "");
    ExpectKinds(container, {{"/app", nullptr, "upper folder /var/lib/docker/overlay2/9f1c/diff is not in this mount table"}});
    std::string why;
    EXPECT_EQ(ReadPartitionStyle(container.Root(), &why), std::nullopt);
    EXPECT_EQ(why, "/ is on a file system of type overlay, on no disk of this system");

    // On the host the upper folder is on its disk; an upper folder that climbs is refused.
    FixtureTree host;
    host.File("proc/self/mountinfo",
              "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
              "70 22 0:52 / /merged rw - overlay overlay rw,lowerdir=/l,upperdir=/var/lib/x/upper,workdir=/var/lib/x/w\n"
              "71 22 0:53 / /sneaky rw - overlay overlay rw,lowerdir=/l,upperdir=/var/../../etc,workdir=/w\n");
    Disk(host, "8:0", std::string(Sata1) + "/block/sda", "1", Sata1, "scsi");
    BlockDevice(host, "8:1", std::string(Sata1) + "/block/sda/sda1", "1");
    ExpectKinds(host, {{"/merged/file", "hdd"}, {"/sneaky", nullptr, "not a plain absolute path"}});
}

TEST(DiskKindReaders, VirtioDiskOfAKvmGuestIsVirtual)
{
    // A virtio disk reports itself rotational; it is a file or volume of the host.
    FixtureTree tree;
    const std::string device = "sys/devices/pci0000:00/0000:00:04.0/virtio2";
    tree.File("proc/self/mountinfo", "22 1 252:1 / / rw - ext4 /dev/vda1 rw\n");
    Disk(tree, "252:0", device + "/block/vda", "1", device, "virtio");
    tree.LinkInTree(device + "/driver", "sys/bus/virtio/drivers/virtio_blk");
    BlockDevice(tree, "252:1", device + "/block/vda/vda1", "1");
    ExpectKinds(tree, {{"/var/lib/app", "virtual"}});
    // No udev database in the tree (a minimal guest image): the style is not told.
    std::string why;
    EXPECT_EQ(ReadPartitionStyle(tree.Root(), &why), std::nullopt);
    EXPECT_NE(why.find("run/udev/data/b252:0"), std::string::npos) << why;
}

TEST(DiskKindReaders, WholeDiskFileSystemsAndWhatIsMissing)
{
    // A file system on the whole disk has no partition table: "none", where udev knows the disk.
    FixtureTree whole;
    whole.File("proc/self/mountinfo", "22 1 8:16 / / rw - ext4 /dev/sdb rw\n")
        .File("run/udev/data/b8:16", "E:ID_FS_TYPE=ext4\n");
    Disk(whole, "8:16", std::string(Sata1) + "/block/sdb", "1", Sata1, "scsi");
    EXPECT_EQ(ReadPartitionStyle(whole.Root()), std::string("none"));

    FixtureTree empty;
    std::string why;
    EXPECT_EQ(ReadStorageKind(empty.Root(), "/home", &why), std::nullopt);
    EXPECT_NE(why.find("proc/self/mountinfo: No such file or directory"), std::string::npos) << why;
    EXPECT_EQ(ReadPartitionStyle(empty.Root(), &why), std::nullopt);

    // A device whose sysfs link leads out of the tree is not followed.
    FixtureTree outside;
    outside.File("proc/self/mountinfo", "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n").Link("sys/dev/block/8:1", "/sys");
    ExpectKinds(outside, {{"/", nullptr, "no block device for 8:1 or /dev/sda1"}});
}
