#pragma once

/// Umbrella header: everything hosts and plug-in modules compile against.

#include "detectionapi/Export.h"
#include "detectionapi/interpretation/ETestResult.h"
#include "detectionapi/frontend/Exception.h"
#include "detectionapi/log/FileLogOutput.h"
#include "detectionapi/log/ILogOutput.h"
#include "detectionapi/log/Logger.h"
#include "detectionapi/parameters/DoubleZeroString.h"
