// The KaiPanLa theme detail, its count strip and pullback badge, and the two auctions of a pick.
#include "harvane/mining/theme_detail.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTimer>
#include <QValueAxis>
#include <future>
#include <thread>

#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/super_list.h"
#include "harvane/mining/auctions.h"
#include "harvane/mining/leader_charts.h"
#include "harvane/mining/theme_day_view.h"
#include "harvane/mining/theme_selection.h"
#include "mining_page_fixture.h"
#include "plate_list_answers.h"
#include "support/chart_reads.h"

using namespace mining_test;

namespace {

const std::vector<std::string> kDays = {"2024-05-08", "2024-05-09", "2024-05-10"};
const std::string kAuctionHistory =
    "?Order=1&a=ZhiShuStockList_W8&st=300&c=ZhiShuRanking&PhoneOSNew=1&RStart=0925&old=1&IsZZ=0&Token=0&"
    "Index=0&"
    "REnd=0930&apiv=w29&Type=9&UserID=0&PlateID=801900&Date=";

ThemeLadderGroups GroupsOfBoards(std::initializer_list<const char*> boards) {
    ThemeLadderGroups groups;
    int n = 0;
    for (const char* lb : boards)
        FileThemeLadderText(groups, "99*#60000" + std::to_string(++n) + "$" + lb, lb);
    return groups;
}

TEST(LadderGroupBadges, OneBadgePerNonEmptyGroup) {
    const auto badges = LadderGroupBadges(GroupsOfBoards({"1", "1", "2", "7"}));
    const char* texts[6] = {"4", "2", "1", "", "", "1"};
    for (int t = 0; t < 6; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(badges[size_t(t)].text, texts[t]);
        const bool shown = *texts[t] != '\0';
        EXPECT_EQ(badges[size_t(t)].textColor, shown ? 0xff0000ffu : 0u);
        EXPECT_EQ(badges[size_t(t)].boxColor, shown ? 0xffff69b4u : 0u);
    }
    EXPECT_EQ(ThemeStockCaption("机器人", "05-09", "股票涨停数量", 3), "机器人板块 05-09  股票涨停数量:3只");
}

TEST(ThemeAuctionRecords, FirstRowOfEachCode) {
    const std::string answer = R"({"list":[
        ["600519","贵州茅台","","","","","2.35",12345678,"1.5"],
        ["600519","又一行","","","","","9","1","1"],
        ["000001","平安银行","","","","","-0.5"]]})";
    EXPECT_EQ(ThemeAuctionRecords(answer, {"600519", "300001", "000001"}),
              (std::vector<std::string>{"600519*贵州茅台$2.35|12345678|1.5", "000001*平安银行$-0.5||"}));
    EXPECT_TRUE(ThemeAuctionRecords(answer, {}).empty());
    EXPECT_TRUE(ThemeAuctionRecords("<html>", {"600519"}).empty());
    // A code given twice is one stock; a row past the rows the request asks for is not read.
    EXPECT_EQ(ThemeAuctionRecords(answer, {"600519", "600519"}),
              (std::vector<std::string>{"600519*贵州茅台$2.35|12345678|1.5"}));
    std::string surplus = R"({"list":[)";
    for (int i = 0; i < kPlateAuctionHistoryRows; ++i)
        surplus += "[\"" + std::to_string(600100 + i) + "\",\"股\"],";
    surplus += R"(["000001","平安银行","","","","","-0.5"]]})";
    EXPECT_TRUE(ThemeAuctionRecords(surplus, {"000001"}).empty());
}

// By the picked day, also one a grid load has since dropped: the trading day after it is asked, live when
// that is the day still being traded.
TEST(PlateAuctionStep, ByPickedDay) {
    ScopedBaseUrl none("");
    const std::vector<std::string> days = {"2024-05-08", "2024-05-09", "2024-05-10"};
    const std::string trading = "2024-05-10\r\n2024-05-09\r\n2024-05-08\r\n2024-05-07\r\n2024-05-06\r\n";
    const std::string history = "https://apphis.longhuvip.com/w1/api/index.php" + kAuctionHistory;
    const std::string live = "https://apphwhq.longhuvip.com/w1/api/index.php?Order=1&a=ZhiShuStockList_W8";
    using Kind = PlateAuctionStep::Kind;
    const struct {
        const char* day;
        const char* liveDay;
        Kind kind;
        std::string url;  // the start of the url asked
    } cases[] = {
        {"", "", Kind::kEmpty, ""},
        {"2024-05-08", "", Kind::kRequest, history + "2024-05-09&"},
        {"2024-05-06", "", Kind::kRequest, history + "2024-05-07&"},  // no longer in the grid
        {"2024-05-07", "2024-05-08", Kind::kRequest, live},           // the day after it is being traded
        {"2024-05-09", "2024-05-10", Kind::kRequest, live},
        {"2024-05-10", "", Kind::kKeep, ""},  // no day after it yet
        {"2024-05-10", "2024-05-10", Kind::kKeep, ""},
        {"2024-05-05", "", Kind::kEmpty, ""},  // no trading day
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        const PlateAuctionStep step = PlateAuctionStepFor(std::string_view(c.day), days, trading, c.liveDay);
        EXPECT_EQ(step.kind, c.kind);
        EXPECT_EQ(step.url.substr(0, c.url.size()), c.url);
    }
}

