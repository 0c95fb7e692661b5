#include "harvane/sectors/theme_list_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QTest>
#include <QToolTip>
#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/program_folder.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/mining/leader_grid.h"
#include "harvane/mining/mining_page.h"
#include "harvane/mining/theme_detail.h"
#include "harvane/mining/theme_selection.h"
#include "harvane/sectors/auction_view.h"
#include "harvane/sectors/date_views.h"
#include "harvane/sectors/plate_list_view.h"
#include "harvane/sectors/sector_dates.h"
#include "harvane/sectors/sector_state.h"
#include "harvane/sectors/sector_window.h"
#include "harvane/sectors/theme_list.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"
#include "sector_test_env.h"
#include "support/fixtures.h"
#include "support/held_answer.h"
#include "support/ink.h"

namespace fs = std::filesystem;

namespace {

std::string Path(KaiPanLaHost host) {
    return "/" + KaiPanLaHostName(host) + "/w1/api/index.php";
}

class ThemeListViewTest : public SectorWindowFixture {
  protected:
    void SetUp() override {
        SectorWindowFixture::SetUp();
        for (KaiPanLaHost host : {KaiPanLaHost::kLive, KaiPanLaHost::kHistory}) {
            server_.Answer("GET", Path(host), "a=RealRankingInfo",
                           OkAnswer(ReadFixture("sectors/theme_ranking.json")));
            server_.Answer("GET", Path(host), "a=SonPlate_Info",
                           OkAnswer(ReadFixture("sectors/sub_plates_none.json")));
            server_.Answer("GET", Path(host), "a=SonPlate_Info&PlateID=801001",
                           OkAnswer(ReadFixture("sectors/sub_plates.json")));
        }
    }
    // Opens the window (its set-up starts the load) and waits for the load to close.
    SectorWindow& OpenAndWait() {
        SectorWindow* w = OpenSectorWindow();
        Themes(*w)->SetCurrentRow(-1);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return Themes(*w)->RowCount() == 3 && Themes(*w)->CurrentRow() == 0; }, 5000));
        // The plate views the list's close started end before a test counts requests of its own.
        EXPECT_TRUE(WaitForWorkersToEnd());
        return *w;
    }
    static SuperList* Themes(SectorWindow& w) { return w.Control<SuperList>("超级列表框_题材列表"); }
};

TEST_F(ThemeListViewTest, OpenedFromTheNavigationBarTheFirstThemeBecomesCurrent) {
    currentPlateCode.Set("old");
    sectorWindowOpenMode.store(2);
    SectorWindow& w = OpenAndWait();
    SuperList* list = Themes(w);
    EXPECT_EQ(currentPlateCode.Get(), "801001");
    EXPECT_EQ(currentPlateName.Get(), "机器人");
    EXPECT_EQ(w.Control<KitLabel>("标签_爆发原因")->Text(), "机器人");
    EXPECT_EQ(list->Text(0, 1), "机器人\r\n\r\n");
    EXPECT_EQ(list->TextColor(0, 1), 0xFFFF8C00u);
    EXPECT_EQ(list->CellSlotText(0, 1, kThemeListCodeElement), "801001");
    EXPECT_EQ(list->CellSlotColor(0, 1, kThemeListCodeElement), 0xFFD3D3D3u);
    EXPECT_TRUE(list->CellSlotVisible(0, 1, kThemeListMarkerElement));
    EXPECT_FALSE(list->CellSlotVisible(1, 1, kThemeListMarkerElement));
    EXPECT_EQ(list->Text(1, 3), "-0.30%");
    EXPECT_EQ(list->TextColor(1, 3), 0xFF00FF00u);
    EXPECT_EQ(list->Text(2, 4), "1234.57万");
    EXPECT_EQ(list->Text(2, 5), "801003");
    EXPECT_EQ(list->RowHeight(0), 35);
    EXPECT_EQ(KitThreadViolations(), 0);
}

TEST_F(ThemeListViewTest, OpenedForALeaderPageThemeThatThemeIsCurrentEvenWhenNotListed) {
    sectorWindowOpenMode.store(1);
    selectedThemeDate.Set("2024-02-08");
    selectedThemeCode.Set("885001");
    selectedThemeName.Set("低空经济");
    SectorWindow& w = OpenAndWait();
    EXPECT_EQ(currentPlateCode.Get(), "885001");
    EXPECT_EQ(currentPlateName.Get(), "低空经济");
    EXPECT_EQ(w.Control<KitLabel>("标签_爆发原因")->Text(), "低空经济");
    EXPECT_EQ(Themes(w)->CurrentRow(), 0);
}

