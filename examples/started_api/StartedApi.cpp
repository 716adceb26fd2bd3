// The shortest way to use the library: one call runs a whole detection with every plug-in found
// below the library, queries ask about single results, and a last call releases everything.
//
// Usage: started_api [log file] [localization file] [tag...]
//   An empty or missing path is not given. Each tag is asked with QueryInfo; the shipped
//   interpreter answers with the description, the value and the verdict of the record so named.
#include "detectionapi/detectionapi.h"

#include <cstdio>
#include <string>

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
}  // namespace

int main(int argc, char** argv)
{
    const char* logFile = argc > 1 ? argv[1] : "";
    const char* localizationFile = argc > 2 ? argv[2] : "";

    ETestResult verdict = TestNotEvaluated;
    try
    {
        StartDetectionAPI(&verdict, logFile, localizationFile);
    }
    catch (const Detection::DetectionFailedException& failure)
    {
        std::fprintf(stderr, "The detection failed:\n%s\n", failure.GetErrorMsg());
        CloseDetectionAPI();
        return 2;
    }
    std::printf("Overall verdict: %s\n", VerdictText(verdict).c_str());

    for (int i = 3; i < argc; ++i)
    {
        char description[512] = "";
        char value[512] = "";
        ETestResult result = TestNotEvaluated;
        QueryInfo(argv[i], description, sizeof description, value, sizeof value, &result);
        std::printf("%s: %s [%s] %s\n", argv[i], value, VerdictText(result).c_str(), description);
    }

    CloseDetectionAPI();
    return verdict == TestFailed ? 1 : 0;
}
