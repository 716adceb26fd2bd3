/*
 * Turns tables of plans into loadable test and interpreter modules. Module builds one descriptor
 * per plan and hands it out by index; a descriptor creates Instance objects whose work is done by
 * the plan's function pointers. Instances refer to the plan inside their descriptor instead of
 * copying it, so they have to be released while the module is still loaded. A source file defines
 * one module object at namespace scope and passes it to FIXTURE_ENTRY_POINT, which exports its
 * address, so the object lives as long as the loaded library.
 */
#pragma once

// The building blocks of the end-to-end fixture modules: a test module and an interpreter module
// whose descriptors each source file describes in a table. Every life-cycle call the library
// makes on a module goes into the shared journal as "<module file>: <event>", and so does the
// module's own unloading, so that the host sees in which order modules are released.

#include "pluginmanager/fixtures/Journal.h"

#include "detectionapi/Export.h"
#include "detectionapi/core/ETestResult.h"
#include "detectionapi/pluginmanager/IInterpreter.h"
#include "detectionapi/pluginmanager/IInterpreterDLL.h"
#include "detectionapi/pluginmanager/IInterpreterDescriptor.h"
#include "detectionapi/pluginmanager/ITest.h"
#include "detectionapi/pluginmanager/ITestDLL.h"
#include "detectionapi/pluginmanager/ITestDescriptor.h"
#include "detectionapi/pluginmanager/PluginDependency.h"
#include "detectionapi/pluginmanager/PluginID.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <vector>

class Information;
class ParameterList;

namespace Fixture
{
using Records = std::vector<Information*>;

inline void Trace(const char* module, const std::string& event)
{
    FixtureJournal::Record(std::string(module) + ": " + event);
}

// One row of a test module's table, filled by position: {300, "EchoTest", 1, {}, Echo} gives id,
// name, version, no dependencies and the function. A new field in the middle would shift every
// table.
struct TestPlan
{
    unsigned int id;
    // Only the pointer is kept, so the text must outlive the module; the tables use literals or
    // constants.
    const char* name;
    int version;
    std::vector<Detection::PluginDependency> dependencies;
    // Called without a null check: a test that measures nothing still supplies an empty function.
    void (*run)(Detection::IResultDatabase* database);
};

// One row of an interpreter module's table, also filled by position. Here the three function
// pointers may be null, and the instance then does nothing for that call or answers false.
struct InterpreterPlan
{
    unsigned int id;
    const char* name;
    int version;
    ParameterList* parameters;  // handed out after every interpretation; may be null
    void (*interpret)(const Detection::IResultDatabase* database, Records* requirements, Records* information);
    // The two lists are the instance's own copies, so what a query function appends or clears does
    // not reach the caller's lists.
    void (*query)(const char* query, char* first, int firstSize, char* second, int secondSize, ETestResult* result,
                  Records& requirements, Records& information);
    bool (*writeVideoSettings)();
};

class TestDescriptor : public Detection::ITestDescriptor
{
public:
    TestDescriptor(const char* module, TestPlan plan) : m_Module(module), m_Plan(std::move(plan))
    {
        // Copied from m_Plan and not from the parameter, which has already been moved from at this
        // point.
        m_PluginDependencies = m_Plan.dependencies;
    }

    Detection::ITest* CreateTest() override { return new Instance(m_Plan); }
    // Deletes what CreateTest allocated, so both ends of the allocation stay inside the module.
    void ReleaseTest(Detection::ITest* test) override { delete test; }
    // Only journals the call. The descriptor is an element of the module's deque and is destroyed
    // with it, not here.
    void Release() override { Trace(m_Module, std::string("Release ") + m_Plan.name); }
    const char* GetName() override { return m_Plan.name; }
    PluginManagerAPI::PluginID GetPluginID() override { return m_Plan.id; }
    int GetVersion() override { return m_Plan.version; }

private:
    class Instance : public Detection::ITest
    {
    public:
        explicit Instance(const TestPlan& plan) : m_Plan(plan) {}
        const char* GetName() override { return m_Plan.name; }
        int GetVersion() override { return m_Plan.version; }
        void Run(Detection::IResultDatabase* database) override { m_Plan.run(database); }

    private:
        // Refers to the descriptor's plan, so the descriptor must neither move nor go while the
        // instance exists.
        const TestPlan& m_Plan;
    };

    const char* m_Module;
    TestPlan m_Plan;
};

class InterpreterDescriptor : public Detection::IInterpreterDescriptor
{
public:
    InterpreterDescriptor(const char* module, InterpreterPlan plan) : m_Module(module), m_Plan(plan) {}