// A theme name that runs to the sub-plate marker keeps a digit's width before it: the name is cut with
// "…" there, so no name ink lies in that gap on screen, and the whole name shows as the cell's tip where
// the pointer rests; a long name without the marker is neither cut there nor tipped.
TEST_F(ThemeListViewTest, ALongThemeNameKeepsItsGapBeforeTheSubPlateMarker) {
    const std::string longName = "人形机器人减速器";
    std::string ranking = ReadFixture("sectors/theme_ranking.json");
    const std::string shortName = R"("\u673a\u5668\u4eba")";  // 机器人, the plate with sub-plates
    ASSERT_NE(ranking.find(shortName), std::string::npos);
    ranking.replace(ranking.find(shortName), shortName.size(), "\"" + longName + "\"");
    for (KaiPanLaHost host : {KaiPanLaHost::kLive, KaiPanLaHost::kHistory})
        server_.Answer("GET", Path(host), "a=RealRankingInfo", OkAnswer(ranking));
    SectorWindow& w = OpenAndWait();
    w.resize(1600, 920);
    SuperList* list = Themes(w);
    ASSERT_EQ(list->Text(0, 1), longName + "\r\n\r\n");
    ASSERT_TRUE(list->CellSlotVisible(0, 1, kThemeListMarkerElement));
    list->SetCurrentRow(-1);
    QApplication::processEvents();
    const QImage image = list->viewport()->grab().toImage();
    const int gap = list->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const QColor orange(0xFF, 0x8C, 0x00);  // the theme names; the marker's face too, from x 63
    const QColor back = image.pixelColor(list->visualRect(list->model()->index(0, 0)).topLeft());
    for (int row : {0, 1}) {
        SCOPED_TRACE(list->Text(row, 1));
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        const QRect nameLine(cell.left(), cell.top(), 60, 18);  // the marker lies at (60, 3, 24, 24)
        EXPECT_GT(ink::Count(image, nameLine, orange, back), 20) << "the name shows";
        // Only a name beside the marker ends before it.
        EXPECT_EQ(ink::Count(image, QRect(cell.left() + 60 - gap, cell.top(), gap, 18), orange, back) == 0,
                  row == 0)
            << "the name runs up to the marker, or one without it is cut";
        const QPoint onName = cell.topLeft() + QPoint(15, 9);
        HideTip();
        QHelpEvent help(QEvent::ToolTip, onName, list->viewport()->mapToGlobal(onName));
        QApplication::sendEvent(list->viewport(), &help);
        EXPECT_EQ(QToolTip::isVisible() && QToolTip::text() == QString::fromStdString(longName), row == 0);
    }
    if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty())
        w.grab().save(dir + QStringLiteral("/sector_theme_marker.png"));
}

TEST_F(ThemeListViewTest, ANewerLoadSupersedesTheOlderOne) {
    sectorWindowOpenMode.store(2);
    SectorWindow& w = OpenAndWait();
    // The older load (2024-02-06) gets its ranking only after the newer one (2024-02-05) has finished.
    std::atomic<bool> newerDone{false};
    server_.Handle("GET", Path(KaiPanLaHost::kHistory), "a=RealRankingInfo&Date=2024-02-06",
                   [&](const RecordedRequest&, TestConnection& c) {
                       for (int i = 0; i < 500 && !newerDone.load(); ++i)
                           std::this_thread::sleep_for(std::chrono::milliseconds(10));
                       c.Send(OkAnswer(R"({"list":[["801007","旧题材","1",0,0,0,"1",0,0,0,0,"1"]]})"));
                   });
    server_.Answer("GET", Path(KaiPanLaHost::kHistory), "a=RealRankingInfo&Date=2024-02-05",
                   OkAnswer(ReadFixture("sectors/theme_ranking_other.json")));
    auto* day = w.Control<KitMultiButton>("多功能按钮_时间");
    day->SetCaption("2024-02-06");
    const std::size_t before = server_.RequestCount();
    LoadThemeListThread(w);
    ASSERT_TRUE(server_.WaitForRequests(before + 1));
    day->SetCaption("2024-02-05");
    LoadThemeListThread(w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return currentPlateCode.Get() == "801009"; }, 5000));
    newerDone.store(true);
    // The older load ends with its sub-plate request; nothing of it may appear afterwards.
    ASSERT_TRUE(server_.WaitForRequests(before + 4));
    ASSERT_TRUE(WaitForWorkersToEnd());
    ASSERT_EQ(Themes(w)->RowCount(), 1);
    EXPECT_EQ(Themes(w)->Text(0, 5), "801009");
    EXPECT_EQ(currentPlateCode.Get(), "801009");
    EXPECT_EQ(currentPlateName.Get(), "算力");
}

