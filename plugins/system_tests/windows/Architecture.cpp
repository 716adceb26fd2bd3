/*
 * Maps the processor architecture Windows reports to a machine name, or to nothing for one not in
 * the switch.
 */
#include "Architecture.h"

#include <windows.h>

namespace SystemTests
{
namespace Windows
{
std::optional<std::string> NativeArchitecture()
{
    SYSTEM_INFO system{};
    // GetSystemInfo would report x86 to a 32-bit process on 64-bit Windows.
    GetNativeSystemInfo(&system);
    switch (system.wProcessorArchitecture)
    {
    case PROCESSOR_ARCHITECTURE_AMD64:
        return std::string("x86_64");
    case PROCESSOR_ARCHITECTURE_INTEL:
        return std::string("x86");
    case PROCESSOR_ARCHITECTURE_ARM64:
        return std::string("aarch64");
    case PROCESSOR_ARCHITECTURE_ARM:
        return std::string("arm");
    default:
        return std::nullopt;
    }
}
}  // namespace Windows
}  // namespace SystemTests
