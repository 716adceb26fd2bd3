#pragma once

#include <optional>
#include <string>

namespace SystemTests::Linux
{
struct KernelVersion
{
    unsigned int major = 0;
    unsigned int minor = 0;
};

/// The leading "major.minor" of a kernel release such as "6.1.0-18-amd64"; a release with only
/// a major number ("7-rc1") has minor 0. Nothing when the release does not start with a digit.
std::optional<KernelVersion> ParseKernelVersion(const std::string& release);
}  // namespace SystemTests::Linux
