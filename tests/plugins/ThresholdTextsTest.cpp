// Every threshold text is checked where it is set, by each of the three ways a value comes in:
// a profile (refused with file:line and what is accepted), SetParameterFromText (Malformed for a
// text that is no choice, Refused for a validator's veto) and the registry (a stored text that
// is no value keeps the default).
#include "PrivateRegistry.h"
#include "RegistrySettings.h"
#include "Thresholds.h"

#include "detectionapi/parameters/Parameter.h"
#include "detectionapi/parameters/ParameterConversion.h"
#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/parameters/Profile.h"
#include "detectionapi/parameters/RegConfigWriter.h"
#include "detectionapi/parameters/RegistryKey.h"

#include <gtest/gtest.h>

using namespace SystemInterpreter;
using Detection::ParameterTextResult;

namespace
{
// Each check builds a fresh one, so it starts from the defaults and no value set by one route
// reaches the next. Members are destroyed in reverse order, so both lists go before the thresholds
// and the validator they were set up with.
struct Lists
{
    Lists()
    {
        AddThresholdParameters(system, thresholds, validator);
        // The root gets the address of a member, so a copied Lists would have a root that refers
        // to the original's list. ApplyProfileText is given this root, while the setter and the
        // registry reader work on the inner list.
        root.AddParameterList(0, &system, nullptr, false, true);
    }

    Parameter& Named(const std::string& name)
    {
        // Compares the whole name, case included, and stops at the first match.
        for (unsigned int i = 0; i < system.GetNumParameters(); ++i)
            if (system.GetParameter(static_cast<int>(i))->GetName() == name)
                return *system.GetParameter(static_cast<int>(i));
        // Throwing instead of returning null makes a misspelt name in the table end the test with
        // that name in the message.
        throw std::runtime_error("no parameter " + name);
    }

    std::string TextOf(const std::string& name)
    {
        std::string text;
        // Reading back through text lets choices, versions, feature lists and integers be compared
        // the same way.
        Detection::GetParameterText(Named(name), text);
        return text;
    }

