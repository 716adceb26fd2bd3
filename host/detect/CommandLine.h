#pragma once

#include <string>
#include <vector>

namespace DetectHost
{
/// The report's format.
enum class Format
{
    Text,
    Json,
    Prometheus,
    Html,
    Csv
};

/// When the text report is coloured.
enum class ColorChoice
{
    Auto,  ///< on a terminal, unless NO_COLOR is set and not empty or TERM is "dumb"
    Always,
    Never
};

/// What the user asked for on the command line. An empty text means not given.
struct Options
{
    std::string logFile;                    ///< --log FILE
    std::string iniFile;                    ///< --ini FILE
    std::string language;                   ///< --lang en|de
    std::string profile;                    ///< --profile NAME|FILE
    std::string scope;                      ///< --scope NAME
    bool printProfile = false;              ///< --print-profile
    bool fromThisMachine = false;           ///< --from-this-machine (with --print-profile)
    std::string levels;                     ///< --as minimum|recommended; empty: minimum
    bool withScores = false;                ///< --with-scores (with --from-this-machine)
    Format format = Format::Text;           ///< --format, --json
    std::string outputFile;                 ///< --output FILE
    ColorChoice color = ColorChoice::Auto;  ///< --color
    bool quiet = false;                     ///< --quiet
    bool results = false;                   ///< --results
    bool plugins = false;                   ///< --plugins
    bool listTags = false;                  ///< --list-tags
    std::vector<std::string> queries;       ///< --query TAG, in the order given
    bool save = false;                      ///< --save
    bool video = false;                     ///< --video
    std::vector<std::string> compare;       ///< --compare REPORT.json..., in the order given; empty without it
    bool help = false;                      ///< --help, -h
    bool version = false;                   ///< --version
};

/// The options of the arguments (without the program name). Returns false with the reason in
/// error, a sentence for "detect: <error>", when they are not understood or do not go together.
/// Long options take their value as the next argument or after "=".
bool ParseCommandLine(const std::vector<std::string>& arguments, Options& options, std::string& error);

/// The text --help prints: every option with its default, and the exit codes.
std::string Usage();
}  // namespace DetectHost