class ThemeDetailTest : public MiningPageTest {
  protected:
    void SetUp() override {
        MiningPageTest::SetUp();
        // Saturday after the trading day: no day is live.
        SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));
        currentTradingDate.Set("2024-05-10");
        themeDayList.Set(kDays);
        tradingDaysText.Set("2024-05-10\r\n2024-05-09\r\n2024-05-08\r\n");
        selectedThemeCode.Set("801235");
        pickedTheme.Set({"机器人", "801235", 2});  // the theme picked, whose plate its loads ask
        PickDayColumn(2);
        selectedThemeRowIndex.store(3);
        themeOpenedOutsideGrid.store(0);
        // Every day of the themes in the information cache: their curves ask nothing. The curves of
        // 机器人 are shown: a pick of it starts none unless a test empties the theme's label.
        WriteCache("题材信息.json", R"({"机器人":{"2024-05-08":"1|1","2024-05-09":"3|2","2024-05-10":"2|1"},
                                       "芯片":{"2024-05-08":"1|1","2024-05-09":"0|0","2024-05-10":"0|0"}})");
        page_->ThemeNameLabel()->SetText("机器人");
        LeaderGridModel grid = LayOutLeaderGrid(kDays);
        WriteThemeColumn(grid, 2, {"芯片", "算力", "机器人"});
        page_->ApplyLeaderGrid(grid);
        server_.Answer("GET", kPool, R"({"code":20000,"data":[]})");
        server_.Answer("GET", kHistory, "Type=21&Date=2024-05-09",
                       OkAnswer(PlateList({{"600001", "甲", "机器人", "\"1\"", "\"2\"", "龙一"},
                                           {"600002", "乙", "机器人", "\"1\"", "\"1\"", "龙二"},
                                           {"600003", "丙", "机器人", "\"1\"", "\"1\""}})));
        server_.Answer("GET", kHistory, "Type=6&Date=2024-05-09",
                       OkAnswer(PlateList({{"300001", "丁", "人形机器人、减速器", "\"-9.5\""}})));
        server_.Answer("GET", kHistory, "a=GetDayBaseFaceListZDEvnArt",
                       OkAnswer(R"({"List":[{"Date":"2024-05-10","BoomReason":"今日"},
                                             {"Date":"2024-05-09","BoomReason":"机器人大会召开"}]})"));
        server_.Answer(
            "GET", kHistory, "PlateID=801900",
            OkAnswer(PlateList({{"600002", "乙", "x", "\"3.1\""}, {"600001", "甲", "x", "\"5.0\""}})));
    }
    SuperList* List(const char* name) { return page_->findChild<SuperList*>(QString::fromUtf8(name)); }
    std::string Text(const char* label) {
        return page_->findChild<KitLabel*>(QString::fromUtf8(label))->Text();
    }
    std::size_t StockRequests() {
        return RequestsTo(kHistory, "a=ZhiShuStockList_W8&st=100").size() +
               RequestsTo(kLive, "a=ZhiShuStockList_W8&st=100").size();
    }
    bool WaitForAuctionRecords(std::size_t n) {
        for (int i = 0; i < 1000 && themeAuctionRows.Get().size() != n; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return themeAuctionRows.Get().size() == n;
    }
};

TEST_F(ThemeDetailTest, BuiltDayThenTheSameDayFromTheCache) {
    page_->ThemeNameLabel()->SetText({});
    QSignalSpy curves(page_, &MiningPage::LeaderChartsDrawn);
    LoadKaiPanLaTheme(2, " 机器人 ");

    SuperList* list = List("超级列表框_Harvane_涨停列表");
    ASSERT_EQ(list->RowCount(), 3);
    EXPECT_EQ(list->Text(0, 5), "600001");  // 龙一 first
    EXPECT_EQ(Text("标签_股票涨停"), "机器人板块 05-09  股票涨停数量:3只");
    EXPECT_EQ(page_->Grid()->Text(3, 2), "机器人[3]");
    EXPECT_EQ(page_->ThemeNameLabel()->Text(), "机器人");
    EXPECT_EQ(themeStockGroups.Get()[5].size(), 3u);
    KitTabs* strip = page_->BoardTabs();
    EXPECT_EQ(strip->ElementText(6), "3");  // 涨停
    EXPECT_EQ(strip->ElementText(7), "2");  // 首板
    EXPECT_EQ(strip->ElementText(8), "1");  // 二板
    EXPECT_EQ(strip->ElementText(9), "");
    EXPECT_EQ(strip->ElementColor(6), 0xff0000ffu);
    EXPECT_EQ(strip->ElementColor(0), 0xffff69b4u);
    EXPECT_EQ(strip->ElementRect(1), QRect(100, 5, 20, 15));
    EXPECT_EQ(strip->ElementColor(3), 0u);
    EXPECT_EQ(boardCountTabObject.Get(), strip);
    QApplication::processEvents();
    SuperList* pullbacks = List("超级列表框_大面");
    ASSERT_EQ(pullbacks->RowCount(), 1);
    EXPECT_EQ(pullbacks->Text(0, 3), "人形机器人、减速器");  // just built: one line
    KitTabs* compare = page_->CompareTabs();
    EXPECT_EQ(compare->ElementRect(kPullbackBadgeBox), QRect(70, 5, 20, 15));
    EXPECT_EQ(compare->ElementRect(kPullbackBadgeText), QRect(74, 7, 20, 15));
    EXPECT_EQ(compare->ElementColor(kPullbackBadgeBox), 0xffff69b4u);
    EXPECT_EQ(compare->ElementText(kPullbackBadgeText), "1");
    // The badge sits in the first tab, beside its caption: the next tab's caption stays readable.
    EXPECT_TRUE(compare->tabBar()->tabRect(0).contains(compare->ElementRect(kPullbackBadgeBox)));
    EXPECT_FALSE(compare->tabBar()->tabRect(1).intersects(compare->ElementRect(kPullbackBadgeBox)));
    EXPECT_EQ(Text("标签_题材上涨理由"), "机器人大会召开");
    EXPECT_EQ(StockRequests(), 1u);
    // The day is stored; the curves of the new theme were drawn; the day's auction arrives.
    EXPECT_EQ(ReadCache("题材涨停.json").GetCount(JsonPath().Key("2024-05-09").Key("机器人")), 3);
    ASSERT_TRUE(curves.count() == 1 || curves.wait(5000));
    ASSERT_TRUE(WaitForAuctionRecords(2));
    EXPECT_EQ(themeAuctionRows.Get()[0].rfind("600001*甲$5.0|", 0), 0u);
    const auto auction = RequestsTo(kHistory, "PlateID=801900");
    ASSERT_EQ(auction.size(), 1u);
    EXPECT_EQ(auction[0].target, kHistory + kAuctionHistory + "2024-05-09&");

    // The same theme and day again: from the cache, no stock request, the same list and strip; the
    // pullback theme text on two lines; no new curves; reason and auction asked again.
    page_->Grid()->SetText(3, 2, "机器人");
    themeAuctionRows.Set({});
    LoadKaiPanLaTheme(2, "机器人");
    EXPECT_EQ(StockRequests(), 1u);
    EXPECT_EQ(list->RowCount(), 3);
    EXPECT_EQ(list->Text(0, 5), "600001");
    EXPECT_EQ(Text("标签_股票涨停"), "机器人板块 05-09  股票涨停数量:3只");
    EXPECT_EQ(page_->Grid()->Text(3, 2), "机器人[3]");
    EXPECT_EQ(strip->ElementText(7), "2");
    QApplication::processEvents();
    EXPECT_EQ(pullbacks->Text(0, 3), "人形机器人\r\n减速器");
    EXPECT_EQ(RequestsTo(kHistory, "a=GetDayBaseFaceListZDEvnArt").size(), 2u);
    ASSERT_TRUE(WaitForAuctionRecords(2));
    QApplication::processEvents();
    EXPECT_EQ(curves.count(), 1);
}

