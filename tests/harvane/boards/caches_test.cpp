// The theme ranking cache, the limit-up and ladder caches and the plate directory, against recorded
// answers served by the test server.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/gbk.h"
#include "common/json_reader.h"
#include "harvane/boards/limit_up_cache.h"
#include "harvane/boards/plate_directory.h"
#include "harvane/boards/theme_cache.h"
#include "harvane/state/globals.h"
#include "support/fixtures.h"
#include "support/held_answer.h"
#include "support/mood_feed_answer.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace {

const std::string kLive = "/apphwhq.longhuvip.com/w1/api/index.php";
const std::string kHistory = "/apphis.longhuvip.com/w1/api/index.php";
const std::string kPool = "/flash-api.xuangubao.cn/api/pool/detail";
const std::string kSurge = "/flash-api.xuangubao.cn/api/surge_stock/plates";
const std::string kMood = "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood";

std::string Fixture(const std::string& name) {
    return ReadFixture("caches/" + name);
}

// A program folder of its own, a pinned clock and the globals at their start values.
class CacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetProgramFolder(folder_.Path());
        InitGlobals();
    }
    void TearDown() override {
        ClearTestClock();
        SetProgramFolder("");
        InitGlobals();
    }
    JsonReader ReadCache(const char* name) {
        JsonReader doc;
        EXPECT_TRUE(LoadJsonDataFile(DataFilePath(name), doc));
        return doc;
    }
    std::vector<RecordedRequest> RequestsTo(const std::string& path) {
        std::vector<RecordedRequest> out;
        for (auto& r : server_.Requests())
            if (r.path == path) out.push_back(r);
        return out;
    }

    TempFolder folder_;
    TestServer server_;
    ScopedBaseUrl redirect_{server_};
};

// ---- theme ranking cache ---------------------------------------------------------------------------

TEST_F(CacheTest, ThemeCacheStoresTenRecordsLiveDayUnmarkedAndSkipsCompleteDays) {
    // Friday 2024-05-10 during the session: the Friday is live, the Thursday history.
    SetTestClock(MakeDateTime(2024, 5, 10, 10, 0, 0));
    currentTradingDate.Set("2024-05-10");
    server_.Answer("GET", kMood, Fixture("mood_10.json"));
    server_.Answer("GET", kLive, "a=RealRankingInfo", OkAnswer(Fixture("ranking.json")));
    server_.Answer("GET", kHistory, "a=RealRankingInfo", OkAnswer(Fixture("ranking.json")));

    const ThemeCacheUpdate update = UpdateThemeCache();
    EXPECT_EQ(update.built, (std::vector<std::string>{"2024-05-09", "2024-05-10"}));

    // The requests go out byte for byte as the service expects them.
    auto history = RequestsTo(kHistory);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].query,
              "Order=1&a=RealRankingInfo&st=20&apiv=w28&Type=1&c=ZhiShuRanking&PhoneOSNew=1&Index=0&ZSType=7"
              "&Date=2024-05-09");
    auto live = RequestsTo(kLive);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].query,
              "Order=1&a=RealRankingInfo&st=21&apiv=w29&Type=1&c=ZhiShuRanking&PhoneOSNew=1"
              "&DeviceID=3b81d6e2-5a07-4c9f-b2e4-71c05d9a8e63&Index=0&ZSType=7&");

    JsonReader cache = ReadCache(kThemeRankingCacheFile);
    for (const char* day : {"2024-05-09", "2024-05-10"}) {
        SCOPED_TRACE(day);
        const JsonPath d = JsonPath().Key("开盘啦精选").Key(day);
        // Eleven rows read, "ST板块" skipped: ten records; row twelve never stored.
        ASSERT_EQ(cache.GetCount(d), 10);
        EXPECT_EQ(cache.GetText(JsonPath(d).Index(0).Key("tcmc")), "机器人");
        EXPECT_EQ(cache.GetText(JsonPath(d).Index(0).Key("tcqd")), "12345.6");
        EXPECT_EQ(cache.GetText(JsonPath(d).Index(0).Key("tcdm")), "801001");
        EXPECT_EQ(cache.GetText(JsonPath(d).Index(2).Key("tcmc")), "算力");
        EXPECT_EQ(cache.GetText(JsonPath(d).Index(9).Key("tcmc")), "煤炭");
    }
    EXPECT_EQ(cache.GetText(JsonPath().Key("开盘啦精选").Key("2024-05-09").Index(0).Key("zdxz")), "真");
    EXPECT_EQ(cache.GetText(JsonPath().Key("开盘啦精选").Key("2024-05-10").Index(9).Key("zdxz")), "假");

    // The next start fetches only the day that is not complete.
    server_.Reset();
    server_.Answer("GET", kMood, Fixture("mood_10.json"));
    server_.Answer("GET", kLive, "a=RealRankingInfo", OkAnswer(Fixture("ranking.json")));
    const ThemeCacheUpdate again = UpdateThemeCache();
    EXPECT_EQ(again.built, (std::vector<std::string>{"2024-05-10"}));
    EXPECT_TRUE(RequestsTo(kHistory).empty());
}

