/*
 * Turns stored text back into numbers. Integers go through one scan that ignores the locale, skips
 * leading space, takes a sign and stops at the first character that is no digit; it returns 64
 * bits for the caller to narrow. Floating-point text goes to the parameters library's parser.
 */
#include "detectionapi/resultdatabase/internal/ValueText.h"

#include "detectionapi/parameters/internal/NumberText.h"


namespace Detection
{
namespace ResultDatabaseInternal
{
namespace
{
bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The value of c as a digit of the base, or -1.
int DigitValue(char c, unsigned base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    // The base limits the digits: in octal, 8 ends the number, so "018" scans as 1.
    return value >= 0 && static_cast<unsigned>(value) < base ? value : -1;
}

std::uint64_t Scan(const char* text, bool detectBase)
{
    while (IsSpace(*text))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;

    unsigned base = 10;
    if (detectBase && text[0] == '0')
    {
        // A hex digit must follow the x: "0x1F" is 31, while "0xg" falls to octal and gives the 0
        // before the x.
        if ((text[1] == 'x' || text[1] == 'X') && DigitValue(text[2], 16) >= 0)
        {
            base = 16;
            text += 2;
        }
        else
        {
            base = 8;
        }
    }

    // Unsigned arithmetic wraps: the result is the number modulo 2^64.
    std::uint64_t value = 0;
    for (int digit = DigitValue(*text, base); digit >= 0; digit = DigitValue(*++text, base))
        value = value * base + static_cast<unsigned>(digit);
    // "-5" becomes 2^64 - 5, which a signed cast reads as -5.
    return negative ? 0 - value : value;
}
}  // namespace

std::uint64_t ScanDecimal(const char* text)
{
    return Scan(text, false);
}

std::uint64_t ScanInteger(const char* text)
{
    return Scan(text, true);
}

float ScanFloat(const char* text)
{
    float value = 0;
    ParametersInternal::ParseFloat(text, value);
    return value;
}

double ScanDouble(const char* text)
{
    double value = 0;
    ParametersInternal::ParseDouble(text, value);
    return value;
}
}  // namespace ResultDatabaseInternal
}  // namespace Detection
