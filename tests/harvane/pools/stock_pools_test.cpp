// The stock pools: paths and row tests of the two auction pools, their rows and records, the once-a-day
// store of the history, the history list and the weak-to-strong pool.
#include "harvane/pools/stock_pools.h"

#include <gtest/gtest.h>

#include <thread>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/json_reader.h"
#include "common/xuangubao_requests.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace {

const std::string kMood = "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood";
const std::string kPool = "/flash-api.xuangubao.cn/api/pool/detail";
const std::string kLive = "/apphwhq.longhuvip.com/w1/api/index.php";

// Unix seconds of a time of day ("10:30:00") on a day ("2024-05-09") in China time.
std::string Ts(const std::string& day, const std::string& time) {
    const long long base = std::stoll(XuanGuBaoDayKey(day));
    const int h = std::stoi(time.substr(0, 2)), m = std::stoi(time.substr(3, 2)),
              s = std::stoi(time.substr(6, 2));
    return std::to_string(base + h * 3600 + m * 60 + s);
}

struct PoolEntry {
    std::string symbol, name, days;
    std::string sealed;  // last_limit_up
    int breaks = 0;
    std::vector<std::string> plates = {};
};

std::string PoolAnswer(const std::vector<PoolEntry>& entries) {
    std::string out = R"({"code":20000,"data":[)";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PoolEntry& e = entries[i];
        std::string plates;
        for (std::size_t k = 0; k < e.plates.size(); ++k)
            plates += (k ? "," : "") + std::string(R"({"plate_name":")") + e.plates[k] + "\"}";
        out += (i ? "," : "") + std::string(R"({"symbol":")") + e.symbol + R"(","stock_chi_name":")" +
               e.name + R"(","limit_up_days":)" + e.days + R"(,"last_limit_up":)" + e.sealed +
               R"(,"break_limit_up_times":)" + std::to_string(e.breaks) +
               R"(,"surge_reason":{"related_plates":[)" + plates + "]}}";
    }
    return out + "]}";
}

struct AuctionEntry {
    std::string code, name;
    std::string change = "5.2";    // field 6
    std::string ratio = "0.8";     // field 8
    std::string sealed = "\"0\"";  // field 28, JSON
    std::string floatCap = "2500000000";
    std::string plates = "机器人、芯片";
    std::string opening = "3.5";  // field 5
};

std::string AuctionAnswer(const std::vector<AuctionEntry>& entries) {
    std::string out = R"({"errcode":"0","list":[)";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const AuctionEntry& a = entries[i];
        std::vector<std::string> e(30, "0");
        e[0] = "\"" + a.code + "\"";
        e[1] = "\"" + a.name + "\"";
        e[4] = "\"" + a.plates + "\"";
        e[5] = a.opening;
        e[6] = a.change;
        e[8] = a.ratio;
        e[10] = a.floatCap;
        e[28] = a.sealed;
        out += i ? ",[" : "[";
        for (std::size_t k = 0; k < e.size(); ++k) out += (k ? "," : "") + e[k];
        out += "]";
    }
    return out + "]}";
}

std::string Feed(const std::vector<std::string>& days) {
    std::string out = R"({"code":0,"data":{"infoList":[)";
    for (std::size_t i = 0; i < days.size(); ++i) out += (i ? "," : "") + ("[\"" + days[i] + "\",1,2,3]");
    return out + "]}}";
}

