#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/parameters/IParameterObserver.h"

/// An observer that a parameter list attaches as a new parameter's first observer. This base
/// allows every change and ignores every notification; validators that check values derive from
/// it and override AllowParameterChange.
class DETECTIONAPI_EXPORT ParameterValidator : public IParameterObserver
{
public:
    ParameterValidator();
    ParameterValidator(const ParameterValidator& other);
    ParameterValidator& operator=(const ParameterValidator& other);

    /// Allows every change.
    bool AllowParameterChange(Parameter* parameter, const void* proposedValue, unsigned int size) override;
    /// Does nothing.
    void NotifyParameterChanged(Parameter* parameter, unsigned int hint) override;
    /// Does nothing.
    void NotifyParameterTranslate(Parameter* parameter, unsigned int hint) override;
};