// The start-up update of the theme ranking cache (the feed lists 2024-05-10 and 2024-05-09): the day still
// being traded is the newest trading day known on its own date, whatever day the mood chart's load left as
// the trading date (one drawn before the feed listed the day lags it). It alone is asked live and stays
// unmarked; a Friday on the Saturday after it is asked dated and stored complete.
TEST_F(CacheTest, ThemeCacheAsksLiveOnlyTheDayStillBeingTraded) {
    const struct {
        const char* what;
        double clock;
        const char* tradingDate;
        const char* liveDay;  // "" for none
    } cases[] = {
        {"Friday, the trading date", MakeDateTime(2024, 5, 10, 10, 0, 0), "2024-05-10", "2024-05-10"},
        {"Friday, the trading date lagging", MakeDateTime(2024, 5, 10, 10, 0, 0), "2024-05-09", "2024-05-10"},
        {"Saturday", MakeDateTime(2024, 5, 11, 9, 0, 0), "2024-05-10", ""},
        {"Saturday, the trading date lagging", MakeDateTime(2024, 5, 11, 9, 0, 0), "2024-05-09", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(std::filesystem::u8path(DataFilePath(kThemeRankingCacheFile)));
        server_.Reset();
        SetTestClock(c.clock);
        currentTradingDate.Set(c.tradingDate);
        tradingDaysText.Set(std::string(c.tradingDate) + "\r\n2024-05-08\r\n");
        server_.Answer("GET", kMood, Fixture("mood_10.json"));
        server_.Answer("GET", kLive, "a=RealRankingInfo", OkAnswer(Fixture("ranking.json")));
        server_.Answer("GET", kHistory, "a=RealRankingInfo", OkAnswer(Fixture("ranking.json")));

        const ThemeCacheUpdate update = UpdateThemeCache();
        EXPECT_EQ(update.built, (std::vector<std::string>{"2024-05-09", "2024-05-10"}));
        EXPECT_EQ(RequestsTo(kLive).size(), *c.liveDay ? 1u : 0u);
        std::vector<std::string> dated;
        for (const RecordedRequest& r : RequestsTo(kHistory))
            dated.push_back(r.query.substr(r.query.rfind('=') + 1));
        const JsonReader cache = ReadCache(kThemeRankingCacheFile);
        for (const std::string day : {"2024-05-09", "2024-05-10"}) {
            const bool live = day == c.liveDay;
            EXPECT_EQ(std::count(dated.begin(), dated.end(), day), live ? 0 : 1) << day;
            EXPECT_EQ(ThemeDayMark(cache, day), live ? "假" : "真") << day;
        }
    }
}

TEST_F(CacheTest, ThemeCacheOnSaturdayRefetchesFridayFromHistoryAndAFailureKeepsTheDay) {
    // Friday was stored live ("假"); on Saturday it is asked from the history host and stored "真".
    SetTestClock(MakeDateTime(2024, 5, 11, 9, 0, 0));
    const CacheDates dates{"2024-05-10", "2024-05-11"};
    {
        JsonReader cache;
        StoreThemeDay(cache, "2024-05-10", {{"旧题材", "1", "1"}}, "假");
        StoreThemeDay(cache, "2024-05-09", {{"昨日", "2", "2"}}, "假");
        ASSERT_TRUE(SaveJsonDataFile(DataFilePath(kThemeRankingCacheFile), cache));
    }
    server_.Answer("GET", kHistory, "Date=2024-05-10", OkAnswer(Fixture("ranking.json")));
    server_.Answer("GET", kHistory, "Date=2024-05-09", CannedAnswer{502, "", {}, "<html>bad gateway</html>"});

    const ThemeCacheUpdate update = UpdateThemeCacheForDays({"2024-05-09", "2024-05-10"}, dates);
    EXPECT_EQ(update.built, std::vector<std::string>{"2024-05-10"});
    EXPECT_EQ(update.failed, std::vector<std::string>{"2024-05-09"});
    EXPECT_TRUE(RequestsTo(kLive).empty());

    JsonReader cache = ReadCache(kThemeRankingCacheFile);
    EXPECT_EQ(ThemeDayMark(cache, "2024-05-10"), "真");
    EXPECT_EQ(cache.GetCount(JsonPath().Key("开盘啦精选").Key("2024-05-10")), 10);
    // The failed day keeps what it had and stays unmarked.
    EXPECT_EQ(ThemeDayMark(cache, "2024-05-09"), "假");
    EXPECT_EQ(cache.GetText(JsonPath().Key("开盘啦精选").Key("2024-05-09").Index(0).Key("tcmc")), "昨日");
}

// A dated ranking that lists no plate has not come yet: the day is not stored (the 开盘啦精选 grid would
// show it empty for good) and the next start asks it again. The live ranking of the day still being
// traded is the day as it stands.
TEST_F(CacheTest, ThemeCacheLeavesAnEmptyDatedRankingToBeAskedAgain) {
    SetTestClock(MakeDateTime(2024, 5, 10, 9, 20, 0));
    const CacheDates dates{"2024-05-10", "2024-05-10"};
    const CannedAnswer empty = OkAnswer(R"({"errcode":"0","list":[]})");
    server_.Answer("GET", kHistory, "Date=2024-05-09", empty);
    server_.Answer("GET", kLive, "a=RealRankingInfo", empty);

    const ThemeCacheUpdate update = UpdateThemeCacheForDays({"2024-05-09", "2024-05-10"}, dates);
    EXPECT_EQ(update.failed, std::vector<std::string>{"2024-05-09"});
    EXPECT_EQ(update.built, std::vector<std::string>{"2024-05-10"});
    const JsonReader cache = ReadCache(kThemeRankingCacheFile);
    EXPECT_FALSE(cache.HasPath(JsonPath().Key("开盘啦精选").Key("2024-05-09")));
    EXPECT_TRUE(cache.HasPath(JsonPath().Key("开盘啦精选").Key("2024-05-10")));

    server_.Reset();
    server_.Answer("GET", kHistory, "Date=2024-05-09", OkAnswer(Fixture("ranking.json")));
    server_.Answer("GET", kLive, "a=RealRankingInfo", OkAnswer(Fixture("ranking.json")));
    const ThemeCacheUpdate again = UpdateThemeCacheForDays({"2024-05-09", "2024-05-10"}, dates);
    EXPECT_EQ(again.built, (std::vector<std::string>{"2024-05-09", "2024-05-10"}));
    EXPECT_EQ(ThemeDayMark(ReadCache(kThemeRankingCacheFile), "2024-05-09"), "真");
}

TEST_F(CacheTest, ThemeCacheWithoutFeedOrWithUnreadableFileWritesNothing) {
    SetTestClock(MakeDateTime(2024, 5, 10, 10, 0, 0));
    server_.Answer("GET", kMood, CannedAnswer{500, "", {}, ""});
    EXPECT_TRUE(UpdateThemeCache().built.empty());
    EXPECT_FALSE(folder_.Has("数据/题材列表.json"));

    std::filesystem::create_directories(folder_.File("数据"));
    folder_.Write("数据/题材列表.json", "{\"开盘啦精选\": {");  // half a file, or a user's edit
    server_.Answer("GET", kHistory, "a=RealRankingInfo", OkAnswer(Fixture("ranking.json")));
    const ThemeCacheUpdate update = UpdateThemeCacheForDays({"2024-05-09"}, {"2024-05-10", "2024-05-10"});
    EXPECT_TRUE(update.fileUnreadable);
    EXPECT_EQ(folder_.Read("数据/题材列表.json"), "{\"开盘啦精选\": {");
}

// ---- limit-up and ladder caches --------------------------------------------------------------------

void AnswerDay(TestServer& server, bool live, const std::string& day, const std::string& pool) {
    if (live) {
        server.Answer("GET", kPool, "pool_name=limit_up", OkAnswer(pool));
        server.Answer("GET", kLive, "a=DaBanList", OkAnswer(Fixture("board_list.json")));
    } else {
        server.Answer("GET", kPool, "pool_name=limit_up&date=" + day, OkAnswer(pool));
        server.Answer("GET", kHistory, "a=HisDaBanList&Day=" + day, OkAnswer(Fixture("board_list.json")));
    }
    server.Answer("GET", kSurge, Fixture("surge.json"));
}

TEST_F(CacheTest, LimitUpCacheFilesStocksUnderThemesAndBuildsTheLadder) {
    // Saturday: Friday is the trading date, over; built from its dated requests, complete and in the
    // ladder file.
    SetTestClock(MakeDateTime(2024, 5, 11, 9, 0, 0));
    const CacheDates dates{"2024-05-10", "2024-05-11"};
    AnswerDay(server_, false, "2024-05-10", Fixture("pool.json"));

    const LimitUpCacheUpdate update = UpdateLimitUpCacheForDays({"2024-05-10"}, dates);
    EXPECT_EQ(update.built, std::vector<std::string>{"2024-05-10"});
    auto pools = RequestsTo(kPool);
    ASSERT_EQ(pools.size(), 1u);
    EXPECT_EQ(pools[0].query, "pool_name=limit_up&date=2024-05-10");
    EXPECT_TRUE(RequestsTo(kLive).empty());
    auto boards = RequestsTo(kHistory);
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards[0].query,
              "Order=1&a=HisDaBanList&st=150&c=HisHomeDingPan&PidType=1&Type=6&Day=2024-05-10&");
    ASSERT_EQ(RequestsTo(kSurge).size(), 1u);
    EXPECT_EQ(RequestsTo(kSurge)[0].query, "date=1715270400");

    JsonReader cache = ReadCache(kLimitUpCacheFile);
    const JsonPath day = JsonPath().Key("选股宝").Key("2024-05-10");
    EXPECT_EQ(cache.GetText(JsonPath(day).Key("zdxz")), "真");
    std::vector<std::string> themes;
    cache.GetMemberNames(themes, day);
    EXPECT_EQ(themes, (std::vector<std::string>{"机器人", "芯片", "华为", "zdxz"}));
    // "ST股", "公告" and "其他" never become themes.
    EXPECT_EQ(cache.GetCount(JsonPath(day).Key("机器人")), 2);
    EXPECT_EQ(cache.GetText(JsonPath(day).Key("机器人").Index(0).Key("gpdm")), "600001.SS");
    EXPECT_EQ(cache.GetText(JsonPath(day).Key("机器人").Index(0).Key("gpmc")), "甲股份");
    EXPECT_EQ(cache.GetText(JsonPath(day).Key("机器人").Index(0).Key("zt")), "2");
    EXPECT_EQ(cache.GetText(JsonPath(day).Key("机器人").Index(0).Key("sczt")), "1715304303");
    EXPECT_EQ(cache.GetText(JsonPath(day).Key("机器人").Index(0).Key("gptc")), "一字板");  // first row wins
    EXPECT_EQ(cache.GetText(JsonPath(day).Key("机器人").Index(0).Key("ltsz")), "850000000");
    EXPECT_EQ(cache.GetText(JsonPath(day).Key("机器人").Index(1).Key("gpmc")), "*ST乙");
    EXPECT_EQ(cache.GetCount(JsonPath(day).Key("芯片")), 3);
    // A stock missing from the board list: empty gptc and ltsz, members present.
    EXPECT_EQ(cache.GetType(JsonPath(day).Key("芯片").Index(1).Key("gptc")), kJsonString);
    EXPECT_EQ(cache.GetText(JsonPath(day).Key("芯片").Index(1).Key("gptc")), "");
    // Theme list by count, equal counts in answer order, count 0 (算力) left out.
    const JsonPath list = JsonPath().Key("选股宝题材").Key("2024-05-10");
    ASSERT_EQ(cache.GetCount(list), 3);
    EXPECT_EQ(cache.GetText(JsonPath(list).Index(0).Key("tcmc")), "芯片[3]");
    EXPECT_EQ(cache.GetText(JsonPath(list).Index(1).Key("tcmc")), "华为[2]");
    EXPECT_EQ(cache.GetText(JsonPath(list).Index(2).Key("tcmc")), "机器人[2]");

    // The ladder: two or more boards, never a name with "ST".
    JsonReader ladder = ReadCache(kMarketLadderCacheFile);
    const JsonPath l = JsonPath().Key("市场梯队").Key("2024-05-10");
    ASSERT_EQ(ladder.GetCount(l), 2);
    EXPECT_EQ(ladder.GetText(JsonPath(l).Index(0).Key("gpmc")), "甲股份");
    EXPECT_EQ(ladder.GetText(JsonPath(l).Index(1).Key("gpmc")), "丁");
}

