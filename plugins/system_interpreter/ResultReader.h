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

/// The value as an unsigned 32-bit number.
std::optional<std::uint32_t> ReadNumber(const Detection::IResultDatabase& database, const char* keyFormat, ...)
    DETECTIONAPI_PRINTF(2, 3);

std::optional<bool> ReadFlag(const Detection::IResultDatabase& database, const char* keyFormat, ...)
    DETECTIONAPI_PRINTF(2, 3);
}  // namespace SystemInterpreter
