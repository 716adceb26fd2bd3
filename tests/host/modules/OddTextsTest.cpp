// A test module for the host's report: it stores texts that a line listing cannot carry (a tab,
// a line break, an empty value, several values under one key) and bytes that are not UTF-8.
#include "common/TestModule.h"

#include "detectionapi/Export.h"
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
}  // namespace

extern "C" DETECTIONAPI_PLUGIN_EXPORT PluginManagerAPI::IPluginDLL* GetPluginManagerAPIInterface()
{
    static PluginCommon::TestModule module({{7999, "Odd texts", 1, StoreOddTexts}});
    return &module;
}
