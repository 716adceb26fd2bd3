/*
 * Turns the arguments into an Options value, or into one sentence saying why they are refused.
 * CLI11 writes most fields directly through references, while the format, the colour and the
 * --compare flag land in the parser's own members until Finish converts or checks them.
 * CheckCombinations then refuses options that contradict each other; it reads options.format and
 * options.compare, so it has to follow Finish. An empty argument list skips the parser. The help
 * text comes from the same definitions that do the parsing.
 */
#include "CommandLine.h"

#include <CLI/App.hpp>
#include <CLI/Config.hpp>
#include <CLI/Formatter.hpp>

#include <algorithm>
#include <map>

namespace DetectHost
{
namespace
{
const char* const ExitCodes =
    "Exit status:\n"
    "  0  passed (also when no requirement could be judged: see the verdict)\n"
    "  1  failed\n"
    "  2  below recommended\n"
    "  3  the detection failed, a save failed, or the report could not be written\n"
    "  4  the command line or the profile is not understood, the --log file cannot be written or\n"
    "     the --ini file read (nothing is run), a --query names no record of the run, or a file\n"
    "     of --compare is not a report this detect reads\n"
    "  --list-tags, --print-profile and --compare exit 0 when they have written their answer.\n";

// The parser and the options it fills; the same definitions serve parsing and --help.
class Parser
{
public:
    // Each definition binds a reference, into options or to a member of this object, and parse
    // writes through it. The options must therefore live as long as the parser is used.
    explicit Parser(Options& options)
        : m_app("Runs a detection of this machine with the shipped plug-ins and tells\n"
                "whether it meets the requirements.",
                "detect")
    {
        // A flag takes no value: "--save=yes" is an error, not a yes.
        m_app.option_defaults()->disable_flag_override();
        // CLI11 copies the defaults into an option when it is added, so the line above has to stay
        // ahead of the add_flag calls. Meeting --help makes parse throw CallForHelp, which
        // ParseCommandLine catches.
        m_app.set_help_flag("-h,--help", "Print this text and exit");
        // An ordinary flag, not CLI11's own version flag: parse goes on to the end, so an unknown
        // option beside --version is still an error.
        m_app.add_flag("--version", options.version, "Print the versions of detect and of the library and exit");
        m_app
            .add_option("--profile", options.profile,
                        "Judge against the requirement profile NAME (a shipped one: desktop-app,\n"
                        "ci-runner, game-2027, os-upgrade) or the profile file FILE\n"
                        "(default: none, the thresholds in effect)")
            ->type_name("NAME|FILE");
        m_app.add_flag("--print-profile", options.printProfile,
                       "Print the thresholds in effect (after --profile) as a profile and exit");
        m_app.add_flag("--from-this-machine", options.fromThisMachine,
                       "With --print-profile: run, and print a profile whose levels are\nwhat this machine measured "
                       "(free space and scores with a margin)");
        // The text stays empty when --as is not given, although minimum is the default.
        // CheckCombinations needs that difference to refuse --as without --from-this-machine.
        m_app
            .add_option("--as", options.levels,
                        "With --from-this-machine: the levels the measured values fill,\nminimum or recommended "
                        "(default: minimum)")
            ->type_name("LEVELS")
            ->check(CLI::IsMember({"minimum", "recommended"}));
        m_app.add_flag("--with-scores", options.withScores,
                       "With --from-this-machine: also measure the capability scores\n(some seconds) and fill their levels");
        // Kept as a word that stays empty when the option is absent, so that Finish can tell
        // "--json" alone from "--json --format text". The words listed here must match the keys of
        // the map in Finish.
        m_app.add_option("--format", m_format, "Report format: text, json, prometheus, html or csv (default: text)")
            ->type_name("FORMAT")
            ->check(CLI::IsMember({"text", "json", "prometheus", "html", "csv"}));
        m_app.add_flag("--json", m_json, "The same as --format json");
        m_app
            .add_option("--output", options.outputFile,
                        "Write the report to FILE, replaced at once when complete\n(default: standard output)")
            ->type_name("FILE");
        m_app
            .add_option("--color", m_color,
                        "Colour the text report: auto (on a terminal, unless NO_COLOR\nis set or TERM=dumb), always, "
                        "never (default: auto)")
            ->type_name("WHEN")
            ->check(CLI::IsMember({"auto", "always", "never"}));
        m_app.add_flag("-q,--quiet", options.quiet, "Print only the verdict line (text format)");
        m_app
            .add_option("--lang", options.language,
                        "Language of the texts: en or de (default: from LC_ALL,\nLC_MESSAGES, LANG; on Windows the "
                        "user's language)")
            ->type_name("LANG")
            ->check(CLI::IsMember({"en", "de"}));
        m_app
            .add_option("--ini", options.iniFile,
                        "Take the display texts from FILE (default: interpreter_local.ini\nin share/detectionapi/ of "
                        "this installation, or its German form)")
            ->type_name("FILE");
        m_app
            .add_option("--scope", options.scope,
                        "Keep the settings (--save, --video, the saved thresholds) below\nHKEY_CURRENT_USER\\NAME, "
                        "a program's own place (default:\nSoftware\\detectionapi, shared by every program)")
            ->type_name("NAME");
        m_app.add_option("--log", options.logFile, "Write the library's log to FILE (default: no log)")
            ->type_name("FILE");
        m_app.add_flag("--results", options.results, "Also print the raw result listing (text format)");
        m_app.add_flag("--plugins", options.plugins, "Also print the loaded plug-ins (text format)");
        // An option bound to a vector would otherwise go on taking the words after its value. With
        // allow_extra_args(false), "--query A B" gives the query A and leaves B to the REPORT.json
        // words, which Finish refuses without --compare.
        m_app
            .add_option(
                "--query", options.queries,
                "Also print the description, value and verdict of the record TAG;\nmay be repeated (text format)")
            ->type_name("TAG")
            ->allow_extra_args(false);
        m_app.add_flag("--list-tags", options.listTags, "Print every record's tag with its display name (text format)");
        m_app.add_flag("--save", options.save, "Save the results and the thresholds as your settings");
        m_app.add_flag("--video", options.video, "Write the recommended video settings");
        // Takes no value itself: the positional option below collects the reports, wherever they
        // stand. A stray word lands there too, so Finish needs m_compare to tell the two cases
        // apart.
        m_app.add_flag("--compare", m_compare,
                       "Show the JSON reports REPORT.json... (before or after the other\noptions) side by "
                       "side, a column each, in the format of\n--format (text, html, json or csv); runs no detection");
        // The reports of --compare; only there may a word stand without an option.
        m_app.add_option("REPORT.json", options.compare, "The JSON reports --compare shows")->type_name("");
        m_app.footer(ExitCodes);
        m_app.get_formatter()->column_width(26);
    }

