#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>

namespace Detection
{
/// Reads a value text the way the scan formats of the read operations do, without their
/// undefined behaviour: leading white space, an optional sign, then digits. The number is
/// taken modulo 2^64, so a caller that narrows it keeps its low bits; a text without a leading
/// number gives 0.
namespace ResultDatabaseInternal
{
/// Decimal digits only, as the unsigned conversions read them.
std::uint64_t ScanDecimal(const char* text);
/// Decimal, or octal after a leading 0, or hexadecimal after 0x, as the %i conversions read.
std::uint64_t ScanInteger(const char* text);
/// The leading floating-point number, as %g reads it into a float.
float ScanFloat(const char* text);
/// The leading floating-point number, as %lg reads it.
double ScanDouble(const char* text);

/// Writes value into text in decimal, with a minus sign when negative and a closing NUL: the text
/// "%lu", "%li", "%hu", "%hi" and their 64-bit forms give, several times quicker than the
/// formatter, which every store would otherwise run once more.
template <typename Integer, std::size_t Size>
void RenderDecimal(char (&text)[Size], Integer value)
{
    static_assert(Size > 21, "room for 20 digits, a sign and the NUL");
    *std::to_chars(text, text + Size - 1, value).ptr = '\0';
}
}  // namespace ResultDatabaseInternal
}  // namespace Detection