TEST_F(ThemeDetailTest, ButtonPickOnAWorkerChangesNoCellAndAnotherDayKeepsTheCurves) {
    WriteCache("题材涨停.json",
               R"({"2024-05-09":{"机器人":[{"gpdm":"600001","gpmc":"甲","lb":"2","gptc":"机器人",
        "gpdw":"龙一","xfhy":"","ztsj":""}]}})");
    themeOpenedOutsideGrid.store(1);
    QSignalSpy shown(page_, &MiningPage::ThemeDetailShown);
    QSignalSpy curves(page_, &MiningPage::LeaderChartsDrawn);
    StartKaiPanLaThemeThread(2, "机器人");
    ASSERT_TRUE(shown.wait(5000));
    EXPECT_EQ(Text("标签_股票涨停"), "机器人板块 05-09  股票涨停数量:1只");
    EXPECT_EQ(page_->Grid()->Text(3, 2), "机器人");  // opened outside the grid: the cell stays
    EXPECT_EQ(StockRequests(), 0u);
    // No pullbacks cached: no badge.
    EXPECT_EQ(page_->CompareTabs()->ElementColor(kPullbackBadgeBox), 0u);
    EXPECT_EQ(page_->CompareTabs()->ElementText(kPullbackBadgeText), "");
    QApplication::processEvents();
    EXPECT_EQ(curves.count(), 0);  // the same theme: no new curves
    ASSERT_TRUE(WaitForAuctionRecords(1));
}

TEST_F(ThemeDetailTest, CurrentDayIsRebuiltAndAFailedBuildStoresNothing) {
    SetTestClock(MakeDateTime(2024, 5, 10, 11, 0));  // the trading day, still today
    WriteCache("题材涨停.json", R"({"2024-05-10":{"机器人":[{"gpdm":"600009","gpmc":"旧","lb":"1"}]}})");
    server_.Answer("GET", kLive, "Type=20",
                   OkAnswer(PlateList({{"600001", "甲", "机器人", "\"1\"", "\"1\""},
                                       {"600002", "乙", "机器人", "\"1\"", "\"1\""}})));
    server_.Answer("GET", kLive, "Type=6", OkAnswer(PlateList({})));
    server_.Answer("GET", kLive, "a=GetBaseFaceListZDEvnArtNew", OkAnswer(R"({"BoomReason":"盘中"})"));
    PickDayColumn(3);
    selectedThemeRowIndex.store(1);
    LoadKaiPanLaTheme(3, "机器人");
    EXPECT_EQ(RequestsTo(kLive, "Type=20").size(), 1u);
    EXPECT_EQ(Text("标签_股票涨停"), "机器人板块 05-10  股票涨停数量:2只");
    EXPECT_EQ(page_->Grid()->Text(1, 3), "机器人[2]");
    // The day being traded has its reason asked live, though the grid shows it in its third column.
    EXPECT_EQ(Text("标签_题材上涨理由"), "盘中");

    // A failed build: the failure where the count would stand, the cell as it was, nothing written.
    const std::string before = folder_.Read("数据/题材涨停.json");
    server_.Answer("GET", kHistory, "Type=21&Date=2024-05-08", CannedAnswer{502, "", {}, "busy"});
    PickDayColumn(1);
    LoadKaiPanLaTheme(1, "机器人");
    EXPECT_EQ(Text("标签_股票涨停"), "机器人板块 05-08  数据获取失败");
    EXPECT_EQ(page_->Grid()->Text(1, 1), "");
    EXPECT_EQ(List("超级列表框_Harvane_涨停列表")->RowCount(), 0);
    EXPECT_EQ(folder_.Read("数据/题材涨停.json"), before);
}

// A theme day whose answers fail says so where its figures would stand, and is no figure anywhere: the
// caption, the grid cell, the two lists, the count strip, the history curves and the pullback bars; a
// real empty answer is a day of 0 that says 无数据. The curves are drawn anew (05-09 is not in the
// information cache), so they build 05-09 from the same answers.
// A step back of the mood chart's end makes that day the trading date, but a later trading day is known:
// the theme day is asked with its date and stored with its own stocks, never today's live ones.
TEST_F(ThemeDetailTest, AThemeDayTheChartWasSteppedBackToIsAskedWithItsDate) {
    SetTestClock(MakeDateTime(2024, 5, 10, 11, 0));
    currentTradingDate.Set("2024-05-09");
    server_.Answer("GET", kLive, "Type=20",
                   OkAnswer(PlateList({{"600009", "今", "机器人", "\"1\"", "\"1\""}})));
    server_.Answer("GET", kLive, "Type=6", OkAnswer(PlateList({})));
    LoadKaiPanLaTheme(2, "机器人");
    EXPECT_TRUE(RequestsTo(kLive, "a=ZhiShuStockList_W8").empty());
    EXPECT_EQ(RequestsTo(kHistory, "Date=2024-05-09&apiv=w30&Type=21").size(), 1u);
    for (const auto& pool : RequestsTo(kPool, "pool_name=limit_up"))
        EXPECT_EQ(pool.query, "pool_name=limit_up&date=2024-05-09");
    EXPECT_EQ(Text("标签_股票涨停"), "机器人板块 05-09  股票涨停数量:3只");
    EXPECT_EQ(List("超级列表框_Harvane_涨停列表")->Text(0, 5), "600001");
    EXPECT_EQ(ReadCache("题材涨停.json").GetCount(JsonPath().Key("2024-05-09").Key("机器人")), 3);
}

