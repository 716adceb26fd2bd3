// A test module whose one descriptor's identity is the number in its own file name
// ("plugin_0042.tst" offers identity 42), so that copies of it never collide.
#include "detectionapi/platform/Module.h"
#include "detectionapi/pluginmanager/ITestDLL.h"

#include <string>

namespace
{
// Digits are gathered left to right wherever they stand in the base name: "plugin_0042.tst" gives
// 0, 0, 4, then 42. A name without digits gives 0.
unsigned int NumberInOwnFileName()
{
    const std::string path = Platform::GetOwnModuleFileName();
    // Cutting at the last slash keeps digits in directory names out of the number; with no slash,
    // npos + 1 wraps to 0 and the whole path is kept.
    const std::string name = path.substr(path.rfind('/') + 1);
    unsigned int number = 0;
    for (char c : name)
        if (c >= '0' && c <= '9')
            number = number * 10 + static_cast<unsigned int>(c - '0');
    return number;
}

class Descriptor : public Detection::ITestDescriptor
{
public:
    Detection::ITest* CreateTest() override { return nullptr; }
    void ReleaseTest(Detection::ITest*) override {}
    // Nothing to free: the descriptor is a member of the static module object.
    void Release() override {}
    const char* GetName() override { return "numbered"; }
    PluginManagerAPI::PluginID GetPluginID() override { return m_Id; }
    int GetVersion() override { return 1; }

private:
    unsigned int m_Id = NumberInOwnFileName();
};

class Module : public Detection::ITestDLL
{
public:
    unsigned int GetDescriptorCount() override { return 1; }
    Detection::ITestDescriptor* GetDescriptor(unsigned int) override { return &m_Descriptor; }
    void Initialize() override {}
    void ShutDown() override {}

private:
    Descriptor m_Descriptor;
};

// Built while the library loads, which is when the file name is read; pointers handed out die when
// it is unloaded.
Module module;
}  // namespace

extern "C" DETECTIONAPI_PLUGIN_EXPORT PluginManagerAPI::IPluginDLL* GetPluginManagerAPIInterface()
{
    return &module;
}
