// An interpreter whose requirement needs the echo test to repeat its "level" setting: it asks
// through the module's writeRequests hook, which writes "request.echo" = the level as the host set
// it, and journals what the writer refused. Built without the hook (FIXTURE_NO_EXTENSIONS) it is a
// module of the old kind. Its one record describes itself.
#include "FixtureModules.h"
#include "support/KeptRecord.h"

#include "detectionapi/interpretation/InformationString.h"
#include "detectionapi/interpretation/RecordDescription.h"
#include "detectionapi/interpretation/RequestWriter.h"
#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/pluginmanager/ModuleExtensions.h"
#include "detectionapi/resultdatabase/IResultDatabase.h"

#include <deque>
#include <string>

namespace
{
#if defined(FIXTURE_NO_EXTENSIONS)
const char* const ModuleName = "plain.intr";
const unsigned int Id = 31;
#else
const char* const ModuleName = "asking.intr";
const unsigned int Id = 30;
#endif

std::string level = "low";

struct Settings
{
    Settings()
    {
        list.SetName("echo");
        list.AddParameterString(0, "Level", "what the echo test repeats", &level, nullptr);
    }
    ParameterList list;
} settings;

std::deque<KeptRecord<InformationString>> records;

void Interpret(const Detection::IResultDatabase* database, Fixture::Records*, Fixture::Records* information)
{
    const std::string seen = database->GetString("echo.seen", 0);
    Fixture::Trace(ModuleName, "interprets echo.seen=" + seen);
    records.emplace_back(std::string("Echo ") + ModuleName, seen);
    RecordDescription description;
    description.group = "echo";
    description.note = std::string("asked by ") + ModuleName;
    DescribeRecord(records.back(), description);
    information->push_back(&records.back());
}

Fixture::InterpreterModule module(ModuleName, {{Id, ModuleName, 1, &settings.list, Interpret, nullptr, nullptr}});

#if !defined(FIXTURE_NO_EXTENSIONS)
void WriteRequests(Detection::RequestWriter& writer)
{
    Fixture::Trace(ModuleName, "writeRequests");
    writer.Write("echo", level.c_str());
    for (const char* bad : {"", ".echo", "echo.", "a..b", "../x", "a b", "x/y"})
        if (writer.Write(bad, "refused"))
            Fixture::Trace(ModuleName, std::string("accepted bad name '") + bad + "'");
    if (writer.Write("echo", nullptr))
        Fixture::Trace(ModuleName, "accepted a null value");
}

const DetectionModuleExtensions extensions = {sizeof(DetectionModuleExtensions), WriteRequests, nullptr, nullptr};
#endif
}  // namespace

FIXTURE_ENTRY_POINT(module)

#if !defined(FIXTURE_NO_EXTENSIONS)
extern "C" DETECTIONAPI_PLUGIN_EXPORT const DetectionModuleExtensions* DetectionModuleExtensionsEntry()
{
    return &extensions;
}
#endif