TEST_F(ThemeDetailTest, AFailedThemeDayIsNoFigure) {
    const CannedAnswer rows = OkAnswer(PlateList({{"600001", "甲", "机器人", "\"1\"", "\"2\"", "龙一"},
                                                  {"600002", "乙", "机器人", "\"1\"", "\"1\"", "龙二"},
                                                  {"600003", "丙", "机器人", "\"1\"", "\"1\""}}));
    const CannedAnswer pullback = OkAnswer(PlateList({{"300001", "丁", "人形机器人", "\"-9.5\""}}));
    const CannedAnswer empty = OkAnswer(PlateList({}));
    const CannedAnswer error{500, "", {}, "error"};
    const CannedAnswer missing{404, "", {}, "none"};  // how the recorded answers lack a day
    const auto none = std::nullopt;
    struct Case {
        const char* name;
        CannedAnswer stocks, pullbacks;
        const char* caption;
        const char* cell;  // grid cell (3, 2) afterwards; it shows "机器人" before
        int stockRows;
        const char* stockNote;  // the note over the empty stock list ("" when it has rows)
        int pullbackRows;
        const char* pullbackNote;
        std::optional<double> count, bar;  // 05-09 on 曲线图_涨停数量 and 柱状图_大面数量
        bool stored;
    };
    const Case cases[] = {
        {"stocks 500", error, pullback, "机器人板块 05-09  数据获取失败", "机器人", 0, "数据获取失败 05-09",
         1, "", none, none, false},
        {"both 404", missing, missing, "机器人板块 05-09  数据获取失败", "机器人", 0, "数据获取失败 05-09", 0,
         "数据获取失败 05-09", none, none, false},
        {"pullbacks 500", rows, error, "机器人板块 05-09  股票涨停数量:3只", "机器人[3]", 3, "", 0,
         "数据获取失败 05-09", 3, none, false},
        {"real and empty", empty, empty, "机器人板块 05-09  股票涨停数量:0只", "机器人[0]", 0, "无数据", 0,
         "无数据", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(fs::u8path(DataFilePath("题材涨停.json")));
        WriteCache("题材信息.json", R"({"机器人":{"2024-05-08":"1|1","2024-05-10":"2|1"}})");
        page_->Grid()->SetText(3, 2, "机器人");
        page_->ThemeNameLabel()->SetText({});
        page_->BoardTabs()->SetElementText(6, "9");
        server_.Answer("GET", kHistory, "Type=21&Date=2024-05-09", c.stocks);
        server_.Answer("GET", kHistory, "Type=6&Date=2024-05-09", c.pullbacks);
        QSignalSpy curves(page_, &MiningPage::LeaderChartsDrawn);
        LoadKaiPanLaTheme(2, "机器人");
        ASSERT_TRUE(curves.count() == 1 || curves.wait(5000));
        QApplication::processEvents();

        EXPECT_EQ(Text("标签_股票涨停"), c.caption);
        EXPECT_EQ(page_->Grid()->Text(3, 2), c.cell);
        SuperList* stocks = List("超级列表框_Harvane_涨停列表");
        EXPECT_EQ(stocks->RowCount(), c.stockRows);
        EXPECT_EQ(EmptyViewNoteShown(stocks), c.stockRows == 0);
        if (c.stockRows == 0) {
            EXPECT_EQ(EmptyViewNote(stocks), c.stockNote);
        }
        EXPECT_EQ(page_->BoardTabs()->ElementText(6), c.stockRows ? std::to_string(c.stockRows) : "");
        SuperList* pullbacks = List("超级列表框_大面");
        EXPECT_EQ(pullbacks->RowCount(), c.pullbackRows);
        EXPECT_EQ(EmptyViewNoteShown(pullbacks), c.pullbackRows == 0);
        if (c.pullbackRows == 0) {
            EXPECT_EQ(EmptyViewNote(pullbacks), c.pullbackNote);
        }

        // The curves: 05-08 and 05-10 from the cache, 05-09 only when its stocks came.
        auto* count = page_->LimitUpCountChart();
        EXPECT_EQ(count->PointAt(0, 0), 1);
        EXPECT_EQ(count->PointAt(0, 1), c.count);
        EXPECT_EQ(count->PointAt(0, 2), 2);
        for (CurveChart* curve : {page_->LadderHeightChart(), page_->BrokenCountChart()})
            EXPECT_EQ(curve->PointAt(0, 1).has_value(), c.count.has_value());
        EXPECT_EQ(page_->LimitDownCountChart()->SparseValues(1),
                  (std::vector<std::optional<double>>{0, c.bar, 0}));
        // A day is stored only when both its lists came.
        EXPECT_EQ(ReadCache("题材信息.json").HasPath(JsonPath().Key("机器人").Key("2024-05-09")), c.stored);
        EXPECT_EQ(
            HasFile("题材涨停.json") && ReadCache("题材涨停.json").HasPath(JsonPath().Key("2024-05-09")),
            c.stored);
    }
    // The next pick never shows this day's note while it loads.
    BeginThemeDetail("芯片", nullptr);
    EXPECT_FALSE(EmptyViewNoteShown(List("超级列表框_Harvane_涨停列表")));
}

// Picks of grid cells on the KaiPanLa tab: 机器人 stands on 05-08 (row 1) and 05-09 (row 3), 芯片 on
// 05-09 (row 1); the day ranking gives both their plates.
class ThemeCellPickTest : public ThemeDetailTest {
  protected:
    void SetUp() override {
        ThemeDetailTest::SetUp();
        page_->SourceTabs()->SetCurrent(kKaiPanLaSource);
        page_->Grid()->SetText(1, 1, "机器人");
        WriteCache("题材列表.json", R"({"开盘啦精选":{
            "2024-05-08":[{"tcmc":"机器人","tcdm":"801235"}],
            "2024-05-09":[{"tcmc":"芯片","tcdm":"801001"},{"tcmc":"机器人","tcdm":"801235"}]}})");
    }
    // Clicks the cell and waits for the curves it starts (false when none are drawn).
    bool PickAndWaitForCurves(int row, int column) {
        QSignalSpy curves(page_, &MiningPage::LeaderChartsDrawn);
        OpenThemeGridCell(row, column, KitTable::kLeftClick);
        return curves.count() >= 1 || curves.wait(5000);
    }
};

