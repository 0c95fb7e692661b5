// Theme selection on the mining page: grid cells, theme buttons, the right click, the XuanGuBao detail
// and the new highs of a theme.
#include "harvane/mining/theme_selection.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <functional>
#include <future>
#include <thread>

#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "harvane/boards/theme_limit_up_rows.h"
#include "harvane/mining/leader_charts.h"
#include "harvane/mining/new_highs.h"
#include "harvane/mining/theme_auction.h"
#include "harvane/mining/theme_day_view.h"
#include "harvane/mining/theme_limit_up_cache.h"
#include "mining_page_fixture.h"
#include "support/chart_reads.h"

using namespace mining_test;

namespace {

const std::vector<std::string> kDays = {"2024-05-08", "2024-05-09", "2024-05-10"};

// Counts the layout requests of a widget and its children: each asks its layout for another pass.
struct LayoutRequests : QObject {
    explicit LayoutRequests(QWidget* root) : root_(root) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject* target, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(target);
        if (event->type() == QEvent::LayoutRequest && widget &&
            (widget == root_ || root_->isAncestorOf(widget)))
            ++count;
        return false;
    }
    QWidget* root_;
    int count = 0;
};

class ThemeSelectionTest : public MiningPageTest {
  protected:
    void SetUp() override {
        MiningPageTest::SetUp();
        SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));
        currentTradingDate.Set("2024-05-10");
        tradingDaysText.Set("2024-05-10\r\n2024-05-09\r\n2024-05-08\r\n2024-05-07\r\n");
        themeDayList.Set(kDays);
        LeaderGridModel grid = LayOutLeaderGrid(kDays);
        WriteThemeColumn(grid, 1, {"机器人[2]", "芯片[1]"});
        WriteThemeColumn(grid, 2, {"芯片[5]", "算力", "机器人[3]", "芯片"});
        WriteThemeColumn(grid, 3, {"机器人[4]", "芯片[2]"});
        page_->ApplyLeaderGrid(grid);
        // The themes' curves come from the caches: no request.
        WriteCache("题材信息.json", R"({"机器人":{"2024-05-08":"1|1","2024-05-09":"3|2","2024-05-10":"2|1"},
                                       "芯片":{"2024-05-08":"1|1","2024-05-09":"2|1","2024-05-10":"1|1"}})");
        WriteCache("题材列表.json", R"({"开盘啦精选":{"2024-05-09":[{"tcmc":"芯片","tcdm":"801001"},
            {"tcmc":"机器人","tcdm":"801235"}]}})");
        WriteCache("选股宝涨停.json", R"({"选股宝":{"2024-05-09":{"机器人":[
            {"gpdm":"600001.SS","gpmc":"甲","zt":"06","zhzt":"1715218300","gptc":"减速器"},
            {"gpdm":"000002.SZ","gpmc":"乙","zt":"1","zhzt":"1715218100","gptc":"人形"},
            {"gpdm":"300003.SZ","gpmc":"丙","zt":"","zhzt":"1715218200","gptc":"灵巧手"},
            {"gpdm":"600004.SS","gpmc":"丁","zt":"5","zhzt":"1715218000","gptc":"传感器"}]}}})");
        server_.Answer("GET", kSurge, OkAnswer(R"({"code":20000,"data":{"items":[
            {"name":"机器人概念","description":"不是它"},{"name":"机器人","description":"人形机器人量产"}]}})"));
    }
    void TearDown() override {
        // Let a drawing or detail started by the test end before the next test begins.
        QApplication::processEvents();
        MiningPageTest::TearDown();
    }
    SuperList* ThemeList() {
        return page_->findChild<SuperList*>(QStringLiteral("超级列表框_Harvane_涨停列表"));
    }
    std::string Caption() { return page_->findChild<KitLabel*>(QStringLiteral("标签_股票涨停"))->Text(); }
    bool Marked(int row, int column) { return page_->Grid()->CellColor(row, column) == kMarkedCellColor; }
    bool BoxShown(int row) {
        return !page_->findChild<QWidget*>(QString::fromUtf8(kLeaderOptions[size_t(row)].box))->isHidden();
    }
};

TEST(XuanGuBaoLadderGroups, BoardCountsAndLimitUpTimes) {
    JsonReader cache;
    ASSERT_TRUE(cache.ParseJsonText(R"({"选股宝":{"D":{"T":[
        {"gpdm":"600001.SS","gpmc":"甲","zt":"06","zhzt":"30","gptc":"a"},
        {"gpdm":"000002","gpmc":"乙","zt":"1","zhzt":"10","gptc":"b"},
        {"gpdm":"300003.SZ","gpmc":"丙","zt":"0","zhzt":"20","gptc":"c"},
        {"gpdm":"600004.SS","gpmc":"丁","zt":"5","zhzt":"5","gptc":"d"},
        {"gpdm":"600005.SS","gpmc":"戊","zt":"","zhzt":"1","gptc":"e"}]}}})"));
    const ThemeLadderGroups g = XuanGuBaoLadderGroups(cache, "D", "T");
    EXPECT_EQ(g[5], (TextList{"e@600005$|戊|1", "d@600004$5|丁|5", "b@000002$1|乙|10", "c@300003$0|丙|20",
                              "a@600001$06|甲|30"}));
    EXPECT_EQ(g[0], (TextList{"b@000002$1|乙|10"}));
    EXPECT_EQ(g[4], (TextList{"d@600004$5|丁|5", "a@600001$06|甲|30"}));  // 5 and 06 are above 4
    for (std::size_t k : {1u, 2u, 3u}) EXPECT_TRUE(g[k].empty());
}

