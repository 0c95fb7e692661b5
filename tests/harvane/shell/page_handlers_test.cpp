#include "harvane/shell/page_handlers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <thread>

#include "common/clock.h"
#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/threads.h"
#include "harvane/boards/daily_review_page.h"
#include "harvane/exports/export_block_window.h"
#include "harvane/mining/leader_charts.h"
#include "harvane/mining/leader_grid.h"
#include "harvane/mining/mining_page.h"
#include "harvane/mining/new_highs.h"
#include "harvane/mining/plate_list_answers.h"
#include "harvane/mining/theme_selection.h"
#include "harvane/sectors/sector_state.h"
#include "harvane/sectors/sector_window.h"
#include "harvane/sentiment/ladder_auction.h"
#include "harvane/shell/export_window_reads.h"
#include "harvane/shell/main_window.h"
#include "harvane/shell/navigation.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"
#include "support/chart_reads.h"
#include "support/ended_workers.h"
#include "support/fixtures.h"
#include "support/harvane_test.h"
#include "support/held_answer.h"

namespace {

QString VisibleTipText() {
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// A main window (not started) over a fresh program folder; message boxes are recorded.
class PageHandlersTest : public HarvaneTest {
  protected:
    void SetUp() override {
        HarvaneTest::SetUp();
        window_ = std::make_unique<MainWindow>();
        window_->resize(1400, 860);
        themeLimitUpListObject.Bind(Get<SuperList>("超级列表框_Harvane_涨停列表"));
    }
    void TearDown() override {
        window_.reset();
        HarvaneTest::TearDown();
    }
    template <class T>
    T* Get(const char* name) const {
        return window_->Control<T>(name);
    }
    // The codes (column 5) of the theme limit-up list once the queued fill has been written.
    std::vector<std::string> ThemeListCodes() {
        QApplication::processEvents();
        auto* list = Get<SuperList>("超级列表框_Harvane_涨停列表");
        std::vector<std::string> codes;
        for (int r = 0; r < list->RowCount(); ++r) codes.push_back(list->Text(r, 5));
        return codes;
    }
    // themeStockGroups with one XuanGuBao record per code in each member.
    static void SetGroups(const std::vector<std::vector<std::string>>& codes) {
        TextRecord<6> groups;
        for (size_t m = 0; m < codes.size() && m < groups.size(); ++m)
            for (const std::string& code : codes[m])
                groups[m].push_back("机器人@" + code + "$2|名称|1715306400");
        themeStockGroups.Set(groups);
    }
    static TextList TenDays() {
        TextList days;
        for (int d = 1; d <= 10; ++d)
            days.push_back("2024-05-" + std::string(d < 10 ? "0" : "") + std::to_string(d));
        return days;
    }

    std::unique_ptr<MainWindow> window_;
};

// ---- daily limit-up list -----------------------------------------------------------------------------

TEST_F(PageHandlersTest, HeaderClicksSortAlternatelyAcrossTheThreeColumns) {
    auto* list = Get<SuperList>("超级列表框_涨停");
    const auto row = [](const char* code, const char* boards, const char* first) {
        std::vector<std::string> cells(15);
        cells[1] = code;
        cells[5] = boards;
        cells[7] = first;
        cells[14] = std::string("解读") + code;
        return cells;
    };
    list->AddRow(row("A", "2", "300"));
    list->AddRow(row("B", "10", "100"));
    list->AddRow(row("C", "3", "200"));
    const auto order = [list] {
        std::string codes;
        for (int r = 0; r < list->RowCount(); ++r) codes += list->Text(r, 1);
        return codes;
    };
    emit list->HeaderClicked(5);  // first sort: largest first
    EXPECT_EQ(order(), "BCA");
    EXPECT_EQ(dailyListSortOrder.load(), 1);
    emit list->HeaderClicked(7);  // the next one, on another column: smallest first
    EXPECT_EQ(order(), "BCA");
    emit list->HeaderClicked(8);  // the shown first time sorts by its raw column 7, largest first
    EXPECT_EQ(order(), "ACB");
    EXPECT_EQ(dailyListSortOrder.load(), 1);
    emit list->HeaderClicked(6);  // not sortable: nothing moves, the order stays
    EXPECT_EQ(order(), "ACB");
    EXPECT_EQ(dailyListSortOrder.load(), 1);

    // Choosing a row shows its column 14.
    list->SetCurrentRow(2);
    EXPECT_EQ(Get<QPlainTextEdit>("编辑框_涨停原因")->toPlainText(), QStringLiteral("解读B"));
}

TEST(DailyListSortColumn, SortableHeaders) {
    const std::pair<int, int> cases[] = {{5, 5}, {7, 7}, {8, 7}, {9, 9}, {10, 9}, {0, -1}, {6, -1}, {14, -1}};
    for (auto [header, column] : cases) EXPECT_EQ(DailyListSortColumn(header), column) << header;
}

// ---- mining page -------------------------------------------------------------------------------------

TEST_F(PageHandlersTest, AuctionTabRefusesWithoutThemeOrOnTheCurrentDay) {
    auto* compare = Get<KitTabs>("选择夹_对比");
    auto* boards = Get<KitTabs>("选择夹EX2");
    themeDayList.Set(TenDays());
    currentTradingDate.Set("2024-05-10");
    SetGroups({{}, {}, {"300750"}, {}, {}, {"600519", "300750"}});

    compare->SetCurrent(1);  // no theme shown yet
    EXPECT_EQ(messages_, std::vector<std::string>{"请先选中要查看集合竞价的题材"});
    compare->SetCurrent(0);
    FillThemeLimitUpList({"机器人@000001$1|名称|1715306400"}, 0);
    EXPECT_EQ(ThemeListCodes(), std::vector<std::string>{"000001"});

    // A pick of day column `column` as the page records it: the column and its date.
    const auto pick = [](int column) {
        const TextList days = themeDayList.Get();
        selectedMoodDayIndex.store(column);
        pickedTheme.Update([&](PickedTheme& picked) {
            picked.dayIndex = column;
            picked.day = column >= 1 && column <= int(days.size()) ? days[size_t(column - 1)] : std::string();
        });
    };
    messages_.clear();
    pick(10);
    compare->SetCurrent(1);
    EXPECT_EQ(messages_, std::vector<std::string>{"不能查看当天的集合竞价，请重新选择"});
    compare->SetCurrent(0);
    pick(11);  // past the days the grid has: no day
    compare->SetCurrent(1);
    EXPECT_EQ(messages_.back(), "请先选中要查看集合竞价的题材");
    compare->SetCurrent(0);

    messages_.clear();
    boards->SetCurrent(3);
    pick(9);
    compare->SetCurrent(1);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(boards->Current(), 0);
    EXPECT_EQ(ThemeListCodes(), (std::vector<std::string>{"600519", "300750"}));
}

// The auction tab over the theme days 05-07 .. 05-10 of one theme (机器人, one stock 甲 600001 a day, on
// the 选股宝 source), with the next day's auctions answered per day by the test.
class AuctionTabTest : public PageHandlersTest {
  protected:
    static constexpr const char* kHistory = "/apphis.longhuvip.com/w1/api/index.php";
    static constexpr const char* kLive = "/apphwhq.longhuvip.com/w1/api/index.php";
    void TearDown() override {
        PageHandlersTest::TearDown();
        ClearTestClock();
    }
    // The grid's days are 05-01 .. 05-10; `tradingDate` is the newest trading day (05-10 itself, or a
    // later day that the grid does not show yet). The clock stands on 05-10 during its session: 05-10 is
    // still being traded (its auction asked live) when it is the newest trading day known.
    void SetUpThemeDays(const std::string& tradingDate) {
        SetTestClock(MakeDateTime(2024, 5, 10, 14, 0));
        const TextList days = TenDays();
        themeDayList.Set(days);
        currentTradingDate.Set(tradingDate);
        std::string trading = tradingDate == days.back() ? std::string() : tradingDate + "\r\n";
        for (auto d = days.rbegin(); d != days.rend(); ++d) trading += *d + "\r\n";
        tradingDaysText.Set(trading);
        page_ = MiningPage::Current();
        ASSERT_NE(page_, nullptr);
        ASSERT_EQ(page_->SourceTabs()->Current(), 0);  // 选股宝: the theme's stocks from its cache
        LeaderGridModel grid = LayOutLeaderGrid(days);
        for (int column = 6; column <= 10; ++column) WriteThemeColumn(grid, column, {"机器人[1]"});
        page_->ApplyLeaderGrid(grid);
        // 05-06 is not in the cache: a pick of it has no stocks.
        std::string stocks = R"({"选股宝":{)";
        for (int d = 7; d <= 10; ++d)
            stocks +=
                std::string(d > 7 ? "," : "") + "\"" + days[size_t(d - 1)] +
                R"(":{"机器人":[{"gpdm":"600001.SS","gpmc":"甲","zt":"2","zhzt":"1715218300","gptc":"减速器"}]})";
        ASSERT_TRUE(WriteDataFile(DataFilePath("选股宝涨停.json"), stocks + "}}"));
        ASSERT_TRUE(
            WriteDataFile(DataFilePath("题材信息.json"), R"({"机器人":{"2024-05-07":"1|1","2024-05-08":"1|1",
            "2024-05-09":"1|1","2024-05-10":"1|1"}})"));
    }
    // An auction answer in which 甲 opened `change` percent.
    static std::string Answer(const char* change) {
        return std::string(R"({"list":[["600001","甲","","","","",")") + change +
               R"(","123456789","1.2","","4000000000"]]})";
    }
    // Holds the answer of `query` back until the returned promise is set.
    std::promise<void> HoldAnswer(const std::string& path, const std::string& query, std::string body) {
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        server_.Handle("GET", path, query, [released, body](const RecordedRequest&, TestConnection& c) {
            released.wait_for(std::chrono::seconds(10));
            c.Send(OkAnswer(body));
        });
        return release;
    }
    // A pick of the theme day in grid column `column`; the pick turns the auction tab to 0.
    void Click(int column) {
        QSignalSpy shown(page_, &MiningPage::ThemeDetailShown);
        OpenThemeGridCell(1, column, KitTable::kLeftClick);
        ASSERT_TRUE(shown.count() >= 1 || shown.wait(5000));
        QApplication::processEvents();
        ASSERT_EQ(Compare()->Current(), 0);
    }
    // A pick of the day of point `point` (0-based) on the count chart.
    void PickPoint(int point) {
        QSignalSpy shown(page_, &MiningPage::ThemeDetailShown);
        emit Get<CurveChart>("曲线图_涨停数量")->PointClicked(0, point);
        ASSERT_TRUE(shown.count() >= 1 || shown.wait(5000));
        QApplication::processEvents();
    }
    static bool WaitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 1000 && !done(); ++i) {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    // The auction rows kept for the theme on `day`.
    static std::string Kept(const char* day) {
        JsonReader cache;
        LoadJsonDataFile(DataFilePath("题材涨停.json"), cache);
        return cache.GetJsonText(JsonPath().Key(day).Key("集合竞价").Key("机器人"));
    }
    // Runs until no worker runs, also none that the last ones' answers start (an auction answer coming to
    // the open tab starts the list's build).
    static bool Settle() {
        for (int i = 0; i < 5; ++i)
            if (WaitForWorkersToEnd()) return true;
        return false;
    }
    KitTabs* Compare() const { return Get<KitTabs>("选择夹_对比"); }
    SuperList* List() const { return Get<SuperList>("超级列表框_竞价"); }
    std::string Caption() const { return Get<KitLabel>("标签_竞价")->Text(); }

    MiningPage* page_ = nullptr;
};

