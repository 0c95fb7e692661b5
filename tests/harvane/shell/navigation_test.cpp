#include "harvane/shell/navigation.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <thread>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/ini.h"
#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/program_folder.h"
#include "common/xuangubao_requests.h"
#include "harvane/boards/daily_review_page.h"
#include "harvane/boards/limit_up_rows.h"
#include "harvane/pools/stock_pool_page.h"
#include "harvane/pools/watch_page.h"
#include "harvane/sectors/sector_window.h"
#include "harvane/sentiment/ladder_view.h"
#include "harvane/sentiment/sentiment_page.h"
#include "harvane/shell/main_window.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"
#include "harvane/themes/themes_page.h"
#include "support/fixtures.h"
#include "support/harvane_test.h"
#include "support/held_answer.h"
#include "support/mood_feed_answer.h"
#include "support/test_server.h"

namespace fs = std::filesystem;

namespace {

class NavigationTest : public HarvaneTest {
  protected:
    void SetUp() override {
        HarvaneTest::SetUp();
        SetProcessEndHook([](int) {});
        window_ = std::make_unique<MainWindow>();
        window_->resize(1400, 860);
        window_->show();
        InitMainWindow(*window_);
    }
    void TearDown() override {
        window_.reset();
        SetProcessEndHook({});
        HarvaneTest::TearDown();
    }
    // A stand-in program: a shell script that creates `marker` in the program folder.
    void PlaceStandIn(const std::string& path, const std::string& marker) {
        fs::create_directories(fs::u8path(path).parent_path());
        {
            std::ofstream out(fs::u8path(path));
            out << "#!/bin/sh\necho \"$#\" > '" << folder_.File(marker) << ".tmp'\nmv '"
                << folder_.File(marker) << ".tmp' '" << folder_.File(marker) << "'\n";
        }
        fs::permissions(fs::u8path(path), fs::perms::owner_all);
    }
    bool WaitForFile(const std::string& name) {
        for (int i = 0; i < 300; ++i) {
            if (folder_.Has(name)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::unique_ptr<MainWindow> window_;
};

TEST(IsIniTrue, Forms) {
    EXPECT_TRUE(IsIniTrue("真"));
    EXPECT_FALSE(IsIniTrue("假"));
    EXPECT_FALSE(IsIniTrue(""));
    EXPECT_FALSE(IsIniTrue(" 真"));
    EXPECT_FALSE(IsIniTrue());
    EXPECT_TRUE(IsIniTrue("真", 0, 1));
    EXPECT_TRUE(IsIniTrue("真", 0, 7));  // a form outside 1-2 counts as 1
    EXPECT_FALSE(IsIniTrue("真", 0, 2));
    EXPECT_TRUE(IsIniTrue(std::nullopt, 5, 2));
    EXPECT_FALSE(IsIniTrue(std::nullopt, std::nullopt, 2));
}

TEST(ColorFromSettingText, SignedDecimalArgbTruncated) {
    EXPECT_EQ(ColorFromSettingText("-65536"), 0xFFFF0000u);
    EXPECT_EQ(ColorFromSettingText("-16776961.9"), 0xFF0000FFu);
    EXPECT_EQ(ColorFromSettingText("4278255360"), 0xFF00FF00u);
    EXPECT_EQ(ColorFromSettingText("0"), 0u);
    EXPECT_EQ(ColorFromSettingText(""), std::nullopt);
    EXPECT_EQ(ColorFromSettingText("红色"), std::nullopt);
    EXPECT_EQ(ColorFromSettingText("1e30"), std::nullopt);
}

TEST_F(NavigationTest, PageButtonsMoveThePressedButtonOthersDoNot) {
    MainWindow& w = *window_;
    OnNavToolbar(w, 5);
    EXPECT_EQ(navPageIndex.load(), 5);
    EXPECT_EQ(w.NavBar()->Pressed(), 5);
    EXPECT_EQ(w.Container()->currentIndex(), kWatchPage);
    OnNavToolbar(w, kNavAbout);
    EXPECT_EQ(navPageIndex.load(), 5);
    EXPECT_EQ(w.NavBar()->Pressed(), 5);
    OnNavToolbar(w, 42);
    EXPECT_EQ(w.NavBar()->Pressed(), 5);
    OnNavToolbar(w, 1);
    EXPECT_EQ(w.NavBar()->Pressed(), 1);
    EXPECT_EQ(w.Container()->currentIndex(), kMiningPage);
}

struct SourceCase {
    const char* setting;  // nullptr: key missing
    int source;           // limitUpSource afterwards (start value 7 means "unchanged")
    const char* ticked;   // the one radio ticked afterwards
};

TEST_F(NavigationTest, DailyReviewButtonChoosesTheSourceFromTheSettings) {
    const SourceCase cases[] = {
        {"同花顺", 3, "单选框_同花顺"},
        {"选股宝", 1, "单选框_选股宝"},
        {"开盘啦", 2, "单选框_开盘啦"},
        {"", 2, "单选框_开盘啦"},
        {nullptr, 2, "单选框_开盘啦"},
        {"东方财富", 7, "单选框_选股宝"},  // unknown: source and radios as they were
    };
    MainWindow& w = *window_;
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(missing)");
        if (c.setting)
            WriteSetting(settings::kReviewDataSource, c.setting);
        else
            fs::remove(fs::u8path(MainSettingsFile()));
        limitUpSource.store(7);
        w.Control<KitRadio>("单选框_选股宝")->SetChecked(true);
        OnNavToolbar(w, kDailyReviewPage);
        EXPECT_EQ(limitUpSource.load(), c.source);
        for (const char* radio : {"单选框_选股宝", "单选框_开盘啦", "单选框_同花顺"})
            EXPECT_EQ(w.Control<KitRadio>(radio)->Checked(), std::string(radio) == c.ticked) << radio;
        EXPECT_EQ(w.Container()->currentIndex(), kDailyReviewPage);
    }
}

TEST_F(NavigationTest, DailyReviewButtonReadsTheMarkOptions) {
    MainWindow& w = *window_;
    currentTradingDate.Set("2026-12-11");
    WriteSetting(settings::kTdxFilterSt, "真");
    WriteSetting(settings::kReviewKeepMarkColor, "真");
    WriteSetting(settings::kReviewMarkColor, "-65536");
    OnNavToolbar(w, kDailyReviewPage);
    EXPECT_EQ(w.Control<KitMultiButton>("多功能按钮_涨停时间")->Caption(), "2026-12-11");
    EXPECT_TRUE(w.Control<KitCheckBox>("选择框_过滤ST")->Checked());
    EXPECT_FALSE(w.Control<KitCheckBox>("选择框_连板高度")->Checked());
    // 是否覆盖 missing: add to the marks.
    EXPECT_FALSE(w.Control<KitRadio>("单选框_覆盖标记")->Checked());
    EXPECT_TRUE(w.Control<KitRadio>("单选框_叠加标记")->Checked());
    EXPECT_EQ(w.Control<KitButton>("多功能按钮_颜色")->BackColor(), 0xFFFF0000u);

    // Without 标注颜色 the colour stays as it was.
    WriteSetting(settings::kReviewKeepMarkColor, "假");
    WriteSetting(settings::kReviewMarkColor, "-16711936");
    WriteSetting(settings::kTdxOverwriteMarks, "真");
    OnNavToolbar(w, kDailyReviewPage);
    EXPECT_EQ(w.Control<KitButton>("多功能按钮_颜色")->BackColor(), 0xFFFF0000u);

    // With 标注颜色, a colour value that is empty or no number is colour 0, not the colour before.
    WriteSetting(settings::kReviewKeepMarkColor, "真");
    for (const char* text : {"", "红色"}) {
        WriteSetting(settings::kReviewMarkColor, "-65536");
        OnNavToolbar(w, kDailyReviewPage);
        ASSERT_EQ(w.Control<KitButton>("多功能按钮_颜色")->BackColor(), 0xFFFF0000u);
        WriteSetting(settings::kReviewMarkColor, text);
        OnNavToolbar(w, kDailyReviewPage);
        EXPECT_EQ(w.Control<KitButton>("多功能按钮_颜色")->BackColor(), 0u) << text;
    }
    EXPECT_TRUE(w.Control<KitRadio>("单选框_覆盖标记")->Checked());
    EXPECT_FALSE(w.Control<KitRadio>("单选框_叠加标记")->Checked());
}

TEST_F(NavigationTest, SentimentButtonRedrawsTheMoodChartForTheSavedDayCount) {
    MainWindow& w = *window_;
    const std::string mood = "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood";
    const auto chartRequests = [&](const std::string& part) {
        int n = 0;
        for (const RecordedRequest& r : server_.Requests())
            if (r.path == mood && r.query.find(part) != std::string::npos) ++n;
        return n;
    };
    OnNavToolbar(w, kWatchPage);
    selectedMoodDayIndex.store(3);
    w.Control<KitTabs>("选择夹EX1")->SetCurrent(1);  // the user's switch to the board types
    EXPECT_EQ(w.Control<KitTabs>("选择夹_连板标识")->Caption(0), "换手板");
    SetTestClock(MakeDateTime(2024, 5, 10, 16, 0));
    OnNavToolbar(w, kSentimentPage);
    EXPECT_EQ(selectedMoodDayIndex.load(), 3);  // the mining grid's column stays
    EXPECT_EQ(w.Control<KitTabs>("选择夹EX1")->Current(), 0);
    EXPECT_EQ(w.Control<KitTabs>("选择夹_连板标识")->Caption(0), "二板");
    EXPECT_EQ(w.Container()->currentIndex(), kSentimentPage);
    EXPECT_EQ(chartRequests("date=20240510&page=1&is_filter=0&page_count=22&"), 1);
    WriteSetting(settings::kMoodDayCount, "60");
    OnNavToolbar(w, kSentimentPage);
    ClearTestClock();
    EXPECT_EQ(chartRequests("date=20240510&page=1&is_filter=0&page_count=60&"), 1);
}

// The ladder auction lists the ladder of the day shown before: the sentiment button, which reloads the
// chart and the ladder, takes it away and shows the failed promotions, also when its loads fail.
TEST_F(NavigationTest, SentimentButtonTakesTheAuctionOfTheLadderBeforeAway) {
    MainWindow& w = *window_;
    auto* views = w.Control<KitTabs>("选择夹EX6");
    auto* auction = w.Control<SuperList>("超级列表框_情绪竞价");
    ASSERT_NE(views, nullptr);
    ASSERT_NE(auction, nullptr);
    {
        const QSignalBlocker quiet(views);
        views->SetCurrent(1);
    }
    auction->AddRow({"旧甲\r\n600001", "", "", "", "", "600001"});
    server_.Answer("GET", "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood",
                   CannedAnswer{500, "", {}, "error"});
    OnNavToolbar(w, kSentimentPage);
    EXPECT_EQ(views->Current(), 0);
    EXPECT_EQ(auction->RowCount(), 0);
}

TEST_F(NavigationTest, PageLeftWhileTheMoodChartLoadsStaysLeft) {
    // The mood feed answers only once the user has gone on to the themes page (the window keeps
    // working while the chart's request waits).
    MainWindow& w = *window_;
    std::promise<void> leave;
    std::shared_future<void> left = leave.get_future().share();
    server_.Handle("GET", "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood", "page_count=22&",
                   [left](const RecordedRequest&, TestConnection& c) {
                       left.wait_for(std::chrono::seconds(10));
                       c.Send(OkAnswer(R"({"data":{"infoList":[["2024-05-10"]]}})"));
                   });
    OnNavToolbar(w, kWatchPage);
    QTimer::singleShot(0, &w, [&] {
        OnNavToolbar(w, kThemesPage);
        leave.set_value();
    });
    OnNavToolbar(w, kSentimentPage);
    EXPECT_EQ(navPageIndex.load(), kThemesPage);
    EXPECT_EQ(w.NavBar()->Pressed(), kThemesPage);
    EXPECT_EQ(w.Container()->currentIndex(), kThemesPage);
    ASSERT_TRUE(QTest::qWaitFor([] { return ThemesPage::PendingLoads() == 0; }, 10000));
}

// Navigation button 0 redraws the chart and then reloads the ladder; while the chart's answer is awaited the
// window keeps working. A later trigger meanwhile (the board-type mode, a day picked on the chart) has the
// ladder and the selected day: the button's chart load, answering last, changes neither.
TEST_F(NavigationTest, TheSentimentButtonsChartLoadAnsweringLastLeavesALaterTriggersLadder) {
    MainWindow& w = *window_;
    const std::string mood = "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood";
    SetTestClock(MakeDateTime(2024, 5, 10, 16, 0));
    server_.Answer("GET", mood, "page_count=22",
                   OkAnswer(MoodFeedAnswer({"2024-05-10", "2024-05-09", "2024-05-08"})));
    auto* modes = w.Control<KitTabs>("选择夹EX1");
    auto* page = w.findChild<SentimentPage*>();
    const struct {
        const char* what;
        std::function<void()> press;
        std::string ladderDay, selectedDay;
    } cases[] = {
        {"a point of the chart picked", [&] { emit page->MoodChart()->PointClicked(0, 0); }, "2024-05-08",
         "2024-05-08"},
        {"the board-type mode", [&] { modes->SetCurrent(1); }, "", "2024-05-10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OnNavToolbar(w, kWatchPage);
        ASSERT_TRUE(WaitForWorkersToEnd());
        moodDayList.Set({"2024-05-08", "2024-05-09", "2024-05-10"});
        HeldAnswer held;
        server_.Handle("GET", mood, "page_count=22",
                       held.Handler(OkAnswer(MoodFeedAnswer({"2024-05-10", "2024-05-09", "2024-05-08"})), 1));
        server_.ForgetRequests();
        bool pressed = false;
        QTimer::singleShot(0, &w, [&] {
            EXPECT_TRUE(QTest::qWaitFor([&] { return held.Seen() == 1; }, 10000));
            c.press();
            EXPECT_TRUE(WaitForWorkersToEnd());
            QTest::qWait(50);
            pressed = true;
            held.Release();
        });
        OnNavToolbar(w, kSentimentPage);
        ASSERT_TRUE(pressed);
        ASSERT_TRUE(WaitForWorkersToEnd());
        QTest::qWait(100);
        EXPECT_EQ(LadderListDay(), c.ladderDay);
        EXPECT_EQ(selectedMoodDay.Get(), c.selectedDay);
    }
    ClearTestClock();
}

// Start-up draws the mood chart and then loads the ladder; while the chart's answer is awaited the window
// keeps working. A trigger meanwhile (a point of the chart picked, the end day stepped back, the
// board-type mode) has the ladder and the selected day: the start-up's chart load, answering last,
// changes neither.
TEST_F(NavigationTest, TheStartUpChartLoadAnsweringLastLeavesALaterTriggersLadder) {
    const std::string mood = "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood";
    SetTestClock(MakeDateTime(2024, 5, 10, 16, 0));
    server_.Answer("GET", mood, "date=20240509",
                   OkAnswer(MoodFeedAnswer({"2024-05-09", "2024-05-08", "2024-05-07"})));
    const struct {
        const char* what;
        std::function<void(MainWindow&)> press;
        std::string ladderDay, selectedDay;
    } cases[] = {
        {"a point of the chart picked",
         [](MainWindow& w) { emit w.findChild<SentimentPage*>()->MoodChart()->PointClicked(0, 0); },
         "2024-05-08", "2024-05-08"},
        {"the end day stepped back",
         [](MainWindow& w) {
             emit w.Control<KitMultiButton>("多功能按钮_结束时间")
                 ->PartClicked(KitMultiButton::kPreviousPart);
         },
         "2024-05-09", "2024-05-09"},
        {"the board-type mode", [](MainWindow& w) { w.Control<KitTabs>("选择夹EX1")->SetCurrent(1); }, "",
         "2024-05-10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WaitForWorkersToEnd());
        window_ = std::make_unique<MainWindow>();
        MainWindow& w = *window_;
        w.resize(1400, 860);
        w.show();
        ASSERT_TRUE(WaitForWorkersToEnd());
        tradingDaysText.Set("2024-05-10\r\n2024-05-09\r\n2024-05-08\r\n2024-05-07");
        w.Control<KitMultiButton>("多功能按钮_开始时间")->SetCaption("2024-05-08");
        w.Control<KitMultiButton>("多功能按钮_结束时间")->SetCaption("2024-05-10");
        moodDayList.Set({"2024-05-08", "2024-05-09", "2024-05-10"});
        HeldAnswer held;
        // The start-up's other loads ask the same feed (500 trading days): only the chart's request is held.
        server_.Handle("GET", mood, "date=20240510&page=1&is_filter=0&page_count=22",
                       held.Handler(OkAnswer(MoodFeedAnswer({"2024-05-10", "2024-05-09", "2024-05-08"})), 1));
        server_.ForgetRequests();
        bool pressed = false;
        QTimer::singleShot(0, &w, [&] {
            EXPECT_TRUE(QTest::qWaitFor([&] { return held.Seen() == 1; }, 10000));
            c.press(w);
            EXPECT_TRUE(WaitForWorkersToEnd());
            QTest::qWait(50);
            pressed = true;
            held.Release();
        });
        InitMainWindow(w);
        ASSERT_TRUE(pressed);
        ASSERT_TRUE(WaitForWorkersToEnd());
        QTest::qWait(100);
        EXPECT_EQ(LadderListDay(), c.ladderDay);
        EXPECT_EQ(selectedMoodDay.Get(), c.selectedDay);
    }
    ClearTestClock();
}

TEST_F(NavigationTest, WatchButtonEmptiesBothWatchListsAndStartsTheirLoaders) {
    MainWindow& w = *window_;
    w.Control<SuperList>("超级列表框_异动监管_重点监控")->AddRow({"1", "平安银行\r\n000001"});
    w.Control<KitListBox>("列表框_异动监管_严重异动")->AddEntry();
    auto* page = qobject_cast<WatchPage*>(w.Page(kWatchPage));
    ASSERT_NE(page, nullptr);
    QSignalSpy finished(page, &WatchPage::WatchLoadFinished);
    OnNavToolbar(w, kWatchPage);
    EXPECT_EQ(w.Control<SuperList>("超级列表框_异动监管_重点监控")->RowCount(), 0);
    EXPECT_EQ(w.Control<KitListBox>("列表框_异动监管_严重异动")->EntryCount(), 0);
    EXPECT_EQ(w.Container()->currentIndex(), kWatchPage);
    // Both watch loaders ran (the server has no answer for them: the lists stay empty).
    while (finished.count() < 2) ASSERT_TRUE(finished.wait(5000));
    int watchRequests = 0;
    for (const RecordedRequest& r : server_.Requests())
        watchRequests += r.query.find("c=StockBidYiDong") != std::string::npos;
    EXPECT_EQ(watchRequests, 2);
}

TEST_F(NavigationTest, ThemesButtonEmptiesTheDayListEachTime) {
    MainWindow& w = *window_;
    std::vector<std::string> days;
    for (int d = 1; d <= 10; ++d)
        days.push_back("2026-12-" + std::string(d < 10 ? "0" : "") + std::to_string(d));
    themeDayList.Set(days);
    OnNavToolbar(w, kThemesPage);
    EXPECT_TRUE(themeDayList.Get().empty());
    EXPECT_EQ(w.Container()->currentIndex(), kThemesPage);
    themeDayList.Set(days);
    OnNavToolbar(w, kThemesPage);
    EXPECT_TRUE(themeDayList.Get().empty());
    EXPECT_FALSE(w.Control<QWidget>("标签_群号")->isVisible());

    // The list lies under the grid, as wide as it, down to the bottom of the page.
    auto* grid = w.Control<QWidget>("高级表格_题材列表");
    auto* list = w.Control<QWidget>("超级列表框_涨停列表");
    EXPECT_EQ(list->width(), grid->width());
    EXPECT_EQ(list->y() + list->height(), w.Container()->currentWidget()->height());
    EXPECT_FALSE(w.Control<QWidget>("曲线图_短线情绪_竞争")->isVisible());

    // Each press lays the grid out and loads the page up to now (the feed asked for twenty days).
    EXPECT_EQ(w.Control<KitTable>("高级表格_题材列表")->ColumnCount(), 11);
    ASSERT_TRUE(QTest::qWaitFor([] { return ThemesPage::PendingLoads() == 0; }, 10000));
    std::vector<std::string> feedQueries;
    for (const RecordedRequest& r : server_.Requests())
        if (r.path == "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood" &&
            r.query.find("page_count=20&") != std::string::npos)
            feedQueries.push_back(r.query);
    EXPECT_EQ(feedQueries.size(), 2u);
}

TEST_F(NavigationTest, MiningButtonSelectsKaiPanLaAndReadsItsOptions) {
    WriteSetting(settings::MiningOption(settings::kKaiPanLaSection, settings::kLadderHeightName), "真");
    WriteSetting(settings::MiningOption(settings::kKaiPanLaSection, settings::kBrokenCountName), "假");
    MainWindow& w = *window_;
    w.Control<KitCheckBox>("选择框_Harvane_炸扳数量")->SetChecked(true);
    OnNavToolbar(w, kMiningPage);
    auto* tabs = w.Control<KitTabs>("选择夹_题材切换");
    EXPECT_EQ(tabs->Current(), 1);
    // Usable again once the page's load has returned.
    EXPECT_TRUE(tabs->isEnabled());
    EXPECT_TRUE(w.Control<KitCheckBox>("选择框_Harvane_涨停高度")->Checked());
    EXPECT_FALSE(w.Control<KitCheckBox>("选择框_Harvane_炸扳数量")->Checked());
    EXPECT_FALSE(w.Control<KitCheckBox>("选择框_Harvane_涨停数量")->Checked());
    // The KaiPanLa grid was loaded on this thread: without a feed answer only its layout shows.
    auto* grid = w.Control<KitTable>("高级表格EX1");
    EXPECT_EQ(grid->ColumnCount(), 11);
    EXPECT_EQ(grid->Text(0, 0), "序号");
    EXPECT_EQ(grid->Text(0, 1), "");
}

TEST_F(NavigationTest, StockPoolButtonRunsTheFirstModeOnce) {
    MainWindow& w = *window_;
    ASSERT_TRUE(WriteDataFile(DataFilePath("历史股票池.json"),
                              R"({"一进二模式":[{"gpdm":"600001","gpmc":"甲","zt":"1","zhzt":"1715270400",)"
                              R"("gptc":"芯片"}],"接力模式":[{"gpdm":"600002"}]})"));
    auto* page = qobject_cast<StockPoolPage*>(w.Page(kStockPoolPage));
    ASSERT_NE(page, nullptr);
    page->SelectModeQuietly(kPoolLeaderTab);
    page->PoolList()->AddRow({"old"});
    page->HistoryList()->AddRow({"old"});
    QSignalSpy finished(page, &StockPoolPage::AuctionPoolFinished);

    OnNavToolbar(w, kStockPoolPage);
    EXPECT_EQ(tradeHintLabelObject.Get(), w.Control<QWidget>("标签_交易提示"));
    EXPECT_EQ(w.Container()->currentIndex(), kStockPoolPage);
    EXPECT_EQ(w.Control<KitTabs>("选择夹_股票池模式")->Current(), 0);
    EXPECT_EQ(page->PoolList()->RowCount(), 0);
    ASSERT_EQ(page->HistoryList()->RowCount(), 1);
    EXPECT_EQ(page->HistoryList()->Text(0, 6), "600001");
    // One first-to-second run (the tab change does not start a second one); the failed feed ends it.
    ASSERT_TRUE(finished.wait(5000));
    QApplication::processEvents();
    EXPECT_EQ(finished.count(), 1);
    int poolFeeds = 0;
    for (const RecordedRequest& r : server_.Requests())
        poolFeeds += r.query.find("page_count=2&") != std::string::npos;
    EXPECT_EQ(poolFeeds, 1);
}

// Navigation button 2 starts a load of the daily review's list as the source radios do. Whichever of the
// two comes first, its answer held back and let go only once the later one's list shows, leaves the later
// one's rows and note.
TEST_F(NavigationTest, ADailyReviewLoadAnsweringAfterALaterOneLeavesItsList) {
    MainWindow& w = *window_;
    auto* page = qobject_cast<DailyReviewPage*>(w.Page(kDailyReviewPage));
    ASSERT_NE(page, nullptr);
    currentTradingDate.Set("2026-12-11");
    const std::string kpl = RedirectedPath(LimitUpPlatesQueryUrl());
    const std::string pool = RedirectedPath(XuanGuBaoLimitUpPoolUrl());
    const auto button = [&] { OnNavToolbar(w, kDailyReviewPage); };
    const auto xuanGuBao = [&] { w.Control<KitRadio>("单选框_选股宝")->click(); };
    const auto kaiPanLa = [&] { w.Control<KitRadio>("单选框_开盘啦")->click(); };
    const CannedAnswer fails{500, "", {}, "error"};
    struct Case {
        const char* what;
        std::function<void()> first, later;
        std::string heldPath;
        int rows;  // the later load's rows
    } cases[] = {
        {"button 2, then button 2", button, button, kpl, 5},
        {"the KaiPanLa radio, then button 2", kaiPanLa, button, kpl, 5},
        {"button 2, then the XuanGuBao radio", button, xuanGuBao, kpl, 5},
        {"the XuanGuBao radio, then button 2", xuanGuBao, button, pool, 5},
    };
    auto* list = w.Control<SuperList>("超级列表框_涨停");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_.Reset();
        HeldAnswer held;
        server_.Answer("GET", kpl, "a=GetPlateInfo",
                       OkAnswer(ReadFixture("boards/daily_review/kaipanla_limit_up.json")));
        server_.Answer("GET", pool, "pool_name=limit_up",
                       OkAnswer(ReadFixture("boards/daily_review/xuangubao_pool.json")));
        server_.Answer("GET", RedirectedPath(XuanGuBaoSurgePlatesUrl("2026-12-11")),
                       OkAnswer(ReadFixture("boards/daily_review/xuangubao_plates.json")));
        const bool heldKpl = c.heldPath == kpl;
        server_.Handle(
            "GET", c.heldPath, heldKpl ? "a=GetPlateInfo" : "pool_name=limit_up",
            held.Handler(fails, 1,
                         OkAnswer(ReadFixture(heldKpl ? "boards/daily_review/kaipanla_limit_up.json"
                                                      : "boards/daily_review/xuangubao_pool.json"))));
        c.first();
        ASSERT_TRUE(QTest::qWaitFor([&] { return held.Seen() == 1; }, 5000));
        c.later();
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->PendingLoads() == 1; }, 10000));
        QApplication::processEvents();
        ASSERT_EQ(list->RowCount(), c.rows);
        held.Release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->PendingLoads() == 0; }, 10000));
        QApplication::processEvents();
        EXPECT_EQ(list->RowCount(), c.rows);
        EXPECT_EQ(EmptyViewNote(list), "");
    }
}

