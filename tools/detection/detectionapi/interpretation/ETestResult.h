#pragma once
// Moved to core/ with the other shared vocabulary; this path keeps existing includes compiling.
#include "detectionapi/core/ETestResult.h"
