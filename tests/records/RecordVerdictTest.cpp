// Verdict rules of the requirement records, one table of boundary cases per class.

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "detectionapi/detectionapi.h"

namespace
{

// Pins the rules by which Test() turns the numbers of a requirement record into a verdict, and
// shows that information records do not judge at all. Each table row holds constructor arguments
// and the expected verdict. The loops build a record from the row, through the constructors with
// and without a description where the class has both, and pass it to Judged. The integer row types
// also serve the alternate classes, whose tables leave the tolerance at 0. The two constants here
// feed the float tables, where comparisons with NaN need their own rows.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

// Runs Test() on a record that has not been judged yet and returns the verdict it stored.
template <typename Record>
ETestResult Judged(Record record)
{
    // This is not fatal, so a record that was judged too early is reported and its verdict is
    // still compared by the caller.
    EXPECT_EQ(record.GetTestResult(), TestNotEvaluated) << "a constructor must not judge";
    record.Test();
    return record.GetTestResult();
}

struct IntCase
{
    int requirement;
    int value;
    int tolerance;
    ETestResult expected;
};

// A record passes when value plus tolerance is at least the requirement: 250 + 6 = 256 passes and
// 249 + 6 = 255 fails. A negative tolerance makes the rule stricter, so 256 with -1 counts as 255
// and fails.
TEST(RequirementIntTest, ValuePlusToleranceBelowRequirementFails)
{
    // In the last row the sum of INT_MIN and INT_MIN is -4294967296. Wrapped to 32 bits it would
    // be 0, which lies above the requirement and would pass.
    const std::vector<IntCase> cases = {
        {256, 255, 0, TestFailed},
        {256, 256, 0, TestPassed},
        {256, 257, 0, TestPassed},
        {256, 250, 6, TestPassed},
        {256, 249, 6, TestFailed},
        {256, 256, -1, TestFailed},
        {-10, -11, 0, TestFailed},
        {-10, -10, 0, TestPassed},
        // The true sum decides; a 32-bit sum would wrap to the other side of the requirement.
        {INT_MAX, INT_MAX, 1, TestPassed},
        {INT_MAX, INT_MAX, INT_MAX, TestPassed},
        {INT_MIN, INT_MIN, -1, TestFailed},
        {INT_MIN + 1, INT_MIN, INT_MIN, TestFailed},
    };
    for (const IntCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "requirement " << c.requirement << ", value " << c.value << ", tolerance "
                                        << c.tolerance);
        EXPECT_EQ(Judged(RequirementInt("tag", "desc", c.requirement, c.value, c.tolerance)), c.expected);
        EXPECT_EQ(Judged(RequirementInt("tag", c.requirement, c.value, c.tolerance)), c.expected);
        // The constructors without a tolerance must act as if it were 0, so only these rows have
        // the same expected verdict for them.
        if (c.tolerance == 0)
        {
            EXPECT_EQ(Judged(RequirementInt("tag", "desc", c.requirement, c.value)), c.expected);
            EXPECT_EQ(Judged(RequirementInt("tag", c.requirement, c.value)), c.expected);
        }
    }
}

// The rows are filled by position, in the order in which the constructors take their arguments.
struct MinimumRecommendedIntCase
{
    int minimum;
    int recommended;
    int value;
    int tolerance;
    ETestResult expected;
};

// Value plus tolerance is compared with the recommended level first, and reaching it passes.
// Otherwise reaching the minimum gives TestBelowRecommended, and anything lower fails. With levels
// 128 and 256, 255 + 1 passes, 127 + 1 is below recommended and 126 + 1 fails.
TEST(MinimumRecommendedRequirementIntTest, RecommendedLevelIsAskedFirstThenMinimum)
{
    // For levels 10 and 5, the value 7 passes at the first question, so the minimum of 10 is never
    // asked. In the last row INT_MIN - 1 would wrap to INT_MAX and pass instead of failing.
    const std::vector<MinimumRecommendedIntCase> cases = {
        {128, 256, 127, 0, TestFailed},
        {128, 256, 128, 0, TestBelowRecommended},
        {128, 256, 255, 0, TestBelowRecommended},
        {128, 256, 256, 0, TestPassed},
        {128, 256, 255, 1, TestPassed},
        {128, 256, 127, 1, TestBelowRecommended},
        {128, 256, 126, 1, TestFailed},
        {128, 256, 128, -1, TestFailed},
        // A recommended level below the minimum: at or above it passes although below the minimum.
        {10, 5, 7, 0, TestPassed},
        {10, 5, 4, 0, TestFailed},
        // The true sum decides, never a wrapped 32-bit one.
        {INT_MAX, INT_MAX, INT_MAX, 1, TestPassed},
        {INT_MIN, INT_MAX, INT_MAX, 1, TestPassed},
        {INT_MIN, INT_MAX, INT_MIN, -1, TestFailed},
    };
    for (const MinimumRecommendedIntCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "minimum " << c.minimum << ", recommended " << c.recommended
                                        << ", value " << c.value << ", tolerance " << c.tolerance);
        EXPECT_EQ(Judged(MinimumRecommendedRequirementInt("tag", "desc", c.minimum, c.recommended, c.value,
                                                          c.tolerance)),
                  c.expected);
        EXPECT_EQ(Judged(MinimumRecommendedRequirementInt("tag", c.minimum, c.recommended, c.value, c.tolerance)),
                  c.expected);
        if (c.tolerance == 0)
        {
            EXPECT_EQ(Judged(MinimumRecommendedRequirementInt("tag", "desc", c.minimum, c.recommended, c.value)),
                      c.expected);
            EXPECT_EQ(Judged(MinimumRecommendedRequirementInt("tag", c.minimum, c.recommended, c.value)), c.expected);
        }
    }
}

