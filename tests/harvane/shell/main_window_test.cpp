#include "harvane/shell/main_window.h"

#include <gtest/gtest.h>

#include <QAbstractAxis>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/dialogs.h"
#include "common/kit/kit.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/program_folder.h"
#include "common/threads.h"
#include "harvane/mining/leader_grid.h"
#include "harvane/mining/mining_page.h"
#include "harvane/mining/theme_detail.h"
#include "harvane/sentiment/mood_feed.h"
#include "harvane/shell/navigation.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"
#include "harvane/themes/add_stock_window.h"
#include "harvane/themes/themes_page.h"
#include "support/fixtures.h"
#include "support/long_texts.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace fs = std::filesystem;

namespace {

struct Message {
    std::string title, text, button;
};

// One main window over a fresh program folder, with message boxes, menus and the process end
// recorded instead of shown or done.
class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitKit();
        SetProgramFolder(folder_.Path());
        fs::create_directories(fs::u8path(DataFolder()));
        InitGlobals();
        SetMessageBoxHook(
            [this](const std::string& title, const std::string& text, const std::string& button) {
                messages_.push_back({title, text, button});
            });
        SetMenuPopHook([this](KitMenu* menu, QPoint at) { pops_.push_back({menu, at}); });
        SetProcessEndHook([this](int code) { ends_.push_back(code); });
    }
    void TearDown() override {
        window_.reset();
        SetMessageBoxHook({});
        SetMenuPopHook({});
        SetProcessEndHook({});
        SetStartupStepHook({});
        SetProgramFolder("");
    }
    MainWindow& Open() {
        window_ = std::make_unique<MainWindow>();
        window_->resize(1400, 860);
        window_->show();
        InitMainWindow(*window_);
        return *window_;
    }
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const Message& m : messages_) texts.push_back(m.text);
        return texts;
    }

    // Every request goes to this server; without a canned answer it answers 404 at once.
    TestServer server_;
    ScopedBaseUrl redirect_{server_};
    TempFolder folder_;
    std::unique_ptr<MainWindow> window_;
    std::vector<Message> messages_;
    std::vector<std::pair<KitMenu*, QPoint>> pops_;
    std::vector<int> ends_;
};

TEST_F(MainWindowTest, SixPagesAndElevenButtons) {
    MainWindow& w = Open();
    ASSERT_EQ(w.Container()->count(), kMainPageCount);
    EXPECT_EQ(w.objectName(), QStringLiteral("窗口EX2"));
    EXPECT_EQ(w.Container()->objectName(), QStringLiteral("选择夹_容器"));
    EXPECT_EQ(w.Page(kMiningPage)->objectName(), QStringLiteral("MiningPage"));
    EXPECT_EQ(w.Page(kThemesPage)->objectName(), QStringLiteral("ThemesPage"));
    EXPECT_EQ(w.Page(kStockPoolPage)->objectName(), QStringLiteral("StockPoolPage"));
    EXPECT_EQ(w.Page(kWatchPage)->objectName(), QStringLiteral("WatchPage"));
    EXPECT_EQ(w.NavBar()->ButtonCount(), kNavButtonCount);
    EXPECT_EQ(w.NavBar()->Pressed(), 0);
    for (const char* name :
         {"超级列表框_涨停列表", "高级表格_题材列表", "高级表格EX1", "超级列表框_Harvane_涨停列表",
          "列表框_异动监管_严重异动", "超级列表框_竞价股票池", "标签EX1", "标签EX2", "按钮EX1", "选择框_置顶",
          "工具条_导航"})
        EXPECT_NE(w.Control<QWidget>(name), nullptr) << name;
}

// The pages lay out their TongDaXin buttons; the main window connects them to the export and mark
// commands, each run for its page.
TEST_F(MainWindowTest, ThePagesExportAndMarkButtonsRunTheirCommands) {
    window_ = std::make_unique<MainWindow>();
    MainWindow& w = *window_;
    std::vector<std::string> titles;
    SetFileDialogHook([&](const FileDialogRequest& request) {
        titles.push_back(request.title);
        return std::string();  // cancelled
    });
    auto* exportButton = w.Page(kSentimentPage)->findChild<QPushButton*>(QStringLiteral("按钮_导出"));
    auto* markButton = w.Page(kDailyReviewPage)->findChild<QPushButton*>(QStringLiteral("按钮_开始标记"));
    ASSERT_TRUE(exportButton && markButton);
    exportButton->click();
    markButton->click();
    SetFileDialogHook(nullptr);
    EXPECT_EQ(titles, std::vector<std::string>{"打开通达信自定义板块"});
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"请先设置通达信mark文件路径"});
}