// Day steps on 多功能按钮_时间 whose rankings come late: a load superseded by a later step asks no
// sub-plate count of its themes when its ranking lands, only the newest step's load asks them. The newest
// ranking is let go first, the earlier ones after it has landed.
TEST_F(ThemeListViewTest, ASupersededLoadAsksNoSubPlatesAfterItsRanking) {
    sectorWindowOpenMode.store(2);
    tradingDaysText.Set("2024-02-08\r\n2024-02-07\r\n2024-02-06\r\n2024-02-05\r\n2024-02-02\r\n");
    SectorWindow& w = OpenAndWait();
    const std::vector<std::string> steps = {"2024-02-07", "2024-02-06", "2024-02-05", "2024-02-02"};
    const std::string newest = steps.back();
    HeldAnswer earlier, last;
    for (const std::string& day : steps)
        server_.Handle(
            "GET", Path(KaiPanLaHost::kHistory), "a=RealRankingInfo&Date=" + day,
            (day == newest ? last : earlier).Handler(OkAnswer(ReadFixture("sectors/theme_ranking.json"))));
    const std::size_t before = server_.RequestCount();
    // The queries of this test's loads (the requests after `before`) that ask `what`, of `day` when given.
    const auto asked = [&](const std::string& what, const std::string& day = {}) {
        std::vector<std::string> queries;
        const std::vector<RecordedRequest> requests = server_.Requests();
        for (std::size_t i = before; i < requests.size(); ++i) {
            const std::string& q = requests[i].query;
            if (q.find(what) != std::string::npos &&
                (day.empty() || q.find("Date=" + day) != std::string::npos))
                queries.push_back(q);
        }
        return queries;
    };
    auto* day = w.Control<KitMultiButton>("多功能按钮_时间");
    for (const std::string& step : steps) {
        emit day->PartClicked(KitMultiButton::kPreviousPart);
        ASSERT_EQ(day->Caption(), step);
        // Each step's ranking is asked (and held) before the next step.
        ASSERT_TRUE(QTest::qWaitFor([&] { return asked("a=RealRankingInfo", step).size() == 1; }, 5000))
            << step;
    }
    last.Release();
    SuperList* list = Themes(w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->RowCount() == 3 && list->CurrentRow() == 0; }, 5000));
    earlier.Release();
    ASSERT_TRUE(WaitForWorkersToEnd());
    const std::vector<std::string> subPlates = asked("a=SonPlate_Info");
    EXPECT_GE(subPlates.size(), 3u) << "the newest load counts its three themes' sub-plates";
    for (const std::string& query : subPlates)
        EXPECT_NE(query.find("Date=" + newest), std::string::npos) << "asked by a superseded load: " << query;
    EXPECT_EQ(list->Text(0, 5), "801001");
}

// With 涨停数量 on, a day step to a day the file holds counts each theme's limit-ups afresh; the step after
// it comes while the first count is held. The superseded load of the stored day asks no further count.
TEST_F(ThemeListViewTest, ASupersededLoadOfAStoredDayCountsNoMoreLimitUps) {
    ASSERT_TRUE(WriteSetting(settings::kSectorLimitUpCount, "真"));
    sectorWindowOpenMode.store(2);
    tradingDaysText.Set("2024-02-08\r\n2024-02-07\r\n2024-02-06\r\n");
    const std::string stored = "2024-02-07";
    ASSERT_TRUE(AddThemeDayToCache(stored, {{"机器人", "801001", "12345", "", "2", "+1.50", "1.23亿"},
                                            {"芯片", "801002", "9876", "", "0", "-0.30", "-0.12亿"},
                                            {"光伏", "801004", "800", "", "0", "+1.20", "100万"}}));
    SectorWindow& w = OpenAndWait();
    HeldAnswer held;
    server_.Handle("GET", Path(KaiPanLaHost::kHistory), "a=ZhiShuStockList_W8&Date=" + stored,
                   held.Handler(OkAnswer(ReadFixture("sectors/limit_up_count.json"))));
    const std::size_t before = server_.RequestCount();
    auto* day = w.Control<KitMultiButton>("多功能按钮_时间");
    emit day->PartClicked(KitMultiButton::kPreviousPart);
    ASSERT_EQ(day->Caption(), stored);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.Seen() == 1; }, 5000));
    Themes(w)->SetCurrentRow(-1);
    emit day->PartClicked(KitMultiButton::kPreviousPart);
    ASSERT_EQ(day->Caption(), "2024-02-06");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Themes(w)->RowCount() == 3 && Themes(w)->CurrentRow() == 0; }, 5000));
    held.Release();
    ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
    std::vector<std::string> counts;
    const std::vector<RecordedRequest> requests = server_.Requests();
    for (std::size_t i = before; i < requests.size(); ++i)
        if (requests[i].query.find("a=ZhiShuStockList_W8") != std::string::npos &&
            requests[i].query.find("Date=" + stored) != std::string::npos)
            counts.push_back(requests[i].query);
    ASSERT_EQ(counts.size(), 1u) << "only the first theme's count, held when the next step came";
    EXPECT_NE(counts[0].find("PlateID=801001&"), std::string::npos);
    EXPECT_EQ(held.Seen(), 1);
}