struct FloatCase
{
    float requirement;
    float value;
    ETestResult expected;
};

// The record fails only if value < requirement is true, and any such comparison with NaN is false.
// Writing the rule as "not value >= requirement" looks equal but would turn the three NaN rows
// into failures.
TEST(RequirementFloatTest, ValueBelowRequirementFailsAndNotANumberIsNotBelow)
{
    const std::vector<FloatCase> cases = {
        {1.5f, 1.5f, TestPassed},
        {1.5f, 1.4f, TestFailed},
        {1.5f, 1.6f, TestPassed},
        {1.5f, kNaN, TestPassed},
        {kNaN, 1.0f, TestPassed},
        {kNaN, kNaN, TestPassed},
        {1.5f, -kInfinity, TestFailed},
        {kInfinity, 1e38f, TestFailed},
    };
    for (const FloatCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "requirement " << c.requirement << ", value " << c.value);
        EXPECT_EQ(Judged(RequirementFloat("tag", "desc", c.requirement, c.value)), c.expected);
        EXPECT_EQ(Judged(RequirementFloat("tag", c.requirement, c.value)), c.expected);
    }
}

struct MinimumRecommendedFloatCase
{
    float minimum;
    float recommended;
    float value;
    ETestResult expected;
};

// A NaN level can never be missed. With a NaN minimum, 0.5 is below 2.0 but not below the minimum,
// which gives TestBelowRecommended. With a NaN recommended level, 0.5 passes at once although the
// minimum is 1.0.
TEST(MinimumRecommendedRequirementFloatTest, RecommendedLevelIsAskedFirstAndNotANumberIsNotBelow)
{
    const std::vector<MinimumRecommendedFloatCase> cases = {
        {1.0f, 2.0f, 0.5f, TestFailed},
        {1.0f, 2.0f, 1.0f, TestBelowRecommended},
        {1.0f, 2.0f, 1.5f, TestBelowRecommended},
        {1.0f, 2.0f, 2.0f, TestPassed},
        {1.0f, 2.0f, kNaN, TestPassed},
        {kNaN, 2.0f, 1.5f, TestBelowRecommended},
        {kNaN, 2.0f, 0.5f, TestBelowRecommended},
        {1.0f, kNaN, 0.5f, TestPassed},
        {2.0f, 1.0f, 1.5f, TestPassed},
        {2.0f, 1.0f, 0.5f, TestFailed},
    };
    for (const MinimumRecommendedFloatCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "minimum " << c.minimum << ", recommended " << c.recommended
                                        << ", value " << c.value);
        EXPECT_EQ(Judged(MinimumRecommendedRequirementFloat("tag", "desc", c.minimum, c.recommended, c.value)),
                  c.expected);
        EXPECT_EQ(Judged(MinimumRecommendedRequirementFloat("tag", c.minimum, c.recommended, c.value)), c.expected);
    }
}

TEST(RequirementBoolTest, OnlyARequiredTrueWithAFalseValueFails)
{
    struct Case
    {
        bool requirement;
        bool value;
        ETestResult expected;
    };
    // The four rows are the whole truth table: something that is present but not required is no
    // failure.
    const std::vector<Case> cases = {
        {true, false, TestFailed},
        {true, true, TestPassed},
        {false, false, TestPassed},
        {false, true, TestPassed},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "requirement " << c.requirement << ", value " << c.value);
        EXPECT_EQ(Judged(RequirementBool("tag", "desc", c.requirement, c.value)), c.expected);
    }
}