// The start-up update of the limit-up cache at the clocks around a trading day (the program knows Friday
// 2024-05-10 as its trading date): only a day still being traded (the newest trading day known, on the
// clock's own date) is asked live and stored as not final, its ladder left alone. Any other day, Friday
// included once the clock has left it (the Saturday, after midnight) or Monday has begun while the feed
// does not list it yet, is asked with its date and stored as final under its own day.
TEST_F(CacheTest, LimitUpCacheAsksLiveOnlyTheDayStillBeingTraded) {
    const struct {
        const char* what;
        double clock;
        bool feedListsMonday;
        const char* liveDay;  // "" for none
    } cases[] = {
        {"Friday 10:00", MakeDateTime(2024, 5, 10, 10, 0, 0), false, "2024-05-10"},
        {"Friday 16:00", MakeDateTime(2024, 5, 10, 16, 0, 0), false, "2024-05-10"},
        {"the Saturday after", MakeDateTime(2024, 5, 11, 12, 0, 0), false, ""},
        {"00:30 after midnight", MakeDateTime(2024, 5, 11, 0, 30, 0), false, ""},
        {"Monday 10:00, not listed", MakeDateTime(2024, 5, 13, 10, 0, 0), false, ""},
        {"Monday 10:00, listed", MakeDateTime(2024, 5, 13, 10, 0, 0), true, "2024-05-13"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(std::filesystem::u8path(DataFilePath(kLimitUpCacheFile)));
        std::filesystem::remove(std::filesystem::u8path(DataFilePath(kMarketLadderCacheFile)));
        server_.Reset();
        SetTestClock(c.clock);
        currentTradingDate.Set("2024-05-10");
        tradingDaysText.Set("2024-05-10\r\n2024-05-09\r\n");
        const std::vector<std::string> days = c.feedListsMonday
                                                  ? std::vector<std::string>{"2024-05-10", "2024-05-13"}
                                                  : std::vector<std::string>{"2024-05-09", "2024-05-10"};
        server_.Answer(
            "GET", kMood,
            c.feedListsMonday ? MoodFeedAnswer({"2024-05-13", "2024-05-10"}) : Fixture("mood_10.json"));
        for (const std::string& day : days) AnswerDay(server_, day == c.liveDay, day, Fixture("pool.json"));

        const LimitUpCacheUpdate update = UpdateLimitUpCache();
        EXPECT_EQ(update.built, days);
        std::vector<std::string> datedPools;
        std::size_t livePools = 0;
        for (const RecordedRequest& r : RequestsTo(kPool)) {
            if (r.query == "pool_name=limit_up")
                ++livePools;
            else
                datedPools.push_back(r.query.substr(r.query.rfind('=') + 1));
        }
        EXPECT_EQ(livePools, *c.liveDay ? 1u : 0u);
        EXPECT_EQ(RequestsTo(kLive).size(), *c.liveDay ? 1u : 0u);  // the board list
        const JsonReader cache = ReadCache(kLimitUpCacheFile);
        for (const std::string& day : days) {
            const bool live = day == c.liveDay;
            EXPECT_EQ(std::count(datedPools.begin(), datedPools.end(), day), live ? 0 : 1) << day;
            EXPECT_EQ(LimitUpDayMark(cache, day), live ? "假" : "真") << day;
            EXPECT_EQ(cache.GetCount(JsonPath().Key("选股宝").Key(day).Key("芯片")), 3) << day;
            const bool inLadder =
                folder_.Has("数据/市场梯队.json") &&
                ReadCache(kMarketLadderCacheFile).HasPath(JsonPath().Key("市场梯队").Key(day));
            EXPECT_EQ(inLadder, !live) << day;
        }
    }
}

TEST_F(CacheTest, LimitUpCacheLiveDayIsNotCompleteAndKeepsTheLadderFile) {
    SetTestClock(MakeDateTime(2024, 5, 10, 10, 0, 0));
    AnswerDay(server_, true, "2024-05-10", Fixture("pool.json"));
    const LimitUpCacheUpdate update = UpdateLimitUpCacheForDays({"2024-05-10"}, {"2024-05-10", "2024-05-10"});
    EXPECT_EQ(update.built.size(), 1u);
    ASSERT_EQ(RequestsTo(kPool).size(), 1u);
    EXPECT_EQ(RequestsTo(kPool)[0].query, "pool_name=limit_up");
    ASSERT_EQ(RequestsTo(kLive).size(), 1u);
    EXPECT_EQ(RequestsTo(kLive)[0].query, "Order=1&a=DaBanList&st=60&c=HomeDingPan&PidType=1&Type=6&");
    EXPECT_EQ(LimitUpDayMark(ReadCache(kLimitUpCacheFile), "2024-05-10"), "假");
    EXPECT_FALSE(folder_.Has("数据/市场梯队.json"));
}

TEST_F(CacheTest, RebuildingADayReplacesItsStocksThemesAndLadder) {
    SetTestClock(MakeDateTime(2024, 5, 11, 9, 0, 0));
    const CacheDates dates{"2024-05-10", "2024-05-11"};
    AnswerDay(server_, false, "2024-05-09", Fixture("pool.json"));
    ASSERT_TRUE(UpdateLimitUpDay("2024-05-09", dates).built);

    // The day is rebuilt from a pool that holds only the five-board stock.
    const std::string onlyDing =
        R"({"code":20000,"data":[{"symbol":"300004.SZ","stock_chi_name":"丁","limit_up_days":6,)"
        R"("surge_reason":{"related_plates":[{"plate_name":"算力"}]}}]})";
    server_.Reset();
    AnswerDay(server_, false, "2024-05-09", onlyDing);
    const LimitUpDayResult r = UpdateLimitUpDay("2024-05-09", dates);
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.themeCells, std::vector<std::string>{"算力[1]"});

    JsonReader cache = ReadCache(kLimitUpCacheFile);
    std::vector<std::string> themes;
    cache.GetMemberNames(themes, JsonPath().Key("选股宝").Key("2024-05-09"));
    EXPECT_EQ(themes, (std::vector<std::string>{"算力", "zdxz"}));
    EXPECT_EQ(cache.GetCount(JsonPath().Key("选股宝题材").Key("2024-05-09")), 1);
    JsonReader ladder = ReadCache(kMarketLadderCacheFile);
    ASSERT_EQ(ladder.GetCount(JsonPath().Key("市场梯队").Key("2024-05-09")), 1);
    EXPECT_EQ(ladder.GetText(JsonPath().Key("市场梯队").Key("2024-05-09").Index(0).Key("zt")), "6");
}

