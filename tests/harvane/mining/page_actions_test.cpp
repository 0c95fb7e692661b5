// The mining page's refresh, date pick, cache clearing and page clearing.
#include "harvane/mining/page_actions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <chrono>
#include <future>
#include <thread>

#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/dialogs.h"
#include "common/kit/empty_view.h"
#include "common/kit/super_list.h"
#include "harvane/mining/leader_loads.h"
#include "harvane/mining/theme_selection.h"
#include "mining_page_fixture.h"
#include "support/chart_reads.h"
#include "support/ended_workers.h"

using namespace mining_test;

namespace {

const std::vector<std::string> kAllCaches = {"选股宝涨停.json", "市场梯队.json", "题材列表.json",
                                             "题材信息.json",   "题材涨停.json", "百日新高.json"};

class PageActionsTest : public MiningPageTest {
  protected:
    void TearDown() override {
        SetQuestionHook(nullptr);
        SetDateDialogHook(nullptr);
        MiningPageTest::TearDown();
    }
    void FillPage() {
        for (int chart = 0; chart < kLeaderChartCount; ++chart)
            page_->LeaderChartAt(chart)->SetXLabelText("05-09&&05-10&&");
        page_->Grid()->SetSize(11, 11);
        page_->Grid()->SetText(1, 1, "机器人[3]");
        for (int i = 0; i < 4; ++i) page_->ThemeButtons()->SetCaption(i, "题材" + std::to_string(i));
        page_->ThemeNameLabel()->SetText("机器人");
    }
    void WriteAllCaches() {
        for (const std::string& name : kAllCaches) WriteCache(name.c_str(), R"({"kept":"1"})");
    }
    // Waits (pumping the window thread) until a grid load has been applied to its end.
    bool WaitForFinishedLoad(QSignalSpy& finished) { return !finished.isEmpty() || finished.wait(5000); }
    // Holds every feed request until the returned promise is set.
    std::promise<void> HoldFeed() {
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        server_.Handle("GET", kMood, [released](const RecordedRequest&, TestConnection& c) {
            released.wait_for(std::chrono::seconds(10));
            c.Send(CannedAnswer{404, "", {}, "none"});
        });
        return release;
    }
};

TEST_F(PageActionsTest, ClearLeaderPageEmptiesThePageAndResetsTheBadges) {
    FillPage();
    auto* list = page_->findChild<SuperList*>(QStringLiteral("超级列表框_Harvane_涨停列表"));
    list->AddRow({"1", "甲", "2"});
    page_->CompareTabs()->SetElementColor(kPullbackBadgeBox, kBadgeBoxColor);
    page_->CompareTabs()->SetElementText(kPullbackBadgeText, "3");
    page_->BoardTabs()->SetElementText(7, "9");
    // A theme's drawing, captions and lists, as a source's theme detail leaves them.
    for (CurveChart* curve :
         {page_->LimitUpCountChart(), page_->LadderHeightChart(), page_->BrokenCountChart()}) {
        curve->SetPoints(curve->AddSeries({}, 0xff1e90ffu), {3, 7});
        curve->SetYRange(0, 10);
    }
    page_->LimitUpCountChart()->SetTitle("新高数量");
    page_->LimitDownCountChart()->SetValues(page_->LimitDownCountChart()->AddSet({}, 0xfef79902u), {3, 3});
    page_->LimitDownHeightChart()->SetValues(page_->LimitDownHeightChart()->AddSet({}, 0), {1, 2});
    leaderChartReady.store(1);
    auto* pullbacks = page_->findChild<SuperList*>(QStringLiteral("超级列表框_大面"));
    pullbacks->AddRow({"1", "大面甲\r\n600201", "-10.02"});
    page_->AuctionList()->AddRow({"甲\r\n600001\r\n1", "0.33", "10.00"});
    const char* captions[] = {"标签_股票涨停", "标签_竞价", "标签_题材上涨理由"};
    for (const char* name : captions)
        page_->findChild<KitLabel*>(QString::fromUtf8(name))->SetText("机器人板块 09-27");
    SetEmptyViewNote(page_->Grid(), FailedLoadNote("2023-09-28"), false);
    SetEmptyViewNote(list, "数据获取失败 05-09");
    page_->LoadHintLabel()->SetText("正在载入 2024-05-09 数据请耐心等候");
    const LoadGeneration::Token drawing = LeaderChartDrawings().Begin();
    const LoadGeneration::Token detail = ThemeDetailLoads().Begin();

    ClearLeaderPage();
    QApplication::processEvents();

    // No figure of the earlier load: no curve, bar, day label or value range, the count chart's own
    // title, no caption, row, reason or note.
    for (int chart = 0; chart < kLeaderChartCount; ++chart) {
        SCOPED_TRACE(chart);
        KitChartView* view = page_->LeaderChartAt(chart);
        EXPECT_EQ(view->XLabelText(), "");
        EXPECT_FALSE(ShowsValueAxis(view)) << "figures of the earlier range";
        EXPECT_EQ(DrawnSeries(view), 0);
    }
    EXPECT_EQ(page_->LimitUpCountChart()->chart()->title(), "涨停数量");
    EXPECT_EQ(leaderChartReady.load(), 0);
    EXPECT_EQ(pullbacks->RowCount(), 0);
    EXPECT_FALSE(EmptyViewNoteShown(pullbacks));
    EXPECT_EQ(page_->AuctionList()->RowCount(), 0);
    for (const char* name : captions)
        EXPECT_EQ(page_->findChild<KitLabel*>(QString::fromUtf8(name))->Text(), "") << name;
    EXPECT_EQ(EmptyViewNote(page_->Grid()), "");
    EXPECT_FALSE(EmptyViewNoteShown(list));
    EXPECT_EQ(page_->LoadHintLabel()->Text(), "");
    // A drawing or a detail still running never reaches the emptied page.
    EXPECT_FALSE(LeaderChartDrawings().IsCurrent(drawing));
    EXPECT_FALSE(ThemeDetailLoads().IsCurrent(detail));
    EXPECT_EQ(page_->Grid()->RowCount(), 0);
    EXPECT_EQ(page_->Grid()->ColumnCount(), 0);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(list->RowCount(), 0);

    KitTabs* compare = page_->CompareTabs();
    EXPECT_EQ(compare->ElementRect(kPullbackBadgeBox), QRect(230, 5, 20, 15));
    EXPECT_EQ(compare->ElementRect(kPullbackBadgeText), QRect(237, 7, 20, 15));
    EXPECT_EQ(compare->ElementColor(kPullbackBadgeBox), 0u);
    EXPECT_EQ(compare->ElementText(kPullbackBadgeText), "");

    KitTabs* strip = page_->BoardTabs();
    const int boxes[6] = {40, 100, 157, 215, 275, 332};
    const int texts[6] = {45, 105, 162, 220, 280, 337};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(strip->ElementRect(k), QRect(boxes[k], 5, 20, 15));
        EXPECT_EQ(strip->ElementRect(6 + k), QRect(texts[k], 7, 20, 15));
        EXPECT_EQ(strip->ElementColor(k), 0u);
        EXPECT_EQ(strip->ElementText(6 + k), "");
        if (k >= 2) {
            EXPECT_EQ(strip->ElementColor(6 + k), 0xFF0000FFu);
        }
    }
}

