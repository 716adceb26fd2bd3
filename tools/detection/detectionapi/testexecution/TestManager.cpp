#include "detectionapi/testexecution/TestManager.h"

#include "detectionapi/log/Logger.h"
#include "detectionapi/pluginmanager/ITest.h"
#include "detectionapi/pluginmanager/ITestDescriptor.h"
#include "detectionapi/pluginmanager/PluginDependency.h"
#include "detectionapi/pluginmanager/PluginID.h"
#include "detectionapi/pluginmanager/PluginIterator.h"
#include "detectionapi/pluginmanager/SearchPattern.h"
#include "detectionapi/pluginmanager/internal/LoadOutcome.h"
#include "detectionapi/testexecution/TestManagerException.h"
#include "detectionapi/testexecution/internal/DependencySort.h"
#include "detectionapi/testexecution/internal/TestGraph.h"
#include "detectionapi/testexecution/internal/TopologicalRepair.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <string>
#include <utility>

namespace Detection
{
namespace
{
const char* const Source = "Detection::TestManager";

// Hands an iterator back to the manager that made it, also when the walk is left by an exception.
class IteratorRelease
{
public:
    explicit IteratorRelease(PluginManagerAPI::PluginManager& manager) : m_Manager(manager) {}
    void operator()(PluginManagerAPI::PluginIterator* iterator) const { m_Manager.ReleaseIterator(iterator); }

private:
    PluginManagerAPI::PluginManager& m_Manager;
};
using IteratorHandle = std::unique_ptr<PluginManagerAPI::PluginIterator, IteratorRelease>;

int AsSigned(unsigned int id)
{
    return static_cast<int>(id);
}

// The deferred tests in run order. First the order that the rotation and introspective sort give
// by direct dependency, reversed so that the tests depended on come first; that order can still
// put a test ahead of a dependency (the comparison only ever looks at direct neighbours), so it is
// then repaired into the dependency order closest to it.
std::vector<TestExecutionInternal::Node> OrderDeferred(std::vector<TestExecutionInternal::Node> deferred,
                                                       const TestExecutionInternal::TestGraph& graph, bool* complete)
{
    TestExecutionInternal::SortDeferred(deferred.begin(), deferred.end(),
                            [&graph](TestExecutionInternal::Node dependent, TestExecutionInternal::Node dependency) {
                                return graph.DependsDirectlyOn(dependent, dependency);
                            });
    std::reverse(deferred.begin(), deferred.end());
    return TestExecutionInternal::RepairOrder(deferred, graph.GetTargets(), complete);
}
}  // namespace

TestManager::TestObserver::TestObserver() = default;
TestManager::TestObserver::TestObserver(const TestObserver&) = default;
TestManager::TestObserver& TestManager::TestObserver::operator=(const TestObserver&) = default;
TestManager::TestObserver::~TestObserver() = default;

TestManager::TestManager() : m_NumTestCompleted(0), m_Logger(nullptr) {}

TestManager::~TestManager() = default;

void TestManager::GetSearchPatterns(PluginManagerAPI::SearchPatternList& list)
{
    list.Add(PluginManagerAPI::SearchPattern(GetLibraryDirectory(), "*.tst", true));
    AddPluginPathPatterns(list, "*.tst");
}

PluginManagerAPI::PluginManager::ErrorResponse TestManager::OnEndLoadDLL(std::string path, Error error)
{
    // Throws for a file that failed to load.
    PluginManagerAPI::Internal::ReportModuleLoad(this, m_Logger, Source, path, error);
    return PluginManager::OnEndLoadDLL(std::move(path), error);
}

void TestManager::LoadTests()
{
    if (Load() != 0)
    {
        if (m_Logger != nullptr)
            m_Logger->Log(Source, "Failed PluginManager::Load()");
        return;
    }

    const TestExecutionInternal::TestGraph graph(GetRegisteredTests());
    const TestExecutionInternal::Adjacency& targets = graph.GetTargets();
    const std::size_t loadedBefore = m_Tests.size();
    // Places the tests in run order. Looking for cycles costs a walk of the whole graph, and a
    // loading has none as a rule: the first attempt checks nothing but what it must, and gives up
    // at a missing dependency or when the order cannot be completed (a cycle). Only then are the
    // dependencies checked one by one, in registration order, which reports the first fault.
    const auto place = [&](bool checkEveryDependency) {
        // Identities are unique among the registered tests, so a test's position stands for
        // its identity in the placed-ID list.
        std::vector<bool> placed(graph.GetCount(), false);
        std::vector<TestExecutionInternal::Node> deferred;
        bool deferring = false;
        m_Tests.reserve(loadedBefore + graph.GetCount());
        for (TestExecutionInternal::Node test = 0; test < graph.GetCount(); ++test)
        {
            ITestDescriptor* const descriptor = graph.GetTest(test);
            const TestExecutionInternal::Node* const target = targets.Begin(test);
            const std::size_t count = targets.EndOf(test) - targets.StartOf(test);  // declared dependencies
            for (std::size_t i = 0; i < count; ++i)
            {
                if (target[i] == TestExecutionInternal::MissingTest)
                {
                    if (!checkEveryDependency)
                        return false;
                    ReportMissingDependency(descriptor, descriptor->GetPluginDependencies()[i]);
                }
                if (checkEveryDependency && graph.LeadsBack(test, target[i]))
                    ReportDependencyCycle(descriptor, descriptor->GetPluginDependencies()[i]);
                // Once one test has to wait, every later one waits with it.
                if (!placed[target[i]])
                    deferring = true;
            }
            if (deferring)
            {
                deferred.push_back(test);
            }
            else
            {
                placed[test] = true;
                m_Tests.push_back(descriptor);
            }
        }

        bool complete = false;
        const std::vector<TestExecutionInternal::Node> order = OrderDeferred(std::move(deferred), graph, &complete);
        if (!complete && !checkEveryDependency)
            return false;
        for (const TestExecutionInternal::Node test : order)
            m_Tests.push_back(graph.GetTest(test));
        return true;
    };
    if (!place(false))
    {
        m_Tests.resize(loadedBefore);
        place(true);
    }
}

bool TestManager::FindCycleDependency(const PluginManagerAPI::PluginID& test,
                                      const PluginManagerAPI::PluginID& dependency)
{
    // Each identity is expanded once, so shared parts of the graph are not walked again and a
    // cycle that avoids test ends the walk instead of going round for ever.
    std::unordered_set<unsigned int> visited;
    std::vector<unsigned int> pending{dependency.GetValue()};
    while (!pending.empty())
    {
        const unsigned int id = pending.back();
        pending.pop_back();
        if (id == test.GetValue())
            return true;
        if (!visited.insert(id).second)
            continue;
        const IteratorHandle found(FindPlugin(id), IteratorRelease(*this));
        if (!found)
            continue;  // no registered test provides it: reported when its dependent is checked
        const auto* descriptor = static_cast<const ITestDescriptor*>(found->Current());
        const std::vector<PluginDependency>& dependencies = descriptor->GetPluginDependencies();
        for (auto next = dependencies.rbegin(); next != dependencies.rend(); ++next)
            pending.push_back(next->GetPluginID().GetValue());
    }
    return false;
}

void TestManager::ReportMissingDependency(ITestDescriptor* test, const PluginDependency& dependency)
{
    if (m_Logger != nullptr)
    {
        m_Logger->Log(Source, "Test(ID=%d Name=%s) is missing a dependency(ID=%d Desc=%s)",
                      AsSigned(test->GetPluginID().GetValue()), test->GetName(),
                      AsSigned(dependency.GetPluginID().GetValue()), dependency.GetDescription());
    }
    throw DependencyNotFoundException(dependency);
}

void TestManager::ReportDependencyCycle(ITestDescriptor* test, const PluginDependency& dependency)
{
    if (m_Logger != nullptr)
    {
        m_Logger->Log(1, Source, "Dependency cycle found between test(ID=%d Name=%s) and dependency(ID=%d Desc=%s)",
                      AsSigned(test->GetPluginID().GetValue()), test->GetName(),
                      AsSigned(dependency.GetPluginID().GetValue()), dependency.GetDescription());
    }
    throw DependencyCycleFoundException(test);
}

std::vector<ITestDescriptor*> TestManager::GetRegisteredTests()
{
    // A test manager registers test descriptors only: its modules are test modules.
    std::vector<ITestDescriptor*> tests;
    const IteratorHandle iterator(CreateIterator(), IteratorRelease(*this));
    for (PluginManagerAPI::IPluginDescriptor* descriptor = iterator->First(); descriptor != nullptr;
         descriptor = iterator->Next())
        tests.push_back(static_cast<ITestDescriptor*>(descriptor));
    return tests;
}

void TestManager::RunTests(IResultDatabase* database)
{
    // The size is read afresh at every step.
    for (std::size_t i = 0; i < m_Tests.size(); ++i)
    {
        ITestDescriptor* const descriptor = m_Tests[i];
        ITest* const test = descriptor->CreateTest();
        if (test == nullptr)
        {
            // The plug-in broke its contract; the others still run.
            if (m_Logger != nullptr)
            {
                m_Logger->Log(1, Source, "Test(ID=%d Name=%s) created no test instance and was not run.",
                              AsSigned(descriptor->GetPluginID().GetValue()), descriptor->GetName());
            }
            continue;
        }
        try
        {
            test->Run(database);
            if (m_Logger != nullptr)
            {
                m_Logger->Log(Source, "Test(ID=%d Name=%s Version=%d) ran with success.",
                              AsSigned(descriptor->GetPluginID().GetValue()), descriptor->GetName(),
                              descriptor->GetVersion());
            }
        }
        catch (...)
        {
            descriptor->ReleaseTest(test);
            throw;
        }
        descriptor->ReleaseTest(test);
        ++m_NumTestCompleted;
        NotifyObservers();
    }
}

void TestManager::AddTestObserver(TestObserver* observer)
{
    // A null observer would be called after the next finished test.
    if (observer == nullptr)
        return;
    m_Observers.push_back(observer);
}

void TestManager::NotifyObservers()
{
    for (std::size_t i = 0; i < m_Observers.size(); ++i)
        m_Observers[i]->OnTestCompleted(this);
}

int TestManager::GetNumTests() const
{
    return static_cast<int>(m_Tests.size());
}

int TestManager::GetNumTestCompleted() const
{
    return m_NumTestCompleted;
}

void TestManager::SetLogger(Log::Logger* logger)
{
    if (logger != nullptr)
        m_Logger = logger;
}
}  // namespace Detection