    Thresholds thresholds;
    ThresholdValidator validator;
    ParameterList system;
    ParameterList root;
};

// Stores text as the registry value of the threshold name, as a user editing the store would.
void StoreText(const std::string& name, const std::string& text)
{
    // AddParameterString is given a pointer to a string that isn't const, hence the copy. It is
    // declared before the list so that it is still there when WriteConfig runs.
    std::string value = text;
    ParameterList list;
    list.SetName(ThresholdListName);
    // The parameter is a plain string whatever the threshold's real type, so texts the threshold
    // itself would refuse can be stored too.
    list.AddParameterString(1, name, "", &value, nullptr);
    // This writes below HKEY_CURRENT_USER, so a caller has to set up its PrivateRegistry first.
    Detection::RegConfigWriter().WriteConfig(HKEY_CURRENT_USER, RegistryPath, &list);
}

// One row drives all three routes. A refused row needs a text in named, because the profile check
// passes it to std::string::find, which must not get a null pointer; accepted rows leave it null.
struct Row
{
    const char* parameter;
    const char* text;
    ParameterTextResult result;  // of SetParameterFromText
    const char* named;           // for a refused text: what the profile's message names
};

constexpr ParameterTextResult Set = ParameterTextResult::Set;
constexpr ParameterTextResult Malformed = ParameterTextResult::Malformed;
constexpr ParameterTextResult Refused = ParameterTextResult::Refused;

// A text marked Set has to read back exactly as written, so such a row must use the form the
// parameter returns. The version rows probe both sides of each limit: 127.1023.4095 is accepted,
// while 128.0, 1.1024 and 1.3.4096 each go one past in a single field.
const Row Rows[] = {
    // choices, matched exactly: lower case only
    {"RequiredSecureBoot", "off", Set, nullptr},
    {"RequiredSecureBoot", "capable", Set, nullptr},
    {"RequiredSecureBoot", "enabled", Set, nullptr},
    {"RequiredSecureBoot", "Enabled", Malformed, "off, capable, enabled"},
    {"RequiredSecureBoot", "enbled", Malformed, "off, capable, enabled"},
    {"RequiredSecureBoot", "true", Malformed, "off, capable, enabled"},
    {"RequiredTpm", "none", Set, nullptr},
    {"RequiredTpm", "1.2", Set, nullptr},
    {"RequiredTpm", "2.0", Set, nullptr},
    {"RequiredTpm", "2", Malformed, "none, 1.2, 2.0"},
    {"RequiredTpm", "None", Malformed, "none, 1.2, 2.0"},
    // Vulkan versions: none or MAJOR.MINOR[.PATCH] within what Vulkan encodes
    {"MinimumVulkanVersion", "none", Set, nullptr},
    {"MinimumVulkanVersion", "1.3", Set, nullptr},
    {"MinimumVulkanVersion", "1.3.300", Set, nullptr},
    {"RecommendedVulkanVersion", "127.1023.4095", Set, nullptr},
    {"RecommendedVulkanVersion", "0.0", Set, nullptr},
    {"MinimumVulkanVersion", "abc", Refused, "MAJOR.MINOR[.PATCH]"},
    {"MinimumVulkanVersion", "1", Refused, "MAJOR.MINOR[.PATCH]"},
    {"MinimumVulkanVersion", "1.", Refused, "MAJOR.MINOR[.PATCH]"},
    {"MinimumVulkanVersion", "1.3.", Refused, "MAJOR.MINOR[.PATCH]"},
    {"MinimumVulkanVersion", "1.3.300.1", Refused, "MAJOR.MINOR[.PATCH]"},
    {"MinimumVulkanVersion", "128.0", Refused, "major up to 127"},
    {"MinimumVulkanVersion", "1.1024", Refused, "minor up to 1023"},
    {"MinimumVulkanVersion", "1.3.4096", Refused, "patch up to 4095"},
    {"MinimumVulkanVersion", "+1.3", Refused, "MAJOR.MINOR[.PATCH]"},
    {"MinimumVulkanVersion", "1.-3", Refused, "MAJOR.MINOR[.PATCH]"},
    {"MinimumVulkanVersion", "1_3", Refused, "MAJOR.MINOR[.PATCH]"},
    {"MinimumVulkanVersion", "None", Refused, "MAJOR.MINOR[.PATCH]"},
    {"MinimumVulkanVersion", "", Refused, "MAJOR.MINOR[.PATCH]"},
    // Direct3D levels: none or a feature level that exists
    {"MinimumDirect3DLevel", "none", Set, nullptr},
    {"MinimumDirect3DLevel", "9_1", Set, nullptr},
    {"MinimumDirect3DLevel", "11_1", Set, nullptr},
    {"RecommendedDirect3DLevel", "12_2", Set, nullptr},
    {"MinimumDirect3DLevel", "11_2", Refused, "12_0, 12_1, 12_2"},
    {"MinimumDirect3DLevel", "12_3", Refused, "12_0, 12_1, 12_2"},
    {"MinimumDirect3DLevel", "12.0", Refused, "12_0, 12_1, 12_2"},
    {"MinimumDirect3DLevel", "12", Refused, "12_0, 12_1, 12_2"},
    // feature lists: names the system test module reports for the family, the refused ones named
    {"RequiredX86Features", "sse2 avx512f", Set, nullptr},
    {"RequiredX86Features", "none", Set, nullptr},
    {"RecommendedX86Features", "AVX2 fma", Set, nullptr},
    {"RequiredX86Features", "avx-512f", Refused, "no such x86 feature: avx-512f;"},
    {"RequiredX86Features", "sse2 neon avx3", Refused, "no such x86 feature: neon avx3;"},
    {"RequiredX86Features", "none sse2", Refused, "no such x86 feature: none;"},
    {"RequiredArmFeatures", "neon sve2", Set, nullptr},
    {"RecommendedArmFeatures", "avx", Refused, "no such arm feature: avx;"},
    // amounts
    {"MinimumMemoryMiB", "0", Set, nullptr},
    {"MinimumMemoryMiB", "-1", Refused, "0 or more"},
};
}  // namespace