// A theme whose history lacks a day that failed asks for it again on its next pick, on another day;
// a whole history stays on the next pick.
TEST_F(ThemeCellPickTest, HistoryWithFailedDaysIsAskedAgainOnThePickOfTheSameTheme) {
    // 05-08 is not in the information cache, and its lists fail at first.
    WriteCache("题材信息.json", R"({"机器人":{"2024-05-09":"3|2","2024-05-10":"2|1"}})");
    page_->ThemeNameLabel()->SetText({});
    ASSERT_TRUE(PickAndWaitForCurves(3, 2));
    CurveChart* count = page_->LimitUpCountChart();
    EXPECT_FALSE(count->PointAt(0, 0));
    EXPECT_EQ(count->PointAt(0, 1), 3);

    // The answers come again: the same theme on 05-08 draws the whole history.
    server_.Answer("GET", kHistory, "Type=21&Date=2024-05-08",
                   OkAnswer(PlateList({{"600005", "戊", "机器人", "\"1\"", "\"1\""}})));
    server_.Answer("GET", kHistory, "Type=6&Date=2024-05-08", OkAnswer(PlateList({})));
    ASSERT_TRUE(PickAndWaitForCurves(1, 1)) << "no history asked for the failed day";
    EXPECT_EQ(Text("标签_股票涨停"), "机器人板块 05-08  股票涨停数量:1只");
    EXPECT_EQ(count->PointAt(0, 0), 1);
    EXPECT_EQ(count->PointAt(0, 1), 3);
    EXPECT_EQ(page_->LimitDownCountChart()->SparseValues(1).at(0), 0);
    EXPECT_TRUE(ReadCache("题材信息.json").HasPath(JsonPath().Key("机器人").Key("2024-05-08")));

    // Whole now: the next pick of it keeps the curves.
    QSignalSpy curves(page_, &MiningPage::LeaderChartsDrawn);
    OpenThemeGridCell(3, 2, KitTable::kLeftClick);
    ASSERT_TRUE(WaitForWorkersToEnd());
    QApplication::processEvents();
    EXPECT_EQ(curves.count(), 0);
}

