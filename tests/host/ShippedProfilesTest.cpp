// The shipped profiles against the system interpreter's own parameter list: each one applies
// without an error, desktop-app is the built-in thresholds written out, and the others hold the
// levels they promise.
#include "Thresholds.h"

#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/parameters/Profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
// The interpreter's list as the application hands it out: one entry per interpreter list.
struct InterpreterLists
{
    InterpreterLists()
    {
        SystemInterpreter::AddThresholdParameters(system, thresholds, validator);
        root.AddParameterList(0, &system, nullptr, false, true);
    }

    SystemInterpreter::Thresholds thresholds;
    SystemInterpreter::ThresholdValidator validator;
    ParameterList system;
    ParameterList root;
};

std::string Profile(const char* name)
{
    return (std::filesystem::path(SHIPPED_PROFILES) / (std::string(name) + ".ini")).string();
}

Detection::ProfileOutcome Apply(const char* name, InterpreterLists& lists)
{
    const Detection::ProfileOutcome outcome = Detection::ApplyProfileFile(Profile(name), lists.root);
    for (const Detection::ProfileError& error : outcome.errors)
        ADD_FAILURE() << Detection::FormatProfileError(error);
    return outcome;
}

TEST(ShippedProfiles, DesktopAppIsTheBuiltInThresholdsWrittenOut)
{
    InterpreterLists lists;
    const Detection::ProfileOutcome outcome = Apply("desktop-app", lists);
    EXPECT_EQ(outcome.name, "Desktop application");
    // Written out whole: the profile is what the built-in thresholds print as.
    InterpreterLists defaults;
    EXPECT_EQ(Detection::WriteProfileText(lists.root, "", ""), Detection::WriteProfileText(defaults.root, "", ""));
    // And every threshold is named, so no value of the user's own settings shows through.
    std::ifstream file(Profile("desktop-app"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (unsigned int i = 0; i < defaults.system.GetNumParameters(); ++i)
    {
        const std::string name = defaults.system.GetParameter(static_cast<int>(i))->GetName();
        EXPECT_NE(text.find("\n" + name + " = "), std::string::npos) << name;
    }
}

TEST(ShippedProfiles, EachHoldsTheLevelsItPromises)
{
    for (const char* name : {"desktop-app", "ci-runner", "game-2027", "os-upgrade"})
    {
        SCOPED_TRACE(name);
        InterpreterLists lists;
        EXPECT_FALSE(Apply(name, lists).name.empty());
    }

    InterpreterLists ci;
    Apply("ci-runner", ci);
    EXPECT_EQ(ci.thresholds.recommendedDisplayAdapters, 0) << "a headless runner lacks nothing";
    EXPECT_EQ(ci.thresholds.minimumDisplayAdapters, 0);

    InterpreterLists game;
    Apply("game-2027", game);
    EXPECT_EQ(game.thresholds.minimumLogicalProcessors, 4);
    EXPECT_EQ(game.thresholds.recommendedLogicalProcessors, 6);
    EXPECT_EQ(game.thresholds.minimumMemoryMiB, 8192);
    EXPECT_EQ(game.thresholds.recommendedMemoryMiB, 16384);
    EXPECT_EQ(game.thresholds.minimumVideoMemoryMiB, 4096);
    EXPECT_EQ(game.thresholds.recommendedVideoMemoryMiB, 8192);
    const std::vector<std::string> required = SystemInterpreter::ParseFeatureList(game.thresholds.requiredX86Features);
    EXPECT_NE(std::find(required.begin(), required.end(), "avx2"), required.end());
    EXPECT_EQ(game.thresholds.minimumVulkanVersion, "1.3");
    EXPECT_EQ(game.thresholds.minimumDirect3DLevel, "12_0");
    EXPECT_TRUE(game.thresholds.eitherGraphicsApi) << "Vulkan 1.3 or Direct3D 12_0";

    InterpreterLists upgrade;
    Apply("os-upgrade", upgrade);
    EXPECT_EQ(upgrade.thresholds.minimumLogicalProcessors, 2);
    EXPECT_EQ(upgrade.thresholds.minimumMemoryMiB, 4096);
    EXPECT_EQ(upgrade.thresholds.minimumFreeDiskMiB, 65536);
    // x86-64-v2, as far as the system test module measures it, and neon on ARM.
    EXPECT_EQ(SystemInterpreter::ParseFeatureList(upgrade.thresholds.requiredX86Features),
              (std::vector<std::string>{"sse2", "sse3", "ssse3", "sse4_1", "sse4_2", "popcnt"}));
    EXPECT_EQ(upgrade.thresholds.requiredArmFeatures, "neon");
    EXPECT_TRUE(upgrade.thresholds.requireUefi);
    EXPECT_EQ(upgrade.thresholds.requiredSecureBoot, 1) << "capable";
    EXPECT_EQ(upgrade.thresholds.requiredTpm, 2) << "2.0";
}
}  // namespace
