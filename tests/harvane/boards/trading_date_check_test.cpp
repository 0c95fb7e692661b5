// The trading-date check a load runs before it takes its day from the latest trading date.
#include "harvane/boards/trading_date_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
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

// 2023-09-27 is a Wednesday, 09-28 a Thursday, 09-29 a Friday, 09-30 a Saturday, 10-02 a Monday, 10-09 a
// Monday.
TEST(TradingDateCheckTest, ItIsDueFromQuarterPastNineOfTheFirstWeekdayAfterTheLatestTradingDate) {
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
        {"the Saturday after a Friday", MakeDateTime(2023, 9, 30, 12, 0), "2023-09-29", false},
        {"the Sunday after a Friday", MakeDateTime(2023, 10, 1, 12, 0), "2023-09-29", false},
        {"the Monday after a Friday at 09:14", MakeDateTime(2023, 10, 2, 9, 14), "2023-09-29", false},
        {"the Monday after a Friday at 09:15", MakeDateTime(2023, 10, 2, 9, 15), "2023-09-29", true},
        // A session (the Friday) has passed since the Thursday, whatever the clock's date is now.
        {"the Saturday after a Thursday", MakeDateTime(2023, 9, 30, 12, 0), "2023-09-28", true},
        {"the Monday after a Wednesday at 09:05", MakeDateTime(2023, 10, 2, 9, 5), "2023-09-27", true},
        {"a weekday 08:00 after a weekday holiday", MakeDateTime(2023, 9, 29, 8, 0), "2023-09-27", true},
        {"a Monday after a holiday week", MakeDateTime(2023, 10, 9, 10, 0), "2023-09-28", true},
        {"a clock before the latest day", MakeDateTime(2023, 9, 27, 10, 0), "2023-09-28", false},
        {"no trading date known", MakeDateTime(2023, 9, 29, 10, 0), "", false},
        {"no date", MakeDateTime(2023, 9, 29, 10, 0), "09-28", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsNewTradingDayDue(c.now, c.latest), c.due) << c.what;
        // A live answer is stored under the day only while no new day is due for it.
        SetTestClock(c.now);
        EXPECT_EQ(MayStoreLiveAnswerUnder(c.latest),
                  !c.due && *c.latest && std::string(c.latest).size() == 10)
            << c.what;
    }
    ClearTestClock();
}

using Clock = std::chrono::steady_clock;