const char* kMoodPath = "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood";

std::size_t CountQuery(const std::vector<RecordedRequest>& requests, const std::string& path,
                       const std::string& part) {
    std::size_t n = 0;
    for (const RecordedRequest& r : requests)
        if (r.path == path && r.query.find(part) != std::string::npos) ++n;
    return n;
}

// Start-up takes its steps in this order: the mood chart is drawn on the window thread between the
// trading-day worker and the cache workers, and the hand-back labels are bound before any worker.
TEST_F(MainWindowTest, StartUpOrder) {
    SetTestClock(MakeDateTime(2023, 9, 30, 10, 0));
    server_.Answer("GET", kMoodPath, "page_count=22",
                   CannedAnswer{200, "", {}, ReadFixture("sentiment/market_mood_22.json")});
    std::vector<std::string> steps;
    std::vector<bool> labelsBound;
    std::size_t chartRequestsBeforeCaches = 0;
    SetStartupStepHook([&](const std::string& step) {
        steps.push_back(step);
        labelsBound.push_back(statusLabelObjects[0].IsBound() && statusLabelObjects[1].IsBound());
        if (step == "UpdateLimitUpCacheThread")
            chartRequestsBeforeCaches = CountQuery(server_.Requests(), kMoodPath, "page_count=22");
    });
    Open();
    ClearTestClock();
    EXPECT_EQ(steps, (std::vector<std::string>{"LoadKaiPanLaPlateDirectoryThread", "LoadTradingDaysThread",
                                               "LoadSentimentHistoryThread", "LoadMarketMoodChart",
                                               "RefreshIndexAndLadderThread", "UpdateLimitUpCacheThread",
                                               "UpdateThemeCacheThread"}));
    for (bool bound : labelsBound) EXPECT_TRUE(bound);
    // The chart asked for 22 days up to today and was drawn before the cache workers started.
    EXPECT_EQ(chartRequestsBeforeCaches, 1u);
    EXPECT_EQ(CountQuery(server_.Requests(), kMoodPath, "date=20230930&page=1&is_filter=0&page_count=22&"),
              1u);
    EXPECT_EQ(currentTradingDate.Get(), "2023-09-28");
    EXPECT_EQ(moodDayList.Get().size(), 22u);
    EXPECT_EQ(window_->Control<KitLabel>("标签EX1")->Text(), "2023-09-28");
    // The workers ask too: the trading days (500), the caches (10 each) and the plate directory.
    EXPECT_TRUE(server_.WaitForRequests(5));
}

TEST_F(MainWindowTest, MoodChartTakesTheSavedDayCount) {
    WriteSetting(settings::kMoodDayCount, "30");
    SetTestClock(MakeDateTime(2024, 5, 10, 9, 0));
    Open();
    ClearTestClock();
    EXPECT_EQ(CountQuery(server_.Requests(), kMoodPath, "date=20240510&page=1&is_filter=0&page_count=30&"),
              1u);
}

TEST_F(MainWindowTest, CreationSetsStartValuesAndBindsHandles) {
    MainWindow& w = Open();
    EXPECT_EQ(extraFeaturesFlag.load(), 0);
    EXPECT_EQ(navPageIndex.load(), 0);
    EXPECT_EQ(selectedMoodDayIndex.load(), 0);  // the mining grid's column: none picked yet
    EXPECT_EQ(boardOverlayButton.load(), 1);
    EXPECT_EQ(statusLabelObjects[0].Get(), w.Control<QWidget>("标签EX1"));
    EXPECT_EQ(statusLabelObjects[1].Get(), w.Control<QWidget>("标签EX2"));
    EXPECT_EQ(limitUpListObject.Get(), w.Control<QWidget>("超级列表框_涨停列表"));
    EXPECT_EQ(themeLimitUpListObject.Get(), w.Control<QWidget>("超级列表框_Harvane_涨停列表"));
    EXPECT_EQ(seriousMoveListObject.Get(), w.Control<QWidget>("列表框_异动监管_严重异动"));
    EXPECT_EQ(keyWatchLabelObject.Get(), w.Control<QWidget>("标签_异动监管_重点监管"));
    EXPECT_EQ(themeCellMenu.Get(), w.ThemeCellMenu());
    // Nothing in the program turns the extra features on: the stock-pool button stays hidden.
    EXPECT_FALSE(w.NavBar()->Button(kStockPoolPage)->isVisible());
    EXPECT_TRUE(w.NavBar()->Button(kWatchPage)->isVisible());
}

