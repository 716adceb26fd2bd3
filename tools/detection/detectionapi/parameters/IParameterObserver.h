#pragma once

#include "detectionapi/Export.h"

class Parameter;

/// Watches parameters: may veto a new value and is told about changes. Hosts and plug-in modules
/// implement it; a parameter never owns or deletes its observers.
class DETECTIONAPI_EXPORT IParameterObserver
{
public:
    IParameterObserver();
    IParameterObserver(const IParameterObserver& other);
    IParameterObserver& operator=(const IParameterObserver& other);

    /// Asked before a new value is written to the parameter's variable; false vetoes the change.
    /// The library's parameters always pass 0 as the size.
    virtual bool AllowParameterChange(Parameter* parameter, const void* proposedValue, unsigned int size) = 0;
    /// Something about the parameter may have changed (value, visibility, read-only flag, choices).
    virtual void NotifyParameterChanged(Parameter* parameter, unsigned int hint) = 0;
    /// A new value has just been written to the parameter's variable.
    virtual void NotifyParameterTranslate(Parameter* parameter, unsigned int hint) = 0;

protected:
    // Not virtual: parameters hold observers without owning them, so nothing deletes one through
    // this interface.
    ~IParameterObserver();
};
