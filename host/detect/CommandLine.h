#pragma once

#include <optional>
#include <string>
#include <vector>

namespace DetectHost
{
/// What the user asked for on the command line.
struct Options
{
    std::optional<std::string> logFile;  ///< --log FILE
    std::optional<std::string> iniFile;  ///< --ini FILE
    bool results = false;                ///< --results
    bool plugins = false;                ///< --plugins
    std::vector<std::string> queries;    ///< --query TAG, in the order given
    bool save = false;                   ///< --save
    bool video = false;                  ///< --video
    bool help = false;                   ///< --help or -h
};

/// The options of the arguments (without the program name), or the reason they are not
/// understood in error. An option taking a value accepts it as the next argument or after "="
/// ("--log=FILE"); an empty value is refused.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& arguments, std::string& error);

/// The text --help prints.
std::string Usage();
}  // namespace DetectHost