// The minor version counts only when the major versions are equal. Against a required 5.1, version
// 6.0 passes despite its smaller minor, and 4.9 fails despite its larger one.
TEST(RequirementOsTest, ComparesUnsignedVersionsMajorFirstAndIgnoresNames)
{
    struct Case
    {
        InformationOsDefinition required;
        InformationOsDefinition current;
        ETestResult expected;
    };
    // Read as signed, 0x80000000 would be negative and 0xFFFFFFFF would be -1, so each of the last
    // three rows would give the opposite verdict.
    const std::vector<Case> cases = {
        {{"Windows XP", 5, 1}, {"Windows 2000", 5, 0}, TestFailed},
        {{"Windows XP", 5, 1}, {"Windows XP", 5, 1}, TestPassed},
        {{"Windows XP", 5, 1}, {"Windows Vista", 6, 0}, TestPassed},
        {{"Windows XP", 5, 1}, {"Windows 98", 4, 9}, TestFailed},
        // Names take no part, in either direction.
        {{"anything", 5, 1}, {"other", 5, 0}, TestFailed},
        {{"same", 5, 1}, {"same", 4, 90}, TestFailed},
        {{"", 5, 1}, {"", 5, 2}, TestPassed},
        // Unsigned: the top bit is a large version, not a negative one.
        {{"", 1, 0}, {"", 0x80000000u, 0}, TestPassed},
        {{"", 0x80000000u, 0}, {"", 1, 0}, TestFailed},
        {{"", 5, 1}, {"", 5, 0xFFFFFFFFu}, TestPassed},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "required " << c.required.major << "." << c.required.minor
                                        << ", current " << c.current.major << "." << c.current.minor);
        EXPECT_EQ(Judged(RequirementOs("tag", "desc", c.required, c.current)), c.expected);
    }
}

// The text is the same in each case and holds no number, so the verdict can only come from the
// integer.
TEST(RequirementIntAlternateTest, VerdictFollowsTheNumberWithoutTolerance)
{
    // In the last row, a rule that subtracted the requirement from the value in 32 bits would wrap
    // to 1 and pass. The two have to be compared directly.
    const std::vector<IntCase> cases = {
        {256, 255, 0, TestFailed},
        {256, 256, 0, TestPassed},
        {256, 1000, 0, TestPassed},
        {INT_MIN, INT_MIN, 0, TestPassed},
        {INT_MAX, INT_MIN, 0, TestFailed},
    };
    for (const IntCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "requirement " << c.requirement << ", value " << c.value);
        EXPECT_EQ(Judged(RequirementIntAlternate("tag", "desc", c.requirement, c.value, "shown")), c.expected);
    }
}

TEST(MinimumRecommendedRequirementIntAlternateTest, RecommendedLevelIsAskedFirstThenMinimum)
{
    // The rows repeat the tolerance-free part of the plain class's table, so both classes must
    // keep the same order of questions.
    const std::vector<MinimumRecommendedIntCase> cases = {
        {128, 256, 127, 0, TestFailed},
        {128, 256, 128, 0, TestBelowRecommended},
        {128, 256, 255, 0, TestBelowRecommended},
        {128, 256, 256, 0, TestPassed},
        {10, 5, 7, 0, TestPassed},
        {10, 5, 4, 0, TestFailed},
    };
    for (const MinimumRecommendedIntCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "minimum " << c.minimum << ", recommended " << c.recommended
                                        << ", value " << c.value);
        EXPECT_EQ(Judged(MinimumRecommendedRequirementIntAlternate("tag", "desc", c.minimum, c.recommended, c.value,
                                                                   "shown")),
                  c.expected);
    }
}

TEST(ValueRecordTest, TestLeavesTheVerdictWhereItWas)
{
    InformationInt number("tag", 3);
    InformationFloat real("tag", 1.5f);
    InformationBool flag("tag", "desc", false);
    InformationString text("tag", "value");
    InformationOs os("tag", "desc", {"Linux", 6, 1});
    std::vector<Information*> records = {&number, &real, &flag, &text, &os};
    for (Information* record : records)
    {
        record->Test();
        EXPECT_EQ(record->GetTestResult(), TestNotEvaluated);
        // The second round is needed because a Test() that reset the verdict to TestNotEvaluated
        // would go unnoticed in the first.
        record->SetTestResult(TestFailed);
        record->Test();
        EXPECT_EQ(record->GetTestResult(), TestFailed);
    }
}

// A verdict set by hand on a requirement record lasts only until the next Test(): 300 reaches 256,
// so the failure becomes a pass.
TEST(RequirementRecordTest, TestOverwritesAVerdictSetBefore)
{
    RequirementInt record("tag", 256, 300);
    record.SetTestResult(TestFailed);
    record.Test();
    EXPECT_EQ(record.GetTestResult(), TestPassed);
}

}  // namespace