// A leader chart without any point or bar shows no value figures: while the theme's history loads, and
// when every day of it failed, when it says so. Real zeros keep their 0-3 axis.
TEST_F(ThemeCellPickTest, ALeaderChartWithoutAnyFigureShowsNoRangeAndSaysWhy) {
    const std::string failed = FailedLoadNote();
    struct Case {
        const char* name;
        const char* info;  // 题材信息.json; 芯片's days it lacks are built from the web
        bool failing;      // 05-09's stocks fail as well (05-08 and 05-10 have no answer)
        bool figures;
        double axisMaximum;
        std::string note;  // on the four charts the history fills (跌停高度 has no bar of it: no note)
    };
    const Case cases[] = {
        {"every day failed", "{}", true, false, 0, failed},
        {"real zeros", R"({"芯片":{"2024-05-08":"0|0","2024-05-09":"0|0","2024-05-10":"0|0"}})", false, true,
         3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The page shows 机器人's whole history before.
        page_->ThemeNameLabel()->SetText({});
        ASSERT_TRUE(PickAndWaitForCurves(3, 2));
        WriteCache("题材信息.json", c.info);
        if (c.failing)
            server_.Answer("GET", kHistory, "Type=21&Date=2024-05-09", CannedAnswer{502, "", {}, "busy"});
        ASSERT_TRUE(PickAndWaitForCurves(1, 2));
        EXPECT_EQ(page_->ThemeNameLabel()->Text(), "芯片");
        for (int chart = 0; chart < kLeaderChartCount; ++chart) {
            SCOPED_TRACE(chart);
            KitChartView* view = page_->LeaderChartAt(chart);
            const bool drawn = chart != kLimitDownHeightChart;
            EXPECT_EQ(ShowsValueAxis(view), drawn && c.figures);
            EXPECT_EQ(EmptyViewNote(view), drawn ? c.note : "");
            EXPECT_EQ(EmptyViewNoteShown(view), drawn && !c.note.empty());
            if (c.figures && chart != kLimitDownCountChart && drawn) {
                auto* axis = qobject_cast<QValueAxis*>(view->chart()->axes(Qt::Vertical).at(0));
                EXPECT_EQ(axis->max(), c.axisMaximum);
            }
        }
        EXPECT_EQ(page_->LimitUpCountChart()->PointAt(0, 0).has_value(), c.figures);
        WriteCache("题材信息.json",
                   R"({"机器人":{"2024-05-08":"1|1","2024-05-09":"3|2","2024-05-10":"2|1"}})");
    }

    // While a history loads, the charts show neither the theme before nor its figures, nor a note.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    server_.Handle("GET", kHistory, "Type=21&Date=2024-05-08",
                   [released](const RecordedRequest&, TestConnection& conn) {
                       released.wait_for(std::chrono::seconds(10));
                       conn.Send(CannedAnswer{404, "", {}, "none"});
                   });
    WriteCache("题材信息.json", "{}");
    OpenThemeGridCell(3, 2, KitTable::kLeftClick);
    for (int i = 0; i < 2000 && page_->LoadHintLabel()->Text().empty(); ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(page_->LoadHintLabel()->Text(), "正在载入 2024-05-08 数据请耐心等候");
    for (int chart = 0; chart < kLeaderChartCount; ++chart) {
        SCOPED_TRACE(chart);
        KitChartView* view = page_->LeaderChartAt(chart);
        EXPECT_EQ(DrawnSeries(view), 0);
        EXPECT_FALSE(ShowsValueAxis(view));
        EXPECT_FALSE(EmptyViewNoteShown(view));
        EXPECT_EQ(view->XLabelText(), "05-08&&05-09&&05-10&&");
    }
    release.set_value();
}

// The pullback list is written by a pick's detail and by the history drawing the pick starts (for the day
// shown). A pick of another day while the drawing still builds the day picked before: the list keeps the
// later pick's rows when the drawing's answer comes last.
TEST_F(ThemeCellPickTest, ALateHistoryDayListsNoPullbacksUnderAnotherDay) {
    WriteCache("题材信息.json", R"({"机器人":{"2024-05-08":"1|1","2024-05-10":"2|1"}})");  // 05-09 is built
    WriteCache("题材涨停.json", R"({
        "2024-05-08":{"机器人":[{"gpdm":"600005","gpmc":"戊","lb":"1"}],
                      "大幅回撤":{"机器人":[{"gpdm":"300008","gpmc":"庚","lb":"-9.9","gptc":"机器人"}]}},
        "2024-05-09":{"机器人":[{"gpdm":"600001","gpmc":"甲","lb":"2"}],
                      "大幅回撤":{"机器人":[{"gpdm":"300001","gpmc":"丁","lb":"-9.5","gptc":"机器人"}]}}})");
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto asked = std::make_shared<std::atomic<bool>>(false);
    server_.Handle("GET", kHistory, "Type=6&Date=2024-05-09",
                   [released, asked](const RecordedRequest&, TestConnection& c) {
                       *asked = true;
                       released.wait_for(std::chrono::seconds(10));
                       c.Send(OkAnswer(PlateList({{"300001", "丁", "人形机器人", "\"-9.5\""}})));
                   });
    page_->ThemeNameLabel()->SetText({});
    QSignalSpy curves(page_, &MiningPage::LeaderChartsDrawn);
    OpenThemeGridCell(3, 2, KitTable::kLeftClick);  // 05-09: its history builds 05-09, held back
    for (int i = 0; i < 2000 && !*asked; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(*asked);
    OpenThemeGridCell(1, 1, KitTable::kLeftClick);  // 05-08, the same theme: the drawing goes on
    ASSERT_EQ(Text("标签_股票涨停"), "机器人板块 05-08  股票涨停数量:1只");
    ASSERT_EQ(List("超级列表框_大面")->Text(0, 4), "300008");
    release.set_value();
    ASSERT_TRUE(curves.count() >= 1 || curves.wait(5000));
    ASSERT_TRUE(WaitForWorkersToEnd());
    EXPECT_EQ(Text("标签_股票涨停"), "机器人板块 05-08  股票涨停数量:1只");
    ASSERT_EQ(List("超级列表框_大面")->RowCount(), 1);
    EXPECT_EQ(List("超级列表框_大面")->Text(0, 4), "300008");
}

// The grid is written by its loads and, in the picked cell, by a pick's detail. A 刷新列表 while a cell
// pick's day waits for its rise reason brings other days: the detail that comes last rewrites no cell of
// the new grid.
TEST_F(ThemeCellPickTest, ALateDetailRewritesNoCellOfAGridLoadedMeanwhile) {
    WriteCache("题材涨停.json", R"({"2024-05-09":{"机器人":[{"gpdm":"600001","gpmc":"甲","lb":"2"}]}})");
    AnswerMood12();  // the refresh's days: 04-24 .. 05-10
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    server_.Handle("GET", kHistory, "a=GetDayBaseFaceListZDEvnArt",
                   [released](const RecordedRequest&, TestConnection& c) {
                       released.wait_for(std::chrono::seconds(10));
                       c.Send(OkAnswer(R"({"List":[{"Date":"2024-05-09","BoomReason":"机器人大会召开"}]})"));
                   });
    bool released_ = false;
    QObject scope;  // ends the connection with the test's frame: the page lives on to the tear-down
    QObject::connect(page_, &MiningPage::LeaderGridFinished, &scope, [&] {
        if (!released_) release.set_value();
        released_ = true;
    });
    // The refresh is pressed while the pick waits for its reason.
    QTimer::singleShot(0, page_,
                       [this] { page_->findChild<KitButton*>(QStringLiteral("按钮_刷新"))->click(); });
    OpenThemeGridCell(3, 2, KitTable::kLeftClick);
    ASSERT_TRUE(released_);
    ASSERT_TRUE(WaitForWorkersToEnd());
    EXPECT_EQ(page_->Grid()->Text(0, 2), "04-25");
    EXPECT_EQ(page_->Grid()->Text(3, 2), "");  // the day's ranking did not come: no theme in the cell
}

// A cell pick of a theme day at the clocks around a trading day, also while the trading date lags the
// grid's newest day (the program started before the feed listed it): only a day still being traded (the
// newest day known, on the clock's own date) is asked live and left unstored; any other day, the newest
// one included once the clock has left it or a later trading day has begun that the grid does not show
// yet, is asked with its date and stored. The auction of the day after a pick goes by the same test.
TEST_F(ThemeCellPickTest, OnlyADayStillBeingTradedIsAskedLiveAndLeftUnstored) {
    WriteCache("题材列表.json", R"({"开盘啦精选":{
        "2024-05-09":[{"tcmc":"机器人","tcdm":"801235"}],
        "2024-05-10":[{"tcmc":"机器人","tcdm":"801235"}],
        "2024-05-13":[{"tcmc":"机器人","tcdm":"801235"}]}})");
    server_.Answer("GET", kLive, "Type=20",
                   OkAnswer(PlateList({{"600009", "今", "机器人", "\"1\"", "\"1\""}})));
    server_.Answer("GET", kLive, "Type=6", OkAnswer(PlateList({})));
    // 05-10 and 05-13 asked with their dates answer as 05-09 does.
    for (const char* day : {"2024-05-10", "2024-05-13"}) {
        server_.Answer("GET", kHistory, std::string("Type=21&Date=") + day,
                       OkAnswer(PlateList({{"600001", "甲", "机器人", "\"1\"", "\"2\"", "龙一"},
                                           {"600002", "乙", "机器人", "\"1\"", "\"1\"", "龙二"},
                                           {"600003", "丙", "机器人", "\"1\"", "\"1\""}})));
        server_.Answer("GET", kHistory, std::string("Type=6&Date=") + day, OkAnswer(PlateList({})));
    }
    std::vector<std::string> withMonday = kDays;
    withMonday.push_back("2024-05-13");
    enum Auction { kNone, kLiveAuction, kDatedAuction };
    const struct {
        const char* what;
        double now;
        const char* tradingDate;
        int column;  // 2: 05-09, 3: 05-10, 4: 05-13 (on the grid only when it lists Monday)
        bool live;
        Auction auction;            // of the day after the picked one
        bool cachedBefore = false;  // the file holds the day from earlier in it
    } cases[] = {
        {"the newest day at 10:00", MakeDateTime(2024, 5, 10, 10, 0), "2024-05-10", 3, true, kNone},
        {"the newest day at 14:00, lagging", MakeDateTime(2024, 5, 10, 14, 0), "2024-05-09", 3, true, kNone},
        {"the newest day at 14:00, lagging, cached", MakeDateTime(2024, 5, 10, 14, 0), "2024-05-09", 3, true,
         kNone, true},
        {"the newest day at 16:00", MakeDateTime(2024, 5, 10, 16, 0), "2024-05-10", 3, true, kNone},
        {"the Saturday after", MakeDateTime(2024, 5, 11, 12, 0), "2024-05-10", 3, false, kNone},
        {"the Saturday after, lagging", MakeDateTime(2024, 5, 11, 10, 0), "2024-05-09", 3, false, kNone},
        {"00:30 after midnight", MakeDateTime(2024, 5, 11, 0, 30), "2024-05-10", 3, false, kNone},
        {"the next trading day at 10:00, not known yet", MakeDateTime(2024, 5, 13, 10, 0), "2024-05-10", 3,
         false, kNone},
        {"the next trading day at 10:00, on the grid", MakeDateTime(2024, 5, 13, 10, 0), "2024-05-10", 4,
         true, kNone},
        {"a past day while lagging", MakeDateTime(2024, 5, 10, 14, 0), "2024-05-09", 2, false, kLiveAuction},
        {"a past day on the Saturday after", MakeDateTime(2024, 5, 11, 12, 0), "2024-05-10", 2, false,
         kDatedAuction},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetTestClock(c.now);
        currentTradingDate.Set(c.tradingDate);
        tradingDaysText.Set("2024-05-09\r\n2024-05-08\r\n");  // as loaded at start-up; the grid's are later
        const std::vector<std::string>& days = c.column == 4 ? withMonday : kDays;
        themeDayList.Set(days);
        const std::string day = days[size_t(c.column - 1)];
        fs::remove(fs::u8path(DataFilePath("题材涨停.json")));
        if (c.cachedBefore)
            WriteCache("题材涨停.json",
                       R"({")" + day + R"(":{"机器人":[{"gpdm":"600008","gpmc":"旧","lb":"1"}]}})");
        page_->Grid()->SetText(1, 3, "机器人");
        page_->Grid()->SetText(3, 2, "机器人");
        page_->Grid()->SetText(1, 4, "机器人");
        server_.ForgetRequests();

        OpenThemeGridCell(c.column == 2 ? 3 : 1, c.column, KitTable::kLeftClick);
        ASSERT_TRUE(WaitForWorkersToEnd());

        // The theme's stocks and pullbacks, in one form.
        EXPECT_EQ(RequestsTo(kLive, "apiv=w29&Type=20&").size(), c.live ? 1u : 0u);
        EXPECT_EQ(RequestsTo(kLive, "apiv=w29&Type=6&").size(), c.live ? 1u : 0u);
        EXPECT_EQ(RequestsTo(kHistory, "Date=" + day + "&apiv=w30&Type=21&").size(), c.live ? 0u : 1u);
        EXPECT_EQ(RequestsTo(kHistory, "Date=" + day + "&apiv=w29&Type=6&").size(), c.live ? 0u : 1u);
        for (const auto& pool : RequestsTo(kPool, "pool_name=limit_up"))
            EXPECT_EQ(pool.query, c.live ? "pool_name=limit_up" : "pool_name=limit_up&date=" + day);
        EXPECT_EQ(Text("标签_股票涨停"),
                  "机器人板块 " + day.substr(5) + "  股票涨停数量:" + (c.live ? "1" : "3") + "只");
        EXPECT_EQ(List("超级列表框_Harvane_涨停列表")->Text(0, 5), c.live ? "600009" : "600001");
        // A day still being traded is never stored; any other is.
        if (!c.cachedBefore) {
            EXPECT_EQ(ReadCache("题材涨停.json").GetCount(JsonPath().Key(day).Key("机器人")), c.live ? 0 : 3);
        }
        // The auction of the day after a 05-09 pick: 05-10, live only while it is being traded.
        EXPECT_EQ(RequestsTo(kLive, "RStart=0925").size(), c.auction == kLiveAuction ? 1u : 0u);
        if (c.column == 2) {
            EXPECT_EQ(RequestsTo(kHistory, "PlateID=801900&Date=2024-05-10&").size(),
                      c.auction == kDatedAuction ? 1u : 0u);
        }
        EXPECT_EQ(currentTradingDate.Get(), c.tradingDate);
    }
}

