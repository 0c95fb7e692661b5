// The theme limit-up cache and the theme-day builder: requests, the scan of the plate's stock list
// against the XuanGuBao pool, what is stored on which day, pullbacks, and writers side by side.
#include "harvane/mining/theme_limit_up_cache.h"

#include <gtest/gtest.h>

#include <thread>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/json_reader.h"
#include "harvane/state/globals.h"
#include "plate_list_answers.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace {

const std::string kLive = "/apphwhq.longhuvip.com/w1/api/index.php";
const std::string kHistory = "/apphis.longhuvip.com/w1/api/index.php";
const std::string kPool = "/flash-api.xuangubao.cn/api/pool/detail";

// A day of the theme: every kind of row the scan tells apart.
std::string LimitUpList() {
    return PlateList({
        {"600001", "甲科技", "机器人、芯片", "\"1.0\"", "\"2\"", "龙三", "1", "1", "首板"},
        {"600002", "乙股份", "机器人", "\"1.0\"", "\"2\"", "", "1", "1", ""},        // not in the pool
        {"600003", "丙电子", "机器人", "\"1.0\"", "\"1\"", "破板", "1", "1", ""},    // broken although sealed
        {"600004", "丁材料", "机器人", "\"1.0\"", "\"1\"", "龙一", "0", "1", ""},    // broken: element 28 "0"
        {"600005", "*ST戊", "机器人", "\"1.0\"", "\"1\"", "龙二", "1", "1", ""},     // "ST": nothing
        {"600006", "st己", "机器人", "\"1.0\"", "\"6\"", "龙一", "1", "1", ""},      // lower-case kept
        {"600007", "庚能源", "机器人", "\"1.0\"", "\"0\"", "龙十二", "1", "1", ""},  // lb "0"
        {"600008", "辛汽车", "机器人", "\"1.0\"", "\"1\"", "", "1", "0", ""},        // ends the scan
        {"600009", "壬医药", "机器人", "\"1.0\"", "\"1\"", "龙一", "1", "1", ""},    // after the end
    });
}

// The pool: 600001 three boards (a later row of the same code is ignored), 600006 six, 600007 "0".
std::string Pool() {
    return R"({"code":20000,"data":[
        {"symbol":"6000011.SS","last_limit_up":1,"limit_up_days":9},
        {"symbol":"600001.SS","last_limit_up":1715218200,"limit_up_days":3},
        {"symbol":"600001.SZ","last_limit_up":5,"limit_up_days":5},
        {"symbol":"600006.SS","last_limit_up":"1715219000","limit_up_days":"6"},
        {"symbol":"600007.SS","last_limit_up":1715219900,"limit_up_days":0},
        {"symbol":"600009.SS","last_limit_up":1715219999,"limit_up_days":1}]})";
}

std::string PullbackList(const std::vector<std::string>& changes) {
    std::vector<PlateRow> rows;
    for (std::size_t i = 0; i < changes.size(); ++i)
        rows.push_back(
            {"30000" + std::to_string(i + 1), "跌" + std::to_string(i + 1), "机器人、芯片", changes[i]});
    return PlateList(rows);
}

const ThemeDayDates kPastDay{"2024-05-09", "2024-05-10", "2024-05-10"};

