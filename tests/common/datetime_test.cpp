#include "common/datetime.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
const double kSample = MakeDateTime(2023, 9, 30, 15, 4, 5);
}

TEST(DateTime, FormatTable) {
    struct Case {
        int format, part, clock;
        const char* expected;
    };
    const Case cases[] = {
        {1, 0, 0, "2023-09-30 15:04:05"},
        {1, 1, 0, "2023-09-30"},
        {1, 2, 0, "09-30"},
        {1, 3, 0, "15:04:05"},
        {1, 4, 0, "15:04"},
        {1, 5, 0, "04:05"},
        {3, 0, 0, "20230930150405"},
        {3, 1, 0, "20230930"},
        {3, 4, 0, "1504"},
        {0, 0, 0, "2023年09月30日 15时04分05秒"},
        {0, 1, 0, "2023年09月30日"},
        {0, 2, 0, "09月30日"},
        {0, 5, 0, "04分05秒"},
        {2, 0, 0, "2023/09/30 15/04/05"},
        {2, 2, 0, "09/30"},
        {7, 0, 0, "2023年09月30日 15时04分05秒"},  // a format out of range counts as 0
        {-1, 1, 0, "2023年09月30日"},
        {1, 9, 0, "2023-09-30 15:04:05"},  // a part out of range counts as 0
        {1, -3, 0, "2023-09-30 15:04:05"},
        {1, 0, 1, "2023-09-30 03:04:05"},  // 12-hour clock, no AM/PM marker
        {1, 3, 2, "15:04:05"},
        {1, 3, 9, "15:04:05"},  // the user's clock: always 24-hour here
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatDateTime(kSample, c.format, c.part, c.clock), c.expected)
            << "format " << c.format << " part " << c.part << " clock " << c.clock;
    }
    EXPECT_EQ(GetLocaleClockSetting(), 1);
}

TEST(DateTime, TwelveHourClockAroundMidnightAndNoon) {
    EXPECT_EQ(FormatDateTime(MakeDateTime(2023, 9, 30, 0, 5), 1, 4, kClock12Hour), "12:05");
    EXPECT_EQ(FormatDateTime(MakeDateTime(2023, 9, 30, 12, 5), 1, 4, kClock12Hour), "12:05");
    EXPECT_EQ(FormatDateTime(MakeDateTime(2023, 9, 30, 0, 5), 1, 4, kClock24Hour), "00:05");
}

TEST(DateTime, PicturesAndValuesOutsideTheCalendar) {
    EXPECT_EQ(FormatVariantTime(kSample, "d/M/yy ", "H:m:s"), "30/9/23 15:4:5");
    EXPECT_EQ(FormatVariantTime(kSample, "", "hh"), "03");
    EXPECT_EQ(FormatVariantTime(kSample, "", "hh", true), "15");
    EXPECT_EQ(FormatVariantTime(kSample, "yyyy", ""), "2023");
    EXPECT_EQ(FormatDateTime(1e9, 1, 0), "");
    EXPECT_EQ(FormatVariantTime(MakeDateTime(100, 1, 1), "yyyy-MM-dd", ""), "0100-01-01");
}

TEST(DateTime, FormatsNowFromTheClock) {
    SetTestClock(kSample);
    EXPECT_EQ(FormatDateTime(), "2023年09月30日 15时04分05秒");
    EXPECT_EQ(GetWeekdayName(), "星期六");
    EXPECT_EQ(LastDayOfMonth(), MakeDateTime(2023, 9, 30));
    ClearTestClock();
}

