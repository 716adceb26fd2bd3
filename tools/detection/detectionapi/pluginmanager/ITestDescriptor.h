#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/pluginmanager/IPluginDescriptor.h"
#include "detectionapi/pluginmanager/PluginDependency.h"
#include "detectionapi/pluginmanager/PluginID.h"

#include <vector>

namespace Detection
{
class ITest;

/// Describes one test, declares what it depends on, and makes its instances.
class DETECTIONAPI_EXPORT ITestDescriptor : public PluginManagerAPI::IPluginDescriptor
{
public:
    ITestDescriptor();
    ITestDescriptor(const ITestDescriptor& other);
    ITestDescriptor& operator=(const ITestDescriptor& other);
    ~ITestDescriptor() override;

    /// A new test instance for one run, handed back through `ReleaseTest`.
    virtual ITest* CreateTest() = 0;
    /// Takes back an instance made by `CreateTest`.
    virtual void ReleaseTest(ITest* test) = 0;
    /// The last call the library makes on the descriptor; it may destroy itself here.
    void Release() override = 0;
    /// The display name.
    const char* GetName() override = 0;
    /// The test's identity.
    PluginManagerAPI::PluginID GetPluginID() override = 0;
    /// The test's version.
    int GetVersion() override = 0;

    /// The tests this one depends on, in declaration order.
    const std::vector<PluginDependency>& GetPluginDependencies() const;

protected:
    /// Filled by the plug-in's descriptor, normally in its constructor.
    std::vector<PluginDependency> m_PluginDependencies;
};
}  // namespace Detection