// The first theme's stocks are those of the list's day, and the stock list's date element says so: for a
// leader-page theme of an earlier day and for a day picked on the day button.
TEST_F(ThemeListViewTest, TheStockListCarriesTheListsDay) {
    sectorWindowOpenMode.store(1);
    selectedThemeDate.Set("2024-02-05");
    selectedThemeCode.Set("801001");
    selectedThemeName.Set("机器人");
    SectorWindow& w = OpenAndWait();
    auto* stocks = w.Control<SuperList>("超级列表框_涨停");
    EXPECT_EQ(stocks->HeaderText(2, 1), "02-05");
    w.Control<KitMultiButton>("多功能按钮_时间")->SetCaption("2024-02-06");
    LoadThemeListThread(w);
    EXPECT_TRUE(QTest::qWaitFor([&] { return stocks->HeaderText(2, 1) == "02-06"; }, 5000));
}

// The window opens on the latest trading date, and asks it in the live forms only while it is being
// traded: it is the clock's own date. With the mood chart's end stepped back (currentTradingDate a day
// before the newest of tradingDaysText) the window still opens on the newest day, being traded. The
// newest day on the Saturday after it or after midnight, and the newest day known once the next trading
// day has begun before the program knows it, are days the clock has left. Each of them has its themes with
// their limit-up counts and sub-plates, the first theme's stocks and its sub-plates with their figures, the
// change ranking of tab 1, the selected sectors' rankings of tab 3 and the auction view's list, a theme row's
// boom reason and a range review ending on the day asked dated, and the list shows that day's themes, not the
// live ones. The newest day asks the live forms on its own date, during and after the session, and while no
// trading day list has come.
TEST_F(ThemeListViewTest, OnlyTheDayBeingTradedIsAskedInTheLiveForms) {
    // Today's live ranking is told apart from the dated one by its only theme.
    server_.Answer("GET", Path(KaiPanLaHost::kLive), "a=RealRankingInfo",
                   OkAnswer(ReadFixture("sectors/theme_ranking_other.json")));
    const std::string days = "2024-02-08\r\n2024-02-07\r\n2024-02-06";
    struct Case {
        const char* what;
        const char* tradingDate;  // currentTradingDate, the mood chart's end
        std::string tradingDays;
        const char* day;  // the window's day: the latest trading date
        double clock;
        bool live;
    };
    // 2024-02-08 is a Thursday.
    const Case cases[] = {
        {"end day stepped back", "2024-02-07", days, "2024-02-08", MakeDateTime(2024, 2, 8, 10, 0, 0), true},
        {"newest day at 10:00", "2024-02-08", days, "2024-02-08", MakeDateTime(2024, 2, 8, 10, 0, 0), true},
        {"newest day at 16:00", "2024-02-08", days, "2024-02-08", MakeDateTime(2024, 2, 8, 16, 0, 0), true},
        {"no trading days yet", "2024-02-08", "", "2024-02-08", MakeDateTime(2024, 2, 8, 10, 0, 0), true},
        {"newest day, 00:30 after midnight", "2024-02-08", days, "2024-02-08",
         MakeDateTime(2024, 2, 9, 0, 30, 0), false},
        {"the next trading day at 10:00, not known yet", "2024-02-08", days, "2024-02-08",
         MakeDateTime(2024, 2, 9, 10, 0, 0), false},
        {"the Saturday after the newest day", "2024-02-08", days, "2024-02-08",
         MakeDateTime(2024, 2, 10, 12, 0, 0), false},
    };
    ASSERT_TRUE(WriteSetting(settings::kSectorLimitUpCount, "真"));
    sectorWindowOpenMode.store(2);  // the window's day is the latest trading date
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        currentTradingDate.Set(c.tradingDate);
        tradingDaysText.Set(c.tradingDays);
        SetTestClock(c.clock);
        // A day the clock has left is stored with its themes: each case asks its own.
        std::filesystem::remove(std::filesystem::u8path(DataFilePath(kThemeListCacheFile)));
        const std::size_t before = server_.RequestCount();
        SectorWindow* w = OpenSectorWindow();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Themes(*w)->RowCount() > 0 && Themes(*w)->CurrentRow() == 0; }, 5000));
        ASSERT_TRUE(WaitForWorkersToEnd());
        EXPECT_EQ(Themes(*w)->Text(0, 1), c.live ? "算力\r\n\r\n" : "机器人\r\n\r\n");
        EXPECT_EQ(Themes(*w)->RowCount(), c.live ? 1 : 3);
        // The day list and the stock list name the window's day, whichever form asked it.
        EXPECT_EQ(w->Control<KitMultiButton>("多功能按钮_时间")->Caption(), c.day);
        EXPECT_EQ(w->Control<SuperList>("超级列表框_涨停")->HeaderText(2, 1), std::string(c.day).substr(5));
        // Tab 1's change ranking, tab 3's selected sectors (both rankings), then back to the themes; the
        // auction view of the day (the auction of the trading day after the range's start).
        for (int tab : {1, 3, 0}) {
            w->Control<KitTabs>("选择夹_连板标识")->SetCurrent(tab);
            ASSERT_TRUE(WaitForWorkersToEnd());
        }
        SelectThemeRow(*w, 0);  // the row click asks the plate's boom reason of the day
        ASSERT_TRUE(WaitForWorkersToEnd());
        // A step of the range's end back: the review of the day before to the day (none without days).
        const std::size_t review = server_.RequestCount();
        if (!c.tradingDays.empty()) {
            w->Control<KitMultiButton>("多功能按钮_开始时间")->SetCaption(c.day);
            w->Control<KitMultiButton>("多功能按钮_结束时间")->SetCaption(c.day);
            PickEndDate(*w, KitMultiButton::kPreviousPart);
            ASSERT_TRUE(WaitForWorkersToEnd());
        }
        w->Control<KitMultiButton>("多功能按钮_开始时间")->SetCaption(TradingDayBefore(days, c.day));
        ToggleAuctionView(*w, KitMultiButton::kMainPart);
        ASSERT_TRUE(WaitForWorkersToEnd());
        const auto requests = server_.Requests();
        struct Action {
            std::string query;
            bool dayInBothForms;  // the live form names its day too
        };
        // The stocks, the limit-up counts (Type=20) and the auction (RStart) share one action.
        const Action actions[] = {{"a=RealRankingInfo", false},     {"a=SonPlate_Info", false},
                                  {"a=ZhiShuStockList_W8", false},  {"&Type=20&", false},
                                  {"RStart=0925", false},           {"a=InterviewsByDate_SonPlate", true},
                                  {"a=GetInterviewsByDateZS", true}};
        for (const auto& [action, dayInBothForms] : actions) {
            // With no trading day listed the auction view has no day to ask.
            if (action == "RStart=0925" && c.tradingDays.empty()) continue;
            SCOPED_TRACE(action);
            int asked = 0;
            for (std::size_t i = before; i < requests.size(); ++i) {
                const RecordedRequest& r = requests[i];
                if (r.query.find(action) == std::string::npos) continue;
                ++asked;
                EXPECT_EQ(r.path, Path(c.live ? KaiPanLaHost::kLive : KaiPanLaHost::kHistory)) << r.query;
                if (!dayInBothForms) {
                    EXPECT_EQ(r.query.find("Date=") != std::string::npos, !c.live) << r.query;
                }
            }
            EXPECT_GT(asked, 0);
        }
        // The boom reason's two forms are two actions.
        const auto asked = [&](const std::string& action) {
            for (std::size_t i = before; i < requests.size(); ++i)
                if (requests[i].query.find(action) != std::string::npos) return true;
            return false;
        };
        EXPECT_EQ(asked("a=GetBaseFaceListZDEvnArtNew"), c.live);
        // The review's first request (a live answer without entries is asked again of the history host).
        EXPECT_EQ(asked("a=InterviewsByDate&"), !c.tradingDays.empty());
        for (std::size_t i = review; i < requests.size() && !c.tradingDays.empty(); ++i) {
            if (requests[i].query.find("a=InterviewsByDate&") == std::string::npos) continue;
            EXPECT_EQ(requests[i].path, Path(c.live ? KaiPanLaHost::kLive : KaiPanLaHost::kHistory))
                << requests[i].query;
            EXPECT_NE(requests[i].query.find(std::string("DEnd=") + c.day), std::string::npos);
            break;
        }
        EXPECT_EQ(asked("a=GetDayBaseFaceListZDEvnArt"), !c.live);
        delete w;
        ASSERT_TRUE(WaitForWorkersToEnd());
    }
}