// The auction list under the 对比 tab shows the next day's auction of the clicked day only. Opened while
// that answer is on its way, or on the tenth day (which asks none), it shows and keeps nothing of the day
// clicked before; the answer shows in the open list when it comes; a failed one is said.
TEST_F(AuctionTabTest, ShowsOnlyTheAnswerOfTheClickedDay) {
    SetUpThemeDays("2024-05-13");
    server_.Answer("GET", kHistory, "Date=2024-05-10", OkAnswer(Answer("1.1")));
    std::promise<void> release = HoldAnswer(kHistory, "Date=2024-05-09", Answer("2.2"));
    server_.Answer("GET", kHistory, "Date=2024-05-08", CannedAnswer{502, "", {}, "busy"});

    // 05-09: the auction of 05-10 comes and is listed.
    Click(9);
    ASSERT_TRUE(WaitFor([] { return plateAuctionText.Get().day == "2024-05-09"; }));
    Compare()->SetCurrent(1);
    ASSERT_TRUE(WaitFor([&] { return List()->RowCount() == 1; }));
    EXPECT_EQ(List()->Text(0, 2), "1.1");

    // 05-08: its auction (of 05-09) is held back. The list opened meanwhile shows none of 05-10's rows
    // under 05-09 and keeps nothing under 05-08; the answer shows when it comes.
    Click(8);
    Compare()->SetCurrent(1);
    EXPECT_EQ(Caption(), "机器人板块  05-09 股票集合竞价情况");
    EXPECT_EQ(List()->RowCount(), 0);
    EXPECT_EQ(EmptyViewNote(List()), "");
    EXPECT_EQ(Kept("2024-05-08"), "");
    release.set_value();
    ASSERT_TRUE(WaitFor([&] { return List()->RowCount() == 1; }));
    EXPECT_EQ(List()->Text(0, 2), "2.2");
    ASSERT_TRUE(WaitForWorkersToEnd());
    EXPECT_NE(Kept("2024-05-08").find("\"2.2\""), std::string::npos);

    // 05-10, the tenth day, asks no auction: 05-09's answer is not shown or kept under it.
    Click(10);
    Compare()->SetCurrent(1);
    QApplication::processEvents();
    EXPECT_EQ(List()->RowCount(), 0);
    EXPECT_EQ(Kept("2024-05-10"), "");

    // 05-07: its auction fails; the open list says so with the day.
    Click(7);
    Compare()->SetCurrent(1);
    ASSERT_TRUE(WaitFor([&] { return EmptyViewNote(List()) == "数据获取失败 05-08"; }));
    EXPECT_EQ(List()->RowCount(), 0);
    EXPECT_EQ(Kept("2024-05-07"), "");
}

// A pick the auction tab refuses (the current trading day, or a day whose stocks of the theme could not be
// had, which the box names) leaves the tab empty behind and after the box: no row or caption of the pick
// before stands beside this pick's day.
TEST_F(AuctionTabTest, ARefusedTabShowsNoRowsOfAnotherPick) {
    SetUpThemeDays("2024-05-10");
    server_.Answer("GET", kLive, OkAnswer(Answer("1.1")));  // 05-10's auction, live
    const struct {
        int column;
        const char* message;
    } cases[] = {
        {10, "不能查看当天的集合竞价，请重新选择"},
        {6, "机器人 的股票获取失败，请稍后再试"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        Click(9);
        Compare()->SetCurrent(1);
        ASSERT_TRUE(WaitFor([&] { return List()->RowCount() == 1; }));
        ASSERT_TRUE(Settle());
        messages_.clear();

        Click(c.column);
        Compare()->SetCurrent(1);
        EXPECT_EQ(messages_, std::vector<std::string>{c.message});
        EXPECT_EQ(List()->RowCount(), 0);
        EXPECT_EQ(Caption(), "");
        ASSERT_TRUE(Settle());
        EXPECT_EQ(List()->RowCount(), 0);
        Compare()->SetCurrent(0);
    }
}

// The trading date and the start-up's trading days lag the grid's newest day, 05-10 (the program started
// before the feed listed it, and this source's grid does not move the date): a pick of 05-09 shows 05-10's
// auction, the newest day known on its own date and so asked live; a pick of 05-10, which has no next
// day's auction yet, is refused.
TEST_F(AuctionTabTest, TheNewestGridDayIsRefusedWhileTheTradingDateLagsIt) {
    SetUpThemeDays("2024-05-10");
    currentTradingDate.Set("2024-05-09");
    const std::string trading = tradingDaysText.Get();
    tradingDaysText.Set(trading.substr(trading.find('\n') + 1));  // up to 05-09
    server_.Answer("GET", kLive, OkAnswer(Answer("1.1")));

    Click(9);
    Compare()->SetCurrent(1);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(Caption(), "机器人板块  05-10 股票集合竞价情况");
    ASSERT_TRUE(WaitFor([&] { return List()->RowCount() == 1; }));
    EXPECT_EQ(List()->Text(0, 2), "1.1");
    ASSERT_TRUE(Settle());
    Compare()->SetCurrent(0);

    Click(10);
    Compare()->SetCurrent(1);
    EXPECT_EQ(messages_, std::vector<std::string>{"不能查看当天的集合竞价，请重新选择"});
    EXPECT_EQ(List()->RowCount(), 0);
}

// A day picked on the count chart is a pick as a cell's: the auction tab turns to 0 and the picked day's
// next-day auction is asked; the list opened then shows it when it comes, or says that it failed. The
// days picked have no auction rows kept. The cell pick's auction, coming after the chart's, changes nothing.
TEST_F(AuctionTabTest, AChartPointAsksTheAuctionOfItsDay) {
    SetUpThemeDays("2024-05-13");
    std::promise<void> late = HoldAnswer(kHistory, "Date=2024-05-10", Answer("1.1"));
    server_.Answer("GET", kHistory, "Date=2024-05-09", OkAnswer(Answer("2.2")));
    server_.Answer("GET", kHistory, "Date=2024-05-08", CannedAnswer{502, "", {}, "busy"});
    Click(9);
    Compare()->SetCurrent(1);  // waits for 05-10's auction
    ASSERT_EQ(List()->RowCount(), 0);

    // 05-08, picked with the tab open: the tab turns to 0; opened again, it shows 05-09's auction.
    PickPoint(7);
    EXPECT_EQ(Compare()->Current(), 0);
    EXPECT_EQ(Get<KitLabel>("标签_股票涨停")->Text(), "机器人板块 05-08  股票涨停数量:1只");
    Compare()->SetCurrent(1);
    EXPECT_EQ(Caption(), "机器人板块  05-09 股票集合竞价情况");
    ASSERT_TRUE(WaitFor([&] { return List()->RowCount() == 1; }));
    EXPECT_EQ(List()->Text(0, 2), "2.2");
    late.set_value();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(List()->Text(0, 2), "2.2");
    EXPECT_EQ(Kept("2024-05-09"), "");

    // 05-07: its auction (of 05-08) fails, and the list says so.
    PickPoint(6);
    EXPECT_EQ(Compare()->Current(), 0);
    Compare()->SetCurrent(1);
    ASSERT_TRUE(WaitFor([&] { return EmptyViewNote(List()) == "数据获取失败 05-08"; }));
    EXPECT_EQ(List()->RowCount(), 0);
    EXPECT_EQ(Kept("2024-05-07"), "");
}

// On 百日新高 a point of the count curve (新高数量) changes no list: it picks nothing. After the 05-10 机器人
// cell and the 05-07 point the list, its day and the theme buttons stay those of the cell, and
// 昨日涨停竞价表现 refuses the current day as it did before the point, never showing 05-08's auction beside
// 05-10's list.
TEST_F(AuctionTabTest, ANewHighsChartPointPicksNothing) {
    SetUpThemeDays("2024-05-10");
    server_.Answer("GET", kHistory, OkAnswer(Answer("2.2")));  // any day's auction, were one asked
    JsonReader highs;
    StoreNewHighsDay(highs, "2024-05-10",
                     {{"机器人", 1, {R"({"gpdm":"600001","gpmc":"甲","lb":"5.21","gptc":"减速器"})"}}});
    ASSERT_TRUE(WriteDataFile(DataFilePath("百日新高.json"), highs.ToJsonText()));
    {
        const QSignalBlocker quiet(page_->SourceTabs());  // the grid stays as it is
        page_->SourceTabs()->SetCurrent(kNewHighsSource);
    }
    emit page_->Grid()->CellEvent(1, 10, KitTable::kLeftClick);
    ASSERT_EQ(Get<SuperList>("超级列表框_Harvane_涨停列表")->RowCount(), 1);
    auto* buttons = page_->ThemeButtons();
    std::vector<std::string> captions;
    for (int b = 0; b < buttons->ButtonCount(); ++b) captions.push_back(buttons->Caption(b));
    const std::string caption = Get<KitLabel>("标签_股票涨停")->Text();
    ASSERT_EQ(caption, "机器人板块 05-10  股票新高数量:1只");

    emit Get<CurveChart>("曲线图_涨停数量")->PointClicked(0, 6);  // 05-07
    QApplication::processEvents();
    EXPECT_EQ(pickedTheme.Get().day, "2024-05-10");
    EXPECT_EQ(selectedMoodDayIndex.load(), 10);
    EXPECT_EQ(Get<KitLabel>("标签_股票涨停")->Text(), caption);
    for (int b = 0; b < buttons->ButtonCount(); ++b) EXPECT_EQ(buttons->Caption(b), captions[size_t(b)]) << b;
    EXPECT_EQ(page_->ThemeButtonsDay(), "2024-05-10");

    Compare()->SetCurrent(1);
    EXPECT_EQ(messages_, std::vector<std::string>{"不能查看当天的集合竞价，请重新选择"});
    EXPECT_EQ(Caption(), "");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(List()->RowCount(), 0);
}

// The theme buttons are written by a grid load at its end and by a pick. A day picked (a cell, a point of
// the count chart) while the load of 刷新列表 still asks for its last day keeps the buttons of its own day
// when that load ends; the next load without a pick writes its own.
// Whatever the user does while a refresh's grid load still asks its newest day (a cell, a point of the
// count chart, a theme button, the source tab), the load landing last leaves the trigger's views as the
// trigger made them: the theme buttons' captions, 标签_题材名, the theme's caption and list.
TEST_F(PageHandlersTest, APickDuringAGridLoadKeepsItsThemeButtons) {
    SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));
    const std::vector<std::string> days = {"2024-04-24", "2024-04-25", "2024-04-26", "2024-04-29",
                                           "2024-04-30", "2024-05-06", "2024-05-07", "2024-05-08",
                                           "2024-05-09", "2024-05-10"};
    std::string feed = R"({"data":{"infoList":[)";
    for (auto d = days.rbegin(); d != days.rend(); ++d)
        feed += (d == days.rbegin() ? "[\"" : ",[\"") + *d + "\",0]";
    server_.Answer("GET", "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood", OkAnswer(feed + "]}}"));
    // Every day but the last in the cache, with two themes.
    std::string cache = R"({"选股宝题材":{)";
    for (size_t d = 0; d + 1 < days.size(); ++d)
        cache +=
            std::string(d ? "," : "") + "\"" + days[d] + R"(":[{"tcmc":"机器人[1]"},{"tcmc":"芯片[2]"}])";
    ASSERT_TRUE(WriteDataFile(DataFilePath("选股宝涨停.json"), cache + "}}"));
    auto* grid = Get<KitTable>("高级表格EX1");
    auto* buttons = Get<KitToolBar>("工具条EX3");
    auto* themeName = Get<KitLabel>("标签_题材名");
    auto* caption = Get<KitLabel>("标签_股票涨停");
    MiningPage* page = window_->findChild<MiningPage*>();
    QSignalSpy finished(page, &MiningPage::LeaderGridFinished);
    const struct {
        const char* what;
        std::function<void()> trigger;
        const char* theme;  // 标签_题材名 after the trigger (a refresh empties it; a chart point keeps that)
        bool gridLands;  // the held load is still the page's (else the trigger ended it)
    } cases[] = {
        {"cell", [grid] { emit grid->CellEvent(1, 9, KitTable::kLeftClick); }, "机器人", true},
        {"chart point", [this] { emit Get<CurveChart>("曲线图_涨停数量")->PointClicked(0, 8); }, "", true},
        {"theme button", [buttons] { emit buttons->ButtonClicked(1); }, "芯片", true},
        {"source tab", [this] { Get<KitTabs>("选择夹_题材切换")->SetCurrent(kMoneyFlowSource); }, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeldAnswer held;
        server_.Handle("GET", "/flash-api.xuangubao.cn/api/pool/detail",
                       held.Handler(CannedAnswer{404, "", {}, "none"}));
        finished.clear();
        Get<KitButton>("按钮_刷新")->click();
        for (int i = 0; i < 2000 && !(grid->ColumnCount() > 9 && grid->Text(2, 9) == "芯片[2]"); ++i) {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(grid->Text(2, 9), "芯片[2]");
        c.trigger();
        QApplication::processEvents();
        EXPECT_EQ(themeName->Text(), c.theme);
        const std::vector<std::string> captions = {buttons->Caption(0), buttons->Caption(1)};
        if (c.gridLands) {
            EXPECT_EQ(captions, (std::vector<std::string>{"机器人", "芯片"}));
        }
        const std::string themeCaption = caption->Text();
        const std::vector<std::string> codes = ThemeListCodes();
        held.Release();
        if (c.gridLands) {
            ASSERT_TRUE(!finished.isEmpty() || finished.wait(5000));
        }
        ASSERT_TRUE(WaitForWorkersToEnd());
        QApplication::processEvents();
        EXPECT_EQ((std::vector<std::string>{buttons->Caption(0), buttons->Caption(1)}), captions);
        EXPECT_EQ(themeName->Text(), c.theme);
        EXPECT_EQ(caption->Text(), themeCaption);
        EXPECT_EQ(ThemeListCodes(), codes);
        if (!c.gridLands) {
            EXPECT_EQ(grid->ColumnCount(), 0);
        }
    }

    // Refreshed again on its source, untouched: the last day has no theme, and its empty cells are
    // carried over.
    Get<KitTabs>("选择夹_题材切换")->SetCurrent(kXuanGuBaoSource);
    ASSERT_TRUE(WaitForWorkersToEnd());
    finished.clear();
    Get<KitButton>("按钮_刷新")->click();
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(5000));
    ASSERT_TRUE(WaitForWorkersToEnd());
    EXPECT_EQ(buttons->Caption(0), "");
}

