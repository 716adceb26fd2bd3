#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/pluginmanager/IPluginInstance.h"

namespace Detection
{
class IResultDatabase;

/// One test instance, made for one run by its descriptor.
class DETECTIONAPI_EXPORT ITest : public IPluginInstance
{
public:
    ITest();
    ITest(const ITest& other);
    ITest& operator=(const ITest& other);
    ~ITest() override;

    /// Measures and stores the results in database.
    virtual void Run(IResultDatabase* database) = 0;
};
}  // namespace Detection