// Navigation button 4 starts the 一进二模式 run as 按钮_刷新股票池 and the tabs do: a run whose feed is
// held back and comes only after a later one's outcome shows adds no row and no note to it.
TEST_F(NavigationTest, AStockPoolRunAnsweringAfterALaterOneLeavesItsOutcome) {
    MainWindow& w = *window_;
    auto* page = qobject_cast<StockPoolPage*>(w.Page(kStockPoolPage));
    ASSERT_NE(page, nullptr);
    const std::string mood = "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood";
    const std::string feed = R"({"data":{"infoList":[["2024-05-10"],["2024-05-09"]]}})";
    const auto button = [&] { OnNavToolbar(w, kStockPoolPage); };
    const auto refresh = [&] { page->RefreshButton()->click(); };
    const auto relay = [&] { page->ModeTabs()->SetCurrent(kPoolRelayTab); };
    struct Case {
        const char* what;
        std::function<void()> first, later;
    } cases[] = {
        {"button 4, then button 4", button, button},
        {"刷新, then button 4", refresh, button},
        {"button 4, then 接力模式", button, relay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_.Reset();
        HeldAnswer held;
        // The earlier run's feed comes late and would list a pick; the later run's feed fails at once.
        server_.Handle("GET", mood, "page_count=2",
                       held.Handler(OkAnswer(feed), 1, CannedAnswer{500, "", {}, "error"}));
        server_.Answer("GET", "/flash-api.xuangubao.cn/api/pool/detail",
                       R"({"data":[{"symbol":"600001.SS","stock_chi_name":"甲科技","limit_up_days":1,)"
                       R"("last_limit_up":1715232600,"break_limit_up_times":0}]})");
        std::string row = "[\"600001\",\"甲科技\",0,0,\"机器人\",3.5,5.2,0,0.8,0,2500000000";
        for (int k = 11; k <= 28; ++k) row += ",0";
        server_.Answer("GET", "/apphwhq.longhuvip.com/w1/api/index.php", R"({"list":[)" + row + "]]}");
        page->SelectModeQuietly(kPoolFirstToSecondTab);
        QSignalSpy finished(page, &StockPoolPage::AuctionPoolFinished);
        c.first();
        ASSERT_TRUE(QTest::qWaitFor([&] { return held.Seen() == 1; }, 5000));
        c.later();
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() >= 1; }, 5000));
        QApplication::processEvents();
        const std::string note = EmptyViewNote(page->PoolList());
        ASSERT_EQ(note.rfind("数据获取失败 ", 0), 0u);
        held.Release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() >= 2; }, 5000));
        QApplication::processEvents();
        EXPECT_EQ(page->PoolList()->RowCount(), 0);
        EXPECT_EQ(EmptyViewNote(page->PoolList()), note);
    }
}

