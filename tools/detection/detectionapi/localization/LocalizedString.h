#pragma once

#include <string>

#include "detectionapi/Export.h"

/// The text for key in section "localization" of the localization file. Where that file has no
/// entry for key (or there is no file), the texts that ship beside the loaded plug-in modules
/// answer: "<module file name>.ini" (e.g. "mymodule.intr.ini", the same section), and before it
/// "<module file name>.<lang>.ini" when the localization file's name ends in ".<lang>.ini"
/// (e.g. "interpreter_local.de.ini"). Without any entry the key itself is the text. Texts are cut
/// to 1023 characters. Unless SetIniPath came first, the first call chooses the file
/// "interpreter_local.ini" in the directory of the host's executable (not the library's, nor the
/// working directory; the detect host sets the file of its installation, share/detectionapi/,
/// itself). A null key yields an empty text. Process-wide, under the library's lock; throws
/// nothing of its own.
DETECTIONAPI_EXPORT std::string GetLocalizedString(const char* key);

/// Makes path, kept whole, the localization file of every following lookup, for the whole
/// process. An empty path leaves lookups without a file: each yields its key.
DETECTIONAPI_EXPORT void SetIniPath(std::string path);