    CLI::App& App() { return m_app; }

    // The choices the parser keeps as words, turned into the options' values.
    bool Finish(Options& options, std::string& error)
    {
        // CLI11 accepts a free word as a report, so the refusal is made here: "detect foo" gives
        // "The following argument was not expected: foo". Past this check a non-empty
        // options.compare means that --compare was given, which CheckCombinations relies on.
        if (!m_compare && !options.compare.empty())
        {
            // As the parser says it of any word it does not expect.
            error = std::string("The following argument") + (options.compare.size() == 1 ? " was" : "s were") +
                    " not expected:";
            for (const std::string& word : options.compare)
                error += " " + word;
            return false;
        }
        if (m_compare && options.compare.empty())
        {
            error = "--compare needs the JSON reports to show, as REPORT.json...";
            return false;
        }
        // "--json --format json" passes, as both name one format; "--json --format text" is
        // refused even though text is the default.
        if (m_json && !m_format.empty() && m_format != "json")
        {
            error = "--json and --format " + m_format + " ask for two formats; give one";
            return false;
        }
        const std::map<std::string, Format> formats = {
            {"text", Format::Text}, {"json", Format::Json}, {"prometheus", Format::Prometheus}, {"html", Format::Html},
            {"csv", Format::Csv}};
        // at() throws for an unknown key, but IsMember has already limited m_format to the words
        // in the map.
        options.format = m_json ? Format::Json : m_format.empty() ? Format::Text : formats.at(m_format);
        options.color = m_color == "always"  ? ColorChoice::Always
                        : m_color == "never" ? ColorChoice::Never
                                             : ColorChoice::Auto;
        // In Options an empty text means not given, so an empty value would otherwise pass for a
        // missing option. The count tells them apart: it is 1 for --log with an empty value, which
        // is an error, and 0 without --log. The names must be spelled as defined above, since
        // count throws for an option it does not know.
        const std::pair<const char*, const std::string*> valued[] = {{"--log", &options.logFile},
                                                                     {"--ini", &options.iniFile},
                                                                     {"--profile", &options.profile},
                                                                     {"--output", &options.outputFile}};
        for (const auto& option : valued)
        {
            if (m_app.count(option.first) > 0 && option.second->empty())
            {
                error = std::string(option.first) + " needs a value";
                return false;
            }
        }
        if (std::any_of(options.queries.begin(), options.queries.end(),
                        [](const std::string& tag) { return tag.empty(); }))
        {
            error = "--query needs a value";
            return false;
        }
        return true;
    }

private:
    CLI::App m_app;
    std::string m_format;
    bool m_json = false;
    bool m_compare = false;
    std::string m_color = "auto";
};

// Fills the error texts of CheckCombinations, as in "not a JSON report". Text shares the last
// return with Prometheus, but the callers ask only when the format is not Text.
const char* FormatName(Format format)
{
    switch (format)
    {
    case Format::Json:
        return "JSON";
    case Format::Html:
        return "HTML";
    case Format::Csv:
        return "CSV";
    case Format::Prometheus:
    case Format::Text:
        break;
    }
    return "metrics";
}

// --compare reads reports and runs nothing: the options of a detection do not go with it.
bool CheckCompare(const Options& options, std::string& error)
{
    // Each entry pairs whether an option was given with its name. The first true entry is
    // reported, so the table's order decides which of several is named. --output, --lang, --ini
    // and --color are not listed and pass.
    const std::pair<bool, const char*> detectionOnly[] = {{!options.profile.empty(), "--profile"},
                                                          {options.printProfile, "--print-profile"},
                                                          {!options.logFile.empty(), "--log"},
                                                          {options.results, "--results"},
                                                          {options.plugins, "--plugins"},
                                                          {!options.queries.empty(), "--query"},
                                                          {options.listTags, "--list-tags"},
                                                          {options.quiet, "--quiet"},
                                                          {options.save, "--save"},
                                                          {options.video, "--video"}};
    for (const auto& option : detectionOnly)
    {
        if (option.first)
        {
            error = std::string(option.second) + " does not go with --compare, which reads reports and runs no detection";
            return false;
        }
    }
    if (options.format == Format::Prometheus)
    {
        error = "--compare shows reports as text, html, json or csv, not as metrics";
        return false;
    }
    return true;
}

// Options that decide something about each other: refused before anything runs.
bool CheckCombinations(const Options& options, std::string& error)
{
    if (!options.compare.empty())
        return CheckCompare(options, error);
    if (options.save && !options.profile.empty())
    {
        error = "--save with --profile would store the profile's thresholds as your own settings; "
                "save without --profile";
        return false;
    }
    // The checks form a chain: --as and --with-scores need --from-this-machine, which in turn
    // needs --print-profile. "--as minimum" alone stops here; with --from-this-machine added, it
    // stops at the next check.
    const std::pair<bool, const char*> needMachine[] = {{!options.levels.empty(), "--as"},
                                                        {options.withScores, "--with-scores"}};
    for (const auto& option : needMachine)
    {
        if (option.first && !options.fromThisMachine)
        {
            error = std::string(option.second) + " goes with --from-this-machine only";
            return false;
        }
    }
    if (options.fromThisMachine && !options.printProfile)
    {
        error = "--from-this-machine goes with --print-profile: detect --print-profile --from-this-machine";
        return false;
    }
    if (options.fromThisMachine && options.save)
    {
        error = "--save with --from-this-machine would store the measured levels as your own settings; "
                "print the profile, then apply it with --profile";
        return false;
    }
    // --json arrives here as Format::Json, so it is refused like --format json. An explicit
    // "--format text" passes, since it looks the same as the default.
    if (options.printProfile && options.format != Format::Text)
    {
        error = std::string("--print-profile prints a profile, not a ") + FormatName(options.format) +
                " report; leave out --format";
        return false;
    }
    if (options.format != Format::Text)
    {
        // The first option given is the one named: "--format csv --quiet" says that --quiet goes
        // with the text format only and that the CSV report holds every result.
        const std::pair<bool, const char*> textOnly[] = {{options.results, "--results"},
                                                         {options.plugins, "--plugins"},
                                                         {!options.queries.empty(), "--query"},
                                                         {options.listTags, "--list-tags"},
                                                         {options.quiet, "--quiet"}};
        for (const auto& option : textOnly)
        {
            if (option.first)
            {
                error = std::string(option.second) + " goes with the text format only; the " +
                        FormatName(options.format) + " report holds every result";
                return false;
            }
        }
    }
    return true;
}
}  // namespace

bool ParseCommandLine(const std::vector<std::string>& arguments, Options& options, std::string& error)
{
    // The default run has nothing to parse: the defaults stand, and building the parser for two
    // dozen options would be a good part of that run's own work.
    if (arguments.empty())
        return CheckCombinations(options, error);
    // Parsing writes straight into the caller's options, so after a false return they may be
    // partly filled.
    Parser parser(options);
    // CLI11 reads the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try
    {
        parser.App().parse(reversed);
    }
    catch (const CLI::CallForHelp&)
    {
        // CallForHelp derives from ParseError, so its handler has to come first, or a request for
        // help would be reported as a failure. Finish has not run, so the format and colour are
        // still as the caller passed them.
        options.help = true;
        return true;
    }
    catch (const CLI::ParseError& failure)
    {
        error = failure.what();
        return false;
    }
    // Parse errors are dealt with by now, but the conversions and the combination checks are
    // skipped.
    if (options.version || options.help)
        return true;
    // Finish has to run first because it sets options.format, which the combination checks read;
    // when it fails, its error stands and no further check runs.
    return parser.Finish(options, error) && CheckCombinations(options, error);
}

std::string Usage()
{
    // The definitions need an Options to bind to, though nothing is parsed into it.
    Options ignored;
    Parser parser(ignored);
    return parser.App().help();
}
}  // namespace DetectHost
