#include "harvane/sectors/sector_playback.h"

#include <gtest/gtest.h>

#include <QTest>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>

#include "common/datetime.h"
#include "common/hosts.h"
#include "common/kit/empty_view.h"
#include "common/kit/popups.h"
#include "harvane/boards/cache_days.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/boards/trading_date_check.h"
#include "harvane/sectors/plate_stock_query.h"
#include "harvane/sectors/sector_menus.h"
#include "harvane/sectors/sector_setup.h"
#include "harvane/sectors/stock_changes.h"
#include "harvane/sectors/stock_list_view.h"
#include "harvane/sentiment/mood_feed.h"
#include "harvane/sentiment/sentiment_page.h"
#include "harvane/state/settings.h"
#include "sector_answers.h"
#include "sector_test_env.h"
#include "support/fixtures.h"
#include "support/held_answer.h"
#include "support/mood_feed_answer.h"

namespace fs = std::filesystem;

namespace {

// A change record of the feed's form.
std::string Record(const std::string& code, const std::string& time, const std::string& type = "4",
                   const std::string& value = "+10.01") {
    return type + "!!" + code + "@" + StockChangeLabel(type) + "#名" + code.substr(5) + "&" + value + "|" +
           time;
}

// A handler that answers at once (a table of cases holds some answers and not others).
TestHandler Answering(CannedAnswer answer) {
    return [answer = std::move(answer)](const RecordedRequest&, TestConnection& c) { c.Send(answer); };
}

const std::string kMoodPath = "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood";

// One case of the trading-date check: `days` known (newest first, the newest the trading date), no ask
// made yet, the mood feed answering by `mood`; `run` at `morning` and again 30 s later, within the minute
// after the check's ask.
void AtTheCheckAndWithinTheMinute(TestServer& server, const std::string& what, TestHandler mood,
                                  const std::string& days, double morning, const std::function<void()>& run) {
    tradingDaysText.Set(days);
    currentTradingDate.Set(days.substr(0, days.find('\r')));
    tradingDateCheckTime.store(0);
    server.Handle("GET", kMoodPath, std::move(mood));
    for (const double seconds : {0.0, 30.0}) {
        SCOPED_TRACE(what + (seconds > 0 ? ", within the minute after" : ""));
        SetTestClock(morning + seconds / 86400);
        run();
    }
}

// ---- the feeds -----------------------------------------------------------------------------------------

TEST(StockChangesTest, RequestRecordsAndValues) {
    const std::string url = StockChangesUrl("2024-05-17");
    EXPECT_EQ(
        url,
        "http://" + ServiceSetting(ServiceKey::EastMoneyChangesHost) +
            "/getAllStockChanges?type=8201,8202,4,32,8207,8204,8203,8,16,8208"
            "&ut=c28d51f0b3e96a47d2f8e05c91b3a6d4&pageindex=0&pagesize=10000&dpt=wzchanges&_=1715875200000");

    const std::pair<const char*, const char*> labels[] = {{"4", "+%封涨停板"},
                                                          {"8201", "+%大幅拉升"},
                                                          {"8203", "-%快速跳水"},
                                                          {"8202", "+%快速反弹"},
                                                          {"8", "-%封跌停板"},
                                                          {"16", "-%打开涨停"},
                                                          {"8207", "+%竞价上涨"},
                                                          {"32", "+%打开跌停"},
                                                          {"8204", "-%加速下跌"},
                                                          {"8208", "-%竞价下跌"},
                                                          {"9", ""}};
    for (const auto& [type, label] : labels) EXPECT_EQ(StockChangeLabel(type), label) << type;

    const std::pair<const char*, const char*> values[] = {{"10.38,10.38,0.1001", "+10.01"},
                                                          {"12.5,-0.0325", "-3.25"},
                                                          {"0", "+0"},
                                                          {"1,-0.1", "-10"},
                                                          {"1,0.12345", "+12.35"},
                                                          // No value in the answer: no "+0".
                                                          {"", ""},
                                                          {"1,", ""},
                                                          {"null", ""}};
    for (const auto& [i, value] : values) EXPECT_EQ(StockChangeValue(i), value) << i;

    EXPECT_EQ(StockChangeRecords(ReadFixture("sectors/stock_changes.json")),
              "4!!600000@+%封涨停板#浦发银行&+10.01|93512\r\n"
              "8203!!300001@-%快速跳水#丁&-3.25|130500\r\n"
              "8207!!688001@+%竞价上涨#乙&+0|92500\r\n"
              "16!!300001@-%打开涨停#丁&+9.62|94501\r\n");
    EXPECT_EQ(StockChangeRecords(R"({"data":{}})"), "");
    EXPECT_EQ(StockChangeRecords("no canned answer"), std::nullopt);
}

TEST(StockChangesTest, TheTradingDateOnlyMovesForward) {
    const auto mood = [](const std::string& day) {
        return R"({"data":{"infoList":[[")" + day + R"(",1],["2024-05-01",2]]}})";
    };
    const struct {
        const char* current;
        std::string answer;
        const char* result;
    } cases[] = {
        {"2024-05-17", mood("2024-05-20"), "2024-05-20"},
        {"2024-05-17", mood("20240520"), "2024-05-20"},
        {"2024-05-17", mood("2024-05-17"), "2024-05-17"},
        {"2024-05-17", mood("2024-05-16"), "2024-05-17"},
        {"2024-05-17", "", "2024-05-17"},
        {"2024-05-17", mood("x"), "2024-05-17"},
        {"", mood("2024-05-20"), "2024-05-20"},
    };
    for (const auto& c : cases) EXPECT_EQ(LaterTradingDate(c.current, c.answer), c.result) << c.answer;
    EXPECT_EQ(StockChangesDayFilePath("../x"), "");
    EXPECT_EQ(fs::u8path(StockChangesDayFilePath("2024-05-17")).filename(), "2024-05-17.txt");
}

class SectorFeedsTest : public SectorWindowFixture {
  protected:
    void SetUp() override {
        SectorWindowFixture::SetUp();
        currentTradingDate.Set("2024-05-17");
        SetTestClock(MakeDateTime(2024, 5, 20, 9, 0, 0));
    }
    std::string DayFile() const { return ReadDataFile(StockChangesDayFilePath("2024-05-17")); }
};

TEST_F(SectorFeedsTest, TheDateCheckAsksTodaysTwentyDays) {
    server_.Answer("GET", ServerPath(MarketMoodFeedUrl("x", "20")),
                   OkAnswer(R"({"data":{"infoList":[["2024-05-20",1]]}})"));
    FetchLatestTradeDate();
    EXPECT_EQ(currentTradingDate.Get(), "2024-05-20");
    const RecordedRequest asked = LastRequestTo(ServerPath(MarketMoodFeedUrl("x", "20")));
    EXPECT_NE(asked.query.find("date=20240520&"), std::string::npos) << asked.query;
    EXPECT_NE(asked.query.find("&page_count=20"), std::string::npos);

    server_.Answer("GET", ServerPath(MarketMoodFeedUrl("x", "20")), OkAnswer("broken"));
    FetchLatestTradeDate();
    EXPECT_EQ(currentTradingDate.Get(), "2024-05-20");
}

// A feed day after the clock's date is no trading day: the date moves to the newest day up to it.
TEST_F(SectorFeedsTest, TheDateCheckLeavesOutADayAfterTheClocksDate) {
    server_.Answer("GET", ServerPath(MarketMoodFeedUrl("x", "20")),
                   OkAnswer(R"({"data":{"infoList":[["2099-12-31",1],["2024-05-20",1],["2024-05-17",1]]}})"));
    FetchLatestTradeDate();
    EXPECT_EQ(currentTradingDate.Get(), "2024-05-20");
}

// The window opened on a trading morning the program does not know yet (the trading days end on Friday,
// the clock stands on Monday 10:00): the trading-date check comes first, and the changes are asked and
// stored for the day it learns.
TEST_F(SectorFeedsTest, TheChangesOfADayBegunSinceTheTradingDaysCameAreAskedForThatDay) {
    SetTestClock(MakeDateTime(2024, 5, 20, 10, 0, 0));
    tradingDaysText.Set("2024-05-17\r\n2024-05-16");
    server_.Answer("GET", ServerPath(MarketMoodFeedUrl("x", "20")),
                   OkAnswer(R"({"data":{"infoList":[["2024-05-20",1],["2024-05-17",1]]}})"));
    server_.Answer("GET", ServerPath(StockChangesUrl("2024-05-20")),
                   OkAnswer(ReadFixture("sectors/stock_changes.json")));
    // Only the changes feed: the window's own date check would move the trading date by itself.
    SetSectorFeedStarter([](SectorWindow&, SectorFeed feed) {
        if (feed == SectorFeed::kStockChanges) FetchStockChangesThread();
    });
    sectorWindowOpenMode.store(2);
    OpenSectorWindow();
    ASSERT_TRUE(WaitForWorkersToEnd());
    const RecordedRequest asked = LastRequestTo(ServerPath(StockChangesUrl("2024-05-20")));
    EXPECT_EQ("?" + asked.query,
              StockChangesUrl("2024-05-20").substr(StockChangesUrl("2024-05-20").find('?')));
    EXPECT_EQ(ReadDataFile(StockChangesDayFilePath("2024-05-20")),
              *StockChangeRecords(ReadFixture("sectors/stock_changes.json")));
    EXPECT_EQ(DayFile(), "");
}

// The changes are today's, of the latest trading date: with the mood chart's end stepped back (taking
// currentTradingDate to the day before) they are asked and stored for the newest trading day.
TEST_F(SectorFeedsTest, ChangesAreOfTheLatestTradingDateWhileTheMoodChartsEndStandsBack) {
    currentTradingDate.Set("2024-05-16");
    tradingDaysText.Set("2024-05-17\r\n2024-05-16\r\n");
    server_.Answer("GET", ServerPath(StockChangesUrl("2024-05-17")),
                   OkAnswer(ReadFixture("sectors/stock_changes.json")));
    FetchStockChanges();
    const RecordedRequest asked = LastRequestTo(ServerPath(StockChangesUrl("2024-05-17")));
    EXPECT_EQ("?" + asked.query,
              StockChangesUrl("2024-05-17").substr(StockChangesUrl("2024-05-17").find('?')));
    EXPECT_EQ(DayFile(), *StockChangeRecords(ReadFixture("sectors/stock_changes.json")));
    EXPECT_EQ(ReadDataFile(StockChangesDayFilePath("2024-05-16")), "");
}

TEST_F(SectorFeedsTest, ChangesGrowTheTextAndTheDayFileHoldsThemOnce) {
    server_.Answer("GET", ServerPath(StockChangesUrl("2024-05-17")),
                   OkAnswer(ReadFixture("sectors/stock_changes.json")));
    FetchStockChanges();
    FetchStockChanges();
    const std::string records = *StockChangeRecords(ReadFixture("sectors/stock_changes.json"));
    const auto kept = [] { return stockChangesText.Get(); };
    EXPECT_EQ(kept().records.Bytes(), "\r\n\r\n" + records + records);
    EXPECT_EQ(kept().day, "2024-05-17");
    EXPECT_EQ(DayFile(), records);
    const RecordedRequest asked = LastRequestTo(ServerPath(StockChangesUrl("2024-05-17")));
    EXPECT_EQ("?" + asked.query,
              StockChangesUrl("2024-05-17").substr(StockChangesUrl("2024-05-17").find('?')));

    EXPECT_FALSE(kept().failed);

    // A failed answer adds nothing, leaves the day file and is told to the playback.
    server_.Answer("GET", ServerPath(StockChangesUrl("2024-05-17")), CannedAnswer{500, "", {}, "oops"});
    FetchStockChanges();
    EXPECT_EQ(kept().records.Size(), 4 + 2 * records.size());
    EXPECT_EQ(DayFile(), records);
    EXPECT_TRUE(kept().failed);
    // So does an answer with an object where the list of changes stands.
    server_.Answer(
        "GET", ServerPath(StockChangesUrl("2024-05-17")),
        OkAnswer(R"({"data":{"allstock":{"0":{"t":"4","c":"300001","n":"丁","i":"0.1","tm":1}}}})"));
    stockChangesText.Update([](DayStockChanges& k) { k.failed = false; });
    FetchStockChanges();
    EXPECT_EQ(kept().records.Size(), 4 + 2 * records.size());
    EXPECT_EQ(DayFile(), records);
    EXPECT_TRUE(kept().failed);
    server_.Answer("GET", ServerPath(StockChangesUrl("2024-05-17")), OkAnswer(R"({"data":{"allstock":[]}})"));
    FetchStockChanges();
    EXPECT_FALSE(kept().failed) << "an answer without changes came";
    EXPECT_EQ(kept().records.Size(), 4 + 2 * records.size());
}

// One case of a window opened on a day: the trading days known (newest first, the newest the trading
// date), the clock, the mood feed's answer to the check, whether that answer is held (the check then ends
// at its bound, kept short; an answer that comes gets a bound no busy machine reaches), and the day the
// live changes are stored under ("" for none). The newest day's file holds earlier changes (their only
// copy).
struct StoredDayCase {
    const char* what;
    const char* days;
    double clock;
    TestHandler mood;
    bool late;
    const char* storedUnder;
};

// The check's bound for a case.
long CheckLimitFor(const StoredDayCase& c) {
    return c.late ? 300 : 10000;
}

// The window opened on a day with earlier changes stored under the newest trading day known, that file
// their only copy. The feed answers the changes of the session under way: they are stored under the day
// the check leaves the latest only while no session can have passed since that day (until 09:15 of the
// first weekday after it), with the clock read as they are stored. A feed that lists the clock's day
// makes that day the latest, and they are stored under it; a check whose ask failed, came late or found
// no newer day (a weekday holiday, or a feed that has not listed the session yet) leaves a day a session
// may have passed since, and nothing is stored; the changes are kept for the playback all the same. So
// too a day behind: a program left running from Wednesday whose feed lists Thursday on the Saturday or
// the Monday morning after (Friday, a weekday the feed does not list, has passed since Thursday), where
// on Friday 08:00 Thursday's changes are stored under it. The evening of a traded day and the weekend
// after a trading Friday store under the day as before. Each case at the check and again within the
// minute after its ask, whose outcome decides nothing.
TEST_F(SectorFeedsTest, ChangesAreStoredOnlyUnderADayNoSessionHasPassedSince) {
    const std::string records = *StockChangeRecords(ReadFixture("sectors/stock_changes.json"));
    const std::string stored = Record("300009", "93000") + "\r\n";
    HeldAnswer stalled;
    const auto listing = [](std::vector<std::string> days) {
        return Answering(OkAnswer(MoodFeedAnswer(days)));
    };
    // 2024-05-17 is a Friday, 05-20 a Monday; 2023-09-27 is a Wednesday, 09-30 a Saturday, 10-02 a Monday.
    const StoredDayCase cases[] = {
        {"Monday 09:20, stalled", "2024-05-17\r\n2024-05-16", MakeDateTime(2024, 5, 20, 9, 20),
         stalled.Handler(OkAnswer(MoodFeedAnswer({"2024-05-20", "2024-05-17"}))), true, ""},
        {"Monday 09:20, failed", "2024-05-17\r\n2024-05-16", MakeDateTime(2024, 5, 20, 9, 20),
         Answering(CannedAnswer{500, "", {}, ""}), false, ""},
        {"Monday 09:20, listed", "2024-05-17\r\n2024-05-16", MakeDateTime(2024, 5, 20, 9, 20),
         listing({"2024-05-20", "2024-05-17"}), false, "2024-05-20"},
        {"Monday 09:20, not listed", "2024-05-17\r\n2024-05-16", MakeDateTime(2024, 5, 20, 9, 20),
         listing({"2024-05-17", "2024-05-16"}), false, ""},
        {"Friday 16:00", "2024-05-17\r\n2024-05-16", MakeDateTime(2024, 5, 17, 16, 0),
         listing({"2024-05-17", "2024-05-16"}), false, "2024-05-17"},
        {"the Saturday after a trading Friday", "2024-05-17\r\n2024-05-16", MakeDateTime(2024, 5, 18, 12, 0),
         listing({"2024-05-17", "2024-05-16"}), false, "2024-05-17"},
        {"left running from Wednesday, Saturday", "2023-09-27\r\n2023-09-26",
         MakeDateTime(2023, 9, 30, 12, 0), listing({"2023-09-28", "2023-09-27"}), false, ""},
        {"left running from Wednesday, Monday 09:05", "2023-09-27\r\n2023-09-26",
         MakeDateTime(2023, 10, 2, 9, 5), listing({"2023-09-28", "2023-09-27"}), false, ""},
        {"left running from Wednesday, Friday 08:00", "2023-09-27\r\n2023-09-26",
         MakeDateTime(2023, 9, 29, 8, 0), listing({"2023-09-28", "2023-09-27"}), false, "2023-09-28"},
    };
    server_.Answer("GET", ServerPath(StockChangesUrl("2024-05-17")),
                   OkAnswer(ReadFixture("sectors/stock_changes.json")));
    SetSectorFeedStarter([](SectorWindow&, SectorFeed feed) {
        if (feed == SectorFeed::kStockChanges) FetchStockChangesThread();
    });
    sectorWindowOpenMode.store(2);
    for (const StoredDayCase& c : cases) {
        const std::string newest = std::string(c.days).substr(0, 10);
        // Every day a file could be written under: the newest known, the one listed, the clock's.
        std::vector<std::string> others = {FormatDateTime(c.clock, 1, 1), "2024-05-20", "2023-09-28"};
        SetTradingDateCheckLimitMs(CheckLimitFor(c));
        AtTheCheckAndWithinTheMinute(server_, c.what, c.mood, c.days, c.clock, [&] {
            ASSERT_TRUE(WriteDataFile(StockChangesDayFilePath(newest), stored));
            for (const std::string& day : others)
                if (day != newest) fs::remove(fs::u8path(StockChangesDayFilePath(day)));
            stockChangesText.Set({});
            OpenSectorWindow();
            ASSERT_TRUE(WaitForWorkersToEnd());
            EXPECT_NE(stockChangesText.Get().records.Bytes().find(records), std::string::npos);
            EXPECT_EQ(ReadDataFile(StockChangesDayFilePath(newest)),
                      newest == c.storedUnder ? records : stored);
            for (const std::string& day : others) {
                if (day == newest) continue;
                EXPECT_EQ(ReadDataFile(StockChangesDayFilePath(day)), day == c.storedUnder ? records : "")
                    << day;
            }
        });
    }
    SetTradingDateCheckLimitMs(0);
}

// Monday 09:14, the day known Friday 2024-05-17: the window's opening asks Friday's changes, whose answer
// comes at 09:14:30 or at 09:16. They are stored under Friday by the clock when they came: only those that
// came before 09:15, when Monday's session may begin, are.
TEST_F(SectorFeedsTest, ChangesAreStoredByTheClockWhenTheyCame) {
    const std::string records = *StockChangeRecords(ReadFixture("sectors/stock_changes.json"));
    const std::string stored = Record("300009", "93000") + "\r\n";
    SetSectorFeedStarter([](SectorWindow&, SectorFeed feed) {
        if (feed == SectorFeed::kStockChanges) FetchStockChangesThread();
    });
    sectorWindowOpenMode.store(2);
    for (const bool beforeNineFifteen : {true, false}) {
        SCOPED_TRACE(beforeNineFifteen ? "came at 09:14:30" : "came at 09:16");
        delete SectorWindow::Current();
        ASSERT_TRUE(WaitForWorkersToEnd());
        ASSERT_TRUE(WriteDataFile(StockChangesDayFilePath("2024-05-17"), stored));
        stockChangesText.Set({});
        tradingDaysText.Set("2024-05-17\r\n2024-05-16");
        currentTradingDate.Set("2024-05-17");
        tradingDateCheckTime.store(0);
        SetTestClock(MakeDateTime(2024, 5, 20, 9, 14));
        HeldAnswer held;
        server_.Handle("GET", ServerPath(StockChangesUrl("2024-05-17")),
                       held.Handler(OkAnswer(ReadFixture("sectors/stock_changes.json"))));
        OpenSectorWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return held.Seen() == 1; }, 10000));
        SetTestClock(beforeNineFifteen ? MakeDateTime(2024, 5, 20, 9, 14, 30)
                                       : MakeDateTime(2024, 5, 20, 9, 16));
        held.Release();
        ASSERT_TRUE(WaitForWorkersToEnd());
        EXPECT_EQ(DayFile(), beforeNineFifteen ? records : stored);
        EXPECT_EQ(stockChangesText.Get().storable, beforeNineFifteen);
        EXPECT_NE(stockChangesText.Get().records.Bytes().find(records), std::string::npos);
    }
}