TEST(DateTime, ReadsEveryDateForm) {
    struct Case {
        const char* text;
        const char* expected;  // format 1, empty when the text is not a date
    };
    const Case cases[] = {
        {"20230930", "2023-09-30"},
        {"2023-09-30", "2023-09-30"},
        {"2023-9-3", "2023-09-03"},
        {"2023/09/30", "2023-09-30"},
        {"2023.09.30", "2023-09-30"},
        {"2023:09:30", "2023-09-30"},
        {"2023年9月30日", "2023-09-30"},
        {"2023年09月30", "2023-09-30"},
        {"2023-09-30 15:04:05", "2023-09-30"},
        {"2023-09-30 9:30", "2023-09-30"},
        {"20230930 15:04:05.250", "2023-09-30"},
        {"2023年09月30日 15时04分05秒", "2023-09-30"},
        {"  2023-09-30  ", "2023-09-30"},
        {"２０２３０９３０", "2023-09-30"},      // full-width digits
        {"２０２３－０９－３０", "2023-09-30"},  // full-width separators too
        {"230930", "2023-09-30"},
        {"99-12-31", "1999-12-31"},
        {"999-01-02", "0999-01-02"},
        {"2024-02-29", "2024-02-29"},
        {"2023-02-29", ""},  // no such day
        {"2023-02-30", ""},
        {"2023-13-01", ""},
        {"2023-00-10", ""},
        {"20230931", ""},
        {"2023-09-30 25:00", ""},
        {"2023-09-30x", ""},
        {"2023-09/30", ""},
        {"2023年09-30", ""},
        {"2023093", ""},
        {"12345-01-01", ""},
        {"", ""},
        {"abc", ""},
        {"2023-", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ReformatDateText(c.text, 1), c.expected) << c.text;
    EXPECT_EQ(ReformatDateText("2023-09-30", 3), "20230930");
    EXPECT_EQ(ReformatDateText("20230930", 0), "2023年09月30日");

    double value = -1;
    ASSERT_TRUE(ReadDateText("2023-09-30 15:04:05", value));
    EXPECT_EQ(value, kSample);  // the time counts in the value
    value = -1;
    EXPECT_FALSE(ReadDateText("2023-02-30", value));
    EXPECT_EQ(value, -1);
}

TEST(DateTime, LastDayOfMonth) {
    EXPECT_EQ(LastDayOfMonth(MakeDateTime(2024, 2, 10, 13, 30)), MakeDateTime(2024, 2, 29));
    EXPECT_EQ(LastDayOfMonth(MakeDateTime(2023, 2, 10)), MakeDateTime(2023, 2, 28));
    EXPECT_EQ(LastDayOfMonth(MakeDateTime(2023, 1, 31)), MakeDateTime(2023, 1, 31));
    EXPECT_EQ(LastDayOfMonth(MakeDateTime(2023, 12, 5)), MakeDateTime(2023, 12, 31));
    EXPECT_EQ(LastDayOfMonth(1e9), 0);
}

TEST(DateTime, Timestamps) {
    const double day = MakeDateTime(2023, 9, 30);
    EXPECT_EQ(DateTimeToTimestamp(day, true), "1696003200");
    EXPECT_EQ(DateTimeToTimestamp(day), "1696003200000");
    EXPECT_EQ(DateTimeToTimestamp(day, true, true), "1696003200");
    EXPECT_EQ(DateTimeToTimestamp(MakeDateTime(1970, 1, 1, 8), true, true), "0000000000");
    EXPECT_EQ(DateTimeToTimestamp(MakeDateTime(1970, 1, 1, 8), true), "0");
    EXPECT_EQ(DateTimeToTimestamp(MakeDateTime(1970, 1, 1, 8, 0, 5, 999), true), "5");  // fraction cut off
    EXPECT_EQ(DateTimeToTimestamp(kSample, true), "1696057445");
    EXPECT_EQ(DateTimeToTimestamp(1e9), "");

    EXPECT_EQ(TimestampToDateText("1696003200"), "2023-09-30 00:00:00");
    EXPECT_EQ(TimestampToDateText("1696057445"), "2023-09-30 15:04:05");
    EXPECT_EQ(TimestampToDateText("1696057445", kClock12Hour), "2023-09-30 03:04:05");
    EXPECT_EQ(TimestampToDateText("0000000000"), "1970-01-01 08:00:00");
    EXPECT_EQ(TimestampToDateText("1696003200000"), "2023-09-30 00:00:00");
    EXPECT_EQ(TimestampToDateText("1696057445999"), "2023-09-30 15:04:05");
    EXPECT_EQ(TimestampToDateText("1696057445123", kClock12Hour), "2023-09-30 15:04:05");  // always 24-hour
    EXPECT_EQ(TimestampToDateText("0"), "1970-01-01 08:00:00");
    EXPECT_EQ(TimestampToDateText(""), "");
    EXPECT_EQ(TimestampToDateText("abc"), "");
    EXPECT_EQ(TimestampToDateText("16960032000x0"), "");

    // Round trip through both forms.
    for (double v = MakeDateTime(2020, 1, 1, 9, 30); v < MakeDateTime(2026, 1, 1); v += 37.123) {
        const std::string ten = DateTimeToTimestamp(v, true);
        EXPECT_EQ(TimestampToDateText(ten), FormatDateTime(v, 1, 0));
        EXPECT_EQ(TimestampToDateText(DateTimeToTimestamp(v)), FormatDateTime(v, 1, 0));
    }
}

TEST(DateTime, ThirteenDigitsFollowTheMachineZone) {
    // The ten-digit form is fixed to UTC+8; the millisecond form reads the machine's zone.
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(TimestampToDateText("1696003200000"), "2023-09-29 16:00:00");
    EXPECT_EQ(TimestampToDateText("1696003200"), "2023-09-30 00:00:00");
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(DateTime, PadsWithZeros) {
    EXPECT_EQ(PadLeftWithZeros("5", 3), "005");
    EXPECT_EQ(PadLeftWithZeros("12345", 3), "12345");
    EXPECT_EQ(PadLeftWithZeros("", 2), "00");
    EXPECT_EQ(PadLeftWithZeros("7", -1), "7");
}

TEST(DateTime, WeekdayNames) {
    const char* const names[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(GetWeekdayName(MakeDateTime(2023, 10, 1 + i, 23, 59)), names[i]);
    EXPECT_EQ(GetWeekdayName(MakeDateTime(1899, 12, 30)), "星期六");
    EXPECT_EQ(GetWeekdayName(MakeDateTime(1899, 12, 24, 6)), "星期日");
    EXPECT_EQ(GetWeekdayName(-1e9), "");
}

TEST(DateTime, MonthDayLabelsNameTheLatestSuchDayNotAfterToday) {
    struct Case {
        const char* label;
        double today;
        double date;  // 0: no date
        const char* weekday;
    };
    const Case cases[] = {
        {"12-31", MakeDateTime(2025, 1, 5, 10), MakeDateTime(2024, 12, 31), "星期二"},
        {"01-05", MakeDateTime(2025, 1, 5, 10), MakeDateTime(2025, 1, 5), "星期日"},  // today itself
        {"01-06", MakeDateTime(2025, 1, 5, 10), MakeDateTime(2024, 1, 6), "星期六"},
        {"02-29", MakeDateTime(2025, 3, 1), MakeDateTime(2024, 2, 29), "星期四"},
        {"2-9", MakeDateTime(2025, 3, 1), MakeDateTime(2025, 2, 9), "星期日"},
        {"02-30", MakeDateTime(2025, 3, 1), 0, ""},
        {"", MakeDateTime(2025, 3, 1), 0, ""},
        {"2024-05-10", MakeDateTime(2025, 3, 1), 0, ""},
        {"ab-cd", MakeDateTime(2025, 3, 1), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(LatestDateOfMonthDay(c.label, c.today), c.date);
        EXPECT_EQ(MonthDayWeekdayName(c.label, c.today), c.weekday);
    }
}
