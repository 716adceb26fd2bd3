// Judges the display width, reports that a display is present, and exposes its settings.
#include "FixtureModules.h"
#include "support/KeptRecord.h"

#include "detectionapi/interpretation/InformationBool.h"
#include "detectionapi/interpretation/RequirementInt.h"
#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/resultdatabase/IResultDatabase.h"

#include <deque>
#include <string>

namespace
{
// The parameter list gets the address of this flag, so it has to live at namespace scope and last
// as long as the list that points to it.
bool windowed = false;

// Defined before module because the interpreter table below takes the address of its list. Objects
// in one file are constructed in order of definition and destroyed in reverse, so the list is
// filled before the module exists and outlives it.
struct Settings
{
    Settings()
    {
        list.SetName("display settings");
        list.AddParameterBool(0, "windowed", "run in a window", &windowed, nullptr);
    }
    ParameterList list;
} settings;

// A deque keeps its elements in place when more are appended, so the pointers handed out by
// earlier calls of Interpret stay valid. The records are never removed here: each completed
// interpretation adds one to both deques.
std::deque<KeptRecord<RequirementInt>> widthRecords;
std::deque<KeptRecord<InformationBool>> presenceRecords;

void Interpret(const Detection::IResultDatabase* database, Fixture::Records* requirements,
               Fixture::Records* information)
{
    // The value is read before the record is built, so if GetULong throws, no record is kept and
    // both lists stay as they were. With the 1920 stored by the display test, the record is built
    // from 1024 and 1920.
    widthRecords.emplace_back("display width", 1024, static_cast<int>(database->GetULong("display.width", 0)));
    widthRecords.back().Test();
    requirements->push_back(&widthRecords.back());
    presenceRecords.emplace_back("display present", "a display is attached", true);
    information->push_back(&presenceRecords.back());
}

void Query(const char* query, char* first, int firstSize, char*, int, ETestResult*, Fixture::Records& requirements,
           Fixture::Records& information)
{
    if (std::string(query) == "count")
    {
        // The answer is appended, not written over, so several interpreters can answer into one
        // buffer. With one record in each list it adds "DisplayInterpreter(req=1,inf=1);". Other
        // queries leave the buffer untouched.
        Fixture::AppendText(first, firstSize,
                            "DisplayInterpreter(req=" + std::to_string(requirements.size()) +
                                ",inf=" + std::to_string(information.size()) + ");");
    }
}

// This result is passed on unchanged by WriteRecommendedVideoSettings, which has already traced
// the call by then.
bool WriteVideoSettings()
{
    return false;
}

Fixture::InterpreterModule module("display.intr",
                                  {{11, "DisplayInterpreter", 4, &settings.list, Interpret, Query, WriteVideoSettings}});
}  // namespace

FIXTURE_ENTRY_POINT(module)
