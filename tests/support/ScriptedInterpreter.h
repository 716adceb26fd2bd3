#pragma once

#include "detectionapi/core/ETestResult.h"
#include "detectionapi/pluginmanager/IInterpreter.h"
#include "detectionapi/pluginmanager/IInterpreterDescriptor.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class Information;
class ParameterList;

/// An interpreter that a test (or a host) registers itself, with no module behind it. Each test
/// scripts what its instances do and reads back, from the journal, every call the library made:
/// "<name>.<operation>".
class ScriptedInterpreter : public Detection::IInterpreterDescriptor
{
public:
    using Records = std::vector<Information*>;

    // The journal is borrowed and may be null, which turns recording off; otherwise it must
    // outlive this object. Descriptors sharing one journal show their calls in a single common
    // order.
    ScriptedInterpreter(unsigned int id, std::string name, int version, std::vector<std::string>* journal)
        : m_Id(id), m_Name(std::move(name)), m_Version(version), m_Journal(journal)
    {
    }

    // What the instances do; an empty function does nothing.
    std::function<void(const Detection::IResultDatabase*, Records*, Records*)> interpret;
    // The two record lists are the call's own copies, so entries a script adds or removes do not
    // reach the caller's vectors, unlike with the pointers interpret receives.
    std::function<void(const char*, char*, int, char*, int, ETestResult*, Records&, Records&)> query;
    ParameterList* parameters = nullptr;  // what GetParameterList hands out; stays the test's
    std::function<bool(const Detection::IResultDatabase*, Records*, Records*)> writeVideoSettings;  // else false
    bool makesNoInstance = false;          // CreateInterpreter answers null

    // Instances made and not yet handed back.
    int liveInstances = 0;

    Detection::IInterpreter* CreateInterpreter() override
    {
        // Recorded before the null answer is chosen, so a refused creation still shows in the
        // journal while liveInstances stays unchanged.
        Record("CreateInterpreter");
        if (makesNoInstance)
            return nullptr;
        ++liveInstances;
        return new Instance(*this);
    }
    void ReleaseInterpreter(Detection::IInterpreter* interpreter) override
    {
        Record("ReleaseInterpreter");
        --liveInstances;
        delete interpreter;
    }
    // Only noted: the object does not delete itself, so its lifetime stays with whoever created
    // it.
    void Release() override { Record("Release"); }
    const char* GetName() override { return m_Name.c_str(); }
    PluginManagerAPI::PluginID GetPluginID() override { return m_Id; }
    int GetVersion() override { return m_Version; }

private:
    class Instance : public Detection::IInterpreter
    {
    public:
        explicit Instance(ScriptedInterpreter& owner) : m_Owner(owner) {}

        const char* GetName() override { return m_Owner.GetName(); }
        int GetVersion() override { return m_Owner.GetVersion(); }
        ParameterList* GetParameterList() override
        {
            m_Owner.Record("GetParameterList");
            return m_Owner.parameters;
        }
        void Interpret(const Detection::IResultDatabase* database, Records* requirements,
                       Records* information) override
        {
            m_Owner.Record("Interpret");
            if (m_Owner.interpret)
                m_Owner.interpret(database, requirements, information);
        }
        void SaveResults() override { m_Owner.Record("SaveResults"); }
        void QueryInfo(const char* query, char* first, int firstSize, char* second, int secondSize,
                       ETestResult* result, Records requirements, Records information) override
        {
            m_Owner.Record("QueryInfo");
            if (m_Owner.query)
                m_Owner.query(query, first, firstSize, second, secondSize, result, requirements, information);
        }
        bool WriteRecommendedVideoSettings(const Detection::IResultDatabase* database, Records* requirements,
                                           Records* information) override
        {
            m_Owner.Record("WriteRecommendedVideoSettings");
            // Testing the function first makes an empty one answer false; calling it would throw
            // std::bad_function_call.
            return m_Owner.writeVideoSettings && m_Owner.writeVideoSettings(database, requirements, information);
        }

    private:
        ScriptedInterpreter& m_Owner;
    };

    void Record(const char* operation)
    {
        // A descriptor named "A" logs Interpret as "A.Interpret".
        if (m_Journal != nullptr)
            m_Journal->push_back(m_Name + "." + operation);
    }

    unsigned int m_Id;
    std::string m_Name;
    int m_Version;
    std::vector<std::string>* m_Journal;
};
