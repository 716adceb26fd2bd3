#pragma once

#include <cstddef>

// Floating-point numbers as stored texts: the registry values, the result database and every
// file the library writes hold them in one form, whatever locale the host has chosen (a host
// under a decimal-comma locale must not store 2.5 as "2,5", nor read "2.5" back as 2).
namespace ParametersInternal
{
/// value as the C locale's printf writes it with "%.<precision>g", NUL-terminated in the size
/// bytes at text (64 hold every precision up to 40); an empty text when they cannot hold it.
void FormatGeneral(double value, int precision, char* text, std::size_t size);

/// The number at the start of text as the C locale's scan format "%g" reads it: leading blanks,
/// a sign, a decimal or hexadecimal number, an exponent, infinity or NaN; anything after it is
/// ignored. A decimal comma is read as a decimal point, so a text written under such a locale
/// reads as it was meant. A value beyond the type's range reads as infinity or zero, with its
/// sign. False, leaving value alone, when the text starts with no number.
bool ParseFloat(const char* text, float& value);
/// The same for a double.
bool ParseDouble(const char* text, double& value);
}  // namespace ParametersInternal