TEST(ThemeDayScan, JoinsThePoolAndSortsTheTexts) {
    const ThemeLimitUpDay day = ComposeThemeLimitUpDay(LimitUpList(), Pool(), "机器人", kPastDay);
    ASSERT_FALSE(day.failed);
    EXPECT_EQ(day.brokenCount, 2);
    ASSERT_EQ(day.limitUp.size(), 4u);
    // In the pool: lb and ztsj from the first row whose code is the symbol before ".".
    EXPECT_EQ(day.limitUp[0],
              (ThemeLimitUpRecord{"600001", "甲科技", "3", "机器人、芯片", "龙三", "首板", "1715218200"}));
    // Missing from the pool: element 23 and no time.
    EXPECT_EQ(day.limitUp[1], (ThemeLimitUpRecord{"600002", "乙股份", "2", "机器人", "", "", ""}));
    EXPECT_EQ(day.limitUp[2].gpmc, "st己");
    EXPECT_EQ(day.limitUp[2].lb, "6");
    EXPECT_EQ(day.limitUp[3].lb, "0");

    EXPECT_EQ(ThemeLadderText(day.limitUp[0]), "3*龙三#600001$3|甲科技%机器人、芯片@首板^1715218200");
    EXPECT_EQ(ThemeLadderText(day.limitUp[1]), "99*#600002$2|乙股份%机器人@^");

    const ThemeLadderGroups groups = ThemeLadderGroupsOf(day.limitUp);
    // Member 5: by order number, the stock without a position mark ("99") last.
    ASSERT_EQ(groups[5].size(), 4u);
    EXPECT_EQ(groups[5][0].substr(0, 2), "1*");
    EXPECT_EQ(groups[5][1].substr(0, 2), "3*");
    EXPECT_EQ(groups[5][2].substr(0, 3), "12*");
    EXPECT_EQ(groups[5][3].substr(0, 3), "99*");
    EXPECT_TRUE(groups[0].empty());
    ASSERT_EQ(groups[1].size(), 1u);  // lb "2"
    EXPECT_NE(groups[1][0].find("#600002$"), std::string::npos);
    ASSERT_EQ(groups[2].size(), 1u);  // lb "3"
    EXPECT_NE(groups[2][0].find("#600001$"), std::string::npos);
    EXPECT_TRUE(groups[3].empty());
    ASSERT_EQ(groups[4].size(), 1u);  // lb "6"; lb "0" is only in member 5
    EXPECT_NE(groups[4][0].find("#600006$"), std::string::npos);
}

TEST(ThemeDayScan, LadderGroupsFollowTheBoardCountText) {
    struct Case {
        std::string lb;
        int member;  // -1: member 5 only
    };
    for (const Case& c : std::vector<Case>{{"1", 0},
                                           {"2", 1},
                                           {"3", 2},
                                           {"4", 3},
                                           {"5", 4},
                                           {"6", 4},
                                           {"12", 4},
                                           {"0", -1},
                                           {"", -1},
                                           {" 1", -1},
                                           {"4.5", -1}}) {
        SCOPED_TRACE("lb '" + c.lb + "'");
        ThemeLadderGroups groups;
        FileThemeLadderText(groups, "x", c.lb);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(groups[std::size_t(k)].size(), k == c.member ? 1u : 0u);
        EXPECT_EQ(groups[5].size(), 1u);
    }
}

TEST(ThemeDayScan, LadderTextsNeverHoldTheirSeparators) {
    const ThemeLimitUpRecord r{"60*0001", "名$称|", "2", "机器人@芯片%", "龙#一", "首^板", "17152*"};
    const std::string text = ThemeLadderText(r);
    EXPECT_EQ(text, "1*龙一#600001$2|名称%机器人芯片@首板^17152");
    EXPECT_EQ(ThemeLadderOrder(""), 99);
    EXPECT_EQ(ThemeLadderOrder("龙二十"), 20);
}

TEST(ThemeDayScan, FailedOrListlessAnswersFailTheDayAndAnEmptyListDoesNot) {
    struct Case {
        const char* what;
        std::string list, pool;
        bool failed;
    };
    for (const Case& c : std::vector<Case>{
             {"no list answer", "", Pool(), true},
             {"list answer not JSON", "<html>502</html>", Pool(), true},
             {"list answer without list", R"({"errcode":"0"})", Pool(), true},
             {"no pool answer", LimitUpList(), "", true},
             {"pool without data", LimitUpList(), R"({"code":20000,"data":null})", true},
             {"empty list", R"({"list":[]})", Pool(), false},
             {"empty pool", LimitUpList(), R"({"data":[]})", false},
             {"rows without code or name",
              PlateList({{"", "甲", "机器人", "1", "\"2\"", "", "1", "1", ""},
                         {"600002", "", "机器人", "1", "\"2\"", "", "1", "1", ""}}),
              Pool(), true},
         }) {
        SCOPED_TRACE(c.what);
        const ThemeLimitUpDay day = ComposeThemeLimitUpDay(c.list, c.pool, "机器人", kPastDay);
        EXPECT_EQ(day.failed, c.failed);
        EXPECT_EQ(day.change.kind, c.failed ? ThemeDayChange::Kind::kNone : ThemeDayChange::Kind::kLimitUp);
    }
}

