#include "common/clock.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Clock, MakesAndSplitsOleDates) {
    EXPECT_EQ(MakeDateTime(1899, 12, 30), 0.0);
    EXPECT_EQ(MakeDateTime(1900, 1, 1), 2.0);
    EXPECT_EQ(MakeDateTime(2023, 9, 30), 45199.0);
    EXPECT_DOUBLE_EQ(MakeDateTime(2023, 9, 30, 12), 45199.5);
    // Before the epoch the whole part counts back and the fraction still counts forward.
    EXPECT_DOUBLE_EQ(MakeDateTime(1899, 12, 29, 6), -1.25);

    CivilDateTime p;
    ASSERT_TRUE(SplitDateTime(-1.25, p));
    EXPECT_EQ(p, (CivilDateTime{1899, 12, 29, 6, 0, 0, 0}));
    ASSERT_TRUE(SplitDateTime(MakeDateTime(2023, 9, 30, 15, 4, 5), p));
    EXPECT_EQ(p, (CivilDateTime{2023, 9, 30, 15, 4, 5, 0}));
    ASSERT_TRUE(SplitDateTime(MakeDateTime(2024, 2, 29, 23, 59, 59, 999), p));
    EXPECT_EQ(p, (CivilDateTime{2024, 2, 29, 23, 59, 59, 999}));
}

TEST(Clock, CarriesPartsOutOfRange) {
    EXPECT_EQ(MakeDateTime(2023, 13, 1), MakeDateTime(2024, 1, 1));
    EXPECT_EQ(MakeDateTime(2024, 3, 0), MakeDateTime(2024, 2, 29));
    EXPECT_EQ(MakeDateTime(2023, 0, 15), MakeDateTime(2022, 12, 15));
    EXPECT_EQ(MakeDateTime(2023, 1, 31, 24), MakeDateTime(2023, 2, 1));
}

TEST(Clock, RoundTripsEveryMinuteOfADay) {
    for (int m = 0; m < 24 * 60; ++m) {
        CivilDateTime p;
        ASSERT_TRUE(SplitDateTime(MakeDateTime(2023, 9, 30, m / 60, m % 60, 59), p));
        ASSERT_EQ(p.hour * 60 + p.minute, m);
        ASSERT_EQ(p.second, 59);
    }
}

TEST(Clock, RejectsValuesOutsideTheCalendar) {
    CivilDateTime p{2000, 1, 1};
    EXPECT_FALSE(SplitDateTime(NAN, p));
    EXPECT_FALSE(SplitDateTime(INFINITY, p));
    EXPECT_FALSE(SplitDateTime(3e6, p));
    EXPECT_FALSE(SplitDateTime(-7e5, p));
    EXPECT_EQ(p, (CivilDateTime{2000, 1, 1}));
    EXPECT_TRUE(SplitDateTime(MakeDateTime(9999, 12, 31, 23, 59, 59), p));
    EXPECT_TRUE(SplitDateTime(MakeDateTime(100, 1, 1), p));
}

TEST(Clock, ValidatesDays) {
    EXPECT_TRUE(IsValidDate(2024, 2, 29));
    EXPECT_FALSE(IsValidDate(2023, 2, 29));
    EXPECT_FALSE(IsValidDate(1900, 2, 29));
    EXPECT_TRUE(IsValidDate(2000, 2, 29));
    EXPECT_FALSE(IsValidDate(2023, 9, 31));
    EXPECT_FALSE(IsValidDate(2023, 13, 1));
    EXPECT_FALSE(IsValidDate(2023, 1, 0));
    EXPECT_EQ(DaysInMonth(2023, 12), 31);
    EXPECT_EQ(DaysInMonth(2023, 0), 0);
}

TEST(Clock, TestClockPinsNowAndToday) {
    SetTestClock(MakeDateTime(2023, 9, 30, 15, 4, 5));
    EXPECT_EQ(Now(), MakeDateTime(2023, 9, 30, 15, 4, 5));
    EXPECT_EQ(Today(), MakeDateTime(2023, 9, 30));
    ClearTestClock();
    // The real clock: some day after this code was written.
    EXPECT_GT(Now(), MakeDateTime(2024, 1, 1));
    EXPECT_LE(Today(), Now());
    EXPECT_GT(Today() + 1, Now());
}
