/*
 * Checks what a logger passes on to its outputs, using RecordingOutput to keep every message it is
 * given. A call is formatted first; if the text fits the buffer, the logger stamps the time in a
 * member of its own and then calls the outputs in list order. The recorded time is a pointer to
 * that member, so it may be followed only while the logger lives. The logger does not own its
 * outputs, which the tests keep as local variables.
 */
#include "detectionapi/log/Logger.h"

#include "RecordingOutput.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Declared apart from the definition to carry DETECTIONAPI_PRINTF. Its numbers are the positions
// of the format and of the first variable argument, with the logger counted as 1.
void LogThroughV(Log::Logger& logger, int level, const char* source, const char* format, ...)
    DETECTIONAPI_PRINTF(4, 5);

void LogThroughV(Log::Logger& logger, int level, const char* source, const char* format, ...)
{
    // LogV takes a va_list, which only a function with variable arguments can make. va_end has to
    // follow in the same function.
    va_list args;
    va_start(args, format);
    logger.LogV(level, source, format, args);
    va_end(args);
}
}  // namespace

TEST(Logger, EachFormPassesLevelSourceAndFormattedText)
{
    Log::Logger logger;
    RecordingOutput output;
    logger.AddOutput(&output);

    logger.Log("plain %d", 1);
    logger.Log("Detection::TestManager", "with source %s", "x");
    logger.Log(1, "Detection::Application", "level %u", 1u);
    logger.Log(2, "", "%s", "warning");
    LogThroughV(logger, 7, "host", "through %c", 'v');

    // One row per call above, in the same order. Calls that name no level arrive with 4, and the
    // call without a source arrives with an empty one.
    const struct
    {
        int level;
        const char* source;
        const char* text;
    } expected[] = {
        {4, "", "plain 1"},
        {4, "Detection::TestManager", "with source x"},
        {1, "Detection::Application", "level 1"},
        {2, "", "warning"},
        {7, "host", "through v"},
    };
    // An ASSERT, because the loop below indexes the recorded messages by the number of expected
    // ones.
    ASSERT_EQ(output.messages.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_EQ(output.messages[i].level, expected[i].level) << i;
        EXPECT_EQ(output.messages[i].source, expected[i].source) << i;
        EXPECT_EQ(output.messages[i].text, expected[i].text) << i;
    }
}

TEST(Logger, TextPassedAsDataKeepsItsPercentSigns)
{
    Log::Logger logger;
    RecordingOutput output;
    logger.AddOutput(&output);

    // The text is an argument of "%s", so its percent signs are not read as format directives.
    // Passed as the format itself, it would ask for arguments that are not there.
    logger.Log(4, "", "%s", "100% of %d and %s");
    ASSERT_EQ(output.messages.size(), 1u);
    EXPECT_EQ(output.messages[0].text, "100% of %d and %s");
}

TEST(Logger, MessageOfBufferSizeOrMoreIsDroppedWhole)
{
    const struct
    {
        std::size_t length;
        // The buffer holds 2048 characters with the terminating zero. 2047 therefore just fit,
        // while 2048 are too many, and such a message is dropped instead of being cut.
        bool delivered;
    } cases[] = {{0, true}, {1, true}, {2047, true}, {2048, false}, {5000, false}};

    for (const auto& c : cases)
    {
        // A new logger and output for each row, so the count below is either 0 or 1 and belongs to
        // this row.
        Log::Logger logger;
        RecordingOutput output;
        logger.AddOutput(&output);
        const std::string text(c.length, 'x');
        logger.Log(4, "src", "%s", text.c_str());
        ASSERT_EQ(output.messages.size(), c.delivered ? 1u : 0u) << c.length;
        if (c.delivered)
        {
            EXPECT_EQ(output.messages[0].text, text) << c.length;
        }
    }
}

TEST(Logger, EveryOutputGetsTheAddressOfTheLastMessageTime)
{
    Log::Logger logger;
    RecordingOutput first;
    RecordingOutput second;
    logger.AddOutput(&first);
    logger.AddOutput(&second);

    // Taken before and after the two calls, so the stamp must lie between them whatever the speed
    // of the machine.
    const std::time_t before = std::time(nullptr);
    logger.Log("one");
    logger.Log("two");
    const std::time_t after = std::time(nullptr);

    ASSERT_EQ(first.messages.size(), 2u);
    ASSERT_EQ(second.messages.size(), 2u);
    const std::time_t* stamp = first.messages[0].time;
    ASSERT_NE(stamp, nullptr);
    // One member of the logger, handed to every output for every message.
    EXPECT_EQ(first.messages[1].time, stamp);
    // Both outputs are given the same address, not a copy of the time each. The value read through
    // it belongs to the last message, "two", even when reached through the first one.
    EXPECT_EQ(second.messages[0].time, stamp);
    EXPECT_GE(*stamp, before);
    EXPECT_LE(*stamp, after);
}