// A failed pool is no day, nor is an empty dated pool (a trading day over has limit-ups: its rows have not
// come yet): neither is stored, and the next start asks both again.
TEST_F(CacheTest, AFailedOrEmptyDatedPoolLeavesThePastDayToBeAskedAgain) {
    SetTestClock(MakeDateTime(2024, 5, 11, 9, 0, 0));
    const CacheDates dates{"2024-05-10", "2024-05-11"};
    AnswerDay(server_, false, "2024-05-08", Fixture("pool.json"));
    server_.Answer("GET", kPool, "pool_name=limit_up&date=2024-05-08", CannedAnswer{500, "", {}, "error"});
    AnswerDay(server_, false, "2024-05-09", Fixture("empty_pool.json"));

    const LimitUpCacheUpdate update = UpdateLimitUpCacheForDays({"2024-05-08", "2024-05-09"}, dates);
    EXPECT_EQ(update.failed, (std::vector<std::string>{"2024-05-08", "2024-05-09"}));
    EXPECT_TRUE(update.built.empty());

    EXPECT_FALSE(folder_.Has("数据/市场梯队.json"));
    for (const char* day : {"2024-05-08", "2024-05-09"}) {
        if (!folder_.Has("数据/选股宝涨停.json")) break;
        const JsonReader cache = ReadCache(kLimitUpCacheFile);
        EXPECT_FALSE(cache.HasPath(JsonPath().Key("选股宝").Key(day))) << day;
        EXPECT_FALSE(cache.HasPath(JsonPath().Key("选股宝题材").Key(day))) << day;
    }

    // The next start asks both days again.
    server_.Reset();
    AnswerDay(server_, false, "2024-05-08", Fixture("pool.json"));
    AnswerDay(server_, false, "2024-05-09", Fixture("pool.json"));
    const LimitUpCacheUpdate again = UpdateLimitUpCacheForDays({"2024-05-08", "2024-05-09"}, dates);
    EXPECT_EQ(again.built, (std::vector<std::string>{"2024-05-08", "2024-05-09"}));
    EXPECT_EQ(LimitUpDayMark(ReadCache(kLimitUpCacheFile), "2024-05-08"), "真");
    EXPECT_EQ(LimitUpDayMark(ReadCache(kLimitUpCacheFile), "2024-05-09"), "真");
}

// A day whose pool came is stored from it also when its themes did not come (the surge answer failed, or
// names none of the filed stocks' themes): its stocks under their own plates and its ladder, without a theme
// list (one stored before for the day leaves with the stocks it counted), marked "假". The next start asks it
// again and, once the themes come, stores it whole. A live pool without a stock is the day as it stands,
// themes or none.
TEST_F(CacheTest, ADayWhoseThemesDidNotComeIsStoredFromItsPoolAndAskedAgain) {
    SetTestClock(MakeDateTime(2024, 5, 10, 10, 0, 0));
    const struct {
        const char* what;
        CannedAnswer surge;
    } failures[] = {
        {"failed", CannedAnswer{504, "", {}, ""}},
        {"no item", OkAnswer(R"({"code":20000,"data":{"items":[]}})")},
        {"only excluded names",
         OkAnswer(R"({"code":20000,"data":{"items":[{"name":"公告"},{"name":"其他"}]}})")},
        {"no filed theme", OkAnswer(R"({"code":20000,"data":{"items":[{"name":"算力"},{"name":"无关"}]}})")},
    };
    const CacheDates dates{"2024-05-10", "2024-05-10"};
    for (const bool live : {false, true}) {
        const std::string day = live ? "2024-05-10" : "2024-05-09";
        for (const auto& f : failures) {
            for (const bool snapshot : {true, false}) {
                SCOPED_TRACE(day + " " + f.what + (snapshot ? ", over a stored snapshot" : ", first build"));
                std::filesystem::remove(std::filesystem::u8path(DataFilePath(kLimitUpCacheFile)));
                std::filesystem::remove(std::filesystem::u8path(DataFilePath(kMarketLadderCacheFile)));
                if (snapshot) {
                    // The day as an earlier run stored it: one stock, one theme.
                    folder_.Write("数据/选股宝涨停.json",
                                  R"({"选股宝":{")" + day +
                                      R"(":{"旧":[{"gpdm":"600009.SS"}],"zdxz":"假"}},)"
                                      R"("选股宝题材":{")" +
                                      day + R"(":[{"tcmc":"旧[1]"}]}})");
                }
                server_.Reset();
                AnswerDay(server_, live, day, Fixture("pool.json"));
                server_.Answer("GET", kSurge, f.surge);
                const LimitUpCacheUpdate update = UpdateLimitUpCacheForDays({day}, dates);
                EXPECT_EQ(update.built, std::vector<std::string>{day});
                const JsonReader cache = ReadCache(kLimitUpCacheFile);
                std::vector<std::string> themes;
                cache.GetMemberNames(themes, JsonPath().Key("选股宝").Key(day));
                EXPECT_EQ(themes, (std::vector<std::string>{"机器人", "芯片", "华为", "zdxz"}));
                EXPECT_EQ(cache.GetCount(JsonPath().Key("选股宝").Key(day).Key("芯片")), 3);
                EXPECT_EQ(cache.GetJsonText(JsonPath().Key(kLimitUpThemesMember).Key(day)), "{}");
                EXPECT_EQ(cache.GetText(JsonPath().Key("选股宝").Key(day).Key("zdxz")), "假");
                // The ladder of a day over is written as for any day built; a day still being traded leaves
                // the file alone.
                ASSERT_EQ(folder_.Has("数据/市场梯队.json"), !live);
                if (!live) {
                    EXPECT_EQ(ReadCache(kMarketLadderCacheFile).GetCount(JsonPath().Key("市场梯队").Key(day)),
                              2);
                }
            }
        }
        // The next start asks the day again; the themes come: the day is stored whole.
        server_.Reset();
        AnswerDay(server_, live, day, Fixture("pool.json"));
        ASSERT_EQ(UpdateLimitUpCacheForDays({day}, dates).built, std::vector<std::string>{day});
        EXPECT_EQ(RequestsTo(kPool).size(), 1u);
        const JsonReader cache = ReadCache(kLimitUpCacheFile);
        EXPECT_EQ(LimitUpDayMark(cache, day), live ? "假" : "真");
        EXPECT_EQ(cache.GetJsonText(JsonPath().Key(kLimitUpThemesMember).Key(day)),
                  R"([{"tcmc":"芯片[3]"},{"tcmc":"华为[2]"},{"tcmc":"机器人[2]"}])");
    }

    // A live pool without a stock, its surge answer naming no theme: the day as it stands, a snapshot.
    server_.Reset();
    AnswerDay(server_, true, "2024-05-10", Fixture("empty_pool.json"));
    server_.Answer("GET", kSurge, OkAnswer(R"({"code":20000,"data":{"items":[]}})"));
    ASSERT_TRUE(UpdateLimitUpDay("2024-05-10", {"2024-05-10", "2024-05-10"}).built);
    const JsonReader cache = ReadCache(kLimitUpCacheFile);
    EXPECT_EQ(LimitUpDayMark(cache, "2024-05-10"), "假");
    EXPECT_EQ(cache.GetJsonText(JsonPath().Key(kLimitUpThemesMember).Key("2024-05-10")), "{}");
}

