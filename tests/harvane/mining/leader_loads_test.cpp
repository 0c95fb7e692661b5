// The leader-grid loads of the mining page against recorded answers: requests, grid, labels, theme
// buttons and the cache files.
#include "harvane/mining/leader_loads.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "common/datetime.h"
#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/threads.h"
#include "harvane/boards/limit_up_cache.h"
#include "harvane/boards/theme_cache.h"
#include "harvane/mining/theme_selection.h"
#include "mining_page_fixture.h"

using namespace mining_test;

namespace {

std::string RankingAnswer(const std::vector<std::string>& names) {
    std::string s = "{\"errcode\":\"0\",\"list\":[";
    for (size_t i = 0; i < names.size(); ++i)
        s += (i ? "," : "") + std::string("[\"80") + std::to_string(1000 + i) + "\",\"" + names[i] + "\",\"" +
             std::to_string(500 - i) + "\",1]";
    return s + "]}";
}

// A ranking cache holding every grid day, each with these themes (entries marked "真").
std::string RankingCache(const std::vector<std::pair<std::string, std::vector<std::string>>>& days) {
    JsonReader doc;
    doc.SetExpression(JsonPath().Key("开盘啦精选"), "{}");
    for (const auto& [day, themes] : days) {
        doc.SetExpression(JsonPath().Key("开盘啦精选").Key(day), "[]");
        for (const std::string& t : themes) {
            JsonReader item;
            item.SetText("tcmc", t);
            item.SetText("tcdm", "801");
            item.SetText("tcqd", "1");
            item.SetText("zdxz", "真");
            doc.AddArrayItem(item.ToJsonText(), JsonPath().Key("开盘啦精选").Key(day), true);
        }
    }
    return doc.ToJsonText();
}

class LeaderLoadTest : public MiningPageTest {
  protected:
    // 刷新列表, as the user presses it: the load of the tab shown runs on a worker; returns once it ended.
    void Refresh() {
        QSignalSpy finished(page_, &MiningPage::LeaderGridFinished);
        page_->findChild<KitButton*>(QStringLiteral("按钮_刷新"))->click();
        ASSERT_TRUE(!finished.isEmpty() || finished.wait(5000));
        ASSERT_TRUE(WaitForWorkersToEnd());
        QApplication::processEvents();
    }
    // Both grids' caches holding every grid day but `missing`, each with the theme "A" and marked final.
    void StoreEveryDayBut(const std::string& missing) {
        std::vector<std::pair<std::string, std::vector<std::string>>> rankings;
        std::vector<std::pair<std::string, std::string>> limitUps;
        for (const std::string& d : GridDays())
            if (d != missing) {
                rankings.push_back({d, {"A"}});
                limitUps.emplace_back(d, R"([{"tcmc":"A[1]"}])");
            }
        JsonReader xuanGuBao;
        ASSERT_TRUE(xuanGuBao.ParseJsonText(XuanGuBaoCache(limitUps)));
        xuanGuBao.SetExpression(JsonPath().Key("选股宝"), "{}");
        for (const std::string& d : GridDays())
            if (d != missing) xuanGuBao.SetExpression(JsonPath().Key("选股宝").Key(d), R"({"zdxz":"真"})");
        WriteCache("题材列表.json", RankingCache(rankings));
        WriteCache("选股宝涨停.json", xuanGuBao.ToJsonText());
        WriteCache("市场梯队.json", "");
    }
};

TEST(ThemeCellWithCount, NamesAreLiteralKeys) {
    JsonReader cache;
    ASSERT_TRUE(cache.ParseJsonText(
        R"({"2024-05-09":{"A'B]C.D":[{},{}],"机器人":[{},{},{}],"空":[]},"2024-05-08":{"芯片":[{}]}})"));
    const std::pair<const char*, const char*> cases[] = {
        {"A'B]C.D", "A'B]C.D[2]"},
        {"机器人", "机器人[3]"},
        {"空", "空[0]"},
        {"芯片", "芯片"},  // a member of another day
        {"A", "A"},
        {"", ""},
    };
    for (auto [theme, cell] : cases) EXPECT_EQ(ThemeCellWithCount(cache, "2024-05-09", theme), cell) << theme;
}

// ---- KaiPanLa -------------------------------------------------------------------------------------------

TEST_F(LeaderLoadTest, KaiPanLaFetchesEveryMissingDayAndLaysTheGridOut) {
    // Saturday: no day is still being traded; Friday 05-10, the newest trading day known, is asked with its
    // date like every other day.
    SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));
    currentTradingDate.Set("2024-05-09");
    selectedThemeCode.Set("801999");
    page_->SourceTabs()->setEnabled(false);
    AnswerMood12();
    server_.Answer("GET", kHistory, "a=RealRankingInfo", OkAnswer(ReadFixture("mining/ranking_15.json")));
    server_.Answer("GET", kHistory, "a=RealRankingInfo&Date=2024-05-10",
                   OkAnswer(ReadFixture("mining/ranking_st.json")));
    // Three records of 机器人 on 05-09 and an empty member for 芯片; 算力 has none.
    WriteCache("题材涨停.json", R"({"2024-05-09":{"机器人":[{},{},{}],"芯片":[]}})");

    LoadMiningKaiPanLa("2024-05-11 10:00:00");

    const auto mood = RequestsTo(kMood);
    ASSERT_EQ(mood.size(), 1u);
    EXPECT_EQ(mood[0].query.rfind("date=20240511&page=1&is_filter=0&page_count=20&", 0), 0u) << mood[0].query;
    EXPECT_EQ(currentTradingDate.Get(), "2024-05-10");  // the feed's newest day is later
    EXPECT_EQ(selectedThemeCode.Get(), "");
    EXPECT_EQ(themeDayList.Get(), GridDays());

    // One history request per day, in column order, byte for byte.
    const auto rankings = RequestsTo(kHistory, "a=RealRankingInfo");
    ASSERT_EQ(rankings.size(), 10u);
    EXPECT_EQ(
        rankings[8].target,
        kHistory +
            "?Order=1&a=RealRankingInfo&st=20&apiv=w28&Type=1&c=ZhiShuRanking&PhoneOSNew=1&Index=0&ZSType=7&"
            "Date=2024-05-09");
    EXPECT_TRUE(RequestsTo(kLive).empty());

    // Layout of a 1040 x 550 table.
    KitTable* grid = page_->Grid();
    ASSERT_EQ(grid->RowCount(), 11);
    ASSERT_EQ(grid->ColumnCount(), 11);
    EXPECT_EQ(grid->columnWidth(0), 40);
    EXPECT_EQ(grid->rowHeight(0), 25);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(grid->columnWidth(i), 96);
        EXPECT_EQ(grid->rowHeight(i), 49);
        EXPECT_EQ(grid->Text(i, 0), std::to_string(i));
        EXPECT_EQ(grid->TextColor(i, 0), 0xFFFFFFFFu);
        EXPECT_EQ(grid->TextColor(0, i), 0xFFFFFFFFu);
    }
    EXPECT_EQ(grid->Text(0, 0), "序号");
    EXPECT_EQ(grid->Text(0, 1), "04-24");
    EXPECT_EQ(grid->Text(0, 10), "05-10");
    const std::string labels = "04-24&&04-25&&04-26&&04-29&&04-30&&05-06&&05-07&&05-08&&05-09&&05-10&&";
    for (int chart = 0; chart < kLeaderChartCount; ++chart)
        EXPECT_EQ(page_->LeaderChartAt(chart)->XLabelText(), labels);