// A pick made while a refresh's grid load still fetches its newest day marks its theme's cells; when the
// day's new answer lands and moves the themes in that column (机器人 from row 1 to row 2), the marks are
// the picked theme's over the new cells, never the places its cells stood on before.
TEST_F(PageHandlersTest, APickDuringAGridLoadStaysMarkedOnItsThemesCells) {
    SetTestClock(MakeDateTime(2024, 5, 10, 10, 0));  // 05-10 in progress: its cached column is asked again
    const TextList days = TenDays();
    std::string feed = R"({"data":{"infoList":[)";
    for (auto d = days.rbegin(); d != days.rend(); ++d)
        feed += (d == days.rbegin() ? "[\"" : ",[\"") + *d + "\",0]";
    server_.Answer("GET", "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood", OkAnswer(feed + "]}}"));
    std::string cache = R"({"选股宝题材":{)";
    for (size_t d = 0; d < days.size(); ++d)
        cache +=
            std::string(d ? "," : "") + "\"" + days[d] + R"(":[{"tcmc":"机器人[1]"},{"tcmc":"芯片[2]"}])";
    ASSERT_TRUE(WriteDataFile(DataFilePath("选股宝涨停.json"), cache + "}}"));
    // 05-10 asked again: three 芯片 stocks and two 机器人 ones.
    server_.Answer("GET", "/flash-api.xuangubao.cn/api/surge_stock/plates",
                   OkAnswer(R"({"code":20000,"data":{"items":[{"name":"机器人"},{"name":"芯片"}]}})"));
    std::string pool = R"({"code":20000,"message":"OK","data":[)";
    const char* plates[] = {"芯片", "芯片", "芯片", "机器人", "机器人"};
    for (int i = 0; i < 5; ++i)
        pool += std::string(i ? "," : "") + R"({"symbol":"60000)" + std::to_string(i + 1) +
                R"(.SS","stock_chi_name":"股)" + std::to_string(i) +
                R"(","first_limit_up":1715304303,"last_limit_up":1715304303,"limit_up_days":1,)" +
                R"("surge_reason":{"stock_reason":"r","related_plates":[{"plate_name":")" + plates[i] +
                R"("}]}})";
    HeldAnswer held;
    server_.Handle("GET", "/flash-api.xuangubao.cn/api/pool/detail", held.Handler(OkAnswer(pool + "]}")));
    auto* grid = Get<KitTable>("高级表格EX1");
    MiningPage* page = window_->findChild<MiningPage*>();
    QSignalSpy finished(page, &MiningPage::LeaderGridFinished);

    Get<KitButton>("按钮_刷新")->click();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return grid->ColumnCount() > 10 && grid->Text(1, 10) == "机器人[1]"; }, 10000));
    emit grid->CellEvent(1, 10, KitTable::kLeftClick);  // 机器人, its cells marked
    ASSERT_TRUE(grid->CellColor(1, 10) == kMarkedCellColor);
    held.Release();
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(10000));
    ASSERT_TRUE(WaitForWorkersToEnd());
    QApplication::processEvents();
    ASSERT_EQ(grid->Text(1, 10), "芯片[3]");
    ASSERT_EQ(grid->Text(2, 10), "机器人[2]");
    for (int row = 1; row <= kLeaderGridThemes; ++row)
        for (int column = 1; column <= kLeaderGridDays; ++column)
            EXPECT_EQ(grid->CellColor(row, column) == kMarkedCellColor,
                      ThemeNameOfCell(grid->Text(row, column)) == "机器人")
                << row << "," << column << " " << grid->Text(row, column);
}

TEST_F(PageHandlersTest, BoardCountTabsShowTheirMember) {
    auto* boards = Get<KitTabs>("选择夹EX2");
    SetGroups({{"000001"}, {"000002"}, {"000003"}, {"000004"}, {"000005"}, {"000001", "000005"}});
    const std::pair<int, std::vector<std::string>> cases[] = {
        {3, {"000003"}}, {0, {"000001", "000005"}}, {5, {"000005"}}, {1, {"000001"}}};
    for (const auto& [tab, codes] : cases) {
        boards->SetCurrent(tab);
        EXPECT_EQ(ThemeListCodes(), codes) << tab;
    }
    // An empty member 5: the list stays as it is.
    SetGroups({{"000009"}, {}, {}, {}, {}, {}});
    boards->SetCurrent(0);
    EXPECT_EQ(ThemeListCodes(), std::vector<std::string>{"000001"});
}

TEST(SharedThemeCaptions, ThemesThatTheDayBeforeAlsoHad) {
    // Rows 1-10 of columns 0 (row numbers), 1 and 2; row 0 is the header row.
    std::vector<std::vector<std::string>> cells(11, std::vector<std::string>(3));
    for (int r = 1; r <= 10; ++r) cells[size_t(r)][0] = std::to_string(r);
    const char* day1[] = {"机器人", "芯片[3]", "光伏"};
    const char* day2[] = {"芯片[5]", "光伏", "机器人[2]"};
    for (int r = 0; r < 3; ++r) {
        cells[size_t(r + 1)][1] = day1[r];
        cells[size_t(r + 1)][2] = day2[r];
    }
    // Day 2 against day 1: seven empty rows also match seven empty rows each.
    std::vector<std::string> expected = {"芯片", "机器人"};
    // "光伏" of day 2 has no count and is compared whole: it matches "光伏" of day 1.
    expected.insert(expected.begin() + 1, "光伏");
    expected.resize(3 + 49);
    EXPECT_EQ(SharedThemeCaptions(cells, 1), expected);
    // Point 0 compares day 1 with the row numbers: only empty cells could match, and there are none.
    EXPECT_TRUE(SharedThemeCaptions(cells, 0).empty());
    // A grid without cells: everything is empty and equal.
    EXPECT_EQ(SharedThemeCaptions({}, 3).size(), 100u);
}

TEST_F(PageHandlersTest, ChartPointFillsTheThemeBarAndSelectsTheDay) {
    auto* grid = Get<KitTable>("高级表格EX1");
    grid->SetSize(11, 3);
    for (int r = 1; r <= 10; ++r) grid->SetText(r, 0, std::to_string(r));
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 2; ++c)
            grid->SetText(r, c, std::string("题材") + char('A' + r) + "[" + std::to_string(c) + "]");
    auto* bar = Get<KitToolBar>("工具条EX3");
    for (int b = 0; b < bar->ButtonCount(); ++b) bar->SetCaption(b, "旧");
    auto* boards = Get<KitTabs>("选择夹EX2");
    boards->SetCurrent(2);
    // The board tab refilled the theme list from the start values of themeStockGroups: empty it again.
    Get<SuperList>("超级列表框_Harvane_涨停列表")->DeleteAllRows();
    boardCountTabObject.Bind(boards);
    Get<KitTabs>("选择夹_题材切换")->SetCurrent(0);
    Get<KitLabel>("标签_题材名")->SetText("机器人");
    // The XuanGuBao cache holds day 2 without the theme's stocks, and lacks day 3.
    themeDayList.Set(TenDays());
    ASSERT_TRUE(WriteDataFile(DataFilePath("选股宝涨停.json"), R"({"选股宝":{"2024-05-02":{"zdxz":"真"}}})"));

    emit Get<CurveChart>("曲线图_涨停数量")->PointClicked(0, 1);
    EXPECT_EQ(boards->Current(), 0);
    EXPECT_EQ(themeOpenedOutsideGrid.load(), 1);
    EXPECT_EQ(selectedMoodDayIndex.load(), 2);
    ASSERT_GE(bar->ButtonCount(), 4);
    EXPECT_EQ(bar->Caption(0), "题材B");
    EXPECT_EQ(bar->Caption(1), "题材C");
    EXPECT_EQ(bar->Caption(2), "题材D");
    EXPECT_EQ(bar->Caption(3), "");  // the empty rows match each other
    // The theme list is empty: the count labels read 0.
    for (int element = 6; element <= 11; ++element) {
        EXPECT_EQ(boards->ElementText(element), "0") << element;
        EXPECT_EQ(boards->ElementColor(element), 0xFF0000FFu) << element;
    }
    // A day whose stocks could not be had has no count: its list says so, the labels read no 0.
    emit Get<CurveChart>("曲线图_涨停数量")->PointClicked(0, 2);
    EXPECT_EQ(EmptyViewNote(Get<SuperList>("超级列表框_Harvane_涨停列表")), "数据获取失败 05-03");
    for (int element = 6; element <= 11; ++element) EXPECT_EQ(boards->ElementText(element), "") << element;

    // Point 0 compares day 1 with the row numbers: nothing matches, and no button stays captioned for
    // another day.
    for (int b = 0; b < bar->ButtonCount(); ++b) bar->SetCaption(b, "旧");
    emit Get<CurveChart>("曲线图_涨停数量")->PointClicked(0, 0);
    EXPECT_EQ(selectedMoodDayIndex.load(), 1);
    for (int b = 0; b < bar->ButtonCount(); ++b) EXPECT_EQ(bar->Caption(b), "") << b;
}

