#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/pluginmanager/IPluginDLL.h"
#include "detectionapi/pluginmanager/ITestDescriptor.h"

namespace Detection
{
/// The module interface of a test module. It reports the interface version; the module implements
/// the rest.
class DETECTIONAPI_EXPORT ITestDLL : public PluginManagerAPI::IPluginDLL
{
public:
    ITestDLL();
    ITestDLL(const ITestDLL& other);
    ITestDLL& operator=(const ITestDLL& other);
    ~ITestDLL() override;

    /// 110.
    unsigned int GetAPIVersion() const override;
    /// How many test descriptors the module offers.
    unsigned int GetDescriptorCount() override = 0;
    /// The test descriptor at index; null is allowed and skipped.
    ITestDescriptor* GetDescriptor(unsigned int index) override = 0;
    /// Called once, after the version check.
    void Initialize() override = 0;
    /// Called once, just before the module is freed.
    void ShutDown() override = 0;
};
}  // namespace Detection