TEST_F(MainWindowTest, LadderTabCaptionsAndBadgesKeepToTheirTabs) {
    MainWindow& w = Open();
    auto* tabs = w.Control<KitTabs>("选择夹_连板标识");
    ASSERT_NE(tabs, nullptr);
    const QFontMetrics metrics(tabs->tabBar()->font());
    for (int mode : {0, 1}) {
        const std::vector<std::string> titles = LadderTabTitles(mode);
        ASSERT_EQ(titles.size(), 4u);
        for (int k = 0; k < 4; ++k) tabs->SetCaption(k, titles[std::size_t(k)]);
        for (int k = 0; k < 4; ++k) {
            const QRect tab = tabs->tabBar()->tabRect(k);
            const QRect box = tabs->ElementRect(k);
            EXPECT_TRUE(tab.contains(box)) << k;
            EXPECT_EQ(tabs->ElementRect(4 + k), box) << k;  // the number centred on its box
            // The caption, after the tab's left padding, ends before the badge.
            EXPECT_LE(tab.left() + 4 + metrics.horizontalAdvance(ToQ(titles[std::size_t(k)])), box.left())
                << titles[std::size_t(k)];
        }
    }
}

TEST_F(MainWindowTest, LadderTabBadgesSitInsideTheirTabs) {
    MainWindow& w = Open();
    auto* tabs = w.Control<KitTabs>("选择夹_连板标识");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(ladderTabObject.Get(), tabs);
    for (int k = 0; k < 4; ++k) {
        const QRect tab = tabs->tabBar()->tabRect(k);
        EXPECT_TRUE(tab.contains(tabs->ElementRect(k))) << k;      // the badge box
        EXPECT_TRUE(tab.contains(tabs->ElementRect(4 + k))) << k;  // its number
    }
}

// On a laptop screen (1280 x 700 free) the window fits, and the market-mood page still stacks its parts
// one under the other: no chart lies under the boxes or tabs below it, every part stays on the page; so
// it does at the window's least height.
TEST_F(MainWindowTest, MoodPagePartsStackWithoutOverlapOnSmallScreens) {
    MainWindow& w = Open();
    const char* const kColumn[] = {"曲线图Ex1",       "选择框_大肉情绪", "曲线图_短线情绪",
                                   "选择夹_连板标识", "超级列表框_指数", "超级列表框_连板"};
    for (const QSize size :
         {QSize(1280, w.minimumSizeHint().height()), QSize(1280, 700), QSize(1366, 740), QSize(1480, 900)}) {
        w.resize(size);
        QCoreApplication::processEvents();
        // The window really takes the size: its parts do not ask for more than a laptop screen holds.
        EXPECT_EQ(w.size(), size);
        QWidget* page = w.Page(kSentimentPage);
        int lastBottom = -1;
        for (const char* name : kColumn) {
            auto* part = w.Control<QWidget>(name);
            ASSERT_NE(part, nullptr) << name;
            const QRect r(part->mapTo(page, QPoint(0, 0)), part->size());
            EXPECT_GT(r.top(), lastBottom) << name << " at " << size.width() << "x" << size.height();
            EXPECT_LE(r.bottom(), page->height()) << name << " at " << size.width() << "x" << size.height();
            lastBottom = r.bottom();
        }
    }
}

// The window opens at its designed 1480 x 900 only where its screen holds that (the test screen is
// smaller): else as large as the screen, or as its filled pages need at the least. Its least size with a
// window manager's frame around it (a 31-px title and 8-px borders, as much as a desktop draws) fits a
// 1280 x 720 screen less a 40-px panel, on every page.
TEST_F(MainWindowTest, OpensNoLargerThanItsScreen) {
    // As the program starts it: shown, filled, then fitted to its screen again.
    MainWindow window;
    window.show();
    InitMainWindow(window);
    SizeWindowInScreen(window, window.size());
    QCoreApplication::processEvents();
    const QRect room = window.screen()->availableGeometry();
    const QSize least = window.minimumSizeHint();
    const QMargins frame(8, 31, 8, 8);
    const QRect screen(0, 0, 1280, 720 - 40);
    for (int page = 0; page < window.Container()->count(); ++page) {
        window.Container()->SetCurrent(page);
        QCoreApplication::processEvents();
        EXPECT_EQ(window.minimumSizeHint(), least) << page;
    }
    EXPECT_LE(least.width() + frame.left() + frame.right(), screen.width());
    EXPECT_LE(least.height() + frame.top() + frame.bottom(), screen.height());
    EXPECT_LE(window.width(), std::max(room.width(), least.width()));
    EXPECT_LE(window.height(), std::max(room.height(), least.height()));
}