    // Names trimmed, counts from the theme limit-up cache of that day, ten of fifteen shown.
    EXPECT_EQ(Column(9), (std::vector<std::string>{"机器人[3]", "芯片[0]", "算力", "华为", "低空经济", "军工",
                                                   "医药", "银行", "券商", "煤炭"}));
    EXPECT_EQ(grid->TextColor(1, 9), 0xFFC0C0C0u);
    EXPECT_EQ(Column(8)[0], "机器人");
    // "ST板块" takes no row: the fourth item takes row 3.
    EXPECT_EQ(Column(10),
              (std::vector<std::string>{"低空经济", "算力", "机器人", "华为", "芯片", "", "", "", "", ""}));

    // Fifteen entries stored for a fifteen-item day, the strength as given, all "真".
    const JsonReader cache = ReadCache("题材列表.json");
    const JsonPath day9 = JsonPath().Key("开盘啦精选").Key("2024-05-09");
    ASSERT_EQ(cache.GetCount(day9), 15);
    EXPECT_EQ(cache.GetText(JsonPath(day9).Index(0).Key("tcmc")), "机器人");
    EXPECT_EQ(cache.GetText(JsonPath(day9).Index(0).Key("tcdm")), "801001");
    EXPECT_EQ(cache.GetText(JsonPath(day9).Index(0).Key("tcqd")), " 1000.5");
    EXPECT_EQ(cache.GetText(JsonPath(day9).Index(14).Key("zdxz")), "真");
    // The Friday, over on the Saturday, is stored as final too.
    EXPECT_EQ(cache.GetText(JsonPath().Key("开盘啦精选").Key("2024-05-10").Index(0).Key("zdxz")), "真");
    EXPECT_EQ(cache.GetCount(JsonPath().Key("开盘啦精选").Key("2024-05-10")), 5);

    // Carried over from 05-09 to 05-10, in the latest column's row order; the tabs usable again.
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"低空经济", "算力", "机器人", "华为"}));
    EXPECT_TRUE(page_->SourceTabs()->isEnabled());
    EXPECT_EQ(KitThreadViolations(), 0);
}

TEST_F(LeaderLoadTest, KaiPanLaLiveDayIsShownFromTheCacheThenRewrittenFromTheTop) {
    SetTestClock(MakeDateTime(2024, 5, 10, 10, 30));
    currentTradingDate.Set("2024-05-10");
    AnswerMood12();
    std::vector<std::pair<std::string, std::vector<std::string>>> cached;
    for (const std::string& day : GridDays())
        cached.push_back({day, {"旧一", "旧二", "旧三", "旧四", "旧五"}});
    WriteCache("题材列表.json", RankingCache(cached));
    server_.Answer("GET", kLive, "a=RealRankingInfo", OkAnswer(RankingAnswer({"新一", "新二", "新三"})));

    LoadMiningKaiPanLa("2024-05-10 10:30:00");

    // Only the live day is asked again, on the live host.
    EXPECT_TRUE(RequestsTo(kHistory).empty());
    const auto live = RequestsTo(kLive, "a=RealRankingInfo");
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].target,
              kLive +
                  "?Order=1&a=RealRankingInfo&st=21&apiv=w29&Type=1&c=ZhiShuRanking&PhoneOSNew=1&"
                  "DeviceID=3b81d6e2-5a07-4c9f-b2e4-71c05d9a8e63&Index=0&ZSType=7&");
    // The live answer replaces the whole column: no row of the cached snapshot stays under it.
    EXPECT_EQ(Column(10), (std::vector<std::string>{"新一", "新二", "新三", "", "", "", "", "", "", ""}));
    EXPECT_EQ(Column(9)[0], "旧一");

    // The live day is stored anew, unmarked; the others stay as they were.
    const JsonReader cache = ReadCache("题材列表.json");
    const JsonPath today = JsonPath().Key("开盘啦精选").Key("2024-05-10");
    ASSERT_EQ(cache.GetCount(today), 3);
    EXPECT_EQ(cache.GetText(JsonPath(today).Index(2).Key("zdxz")), "假");
    EXPECT_EQ(cache.GetText(JsonPath().Key("开盘啦精选").Key("2024-05-09").Index(0).Key("zdxz")), "真");

    // A failed live request keeps the cached entries in the file (they are asked again next time).
    server_.Answer("GET", kLive, "a=RealRankingInfo", CannedAnswer{502, "", {}, "<html>bad gateway</html>"});
    LoadMiningKaiPanLa("2024-05-10 10:31:00");
    EXPECT_EQ(ReadCache("题材列表.json").GetCount(today), 3);
    EXPECT_EQ(Column(10)[0], "新一");
}

// The grid's newest day is a trading day learned: it goes in front of the trading days, as the
// trading-date check puts it, for every reader of the latest trading date. A feed day after the clock's
// date is no trading day: no column, no request, no trading date.
TEST_F(LeaderLoadTest, KaiPanLaPutsItsNewestDayInFrontOfTheTradingDaysAndLeavesOutAFutureDay) {
    SetTestClock(MakeDateTime(2024, 5, 10, 10, 0));
    currentTradingDate.Set("2024-05-09");
    tradingDaysText.Set("2024-05-09\r\n2024-05-08");
    const std::vector<std::string> grid = GridDays();
    std::vector<std::string> newestFirst(grid.rbegin(), grid.rend());
    newestFirst.insert(newestFirst.begin(), "2099-12-31");
    server_.Answer("GET", kMood, OkAnswer(MoodAnswer(newestFirst)));
    server_.Answer("GET", kHistory, "a=RealRankingInfo", OkAnswer(RankingAnswer({"机器人"})));
    server_.Answer("GET", kLive, "a=RealRankingInfo", OkAnswer(RankingAnswer({"机器人"})));

    LoadMiningKaiPanLa("2024-05-10");

    EXPECT_EQ(themeDayList.Get(), GridDays());
    EXPECT_EQ(currentTradingDate.Get(), "2024-05-10");
    EXPECT_EQ(tradingDaysText.Get(), "2024-05-10\r\n2024-05-09\r\n2024-05-08");
    for (const RecordedRequest& r : server_.Requests())
        EXPECT_EQ(r.query.find("2099"), std::string::npos) << r.target;
    EXPECT_FALSE(ReadCache("题材列表.json").HasPath(JsonPath().Key("开盘啦精选").Key("2099-12-31")));
}

// A feed that repeats its days gives each day one column, asked for once.
TEST_F(LeaderLoadTest, ARepeatedFeedDayIsOneColumnAskedOnce) {
    SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));
    server_.Answer("GET", kMood, ReadFixture("mining/mood_repeating.json"));
    server_.Answer("GET", kHistory, "a=RealRankingInfo", OkAnswer(RankingAnswer({"机器人"})));

    LoadMiningKaiPanLa("2024-05-11");
    EXPECT_EQ(themeDayList.Get(), GridDays());
    std::vector<std::string> asked;
    for (const RecordedRequest& r : RequestsTo(kHistory, "a=RealRankingInfo")) {
        const std::size_t at = r.query.find("Date=") + 5;
        asked.push_back(r.query.substr(at, r.query.find('&', at) - at));
    }
    EXPECT_EQ(asked, GridDays());
    EXPECT_TRUE(RequestsTo(kLive).empty());
}

