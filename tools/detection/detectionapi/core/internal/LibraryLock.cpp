#include "detectionapi/core/internal/LibraryLock.h"

namespace Detection
{
std::recursive_mutex& LibraryMutex()
{
    // Never destroyed: modules unloaded by static destructors at exit still take it.
    static std::recursive_mutex* const mutex = new std::recursive_mutex;
    return *mutex;
}
}  // namespace Detection