// At the window's least size every chart of every page shows its figures whole: no value or day label
// of the axes is cut to "...", with 22 days and a value axis up to 100 as the sentiment history draws.
TEST_F(MainWindowTest, ChartFiguresShowWholeAtTheLeastSize) {
    MainWindow& w = Open();
    std::vector<std::string> days;
    for (int day = 1; day <= 22; ++day)
        days.push_back(QStringLiteral("09-%1").arg(day, 2, 10, QLatin1Char('0')).toStdString());
    for (KitChartView* chart : w.findChildren<KitChartView*>()) {
        chart->SetXLabels(days);
        chart->SetYRange(0, 100);
        for (QAbstractAxis* axis : chart->chart()->axes()) axis->setLabelsVisible(true);
    }
    w.resize(1280, w.minimumSizeHint().height());
    int charts = 0;
    for (int page = 0; page < w.Container()->count(); ++page) {
        w.Container()->SetCurrent(page);
        QCoreApplication::processEvents();
        for (KitChartView* chart : w.Page(page)->findChildren<KitChartView*>()) {
            if (!chart->isVisibleTo(w.Page(page))) continue;
            ++charts;
            chart->grab();  // lays the labels out
            for (QGraphicsItem* item : chart->scene()->items()) {
                const auto* label = dynamic_cast<QGraphicsTextItem*>(item);
                if (!label || !label->isVisible()) continue;
                EXPECT_FALSE(label->toPlainText().contains(QStringLiteral("...")))
                    << FromQ(chart->objectName()) << " " << chart->height()
                    << " px high: " << FromQ(label->toPlainText());
            }
        }
    }
    EXPECT_GE(charts, 7);
}

// What the loads write into the pages' labels and theme buttons (a ten-character theme, a caption
// of the mining page's stock list, a reason of a hundred characters) never widens the window: on a
// 1280 x 720 screen the settings button and every page's buttons stay inside it.
TEST_F(MainWindowTest, LongLoadedTextsKeepTheWindowWidth) {
    MainWindow& w = Open();
    constexpr int kWidth = 1264;
    w.resize(kWidth, 680);
    long_texts::Settle(w);
    ASSERT_EQ(w.width(), kWidth);
    // Page by page, then the window's own row (the newest day beside the settings button).
    std::vector<std::string> filled;
    for (int page = 0; page < w.Container()->count(); ++page) {
        w.Container()->SetCurrent(page);
        for (std::string& name : long_texts::FillEmptyLoadedTexts(*w.Page(page))) filled.push_back(name);
        long_texts::Settle(w);
        long_texts::ExpectKeepsWidth(w, kWidth, w, FromQ(w.Page(page)->objectName()));
    }
    for (std::string& name : long_texts::FillEmptyLoadedTexts(w)) filled.push_back(name);
    long_texts::Settle(w);
    long_texts::ExpectKeepsWidth(w, kWidth, w, "window");
    for (const char* name : {"标签_股票涨停", "标签_题材名", "标签_竞价", "标签_交易提示", "标签EX1"})
        EXPECT_NE(std::find(filled.begin(), filled.end(), name), filled.end()) << name;
    // The mining page's caption is cut within its room and tells its whole text as its tip.
    w.Container()->SetCurrent(kMiningPage);
    long_texts::Settle(w);
    auto* caption = w.Control<KitLabel>("标签_股票涨停");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->Text(), long_texts::kCaption);
    EXPECT_LT(caption->width(), caption->fontMetrics().horizontalAdvance(caption->text()));
    EXPECT_EQ(FromQ(caption->toolTip()), long_texts::kCaption);
    if (const char* dir = std::getenv("HV_SCREENSHOT_DIR"))
        w.grab().save(QString::fromUtf8(dir) + QStringLiteral("/main_window_long_texts.png"));
}