// A list that repeats its rows, or holds more rows than its request asks for, gives each stock once:
// listed once, counted once and stored once.
TEST(ThemeDayScan, RepeatedRowsAndRowsPastTheRequestAreNoNewStocks) {
    std::vector<PlateRow> many;
    for (int i = 0; i < kThemeLimitUpListRows + 1; ++i)
        many.push_back({std::to_string(600100 + i), "股" + std::to_string(i), "机器人"});
    struct Case {
        const char* what;
        std::string list;
        std::size_t limitUps;
        int broken;
    };
    for (const Case& c : std::vector<Case>{
             {"repeated limit-up and broken rows",
              PlateList({{"600001", "甲科技", "机器人"},
                         {"600001", "甲科技", "机器人"},
                         {"600003", "丙电子", "机器人", "\"1.0\"", "\"1\"", "破板"},
                         {"600003", "丙电子", "机器人", "\"1.0\"", "\"1\"", "破板"},
                         {"600001", "甲科技", "机器人", "\"1.0\"", "\"1\"", "破板"}}),
              1, 1},
             {"one row past the request", PlateList(many), std::size_t(kThemeLimitUpListRows), 0},
         }) {
        SCOPED_TRACE(c.what);
        const ThemeLimitUpDay day = ComposeThemeLimitUpDay(c.list, Pool(), "机器人", kPastDay);
        ASSERT_FALSE(day.failed);
        EXPECT_EQ(day.limitUp.size(), c.limitUps);
        EXPECT_EQ(day.change.records.size(), c.limitUps);
        EXPECT_EQ(day.brokenCount, c.broken);
        EXPECT_EQ(day.change.broken.size(), std::size_t(c.broken));
    }
}

TEST(ThemePullbackScan, RepeatedKeylessAndSurplusRowsAreNoStocks) {
    std::vector<PlateRow> many;
    for (int i = 0; i < kThemePullbackListRows + 1; ++i)
        many.push_back({std::to_string(300100 + i), "跌" + std::to_string(i), "机器人", "\"-9\""});
    struct Case {
        const char* what;
        std::string list;
        std::vector<std::string> codes;  // the rows' codes, in order
    };
    for (const Case& c : std::vector<Case>{
             {"repeated rows",
              PlateList({{"300001", "跌1", "机器人", "\"-9\""},
                         {"300001", "跌1", "机器人", "\"-9\""},
                         {"300002", "跌2", "机器人", "\"-8\""}}),
              {"300001", "300002"}},
             {"rows without code or name",
              PlateList({{"", "跌1", "机器人", "\"-9\""},
                         {"300002", "", "机器人", "\"-9\""},
                         {"300003", "跌3", "机器人", "\"-9\""}}),
              {"300003"}},
         }) {
        SCOPED_TRACE(c.what);
        const ThemePullbacks p = ComposeThemePullbacks(c.list, "机器人", kPastDay);
        ASSERT_FALSE(p.failed);
        std::vector<std::string> codes;
        for (const ListRow& row : p.rows) codes.push_back(row.Text(4));
        EXPECT_EQ(codes, c.codes);
        ASSERT_FALSE(p.rows.empty());
        EXPECT_EQ(p.rows.back().Text(0), std::to_string(c.codes.size()));  // numbered without gaps
        EXPECT_EQ(p.change.records.size(), c.codes.size());
    }
    const ThemePullbacks p = ComposeThemePullbacks(PlateList(many), "机器人", kPastDay);
    EXPECT_EQ(p.rows.size(), std::size_t(kThemePullbackListRows));
    EXPECT_EQ(p.stored, kThemePullbackListRows);
}

