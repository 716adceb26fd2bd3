// Type tags, descriptions, display and value texts, accessors and copies of every record class.

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "detectionapi/detectionapi.h"
#include "support/TemporaryDirectory.h"

namespace
{

// Builds records of each class and compares what they report with literal expectations. Three
// tests are tables whose row name SCOPED_TRACE adds to a failure. TypeCase only refers to its
// record, so the records must outlive the table, while TextCase holds finished strings and can be
// filled from temporaries. The copy test sends each class through ExpectCopiesKeepEveryField,
// which compares the visible fields through ExpectSameFields and then uses Test() to reach those
// that no text shows. The localization test sets a file through SetIniPath and drops it again
// before it ends.
struct TypeCase
{
    const char* name;
    const Information& record;
    EInformationType expected;
};

TEST(RecordTypeTest, EveryClassCarriesItsTypeTag)
{
    // These are named variables because TypeCase stores a reference. A temporary written straight
    // into the table would be destroyed before the loop reads it.
    const InformationInt informationInt("tag", 1);
    const InformationFloat informationFloat("tag", 1.0f);
    const InformationBool informationBool("tag", "desc", true);
    const InformationOs informationOs("tag", "desc", {"Linux", 6, 1});
    const InformationString informationString("tag", "text");
    const RequirementInt requirementInt("tag", 1, 2);
    const RequirementIntAlternate requirementIntAlternate("tag", "desc", 1, 2, "text");
    const MinimumRecommendedRequirementInt minimumRecommendedInt("tag", 1, 2, 3);
    const MinimumRecommendedRequirementIntAlternate minimumRecommendedIntAlternate("tag", "desc", 1, 2, 3, "text");
    const RequirementFloat requirementFloat("tag", 1.0f, 2.0f);
    const MinimumRecommendedRequirementFloat minimumRecommendedFloat("tag", 1.0f, 2.0f, 3.0f);
    const RequirementBool requirementBool("tag", "desc", true, true);
    const RequirementOs requirementOs("tag", "desc", {"Linux", 5, 1}, {"Linux", 6, 1});

    // Tags are not unique to a class. InformationInt and InformationFloat share the number tag,
    // each alternate class shares the tag of its plain integer class, and the bool and OS
    // requirements share theirs with the information records. Code that casts by tag alone cannot
    // tell these apart.
    const std::vector<TypeCase> cases = {
        {"InformationInt", informationInt, InformationTypeNumber},
        {"InformationFloat", informationFloat, InformationTypeNumber},
        {"InformationBool", informationBool, InformationTypeBool},
        {"InformationOs", informationOs, InformationTypeOs},
        {"InformationString", informationString, InformationTypeString},
        {"RequirementInt", requirementInt, InformationTypeRequirementInt},
        {"RequirementIntAlternate", requirementIntAlternate, InformationTypeRequirementInt},
        {"MinimumRecommendedRequirementInt", minimumRecommendedInt, InformationTypeMinimumRecommendedInt},
        {"MinimumRecommendedRequirementIntAlternate", minimumRecommendedIntAlternate,
         InformationTypeMinimumRecommendedInt},
        {"RequirementFloat", requirementFloat, InformationTypeRequirementFloat},
        {"MinimumRecommendedRequirementFloat", minimumRecommendedFloat, InformationTypeMinimumRecommendedFloat},
        {"RequirementBool", requirementBool, InformationTypeBool},
        {"RequirementOs", requirementOs, InformationTypeOs},
    };
    for (const TypeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.record.GetType(), c.expected);
        // Construction leaves the verdict open even where the numbers already decide it, as for
        // RequirementOs with 5.1 required and 6.1 present.
        EXPECT_EQ(c.record.GetTestResult(), TestNotEvaluated);
    }
}