// The caption over a theme's stocks shows whole where the window has room: on the designed 1480 x 900
// window its room comes from the pullback tabs beside it. On the 1264-pixel window of a 1280 x 720
// screen a ten-character theme is cut, its day and count never, and the window keeps its width; there
// the tabs beside it cut a caption and tell it whole as its tip, never hiding it behind scroll arrows.
// The themes page's grid cuts a long theme's name, never its count, and tells the whole cell as its tip.
TEST_F(MainWindowTest, CutCaptionsAndGridCellsKeepTheirCounts) {
    MainWindow& w = Open();
    struct Case {
        int width, height;
        std::string theme;
        int count;
        bool whole;           // the caption shows whole
        bool failed = false;  // the day could not be had: the failure stands where the count would
    };
    const Case cases[] = {
        {1480, 900, "算力", 0, true},
        {1480, 900, "机器人", 17, true},
        {1480, 900, long_texts::kThemeName, 0, true},
        {1264, 680, long_texts::kThemeName, 17, false},
        {1264, 680, long_texts::kThemeName, 0, false},
        {1480, 900, long_texts::kThemeName, 0, true, true},
        {1264, 680, long_texts::kThemeName, 0, false, true},
    };
    auto* caption = w.Control<KitLabel>("标签_股票涨停");
    ASSERT_NE(caption, nullptr);
    std::array<int, 2> wholeTabWidths{};  // the pullback and auction tabs on the designed window
    for (const Case& c : cases) {
        const std::string where = std::to_string(c.width) + " " + c.theme + (c.failed ? " failed" : "");
        w.resize(c.width, c.height);
        w.Container()->SetCurrent(kMiningPage);
        long_texts::Settle(w);
        ASSERT_EQ(w.width(), c.width) << where;
        ThemeDetail detail;
        detail.theme = c.theme;
        detail.dayIndex = 1;
        detail.failed = c.failed;
        detail.caption = c.failed ? FailedThemeStockCaption(c.theme, "12-10")
                                  : ThemeStockCaption(c.theme, "12-10", "股票涨停数量", c.count);
        ShowThemeDetail(detail, kKaiPanLaSource);
        long_texts::Settle(w);
        long_texts::ExpectKeepsWidth(w, c.width, w, where);
        const QString end = c.failed ? QStringLiteral("板块 12-10  数据获取失败")
                                     : QStringLiteral("板块 12-10  股票涨停数量:%1只").arg(c.count);
        EXPECT_EQ(caption->Text(), detail.caption) << where;
        if (c.whole) {
            EXPECT_EQ(FromQ(caption->ShownText()), caption->Text()) << where;
            EXPECT_FALSE(caption->IsCut()) << where;
        } else {
            EXPECT_TRUE(caption->ShownText().endsWith(QStringLiteral("…") + end))
                << where << ": " << FromQ(caption->ShownText());
            EXPECT_EQ(caption->toolTip(), caption->text()) << where;
        }
        EXPECT_LE(caption->fontMetrics().horizontalAdvance(caption->ShownText()),
                  caption->contentsRect().width())
            << where;
        // The room comes from the list beside it: at the designed size its tabs still show their captions.
        auto* compare = w.Control<KitTabs>("选择夹_对比");
        ASSERT_NE(compare, nullptr);
        QTabBar* bar = compare->tabBar();
        if (c.width == 1480) {
            EXPECT_GE(compare->width(), bar->sizeHint().width()) << where;
            for (int tab = 0; tab < bar->count(); ++tab)
                wholeTabWidths[size_t(tab)] = bar->tabRect(tab).width();
        }
        // Where it is short, no tab hides behind scroll arrows: each lies inside the bar and shows its
        // whole caption, or is cut and tells its whole caption as its tip. The pullback badge stays on
        // the first tab, clear of the other tab's caption.
        for (const QToolButton* arrow : bar->findChildren<QToolButton*>())
            EXPECT_FALSE(arrow->isVisible()) << where;
        ShowPullbackCountBadge(3);
        EXPECT_TRUE(bar->tabRect(0).contains(compare->ElementRect(kPullbackBadgeBox))) << where;
        EXPECT_TRUE(bar->tabRect(0).contains(compare->ElementRect(kPullbackBadgeText))) << where;
        for (int tab = 0; tab < bar->count(); ++tab) {
            const QRect place = bar->tabRect(tab);
            EXPECT_TRUE(bar->rect().contains(place)) << where << " tab " << tab;
            const bool cut = place.width() < wholeTabWidths[size_t(tab)];
            HideTip();
            QHelpEvent help(QEvent::ToolTip, place.center(), bar->mapToGlobal(place.center()));
            QCoreApplication::sendEvent(bar, &help);
            EXPECT_EQ(QToolTip::isVisible(), cut) << where << " tab " << tab;
            if (cut) {
                EXPECT_EQ(QToolTip::text(), bar->tabText(tab)) << where << " tab " << tab;
            }
            HideTip();
        }
        // The first tab keeps its whole width; on the short window the auction tab is the one cut (the
        // shorter failure caption may leave it whole).
        EXPECT_EQ(bar->tabRect(0).width(), wholeTabWidths[0]) << where;
        if (c.width == 1264 && !c.failed) {
            EXPECT_LT(bar->tabRect(1).width(), wholeTabWidths[1]) << where;
        }
        if (const char* dir = std::getenv("HV_SCREENSHOT_DIR"))
            w.grab().save(QString::fromUtf8(dir) +
                          QStringLiteral("/mining_caption_%1_%2%3.png")
                              .arg(c.width)
                              .arg(c.count)
                              .arg(c.failed ? QStringLiteral("_failed") : QString()));

        w.Container()->SetCurrent(kThemesPage);
        long_texts::Settle(w);
        LayoutThemeTable();
        auto* grid = w.Control<KitTable>("高级表格_题材列表");
        ASSERT_NE(grid, nullptr);
        const std::string cell = c.theme + "[" + std::to_string(c.count + 2) + "]";
        grid->SetText(1, 1, cell);
        long_texts::Settle(w);
        const QString shown = grid->ShownText(1, 1);
        EXPECT_TRUE(shown.endsWith(QStringLiteral("[%1]").arg(c.count + 2))) << where << ": " << FromQ(shown);
        const QPoint at = grid->visualRect(grid->model()->index(1, 1)).center();
        HideTip();
        QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(grid->viewport(), &help);
        EXPECT_EQ(QToolTip::isVisible(), shown != ToQ(cell)) << where;
        if (shown != ToQ(cell)) {
            EXPECT_EQ(QToolTip::text(), ToQ(cell)) << where;
        }
        if (const char* dir = std::getenv("HV_SCREENSHOT_DIR"))
            w.grab().save(QString::fromUtf8(dir) +
                          QStringLiteral("/themes_grid_%1_%2.png").arg(c.width).arg(c.count));
        HideTip();
    }
}