TEST_F(SectorFeedsTest, OpeningTheWindowStartsBothFeeds) {
    SetSectorFeedStarter({});
    sectorWindowOpenMode.store(2);
    OpenSectorWindow();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            bool mood = false, changes = false;
            for (const RecordedRequest& r : server_.Requests()) {
                mood = mood || r.path == ServerPath(MarketMoodFeedUrl("x", "20"));
                changes = changes || r.path == ServerPath(StockChangesUrl("2024-05-17"));
            }
            return mood && changes;
        },
        5000));
}

// ---- the playback (plain) ------------------------------------------------------------------------------

// A page is read up to the stocks it asks for; a stock without a code, or one an earlier row or page
// listed, is no new line.
TEST(SectorPlaybackTest, RankingPagesListEachStockOnce) {
    std::string ranking;
    EXPECT_EQ(
        ReadPlaybackRankingPage(
            R"({"list":[["300001","丁",0,0,"a"],[null,"空",0,0,"b"],["300001","丁",0,0,"a"]]})", ranking),
        3);
    EXPECT_EQ(
        ReadPlaybackRankingPage(R"({"list":[["300001","丁",0,0,"a"],["300002","戊",0,0,"c"]]})", ranking), 2);
    EXPECT_EQ(ranking, "300001^a\r\n300002^c\r\n");

    std::string many;
    for (int i = 0; i < 500; ++i)
        many += std::string(i ? "," : "") + R"([")" + std::to_string(600000 + i) + R"("])";
    std::string longRanking;
    EXPECT_EQ(ReadPlaybackRankingPage(R"({"list":[)" + many + "]}", longRanking), kPlaybackPageRows);
    EXPECT_EQ(RankingCodes(longRanking).size(), std::size_t(kPlaybackPageRows));
}

