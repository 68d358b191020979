/*
 * Checks conversion between date text and seconds since 1970 in both directions. The conversions
 * depend on the local time zone, so each fixture sets TZ before its tests: one to UTC, where the
 * expected stamps are plain UTC, the other to a zone with daylight saving. TZ belongs to the whole
 * process and stays set afterwards, so a test that depends on the zone must use one of the
 * fixtures.
 */
#include "common/VyDateUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace
{
constexpr std::int64_t k20240507 = 1715040000;      // 2024-05-07 00:00 UTC
// 13 * 3600 + 45 * 60 = 49500 seconds after midnight.
constexpr std::int64_t k20240507_1345 = 1715089500; // 2024-05-07 13:45 UTC

// tzset makes the C library read TZ again; not all of its time functions do that by themselves.
void UseTimeZone(const char* zone)
{
    ::setenv("TZ", zone, 1);
    ::tzset();
}

class VyDateUtilsUtcTest : public ::testing::Test
{
protected:
    void SetUp() override { UseTimeZone("UTC0"); }
};

class VyDateUtilsDstTest : public ::testing::Test
{
protected:
    // A POSIX rule with no need of the zone database: UTC+1 in winter (the sign is reversed),
    // summer time from the last Sunday of March at 02:00 to the last Sunday of October at 03:00.
    void SetUp() override { UseTimeZone("CET-1CEST,M3.5.0,M10.5.0/3"); }
};
} // namespace

TEST_F(VyDateUtilsUtcTest, ServerDateTimeReadsBothPatterns)
{
    const struct
    {
        const char* text;
        std::int64_t expected;
    } rows[] = {
        {"2024-05-07 13:45:00", k20240507_1345},
        {"2024-05-07 13:45", k20240507_1345},
        {"2024-05-07 13:45:30", k20240507_1345 + 30},
        {"2024-05-07", k20240507},      // no time: midnight
        {"2024-05-07 xx:yy", k20240507}, // unusable time keeps the date
        {"", 0},
        {"not a date", 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ParseServerDateTime(row.text), row.expected) << row.text;
}

TEST_F(VyDateUtilsUtcTest, DateInEitherOrder)
{
    // The flag picks one order, true for year first. Text in the other order gives 0 and is not
    // tried the other way.
    EXPECT_EQ(ParseDate("07/05/2024", false), k20240507);
    EXPECT_EQ(ParseDate("2024-05-07", true), k20240507);
    EXPECT_EQ(ParseDate("2024-05-07", false), 0);
    EXPECT_EQ(ParseDate("07/05/2024", true), 0);
    EXPECT_EQ(ParseDate("", true), 0);
}

TEST_F(VyDateUtilsUtcTest, DateFieldsAreNormalised)
{
    // No flag here, so the function itself has to recognise the order. tm_year counts from 1900
    // and tm_mon from 0, hence 124 and 4.
    for (const char* text : {"2024-05-07", "07/05/2024"}) {
        const std::tm fields = ParseDateFields(text);
        EXPECT_EQ(fields.tm_year, 124) << text;
        EXPECT_EQ(fields.tm_mon, 4) << text;
        EXPECT_EQ(fields.tm_mday, 7) << text;
        EXPECT_EQ(fields.tm_wday, 2) << text; // a Tuesday, set by normalisation
    }
}

TEST_F(VyDateUtilsUtcTest, DateTimeWithAGivenFormat)
{
    EXPECT_EQ(ParseDateTime(L"07.05.2024 13:45", L"%d.%m.%Y %H:%M"), k20240507_1345);
    EXPECT_EQ(ParseDateTime(L"07-05-2024", L"%d.%m.%Y"), 0);
}

TEST_F(VyDateUtilsUtcTest, Formatting)
{
    EXPECT_EQ(FormatTime(k20240507_1345, L"%d/%m/%Y %H:%M"), L"07/05/2024 13:45");
    EXPECT_EQ(FormatTime(k20240507, L"%d \u2013 %m"), L"07 \u2013 05");
    // 63 characters and the terminating null just fill the 64 bytes.
    EXPECT_EQ(FormatTime(k20240507, std::wstring(63, L'x')), std::wstring(63, L'x'));
    EXPECT_EQ(FormatTime(k20240507, std::wstring(64, L'x')), L""); // does not fit in 64 bytes
    // The limit applies to the expanded text: each %Y becomes four digits, so a format well under
    // 64 characters overflows too.
    EXPECT_EQ(FormatTime(k20240507, L"%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y"), L"");

    // January 32 has to roll over to February 1 before it is printed day first.
    std::tm overflow{};
    overflow.tm_year = 124;
    overflow.tm_mon = 0;
    overflow.tm_mday = 32;
    EXPECT_EQ(FormatDate(overflow), L"01-02-2024");
    EXPECT_EQ(FormatIsoDate(2024, 5, 7), "2024-05-07");
    EXPECT_EQ(FormatIsoDate(987, 12, 31), "0987-12-31");
}

TEST_F(VyDateUtilsUtcTest, ServerDateTimeFormatting)
{
    // Empty text parses to 0, which would print as a day in 1970, so it needs its own empty
    // result.
    for (const wchar_t* format : {L"%d/%m/%Y", L"%d/%m/%Y %H:%M", L""})
        EXPECT_EQ(FormatServerDateTime("", format), L"");
    EXPECT_EQ(FormatServerDateTime("2024-05-07 13:45:10", L"%d/%m/%Y %H:%M"), L"07/05/2024 13:45");
    EXPECT_EQ(FormatServerDateTime("2024-05-07", L"%d/%m/%Y"), L"07/05/2024");
}

TEST_F(VyDateUtilsUtcTest, CurrentTimeIsNow)
{
    const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
    const std::int64_t now = GetCurrentTimeSeconds();
    EXPECT_GE(now, before);
    EXPECT_LE(now, before + 2);
}

TEST_F(VyDateUtilsDstTest, LocalTimeFollowsDaylightSaving)
{
    EXPECT_EQ(ParseServerDateTime("2024-07-01 12:00:00"), 1719828000);  // CEST: 10:00 UTC
    EXPECT_EQ(ParseServerDateTime("2024-01-15 12:00"), 1705316400);     // CET: 11:00 UTC
    // Local midnight is 12 hours before noon, 22:00 UTC of the day before.
    EXPECT_EQ(ParseDate("2024-07-01", true), 1719828000 - 12 * 3600);
    EXPECT_EQ(FormatTime(1719828000, L"%Y-%m-%d %H:%M"), L"2024-07-01 12:00");
    EXPECT_EQ(FormatServerDateTime("2024-01-15 12:00", L"%H:%M"), L"12:00");
}

TEST_F(VyDateUtilsDstTest, TimeInsideTheSpringGapStillConverts)
{
    // 02:30 does not exist on 2024-03-31; the C library moves it by the hour of the gap.
    const std::int64_t inGap = ParseServerDateTime("2024-03-31 02:30");
    EXPECT_NE(inGap, 0);
    // With the winter offset 02:30 is 01:30 UTC, shown as 03:30 in summer time; with the summer
    // offset it is 00:30 UTC, shown as 01:30. Either reading passes.
    EXPECT_TRUE(inGap == 1711848600 || inGap == 1711848600 - 3600) << inGap;
    const std::wstring shown = FormatTime(inGap, L"%H:%M");
    EXPECT_TRUE(shown == L"03:30" || shown == L"01:30") << std::string(shown.begin(), shown.end());
}