TEST(AuctionPoolPaths, ByTheLastSealAndTheBreaks) {
    struct Case {
        const AuctionPoolRules* rules;
        std::string time;
        int breaks;
        PoolPath path;
    };
    for (const Case& c : std::vector<Case>{
             {&kFirstToSecondRules, "10:30:00", 2, PoolPath::kB},
             {&kFirstToSecondRules, "10:30:01", 2, PoolPath::kNone},
             {&kFirstToSecondRules, "11:00:00", 0, PoolPath::kA},
             {&kFirstToSecondRules, "14:56:00", 5, PoolPath::kA},
             {&kFirstToSecondRules, "10:00:00", 1, PoolPath::kNone},
             {&kFirstToSecondRules, "09:25:00", 3, PoolPath::kB},
             {&kRelayRules, "10:30:00", 0, PoolPath::kA},
             {&kRelayRules, "10:29:59", 1, PoolPath::kNone},
             {&kRelayRules, "10:29:59", 2, PoolPath::kB},
         }) {
        SCOPED_TRACE(std::string(c.rules->mode) + " " + c.time + " breaks " + std::to_string(c.breaks));
        const int t = SealTimeOfDay(Ts("2024-05-09", c.time));
        EXPECT_EQ(ChoosePoolPath(*c.rules, t, c.breaks), c.path);
    }
    EXPECT_EQ(SealTimeOfDay(Ts("2024-05-09", "13:05:09")), 130509);  // the 24-hour clock
    EXPECT_EQ(SealTimeOfDay(""), 0);
}

TEST(AuctionPoolPicks, RowTests) {
    struct Case {
        const char* what;
        const AuctionPoolRules* rules;
        PoolPath path;
        std::string code, boards, change, ratio;
        bool pick;
    };
    for (const Case& c : std::vector<Case>{
             {"opening exactly 4", &kFirstToSecondRules, PoolPath::kA, "600001", "1", "4", "0.61", true},
             {"opening 3.99", &kFirstToSecondRules, PoolPath::kA, "600001", "1", "3.99", "0.61", false},
             {"relay opening 3.6", &kRelayRules, PoolPath::kA, "600001", "2", "3.6", "0.61", true},
             {"relay opening 3.59", &kRelayRules, PoolPath::kA, "600001", "2", "3.59", "0.61", false},
             {"field 8 exactly 0.6", &kFirstToSecondRules, PoolPath::kA, "600001", "1", "5", "0.6", false},
             {"field 8 empty", &kFirstToSecondRules, PoolPath::kA, "600001", "1", "5", "", false},
             {"688 on A", &kFirstToSecondRules, PoolPath::kA, "688001", "1", "5", "1", false},
             {"688 on B", &kFirstToSecondRules, PoolPath::kB, "688001", "1", "5", "1", false},
             {"688 relay", &kRelayRules, PoolPath::kB, "688001", "2", "5", "1", false},
             {"300 on A", &kFirstToSecondRules, PoolPath::kA, "300001", "1", "5", "1", false},
             {"300 on B", &kFirstToSecondRules, PoolPath::kB, "300001", "1", "5", "1", true},
             {"relay 300 on A", &kRelayRules, PoolPath::kA, "300001", "3", "5", "1", true},
             {"relay 300 on B", &kRelayRules, PoolPath::kB, "300001", "3", "5", "1", true},
             {"first board in relay", &kRelayRules, PoolPath::kA, "600001", "1", "9", "1", false},
             {"second board in first-to-second", &kFirstToSecondRules, PoolPath::kA, "600001", "2", "9", "1",
              false},
             {"no path", &kFirstToSecondRules, PoolPath::kNone, "600001", "1", "9", "1", false},
         }) {
        SCOPED_TRACE(c.what);
        const PoolStock stock{"甲", c.code, c.boards, 0, 0};
        AuctionRow row;
        row.code = c.code;
        row.change = c.change;
        row.ratio = c.ratio;
        EXPECT_EQ(IsPoolPick(*c.rules, c.path, stock, row), c.pick);
        row.code = "600009";  // another stock's row
        EXPECT_FALSE(IsPoolPick(*c.rules, c.path, stock, row));
    }
}