TEST_F(MainWindowTest, SavedOptionsTickTheBoxesThatAreTrue) {
    WriteSetting(settings::kCompetitionIndex, "真");
    WriteSetting(settings::kCompetitionBrokenRate, "真");
    WriteSetting(settings::kCompetitionLadderCount, "假");
    WriteSetting(settings::kCompetitionBigLoss, "yes");
    MainWindow& w = Open();
    EXPECT_TRUE(w.Control<KitCheckBox>("选择框_指数情绪_竞争")->Checked());
    EXPECT_TRUE(w.Control<KitCheckBox>("选择框_炸板率_竞争")->Checked());
    EXPECT_FALSE(w.Control<KitCheckBox>("选择框_连板数量_竞争")->Checked());
    EXPECT_FALSE(w.Control<KitCheckBox>("选择框_大面情绪_竞争")->Checked());
    EXPECT_FALSE(w.Control<KitCheckBox>("选择框_置顶")->Checked());
}

TEST_F(MainWindowTest, TopmostSettingTicksTheBoxAndRaisesTheWindow) {
    WriteSetting(settings::kWindowTopmost, "真");
    MainWindow& w = Open();
    EXPECT_TRUE(w.Control<KitCheckBox>("选择框_置顶")->Checked());
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(MainWindowTest, DayMenuHasItsThreeItemsAndTheNextDayItemOpensNothing) {
    MainWindow& w = Open();
    KitMenu* menu = w.LimitUpListMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->ItemCount(), 3);
    EXPECT_EQ(menu->ItemText(0), "手动添加股票");
    EXPECT_EQ(menu->ItemText(1), "复制股票到剪辑版");
    EXPECT_EQ(menu->ItemText(2), "查看第二天竞价");
    const auto before = QApplication::topLevelWidgets().size();
    menu->Choose(2);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(MainWindowTest, HeaderButtonWithoutThemeAsksForOneAndPopsNoMenu) {
    MainWindow& w = Open();
    OnLimitUpListEvent(w, SuperList::kButtonHover, 3);
    OnLimitUpListEvent(w, SuperList::kButtonClicked, 3);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, "提示");
    EXPECT_EQ(messages_[0].text, "请先单击需要手动添加股票的题材！");
    EXPECT_EQ(messages_[0].button, "确认");
    EXPECT_TRUE(pops_.empty());
}

TEST_F(MainWindowTest, DayMenuPopsUnderTheHoveredColumn) {
    MainWindow& w = Open();
    auto* list = w.Control<SuperList>("超级列表框_涨停列表");
    ASSERT_NE(list, nullptr);
    limitUpListTheme.Set("机器人");
    OnLimitUpListEvent(w, SuperList::kButtonHover, 3);
    EXPECT_EQ(limitUpListDayColumn.load(), 3);
    OnLimitUpListEvent(w, SuperList::kButtonClicked, 3);
    ASSERT_EQ(pops_.size(), 1u);
    EXPECT_EQ(pops_[0].first, w.LimitUpListMenu());
    const int x = int(((list->width() - 40) / 10.0 - 2) * 3 + 20);
    EXPECT_EQ(pops_[0].second, list->mapToGlobal(QPoint(x, 30)));
    EXPECT_TRUE(messages_.empty());

    // The hovered column stays after the pointer leaves; the formula truncates.
    EXPECT_EQ(LimitUpListMenuPoint(1005, 3), QPoint(303, 30));  // 303.5
    EXPECT_EQ(LimitUpListMenuPoint(1000, 1), QPoint(114, 30));  // 94 + 20
    EXPECT_EQ(LimitUpListMenuPoint(40, 2), QPoint(16, 30));     // -4 + 20
}