// Navigation button 5 pressed again while the watch lists load: the earlier loads, held back until the
// later ones show, add none of their rows.
TEST_F(NavigationTest, WatchLoadsAnsweringAfterALaterButton5LeaveItsLists) {
    MainWindow& w = *window_;
    auto* page = qobject_cast<WatchPage*>(w.Page(kWatchPage));
    ASSERT_NE(page, nullptr);
    const std::string stale = R"({"List":[["111111","旧股票","2024-05-01","2024-05-02","1","","","","1"]]})";
    const std::string fresh = R"({"List":[["222222","新股票","2024-05-03","2024-05-04","0","","","","1"]]})";
    HeldAnswer held;
    const std::string live = "/apphwhq.longhuvip.com/w1/api/index.php";
    server_.Handle("GET", live, "c=StockBidYiDong", held.Handler(OkAnswer(stale), 2, OkAnswer(fresh)));
    QSignalSpy finished(page, &WatchPage::WatchLoadFinished);
    OnNavToolbar(w, kWatchPage);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.Seen() == 2; }, 5000));  // both held
    OnNavToolbar(w, kWatchPage);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() >= 2; }, 5000));
    QApplication::processEvents();
    held.Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() >= 4; }, 5000));
    QApplication::processEvents();
    auto* keyWatch = w.Control<SuperList>("超级列表框_异动监管_重点监控");
    ASSERT_EQ(keyWatch->RowCount(), 1);
    EXPECT_EQ(keyWatch->Text(0, 1), "新股票\r\n222222");
    auto* serious = w.Control<KitListBox>("列表框_异动监管_严重异动");
    ASSERT_EQ(serious->EntryCount(), 1);
    EXPECT_EQ(serious->FieldText(0, 8), "222222");
}

