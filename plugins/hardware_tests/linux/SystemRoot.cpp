#include "../SystemRoot.h"

#include <cstdlib>

namespace HardwareTests
{
std::string SystemRoot()
{
    const char* root = std::getenv("DETECTIONAPI_SYSROOT");
    return root != nullptr ? root : "";
}
}  // namespace HardwareTests
