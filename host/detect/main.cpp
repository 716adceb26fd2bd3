// detect: runs a detection of this machine through a private application of the library and
// reports the records and the overall verdict in the format asked for.
//
// Two places carry the host's policies: Guarded wraps everything that drives the library (what
// escapes it and how it ends the program), and FinishReport writes the finished report (standard
// output or --output). Everything in between builds one report model and formats it.
#include "CommandLine.h"
#include "Compare.h"
#include "FailedRunMetrics.h"
#include "Failure.h"
#include "HtmlFormat.h"
#include "LogFileCheck.h"
#include "Localized.h"
#include "MachineProfile.h"
#include "MachineFormats.h"
#include "ProfileChoice.h"
#include "Progress.h"
#include "ReportModel.h"
#include "ReportOutput.h"
#include "TextFormat.h"
#include "WarningOutput.h"
#include "platform/Console.h"
#include "platform/Environment.h"
#include "platform/SystemText.h"

#include "detectionapi/core/Exception.h"
#include "detectionapi/frontend/Application.h"
#include "detectionapi/frontend/DetectionAPI.h"
#include "detectionapi/frontend/DetectionFailedException.h"
#include "detectionapi/frontend/IApplication.h"
#include "detectionapi/localization/LocalizedString.h"
#include "detectionapi/parameters/Profile.h"
#include "detectionapi/parameters/RegConfigWriter.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace
{
using namespace DetectHost;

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

// A complaint may carry paths and plug-ins' texts (a module that failed to load names itself):
// each of its lines as a terminal may show it.
void Complain(const std::string& message)
{
    std::fflush(stdout);
    const std::string lines = message.empty() ? std::string("\n") : TerminalLines(message);
    std::fprintf(stderr, "detect: %s", lines.c_str());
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
    Detection::IApplication& operator*() const { return *m_application; }

private:
    Detection::IApplication* m_application = nullptr;
};

// The one place the finished report leaves the program.
bool FinishReport(const std::string& text, const Options& options)
{
    if (options.outputFile.empty())
    {
        std::string reason;
        if (WriteStandardOutput(text, &reason))
            return true;
        Complain("cannot write the report: " + reason);
        return false;
    }
    std::string error;
    if (WriteReportFile(options.outputFile, text, error))
        return true;
    Complain(error);
    return false;
}

// Messages beside the report go to standard output with the text report and to standard error
// with a machine-readable one, which must stay alone on its stream.
void Note(std::string& report, const Options& options, const std::string& line)
{
    if (options.format == Format::Text)
        report += "\n" + line + "\n";
    else
        std::fprintf(stderr, "detect: %s\n", line.c_str());
}

// A terminal that takes no escape sequences at all.
bool DumbTerminal()
{
    const char* term = std::getenv("TERM");
    return term != nullptr && std::string(term) == "dumb";
}

bool UseColor(const Options& options)
{
    if (options.color != ColorChoice::Auto)
        return options.color == ColorChoice::Always;
    const char* noColor = std::getenv("NO_COLOR");
    return options.outputFile.empty() && Console::IsTerminal(stdout) && (noColor == nullptr || noColor[0] == '\0') &&
           !DumbTerminal();
}

// The queries' answers; the tags the run did not produce are left in unknown.
std::string AnswerQueries(Detection::IApplication& application, const ReportModel& report,
                          const std::vector<std::string>& queries, std::vector<std::string>& unknown)
{
    // Queries are an operation of the application class, not of its interface.
    auto* concrete = dynamic_cast<Detection::Application*>(&application);
    std::string text;
    for (const std::string& tag : queries)
    {
        bool produced = false;
        for (const auto* rows : {&report.requirements, &report.information})
            for (const RecordRow& row : *rows)
                produced = produced || row.tag == tag;
        if (!produced || concrete == nullptr)
        {
            unknown.push_back(tag);
            continue;
        }
        char description[1024] = "";
        char value[1024] = "";
        ETestResult verdict = TestNotEvaluated;
        concrete->QueryInfo(tag.c_str(), description, sizeof description, value, sizeof value, &verdict);
        text += "\n" + FormatQuery(tag, SystemText::ToUtf8(description), SystemText::ToUtf8(value), verdict);
    }
    return text;
}

std::string UnknownTagMessage(const std::string& tag, const ReportModel& report)
{
    std::vector<std::string> tags;
    for (const auto* rows : {&report.requirements, &report.information})
        for (const RecordRow& row : *rows)
            tags.push_back(row.tag);
    const std::string closest = ClosestMatch(tag, tags);
    return "no record '" + tag + "'; " +
           (closest.empty() ? std::string("--list-tags lists the records of this machine")
                            : "did you mean '" + closest + "'?");
}

// Applies --profile to the readied interpreters' lists; false after reporting what is wrong.
bool ApplyProfile(const Options& options, ParameterList& lists, std::optional<std::string>& profileName,
                  Detection::ProfileOutcome& outcome)
{
    if (options.profile.empty())
        return true;
    std::string error;
    const std::string path = ResolveProfile(options.profile, error);
    if (path.empty())
    {
        Complain(error);
        return false;
    }
    outcome = Detection::ApplyProfileFile(path, lists);
    for (const Detection::ProfileError& problem : outcome.errors)
        Complain(Detection::FormatProfileError(problem));
    if (!outcome.errors.empty())
    {
        Complain("the profile is not applied and nothing is run");
        return false;
    }
    profileName = outcome.name.empty() ? std::filesystem::path(path).filename().string() : outcome.name;
    return true;
}

std::string FormatReport(const ReportModel& report, const Options& options)
{
    switch (options.format)
    {
    case Format::Json:
        return FormatJson(report);
    case Format::Prometheus:
        return FormatPrometheus(report);
    case Format::Html:
        return FormatHtml(report);
    case Format::Csv:
        return FormatCsv(report);
    case Format::Text:
        break;
    }
    TextStyle style;
    style.color = UseColor(options);
    return FormatText(report, style, options.quiet);
}

// Runs an operation that stores settings; what it throws (the interpreter reads back what it
// saved) is told as what failed, and the run ends with 3 after its report.
template <class Operation>
bool Stored(const char* what, Operation operation)
{
    try
    {
        operation();
        return true;
    }
    catch (...)
    {
        // The store's own reason, with its file, where the library's store has one to tell.
        const std::string store = Detection::LastSettingsStoreFailure();
        Complain(std::string("cannot save the ") + what + ": " + CurrentExceptionText() +
                 (store.empty() ? std::string() : "; the settings store " + store));
        return false;
    }
}

// --print-profile --from-this-machine: runs with the thresholds in effect, writes what the
// records measured into the levels they name, and prints the lists as a profile.
int PrintMachineProfile(const Options& options, Detection::IApplication& application, ParameterList& lists,
                        const Detection::ProfileOutcome& applied)
{
    if (options.withScores)
    {
        // The shipped interpreter measures the scores for this run without a level set.
        const Detection::ProfileOutcome scores =
            Detection::ApplyProfileText("[system]\nMeasureScores = true\n", "--with-scores", lists);
        if (!scores.errors.empty())
        {
            Complain("--with-scores: " + scores.errors.front().message);
            return ExitUsage;
        }
    }
    // The Vulkan and Direct3D levels are only known from the deep graphics probe; a user's
    // DETECTIONAPI_GRAPHICS_PROBE=off still keeps it off.
    Environment::SetDefault("DETECTIONAPI_GRAPHICS_PROBE", "deep");
    application.Run();
    const LevelChoice choice = options.levels == "recommended" ? LevelChoice::Recommended : LevelChoice::Minimum;
    std::vector<Information*> records = application.GetRequirementList();
    for (Information* record : application.GetInformationList())
        records.push_back(record);
    const ReportModel report = CollectReport(application, std::nullopt);
    const std::string date = report.time.substr(0, 10);
    std::vector<MeasuredLevel> levels = LevelsOf(MeasuredRecords(records, choice), date, report.host);
    std::vector<std::string> refused;
    ApplyLevels(lists, levels, refused);
    for (const std::string& level : refused)
        Complain("warning: kept the level in effect, not " + level);
    if (options.withScores)
        Detection::ApplyProfileText("[system]\nMeasureScores = false\n", "--with-scores", lists);
    const std::string kind = choice == LevelChoice::Recommended ? "recommended" : "minimum";
    const std::string header =
        "; This machine's measured values as the " + kind + " levels (" + report.host + ", " + date +
        "); the other levels as they were in effect" + (applied.name.empty() ? "" : " (" + applied.name + ")") +
        ".\n; Free space is written 10 %, processor and memory scores 30 %, storage speeds 50 % below what was\n"
        "; measured: they move between runs.\n; Edit it, then: detect --profile FILE\n";
    const std::string profile =
        Detection::WriteProfileText(lists, "Measured on " + report.host, "The " + kind + " levels of " + report.host +
                                                                               " as measured on " + date);
    return FinishReport(header + CommentedProfile(profile, levels), options) ? ExitPassed : ExitDetectionFailed;
}

// reported tells whether the run came as far as writing its report (or trying to).
int Detect(const Options& options, Detection::IApplication& application, bool& reported)
{
    // The library's log output keeps quiet about a file it cannot open: refused here, before
    // anything runs.
    std::string reason;
    if (!options.logFile.empty() && !CanWriteLogFile(options.logFile, reason))
    {
        Complain("cannot open the log file " + options.logFile + ": " + reason);
        return ExitUsage;
    }
    if (!options.outputFile.empty() && !AcceptableReportPath(options.outputFile, reason))
    {
        Complain(reason);
        return ExitUsage;
    }
    if (!options.logFile.empty())
        application.UseDefaultLogOutput(options.logFile.c_str());
    application.LoadTestDLLs();
    application.LoadInterpreterDLLs();

    // Only a host that sets parameters readies the interpreters; the plain run stays as it was.
    std::optional<std::string> profileName;
    Detection::ProfileOutcome outcome;
    if (!options.profile.empty() || options.printProfile)
    {
        ParameterList* lists = application.PrepareInterpreters();
        if (!ApplyProfile(options, *lists, profileName, outcome))
            return ExitUsage;
        if (options.printProfile && options.fromThisMachine)
            return PrintMachineProfile(options, application, *lists, outcome);
        if (options.printProfile)
        {
            const std::string header =
                "; The thresholds in effect, as a profile: detect --profile FILE reads it back.\n";
            return FinishReport(header + Detection::WriteProfileText(*lists, outcome.name, outcome.description),
                                options)
                       ? ExitPassed
                       : ExitDetectionFailed;
        }
    }

    std::optional<ProgressLine> progress;
    if (!options.quiet && Console::IsTerminal(stderr))
    {
        progress.emplace(stderr, !DumbTerminal());
        application.AddTestObserver(&*progress);
    }
    try
    {
        application.Run();
    }
    catch (const Detection::Exception&)
    {
        throw;
    }
    catch (...)
    {
        // A plug-in's own exception, passed on by the library, ends the run; what was measured
        // before it is still in the database, and shown when asked for.
        if (progress)
            progress->Clear();
        if (options.results)
            FinishReport(Localized("ResultsHeading") + "\n" + FormatResults(ResultEntries(application)), options);
        throw;
    }
    if (progress)
        progress->Clear();
    std::fflush(stdout);
    WarnRecordNotes(application.GetRequirementList(), application.GetInformationList());

    const ReportModel report = CollectReport(application, profileName);
    std::string text = options.listTags ? FormatTags(report) : FormatReport(report, options);
    if (options.plugins)
        text += "\n" + Localized("PluginsHeading") + "\n" +
                Indented(TerminalLines(FormatPluginList(SystemText::ToUtf8(application.GetLoadedPluginsInfo()))));
    if (options.results)
        text += "\n" + Localized("ResultsHeading") + "\n" + FormatResults(report.results);
    std::vector<std::string> unknownTags;
    text += AnswerQueries(application, report, options.queries, unknownTags);
    bool stored = true;
    if (options.save)
    {
        stored = Stored("results", [&] { application.Save(); });
        if (stored)
            Note(text, options, Localized("ResultsSaved"));
    }
    if (options.video && stored)
    {
        bool written = false;
        stored = Stored("video settings", [&] { written = application.WriteVideoSettings(); });
        if (stored)
            Note(text, options, Localized(written ? "VideoSettingsWritten" : "NoVideoSettings"));
    }

    reported = true;
    if (!FinishReport(text, options) || !stored)
        return ExitDetectionFailed;
    for (const std::string& tag : unknownTags)
        Complain(UnknownTagMessage(tag, report));
    if (!unknownTags.empty())
        return ExitUsage;
    // A list of tags is not a verdict.
    return options.listTags ? ExitPassed : StatusOf(report.verdict);
}

// The one place where what escapes the library is turned into an exit status.
template <class Work>
int Guarded(Work work)
{
    try
    {
        return work();
    }
    catch (const Detection::Exception& failure)
    {
        // DetectionFailedException from loading and the run; the family's other members can
        // come from the operations that only forward (saving, queries, video settings).
        Complain(Localized("DetectionFailed") + "\n" + UnixLineEnds(SystemText::ToUtf8(failure.GetErrorMsg())));
        return ExitDetectionFailed;
    }
    catch (...)
    {
        // A plug-in's own exception (std::runtime_error, std::bad_alloc, anything), which the
        // library passes on unchanged.
        Complain("detection failed: " + CurrentExceptionText());
        return ExitDetectionFailed;
    }
}

// The localization file: --ini, else the file of --lang, else of the environment's language.
// An --ini file that cannot be read is refused before anything runs, as a --log file is; false
// after saying why.
bool ChooseTexts(const Options& options)
{
    if (!options.iniFile.empty())
    {
        std::string reason;
        if (!CanReadFile(options.iniFile, reason))
        {
            Complain("cannot read the localization file " + options.iniFile + ": " + reason);
            return false;
        }
        SetIniPath(options.iniFile);
        return true;
    }
    SetIniPath(LocalizationFile(options.language.empty() ? EnvironmentLanguage() : LanguageOf(options.language)));
    return true;
}

// --compare: the reports side by side; nothing is run, so no plug-in is needed.
int Compare(const Options& options)
{
    Comparison comparison;
    std::string error;
    if (!LoadComparison(options.compare, comparison, error))
    {
        Complain(error);
        return ExitUsage;
    }
    std::string text;
    switch (options.format)
    {
    case Format::Html:
        text = FormatCompareHtml(comparison);
        break;
    case Format::Json:
        text = FormatCompareJson(comparison);
        break;
    case Format::Csv:
        text = FormatCompareCsv(comparison);
        break;
    case Format::Text:
    case Format::Prometheus:  // refused with the command line
    {
        TextStyle style;
        style.color = UseColor(options);
        text = FormatCompareText(comparison, style);
        break;
    }
    }
    return FinishReport(text, options) ? ExitPassed : ExitDetectionFailed;
}

std::string VersionText()
{
    PrivateApplication application;
    char version[32];
    std::snprintf(version, sizeof version, "%.1f", static_cast<double>(application->Version()));
    return std::string("detect ") + DETECT_VERSION + "\nlibrary " + application->Name() + " " + version + "\n";
}
}  // namespace