// A chart drawing and a theme detail still on their way when the page is emptied never show on it.
TEST_F(PageActionsTest, ClearLeaderPageDropsTheDrawingsAndDetailsOnTheirWay) {
    themeDayList.Set(GridDays());
    WriteCache("选股宝涨停.json", R"({"选股宝":{"2024-05-10":{"机器人":[{"gpdm":"600001.SS","zt":"2"}]}}})");
    StartXuanGuBaoThemeCurves("机器人");
    StartKaiPanLaThemeThread(10, "机器人");
    ClearLeaderPage();
    ASSERT_TRUE(WaitForWorkersToEnd());
    for (int chart = 0; chart < kLeaderChartCount; ++chart)
        EXPECT_EQ(DrawnSeries(page_->LeaderChartAt(chart)), 0) << chart;
    EXPECT_EQ(page_->findChild<KitLabel*>(QStringLiteral("标签_股票涨停"))->Text(), "");
    EXPECT_EQ(page_->ThemeNameLabel()->Text(), "");
}

TEST_F(PageActionsTest, ClearingTheCachesAsksFirstAndEmptiesTheTabsFiles) {
    struct Case {
        int tab;
        std::vector<std::string> emptied;
    };
    const Case cases[] = {
        {1, {"题材列表.json", "题材信息.json", "题材涨停.json"}},
        {0, {"选股宝涨停.json", "市场梯队.json"}},
        {2, {"百日新高.json"}},
        {3, {}},
    };
    std::vector<std::pair<std::string, std::string>> asked;
    SetQuestionHook([&](const std::string& title, const std::string& text) {
        asked.emplace_back(title, text);
        return false;
    });
    WriteAllCaches();
    FillPage();
    ClearLocalCaches();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_pair(std::string("提示"), std::string("是否要清除本地缓存数据")));
    EXPECT_EQ(page_->Grid()->Text(1, 1), "机器人[3]");  // cancelled: grid and files kept
    for (const std::string& name : kAllCaches) EXPECT_EQ(folder_.Read("数据/" + name), R"({"kept":"1"})");
    EXPECT_TRUE(RequestsTo(kMood).empty());

    SetQuestionHook([](const std::string&, const std::string&) { return true; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        server_.Reset();
        WriteAllCaches();
        FillPage();
        page_->SourceTabs()->SetCurrent(c.tab);
        std::promise<void> release = HoldFeed();
        QSignalSpy finished(page_, &MiningPage::LeaderGridFinished);
        ClearLocalCaches();
        EXPECT_EQ(page_->Grid()->RowCount(), 0);
        for (const std::string& name : kAllCaches) {
            const bool emptied = std::find(c.emptied.begin(), c.emptied.end(), name) != c.emptied.end();
            EXPECT_TRUE(folder_.Has("数据/" + name)) << name;
            EXPECT_EQ(folder_.Read("数据/" + name), emptied ? "" : R"({"kept":"1"})") << name;
        }
        if (c.tab == 3) {
            release.set_value();
            EXPECT_TRUE(RequestsTo(kMood).empty());
            continue;
        }
        // The tab's load runs on a worker for now.
        for (int i = 0; i < 1000 && RequestsTo(kMood).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_EQ(RequestsTo(kMood).size(), 1u);
        EXPECT_NE(RequestsTo(kMood)[0].query.find("page_count=20"), std::string::npos);
        release.set_value();
        ASSERT_TRUE(WaitForFinishedLoad(finished));
    }
}

// 刷新列表 loads the grid of now: the date button names the latest trading date, also while the mood
// chart's end stands stepped back to an earlier day (the trading date then).
TEST_F(PageActionsTest, RefreshCaptionsTheDateButtonWithTheLatestTradingDate) {
    SetTestClock(MakeDateTime(2024, 5, 10, 14, 0));
    page_->SourceTabs()->SetCurrent(3);  // no grid load
    const struct {
        const char* tradingDate;
        const char* tradingDays;
        const char* caption;
    } cases[] = {
        {"2024-05-10", "2024-05-10\r\n2024-05-09", "2024-05-10"},
        {"2024-05-09", "2024-05-10\r\n2024-05-09", "2024-05-10"},  // the chart's end stepped back
        {"2024-05-10", "2024-05-09\r\n2024-05-08", "2024-05-10"},  // a day the feed did not list at start
        {"", "2024-05-09\r\n2024-05-08", "2024-05-09"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tradingDate);
        currentTradingDate.Set(c.tradingDate);
        tradingDaysText.Set(c.tradingDays);
        RefreshMiningPage();
        EXPECT_EQ(page_->DateButton()->Caption(), c.caption);
        EXPECT_EQ(currentTradingDate.Get(), c.tradingDate);
        ASSERT_TRUE(WaitForWorkersToEnd());
    }
}

TEST_F(PageActionsTest, RefreshLoadsTheCurrentTabForNow) {
    SetTestClock(MakeDateTime(2024, 5, 11, 9, 0));
    currentTradingDate.Set("2024-05-10");
    FillPage();
    selectedThemeButton.store(2);
    page_->ThemeButtons()->SetPressed(2);
    page_->SourceTabs()->SetCurrent(3);

    RefreshMiningPage();
    EXPECT_EQ(page_->DateButton()->Caption(), "2024-05-10");
    EXPECT_EQ(page_->ThemeNameLabel()->Text(), "");
    EXPECT_EQ(page_->ThemeButtons()->Pressed(), -1);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"题材0", "题材1", "题材2", "题材3"}));
    EXPECT_EQ(page_->Grid()->ColumnCount(), 0);
    // The index and ladder refresh goes out beside it; tab 3 loads no grid.
    ASSERT_TRUE(server_.WaitForRequests(1));
    QApplication::processEvents();
    EXPECT_EQ(page_->Grid()->ColumnCount(), 0);
    EXPECT_TRUE(RequestsTo(kMood).empty());

    server_.Reset();
    AnswerMood12();
    page_->SourceTabs()->SetCurrent(1);
    QSignalSpy finished(page_, &MiningPage::LeaderGridFinished);
    RefreshMiningPage();
    ASSERT_TRUE(WaitForFinishedLoad(finished));
    EXPECT_EQ(page_->Grid()->Text(0, 10), "05-10");
    ASSERT_FALSE(RequestsTo(kMood).empty());
    EXPECT_EQ(RequestsTo(kMood)[0].query.rfind("date=20240511&", 0), 0u);
}

