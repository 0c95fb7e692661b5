#include "harvane/sentiment/trading_days.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/clock.h"
#include "common/program_folder.h"
#include "harvane/state/globals.h"
#include "support/mood_feed_answer.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace {

const std::string kDays = "2024-05-10\r\n2024-05-09\r\n2024-05-08\r\n2024-05-07";

TEST(TradingDays, TextIsCrlfLinesWithoutBlanks) {
    EXPECT_EQ(BuildTradingDaysText({"2024-05-10", "", "2024-05-09", "2024-05-08"}),
              "2024-05-10\r\n2024-05-09\r\n2024-05-08");
    EXPECT_EQ(BuildTradingDaysText({}), "");
    // A day listed again is one line: stepping never stands still on it.
    EXPECT_EQ(BuildTradingDaysText({"2024-05-10", "2024-05-10", "2024-05-09", "2024-05-10"}),
              "2024-05-10\r\n2024-05-09");
    EXPECT_EQ(CompactDay("2024-05-09"), "20240509");
}

TEST(DayStepping, BackAndForward) {
    MoodDayStep back = StepMoodDayBack(kDays, "2024-05-07", "2024-05-10");
    ASSERT_TRUE(back.go);
    EXPECT_EQ(back.newDay, "2024-05-09");
    EXPECT_EQ(back.dayCount, 3);
    EXPECT_FALSE(back.prependedTradingDate);

    MoodDayStep forward = StepMoodDayForward(kDays, "2024-05-07", "2024-05-09", "2024-05-10");
    ASSERT_TRUE(forward.go);
    EXPECT_EQ(forward.newDay, "2024-05-10");
    EXPECT_EQ(forward.dayCount, 4);

    // The end is the trading date: nothing to do.
    EXPECT_FALSE(StepMoodDayForward(kDays, "2024-05-07", "2024-05-10", "2024-05-10").go);
}

TEST(DayStepping, NoTarget) {
    EXPECT_FALSE(StepMoodDayBack(kDays, "2024-05-07", "2024-05-07").go);  // would end before the start
    EXPECT_FALSE(StepMoodDayBack(kDays, "2024-05-06", "2024-05-10").go);  // start not listed
    EXPECT_FALSE(StepMoodDayBack(kDays, "2024-05-07", "2024-05-13").go);  // end not listed
    EXPECT_FALSE(StepMoodDayBack("", "2024-05-07", "2024-05-10").go);
    EXPECT_FALSE(StepMoodDayBack(kDays, "", "").go);
    EXPECT_FALSE(StepMoodDayForward(kDays, "2024-05-10", "2024-05-07", "2024-05-11").go);  // end before start
}

TEST(DayStepping, ForwardPutsTheTradingDateInFrontWhenMissing) {
    // The list was read before a newer trading day was known; the end is that newer day's predecessor.
    MoodDayStep s = StepMoodDayForward(kDays, "2024-05-08", "2024-05-13", "2024-05-14");
    EXPECT_TRUE(s.prependedTradingDate);
    EXPECT_FALSE(s.go);  // 05-13 is still not listed
    EXPECT_EQ(s.tradingDays, "2024-05-14\r\n" + kDays);

    // The trading date is already listed: the list is left alone.
    MoodDayStep t = StepMoodDayForward(kDays, "2024-05-08", "2024-05-13", "2024-05-10");
    EXPECT_FALSE(t.prependedTradingDate);
    EXPECT_EQ(t.tradingDays, kDays);

    // An empty list gains the trading date alone.
    MoodDayStep u = StepMoodDayForward("", "2024-05-08", "2024-05-09", "2024-05-10");
    EXPECT_EQ(u.tradingDays, "2024-05-10");
    EXPECT_FALSE(u.go);
}

TEST(DayStepping, StartEdgeKeepsAtLeastOneDay) {
    const struct {
        const char* start;
        const char* end;
        bool forward;
        const char* tradingDate;
        const char* newStart;  // nullptr: no step
        int count;
    } cases[] = {
        {"2024-05-08", "2024-05-10", false, "2024-05-10", "2024-05-07", 4},
        {"2024-05-08", "2024-05-10", true, "2024-05-10", "2024-05-09", 2},
        {"2024-05-09", "2024-05-10", true, "2024-05-10", "2024-05-10", 1},
        {"2024-05-10", "2024-05-10", true, "2024-05-10", nullptr, 0},   // the start is the trading date
        {"2024-05-09", "2024-05-09", true, "2024-05-10", nullptr, 0},   // would pass the end
        {"2024-05-07", "2024-05-10", false, "2024-05-10", nullptr, 0},  // the oldest line
        {"2024-05-04", "2024-05-10", false, "2024-05-10", nullptr, 0},  // no line
        {"2024-05-04", "2024-05-10", true, "2024-05-10", nullptr, 0},
    };
    for (const auto& c : cases) {
        const MoodDayStep step =
            StepMoodRange(kDays, c.start, c.end, RangeEdge::Start, c.forward, c.tradingDate);
        EXPECT_EQ(step.go, c.newStart != nullptr) << c.start << (c.forward ? " forward" : " back");
        if (!c.newStart) continue;
        EXPECT_EQ(step.newDay, c.newStart);
        EXPECT_EQ(step.dayCount, c.count);
    }
    // Forward from a day that is no line, with the trading date missing too: the date goes in front.
    const MoodDayStep s =
        StepMoodRange(kDays, "2024-05-13", "2024-05-14", RangeEdge::Start, true, "2024-05-14");
    EXPECT_TRUE(s.prependedTradingDate);
    EXPECT_FALSE(s.go);
}

