#pragma once
// The handle is the platform's own type, so it lives in platform/; this path keeps existing includes compiling.
#include "detectionapi/platform/RegistryKey.h"