TEST(AuctionPoolPicks, RowsAndRecords) {
    const std::string d1 = "2024-05-09";
    const std::string pool = PoolAnswer({
        {"600001.SS", "甲科技", "1", Ts(d1, "13:00:00")},
        {"600002.SS", "*ST乙", "1", Ts(d1, "13:00:00")},      // skipped by its name
        {"600003.SS", "丙股份", "1", Ts(d1, "10:10:00"), 1},  // on neither path
    });
    AuctionEntry twice{"600001", "甲科技"};
    twice.sealed = "123456789";
    const std::string auction =
        AuctionAnswer({twice, {"600002", "*ST乙"}, {"600003", "丙股份"}, {"600001", "甲科技"}});
    const AuctionPoolPicks picks = ComposeAuctionPool(kFirstToSecondRules, "2024-05-10", pool, auction);
    ASSERT_TRUE(picks.poolOk);
    ASSERT_TRUE(picks.auctionOk);
    // The auction row repeating 600001 is no second row: one pick, one record.
    ASSERT_EQ(picks.rows.size(), 1u);
    ASSERT_EQ(picks.records.size(), 1u);
    const ListRow& row = picks.rows[0];
    EXPECT_EQ(row.height, 30);
    const std::vector<std::pair<std::string, std::uint32_t>> cells{
        {"2024-05-10", 0xFFFFFFFF}, {"一进二模式", 0xFFFFFF00},   {"甲科技", 0xFFFFFFFF},
        {"3.5", 0xFFDC143C},        {"5.2%", 0xFFDC143C},         {"1.23亿", 0xFFFFFFFF},
        {"25亿", 0xFFFFFFFF},       {"机器人、芯片", 0xFF00FFFF}, {"600001", 0}};
    for (std::size_t c = 0; c < cells.size(); ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(row.Text(int(c)), cells[c].first);
        EXPECT_EQ(row.Colour(int(c)), cells[c].second);
    }
    EXPECT_EQ(picks.records[0],
              R"({"gpdm":"600001","gpmc":"甲科技","zt":"1","zhzt":"1715270400","gptc":"机器人、芯片"})");

    AuctionRow zero;
    zero.floatCap = "0";
    zero.sealed = "0";
    EXPECT_EQ(AuctionPoolRow(kRelayRules, "2024-05-10", zero).Text(5), "0");
    EXPECT_EQ(AuctionPoolRow(kRelayRules, "2024-05-10", zero).Text(6), "0亿");
    EXPECT_EQ(AuctionPoolRow(kRelayRules, "2024-05-10", zero).Text(1), "接力模式");
    // A seal or a circulating value the auction row lacks (null or missing) leaves its cell empty.
    AuctionRow lacking;
    lacking.change = "5.2";
    EXPECT_EQ(AuctionPoolRow(kRelayRules, "2024-05-10", lacking).Text(5), "");
    EXPECT_EQ(AuctionPoolRow(kRelayRules, "2024-05-10", lacking).Text(6), "");
}

// Answers that repeat their rows, or hold more than the auction's request asks for, give each pick once:
// one row, one history record.
TEST(AuctionPoolPicks, RepeatedAndSurplusRowsAreNoNewPicks) {
    const std::string d1 = "2024-05-09";
    const PoolEntry first{"600001.SS", "甲科技", "1", Ts(d1, "13:00:00")};
    std::vector<AuctionEntry> surplus(std::size_t(kPoolAuctionRows), AuctionEntry{"600009", "其他"});
    for (std::size_t i = 0; i < surplus.size(); ++i) surplus[i].code = std::to_string(600100 + i);
    surplus.push_back({"600001", "甲科技"});  // one row past the request
    struct Case {
        const char* what;
        std::string pool, auction;
        std::size_t picks;
    };
    for (const Case& c : std::vector<Case>{
             {"repeated pool stock", PoolAnswer({first, first, first}), AuctionAnswer({{"600001", "甲科技"}}),
              1},
             {"repeated auction row", PoolAnswer({first}),
              AuctionAnswer({{"600001", "甲科技"}, {"600001", "甲科技"}, {"600001", "甲科技"}}), 1},
             {"auction row without its name", PoolAnswer({first}), AuctionAnswer({{"600001", ""}}), 0},
             {"pick past the auction's rows", PoolAnswer({first}), AuctionAnswer(surplus), 0},
         }) {
        SCOPED_TRACE(c.what);
        const AuctionPoolPicks picks =
            ComposeAuctionPool(kFirstToSecondRules, "2024-05-10", c.pool, c.auction);
        EXPECT_EQ(picks.rows.size(), c.picks);
        EXPECT_EQ(picks.records.size(), c.picks);
    }
}

