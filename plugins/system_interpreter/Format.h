#pragma once

#include "detectionapi/Export.h"

#include <cstdarg>
#include <initializer_list>
#include <string>

namespace SystemInterpreter
{
/// The printf expansion of format, however long.
std::string Format(const char* format, ...) DETECTIONAPI_PRINTF(1, 2);

/// The same with the arguments of a caller's list, which is left as it was.
std::string FormatList(const char* format, va_list arguments) DETECTIONAPI_PRINTF(1, 0);

/// A display text of the localization file: the entry key, or english when the file has none,
/// with "{1}", "{2}", ... replaced by the arguments in order. The file's texts are never printf
/// formats: a translator's typo cannot read arguments that are not there.
std::string Text(const char* key, const char* english, std::initializer_list<std::string> arguments = {});
}  // namespace SystemInterpreter