TEST_F(ThemeDetailTest, NewerPickSupersedesAnOlderOneBuildingOnAWorker) {
    WriteCache("题材涨停.json", R"({"2024-05-08":{"芯片":[{"gpdm":"688001","gpmc":"芯","lb":"1"}]}})");
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    server_.Handle("GET", kHistory, "Type=21&Date=2024-05-09",
                   [released](const RecordedRequest&, TestConnection& c) {
                       released.wait_for(std::chrono::seconds(10));
                       c.Send(OkAnswer(PlateList({{"600001", "甲", "机器人", "\"1\"", "\"2\""}})));
                   });
    const LoadGeneration::Token older = ThemeDetailLoads().Begin();
    std::thread worker([older] { LoadKaiPanLaTheme(2, "机器人", older); });
    ASSERT_TRUE(server_.WaitForRequests(2));  // its reason and its stock list
    // Another theme of another plate, picked meanwhile on the window thread.
    selectedThemeCode.Set("801999");
    pickedTheme.Set({"芯片", "801999", 1});
    selectedThemeRowIndex.store(1);
    QSignalSpy curves(page_, &MiningPage::LeaderChartsDrawn);
    LoadKaiPanLaTheme(1, "芯片");
    release.set_value();
    worker.join();
    ASSERT_TRUE(curves.count() == 1 || curves.wait(5000));  // the new theme's curves, from the cache
    EXPECT_EQ(page_->ThemeNameLabel()->Text(), "芯片");
    EXPECT_EQ(Text("标签_股票涨停"), "芯片板块 05-08  股票涨停数量:1只");
    EXPECT_EQ(List("超级列表框_Harvane_涨停列表")->Text(0, 5), "688001");
    EXPECT_EQ(page_->Grid()->Text(3, 2), "机器人");  // the older pick's cell never changed
    // Built for its own plate and day: stored under its own theme, with its own stocks.
    const JsonReader cache = ReadCache("题材涨停.json");
    EXPECT_EQ(cache.GetText(JsonPath().Key("2024-05-09").Key("机器人").Index(0).Key("gpdm")), "600001");
    EXPECT_TRUE(RequestsTo(kHistory, "PlateID=801999").empty());
}

