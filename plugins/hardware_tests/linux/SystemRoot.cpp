#include "../SystemRoot.h"

#include "linux/LinuxReaders.h"

namespace HardwareTests
{
// The same root as the system test module's, whose adapters this module completes.
std::string SystemRoot()
{
    return SystemTests::Linux::SystemRoot();
}
}  // namespace HardwareTests
