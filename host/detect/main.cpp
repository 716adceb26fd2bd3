// detect: runs a detection of this machine through a private application of the library and
// prints the records, the overall verdict and whatever else the options ask for.
#include "CommandLine.h"
#include "Failure.h"
#include "LogFileCheck.h"
#include "Report.h"
#include "ReportStream.h"
#include "WarningOutput.h"

#include "detectionapi/frontend/Application.h"
#include "detectionapi/frontend/DetectionAPI.h"
#include "detectionapi/frontend/Exception.h"
#include "detectionapi/frontend/IApplication.h"
#include "detectionapi/frontend/LocalizedString.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
enum ExitStatus
{
    ExitPassed = 0,
    ExitFailed = 1,
    ExitBelowRecommended = 2,
    ExitDetectionFailed = 3,
    ExitUsage = 4
};

ExitStatus StatusOf(ETestResult verdict)
{
    switch (verdict)
    {
    case TestFailed:
        return ExitFailed;
    case TestBelowRecommended:
        return ExitBelowRecommended;
    case TestPassed:
    case TestNotEvaluated:
        break;
    }
    return ExitPassed;
}

void Print(const std::string& text)
{
    DetectHost::WriteReport(text);
}

// The report is complete only when standard output took all of it.
int Finished(int status)
{
    std::string reason;
    if (DetectHost::FinishReport(reason))
        return status;
    std::fprintf(stderr, "detect: cannot write the report: %s\n", reason.c_str());
    return ExitDetectionFailed;
}

// Runs an operation that stores settings; what it throws (the interpreter reads back what it
// saved) ends the run with what failed, after the report so far.
template <typename Operation>
bool Stored(const char* what, Operation operation)
{
    try
    {
        operation();
        return true;
    }
    catch (...)
    {
        std::fflush(stdout);
        std::fprintf(stderr, "detect: cannot save the %s: %s\n", what, DetectHost::CurrentExceptionText().c_str());
        return false;
    }
}

// Hands the application back whichever way the run ends.
class PrivateApplication
{
public:
    PrivateApplication() { CreateApplication(&m_application); }
    ~PrivateApplication() { ReleaseApplication(&m_application); }
    PrivateApplication(const PrivateApplication&) = delete;
    PrivateApplication& operator=(const PrivateApplication&) = delete;

    Detection::IApplication* operator->() const { return m_application; }
    Detection::IApplication* Get() const { return m_application; }

private:
    Detection::IApplication* m_application = nullptr;
};

void AnswerQueries(Detection::IApplication* application, const std::vector<std::string>& queries)
{
    // Queries are an operation of the application class, not of its interface.
    auto* concrete = dynamic_cast<Detection::Application*>(application);
    for (const std::string& tag : queries)
    {
        char description[1024] = "";
        char value[1024] = "";
        ETestResult verdict = TestNotEvaluated;
        if (concrete != nullptr)
            concrete->QueryInfo(tag.c_str(), description, sizeof description, value, sizeof value, &verdict);
        Print("\n" + DetectHost::FormatQuery(tag, description, value, verdict));
    }
}

int Detect(const DetectHost::Options& options)
{
    if (options.iniFile)
    {
        std::error_code error;
        if (!std::filesystem::is_regular_file(*options.iniFile, error))
            std::fprintf(stderr, "detect: warning: no localization file %s; showing the keys\n", options.iniFile->c_str());
        SetIniPath(*options.iniFile);
    }

    // The library's log output keeps quiet about a file it cannot open: refused here, before
    // anything runs.
    std::string reason;
    if (options.logFile && !DetectHost::CanWriteLogFile(*options.logFile, reason))
    {
        std::fprintf(stderr, "detect: cannot open the log file %s: %s\n", options.logFile->c_str(), reason.c_str());
        return ExitUsage;
    }

    DetectHost::WarningOutput warnings;  // outlives the application, which holds it
    PrivateApplication application;
    application->AddLogOutput(&warnings);
    try
    {
        if (options.logFile)
            application->UseDefaultLogOutput(options.logFile->c_str());
        application->LoadTestDLLs();
        application->LoadInterpreterDLLs();
        application->Run();

        const ETestResult verdict = application->GetTestResult();
        char version[32];
        std::snprintf(version, sizeof version, "%.1f", static_cast<double>(application->Version()));
        Print(std::string(application->Name()) + " " + version + "\n\n");
        Print(DetectHost::FormatRecords(application->GetInformationList(), application->GetRequirementList()));
        Print("\n" + DetectHost::FormatOverall(verdict));

        if (options.plugins)
            Print("\n" + GetLocalizedString("PluginsHeading") + "\n" +
                  DetectHost::Indented(DetectHost::UnixLineEnds(application->GetLoadedPluginsInfo())));
        if (options.results)
            Print("\n" + GetLocalizedString("ResultsHeading") + "\n" + application->Output());
        AnswerQueries(application.Get(), options.queries);
        if (options.save)
        {
            if (!Stored("results", [&] { application->Save(); }))
                return ExitDetectionFailed;
            Print("\n" + GetLocalizedString("ResultsSaved") + "\n");
        }
        if (options.video)
        {
            bool written = false;
            if (!Stored("video settings", [&] { written = application->WriteVideoSettings(); }))
                return ExitDetectionFailed;
            Print("\n" + GetLocalizedString(written ? "VideoSettingsWritten" : "NoVideoSettings") + "\n");
        }
        return Finished(StatusOf(verdict));
    }
    catch (const Detection::Exception& failure)
    {
        // DetectionFailedException from the run; the family's other members can come from the
        // operations that only forward (saving, queries, video settings).
        std::fflush(stdout);
        std::fprintf(stderr, "detect: %s\n%s\n", GetLocalizedString("DetectionFailed").c_str(),
                     DetectHost::UnixLineEnds(failure.GetErrorMsg()).c_str());
        return ExitDetectionFailed;
    }
    catch (...)
    {
        // A plug-in's own exception (std::runtime_error, std::bad_alloc, anything), which the
        // library passes on unchanged. What was measured before it stays in the database.
        const std::string what = DetectHost::CurrentExceptionText();
        if (options.results)
            Print("\n" + GetLocalizedString("ResultsHeading") + "\n" + application->Output());
        std::fflush(stdout);
        std::fprintf(stderr, "detect: detection failed: %s\n", what.c_str());
        return ExitDetectionFailed;
    }
}
}  // namespace

int main(int argc, char** argv)
{
    std::string error;
    const std::optional<DetectHost::Options> options =
        DetectHost::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options)
    {
        std::fprintf(stderr, "detect: %s\n\n%s", error.c_str(), DetectHost::Usage().c_str());
        return ExitUsage;
    }
    if (options->help)
    {
        Print(DetectHost::Usage());
        return Finished(ExitPassed);
    }
    return Detect(*options);
}