// The numbers are pinned one by one, so inserting or reordering an enumerator fails here even
// though code using the names would still compile.
TEST(RecordTypeTest, EnumerationsHaveTheirFixedValues)
{
    EXPECT_EQ(static_cast<int>(InformationTypeNumber), 0);
    EXPECT_EQ(static_cast<int>(InformationTypeRequirementInt), 1);
    EXPECT_EQ(static_cast<int>(InformationTypeMinimumRecommendedInt), 2);
    EXPECT_EQ(static_cast<int>(InformationTypeRequirementFloat), 3);
    EXPECT_EQ(static_cast<int>(InformationTypeMinimumRecommendedFloat), 4);
    EXPECT_EQ(static_cast<int>(InformationTypeBool), 5);
    EXPECT_EQ(static_cast<int>(InformationTypeOs), 6);
    EXPECT_EQ(static_cast<int>(InformationTypeString), 7);
    // The two size checks stop the build rather than a test run.
    static_assert(sizeof(EInformationType) == 4, "the type tag is 32-bit");
    static_assert(sizeof(ETestResult) == 4, "the verdict is 32-bit");
}

// Both texts are owned copies, so a row can be filled from a temporary record that is gone once
// the table is built.
struct TextCase
{
    const char* name;
    std::string actual;
    std::string expected;
};

