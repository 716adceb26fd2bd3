// A host that drives an application of its own step by step: it chooses the log file, follows
// the tests as they finish, and then reads every record, the verdict, the plug-ins that took
// part, the raw results and the interpreters' settings.
//
// Usage: private_application [log file] [localization file]
//   An empty or missing path is not given.
#include "detectionapi/detectionapi.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// The verdict's display text: its name looked up in the localization file ("TestPassed", ...).
std::string VerdictText(ETestResult verdict)
{
    const char* const name = verdict == TestPassed             ? "TestPassed"
                             : verdict == TestFailed           ? "TestFailed"
                             : verdict == TestBelowRecommended ? "TestBelowRecommended"
                                                               : "TestNotEvaluated";
    return GetLocalizedString(name);
}
class Progress : public Detection::TestManager::TestObserver
{
public:
    void OnTestCompleted(Detection::TestManager* manager) override
    {
        std::printf("  test %d of %d done\n", manager->GetNumTestCompleted(), manager->GetNumTests());
    }
};

void PrintRecords(const char* heading, const std::vector<Information*>& records)
{
    std::printf("%s:\n", heading);
    for (Information* record : records)
    {
        std::printf("  %-32s %-24s %s\n", record->GetDisplayString().c_str(), record->GetValueString().c_str(),
                    VerdictText(record->GetTestResult()).c_str());
    }
}

void PrintSettings(ParameterList* list, int depth)
{
    for (unsigned int i = 0; i < list->GetNumParameters(); ++i)
    {
        Parameter* parameter = list->GetParameter(static_cast<int>(i));
        std::string value;
        parameter->GetDisplayValue(value);
        std::printf("%*s%s = %s\n", 2 * depth, "", parameter->GetDisplayName(), value.c_str());
        if (parameter->Type() == ParameterTypeParameterList)
        {
            ParameterList* nested = nullptr;
            static_cast<ParameterParameterList*>(parameter)->GetValue(nested);
            if (nested != nullptr)
                PrintSettings(nested, depth + 1);
        }
    }
}
}  // namespace

int main(int argc, char** argv)
{
    Detection::IApplication* application = nullptr;
    CreateApplication(&application);
    std::printf("%s %.1f\n", application->Name(), static_cast<double>(application->Version()));

    Progress progress;
    if (argc > 1 && argv[1][0] != '\0')
        application->UseDefaultLogOutput(argv[1]);
    if (argc > 2 && argv[2][0] != '\0')
        SetIniPath(argv[2]);
    application->AddTestObserver(&progress);

    int status = 0;
    try
    {
        application->LoadTestDLLs();
        application->LoadInterpreterDLLs();
        std::printf("Plug-ins:\n%s", application->GetLoadedPluginsInfo().c_str());
        std::printf("Running:\n");
        application->Run();

        PrintRecords("Requirements", application->GetRequirementList());
        PrintRecords("Information", application->GetInformationList());
        std::printf("Results:\n%s", application->Output().c_str());
        std::printf("Settings:\n");
        PrintSettings(application->GetParameterList(), 1);
        const ETestResult verdict = application->GetTestResult();
        std::printf("Overall verdict: %s\n", VerdictText(verdict).c_str());
        status = verdict == TestFailed ? 1 : 0;
    }
    catch (const Detection::DetectionFailedException& failure)
    {
        std::fprintf(stderr, "The detection failed:\n%s\n", failure.GetErrorMsg());
        status = 2;
    }

    // Releasing the application unloads every plug-in; the records it listed go with them.
    ReleaseApplication(&application);
    return status;
}