TEST(SectorPlaybackTest, RankingPagesAndCodes) {
    std::string ranking;
    EXPECT_EQ(ReadPlaybackRankingPage(
                  R"({"list":[["300001","丁",0,0,"机器人、芯片"],["688001","乙",0,0,""]]})", ranking),
              2);
    EXPECT_EQ(ReadPlaybackRankingPage(R"({"list":[]})", ranking), 0);
    // A page that did not come (no answer, not JSON, another shape) is told apart from an empty one.
    for (const char* failed : {"", "<html>", R"({"list":{}})", R"({"errcode":"1"})"})
        EXPECT_EQ(ReadPlaybackRankingPage(failed, ranking), std::nullopt) << failed;
    EXPECT_EQ(ranking, "300001^机器人、芯片\r\n688001^\r\n");
    EXPECT_EQ(RankingCodes(ranking + "\r\n  \r\n"), (std::vector<std::string>{"300001", "688001"}));
    EXPECT_EQ(
        PlaybackStockListQuery("801001", 0),
        "Order=1&st=100&Index=000&a=ZhiShuStockList_W8&c=ZhiShuRanking&old=1&apiv=w21&Type=6&PlateID=801001");
    EXPECT_NE(PlaybackStockListQuery("801001", 3).find("&Index=300&"), std::string::npos);
}

