/*
 * Names the hypervisor a system runs under, from two independent sources: the processor's
 * identification leaves and the firmware's DMI strings. IdentifyProcessor fills a
 * ProcessorIdentification, and MachineFromIdentification turns it into a machine value by way of
 * the signature table. MachineFromDmi works on the DMI names alone and returns nothing when no
 * name matches, where the signature path answers "other".
 */
#include "Hypervisor.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <cstring>

namespace SystemTests
{
namespace
{
bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The signature without the padding hypervisors fill its 12 bytes with.
std::string Unpadded(std::string text)
{
    // Only the end is trimmed: one of the known signatures begins with a blank, which has to
    // survive.
    while (!text.empty() && (text.back() == '\0' || text.back() == ' '))
        text.pop_back();
    return text;
}
}  // namespace

std::string MachineFromHypervisorSignature(const std::string& signature)
{
    static const struct
    {
        const char* signature;
        const char* machine;
    } known[] = {
        {"KVMKVMKVM", "kvm"},     {"Linux KVM Hv", "kvm"},       {"Microsoft Hv", "hyperv"},
        {"VMwareVMware", "vmware"}, {"XenVMMXenVMM", "xen"},      {"VBoxVBoxVBox", "virtualbox"},
        {"prl hyperv", "parallels"}, {" lrpepyh  vr", "parallels"}, {"bhyve bhyve", "bhyve"},
        {"TCGTCGTCGTCG", "qemu"},
    };
    // Both sides are trimmed before a whole-name comparison, so "KVMKVMKVM" followed by three zero
    // bytes equals the nine characters of the table. Twelve zero bytes trim to an empty name and
    // give "other".
    const std::string name = Unpadded(signature);
    for (const auto& entry : known)
        if (name == Unpadded(entry.signature))
            return entry.machine;
    return "other";
}

std::optional<std::string> MachineFromDmi(const std::string& systemVendor, const std::string& productName,
                                          const std::string& firmwareVendor)
{
    // The vendor the hypervisor writes for its virtual machine; Microsoft's and Oracle's are also
    // the makers of real machines, so there the product tells.
    static const struct
    {
        const char* vendor;
        const char* product;  // nullptr: any
        const char* machine;
    } systems[] = {
        {"QEMU", nullptr, "qemu"},
        {"VMware", nullptr, "vmware"},
        {"innotek GmbH", nullptr, "virtualbox"},
        {"Oracle Corporation", "VirtualBox", "virtualbox"},
        {"Xen", nullptr, "xen"},
        {"Parallels", nullptr, "parallels"},
        {"BHYVE", nullptr, "bhyve"},
        {"Microsoft Corporation", "Virtual Machine", "hyperv"},
        {"Red Hat", "KVM", "kvm"},
    };
    // Prefixes are compared, so "VMware, Inc." matches "VMware". A row with a product needs both
    // names: "Microsoft Corporation" with another product than "Virtual Machine" falls through to
    // the tables below.
    for (const auto& entry : systems)
        if (StartsWith(systemVendor, entry.vendor) && (entry.product == nullptr || StartsWith(productName, entry.product)))
            return std::string(entry.machine);
    static const struct
    {
        const char* product;
        const char* machine;
    } products[] = {{"KVM", "kvm"}, {"VirtualBox", "virtualbox"}, {"VMware", "vmware"}, {"BHYVE", "bhyve"}};
    for (const auto& entry : products)
        if (StartsWith(productName, entry.product))
            return std::string(entry.machine);
    static const struct
    {
        const char* vendor;
        const char* machine;
    } firmware[] = {{"innotek GmbH", "virtualbox"}, {"Xen", "xen"}, {"Parallels", "parallels"}, {"BHYVE", "bhyve"}};
    for (const auto& entry : firmware)
        if (StartsWith(firmwareVendor, entry.vendor))
            return std::string(entry.machine);
    return std::nullopt;
}

std::string MachineFromIdentification(const ProcessorIdentification& identification)
{
    // A root partition sees the hypervisor bit too, so the bit alone would report a Hyper-V host
    // as a guest.
    if (!identification.hypervisorPresent || identification.rootPartition)
        return "none";
    return MachineFromHypervisorSignature(identification.signature);
}

std::optional<ProcessorIdentification> IdentifyProcessor()
{
#if defined(__x86_64__) || defined(__i386__)
    ProcessorIdentification identification;
    unsigned int a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return std::nullopt;
    identification.hypervisorPresent = (c & (1u << 31)) != 0;
    identification.vmx = (c & (1u << 5)) != 0;
    // The extended leaf may not exist on this processor; svm then keeps its default, false.
    if (__get_cpuid(0x80000001, &a, &b, &c, &d))
        identification.svm = (c & (1u << 2)) != 0;
    if (identification.hypervisorPresent)
    {
        // The hypervisor leaves are outside the processor's own ranges: __get_cpuid would refuse them.
        unsigned int largest = 0;
        // EAX returns the highest hypervisor leaf, which decides below whether leaf 0x40000003 may
        // be read.
        __cpuid(0x40000000, largest, b, c, d);
        char signature[12];
        // The signature's bytes lie in EBX, ECX, EDX, in this order. There is no terminator, so
        // the length is passed on and padding zeros stay in the string.
        std::memcpy(signature, &b, 4);
        std::memcpy(signature + 4, &c, 4);
        std::memcpy(signature + 8, &d, 4);
        identification.signature.assign(signature, sizeof signature);
        // The meaning of leaf 0x40000003 depends on the hypervisor, so its privilege bit is read
        // only behind the Hyper-V signature.
        if (MachineFromHypervisorSignature(identification.signature) == "hyperv" && largest >= 0x40000003)
        {
            __cpuid(0x40000003, a, b, c, d);
            identification.rootPartition = (b & 1u) != 0;
        }
    }
    return identification;
#else
    return std::nullopt;
#endif
}
}  // namespace SystemTests
