// The trading-date check a load runs before it takes its day from the latest trading date.
#include "harvane/boards/trading_date_check.h"

#include <gtest/gtest.h>

#include <thread>

#include "common/clock.h"
#include "harvane/boards/cache_days.h"
#include "harvane/state/globals.h"
#include "support/ended_workers.h"
#include "support/held_answer.h"
#include "support/mood_feed_answer.h"
#include "support/test_server.h"

namespace {

const std::string kMood = "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood";

// 2023-09-28 is a Thursday, 09-29 a Friday, 09-30 a Saturday, 10-09 a Monday.
TEST(TradingDateCheckTest, ItIsDueOnAWeekdayAfterTheLatestTradingDateFromQuarterPastNine) {
    const struct {
        const char* what;
        double now;
        const char* latest;
        bool due;
    } cases[] = {
        {"the latest day at 10:00", MakeDateTime(2023, 9, 28, 10, 0), "2023-09-28", false},
        {"the latest day at 16:00", MakeDateTime(2023, 9, 28, 16, 0), "2023-09-28", false},
        {"the next day at 00:30", MakeDateTime(2023, 9, 29, 0, 30), "2023-09-28", false},
        {"the next day at 09:14", MakeDateTime(2023, 9, 29, 9, 14, 59), "2023-09-28", false},
        {"the next day at 09:15", MakeDateTime(2023, 9, 29, 9, 15), "2023-09-28", true},
        {"the next day at 10:00", MakeDateTime(2023, 9, 29, 10, 0), "2023-09-28", true},
        {"the Saturday after", MakeDateTime(2023, 9, 30, 12, 0), "2023-09-29", false},
        {"the Sunday after", MakeDateTime(2023, 10, 1, 12, 0), "2023-09-29", false},
        {"a Monday after a holiday week", MakeDateTime(2023, 10, 9, 10, 0), "2023-09-28", true},
        {"a clock before the latest day", MakeDateTime(2023, 9, 27, 10, 0), "2023-09-28", false},
        {"no trading date known", MakeDateTime(2023, 9, 29, 10, 0), "", false},
        {"no date", MakeDateTime(2023, 9, 29, 10, 0), "09-28", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsNewTradingDayDue(c.now, c.latest), c.due) << c.what;
}

class CheckedLatestTradingDateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitGlobals();
        // The mood chart's end stands stepped back to 09-27; the newest trading day known is 09-28.
        currentTradingDate.Set("2023-09-27");
        tradingDaysText.Set("2023-09-28\r\n2023-09-27\r\n2023-09-26");
    }
    void TearDown() override {
        EXPECT_TRUE(WaitForWorkersToEnd());
        ClearTestClock();
        InitGlobals();
    }
    std::size_t FeedAsked() const {
        std::size_t n = 0;
        for (const RecordedRequest& r : server_.Requests()) n += r.path == kMood;
        return n;
    }

    TestServer server_;
    ScopedBaseUrl redirect_{server_};
};

// The next trading day at 10:00, before the program knows it: a feed that lists the day makes it the
// latest trading date, in front of the trading days, while the stepped-back end of the mood chart stays.
// The feed is asked once a minute at most; a failed or older answer keeps the date, and the next check
// comes a minute later.
TEST_F(CheckedLatestTradingDateTest, AListedDayBecomesTheLatestAndTheFeedIsAskedOnceAMinute) {
    const double start = MakeDateTime(2023, 10, 9, 10, 0);
    SetTestClock(start);
    server_.Answer("GET", kMood, "date=20231009", CannedAnswer{500, "", {}, ""});
    EXPECT_EQ(CheckedLatestTradingDate(), "2023-09-28") << "a failed check";
    EXPECT_EQ(FeedAsked(), 1u);
    EXPECT_EQ(server_.Requests().back().query.find("date=20231009"), 0u) << server_.Requests().back().query;
    server_.Answer("GET", kMood, "date=20231009", OkAnswer(MoodFeedAnswer({"2023-10-09", "2023-09-28"})));
    SetTestClock(start + 59.0 / 86400);
    EXPECT_EQ(CheckedLatestTradingDate(), "2023-09-28") << "within the minute";
    EXPECT_EQ(FeedAsked(), 1u);
    SetTestClock(start + 61.0 / 86400);
    EXPECT_EQ(CheckedLatestTradingDate(), "2023-10-09");
    EXPECT_EQ(FeedAsked(), 2u);
    EXPECT_EQ(LatestTradingDate(), "2023-10-09");
    EXPECT_EQ(tradingDaysText.Get(), "2023-10-09\r\n2023-09-28\r\n2023-09-27\r\n2023-09-26");
    EXPECT_EQ(currentTradingDate.Get(), "2023-09-27");
    // The day is known now: no further check that day.
    SetTestClock(start + 5.0 / 24);
    EXPECT_EQ(CheckedLatestTradingDate(), "2023-10-09");
    EXPECT_EQ(FeedAsked(), 2u);
}

TEST_F(CheckedLatestTradingDateTest, AFeedWithoutTheDayKeepsTheDate) {
    SetTestClock(MakeDateTime(2023, 10, 9, 10, 0));
    server_.Answer("GET", kMood, OkAnswer(MoodFeedAnswer({"2023-09-28", "2023-09-27"})));
    EXPECT_EQ(CheckedLatestTradingDate(), "2023-09-28");
    EXPECT_EQ(FeedAsked(), 1u);
    EXPECT_EQ(tradingDaysText.Get(), "2023-09-28\r\n2023-09-27\r\n2023-09-26");
    EXPECT_EQ(currentTradingDate.Get(), "2023-09-27");
}

// Two loads at once: the second waits for the first one's answer and takes the day it brought, without
// asking again.
TEST_F(CheckedLatestTradingDateTest, ALoadThatComesWhileTheFeedIsAskedTakesItsAnswer) {
    SetTestClock(MakeDateTime(2023, 10, 9, 10, 0));
    HeldAnswer held;
    server_.Handle("GET", kMood, held.Handler(OkAnswer(MoodFeedAnswer({"2023-10-09", "2023-09-28"}))));
    std::string first, second;
    std::thread a([&] { first = CheckedLatestTradingDate(); });
    EXPECT_TRUE(server_.WaitForRequests(1));
    std::thread b([&] { second = CheckedLatestTradingDate(); });
    held.Release();
    a.join();
    b.join();
    EXPECT_EQ(first, "2023-10-09");
    EXPECT_EQ(second, "2023-10-09");
    EXPECT_EQ(FeedAsked(), 1u);
}

}  // namespace
