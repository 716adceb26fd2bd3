/*
 * Checks how the result database lists its contents to a logger. Each test stores values, attaches
 * a recording output to a fresh logger, calls OutputToLog and compares the recorded messages with
 * the expected lines, which come sorted by key and, under one key, in stored order.
 */
#include "detectionapi/log/Logger.h"
#include "detectionapi/resultdatabase/internal/ResultDatabase.h"

#include "../log/RecordingOutput.h"

#include <gtest/gtest.h>

#include <string>

using Detection::ResultDatabase;

TEST(ResultDatabaseListing, GoesToTheLogOneLinePerValueAsData)
{
    ResultDatabase db;
    db.SetString("b", "2");
    db.SetString("a", "1");
    db.SetString("a", "1 again");
    // Only the key is a format: "%s" expands to "cpu%load", while the percent signs in the value
    // must reach the log untouched.
    db.SetString("%s", "100% %d %s", "cpu%load");

    Log::Logger logger;
    RecordingOutput output;
    logger.AddOutput(&output);
    db.OutputToLog(&logger);

    const char* lines[] = {"a\t1\n", "a\t1 again\n", "b\t2\n", "cpu%load\t100% %d %s\n"};
    // Must stop the test on a mismatch, since the loop indexes messages by the expected count.
    ASSERT_EQ(output.messages.size(), std::size(lines));
    std::string joined;
    for (std::size_t i = 0; i < std::size(lines); ++i)
    {
        EXPECT_EQ(output.messages[i].level, 4) << i;
        EXPECT_EQ(output.messages[i].source, "") << i;
        EXPECT_EQ(output.messages[i].text, lines[i]) << i;
        joined += output.messages[i].text;
    }
    EXPECT_EQ(joined, db.Output());
}

TEST(ResultDatabaseListing, ALineTooLongForTheLoggerIsDroppedAlone)
{
    ResultDatabase db;
    // "k<TAB>" + value + "\n": 2046 characters of value make a 2049-character line; 2044 make 2047.
    db.SetString("k", std::string(2046, 'v').c_str());
    db.SetString("k", std::string(2044, 'w').c_str());
    db.SetString("m", "after");

    Log::Logger logger;
    RecordingOutput output;
    logger.AddOutput(&output);
    db.OutputToLog(&logger);

    ASSERT_EQ(output.messages.size(), 2u);
    EXPECT_EQ(output.messages[0].text, "k\t" + std::string(2044, 'w') + "\n");
    EXPECT_EQ(output.messages[1].text, "m\tafter\n");
}

TEST(ResultDatabaseListing, EmptyDatabaseLogsNothing)
{
    ResultDatabase db;
    Log::Logger logger;
    RecordingOutput output;
    logger.AddOutput(&output);
    db.OutputToLog(&logger);
    // A null logger is accepted and ignored.
    db.OutputToLog(nullptr);
    EXPECT_TRUE(output.messages.empty());
}
