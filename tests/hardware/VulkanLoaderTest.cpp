// The graphics probe program's question to the Vulkan loader for its instance version, against
// fake loaders built by the suite.
#include "ScopedVariable.h"
#include "VulkanLoader.h"
#include "probe/Probes.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

using namespace HardwareTests;

namespace
{
// Whether the library at path is still mapped into this process.
bool IsMapped(const std::string& path)
{
#if defined(_WIN32)
    // Only looks the module up; it neither loads it nor adds a reference, so nothing has to be
    // released.
    return GetModuleHandleA(path.c_str()) != nullptr;
#else
    // RTLD_NOLOAD gives a handle only for a library that is already loaded, but that handle counts
    // as a reference. Without the dlclose below, this check would itself keep the library mapped.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr)
        dlclose(handle);
    return handle != nullptr;
#endif
}
}  // namespace

TEST(VulkanLoader, InstanceVersionFromTheLoaderAlone)
{
    struct Row
    {
        const char* plan;
        std::optional<std::string> version;
        const char* why;
    };
    const Row rows[] = {
        {"", "1.3.250", ""},
        {"1.0", "1.0.0", ""},  // a 1.0 loader lacks vkEnumerateInstanceVersion
        {"fail", std::nullopt, "vkEnumerateInstanceVersion failed with -3"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.plan);
        ScopedVariable plan("FAKE_VULKAN_PLAN", std::string(row.plan));
        const Measured<std::uint32_t> measured = Probe::ProbeVulkanInstanceVersion(FAKE_VULKAN_LOADER);
        // Versions are compared as text, and a failed probe as an empty optional, so one column
        // serves both outcomes.
        EXPECT_EQ(measured.value ? std::optional<std::string>(VulkanVersionText(*measured.value)) : std::nullopt,
                  row.version);
        EXPECT_EQ(measured.why, row.why);
        EXPECT_FALSE(IsMapped(FAKE_VULKAN_LOADER)) << "the loader is unloaded before the probe returns";
    }
}

TEST(VulkanLoader, MissingLoaderOrEntryPointIsUnknownWithTheReason)
{
    const Measured<std::uint32_t> missing = Probe::ProbeVulkanInstanceVersion(std::string(FAKE_VULKAN_LOADER) + ".gone");
    EXPECT_FALSE(missing.value.has_value());
    // Searching backwards from position 0 matches only at the start. The rest of the reason is not
    // compared, since a loading error is worded differently on each platform.
    EXPECT_EQ(missing.why.rfind("no Vulkan loader: ", 0), 0u) << missing.why;

    const Measured<std::uint32_t> noEntry = Probe::ProbeVulkanInstanceVersion(FAKE_VULKAN_LOADER_WITHOUT_ENTRY);
    EXPECT_FALSE(noEntry.value.has_value());
    EXPECT_EQ(noEntry.why, std::string(FAKE_VULKAN_LOADER_WITHOUT_ENTRY) + " has no vkGetInstanceProcAddr");
}

TEST(VulkanLoader, VersionTextLeavesTheVariantOut)
{
    EXPECT_EQ(VulkanVersionText((1u << 22) | (3u << 12) | 250u), "1.3.250");
    // Every bit is set: 3 for the variant, 7 for the major, 10 for the minor and 12 for the patch.
    // A major that is shifted but not masked would read 1023 instead of 127.
    EXPECT_EQ(VulkanVersionText((7u << 29) | (127u << 22) | (1023u << 12) | 4095u), "127.1023.4095");
    EXPECT_EQ(VulkanVersionText(0), "0.0.0");
}