// A point of curves kept by 刷新列表, which empties the theme's name: the point names a day but no theme.
// On both sources the theme day shown before goes, and no caption, count or failure is told of no theme;
// nothing is asked.
TEST_F(PageHandlersTest, ChartPointWithoutAThemeShowsNoThemeDay) {
    themeDayList.Set(TenDays());
    auto* boards = Get<KitTabs>("选择夹EX2");
    boardCountTabObject.Bind(boards);
    auto* caption = Get<KitLabel>("标签_股票涨停");
    for (int source : {0, 1}) {
        SCOPED_TRACE(source);
        Get<KitTabs>("选择夹_题材切换")->SetCurrent(source);
        ASSERT_TRUE(WaitForWorkersToEnd());
        Get<KitLabel>("标签_题材名")->SetText({});
        caption->SetText("机器人板块 05-09  股票涨停数量:2只");
        SetGroups({{"000001"}, {}, {}, {}, {}, {"000001", "000002"}});
        FillThemeLimitUpList({"机器人@000001$1|名称|1715306400"}, 0);
        boards->SetElementText(6, "2");
        Get<KitLabel>("标签_题材上涨理由")->SetText("人形机器人量产");
        const std::size_t asked = server_.RequestCount();

        emit Get<CurveChart>("曲线图_涨停数量")->PointClicked(0, 1);
        EXPECT_EQ(selectedMoodDayIndex.load(), 2);
        EXPECT_EQ(caption->Text(), "");
        EXPECT_TRUE(ThemeListCodes().empty());
        EXPECT_EQ(EmptyViewNote(Get<SuperList>("超级列表框_Harvane_涨停列表")), "");
        for (int element = 6; element <= 11; ++element)
            EXPECT_EQ(boards->ElementText(element), "") << element;
        EXPECT_EQ(Get<KitLabel>("标签_题材上涨理由")->Text(), "");
        EXPECT_TRUE(themeStockGroups.Get()[5].empty());
        EXPECT_EQ(server_.RequestCount(), asked);
    }
}

TEST_F(PageHandlersTest, SourceTabsShowTheirBoxesAndRestoreThem) {
    // The leader grids ask the mood feed for their ten days (the rankings answer 404).
    server_.Answer("GET", "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood",
                   ReadFixture("sentiment/market_mood_22.json"));
    auto* tabs = Get<KitTabs>("选择夹_题材切换");
    auto* themeName = Get<KitLabel>("标签_题材名");
    auto* themeList = Get<SuperList>("超级列表框_Harvane_涨停列表");
    auto* dayButton = Get<KitMultiButton>("多功能按钮EX2");
    window_->show();
    for (const char* key : {"炸扳数量", "跌停高度", "连板高度", "跌停数量", "涨停数量"})
        WriteSetting(settings::MiningOption(settings::kKaiPanLaSection, key), "真");
    WriteSetting(settings::MiningOption(settings::kXuanGuBaoSection, settings::kLimitUpCountName), "真");
    const char* boxes[] = {"选择框_Harvane_炸扳数量", "选择框_Harvane_跌停高度", "选择框_Harvane_涨停高度",
                           "选择框_Harvane_大面数量", "选择框_Harvane_涨停数量"};
    const struct {
        int tab;
        std::array<bool, 5> shown, ticked;
        const char* column2;
    } cases[] = {
        {1, {true, true, true, true, true}, {true, true, true, true, true}, "连板"},
        {0, {false, false, true, false, true}, {false, false, false, false, true}, "连板"},
        {2, {false, false, false, false, false}, {false, false, false, false, true}, "涨幅"},  // ticks stay
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        themeName->SetText("机器人");
        dayButton->SetCaption("");
        tabs->SetCurrent(c.tab);
        EXPECT_EQ(themeName->Text(), "");
        for (int b = 0; b < 5; ++b) {
            EXPECT_EQ(!Get<QWidget>(boxes[b])->isHidden(), c.shown[size_t(b)]) << boxes[b];
            EXPECT_EQ(Get<KitCheckBox>(boxes[b])->Checked(), c.ticked[size_t(b)]) << boxes[b];
        }
        EXPECT_EQ(themeList->ColumnTitle(2), c.column2);
        EXPECT_EQ(themeList->ColumnWidth(2), 40);
        // The tenth day of the grid, which the loads of tabs 0 and 1 have just laid out.
        EXPECT_EQ(dayButton->Caption(), "2023-09-28");
    }
    // Restoring the boxes writes nothing back.
    EXPECT_EQ(ReadSetting(settings::MiningOption(settings::kXuanGuBaoSection, settings::kBrokenCountName)),
              "");
    // Fewer than ten days: the day button keeps its caption.
    themeDayList.Set({"2024-05-09"});
    dayButton->SetCaption("2024-05-10");
    tabs->SetCurrent(3);
    EXPECT_EQ(dayButton->Caption(), "2024-05-10");
}

TEST_F(PageHandlersTest, SourceTabsClearThePageAndNewHighsLoadOnAWorker) {
    server_.Answer("GET", "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood", "page_count=20",
                   CannedAnswer{200, "", {}, ReadFixture("sentiment/market_mood_22.json")});
    auto* buttons = Get<KitToolBar>("工具条EX3");
    for (int i = 0; i < 4; ++i) buttons->SetCaption(i, "旧");
    Get<CurveChart>("曲线图_涨停高度")->SetXLabelText("05-09&&");
    Get<KitTabs>("选择夹_题材切换")->SetCurrent(2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(buttons->Caption(i), "");
    EXPECT_TRUE(Get<CurveChart>("曲线图_涨停高度")->XLabels().empty());
    // The new-highs grid arrives from its worker.
    QSignalSpy finished(window_->findChild<MiningPage*>(), &MiningPage::LeaderGridFinished);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(Get<KitTable>("高级表格EX1")->Text(0, 10), "09-28");
    EXPECT_EQ(Get<CurveChart>("曲线图_涨停数量")->XLabels().size(), 10u);
    EXPECT_TRUE(Get<CurveChart>("曲线图_涨停高度")->XLabels().empty());
}

// The demo's recorded answers (tests/fixtures/demo/routes.txt) on the test server: every request the
// mining page makes on its three sources gets the answer the demo gives it.
void AnswerDemoRoutes(TestServer& server) {
    namespace fs = std::filesystem;
    std::ifstream file(fs::path(HV_FIXTURES_DIR) / "demo" / "routes.txt");
    std::vector<std::vector<std::string>> routes;
    for (std::string line; std::getline(file, line);) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.size() >= 4 && w.size() <= 5 && (w[0] == "GET" || w[0] == "POST")) routes.push_back(w);
    }
    // On a tie the demo's earlier line wins, the server's later route: added from the last line up.
    for (auto r = routes.rbegin(); r != routes.rend(); ++r) {
        const std::vector<std::string>& w = *r;
        const std::string query = w.size() == 5 ? w[3] : std::string();
        const std::string answer = (fs::path("demo") / w.back()).lexically_normal().generic_string();
        server.Answer(w[0], "/" + w[1] + w[2], query, CannedAnswer{200, "", {}, ReadFixture(answer)});
    }
}

// The page after a theme of one source was open, switched to another source: nothing of the earlier
// source shows. Its grid's day labels stand on the charts the new source labels (all five for
// XuanGuBao and KaiPanLa, the count chart for the new highs, none for the fund flow).
class SourceSwitchTest : public PageHandlersTest {
  protected:
    void SetUp() override {
        PageHandlersTest::SetUp();
        SetTestClock(MakeDateTime(2023, 9, 29, 20, 0));
        AnswerDemoRoutes(server_);
        window_->show();
        page_ = window_->findChild<MiningPage*>();
        tabs_ = Get<KitTabs>("选择夹_题材切换");
    }
    void TearDown() override {
        EXPECT_TRUE(WaitForWorkersToEnd());
        ClearTestClock();
        PageHandlersTest::TearDown();
    }
    // Turns the source tab (a load on a worker is waited for) and lets every worker end.
    void Switch(int tab) {
        QSignalSpy finished(page_, &MiningPage::LeaderGridFinished);
        tabs_->SetCurrent(tab);
        if (tab == kNewHighsSource) {
            ASSERT_TRUE(!finished.isEmpty() || finished.wait(10000));
        }
        ASSERT_TRUE(WaitForWorkersToEnd());
    }
    // Opens the theme of grid cell (row, 09-27) on the current source, with its auction list where the
    // source has one, and checks that the page shows it.
    void OpenTheme(int row) {
        QSignalSpy drawn(page_, &MiningPage::LeaderChartsDrawn);
        OpenThemeGridCell(row, 9, KitTable::kLeftClick);
        ASSERT_TRUE(WaitForWorkersToEnd());
        ASSERT_NE(Get<KitLabel>("标签_股票涨停")->Text(), "");
        ASSERT_GE(page_->LimitUpCountChart()->SeriesCount(), 1);
        if (tabs_->Current() != kKaiPanLaSource) return;
        ASSERT_FALSE(drawn.isEmpty());
        ASSERT_GT(page_->LadderHeightChart()->Points(0).size(), 0u);
        ASSERT_GT(Get<SuperList>("超级列表框_大面")->RowCount(), 0);
        // The trading days, newest first, as the start-up load keeps them.
        std::string tradingDays;
        for (const std::string& day : themeDayList.Get()) tradingDays = day + "\r\n" + tradingDays;
        tradingDaysText.Set(tradingDays);
        Get<KitTabs>("选择夹_对比")->SetCurrent(1);
        ASSERT_GT(page_->AuctionList()->RowCount(), 0) << (messages_.empty() ? "" : messages_.back());
        ASSERT_NE(Get<KitLabel>("标签_题材上涨理由")->Text(), "");
    }
    void ExpectNothingOfTheSourceBefore(int labelledCharts) {
        const std::string days = page_->Grid()->RowCount() > 0 ? DayLabels() : std::string();
        for (int chart = 0; chart < kLeaderChartCount; ++chart) {
            SCOPED_TRACE(chart);
            KitChartView* view = page_->LeaderChartAt(chart);
            EXPECT_EQ(view->XLabelText(), chart < labelledCharts ? days : std::string());
            EXPECT_FALSE(ShowsValueAxis(view)) << "value figures";
            EXPECT_EQ(DrawnSeries(view), 0);
        }
        EXPECT_EQ(page_->LimitUpCountChart()->chart()->title(), "涨停数量");
        for (const char* label : {"标签_题材名", "标签_股票涨停", "标签_竞价", "标签_题材上涨理由"})
            EXPECT_EQ(Get<KitLabel>(label)->Text(), "") << label;
        for (const char* list : {"超级列表框_Harvane_涨停列表", "超级列表框_大面", "超级列表框_竞价"})
            EXPECT_EQ(Get<SuperList>(list)->RowCount(), 0) << list;
        EXPECT_EQ(EmptyViewNote(page_->Grid()), "");
        // Nor do the board tabs bring the earlier theme's stocks back into the emptied list.
        for (int tab : {1, 0}) {
            Get<KitTabs>("选择夹EX2")->SetCurrent(tab);
            EXPECT_TRUE(ThemeListCodes().empty()) << "board tab " << tab;
        }
    }
    // The grid's days as the charts write them ("09-15&&...&&09-28&&").
    std::string DayLabels() {
        std::string text;
        for (int column = 1; column < page_->Grid()->ColumnCount(); ++column)
            text += page_->Grid()->Text(0, column) + "&&";
        return text;
    }