// 刷新列表 (or 清除缓存) whose feed fails or brings no day: the grid says so, and the leader charts keep the
// theme's curves and bars with their day labels, while the load asks and after it, on every source.
TEST_F(PageActionsTest, RefreshWithoutDaysKeepsTheChartsWithTheirDays) {
    SetTestClock(MakeDateTime(2024, 5, 11, 9, 0));
    currentTradingDate.Set("2024-05-10");
    const CannedAnswer failed{502, "", {}, "<html>Bad Gateway</html>"};
    const CannedAnswer empty = OkAnswer(MoodAnswer({}));
    SetQuestionHook([](const std::string&, const std::string&) { return true; });
    struct Case {
        int tab;
        CannedAnswer feed;
        std::string note;
        const char* button = "按钮_刷新";
    };
    const Case cases[] = {
        {kKaiPanLaSource, failed, "数据获取失败 2024-05-11"},
        {kKaiPanLaSource, empty, "无数据"},
        {kXuanGuBaoSource, failed, "数据获取失败 2024-05-11"},
        {kXuanGuBaoSource, empty, "无数据"},
        {kNewHighsSource, failed, "数据获取失败 2024-05-11"},
        {kNewHighsSource, empty, "无数据"},
        {kKaiPanLaSource, failed, "数据获取失败 2024-05-11", "按钮_清除缓存"},
        {kXuanGuBaoSource, empty, "无数据", "按钮_清除缓存"},
    };
    const std::string labels = "05-09&&05-10&&";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.tab) + " " +
                     std::to_string(c.feed.status));
        server_.Reset();
        page_->SourceTabs()->SetCurrent(c.tab);
        // The theme's two days as its drawing left them.
        for (int chart = 0; chart < kLeaderChartCount; ++chart) {
            KitChartView* view = page_->LeaderChartAt(chart);
            if (auto* curve = qobject_cast<CurveChart*>(view)) {
                curve->ClearSeries();
                curve->SetPoints(curve->AddSeries({}, 0xff1e90ffu), {3, 7});
                curve->SetYRange(0, 10);
            } else if (auto* bars = qobject_cast<BarChart*>(view)) {
                bars->ClearSets();
                bars->SetValues(bars->AddSet({}, 0xfef79902u), {1, 2});
            }
            view->SetXLabelText(labels);
        }
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        server_.Handle("GET", kMood, [released, feed = c.feed](const RecordedRequest&, TestConnection& conn) {
            released.wait_for(std::chrono::seconds(10));
            conn.Send(feed);
        });
        QSignalSpy finished(page_, &MiningPage::LeaderGridFinished);
        page_->findChild<KitButton*>(QString::fromUtf8(c.button))->click();
        for (int i = 0; i < 1000 && RequestsTo(kMood).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        QApplication::processEvents();
        for (int chart = 0; chart < kLeaderChartCount; ++chart)
            EXPECT_EQ(page_->LeaderChartAt(chart)->XLabelText(), labels) << "while asking, chart " << chart;
        release.set_value();
        ASSERT_TRUE(WaitForFinishedLoad(finished));
        ASSERT_TRUE(WaitForWorkersToEnd());  // the grid's note comes after its last model
        QApplication::processEvents();

        EXPECT_EQ(EmptyViewNote(page_->Grid()), c.note);
        EXPECT_TRUE(EmptyViewNoteShown(page_->Grid()));
        for (int chart = 0; chart < kLeaderChartCount; ++chart) {
            SCOPED_TRACE(chart);
            KitChartView* view = page_->LeaderChartAt(chart);
            EXPECT_EQ(view->XLabelText(), labels);
            EXPECT_EQ(view->XLabels().size(), 2u);
            if (auto* curve = qobject_cast<CurveChart*>(view)) {
                EXPECT_EQ(curve->Points(0), (std::vector<double>{3, 7}));
            }
            if (auto* bars = qobject_cast<BarChart*>(view)) {
                EXPECT_EQ(bars->Values(0), (std::vector<double>{1, 2}));
            }
        }
    }
}