TEST_F(ThemeSelectionTest, GridClickSelectsMarksCarriesOverAndOpensTheXuanGuBaoDetail) {
    for (int b = 0; b < 4; ++b) page_->ThemeButtons()->SetCaption(b, "旧");
    page_->BoardTabs()->SetCurrent(3);
    page_->CompareTabs()->SetCurrent(1);
    // Row 0, another click code and column 0 do nothing.
    OpenThemeGridCell(0, 2, KitTable::kLeftClick);
    OpenThemeGridCell(3, 2, KitTable::kRightClick);
    OpenThemeGridCell(3, 0, KitTable::kLeftClick);
    OpenThemeGridCell(3, 7, KitTable::kLeftClick);  // no day in that column
    EXPECT_EQ(selectedThemeDayIndex.load(), 0);
    EXPECT_EQ(page_->ThemeButtons()->Caption(0), "旧");

    QSignalSpy curves(page_, &MiningPage::LeaderChartsDrawn);
    OpenThemeGridCell(3, 2, KitTable::kLeftClick);
    EXPECT_EQ(selectedThemeDayIndex.load(), 2);
    EXPECT_EQ(selectedMoodDayIndex.load(), 2);
    EXPECT_EQ(selectedThemeRowIndex.load(), 3);
    EXPECT_EQ(themeOpenedOutsideGrid.load(), 0);
    EXPECT_EQ(selectedThemeName.Get(), "机器人");
    EXPECT_EQ(page_->BoardTabs()->Current(), 0);
    EXPECT_EQ(page_->CompareTabs()->Current(), 0);
    // Every cell of the theme, with or without its count; nothing else.
    EXPECT_TRUE(Marked(1, 1) && Marked(3, 2) && Marked(1, 3));
    EXPECT_FALSE(Marked(1, 2) || Marked(2, 1) || Marked(5, 2));
    // Carried over from column 1 into the clicked column 2, in column 2's row order.
    std::vector<std::string> buttons;
    for (int b = 0; b < 4; ++b) buttons.push_back(page_->ThemeButtons()->Caption(b));
    EXPECT_EQ(buttons, (std::vector<std::string>{"芯片", "机器人", "芯片", ""}));

    // The XuanGuBao detail of 05-09.
    EXPECT_EQ(Caption(), "机器人板块 05-09  股票涨停数量:4只");
    ASSERT_EQ(ThemeList()->RowCount(), 4);
    EXPECT_EQ(ThemeList()->Text(0, 5), "600004");  // the earliest last limit-up first
    EXPECT_EQ(page_->BoardTabs()->ElementText(6), "4");
    EXPECT_EQ(page_->BoardTabs()->ElementText(11), "2");  // 更高: 06 and 5
    EXPECT_EQ(page_->findChild<KitLabel*>(QStringLiteral("标签_题材上涨理由"))->Text(), "人形机器人量产");
    const auto surge = RequestsTo(kSurge);
    ASSERT_EQ(surge.size(), 1u);
    EXPECT_EQ(surge[0].query, "date=1715184000");
    EXPECT_EQ(page_->ThemeNameLabel()->Text(), "机器人");
    EXPECT_EQ(themeStockGroups.Get()[5].size(), 4u);
    // A new theme: its XuanGuBao curves, with only their two boxes shown.
    EXPECT_TRUE(BoxShown(kLimitUpCountChart) && BoxShown(kLadderHeightChart));
    EXPECT_FALSE(BoxShown(kBrokenCountChart) || BoxShown(kLimitDownCountChart) ||
                 BoxShown(kLimitDownHeightChart));
    ASSERT_TRUE(curves.count() == 1 || curves.wait(5000));
    EXPECT_EQ(leaderChartReady.load(), 1);

    // The next day's auction went out for the clicked day.
    ASSERT_TRUE(server_.WaitForRequests(2));
    // 05-10, the day after, is over on the Saturday: asked with its date.
    EXPECT_TRUE(RequestsTo(kLive, "PlateID=801900").empty());
    EXPECT_EQ(RequestsTo(kHistory, "PlateID=801900&Date=2024-05-10&").size(), 1u);

    // The same theme again: no new curves. An empty cell marks every empty cell, keeps the name.
    OpenThemeGridCell(3, 2, KitTable::kLeftClick);
    QApplication::processEvents();
    EXPECT_EQ(curves.count(), 1);
    OpenThemeGridCell(7, 3, KitTable::kLeftClick);
    EXPECT_TRUE(Marked(7, 3) && Marked(10, 1) && Marked(5, 2));
    EXPECT_FALSE(Marked(1, 1));
    EXPECT_EQ(selectedThemeName.Get(), "机器人");
    // The first day column has no day before it: no carried-over theme.
    OpenThemeGridCell(1, 1, KitTable::kLeftClick);
    EXPECT_EQ(page_->ThemeButtons()->Caption(0), "");
}

