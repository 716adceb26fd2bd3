// Applies arbitrary requirement profiles to a fixed set of lists. A profile with errors changes
// nothing; one without errors leaves lists that, written out and applied to fresh lists, give the
// same values, and the written profile reads back without an error.

#include "detectionapi/parameters/DoubleZeroString.h"
#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/parameters/Profile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// A list "system" with one parameter of every type a profile can set, a nested list, and two
// lists sharing the name "twin".
struct Lists
{
    // The lists are given the addresses of this object's own members, so applying a profile to
    // root changes the fields that State() reads. A copied or moved Lists would have lists still
    // pointing into the old object.
    Lists()
    {
        system.SetName("system");
        choices.Add("a");
        choices.Add("b c");
        system.AddParameterInt(1, "Count", "", &count, nullptr);
        system.AddParameterFloat(2, "Scale", "", &scale, nullptr);
        system.AddParameterBool(3, "Flag", "", &flag, nullptr);
        system.AddParameterString(4, "Text", "", &text, nullptr);
        system.AddParameterEnum(5, "Level", "", "low;high;", &level, nullptr);
        system.AddParameterDynamicList(6, "Pick", "Pick", "", &choices, &pick, nullptr, false, true);
        system.AddParameterInt(7, "Fixed", "Fixed", "", &fixed, nullptr, true, true);
        nested.SetName("inner");
        nested.AddParameterString(1, "Path", "", &path, nullptr);
        system.AddParameterList(8, &nested, nullptr, false, true);
        twinA.SetName("twin");
        // Differs from "twin" only in case, so the shared name holds only where names are compared
        // without regard to case.
        twinB.SetName("TWIN");
        root.AddParameterList(0, &system, nullptr, false, true);
        root.AddParameterList(1, &twinA, nullptr, false, true);
        root.AddParameterList(2, &twinB, nullptr, false, true);
    }

    // Joins the values into one text, so that two Lists can be compared with a single string
    // comparison. Freshly built lists give, for example, "1|0x1p-1|0|t|0|0|9|p".
    std::string State() const
    {
        char number[64];
        // Hexadecimal floating point writes the value exactly, so even a change in the last bit of
        // scale shows; a rounded decimal form could hide it.
        std::snprintf(number, sizeof number, "%a", static_cast<double>(scale));
        return std::to_string(count) + "|" + number + "|" + (flag ? "1" : "0") + "|" + text + "|" +
               std::to_string(level) + "|" + std::to_string(pick) + "|" + std::to_string(fixed) + "|" + path;
    }

    int count = 1;
    float scale = 0.5f;
    bool flag = false;
    std::string text = "t";
    int level = 0;
    DoubleZeroString choices;
    int pick = 0;
    int fixed = 9;
    std::string path = "p";
    // The lists stand after the values they point to. Members are destroyed in reverse order, so
    // root and the other lists go before the values and choices do.
    ParameterList nested;
    ParameterList system;
    ParameterList twinA;
    ParameterList twinB;
    ParameterList root;
};

[[noreturn]] void Fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "profile reader: %s\n%s\n", what, detail.c_str());
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Lists lists;
    // Taken before the profile is applied, because a refused profile is judged against this state
    // and not against the defaults written out by hand.
    const std::string before = lists.State();
    const Detection::ProfileOutcome outcome = Detection::ApplyProfileText(text, "fuzz.ini", lists.root);
    if (!outcome.errors.empty())
    {
        if (lists.State() != before)
            Fail("a profile with errors changed a value", text);
        return 0;
    }
    const std::string written = Detection::WriteProfileText(lists.root, outcome.name, outcome.description);
    // Starts from the defaults again, so a changed value that the writer left out stays at its
    // default here and shows up as a difference in State().
    Lists fresh;
    const Detection::ProfileOutcome again = Detection::ApplyProfileText(written, "written.ini", fresh.root);
    if (!again.errors.empty())
        Fail("the written profile does not read back", written + "\n" + Detection::FormatProfileError(again.errors[0]));
    if (fresh.State() != lists.State())
        Fail("the written profile reads back other values", text + "\n---\n" + written);
    // Name and description are not part of State(), so they need a comparison of their own.
    if (again.name != outcome.name || again.description != outcome.description)
        Fail("the written profile reads back another header", written);
    return 0;
}