TEST(SectorPlaybackTest, ChangesOfEachStockOnceAndAtMostThirty) {
    std::string changes = "\r\n";
    for (int i = 0; i < 35; ++i) changes += Record("300001", std::to_string(93000 + i)) + "\r\n";
    const std::string twice = Record("688001", "100000");
    changes += twice + "\r\n" + Record("600000", "100001") + "\r\n" + twice + "\r\n";
    // The code in another field of a record is not that stock's change.
    changes += "4!!000001@+%封涨停板#300001&+1|100002\r\n";

    const std::vector<std::string> records = CollectStockChanges(changes, {"688001", "300001"});
    ASSERT_EQ(records.size(), 31u);
    EXPECT_EQ(records[0], twice);
    EXPECT_EQ(records[1], Record("300001", "93000"));
    EXPECT_EQ(records[30], Record("300001", "93029"));
    EXPECT_TRUE(CollectStockChanges(changes, {"000002"}).empty());
}

TEST(SectorPlaybackTest, RowsRunLatestFirstAndCountDown) {
    const std::string changes = Record("300001", "93512", "4", "+10.01") + "\r\n" +
                                Record("688001", "130500", "8203", "-3.25") + "\r\n" +
                                Record("600000", "93512", "16", "+9.62") + "\r\n";
    const std::string ranking = "600000^银行\r\n300001^机器人、芯片\r\n688001^减速器\r\n";
    const Playback playback = BuildPlayback(changes, ranking, PlaybackLook{0xFF112233u, 0xFF445566u});
    ASSERT_EQ(playback.rows.size(), 3u);
    // 13:05:00 first; the two changes of 09:35:12 in the order their stocks were collected.
    const std::vector<std::vector<std::string>> texts = {
        {"2", "688001", "13:05:00", "688001", "名1", "-3.25", "减速器", "快速跳水"},
        {"1", "600000", "09:35:12", "600000", "名0", "+9.62", "银行", "打开涨停"},
        {"0", "300001", "09:35:12", "300001", "名1", "+10.01", "机器人\r\n芯片", "封涨停板"}};
    for (std::size_t r = 0; r < texts.size(); ++r) {
        EXPECT_EQ(playback.rows[r].height, 30);
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(playback.rows[r].Text(c), texts[r][std::size_t(c)]) << r << "," << c;
    }
    const ListRow& star = playback.rows[0];
    EXPECT_EQ(star.Colour(3), 0xFF445566u);
    EXPECT_EQ(star.Colour(4), 0xFF445566u);
    EXPECT_EQ(star.Colour(5), 0xFF00FF00u);
    EXPECT_EQ(star.Colour(7), 0xFF00FF00u) << "a \"-\" label";
    EXPECT_EQ(playback.rows[1].Colour(7), 0xFF00FF00u) << "打开涨停 is a \"-\" label";
    EXPECT_EQ(playback.rows[2].Colour(7), 0xFFFF0000u) << "封涨停板 is a \"+\" label";
    EXPECT_EQ(playback.rows[2].Colour(3), 0xFF112233u) << "ChiNext";
    EXPECT_EQ(playback.rows[1].Colour(3), 0xFFC0C0C0u);
    EXPECT_EQ(playback.rows[2].Colour(6), 0xFF00FFFFu);
    EXPECT_EQ(playback.rows[2].Colour(5), 0xFFFF0000u);

    const std::pair<const char*, const char*> times[] = {
        {"93512", "09:35:12"}, {"130500", "13:05:00"}, {"92500", "09:25:00"}, {"", ""}, {"7", "7"}};
    for (const auto& [time, text] : times) EXPECT_EQ(PlaybackTimeText(time), text) << time;
}

TEST(SectorPlaybackTest, TheDayFileStaysInsideItsFolder) {
    EXPECT_EQ(fs::u8path(PlaybackDayFilePath("a\\b", "2024-05-17")).parent_path().filename(),
              fs::u8path("ab"));
    EXPECT_EQ(fs::u8path(PlaybackDayFilePath("../x", "2024-05-17")).parent_path().filename(),
              fs::u8path("..x"));
    EXPECT_EQ(PlaybackDayFilePath("..", "2024-05-17"), "");
    EXPECT_EQ(PlaybackDayFilePath("芯片", ""), "");
}

// ---- the playback in the window ------------------------------------------------------------------------

class SectorPlaybackWindowTest : public SectorWindowFixture {
  protected:
    void SetUp() override {
        SectorWindowFixture::SetUp();
        const std::string live = "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php";
        server_.Answer(
            "GET", live, "a=ZhiShuStockList_W8&Index=000&PlateID=801001",
            OkAnswer(R"({"list":[["300001","丁",0,0,"机器人、芯片"],["688001","乙",0,0,"减速器"]]})"));
        server_.Answer("GET", live, "a=ZhiShuStockList_W8&Index=100&PlateID=801001",
                       OkAnswer(R"({"list":[["600000","浦发银行",0,0,"银行"]]})"));
        server_.Answer("GET", live, "a=ZhiShuStockList_W8&Index=200&PlateID=801001",
                       OkAnswer(R"({"list":[]})"));
        sectorWindowOpenMode.store(2);
        window_ = OpenSectorWindow();
        currentPlateCode.Set("801001");
        currentPlateName.Set("a\\b");
        KeepRecordedStockChanges("2024-02-08");
    }
    SuperList* Stocks() const { return window_->Control<SuperList>("超级列表框_涨停"); }
    std::size_t PagesAsked() const {
        std::size_t n = 0;
        for (const RecordedRequest& r : server_.Requests())
            n += r.query.find("apiv=w21") != std::string::npos;
        return n;
    }
    void Play() { SectorMenusOf(*window_).tools->Choose(int(SectorTool::kPlayback)); }

    SectorWindow* window_ = nullptr;
};