TEST_F(CacheTest, TheWorkerAndASecondWriterKeepEachOthersDays) {
    SetTestClock(MakeDateTime(2024, 5, 11, 9, 0, 0));
    AnswerDay(server_, false, "2024-05-09", Fixture("pool.json"));
    // The pool answer waits until the second writer has written its day.
    HeldAnswer held;
    server_.Handle("GET", kPool, "pool_name=limit_up&date=2024-05-09",
                   held.Handler(OkAnswer(Fixture("pool.json"))));

    std::thread worker([] { UpdateLimitUpCacheForDays({"2024-05-09"}, {"2024-05-10", "2024-05-11"}); });
    while (held.Seen() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Meanwhile another page writes another day of both files.
    LimitUpDay other;
    other.poolOk = other.surgeOk = true;
    other.themes = {{"旅游", {R"({"gpdm":"600009.SS","gpmc":"庚"})"}}};
    other.themeCells = {"旅游[1]"};
    other.ladder = {R"({"gpdm":"600009.SS","gpmc":"庚","zt":"2"})"};
    ASSERT_TRUE(UpdateDataFile(DataFilePath(kLimitUpCacheFile),
                               [&](JsonReader& doc) { StoreLimitUpDay(doc, "2024-05-08", other, "真"); }));
    ASSERT_TRUE(UpdateDataFile(DataFilePath(kMarketLadderCacheFile),
                               [&](JsonReader& doc) { StoreLadderDay(doc, "2024-05-08", other); }));
    held.Release();
    worker.join();

    JsonReader cache = ReadCache(kLimitUpCacheFile);
    EXPECT_EQ(LimitUpDayMark(cache, "2024-05-08"), "真");
    EXPECT_EQ(LimitUpDayMark(cache, "2024-05-09"), "真");
    EXPECT_EQ(cache.GetCount(JsonPath().Key("选股宝").Key("2024-05-08").Key("旅游")), 1);
    JsonReader ladder = ReadCache(kMarketLadderCacheFile);
    EXPECT_EQ(ladder.GetCount(JsonPath().Key("市场梯队").Key("2024-05-08")), 1);
    EXPECT_EQ(ladder.GetCount(JsonPath().Key("市场梯队").Key("2024-05-09")), 2);
}

// A day stored final stays final against a slower load's build that is not: its surge answer or its board
// list did not come (failing, naming no plate of the day, listing no row). Its stocks, theme list and ladder
// stay as they are, and the build is handed back as a stored, complete day with the file's theme list (a
// loader shows it as one found cached). A final build replaces it, one more stock and all, and a day read as
// not final (stored "真" with stocks but no theme list) is rebuilt by any build. The document of
// BuildMarketLadderCache keeps its final day too.
TEST_F(CacheTest, ADayStoredFinalIsReplacedOnlyByAFinalBuild) {
    SetTestClock(MakeDateTime(2024, 5, 11, 9, 0, 0));
    const CacheDates dates{"2024-05-10", "2024-05-11"};
    const std::string day = "2024-05-09";
    const std::string pool = Fixture("pool.json");
    const std::string poolWithGeng = pool.substr(0, pool.rfind(']')) +
                                     R"(,{"symbol":"600007.SS","stock_chi_name":"庚","limit_up_days":1,)"
                                     R"("surge_reason":{"related_plates":[{"plate_name":"芯片"}]}}]})";
    const std::vector<std::string> stored = {"芯片[3]", "华为[2]", "机器人[2]"};
    const auto text = [](const char* file) { return ReadDataFile(DataFilePath(file)); };
    const struct {
        const char* what;
        std::optional<CannedAnswer> surge;  // else the fixture
        std::optional<CannedAnswer> board;  // else the fixture
        bool withGeng;                      // the pool lists one more stock
        bool replaces;
        std::vector<std::string> cells;  // handed back
    } cases[] = {
        {"surge failing", CannedAnswer{500, "", {}, "error"}, {}, false, false, stored},
        {"surge naming no plate",
         OkAnswer(R"({"code":20000,"data":{"items":[{"name":"无关"}]}})"),
         {},
         false,
         false,
         stored},
        {"board list failing", {}, CannedAnswer{502, "", {}, "busy"}, false, false, stored},
        {"board list without a row", {}, OkAnswer(R"({"errcode":"0","list":[]})"), true, false, stored},
        {"a final build with one more stock", {}, {}, true, true, {"芯片[4]", "华为[2]", "机器人[2]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(std::filesystem::u8path(DataFilePath(kLimitUpCacheFile)));
        std::filesystem::remove(std::filesystem::u8path(DataFilePath(kMarketLadderCacheFile)));
        server_.Reset();
        AnswerDay(server_, false, day, pool);
        ASSERT_TRUE(UpdateLimitUpDay(day, dates).complete);
        const std::string cacheBefore = text(kLimitUpCacheFile), ladderBefore = text(kMarketLadderCacheFile);

        server_.Reset();
        AnswerDay(server_, false, day, c.withGeng ? poolWithGeng : pool);
        if (c.surge) server_.Answer("GET", kSurge, *c.surge);
        if (c.board) server_.Answer("GET", kHistory, "a=HisDaBanList&Day=" + day, *c.board);
        const LimitUpDayResult r = UpdateLimitUpDay(day, dates);
        EXPECT_TRUE(r.built && r.complete && r.poolOk && r.surgeOk);
        EXPECT_EQ(r.themeCells, c.cells);
        const JsonReader cache = ReadCache(kLimitUpCacheFile);
        EXPECT_EQ(LimitUpDayMark(cache, day), "真");
        if (c.replaces) {
            EXPECT_EQ(cache.GetCount(JsonPath().Key("选股宝").Key(day).Key("芯片")), 4);
            continue;
        }
        EXPECT_EQ(text(kLimitUpCacheFile), cacheBefore);
        EXPECT_EQ(text(kMarketLadderCacheFile), ladderBefore);  // its records keep their two board fields

        // The caller's document keeps its final day as the file does.
        JsonReader doc;
        ASSERT_TRUE(doc.ParseJsonText(cacheBefore));
        const LimitUpDayResult b = BuildMarketLadderCache(day, doc, 9, 1, dates);
        EXPECT_TRUE(b.built && b.complete && b.surgeOk);
        EXPECT_FALSE(b.ladderWritten);
        EXPECT_EQ(b.themeCells, stored);
        EXPECT_EQ(doc.ToJsonText(), cache.ToJsonText());
        EXPECT_EQ(text(kMarketLadderCacheFile), ladderBefore);
    }

    // A day stored "真" with stocks but no theme list is no final day: a build whose themes did not come
    // replaces it.
    folder_.Write("数据/选股宝涨停.json", R"({"选股宝":{")" + day +
                                              R"(":{"旧":[{"gpdm":"600009.SS"}],"zdxz":"真"}},)"
                                              R"("选股宝题材":{")" +
                                              day + R"(":{}}})");
    server_.Reset();
    AnswerDay(server_, false, day, pool);
    server_.Answer("GET", kSurge, CannedAnswer{500, "", {}, "error"});
    const LimitUpDayResult r = UpdateLimitUpDay(day, dates);
    EXPECT_TRUE(r.built);
    EXPECT_FALSE(r.complete || r.surgeOk);
    std::vector<std::string> themes;
    ReadCache(kLimitUpCacheFile).GetMemberNames(themes, JsonPath().Key("选股宝").Key(day));
    EXPECT_EQ(themes, (std::vector<std::string>{"机器人", "芯片", "华为", "zdxz"}));
}

