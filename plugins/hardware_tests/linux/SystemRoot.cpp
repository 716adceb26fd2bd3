#include "HardwareReaders.h"

#include <cstdlib>

namespace HardwareTests::Linux
{
std::string SystemRoot()
{
    const char* root = std::getenv("DETECTIONAPI_SYSROOT");
    return root != nullptr ? root : "";
}
}  // namespace HardwareTests::Linux