    MiningPage* page_ = nullptr;
    KitTabs* tabs_ = nullptr;
};

TEST_F(SourceSwitchTest, NoSourceShowsAFigureOfTheSourceBefore) {
    const int labelled[] = {5, 5, 1, 0};  // by source
    const struct {
        int from, to;
    } cases[] = {
        {kKaiPanLaSource, kNewHighsSource},   {kKaiPanLaSource, kMoneyFlowSource},
        {kKaiPanLaSource, kXuanGuBaoSource},  {kNewHighsSource, kKaiPanLaSource},
        {kNewHighsSource, kXuanGuBaoSource},  {kXuanGuBaoSource, kNewHighsSource},
        {kXuanGuBaoSource, kMoneyFlowSource}, {kMoneyFlowSource, kKaiPanLaSource},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        Get<KitTabs>("选择夹_对比")->SetCurrent(0);
        Switch(c.from);
        if (c.from != kMoneyFlowSource) OpenTheme(1);
        Switch(c.to);
        ExpectNothingOfTheSourceBefore(labelled[c.to]);
    }
}

// Navigation button 1 turns the page back to KaiPanLa from any source: the source's theme goes too.
TEST_F(SourceSwitchTest, TheMiningButtonShowsNothingOfAnotherSource) {
    for (int from : {kNewHighsSource, kXuanGuBaoSource}) {
        SCOPED_TRACE(from);
        Switch(from);
        OpenTheme(1);
        OnNavToolbar(*window_, kMiningPage);
        ASSERT_TRUE(WaitForWorkersToEnd());
        EXPECT_EQ(tabs_->Current(), kKaiPanLaSource);
        ExpectNothingOfTheSourceBefore(5);
    }
}

// The sentiment page's ladder auction is of the ladder's own day. At start-up the ladder is of the newest
// trading day, which has no next day: only that day's auction is asked and the list says why it is empty.
// The mining page's picks (a grid cell, a theme button, a point of the count chart) move the grid column in
// selectedMoodDayIndex, never the auction's days.
TEST_F(SourceSwitchTest, TheLadderAuctionStaysOfTheLaddersDayThroughMiningPicks) {
    InitMainWindow(*window_);
    ASSERT_TRUE(WaitForWorkersToEnd());
    auto* views = Get<KitTabs>("选择夹EX6");
    SuperList* auction = Get<SuperList>("超级列表框_情绪竞价");
    ASSERT_GT(Get<SuperList>("超级列表框_连板")->RowCount(), 0);
    // The auction tab opened anew: the days its requests asked for, and the list's note.
    const auto openAuction = [&] {
        server_.ForgetRequests();
        views->SetCurrent(0);
        views->SetCurrent(1);
        EXPECT_TRUE(QTest::qWaitFor([] { return PendingLadderAuctions() == 0; }, 10000));
        QApplication::processEvents();
        std::vector<std::string> asked;
        for (const RecordedRequest& r : server_.Requests())
            if (r.query.find("PlateID=801900") != std::string::npos)
                asked.push_back(r.query.substr(r.query.find("Date=")));
        asked.push_back(EmptyViewNote(auction));
        return asked;
    };
    const std::vector<std::string> newestDay = {"Date=2023-09-28&", "2023-09-28 为最新交易日，尚无次日竞价"};
    EXPECT_EQ(openAuction(), newestDay);
    EXPECT_EQ(auction->RowCount(), 0);

    Switch(kKaiPanLaSource);
    const struct {
        const char* what;
        std::function<void()> press;
    } picks[] = {
        {"a grid cell", [] { OpenThemeGridCell(1, 9, KitTable::kLeftClick); }},
        {"a theme button", [&] { emit Get<KitToolBar>("工具条EX3")->ButtonClicked(1); }},
        {"a point of the count chart", [&] { emit Get<CurveChart>("曲线图_涨停数量")->PointClicked(0, 3); }},
    };
    for (const auto& pick : picks) {
        SCOPED_TRACE(pick.what);
        pick.press();
        ASSERT_TRUE(WaitForWorkersToEnd());
        const int column = selectedMoodDayIndex.load();
        EXPECT_EQ(openAuction(), newestDay);
        EXPECT_EQ(selectedMoodDayIndex.load(), column);
    }
}

// The codes (column 5) of the mining page's auction list, and its caption.
std::vector<std::string> AuctionCodes(MiningPage& page) {
    std::vector<std::string> codes;
    for (int r = 0; r < page.AuctionList()->RowCount(); ++r) codes.push_back(page.AuctionList()->Text(r, 5));
    std::sort(codes.begin(), codes.end());
    return codes;
}

// The mining grid's picked day is the grid's own: a visit to the sentiment page (its button, a pick of its
// chart there) leaves it, and back on the mining page the auction tab opened again lists the picked day's
// next-day auction (09-28's of 09-27 机器人) as before.
TEST_F(SourceSwitchTest, AVisitToTheSentimentPageLeavesThePickedDaysAuction) {
    const struct {
        const char* what;
        bool chartPick;
    } visits[] = {{"button 0", false}, {"button 0 and a pick of its chart", true}};
    auto* compare = Get<KitTabs>("选择夹_对比");
    auto* auctionCaption = Get<KitLabel>("标签_竞价");
    Switch(kKaiPanLaSource);
    for (const auto& visit : visits) {
        SCOPED_TRACE(visit.what);
        compare->SetCurrent(0);
        Get<KitLabel>("标签_题材名")->SetText({});  // its curves are drawn again
        OpenTheme(1);                               // 09-27 机器人, its auction tab open
        const std::vector<std::string> codes = AuctionCodes(*page_);
        ASSERT_EQ(auctionCaption->Text(), "机器人板块  09-28 股票集合竞价情况");
        const std::string theme = Get<KitLabel>("标签_股票涨停")->Text();
        ASSERT_NE(theme.find("09-27"), std::string::npos);

        OnNavToolbar(*window_, kSentimentPage);
        ASSERT_TRUE(WaitForWorkersToEnd());
        if (visit.chartPick) {
            emit Get<CurveChart>("曲线图Ex1")->PointClicked(0, 20);
            ASSERT_EQ(selectedMoodDay.Get(), moodDayList.Get().at(20));
            ASSERT_TRUE(WaitForWorkersToEnd());
        }
        OnNavToolbar(*window_, kMiningPage);
        ASSERT_TRUE(WaitForWorkersToEnd());
        EXPECT_EQ(Get<KitLabel>("标签_股票涨停")->Text(), theme);

        messages_.clear();
        compare->SetCurrent(0);
        compare->SetCurrent(1);
        ASSERT_TRUE(WaitForWorkersToEnd());
        QApplication::processEvents();
        EXPECT_TRUE(messages_.empty()) << messages_.front();
        EXPECT_EQ(auctionCaption->Text(), "机器人板块  09-28 股票集合竞价情况");
        EXPECT_EQ(AuctionCodes(*page_), codes);
    }
}

// A theme button is a pick as a cell's. With the auction tab open on 09-27 机器人, the button of 芯片 turns
// the tab to 0 and asks the day's next-day auction for 芯片's list: opened again, the tab lists 芯片's
// stocks under 芯片's name, also when the auction asked for 机器人 comes after the button.
TEST_F(SourceSwitchTest, AThemeButtonWithTheAuctionTabOpenListsItsOwnTheme) {
    // 芯片 (plate 801002 on 09-27) holds two of the auction's stocks.
    server_.Answer("GET", "/apphis.longhuvip.com/w1/api/index.php",
                   "a=ZhiShuStockList_W8&Type=21&PlateID=801002",
                   OkAnswer(PlateList({{"600104", "中大力德", "芯片"}, {"603107", "机器人甲", "芯片"}})));
    const std::vector<std::string> chips = {"600104", "603107"};
    const struct {
        const char* what;
        bool late;
    } cases[] = {{"the pick's auction before the button", false},
                 {"the pick's auction after the button", true}};
    auto* compare = Get<KitTabs>("选择夹_对比");
    auto* auctionCaption = Get<KitLabel>("标签_竞价");
    auto* buttons = Get<KitToolBar>("工具条EX3");
    Switch(kKaiPanLaSource);
    std::string tradingDays;
    for (const std::string& day : themeDayList.Get()) tradingDays = day + "\r\n" + tradingDays;
    tradingDaysText.Set(tradingDays);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The next day's auction (09-28, the newest day, over on the clock's 09-29: asked with its date),
        // held for the pick when the case says so.
        HeldAnswer held;
        server_.Handle("GET", "/apphis.longhuvip.com/w1/api/index.php", "PlateID=801900&Date=2023-09-28&",
                       held.Handler(OkAnswer(ReadFixture("mining/plate_auction.json")), c.late ? 1 : 0));
        compare->SetCurrent(0);
        OpenThemeGridCell(1, 9, KitTable::kLeftClick);  // 机器人
        compare->SetCurrent(1);
        if (c.late) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return held.Seen() == 1; }, 10000));
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return page_->AuctionList()->RowCount() > 0; }, 10000));
            ASSERT_EQ(auctionCaption->Text(), "机器人板块  09-28 股票集合竞价情况");
        }

        QSignalSpy shown(page_, &MiningPage::ThemeDetailShown);
        buttons->SetCaption(0, "芯片");  // as the grid's 09-26 and 09-27 both list it
        emit buttons->ButtonClicked(0);
        EXPECT_EQ(compare->Current(), 0);
        ASSERT_TRUE(shown.count() > 0 || shown.wait(10000));
        held.Release();
        ASSERT_TRUE(WaitForWorkersToEnd());
        QApplication::processEvents();
        ASSERT_TRUE(WaitForWorkersToEnd());

        compare->SetCurrent(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page_->AuctionList()->RowCount() > 0; }, 10000));
        EXPECT_EQ(auctionCaption->Text(), "芯片板块  09-28 股票集合竞价情况");
        EXPECT_EQ(AuctionCodes(*page_), chips);
        ASSERT_TRUE(WaitForWorkersToEnd());
    }
}

