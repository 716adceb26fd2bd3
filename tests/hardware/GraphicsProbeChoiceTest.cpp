// Whether the deep graphics probe runs: asked for by a requirement through the library, forced on
// or kept off by the user's switch, and the reason stored when it does not run.
#include "GraphicsDevices.h"
#include "HardwareResultKeys.h"
#include "ScopedVariable.h"

#include "detectionapi/resultdatabase/internal/ResultDatabase.h"

#include <gtest/gtest.h>

namespace
{
TEST(GraphicsProbeChoice, TheRequestDecidesUnlessTheUserSwitchSaysOtherwise)
{
    struct Row
    {
        bool requested;
        const char* userSwitch;  // null: unset
        bool deep;
        const char* reasonStart;  // empty: it runs
        bool ignored;
    };
    const Row rows[] = {
        {false, nullptr, false, "the deep graphics probe was not asked for", false},
        {true, nullptr, true, "", false},
        {false, "", false, "the deep graphics probe was not asked for", false},
        {true, "", true, "", false},
        {false, "deep", true, "", false},
        {true, "deep", true, "", false},
        {true, "off", false, "the deep graphics probe was turned off by DETECTIONAPI_GRAPHICS_PROBE=off", false},
        {false, "off", false, "the deep graphics probe was turned off by DETECTIONAPI_GRAPHICS_PROBE=off", false},
        {true, "Deep", true, "", true},  // an unknown value is ignored: the request stands
        {false, "on", false, "the deep graphics probe was not asked for", true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.requested ? "requested, " : "not requested, ") +
                     (row.userSwitch != nullptr ? row.userSwitch : "(unset)"));
        const HardwareTests::ProbeSettings settings = HardwareTests::ChooseProbe(row.requested, row.userSwitch);
        EXPECT_EQ(settings.deep, row.deep);
        EXPECT_EQ(settings.notRunReason.rfind(row.reasonStart, 0), 0u) << settings.notRunReason;
        EXPECT_EQ(settings.notRunReason.empty(), row.deep);
        EXPECT_EQ(settings.switchIgnored, row.ignored);
    }
}

TEST(GraphicsProbeChoice, ReadsTheRequestFromTheDatabase)
{
    ScopedVariable unset("DETECTIONAPI_GRAPHICS_PROBE", std::nullopt);
    Detection::ResultDatabase database;
    EXPECT_FALSE(HardwareTests::ReadProbeSettings(database).deep);
    database.SetString(HardwareKeys::GraphicsProbeRequest, "shallow");
    EXPECT_FALSE(HardwareTests::ReadProbeSettings(database).deep) << "only \"deep\" asks for it";
    database.SetString(HardwareKeys::GraphicsProbeRequest, "deep");  // a second interpreter's request
    EXPECT_TRUE(HardwareTests::ReadProbeSettings(database).deep);

    ScopedVariable off("DETECTIONAPI_GRAPHICS_PROBE", std::string("off"));
    EXPECT_FALSE(HardwareTests::ReadProbeSettings(database).deep);
}
}  // namespace
