/*
 * Carries one detection from module loading to verdict: tests write their findings into the
 * current result database, interpreters read it and fill the requirement and information lists,
 * and the verdict is worked out from the requirements. Modules have to be loaded before a run,
 * since running loads none. The operations that touch shared or member state hold the process-wide
 * recursive lock, so they can call one another. Library exceptions raised while loading, preparing
 * or running are logged and leave as DetectionFailedException; exceptions of other types pass
 * through unchanged.
 */
#include "detectionapi/frontend/Application.h"

#include "detectionapi/core/internal/LibraryLock.h"

#include "detectionapi/core/Exception.h"
#include "detectionapi/frontend/DetectionFailedException.h"
#include "detectionapi/interpretation/Information.h"
#include "detectionapi/interpretation/internal/FormatText.h"
#include "detectionapi/interpretation/internal/ModuleRequests.h"
#include "detectionapi/localization/LocalizedString.h"
#include "detectionapi/log/FileLogOutput.h"
#include "detectionapi/pluginmanager/IInterpreterDescriptor.h"
#include "detectionapi/pluginmanager/IPluginDescriptor.h"
#include "detectionapi/pluginmanager/internal/ModuleAccess.h"
#include "detectionapi/pluginmanager/internal/ScopedIterator.h"
#include "detectionapi/resultdatabase/IResultDatabase.h"
#include "detectionapi/resultdatabase/ResultDBException.h"
#include "detectionapi/resultdatabase/internal/ResultDatabase.h"