// A refused playback leaves the stock list as it was: its rows and its titles.
TEST_F(SectorPlaybackWindowTest, OnlyTheLatestTradingDayPlays) {
    window_->Control<KitMultiButton>("多功能按钮_开始时间")->SetCaption("2024-02-07");
    Stocks()->AddRow({"1", "300001"});
    const std::string title2 = Stocks()->ColumnTitle(2), title7 = Stocks()->ColumnTitle(7);
    ASSERT_NE(title2, "异动时间");
    Play();
    EXPECT_EQ(messages_, std::vector<std::string>{"板块回放功能暂时只能查询最后一天的信息"});
    ASSERT_EQ(Stocks()->RowCount(), 1);
    EXPECT_EQ(Stocks()->Text(0, 1), "300001");
    EXPECT_EQ(Stocks()->ColumnTitle(2), title2);
    EXPECT_EQ(Stocks()->ColumnTitle(7), title7);
    EXPECT_FALSE(window_->Control<KitLabel>("标签_板块整理")->isVisible());
    ASSERT_TRUE(WaitForWorkersToEnd());
    EXPECT_EQ(PagesAsked(), 0u);
}

// On the next trading day from 09:15, before the program knows it, the playback checks for the day
// first: a day the mood feed lists is the latest trading day now, so the start day shown is not, and the
// playback refuses without asking the live ranking (which holds the new day's stocks), leaving the list's
// row and titles; a feed that does not list it leaves the start day the latest, and the playback runs.
TEST_F(SectorPlaybackWindowTest, ADayBegunSinceTheStartThatTheFeedListsIsTheOnlyOneThatPlays) {
    const std::string mood = "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood";
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed ? "listed" : "not listed");
        messages_.clear();
        currentTradingDate.Set("2024-02-08");
        tradingDaysText.Set("2024-02-08\r\n2024-02-07");
        tradingDateCheckTime.store(0);
        SetTestClock(MakeDateTime(2024, 2, 9, 10, 0, 0));
        server_.Answer("GET", mood, "date=20240209",
                       OkAnswer(std::string(R"({"data":{"infoList":[[")") +
                                (listed ? "2024-02-09" : "2024-02-08") + R"(",1]]}})"));
        window_->Control<KitMultiButton>("多功能按钮_开始时间")->SetCaption("2024-02-08");
        SetupSectorLimitUpColumns(*window_);
        Stocks()->DeleteAllRows();
        Stocks()->AddRow({"1", "300001"});
        const std::size_t pages = PagesAsked();
        Play();
        ASSERT_TRUE(WaitForWorkersToEnd());
        QCoreApplication::processEvents();
        EXPECT_EQ(LatestTradingDate(), listed ? "2024-02-09" : "2024-02-08");
        EXPECT_EQ(PagesAsked() - pages, listed ? 0u : 3u);
        EXPECT_EQ(messages_, listed ? std::vector<std::string>{"板块回放功能暂时只能查询最后一天的信息"}
                                    : std::vector<std::string>{});
        EXPECT_FALSE(window_->Control<KitLabel>("标签_板块整理")->isVisible());
        EXPECT_EQ(Stocks()->RowCount(), listed ? 1 : 4);
        EXPECT_EQ(Stocks()->ColumnTitle(2), listed ? "股票名称" : "异动时间");
    }
}

TEST_F(SectorPlaybackWindowTest, PlaysThePlatesChangesLatestFirst) {
    window_->Control<KitMultiButton>("多功能按钮_开始时间")->SetCaption("2024-02-08");
    Play();
    auto* label = window_->Control<KitLabel>("标签_板块整理");
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->Text(), "正在整理板块回放数据...");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Stocks()->RowCount() == 4 && !label->isVisible(); }, 5000));
    EXPECT_EQ(PagesAsked(), 3u) << "pages 000, 100 and the empty 200";
    const std::vector<std::string> times = {"13:05:00", "09:45:01", "09:35:12", "09:25:00"};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(Stocks()->Text(r, 2), times[std::size_t(r)]);
        EXPECT_EQ(Stocks()->Text(r, 0), std::to_string(3 - r));
    }
    EXPECT_EQ(Stocks()->Text(0, 6), "机器人\r\n芯片");
    const std::pair<int, const char*> titles[] = {{2, "异动时间"}, {3, "股票代码"}, {4, "股票名称"},
                                                  {5, "涨幅"},     {6, "板块"},     {7, "异动提示"}};
    const int widths[] = {80, 80, 80, 70, 120, 120};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Stocks()->ColumnTitle(titles[i].first), titles[i].second);
        EXPECT_EQ(Stocks()->ColumnWidth(titles[i].first), widths[i]);
    }
    EXPECT_EQ(playbackRecords.Get().size(), 4u);
    // The day file of the plate, its name one folder.
    EXPECT_EQ(ReadDataFile(DataFilePath("开盘啦数据/ab/2024-02-08.txt")),
              "300001^机器人、芯片\r\n688001^减速器\r\n600000^银行");
    EXPECT_EQ(KitThreadViolations(), 0);
}

// A playback whose plate's stocks did not come (an error status whatever its body, an answer without the
// list) leaves the list empty with the failed-load note and the trading date; a plate without stocks says
// "无数据"; a playback with rows shows no note. The header names the trading date, whatever day the list
// showed before.
TEST_F(SectorPlaybackWindowTest, AnEmptyPlaybackSaysWhy) {
    window_->Control<KitMultiButton>("多功能按钮_开始时间")->SetCaption("2024-02-08");
    Stocks()->SetHeaderText(2, 1, "02-07", 0xFFFF0000u);
    auto* label = window_->Control<KitLabel>("标签_板块整理");
    const std::string live = "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php";
    const struct {
        CannedAnswer page;
        const char* note;
    } cases[] = {
        {CannedAnswer{500, "", {}, "<html>error</html>"}, "数据获取失败 2024-02-08"},
        {CannedAnswer{500, "", {}, R"({"list":[["300001","丁",0,0,"机器人"]]})"}, "数据获取失败 2024-02-08"},
        {OkAnswer(R"({"list":{},"errcode":"0"})"), "数据获取失败 2024-02-08"},
        {OkAnswer(R"({"list":[],"errcode":"0"})"), "无数据"},
    };
    ASSERT_FALSE(stockChangesText.Get().failed);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page.body);
        server_.Answer("GET", live, "a=ZhiShuStockList_W8&Index=000&PlateID=801001", c.page);
        Play();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !label->isVisible() && EmptyViewNoteShown(Stocks()); }, 5000));
        EXPECT_EQ(EmptyViewNote(Stocks()), c.note);
        EXPECT_EQ(Stocks()->RowCount(), 0);
        EXPECT_EQ(Stocks()->HeaderText(2, 1), "02-08");
    }
    server_.Answer("GET", live, "a=ZhiShuStockList_W8&Index=000&PlateID=801001",
                   OkAnswer(R"({"list":[["300001","丁",0,0,"机器人、芯片"],["688001","乙",0,0,"减速器"]]})"));
    Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Stocks()->RowCount() == 4 && !label->isVisible(); }, 5000));
    EXPECT_FALSE(EmptyViewNoteShown(Stocks()));

    // The day's changes did not come: the stocks that did find none, and the list says the load failed.
    DayStockChanges failed;
    failed.day = "2024-02-08";
    failed.storable = failed.failed = true;
    stockChangesText.Set(failed);
    Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !label->isVisible() && EmptyViewNoteShown(Stocks()); }, 5000));
    EXPECT_EQ(EmptyViewNote(Stocks()), "数据获取失败 2024-02-08");
    EXPECT_EQ(Stocks()->RowCount(), 0);
}

