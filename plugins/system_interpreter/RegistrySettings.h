#pragma once

#include "SystemInterpretation.h"
#include "VideoSettings.h"

class ParameterList;

#include <string>

// Where the interpreter keeps its settings, below HKEY_CURRENT_USER:
//   Software\detectionapi\system                the thresholds (the interpreter's parameter list)
//   Software\detectionapi\system\LastResults    what the last saved interpretation found
//   Software\detectionapi\system\VideoSettings  the recommended video settings
// When the host named a settings scope, <scope> takes the place of Software\detectionapi (and
// the unscoped keys are never read). On systems without a registry the library keeps the same
// layout in its own store.
namespace SystemInterpreter
{
/// The path below HKEY_CURRENT_USER under which each list has a key named after itself, without a
/// settings scope.
constexpr const char* RegistryPath = "Software\\detectionapi";

/// Makes scope (a registry path below HKEY_CURRENT_USER) the place of every later read and write
/// instead of RegistryPath; empty goes back to RegistryPath.
void SetSettingsScope(const std::string& scope);

/// RegistryPath, or the settings scope when one is set.
std::string SettingsPath();

/// Restores the threshold list from its key; values not saved there keep their defaults.
void RestoreThresholds(ParameterList& thresholds);

// Every save reads back what it wrote and throws std::runtime_error, naming the key, when the
// registry does not hold it.

/// Saves the threshold list to its key.
void SaveThresholds(ParameterList& thresholds);

/// Saves the summary as the list LastResults: Verdict ("passed", "failed", "below recommended"
/// or "not evaluated"), OperatingSystem, Processor, LogicalProcessors, PhysicalMemoryMiB,
/// FreeDiskMiB and DisplayAdapter (numbers not measured are saved as -1).
void SaveSummary(const Summary& summary);

/// Saves the settings as the list VideoSettings: Width, Height, DetailLevel (the choice text
/// low, medium, high or ultra), Adapter (its name) and VideoMemoryMiB (-1 when unknown).
void SaveVideoSettings(const VideoSettings& settings);

/// The text under which a verdict is saved.
const char* VerdictText(ETestResult verdict);
}  // namespace SystemInterpreter