TEST_F(LeaderLoadTest, KaiPanLaFailedDayIsLeftOutAndAskedAgain) {
    SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));
    AnswerMood12();
    server_.Answer("GET", kHistory, "a=RealRankingInfo", OkAnswer(RankingAnswer({"机器人"})));
    server_.Answer("GET", kHistory, "a=RealRankingInfo&Date=2024-05-08", OkAnswer("<html>busy</html>"));
    // A dated answer without items is no day either: a trading day has a ranking, which has not come yet.
    // It is not stored, and the next load asks again.
    server_.Answer("GET", kHistory, "a=RealRankingInfo&Date=2024-05-07",
                   OkAnswer(R"({"errcode":"0","list":[]})"));

    LoadMiningKaiPanLa("2024-05-11");
    JsonReader cache = ReadCache("题材列表.json");
    EXPECT_FALSE(cache.HasPath(JsonPath().Key("开盘啦精选").Key("2024-05-08")));
    EXPECT_FALSE(cache.HasPath(JsonPath().Key("开盘啦精选").Key("2024-05-07")));
    EXPECT_EQ(Column(8)[0], "");
    EXPECT_EQ(Column(9)[0], "机器人");
    // Each says in its first theme cell that its day failed, the empty one too: its ranking has not come.
    for (const int column : {7, 8}) {
        EXPECT_EQ(page_->Grid()->CellNote(1, column), "数据获取失败") << column;
        EXPECT_EQ(FromQ(page_->Grid()->ShownText(1, column)), "数据获取失败") << column;
    }

    server_.Reset();
    AnswerMood12();
    server_.Answer("GET", kHistory, "a=RealRankingInfo", OkAnswer(RankingAnswer({"芯片"})));
    LoadMiningKaiPanLa("2024-05-11");
    const auto asked = RequestsTo(kHistory, "a=RealRankingInfo");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[0].query.find("Date=2024-05-07"), std::string::npos);
    EXPECT_NE(asked[1].query.find("Date=2024-05-08"), std::string::npos);
    EXPECT_EQ(Column(8)[0], "芯片");
    EXPECT_EQ(page_->Grid()->CellNote(1, 8), "");
    EXPECT_EQ(Column(7)[0], "芯片");
    EXPECT_EQ(ReadCache("题材列表.json")
                  .GetText(JsonPath().Key("开盘啦精选").Key("2024-05-08").Index(0).Key("tcmc")),
              "芯片");
}

TEST_F(LeaderLoadTest, KaiPanLaMovesTheTradingDateOnlyForward) {
    SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));
    std::vector<std::pair<std::string, std::vector<std::string>>> cached;
    for (const std::string& day : GridDays()) cached.push_back({day, {"A"}});
    WriteCache("题材列表.json", RankingCache(cached));
    AnswerMood12();
    const std::pair<const char*, const char*> cases[] = {{"", "2024-05-10"},
                                                         {"2024-05-09", "2024-05-10"},
                                                         {"2024-05-10", "2024-05-10"},
                                                         {"2024-05-13", "2024-05-13"}};
    for (auto [before, after] : cases) {
        currentTradingDate.Set(before);
        LoadMiningKaiPanLa("2024-05-11");
        EXPECT_EQ(currentTradingDate.Get(), after) << before;
    }
    EXPECT_TRUE(RequestsTo(kHistory).empty());
}

TEST_F(LeaderLoadTest, KaiPanLaCarriedOverThemesFillTheFirstButtons) {
    SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));
    AnswerMood12();
    std::vector<std::pair<std::string, std::vector<std::string>>> cached;
    for (const std::string& day : GridDays()) cached.push_back({day, {}});
    for (int i = 0; i < 10; ++i) {
        cached[9].second.push_back(i == 1 || i == 4 ? "机器人" : "甲" + std::to_string(i));
        cached[8].second.push_back(i == 0 ? "机器人" : "乙" + std::to_string(i));
    }
    WriteCache("题材列表.json", RankingCache(cached));
    for (int i = 0; i < 4; ++i) page_->ThemeButtons()->SetCaption(i, "旧");

    // Every button is the load's: those past its carried-over themes are emptied, none stays captioned
    // for another day.
    LoadMiningKaiPanLa("2024-05-11");
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"机器人", "机器人", "", ""}));
    EXPECT_EQ(page_->ThemeButtonsDay(), "2024-05-10");
}

TEST_F(LeaderLoadTest, KaiPanLaWithoutFeedShowsOnlyTheLayout) {
    server_.Answer("GET", kMood, CannedAnswer{502, "", {}, "<html>Bad Gateway</html>"});
    page_->SourceTabs()->setEnabled(false);
    themeDayList.Set({"2024-05-09"});
    LoadMiningKaiPanLa("2024-05-11");
    KitTable* grid = page_->Grid();
    EXPECT_EQ(grid->ColumnCount(), 11);
    EXPECT_EQ(grid->Text(0, 0), "序号");
    EXPECT_EQ(grid->Text(0, 1), "");
    EXPECT_EQ(grid->Text(1, 0), "");
    EXPECT_TRUE(themeDayList.Get().empty());
    EXPECT_EQ(page_->LimitUpCountChart()->XLabelText(), "");
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_TRUE(page_->SourceTabs()->isEnabled());
    EXPECT_FALSE(HasFile("题材列表.json"));
    EXPECT_EQ(server_.RequestCount(), 1u);
    // The layout says in one line why it is empty.
    QCoreApplication::processEvents();
    EXPECT_EQ(EmptyViewNote(grid), "数据获取失败 2024-05-11");
    EXPECT_TRUE(EmptyViewNoteShown(grid));
}

// ---- the live form ---------------------------------------------------------------------------------------

