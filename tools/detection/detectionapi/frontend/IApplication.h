#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/core/ETestResult.h"
#include "detectionapi/resultdatabase/ResultEntry.h"
#include "detectionapi/testexecution/TestManager.h"

#include <string>
#include <vector>

class Information;
class ParameterList;

namespace Log
{
class ILogOutput;
}

namespace Detection
{
class ApplicationLifetime;
class IInterpreterDescriptor;
class IResultDatabase;

/// What a host drives a detection through. Hosts get one from CreateApplication and give it back
/// with ReleaseApplication; they never create or delete one themselves. A typical sequence is
/// UseDefaultLogOutput, LoadTestDLLs, LoadInterpreterDLLs, Run, GetTestResult.
///
/// Order: load the modules (LoadTestDLLs, LoadInterpreterDLLs) before Run; PrepareInterpreters
/// after LoadInterpreterDLLs when a host sets thresholds (a profile) before the run; a profile may
/// be applied after a Run too, to the list PrepareInterpreters returns again (the next Run uses
/// it). Save, WriteVideoSettings and QueryInfo judge what the last Run found. Every call is valid
/// in any order otherwise: before a load there is simply nothing to run.
///
/// Ownership: what the calls return belongs to the application and lives until
/// ReleaseApplication, unless a call says otherwise; the records in the lists belong to the
/// interpreters and die with the application at the latest. Objects a host hands in (log outputs,
/// observers, databases, interpreters) stay the host's and must outlive their use.
///
/// Exceptions: LoadTestDLLs, LoadInterpreterDLLs, PrepareInterpreters and Run log a detection
/// failure and throw DetectionFailedException; a plug-in's own exceptions pass through every call
/// unchanged; the other calls throw nothing of their own.
///
/// Threads: each call holds the library's lock for its whole duration (see DetectionAPI.h); an
/// application is meant to be driven by one thread at a time.
///
/// The order of the virtual operations is part of the contract with hosts.
class DETECTIONAPI_EXPORT IApplication
{
protected:
    IApplication();
    virtual ~IApplication();

public:
    IApplication(const IApplication&) = delete;
    IApplication& operator=(const IApplication&) = delete;

    /// One detection run: clears the current result database, runs every loaded test, lets every
    /// interpreter append its records to the two lists (which are not emptied first), then logs
    /// the database listing. A failure is logged and thrown as DetectionFailedException.
    virtual void Run() = 0;
    /// Tells every interpreter to save what it found.
    virtual void Save() = 0;
    /// Loads the test modules and orders their tests; a failure is logged and thrown as
    /// DetectionFailedException.
    virtual void LoadTestDLLs() = 0;
    /// Loads the interpreter modules; a failure is logged and thrown as DetectionFailedException.
    virtual void LoadInterpreterDLLs() = 0;
    /// Registers an interpreter the host made (no module behind it; it stays the host's and is
    /// told Release when the application unloads its interpreters). The outcome is not reported.
    virtual void RegisterInterpreter(IInterpreterDescriptor* descriptor) = 0;
    /// Makes database (which stays the host's) the one every later run, query and listing uses;
    /// null is ignored.
    virtual void SetResultDatabase(IResultDatabase* database) = 0;
    /// The parameter lists the interpreters exposed, collected into one list; owned by the
    /// application, never null.
    virtual ParameterList* GetParameterList() = 0;
    /// "Detection".
    virtual const char* Name() = 0;
    /// 1.5.
    virtual float Version() = 0;
    /// Tells observer (which stays the host's and must outlive every run) after every finished
    /// test; null is ignored.
    virtual void AddTestObserver(TestManager::TestObserver* observer) = 0;
    /// The listing of the current result database: one line "key<tab>value" per value.
    virtual std::string Output() = 0;
    /// One line "<name> , V.<version>\r\n" per registered plug-in: interpreters first, then
    /// tests, each in registration order.
    virtual std::string GetLoadedPluginsInfo() = 0;
    /// Opens the log file at path (truncating it) and logs to it from now on, also when it cannot
    /// be opened (it then writes nothing). Only the first call with a path counts; a null path is
    /// ignored.
    virtual void UseDefaultLogOutput(const char* path) = 0;
    /// Logs to output (which stays the host's) from now on; null is ignored.
    virtual void AddLogOutput(Log::ILogOutput* output) = 0;
    /// Stops logging to output; null, or an output never added, is ignored.
    virtual void RemoveLogOutput(Log::ILogOutput* output) = 0;
    /// The overall verdict of the requirement records: TestFailed if any failed, else
    /// TestBelowRecommended if any is below the recommended level, else TestPassed.
    virtual ETestResult GetTestResult() = 0;
    /// A copy of the requirement list; the records are shared, not copied, and stay the
    /// interpreters'.
    virtual std::vector<Information*> GetRequirementList() = 0;
    /// A copy of the information list; the records are shared, not copied, and stay the
    /// interpreters'.
    virtual std::vector<Information*> GetInformationList() = 0;
    /// Lets the first registered interpreter write the recommended video settings; its answer, or
    /// false when there is no interpreter.
    virtual bool WriteVideoSettings() = 0;
    /// Readies one instance of every loaded interpreter and collects the parameter lists they
    /// expose, so that a host can set their parameters before Run (call it after
    /// LoadInterpreterDLLs); the next Run interprets with these same instances. Returns the
    /// collected list, as GetParameterList does afterwards. Hosts that never call it run exactly
    /// as before. A failure is logged and thrown as DetectionFailedException.
    virtual ParameterList* PrepareInterpreters() = 0;
    /// Every key of the application's own result store with its values, exactly as stored (keys
    /// in byte-wise order, values in stored order), for hosts that must not parse the listing,
    /// which a value holding a tab or a line break would break. Empty while a database the host
    /// installed with SetResultDatabase is the current one: that one is the host's to read.
    virtual std::vector<ResultEntry> GetResultEntries() = 0;

private:
    friend class ApplicationLifetime;
};
}  // namespace Detection
