#pragma once

#include "detectionapi/Export.h"

namespace Detection
{
/// Base of the objects that descriptors create (tests and interpreters).
class DETECTIONAPI_EXPORT IPluginInstance
{
public:
    virtual ~IPluginInstance();

    /// The instance's name, answered like its descriptor's; the library never asks.
    virtual const char* GetName() = 0;
    /// The instance's version, answered like its descriptor's; the library never asks.
    virtual int GetVersion() = 0;
};
}  // namespace Detection