// The 开盘啦精选 and 选股宝 grids at the clocks around a trading day, with every day cached but the newest:
// only a day still being traded (the newest trading day known, on the clock's own date) is asked in its
// live form and stored as not final ("假"). Any other day, the newest one included once the clock has left
// it (the Saturday, after midnight) or a later trading day has begun that the feed does not list yet, is
// asked with its date and stored as final ("真"), under its own day.
TEST_F(LeaderLoadTest, TheGridsAskOnlyADayStillBeingTradedLive) {
    std::vector<std::string> withMonday = GridDays();
    withMonday.push_back("2024-05-13");
    std::reverse(withMonday.begin(), withMonday.end());
    const struct {
        const char* what;
        double now;
        bool feedListsMonday;
        const char* newest;  // the grid's newest day, the one the cache lacks
        bool live;
    } cases[] = {
        {"the newest day at 10:00", MakeDateTime(2024, 5, 10, 10, 0), false, "2024-05-10", true},
        {"the newest day at 16:00", MakeDateTime(2024, 5, 10, 16, 0), false, "2024-05-10", true},
        {"the Saturday after", MakeDateTime(2024, 5, 11, 12, 0), false, "2024-05-10", false},
        {"00:30 after midnight", MakeDateTime(2024, 5, 11, 0, 30), false, "2024-05-10", false},
        {"the next trading day at 10:00, not listed", MakeDateTime(2024, 5, 13, 10, 0), false, "2024-05-10",
         false},
        {"the next trading day at 10:00, listed", MakeDateTime(2024, 5, 13, 10, 0), true, "2024-05-13", true},
    };
    for (const auto& c : cases) {
        for (const bool kaiPanLa : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (kaiPanLa ? ", 开盘啦精选" : ", 选股宝"));
            SetTestClock(c.now);
            currentTradingDate.Set("2024-05-10");
            tradingDaysText.Set("2024-05-10\r\n2024-05-09\r\n");
            server_.Reset();
            if (c.feedListsMonday)
                server_.Answer("GET", kMood, MoodAnswer(withMonday));
            else
                AnswerMood12();
            server_.Answer("GET", kLive, "a=RealRankingInfo", OkAnswer(RankingAnswer({"盘中"})));
            server_.Answer("GET", kHistory, "a=RealRankingInfo", OkAnswer(RankingAnswer({"历史"})));
            server_.Answer("GET", kPool, OkAnswer(ReadFixture("caches/pool.json")));
            server_.Answer("GET", kSurge, OkAnswer(ReadFixture("caches/surge.json")));
            server_.Answer("GET", kHistory, "a=HisDaBanList",
                           OkAnswer(ReadFixture("caches/board_list.json")));
            server_.Answer("GET", kLive, "a=DaBanList", OkAnswer(ReadFixture("caches/board_list.json")));
            std::vector<std::pair<std::string, std::vector<std::string>>> rankings;
            std::vector<std::pair<std::string, std::string>> limitUps;
            for (const std::string& day : GridDays())
                if (day != c.newest) {
                    rankings.push_back({day, {"A"}});
                    limitUps.emplace_back(day, R"([{"tcmc":"A[1]"}])");
                }
            WriteCache("题材列表.json", RankingCache(rankings));
            WriteCache("选股宝涨停.json", XuanGuBaoCache(limitUps));

            const std::string date = FormatDateTime(c.now, 1, 1);
            if (kaiPanLa)
                LoadMiningKaiPanLa(date);
            else
                LoadMiningXuanGuBao(date);
            ASSERT_TRUE(WaitForWorkersToEnd());

            EXPECT_EQ(page_->Grid()->Text(0, 10), std::string(c.newest).substr(5));
            const std::string dated = std::string("date=") + c.newest;
            if (kaiPanLa) {
                const auto live = RequestsTo(kLive, "a=RealRankingInfo");
                const auto history = RequestsTo(kHistory, "a=RealRankingInfo");
                ASSERT_EQ(live.size() + history.size(), 1u);
                ASSERT_EQ(live.size(), c.live ? 1u : 0u);
                if (!c.live) {
                    EXPECT_NE(history[0].query.find(std::string("Date=") + c.newest), std::string::npos);
                }
                EXPECT_EQ(Column(10)[0], c.live ? "盘中" : "历史");
                const JsonReader cache = ReadCache("题材列表.json");
                const JsonPath day = JsonPath().Key("开盘啦精选").Key(c.newest);
                EXPECT_EQ(cache.GetText(JsonPath(day).Index(0).Key("tcmc")), c.live ? "盘中" : "历史");
                EXPECT_EQ(cache.GetText(JsonPath(day).Index(0).Key("zdxz")), c.live ? "假" : "真");
            } else {
                const auto pools = RequestsTo(kPool);
                ASSERT_EQ(pools.size(), 1u);
                EXPECT_EQ(pools[0].query, c.live ? "pool_name=limit_up" : "pool_name=limit_up&" + dated);
                EXPECT_EQ(RequestsTo(kLive, "a=DaBanList").size(), c.live ? 1u : 0u);
                EXPECT_EQ(RequestsTo(kHistory, std::string("a=HisDaBanList")).size(), c.live ? 0u : 1u);
                EXPECT_EQ(Column(10)[0], "芯片[3]");
                EXPECT_EQ(LimitUpDayMark(ReadCache("选股宝涨停.json"), c.newest), c.live ? "假" : "真");
            }
        }
    }
}

// 刷新列表 on the 开盘啦精选 and 选股宝 tabs, in a program left running from 10:00 of a trading day to 00:30
// after it. The 10:00 load stores the day as its live snapshot ("假"). Once the day is over that snapshot is
// asked with its date, once a load, and stored as final when the dated answer comes; while that answer fails
// the snapshot stays shown, with no word, and marked. A day stored as final, or without a mark, is asked
// nothing.
TEST_F(LeaderLoadTest, ASnapshotIsAskedWithItsDateOnceItsDayIsOver) {
    const std::string day = "2024-05-10";
    const struct {
        const char* what;
        const char* mark;  // the day's mark before midnight: "假" as the 10:00 load stores it, or written
        bool datedFails;
    } cases[] = {
        {"the 10:00 snapshot, its dated answer coming", "假", false},
        {"the 10:00 snapshot, its dated answer failing", "假", true},
        {"a day stored final", "真", false},
        {"a day stored without a mark", "", false},
    };
    for (const auto& c : cases) {
        for (const int tab : {kKaiPanLaSource, kXuanGuBaoSource}) {
            const bool kaiPanLa = tab == kKaiPanLaSource;
            SCOPED_TRACE(std::string(c.what) + (kaiPanLa ? ", 开盘啦精选" : ", 选股宝"));
            page_->SourceTabs()->SetCurrent(tab);
            const auto mark = [&] {
                return kaiPanLa ? ThemeDayMark(ReadCache("题材列表.json"), day)
                                : LimitUpDayMark(ReadCache("选股宝涨停.json"), day);
            };
            // The day's requests in its live form or in its dated one.
            const auto dayRequests = [&](bool live) {
                if (kaiPanLa) return RequestsTo(live ? kLive : kHistory, "a=RealRankingInfo").size();
                const std::string query = live ? "pool_name=limit_up" : "pool_name=limit_up&date=" + day;
                std::size_t n = 0;
                for (const RecordedRequest& r : RequestsTo(kPool)) n += r.query == query ? 1 : 0;
                return n;
            };
            // Every day but 05-10 stored final.
            StoreEveryDayBut(day);
            server_.Reset();
            AnswerMood12();
            server_.Answer("GET", kLive, "a=RealRankingInfo", OkAnswer(RankingAnswer({"盘中"})));
            server_.Answer("GET", kPool, OkAnswer(ReadFixture("caches/pool.json")));
            server_.Answer("GET", kSurge, OkAnswer(ReadFixture("caches/surge.json")));
            server_.Answer("GET", kLive, "a=DaBanList", OkAnswer(ReadFixture("caches/board_list.json")));
            server_.Answer("GET", kHistory, "a=HisDaBanList",
                           OkAnswer(ReadFixture("caches/board_list.json")));
            if (std::string(c.mark) == "假") {
                // 10:00 of the trading day: the day is asked live and stored as its snapshot.
                SetTestClock(MakeDateTime(2024, 5, 10, 10, 0));
                currentTradingDate.Set(day);
                tradingDaysText.Set(day + "\r\n2024-05-09\r\n");
                Refresh();
                ASSERT_EQ(dayRequests(true), 1u);
                ASSERT_EQ(mark(), "假");
            } else {
                JsonReader cache = kaiPanLa ? ReadCache("题材列表.json") : ReadCache("选股宝涨停.json");
                if (kaiPanLa) {
                    StoreThemeDay(cache, day, {{"存", "801009", "9"}}, c.mark);
                } else {
                    cache.SetExpression(JsonPath().Key("选股宝题材").Key(day), R"([{"tcmc":"存[9]"}])");
                    if (*c.mark)
                        cache.SetExpression(JsonPath().Key("选股宝").Key(day),
                                            std::string(R"({"zdxz":")") + c.mark + "\"}");
                }
                WriteCache(kaiPanLa ? "题材列表.json" : "选股宝涨停.json", cache.ToJsonText());
            }
            ASSERT_EQ(mark(), c.mark);
            ASSERT_EQ(LimitUpDayMark(ReadCache("选股宝涨停.json"), "2024-05-09"), "真");
            const std::string snapshot = Column(10)[0];

            // 00:30 after it, the program still running.
            SetTestClock(MakeDateTime(2024, 5, 11, 0, 30));
            if (c.datedFails) {
                server_.Answer("GET", kHistory, "a=RealRankingInfo", CannedAnswer{502, "", {}, "busy"});
                server_.Answer("GET", kPool, "date=" + day, CannedAnswer{502, "", {}, "busy"});
            } else {
                server_.Answer("GET", kHistory, "a=RealRankingInfo", OkAnswer(RankingAnswer({"历史"})));
            }
            for (int load = 0; load < 2; ++load) {
                SCOPED_TRACE(load);
                server_.ForgetRequests();
                Refresh();
                EXPECT_EQ(dayRequests(true), 0u);
                if (std::string(c.mark) != "假") {
                    EXPECT_EQ(dayRequests(false), 0u);
                    EXPECT_EQ(mark(), c.mark);
                    EXPECT_EQ(Column(10)[0], kaiPanLa ? "存" : "存[9]");
                    continue;
                }
                if (!c.datedFails && load == 1) {
                    EXPECT_EQ(dayRequests(false), 0u);  // final now: asked no more
                } else {
                    EXPECT_EQ(dayRequests(false), 1u);  // once a load
                }
                EXPECT_EQ(mark(), c.datedFails ? "假" : "真");
                EXPECT_EQ(Column(10)[0], c.datedFails ? snapshot : (kaiPanLa ? "历史" : "芯片[3]"));
                EXPECT_EQ(page_->Grid()->CellNote(1, 10), "");
            }
        }
    }
}

