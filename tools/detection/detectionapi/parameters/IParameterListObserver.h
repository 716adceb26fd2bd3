#pragma once

#include "detectionapi/Export.h"

class ParameterList;

/// Told when a parameter list is destroyed. A list never owns or deletes its observers.
class DETECTIONAPI_EXPORT IParameterListObserver
{
public:
    IParameterListObserver();
    IParameterListObserver(const IParameterListObserver& other);
    IParameterListObserver& operator=(const IParameterListObserver& other);

    /// The list is being destroyed; its parameters still exist during this call.
    virtual void NotifyParameterListDestroyed(ParameterList* list) = 0;

protected:
    // Not virtual: lists hold observers without owning them.
    ~IParameterListObserver();
};
