/*
 * Plays a plug-in with a fixed id and name, and appends GetName, GetPluginID and Release to a list
 * held by the test, as "<name>.<call>". Fakes given the same list show their calls in one order;
 * creating or releasing an interpreter and asking the version leave no entry.
 */
#pragma once

#include "detectionapi/pluginmanager/IInterpreterDescriptor.h"

#include <string>
#include <vector>

// A descriptor made by the test itself, as a host registers one directly, that records every
// call the manager makes on it.
class FakeDescriptor : public Detection::IInterpreterDescriptor
{
public:
    FakeDescriptor(unsigned int id, std::string name, std::vector<std::string>* calls = nullptr,
                   bool deleteOnRelease = false)
        : m_Id(id), m_Name(std::move(name)), m_Calls(calls), m_DeleteOnRelease(deleteOnRelease)
    {
    }

    Detection::IInterpreter* CreateInterpreter() override { return nullptr; }
    void ReleaseInterpreter(Detection::IInterpreter*) override {}
    void Release() override
    {
        // Recorded first, because the delete below ends the life of m_Name; that mode needs a fake
        // made with new.
        Record("Release");
        if (m_DeleteOnRelease)
            delete this;
    }
    const char* GetName() override
    {
        Record("GetName");
        return m_Name.c_str();
    }
    PluginManagerAPI::PluginID GetPluginID() override
    {
        Record("GetPluginID");
        return m_Id;
    }
    int GetVersion() override { return 1; }

    std::size_t ManagerCount() const { return m_Managers.size(); }

private:
    void Record(const char* call)
    {
        // The list is not owned and must outlive the fake.
        if (m_Calls != nullptr)
            m_Calls->push_back(m_Name + "." + call);
    }

    unsigned int m_Id;
    std::string m_Name;
    std::vector<std::string>* m_Calls;
    bool m_DeleteOnRelease;
};
