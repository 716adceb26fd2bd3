#pragma once

#include "common/RecordKeeper.h"
#include "Thresholds.h"

#include "detectionapi/core/ETestResult.h"

#include <optional>
#include <string>
#include <vector>

namespace Detection
{
class IResultDatabase;
}

namespace SystemInterpreter
{
using PluginCommon::RecordKeeper;

/// What one interpretation found, kept for SaveResults.
struct Summary
{
    ETestResult verdict = TestNotEvaluated;  ///< over the interpreter's own requirement records
    std::string operatingSystem;
    std::string processor;
    std::optional<int> logicalProcessors;
    std::optional<int> memoryMiB;
    std::optional<int> freeDiskMiB;
    std::string displayAdapter;
};

/// Builds the information records (operating system, processor, memory, storage, display
/// adapters, monitors) and the requirement records (operating system version, memory,
/// processors, free disk space, processor features, display adapters, video memory) from the
/// results of the system test module, judged against thresholds. Records are made in keeper and
/// appended to the two lists; a requirement whose measurement is missing is appended with the
/// verdict TestNotEvaluated and the value text "unknown" (localized). Never throws a database
/// exception.
Summary InterpretSystem(const Detection::IResultDatabase& database, const Thresholds& thresholds,
                        RecordKeeper& keeper, std::vector<Information*>& requirements,
                        std::vector<Information*>& information);
}  // namespace SystemInterpreter