// The themes a XuanGuBao day lists each name as many stocks as the day stores under the theme: a click on
// any of its cells lists the theme's stocks, never "0只".
void ExpectThemesCountTheirStocks(const JsonReader& cache, const std::string& day) {
    const JsonPath list = JsonPath().Key("选股宝题材").Key(day);
    for (int i = 0; i < cache.GetCount(list); ++i) {
        const std::string cell = cache.GetText(JsonPath(list).Index(size_t(i)).Key("tcmc"));
        const std::string count = cell.substr(cell.find('[') + 1, cell.size() - cell.find('[') - 2);
        EXPECT_EQ(
            std::to_string(cache.GetCount(JsonPath().Key("选股宝").Key(day).Key(ThemeNameOfCell(cell)))),
            count)
            << cell;
    }
}

// 刷新列表 on the 开盘啦精选 and 选股宝 tabs in a program left running from 10:00 of a trading day to 00:30
// after it, the day asked live at 10:00 and with its date at 00:30 (then once more). A column asked again
// shows only its answer: no row of the snapshot stays under a shorter dated answer. An empty live ranking is
// the day as it stands (no word) and is asked with its date once the day is over. A dated 选股宝 day is
// stored from its pool alone (its stocks under their own plates, its ladder), also when its themes did not
// come (the surge answer failing, or naming no plate of the day's stocks): it then lists no theme, none of
// the snapshot's included, its column says its day failed in the load that stored it, and it is "假" and
// asked again until its themes come. A board list without a row for the pool's stocks did not come either:
// "假", asked again.
TEST_F(LeaderLoadTest, AColumnAskedAgainShowsOnlyItsAnswerAndAPartialAnswerSettlesNoDay) {
    const std::string day = "2024-05-10";
    const std::string onlyDing =
        R"({"code":20000,"data":[{"symbol":"300004.SZ","stock_chi_name":"丁","limit_up_days":6,)"
        R"("surge_reason":{"related_plates":[{"plate_name":"芯片"},{"plate_name":"华为"}]}}]})";
    const std::vector<std::string> snapshot = {"芯片[3]", "华为[2]", "机器人[2]"};  // the 10:00 live pool
    const std::vector<std::string> dingsThemes = {"华为[1]", "芯片[1]"};            // the dated pool
    const std::vector<std::string> none;
    const CannedAnswer failed{502, "", {}, "busy"};
    const CannedAnswer noPlate =
        OkAnswer(R"({"code":20000,"data":{"items":[{"name":"其他"},{"name":"无关"}]}})");
    const CannedAnswer noBoardRow = OkAnswer(R"({"errcode":"0","list":[]})");
    struct Case {
        std::string what;
        int tab;
        std::optional<std::vector<std::string>> live;  // the 10:00 ranking, or none asked (选股宝: the pool)
        std::optional<CannedAnswer> datedPool;         // 选股宝: the dated pool, or none asked
        std::optional<CannedAnswer> datedSurge;        // 选股宝: the dated surge answer (else the fixture)
        std::optional<CannedAnswer> datedBoard;        // 选股宝: the dated board list (else the fixture)
        std::vector<std::string> shown;                // column 05-10 after the 00:30 load
        const char* note;                              // its first cell's note
        const char* mark;                              // the day's mark in the file then
        bool askedAgain;                               // the next load asks the day again
    };
    std::vector<Case> cases = {
        {"开盘啦精选, shorter dated answer",
         kKaiPanLaSource,
         std::vector<std::string>{"盘一", "盘二", "盘三"},
         {},
         {},
         {},
         {"历一", "历二"},
         "",
         "真",
         false},
        {"开盘啦精选, empty live ranking",
         kKaiPanLaSource,
         none,
         {},
         {},
         {},
         {"历一", "历二"},
         "",
         "真",
         false},
        {"选股宝, shorter dated answer",
         kXuanGuBaoSource,
         snapshot,
         OkAnswer(onlyDing),
         {},
         {},
         dingsThemes,
         "",
         "真",
         false},
        {"选股宝, board list without a row",
         kXuanGuBaoSource,
         snapshot,
         OkAnswer(onlyDing),
         {},
         noBoardRow,
         dingsThemes,
         "",
         "假",
         true},
    };
    // The dated day's themes not coming, over the snapshot and without one.
    for (const bool withSnapshot : {true, false})
        for (const auto& [what, surge] :
             {std::pair{"surge failing", failed}, {"surge naming no plate", noPlate}})
            cases.push_back({std::string("选股宝, ") + what + (withSnapshot ? "" : ", no snapshot"),
                             kXuanGuBaoSource,
                             withSnapshot ? std::optional(snapshot) : std::nullopt,
                             OkAnswer(onlyDing),
                             surge,
                             {},
                             none,
                             "数据获取失败",
                             "假",
                             true});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool kaiPanLa = c.tab == kKaiPanLaSource;
        page_->SourceTabs()->SetCurrent(c.tab);
        const char* file = kaiPanLa ? "题材列表.json" : "选股宝涨停.json";
        const auto mark = [&] {
            return kaiPanLa ? ThemeDayMark(ReadCache(file), day) : LimitUpDayMark(ReadCache(file), day);
        };
        const auto datedRequests = [&] {
            return kaiPanLa ? RequestsTo(kHistory, "ZhiShuRanking&PhoneOSNew=1&Index=0&ZSType=7&Date=" + day)
                                  .size()
                            : RequestsTo(kPool, "date=" + day).size();
        };
        const auto padded = [](std::vector<std::string> cells) {
            cells.resize(10);
            return cells;
        };
        const auto answerDatedLists = [&] {
            server_.Answer("GET", kSurge, OkAnswer(ReadFixture("caches/surge.json")));
            server_.Answer("GET", kHistory, "a=HisDaBanList",
                           OkAnswer(ReadFixture("caches/board_list.json")));
        };
        StoreEveryDayBut(day);
        server_.Reset();
        AnswerMood12();
        answerDatedLists();
        server_.Answer("GET", kLive, "a=DaBanList", OkAnswer(ReadFixture("caches/board_list.json")));
        if (c.live) {
            // 10:00 of the trading day: the day is asked live and stored as its snapshot.
            SetTestClock(MakeDateTime(2024, 5, 10, 10, 0));
            currentTradingDate.Set(day);
            tradingDaysText.Set(day + "\r\n2024-05-09\r\n");
            server_.Answer("GET", kLive, "a=RealRankingInfo", OkAnswer(RankingAnswer(*c.live)));
            server_.Answer("GET", kPool, "pool_name=limit_up", OkAnswer(ReadFixture("caches/pool.json")));
            Refresh();
            EXPECT_EQ(Column(10), padded(*c.live));
            EXPECT_EQ(page_->Grid()->CellNote(1, 10), "");  // an empty live ranking is the day as it stands
            ASSERT_EQ(mark(), c.live->empty() ? "" : "假");
        }

        // 00:30 after it, the program still running.
        SetTestClock(MakeDateTime(2024, 5, 11, 0, 30));
        server_.Answer("GET", kHistory, "a=RealRankingInfo", OkAnswer(RankingAnswer({"历一", "历二"})));
        if (c.datedPool) server_.Answer("GET", kPool, "date=" + day, *c.datedPool);
        if (c.datedSurge) server_.Answer("GET", kSurge, *c.datedSurge);
        if (c.datedBoard) server_.Answer("GET", kHistory, "a=HisDaBanList", *c.datedBoard);
        server_.ForgetRequests();
        Refresh();
        EXPECT_EQ(datedRequests(), 1u);
        EXPECT_EQ(Column(10), padded(c.shown));
        EXPECT_EQ(page_->Grid()->CellNote(1, 10), c.note);
        EXPECT_EQ(mark(), c.mark);
        const JsonReader stored = ReadCache(file);
        // The day stored is the dated answer alone, its theme list the column's.
        const JsonPath list = JsonPath().Key(kaiPanLa ? "开盘啦精选" : "选股宝题材").Key(day);
        EXPECT_EQ(stored.GetCount(list), int(c.shown.size()));
        if (!kaiPanLa) {
            std::vector<std::string> themes;
            stored.GetMemberNames(themes, JsonPath().Key("选股宝").Key(day));
            EXPECT_EQ(themes, (std::vector<std::string>{"芯片", "华为", "zdxz"}));
            ExpectThemesCountTheirStocks(stored, day);
            // Its ladder too, themes or none.
            const JsonReader ladder = ReadCache("市场梯队.json");
            ASSERT_EQ(ladder.GetCount(JsonPath().Key("市场梯队").Key(day)), 1);
            EXPECT_EQ(ladder.GetText(JsonPath().Key("市场梯队").Key(day).Index(0).Key("gpmc")), "丁");
        }

        server_.ForgetRequests();
        Refresh();
        EXPECT_EQ(datedRequests(), c.askedAgain ? 1u : 0u);
        EXPECT_EQ(Column(10), padded(c.shown));
        EXPECT_EQ(page_->Grid()->CellNote(1, 10), c.note);
        if (!c.askedAgain) continue;

        // The lists the day lacked come: it is stored final and asked no more.
        answerDatedLists();
        server_.ForgetRequests();
        Refresh();
        EXPECT_EQ(datedRequests(), 1u);
        EXPECT_EQ(mark(), "真");
        EXPECT_EQ(Column(10), padded(dingsThemes));
        EXPECT_EQ(page_->Grid()->CellNote(1, 10), "");
    }
}

