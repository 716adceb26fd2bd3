#pragma once
// Moved to platform/posix/registry/; this path keeps existing includes compiling.
#include "detectionapi/platform/posix/registry/RegistryText.h"