// A build whose board list did not come stores its day not final and then waits for the ladder file's lock
// while another load stores the day final, ladder and all: the ladder of the build that is not final is not
// written over the final day's.
TEST_F(CacheTest, ALadderOfABuildThatIsNotFinalLeavesTheLadderOfADayStoredFinalMeanwhile) {
    SetTestClock(MakeDateTime(2024, 5, 11, 9, 0, 0));
    const CacheDates dates{"2024-05-10", "2024-05-11"};
    const std::string day = "2024-05-09";
    AnswerDay(server_, false, day, Fixture("pool.json"));
    server_.Answer("GET", kHistory, "a=HisDaBanList&Day=" + day, CannedAnswer{502, "", {}, "busy"});
    LimitUpDay finalDay;
    finalDay.poolOk = finalDay.surgeOk = finalDay.boardOk = true;
    finalDay.themes = {{"芯片", {R"({"gpdm":"300004.SZ","gpmc":"丁","zt":"5","gptc":"芯片","ltsz":"1"})"}}};
    finalDay.themeCells = {"芯片[1]"};
    finalDay.ladder = finalDay.themes[0].second;
    std::string ladderWritten;
    std::thread late;
    {
        DataFileGuard ladderLock(DataFilePath(kMarketLadderCacheFile));
        late = std::thread([&] { UpdateLimitUpDay(day, dates); });
        // The late build has stored its day ("假") and waits for the ladder's lock.
        bool stored = false;
        for (int i = 0; i < 1000 && !stored; ++i) {
            JsonReader cache;
            stored = LoadJsonDataFile(DataFilePath(kLimitUpCacheFile), cache) &&
                     LimitUpDayMark(cache, day) == "假";
            if (!stored) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(stored);
        ASSERT_TRUE(UpdateDataFile(DataFilePath(kLimitUpCacheFile),
                                   [&](JsonReader& doc) { StoreLimitUpDay(doc, day, finalDay, "真"); }));
        ASSERT_TRUE(UpdateDataFile(DataFilePath(kMarketLadderCacheFile),
                                   [&](JsonReader& doc) { StoreLadderDay(doc, day, finalDay); }));
        ladderWritten = ReadDataFile(DataFilePath(kMarketLadderCacheFile));
    }
    late.join();  // it takes the ladder's lock once the block let it go
    EXPECT_EQ(ReadDataFile(DataFilePath(kMarketLadderCacheFile)), ladderWritten);
    EXPECT_EQ(LimitUpDayMark(ReadCache(kLimitUpCacheFile), day), "真");
}

TEST_F(CacheTest, BuildMarketLadderCacheChangesTheCallersDocument) {
    SetTestClock(MakeDateTime(2024, 5, 11, 9, 0, 0));
    AnswerDay(server_, false, "2024-05-09", Fixture("pool.json"));
    JsonReader cache;
    const LimitUpDayResult r =
        BuildMarketLadderCache("2024-05-09", cache, 3, 0, {"2024-05-10", "2024-05-11"});
    EXPECT_TRUE(r.ladderWritten);
    EXPECT_EQ(r.themeCells, (std::vector<std::string>{"芯片[3]", "华为[2]", "机器人[2]"}));
    EXPECT_EQ(LimitUpDayMark(cache, "2024-05-09"), "真");
    EXPECT_FALSE(folder_.Has("数据/选股宝涨停.json"));  // the caller writes its document
    EXPECT_TRUE(folder_.Has("数据/市场梯队.json"));
}

// ---- what counts as a complete day, and as a download -------------------------------------------

// Only the text "真" marks a day complete; a mark of any other value or type is built again.
TEST(CacheDayMarks, OnlyTheTextTrueCompletesADay) {
    const std::pair<const char*, const char*> marks[] = {
        {R"("真")", "真"}, {R"("假")", "假"},     {"true", ""}, {"1", ""},
        {R"(["真"])", ""}, {R"({"v":"真"})", ""}, {"null", ""}, {R"("")", ""},
    };
    for (auto [json, read] : marks) {
        JsonReader limitUp;
        ASSERT_TRUE(limitUp.ParseJsonText(std::string(R"({"选股宝":{"2024-05-09":{"zdxz":)") + json + "}}}"));
        EXPECT_EQ(LimitUpDayMark(limitUp, "2024-05-09"), read) << json;
        JsonReader themes;
        StoreThemeDay(themes, "2024-05-09", {{"机器人", "801001", "1"}}, "真");
        themes.SetExpression(JsonPath().Key(kThemeRankingMember).Key("2024-05-09").Index(0).Key("zdxz"),
                             json);
        EXPECT_EQ(ThemeDayMark(themes, "2024-05-09"), read) << json;
    }
    // A day marked final that files stocks under themes but lists none lacks its themes: not final.
    const std::pair<const char*, const char*> days[] = {
        {R"({"选股宝":{"2024-05-09":{"芯片":[{}],"zdxz":"真"}},"选股宝题材":{"2024-05-09":{}}})", "假"},
        {R"({"选股宝":{"2024-05-09":{"芯片":[{}],"zdxz":"真"}}})", "假"},
        {R"({"选股宝":{"2024-05-09":{"芯片":[{}],"zdxz":"真"}},"选股宝题材":{"2024-05-09":[{"tcmc":"芯片[1]"}]}})",
         "真"},
        {R"({"选股宝":{"2024-05-09":{"zdxz":"真"}},"选股宝题材":{"2024-05-09":{}}})", "真"},
        {R"({"选股宝":{"2024-05-09":{"芯片":[{}],"zdxz":"假"}},"选股宝题材":{"2024-05-09":{}}})", "假"},
    };
    for (auto [json, read] : days) {
        JsonReader limitUp;
        ASSERT_TRUE(limitUp.ParseJsonText(json));
        EXPECT_EQ(LimitUpDayMark(limitUp, "2024-05-09"), read) << json;
    }
}

TEST_F(CacheTest, DaysMarkedWithAnythingButTheTextAreBuiltAgain) {
    SetTestClock(MakeDateTime(2024, 5, 11, 9, 0, 0));
    const CacheDates dates{"2024-05-10", "2024-05-11"};
    const std::vector<std::string> days = {"2024-05-06", "2024-05-07", "2024-05-08", "2024-05-09"};
    ASSERT_TRUE(UpdateDataFile(DataFilePath(kThemeRankingCacheFile), [&](JsonReader& cache) {
        const char* marks[] = {R"("真")", "true", R"(["真"])", "1"};
        for (std::size_t i = 0; i < days.size(); ++i) {
            StoreThemeDay(cache, days[i], {{"旧", "1", "1"}}, "真");
            cache.SetExpression(JsonPath().Key(kThemeRankingMember).Key(days[i]).Index(0).Key("zdxz"),
                                marks[i]);
        }
    }));
    server_.Answer("GET", kHistory, "a=RealRankingInfo", OkAnswer(Fixture("ranking.json")));
    const ThemeCacheUpdate update = UpdateThemeCacheForDays(days, dates);
    EXPECT_EQ(update.built, (std::vector<std::string>{"2024-05-07", "2024-05-08", "2024-05-09"}));
    EXPECT_EQ(ThemeDayMark(ReadCache(kThemeRankingCacheFile), "2024-05-08"), "真");
}

// An error status is a failed download whatever its body holds, and so is an answer whose rows all
// lack their key: nothing is stored, nothing marked, the day is asked again.
TEST_F(CacheTest, ErrorStatusesAndKeylessRowsAreFailedDownloads) {
    SetTestClock(MakeDateTime(2024, 5, 11, 9, 0, 0));
    const CacheDates dates{"2024-05-10", "2024-05-11"};
    for (const CannedAnswer& ranking :
         {CannedAnswer{404, "", {}, Fixture("ranking.json")},
          CannedAnswer{503, "", {}, Fixture("ranking.json")},
          OkAnswer(R"({"list":[[null,"机器人",1],["801002",null],["","芯片"]]})"),
          OkAnswer(R"({"errcode":"1001"})")}) {
        server_.Reset();
        server_.Answer("GET", kHistory, "a=RealRankingInfo", ranking);
        const ThemeCacheUpdate update = UpdateThemeCacheForDays({"2024-05-09"}, dates);
        EXPECT_EQ(update.failed, std::vector<std::string>{"2024-05-09"}) << ranking.status;
        EXPECT_FALSE(folder_.Has("数据/题材列表.json"));
    }

    // ... also a pool in GBK that does not say so (its text is not UTF-8).
    for (const CannedAnswer& pool :
         {CannedAnswer{500, "", {}, Fixture("pool.json")},
          OkAnswer(R"({"code":20000,"data":[{"stock_chi_name":"甲"},{"symbol":null}]})"),
          OkAnswer(Utf8ToGbk(Fixture("pool.json")))}) {
        server_.Reset();
        AnswerDay(server_, false, "2024-05-09", Fixture("pool.json"));
        server_.Answer("GET", kPool, "pool_name=limit_up&date=2024-05-09", pool);
        const LimitUpCacheUpdate update = UpdateLimitUpCacheForDays({"2024-05-09"}, dates);
        EXPECT_EQ(update.failed, std::vector<std::string>{"2024-05-09"}) << pool.status;
        EXPECT_FALSE(folder_.Has("数据/选股宝涨停.json"));
        EXPECT_FALSE(folder_.Has("数据/市场梯队.json"));
    }
    // A GBK pool that says so in its header is the same day as the UTF-8 one.
    server_.Reset();
    AnswerDay(server_, false, "2024-05-09", Fixture("pool.json"));
    const LimitUpCacheUpdate utf8 = UpdateLimitUpCacheForDays({"2024-05-09"}, dates);
    ASSERT_EQ(utf8.built, std::vector<std::string>{"2024-05-09"});
    const std::string fromUtf8 = folder_.Read("数据/选股宝涨停.json");
    folder_.Write("数据/选股宝涨停.json", "{}");
    CannedAnswer gbkPool = OkAnswer(Utf8ToGbk(Fixture("pool.json")));
    gbkPool.headers.emplace_back("Content-Type", "application/json; charset=GBK");
    server_.Answer("GET", kPool, "pool_name=limit_up&date=2024-05-09", gbkPool);
    ASSERT_EQ(UpdateLimitUpCacheForDays({"2024-05-09"}, dates).built, std::vector<std::string>{"2024-05-09"});
    EXPECT_EQ(folder_.Read("数据/选股宝涨停.json"), fromUtf8);
    // A board list behind an error status, or one that lists no row while the pool lists stocks (a day over
    // has them on it: it has not come), leaves the day incomplete ("假"), its records without their two
    // board fields, and the next start asks it again.
    for (const CannedAnswer& board :
         {CannedAnswer{500, "", {}, Fixture("board_list.json")}, OkAnswer(R"({"errcode":"0","list":[]})")}) {
        SCOPED_TRACE(board.body);
        folder_.Write("数据/选股宝涨停.json", "{}");
        server_.Reset();
        AnswerDay(server_, false, "2024-05-09", Fixture("pool.json"));
        server_.Answer("GET", kHistory, "a=HisDaBanList&Day=2024-05-09", board);
        ASSERT_EQ(UpdateLimitUpCacheForDays({"2024-05-09"}, dates).built,
                  std::vector<std::string>{"2024-05-09"});
        const JsonReader cache = ReadCache(kLimitUpCacheFile);
        EXPECT_EQ(LimitUpDayMark(cache, "2024-05-09"), "假");
        const JsonPath first = JsonPath().Key("选股宝").Key("2024-05-09").Key("机器人").Index(0);
        EXPECT_EQ(cache.GetText(JsonPath(first).Key("gpmc")), "甲股份");
        EXPECT_EQ(cache.GetText(JsonPath(first).Key("gptc")), "");
        EXPECT_EQ(cache.GetText(JsonPath(first).Key("ltsz")), "");

        server_.Reset();
        AnswerDay(server_, false, "2024-05-09", Fixture("pool.json"));
        ASSERT_EQ(UpdateLimitUpCacheForDays({"2024-05-09"}, dates).built,
                  std::vector<std::string>{"2024-05-09"});
        EXPECT_EQ(LimitUpDayMark(ReadCache(kLimitUpCacheFile), "2024-05-09"), "真");
        EXPECT_EQ(ReadCache(kLimitUpCacheFile).GetText(JsonPath(first).Key("gptc")), "一字板");
    }
}

// ---- plate directory -------------------------------------------------------------------------------

TEST_F(CacheTest, PlateDirectoryLinesInGbkAndAFailedRankingKeepsTheFile) {
    server_.Answer("GET", kLive, "a=RealRankingInfo&st=1000", OkAnswer(Fixture("ranking_directory.json")));
    server_.Answer("GET", kLive, "a=SonPlate_Info&PlateID=11", OkAnswer(Fixture("sub_plates_11.json")));
    server_.Answer("GET", kLive, "a=SonPlate_Info&PlateID=12", OkAnswer(Fixture("sub_plates_12.json")));
    ASSERT_TRUE(LoadKaiPanLaPlateDirectory());

    const std::string expected =
        "11|人工智能#RGZN@人工智能\r\n21|大模型#DMX@人工智能\r\n22|算力#SL@人工智能\r\n12|芯片#XP@芯片\r\n";
    EXPECT_EQ(folder_.Read("数据/开盘啦板块.txt"), Utf8ToGbk(expected));
    EXPECT_EQ(plateDirectoryText.Get(), expected);

    auto reqs = RequestsTo(kLive);
    ASSERT_EQ(reqs.size(), 3u);
    EXPECT_EQ(reqs[0].target,
              kLive +
                  "?Order=1&a=RealRankingInfo&st=1000&apiv=w29&Type=1&c=ZhiShuRanking&PhoneOSNew=1"
                  "&DeviceID=3b81d6e2-5a07-4c9f-b2e4-71c05d9a8e63&Index=0&ZSType=7&");
    EXPECT_EQ(reqs[1].query,
              "a=SonPlate_Info&c=ZhiShuRanking&PhoneOSNew=1&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936"
              "&apiv=w29&PlateID=11&");

    // A failed ranking (or one without a usable plate) keeps the previous directory: an error status
    // whatever its body, no list, rows without identifier or name.
    for (const CannedAnswer& a : {CannedAnswer{500, "", {}, ""}, OkAnswer(R"({"errcode":"1001"})"),
                                  CannedAnswer{404, "", {}, Fixture("ranking_directory.json")},
                                  OkAnswer(R"({"list":[[null,"芯片"],["12",null],["13"],[],["",""],{}]})")}) {
        server_.Reset();
        server_.Answer("GET", kLive, "a=RealRankingInfo&st=1000", a);
        EXPECT_FALSE(LoadKaiPanLaPlateDirectory());
        EXPECT_EQ(folder_.Read("数据/开盘啦板块.txt"), Utf8ToGbk(expected));
    }
}

// Rows without their key are dropped, the rest kept in order; sub-plates the same.
TEST(PlateDirectory, RowsWithoutIdentifierOrNameAreNoPlates) {
    const auto rows = ParsePlateRanking(
        R"({"list":[["11","人工智能",5],[null,"芯片"],["12",null],[],["13","算力"],[801002,"光伏",1.5],"x"]})");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[0].name, "人工智能");
    EXPECT_EQ((*rows)[1].id, "13");
    EXPECT_EQ((*rows)[2].id, "801002");
    const auto subs = ParseSubPlates(R"({"List":[["21",""],["22","大模型"]]})");
    ASSERT_TRUE(subs);
    ASSERT_EQ(subs->size(), 1u);
    EXPECT_EQ((*subs)[0].name, "大模型");
}

