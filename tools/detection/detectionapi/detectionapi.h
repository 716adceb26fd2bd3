#pragma once

/// Umbrella header: everything hosts and plug-in modules compile against.

#include "detectionapi/Export.h"
#include "detectionapi/interpretation/ETestResult.h"
