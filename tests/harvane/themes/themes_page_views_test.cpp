// What the themes page shows besides its grid: the 竞争成龙 chart (曲线图_短线情绪_竞争) from the
// sentiment-index feed, and a picked theme's limit-up stocks day by day in 超级列表框_涨停列表.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <filesystem>
#include <functional>
#include <thread>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/hosts.h"
#include "common/json_reader.h"
#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/threads.h"
#include "harvane/boards/limit_up_cache.h"
#include "harvane/mining/competition_chart.h"
#include "harvane/mining/theme_day_stocks.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"
#include "harvane/themes/themes_page.h"
#include "support/ended_workers.h"
#include "support/fixtures.h"
#include "support/held_answer.h"
#include "support/limit_up_records.h"
#include "support/sentiment_feed.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace {

using Texts = std::vector<std::string>;

class ThemesPageViewsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        page_ = std::make_unique<ThemesPage>();
        page_->resize(1100, 800);
        page_->show();
    }
    void TearDown() override {
        WaitIdle();
        // The test's workers end while its server and folder are still there: one still running would ask
        // the next test's server.
        EXPECT_TRUE(WaitForWorkersToEnd()) << "a worker of this test still runs";
        HideTip();
        page_.reset();
        EXPECT_EQ(KitThreadViolations(), 0);
    }
    void WaitIdle() {
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return PendingCompetitionLoads() == 0 && PendingThemeDayLoads() == 0; }, 10000));
        QCoreApplication::processEvents();
    }
    KitCheckBox* Box(const char* name) { return page_->findChild<KitCheckBox*>(QString::fromUtf8(name)); }
    CurveChart* Chart() { return page_->CompetitionChart(); }
    std::string Tip() { return QToolTip::isVisible() ? FromQ(QToolTip::text()) : std::string(); }
    // What the server was asked, in order.
    Texts Targets() const {
        Texts out;
        for (const RecordedRequest& r : server_.Requests()) out.push_back(r.target);
        return out;
    }

    SentimentFeedWorld world_;
    TestServer& server_ = world_.server;
    std::unique_ptr<ThemesPage> page_;
};

}  // namespace

// ---- the competition chart ------------------------------------------------------------------------------

TEST_F(ThemesPageViewsTest, CompetitionBoxesWriteTheirKeysAndReloadTenDays) {
    // The eight boxes in their group, left to right at the given places.
    auto* group = page_->findChild<QWidget*>(QStringLiteral("分组框_竞争成龙_布局"));
    ASSERT_NE(group, nullptr);
    for (const CompetitionBox& b : CompetitionBoxes()) {
        SCOPED_TRACE(b.name);
        ASSERT_NE(Box(b.name), nullptr);
        EXPECT_EQ(Box(b.name)->parentWidget(), group);
        EXPECT_EQ(Box(b.name)->x(), b.left);
    }
    // Empty until the first click.
    EXPECT_EQ(Chart()->SeriesCount(), 0);
    EXPECT_EQ(Targets(), Texts{});

    Box("选择框_连板数量_竞争")->click();
    WaitIdle();
    EXPECT_EQ(ReadSetting(settings::kCompetitionLadderCount), "真");
    ASSERT_EQ(Chart()->SeriesCount(), 7);
    EXPECT_EQ(Chart()->XLabels().size(), 10u);
    EXPECT_EQ(Chart()->XLabels().front(), "04-29");
    EXPECT_EQ(Chart()->Points(4), (std::vector<double>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(Chart()->SeriesColor(4), 0xffc71585u);
    EXPECT_EQ(Chart()->SeriesColor(5), 0xffff0000u);
    for (int s : {0, 1, 2, 3, 5, 6}) EXPECT_TRUE(Chart()->Points(s).empty()) << s;

    // Only 跌停数量 and 炸板率 ticked: nothing plotted. 跌停数量 has no handler: its key is not written.
    Box("选择框_连板数量_竞争")->click();
    Box("选择框_跌停数量_竞争")->click();
    Box("选择框_炸板率_竞争")->click();
    WaitIdle();
    EXPECT_EQ(ReadSetting(settings::kCompetitionLimitDownCount), "");
    EXPECT_EQ(ReadSetting(settings::kCompetitionBrokenRate), "真");
    EXPECT_EQ(ReadSetting(settings::kCompetitionLadderCount), "假");
    for (int s = 0; s < 7; ++s) EXPECT_TRUE(Chart()->Points(s).empty()) << s;
    EXPECT_EQ(Chart()->XLabels().size(), 10u);
}

TEST_F(ThemesPageViewsTest, CompetitionTipListsTheLadderHeightBeforeTheLadderCount) {
    SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));
    Box("选择框_大面情绪_竞争")->SetChecked(true);
    Box("选择框_连板数量_竞争")->SetChecked(true);
    Box("选择框_龙头高度_竞争")->SetChecked(true);
    LoadCompetitionSentiment(kCompetitionDays);
    WaitIdle();
    ShowCompetitionChartTip(9, true);
    EXPECT_EQ(Tip(), "05-10     星期五\n\n大面情绪：   56\n\n连板高度：   13\n\n连板数量：   12\n\n");
    ShowCompetitionChartTip(-1, false);
    EXPECT_EQ(Tip(), "");

    // Without the host: nothing asked, the chart empty, no tip.
    SetServiceSetting(ServiceKey::UpChinaHost, "");
    server_.Reset();
    LoadCompetitionSentiment(kCompetitionDays);
    WaitIdle();
    EXPECT_EQ(server_.RequestCount(), 0u);
    EXPECT_TRUE(Chart()->XLabels().empty());
    ShowCompetitionChartTip(0, true);
    EXPECT_EQ(Tip(), "");
}

