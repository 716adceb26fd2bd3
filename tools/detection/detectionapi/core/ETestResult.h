#pragma once

/// The verdict of a record and of a whole run (32-bit). 3 is never produced.
enum ETestResult : int
{
    TestPassed = 0,            ///< the requirement, or the recommended level, is met
    TestFailed = 1,            ///< below the requirement or the minimum; the worst verdict
    TestBelowRecommended = 2,  ///< at or above the minimum but below the recommended level
    TestNotEvaluated = 4       ///< initial verdict of every record
};
