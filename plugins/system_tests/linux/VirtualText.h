#pragma once

#include <optional>
#include <string>
#include <string_view>

// The texts that tell a container from the inside.
namespace SystemTests::Linux
{
/// The container value of a "container=" variable (the environment of process 1, which container
/// managers set): "docker", "podman", "lxc" (also "lxc-libvirt"), "systemd-nspawn", "wsl"; any
/// other value is "other". Nothing when the variable is not there or empty. environment is the
/// text of /proc/1/environ: variables ended by zero bytes.
std::optional<std::string> ContainerFromEnvironment(std::string_view environment);

/// The container value the control group paths of /proc/self/cgroup tell ("/docker/<id>",
/// "docker-<id>.scope", "libpod-<id>", "/lxc/<name>", "lxc.payload.<name>"); nothing when they
/// name none.
std::optional<std::string> ContainerFromCgroups(std::string_view cgroups);

/// Whether a kernel release is one Microsoft builds for WSL ("5.15.153.1-microsoft-standard-WSL2",
/// "4.4.0-19041-Microsoft").
bool IsWslKernelRelease(const std::string& release);
}  // namespace SystemTests::Linux