// The stock list's header names the window's own day from the opening on, also while no stock has come
// (here the day's ranking fails): the day of the leader page's theme, or the day opened from the
// navigation bar.
TEST_F(ThemeListViewTest, TheStockListsHeaderNamesTheWindowsDayAtOpening) {
    for (KaiPanLaHost host : {KaiPanLaHost::kLive, KaiPanLaHost::kHistory})
        server_.Answer("GET", Path(host), "a=RealRankingInfo",
                       CannedAnswer{500, "", {}, "<html>error</html>"});
    selectedThemeDate.Set("2024-02-05");
    selectedThemeCode.Set("801001");
    selectedThemeName.Set("机器人");
    for (const auto& [mode, day] : {std::pair<int, const char*>{1, "02-05"}, {2, "02-08"}}) {
        SCOPED_TRACE(mode);
        sectorWindowOpenMode.store(mode);
        SectorWindow* w = OpenSectorWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return EmptyViewNoteShown(Themes(*w)); }, 5000));
        EXPECT_EQ(w->Control<SuperList>("超级列表框_涨停")->HeaderText(2, 1), day);
        ASSERT_TRUE(WaitForWorkersToEnd());
    }
}

// The calendar offers days up to the end of the latest trading date's month, also while the mood chart's
// end stands stepped back into the month before (currentTradingDate with it).
TEST_F(ThemeListViewTest, TheCalendarReachesTheLatestTradingDatesMonth) {
    currentTradingDate.Set("2024-01-31");
    tradingDaysText.Set("2024-02-01\r\n2024-01-31\r\n");
    sectorWindowOpenMode.store(2);
    SectorWindow* w = OpenSettledSectorWindow();
    EXPECT_EQ(w->Control<KitCalendar>("日历框EX1")->DateBound(), "2024-02-29");
}