TEST(AuctionPoolPicks, FailedAnswersAreToldApartFromEmptyOnes) {
    const std::string pool = PoolAnswer({{"600001.SS", "甲", "1", Ts("2024-05-09", "13:00:00")}});
    const std::string auction = AuctionAnswer({{"600001", "甲"}});
    struct Case {
        std::string pool, auction;
        bool poolOk, auctionOk;
    };
    for (const Case& c : std::vector<Case>{{pool, auction, true, true},
                                           {"", auction, false, true},
                                           {R"({"code":20000,"data":null})", auction, false, true},
                                           {pool, "<html>", true, false},
                                           {pool, R"({"errcode":"1"})", true, false},
                                           {R"({"data":[]})", R"({"list":[]})", true, true}}) {
        const AuctionPoolPicks p = ComposeAuctionPool(kFirstToSecondRules, "2024-05-10", c.pool, c.auction);
        EXPECT_EQ(p.poolOk, c.poolOk);
        EXPECT_EQ(p.auctionOk, c.auctionOk);
    }
}

// ---- runs against the test server ------------------------------------------------------------------

class PoolRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetProgramFolder(folder_.Path());
        InitGlobals();
        server_.Answer("GET", kMood, Feed({"2024-05-10", "2024-05-09"}));
        server_.Answer("GET", kPool,
                       PoolAnswer({
                           {"600001.SS", "甲科技", "1", Ts("2024-05-09", "13:00:00")},
                           {"600002.SS", "乙股份", "2", Ts("2024-05-09", "10:40:00")},
                       }));
        server_.Answer("GET", kLive, AuctionAnswer({{"600001", "甲科技"}, {"600002", "乙股份"}}));
    }
    void TearDown() override {
        ClearTestClock();
        SetProgramFolder("");
    }
    std::string History() { return ReadDataFile(DataFilePath(kStockPoolHistoryFile)); }
    int Records(const char* mode) {
        JsonReader doc;
        EXPECT_TRUE(LoadJsonDataFile(DataFilePath(kStockPoolHistoryFile), doc));
        return doc.GetCount(JsonPath().Key(mode));
    }

    TempFolder folder_;
    TestServer server_;
    ScopedBaseUrl redirect_{server_};
};

TEST_F(PoolRunTest, RequestsGoOutByteForByte) {
    SetTestClock(MakeDateTime(2024, 5, 10, 9, 20, 0));
    const AuctionPoolRun run = BuildFirstToSecondPool();
    EXPECT_EQ(run.d0, "2024-05-10");
    EXPECT_EQ(run.d1, "2024-05-09");
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].path, kMood);
    EXPECT_NE(requests[0].query.find("date=20240510&page=1&is_filter=0&page_count=2&"), std::string::npos);
    EXPECT_EQ(requests[1].path, kPool);
    EXPECT_EQ(requests[1].query, "pool_name=limit_up&date=2024-05-09");
    EXPECT_EQ(requests[2].path, kLive);
    EXPECT_EQ(requests[2].query,
              "Order=1&a=ZhiShuStockList_W8&st=100&c=ZhiShuRanking&PhoneOSNew=1&RStart=0925&old=1&DeviceID="
              "7a3e5c10-"
              "91bd-4f62-8c07-e5d2b4a1f936&IsZZ=0&Token=0&Index=0&REnd=0930&apiv=w29&Type=1&UserID=0&PlateID="
              "801900&");
}

