/*
 * Turns text that was already read from the system into container names and a WSL answer. One
 * function looks for the variable that container managers set, one searches control group paths
 * for the managers' naming patterns, and one tests the kernel release. They share no state and can
 * be called in any order.
 */
#include "VirtualText.h"

#include "CgroupText.h"
#include "common/linux/TextFiles.h"

namespace SystemTests::Linux
{
using PluginCommon::Linux::ForEachPart;

std::optional<std::string> ContainerFromEnvironment(std::string_view environment)
{
    constexpr std::string_view name = "container=";
    std::optional<std::string> value;
    ForEachPart(environment, '\0', [&](std::string_view variable) {
        if (variable.compare(0, name.size(), name) != 0)
            return true;
        const std::string_view text = variable.substr(name.size());
        if (text.empty())
            return false;
        static const char* const known[] = {"docker", "podman", "lxc", "systemd-nspawn", "wsl"};
        // "other" stands unless the loop finds an exact match: "podman" gives "podman", while
        // "lxc-libvirt" is not in the table and is mapped after it.
        value = "other";
        for (const char* container : known)
            if (text == container)
                value = container;
        if (text == "lxc-libvirt")
            value = "lxc";
        return false;
    });
    return value;
}

std::optional<std::string> ContainerFromCgroups(std::string_view cgroups)
{
    // The first membership with a matching path decides; within one path docker is tried before
    // podman and lxc.
    for (const CgroupMembership& membership : ParseProcCgroup(std::string(cgroups)))
    {
        const std::string& path = membership.path;
        if (path.find("/docker/") != std::string::npos || path.find("/docker-") != std::string::npos)
            return std::string("docker");
        if (path.find("/libpod-") != std::string::npos || path.find("/libpod_parent/") != std::string::npos)
            return std::string("podman");
        if (path.find("/lxc/") != std::string::npos || path.find("/lxc.payload.") != std::string::npos)
            return std::string("lxc");
    }
    return std::nullopt;
}

bool IsWslKernelRelease(const std::string& release)
{
    std::string lower = release;
    for (char& c : lower)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return lower.find("microsoft") != std::string::npos;
}
}  // namespace SystemTests::Linux