// A ranking answer of a million rows gives the 1000 plates the request asked for, and no more than
// 1000 sub-plate requests.
TEST_F(CacheTest, PlateDirectoryNeverGoesPastTheAskedRows) {
    std::string rows;
    rows.reserve(30u << 20);
    for (int i = 0; i < 1000000; ++i)
        rows += (i ? ",[\"" : "[\"") + std::to_string(100000 + i) + "\",\"板块" + std::to_string(i) + "\"]";
    server_.Answer("GET", kLive, "a=RealRankingInfo&st=1000", OkAnswer("{\"list\":[" + rows + "]}"));
    server_.Answer("GET", kLive, "a=SonPlate_Info", OkAnswer(R"({"List":[]})"));
    ASSERT_TRUE(LoadKaiPanLaPlateDirectory());
    EXPECT_EQ(RequestsTo(kLive).size(), 1u + kPlateDirectoryRankingRows);
    const std::string text = plateDirectoryText.Get();
    std::size_t lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
    EXPECT_EQ(lines, kPlateDirectoryRankingRows);
}

TEST(PlateDirectory, LinesAndSubPlateForms) {
    EXPECT_EQ(PlateDirectoryLine("801", "AI芯片", "AI芯片"), "801|AI芯片#AIXP@AI芯片\r\n");
    // A failed sub-plate answer and a missing List give no sub-plate lines; missing fields stay empty.
    EXPECT_FALSE(ParseSubPlates(""));
    EXPECT_TRUE(ParseSubPlates(R"({"errcode":"0"})")->empty());
    EXPECT_EQ(BuildPlateDirectoryText({{"1", "", ""}}, {}), "1|#@\r\n");

    EXPECT_EQ(SubPlateQuery(SubPlateForm::kHistoryWithDevice, "801", "2024-05-09"),
              "a=SonPlate_Info&c=ZhiShuRanking&PhoneOSNew=1&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936"
              "&IsShow=1&Date=2024-05-09&apiv=w29&PlateID=801&");
    EXPECT_EQ(SubPlateQuery(SubPlateForm::kLiveBare, "801"), "a=SonPlate_Info&c=ZhiShuRanking&PlateID=801&");
    EXPECT_EQ(SubPlateQuery(SubPlateForm::kHistoryBare, "801", "2024-05-09"),
              "a=SonPlate_Info&c=ZhiShuRanking&IsShow=1&Date=2024-05-09&PlateID=801&");
    EXPECT_EQ(SubPlateUrl(SubPlateForm::kHistoryBare, "801", "2024-05-09"),
              "https://apphis.longhuvip.com/w1/api/index.php?a=SonPlate_Info&c=ZhiShuRanking&IsShow=1"
              "&Date=2024-05-09&PlateID=801&");
}

}  // namespace