TEST_F(PoolRunTest, StoresOnceADayFrom0925) {
    SetTestClock(MakeDateTime(2024, 5, 10, 9, 24, 59));
    AuctionPoolRun run = BuildFirstToSecondPool();
    EXPECT_EQ(run.rows.size(), 1u);
    EXPECT_FALSE(run.stored);
    EXPECT_EQ(History(), "");
    EXPECT_EQ(ReadSetting(settings::kPoolDate), "");

    SetTestClock(MakeDateTime(2024, 5, 10, 9, 25, 0));
    run = BuildFirstToSecondPool();
    EXPECT_TRUE(run.stored);
    EXPECT_EQ(ReadSetting(settings::kPoolDate), "2024-05-10");
    EXPECT_EQ(
        History(),
        R"({"一进二模式":[{"gpdm":"600001","gpmc":"甲科技","zt":"1","zhzt":"1715270400","gptc":"机器人、芯片"}]})");

    SetTestClock(MakeDateTime(2024, 5, 10, 9, 31, 0));
    run = BuildFirstToSecondPool();
    EXPECT_EQ(run.rows.size(), 1u);
    EXPECT_FALSE(run.stored);
    EXPECT_EQ(Records(kFirstToSecondMode), 1);

    // The relay pool keeps its own day and array.
    run = BuildRelayPool();
    EXPECT_TRUE(run.stored);
    ASSERT_EQ(run.rows.size(), 1u);
    EXPECT_EQ(run.rows[0].Text(8), "600002");
    EXPECT_EQ(ReadSetting(settings::kPoolRelay), "2024-05-10");
    EXPECT_EQ(Records(kFirstToSecondMode), 1);
    EXPECT_EQ(Records(kRelayMode), 1);
}

TEST_F(PoolRunTest, AFailedDayIsListedButNotStored) {
    SetTestClock(MakeDateTime(2024, 5, 10, 9, 30, 0));
    struct Case {
        const char* what;
        std::string path;
        CannedAnswer answer;
    };
    for (const Case& c : std::vector<Case>{
             {"auction fails", kLive, CannedAnswer{502, "", {}, "<html>bad gateway</html>"}},
             {"pool fails", kPool, OkAnswer("")},
             {"feed without days", kMood, OkAnswer(Feed({}))},
             {"feed with one day", kMood, OkAnswer(Feed({"2024-05-10"}))},
         }) {
        SCOPED_TRACE(c.what);
        SetUp();
        server_.Answer("GET", c.path, c.answer);
        const AuctionPoolRun run = BuildFirstToSecondPool();
        EXPECT_TRUE(run.failed);
        EXPECT_FALSE(run.stored);
        EXPECT_EQ(History(), "");
        EXPECT_EQ(ReadSetting(settings::kPoolDate), "");
    }
    // Real, empty answers store the day without picks.
    SetUp();
    server_.Answer("GET", kLive, AuctionAnswer({}));
    const AuctionPoolRun run = BuildFirstToSecondPool();
    EXPECT_FALSE(run.failed);
    EXPECT_TRUE(run.stored);
    EXPECT_EQ(Records(kFirstToSecondMode), 0);
    EXPECT_EQ(ReadSetting(settings::kPoolDate), "2024-05-10");
}

TEST_F(PoolRunTest, OverlappingRunsKeepEveryPick) {
    SetTestClock(MakeDateTime(2024, 5, 10, 9, 26, 0));
    // Two runs that both started before either stored (each read the key first): the day is stored
    // once, by the first to take the file, and the history holds no pick twice.
    EXPECT_TRUE(
        StorePoolPicks(kFirstToSecondRules, "2024-05-10", {R"({"gpdm":"600001"})", R"({"gpdm":"600003"})"}));
    EXPECT_FALSE(
        StorePoolPicks(kFirstToSecondRules, "2024-05-10", {R"({"gpdm":"600001"})", R"({"gpdm":"600003"})"}));
    EXPECT_EQ(Records(kFirstToSecondMode), 2);
    // Both pools at once, each on its own worker.
    std::thread a([] { BuildRelayPool(); });
    std::thread b([] { BuildFirstToSecondPool(); });
    a.join();
    b.join();
    EXPECT_EQ(Records(kFirstToSecondMode), 2);  // its day was already stored
    EXPECT_EQ(Records(kRelayMode), 1);
    EXPECT_EQ(ReadSetting(settings::kPoolRelay), "2024-05-10");
}

