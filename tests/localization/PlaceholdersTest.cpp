#include "detectionapi/localization/Placeholders.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace
{
// Knows "name", "path" (whose value holds a placeholder itself) and the empty name.
std::optional<std::string> Known(const std::string& name)
{
    static const std::map<std::string, std::string> values{{"name", "Ana"}, {"path", "/home/{name}"}, {"", "(empty)"}};
    const auto found = values.find(name);
    if (found == values.end())
        return std::nullopt;
    return found->second;
}
}  // namespace

TEST(Placeholders, FillsKnownNamesOnceAndLeavesTheRestAsWritten)
{
    struct Case
    {
        const char* pattern;
        const char* filled;
    };
    for (const Case& c : {Case{"Hello {name}!", "Hello Ana!"},
                          Case{"{name}{name}", "AnaAna"},
                          Case{"{other} {name}", "{other} Ana"},        // unknown name: stays
                          Case{"in {path}", "in /home/{name}"},         // a value is not filled in again
                          Case{"open {name", "open {name"},             // no closing brace
                          Case{"{{name}", "{Ana"},                      // "{name" is unknown, "name" is not
                          Case{"}{name}{", "}Ana{"},
                          Case{"{}", "(empty)"},
                          Case{"", ""}})
        EXPECT_EQ(Detection::FillPlaceholders(c.pattern, Known), c.filled) << c.pattern;
}
