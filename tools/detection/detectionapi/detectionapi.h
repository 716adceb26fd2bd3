#pragma once

/// Umbrella header: everything hosts and plug-in modules compile against.

#include "detectionapi/Export.h"
#include "detectionapi/interpretation/ETestResult.h"
#include "detectionapi/frontend/Exception.h"
#include "detectionapi/log/FileLogOutput.h"
#include "detectionapi/log/ILogOutput.h"
#include "detectionapi/log/Logger.h"
#include "detectionapi/parameters/DoubleZeroString.h"
#include "detectionapi/parameters/IParameterListObserver.h"
#include "detectionapi/parameters/IParameterObserver.h"
#include "detectionapi/parameters/Parameter.h"
#include "detectionapi/parameters/ParameterBool.h"
#include "detectionapi/parameters/ParameterFile.h"
#include "detectionapi/parameters/ParameterFloat.h"
#include "detectionapi/parameters/ParameterInt.h"
#include "detectionapi/parameters/ParameterRGBColor.h"
#include "detectionapi/parameters/ParameterString.h"
#include "detectionapi/parameters/ParameterType.h"
#include "detectionapi/parameters/ParameterValidator.h"