TEST_F(ThemeDetailTest, ThemeAuctionDayIndexAndCodes) {
    themeDayList.Set({"2024-04-24", "2024-04-25", "2024-04-26", "2024-04-29", "2024-04-30", "2024-05-06",
                      "2024-05-07", "2024-05-08", "2024-05-09", "2024-05-10"});
    PickDayColumn(10);
    selectedMoodDayIndex.store(12);
    LoadThemeAuction({"600001"});
    EXPECT_EQ(selectedMoodDayIndex.load(), 10);
    const auto asked = RequestsTo(kHistory, "PlateID=801900");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].query.substr(asked[0].query.size() - 16), "Date=2024-05-10&");
    EXPECT_EQ(themeAuctionRows.Get().size(), 1u);

    LoadThemeAuction({});  // no stocks: no records even with a full answer
    EXPECT_TRUE(themeAuctionRows.Get().empty());

    themeDayList.Set({"2024-05-09"});
    PickDayColumn(3);
    LoadThemeAuction({"600001"});
    EXPECT_EQ(RequestsTo(kHistory, "PlateID=801900").size(), 2u);  // no day picked: nothing sent
    EXPECT_TRUE(themeAuctionRows.Get().empty());
}

// A grid load since the pick has dropped the picked day: the theme's auction and the next day's auction
// are still of the picked day.
TEST_F(ThemeDetailTest, AuctionsOfAPickedDayTheGridNoLongerShows) {
    PickDayColumn(1);                                // 05-08
    themeDayList.Set({"2024-05-09", "2024-05-10"});  // reloaded: 05-08 gone, the columns shifted
    LoadThemeAuction({"600001"});
    ASSERT_EQ(RequestsTo(kHistory, "PlateID=801900").size(), 1u);
    EXPECT_NE(RequestsTo(kHistory, "PlateID=801900")[0].query.find("Date=2024-05-08&"), std::string::npos);
    LoadPlateAuction();
    ASSERT_EQ(RequestsTo(kHistory, "PlateID=801900").size(), 2u);
    EXPECT_NE(RequestsTo(kHistory, "PlateID=801900")[1].query.find("Date=2024-05-09&"), std::string::npos);
    EXPECT_EQ(plateAuctionText.Get().day, "2024-05-08");
}

// The mood chart's end stepped back to 05-09 makes it the trading date, but 05-10 is known: the auction
// of 05-09, the day after a 05-08 pick, is asked dated, never today's live one.
TEST_F(ThemeDetailTest, PlateAuctionOfADayTheChartWasSteppedBackToIsAskedDated) {
    SetTestClock(MakeDateTime(2024, 5, 10, 11, 0));
    currentTradingDate.Set("2024-05-09");
    server_.Answer("GET", kLive, "PlateID=801900", OkAnswer(PlateList({{"600009", "今", "x", "\"9.9\""}})));
    PickDayColumn(1);
    LoadPlateAuction();
    EXPECT_TRUE(RequestsTo(kLive, "PlateID=801900").empty());
    ASSERT_EQ(RequestsTo(kHistory, "PlateID=801900").size(), 1u);
    EXPECT_NE(RequestsTo(kHistory, "PlateID=801900")[0].query.find("Date=2024-05-09&"), std::string::npos);
    EXPECT_NE(plateAuctionText.Get().text.find("600002"), std::string::npos);
    EXPECT_EQ(plateAuctionText.Get().text.find("600009"), std::string::npos);
}

TEST_F(ThemeDetailTest, PlateAuctionKeepsEmptiesOrReplacesTheAnswer) {
    plateAuctionText.Set({"2024-05-07", "previous"});
    themeDayList.Set(GridDays());
    PickDayColumn(10);  // 05-10, the grid's tenth day
    LoadPlateAuction();
    EXPECT_EQ(plateAuctionText.Get().text, "previous");
    EXPECT_EQ(plateAuctionText.Get().day, "2024-05-07");  // still the day it was asked for
    themeDayList.Set(kDays);
    PickDayColumn(1);  // 05-08: the next trading day 05-09, history form
    LoadPlateAuction();
    EXPECT_NE(plateAuctionText.Get().text.find("600002"), std::string::npos);
    EXPECT_EQ(plateAuctionText.Get().day, "2024-05-08");  // the clicked day
    EXPECT_EQ(RequestsTo(kHistory, "PlateID=801900").back().query.find("Date=2024-05-09&"),
              RequestsTo(kHistory, "PlateID=801900").back().query.size() - 16);
    // A failed request, an error page's body included, leaves no answer, of the clicked day.
    for (const char* errorBody : {"", "{\"list\":[[\"600002\"]]}"}) {
        server_.Answer("GET", kHistory, "PlateID=801900", CannedAnswer{500, "", {}, errorBody});
        plateAuctionText.Set({"2024-05-07", "previous"});
        LoadPlateAuction();
        EXPECT_EQ(plateAuctionText.Get().text, "") << errorBody;
        EXPECT_EQ(plateAuctionText.Get().day, "2024-05-08") << errorBody;
    }
}

}  // namespace