TEST(Logger, TimeIsStampedWithoutOutputsButNotForADroppedMessage)
{
    Log::Logger logger;
    RecordingOutput output;
    logger.AddOutput(&output);
    logger.Log("capture the stamp");
    // Writing through the pointer is allowed because the logger it leads into is not a const
    // object.
    ASSERT_EQ(output.messages.size(), 1u);
    // The stamp is the logger's own member; reset it through the address to see who writes it.
    std::time_t* stamp = const_cast<std::time_t*>(output.messages[0].time);
    // The output goes, but the pointer stays usable, since it leads into the logger and not into
    // the output.
    logger.RemoveOutput(&output);

    *stamp = 0;
    // 2048 characters are one more than fit, so this message is dropped.
    logger.Log(4, "", "%s", std::string(2048, 'x').c_str());
    EXPECT_EQ(*stamp, 0) << "a dropped message keeps the old time";

    logger.Log("no outputs");
    // The second may change between the call and this check, hence the tolerance of one.
    EXPECT_GE(*stamp, std::time(nullptr) - 1) << "a message without outputs still stamps the time";
    EXPECT_EQ(output.messages.size(), 1u);
}

// Each row starts from a, b, c, applies one change and logs one message. Adding an output that is
// already there neither repeats nor moves it, and removing one that is not in the list, or null,
// changes nothing. Only removing and adding again moves an output to the end.
TEST(LoggerOutputs, AreCalledInListOrderAndHeldOnce)
{
    // All outputs write their names to this one journal, so the order of the names is the order of
    // the calls.
    std::vector<std::string> journal;
    RecordingOutput a("a", &journal);
    RecordingOutput b("b", &journal);
    RecordingOutput c("c", &journal);
    RecordingOutput stranger("stranger", &journal);

    const struct
    {
        const char* what;
        std::function<void(Log::Logger&)> change;
        std::vector<std::string> called;
    } cases[] = {
        {"added order", [](Log::Logger&) {}, {"a", "b", "c"}},
        {"added twice", [&](Log::Logger& l) { l.AddOutput(&a); l.AddOutput(&b); }, {"a", "b", "c"}},
        {"remove stranger", [&](Log::Logger& l) { l.RemoveOutput(&stranger); }, {"a", "b", "c"}},
        {"remove null", [&](Log::Logger& l) { l.RemoveOutput(nullptr); }, {"a", "b", "c"}},
        {"remove last", [&](Log::Logger& l) { l.RemoveOutput(&c); }, {"a", "b"}},
        {"remove first", [&](Log::Logger& l) { l.RemoveOutput(&a); }, {"b", "c"}},
        {"remove middle", [&](Log::Logger& l) { l.RemoveOutput(&b); }, {"a", "c"}},
        {"remove twice", [&](Log::Logger& l) { l.RemoveOutput(&b); l.RemoveOutput(&b); }, {"a", "c"}},
        {"remove then re-add goes last", [&](Log::Logger& l) { l.RemoveOutput(&a); l.AddOutput(&a); },
         {"b", "c", "a"}},
    };
    for (const auto& row : cases)
    {
        Log::Logger logger;
        logger.AddOutput(&a);
        logger.AddOutput(&b);
        logger.AddOutput(&c);
        row.change(logger);
        // The journal is shared by all rows, so the names from the row before have to go first.
        journal.clear();
        logger.Log("message");
        EXPECT_EQ(journal, row.called) << row.what;
    }
}

TEST(LoggerOutputs, OutliveTheLogger)
{
    // Declared outside the inner scope, so that it lives longer than the logger.
    RecordingOutput output;
    {
        Log::Logger logger;
        logger.AddOutput(&output);
        logger.Log("before the end");
    }
    // Still a live object: the logger destroyed none of its outputs.
    output.Write(4, "", nullptr, "after");
    // One message came through the logger and one directly. The time pointer of the first led into
    // the logger, so it must no longer be followed here.
    EXPECT_EQ(output.messages.size(), 2u);
}