TEST(ThemePullbackScan, EndsAtTheFirstDropBelowEight) {
    struct Case {
        std::vector<std::string> changes;
        std::size_t rows;
    };
    for (const Case& c : std::vector<Case>{
             {{"\"-8.00\"", "\"-12.3\"", "\"-7.99\"", "\"-9\""}, 2},  // -7.99 ends the scan
             {{"-8", "-10.02"}, 2},                                   // numbers read as their text
             {{"\"-8.00\"", "\"5.5\"", "\"-9\""}, 1},                 // a rise ends it
             {{"\"\"", "\"-9\""}, 0},
             {{"\"-20.01\""}, 1},
         }) {
        const ThemePullbacks p = ComposeThemePullbacks(PullbackList(c.changes), "机器人", kPastDay);
        ASSERT_FALSE(p.failed);
        EXPECT_EQ(p.rows.size(), c.rows);
        EXPECT_EQ(p.stored, static_cast<int>(c.rows));
    }
    const ThemePullbacks p = ComposeThemePullbacks(PullbackList({"\"-8.00\""}), "机器人", kPastDay);
    ASSERT_EQ(p.rows.size(), 1u);
    const ListRow& row = p.rows[0];
    EXPECT_EQ(row.height, 40);
    EXPECT_EQ(row.Text(0), "1");
    EXPECT_EQ(row.Text(1), "跌1\r\n300001");
    EXPECT_EQ(row.Text(2), "-8.00");
    EXPECT_EQ(row.Text(3), "机器人、芯片");
    EXPECT_EQ(row.Text(4), "300001");
    EXPECT_EQ(row.Colour(0), 0xFFFFFFFFu);
    EXPECT_EQ(row.Colour(1), 0xFFFFFFFFu);
    EXPECT_EQ(row.Colour(2), 0xFF00FA9Au);
    EXPECT_EQ(row.Colour(3), 0xFF00FFFFu);
}

// ---- the routines, against the test server -----------------------------------------------------------

class ThemeDayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetProgramFolder(folder_.Path());
        InitGlobals();
        // Ten grid days ending Friday 2024-05-10; day 9 is Thursday 2024-05-09.
        themeDayList.Set({"2024-04-24", "2024-04-25", "2024-04-26", "2024-04-29", "2024-04-30", "2024-05-06",
                          "2024-05-07", "2024-05-08", "2024-05-09", "2024-05-10"});
        currentTradingDate.Set("2024-05-10");
        selectedThemeCode.Set("801235");
        selectedMoodDayIndex = 9;
        themeStockGroups.Set({});
        SetTestClock(MakeDateTime(2024, 5, 10, 15, 30, 0));
    }
    void TearDown() override {
        ClearTestClock();
        SetProgramFolder("");
        InitGlobals();
    }
    void AnswerDay(const std::string& host, const std::string& list, const std::string& pullbacks) {
        server_.Answer("GET", host, "Type=20", OkAnswer(list));
        server_.Answer("GET", host, "Type=21", OkAnswer(list));
        server_.Answer("GET", host, "Type=6", OkAnswer(pullbacks));
    }
    JsonReader FileDoc() {
        JsonReader doc;
        EXPECT_TRUE(LoadJsonDataFile(DataFilePath(kThemeLimitUpCacheFile), doc));
        return doc;
    }
    // Builds day `index` of the theme as the theme detail does and stores it.
    std::pair<ThemeLimitUpDayResult, ThemePullbackResult> BuildAndStore(int index, std::string theme) {
        JsonReader doc = FileDoc();
        ThemeLimitUpDayResult day = BuildThemeLimitUpDay(index, theme, kThemeDayDisplayMode, doc);
        ThemePullbackResult pullbacks = LoadThemePullbacks(index, theme, doc);
        EXPECT_TRUE(StoreThemeDayChanges({day.change, pullbacks.change}));
        return {std::move(day), std::move(pullbacks)};
    }

    TempFolder folder_;
    TestServer server_;
    ScopedBaseUrl redirect_{server_};
};