// Each button of the page that reloads the grid, with the trading days' feed failing, on each source:
// the grid shows no day of the load before and says in one line that its days failed, with the day
// asked.
TEST_F(PageActionsTest, EveryReloadWithTheFeedFailingSaysSoOverTheGrid) {
    SetTestClock(MakeDateTime(2024, 5, 11, 9, 0));
    SetQuestionHook([](const std::string&, const std::string&) { return true; });
    SetDateDialogHook([](const DateDialogRequest&) { return std::string("2024-03-15 09:30:00"); });
    server_.Answer("GET", kMood, CannedAnswer{502, "", {}, "busy"});
    const struct {
        const char* name;
        void (*press)();
        const char* note;
    } triggers[] = {
        {"刷新列表", RefreshMiningPage, "数据获取失败 2024-05-11"},
        {"date pick", PickMiningDate, "数据获取失败 2024-03-15"},
        {"清除缓存", ClearLocalCaches, "数据获取失败 2024-05-11"},
    };
    for (const auto& t : triggers) {
        for (int tab : {kXuanGuBaoSource, kKaiPanLaSource, kNewHighsSource}) {
            SCOPED_TRACE(std::string(t.name) + " on tab " + std::to_string(tab));
            FillPage();
            page_->SourceTabs()->SetCurrent(tab);
            SetEmptyViewNote(page_->Grid(), "");
            QSignalSpy finished(page_, &MiningPage::LeaderGridFinished);
            t.press();
            ASSERT_TRUE(WaitForFinishedLoad(finished));
            ASSERT_TRUE(WaitForWorkersToEnd());
            EXPECT_EQ(page_->Grid()->Text(0, 0), "序号");
            EXPECT_EQ(page_->Grid()->Text(0, 1), "");
            EXPECT_EQ(page_->Grid()->Text(1, 1), "");
            EXPECT_EQ(EmptyViewNote(page_->Grid()), t.note);
            EXPECT_TRUE(EmptyViewNoteShown(page_->Grid()));
        }
    }
}