// A requirement record built without a description makes one from its requirement, not from its
// value: requirement 256 with value 1 gives "256". Two levels are joined as "128, 256". The
// tolerance does not appear, so -3 with tolerance 7 stays "-3". A description that is passed in is
// kept as it is.
TEST(RecordDescriptionTest, ShortConstructorsDescribeTheRequirementOthersKeepWhatTheyAreGiven)
{
    // Floats are written with six decimals and no exponent. FLT_MAX therefore needs 39 digits
    // before the point, 46 characters in all, which a short fixed buffer could not hold.
    const std::vector<TextCase> cases = {
        {"RequirementInt short", RequirementInt("tag", 256, 1).GetDescriptionString(), "256"},
        {"RequirementInt short with tolerance", RequirementInt("tag", -3, 1, 7).GetDescriptionString(), "-3"},
        {"RequirementFloat short", RequirementFloat("tag", 1.5f, 1.0f).GetDescriptionString(), "1.500000"},
        {"MinimumRecommendedRequirementInt short",
         MinimumRecommendedRequirementInt("tag", 128, 256, 1).GetDescriptionString(), "128, 256"},
        {"MinimumRecommendedRequirementInt short with tolerance",
         MinimumRecommendedRequirementInt("tag", 128, 256, 1, 2).GetDescriptionString(), "128, 256"},
        {"MinimumRecommendedRequirementFloat short",
         MinimumRecommendedRequirementFloat("tag", 1.0f, 2.0f, 1.0f).GetDescriptionString(), "1.000000, 2.000000"},
        {"RequirementFloat short, widest float", RequirementFloat("tag", FLT_MAX, 1.0f).GetDescriptionString(),
         "340282346638528859811704183484516925440.000000"},
        {"RequirementInt given", RequirementInt("tag", "given", 256, 1).GetDescriptionString(), "given"},
        {"RequirementInt given with tolerance", RequirementInt("tag", "given", 256, 1, 2).GetDescriptionString(),
         "given"},
        {"RequirementFloat given", RequirementFloat("tag", "given", 1.5f, 1.0f).GetDescriptionString(), "given"},
        {"MinimumRecommendedRequirementInt given",
         MinimumRecommendedRequirementInt("tag", "given", 1, 2, 3).GetDescriptionString(), "given"},
        {"MinimumRecommendedRequirementFloat given",
         MinimumRecommendedRequirementFloat("tag", "given", 1, 2, 3).GetDescriptionString(), "given"},
        {"InformationInt short", InformationInt("tag", 5).GetDescriptionString(), ""},
        {"InformationFloat short", InformationFloat("tag", 5.0f).GetDescriptionString(), ""},
        {"InformationString short", InformationString("tag", "value").GetDescriptionString(), ""},
        {"InformationInt given", InformationInt("tag", "given", 5).GetDescriptionString(), "given"},
        {"InformationOs given", InformationOs("tag", "given", {"Linux", 1, 2}).GetDescriptionString(), "given"},
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

// The text shows the current value, never the requirement: 255 against a required 256 with
// tolerance 6 gives "255". The alternate classes show the text they were given in place of the
// number, so 512 appears as "512 MB". An OS record shows its name alone, so Debian 12.5 gives
// "Debian". The bool classes are left to the localization test, because their texts depend on the
// file set there.
TEST(RecordValueTextTest, EachClassRendersItsValue)
{
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int, so
    // negating that literal would give a wider type. 0.1f is stored slightly above 0.1, and six
    // decimals round that away.
    const std::vector<TextCase> cases = {
        {"InformationInt", InformationInt("tag", -5).GetValueString(), "-5"},
        {"InformationInt lowest", InformationInt("tag", -2147483647 - 1).GetValueString(), "-2147483648"},
        {"InformationFloat", InformationFloat("tag", 1.5f).GetValueString(), "1.500000"},
        {"InformationFloat rounded", InformationFloat("tag", "desc", 0.1f).GetValueString(), "0.100000"},
        {"InformationFloat widest", InformationFloat("tag", FLT_MAX).GetValueString(),
         "340282346638528859811704183484516925440.000000"},
        {"InformationString", InformationString("tag", "desc", "value text").GetValueString(), "value text"},
        {"InformationOs", InformationOs("tag", "desc", {"Debian", 12, 5}).GetValueString(), "Debian"},
        {"RequirementInt", RequirementInt("tag", 256, 255, 6).GetValueString(), "255"},
        {"MinimumRecommendedRequirementInt", MinimumRecommendedRequirementInt("tag", 1, 2, 3).GetValueString(), "3"},
        {"RequirementFloat", RequirementFloat("tag", 1.0f, 2.25f).GetValueString(), "2.250000"},
        {"MinimumRecommendedRequirementFloat",
         MinimumRecommendedRequirementFloat("tag", 1.0f, 2.0f, 0.5f).GetValueString(), "0.500000"},
        {"RequirementOs", RequirementOs("tag", "desc", {"XP", 5, 1}, {"Vista", 6, 0}).GetValueString(), "Vista"},
        {"RequirementIntAlternate", RequirementIntAlternate("tag", "desc", 256, 512, "512 MB").GetValueString(),
         "512 MB"},
        {"MinimumRecommendedRequirementIntAlternate",
         MinimumRecommendedRequirementIntAlternate("tag", "desc", 1, 2, 3, "three").GetValueString(), "three"},
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

// The arguments of the requirement records differ from each other, so a constructor or getter that
// swaps requirement and value, or minimum and recommended level, fails here.
TEST(RecordAccessorTest, ValuesAndRequirementsComeBackAsConstructed)
{
    EXPECT_EQ(InformationInt("tag", -5).GetValue(), -5);
    EXPECT_EQ(InformationFloat("tag", 1.5f).GetValue(), 1.5f);
    EXPECT_TRUE(InformationBool("tag", "desc", true).GetValue());
    EXPECT_FALSE(InformationBool("tag", "desc", false).GetValue());
    EXPECT_EQ(InformationString("tag", "value").GetValue(), "value");

    // The value text of an OS record holds only the name, so the version numbers have to be read
    // from the definition.
    const InformationOsDefinition os = InformationOs("tag", "desc", {"Debian", 12, 5}).GetValue();
    EXPECT_EQ(os.name, "Debian");
    EXPECT_EQ(os.major, 12u);
    EXPECT_EQ(os.minor, 5u);

    const RequirementOs requirementOs("tag", "desc", {"XP", 5, 1}, {"Vista", 6, 0});
    EXPECT_EQ(requirementOs.GetRequirement().name, "XP");
    EXPECT_EQ(requirementOs.GetRequirement().major, 5u);
    EXPECT_EQ(requirementOs.GetRequirement().minor, 1u);
    EXPECT_EQ(requirementOs.GetValue().name, "Vista");
    EXPECT_EQ(requirementOs.GetValue().major, 6u);

    // The tolerance takes part in the verdict only: GetValue returns 250, not 256.
    const RequirementInt requirementInt("tag", "desc", 256, 250, 6);
    EXPECT_EQ(requirementInt.GetRequirement(), 256);
    EXPECT_EQ(requirementInt.GetValue(), 250);
    EXPECT_EQ(RequirementFloat("tag", 1.5f, 2.5f).GetRequirement(), 1.5f);
    EXPECT_EQ(RequirementFloat("tag", 1.5f, 2.5f).GetValue(), 2.5f);
    EXPECT_TRUE(RequirementBool("tag", "desc", true, false).GetRequirement());
    EXPECT_FALSE(RequirementBool("tag", "desc", true, false).GetValue());

    // GetValue returns the text here, not the 512 that is compared with the requirement.
    const RequirementIntAlternate alternate("tag", "desc", 256, 512, "512 MB");
    EXPECT_EQ(alternate.GetRequirement(), 256);
    EXPECT_EQ(alternate.GetValue(), "512 MB");

    // The tolerance of 3 is not added to the value either, which stays 200.
    const MinimumRecommendedRequirementInt minimumRecommendedInt("tag", 128, 256, 200, 3);
    EXPECT_EQ(minimumRecommendedInt.GetMinimumRequirement(), 128);
    EXPECT_EQ(minimumRecommendedInt.GetRecommendedRequirement(), 256);
    EXPECT_EQ(minimumRecommendedInt.GetValue(), 200);

    const MinimumRecommendedRequirementFloat minimumRecommendedFloat("tag", 1.0f, 2.0f, 1.5f);
    EXPECT_EQ(minimumRecommendedFloat.GetMinimumRequirement(), 1.0f);
    EXPECT_EQ(minimumRecommendedFloat.GetRecommendedRequirement(), 2.0f);
    EXPECT_EQ(minimumRecommendedFloat.GetValue(), 1.5f);

    // As with the single-level alternate class, the number 200 does not come back, only the text
    // that stands for it.
    const MinimumRecommendedRequirementIntAlternate minimumRecommendedAlternate("tag", "desc", 128, 256, 200, "x");
    EXPECT_EQ(minimumRecommendedAlternate.GetMinimumRequirement(), 128);
    EXPECT_EQ(minimumRecommendedAlternate.GetRecommendedRequirement(), 256);
    EXPECT_EQ(minimumRecommendedAlternate.GetValue(), "x");
}

// Each setter is followed by checks on the other fields as well: the type and the value 5, which
// no setter touched, must be unchanged at the end.
TEST(RecordFieldTest, SettersReplaceTheirFieldOnly)
{
    InformationInt record("memory", "desc", 5);
    record.SetTagName("disk");
    record.SetDescriptionString("new desc");
    // An information record accepts any verdict from outside, even one about a recommended level
    // that it does not have.
    record.SetTestResult(TestBelowRecommended);
    EXPECT_EQ(record.GetTagName(), "disk");
    EXPECT_EQ(record.GetDescriptionString(), "new desc");
    EXPECT_EQ(record.GetTestResult(), TestBelowRecommended);
    EXPECT_EQ(record.GetType(), InformationTypeNumber);
    EXPECT_EQ(record.GetValue(), 5);
}

// Compares two records through the getters that the record classes share. GetValueString stands
// for the value, so whatever that text leaves out goes unnoticed here: requirements, tolerances,
// OS version numbers and the number behind an alternate text.
template <typename Record>
void ExpectSameFields(Record& actual, Record& expected)
{
    EXPECT_EQ(actual.GetTagName(), expected.GetTagName());
    EXPECT_EQ(actual.GetDescriptionString(), expected.GetDescriptionString());
    EXPECT_EQ(actual.GetType(), expected.GetType());
    EXPECT_EQ(actual.GetTestResult(), expected.GetTestResult());
    EXPECT_EQ(actual.GetValueString(), expected.GetValueString());
}

// original holds a set verdict; unrelated differs from it in every field that its class lets
// differ. Both a copy and an assigned record must keep every field, and the fields the verdict
// rule reads must survive too: Test() on each must store verdictAfterTest.
template <typename Record>
void ExpectCopiesKeepEveryField(Record& original, Record unrelated, ETestResult verdictAfterTest)
{
    // A verdict is set first because a new record starts as TestNotEvaluated, and a copy that lost
    // the verdict would look the same as one that kept it.
    original.SetTestResult(TestFailed);
    Record copied(original);
    ExpectSameFields(copied, original);
    // unrelated is already a complete record, so this runs the assignment operator and not the
    // copy constructor. It was passed by value, which leaves the caller's object unchanged.
    unrelated = original;
    ExpectSameFields(unrelated, original);
    // Test() must come after the comparisons, because on a requirement record it replaces the
    // copied verdict. The new verdict comes out right only if requirement, value and tolerance
    // were carried over.
    copied.Test();
    unrelated.Test();
    EXPECT_EQ(copied.GetTestResult(), verdictAfterTest);
    EXPECT_EQ(unrelated.GetTestResult(), verdictAfterTest);
}

// The last argument of each call is the verdict after Test(). For the information records it is
// TestFailed, since their Test() leaves the verdict set by the helper in place. For the
// requirement records it follows from the numbers, and unrelated is chosen so that a requirement
// left over from it changes the result.
TEST(RecordCopyTest, CopyAndAssignmentKeepEveryFieldAndTheVerdict)
{
    {
        SCOPED_TRACE("InformationInt");
        InformationInt original("memory", "desc", 7);
        ExpectCopiesKeepEveryField(original, InformationInt("other", 1), TestFailed);
    }
    {
        SCOPED_TRACE("InformationFloat");
        InformationFloat original("clock", "desc", 2.5f);
        ExpectCopiesKeepEveryField(original, InformationFloat("other", 1.0f), TestFailed);
    }
    {
        SCOPED_TRACE("InformationBool");
        InformationBool original("sound", "desc", true);
        ExpectCopiesKeepEveryField(original, InformationBool("other", "", false), TestFailed);
    }
    {
        SCOPED_TRACE("InformationString");
        InformationString original("card", "desc", "value");
        ExpectCopiesKeepEveryField(original, InformationString("other", "x"), TestFailed);
    }
    {
        SCOPED_TRACE("InformationOs");
        InformationOs original("os", "desc", {"Debian", 12, 5});
        // This one is a named variable because it is used again below. The helper worked on its
        // own copy, so it still holds version 1.2 when it is assigned there, and the two version
        // checks show what the value text cannot.
        InformationOs unrelated("other", "", {"x", 1, 2});
        ExpectCopiesKeepEveryField(original, unrelated, TestFailed);
        unrelated = original;
        EXPECT_EQ(unrelated.GetValue().major, 12u);
        EXPECT_EQ(unrelated.GetValue().minor, 5u);
    }
    {
        // Passes only with its tolerance.
        SCOPED_TRACE("RequirementInt");
        // 250 + 6 reaches 256 and passes. A copy without the tolerance would compare 250 with 256
        // and fail.
        RequirementInt original("memory", "desc", 256, 250, 6);
        ExpectCopiesKeepEveryField(original, RequirementInt("other", 0, 0), TestPassed);
    }
    {
        SCOPED_TRACE("RequirementFloat");
        // 1.5 is below 2.0 and fails. A requirement left at 0.0 by the assignment would pass.
        RequirementFloat original("clock", "desc", 2.0f, 1.5f);
        ExpectCopiesKeepEveryField(original, RequirementFloat("other", 0.0f, 0.0f), TestFailed);
    }
    {
        SCOPED_TRACE("RequirementBool");
        // Only required true with value false fails, so keeping either flag of the other record
        // would turn the verdict into a pass.
        RequirementBool original("sound", "desc", true, false);
        ExpectCopiesKeepEveryField(original, RequirementBool("other", "", false, true), TestFailed);
    }
    {
        SCOPED_TRACE("RequirementOs");
        // The major versions are equal and only the minor decides: 5.0 is below 5.1. A required
        // minor left at 0 would make both 5.0 and pass.
        RequirementOs original("os", "desc", {"XP", 5, 1}, {"2000", 5, 0});
        ExpectCopiesKeepEveryField(original, RequirementOs("other", "", {"a", 0, 0}, {"b", 9, 9}), TestFailed);
    }
    {
        SCOPED_TRACE("RequirementIntAlternate");
        // The verdict compares 255 with 256 and does not read the text. A requirement left at 0
        // would pass.
        RequirementIntAlternate original("memory", "desc", 256, 255, "255 MB");
        ExpectCopiesKeepEveryField(original, RequirementIntAlternate("other", "", 0, 9, "x"), TestFailed);
    }
    {
        // Below the recommended level only with its tolerance.
        SCOPED_TRACE("MinimumRecommendedRequirementInt");
        // 120 + 10 is 130, which reaches the minimum of 128 but not 256. Without the tolerance,
        // 120 would fail.
        MinimumRecommendedRequirementInt original("memory", "desc", 128, 256, 120, 10);
        ExpectCopiesKeepEveryField(original, MinimumRecommendedRequirementInt("other", 0, 0, 0),
                                   TestBelowRecommended);
    }
    {
        SCOPED_TRACE("MinimumRecommendedRequirementFloat");
        // 1.5 lies between the two levels. A recommended level left at 0.0 would give TestPassed.
        MinimumRecommendedRequirementFloat original("clock", "desc", 1.0f, 2.0f, 1.5f);
        ExpectCopiesKeepEveryField(original, MinimumRecommendedRequirementFloat("other", 0.0f, 0.0f, 0.0f),
                                   TestBelowRecommended);
    }
    {
        SCOPED_TRACE("MinimumRecommendedRequirementIntAlternate");
        // 200 lies between 128 and 256. A number left at 0 would fail, and a recommended level
        // left at 0 would pass.
        MinimumRecommendedRequirementIntAlternate original("memory", "desc", 128, 256, 200, "200 MB");
        ExpectCopiesKeepEveryField(original, MinimumRecommendedRequirementIntAlternate("other", "", 0, 0, 0, "x"),
                                   TestBelowRecommended);
    }
}

TEST(RecordLocalizationTest, DisplayAndYesNoTextsFollowTheLocalizationFile)
{
    const TemporaryDirectory directory;
    // The file translates "yes" and "memory" but has no entry for "no" or "cpu", so the checks
    // below cover both a found text and the fallback to the key.
    SetIniPath(directory.Write("local.ini", "[localization]\nyes=Oui\nmemory=Arbeitsspeicher\n"));

    // This record is kept through both halves of the test. Its display text changes when the file
    // is dropped, which shows that the text is looked up on each request and not stored at
    // construction.
    RequirementBool required("memory", "desc", true, true);
    EXPECT_EQ(InformationBool("tag", "desc", true).GetValueString(), "Oui");
    EXPECT_EQ(InformationBool("tag", "desc", false).GetValueString(), "no");
    EXPECT_EQ(required.GetValueString(), "Oui");
    EXPECT_EQ(required.GetDisplayString(), "Arbeitsspeicher");
    // Only the display text is translated; the tag name stays the key for the lookup.
    EXPECT_EQ(required.GetTagName(), "memory");
    EXPECT_EQ(InformationInt("cpu", 1).GetDisplayString(), "cpu");

    // Without a file every text is its key.
    SetIniPath("");
    EXPECT_EQ(InformationBool("tag", "desc", true).GetValueString(), "yes");
    EXPECT_EQ(required.GetDisplayString(), "memory");
}

}  // namespace