TEST(ThresholdTexts, CheckedWhereTheyAreSet)
{
    for (const Row& row : Rows)
    {
        SCOPED_TRACE(std::string(row.parameter) + " = '" + row.text + "'");
        // Malformed and Refused differ only for the direct setter. The profile and registry checks
        // need to know only whether the text is taken.
        const bool accepted = row.result == Set;
        {
            Lists lists;
            const std::string before = lists.TextOf(row.parameter);
            EXPECT_EQ(Detection::SetParameterFromText(lists.Named(row.parameter), row.text), row.result);
            EXPECT_EQ(lists.TextOf(row.parameter), accepted ? std::string(row.text) : before)
                << "a refused text never becomes the value";
            // The returned explanation is dropped; taking it here keeps this refusal apart from
            // the profile run that follows.
            Detection::TakeRefusalExplanation();
        }
        {
            Lists lists;
            const std::string before = lists.TextOf(row.parameter);
            // The row's setting stands on the third line of this text, after the section and a
            // valid setting, which is why a refusal is expected at mine.ini:3. The quotes let an
            // empty text through as a value.
            const Detection::ProfileOutcome outcome = Detection::ApplyProfileText(
                std::string("[system]\nMinimumLogicalProcessors = 3\n") + row.parameter + " = \"" + row.text + "\"\n",
                "mine.ini", lists.root);
            if (accepted)
            {
                EXPECT_TRUE(outcome.errors.empty());
                EXPECT_EQ(lists.TextOf(row.parameter), row.text);
            }
            else
            {
                // An ASSERT, because errors[0] is read next. If it fails it leaves the whole test,
                // so the remaining rows don't run.
                ASSERT_EQ(outcome.errors.size(), 1u);
                const std::string message = Detection::FormatProfileError(outcome.errors[0]);
                // rfind with position 0 can match only at the start, so this tests for a prefix.
                EXPECT_EQ(message.rfind("mine.ini:3: ", 0), 0u) << message;
                EXPECT_NE(message.find(row.named), std::string::npos) << message;
                EXPECT_EQ(lists.TextOf(row.parameter), before);
                // The valid second line asked for 3. Finding the default here shows that it was
                // dropped along with the bad line, which holds as proof only while the default
                // isn't 3.
                EXPECT_EQ(lists.thresholds.minimumLogicalProcessors, Thresholds().minimumLogicalProcessors)
                    << "nothing of a refused profile is applied";
            }
        }
        // The registry reader takes integers as "%li" does; a sign is no refusal there.
        if (std::string(row.parameter) != "MinimumMemoryMiB" || accepted)
        {
            // Has to come before StoreText and stay in scope until RestoreThresholds has read the
            // value back.
            PrivateRegistry registry;
            StoreText(row.parameter, row.text);
            Lists lists;
            // Taken after the text is stored but before it is restored, so this is still the
            // default.
            const std::string before = lists.TextOf(row.parameter);
            RestoreThresholds(lists.system);
            // An empty stored value is skipped as missing; every other refused text keeps the default.
            EXPECT_EQ(lists.TextOf(row.parameter), accepted && row.text[0] != '\0' ? std::string(row.text) : before);
        }
    }
}

TEST(ThresholdTexts, VersionsAndLevelsCompareAsTheyAreWritten)
{
    // The results are dereferenced directly, so each text used here has to be one that parses.
    EXPECT_LT(*ParseVulkanVersion("1.3"), *ParseVulkanVersion("1.3.250")) << "the patch number counts";
    EXPECT_LT(*ParseVulkanVersion("1.3.250"), *ParseVulkanVersion("1.3.300"));
    EXPECT_EQ(*ParseVulkanVersion("1.3"), *ParseVulkanVersion("1.3.0"));
    // The highest patch of one minor version still sorts below the next minor. In Vulkan's
    // packing, with the major shifted by 22 bits and the minor by 12, the two are 4210687 and
    // 4210688.
    EXPECT_LT(*ParseVulkanVersion("1.3.4095"), *ParseVulkanVersion("1.4"));
    EXPECT_LT(*ParseVulkanVersion("1.1023.4095"), *ParseVulkanVersion("2.0"));
    // As 0, "none" sorts below every real version, so it works as a minimum that any version
    // meets.
    EXPECT_EQ(*ParseVulkanVersion("none"), 0);
    // Compared as plain text, "9_3" would sort after "10_0" because '9' is greater than '1'; the
    // parsed numbers have to put it first.
    EXPECT_LT(*ParseDirect3DLevel("9_3"), *ParseDirect3DLevel("10_0"));
    EXPECT_LT(*ParseDirect3DLevel("11_1"), *ParseDirect3DLevel("12_0"));
    EXPECT_EQ(*ParseDirect3DLevel("none"), 0);
}