TEST_F(MainWindowTest, RealHeaderButtonReachesTheHandler) {
    MainWindow& w = Open();
    auto* list = w.Control<SuperList>("超级列表框_涨停列表");
    w.Container()->SetCurrent(kThemesPage);
    QApplication::processEvents();
    emit list->HeaderButtonEvent(SuperList::kButtonHover, 2);
    emit list->HeaderButtonEvent(SuperList::kButtonClicked, 2);
    EXPECT_EQ(limitUpListDayColumn.load(), 2);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"请先单击需要手动添加股票的题材！"});
}

TEST_F(MainWindowTest, HoverTipClosesWhenThePointerLeavesTheHeader) {
    MainWindow& w = Open();
    w.Container()->SetCurrent(kThemesPage);
    auto* list = w.Control<SuperList>("超级列表框_涨停列表");
    OnLimitUpListEvent(w, SuperList::kButtonHover, 4);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("手动添加股票到当前列表"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(list->horizontalHeader()->viewport(), &leave);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1500));
    EXPECT_EQ(limitUpListDayColumn.load(), 4);  // the column stays for the menu
}

TEST_F(MainWindowTest, AddStockItemOpensTheAddStockWindowOnItsOwn) {
    MainWindow& w = Open();
    themeDayList.Set({"2024-05-08", "2024-05-09"});
    limitUpListDayColumn.store(2);
    limitUpListTheme.Set("机器人");
    w.LimitUpListMenu()->Choose(0);
    AddStockWindow* added = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<AddStockWindow*>(top)) added = a;
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Day(), "2024-05-09");
    EXPECT_TRUE(added->isVisible());
    EXPECT_FALSE(added->isModal());
    // Its controls share names with the main window's, yet the main window only finds its own.
    EXPECT_NE(w.Control<QWidget>("超级列表框_涨停原因"), added->List());
    EXPECT_NE(w.Control<QWidget>("标签EX1"), added->Label());
    ASSERT_TRUE(QTest::qWaitFor([&] { return added->PendingFetches() == 0; }, 10000));
    delete added;
}

TEST_F(MainWindowTest, CopyCodesPutsThemOnTheClipboard) {
    MainWindow& w = Open();
    limitUpListThemeCodes.Set("600519\r\n000001\r\n300750");
    w.LimitUpListMenu()->Choose(1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("600519\r\n000001\r\n300750"));
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{"股票代码已经复制到剪辑版当中，可以直接粘贴到股票软件中使用"});
}

TEST_F(MainWindowTest, ImportButtonOnAnEmptyThemeListAsksForATheme) {
    MainWindow& w = Open();
    auto* themeList = w.Control<SuperList>("超级列表框_Harvane_涨停列表");
    ASSERT_EQ(themeList->RowCount(), 0);
    emit themeList->HeaderButtonEvent(SuperList::kButtonClicked, 4);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"请先选择要导入的题材"});
    // Another column's header button is not the import button.
    emit themeList->HeaderButtonEvent(SuperList::kButtonClicked, 3);
    EXPECT_EQ(messages_.size(), 1u);
}

