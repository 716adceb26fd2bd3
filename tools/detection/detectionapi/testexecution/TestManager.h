#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/pluginmanager/PluginManager.h"

#include <string>
#include <vector>

namespace Log
{
class Logger;
}

namespace Detection
{
class Application;
class IResultDatabase;
class ITestDescriptor;
class PluginDependency;

/// The plug-in manager for test plug-ins: loads the "*.tst" modules below the library's own
/// directory, orders their tests so that each runs after the tests it declares as dependencies,
/// runs them against a result database and tells its observers after every finished test.
/// Made and destroyed by the application only.
class DETECTIONAPI_EXPORT TestManager : public PluginManagerAPI::PluginManager
{
public:
    /// Told after every finished test. Hosts implement it; the manager never owns or deletes one.
    class DETECTIONAPI_EXPORT TestObserver
    {
    public:
        TestObserver();
        TestObserver(const TestObserver& other);
        TestObserver& operator=(const TestObserver& other);

        /// One more test of manager has finished; `GetNumTestCompleted` already counts it.
        virtual void OnTestCompleted(TestManager* manager) = 0;

    protected:
        // Not virtual: the manager holds observers without owning them, so nothing deletes one
        // through this interface.
        ~TestObserver();
    };

    TestManager(const TestManager&) = delete;
    TestManager& operator=(const TestManager&) = delete;

    /// Loads the test modules, checks every declared dependency of every registered test and
    /// appends all registered tests to the run list, each after the tests it depends on. Throws
    /// DLLLoadFailedException for a module that fails to load, DependencyNotFoundException for
    /// the first dependency that names no registered test and DependencyCycleFoundException for
    /// the first test found in a dependency cycle, each after a log line; the tests appended
    /// before the failing one stay in the run list.
    void LoadTests();
    /// Runs every test of the run list in order against database: each is created, run, handed
    /// back, counted and announced to the observers. An exception from a test or an observer ends
    /// the run at once (the failed test's instance is handed back first); a test that gives no
    /// instance is skipped with an error line.
    void RunTests(IResultDatabase* database);
    /// Appends observer (not owned; no check for one already added); null is ignored. It must
    /// outlive every run.
    void AddTestObserver(TestObserver* observer);
    /// The number of tests in the run list.
    int GetNumTests() const;
    /// The number of tests finished since construction, over all runs.
    int GetNumTestCompleted() const;
    /// Logs through logger (not owned) from now on; a null logger is ignored and the previous
    /// one stays.
    void SetLogger(Log::Logger* logger);

protected:
    /// An empty run list, no observers, no logger, nothing completed.
    TestManager();
    /// Forgets the run list and the observers, then unloads the modules.
    ~TestManager() override;

    /// Whether test can be reached from dependency by following declared dependencies (true when
    /// they are equal). A dependency that no registered test provides ends its branch.
    bool FindCycleDependency(const PluginManagerAPI::PluginID& test, const PluginManagerAPI::PluginID& dependency);
    /// Calls `OnTestCompleted(this)` on every observer, in the order they were added.
    void NotifyObservers();

    /// The pattern "*.tst" in the library's own directory and below it, then in each folder of
    /// DETECTIONAPI_PLUGIN_PATH (`AddPluginPathPatterns`).
    void GetSearchPatterns(PluginManagerAPI::SearchPatternList& list) override;
    /// A module that loaded lets the scan go on; any other outcome is logged and thrown as
    /// DLLLoadFailedException with the module's path, which ends the whole loading.
    ErrorResponse OnEndLoadDLL(std::string path, Error error) override;

private:
    friend class Application;

    [[noreturn]] void ReportMissingDependency(ITestDescriptor* test, const PluginDependency& dependency);
    [[noreturn]] void ReportDependencyCycle(ITestDescriptor* test, const PluginDependency& dependency);
    std::vector<ITestDescriptor*> GetRegisteredTests();

    std::vector<TestObserver*> m_Observers;
    std::vector<ITestDescriptor*> m_Tests;
    int m_NumTestCompleted;
    Log::Logger* m_Logger;
};
}  // namespace Detection