// 龙头挖掘 → 选股宝 → 刷新列表 in a fresh 数据 folder on the Saturday, the 05-09 surge answer failing or
// naming none of the pool's themes, then a 05-10 theme cell with 涨停数量 and 连板高度 ticked: 05-09 is
// stored from its pool, so 市场梯队.json holds its ladder and the theme's curves get its point, while its
// column says its day failed.
TEST_F(LeaderLoadTest, ADayWhoseThemesDidNotComeKeepsItsLadderAndItsCurvePoints) {
    SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));
    currentTradingDate.Set("2024-05-10");
    QObject::connect(page_->Grid(), &KitTable::CellEvent, page_,
                     [](int row, int column, int code) { OpenThemeGridCell(row, column, code); });
    for (const int chart : {kLimitUpCountChart, kLadderHeightChart})
        page_->findChild<KitCheckBox*>(QString::fromUtf8(kLeaderOptions[size_t(chart)].box))
            ->SetChecked(true);
    const struct {
        const char* what;
        CannedAnswer surge;
        int row;  // the 05-10 cell clicked: its theme, and that theme's stocks and most boards on each day
        double count;
        double height;
    } cases[] = {
        {"surge failing", CannedAnswer{500, "", {}, "error"}, 1, 3, 5},  // 芯片
        {"surge naming no plate of the pool",
         OkAnswer(R"({"code":20000,"data":{"items":[{"name":"其他"},{"name":"无关"}]}})"), 2, 2, 5},  // 华为
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* file : {"选股宝涨停.json", "市场梯队.json"})
            fs::remove(fs::u8path(DataFilePath(file)));
        server_.Reset();
        AnswerMood12();
        server_.Answer("GET", kPool, OkAnswer(ReadFixture("caches/pool.json")));
        server_.Answer("GET", kSurge, OkAnswer(ReadFixture("caches/surge.json")));
        server_.Answer("GET", kSurge, "date=1715184000", c.surge);  // 05-09
        server_.Answer("GET", kHistory, "a=HisDaBanList", OkAnswer(ReadFixture("caches/board_list.json")));
        page_->SourceTabs()->SetCurrent(kXuanGuBaoSource);
        Refresh();
        EXPECT_EQ(Column(9), std::vector<std::string>(10));
        EXPECT_EQ(page_->Grid()->CellNote(1, 9), "数据获取失败");
        EXPECT_EQ(LimitUpDayMark(ReadCache("选股宝涨停.json"), "2024-05-09"), "假");
        const JsonReader ladder = ReadCache("市场梯队.json");
        const JsonPath ladderDay = JsonPath().Key("市场梯队").Key("2024-05-09");
        ASSERT_EQ(ladder.GetCount(ladderDay), 2);
        EXPECT_EQ(ladder.GetText(JsonPath(ladderDay).Index(0).Key("gpmc")), "甲股份");
        EXPECT_EQ(ladder.GetText(JsonPath(ladderDay).Index(1).Key("gpmc")), "丁");

        QSignalSpy drawn(page_, &MiningPage::LeaderChartsDrawn);
        KitTable* grid = page_->Grid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(c.row, 10)).center());
        ASSERT_TRUE(drawn.count() >= 1 || drawn.wait(5000));
        ASSERT_TRUE(WaitForWorkersToEnd());
        QApplication::processEvents();
        for (const auto& [chart, value] :
             {std::pair{kLimitUpCountChart, c.count}, {kLadderHeightChart, c.height}}) {
            auto* curve = qobject_cast<CurveChart*>(page_->LeaderChartAt(chart));
            ASSERT_NE(curve, nullptr);
            EXPECT_EQ(curve->PointAt(0, 8), value) << chart;  // 05-09
            EXPECT_EQ(curve->PointAt(0, 9), value) << chart;  // 05-10
        }
    }

    // No day's themes came: every day is stored from its pool, and the grid says in its one line that its
    // days failed, not that they have no theme.
    for (const char* file : {"选股宝涨停.json", "市场梯队.json"}) fs::remove(fs::u8path(DataFilePath(file)));
    server_.Answer("GET", kSurge, CannedAnswer{500, "", {}, "error"});
    Refresh();
    EXPECT_EQ(Column(10), std::vector<std::string>(10));
    EXPECT_EQ(LimitUpDayMark(ReadCache("选股宝涨停.json"), "2024-05-10"), "假");
    EXPECT_EQ(EmptyViewNote(page_->Grid()), "数据获取失败 2024-05-11");
    EXPECT_TRUE(EmptyViewNoteShown(page_->Grid()));
}

