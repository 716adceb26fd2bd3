// Virtual machines, containers and hardware virtualization read from recorded machines: a KVM
// guest's DMI, a Docker container, a WSL kernel; and the texts they are told by.
#include "FixtureTree.h"
#include "SystemResultKeys.h"
#include "linux/CpuInfoText.h"
#include "linux/LinuxReaders.h"
#include "linux/VirtualText.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace SystemTests;
using namespace SystemTests::Linux;

namespace
{
// One processor block, closed by the blank line. Only the flags vary between tests; the vendor
// stays Intel even where a test supplies an AMD feature through the identification.
std::string CpuInfoWith(const std::string& flags)
{
    return "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel Xeon Processor (Icelake)\n"
           "flags\t\t: " + flags + "\n\n";
}

// For an absent value it returns the recorded reason, so a failed comparison prints why nothing
// was found. The key has to belong to the same value, or the reason shown is another one's.
std::string Shown(const std::optional<std::string>& value, const VirtualInfo& info, const char* key)
{
    return value ? *value : "(absent: " + info.missing.For(key) + ")";
}
}  // namespace

TEST(VirtualText, ContainerFromProcessOnesEnvironmentAndTheCgroups)
{
    using namespace std::string_literals;
    struct Row
    {
        // A std::string built with the s suffix, since the entries are separated by NUL bytes.
        // From a plain literal the first row would be cut to "PATH=/usr/bin" and the container
        // entry lost.
        std::string environment;
        const char* container;  // nullptr: not told
    };
    // The last entry needs no closing NUL, a variant such as lxc-libvirt is folded to its family,
    // and an unknown engine becomes "other". An empty value tells nothing, and the key has to
    // match from the start of an entry, so xcontainer doesn't count.
    const Row rows[] = {
        {"PATH=/usr/bin\0container=podman\0HOME=/\0"s, "podman"},
        {"container=lxc-libvirt\0"s, "lxc"},
        {"container=systemd-nspawn"s, "systemd-nspawn"},
        {"container=oci\0"s, "other"},
        {"container=\0"s, nullptr},
        {"xcontainer=docker\0"s, nullptr},
        {""s, nullptr},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ContainerFromEnvironment(row.environment),
                  row.container ? std::optional<std::string>(row.container) : std::nullopt)
            << row.environment;

    // Covers the numbered lines of cgroup v1 as well as the single "0::" line of v2. The engine
    // may show as a folder, as the prefix of a scope, or above a deeper group, as with libpod; an
    // ordinary login session must not match.
    const struct
    {
        const char* cgroups;
        const char* container;
    } groups[] = {
        {"12:memory:/docker/4f3c2b\n0::/docker/4f3c2b\n", "docker"},
        {"0::/system.slice/docker-4f3c2b.scope\n", "docker"},
        {"0::/machine.slice/libpod-4f3c2b.scope/container\n", "podman"},
        {"0::/lxc.payload.web/init.scope\n", "lxc"},
        {"0::/user.slice/user-1000.slice/session-2.scope\n", nullptr},
        {"0::/\n", nullptr},
    };
    for (const auto& row : groups)
        EXPECT_EQ(ContainerFromCgroups(row.cgroups), row.container ? std::optional<std::string>(row.container) : std::nullopt)
            << row.cgroups;

    // The two kernel generations spell the name with a small and a capital m, and both have to be
    // recognized.
    EXPECT_TRUE(IsWslKernelRelease("5.15.153.1-microsoft-standard-WSL2"));
    EXPECT_TRUE(IsWslKernelRelease("4.4.0-19041-Microsoft"));
    EXPECT_FALSE(IsWslKernelRelease("6.1.0-18-amd64"));
}

