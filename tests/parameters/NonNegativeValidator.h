#pragma once

#include "detectionapi/parameters/Parameter.h"
#include "detectionapi/parameters/ParameterValidator.h"

// Refuses negative integers, as the shipped interpreter's validator does; allows the rest.
class NonNegativeValidator : public ParameterValidator
{
public:
    bool AllowParameterChange(Parameter* parameter, const void* value, unsigned int) override
    {
        return parameter->Type() != ParameterTypeInt || *static_cast<const int*>(value) >= 0;
    }
};
