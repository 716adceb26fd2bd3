/*
 * Supplies the system root on Windows, which is an empty string.
 */
#include "../SystemRoot.h"

namespace HardwareTests
{
std::string SystemRoot()
{
    return std::string();
}
}  // namespace HardwareTests