int VisibleSectorWindows() {
    int n = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<SectorWindow*>(top) && top->isVisible()) ++n;
    return n;
}

TEST_F(NavigationTest, SectorWindowOpensOnceFromTheButtonAndTheDropMenu) {
    MainWindow& w = *window_;
    OnNavToolbar(w, kNavSector);
    EXPECT_EQ(sectorWindowOpenMode.load(), 2);
    ASSERT_NE(SectorWindow::Current(), nullptr);
    EXPECT_EQ(SectorWindow::Current()->parentWidget(), nullptr);
    EXPECT_FALSE(SectorWindow::Current()->isModal());
    EXPECT_EQ(VisibleSectorWindows(), 1);
    OnNavToolbar(w, kNavSector);
    EXPECT_EQ(VisibleSectorWindows(), 1);

    // A right click on the leader page gives the menu mode 1 and its theme's day (here set directly).
    sectorWindowOpenMode.store(1);
    selectedThemeDate.Set("2024-01-05");
    OnToolbarDropMenu(w, openSectorMenuItem);
    EXPECT_EQ(sectorWindowOpenMode.load(), 1);
    EXPECT_EQ(VisibleSectorWindows(), 1);
    EXPECT_EQ(SectorWindow::Current()->Control<KitMultiButton>("多功能按钮_时间")->Caption(), "2024-01-05");
    delete SectorWindow::Current();
}