// A XuanGuBao day that a file holds as final with its stocks but without its themes (they did not come when
// it was stored) is no final day: 刷新列表 asks it again and stores it whole, themes and all. A final day
// that files no stock under a theme needs none.
TEST_F(LeaderLoadTest, ADayStoredFinalWithoutItsThemesIsAskedAgain) {
    SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));
    currentTradingDate.Set("2024-05-10");
    page_->SourceTabs()->SetCurrent(kXuanGuBaoSource);
    AnswerMood12();
    server_.Answer("GET", kPool, OkAnswer(ReadFixture("caches/pool.json")));
    server_.Answer("GET", kSurge, OkAnswer(ReadFixture("caches/surge.json")));
    server_.Answer("GET", kHistory, "a=HisDaBanList", OkAnswer(ReadFixture("caches/board_list.json")));
    for (const bool filesStocks : {true, false}) {
        SCOPED_TRACE(filesStocks);
        StoreEveryDayBut("2024-05-10");
        JsonReader cache = ReadCache("选股宝涨停.json");
        cache.SetExpression(
            JsonPath().Key("选股宝").Key("2024-05-10"),
            filesStocks ? R"({"芯片":[{"gpdm":"600002.SS"}],"zdxz":"真"})" : R"({"zdxz":"真"})");
        cache.SetExpression(JsonPath().Key("选股宝题材").Key("2024-05-10"), "{}");
        WriteCache("选股宝涨停.json", cache.ToJsonText());
        server_.ForgetRequests();
        Refresh();
        EXPECT_EQ(RequestsTo(kPool, "date=2024-05-10").size(), filesStocks ? 1u : 0u);
        const JsonReader stored = ReadCache("选股宝涨停.json");
        EXPECT_EQ(LimitUpDayMark(stored, "2024-05-10"), "真");
        EXPECT_EQ(Column(10)[0], filesStocks ? "芯片[3]" : "");
        EXPECT_EQ(stored.GetCount(JsonPath().Key("选股宝题材").Key("2024-05-10")), filesStocks ? 3 : 0);
    }
}

// 刷新列表 with the day 05-09 missing from the cache and its dated answer not coming: its column says its day
// failed on either tab, the 开盘啦精选 ranking that lists no plate included (a trading day over has one).
TEST_F(LeaderLoadTest, ARefreshSaysADayWhoseDatedAnswerDidNotComeFailed) {
    SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));
    currentTradingDate.Set("2024-05-10");
    const struct {
        int tab;
        CannedAnswer answer;
    } cases[] = {
        {kKaiPanLaSource, OkAnswer(R"({"errcode":"0","list":[]})")},
        {kKaiPanLaSource, CannedAnswer{502, "", {}, "busy"}},
        {kXuanGuBaoSource, OkAnswer(R"({"code":20000,"data":[]})")},
        {kXuanGuBaoSource, CannedAnswer{502, "", {}, "busy"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tab) + " " + c.answer.body);
        StoreEveryDayBut("2024-05-09");
        server_.Reset();
        AnswerMood12();
        server_.Answer("GET", kHistory, "a=RealRankingInfo", c.answer);
        server_.Answer("GET", kPool, c.answer);
        page_->SourceTabs()->SetCurrent(c.tab);
        Refresh();
        EXPECT_EQ(Column(9)[0], "");
        EXPECT_EQ(page_->Grid()->CellNote(1, 9), "数据获取失败");
        EXPECT_EQ(Column(8)[0], c.tab == kKaiPanLaSource ? "A" : "A[1]");
        EXPECT_EQ(page_->Grid()->CellNote(1, 8), "");
    }
}

// ---- XuanGuBao -------------------------------------------------------------------------------------------