TEST(VirtualReaders, KvmGuestByItsDmi)
{
    FixtureTree tree;
    // The cgroup and osrelease files are there so that the container question gets a real "none";
    // with nothing to read it would be absent instead.
    tree.File("proc/cpuinfo", CpuInfoWith("fpu sse sse2 hypervisor"))
        .File("sys/class/dmi/id/sys_vendor", "Red Hat\n")
        .File("sys/class/dmi/id/product_name", "KVM\n")
        .File("sys/class/dmi/id/bios_vendor", "SeaBIOS\n")
        .File("proc/self/cgroup", "0::/init.scope\n")
        .File("proc/sys/kernel/osrelease", "5.14.0-362.el9.x86_64\n");
    // Passing nullopt means the processor gave no identification, which leaves the DMI texts to
    // name the hypervisor.
    const VirtualInfo info = ReadVirtualMachine(tree.Root(), std::nullopt);
    EXPECT_EQ(Shown(info.machine, info, SystemKeys::SystemVirtualMachine), "kvm");
    EXPECT_EQ(Shown(info.container, info, SystemKeys::SystemContainer), "none");

    // No nested virtualization offered to the guest: no vmx among its flags.
    const VirtualizationInfo virtualization = ReadVirtualization(tree.Root(), std::nullopt, false);
    // An optional equals false only when it holds false, so this also shows that the answer is
    // known. An absent value would fail here.
    EXPECT_EQ(virtualization.supported, false);
    EXPECT_EQ(virtualization.usable, std::nullopt) << "a recorded machine's /dev/kvm is not opened";
    EXPECT_EQ(virtualization.missing.For(SystemKeys::CpuVirtualizationUsable), "/dev/kvm of a recorded machine is not opened");
}

TEST(VirtualReaders, MachineFromEachSourceInTurn)
{
    // Each row is a small machine of its own: the files written to the tree, what the processor
    // says, if anything, and the name expected from the two together.
    struct Row
    {
        const char* what;
        const char* flags;  // nullptr: no cpuinfo
        std::vector<std::pair<std::string, std::string>> files;
        std::optional<ProcessorIdentification> identification;
        const char* machine;  // nullptr: absent
    };
    ProcessorIdentification vmware;
    vmware.hypervisorPresent = true;
    vmware.signature = "VMwareVMware";
    // A Hyper-V host also runs above the hypervisor and sees its signature, so rootPartition is
    // what has to turn the answer into "none".
    ProcessorIdentification hypervRoot;
    hypervRoot.hypervisorPresent = true;
    hypervRoot.signature = "Microsoft Hv";
    hypervRoot.rootPartition = true;
    // Used in two rows: with the VMware identification this DMI has to lose, and without it the
    // same text has to win.
    const std::pair<std::string, std::string> qemu = {"sys/class/dmi/id/sys_vendor", "QEMU\n"};
    // Several rows form pairs that differ in one source. Microsoft as vendor means Hyper-V only
    // with the product name Virtual Machine, and Xen's type file means a guest unless the
    // capabilities name control_d. The bare hypervisor flag gives "other" once no source has a
    // name.
    const Row rows[] = {
        {"the processor's identification first", "fpu hypervisor", {qemu}, vmware, "vmware"},
        {"a Hyper-V root partition is the host", "fpu hypervisor", {}, hypervRoot, "none"},
        {"QEMU's DMI", "fpu hypervisor", {qemu}, std::nullopt, "qemu"},
        {"VirtualBox", "fpu", {{"sys/class/dmi/id/sys_vendor", "innotek GmbH\n"}}, std::nullopt, "virtualbox"},
        {"Hyper-V guest",
         "fpu hypervisor",
         {{"sys/class/dmi/id/sys_vendor", "Microsoft Corporation\n"}, {"sys/class/dmi/id/product_name", "Virtual Machine\n"}},
         std::nullopt,
         "hyperv"},
        {"a Surface is no virtual machine",
         "fpu",
         {{"sys/class/dmi/id/sys_vendor", "Microsoft Corporation\n"}, {"sys/class/dmi/id/product_name", "Surface Pro 9\n"}},
         std::nullopt,
         "none"},
        {"Xen guest", "fpu hypervisor", {{"sys/hypervisor/type", "xen\n"}}, std::nullopt, "xen"},
        {"Xen's control domain", "fpu hypervisor", {{"sys/hypervisor/type", "xen\n"}, {"proc/xen/capabilities", "control_d\n"}},
         std::nullopt, "none"},
        {"a flag that names nobody", "fpu hypervisor", {}, std::nullopt, "other"},
        {"a plain machine", "fpu sse2", {{"sys/class/dmi/id/sys_vendor", "Dell Inc.\n"}}, std::nullopt, "none"},
        {"nothing to read", nullptr, {}, std::nullopt, nullptr},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        FixtureTree tree;
        // With null flags the file is left out altogether, which isn't the same as a cpuinfo with
        // an empty flags line.
        if (row.flags != nullptr)
            tree.File("proc/cpuinfo", CpuInfoWith(row.flags));
        for (const auto& [path, text] : row.files)
            tree.File(path, text);
        const VirtualInfo info = ReadVirtualMachine(tree.Root(), row.identification);
        EXPECT_EQ(info.machine, row.machine ? std::optional<std::string>(row.machine) : std::nullopt);
        // A row without a name must also explain itself: the reason has to give the file that
        // could not be read.
        if (row.machine == nullptr)
        {
            EXPECT_NE(info.missing.For(SystemKeys::SystemVirtualMachine).find("proc/cpuinfo: No such file"), std::string::npos)
                << info.missing.For(SystemKeys::SystemVirtualMachine);
        }
    }
}