// A click on an empty cell names no theme: on every source it marks the empty cells and empties the
// theme day shown before, and tells no caption, count or failure of a theme nobody asked for; the one
// request is the next day's plate auction. The curves stay under their theme's name.
TEST_F(ThemeSelectionTest, EmptyCellShowsNoThemeDayOnAnySource) {
    QSignalSpy curves(page_, &MiningPage::LeaderChartsDrawn);
    for (int tab : {kXuanGuBaoSource, kKaiPanLaSource, kNewHighsSource}) {
        SCOPED_TRACE(tab);
        page_->SourceTabs()->SetCurrent(kXuanGuBaoSource);
        OpenThemeGridCell(3, 2, KitTable::kLeftClick);  // 机器人[3], from the cache
        ASSERT_EQ(Caption(), "机器人板块 05-09  股票涨停数量:4只");
        ASSERT_EQ(ThemeList()->RowCount(), 4);
        ASSERT_TRUE(curves.count() >= 1 || curves.wait(5000));
        ShowThemePullbackRows(page_, {}, true, "05-09");
        ASSERT_TRUE(WaitForWorkersToEnd());  // its plate auction and its curves
        const std::size_t asked = server_.RequestCount();

        page_->SourceTabs()->SetCurrent(tab);
        OpenThemeGridCell(7, 3, KitTable::kLeftClick);  // empty
        ASSERT_TRUE(WaitForWorkersToEnd());
        EXPECT_TRUE(Marked(7, 3) && Marked(10, 1) && Marked(5, 2));
        EXPECT_FALSE(Marked(1, 1));
        EXPECT_EQ(Caption(), "");
        EXPECT_EQ(ThemeList()->RowCount(), 0);
        EXPECT_EQ(EmptyViewNote(ThemeList()), "");
        auto* pullbacks = page_->findChild<SuperList*>(QString::fromUtf8(kPullbackListName));
        EXPECT_EQ(EmptyViewNote(pullbacks), "");
        for (int element = 6; element <= 11; ++element)
            EXPECT_EQ(page_->BoardTabs()->ElementText(element), "");
        EXPECT_EQ(page_->findChild<KitLabel*>(QStringLiteral("标签_题材上涨理由"))->Text(), "");
        EXPECT_TRUE(themeStockGroups.Get()[5].empty());
        EXPECT_EQ(page_->ThemeNameLabel()->Text(), "机器人");
        EXPECT_EQ(selectedThemeName.Get(), "机器人");
        // Nothing asked but the plate auction of the day after 05-10 (none: the grid's last day).
        EXPECT_EQ(server_.RequestCount(), asked);
    }
}

// A pick of another theme on the KaiPanLa tab, whose history days are still asked (and then fail): while
// they run the five charts hold none of the theme before under the new theme's name (nor a tip of
// it); their day labels stay. The history that fails shows no point of the theme before either.
TEST_F(ThemeSelectionTest, AnotherThemesCurvesRunOnChartsEmptiedOfTheThemeBefore) {
    page_->SourceTabs()->SetCurrent(kKaiPanLaSource);
    for (int chart = 0; chart < kLeaderChartCount; ++chart)
        page_->LeaderChartAt(chart)->SetXLabelText("05-08&&05-09&&05-10&&");
    QSignalSpy drawn(page_, &MiningPage::LeaderChartsDrawn);
    OpenThemeGridCell(3, 2, KitTable::kLeftClick);  // 机器人: its history from the cache
    ASSERT_TRUE(drawn.count() >= 1 || drawn.wait(5000));
    ASSERT_EQ(page_->LimitUpCountChart()->SparsePoints(0), (std::vector<std::optional<double>>{1, 3, 2}));
    ASSERT_TRUE(WaitForWorkersToEnd());

    // 芯片's history is not cached: its first day is held, then every day fails.
    WriteCache("题材信息.json", R"({"机器人":{"2024-05-08":"1|1"}})");
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    server_.Handle("GET", kHistory, "Date=2024-05-08", [released](const RecordedRequest&, TestConnection& c) {
        released.wait_for(std::chrono::seconds(10));
        c.Send(CannedAnswer{502, "", {}, "busy"});
    });
    drawn.clear();
    OpenThemeGridCell(1, 2, KitTable::kLeftClick);  // 芯片[5]
    QApplication::processEvents();
    EXPECT_EQ(page_->ThemeNameLabel()->Text(), "芯片");
    for (int chart = 0; chart < kLeaderChartCount; ++chart) {
        SCOPED_TRACE(chart);
        EXPECT_EQ(DrawnSeries(page_->LeaderChartAt(chart)), 0);
        EXPECT_EQ(page_->LeaderChartAt(chart)->XLabels().size(), 3u);
    }
    EXPECT_EQ(leaderChartReady.load(), 0);
    release.set_value();
    ASSERT_TRUE(drawn.count() >= 1 || drawn.wait(5000));
    for (const std::optional<double>& point : page_->LimitUpCountChart()->SparsePoints(0))
        EXPECT_FALSE(point);
}

TEST_F(ThemeSelectionTest, MouseClickedCellStaysCurrentForTheAuctionListAndAButtonClearsIt) {
    // The page's grid wired as the main window wires it.
    QObject::connect(page_->Grid(), &KitTable::CellEvent, page_,
                     [](int row, int column, int code) { OpenThemeGridCell(row, column, code); });
    QSignalSpy shown(page_, &MiningPage::ThemeDetailShown);
    KitTable* grid = page_->Grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(3, 2)).center());
    ASSERT_TRUE(shown.count() == 1 || shown.wait(5000));
    EXPECT_EQ(selectedThemeDayIndex.load(), 2);
    EXPECT_EQ(grid->currentRow(), 3);
    EXPECT_EQ(grid->currentColumn(), 2);
    EXPECT_TRUE(grid->selectedItems().isEmpty());  // the marking shows, not a selection
    ASSERT_EQ(ThemeList()->RowCount(), 4);

    // The next day's auction of the theme's stocks is listed for the clicked cell.
    selectedThemeName.Set("机器人");
    plateAuctionText.Set(
        {"2024-05-09", R"({"list":[["600004","丁","","","","","3.5","123456789","1.2","","4000000000"]]})"});
    ShowThemeAuction();
    SuperList* auction = page_->AuctionList();
    ASSERT_EQ(auction->RowCount(), 1);
    EXPECT_EQ(auction->Text(0, 5), "600004");

    // A theme button picks its theme's cell of the day (芯片[5] of 05-09) as a click on it would; a theme
    // without a cell that day leaves no current cell.
    page_->ThemeButtons()->SetCaption(0, "芯片");
    SelectThemeButton(0);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 2);
    EXPECT_TRUE(grid->selectedItems().isEmpty());
    page_->ThemeButtons()->SetCaption(0, "光伏");
    SelectThemeButton(0);
    EXPECT_EQ(grid->currentRow(), -1);
}

