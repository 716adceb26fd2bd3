#pragma once

#include "detectionapi/pluginmanager/ITest.h"
#include "detectionapi/pluginmanager/ITestDescriptor.h"

#include <string>
#include <utility>
#include <vector>

// The calls made on fixture tests and their instances, in order, as "<name>.<call>".
using Journal = std::vector<std::string>;

// Thrown by a fixture test's Run when it is told to fail.
struct RunFailure
{
    std::string test;
};

// A test descriptor registered directly by a test, as a module would offer it, that records
// every instance call in a journal.
class FixtureTest : public Detection::ITestDescriptor
{
public:
    enum class Behaviour
    {
        Pass,        // Run returns
        Throw,       // Run throws RunFailure
        NoInstance,  // CreateTest gives null
    };

    FixtureTest(unsigned int id, std::string name, Journal* journal = nullptr, int version = 1)
        : m_Id(id), m_Name(std::move(name)), m_Journal(journal), m_Version(version)
    {
    }

    // Declares a dependency on id with the description "needs <what>".
    void DependOn(unsigned int id, const std::string& what)
    {
        m_PluginDependencies.emplace_back(id, ("needs " + what).c_str());
    }

    Behaviour behaviour = Behaviour::Pass;
    int liveInstances = 0;                               // made and not yet handed back
    Detection::IResultDatabase* seenDatabase = nullptr;  // what the last Run was given

    Detection::ITest* CreateTest() override
    {
        Record("Create");
        if (behaviour == Behaviour::NoInstance)
            return nullptr;
        ++liveInstances;
        return new Instance(*this);
    }
    void ReleaseTest(Detection::ITest* test) override
    {
        Record("Release");
        --liveInstances;
        delete test;
    }
    void Release() override {}
    const char* GetName() override { return m_Name.c_str(); }
    PluginManagerAPI::PluginID GetPluginID() override { return m_Id; }
    int GetVersion() override { return m_Version; }

private:
    class Instance : public Detection::ITest
    {
    public:
        explicit Instance(FixtureTest& owner) : m_Owner(owner) {}
        const char* GetName() override { return m_Owner.GetName(); }
        int GetVersion() override { return m_Owner.GetVersion(); }
        void Run(Detection::IResultDatabase* database) override
        {
            m_Owner.seenDatabase = database;
            m_Owner.Record("Run");
            if (m_Owner.behaviour == Behaviour::Throw)
                throw RunFailure{m_Owner.m_Name};
        }

    private:
        FixtureTest& m_Owner;
    };

    void Record(const char* call)
    {
        if (m_Journal != nullptr)
            m_Journal->push_back(m_Name + "." + call);
    }

    unsigned int m_Id;
    std::string m_Name;
    Journal* m_Journal;
    int m_Version;
};
