#pragma once

#include "common/TestDescriptor.h"

#include "detectionapi/pluginmanager/ITestDLL.h"

#include <utility>
#include <vector>

namespace PluginCommon
{
/// The module interface of a test module whose tests are TestDescriptors, handed out in the
/// order given. A module makes it as the static object of its entry point:
///
///     extern "C" DETECTIONAPI_PLUGIN_EXPORT PluginManagerAPI::IPluginDLL* GetPluginManagerAPIInterface()
///     {
///         // Made at the first call after loading, destroyed when the module is freed.
///         static PluginCommon::TestModule module({{7001, "My test", 1, RunMyTest}});
///         return &module;
///     }
class TestModule : public Detection::ITestDLL
{
public:
    explicit TestModule(std::vector<TestDescriptor> descriptors) : m_descriptors(std::move(descriptors)) {}

    unsigned int GetDescriptorCount() override { return static_cast<unsigned int>(m_descriptors.size()); }
    Detection::ITestDescriptor* GetDescriptor(unsigned int index) override
    {
        return index < m_descriptors.size() ? &m_descriptors[index] : nullptr;
    }
    void Initialize() override {}
    void ShutDown() override {}

private:
    // Never resized after construction: the library keeps pointers to the descriptors.
    std::vector<TestDescriptor> m_descriptors;
};
}  // namespace PluginCommon