// A playback (its plate's first page held back), then a click on the turnover header reloads the day's
// stocks: the playback's late rows write nothing into the list, and its status label, which the stocks'
// load hid when it ended, stays hidden.
TEST_F(SectorPlaybackWindowTest, TheLatePlaybackWritesNothingOverANewerStockLoad) {
    AnswerPlateStockRequests(server_);
    window_->Control<KitMultiButton>("多功能按钮_开始时间")->SetCaption("2024-02-08");
    const std::string live = "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php";
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto asked = std::make_shared<std::atomic<bool>>(false);
    server_.Handle(
        "GET", live, "a=ZhiShuStockList_W8&Index=000&PlateID=801001&apiv=w21",
        [released, asked](const RecordedRequest&, TestConnection& c) {
            asked->store(true);
            released.wait_for(std::chrono::seconds(10));
            c.Send(OkAnswer(R"({"list":[["300001","丁",0,0,"机器人、芯片"],["688001","乙",0,0,"减速器"]]})"));
        });
    auto* label = window_->Control<KitLabel>("标签_板块整理");
    Play();
    EXPECT_EQ(label->Text(), "正在整理板块回放数据...");
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked->load(); }, 5000));
    SelectSectorStock(*window_, -1, 10, kStockHeaderClick);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Stocks()->RowCount() == 4 && !label->isVisible(); }, 5000));
    release.set_value();
    ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
    QTest::qWait(50);
    ASSERT_EQ(Stocks()->RowCount(), 4);
    EXPECT_EQ(Stocks()->Text(0, 1), "300001");
    EXPECT_EQ(Stocks()->ColumnTitle(2), "股票名称");
    EXPECT_FALSE(label->isVisible());
}

// The playback of the latest trading date with the plate's ranking of that day stored (its only copy):
// its rows are listed whatever the trading-date check says, and the live ranking is stored under the day
// only while no session can have passed since it, as the day's changes are. On Friday 09:20, a weekday
// the program does not know, a check whose ask failed, came late or found no Friday (a holiday, or a
// feed that has not listed the session yet) leaves Thursday, which plays and is stored nothing under; a
// feed that lists Friday makes Friday the latest trading date, and Thursday's playback is refused. A
// program left running from Wednesday whose check comes late on the Saturday after plays Wednesday and
// stores nothing under it; the evening of a traded day and the weekend after a trading Friday store as
// before. Each case at the check and again within the minute after its ask.
TEST_F(SectorPlaybackWindowTest, TheRankingIsStoredOnlyUnderADayNoSessionHasPassedSince) {
    const std::string ranking = "300001^机器人、芯片\r\n688001^减速器\r\n600000^银行";
    server_.Answer("GET", ServerPath(StockChangesUrl("2024-02-08")),
                   OkAnswer(ReadFixture("sectors/stock_changes.json")));
    HeldAnswer stalled;
    const auto listing = [](std::vector<std::string> days) {
        return Answering(OkAnswer(MoodFeedAnswer(days)));
    };
    // 2024-02-08 is a Thursday, 02-09 a Friday, 02-10 a Saturday; 2023-09-27 is a Wednesday.
    const struct {
        StoredDayCase day;
        bool plays;
    } cases[] = {
        {{"Friday 09:20, stalled", "2024-02-08\r\n2024-02-07", MakeDateTime(2024, 2, 9, 9, 20),
          stalled.Handler(OkAnswer(MoodFeedAnswer({"2024-02-09", "2024-02-08"}))), true, ""},
         true},
        {{"Friday 09:20, failed", "2024-02-08\r\n2024-02-07", MakeDateTime(2024, 2, 9, 9, 20),
          Answering(CannedAnswer{500, "", {}, ""}), false, ""},
         true},
        {{"Friday 09:20, not listed", "2024-02-08\r\n2024-02-07", MakeDateTime(2024, 2, 9, 9, 20),
          listing({"2024-02-08", "2024-02-07"}), false, ""},
         true},
        {{"Friday 09:20, listed", "2024-02-08\r\n2024-02-07", MakeDateTime(2024, 2, 9, 9, 20),
          listing({"2024-02-09", "2024-02-08"}), false, ""},
         false},
        {{"Thursday 16:00", "2024-02-08\r\n2024-02-07", MakeDateTime(2024, 2, 8, 16, 0),
          listing({"2024-02-08", "2024-02-07"}), false, "2024-02-08"},
         true},
        {{"the Saturday after a trading Friday", "2024-02-09\r\n2024-02-08", MakeDateTime(2024, 2, 10, 12, 0),
          listing({"2024-02-09", "2024-02-08"}), false, "2024-02-09"},
         true},
        {{"left running from Wednesday, Saturday, late", "2023-09-27\r\n2023-09-26",
          MakeDateTime(2023, 9, 30, 12, 0),
          stalled.Handler(OkAnswer(MoodFeedAnswer({"2023-09-28", "2023-09-27"}))), true, ""},
         true},
    };
    for (const auto& c : cases) {
        SetTradingDateCheckLimitMs(CheckLimitFor(c.day));
        const std::string day = std::string(c.day.days).substr(0, 10);
        const std::string file = DataFilePath("开盘啦数据/ab/" + day + ".txt");
        AtTheCheckAndWithinTheMinute(server_, c.day.what, c.day.mood, c.day.days, c.day.clock, [&] {
            ASSERT_TRUE(WriteDataFile(file, "300009^机器人"));
            messages_.clear();
            window_->Control<KitMultiButton>("多功能按钮_开始时间")->SetCaption(day);
            Stocks()->DeleteAllRows();
            Play();
            ASSERT_TRUE(WaitForWorkersToEnd());
            QCoreApplication::processEvents();
            EXPECT_EQ(Stocks()->RowCount(), c.plays ? 4 : 0);
            EXPECT_EQ(messages_.empty(), c.plays);
            EXPECT_EQ(ReadDataFile(file), day == c.day.storedUnder ? ranking : "300009^机器人");
        });
    }
    SetTradingDateCheckLimitMs(0);
}

