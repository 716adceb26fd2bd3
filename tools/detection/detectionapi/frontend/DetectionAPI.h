#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/core/ETestResult.h"

namespace Detection
{
class IApplication;
}

// The library's plain entry points, exported under their undecorated names. None of them
// catches anything: a DetectionFailedException raised by a run reaches the caller unchanged, and
// so does whatever a plug-in throws of its own (std::runtime_error, std::bad_alloc, anything).
//
// Threads: the library does one detection at a time. Every exported entry point (these, the
// calls of IApplication, SetIniPath and GetLocalizedString, the profile functions, the registry
// configuration classes, the plug-in managers) holds one process-wide recursive lock for its
// whole call, so a second thread calling in waits until the first call returns; a plug-in's
// callback runs with the lock held and may call back into the library. Two applications may
// live at once, on one thread or two: they share one loaded copy of each module (the same file
// gives the same module), so a module's own state (the shipped interpreter's thresholds, say)
// is one per process; each application has its own records, result database and logger.
// Hosts and plug-ins for C, or for a compiler other than the library's: detectionapi_c.h.
extern "C" {

/// Starts the process-wide application and runs a whole detection with it: opens the log file
/// and sets the localization file when their paths are given (null or empty means not given),
/// loads every plug-in, runs, and writes the overall verdict through verdict (unless it is null).
/// An application left by an earlier start, or made by a QueryInfo while closed, is released
/// first. Pair every call with CloseDetectionAPI.
DETECTIONAPI_EXPORT void StartDetectionAPI(ETestResult* verdict, const char* logFilePath,
                                           const char* localizationFilePath);

/// Destroys the application of StartDetectionAPI and closes the started API. Does nothing
/// while the API is closed; may be called any number of times.
DETECTIONAPI_EXPORT void CloseDetectionAPI();

/// Writes a new application of the host's own through application, destroying first the one it
/// held, if any. The object is independent of the started API. A null application pointer is
/// ignored.
DETECTIONAPI_EXPORT void CreateApplication(Detection::IApplication** application);

/// Destroys the application that application holds, if any, and sets it to null: its records,
/// its lists and its parameter list go with it, and each module it loaded is unloaded unless
/// another application still uses it. A null application pointer is ignored.
DETECTIONAPI_EXPORT void ReleaseApplication(Detection::IApplication** application);

/// Names the settings scope of this process: a registry path below HKEY_CURRENT_USER, such as
/// "Software\\MyStudio\\MyGame", under which interpreter modules keep their settings instead of
/// the place they share with every other program (the shipped interpreter then uses
/// "<scope>\\system", "<scope>\\system\\LastResults" and "<scope>\\system\\VideoSettings"). Call it
/// before the first module is loaded: each module is told the scope when it loads into the
/// process (through its optional DetectionModuleExtensions entry point), and a module already
/// loaded keeps the scope it was told until every application released it. Null or an empty
/// text names no scope (settings stay where they are without one). Returns false, changing
/// nothing, for a text that is no registry path: empty key names (a leading, trailing or doubled
/// backslash), a name above 255 characters, control characters, or above 512 characters in all.
/// Never throws.
DETECTIONAPI_EXPORT bool SetSettingsScope(const char* scope);

/// Passes the six values on unchanged to every interpreter of the started API's application; the
/// library reads none of them. Makes that application first if there is none, also while the API
/// is closed.
DETECTIONAPI_EXPORT void QueryInfo(const char* query, char* firstBuffer, int firstBufferSize, char* secondBuffer,
                                   int secondBufferSize, ETestResult* result);
}