// Opened for a theme of the leader page, the window follows the page's later picks at each load of its
// list: the theme picked there last, its name with its own plate, never one theme's plate under
// another's name (here a cell of the leader page not yet counted).
TEST_F(ThemeListViewTest, ALeaderPagePickIsFollowedWithItsNameAndPlate) {
    KitTabs pages;
    pages.AddTab("市场情绪");
    auto* mining = new MiningPage(&pages);
    pages.AddTab("龙头挖掘", mining);
    mining->SourceTabs()->SetCurrent(kKaiPanLaSource);
    const std::vector<std::string> days = {"2024-02-07", "2024-02-08"};
    themeDayList.Set(days);
    LeaderGridModel grid = LayOutLeaderGrid(days);
    WriteThemeColumn(grid, 1, {"机器人[3]", "芯片"});
    mining->ApplyLeaderGrid(grid);
    ASSERT_TRUE(WriteDataFile(DataFilePath("题材列表.json"), R"({"开盘啦精选":{"2024-02-07":[
        {"tcmc":"机器人","tcdm":"801001"},{"tcmc":"芯片","tcdm":"801002"}]}})"));
    ASSERT_TRUE(
        WriteDataFile(DataFilePath("题材信息.json"), R"({"机器人":{"2024-02-07":"3|1","2024-02-08":"1|1"},
        "芯片":{"2024-02-07":"1|1","2024-02-08":"1|1"}})"));

    ASSERT_TRUE(SelectThemeForMenu(1, 1));  // 机器人, the theme the window opens for
    ApplyMenuTheme();                       // as the menu's 打开板块梳理 does
    SectorWindow& w = OpenAndWait();
    ASSERT_EQ(currentPlateName.Get(), "机器人");
    OpenThemeGridCell(2, 1, KitTable::kLeftClick);  // 芯片
    ASSERT_TRUE(WaitForWorkersToEnd());
    ThemeDetailLoads().Begin();  // nothing more of the pick reaches the page

    w.Control<KitMultiButton>("多功能按钮_时间")->SetCaption("2024-02-07");
    LoadThemeListThread(w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return currentPlateCode.Get() == "801002"; }, 5000));
    EXPECT_EQ(currentPlateName.Get(), "芯片");
    ASSERT_TRUE(WaitForWorkersToEnd());
    QApplication::processEvents();
    EXPECT_EQ(w.Control<KitLabel>("标签_爆发原因")->Text(), "芯片");
}