TEST_F(NavigationTest, AboutOpensOneWindow) {
    MainWindow& w = *window_;
    OnNavToolbar(w, kNavAbout);
    OnNavToolbar(w, kNavAbout);
    auto abouts = w.findChildren<QWidget*>(QStringLiteral("AboutWindow"));
    ASSERT_EQ(abouts.size(), 1);
    EXPECT_TRUE(abouts[0]->isVisible());
    EXPECT_FALSE(abouts[0]->isModal());
    abouts[0]->close();
}

TEST_F(NavigationTest, SmallProgramsStartFromTheProgramFolder) {
    EXPECT_EQ(QuellinePath(), folder_.Path() + "/小工具/Quelline/Quelline");
    EXPECT_EQ(PennockPath(), folder_.Path() + "/小工具/Pennock/Pennock");
    PlaceStandIn(QuellinePath(), "quelline-ran");
    PlaceStandIn(PennockPath(), "pennock-ran");
    OnNavToolbar(*window_, kNavQuelline);
    ASSERT_TRUE(WaitForFile("quelline-ran"));
    EXPECT_EQ(folder_.Read("quelline-ran"), "0\n");  // no arguments
    EXPECT_FALSE(folder_.Has("pennock-ran"));
    OnNavToolbar(*window_, kNavPennock);
    ASSERT_TRUE(WaitForFile("pennock-ran"));
    EXPECT_EQ(folder_.Read("pennock-ran"), "0\n");
    EXPECT_EQ(navPageIndex.load(), 0);
    EXPECT_TRUE(messages_.empty());
}

