// A test module for the host's report: it stores texts that a line listing cannot carry (a tab,
// a line break, an empty value, several values under one key) and bytes that are not UTF-8.
#include "SystemTestDescriptor.h"

#include "detectionapi/Export.h"
#include "detectionapi/pluginmanager/ITestDLL.h"
#include "detectionapi/resultdatabase/IResultDatabase.h"

namespace
{
void StoreOddTexts(Detection::IResultDatabase* database)
{
    database->SetString("odd.tab", "left\tright");
    database->SetString("odd.lines", "first\nsecond");
    database->SetString("odd.empty", "");
    database->SetString("odd.latin1", "C:\\Users\\J\xFCrgen");  // "Jürgen" in a Western code page
    database->SetULong("odd.several", 3);
    database->SetString("odd.several", "");
    database->SetString("odd.several", "0x10de");
    database->SetString("odd.quote", "say \"hi\"\\");
}

class OddTextsModule : public Detection::ITestDLL
{
public:
    unsigned int GetDescriptorCount() override { return 1; }
    Detection::ITestDescriptor* GetDescriptor(unsigned int index) override
    {
        return index == 0 ? &m_descriptor : nullptr;
    }
    void Initialize() override {}
    void ShutDown() override {}

private:
    SystemTests::SystemTestDescriptor m_descriptor{7999, "Odd texts", 1, StoreOddTexts};
};
}  // namespace

extern "C" DETECTIONAPI_PLUGIN_EXPORT PluginManagerAPI::IPluginDLL* GetPluginManagerAPIInterface()
{
    static OddTextsModule module;
    return &module;
}