// Opened for a theme of the leader page, the window steps its day after a later pick there: a pick on
// another source takes the KaiPanLa plate of the theme's name on the pick's day; a theme whose name
// that day's ranking lacks leaves the window on its plate and name, asking nothing, and says so; a
// reload of the grid (which forgets the plate) leaves the window on its plate and name, asking nothing.
// No request goes out with an empty plate.
TEST_F(ThemeListViewTest, ALeaderPagePickWithoutAPlateLeavesTheWindowsPlate) {
    KitTabs pages;
    pages.AddTab("市场情绪");
    auto* mining = new MiningPage(&pages);
    pages.AddTab("龙头挖掘", mining);
    mining->SourceTabs()->SetCurrent(kKaiPanLaSource);
    const std::vector<std::string> days = {"2024-02-07", "2024-02-08"};
    themeDayList.Set(days);
    tradingDaysText.Set("2024-02-08\r\n2024-02-07\r\n2024-02-06\r\n2024-02-05\r\n2024-02-02\r\n2024-02-01");
    LeaderGridModel grid = LayOutLeaderGrid(days);
    WriteThemeColumn(grid, 1, {"机器人[3]", "芯片[2]", "光伏[1]"});
    mining->ApplyLeaderGrid(grid);
    ASSERT_TRUE(WriteDataFile(DataFilePath("题材列表.json"), R"({"开盘啦精选":{"2024-02-07":[
        {"tcmc":"机器人","tcdm":"801001"},{"tcmc":"芯片","tcdm":"801002"}]}})"));
    ASSERT_TRUE(SelectThemeForMenu(1, 1));  // 机器人 on 2024-02-07, the theme the window opens for
    ApplyMenuTheme();                       // as the menu's 打开板块梳理 does
    SectorWindow& w = OpenAndWait();
    ASSERT_EQ(currentPlateCode.Get(), "801001");

    const struct {
        const char* what;
        std::function<void()> pick;  // on the leader page
        const char* plate;           // the window's plate after its day step
        const char* name;
        const char* label;
        bool asksPlate;  // the plate's stocks and chart are asked for the new day
    } cases[] = {
        {"a XuanGuBao pick named in the day's ranking",
         [&] {
             mining->SourceTabs()->SetCurrent(kXuanGuBaoSource);
             OpenThemeGridCell(2, 1, KitTable::kLeftClick);  // 芯片
         },
         "801002", "芯片", "芯片", true},
        {"a XuanGuBao pick the day's ranking lacks",
         [&] { OpenThemeGridCell(3, 1, KitTable::kLeftClick); },  // 光伏
         "801002", "芯片", "光伏 当日无开盘啦板块", false},
        {"a new-highs pick named in the day's ranking",
         [&] {
             mining->SourceTabs()->SetCurrent(kNewHighsSource);
             OpenThemeGridCell(1, 1, KitTable::kLeftClick);  // 机器人
         },
         "801001", "机器人", "机器人", true},
        {"a grid reload", [&] { selectedThemeCode.Set({}); },  // as each grid load does first
         "801001", "机器人", "机器人", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.pick();
        ASSERT_TRUE(WaitForWorkersToEnd());
        ThemeDetailLoads().Begin();  // nothing more of the pick reaches the page
        const std::size_t before = server_.RequestCount();
        Themes(w)->SetCurrentRow(-1);
        StepSectorDate(w, KitMultiButton::kPreviousPart);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Themes(w)->RowCount() == 3 && Themes(w)->CurrentRow() == 0; }, 5000));
        ASSERT_TRUE(WaitForWorkersToEnd());
        QApplication::processEvents();
        EXPECT_EQ(currentPlateCode.Get(), c.plate);
        EXPECT_EQ(currentPlateName.Get(), c.name);
        EXPECT_EQ(w.Control<KitLabel>("标签_爆发原因")->Text(), c.label);
        const auto requests = server_.Requests();
        bool stocksAsked = false;
        for (std::size_t i = before; i < requests.size(); ++i) {
            const std::string& q = requests[i].query;
            for (const char* empty : {"PlateID=&", "StockID=&"})
                EXPECT_EQ(q.find(empty), std::string::npos) << "asked without a plate: " << q;
            if (q.find("a=ZhiShuStockList_W8") != std::string::npos) {
                stocksAsked = true;
                EXPECT_NE(q.find(std::string("PlateID=") + c.plate + "&"), std::string::npos) << q;
            }
        }
        EXPECT_EQ(stocksAsked, c.asksPlate);
    }
}

// A click on a row's sub-plate marker belongs to the marker: no row click, nothing loads. A click beside
// it on the same row opens the row's plate.
TEST_F(ThemeListViewTest, AClickOnTheSubPlateMarkerIsNoRowClick) {
    sectorWindowOpenMode.store(2);
    SectorWindow& w = OpenAndWait();
    w.show();
    SuperList* list = Themes(w);
    list->SetCellSlotVisible(1, 1, kThemeListMarkerElement, true);
    const std::string plate = list->Text(1, 5);
    ASSERT_FALSE(plate.empty());
    ASSERT_NE(currentPlateCode.Get(), plate);
    // The list's own fill asks every plate's sub-plates, the last row's last: only what comes after it
    // counts.
    const std::string last = list->Text(list->RowCount() - 1, 5);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const RecordedRequest& r : server_.Requests())
                if (r.query.find("a=SonPlate_Info") != std::string::npos &&
                    r.query.find("ID=" + last + "&") != std::string::npos)
                    return true;
            return false;
        },
        5000));
    const std::size_t before = server_.RequestCount();
    const auto asked = [&] {
        const auto requests = server_.Requests();
        for (std::size_t i = before; i < requests.size(); ++i)
            if (requests[i].query.find("ID=" + plate + "&") != std::string::npos) return true;
        return false;
    };
    const QRect cell = list->visualRect(list->Model()->index(1, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(72, 15));
    QTest::qWait(300);
    EXPECT_NE(currentPlateCode.Get(), plate);
    EXPECT_FALSE(asked());

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(40, 8));
    EXPECT_EQ(currentPlateCode.Get(), plate);
    EXPECT_TRUE(QTest::qWaitFor(asked, 5000));
}

