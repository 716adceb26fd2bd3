#pragma once

#include <optional>
#include <string>

// Telling a hypervisor by what it says of itself: the vendor signature of its processor
// identification leaves, and the system's DMI (SMBIOS) names. Both systems' measurements use it.
namespace SystemTests
{
/// The machine value of a hypervisor's 12-character signature (processor identification leaf
/// 0x40000000): "KVMKVMKVM" is "kvm", "Microsoft Hv" "hyperv", "TCGTCGTCGTCG" "qemu"; an
/// unknown signature is "other".
std::string MachineFromHypervisorSignature(const std::string& signature);

/// The machine value the DMI names give (the system's vendor and product, the firmware's vendor),
/// each as the firmware wrote it; nothing when none of them names a hypervisor. Only the names
/// hypervisors give their virtual hardware count: "QEMU", "VMware, Inc.", "innotek GmbH", ...
std::optional<std::string> MachineFromDmi(const std::string& systemVendor, const std::string& productName,
                                          const std::string& firmwareVendor);

/// What the processor's identification instruction tells of virtualization, on x86 only.
struct ProcessorIdentification
{
    bool hypervisorPresent = false;  ///< leaf 1 ECX bit 31
    std::string signature;           ///< leaf 0x40000000, where a hypervisor is present
    /// Hyper-V's CreatePartitions privilege (leaf 0x40000003 EBX bit 0): this system is the
    /// root partition, the host of its virtual machines, and no guest.
    bool rootPartition = false;
    bool vmx = false;  ///< leaf 1 ECX bit 5 (Intel VT-x)
    bool svm = false;  ///< leaf 0x80000001 ECX bit 2 (AMD-V)
};

/// Asks the processor this code runs on; nothing on other processor families.
std::optional<ProcessorIdentification> IdentifyProcessor();

/// The machine value of an identification: the hypervisor's where one is present and this
/// system is not its root partition, else "none".
std::string MachineFromIdentification(const ProcessorIdentification& identification);
}  // namespace SystemTests
