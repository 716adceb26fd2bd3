#pragma once

#include "support/PlatformRules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstddef>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

/// The messages of a log file, each as "-<source>- <text>", after checking that every one of them
/// starts with a time stamp "[h:m:s]" of unpadded numbers. A message text holding line breaks
/// spans several lines of the file; they are joined back with "\n".
inline std::vector<std::string> ReadLogMessages(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.is_open()) << path;
    std::stringstream whole;
    whole << in.rdbuf();
    // The file is written in text mode: its lines end as the platform ends them.
    std::string content = PlatformRules::TextFromDisk(whole.str());
    EXPECT_TRUE(content.empty() || content.back() == '\n') << "the last line is not terminated";
    if (content.empty())
        return {};
    if (content.back() == '\n')
        content.pop_back();

    // "[\s\S]" rather than ".": a line of a message may end in a carriage return.
    static const std::regex stamped(R"(^\[(0|[1-9][0-9]?):(0|[1-9][0-9]?):(0|[1-9][0-9]?)\] (-[\s\S]*?- [\s\S]*)$)");
    std::vector<std::string> messages;
    // Split by hand: an empty last line (a message that ends in a line break) counts.
    for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1)
    {
        end = content.find('\n', start);
        const std::string line = content.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::smatch parts;
        if (std::regex_match(line, parts, stamped))
        {
            EXPECT_LT(std::stoi(parts[1]), 24) << line;
            EXPECT_LT(std::stoi(parts[2]), 60) << line;
            EXPECT_LT(std::stoi(parts[3]), 61) << line;
            messages.push_back(parts[4]);
        }
        else if (!messages.empty())
        {
            messages.back() += "\n" + line;
        }
        else
        {
            ADD_FAILURE() << "the log starts without a time stamp: " << line;
        }
    }
    return messages;
}