// A ranking that does not come leaves the list empty with the failed-load note and its day; an answer
// without a theme says "无数据". Neither changes the current plate or starts a plate view; the next
// ranking that comes shows its rows without a note.
TEST_F(ThemeListViewTest, AnEmptyListSaysWhetherItsRankingFailedOrHeldNoTheme) {
    sectorWindowOpenMode.store(2);
    currentPlateCode.Set("old");
    currentPlateName.Set("旧");
    for (KaiPanLaHost host : {KaiPanLaHost::kLive, KaiPanLaHost::kHistory})
        server_.Answer("GET", Path(host), "a=RealRankingInfo",
                       CannedAnswer{500, "", {}, "<html>error</html>"});
    SectorWindow* w = OpenSectorWindow();
    SuperList* list = Themes(*w);
    const std::string day = w->Control<KitMultiButton>("多功能按钮_时间")->Caption();
    ASSERT_FALSE(day.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return EmptyViewNoteShown(list); }, 5000));
    EXPECT_EQ(EmptyViewNote(list), "数据获取失败 " + day);
    EXPECT_EQ(list->RowCount(), 0);

    for (KaiPanLaHost host : {KaiPanLaHost::kLive, KaiPanLaHost::kHistory})
        server_.Answer("GET", Path(host), "a=RealRankingInfo", OkAnswer(R"({"list":[]})"));
    LoadThemeListThread(*w);
    EXPECT_FALSE(EmptyViewNoteShown(list)) << "the earlier load's note goes when a load starts";
    ASSERT_TRUE(QTest::qWaitFor([&] { return EmptyViewNoteShown(list); }, 5000));
    EXPECT_EQ(EmptyViewNote(list), "无数据");

    QTest::qWait(100);
    EXPECT_EQ(currentPlateCode.Get(), "old");
    EXPECT_EQ(currentPlateName.Get(), "旧");
    // A plate view started now would ask for the current plate, or for none (a worker of an earlier
    // test may still ask this server for its own plates).
    for (const RecordedRequest& r : server_.Requests())
        for (const char* plate : {"ID=old", "ID=&"})
            EXPECT_EQ(r.query.find(plate), std::string::npos) << "no plate view starts: " << r.query;

    for (KaiPanLaHost host : {KaiPanLaHost::kLive, KaiPanLaHost::kHistory})
        server_.Answer("GET", Path(host), "a=RealRankingInfo",
                       OkAnswer(ReadFixture("sectors/theme_ranking.json")));
    LoadThemeListThread(*w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->RowCount() == 3 && list->CurrentRow() == 0; }, 5000));
    EXPECT_FALSE(EmptyViewNoteShown(list));
    EXPECT_EQ(currentPlateCode.Get(), "801001");
}

// A ranking of another shape (an object, a null or nothing where the list stands) did not come: the list
// says "数据获取失败" with its day, as for an error page, and never "无数据", which is said only of a
// ranking whose list is empty. The current plate stays. HV_SCREENSHOT_DIR set: the window with the
// note of the first answer is saved there as sector_theme_list_other_shape.png.
TEST_F(ThemeListViewTest, ARankingOfAnotherShapeSaysItFailed) {
    sectorWindowOpenMode.store(2);
    currentPlateCode.Set("old");
    SectorWindow* w = OpenSettledSectorWindow();
    SuperList* list = Themes(*w);
    const std::string day = w->Control<KitMultiButton>("多功能按钮_时间")->Caption();
    ASSERT_FALSE(day.empty());
    const struct {
        std::string body;
        std::string note;
    } cases[] = {
        {R"({"data":{}})", "数据获取失败 " + day},
        {R"({"list":[]})", "无数据"},
        {R"({"list":{"a":1},"errcode":"0"})", "数据获取失败 " + day},
        {R"({"list":[]})", "无数据"},
        {R"({"list":null})", "数据获取失败 " + day},
    };
    bool saved = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        for (KaiPanLaHost host : {KaiPanLaHost::kLive, KaiPanLaHost::kHistory})
            server_.Answer("GET", Path(host), "a=RealRankingInfo", OkAnswer(c.body));
        LoadThemeListThread(*w);
        ASSERT_TRUE(QTest::qWaitFor([&] { return EmptyViewNoteShown(list); }, 5000));
        EXPECT_EQ(EmptyViewNote(list), c.note);
        EXPECT_EQ(list->RowCount(), 0);
        if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty() && !saved) {
            w->resize(1600, 920);
            QApplication::processEvents();
            saved = w->grab().save(dir + QStringLiteral("/sector_theme_list_other_shape.png"));
        }
    }
    EXPECT_EQ(currentPlateCode.Get(), "old");
}

// The marker's click changes no selection either: the highlight stays on the row of the plate that the
// window shows.
TEST_F(ThemeListViewTest, AClickOnTheSubPlateMarkerKeepsTheHighlightedRow) {
    sectorWindowOpenMode.store(2);
    SectorWindow& w = OpenAndWait();
    w.show();
    SuperList* list = Themes(w);
    list->SetCellSlotVisible(1, 1, kThemeListMarkerElement, true);
    const std::string shown = currentPlateCode.Get();
    ASSERT_EQ(list->Text(0, 5), shown);
    const QRect cell = list->visualRect(list->Model()->index(1, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(72, 15));
    EXPECT_EQ(list->CurrentRow(), 0);
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].row(), 0);
    EXPECT_EQ(currentPlateCode.Get(), shown);
}

}  // namespace
