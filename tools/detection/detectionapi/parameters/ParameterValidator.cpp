/*
 * Gives validators neutral answers, so that a derived class overrides just the calls it cares
 * about and the others neither veto nor react.
 */
#include "detectionapi/parameters/ParameterValidator.h"

ParameterValidator::ParameterValidator() = default;
ParameterValidator::ParameterValidator(const ParameterValidator&) = default;
ParameterValidator& ParameterValidator::operator=(const ParameterValidator&) = default;

bool ParameterValidator::AllowParameterChange(Parameter*, const void*, unsigned int)
{
    return true;
}

void ParameterValidator::NotifyParameterChanged(Parameter*, unsigned int)
{
}

void ParameterValidator::NotifyParameterTranslate(Parameter*, unsigned int)
{
}