TEST_F(ThemesPageViewsTest, TheSentimentButtonLoadsTheChartWithTheExtraFeatures) {
    extraFeaturesFlag.store(1);
    Box("选择框_短线情绪_竞争")->SetChecked(true);
    page_->LadderBar()->Button(2)->click();
    WaitIdle();
    EXPECT_TRUE(Chart()->isVisible());
    EXPECT_EQ(Chart()->Points(2).size(), 10u);
    // Hiding it loads nothing.
    server_.Reset();
    page_->LadderBar()->Button(2)->click();
    WaitIdle();
    EXPECT_EQ(server_.RequestCount(), 0u);
}

// ---- theme stocks by day --------------------------------------------------------------------------------

namespace {

// 2024-05-09 09:25:00 and later times of that day, and of the next day.
const std::string kOpen9 = "1715217900", kLate9 = "1715220000", kLater9 = "1715223600";
const std::string kOpen10 = "1715304300", kLate10 = "1715306400";

// Days 2024-05-08 to 05-10 of 机器人: 05-08 none; 05-09 two opening stocks (2 and 5 boards) after a later
// one in the file; 05-10 one opening stock, the 05-09 stock 甲 again, and a code without ".".
void SeedThemeDays() {
    LimitUpDay day9, day10, day8;
    day9.poolOk = day10.poolOk = day8.poolOk = true;
    day9.themes = {
        {"机器人",
         {CachedStockRecord("600001.SS", "甲", 1, kLate9), CachedStockRecord("600002.SS", "乙", 2, kOpen9),
          CachedStockRecord("000003.SZ", "丙", 5, kOpen9), CachedStockRecord("600001.SS", "甲", 1, kLater9)}},
        {"芯片", {CachedStockRecord("600009.SS", "庚", 1, kLate9)}}};
    day10.themes = {
        {"机器人",
         {CachedStockRecord("600001.SS", "甲", 2, kLate10), CachedStockRecord("300004", "丁", 3, kLate10),
          CachedStockRecord("600005.SS", "戊", 1, kOpen10)}}};
    day8.themes = {{"芯片", {CachedStockRecord("600009.SS", "庚", 1, "1715131800")}}};
    ASSERT_TRUE(UpdateDataFile(DataFilePath(kLimitUpCacheFile), [&](JsonReader& doc) {
        StoreLimitUpDay(doc, "2024-05-08", day8, "真");
        StoreLimitUpDay(doc, "2024-05-09", day9, "真");
        StoreLimitUpDay(doc, "2024-05-10", day10, "真");
    }));
}

Texts ColumnNames(SuperList* list, int column) {
    Texts out;
    for (int r = 0; r < list->RowCount(); ++r) out.push_back(list->Text(r, column));
    return out;
}

}  // namespace

