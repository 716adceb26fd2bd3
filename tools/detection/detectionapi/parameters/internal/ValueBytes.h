#pragma once

#include "detectionapi/parameters/Parameter.h"

#include <cstring>

// Untyped reads and writes hand values through caller buffers that need not be aligned for the
// value type, so values are copied byte-wise.
namespace ParametersInternal
{
template <class T>
void CopyOut(void* buffer, const T& value)
{
    std::memcpy(buffer, &value, sizeof value);
}

template <class T>
T CopyIn(const void* buffer)
{
    T value;
    std::memcpy(&value, buffer, sizeof value);
    return value;
}

// The value copy of the parameters whose value is one plain T. The source is read through its
// untyped read: the type tag alone fixes that layout, so a source of another class reporting
// the same tag copies correctly too.
template <class T, class P>
void CopyValueOfSameType(P& target, const Parameter& source)
{
    if (source.Type() != target.Type())
        return;
    T value{};
    source.GetValue(&value, sizeof value);
    target.SetValue(value);
}
}