// The theme buttons open their themes on the day they were captioned for (09-27, by a cell click or a
// point of the count chart): a right click on another day's cell since (the sector window's menu) selects
// that cell for the menu only, and a button pressed then still shows its theme's 09-27.
TEST_F(SourceSwitchTest, AThemeButtonOpensTheDayOfItsCaptionsAfterARightClickElsewhere) {
    InitToolbarDropMenu(*window_);
    int menus = 0;
    SetMenuPopHook([&](KitMenu*, QPoint) { ++menus; });
    auto* grid = Get<KitTable>("高级表格EX1");
    auto* buttons = Get<KitToolBar>("工具条EX3");
    const struct {
        const char* what;
        std::function<void()> caption;
    } cases[] = {
        {"a cell of 09-27", [grid] { emit grid->CellEvent(1, 9, KitTable::kLeftClick); }},
        {"the count chart's 09-27", [this] { emit Get<CurveChart>("曲线图_涨停数量")->PointClicked(0, 8); }},
    };
    Switch(kKaiPanLaSource);
    ASSERT_EQ(grid->Text(0, 9), "09-27");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        emit grid->CellEvent(1, 9, KitTable::kLeftClick);  // a theme to draw, for the chart point
        ASSERT_TRUE(WaitForWorkersToEnd());
        c.caption();
        ASSERT_TRUE(WaitForWorkersToEnd());
        QApplication::processEvents();
        const std::string theme = ThemeNameOfCell(buttons->Caption(0));
        ASSERT_NE(theme, "");
        const int before = menus;
        emit grid->CellEvent(2, 6, KitTable::kRightClick);  // another theme of another day
        ASSERT_EQ(menus, before + 1);
        ApplyMenuTheme();  // a command of the menu took it
        ASSERT_NE(selectedThemeName.Get(), theme);

        QSignalSpy shown(page_, &MiningPage::ThemeDetailShown);
        emit buttons->ButtonClicked(0);
        ASSERT_TRUE(shown.count() > 0 || shown.wait(10000));
        ASSERT_TRUE(WaitForWorkersToEnd());
        QApplication::processEvents();
        const std::string caption = Get<KitLabel>("标签_股票涨停")->Text();
        EXPECT_EQ(caption.substr(0, (theme + "板块 09-27").size()), theme + "板块 09-27") << caption;
        EXPECT_EQ(selectedThemeName.Get(), theme);
        EXPECT_EQ(selectedThemeDayIndex.load(), 9);
    }
    SetMenuPopHook({});
}

// The grid row of `theme`'s cell in day column `column`; 0 when the column has none.
int GridRowOf(KitTable& grid, int column, const std::string& theme) {
    for (int r = 1; r <= kLeaderGridThemes; ++r)
        if (ThemeNameOfCell(grid.Text(r, column)) == theme) return r;
    return 0;
}

// On 09-28 at 10:00, the day under way: 龙头挖掘 (the KaiPanLa grid), its 09-28 机器人 cell, then 刷新列表
// with the mood feed late and, while the reload waits for it (the grid and its days emptied), the 机器人
// theme button. The button's day is still the one being traded: its rise reason is asked in the live
// form and the live text shows, through the wait and after the grid has come back.
TEST_F(SourceSwitchTest, TheDayUnderWaysReasonIsAskedLiveWhileTheGridReloads) {
    SetTestClock(MakeDateTime(2023, 9, 28, 10, 0));
    const std::string liveReason = "特斯拉人形机器人Optimus新视频发布，可自主分拣物品，国内产业链加速落地";
    const auto reasonsAsked = [this](const char* host, const char* form) {
        int n = 0;
        for (const RecordedRequest& r : server_.Requests())
            n += r.path == std::string("/") + host + "/w1/api/index.php" &&
                 r.query.find(std::string("a=") + form + "&") != std::string::npos;
        return n;
    };
    auto* grid = Get<KitTable>("高级表格EX1");
    auto* reason = Get<KitLabel>("标签_题材上涨理由");
    auto* buttons = Get<KitToolBar>("工具条EX3");
    OnNavToolbar(*window_, kMiningPage);
    ASSERT_TRUE(WaitForWorkersToEnd());
    QApplication::processEvents();
    ASSERT_EQ(tabs_->Current(), kKaiPanLaSource);
    ASSERT_EQ(grid->Text(0, 10), "09-28");
    const int row = GridRowOf(*grid, 10, "机器人");
    ASSERT_GT(row, 0);
    emit grid->CellEvent(row, 10, KitTable::kLeftClick);
    ASSERT_TRUE(WaitForWorkersToEnd());
    QApplication::processEvents();
    ASSERT_EQ(reason->Text(), liveReason);
    ASSERT_EQ(reasonsAsked("apphwhq.longhuvip.com", "GetBaseFaceListZDEvnArtNew"), 1);
    int button = -1;
    for (int b = 0; b < buttons->ButtonCount() && button < 0; ++b)
        if (ThemeNameOfCell(buttons->Caption(b)) == "机器人") button = b;
    ASSERT_GE(button, 0);

    HeldAnswer feed;  // the grid's twenty days
    server_.Handle("GET", "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood", "page_count=20",
                   feed.Handler(OkAnswer(ReadFixture("sentiment/market_mood_22.json")), 1));
    QSignalSpy finished(page_, &MiningPage::LeaderGridFinished);
    QSignalSpy shown(page_, &MiningPage::ThemeDetailShown);
    Get<KitButton>("按钮_刷新")->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return feed.Seen() == 1 && themeDayList.Get().empty() && grid->Text(0, 10).empty(); }, 10000));
    emit buttons->ButtonClicked(button);
    ASSERT_TRUE(shown.count() > 0 || shown.wait(10000));
    QApplication::processEvents();
    ASSERT_TRUE(finished.isEmpty()) << "the feed is still held";
    EXPECT_EQ(reasonsAsked("apphwhq.longhuvip.com", "GetBaseFaceListZDEvnArtNew"), 2);
    EXPECT_EQ(reasonsAsked("apphis.longhuvip.com", "GetDayBaseFaceListZDEvnArt"), 0);
    EXPECT_EQ(reason->Text(), liveReason);

    feed.Release();
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(10000));
    ASSERT_TRUE(WaitForWorkersToEnd());
    QApplication::processEvents();
    EXPECT_EQ(grid->Text(0, 10), "09-28");
    EXPECT_EQ(reason->Text(), liveReason);
    EXPECT_EQ(reasonsAsked("apphis.longhuvip.com", "GetDayBaseFaceListZDEvnArt"), 0);
}

// 09-22 华为 picked on the KaiPanLa tab, its lists of that day answering late; within the wait a right
// click on 09-26 低空经济 pops the theme menu, closed with Esc. The right click is no pick: when the lists
// land, the list, caption, pullbacks and curves are 华为's of 09-22, and the theme list's 导入通达信 exports
// 华为; the menu's 导入通达信 after a right click acts on the right-clicked theme and day.
TEST_F(SourceSwitchTest, ARightClickWhileAPicksListsComeIsNoPick) {
    InitToolbarDropMenu(*window_);
    auto* grid = Get<KitTable>("高级表格EX1");
    KitMenu* menu = window_->ThemeCellMenu();
    Switch(kKaiPanLaSource);
    ASSERT_EQ(grid->Text(0, 6), "09-22");
    ASSERT_EQ(grid->Text(0, 8), "09-26");
    const int picked = GridRowOf(*grid, 6, "华为"), rightClicked = GridRowOf(*grid, 8, "低空经济");
    ASSERT_GT(picked, 0);
    ASSERT_GT(rightClicked, 0);
    // 华为's stocks and pullbacks of 09-22 (plate 801005), held back for the detail and the curves alike.
    HeldAnswer held;
    const std::string history = "/apphis.longhuvip.com/w1/api/index.php";
    server_.Handle("GET", history, "a=ZhiShuStockList_W8&Type=21&Date=2023-09-22&PlateID=801005",
                   held.Handler(OkAnswer(ReadFixture("mining/theme_stocks_7.json"))));
    server_.Handle("GET", history, "a=ZhiShuStockList_W8&Type=6&Date=2023-09-22&PlateID=801005",
                   held.Handler(OkAnswer(ReadFixture("mining/theme_pullbacks.json"))));
    const auto asked = [this] {
        int n = 0;
        for (const RecordedRequest& r : server_.Requests())
            n += r.query.find("PlateID=801005&") != std::string::npos &&
                 r.query.find("Date=2023-09-22&") != std::string::npos &&
                 r.query.find("Type=21&") != std::string::npos;
        return n;
    };
    // The click's detail is built on the window thread, which serves the user while the answer waits:
    // the right click and the Esc come then, and the answers after them.
    bool menuShown = false, menuClosed = false;
    QTimer user;
    user.setInterval(20);
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (!menuShown) {
            if (asked() < 2) return;  // the detail's request and the curves'
            emit grid->CellEvent(rightClicked, 8, KitTable::kRightClick);
            menuShown = menu->isVisible();
            return;
        }
        QTest::keyClick(menu, Qt::Key_Escape);
        menuClosed = !menu->isVisible();
        held.Release();
        user.stop();
    });
    user.start();
    QSignalSpy drawn(page_, &MiningPage::LeaderChartsDrawn);
    emit grid->CellEvent(picked, 6, KitTable::kLeftClick);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !user.isActive(); }, 15000));
    ASSERT_TRUE(menuShown);
    ASSERT_TRUE(menuClosed);
    ASSERT_TRUE(WaitForWorkersToEnd());
    ASSERT_TRUE(drawn.count() > 0 || drawn.wait(10000));
    QApplication::processEvents();
    EXPECT_EQ(selectedThemeName.Get(), "华为")
        << "a menu closed without a command leaves the pick's selection";
    EXPECT_EQ(selectedThemeDate.Get(), "");

    EXPECT_EQ(Get<KitLabel>("标签_题材名")->Text(), "华为");
    const std::string caption = Get<KitLabel>("标签_股票涨停")->Text();
    EXPECT_EQ(caption.substr(0, std::string("华为板块 09-22").size()), "华为板块 09-22") << caption;
    EXPECT_FALSE(ThemeListCodes().empty());
    EXPECT_GT(Get<SuperList>("超级列表框_大面")->RowCount(), 0);
    const std::vector<std::optional<double>> counts = page_->LimitUpCountChart()->SparsePoints(0);
    ASSERT_EQ(counts.size(), 10u);
    EXPECT_TRUE(counts[5].has_value()) << "09-22's point";
    EXPECT_EQ(EmptyViewNote(page_->LimitUpCountChart()), "");

    // The export window opened by `open`, read and closed.
    const auto exported = [](const std::function<void()>& open) {
        std::pair<std::string, std::string> seen;  // block name, day
        ReadExportWindow(open, [&](ExportBlockWindow& w) {
            seen = {w.Control<KitEdit>("编辑框EX1")->Text(),
                    w.Control<KitMultiButton>("多功能按钮_时间")->Caption()};
        });
        return seen;
    };
    const std::pair<std::string, std::string> ofMenu = {"开盘啦-低空经济", "2023-09-26"};
    const std::pair<std::string, std::string> ofList = {"开盘啦-华为", "2023-09-22"};
    EXPECT_EQ(exported([&] { menu->Choose(0); }), ofMenu);
    EXPECT_EQ(exported([&] { OnImportTdxToolButton(*window_); }), ofList);
    SetMenuPopHook([](KitMenu*, QPoint) {});
    emit grid->CellEvent(rightClicked, 8, KitTable::kRightClick);
    SetMenuPopHook({});
    EXPECT_EQ(exported([&] { menu->Choose(0); }), ofMenu);
    EXPECT_EQ(Get<KitLabel>("标签_题材名")->Text(), "华为");
    ASSERT_TRUE(WaitForWorkersToEnd());
}

