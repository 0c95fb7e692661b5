#include "harvane/sentiment/trading_days.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/clock.h"
#include "common/program_folder.h"
#include "harvane/state/globals.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace {

const std::string kDays = "2024-05-10\r\n2024-05-09\r\n2024-05-08\r\n2024-05-07";

TEST(TradingDays, TextIsCrlfLinesWithoutBlanks) {
    EXPECT_EQ(BuildTradingDaysText({"2024-05-10", "", "2024-05-09", "2024-05-08"}),
              "2024-05-10\r\n2024-05-09\r\n2024-05-08");
    EXPECT_EQ(BuildTradingDaysText({}), "");
    EXPECT_EQ(CompactDay("2024-05-09"), "20240509");
}

TEST(DayStepping, BackAndForward) {
    MoodDayStep back = StepMoodDayBack(kDays, "2024-05-07", "2024-05-10");
    ASSERT_TRUE(back.go);
    EXPECT_EQ(back.newEnd, "2024-05-09");
    EXPECT_EQ(back.dayCount, 3);
    EXPECT_FALSE(back.prependedTradingDate);

    MoodDayStep forward = StepMoodDayForward(kDays, "2024-05-07", "2024-05-09", "2024-05-10");
    ASSERT_TRUE(forward.go);
    EXPECT_EQ(forward.newEnd, "2024-05-10");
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

TEST_F(LoadTradingDaysTest, AnAnswerWithoutDaysKeepsTheOldFile) {
    root_.Write("数据/交易日.txt", "2024-05-09\r\n2024-05-08");
    server_.Answer("GET", "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood",
                   CannedAnswer{500, "", {}, "oops"});
    LoadTradingDays();
    EXPECT_EQ(tradingDaysText.Get(), "");
    EXPECT_EQ(FileBytes(), "2024-05-09\r\n2024-05-08");
}

}  // namespace