// Polls `done` until it holds or 10 s pass; true when it held.
bool WaitUntil(const std::function<bool()>& done) {
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Far below the 10 s for which a held answer is held, or a dripping one drips: a check that ends
// within it did not wait for the answer.
constexpr auto kWellWithinTheAnswersHold = std::chrono::seconds(8);

class CheckedLatestTradingDateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitGlobals();
        // The mood chart's end stands stepped back to 09-27; the newest trading day known is 09-28.
        currentTradingDate.Set("2023-09-27");
        tradingDaysText.Set("2023-09-28\r\n2023-09-27\r\n2023-09-26");
        // An answer that comes gets a bound no busy machine reaches; a test that holds one sets its own.
        SetTradingDateCheckLimitMs(10000);
    }
    void TearDown() override {
        EXPECT_TRUE(WaitForWorkersToEnd());
        SetTradingDateCheckLimitMs(0);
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
// comes a minute later. Nothing live is stored under the day known until the new day is learned.
TEST_F(CheckedLatestTradingDateTest, AListedDayBecomesTheLatestAndTheFeedIsAskedOnceAMinute) {
    const double start = MakeDateTime(2023, 10, 9, 10, 0);
    SetTestClock(start);
    server_.Answer("GET", kMood, "date=20231009", CannedAnswer{500, "", {}, ""});
    EXPECT_EQ(CheckedLatestTradingDate(), "2023-09-28") << "a failed check";
    EXPECT_FALSE(MayStoreLiveAnswerUnder("2023-09-28"));
    EXPECT_EQ(FeedAsked(), 1u);
    EXPECT_EQ(server_.Requests().back().query.find("date=20231009"), 0u) << server_.Requests().back().query;
    server_.Answer("GET", kMood, "date=20231009", OkAnswer(MoodFeedAnswer({"2023-10-09", "2023-09-28"})));
    SetTestClock(start + 59.0 / 86400);
    EXPECT_EQ(CheckedLatestTradingDate(), "2023-09-28") << "within the minute";
    EXPECT_EQ(FeedAsked(), 1u);
    SetTestClock(start + 61.0 / 86400);
    EXPECT_EQ(CheckedLatestTradingDate(), "2023-10-09");
    EXPECT_TRUE(MayStoreLiveAnswerUnder("2023-10-09"));
    EXPECT_EQ(FeedAsked(), 2u);
    EXPECT_EQ(LatestTradingDate(), "2023-10-09");
    EXPECT_EQ(tradingDaysText.Get(), "2023-10-09\r\n2023-09-28\r\n2023-09-27\r\n2023-09-26");
    EXPECT_EQ(currentTradingDate.Get(), "2023-09-27");
    // The day is known now: no further check that day.
    SetTestClock(start + 5.0 / 24);
    EXPECT_EQ(CheckedLatestTradingDate(), "2023-10-09");
    EXPECT_EQ(FeedAsked(), 2u);
}

// A feed that answers without the clock's day (a weekday holiday, or a feed that has not listed the
// session yet) keeps the date known for naming the rows, at the ask and within the minute after it; the
// session under way may be one the feed does not list yet, so nothing live is stored under that date.
TEST_F(CheckedLatestTradingDateTest, AFeedWithoutTheDayKeepsTheDateButStoresNothingUnderIt) {
    const double start = MakeDateTime(2023, 10, 9, 10, 0);
    SetTestClock(start);
    server_.Answer("GET", kMood, OkAnswer(MoodFeedAnswer({"2023-09-28", "2023-09-27"})));
    EXPECT_EQ(CheckedLatestTradingDate(), "2023-09-28");
    EXPECT_FALSE(MayStoreLiveAnswerUnder("2023-09-28"));
    EXPECT_EQ(FeedAsked(), 1u);
    EXPECT_EQ(tradingDaysText.Get(), "2023-09-28\r\n2023-09-27\r\n2023-09-26");
    EXPECT_EQ(currentTradingDate.Get(), "2023-09-27");
    SetTestClock(start + 30.0 / 86400);
    EXPECT_EQ(CheckedLatestTradingDate(), "2023-09-28");
    EXPECT_FALSE(MayStoreLiveAnswerUnder("2023-09-28")) << "within the minute";
    EXPECT_EQ(FeedAsked(), 1u);
}

// A feed day after the clock's date is no trading day: the newest day up to the clock's date is taken.
TEST_F(CheckedLatestTradingDateTest, AFeedDayAfterTheClocksDateIsLeftOut) {
    SetTestClock(MakeDateTime(2023, 10, 9, 10, 0));
    server_.Answer("GET", kMood, OkAnswer(MoodFeedAnswer({"2099-12-31", "2023-10-09", "2023-09-28"})));
    EXPECT_EQ(CheckedLatestTradingDate(), "2023-10-09");
    EXPECT_EQ(tradingDaysText.Get(), "2023-10-09\r\n2023-09-28\r\n2023-09-27\r\n2023-09-26");
}

// The feed answering nothing, or a byte now and then: the load goes on with the date it knows within the
// check's bound, long before the answer would end.
TEST_F(CheckedLatestTradingDateTest, AStalledOrDrippingFeedHoldsALoadNoLongerThanTheChecksBound) {
    SetTradingDateCheckLimitMs(1000);
    const std::string listed = MoodFeedAnswer({"2023-10-09", "2023-09-28"});
    HeldAnswer stalled;
    // The answer, padded to 200 bytes, a byte every 50 ms: 10 s in all.
    const std::string dripped = listed + std::string(listed.size() < 200 ? 200 - listed.size() : 0, ' ');
    const TestHandler dripping = [dripped](const RecordedRequest&, TestConnection& c) {
        bool open =
            c.Write("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(dripped.size()) + "\r\n\r\n");
        for (std::size_t at = 0; open && at < dripped.size(); ++at) {
            open = c.Write(dripped.substr(at, 1));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    };
    const struct {
        const char* what;
        TestHandler handler;
    } cases[] = {{"stalled", stalled.Handler(OkAnswer(listed))}, {"dripping", dripping}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server_.Reset();
        tradingDaysText.Set("2023-09-28\r\n2023-09-27\r\n2023-09-26");
        tradingDateCheckTime.store(0);
        SetTestClock(MakeDateTime(2023, 10, 9, 10, 0));
        server_.Handle("GET", kMood, c.handler);
        const auto start = Clock::now();
        const std::string checked = CheckedLatestTradingDate();
        EXPECT_LT(Clock::now() - start, kWellWithinTheAnswersHold);
        EXPECT_EQ(checked, "2023-09-28");
        EXPECT_EQ(FeedAsked(), 1u);
        EXPECT_EQ(tradingDaysText.Get(), "2023-09-28\r\n2023-09-27\r\n2023-09-26");
    }
    stalled.Release();
}

// Two loads at once: the second waits for the first one's answer and takes the day it brought, without
// asking again.
TEST_F(CheckedLatestTradingDateTest, ALoadThatComesWhileTheFeedIsAskedTakesItsAnswer) {
    SetTradingDateCheckLimitMs(10000);  // the answer comes well within it, on a busy machine too
    const struct {
        const char* what;
        CannedAnswer answer;
        const char* day;
    } cases[] = {
        {"listed", OkAnswer(MoodFeedAnswer({"2023-10-09", "2023-09-28"})), "2023-10-09"},
        {"a holiday", OkAnswer(MoodFeedAnswer({"2023-09-28", "2023-09-27"})), "2023-09-28"},
        {"failed", CannedAnswer{500, "", {}, ""}, "2023-09-28"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server_.Reset();
        tradingDaysText.Set("2023-09-28\r\n2023-09-27\r\n2023-09-26");
        tradingDateCheckTime.store(0);
        SetTestClock(MakeDateTime(2023, 10, 9, 10, 0));
        HeldAnswer held;
        server_.Handle("GET", kMood, held.Handler(c.answer));
        std::string first, second;
        std::thread a([&] { first = CheckedLatestTradingDate(); });
        EXPECT_TRUE(WaitUntil([&] { return held.Seen() == 1; }));
        std::thread b([&] { second = CheckedLatestTradingDate(); });
        held.Release();
        a.join();
        b.join();
        EXPECT_EQ(first, c.day);
        EXPECT_EQ(second, c.day);
        EXPECT_EQ(FeedAsked(), 1u);
    }
}

// A load that comes while another one's ask is held waits no longer than the check's bound, then goes on
// with the date it knows, without asking; the first load takes the answer when it comes.
TEST_F(CheckedLatestTradingDateTest, ALoadThatComesWhileTheFeedIsHeldGoesOnWithTheDateItKnows) {
    SetTradingDateCheckLimitMs(20000);  // the first ask: as long as the answer is held
    // At 09:58 the feed does not list the day yet.
    SetTestClock(MakeDateTime(2023, 10, 9, 9, 58));
    server_.Answer("GET", kMood, OkAnswer(MoodFeedAnswer({"2023-09-28", "2023-09-27"})));
    ASSERT_EQ(CheckedLatestTradingDate(), "2023-09-28");
    SetTestClock(MakeDateTime(2023, 10, 9, 10, 0));
    HeldAnswer held;
    server_.Handle("GET", kMood, held.Handler(OkAnswer(MoodFeedAnswer({"2023-10-09", "2023-09-28"}))));
    std::string first, second;
    std::thread a([&] { first = CheckedLatestTradingDate(); });
    ASSERT_TRUE(WaitUntil([&] { return held.Seen() == 1; }));
    SetTradingDateCheckLimitMs(300);
    std::thread b([&] { second = CheckedLatestTradingDate(); });
    b.join();  // while the answer is still held
    EXPECT_EQ(second, "2023-09-28") << "it stopped waiting at the bound";
    held.Release();
    a.join();
    EXPECT_EQ(first, "2023-10-09");
    EXPECT_EQ(FeedAsked(), 2u);
}

// The minute counts from the end of an ask: an answer held for 50 s of the clock puts off the next ask
// until a minute after it came.
TEST_F(CheckedLatestTradingDateTest, TheMinuteCountsFromTheEndOfTheAsk) {
    SetTradingDateCheckLimitMs(20000);
    const double start = MakeDateTime(2023, 10, 9, 10, 0);
    const auto at = [start](int seconds) { return start + seconds / 86400.0; };
    SetTestClock(start);
    HeldAnswer held;
    server_.Handle("GET", kMood, held.Handler(CannedAnswer{500, "", {}, ""}));
    std::string first;
    std::thread a([&] { first = CheckedLatestTradingDate(); });
    ASSERT_TRUE(WaitUntil([&] { return held.Seen() == 1; }));
    SetTestClock(at(50));
    held.Release();
    a.join();
    EXPECT_EQ(first, "2023-09-28") << "a failed check";
    server_.Answer("GET", kMood, OkAnswer(MoodFeedAnswer({"2023-10-09", "2023-09-28"})));
    SetTestClock(at(90));
    EXPECT_EQ(CheckedLatestTradingDate(), "2023-09-28") << "40 s after the ask ended";
    EXPECT_EQ(FeedAsked(), 1u);
    SetTestClock(at(111));
    EXPECT_EQ(CheckedLatestTradingDate(), "2023-10-09");
    EXPECT_EQ(FeedAsked(), 2u);
}

}  // namespace