TEST(VirtualReaders, OverlayContainerWithDockerenv)
{
    FixtureTree tree;
    // The marker file is empty, so its presence alone has to be enough. The cgroup path "/" names
    // no engine and can't be the source of the answer.
    tree.File(".dockerenv", "")
        .File("run/.containerenv", "")  // the first source that answers counts
        .File("proc/self/cgroup", "0::/\n")
        .File("proc/sys/kernel/osrelease", "6.1.0-18-amd64\n")
        .File("proc/cpuinfo", CpuInfoWith("fpu sse2 vmx"));
    const VirtualInfo info = ReadVirtualMachine(tree.Root(), std::nullopt);
    EXPECT_EQ(Shown(info.container, info, SystemKeys::SystemContainer), "docker");
    // The vmx flag says the processor can host virtual machines, not that it runs in one, so the
    // machine is still "none".
    EXPECT_EQ(Shown(info.machine, info, SystemKeys::SystemVirtualMachine), "none");
    EXPECT_EQ(ReadVirtualization(tree.Root(), std::nullopt, false).supported, true) << "vmx";

    // A tree of its own, since .dockerenv would win in the first one.
    FixtureTree podman;
    podman.File("run/.containerenv", "engine=\"podman-4.3.1\"\n");
    EXPECT_EQ(ReadVirtualMachine(podman.Root(), std::nullopt).container, std::string("podman"));

    // With an empty tree the answer has to be absent with a reason, not "none", which would claim
    // that the sources had been read.
    FixtureTree bare;
    const VirtualInfo unknown = ReadVirtualMachine(bare.Root(), std::nullopt);
    EXPECT_EQ(unknown.container, std::nullopt);
    EXPECT_NE(unknown.missing.For(SystemKeys::SystemContainer).find("proc/self/cgroup"), std::string::npos);
}

TEST(VirtualReaders, WslKernelRelease)
{
    FixtureTree tree;
    // The release string is what tells WSL here, as the cgroup path is bare. In the mount table
    // the C++ text C:\\134 yields C:\134, the octal escape that mountinfo uses for a backslash.
    tree.File("proc/sys/kernel/osrelease", "5.15.153.1-microsoft-standard-WSL2\n")
        .File("proc/self/cgroup", "0::/\n")
        .File("proc/cpuinfo", CpuInfoWith("fpu sse2 hypervisor vmx"))
        .File("proc/self/mountinfo",
              "63 57 8:48 / / rw,relatime - ext4 /dev/sdd rw,discard\n"
              "87 63 0:80 / /mnt/c rw,noatime - 9p C:\\134 rw,aname=drvfs;path=C:\\;uid=1000\n");
    const VirtualInfo info = ReadVirtualMachine(tree.Root(), std::nullopt);
    EXPECT_EQ(Shown(info.container, info, SystemKeys::SystemContainer), "wsl");
    // Without the processor's answer (live only) the hypervisor names itself nowhere.
    EXPECT_EQ(Shown(info.machine, info, SystemKeys::SystemVirtualMachine), "other");
    EXPECT_EQ(ReadVirtualization(tree.Root(), std::nullopt, false).supported, true) << "nested vmx";
    // Both mounts are prefixes of this path, so the longer one, /mnt/c, has to win; taking the
    // root would give the local ext4 disk.
    EXPECT_EQ(ReadStorageKind(tree.Root(), "/mnt/c/Users"), std::string("network")) << "drvfs is a 9p share";
}

