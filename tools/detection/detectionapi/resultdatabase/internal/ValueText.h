#pragma once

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
}  // namespace ResultDatabaseInternal
}  // namespace Detection