TEST(DayStepping, OneDayAndTheRangeLength) {
    const struct {
        const char* day;
        bool forward;
        const char* result;  // "" : no step
    } cases[] = {
        {"2024-05-09", false, "2024-05-08"}, {"2024-05-09", true, "2024-05-10"},
        {"2024-05-07", false, ""},           {"2024-05-10", true, ""},
        {"2024-05-11", false, ""},           {"", false, ""},
    };
    for (const auto& c : cases) {
        const TradingDayStep step = StepTradingDay(kDays, c.day, c.forward, "2024-05-10");
        EXPECT_EQ(step.go, *c.result != 0) << c.day;
        EXPECT_EQ(step.day, c.result) << c.day;
        EXPECT_EQ(step.tradingDays, kDays);
    }
    EXPECT_EQ(MoodRangeDayCount(kDays, "2024-05-07", "2024-05-10"), 4);
    EXPECT_EQ(MoodRangeDayCount(kDays, "2024-05-09", "2024-05-09"), 1);
    EXPECT_EQ(MoodRangeDayCount(kDays, "2024-05-10", "2024-05-09"), 0);
    EXPECT_EQ(MoodRangeDayCount(kDays, "2024-05-11", "2024-05-09"), 0);
}

class LoadTradingDaysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitGlobals();
        std::filesystem::create_directories(root_.File("数据"));
        SetProgramFolder(root_.Path());
        SetTestClock(MakeDateTime(2024, 5, 11, 9, 0));
    }
    void TearDown() override {
        ClearTestClock();
        SetProgramFolder("");
        InitGlobals();
    }
    std::string FileBytes() { return root_.Read("数据/交易日.txt"); }
    TempFolder root_;
    TestServer server_;
    ScopedBaseUrl redirect_{server_};
};

TEST_F(LoadTradingDaysTest, WritesTheSameBytesToTheGlobalAndTheFile) {
    server_.Answer("GET", "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood",
                   "{\"data\":{\"infoList\":[[\"2024-05-10\"],[\"20240509\"],[\"2024/05/"
                   "08\"],[\"\"],[\"2024-05-07\"]]}}");
    LoadTradingDays();
    ASSERT_EQ(server_.RequestCount(), 1u);
    EXPECT_EQ(server_.LastRequest().query.rfind("date=20240511&page=1&is_filter=0&page_count=500&div=", 0),
              0u);
    EXPECT_EQ(tradingDaysText.Get(), kDays);
    EXPECT_EQ(FileBytes(), kDays);
}

// The list is asked at start-up while the loads run: a day learned meanwhile (the trading-date check's,
// a grid's newest day), newer than the list's newest, stays in front of it; older days are the list's.
TEST_F(LoadTradingDaysTest, ADayLearnedMeanwhileStaysInFront) {
    server_.Answer("GET", "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood",
                   OkAnswer(MoodFeedAnswer({"2024-05-10", "2024-05-09", "2024-05-08", "2024-05-07"})));
    const struct {
        const char* known;
        std::string after;
    } cases[] = {
        {"", kDays},
        {"2024-05-13", std::string("2024-05-13\r\n") + kDays},
        {"2024-05-14\r\n2024-05-13\r\n2024-05-10", std::string("2024-05-14\r\n2024-05-13\r\n") + kDays},
        {"2024-05-09\r\n2024-05-08", kDays},
    };
    for (const auto& c : cases) {
        tradingDaysText.Set(c.known);
        LoadTradingDays();
        EXPECT_EQ(tradingDaysText.Get(), c.after) << c.known;
        EXPECT_EQ(FileBytes(), kDays) << c.known;
    }
}

TEST_F(LoadTradingDaysTest, AnAnswerWithoutDaysKeepsTheOldFile) {
    root_.Write("数据/交易日.txt", "2024-05-09\r\n2024-05-08");
    server_.Answer("GET", "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood",
                   CannedAnswer{500, "", {}, "oops"});
    LoadTradingDays();
    EXPECT_EQ(tradingDaysText.Get(), "");
    EXPECT_EQ(FileBytes(), "2024-05-09\r\n2024-05-08");
}

}  // namespace
