#pragma once

#include "detectionapi/interpretation/ETestResult.h"

// The verdict as the example hosts print it.
inline const char* VerdictText(ETestResult verdict)
{
    switch (verdict)
    {
    case TestPassed:
        return "passed";
    case TestFailed:
        return "failed";
    case TestBelowRecommended:
        return "below recommended";
    default:
        return "not evaluated";
    }
}