// After a pick on the 开盘啦精选 tab, its caption shown whole with room the tabs beside it gave up, the
// page is laid out and then rests: while nothing changes no widget of it asks for another layout pass.
TEST_F(ThemeSelectionTest, APickLeavesThePageAtRest) {
    page_->Grid()->setFixedWidth(800);
    container_->resize(1200, 900);
    container_->SetCurrent(1);
    QObject::connect(page_->Grid(), &KitTable::CellEvent, page_,
                     [](int row, int column, int code) { OpenThemeGridCell(row, column, code); });
    page_->SourceTabs()->SetCurrent(kKaiPanLaSource);
    QSignalSpy shown(page_, &MiningPage::ThemeDetailShown);
    QSignalSpy curves(page_, &MiningPage::LeaderChartsDrawn);
    KitTable* grid = page_->Grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(3, 2)).center());  // 机器人[3]
    ASSERT_TRUE(shown.count() >= 1 || shown.wait(5000));
    ASSERT_TRUE(curves.count() >= 1 || curves.wait(5000));
    ASSERT_TRUE(WaitForWorkersToEnd());
    QApplication::processEvents();
    auto* caption = page_->findChild<KitLabel*>(QStringLiteral("标签_股票涨停"));
    ASSERT_EQ(caption->Text(), "机器人板块 05-09  数据获取失败");
    EXPECT_FALSE(caption->IsCut());
    // The tabs gave up room (a box row gives them 2/5 of the row beyond its spacing) and still show
    // every caption.
    KitTabs* tabs = page_->CompareTabs();
    const int row = tabs->geometry().right() + 1 - page_->BoardTabs()->x();
    EXPECT_LT(tabs->width(), (row - 8) * 2 / 5);
    EXPECT_GE(tabs->width(), tabs->tabBar()->sizeHint().width());

    LayoutRequests requests(page_);
    QTest::qWait(1000);
    EXPECT_EQ(requests.count, 0);
}