// A theme picked on a day whose stocks could not be had leaves the theme list empty under its failure
// note: the import button and the auction tab (昨日涨停竞价表现) name the theme and the failure instead of
// asking for a theme.
TEST_F(MainWindowTest, ImportButtonAndAuctionTabOnAFailedThemeDaySayTheStocksFailed) {
    SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));  // no day is live
    MainWindow& w = Open();
    const TextList days = {"2024-05-08", "2024-05-09", "2024-05-10"};
    themeDayList.Set(days);
    currentTradingDate.Set("2024-05-10");
    tradingDaysText.Set("2024-05-10\r\n2024-05-09\r\n2024-05-08\r\n");
    // 芯片's plate is known on 05-10, but neither source has its stocks: the KaiPanLa lists answer 404
    // and the XuanGuBao cache holds only 05-09.
    ASSERT_TRUE(WriteDataFile(DataFilePath("题材列表.json"),
                              R"({"开盘啦精选":{"2024-05-10":[{"tcmc":"芯片","tcdm":"801002"}]}})"));
    ASSERT_TRUE(WriteDataFile(DataFilePath("选股宝涨停.json"), R"({"选股宝":{"2024-05-09":{
        "芯片":[{"gpdm":"600002.SS","gpmc":"乙","zt":"1","zhzt":"1715218000","gptc":"芯片"}]}}})"));
    auto* themeList = w.Control<SuperList>("超级列表框_Harvane_涨停列表");

    const struct {
        const char* source;
        int tab;
    } cases[] = {{"开盘啦精选", 1}, {"选股宝", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        messages_.clear();
        {
            auto* tabs = w.Control<KitTabs>("选择夹_题材切换");
            const QSignalBlocker quiet(tabs);  // no grid load
            tabs->SetCurrent(c.tab);
        }
        LeaderGridModel grid = LayOutLeaderGrid(days);
        WriteThemeColumn(grid, 3, {"芯片[2]"});
        MiningPage::Current()->ApplyLeaderGrid(grid);
        QSignalSpy shown(MiningPage::Current(), &MiningPage::ThemeDetailShown);
        emit w.Control<KitTable>("高级表格EX1")->CellEvent(1, 3, KitTable::kLeftClick);
        if (shown.count() == 0) {
            ASSERT_TRUE(shown.wait(5000));
        }
        QApplication::processEvents();
        ASSERT_EQ(themeList->RowCount(), 0);

        auto* compare = w.Control<KitTabs>("选择夹_对比");
        const struct {
            const char* what;
            std::function<void()> press;
        } triggers[] = {
            {"导入通达信", [&] { emit themeList->HeaderButtonEvent(SuperList::kButtonClicked, 4); }},
            {"昨日涨停竞价表现", [&] { compare->SetCurrent(1); }},
        };
        for (const auto& t : triggers) {
            SCOPED_TRACE(t.what);
            messages_.clear();
            t.press();
            EXPECT_EQ(MessageTexts(), std::vector<std::string>{"芯片 的股票获取失败，请稍后再试"});
            compare->SetCurrent(0);
        }
    }
    ClearTestClock();
}

TEST_F(MainWindowTest, ClosingEndsTheProcessWithZero) {
    MainWindow& w = Open();
    CloseMainWindow(1);
    EXPECT_TRUE(ends_.empty());
    EXPECT_TRUE(w.isVisible());
    w.close();
    EXPECT_EQ(ends_, std::vector<int>{0});
}

TEST_F(MainWindowTest, HintWindowLiesOverTheMainWindow) {
    MainWindow& w = Open();
    auto* hint = w.findChild<QWidget*>(QStringLiteral("PopupHintWindow"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->geometry(), w.rect());
    EXPECT_TRUE(hint->testAttribute(Qt::WA_TransparentForMouseEvents));
}

}  // namespace

namespace {

// Closing for real: the process ends with 0 while the start-up workers wait for answers that never
// come, and nothing is written on the way out.
TEST(MainWindowClose, EndsTheProcessWithZeroWhileWorkersRun) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process re-runs this test: it finds the folder through the environment.
    static TempFolder parentFolder;
    if (!std::getenv("HV_CLOSE_TEST_FOLDER")) setenv("HV_CLOSE_TEST_FOLDER", parentFolder.Path().c_str(), 1);
    const std::string folder = std::getenv("HV_CLOSE_TEST_FOLDER");
    const auto snapshot = [&] { return FolderListing(folder); };
    const auto before = snapshot();
    EXPECT_EXIT(
        {
            InitKit();
            SetProgramFolder(folder);
            InitGlobals();
            SetMessageBoxHook([](const std::string&, const std::string&, const std::string&) {});
            // Every request stalls; the mood chart's own request is answered so the window's creation
            // returns while the workers still wait.
            auto* server = new TestServer;
            auto* redirect = new ScopedBaseUrl(*server);
            (void)redirect;
            std::atomic<int> stalled{0};
            for (const char* path :
                 {"/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood",
                  "/apphwhq.longhuvip.com/w1/api/index.php", "/apphis.longhuvip.com/w1/api/index.php",
                  "/flash-api.xuangubao.cn/api/pool/detail"})
                server->Handle("GET", path, [&stalled](const RecordedRequest&, TestConnection& c) {
                    ++stalled;
                    c.StallUntilStopped(std::chrono::seconds(30));
                });
            server->Answer("GET", "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood", "page_count=22",
                           CannedAnswer{200, "", {}, ReadFixture("sentiment/market_mood_22.json")});
            auto* window = new MainWindow;
            window->show();
            InitMainWindow(*window);
            // A worker that keeps replacing globals until the process is gone.
            StartThread([](int) {
                for (;;) {
                    themeDayList.Set({"2026-12-11"});
                    currentTradingDate.Set("2026-12-11");
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
            for (int i = 0; i < 500 && stalled.load() < 3; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (stalled.load() < 3) std::exit(3);  // the workers never got going
            window->close();
            std::abort();  // not reached
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