TEST_F(ThemeDayTest, RequestsGoOutByteForByte) {
    AnswerDay(kLive, LimitUpList(), PullbackList({"\"-9\""}));
    AnswerDay(kHistory, LimitUpList(), PullbackList({"\"-9\""}));
    server_.Answer("GET", kPool, Pool());
    JsonReader doc;
    for (int index : {10, 9}) {
        std::string theme = "机器人";
        BuildThemeLimitUpDay(index, theme, kThemeDayDisplayMode, doc);
        LoadThemePullbacks(index, theme, doc);
    }
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 6u);
    const std::string head =
        "a=ZhiShuStockList_W8&st=100&c=ZhiShuRanking&PhoneOSNew=1&old=1&DeviceID=7a3e5c10-91bd-4f62-8c07-"
        "e5d2b4a1f936&IsZZ=0&Token=0&Index=0&";
    const std::string pullHead =
        "Order=0&a=ZhiShuStockList_W8&st=60&c=ZhiShuRanking&PhoneOSNew=1&old=1&DeviceID=7a3e5c10-91bd-4f62-"
        "8c07-e5d2b4a1f936&IsZZ=0&Token=0&Index=0&";
    // Day 10 is currentTradingDate: the live host and the undated pool.
    EXPECT_EQ(requests[0].path, kLive);
    EXPECT_EQ(requests[0].query, "Order=1&" + head + "apiv=w29&Type=20&UserID=0&PlateID=801235&");
    EXPECT_EQ(requests[1].path, kPool);
    EXPECT_EQ(requests[1].query, "pool_name=limit_up");
    EXPECT_EQ(requests[2].path, kLive);
    EXPECT_EQ(requests[2].query, pullHead + "apiv=w29&Type=6&UserID=0&PlateID=801235&");
    // Day 9: the history host with the day.
    EXPECT_EQ(requests[3].path, kHistory);
    EXPECT_EQ(requests[3].query,
              "Order=1&" + head + "Date=2024-05-09&apiv=w30&Type=21&UserID=0&PlateID=801235&");
    EXPECT_EQ(requests[4].path, kPool);
    EXPECT_EQ(requests[4].query, "pool_name=limit_up&date=2024-05-09");
    EXPECT_EQ(requests[5].path, kHistory);
    EXPECT_EQ(requests[5].query, pullHead + "Date=2024-05-09&apiv=w29&Type=6&UserID=0&PlateID=801235&");
}

TEST_F(ThemeDayTest, NoRequestWithoutADayOrAPlainPlateCode) {
    struct Case {
        int index;
        std::string code;
    };
    for (const Case& c :
         std::vector<Case>{{0, "801235"}, {11, "801235"}, {-1, "801235"}, {9, ""}, {9, "801235&Type=1"}}) {
        selectedThemeCode.Set(c.code);
        JsonReader doc;
        std::string theme = "机器人";
        const ThemeLimitUpDayResult day = BuildThemeLimitUpDay(c.index, theme, kThemeDayDisplayMode, doc);
        const ThemePullbackResult pullbacks = LoadThemePullbacks(c.index, theme, doc);
        EXPECT_TRUE(day.failed);
        EXPECT_EQ(day.brokenCount, "0");
        EXPECT_TRUE(pullbacks.failed);
        EXPECT_EQ(doc.ToJsonText(), "{}");
    }
    EXPECT_EQ(server_.RequestCount(), 0u);
}

TEST_F(ThemeDayTest, DisplayModeFillsTheGroupsAndCountModeTheBoardCounts) {
    AnswerDay(kHistory, LimitUpList(), PullbackList({}));
    server_.Answer("GET", kPool, Pool());
    JsonReader doc;
    std::string theme = "  机器人 ";
    const ThemeLimitUpDayResult shown = BuildThemeLimitUpDay(9, theme, kThemeDayDisplayMode, doc);
    EXPECT_EQ(theme, "机器人");
    EXPECT_FALSE(shown.failed);
    EXPECT_EQ(shown.brokenCount, "2");
    EXPECT_EQ(shown.groups[5].size(), 4u);
    EXPECT_TRUE(shown.boardCounts.empty());
    EXPECT_EQ(themeStockGroups.Get(), shown.groups);
    EXPECT_TRUE(themeBoardCounts.Get().empty());

    themeStockGroups.Set({});
    const ThemeLimitUpDayResult counted = BuildThemeLimitUpDay(9, theme, kThemeDayCountMode, doc);
    EXPECT_EQ(counted.boardCounts, (NumberList{3, 2, 6, 0}));
    EXPECT_EQ(themeBoardCounts.Get(), counted.boardCounts);
    EXPECT_EQ(themeStockGroups.Get(), ThemeLadderGroups{});
}