// A sector window open on the KaiPanLa tab, opened from the theme menu on 09-22 华为 or from the navigation
// bar; then a right click on 09-26 低空经济 pops the theme menu, closed with Esc. The closed menu writes
// nothing the window reads: its 刷新 reloads the day's theme list and the window stays on its plate (华为's,
// or the list's first). The menu's 打开板块梳理 after a right click opens on the right-clicked theme.
TEST_F(SourceSwitchTest, ARightClickClosedWithEscLeavesTheSectorWindowsPlate) {
    InitToolbarDropMenu(*window_);
    auto* grid = Get<KitTable>("高级表格EX1");
    KitMenu* menu = window_->ThemeCellMenu();
    Switch(kKaiPanLaSource);
    ASSERT_EQ(grid->Text(0, 6), "09-22");
    ASSERT_EQ(grid->Text(0, 8), "09-26");
    const int huawei = GridRowOf(*grid, 6, "华为"), drones = GridRowOf(*grid, 8, "低空经济");
    ASSERT_GT(huawei, 0);
    ASSERT_GT(drones, 0);
    constexpr int kOpenSector = 1;  // the menu's 打开板块梳理
    // The window's theme list loaded (its load and the plate views it starts ended and applied).
    const auto settle = [] {
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(WaitForWorkersToEnd());
            QApplication::processEvents();
        }
    };
    const struct {
        const char* what;
        std::function<void()> open;
        const char* plate;
        const char* name;
        int mode;
    } cases[] = {
        {"opened from the theme menu",
         [&] {
             emit grid->CellEvent(huawei, 6, KitTable::kRightClick);
             menu->Choose(kOpenSector);
         },
         "801005", "华为", 1},
        {"opened from the navigation bar", [&] { OnNavToolbar(*window_, kNavSector); }, "801001", "机器人",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        currentPlateCode.Set({});
        currentPlateName.Set({});
        c.open();
        SectorWindow* w = SectorWindow::Current();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return currentPlateName.Get() == c.name; }, 10000))
            << currentPlateName.Get();
        settle();
        ASSERT_EQ(currentPlateCode.Get(), c.plate);
        const std::string reason = w->Control<KitLabel>("标签_爆发原因")->Text();

        emit grid->CellEvent(drones, 8, KitTable::kRightClick);
        ASSERT_TRUE(menu->isVisible());
        QTest::keyClick(menu, Qt::Key_Escape);
        ASSERT_FALSE(menu->isVisible());
        auto* themes = w->Control<SuperList>("超级列表框_题材列表");
        themes->DeleteAllRows();
        w->Control<KitButton>("按钮_刷新列表")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return themes->RowCount() > 0; }, 10000));
        settle();
        EXPECT_EQ(sectorWindowOpenMode.load(), c.mode);
        EXPECT_EQ(currentPlateCode.Get(), c.plate);
        EXPECT_EQ(currentPlateName.Get(), c.name);
        EXPECT_EQ(w->Control<KitLabel>("标签_爆发原因")->Text(), reason);
        EXPECT_EQ(Get<KitLabel>("标签_题材名")->Text(), "") << "no pick on the leader page";
        delete w;
        settle();
    }

    currentPlateCode.Set({});
    currentPlateName.Set({});
    emit grid->CellEvent(drones, 8, KitTable::kRightClick);
    ASSERT_TRUE(menu->isVisible());
    menu->Choose(kOpenSector);
    SectorWindow* w = SectorWindow::Current();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return currentPlateName.Get() == "低空经济"; }, 10000))
        << currentPlateName.Get();
    settle();
    EXPECT_EQ(sectorWindowOpenMode.load(), 1);
    EXPECT_EQ(currentPlateCode.Get(), selectedThemeCode.Get());
    EXPECT_NE(currentPlateCode.Get(), "");
    EXPECT_EQ(w->Control<KitMultiButton>("多功能按钮_时间")->Caption(), "2023-09-26");
    menu->hide();
    delete w;
    settle();
}

// The KaiPanLa detail of a theme button is built on a worker. Whatever the user does while its answer is
// held back (a cell, another button, a point of the count chart, the source tab), the detail coming last
// writes nothing over the later trigger's theme day.
TEST_F(SourceSwitchTest, AButtonsDetailComingLastWritesNothingOverALaterTrigger) {
    const struct {
        const char* what;
        std::function<void()> trigger;
        const char* caption;  // the start of 标签_股票涨停 afterwards
    } cases[] = {
        {"a cell", [] { OpenThemeGridCell(3, 9, KitTable::kLeftClick); }, "算力板块 09-27"},
        {"another theme button",
         [this] {
             Get<KitToolBar>("工具条EX3")->SetCaption(1, "算力");
             emit Get<KitToolBar>("工具条EX3")->ButtonClicked(1);
         },
         "算力板块 09-27"},
        {"a point of the count chart",
         [this] { emit Get<CurveChart>("曲线图_涨停数量")->PointClicked(0, 7); }, "芯片板块 09-26"},
        {"the source tab", [this] { tabs_->SetCurrent(kXuanGuBaoSource); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No theme day kept by the case before: 芯片's 09-27 is asked again.
        std::filesystem::remove(std::filesystem::u8path(DataFilePath("题材涨停.json")));
        Switch(kKaiPanLaSource);
        OpenThemeGridCell(1, 9, KitTable::kLeftClick);  // 机器人 of 09-27
        ASSERT_TRUE(WaitForWorkersToEnd());
        // 芯片's stocks of 09-27, held back for the button's detail (and its curves, which ask the same).
        HeldAnswer held;
        server_.Handle("GET", "/apphis.longhuvip.com/w1/api/index.php",
                       "a=ZhiShuStockList_W8&Type=21&PlateID=801002&Date=2023-09-27",
                       held.Handler(OkAnswer(PlateList({{"688888", "芯甲", "芯片"}}))));
        const auto asked = [this] {
            int n = 0;
            for (const RecordedRequest& r : server_.Requests())
                n += r.query.find("PlateID=801002&") != std::string::npos &&
                     r.query.find("Date=2023-09-27&") != std::string::npos &&
                     r.query.find("Type=21&") != std::string::npos;
            return n;
        };
        const int before = asked();
        Get<KitToolBar>("工具条EX3")->SetCaption(0, "芯片");
        emit Get<KitToolBar>("工具条EX3")->ButtonClicked(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return asked() > before; }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Get<KitLabel>("标签_题材名")->Text() == "芯片"; }, 10000));

        c.trigger();
        held.Release();
        ASSERT_TRUE(WaitForWorkersToEnd());
        QApplication::processEvents();
        ASSERT_TRUE(WaitForWorkersToEnd());
        const std::string caption = Get<KitLabel>("标签_股票涨停")->Text();
        EXPECT_EQ(caption.substr(0, std::string(c.caption).size()), c.caption) << caption;
        if (std::string(c.caption).empty()) {
            EXPECT_EQ(caption, "");
        }
        const std::vector<std::string> codes = ThemeListCodes();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), "688888"), 0);
    }
}

