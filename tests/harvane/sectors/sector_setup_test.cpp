#include "harvane/sectors/sector_setup.h"

#include <gtest/gtest.h>

namespace {

TEST(SectorSetUpTest, MaximisedOnlyForTrue) {
    EXPECT_TRUE(SectorWindowOpensMaximised("真"));
    for (const char* value : {"", "假", "真 ", "1", "true"})
        EXPECT_FALSE(SectorWindowOpensMaximised(value)) << value;
}

TEST(SectorSetUpTest, DateCaptionFollowsTheOpenMode) {
    struct Case {
        int mode;
        const char* themeDate;
        const char* caption;
    } cases[] = {
        {2, "2024-01-05", "2024-02-08"},  // navigation bar: the trading date
        {1, "2024-01-05", "2024-01-05"},  // leader-page theme: its day
        {0, "2024-01-05", "2024-01-05"},  // drop menu after the leader page set a day
        {0, "", ""},                      // drop menu right after start
    };
    for (const Case& c : cases)
        EXPECT_EQ(SectorDateCaption(c.mode, "2024-02-08", c.themeDate), c.caption) << c.mode << c.themeDate;
}

TEST(SectorSetUpTest, PlateDirectoryIsEnclosedInLineBreaks) {
    EXPECT_EQ(EnclosedPlateListText(""), "\r\n\r\n");
    EXPECT_EQ(EnclosedPlateListText("801001|A#A@A"), "\r\n801001|A#A@A\r\n");
    EXPECT_EQ(EnclosedPlateListText("801001|A#A@A\r\n"), "\r\n801001|A#A@A\r\n\r\n");
    EXPECT_EQ(PlateListLinesOf("801001|A#A@A\r\n\r\n  \r\n801002|B#B@B\r\n"), "801001|A#A@A\r\n801002|B#B@B");
    EXPECT_EQ(PlateListLinesOf(""), "");
}

TEST(SectorSetUpTest, CalendarLimitIsTheLastDayOfTheMonth) {
    struct Case {
        const char* day;
        const char* limit;
    } cases[] = {
        {"2024-02-08", "2024-02-29"},
        {"2023-02-08", "2023-02-28"},
        {"2024-12-31", "2024-12-31"},
        {"2024-04-01", "2024-04-30"},
        {"", ""},
        {"not a day", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SectorCalendarLimit(c.day), c.limit) << c.day;
}

TEST(SectorSetUpTest, MonthDayAndTextBeforeLineBreak) {
    EXPECT_EQ(MonthDayOfDate("2024-02-08"), "02-08");
    EXPECT_EQ(MonthDayOfDate(""), "");
    EXPECT_EQ(MonthDayOfDate("20240208"), "");
    EXPECT_EQ(TextBeforeFirstCrlf("丁\r\n300004\r\n"), "丁");
    EXPECT_EQ(TextBeforeFirstCrlf("\r\n300004"), "");
    EXPECT_EQ(TextBeforeFirstCrlf("丁 300004"), "");
    EXPECT_EQ(TextBeforeFirstCrlf("丁\n300004"), "");
}

}  // namespace