// The charts emptied for other days say why they are empty, until a theme is drawn over the new days.
TEST_F(PageActionsTest, ARefreshThatBringsOtherDaysDropsTheCurvesDrawnOverTheDaysBefore) {
    SetTestClock(MakeDateTime(2024, 5, 13, 9, 0));
    currentTradingDate.Set("2024-05-10");
    page_->SourceTabs()->SetCurrent(kXuanGuBaoSource);
    std::vector<std::pair<std::string, std::string>> themes;
    for (const std::string& day : GridDays()) themes.emplace_back(day, R"([{"tcmc":"机器人[1]"}])");
    WriteCache("选股宝涨停.json", XuanGuBaoCache(themes));
    const auto refresh = [this] {
        QSignalSpy finished(page_, &MiningPage::LeaderGridFinished);
        page_->findChild<KitButton*>(QStringLiteral("按钮_刷新"))->click();
        ASSERT_TRUE(WaitForFinishedLoad(finished));
        ASSERT_TRUE(WaitForWorkersToEnd());
        QApplication::processEvents();
    };
    AnswerMood12();
    refresh();
    const std::string before = page_->LeaderChartAt(0)->XLabelText();
    ASSERT_EQ(before.substr(0, 7), "04-24&&");
    // The theme's curves and bars, drawn over those ten days.
    const auto draw = [this] {
        for (int chart = 0; chart < kLeaderChartCount; ++chart) {
            KitChartView* view = page_->LeaderChartAt(chart);
            if (auto* curve = qobject_cast<CurveChart*>(view)) {
                curve->ClearSeries();
                curve->SetPoints(curve->AddSeries({}, 0xff1e90ffu), {3, 7});
            } else if (auto* bars = qobject_cast<BarChart*>(view)) {
                bars->ClearSets();
                bars->SetValues(bars->AddSet({}, 0xfef79902u), {1, 2});
            }
        }
    };
    const auto drawn = [this](int chart) {
        KitChartView* view = page_->LeaderChartAt(chart);
        if (auto* curve = qobject_cast<CurveChart*>(view)) return curve->SeriesCount() > 0;
        if (auto* bars = qobject_cast<BarChart*>(view)) return bars->SetCount() > 0;
        return false;
    };
    draw();

    // The same days again: the theme's figures stay over them.
    refresh();
    EXPECT_EQ(page_->LeaderChartAt(0)->XLabelText(), before);
    for (int chart = 0; chart < kLeaderChartCount; ++chart) {
        EXPECT_TRUE(drawn(chart)) << chart;
        EXPECT_EQ(EmptyViewNote(page_->LeaderChartAt(chart)), "") << chart;
    }

    // A new trading day: the days move by one, and nothing drawn over the days before stays.
    std::vector<std::string> days = GridDays();
    days.push_back("2024-05-13");
    server_.Answer("GET", kMood, OkAnswer(MoodAnswer({days.rbegin(), days.rend()})));
    refresh();
    const std::string after = page_->LeaderChartAt(0)->XLabelText();
    EXPECT_EQ(after.substr(0, 7), "04-25&&");
    for (int chart = 0; chart < kLeaderChartCount; ++chart) {
        EXPECT_FALSE(drawn(chart)) << chart;
        EXPECT_EQ(EmptyViewNote(page_->LeaderChartAt(chart)), kNewDaysUndrawnNote) << chart;
        EXPECT_TRUE(EmptyViewNoteShown(page_->LeaderChartAt(chart))) << chart;
    }
    EXPECT_TRUE(page_->HistoryLacksDays()) << "a pick of the same theme draws its curves again";

    // A pick draws the theme over the new days: the word goes.
    ASSERT_EQ(page_->Grid()->Text(1, 5), "机器人[1]");
    QSignalSpy drawnNow(page_, &MiningPage::LeaderChartsDrawn);
    OpenThemeGridCell(1, 5, KitTable::kLeftClick);
    ASSERT_TRUE(!drawnNow.isEmpty() || drawnNow.wait(5000));
    ASSERT_TRUE(WaitForWorkersToEnd());
    for (int chart = 0; chart < kLeaderChartCount; ++chart)
        EXPECT_NE(EmptyViewNote(page_->LeaderChartAt(chart)), kNewDaysUndrawnNote) << chart;
}

