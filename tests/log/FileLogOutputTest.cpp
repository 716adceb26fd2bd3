/*
 * Writes log lines to a real file in a temporary directory and compares what is then on disk with
 * the expected text. Messages given straight to the output carry a chosen local time, so their
 * whole line is known; messages sent through a Logger carry the current time, so their stamp is
 * checked for form and range only. The file is written in text mode and read back as raw bytes,
 * which is why PlatformRules converts between the two forms.
 */
#include "detectionapi/log/FileLogOutput.h"
#include "detectionapi/log/Logger.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "support/PlatformRules.h"

namespace
{
// Every test gets a directory of its own. The log file in it does not exist until the test opens
// it, so a test starts without leftovers.
class FileLogOutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto unique = std::to_string(std::random_device()());
        m_Directory = (std::filesystem::temp_directory_path() / ("detectionapi-log-" + unique)).string();
        // create_directory returns false for a directory that is already there, so a clash of the
        // random names ends the test instead of mixing its files with others.
        ASSERT_TRUE(std::filesystem::create_directory(m_Directory));
        m_Path = m_Directory + "/detection.log";
    }

    // Runs after the test body has returned, when the outputs local to it have been destroyed.
    // That matters on Windows, where a file still held open may refuse to be deleted.
    void TearDown() override { std::filesystem::remove_all(m_Directory); }

    std::string ReadFile() const
    {
        // Binary mode keeps the line ends as they are on disk. An empty file gives an empty
        // string.
        std::ifstream in(m_Path, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

    // A calendar time whose local time of day is the given one.
    static std::time_t LocalTimeOfDay(int hour, int minute, int second)
    {
        // Years count from 1900 and months from 0, so this is 14 March 2021. The -1 in tm_isdst
        // lets mktime find out whether summer time applies. A time of day that the local zone
        // skips on that date would come back shifted, so new cases need times that exist.
        std::tm tm{};
        tm.tm_year = 2021 - 1900;
        tm.tm_mon = 2;
        tm.tm_mday = 14;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        tm.tm_isdst = -1;
        return std::mktime(&tm);
    }

    std::string m_Directory;
    std::string m_Path;
};
}  // namespace

TEST_F(FileLogOutputTest, WritesOneUnpaddedLinePerMessage)
{
    // The rows show that numbers are not padded (9:5:3), that the level leaves no trace in the
    // line, that an empty source leaves its two dashes side by side, and that percent signs in the
    // text are written as they are.
    const struct
    {
        int hour, minute, second;
        int level;
        const char* source;
        const char* text;
        const char* line;
    } cases[] = {
        {9, 5, 3, 4, "Detection::TestManager", "Loading tests", "[9:5:3] -Detection::TestManager- Loading tests\n"},
        {0, 0, 0, 1, "Detection::Application", "Detection failed!", "[0:0:0] -Detection::Application- Detection failed!\n"},
        {23, 59, 58, 2, "", "no source", "[23:59:58] -- no source\n"},
        {12, 30, 7, 4, "src", "100% %d kept", "[12:30:7] -src- 100% %d kept\n"},
        {10, 11, 12, 4, "src", "", "[10:11:12] -src- \n"},
    };
    std::string expected;
    {
        // The inner scope closes the file before it is read.
        Log::FileLogOutput output(m_Path.c_str(), "w+t");
        for (const auto& c : cases)
        {
            const std::time_t when = LocalTimeOfDay(c.hour, c.minute, c.second);
            output.Write(c.level, c.source, &when, c.text);
            expected += c.line;
        }
    }
    EXPECT_EQ(ReadFile(), PlatformRules::TextOnDisk(expected));
}

TEST_F(FileLogOutputTest, EachLineIsOnDiskBeforeTheOutputCloses)
{
    // The output stays open through both reads, so they see just what each Write has already
    // passed on to the file.
    Log::FileLogOutput output(m_Path.c_str(), "w+t");
    const std::time_t when = LocalTimeOfDay(8, 0, 1);
    output.Write(4, "a", &when, "first");
    EXPECT_EQ(ReadFile(), PlatformRules::TextOnDisk("[8:0:1] -a- first\n"));
    output.Write(4, "b", &when, "second");
    EXPECT_EQ(ReadFile(), PlatformRules::TextOnDisk("[8:0:1] -a- first\n[8:0:1] -b- second\n"));
}

TEST_F(FileLogOutputTest, OpeningTruncatesAnEarlierFile)
{
    {
        std::ofstream earlier(m_Path);
        earlier << "left over from an earlier run\n";
    }
    const std::time_t when = LocalTimeOfDay(1, 2, 3);
    {
        // Opened and closed without a message, so opening alone must have emptied the file.
        Log::FileLogOutput output(m_Path.c_str(), "w+t");
    }
    EXPECT_EQ(ReadFile(), "");
    {
        Log::FileLogOutput output(m_Path.c_str(), "w+t");
        output.Write(4, "s", &when, "fresh");
    }
    EXPECT_EQ(ReadFile(), PlatformRules::TextOnDisk("[1:2:3] -s- fresh\n"));
}

TEST_F(FileLogOutputTest, AFileThatCannotBeOpenedWritesNothing)
{
    // Opening for writing creates a file but no directories, so this open has to fail.
    const std::string missing = m_Directory + "/no/such/dir/detection.log";
    Log::FileLogOutput output(missing.c_str(), "w+t");
    const std::time_t when = LocalTimeOfDay(1, 2, 3);
    output.Write(4, "s", &when, "lost");  // must neither crash nor create anything
    EXPECT_FALSE(std::ifstream(missing).good());

    // The same output must also be harmless when messages reach it by way of a logger.
    Log::Logger logger;
    logger.AddOutput(&output);
    logger.Log("goes nowhere");
    logger.RemoveOutput(&output);
}

TEST_F(FileLogOutputTest, LoggerFormsReachTheFileAsStampedLines)
{
    {
        Log::FileLogOutput output(m_Path.c_str(), "w+t");
        Log::Logger logger;
        logger.AddOutput(&output);
        logger.Log("count %d", 3);
        logger.Log("Detection::InterpreterManager", "%s", "loaded");
        logger.Log(1, "Detection::Application", "%s", "50% done");
        logger.RemoveOutput(&output);
    }
    // The stamp is the current time; check everything but its digits.
    std::istringstream lines(PlatformRules::TextFromDisk(ReadFile()));
    // Each expected text starts at the bracket that closes the stamp. The first message was logged
    // without a source, hence the two dashes.
    const char* expected[] = {"] -- count 3", "] -Detection::InterpreterManager- loaded",
                              "] -Detection::Application- 50% done"};
    std::string line;
    for (const char* tail : expected)
    {
        ASSERT_TRUE(std::getline(lines, line)) << tail;
        int h = -1, m = -1, s = -1, consumed = 0;
        // %n stores how many characters were read and is not counted in the result, so 3 means
        // that all three numbers were found. For "[9:5:3] -- count 3" it stores 6, and the rest of
        // the line from there on starts with the bracket.
        ASSERT_EQ(std::sscanf(line.c_str(), "[%d:%d:%d%n", &h, &m, &s, &consumed), 3) << line;
        // The upper limit of 60 leaves room for a leap second, which std::tm allows.
        EXPECT_TRUE(h >= 0 && h <= 23 && m >= 0 && m <= 59 && s >= 0 && s <= 60) << line;
        EXPECT_EQ(line.substr(static_cast<std::size_t>(consumed)), tail);
    }
    EXPECT_FALSE(std::getline(lines, line)) << "one line per message";
}