namespace {

// A day's answers that repeat themselves: a stock listed twice in the pool, a plate named twice by a
// stock, a surge theme listed twice, a board list longer than asked, and a stock without its name. Each stock
// is filed once under each plate, each theme counted once, and board-list rows past the asked ones never
// read.
TEST(LimitUpDayBuild, RepeatedRowsAreNoNewEntries) {
    LimitUpDayAnswers answers;
    answers.pool =
        R"({"data":[{"symbol":"600001.SS","stock_chi_name":"甲","limit_up_days":2,)"
        R"("surge_reason":{"related_plates":[{"plate_name":"芯片"},{"plate_name":"芯片"},{"plate_name":""}]}},)"
        R"({"symbol":"600001.SS","stock_chi_name":"甲","limit_up_days":2,)"
        R"("surge_reason":{"related_plates":[{"plate_name":"芯片"}]}},)"
        R"({"symbol":"600002.SS","stock_chi_name":"乙","limit_up_days":3,)"
        R"("surge_reason":{"related_plates":[{"plate_name":"算力"}]}},)"
        R"({"symbol":"600004.SS","limit_up_days":3,"surge_reason":{"related_plates":[{"plate_name":"算力"}]}}]})";
    answers.surge = R"({"data":{"items":[{"name":"芯片"},{"name":"算力"},{"name":"芯片"},{"name":""}]}})";
    answers.board = R"({"list":[["600009","x","","","","","","","","","","题九","","","","9"],)"
                    R"(["600002","y","","","","","","","","","","题二","","","","2"]]})";
    answers.boardRows = 1;
    const LimitUpDay day = ComposeLimitUpDay(answers);
    ASSERT_TRUE(day.poolOk);
    ASSERT_EQ(day.themes.size(), 2u);
    EXPECT_EQ(day.themes[0].first, "芯片");
    EXPECT_EQ(day.themes[0].second.size(), 1u);
    EXPECT_EQ(day.themes[1].first, "算力");
    EXPECT_EQ(day.ladder.size(), 2u);
    EXPECT_EQ(day.themeCells, (std::vector<std::string>{"芯片[1]", "算力[1]"}));
    // The second board-list row lies past the asked one: 乙 has no board fields.
    JsonReader record;
    ASSERT_TRUE(record.ParseJsonText(day.themes[1].second[0]));
    EXPECT_EQ(record.GetText("gptc"), "");
}

// A ranking or plate list that names a plate twice: one theme, one directory line and one sub-plate
// request per plate.
TEST(PlateDirectory, APlateListedAgainIsNoNewPlate) {
    const auto ranking =
        ParsePlateRanking(R"({"list":[["11","人工智能"],["11","人工智能"],["12","芯片"],["11","又一"]]})");
    ASSERT_TRUE(ranking);
    ASSERT_EQ(ranking->size(), 2u);
    EXPECT_EQ((*ranking)[1].id, "12");
    const auto subs = ParseSubPlates(R"({"List":[["21","大模型"],["21","大模型"]]})");
    ASSERT_TRUE(subs);
    EXPECT_EQ(subs->size(), 1u);
    const auto themes =
        ReadThemeRanking(R"({"list":[["801","芯片","5"],["801","芯片","5"],["802","算力","4"]]})");
    ASSERT_TRUE(themes);
    ASSERT_EQ(themes->size(), 2u);
    EXPECT_EQ((*themes)[1].name, "算力");
}

}  // namespace

// The feed listing a day twice gives the cache workers that day once.
TEST_F(CacheTest, TheCacheWindowHoldsEachDayOnce) {
    SetTestClock(MakeDateTime(2024, 5, 11, 9, 0, 0));
    server_.Answer("GET", kMood,
                   R"({"data":{"infoList":[["2024-05-10"],["2024-05-10"],["2024-05-09"],["2024-05-10"]]}})");
    EXPECT_EQ(FetchCacheWindowDays(), (std::vector<std::string>{"2024-05-09", "2024-05-10"}));
}