TEST(ThemeDayStocks, OpeningStocksTopTheirDayByBoardsAndCodesAreCollectedOnce) {
    TempFolder folder;
    SetProgramFolder(folder.Path());
    SeedThemeDays();
    SortingJsonReader cache;
    ASSERT_TRUE(LoadJsonDataFile(DataFilePath(kLimitUpCacheFile), cache));
    const auto columns = ThemeStocksByDay(cache, {"2024-05-08", "2024-05-09", "2024-05-10"}, "机器人");
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_TRUE(columns[0].rows.empty());
    // 05-09: 丙 (5 boards) above 乙 (2), both at 09:25:00, then the others by their last limit-up.
    const auto& d9 = columns[1].rows;
    ASSERT_EQ(d9.size(), 4u);
    EXPECT_EQ(d9[0].name, "丙  ");
    EXPECT_EQ(d9[0].boards, "5");
    EXPECT_EQ(d9[0].time, "09:25:00");
    EXPECT_EQ(d9[1].name, "乙  ");
    EXPECT_EQ(d9[2].time, "10:00:00");
    EXPECT_EQ(d9[3].time, "11:00:00");
    // 05-10: the single opening stock first (by its time), a code without "." empty.
    const auto& d10 = columns[2].rows;
    ASSERT_EQ(d10.size(), 3u);
    EXPECT_EQ(d10[0].name, "戊  ");
    EXPECT_EQ(d10[2].code, "");
    EXPECT_EQ(columns[2].column, 3);

    std::string codes = "600002\r\n";
    CollectThemeCodes(codes, columns);
    EXPECT_EQ(codes, "600002\r\n000003\r\n600001\r\n600005\r\n");
    SetProgramFolder("");
}

TEST_F(ThemesPageViewsTest, AThemeCellFillsTheListDayByDayAndMarksItsCells) {
    SeedThemeDays();
    themeDayList.Set({"2024-05-08", "2024-05-09", "2024-05-10"});
    LayoutThemeTable();
    for (int c = 1; c <= 3; ++c) ShowLimitUpPage(themeDayList.Get()[std::size_t(c - 1)], c);
    KitTable* grid = page_->Grid();
    ShowLimitUpDay(1, 1, "芯片[1]");
    ShowLimitUpDay(1, 2, "机器人[3]");
    ShowLimitUpDay(2, 2, "芯片[1]");
    ShowLimitUpDay(1, 3, "机器人[3]");
    SuperList* list = page_->List();
    list->AddRow({"1", "旧"});
    page_->LadderBar()->SetPressed(1);
    ladderViewButton.store(1);

    OpenThemesTableCell(1, 2, KitTable::kLeftClick);
    WaitIdle();
    EXPECT_EQ(limitUpListTheme.Get(), "机器人");
    EXPECT_EQ(grid->CellColor(1, 2), kThemeCellMarkSkin);
    EXPECT_EQ(grid->CellColor(1, 3), kThemeCellMarkSkin);
    EXPECT_EQ(grid->CellColor(2, 2), 0u);
    EXPECT_EQ(ladderViewButton.load(), 0);
    EXPECT_TRUE(page_->LadderBar()->Button(0)->isChecked());
    EXPECT_FALSE(page_->LadderBar()->Button(1)->isChecked());

    // The list: as many rows as the longest day, 35 high and numbered; a stock on two days twice.
    ASSERT_EQ(list->RowCount(), 4);
    EXPECT_EQ(list->Text(3, 0), "4");
    EXPECT_EQ(list->TextColor(3, 0), kThemeStockTextColor);
    EXPECT_EQ(list->RowHeight(0), 35);
    EXPECT_EQ(ColumnNames(list, 1), (Texts{"", "", "", ""}));
    EXPECT_EQ(list->Text(0, 2), "丙  \r\n\r\n");
    EXPECT_EQ(list->TextColor(0, 2), kThemeStockNameColor);
    EXPECT_EQ(list->CellSlotText(0, 2, 0), "5");
    EXPECT_EQ(list->CellSlotText(0, 2, 1), "000003");
    EXPECT_EQ(list->CellSlotText(0, 2, 2), "09:25:00");
    EXPECT_EQ(list->CellSlotColor(0, 2, 1), kThemeStockTextColor);
    EXPECT_EQ(list->Text(1, 3), "甲  \r\n\r\n");
    EXPECT_EQ(list->Text(3, 3), "");
    EXPECT_EQ(limitUpListThemeCodes.Get(), "000003\r\n600002\r\n600001\r\n600005\r\n");

    // The same theme again: nothing happens, the codes stay.
    list->SetText(0, 1, "保持");
    OpenThemesTableCell(1, 3, KitTable::kLeftClick);
    WaitIdle();
    EXPECT_EQ(list->Text(0, 1), "保持");
    EXPECT_FALSE(limitUpListThemeCodes.Get().empty());

    // A right click does nothing; an empty cell clears the theme and the marks and keeps the list.
    OpenThemesTableCell(5, 1, KitTable::kRightClick);
    EXPECT_EQ(limitUpListTheme.Get(), "机器人");
    OpenThemesTableCell(5, 1, KitTable::kLeftClick);
    WaitIdle();
    EXPECT_EQ(limitUpListTheme.Get(), "");
    EXPECT_EQ(grid->CellColor(1, 2), 0u);
    EXPECT_EQ(list->RowCount(), 4);
    EXPECT_EQ(limitUpListThemeCodes.Get(), "");

    // Button 0 shows the theme again after the market ladder took the list.
    OpenThemesTableCell(1, 1, KitTable::kLeftClick);
    WaitIdle();
    EXPECT_EQ(ColumnNames(list, 2), (Texts{"庚  \r\n\r\n"}));
    page_->LadderBar()->Button(1)->click();
    page_->LadderBar()->Button(0)->click();
    WaitIdle();
    EXPECT_EQ(list->RowCount(), 1);
    EXPECT_EQ(list->Text(0, 1), "庚  \r\n\r\n");
    EXPECT_EQ(limitUpListThemeCodes.Get(), "600009\r\n");
}

