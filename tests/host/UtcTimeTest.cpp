// The report's time, computed without the C library's time zone handling: it must match what
// gmtime and strftime would write for every second of interest.
#include "UtcTime.h"

#include <gtest/gtest.h>

#include <ctime>

using DetectHost::UtcText;

TEST(UtcTime, KnownInstants)
{
    const struct
    {
        long long seconds;
        const char* text;
    } cases[] = {
        {0, "1970-01-01T00:00:00Z"},
        {-1, "1969-12-31T23:59:59Z"},
        {951782400, "2000-02-29T00:00:00Z"},   // a leap day of a year divisible by 400
        {4107542399, "2100-02-28T23:59:59Z"},  // 2100 has none: March follows
        {4107542400, "2100-03-01T00:00:00Z"},
        {2147483647, "2038-01-19T03:14:07Z"},
        {2147483648, "2038-01-19T03:14:08Z"},
        {253402300799, "9999-12-31T23:59:59Z"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(UtcText(static_cast<std::time_t>(row.seconds)), row.text) << row.seconds;
}

#if !defined(_WIN32)
TEST(UtcTime, AgreesWithTheCLibraryDayByDay)
{
    // From 1600 to 2500 a day and 37 seconds at a time, so the second of the day moves on too.
    for (long long seconds = -11676096000LL; seconds < 16725225600LL; seconds += 86400 + 37)
    {
        const std::time_t time = static_cast<std::time_t>(seconds);
        std::tm utc{};
        ASSERT_NE(gmtime_r(&time, &utc), nullptr);
        char expected[64];
        std::strftime(expected, sizeof expected, "%Y-%m-%dT%H:%M:%SZ", &utc);
        ASSERT_EQ(UtcText(time), expected) << seconds;
    }
}
#endif