TEST_F(ThemeSelectionTest, AuctionRowsAreKeptUnderTheThemeTheListShows) {
    // 芯片 of 05-09 has no count yet: its click leaves the name of the 机器人[3] click before it.
    WriteCache("选股宝涨停.json", R"({"选股宝":{"2024-05-09":{"机器人":[
        {"gpdm":"600001.SS","gpmc":"甲","zt":"2","zhzt":"1715218300","gptc":"减速器"}],
        "芯片":[{"gpdm":"600005.SS","gpmc":"戊","zt":"1","zhzt":"1715218000","gptc":"存储"}]}}})");
    const std::string answer =
        R"({"list":[["600005","戊","","","","","3.5","123456789","1.2","","4000000000"],
        ["600001","甲","","","","","-1.5","12345678","0.9","","3000000000"]]})";
    // The next day's auction of the clicked day (05-10, over on the Saturday: asked with its date).
    server_.Answer("GET", kHistory, "PlateID=801900&Date=2024-05-10&", OkAnswer(answer));
    const JsonPath auctions = JsonPath().Key("2024-05-09").Key("集合竞价");
    struct Case {
        const char* what;
        std::function<void()> before;
    };
    const Case cases[] = {
        {"after 机器人[3]", [] { OpenThemeGridCell(3, 2, KitTable::kLeftClick); }},
        {"on a fresh folder", [] { selectedThemeName.Set({}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteCache("题材涨停.json", "{}");
        QSignalSpy shown(page_, &MiningPage::ThemeDetailShown);
        c.before();
        OpenThemeGridCell(4, 2, KitTable::kLeftClick);  // 芯片
        ASSERT_TRUE(shown.count() >= 1 || shown.wait(5000));
        QApplication::processEvents();
        ASSERT_EQ(page_->ThemeNameLabel()->Text(), "芯片");
        for (int i = 0; i < 500 && plateAuctionText.Get().text != answer; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(plateAuctionText.Get().text, answer);
        ShowThemeAuction();
        ASSERT_EQ(page_->AuctionList()->RowCount(), 1);
        EXPECT_EQ(page_->AuctionList()->Text(0, 5), "600005");
        const JsonReader cache = ReadCache("题材涨停.json");
        EXPECT_EQ(cache.GetText(JsonPath(auctions).Key("芯片").Index(0).Key("gpdm")), "600005");
        EXPECT_FALSE(cache.HasPath(JsonPath(auctions).Key("机器人")));
        EXPECT_FALSE(cache.HasPath(JsonPath(auctions).Key("")));
    }
}

TEST_F(ThemeSelectionTest, KaiPanLaTabTakesTheCodeOfTheDayOrNone) {
    page_->SourceTabs()->SetCurrent(kKaiPanLaSource);
    page_->ThemeNameLabel()->SetText("芯片");
    selectedThemeCode.Set("801999");
    QSignalSpy shown(page_, &MiningPage::ThemeDetailShown);
    QSignalSpy curves(page_, &MiningPage::LeaderChartsDrawn);
    OpenThemeGridCell(2, 2, KitTable::kLeftClick);  // 算力: not among the day's entries
    EXPECT_EQ(selectedThemeCode.Get(), "");
    EXPECT_EQ(shown.count(), 1);
    // Nothing asked for it: neither its stocks (Type 20 / 21) nor its pullbacks (Type 6).
    for (const char* type : {"Type=20&", "Type=21&", "Type=6&"}) {
        EXPECT_TRUE(RequestsTo(kHistory, type).empty()) << type;
        EXPECT_TRUE(RequestsTo(kLive, type).empty()) << type;
    }

    OpenThemeGridCell(1, 2, KitTable::kLeftClick);  // 芯片[5]
    EXPECT_EQ(selectedThemeCode.Get(), "801001");
    // Its stocks and its pullbacks of the picked day (the curves, drawn on a worker meanwhile, ask for the
    // plate's other days too).
    std::vector<std::string> asked;
    for (const RecordedRequest& r : RequestsTo(kHistory, "Date=2024-05-09&"))
        if (r.query.find("PlateID=801001&") != std::string::npos)
            for (const char* type : {"Type=20&", "Type=21&", "Type=6&"})
                if (r.query.find(type) != std::string::npos) asked.push_back(r.query);
    EXPECT_EQ(asked.size(), 2u) << testing::PrintToString(asked);
    // The curves of the new theme (those of 算力, overtaken, show nothing).
    ASSERT_TRUE(curves.count() >= 1 || curves.wait(5000));
    EXPECT_EQ(page_->ThemeNameLabel()->Text(), "芯片");
}

// The rise reason of a theme day picked in the grid, on each source (开盘啦: the plate's boom reason of
// the day; 选股宝: the theme's description in the day's surge list): a failed request or an answer
// without its list says so, a real answer without the reason leaves the label empty; an earlier reason
// never stays.
TEST_F(ThemeSelectionTest, RiseReasonSaysAFailedAnswerOnEachSource) {
    auto* label = page_->findChild<KitLabel*>(QStringLiteral("标签_题材上涨理由"));
    const CannedAnswer failed{502, "", {}, "busy"};
    const struct {
        const char* what;
        int source, row;  // the cell of 05-09 picked: 芯片[5] (plate 801001) or 机器人[3]
        std::string path, query;
        CannedAnswer answer;
        const char* shown;
    } cases[] = {
        {"开盘啦, the day's reason", kKaiPanLaSource, 1, kHistory, "a=GetDayBaseFaceListZDEvnArt",
         OkAnswer(R"({"List":[{"Date":"2024-05-09","BoomReason":"国产替代"}]})"), "国产替代"},
        {"开盘啦, failed", kKaiPanLaSource, 1, kHistory, "a=GetDayBaseFaceListZDEvnArt", failed,
         "数据获取失败"},
        {"开盘啦, no reason that day", kKaiPanLaSource, 1, kHistory, "a=GetDayBaseFaceListZDEvnArt",
         OkAnswer(R"({"List":[{"Date":"2024-05-08","BoomReason":"旧"}]})"), ""},
        {"开盘啦, no list", kKaiPanLaSource, 1, kHistory, "a=GetDayBaseFaceListZDEvnArt",
         OkAnswer(R"({"List":{"Date":"2024-05-09"}})"), "数据获取失败"},
        {"选股宝, the theme's reason", kXuanGuBaoSource, 3, kSurge, "",
         OkAnswer(R"({"data":{"items":[{"name":"机器人","description":"量产"}]}})"), "量产"},
        {"选股宝, failed", kXuanGuBaoSource, 3, kSurge, "", failed, "数据获取失败"},
        {"选股宝, a list without the theme", kXuanGuBaoSource, 3, kSurge, "",
         OkAnswer(R"({"data":{"items":[{"name":"芯片","description":"x"}]}})"), ""},
        {"选股宝, no list", kXuanGuBaoSource, 3, kSurge, "",
         OkAnswer(R"({"data":{"items":{"name":"机器人"}}})"), "数据获取失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        page_->SourceTabs()->SetCurrent(c.source);
        label->SetText("earlier");
        if (c.query.empty())
            server_.Answer("GET", c.path, c.answer);
        else
            server_.Answer("GET", c.path, c.query, c.answer);
        QSignalSpy shown(page_, &MiningPage::ThemeDetailShown);
        OpenThemeGridCell(c.row, 2, KitTable::kLeftClick);
        ASSERT_TRUE(shown.count() >= 1 || shown.wait(5000));
        QApplication::processEvents();
        EXPECT_EQ(label->Text(), c.shown);
    }
    ASSERT_FALSE(RequestsTo(kHistory, "StockID=801001&").empty());  // the 开盘啦 theme's plate was asked
}

TEST_F(ThemeSelectionTest, NewHighsTabListsTheThemesNewHighsAndDrawsItsCurve) {
    page_->SourceTabs()->SetCurrent(kNewHighsSource);
    OpenThemeGridCell(3, 2, KitTable::kLeftClick);  // 机器人[3], no new-highs file
    EXPECT_EQ(Caption(), "机器人板块 05-09  股票新高数量:3只");
    // At its least width the caption cuts the theme's name, never the day and the count.
    auto* caption = page_->findChild<KitLabel*>(QStringLiteral("标签_股票涨停"));
    caption->resize(caption->minimumSizeHint().width(), caption->height());
    EXPECT_EQ(FromQ(caption->ShownText()), "机…板块 05-09  股票新高数量:3只");
    EXPECT_EQ(ThemeList()->RowCount(), 0);
    // Without a stored day there is no count: no point, never a 0.
    EXPECT_TRUE(page_->LimitUpCountChart()->SparsePoints(0).empty());
    EXPECT_EQ(leaderChartReady.load(), 1);

    JsonReader doc;
    NewHighsGroup group{"机器人",
                        2,
                        {R"({"gpdm":"600001","gpmc":"甲","lb":"5.21","gptc":"减速器"})",
                         R"({"gpdm":"600002","gpmc":"乙","lb":"3.10","gptc":"人形"})"}};
    StoreNewHighsDay(doc, "2024-05-09", {group});
    group.records.resize(1);
    StoreNewHighsDay(doc, "2024-05-10", {group});
    WriteCache("百日新高.json", doc.ToJsonText());
    OpenThemeGridCell(3, 2, KitTable::kLeftClick);
    SuperList* list = ThemeList();
    ASSERT_EQ(list->RowCount(), 2);
    EXPECT_EQ(list->RowHeight(0), 40);
    EXPECT_EQ(list->Text(0, 0), "1");
    EXPECT_EQ(list->Text(0, 1), "甲\r\n600001");
    EXPECT_EQ(list->Text(0, 2), "5.21");
    EXPECT_EQ(list->Text(0, 3), "减速器");
    EXPECT_EQ(list->TextColor(0, 3), 0xff00ffffu);
    EXPECT_EQ(list->Text(0, 5), "600001");
    // 05-08 is not stored (its request failed): no point there; the stored days count their stocks, and
    // a stored day without the group counts 0.
    CurveChart* chart = page_->LimitUpCountChart();
    EXPECT_EQ(chart->SparsePoints(0), (std::vector<std::optional<double>>{std::nullopt, 2.0, 1.0}));
    EXPECT_EQ(chart->SeriesColor(0), 0xff1e90ffu);
    EXPECT_EQ(chart->SeriesCount(), 1);
    StoreNewHighsDay(doc, "2024-05-08",
                     {{"芯片", 1, {R"({"gpdm":"600009","gpmc":"庚","lb":"1","gptc":"芯片"})"}}});
    WriteCache("百日新高.json", doc.ToJsonText());
    OpenThemeGridCell(3, 2, KitTable::kLeftClick);
    EXPECT_EQ(chart->SparsePoints(0), (std::vector<std::optional<double>>{0.0, 2.0, 1.0}));

    // The tip of a point after a day without a count tells that point's count; the board height, which
    // the new highs do not have, is no figure.
    StoreNewHighsDay(doc, "2024-05-08", {});
    WriteCache("百日新高.json", doc.ToJsonText());
    OpenThemeGridCell(3, 2, KitTable::kLeftClick);
    ShowThemeCountCurveTip(2, true);
    EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string(),
              "\n涨停数量：1\n连板高度：");
    ShowThemeCountCurveTip(-1, false);
}

TEST_F(ThemeSelectionTest, ThemeButtonsMarkAndOpenByTab) {
    page_->ThemeButtons()->SetCaption(0, "机器人");
    page_->ThemeButtons()->SetCaption(1, "芯片[2]");
    page_->ThemeButtons()->SetCaption(2, "");
    selectedThemeButton.store(0);
    page_->ThemeButtons()->SetPressed(0);

    SelectThemeButton(2);  // empty: ignored
    EXPECT_EQ(page_->ThemeButtons()->Pressed(), 0);
    EXPECT_EQ(themeOpenedOutsideGrid.load(), 0);

    // Before any cell click: the latest day of the grid, which the cache lacks (no count).
    QSignalSpy curves(page_, &MiningPage::LeaderChartsDrawn);
    SelectThemeButton(0);
    EXPECT_EQ(themeOpenedOutsideGrid.load(), 1);
    EXPECT_EQ(Caption(), "机器人板块 05-10  数据获取失败");
    EXPECT_EQ(EmptyViewNote(ThemeList()), "数据获取失败 05-10");
    EXPECT_TRUE(Marked(3, 2) && Marked(1, 3));
    EXPECT_EQ(page_->ThemeButtons()->Pressed(), 0);
    ASSERT_TRUE(curves.count() == 1 || curves.wait(5000));

    selectedThemeDayIndex.store(2);
    page_->CaptionThemeButtons(Buttons(), themeDayList.Get()[1]);  // the buttons of 05-09
    SelectThemeButton(1);                                          // on the XuanGuBao tab: loaded here
    EXPECT_EQ(Caption(), "芯片板块 05-09  股票涨停数量:0只");      // the day holds no 芯片
    EXPECT_EQ(EmptyViewNote(ThemeList()), "无数据");
    EXPECT_TRUE(Marked(1, 2) && Marked(4, 2) && Marked(2, 3));
    EXPECT_FALSE(Marked(3, 2));
    EXPECT_EQ(page_->ThemeButtons()->Pressed(), 1);
    EXPECT_EQ(selectedThemeButton.load(), 1);
    ASSERT_TRUE(curves.count() == 2 || curves.wait(5000));

    // The KaiPanLa tab: the detail of the button's own theme, on a worker.
    page_->SourceTabs()->SetCurrent(kKaiPanLaSource);
    page_->ThemeNameLabel()->SetText("机器人");
    selectedThemeCode.Set("801001");
    QSignalSpy shown(page_, &MiningPage::ThemeDetailShown);
    SelectThemeButton(0);
    EXPECT_EQ(selectedThemeCode.Get(), "801235");
    ASSERT_TRUE(shown.wait(5000));
    EXPECT_EQ(Caption(), "机器人板块 05-09  数据获取失败");  // the server knows no such list
    EXPECT_FALSE(RequestsTo(kHistory, "PlateID=801235").empty());

    // The money-flow tab only marks; the new-highs tab lists the theme's new highs of the day as a click
    // on its cell (芯片[5] of 05-09) does. Neither asks a XuanGuBao or KaiPanLa detail.
    const struct {
        int tab;
        const char* caption;
    } tabs[] = {
        {kMoneyFlowSource, "机器人板块 05-09  数据获取失败"},
        {kNewHighsSource, "芯片板块 05-09  股票新高数量:5只"},
    };
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.tab);
        page_->SourceTabs()->SetCurrent(t.tab);
        const std::size_t before = RequestsTo(kSurge).size() + RequestsTo(kHistory, "Type=21&").size();
        SelectThemeButton(1);
        EXPECT_EQ(RequestsTo(kSurge).size() + RequestsTo(kHistory, "Type=21&").size(), before);
        EXPECT_TRUE(Marked(1, 2));
        EXPECT_EQ(Caption(), t.caption);
    }
}

// A theme button after a chart point showed another day (05-08) of the theme before: the button opens
// the day of the last clicked cell (05-09), and its pullback list is of that day and theme, here saying
// that its answer failed, never the rows of the theme before under the new caption.
TEST_F(ThemeSelectionTest, ThemeButtonListsThePullbacksOfTheDayItOpens) {
    page_->SourceTabs()->SetCurrent(kKaiPanLaSource);
    page_->ThemeNameLabel()->SetText("机器人");
    selectedThemeDayIndex.store(2);
    page_->CaptionThemeButtons(Buttons(), themeDayList.Get()[1]);  // the buttons of 05-09
    selectedMoodDayIndex.store(1);  // as a pick of the count chart's first point leaves it
    ListRow before;
    before.Set(0, "1");
    before.Set(1, "大面甲\r\n600201");
    ShowThemePullbackRows(page_, {before});
    auto* pullbacks = page_->findChild<SuperList*>(QString::fromUtf8(kPullbackListName));
    ASSERT_EQ(pullbacks->RowCount(), 1);
    page_->ThemeButtons()->SetCaption(0, "芯片");

    QSignalSpy shown(page_, &MiningPage::ThemeDetailShown);
    SelectThemeButton(0);  // 芯片's lists of 05-09 fail (the server knows none)
    ASSERT_TRUE(shown.wait(5000));
    EXPECT_EQ(Caption(), "芯片板块 05-09  数据获取失败");
    EXPECT_EQ(pullbacks->RowCount(), 0);
    EXPECT_EQ(EmptyViewNote(pullbacks), "数据获取失败 05-09");
    EXPECT_EQ(selectedMoodDayIndex.load(), 2);
}

TEST_F(ThemeSelectionTest, RightClickSelectsForTheMenuOnTheKaiPanLaTabOnly) {
    sectorWindowOpenMode.store(2);
    EXPECT_FALSE(SelectThemeForMenu(3, 2));  // XuanGuBao tab
    EXPECT_EQ(sectorWindowOpenMode.load(), 2);
    page_->SourceTabs()->SetCurrent(kKaiPanLaSource);
    EXPECT_FALSE(SelectThemeForMenu(0, 2));
    EXPECT_FALSE(SelectThemeForMenu(3, 0));
    selectedThemeName.Set("芯片");
    selectedThemeCode.Set("801002");
    selectedThemeDate.Set("2024-05-10");
    selectedThemeDayIndex.store(3);
    EXPECT_TRUE(SelectThemeForMenu(3, 2));
    // Until a command of the menu takes it, nothing another view reads changes (a menu closed with Esc).
    EXPECT_EQ(sectorWindowOpenMode.load(), 2);
    EXPECT_EQ(selectedThemeName.Get(), "芯片");
    EXPECT_EQ(selectedThemeCode.Get(), "801002");
    EXPECT_EQ(selectedThemeDate.Get(), "2024-05-10");
    EXPECT_EQ(selectedThemeDayIndex.load(), 3);
    ApplyMenuTheme();
    EXPECT_EQ(sectorWindowOpenMode.load(), 1);
    EXPECT_EQ(selectedThemeName.Get(), "机器人");
    EXPECT_EQ(selectedThemeCode.Get(), "801235");
    EXPECT_EQ(selectedThemeDate.Get(), "2024-05-09");
    EXPECT_EQ(selectedThemeDayIndex.load(), 2);
    EXPECT_EQ(selectedThemeDay.Get(), "2024-05-09");
}

// Whatever pick opens a theme selects it whole: its name with the KaiPanLa plate of that name on the day
// opened, on every source, counted or not; none where that day's ranking lacks the name. An empty cell
// keeps the pair. The export window and the sector window's theme list read the pair.
TEST_F(ThemeSelectionTest, APickSelectsTheThemesNameAndPlateTogether) {
    page_->ThemeButtons()->SetCaption(0, "芯片");
    const auto cell = [](int row) { return [row] { OpenThemeGridCell(row, 2, KitTable::kLeftClick); }; };
    const auto button = [] { SelectThemeButton(0); };
    const struct {
        const char* what;
        int source;
        std::function<void()> pick;
        const char* name;
        const char* code;
    } cases[] = {
        {"开盘啦, a counted cell", kKaiPanLaSource, cell(3), "机器人", "801235"},
        {"开盘啦, a cell not yet counted", kKaiPanLaSource, cell(4), "芯片", "801001"},
        {"开盘啦, a theme button", kKaiPanLaSource, button, "芯片", "801001"},
        {"开盘啦, an empty cell", kKaiPanLaSource, cell(7), "机器人", "801235"},
        {"开盘啦, a theme the day's ranking lacks", kKaiPanLaSource, cell(2), "算力", ""},
        {"选股宝, a cell not yet counted", kXuanGuBaoSource, cell(4), "芯片", "801001"},
        {"选股宝, a theme button", kXuanGuBaoSource, button, "芯片", "801001"},
        {"选股宝, a theme the day's ranking lacks", kXuanGuBaoSource, cell(2), "算力", ""},
        {"选股宝, an empty cell", kXuanGuBaoSource, cell(7), "机器人", "801235"},
        {"百日新高, a counted cell", kNewHighsSource, cell(3), "机器人", "801235"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        page_->SourceTabs()->SetCurrent(c.source);
        selectedThemeDayIndex.store(2);
        page_->CaptionThemeButtons(Buttons(), themeDayList.Get()[1]);  // the buttons of 05-09
        selectedThemeName.Set("机器人");
        selectedThemeCode.Set("801235");
        c.pick();
        EXPECT_EQ(selectedThemeName.Get(), c.name);
        EXPECT_EQ(selectedThemeCode.Get(), c.code);
        ASSERT_TRUE(WaitForWorkersToEnd());
        QApplication::processEvents();
    }
}

// A pick empties the theme day shown before at once: its caption, count strip, pullbacks with their
// badge, rise reason and stocks go while the new pick's day loads (标签_题材名 names the picked theme);
// then the pick's answer fills them or says that it failed.
TEST_F(ThemeSelectionTest, APickEmptiesTheDayShownBeforeWhileItsDayLoads) {
    const std::string cachedDay = R"({"2024-05-09":{"机器人":[{"gpdm":"600001","gpmc":"甲","lb":"2",
        "gptc":"减速器","gpdw":"龙一","xfhy":"","ztsj":""}],
        "大幅回撤":{"机器人":[{"gpdm":"300001","gpmc":"丁","lb":"-9.5","gptc":"人形"}]}}})";
    auto* reason = page_->findChild<KitLabel*>(QStringLiteral("标签_题材上涨理由"));
    auto* pullbacks = page_->findChild<SuperList*>(QString::fromUtf8(kPullbackListName));
    KitTabs* compare = page_->CompareTabs();
    const auto cell = [] { OpenThemeGridCell(3, 2, KitTable::kLeftClick); };
    const auto button = [] { SelectThemeButton(0); };
    const CannedAnswer boom = OkAnswer(R"({"List":[{"Date":"2024-05-09","BoomReason":"机器人大会召开"}]})");
    const CannedAnswer failed{502, "", {}, "busy"};
    const struct {
        const char* what;
        int source;
        std::function<void()> pick;
        bool onWorker;        // the pick loads on a worker (else on the window thread, which waits for it)
        bool cached;          // 机器人's 05-09 in the theme limit-up cache, else asked (and refused)
        CannedAnswer answer;  // the reason (开盘啦) or the surge list (选股宝), held back on a worker
        const char* caption;
        int pullbackRows;
        const char* pullbackNote;
        const char* reasonShown;
    } cases[] = {
        {"开盘啦, a theme button", kKaiPanLaSource, button, true, true, boom,
         "机器人板块 05-09  股票涨停数量:1只", 1, "", "机器人大会召开"},
        {"开盘啦, a theme button, failing", kKaiPanLaSource, button, true, false, failed,
         "机器人板块 05-09  数据获取失败", 0, "数据获取失败 05-09", "数据获取失败"},
        {"开盘啦, a cell", kKaiPanLaSource, cell, false, true, boom, "机器人板块 05-09  股票涨停数量:1只", 1,
         "", "机器人大会召开"},
        {"选股宝, a theme button", kXuanGuBaoSource, button, false, true,
         OkAnswer(R"({"data":{"items":[{"name":"机器人","description":"量产"}]}})"),
         "机器人板块 05-09  股票涨停数量:4只", 0, "", "量产"},
        {"选股宝, a cell, failing", kXuanGuBaoSource, cell, false, true, failed,
         "机器人板块 05-09  股票涨停数量:4只", 0, "", "数据获取失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        page_->SourceTabs()->SetCurrent(c.source);
        WriteCache("题材涨停.json", c.cached ? cachedDay : "{}");
        page_->ThemeButtons()->SetCaption(0, "机器人");  // a cell pick rewrites the buttons
        selectedThemeDayIndex.store(2);
        page_->CaptionThemeButtons(Buttons(), themeDayList.Get()[1]);  // the buttons of 05-09
        // 芯片's 05-08, as a chart point showed it: its caption, counts, pullbacks and reason.
        page_->ThemeNameLabel()->SetText("芯片");
        ThemeDetail before;
        before.theme = "芯片";
        before.dayIndex = 1;
        before.header = "05-08";
        FileThemeLadderText(before.groups, "99*#600009$1", "1");
        before.caption = "芯片板块 05-08  股票涨停数量:1只";
        ListRow row;
        row.Set(0, "1");
        row.Set(1, "大面乙\r\n600202");
        before.pullbackRows = std::vector<ListRow>{row, row};
        before.reason = "芯片的理由";
        ShowThemeDetail(before, kThemeTabKaiPanLa);
        ASSERT_EQ(pullbacks->RowCount(), 2);
        ASSERT_EQ(compare->ElementText(kPullbackBadgeText), "2");

        // The pick's answer is held back while it runs on a worker (the 开盘啦 button); the window
        // thread's own loads (a cell, the 选股宝 button) have it at once.
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        const bool onWorker = c.onWorker;
        const std::string path = c.source == kKaiPanLaSource ? kHistory : kSurge;
        const std::string query = c.source == kKaiPanLaSource ? "a=GetDayBaseFaceListZDEvnArt" : "";
        server_.Handle("GET", path, query,
                       [released, onWorker, answer = c.answer](const RecordedRequest&, TestConnection& conn) {
                           if (onWorker) released.wait_for(std::chrono::seconds(10));
                           conn.Send(answer);
                       });
        QSignalSpy shown(page_, &MiningPage::ThemeDetailShown);
        const std::size_t asked = RequestsTo(path, query).size();
        c.pick();
        if (onWorker) {
            // Its answer asked (after the pick's beginning was handed to the window): the day shown
            // before is gone.
            for (int i = 0; i < 1000 && RequestsTo(path, query).size() < asked + 1; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            QApplication::processEvents();
            EXPECT_EQ(shown.count(), 0);
            EXPECT_EQ(Caption(), "");
            for (int element = 6; element <= 11; ++element)
                EXPECT_EQ(page_->BoardTabs()->ElementText(element), "") << element;
            EXPECT_EQ(pullbacks->RowCount(), 0);
            EXPECT_EQ(compare->ElementText(kPullbackBadgeText), "");
            EXPECT_EQ(reason->Text(), "");
            EXPECT_EQ(ThemeList()->RowCount(), 0);
            EXPECT_EQ(page_->ThemeNameLabel()->Text(), "机器人");
        }
        release.set_value();
        ASSERT_TRUE(shown.count() >= 1 || shown.wait(5000));
        QApplication::processEvents();
        EXPECT_EQ(Caption(), c.caption);
        EXPECT_EQ(pullbacks->RowCount(), c.pullbackRows);
        if (c.pullbackRows == 0) {
            EXPECT_EQ(EmptyViewNote(pullbacks), c.pullbackNote);
        }
        EXPECT_EQ(compare->ElementText(kPullbackBadgeText),
                  c.pullbackRows ? std::to_string(c.pullbackRows) : "");
        EXPECT_EQ(reason->Text(), c.reasonShown);
        EXPECT_EQ(page_->ThemeNameLabel()->Text(), "机器人");
        ASSERT_TRUE(WaitForWorkersToEnd());
        QApplication::processEvents();
    }
}

}  // namespace
