#include "detectionapi/parameters/internal/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <system_error>

namespace ParametersInternal
{
namespace
{
bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c, bool hex)
{
    return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}

// Whether the exponent of the number in [first, last) is negative: what decides between zero and
// infinity for a number out of range.
bool HasNegativeExponent(const char* first, const char* last, bool hex)
{
    for (const char* c = first; c + 1 < last; ++c)
    {
        if ((hex ? (*c == 'p' || *c == 'P') : (*c == 'e' || *c == 'E')))
            return c[1] == '-';
    }
    return false;
}

template <typename Number>
bool Parse(const char* text, Number& value)
{
    while (IsSpace(*text))
        ++text;
    bool negative = false;
    if (*text == '-' || *text == '+')
        negative = *text++ == '-';
    if (*text == '-' || *text == '+')
        return false;  // one sign only
    bool hex = false;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
        (IsDigit(text[2], true) || (text[2] == '.' && IsDigit(text[3], true))))
    {
        hex = true;
        text += 2;
    }

    // The longest text a number can be read from here, with a decimal comma made a point; a
    // number is never longer than this in any text the library writes.
    char buffer[128];
    std::size_t length = 0;
    bool seenMark = false;
    for (const char* c = text; *c != '\0' && length < sizeof buffer; ++c)
    {
        char next = *c;
        if (next == ',' && !seenMark && length > 0 && IsDigit(buffer[length - 1], hex) && IsDigit(c[1], hex))
            next = '.';
        if (next == '.')
            seenMark = true;
        buffer[length++] = next;
    }
    const char* const last = buffer + length;
    Number number{};
    const std::from_chars_result result =
        std::from_chars(buffer, last, number, hex ? std::chars_format::hex : std::chars_format::general);
    if (result.ec == std::errc::invalid_argument)
        return false;
    if (result.ec == std::errc::result_out_of_range)
        number = HasNegativeExponent(buffer, result.ptr, hex) ? Number{0} : std::numeric_limits<Number>::infinity();
    value = negative ? -number : number;
    return true;
}
}  // namespace

void FormatGeneral(double value, int precision, char* text, std::size_t size)
{
    if (size == 0)
        return;
    const std::to_chars_result result = std::to_chars(text, text + size - 1, value, std::chars_format::general, precision);
    *(result.ec == std::errc() ? result.ptr : text) = '\0';
}

bool ParseFloat(const char* text, float& value)
{
    return Parse(text, value);
}

bool ParseDouble(const char* text, double& value)
{
    return Parse(text, value);
}
}  // namespace ParametersInternal