    Detection::IInterpreter* CreateInterpreter() override { return new Instance(m_Module, m_Plan); }
    void ReleaseInterpreter(Detection::IInterpreter* interpreter) override { delete interpreter; }
    void Release() override { Trace(m_Module, std::string("Release ") + m_Plan.name); }
    const char* GetName() override { return m_Plan.name; }
    PluginManagerAPI::PluginID GetPluginID() override { return m_Plan.id; }
    int GetVersion() override { return m_Plan.version; }

private:
    class Instance : public Detection::IInterpreter
    {
    public:
        Instance(const char* module, const InterpreterPlan& plan) : m_Module(module), m_Plan(plan) {}
        const char* GetName() override { return m_Plan.name; }
        int GetVersion() override { return m_Plan.version; }
        ParameterList* GetParameterList() override { return m_Plan.parameters; }
        void Interpret(const Detection::IResultDatabase* database, Records* requirements,
                       Records* information) override
        {
            // A null function leaves both lists as they were.
            if (m_Plan.interpret != nullptr)
                m_Plan.interpret(database, requirements, information);
        }
        void SaveResults() override { Trace(m_Module, std::string("SaveResults ") + m_Plan.name); }
        void QueryInfo(const char* query, char* first, int firstSize, char* second, int secondSize,
                       ETestResult* result, Records requirements, Records information) override
        {
            if (m_Plan.query != nullptr)
                m_Plan.query(query, first, firstSize, second, secondSize, result, requirements, information);
        }
        bool WriteRecommendedVideoSettings(const Detection::IResultDatabase*, Records*, Records*) override
        {
            // Journalled before the plan is looked at, so the call shows up even for an
            // interpreter that writes no settings.
            Trace(m_Module, std::string("WriteRecommendedVideoSettings ") + m_Plan.name);
            return m_Plan.writeVideoSettings != nullptr && m_Plan.writeVideoSettings();
        }

    private:
        const char* m_Module;
        const InterpreterPlan& m_Plan;
    };

    const char* m_Module;
    InterpreterPlan m_Plan;
};

// A module interface of either kind offering the descriptors built from its table.
template <class Base, class Descriptor, class Plan>
class Module : public Base
{
public:
    Module(const char* module, std::vector<Plan> plans) : m_Module(module)
    {
        // The reference is non-const so that each plan, with its dependency list, is moved out of
        // the by-value parameter.
        for (Plan& plan : plans)
            m_Descriptors.emplace_back(module, std::move(plan));
    }
    // Runs when the namespace-scope object is destroyed, which is how unloading the library
    // becomes visible in the journal.
    ~Module() override { Trace(m_Module, "unloaded"); }

    unsigned int GetDescriptorCount() override { return static_cast<unsigned int>(m_Descriptors.size()); }
    // The index must be below GetDescriptorCount(). The module keeps ownership of the descriptor.
    Descriptor* GetDescriptor(unsigned int index) override { return &m_Descriptors[index]; }
    void Initialize() override { Trace(m_Module, "Initialize"); }
    void ShutDown() override { Trace(m_Module, "ShutDown"); }

private:
    const char* m_Module;
    std::deque<Descriptor> m_Descriptors;  // stable addresses: the manager keeps pointers
};

using TestModule = Module<Detection::ITestDLL, TestDescriptor, TestPlan>;
using InterpreterModule = Module<Detection::IInterpreterDLL, InterpreterDescriptor, InterpreterPlan>;
}  // namespace Fixture

// Every fixture module exports its one module object under the undecorated name.
#define FIXTURE_ENTRY_POINT(moduleObject)                                                        \
    extern "C" DETECTIONAPI_PLUGIN_EXPORT PluginManagerAPI::IPluginDLL* GetPluginManagerAPIInterface() \
    {                                                                                              \
        return &(moduleObject);                                                                    \
    }

namespace Fixture
{
// Appends text to the NUL-terminated text in buffer, cut to fit its size.
inline void AppendText(char* buffer, int size, const std::string& text)
{
    // Without room for even the terminator nothing is written; a size of 0 would otherwise turn
    // size - 1 into a huge length below.
    if (buffer == nullptr || size <= 0)
        return;
    std::string whole = buffer + text;
    // One place is kept for the terminator: "ab" in a buffer of 5 with "cdef" appended becomes
    // "abcdef", is cut to "abcd", and the NUL goes to index 4.
    whole.resize(std::min(whole.size(), static_cast<std::size_t>(size - 1)));
    whole.copy(buffer, whole.size());
    buffer[whole.size()] = '\0';
}
}  // namespace Fixture