TEST_F(PoolRunTest, AHistoryThatIsNotJsonIsNeverOverwritten) {
    SetTestClock(MakeDateTime(2024, 5, 10, 9, 26, 0));
    ASSERT_TRUE(WriteDataFile(DataFilePath(kStockPoolHistoryFile), "{\"一进二模式\":[{"));
    const AuctionPoolRun run = BuildFirstToSecondPool();
    EXPECT_FALSE(run.stored);
    EXPECT_EQ(run.rows.size(), 1u);
    EXPECT_EQ(History(), "{\"一进二模式\":[{");
    EXPECT_EQ(ReadSetting(settings::kPoolDate), "");
}

TEST(PoolHistory, NewestDayFirstWithItsColumns) {
    const std::string history = R"({"一进二模式":[
        {"gpdm":"600001","gpmc":"甲","zt":"1","zhzt":"1715184000","gptc":"机器人"},
        {"gpdm":"600002","gpmc":"乙","zt":"1","zhzt":"1715270400","gptc":"芯片"},
        {"gpdm":"600003","gpmc":"丙","zt":"1","zhzt":"1714924800","gptc":"算力"}]})";
    const std::vector<ListRow> rows = HistoryPoolRows(history, kFirstToSecondMode);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Text(0), "2024-05-10 00:00:00");
    EXPECT_EQ(rows[1].Text(0), "2024-05-09 00:00:00");
    EXPECT_EQ(rows[2].Text(0), "2024-05-06 00:00:00");
    EXPECT_EQ(rows[0].Text(1), "乙");
    EXPECT_EQ(rows[0].Text(5), "芯片");
    EXPECT_EQ(rows[0].Text(6), "600002");
    EXPECT_EQ(rows[0].height, 30);
    EXPECT_EQ(rows[0].Colour(0), 0xFFFFFFFFu);
    EXPECT_EQ(rows[0].Colour(1), 0xFFFFFFFFu);
    EXPECT_EQ(rows[0].Colour(5), 0xFF00FFFFu);
    EXPECT_TRUE(HistoryPoolRows(history, kRelayMode).empty());
    EXPECT_TRUE(HistoryPoolRows("not json", kFirstToSecondMode).empty());
}