// A trading day learned while the program runs, by the mood chart or by the sector window's own opening
// check, goes in front of the trading days: ▶ reaches it after ◀, also in a window opened before its
// opening check learned it, and 板块回放 on it asks its ranking.
TEST_F(SectorPlaybackWindowTest, ADayLearnedAnywhereIsReachedByTheDayButtonAndPlays) {
    SentimentPage page;
    const struct {
        const char* what;
        std::function<void()> beforeOpening;
        bool openingCheck;
        const char* opensOn;
    } cases[] = {
        // 市场情绪: the chart ends on the new day.
        {"the mood chart", [&] { page.findChild<KitTabs*>(QString::fromUtf8("选择夹EX1"))->SetCurrent(1); },
         false, "2024-02-09"},
        // Another load's check finds the day not listed yet; the feed lists it when the window opens,
        // within the minute after.
        {"the window's opening check",
         [&] {
             server_.Answer("GET", kMoodPath, OkAnswer(MoodFeedAnswer({"2024-02-08", "2024-02-07"})));
             EXPECT_EQ(CheckedLatestTradingDate(), "2024-02-08");
         },
         true, "2024-02-08"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        delete SectorWindow::Current();
        ASSERT_TRUE(WaitForWorkersToEnd());
        SetTestClock(MakeDateTime(2024, 2, 9, 9, 20, 0));  // Friday, not known yet
        tradingDaysText.Set("2024-02-08\r\n2024-02-07");
        currentTradingDate.Set("2024-02-08");
        tradingDateCheckTime.store(0);
        const std::string listed = MoodFeedAnswer({"2024-02-09", "2024-02-08", "2024-02-07"});
        server_.Answer("GET", kMoodPath, OkAnswer(listed));
        c.beforeOpening();
        // The opening check's answer comes once the window is open.
        HeldAnswer opening;
        server_.Handle("GET", kMoodPath, opening.Handler(OkAnswer(listed)));
        SetSectorFeedStarter([&](SectorWindow&, SectorFeed feed) {
            if (c.openingCheck && feed == SectorFeed::kLatestTradeDate) FetchLatestTradeDateThread();
        });
        sectorWindowOpenMode.store(kSectorOpenedFromNavigation);
        window_ = OpenSectorWindow();
        KitMultiButton* day = window_->Control<KitMultiButton>("多功能按钮_时间");
        EXPECT_EQ(day->Caption(), c.opensOn);
        if (c.openingCheck) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return opening.Seen() == 1; }, 10000));
        }
        opening.Release();
        ASSERT_TRUE(WaitForWorkersToEnd());
        emit day->PartClicked(KitMultiButton::kPreviousPart);
        EXPECT_NE(day->Caption(), c.opensOn);
        emit day->PartClicked(KitMultiButton::kNextPart);
        emit day->PartClicked(KitMultiButton::kNextPart);
        EXPECT_EQ(day->Caption(), "2024-02-09");
        ASSERT_TRUE(WaitForWorkersToEnd());
        currentPlateCode.Set("801001");
        currentPlateName.Set("a\\b");
        fs::remove(fs::u8path(DataFilePath("开盘啦数据/ab/2024-02-09.txt")));
        messages_.clear();
        const std::size_t pages = PagesAsked();
        Play();
        ASSERT_TRUE(WaitForWorkersToEnd());
        QCoreApplication::processEvents();
        EXPECT_TRUE(messages_.empty());
        EXPECT_EQ(PagesAsked() - pages, 3u);
        EXPECT_EQ(ReadDataFile(DataFilePath("开盘啦数据/ab/2024-02-09.txt")),
                  "300001^机器人、芯片\r\n688001^减速器\r\n600000^银行");
    }
}

// The changes of 2023-10-09's session (a Monday after a holiday week): two of the plate's stocks.
const std::string kMondayChanges =
    R"({"data":{"allstock":[{"tm":92100,"c":"300001","n":"丁","t":4,"i":"0.2"},)"
    R"({"tm":92200,"c":"600000","n":"浦发银行","t":8201,"i":"0.05"}]}})";

// What the change feed's route of a day asks besides the path: the day's timestamp.
std::string ChangesQueryOf(const std::string& day) {
    const std::string url = StockChangesUrl(day);
    return url.substr(url.find("_="));
}

// The playback's window, opened in a program started on Thursday 2023-09-28 16:00 (the opening fetched
// Thursday's changes) and left running to the Monday after at 09:35, when 市场情绪 learns Monday from the
// mood feed (without a page, the feed does not list Monday yet).
class PlaybackAcrossDaysTest : public SectorPlaybackWindowTest {
  protected:
    void OpenOnThursdayAndRunToMonday(SentimentPage* page) {
        delete SectorWindow::Current();
        ASSERT_TRUE(WaitForWorkersToEnd());
        server_.Answer("GET", ServerPath(StockChangesUrl("2023-09-28")), ChangesQueryOf("2023-09-28"),
                       OkAnswer(ReadFixture("sectors/stock_changes.json")));
        server_.Answer("GET", kMoodPath, OkAnswer(MoodFeedAnswer({"2023-09-28", "2023-09-27"})));
        SetTestClock(MakeDateTime(2023, 9, 28, 16, 0));
        tradingDaysText.Set("2023-09-28\r\n2023-09-27");
        currentTradingDate.Set("2023-09-28");
        tradingDateCheckTime.store(0);
        stockChangesText.Set({});
        SetSectorFeedStarter([](SectorWindow&, SectorFeed feed) {
            if (feed == SectorFeed::kStockChanges) FetchStockChangesThread();
        });
        sectorWindowOpenMode.store(kSectorOpenedFromNavigation);
        window_ = OpenSectorWindow();
        ASSERT_TRUE(WaitForWorkersToEnd());
        ASSERT_EQ(stockChangesText.Get().day, "2023-09-28");

        SetTestClock(MakeDateTime(2023, 10, 9, 9, 35));
        if (!page) return;
        server_.Answer("GET", kMoodPath,
                       OkAnswer(MoodFeedAnswer({"2023-10-09", "2023-09-28", "2023-09-27"})));
        ClickSentiment(*page);
        ASSERT_EQ(LatestTradingDate(), "2023-10-09");
    }
    static void ClickSentiment(SentimentPage& page) {
        page.findChild<KitTabs*>(QString::fromUtf8("选择夹EX1"))->SetCurrent(0);
        page.findChild<KitTabs*>(QString::fromUtf8("选择夹EX1"))->SetCurrent(1);
    }
    // 板块回放 on the plate, to its end.
    void PlayToTheEnd() {
        currentPlateCode.Set("801001");
        currentPlateName.Set("a\\b");
        messages_.clear();
        Play();
        ASSERT_TRUE(WaitForWorkersToEnd());
        QCoreApplication::processEvents();
        EXPECT_TRUE(messages_.empty());
    }
    void AnswerMondayChanges(bool good) {
        server_.Answer("GET", ServerPath(StockChangesUrl("2023-10-09")), ChangesQueryOf("2023-10-09"),
                       good ? OkAnswer(kMondayChanges) : CannedAnswer{500, "", {}, ""});
    }
    std::size_t ChangeRequestsOf(const std::string& day) const {
        std::size_t n = 0;
        for (const RecordedRequest& r : server_.Requests())
            n += r.path == ServerPath(StockChangesUrl(day)) &&
                 r.query.find(ChangesQueryOf(day)) != std::string::npos;
        return n;
    }
    // Monday's two changes, latest first.
    void ExpectMondaysRows() {
        ASSERT_EQ(Stocks()->RowCount(), 2);
        EXPECT_EQ(Stocks()->Text(0, 2), "09:22:00");
        EXPECT_EQ(Stocks()->Text(1, 2), "09:21:00");
    }
};

// The changes kept are of one day: after 市场情绪 Monday's playback lists Monday's changes and none of
// Thursday's, whether the window is opened again (its opening fetch replaces Thursday's changes) or was left
// open and ▶ steps it to Monday (the playback asks the feed for Monday first). A Monday answer that failed,
// at the window's opening or at the playback's own ask, is asked again by the next 板块回放, once a click: a
// failing ask says the data did not come, not that there is none, and once the answer comes the playback
// lists the day's changes.
TEST_F(PlaybackAcrossDaysTest, TheNewDayPlaysOnlyItsOwnChangesAndAFailedAskIsAskedAgain) {
    SentimentPage page;
    enum class Failing { kNever, kAtTheOpening, kAtThePlayback };
    const struct {
        const char* what;
        bool reopened;
        Failing failing;
    } cases[] = {
        {"the window opened again", true, Failing::kNever},
        {"the window left open, ▶", false, Failing::kNever},
        {"the window opened again, Monday's changes failing at its opening", true, Failing::kAtTheOpening},
        {"the window left open, ▶, Monday's changes failing at the playback's ask", false,
         Failing::kAtThePlayback},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AnswerMondayChanges(c.failing == Failing::kNever);
        OpenOnThursdayAndRunToMonday(&page);
        if (c.reopened) {
            delete SectorWindow::Current();
            window_ = OpenSectorWindow();
            ASSERT_TRUE(WaitForWorkersToEnd());
        } else {
            emit window_->Control<KitMultiButton>("多功能按钮_时间")->PartClicked(KitMultiButton::kNextPart);
            ASSERT_TRUE(WaitForWorkersToEnd());
        }
        ASSERT_EQ(window_->Control<KitMultiButton>("多功能按钮_开始时间")->Caption(), "2023-10-09");
        if (c.failing == Failing::kAtTheOpening) {
            ASSERT_TRUE(stockChangesText.Get().failed);
            AnswerMondayChanges(true);
        }
        if (c.failing == Failing::kAtThePlayback) {
            const std::size_t asked = ChangeRequestsOf("2023-10-09");
            PlayToTheEnd();
            EXPECT_EQ(ChangeRequestsOf("2023-10-09") - asked, 1u);
            EXPECT_EQ(Stocks()->RowCount(), 0);
            EXPECT_EQ(EmptyViewNote(Stocks()), "数据获取失败 2023-10-09");
            AnswerMondayChanges(true);
        }
        const std::size_t asked = ChangeRequestsOf("2023-10-09");
        PlayToTheEnd();
        EXPECT_EQ(ChangeRequestsOf("2023-10-09") - asked,
                  c.failing == Failing::kNever && c.reopened ? 0u : 1u);
        ExpectMondaysRows();
        // Played again, the changes kept are the day's: no ask.
        PlayToTheEnd();
        EXPECT_EQ(ChangeRequestsOf("2023-10-09") - asked,
                  c.failing == Failing::kNever && c.reopened ? 0u : 1u);
        ExpectMondaysRows();
    }
}