TEST_F(ThemeDayTest, WhatIsStoredDependsOnTheClockAndTheTradingDate) {
    struct Case {
        const char* what;
        int clockDay;  // May 2024
        std::string tradingDate;
        int index;  // 9: 2024-05-09, 10: 2024-05-10
        bool limitUp, broken, pullbacks;
    };
    for (const Case& c : std::vector<Case>{
             {"a past day", 10, "2024-05-10", 9, true, true, true},
             {"the trading day, still today", 10, "2024-05-10", 10, false, false, false},
             // A day the clock has left is stored whole: stored limit-ups make it a cached day that is
             // never built again, so broken boards and pullbacks left out then would be lost for good.
             {"Friday seen on Saturday", 11, "2024-05-10", 10, true, true, true},
             {"Thursday while the chart was stepped back to it", 10, "2024-05-09", 9, true, true, true},
         }) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(DataFilePath(kThemeLimitUpCacheFile));
        server_.Reset();
        AnswerDay(kLive, LimitUpList(), PullbackList({"\"-9\"", "\"-8.5\""}));
        AnswerDay(kHistory, LimitUpList(), PullbackList({"\"-9\"", "\"-8.5\""}));
        server_.Answer("GET", kPool, Pool());
        SetTestClock(MakeDateTime(2024, 5, c.clockDay, 15, 30, 0));
        currentTradingDate.Set(c.tradingDate);
        selectedMoodDayIndex = c.index;

        const auto [day, pullbacks] = BuildAndStore(c.index, "机器人");
        EXPECT_EQ(day.brokenCount, "2");  // counted whether stored or not
        EXPECT_EQ(pullbacks.count, c.pullbacks ? 2 : 0);
        EXPECT_EQ(pullbacks.rows.size(), 2u);  // shown either way

        const JsonReader file = FileDoc();
        const std::string d = c.index == 9 ? "2024-05-09" : "2024-05-10";
        EXPECT_EQ(ReadThemeLimitUpRecords(file, d, "机器人").size(), c.limitUp ? 4u : 0u);
        EXPECT_EQ(IsThemeDayCached(file, d, "机器人"), c.limitUp);
        EXPECT_EQ(ThemeDayRecordCount(file, d, kBrokenBoardMember, "机器人"), c.broken ? 2 : 0);
        EXPECT_EQ(ThemeDayRecordCount(file, d, kPullbackMember, "机器人"), c.pullbacks ? 2 : 0);
        // The day and its sub-objects exist even when nothing was stored.
        EXPECT_EQ(file.GetType(JsonPath().Key(d).Key(kBrokenBoardMember)), kJsonObject);
        EXPECT_EQ(file.GetType(JsonPath().Key(d).Key(kPullbackMember)), kJsonObject);
    }
}

TEST_F(ThemeDayTest, StoredRecordsReadBackInTheirLayout) {
    AnswerDay(kHistory, LimitUpList(), PullbackList({"\"-9.10\""}));
    server_.Answer("GET", kPool, Pool());
    BuildAndStore(9, "机器人");
    const JsonReader file = FileDoc();
    const JsonPath day = JsonPath().Key("2024-05-09");
    EXPECT_EQ(
        file.GetJsonText(JsonPath(day).Key("机器人").Index(0)),
        R"({"gpdm":"600001","gpmc":"甲科技","lb":"3","gptc":"机器人、芯片","gpdw":"龙三","xfhy":"首板","ztsj":"1715218200"})");
    EXPECT_EQ(file.GetJsonText(JsonPath(day).Key(kBrokenBoardMember).Key("机器人").Index(0)),
              R"({"gpdm":"600003","gpmc":"丙电子","lb":"1","gptc":"机器人"})");
    EXPECT_EQ(ReadThemePullbackRecords(file, "2024-05-09", "机器人"),
              (std::vector<ThemePullbackRecord>{{"300001", "跌1", "-9.10", "机器人、芯片"}}));
    // Read back, the records give the same ladder as the build.
    EXPECT_EQ(ThemeLadderGroupsOf(ReadThemeLimitUpRecords(file, "2024-05-09", "机器人")),
              themeStockGroups.Get());
}

