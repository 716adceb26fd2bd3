// Parses arbitrary colour texts. The parse must accept exactly four numbers of one to three
// digits, each at most 255, separated by commas and nothing else, take their values, leave the
// colour alone on any other text, and read back what a colour parameter displays.

#include "detectionapi/parameters/ParameterRGBColor.h"
#include "support/ColourForm.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

[[noreturn]] void Fail(const char* what, const std::string& text)
{
    std::fprintf(stderr, "colour text: %s\ntext: [%s]\n", what, text.c_str());
    std::abort();
}

bool SameColour(const Parameter::Color& a, const Parameter::Color& b)
{
    return a.Reserved == b.Reserved && a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue && a.Alpha == b.Alpha;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The parser takes a C text: what follows a NUL is not part of it.
    const std::string text = std::string(reinterpret_cast<const char*>(data), size).c_str();

    const Parameter::Color before{0x5a5a5a5au, 1, 2, 3, 4};
    Parameter::Color colour = before;
    const bool parsed = ParameterRGBColor::ParseDisplayValue(text.c_str(), colour);
    unsigned expected[4] = {};
    if (parsed != FuzzSupport::IsColourText(text, expected))
        Fail(parsed ? "accepted a text that is no colour" : "refused a colour", text);
    if (!parsed)
    {
        if (!SameColour(colour, before))
            Fail("a refused text changed the colour", text);
        return 0;
    }
    if (colour.Reserved != before.Reserved || colour.Red != expected[0] || colour.Green != expected[1] ||
        colour.Blue != expected[2] || colour.Alpha != expected[3])
        Fail("the channels differ from the text", text);

    // What a colour parameter displays reads back as the same colour.
    Parameter::Color bound = colour;
    ParameterRGBColor* parameter = new ParameterRGBColor(&bound, Parameter::Color::ColorFormatRGBA);
    std::string shown;
    parameter->GetDisplayValue(shown);
    parameter->DeleteThis();
    Parameter::Color again{};
    if (!ParameterRGBColor::ParseDisplayValue(shown.c_str(), again) || again.Red != colour.Red ||
        again.Green != colour.Green || again.Blue != colour.Blue || again.Alpha != colour.Alpha)
        Fail("the displayed colour does not read back", shown);
    return 0;
}
