#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/core/ETestResult.h"
#include "detectionapi/frontend/IApplication.h"
#include "detectionapi/interpretation/InterpreterManager.h"
#include "detectionapi/log/Logger.h"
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

/// The application object: owns the test manager, the interpreter manager, the logger, its own
/// result store, at most one log file output and the storage (not the records) of the
/// requirement and information lists. Made and destroyed only by the exported entry points.
/// Destroying it unloads every interpreter module before any test module.
class DETECTIONAPI_EXPORT Application : public IApplication
{
protected:
    /// Both managers, a logger without outputs, empty record lists and a fresh own result store,
    /// which is also the current result database; both managers log through the logger.
    Application();
    /// Destroys the own result store (never a host's database), the log file output, the record
    /// lists' storage (never a record), the logger, then the interpreter manager and the test
    /// manager with their modules.
    ~Application() override;

public:
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The host's operations, as IApplication promises them.
    void Run() override;
    void Save() override;
    void LoadTestDLLs() override;
    void LoadInterpreterDLLs() override;
    void RegisterInterpreter(IInterpreterDescriptor* descriptor) override;
    void SetResultDatabase(IResultDatabase* database) override;
    ParameterList* GetParameterList() override;
    const char* Name() override;
    float Version() override;
    void AddTestObserver(TestManager::TestObserver* observer) override;
    std::string Output() override;
    std::string GetLoadedPluginsInfo() override;
    void UseDefaultLogOutput(const char* path) override;
    void AddLogOutput(Log::ILogOutput* output) override;
    void RemoveLogOutput(Log::ILogOutput* output) override;
    ETestResult GetTestResult() override;
    std::vector<Information*> GetRequirementList() override;
    std::vector<Information*> GetInformationList() override;
    bool WriteVideoSettings() override;
    ParameterList* PrepareInterpreters() override;
    std::vector<ResultEntry> GetResultEntries() override;

    /// A whole detection in one call: opens the log file and sets the localization file when
    /// their paths are given (null or empty means not given), loads the tests and the
    /// interpreters, runs, and returns the overall verdict. A failure leaves as
    /// DetectionFailedException and skips the later steps.
    ETestResult BlindRun(const char* logFilePath, const char* localizationFilePath);
    /// Passes the six host values on unchanged to every interpreter, with copies of both record
    /// lists.
    void QueryInfo(const char* query, char* firstBuffer, int firstBufferSize, char* secondBuffer,
                   int secondBufferSize, ETestResult* result);

private:
    friend class ApplicationLifetime;

    [[noreturn]] void ReportFailure(const char* message);

    IResultDatabase* m_CurrentResultDatabase;
    IResultDatabase* m_OwnResultDatabase;
    TestManager m_TestManager;
    InterpreterManager m_InterpreterManager;
    Log::Logger m_Logger;
    Log::ILogOutput* m_DefaultLogOutput;
    std::vector<Information*> m_RequirementList;
    std::vector<Information*> m_InformationList;
};
}  // namespace Detection
