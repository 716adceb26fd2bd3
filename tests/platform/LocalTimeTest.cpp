// Local time of the platform layer, under a time zone set for the test. The zone is given in the
// "NAME-N" form, which the C runtimes of both platforms read alike.
#include "detectionapi/platform/LocalTime.h"

#include "support/PlatformRules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace
{
void SetTimeZone(const char* zone)
{
#if defined(_WIN32)
    _putenv_s("TZ", zone);
    _tzset();
#else
    if (zone[0] == '\0')
        unsetenv("TZ");
    else
        setenv("TZ", zone, 1);
    tzset();
#endif
}

class LocalTimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* saved = std::getenv("TZ");
        m_saved = saved != nullptr ? std::optional<std::string>(saved) : std::nullopt;
        SetTimeZone("XYZ-3");  // three hours ahead of UTC, no summer time
    }
    void TearDown() override { SetTimeZone(m_saved ? m_saved->c_str() : ""); }

private:
    std::optional<std::string> m_saved;
};

struct Expected
{
    bool converted;
    int year, month, day, hour, minute, second;
};
}  // namespace

// The C runtime of Windows converts no time before 1970 and none after the year 3000; POSIX
// converts both.
TEST_F(LocalTimeTest, ConvertsInTheZoneAndRefusesWhatThePlatformCannotRepresent)
{
    struct Row
    {
        std::time_t time;
        Expected posix;
        Expected windows;
    };
    const Row rows[] = {
        {0, {true, 1970, 1, 1, 3, 0, 0}, {true, 1970, 1, 1, 3, 0, 0}},
        {1000000000, {true, 2001, 9, 9, 4, 46, 40}, {true, 2001, 9, 9, 4, 46, 40}},
        {21 * 3600 + 59 * 60 + 59, {true, 1970, 1, 2, 0, 59, 59}, {true, 1970, 1, 2, 0, 59, 59}},
        {-1, {true, 1970, 1, 1, 2, 59, 59}, {false, 0, 0, 0, 0, 0, 0}},
        {static_cast<std::time_t>(100000000000LL), {true, 5138, 11, 16, 12, 46, 40}, {false, 0, 0, 0, 0, 0, 0}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(static_cast<long long>(row.time));
        const Expected& expected = PlatformRules::kOnWindows ? row.windows : row.posix;
        std::tm result{};
        result.tm_year = 12345;  // left as it is when the time is refused
        ASSERT_EQ(Platform::LocalTime(row.time, result), expected.converted);
        if (!expected.converted)
        {
            EXPECT_EQ(result.tm_year, 12345);
            continue;
        }
        EXPECT_EQ(result.tm_year + 1900, expected.year);
        EXPECT_EQ(result.tm_mon + 1, expected.month);
        EXPECT_EQ(result.tm_mday, expected.day);
        EXPECT_EQ(result.tm_hour, expected.hour);
        EXPECT_EQ(result.tm_min, expected.minute);
        EXPECT_EQ(result.tm_sec, expected.second);
    }
}
