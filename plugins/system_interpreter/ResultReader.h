#pragma once

#include "detectionapi/Export.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Detection
{
class IResultDatabase;
}

// Reading the first value of a key without letting the database's exceptions escape: a key the
// tests did not store reads as nothing, and the records built from it are left out or marked
// not evaluated. Keys are printf formats, as for the database itself.
namespace SystemInterpreter
{
std::optional<std::string> ReadText(const Detection::IResultDatabase& database, const char* keyFormat, ...)
    DETECTIONAPI_PRINTF(2, 3);

/// The largest figure a record holds (its value is an int): a larger one is shown as this.
constexpr std::uint32_t CountLimit = 2147483647u;

/// text as a figure, converted once: its leading decimal digits, up to CountLimit (a larger figure
/// is CountLimit, never its low bits); nothing when it does not start with a digit ("-5", "",
/// "max"), so that a figure no test could measure is never judged.
std::optional<std::uint32_t> ParseCount(const std::string& text);

/// The value as a figure (ParseCount of its text).
std::optional<std::uint32_t> ReadNumber(const Detection::IResultDatabase& database, const char* keyFormat, ...)
    DETECTIONAPI_PRINTF(2, 3);

std::optional<bool> ReadFlag(const Detection::IResultDatabase& database, const char* keyFormat, ...)
    DETECTIONAPI_PRINTF(2, 3);
}  // namespace SystemInterpreter