namespace Detection
{
namespace
{
const char* const Source = "Detection::Application";

// Hosts pass empty paths for what they do not give; a null path means the same.
bool IsGiven(const char* path)
{
    return path != nullptr && path[0] != '\0';
}

// Adds one line for each registered plug-in, ended by CR LF: a descriptor named "Memory" with
// version 2 gives "Memory , V.2". Text already in the string is kept, so the calls for several
// managers can be chained.
void AppendPluginLines(PluginManagerAPI::PluginManager& manager, std::string& text)
{
    const PluginManagerAPI::Internal::ScopedIterator iterator = PluginManagerAPI::Internal::IterateRegistered(manager);
    for (PluginManagerAPI::IPluginDescriptor* descriptor = iterator->First(); descriptor != nullptr;
         descriptor = iterator->Next())
        text += InterpretationInternal::FormatText("%s , V.%d\r\n", descriptor->GetName(), descriptor->GetVersion());
}
}  // namespace

Application::Application()
    : m_CurrentResultDatabase(nullptr),
      m_OwnResultDatabase(nullptr),
      m_TestManager(),
      m_InterpreterManager(),
      m_Logger(),
      m_DefaultLogOutput(nullptr),
      m_RequirementList(),
      m_InformationList()
{
    m_OwnResultDatabase = new ResultDatabase();
    // Both pointers stay equal until a host installs a database of its own. GetResultEntries
    // relies on that comparison, and the destructor deletes only through m_OwnResultDatabase.
    m_CurrentResultDatabase = m_OwnResultDatabase;
    // The logger is declared after both managers and so is constructed after them; its address is
    // handed over here, once all three exist.
    m_TestManager.SetLogger(&m_Logger);
    m_InterpreterManager.SetLogger(&m_Logger);
}

Application::~Application()
{
    // A database the host installed stays the host's.
    delete m_OwnResultDatabase;
    m_OwnResultDatabase = nullptr;
    m_CurrentResultDatabase = nullptr;
    if (m_DefaultLogOutput != nullptr)
    {
        // Detached before it is deleted, because the logger lives on until the members are
        // destroyed and would otherwise hold a dangling pointer.
        m_Logger.RemoveOutput(m_DefaultLogOutput);
        delete m_DefaultLogOutput;  // closes the log file
        m_DefaultLogOutput = nullptr;
    }
    // The records belong to the interpreters; only the lists' storage is ours.
    std::vector<Information*>().swap(m_InformationList);
    // Swapping with a temporary frees the storage, which clear() would not have to do. The emptied
    // list is still needed below for its address: it is the one Run passed to InterpretResults,
    // and it tells a module which application's records are meant.
    std::vector<Information*>().swap(m_RequirementList);
    // Interpreter modules may outlive this application (another one keeps them loaded): they are
    // told that the records they made for it can go, so that these do not pile up.
    for (const DetectionModuleExtensions* table : PluginManagerAPI::Internal::ModuleAccess::Extensions(m_InterpreterManager))
        if (const auto releaseRecords = PluginManagerAPI::Internal::ReleaseRecordsHook(*table))
            releaseRecords(&m_RequirementList);
    // The members go in reverse order of declaration: the logger, then the interpreter manager,
    // then the test manager, so every interpreter module is released before any test module.
}

// The order matters: clearing after the requests were written would lose them, and interpreting
// before the tests ran would find no results.
void Application::Run()
{
    const LibraryLock lock;
    try
    {
        m_Logger.Log(Source, "Clearing result database.");
        m_CurrentResultDatabase->Clear();
        // Requests go into the cleared database, where the tests read them as they run.
        if (InterpretationInternal::WriteModuleRequests(m_InterpreterManager, *m_CurrentResultDatabase))
            m_Logger.Log(Source, "Interpreter modules wrote their requests.");
        m_Logger.Log(Source, "Running tests...");
        m_TestManager.RunTests(m_CurrentResultDatabase);
        m_Logger.Log(Source, "Finished running tests.");
        m_Logger.Log(Source, "Interpreting results...");
        // The lists are passed by address, as an earlier run left them; nothing in this function
        // empties them first.
        m_InterpreterManager.InterpretResults(m_CurrentResultDatabase, &m_RequirementList, &m_InformationList);
        m_Logger.Log(Source, "Finished interpretation.");
    }
    catch (const ResultDBException& failure)
    {
        // Interpreters are meant to handle missing results themselves.
        m_Logger.Log(2, Source, "This exception should have been caught in the interpreter!");
        // Does not return: ReportFailure throws from inside the handler, so the caller gets
        // DetectionFailedException in place of the database's exception.
        ReportFailure(failure.GetErrorMsg());
    }
    catch (const Exception& failure)
    {
        ReportFailure(failure.GetErrorMsg());
    }
    // Reached only when tests and interpretation both finished, as each handler above ends in a
    // throw. A failed run therefore does not dump the database to the log.
    m_CurrentResultDatabase->OutputToLog(&m_Logger);
}

void Application::Save()
{
    const LibraryLock lock;
    // Not wrapped like the run: an exception from SaveResults reaches the caller with its own type
    // and is not logged here.
    m_InterpreterManager.SaveResults();
}

void Application::LoadTestDLLs()
{
    const LibraryLock lock;
    try
    {
        m_TestManager.LoadTests();
    }
    catch (const Exception& failure)
    {
        ReportFailure(failure.GetErrorMsg());
    }
}

void Application::LoadInterpreterDLLs()
{
    const LibraryLock lock;
    try
    {
        m_InterpreterManager.LoadInterpreters();
    }
    catch (const Exception& failure)
    {
        ReportFailure(failure.GetErrorMsg());
    }
}

ParameterList* Application::PrepareInterpreters()
{
    const LibraryLock lock;
    try
    {
        return m_InterpreterManager.PrepareInterpreters();
    }
    catch (const Exception& failure)
    {
        // No return value is needed after this, since ReportFailure is [[noreturn]].
        ReportFailure(failure.GetErrorMsg());
    }
}

std::vector<ResultEntry> Application::GetResultEntries()
{
    const LibraryLock lock;
    // Entries() is called on the concrete ResultDatabase, and only the own store is known to be
    // one. With a host's database installed the answer is an empty vector, even after a successful
    // run.
    if (m_CurrentResultDatabase != m_OwnResultDatabase)
        return {};
    return static_cast<ResultDatabase*>(m_OwnResultDatabase)->Entries();
}

void Application::ReportFailure(const char* message)
{
    m_Logger.Log(1, Source, "Detection failed!");
    // The message goes through "%s" so that a percent sign in it is not read as a format
    // specifier.
    m_Logger.Log(1, Source, "%s", message);
    throw DetectionFailedException(message);
}

void Application::RegisterInterpreter(IInterpreterDescriptor* descriptor)
{
    const LibraryLock lock;
    m_InterpreterManager.RegisterPlugin(descriptor);
}

void Application::SetResultDatabase(IResultDatabase* database)
{
    const LibraryLock lock;
    // Null is ignored and keeps the current database, so it does not switch back to the own store.
    // The host's object is not owned here and must stay valid while this application uses it.
    if (database != nullptr)
        m_CurrentResultDatabase = database;
}

ParameterList* Application::GetParameterList()
{
    const LibraryLock lock;
    return m_InterpreterManager.GetParameterList();
}

const char* Application::Name()
{
    return "Detection";
}

float Application::Version()
{
    return 1.5f;
}

void Application::AddTestObserver(TestManager::TestObserver* observer)
{
    const LibraryLock lock;
    m_TestManager.AddTestObserver(observer);
}

std::string Application::Output()
{
    const LibraryLock lock;
    return m_CurrentResultDatabase->Output();
}

std::string Application::GetLoadedPluginsInfo()
{
    const LibraryLock lock;
    std::string text;
    // Interpreters are listed before tests, the reverse of the order in which BlindRun loads them.
    AppendPluginLines(m_InterpreterManager, text);
    AppendPluginLines(m_TestManager, text);
    return text;
}

void Application::UseDefaultLogOutput(const char* path)
{
    const LibraryLock lock;
    // The first path wins: later calls change nothing until the application is destroyed. An empty
    // path is not filtered out here; BlindRun does that before calling.
    if (m_DefaultLogOutput != nullptr || path == nullptr)
        return;
    // Kept also when the file cannot be opened: it then writes nothing.
    m_DefaultLogOutput = new Log::FileLogOutput(path, "w+t");
    m_Logger.AddOutput(m_DefaultLogOutput);
}

void Application::AddLogOutput(Log::ILogOutput* output)
{
    const LibraryLock lock;
    // This class never deletes an output added here, unlike m_DefaultLogOutput. The host keeps it
    // valid until it is removed or the application is gone.
    m_Logger.AddOutput(output);
}

void Application::RemoveLogOutput(Log::ILogOutput* output)
{
    const LibraryLock lock;
    m_Logger.RemoveOutput(output);
}

// One failed requirement decides at once; otherwise one below recommended is enough to lower the
// verdict, and other values leave it alone. The values cannot simply be compared for the largest:
// below recommended is 2 and failed is 1, so results 0, 2, 1 must give 1. An empty list, as before
// a run, gives TestPassed.
ETestResult Application::GetTestResult()
{
    const LibraryLock lock;
    ETestResult verdict = TestPassed;
    for (const Information* requirement : m_RequirementList)
    {
        const ETestResult result = requirement->GetTestResult();
        if (result == TestFailed)
            return TestFailed;
        if (result == TestBelowRecommended)
            verdict = TestBelowRecommended;
    }
    return verdict;
}

std::vector<Information*> Application::GetRequirementList()
{
    const LibraryLock lock;
    // The vector is a copy, but its pointers lead to the interpreters' own records. They must not
    // be used once the application is destroyed, because the destructor tells the modules to let
    // those records go.
    return m_RequirementList;
}

std::vector<Information*> Application::GetInformationList()
{
    const LibraryLock lock;
    return m_InformationList;
}

bool Application::WriteVideoSettings()
{
    const LibraryLock lock;
    return m_InterpreterManager.WriteRecommendedVideoSettings(m_CurrentResultDatabase, &m_RequirementList,
                                                              &m_InformationList);
}

ETestResult Application::BlindRun(const char* logFilePath, const char* localizationFilePath)
{
    // Held across all the steps, so no other thread gets in between loading and the verdict; the
    // calls below take the same lock again, which works because it is recursive.
    const LibraryLock lock;
    // The log is opened first so that failures while loading are written to it too.
    if (IsGiven(logFilePath))
        UseDefaultLogOutput(logFilePath);
    // The localization file is shared by the whole process, so this also affects other
    // applications. When no path is given, the file set earlier stays in use.
    if (IsGiven(localizationFilePath))
        SetIniPath(localizationFilePath);
    LoadTestDLLs();
    LoadInterpreterDLLs();
    Run();
    return GetTestResult();
}

void Application::QueryInfo(const char* query, char* firstBuffer, int firstBufferSize, char* secondBuffer,
                            int secondBufferSize, ETestResult* result)
{
    const LibraryLock lock;
    m_InterpreterManager.QueryInfo(query, firstBuffer, firstBufferSize, secondBuffer, secondBufferSize, result,
                                   m_RequirementList, m_InformationList);
}
}  // namespace Detection