TEST_F(PageActionsTest, DatePickLoadsTheTenDaysUpToThePickedDay) {
    FillPage();
    page_->DateButton()->SetCaption("2024-05-10");
    page_->SourceTabs()->SetCurrent(0);
    DateDialogRequest seen;
    SetDateDialogHook([&](const DateDialogRequest& r) {
        seen = r;
        return std::string();
    });
    PickMiningDate();
    EXPECT_EQ(seen.title, "选择起始时间");
    EXPECT_EQ(seen.buttons, "确定&&取消");
    EXPECT_EQ(seen.startDate, "2024-05-10");
    EXPECT_EQ(page_->DateButton()->Caption(), "");  // cancelled: nothing more
    EXPECT_EQ(page_->Grid()->Text(1, 1), "机器人[3]");
    EXPECT_TRUE(RequestsTo(kMood).empty());

    std::vector<std::string> days;
    for (int d = 15; d >= 4; --d)
        days.push_back("2024-03-" + std::string(d < 10 ? "0" : "") + std::to_string(d));
    server_.Answer("GET", kMood, "date=20240315", OkAnswer(MoodAnswer(days)));
    std::vector<std::pair<std::string, std::string>> cached;
    for (const std::string& day : days) cached.emplace_back(day, R"([{"tcmc":"三月[1]"}])");
    WriteCache("选股宝涨停.json", XuanGuBaoCache(cached));
    SetDateDialogHook([](const DateDialogRequest&) { return std::string("2024-03-15 09:30:00"); });
    PickMiningDate();  // on this thread: the grid is there when it returns
    EXPECT_EQ(page_->DateButton()->Caption(), "2024-03-15");
    EXPECT_EQ(page_->ThemeNameLabel()->Text(), "");
    EXPECT_EQ(page_->Grid()->Text(0, 1), "03-06");
    EXPECT_EQ(page_->Grid()->Text(0, 10), "03-15");
    EXPECT_EQ(page_->Grid()->Text(1, 10), "三月[1]");
    EXPECT_EQ(page_->Grid()->Text(1, 1), "三月[1]");
    EXPECT_EQ(themeDayList.Get().back(), "2024-03-15");
}

}  // namespace
