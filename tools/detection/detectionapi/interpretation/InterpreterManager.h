#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/core/ETestResult.h"
#include "detectionapi/pluginmanager/PluginManager.h"

#include <string>
#include <utility>
#include <vector>

class Information;
class ParameterList;

namespace Log
{
class Logger;
}

namespace Detection
{
class Application;
class IInterpreter;
class IInterpreterDescriptor;
class IResultDatabase;

/// The plug-in manager for interpreter plug-ins: loads the "*.intr" modules below the library's
/// own directory and lets every registered interpreter, in registration order, interpret the
/// result database, save, answer queries or write recommended video settings. For every visit it
/// asks the descriptor for a fresh instance, makes one call on it and hands it back at once.
/// Made and destroyed by the application only.
class DETECTIONAPI_EXPORT InterpreterManager : public PluginManagerAPI::PluginManager
{
public:
    // The manager owns its collected parameter list; a copy would own it a second time.
    InterpreterManager(const InterpreterManager&) = delete;
    InterpreterManager& operator=(const InterpreterManager&) = delete;

    /// Loads and registers the interpreter modules. A module that fails to load is logged and
    /// thrown as DLLLoadFailedException with its path, which ends the loading.
    void LoadInterpreters();
    /// Makes one instance of every registered interpreter, in registration order, and adds the
    /// parameter list each one exposes to the collected list, numbered 0, 1, ...; returns the
    /// collected list. The instances are kept: the next InterpretResults lets these same instances
    /// interpret (their lists, collected already, are not added again) and hands them back, so a
    /// host can set their parameters before the run. A second call while instances are kept makes
    /// no new ones. Without this call every operation works on fresh instances, as always.
    ParameterList* PrepareInterpreters();
    /// Lets every interpreter read database and append its records to requirements and
    /// information, then adds the parameter list each one exposes to the collected list, numbered
    /// 0, 1, ... in this call. Neither list is cleared first; exceptions of an interpreter leave
    /// at once and the interpreters after it are not asked. An interpreter made by
    /// PrepareInterpreters interprets through that instance, whose list is collected already.
    void InterpretResults(const IResultDatabase* database, std::vector<Information*>* requirements,
                          std::vector<Information*>* information);
    /// Tells every interpreter to save what it found.
    void SaveResults();
    /// Passes the six host values on unchanged to every interpreter, each with its own fresh copy
    /// of both lists, so that none sees what an earlier one did to its copies.
    void QueryInfo(const char* query, char* firstBuffer, int firstBufferSize, char* secondBuffer,
                   int secondBufferSize, ETestResult* result, std::vector<Information*> requirements,
                   std::vector<Information*> information);
    /// The collected parameter list (owned by the manager); never null.
    ParameterList* GetParameterList();
    /// Logs through logger (not owned) from now on; a null logger is ignored and the previous one
    /// stays.
    void SetLogger(Log::Logger* logger);

    /// Asks the first registered interpreter alone and returns its answer; false, with nothing
    /// logged, when no interpreter is registered.
    virtual bool WriteRecommendedVideoSettings(const IResultDatabase* database, std::vector<Information*>* requirements,
                                               std::vector<Information*>* information);

protected:
    /// An empty collected parameter list and no logger.
    InterpreterManager();
    /// Hands back the instances PrepareInterpreters kept, destroys the collected parameter list,
    /// then unloads the modules.
    ~InterpreterManager() override;

    /// The pattern "*.intr" in the library's own directory and below it, then in each folder of
    /// DETECTIONAPI_PLUGIN_PATH (`AddPluginPathPatterns`).
    void GetSearchPatterns(PluginManagerAPI::SearchPatternList& list) override;
    /// A module that loaded lets the scan go on; any other outcome is logged and thrown as
    /// DLLLoadFailedException with the module's path.
    ErrorResponse OnEndLoadDLL(std::string path, Error error) override;

private:
    friend class Application;

    void ReleasePreparedInterpreters();

    ParameterList* m_ParameterList;
    Log::Logger* m_Logger;
    // Instances made by PrepareInterpreters, in registration order, until they have interpreted.
    std::vector<std::pair<IInterpreterDescriptor*, IInterpreter*>> m_PreparedInterpreters;
};
}  // namespace Detection