// A pick whose threads cannot start (the system makes none) says of each of its loads that it failed, as
// their failed answers do: the theme's name, its stocks with their caption, the pullbacks, the rise reason,
// the curves and the next day's auction are the new theme's, never the theme's before nor blank without a
// word. A cell and the 选股宝 source read the theme's day, opened once before, from its cache on the window
// thread; a theme button builds it on a worker.
TEST_F(SourceSwitchTest, APickWithoutThreadsSaysItsLoadsFailed) {
    auto* buttons = Get<KitToolBar>("工具条EX3");
    auto* compare = Get<KitTabs>("选择夹_对比");
    KitTable* grid = page_->Grid();
    const std::string failed = FailedLoadNote();
    const struct {
        const char* what;
        int source;
        bool button;      // else the cell
        bool stocksFail;  // the day's stocks, their caption and the pullbacks
        int notedCharts;  // the leader charts (from the first) that the source draws for a theme
    } cases[] = {
        {"a theme button", kKaiPanLaSource, true, true, 4},
        {"a grid cell", kKaiPanLaSource, false, false, 4},
        {"a theme button on 选股宝", kXuanGuBaoSource, true, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        compare->SetCurrent(0);
        // No theme day or auction kept by the case before.
        std::filesystem::remove(std::filesystem::u8path(DataFilePath("题材涨停.json")));
        Switch(c.source);
        for (const char* box : {"选择框_Harvane_涨停数量", "选择框_Harvane_涨停高度"})
            Get<KitCheckBox>(box)->SetChecked(true);
        const std::string theme = ThemeNameOfCell(grid->Text(3, 9));  // of 09-27
        const auto press = [&] {
            if (!c.button) return emit grid->CellEvent(3, 9, KitTable::kLeftClick);
            buttons->SetCaption(0, theme);
            QTest::mouseClick(buttons->Button(0), Qt::LeftButton);
        };
        press();
        ASSERT_TRUE(WaitForWorkersToEnd());
        OpenTheme(1);  // another theme, with its auction list shown
        ASSERT_NE(Get<KitLabel>("标签_题材名")->Text(), theme);
        compare->SetCurrent(0);
        buttons->SetPressed(-1);
        themeAuctionRows.Set({"603728*机器人甲$1.0|1|1"});  // the theme auction of the pick before
        QSignalSpy drawn(page_, &MiningPage::LeaderChartsDrawn);
        {
            const ThreadStartRefusal noThreads;
            press();
            ASSERT_TRUE(drawn.count() > 0 || drawn.wait(5000)) << "the curves say nothing";
            QApplication::processEvents();
        }
        EXPECT_EQ(Get<KitLabel>("标签_题材名")->Text(), theme);
        EXPECT_EQ(Get<KitLabel>("标签_题材上涨理由")->Text(), failed);
        for (int chart = 0; chart < kLeaderChartCount; ++chart) {
            SCOPED_TRACE(chart);
            KitChartView* view = page_->LeaderChartAt(chart);
            EXPECT_EQ(EmptyViewNote(view), chart < c.notedCharts ? failed : "");
            EXPECT_FALSE(ShowsValueAxis(view));
        }
        // The day's own auction is a load of the KaiPanLa pick.
        EXPECT_EQ(themeAuctionRows.Get().empty(), c.source == kKaiPanLaSource);
        messages_.clear();
        compare->SetCurrent(1);
        if (c.stocksFail) {
            EXPECT_EQ(Get<KitLabel>("标签_股票涨停")->Text(), theme + "板块 09-27  " + failed);
            for (const char* list : {"超级列表框_Harvane_涨停列表", "超级列表框_大面"}) {
                EXPECT_EQ(Get<SuperList>(list)->RowCount(), 0) << list;
                EXPECT_EQ(EmptyViewNote(Get<SuperList>(list)), FailedLoadNote("09-27")) << list;
            }
            EXPECT_EQ(messages_, std::vector<std::string>{theme + " 的股票获取失败，请稍后再试"});
        } else {
            EXPECT_GT(Get<SuperList>("超级列表框_Harvane_涨停列表")->RowCount(), 0);
            EXPECT_EQ(Get<KitLabel>("标签_竞价")->Text(), theme + "板块  09-28 股票集合竞价情况");
            EXPECT_EQ(page_->AuctionList()->RowCount(), 0);
            EXPECT_EQ(EmptyViewNote(page_->AuctionList()), FailedLoadNote("09-28"));
        }
        ASSERT_TRUE(WaitForWorkersToEnd());
    }
}

// The auction list built again for a board tab, and a grid load, without a thread to run on: each says
// that its load failed, as a failed answer does, never keeping what it showed before.
TEST_F(SourceSwitchTest, AListOrGridWithoutThreadsSaysItsLoadFailed) {
    Switch(kKaiPanLaSource);
    OpenTheme(1);  // 机器人 of 09-27, its auction list shown
    {
        const ThreadStartRefusal noThreads;
        Get<KitTabs>("选择夹EX2")->SetCurrent(1);  // 首板
    }
    EXPECT_EQ(Get<KitLabel>("标签_竞价")->Text(), "机器人板块  09-28 股票集合竞价情况");
    EXPECT_EQ(page_->AuctionList()->RowCount(), 0);
    EXPECT_EQ(EmptyViewNote(page_->AuctionList()), FailedLoadNote("09-28"));

    const struct {
        const char* what;
        std::function<void()> press;
    } grids[] = {
        {"the new-highs source", [this] { tabs_->SetCurrent(kNewHighsSource); }},
        {"刷新列表", [this] { QTest::mouseClick(Get<KitButton>("按钮_刷新"), Qt::LeftButton); }},
    };
    for (const auto& g : grids) {
        SCOPED_TRACE(g.what);
        Switch(kKaiPanLaSource);
        ASSERT_EQ(EmptyViewNote(page_->Grid()), "");
        {
            const ThreadStartRefusal noThreads;
            g.press();
            QApplication::processEvents();
        }
        EXPECT_EQ(page_->Grid()->Text(1, 9), "");
        EXPECT_EQ(EmptyViewNote(page_->Grid()), FailedLoadNote("2023-09-29"));
        ASSERT_TRUE(WaitForWorkersToEnd());
    }
}

// A pick whose thread could not start, followed at once by another pick: what the first says of its
// failed loads never stands over the second's views.
TEST_F(SourceSwitchTest, APickWithoutThreadsWritesNothingOverALaterPick) {
    auto* buttons = Get<KitToolBar>("工具条EX3");
    Switch(kKaiPanLaSource);
    OpenTheme(1);  // 机器人 of 09-27
    Get<KitTabs>("选择夹_对比")->SetCurrent(0);
    const std::string caption = Get<KitLabel>("标签_股票涨停")->Text();
    {
        const ThreadStartRefusal noThreads;
        buttons->SetCaption(0, "芯片");
        QTest::mouseClick(buttons->Button(0), Qt::LeftButton);
    }
    emit page_->Grid()->CellEvent(1, 9, KitTable::kLeftClick);  // 机器人 again, with threads
    ASSERT_TRUE(WaitForWorkersToEnd());
    QApplication::processEvents();
    EXPECT_EQ(Get<KitLabel>("标签_题材名")->Text(), "机器人");
    EXPECT_EQ(Get<KitLabel>("标签_股票涨停")->Text(), caption);
    EXPECT_GT(Get<SuperList>("超级列表框_Harvane_涨停列表")->RowCount(), 0);
    for (int chart = 0; chart < kLeaderChartCount; ++chart)
        EXPECT_EQ(EmptyViewNote(page_->LeaderChartAt(chart)), "");
}

// ---- layout ------------------------------------------------------------------------------------------

TEST_F(PageHandlersTest, LayoutSizesTheDayGridsAndTheThemesList) {
    window_->show();
    auto* container = Get<KitTabs>("选择夹_容器");
    auto* miningGrid = Get<KitTable>("高级表格EX1");
    auto* themeGrid = Get<KitTable>("高级表格_题材列表");
    auto* list = Get<SuperList>("超级列表框_涨停列表");
    auto* chart = Get<CurveChart>("曲线图_短线情绪_竞争");

    // An empty day list does not get in the way.
    themeDayList.Set({});
    LayoutMainWindow(*window_);

    container->SetCurrent(1);
    miningGrid->SetSize(11, 11);
    miningGrid->setFixedSize(1040, 550);
    LayoutMainWindow(*window_);
    EXPECT_EQ(miningGrid->columnWidth(1), 99);
    EXPECT_EQ(miningGrid->columnWidth(10), 99);
    EXPECT_EQ(miningGrid->rowHeight(1), 48);
    EXPECT_EQ(miningGrid->rowHeight(10), 48);

    container->SetCurrent(3);
    themeGrid->SetSize(11, 11);
    themeGrid->resize(1040, 550);
    TextList days = {"2024-05-06", "2024-05-07", "2024-05-08"};
    themeDayList.Set(days);
    list->SetColumnTitle(4, "旧");
    LayoutMainWindow(*window_);
    EXPECT_EQ(themeGrid->columnWidth(1), 99);
    EXPECT_EQ(themeGrid->rowHeight(1), 49);
    EXPECT_EQ(list->width(), 1040);
    EXPECT_EQ(list->ColumnWidth(1), 98);
    EXPECT_EQ(list->ColumnWidth(10), 98);
    EXPECT_EQ(list->ColumnTitle(1), "05-06");
    EXPECT_EQ(list->ColumnTitle(3), "05-08");
    EXPECT_EQ(list->ColumnTitle(4), "旧");  // no day for it
    EXPECT_EQ(list->height(), container->height() - list->y());
    EXPECT_EQ(chart->y(), list->y() + list->height());
    EXPECT_EQ(chart->height(), list->height());
    EXPECT_EQ(chart->width(), 1040);

    // The competition chart shown (extra features, the ladder bar's switch 2 selected): the list takes
    // half the height and the chart the other half, inside the page.
    const int full = container->height() - list->y();
    auto* ladderBar = Get<KitToolBar>("工具条_梯队切换");
    ASSERT_GT(ladderBar->ButtonCount(), 2);
    extraFeaturesFlag.store(1);
    ladderBar->SetSelected(2, true);
    LayoutMainWindow(*window_);
    EXPECT_EQ(list->height(), full / 2);
    EXPECT_EQ(chart->y(), list->y() + full / 2);
    EXPECT_LE(chart->y() + chart->height(), container->height());
    // Switched off again: the whole height.
    ladderBar->SetSelected(2, false);
    LayoutMainWindow(*window_);
    EXPECT_EQ(list->height(), full);
    extraFeaturesFlag.store(0);
}

// ---- tips and the ladder list ------------------------------------------------------------------------

TEST_F(PageHandlersTest, HoverTipsShowWhileThePointerIsOnTheControl) {
    window_->show();
    Get<KitTabs>("选择夹_容器")->SetCurrent(2);
    for (const HoverTip& tip : kHoverTips) {
        SCOPED_TRACE(tip.control);
        auto* control = Get<QWidget>(tip.control);
        ASSERT_NE(control, nullptr);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(control, &enter);
        QTRY_VERIFY_WITH_TIMEOUT(VisibleTipText() == QString::fromUtf8(tip.text), 1000);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(control, &leave);
        QTRY_VERIFY_WITH_TIMEOUT(VisibleTipText().isEmpty(), 1000);
    }
    EXPECT_EQ(std::string(kHoverTips[0].text), "清除10天以前的简字");

    auto* grid = Get<KitTable>("高级表格EX1");
    grid->SetSize(3, 3);
    grid->SetText(2, 1, "机器人[5]");
    Get<KitTabs>("选择夹_容器")->SetCurrent(1);
    emit grid->CellHovered(2, 1);
    QTRY_VERIFY_WITH_TIMEOUT(VisibleTipText() == QStringLiteral("机器人[5]"), 1000);
    // Leaving the grid closes it.
    emit grid->PointerLeft();
    QTRY_VERIFY_WITH_TIMEOUT(VisibleTipText().isEmpty(), 1000);
}

// The grid's clicks and the theme buttons reach the mining page's handlers; a right click on the
// KaiPanLa tab pops the theme menu at the mouse.
TEST_F(PageHandlersTest, GridClicksThemeButtonsAndTheThemeMenu) {
    InitToolbarDropMenu(*window_);
    std::vector<std::pair<KitMenu*, QPoint>> pops;
    SetMenuPopHook([&](KitMenu* menu, QPoint at) { pops.emplace_back(menu, at); });
    themeDayList.Set({"2024-05-09", "2024-05-10"});
    auto* grid = Get<KitTable>("高级表格EX1");
    grid->SetSize(11, 3);
    grid->SetText(2, 1, "机器人[5]");
    grid->SetText(1, 2, "机器人");

    emit grid->CellEvent(2, 1, KitTable::kRightClick);  // XuanGuBao tab: no menu
    EXPECT_TRUE(pops.empty());
    QSignalBlocker quiet(Get<KitTabs>("选择夹_题材切换"));
    Get<KitTabs>("选择夹_题材切换")->SetCurrent(3);
    emit grid->CellEvent(2, 1, KitTable::kLeftClick);  // the money-flow tab: select and mark only
    EXPECT_EQ(selectedThemeDayIndex.load(), 1);
    EXPECT_EQ(grid->CellColor(1, 2), 0xFFFF00FFu);
    Get<KitTabs>("选择夹_题材切换")->SetCurrent(1);
    sectorWindowOpenMode.store(2);
    emit grid->CellEvent(2, 1, KitTable::kRightClick);
    ASSERT_EQ(pops.size(), 1u);
    EXPECT_EQ(pops[0].first, window_->ThemeCellMenu());
    EXPECT_EQ(pops[0].second, QCursor::pos());
    // The menu's commands take the theme; the pop alone writes nothing.
    EXPECT_EQ(selectedThemeDate.Get(), "");
    EXPECT_EQ(sectorWindowOpenMode.load(), 2);
    ApplyMenuTheme();
    EXPECT_EQ(selectedThemeDate.Get(), "2024-05-09");
    EXPECT_EQ(sectorWindowOpenMode.load(), 1);

    auto* buttons = Get<KitToolBar>("工具条EX3");
    buttons->SetCaption(1, "机器人");
    Get<KitTabs>("选择夹_题材切换")->SetCurrent(3);
    emit buttons->ButtonClicked(1);
    EXPECT_EQ(themeOpenedOutsideGrid.load(), 1);
    EXPECT_EQ(buttons->Pressed(), 1);
    SetMenuPopHook({});
}

TEST_F(PageHandlersTest, LeftClickOnTheLadderCopiesTheName) {
    auto* ladder = Get<SuperList>("超级列表框_连板");
    ladder->AddRow({"贵州茅台\r\n600519", "3"});
    ladder->AddRow({"平安银行", "2"});
    QGuiApplication::clipboard()->setText(QStringLiteral("旧"));
    emit ladder->ItemEvent(0, 2, SuperList::kRightClick);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("旧"));
    emit ladder->ItemEvent(0, 2, SuperList::kLeftClick);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("贵州茅台"));
    emit ladder->ItemEvent(1, 1, SuperList::kLeftClick);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("平安银行"));
    EXPECT_TRUE(messages_.empty());
}

}  // namespace
