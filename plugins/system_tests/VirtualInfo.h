#pragma once

#include "MissingReasons.h"

#include <optional>
#include <string>

namespace SystemTests
{
/// Whether this system runs as a virtual machine guest, or inside a container.
struct VirtualInfo
{
    /// "kvm", "qemu", "vmware", "hyperv", "xen", "virtualbox", "parallels", "bhyve", "other" or
    /// "none". The host system of a Hyper-V machine (its root partition) is "none".
    std::optional<std::string> machine;
    /// "docker", "podman", "lxc", "systemd-nspawn", "wsl", "other" or "none".
    std::optional<std::string> container;
    MissingReasons missing;  ///< why a field stayed empty, by result key
};

/// Hardware virtualization: whether the processor offers it, and whether this system can use it.
struct VirtualizationInfo
{
    std::optional<bool> supported;  ///< x86 VMX or SVM
    std::optional<bool> usable;     ///< the system can run virtual machines with it
    MissingReasons missing;
};

/// Measures whether this system is a virtual machine or a container (the platform's sources).
VirtualInfo MeasureVirtualMachine();

/// Measures hardware virtualization (the platform's sources).
VirtualizationInfo MeasureVirtualization();
}  // namespace SystemTests