TEST(VirtualReaders, ProcessorsThatTellNoVirtualizationFlags)
{
    // ARM kernels write a Features line in place of flags. Lacking x86 flags has to leave the
    // answer unknown, not turn it into false.
    FixtureTree arm;
    arm.File("proc/cpuinfo", "processor\t: 0\nFeatures\t: fp asimd evtstrm aes\nCPU implementer\t: 0x41\n\n");
    const VirtualizationInfo info = ReadVirtualization(arm.Root(), std::nullopt, false);
    EXPECT_EQ(info.supported, std::nullopt);
    EXPECT_NE(info.missing.For(SystemKeys::CpuVirtualizationSupported).find("no x86 flags"), std::string::npos);

    // The processor's own answer counts where the kernel's list hides it.
    ProcessorIdentification identification;
    // The flags written below hold neither vmx nor svm, so only this field can make the result
    // true.
    identification.svm = true;
    FixtureTree hidden;
    hidden.File("proc/cpuinfo", CpuInfoWith("fpu sse2"));
    EXPECT_EQ(ReadVirtualization(hidden.Root(), identification, false).supported, true);
}

// The processor test leaves the proc/cpuinfo it read for the virtualization reading right after
// it, which takes it once; a second reading, or one below another root, reads the file anew. A
// file that could not be read hands over its reason.
TEST(VirtualReaders, ProcCpuinfoReadOnceForTheProcessorAndVirtualization)
{
    FixtureTree tree;
    tree.File("proc/cpuinfo", CpuInfoWith("fpu sse2 vmx"));
    // Stays empty throughout: it serves first as a different root and later as one whose cpuinfo
    // can't be read.
    FixtureTree other;
    LeaveCpuInfoFile(std::make_shared<const CpuInfoFile>(ReadCpuInfoFile(tree.Root())));
    // Dropping vmx makes the two versions tell themselves apart: true can come only from the file
    // left earlier, false only from a new reading.
    tree.File("proc/cpuinfo", CpuInfoWith("fpu sse2"));  // changed after the processor test read it
    // The temporary shared pointer lives until the end of the full expression, so the raw pointer
    // from get() stays valid during the call.
    EXPECT_EQ(ReadVirtualization(tree.Root(), std::nullopt, false, TakeCpuInfoFile(tree.Root()).get()).supported,
              true) << "the file left";
    EXPECT_EQ(TakeCpuInfoFile(tree.Root()), nullptr) << "taken only once";
    // No file is handed in this time, so the changed cpuinfo is read and vmx is gone.
    EXPECT_EQ(ReadVirtualization(tree.Root(), std::nullopt, false).supported, false);
    LeaveCpuInfoFile(std::make_shared<const CpuInfoFile>(ReadCpuInfoFile(other.Root())));
    EXPECT_EQ(TakeCpuInfoFile(tree.Root()), nullptr) << "another root's file";

    // The virtual machine's reading hands out the file where it read it, for the processor test.
    std::shared_ptr<const CpuInfoFile> read;
    // The third argument is an output: with no identification given, cpuinfo has to be read, and
    // the parsed file comes back through it.
    EXPECT_EQ(ReadVirtualMachine(tree.Root(), std::nullopt, &read).machine, std::string("none"));
    // Both ASSERTs guard the dereferences in the flags check below.
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(read->parsed.has_value());
    EXPECT_EQ(read->parsed->flags, (std::set<std::string>{"fpu", "sse2"}));
    ProcessorIdentification guest;
    guest.hypervisorPresent = true;
    guest.signature = "VMwareVMware";
    // The pointer still holds the earlier file when it goes in, so the null found afterwards shows
    // that the call clears it and doesn't just leave it alone.
    EXPECT_EQ(ReadVirtualMachine(tree.Root(), guest, &read).machine, std::string("vmware"));
    EXPECT_EQ(read, nullptr) << "the identification told: nothing read";

    // Nothing can be parsed below this root, so the object carries the failure text instead. It is
    // passed by address and has to outlive both readings below.
    const CpuInfoFile missing = ReadCpuInfoFile(other.Root());
    const VirtualizationInfo info = ReadVirtualization(other.Root(), std::nullopt, false, &missing);
    EXPECT_EQ(info.supported, std::nullopt);
    EXPECT_NE(info.missing.For(SystemKeys::CpuVirtualizationSupported).find("proc/cpuinfo"), std::string::npos)
        << info.missing.For(SystemKeys::CpuVirtualizationSupported);
    // The processor reading has to pass on the same failure text as its reason for everything,
    // unchanged.
    EXPECT_EQ(ReadCpu(other.Root(), std::nullopt, nullptr, &missing).missing.all, missing.failure);
}
