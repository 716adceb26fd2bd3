#include "CommandLine.h"

namespace DetectHost
{
std::optional<Options> ParseCommandLine(const std::vector<std::string>& arguments, std::string& error)
{
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        std::string name = arguments[i];
        std::optional<std::string> inlineValue;
        if (const std::size_t equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos)
        {
            inlineValue = name.substr(equals + 1);
            name.erase(equals);
        }
        const auto value = [&]() -> std::optional<std::string> {
            if (inlineValue)
                return inlineValue->empty() ? std::nullopt : inlineValue;
            if (i + 1 >= arguments.size() || arguments[i + 1].empty())
                return std::nullopt;
            return arguments[++i];
        };
        const auto flag = [&](bool& target) {
            if (inlineValue)
            {
                error = "option " + name + " takes no value";
                return false;
            }
            target = true;
            return true;
        };

        if (name == "--log" || name == "--ini" || name == "--query")
        {
            const std::optional<std::string> given = value();
            if (!given)
            {
                error = "option " + name + " needs a value";
                return std::nullopt;
            }
            if (name == "--log")
                options.logFile = given;
            else if (name == "--ini")
                options.iniFile = given;
            else
                options.queries.push_back(*given);
        }
        else if (name == "--results" || name == "--plugins" || name == "--save" || name == "--video"
                 || name == "--help" || name == "-h")
        {
            bool& target = name == "--results"   ? options.results
                           : name == "--plugins" ? options.plugins
                           : name == "--save"    ? options.save
                           : name == "--video"   ? options.video
                                                 : options.help;
            if (!flag(target))
                return std::nullopt;
        }
        else
        {
            error = "unknown argument " + arguments[i];
            return std::nullopt;
        }
    }
    return options;
}

std::string Usage()
{
    return "Usage: detect [options]\n"
           "Runs a detection of this machine with the shipped plug-ins and prints what was found\n"
           "and whether it meets the requirements.\n"
           "\n"
           "Options:\n"
           "  --log FILE     write the library's log to FILE\n"
           "  --ini FILE     take display texts from FILE (default: interpreter_local.ini in\n"
           "                 share/detectionapi/ of this installation)\n"
           "  --results      also print the raw result listing (key, tab, value)\n"
           "  --plugins      also print the loaded plug-ins\n"
           "  --query TAG    also print the description, value and verdict of the record TAG\n"
           "                 (may be given more than once)\n"
           "  --save         save the results (the interpreters decide where)\n"
           "  --video        write the recommended video settings\n"
           "  -h, --help     print this text and exit\n"
           "\n"
           "Exit status: 0 passed, 1 failed, 2 below recommended, 3 detection failed,\n"
           "4 command line not understood.\n";
}
}  // namespace DetectHost
