#pragma once

#include "detectionapi/parameters/IParameterObserver.h"
#include "detectionapi/parameters/Parameter.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Writes every call it receives, tagged with its own name, into a log shared by several
// observers, so that a test can check the order across observers.
class RecordingObserver : public IParameterObserver
{
public:
    RecordingObserver(std::string name, std::vector<std::string>& log) : m_Name(std::move(name)), m_Log(log) {}

    bool AllowParameterChange(Parameter* parameter, const void* proposedValue, unsigned int size) override
    {
        m_Log.push_back(m_Name + ":allow");
        lastParameter = parameter;
        lastProposedValue = proposedValue;
        lastNumber = size;
        return allow;
    }
    void NotifyParameterChanged(Parameter* parameter, unsigned int hint) override
    {
        m_Log.push_back(m_Name + ":changed");
        lastParameter = parameter;
        lastNumber = hint;
    }
    void NotifyParameterTranslate(Parameter* parameter, unsigned int hint) override
    {
        m_Log.push_back(m_Name + ":translate");
        lastParameter = parameter;
        lastNumber = hint;
    }

    bool allow = true;
    Parameter* lastParameter = nullptr;
    const void* lastProposedValue = nullptr;
    unsigned int lastNumber = 12345;

private:
    std::string m_Name;
    std::vector<std::string>& m_Log;
};

// Parameters are destroyed through DeleteThis(); this owner does that at scope end.
struct DeleteThisDeleter
{
    void operator()(Parameter* parameter) const { parameter->DeleteThis(); }
};
template <class P>
using Owned = std::unique_ptr<P, DeleteThisDeleter>;

template <class P, class... Args>
Owned<P> MakeParameter(Args&&... args)
{
    return Owned<P>(new P(std::forward<Args>(args)...));
}