int main(int argc, char** argv)
{
    Options options;
    std::string error;
    if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), options, error))
    {
        std::fprintf(stderr, "detect: %s\nRun 'detect --help' for the options.\n", error.c_str());
        return ExitUsage;
    }
    if (options.help)
        return WriteStandardOutput(Usage()) ? ExitPassed : ExitDetectionFailed;
    if (options.version)
        return WriteStandardOutput(VersionText()) ? ExitPassed : ExitDetectionFailed;

    // Before any module is loaded: each is told the scope when it loads.
    if (!options.scope.empty() && !SetSettingsScope(options.scope.c_str()))
    {
        // The name is not echoed: it may hold control characters.
        std::fprintf(stderr, "detect: --scope: not a registry path (key names separated by single backslashes, "
                             "no control characters)\nRun 'detect --help' for the options.\n");
        return ExitUsage;
    }
    Console::UseUtf8Output();
    if (!ChooseTexts(options))
        return ExitUsage;
    if (!options.compare.empty())
        return Compare(options);
    bool reported = false;
    const int status = Guarded([&] {
        WarningOutput warnings;  // outlives the application, which holds it
        PrivateApplication application;
        application->AddLogOutput(&warnings);
        return Detect(options, *application, reported);
    });
    // A host whose detection fails must not keep its last good metrics: the collector's file
    // is replaced by one that says the run failed.
    if (status == ExitDetectionFailed && !reported && options.format == Format::Prometheus)
        FinishReport(FailedRunMetrics(options.outputFile, static_cast<long long>(std::time(nullptr))), options);
    return status;
}