// A theme's stocks handed over after a second trigger took the list never show: the second theme's
// stocks, the market ladder or a new page load have the list to themselves.
TEST_F(ThemesPageViewsTest, AThemesStocksHandedOverAfterTheNextTriggerNeverShow) {
    SeedThemeDays();
    struct Case {
        const char* what;
        std::function<void()> second;
        Texts day9;  // the list's 05-09 column at the end
    } cases[] = {
        {"another theme's cell", [] { OpenThemesTableCell(1, 1, KitTable::kLeftClick); }, {"庚  \r\n\r\n"}},
        {"the market ladder", [&] { page_->LadderBar()->Button(1)->click(); }, {}},
        {"a refresh", [] { RefreshLimitUpPage(); }, {}},
    };
    // Until the worker's routine ends, without the window thread taking what it hands over.
    const auto workerEnded = [] {
        for (int i = 0; i < 2000 && RunningThreadCount() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return RunningThreadCount() == 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        themeDayList.Set({"2024-05-08", "2024-05-09", "2024-05-10"});
        limitUpListTheme.Set({});
        LayoutThemeTable();
        for (int col = 1; col <= 3; ++col) ShowLimitUpPage(themeDayList.Get()[std::size_t(col - 1)], col);
        ShowLimitUpDay(1, 1, "芯片[1]");
        ShowLimitUpDay(1, 2, "机器人[3]");
        page_->List()->DeleteAllRows();

        OpenThemesTableCell(1, 2, KitTable::kLeftClick);  // 机器人: four rows on 05-09
        ASSERT_TRUE(workerEnded());
        c.second();
        ASSERT_TRUE(workerEnded());
        WaitIdle();
        ASSERT_TRUE(QTest::qWaitFor([] { return ThemesPage::PendingLoads() == 0; }, 10000));
        QCoreApplication::processEvents();
        EXPECT_EQ(ColumnNames(page_->List(), 2), c.day9);
    }
}

// The competition chart shows the newest load's drawing only: a box's load whose answer fails after the
// next box's load was drawn leaves that drawing and says nothing.
TEST_F(ThemesPageViewsTest, ACompetitionLoadFailingAfterTheNextOneWasDrawnLeavesItsDrawing) {
    HeldAnswer held;
    server_.Handle("GET", SentimentFeedWorld::kDailyPath,
                   held.Handler(CannedAnswer{500, "", {}, "error"}, 1,
                                OkAnswer(ReadFixture("sentiment/indexdata.json"))));
    Box("选择框_连板数量_竞争")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.Seen() == 1; }, 5000));
    Box("选择框_炸板率_竞争")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Chart()->Points(4).size() == 10u; }, 5000));
    held.Release();
    WaitIdle();
    EXPECT_EQ(Chart()->XLabels().size(), 10u);
    EXPECT_EQ(Chart()->Points(4), (std::vector<double>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_FALSE(EmptyViewNoteShown(Chart()));
}
