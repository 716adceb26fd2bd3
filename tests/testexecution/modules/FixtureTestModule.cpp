// A test module offering two tests, "second" (identity 902, depending on 901) before "first"
// (identity 901), whose instances do nothing. Built with FIXTURE_API_VERSION it reports that
// interface version instead of the library's.
#include "detectionapi/pluginmanager/ITest.h"
#include "detectionapi/pluginmanager/ITestDLL.h"

#include <string>

namespace
{
class Instance : public Detection::ITest
{
public:
    const char* GetName() override { return "instance"; }
    int GetVersion() override { return 1; }
    void Run(Detection::IResultDatabase*) override {}
};

class Descriptor : public Detection::ITestDescriptor
{
public:
    Descriptor(unsigned int id, const char* name, unsigned int dependency) : m_Id(id), m_Name(name)
    {
        if (dependency != 0)
            m_PluginDependencies.emplace_back(dependency, "the first test");
    }

    Detection::ITest* CreateTest() override { return new Instance; }
    void ReleaseTest(Detection::ITest* test) override { delete test; }
    void Release() override {}
    const char* GetName() override { return m_Name.c_str(); }
    PluginManagerAPI::PluginID GetPluginID() override { return m_Id; }
    int GetVersion() override { return 3; }

private:
    unsigned int m_Id;
    std::string m_Name;
};

// FIXTURE_FIRST_ID and FIXTURE_PREFIX give a second build of the module another identity for
// "first" and other names, so that a test can tell which module kept an identity.
#if !defined(FIXTURE_FIRST_ID)
#define FIXTURE_FIRST_ID 901
#endif
#if !defined(FIXTURE_PREFIX)
#define FIXTURE_PREFIX ""
#endif
Descriptor second(902, FIXTURE_PREFIX "second", FIXTURE_FIRST_ID);
Descriptor first(FIXTURE_FIRST_ID, FIXTURE_PREFIX "first", 0);

class Module : public Detection::ITestDLL
{
public:
#if defined(FIXTURE_API_VERSION)
    unsigned int GetAPIVersion() const override { return FIXTURE_API_VERSION; }
#endif
    unsigned int GetDescriptorCount() override { return 2; }
    Detection::ITestDescriptor* GetDescriptor(unsigned int index) override { return index == 0 ? &second : &first; }
    void Initialize() override {}
    void ShutDown() override {}
};

Module module;
}  // namespace

extern "C" DETECTIONAPI_PLUGIN_EXPORT PluginManagerAPI::IPluginDLL* GetPluginManagerAPIInterface()
{
    return &module;
}
