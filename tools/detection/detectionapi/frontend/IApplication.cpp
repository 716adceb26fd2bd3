/*
 * Gives the application interface its out-of-line constructor and virtual destructor.
 */
#include "detectionapi/frontend/IApplication.h"

namespace Detection
{
IApplication::IApplication() = default;
IApplication::~IApplication() = default;
}  // namespace Detection