// The window opened again on Monday 09:35 within the minute after a check that found Monday not listed yet
// asks Thursday's changes, and their answer is held; 市场情绪 then learns Monday, ▶ steps to it and 板块回放
// asks and gets Monday's changes. Thursday's late answer lands while the playback reads its ranking pages:
// the playback lists Monday's changes all the same.
TEST_F(PlaybackAcrossDaysTest, AnOlderDaysFetchLandingDuringThePlaybackChangesNothingOfIt) {
    SentimentPage page;
    AnswerMondayChanges(true);
    OpenOnThursdayAndRunToMonday(nullptr);
    // The check made on reopening finds Monday not listed.
    delete SectorWindow::Current();
    ASSERT_TRUE(WaitForWorkersToEnd());
    HeldAnswer thursday;
    server_.Handle("GET", ServerPath(StockChangesUrl("2023-09-28")), ChangesQueryOf("2023-09-28"),
                   thursday.Handler(OkAnswer(ReadFixture("sectors/stock_changes.json"))));
    window_ = OpenSectorWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return thursday.Seen() == 1; }, 10000));

    server_.Answer("GET", kMoodPath, OkAnswer(MoodFeedAnswer({"2023-10-09", "2023-09-28", "2023-09-27"})));
    ClickSentiment(page);
    ASSERT_EQ(LatestTradingDate(), "2023-10-09");
    emit window_->Control<KitMultiButton>("多功能按钮_时间")->PartClicked(KitMultiButton::kNextPart);
    ASSERT_EQ(window_->Control<KitMultiButton>("多功能按钮_开始时间")->Caption(), "2023-10-09");
    // The plate's first ranking page is held until Thursday's changes have landed.
    const std::string live = "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php";
    HeldAnswer firstPage;
    server_.Handle("GET", live, "a=ZhiShuStockList_W8&Index=000&PlateID=801001&apiv=w21",
                   firstPage.Handler(OkAnswer(
                       R"({"list":[["300001","丁",0,0,"机器人、芯片"],["688001","乙",0,0,"减速器"]]})")));
    currentPlateCode.Set("801001");
    currentPlateName.Set("a\\b");
    messages_.clear();
    Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstPage.Seen() == 1; }, 10000));
    EXPECT_EQ(ChangeRequestsOf("2023-10-09"), 1u);
    thursday.Release();
    ASSERT_TRUE(QTest::qWaitFor([] { return stockChangesText.Get().day == "2023-09-28"; }, 10000));
    firstPage.Release();
    ASSERT_TRUE(WaitForWorkersToEnd());
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages_.empty());
    ExpectMondaysRows();
}

// The changes of another session do not gather under the day known. Harvane opened 板块梳理 on Thursday
// 16:00 (Thursday's changes kept and stored) and runs on to Monday 09:35, when the mood feed does not list
// Monday yet: the window opened again asks the changes of the day known, Thursday, and gets Monday's session.
// They cannot be stored under Thursday, and they replace Thursday's kept changes: Thursday's playback lists
// those two alone, and Thursday's file stays.
TEST_F(PlaybackAcrossDaysTest, AnotherSessionsChangesReplaceTheKeptChangesOfTheDayKnown) {
    OpenOnThursdayAndRunToMonday(nullptr);
    const std::string thursdayFile = ReadDataFile(StockChangesDayFilePath("2023-09-28"));
    ASSERT_EQ(thursdayFile, *StockChangeRecords(ReadFixture("sectors/stock_changes.json")));
    delete SectorWindow::Current();
    ASSERT_TRUE(WaitForWorkersToEnd());
    server_.Answer("GET", ServerPath(StockChangesUrl("2023-09-28")), ChangesQueryOf("2023-09-28"),
                   OkAnswer(kMondayChanges));
    window_ = OpenSectorWindow();
    ASSERT_TRUE(WaitForWorkersToEnd());
    ASSERT_EQ(window_->Control<KitMultiButton>("多功能按钮_开始时间")->Caption(), "2023-09-28");
    PlayToTheEnd();
    ExpectMondaysRows();
    EXPECT_EQ(ReadDataFile(StockChangesDayFilePath("2023-09-28")), thursdayFile);
}

// The playback of Thursday 2024-02-08 on Friday 09:14, the plate's first ranking page answering at 09:14:30
// or at 09:16: the live ranking is stored under Thursday by the clock when it came, so only the one that came
// before 09:15 is.
TEST_F(SectorPlaybackWindowTest, TheRankingIsStoredByTheClockWhenItCame) {
    const std::string file = DataFilePath("开盘啦数据/ab/2024-02-08.txt");
    const std::string live = "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php";
    for (const bool beforeNineFifteen : {true, false}) {
        SCOPED_TRACE(beforeNineFifteen ? "came at 09:14:30" : "came at 09:16");
        ASSERT_TRUE(WriteDataFile(file, "300009^机器人"));
        SetTestClock(MakeDateTime(2024, 2, 9, 9, 14));
        tradingDaysText.Set("2024-02-08\r\n2024-02-07");
        currentTradingDate.Set("2024-02-08");
        window_->Control<KitMultiButton>("多功能按钮_开始时间")->SetCaption("2024-02-08");
        HeldAnswer firstPage;
        server_.Handle("GET", live, "a=ZhiShuStockList_W8&Index=000&PlateID=801001&apiv=w21",
                       firstPage.Handler(OkAnswer(R"({"list":[["300001","丁",0,0,"机器人、芯片"]]})")));
        Stocks()->DeleteAllRows();
        Play();
        ASSERT_TRUE(QTest::qWaitFor([&] { return firstPage.Seen() == 1; }, 10000));
        SetTestClock(beforeNineFifteen ? MakeDateTime(2024, 2, 9, 9, 14, 30)
                                       : MakeDateTime(2024, 2, 9, 9, 16));
        firstPage.Release();
        ASSERT_TRUE(WaitForWorkersToEnd());
        QCoreApplication::processEvents();
        EXPECT_GT(Stocks()->RowCount(), 0);
        EXPECT_EQ(ReadDataFile(file),
                  beforeNineFifteen ? "300001^机器人、芯片\r\n600000^银行" : "300009^机器人");
    }
}

}  // namespace