TEST_F(ThemeDayTest, RebuildingReplacesTheDayAndAFailedBuildKeepsIt) {
    AnswerDay(kHistory, LimitUpList(), PullbackList({"\"-9\""}));
    server_.Answer("GET", kPool, Pool());
    BuildAndStore(9, "机器人");
    BuildAndStore(9, "机器人");
    JsonReader file = FileDoc();
    EXPECT_EQ(ReadThemeLimitUpRecords(file, "2024-05-09", "机器人").size(), 4u);
    EXPECT_EQ(ThemeDayRecordCount(file, "2024-05-09", kBrokenBoardMember, "机器人"), 2);
    EXPECT_EQ(ThemeDayRecordCount(file, "2024-05-09", kPullbackMember, "机器人"), 1);

    // A failing list, then a failing pool: nothing is deleted and the caller learns the day failed.
    for (const bool poolFails : {false, true}) {
        server_.Reset();
        if (poolFails) {
            AnswerDay(kHistory, LimitUpList(), PullbackList({"\"-9\""}));
            server_.Answer("GET", kPool, CannedAnswer{502, "", {}, "<html>bad gateway</html>"});
        } else {
            AnswerDay(kHistory, "", "");
            server_.Answer("GET", kPool, Pool());
        }
        const auto [day, pullbacks] = BuildAndStore(9, "机器人");
        EXPECT_TRUE(day.failed);
        EXPECT_EQ(day.brokenCount, "0");
        EXPECT_EQ(pullbacks.failed, !poolFails);
        file = FileDoc();
        EXPECT_EQ(ReadThemeLimitUpRecords(file, "2024-05-09", "机器人").size(), 4u);
        EXPECT_EQ(ThemeDayRecordCount(file, "2024-05-09", kBrokenBoardMember, "机器人"), 2);
        EXPECT_EQ(ThemeDayRecordCount(file, "2024-05-09", kPullbackMember, "机器人"), 1);
    }

    // A real, empty answer rebuilds the day as a day without stocks.
    server_.Reset();
    AnswerDay(kHistory, R"({"list":[]})", R"({"list":[]})");
    server_.Answer("GET", kPool, Pool());
    BuildAndStore(9, "机器人");
    file = FileDoc();
    EXPECT_FALSE(file.HasPath(JsonPath().Key("2024-05-09").Key("机器人")));
    EXPECT_EQ(ThemeDayRecordCount(file, "2024-05-09", kBrokenBoardMember, "机器人"), 0);
    EXPECT_EQ(ThemeDayRecordCount(file, "2024-05-09", kPullbackMember, "机器人"), 0);
}

TEST_F(ThemeDayTest, PullbackRowsGoToTheListOnlyForTheShownDay) {
    AnswerDay(kHistory, LimitUpList(), PullbackList({"\"-9\""}));
    JsonReader doc;
    selectedMoodDayIndex = 9;
    ThemePullbackResult shown = LoadThemePullbacks(9, "机器人", doc);
    EXPECT_TRUE(shown.forShownDay);
    EXPECT_EQ(shown.rows.size(), 1u);
    selectedMoodDayIndex = 8;
    ThemePullbackResult other = LoadThemePullbacks(9, "机器人", doc);
    EXPECT_FALSE(other.forShownDay);
    EXPECT_TRUE(other.rows.empty());
    EXPECT_EQ(other.count, 1);
    // A failed shown day still asks for the list to be emptied.
    server_.Reset();
    selectedMoodDayIndex = 9;
    ThemePullbackResult failed = LoadThemePullbacks(9, "机器人", doc);
    EXPECT_TRUE(failed.failed);
    EXPECT_TRUE(failed.forShownDay);
    EXPECT_TRUE(failed.rows.empty());
}