// The live day 05-10 is built live and stored as still in progress ("假"), also while the mood chart's
// end stands stepped back to 05-09 (the trading date then): a missing 05-10 is not built from its dated
// lists of the morning and stored as a complete day, and a cached 05-10 is built again, not shown as the
// cache holds it from earlier in the day (none of its cached rows stays under the rebuilt ones).
TEST_F(LeaderLoadTest, XuanGuBaoShowsTheCacheAndBuildsMissingAndLiveDays) {
    struct Case {
        const char* tradingDate;
        bool liveDayCached;
    };
    for (const Case& c : {Case{"2024-05-10", true}, Case{"2024-05-09", false}, Case{"2024-05-09", true}}) {
        SCOPED_TRACE(c.tradingDate);
        const std::string tradingDate = c.tradingDate;
        SetTestClock(MakeDateTime(2024, 5, 10, 14, 0));
        currentTradingDate.Set(tradingDate);
        selectedThemeCode.Set("801777");
        container_->setCurrentIndex(0);
        page_->Grid()->SetSize(6, 6);
        page_->Grid()->SetText(5, 3, "旧格");
        server_.Reset();
        AnswerMood12();
        server_.Answer("GET", kPool, OkAnswer(ReadFixture("caches/pool.json")));
        server_.Answer("GET", kSurge, OkAnswer(ReadFixture("caches/surge.json")));
        server_.Answer("GET", kHistory, "a=HisDaBanList", OkAnswer(ReadFixture("caches/board_list.json")));
        server_.Answer("GET", kLive, "a=DaBanList", OkAnswer(ReadFixture("caches/board_list.json")));
        // Every day cached but 05-09; the live day 05-10 too, with more themes than its rebuild gives.
        std::vector<std::pair<std::string, std::string>> cached;
        for (const std::string& day : GridDays()) {
            if (day == "2024-05-09" || (day == "2024-05-10" && !c.liveDayCached)) continue;
            cached.emplace_back(
                day, day == "2024-05-10"
                         ? R"([{"tcmc":"甲[9]"},{"tcmc":"乙[8]"},{"tcmc":"丙[7]"},{"tcmc":"丁[6]"}])"
                         : R"([{"tcmc":"机器人[12]"},{"tcmc":"芯片[4]"}])");
        }
        WriteCache("选股宝涨停.json", XuanGuBaoCache(cached));
        WriteCache("市场梯队.json", "");

        LoadMiningXuanGuBao("2024-05-10 14:00:00");

        EXPECT_EQ(container_->currentIndex(), 1);
        EXPECT_EQ(page_->Grid()->Text(5, 3), "");  // emptied before the layout
        EXPECT_EQ(Column(1)[0], "机器人[12]");
        EXPECT_EQ(page_->Grid()->TextColor(1, 1), 0xFFC0C0C0u);
        // The missing day and the live day are built from the pool: largest count first.
        const std::vector<std::string> built = {"芯片[3]", "华为[2]", "机器人[2]"};
        EXPECT_EQ(Column(9),
                  (std::vector<std::string>{built[0], built[1], built[2], "", "", "", "", "", "", ""}));
        // The rebuilt live day replaces its whole cached column, the cached fourth row too.
        EXPECT_EQ(Column(10),
                  (std::vector<std::string>{built[0], built[1], built[2], "", "", "", "", "", "", ""}));
        EXPECT_EQ(page_->Grid()->TextColor(1, 10), 0xFFC0C0C0u);
        EXPECT_EQ(page_->LadderHeightChart()->XLabels().size(), 10u);
        EXPECT_EQ(themeDayList.Get(), GridDays());
        EXPECT_EQ(currentTradingDate.Get(), tradingDate);
        EXPECT_EQ(selectedThemeCode.Get(), "801777");

        // Both built days are stored, the live one as still in progress; the ladder file gets the past day
        // only.
        const JsonReader stored = ReadCache("选股宝涨停.json");
        EXPECT_EQ(stored.GetCount(JsonPath().Key("选股宝题材").Key("2024-05-09")), 3);
        EXPECT_EQ(stored.GetCount(JsonPath().Key("选股宝题材").Key("2024-05-10")), 3);
        EXPECT_EQ(stored.GetCount(JsonPath().Key("选股宝题材").Key("2024-05-08")), 2);
        EXPECT_EQ(LimitUpDayMark(stored, "2024-05-09"), "真");
        EXPECT_EQ(LimitUpDayMark(stored, "2024-05-10"), "假");
        const JsonReader ladder = ReadCache("市场梯队.json");
        EXPECT_TRUE(ladder.HasPath(JsonPath().Key("市场梯队").Key("2024-05-09")));
        EXPECT_FALSE(ladder.HasPath(JsonPath().Key("市场梯队").Key("2024-05-10")));
        // One pool request for each built day: dated for the past day, live for today.
        const auto pools = RequestsTo(kPool);
        ASSERT_EQ(pools.size(), 2u);
        EXPECT_NE(pools[0].query.find("date=2024-05-09"), std::string::npos);
        EXPECT_EQ(pools[1].query.find("date="), std::string::npos);
        EXPECT_EQ(KitThreadViolations(), 0);
    }
}

TEST_F(LeaderLoadTest, XuanGuBaoLeavesTheTradingDateAndWritesNothingWithoutFeed) {
    SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));
    currentTradingDate.Set("2024-05-09");
    AnswerMood12();
    std::vector<std::pair<std::string, std::string>> cached;
    for (const std::string& day : GridDays()) cached.emplace_back(day, "[]");
    WriteCache("选股宝涨停.json", XuanGuBaoCache(cached));
    LoadMiningXuanGuBao("2024-05-11");
    EXPECT_EQ(currentTradingDate.Get(), "2024-05-09");
    EXPECT_EQ(server_.RequestCount(), 1u);  // every day cached, none live
    // Days without a theme: the grid says so.
    QCoreApplication::processEvents();
    EXPECT_EQ(EmptyViewNote(page_->Grid()), "无数据");
    EXPECT_TRUE(EmptyViewNoteShown(page_->Grid()));

    fs::remove(fs::u8path(DataFilePath("选股宝涨停.json")));
    server_.Answer("GET", kMood, OkAnswer("not json"));
    LoadMiningXuanGuBao("2024-05-11");
    EXPECT_EQ(page_->Grid()->Text(0, 0), "序号");
    EXPECT_EQ(page_->Grid()->Text(0, 1), "");
    EXPECT_FALSE(HasFile("选股宝涨停.json"));
    EXPECT_FALSE(HasFile("市场梯队.json"));
    // The feed failed: the grid says so in one line, with the day asked.
    QCoreApplication::processEvents();
    EXPECT_EQ(EmptyViewNote(page_->Grid()), "数据获取失败 2024-05-11");
    EXPECT_TRUE(EmptyViewNoteShown(page_->Grid()));
}

// ---- superseded loads ------------------------------------------------------------------------------------

TEST_F(LeaderLoadTest, NewerLoadSupersedesAWorkerLoad) {
    SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The worker's feed answer waits until the window thread's load has finished.
    server_.Handle("GET", kMood, "date=20240301", [released](const RecordedRequest&, TestConnection& c) {
        released.wait_for(std::chrono::seconds(10));
        c.Send(OkAnswer(MoodAnswer({"2024-03-01", "2024-02-29"})));
    });
    server_.Answer("GET", kMood, "date=20240511", OkAnswer(ReadFixture("mining/mood_12.json")));
    std::vector<std::pair<std::string, std::string>> cached;
    for (const std::string& day : GridDays()) cached.emplace_back(day, R"([{"tcmc":"新[1]"}])");
    WriteCache("选股宝涨停.json", XuanGuBaoCache(cached));

    std::atomic<bool> workerDone{false};
    StartThread([&](int) {
        LoadMiningKaiPanLa("2024-03-01");
        workerDone = true;
    });
    ASSERT_TRUE(server_.WaitForRequests(1));
    LoadMiningXuanGuBao("2024-05-11");
    release.set_value();
    for (int i = 0; i < 500 && !workerDone; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(workerDone);
    QApplication::processEvents();

    EXPECT_EQ(page_->Grid()->Text(0, 10), "05-10");
    EXPECT_EQ(page_->Grid()->Text(1, 10), "新[1]");
    EXPECT_EQ(themeDayList.Get(), GridDays());
    // The overtaken load asked for no day.
    EXPECT_TRUE(RequestsTo(kHistory, "a=RealRankingInfo").empty());
    EXPECT_FALSE(HasFile("题材列表.json"));
}

}  // namespace
