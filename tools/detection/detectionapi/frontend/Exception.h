#pragma once
// The whole error family: each error is declared by the subsystem that throws it.
#include "detectionapi/core/Exception.h"
#include "detectionapi/frontend/DetectionFailedException.h"
#include "detectionapi/pluginmanager/DLLLoadFailedException.h"
#include "detectionapi/resultdatabase/ResultDBException.h"
#include "detectionapi/testexecution/TestManagerException.h"
