// Judges the memory against a minimum and a recommended size, reports the operating system,
// exposes its settings, answers queries and writes the video settings.
#include "FixtureModules.h"
#include "support/KeptRecord.h"

#include "detectionapi/interpretation/InformationString.h"
#include "detectionapi/interpretation/MinimumRecommendedRequirementInt.h"
#include "detectionapi/localization/LocalizedString.h"
#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/resultdatabase/IResultDatabase.h"

#include <deque>
#include <string>

namespace
{
int minimumMemory = 256;

struct Settings
{
    Settings()
    {
        list.SetName("system settings");
        list.AddParameterInt(0, "minimum memory", "the least memory, in MB", &minimumMemory, nullptr);
    }
    ParameterList list;
} settings;

// The records stay valid while the module is loaded, as long as the application keeps its lists.
std::deque<KeptRecord<MinimumRecommendedRequirementInt>> memoryRecords;
std::deque<KeptRecord<InformationString>> systemRecords;

void Interpret(const Detection::IResultDatabase* database, Fixture::Records* requirements,
               Fixture::Records* information)
{
    memoryRecords.emplace_back("memory", minimumMemory, 1024, static_cast<int>(database->GetULong("memory.size", 0)));
    memoryRecords.back().Test();
    requirements->push_back(&memoryRecords.back());
    systemRecords.emplace_back("os", database->GetString("os.name", 0));
    information->push_back(&systemRecords.back());
}

// "count" appends what this interpreter received and then alters its own copies of the lists;
// "localized:<key>" answers the localized text of the key.
void Query(const char* query, char* first, int firstSize, char* second, int secondSize, ETestResult* result,
           Fixture::Records& requirements, Fixture::Records& information)
{
    const std::string text = query;
    if (text == "count")
    {
        Fixture::AppendText(first, firstSize,
                            "SystemInterpreter(req=" + std::to_string(requirements.size()) +
                                ",inf=" + std::to_string(information.size()) + ");");
        requirements.push_back(nullptr);
        information.clear();
        *result = TestBelowRecommended;
    }
    else if (text.rfind("localized:", 0) == 0 && second != nullptr && secondSize > 0)
    {
        second[0] = '\0';
        Fixture::AppendText(second, secondSize, GetLocalizedString(text.substr(10).c_str()));
    }
}

bool WriteVideoSettings()
{
    return true;
}

Fixture::InterpreterModule module("system.intr",
                                  {{10, "SystemInterpreter", 3, &settings.list, Interpret, Query, WriteVideoSettings}});
}  // namespace

FIXTURE_ENTRY_POINT(module)