TEST(WeakToStrong, LateOnTheOlderDayEarlyOnTheNewer) {
    const std::string older = "2024-05-09", newer = "2024-05-10";
    struct Case {
        std::string olderTime, newerTime, name;
        bool listed;
    };
    for (const Case& c : std::vector<Case>{{"11:00:00", "09:59:59", "甲", true},
                                           {"11:00:00", "10:00:00", "甲", false},
                                           {"10:59:59", "09:30:00", "甲", false},
                                           {"14:00:00", "09:30:00", "*ST甲", false}}) {
        SCOPED_TRACE(c.olderTime + " / " + c.newerTime);
        const auto rows =
            WeakToStrongRows(newer, PoolAnswer({{"600001.SS", c.name, "1", Ts(older, c.olderTime)}}),
                             PoolAnswer({{"600001.SS", c.name, "2", Ts(newer, c.newerTime), 0, {"P1"}}}));
        EXPECT_EQ(rows.size(), c.listed ? 1u : 0u);
    }
    const auto rows = WeakToStrongRows(
        newer, PoolAnswer({{"600001.SS", "甲", "1", Ts(older, "11:30:00")}}),
        PoolAnswer({{"600001.SZ", "甲", "2", Ts(newer, "09:40:00"), 0, {"P1", "P2", "P3"}}}));
    ASSERT_EQ(rows.size(), 1u);
    const std::vector<std::pair<std::string, std::uint32_t>> cells{{"2024-05-10", 0xFFFFFFFF},
                                                                   {"弱转强", 0xFFFFFF00},
                                                                   {"甲", 0xFFFFFFFF},
                                                                   {"2", 0xFFDC143C},
                                                                   {"", 0xFFDC143C},
                                                                   {"", 0xFFFFFFFF},
                                                                   {"", 0xFFFFFFFF},
                                                                   {"P3、P2、P1、", 0xFF00FFFF},
                                                                   {"600001", 0}};
    for (std::size_t c = 0; c < cells.size(); ++c) {
        EXPECT_EQ(rows[0].Text(int(c)), cells[c].first);
        EXPECT_EQ(rows[0].Colour(int(c)), cells[c].second);
    }
    // Pools that repeat the stock list it once.
    const PoolEntry late{"600001.SS", "甲", "1", Ts(older, "11:30:00")};
    const PoolEntry early{"600001.SS", "甲", "2", Ts(newer, "09:40:00")};
    EXPECT_EQ(WeakToStrongRows(newer, PoolAnswer({late, late}), PoolAnswer({early, early, early})).size(),
              1u);
    EXPECT_EQ(WeakToStrongPlateText({"P1"}), "P1");
    EXPECT_EQ(WeakToStrongPlateText({}), "");
    // A pool that did not come (none, not JSON, no list where its data stands) fails the pair; a pool
    // without a stock does not.
    const std::string olderPool = PoolAnswer({late}), newerPool = PoolAnswer({early});
    for (const std::string& bad :
         {std::string(), std::string("<html>busy</html>"), std::string(R"({"code":20000,"data":{}})"),
          std::string(R"({"code":20000})")})
        for (bool olderBad : {true, false}) {
            SCOPED_TRACE(bad + (olderBad ? " older" : " newer"));
            bool failed = false;
            EXPECT_TRUE(
                WeakToStrongRows(newer, olderBad ? bad : olderPool, olderBad ? newerPool : bad, &failed)
                    .empty());
            EXPECT_TRUE(failed);
        }
    bool failed = true;
    EXPECT_EQ(WeakToStrongRows(newer, olderPool, newerPool, &failed).size(), 1u);
    EXPECT_FALSE(failed);
    failed = true;
    EXPECT_TRUE(WeakToStrongRows(newer, R"({"data":[]})", newerPool, &failed).empty());
    EXPECT_FALSE(failed);
    // Sealed at 09:40 and again at 10:20 on the newer day: its last seal is not early.
    EXPECT_TRUE(WeakToStrongRows(newer, PoolAnswer({{"600001.SS", "甲", "1", Ts(older, "11:30:00")}}),
                                 PoolAnswer({{"600001.SS", "甲", "2", Ts(newer, "10:20:00"), 1}}))
                    .empty());
}

}  // namespace

TEST_F(PoolRunTest, ADayAlreadyInTheFileCountsAsStored) {
    SetTestClock(MakeDateTime(2024, 5, 10, 9, 26, 0));
    ASSERT_TRUE(BuildFirstToSecondPool().stored);
    const std::string history = History();
    // The key write failed (or the program was killed before it): later runs add no second copy.
    for (int run = 0; run < 3; ++run) {
        ASSERT_TRUE(WriteSetting(settings::kPoolDate, "2024-05-09"));
        EXPECT_FALSE(BuildFirstToSecondPool().stored);
        EXPECT_EQ(History(), history);
        EXPECT_EQ(ReadSetting(settings::kPoolDate), "2024-05-10");
    }
    // The other pool's day is its own.
    EXPECT_TRUE(BuildRelayPool().stored);
    EXPECT_EQ(Records(kRelayMode), 1);
}

TEST_F(PoolRunTest, AFileThatIsNoHistoryIsNeverOverwritten) {
    SetTestClock(MakeDateTime(2024, 5, 10, 9, 26, 0));
    for (const std::string& file : {std::string("[1,2]"), std::string("\"text\""), std::string("42"),
                                    std::string(R"({"一进二模式":{"a":{"gpdm":"600009"}},"接力模式":[]})"),
                                    std::string(R"({"一进二模式":"600009","接力模式":[]})")}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(WriteDataFile(DataFilePath(kStockPoolHistoryFile), file));
        ASSERT_TRUE(WriteSetting(settings::kPoolDate, ""));
        const AuctionPoolRun run = BuildFirstToSecondPool();
        EXPECT_FALSE(run.stored);
        EXPECT_EQ(run.rows.size(), 1u);
        EXPECT_EQ(History(), file);
        EXPECT_EQ(ReadSetting(settings::kPoolDate), "");
    }
}