#ifdef PENNOCK_BIN
// The pid of a running process whose executable is `path`; 0 when there is none.
pid_t ProcessOfExecutable(const std::string& path) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        if (fs::read_symlink(entry.path() / "exe", ec) == fs::u8path(path)) return pid_t(std::stoi(name));
    }
    return 0;
}

TEST_F(NavigationTest, PennockButtonStartsTheBuiltPennock) {
    const fs::path program = fs::u8path(PennockPath());
    fs::create_directories(program.parent_path());
    fs::copy_file(PENNOCK_BIN, program);
    // With its width remembered, Pennock writes the width when its strip shows (as designed, or what
    // the screen holds): a sign that it runs from that folder with its own settings file.
    const std::string settings = PennockPath().substr(0, PennockPath().rfind('/')) + "/设置.ini";
    ASSERT_TRUE(IniWrite(settings, "基础功能", "窗口尺寸选中", "真"));
    OnNavToolbar(*window_, kNavPennock);
    bool shown = false;
    for (int i = 0; i < 1000 && !shown; ++i) {
        shown = !IniRead(settings, "基础功能", "窗口尺寸").empty();
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(shown);
    const pid_t pid = ProcessOfExecutable(PennockPath());
    ASSERT_NE(pid, 0);
    kill(pid, SIGTERM);
}
#endif

TEST_F(NavigationTest, MissingSmallProgramDoesNothing) {
    const auto before = QApplication::topLevelWidgets().size();
    OnNavToolbar(*window_, kNavQuelline);
    OnNavToolbar(*window_, kNavPennock);
    EXPECT_FALSE(StartSmallProgram(QuellinePath()));
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
    // A folder where the program should be is not a program either.
    fs::create_directories(fs::u8path(PennockPath()));
    EXPECT_FALSE(StartSmallProgram(PennockPath()));
}

}  // namespace
