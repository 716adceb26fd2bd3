#pragma once

#include <string>

namespace HardwareTests
{
/// The folder that file-reading measurements read below: DETECTIONAPI_SYSROOT on Linux (a
/// recorded machine), "" for the real system and on Windows.
std::string SystemRoot();
}  // namespace HardwareTests