TEST_F(ThemeDayTest, ThemeNamesAreLiteralKeys) {
    AnswerDay(kHistory, LimitUpList(), PullbackList({"\"-9\""}));
    server_.Answer("GET", kPool, Pool());
    BuildAndStore(9, " A'B]C.D ");
    const JsonReader file = FileDoc();
    std::vector<std::string> names;
    file.GetMemberNames(names, JsonPath().Key("2024-05-09"));
    EXPECT_EQ(names, (std::vector<std::string>{kBrokenBoardMember, "A'B]C.D", kPullbackMember}));
    EXPECT_EQ(ReadThemeLimitUpRecords(file, "2024-05-09", "A'B]C.D").size(), 4u);
    EXPECT_EQ(ThemeDayRecordCount(file, "2024-05-09", kPullbackMember, "A'B]C.D"), 1);

    // A theme named like one of the day's own members never replaces that member.
    BuildAndStore(9, kBrokenBoardMember);
    const JsonReader again = FileDoc();
    EXPECT_EQ(again.GetType(JsonPath().Key("2024-05-09").Key(kBrokenBoardMember)), kJsonObject);
    EXPECT_EQ(ThemeDayRecordCount(again, "2024-05-09", kBrokenBoardMember, "A'B]C.D"), 2);
    EXPECT_EQ(ThemeDayRecordCount(again, "2024-05-09", kBrokenBoardMember, kBrokenBoardMember), 2);
    EXPECT_FALSE(IsThemeDayCached(again, "2024-05-09", kBrokenBoardMember));
}

TEST_F(ThemeDayTest, WritersOfDifferentThemesKeepEachOthersRecords) {
    AnswerDay(kHistory, LimitUpList(), PullbackList({"\"-9\""}));
    server_.Answer("GET", kPool, Pool());
    // Both read the file before either writes, as the theme detail and the history curves do.
    JsonReader first = FileDoc(), second = FileDoc();
    auto writer = [](JsonReader* doc, std::string theme, int mode) {
        ThemeLimitUpDayResult day = BuildThemeLimitUpDay(9, theme, mode, *doc);
        ThemePullbackResult pullbacks = LoadThemePullbacks(9, theme, *doc);
        EXPECT_TRUE(StoreThemeDayChanges({day.change, pullbacks.change}));
    };
    std::thread a(writer, &first, "机器人", kThemeDayDisplayMode);
    std::thread b(writer, &second, "芯片", kThemeDayCountMode);
    a.join();
    b.join();
    const JsonReader file = FileDoc();
    for (const char* theme : {"机器人", "芯片"}) {
        SCOPED_TRACE(theme);
        EXPECT_EQ(ReadThemeLimitUpRecords(file, "2024-05-09", theme).size(), 4u);
        EXPECT_EQ(ThemeDayRecordCount(file, "2024-05-09", kBrokenBoardMember, theme), 2);
        EXPECT_EQ(ThemeDayRecordCount(file, "2024-05-09", kPullbackMember, theme), 1);
    }
}

TEST_F(ThemeDayTest, AFileThatIsNotJsonIsNeverOverwritten) {
    AnswerDay(kHistory, LimitUpList(), PullbackList({"\"-9\""}));
    server_.Answer("GET", kPool, Pool());
    ASSERT_TRUE(WriteDataFile(DataFilePath(kThemeLimitUpCacheFile), "{\"2024-05-08\": [broken"));
    JsonReader doc;
    std::string theme = "机器人";
    const ThemeLimitUpDayResult day = BuildThemeLimitUpDay(9, theme, kThemeDayDisplayMode, doc);
    EXPECT_FALSE(StoreThemeDayChanges({day.change}));
    EXPECT_EQ(ReadDataFile(DataFilePath(kThemeLimitUpCacheFile)), "{\"2024-05-08\": [broken");
}

}  // namespace
