// detect asks for the deep graphics probe exactly when the thresholds ask for an API level, and
// leaves a choice of the user's alone.
#include "GraphicsProbe.h"
#include "Thresholds.h"
#include "hardware/ScopedVariable.h"

#include "detectionapi/parameters/ParameterList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

TEST(GraphicsProbe, AskedForByAnApiLevelOnly)
{
    using Change = std::function<void(SystemInterpreter::Thresholds&)>;
    struct Row
    {
        const char* what;
        Change change;
        std::optional<std::string> user;  // what the environment held before
        bool asked;
        const char* after;  // the variable afterwards, or null when unset
    };
    const Row rows[] = {
        {"the built-in thresholds", [](SystemInterpreter::Thresholds&) {}, std::nullopt, false, nullptr},
        {"a minimum Vulkan version", [](SystemInterpreter::Thresholds& t) { t.minimumVulkanVersion = "1.3"; },
         std::nullopt, true, "deep"},
        {"a recommended Direct3D level", [](SystemInterpreter::Thresholds& t) { t.recommendedDirect3DLevel = "12_1"; },
         std::nullopt, true, "deep"},
        {"firmware asks for no probe", [](SystemInterpreter::Thresholds& t) { t.requiredTpm = 2; /* 2.0 */ }, std::nullopt,
         false, nullptr},
        {"the user said no", [](SystemInterpreter::Thresholds& t) { t.minimumVulkanVersion = "1.3"; },
         std::string("off"), false, "off"},
        {"the user asked already", [](SystemInterpreter::Thresholds&) {}, std::string("deep"), true, "deep"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        ScopedVariable variable("DETECTIONAPI_GRAPHICS_PROBE", row.user);
        SystemInterpreter::Thresholds thresholds;
        SystemInterpreter::ThresholdValidator validator;
        ParameterList system;
        SystemInterpreter::AddThresholdParameters(system, thresholds, validator);
        row.change(thresholds);
        ParameterList lists;  // as the application hands them out: one entry per interpreter
        lists.AddParameterList(0, &system, nullptr, false, true);
        EXPECT_EQ(DetectHost::AskForDeepGraphicsProbe(lists), row.asked);
        const char* after = std::getenv("DETECTIONAPI_GRAPHICS_PROBE");
        if (row.after == nullptr)
            EXPECT_EQ(after, nullptr);
        else
            EXPECT_STREQ(after, row.after);
    }
}
