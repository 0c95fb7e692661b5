// The strip window: creation, the refresh tick, the views on hover, folding and placement, closing.
#include "pennock/strip_window.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <filesystem>

#include "common/kit/controls.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/threads.h"
#include "pennock/theme_views.h"
#include "strip_test_support.h"
#include "support/long_texts.h"
#include "support/test_server.h"

namespace fs = std::filesystem;

namespace {

void Hover(BoardStripWindow& w, int button) {
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QCoreApplication::sendEvent(w.NavBar()->Button(button), &enter);
}

void LeaveWindow(QWidget& w) {
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&w, &leave);
}

std::vector<std::string> Names(std::initializer_list<BoardFetch> fetches) {
    std::vector<std::string> names;
    for (BoardFetch f : fetches) names.push_back(BoardFetchName(f));
    return names;
}

std::vector<std::string> StartNames() {
    std::vector<std::string> names;
    for (BoardFetch f : kStartFetchOrder) names.push_back(BoardFetchName(f));
    return names;
}

std::vector<std::string> TickNames() {
    std::vector<std::string> names;
    for (BoardFetch f : kTickFetchOrder) names.push_back(BoardFetchName(f));
    return names;
}

// The designed width where the screen holds it (the test screen is narrower), else the screen's width.
int DesignedWidthOn(const QWidget& w) {
    return std::min(BoardStripWindow::kDesignedWidth, w.screen()->availableGeometry().width());
}

TEST_F(StripTest, WithoutSettingsFileTheStripIsThirtyHighAtTheTop) {
    BoardStripWindow& w = Open();
    EXPECT_EQ(w.height(), 30);
    EXPECT_EQ(w.width(), DesignedWidthOn(w));
    EXPECT_EQ(w.y(), 0);
    EXPECT_EQ(stripHeightText.Get(), "30");
    EXPECT_EQ(themeSortMode.load(), 0);
    EXPECT_EQ(stockSortMode.load(), 0);
    EXPECT_FALSE(showLimitUpReason.load());
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.testAttribute(Qt::WA_ShowWithoutActivating));
    // The design: toolbar, settings button, five view buttons and ten theme buttons without text.
    EXPECT_EQ(w.NavBar()->objectName(), QStringLiteral("工具条_导航"));
    // The toolbar takes the strip's free width; the settings button follows it, before the close button.
    const QRect bar = w.NavBar()->geometry();
    EXPECT_EQ(bar.topLeft(), QPoint(5, 2));
    EXPECT_EQ(bar.height(), 25);
    EXPECT_GE(bar.width(), 530);
    const QRect settings = w.Control<QWidget>("超级按钮EX_设置")->geometry();
    EXPECT_EQ(settings, QRect(bar.right() + 1 + 37, -1, 25, 25));
    EXPECT_LT(settings.right(), w.Control<QWidget>("按钮_关闭")->geometry().left());
    ASSERT_EQ(w.NavBar()->ButtonCount(), 15);
    for (int b = 5; b < 15; ++b) EXPECT_EQ(w.NavBar()->Caption(b), "") << b;
    EXPECT_EQ(w.Pages()->count(), 6);
    EXPECT_EQ(reasonLabelObject.data(), w.Control<KitLabel>("标签_上涨理由"));
    EXPECT_EQ(w.RefreshTimer()->objectName(), QStringLiteral("时钟1"));
    EXPECT_EQ(w.RefreshTimer()->interval(), 10000);
    EXPECT_TRUE(w.RefreshTimer()->isActive());
    EXPECT_FALSE(folder_.Has("设置.ini"));  // opening writes nothing
}

TEST_F(StripTest, CreationReadsTheSortSettingsThenStartsTheEightFetchesWithoutProbe) {
    WriteSettings("[排序方式]\r\n排序=2\r\n[涨停]\r\n涨停原因=真\r\n[涨停排序]\r\n排序=1.9\r\n");
    std::vector<int> seenAtFirstFetch;
    SetBoardStepHook([&](const std::string& step) {
        if (step.rfind("Fetch", 0) == 0 && seenAtFirstFetch.empty())
            seenAtFirstFetch = {themeSortMode.load(), int(showLimitUpReason.load()), stockSortMode.load()};
        steps_.push_back(step);
    });
    routines_.buildSettingsMenu = [this](QWidget&) { steps_.push_back("BuildSettingsMenu"); };
    routines_.layoutThemeStockList = [this](QWidget& window) {
        auto& w = static_cast<BoardStripWindow&>(window);
        EXPECT_EQ(themeStockListObject.data(), w.Control<KitListBox>("列表框EX1"));
        steps_.push_back("LayoutThemeStockList");
    };
    routines_.layoutRankingLists = [this](QWidget& window) {
        auto& w = static_cast<BoardStripWindow&>(window);
        EXPECT_EQ(dragonTigerListObject.data(), w.Control<SuperList>("超级列表框_实时龙虎榜"));
        EXPECT_EQ(hotStockListObject.data(), w.Control<KitListBox>("列表框_热股"));
        steps_.push_back("LayoutRankingLists");
    };
    routines_.layoutSummaryToolbar = [this](QWidget& window) {
        auto& w = static_cast<BoardStripWindow&>(window);
        EXPECT_EQ(summaryToolbarObject.data(), w.Control<KitToolBar>("工具条EX4"));
        steps_.push_back("LayoutSummaryToolbar");
    };
    routines_.layoutNewsflashList = [this](QWidget& window) {
        auto& w = static_cast<BoardStripWindow&>(window);
        EXPECT_EQ(newsflashListObject.data(), w.Control<KitListBox>("列表框_板块异动"));
        steps_.push_back("LayoutNewsflashList");
    };
    Open();
    std::vector<std::string> want = {"BuildSettingsMenu"};
    for (const std::string& name : StartNames()) want.push_back(name);
    for (const char* s :
         {"LayoutThemeStockList", "LayoutRankingLists", "LayoutSummaryToolbar", "LayoutNewsflashList"})
        want.push_back(s);
    EXPECT_EQ(steps_, want);                                   // no probe at creation
    EXPECT_EQ(seenAtFirstFetch, (std::vector<int>{2, 1, 1}));  // read before the first fetch starts
    EXPECT_EQ(themeSortMode.load(), 2);
    EXPECT_EQ(stockSortMode.load(), 1);
    EXPECT_EQ(probes_, 0);
}

TEST_F(StripTest, TickProbesAndOnlyOnSuccessStartsTheSevenFetches) {
    BoardStripWindow& w = Open();
    for (int i = 0; i < kBoardFetchCount; ++i) ReleaseFetch(static_cast<BoardFetch>(i));
    steps_.clear();

    probeAnswer_ = 0;
    RefreshBoardData(w);
    EXPECT_EQ(steps_, std::vector<std::string>{"CheckInternetReachable"});

    steps_.clear();
    probeAnswer_ = 1;
    QMetaObject::invokeMethod(w.RefreshTimer(), "timeout", Qt::DirectConnection);
    std::vector<std::string> want = {"CheckInternetReachable"};
    for (const std::string& name : TickNames()) want.push_back(name);
    EXPECT_EQ(steps_, want);
    EXPECT_EQ(TickNames(),
              Names({BoardFetch::RealRanking, BoardFetch::LimitUpThemes, BoardFetch::BrokenLimitPool,
                     BoardFetch::MarketCapacity, BoardFetch::MarketStatistics, BoardFetch::HotStockList,
                     BoardFetch::SectorNewsflash}));
    EXPECT_EQ(probes_, 2);
}

TEST_F(StripTest, AFetchStillRunningIsNotStartedAgain) {
    HoldFetch(BoardFetch::LimitUpThemes);
    BoardStripWindow& w = Open();
    const auto othersEnd = [&] {
        for (BoardFetch f : kStartFetchOrder)
            if (f != BoardFetch::LimitUpThemes) ReleaseFetch(f);
    };
    othersEnd();
    steps_.clear();
    RefreshBoardData(w);
    othersEnd();
    RefreshBoardData(w);
    const std::vector<std::string> fetches = FetchSteps();
    EXPECT_EQ(std::count(fetches.begin(), fetches.end(), "FetchLimitUpThemes"), 0);
    EXPECT_EQ(std::count(fetches.begin(), fetches.end(), "FetchRealRanking"), 2);
    // The held run is on its way (its thread may begin only now on a busy machine), and it is the only one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return (*runs_)[int(BoardFetch::LimitUpThemes)].load() > 0; }, 5000));
    EXPECT_EQ((*runs_)[int(BoardFetch::LimitUpThemes)].load(), 1);
    ReleaseFetch(BoardFetch::LimitUpThemes);
    steps_.clear();
    RefreshBoardData(w);
    const std::vector<std::string> again = FetchSteps();
    EXPECT_EQ(std::count(again.begin(), again.end(), "FetchLimitUpThemes"), 1);
}

TEST_F(StripTest, ATickDuringTheProbeStartsNothing) {
    BoardStripWindow* window = nullptr;
    routines_.probe = [&] {
        ++probes_;
        RefreshBoardData(*window);  // the timer fires while the probe waits
        return 1;
    };
    window = &Open();
    for (BoardFetch f : kStartFetchOrder) ReleaseFetch(f);
    steps_.clear();
    RefreshBoardData(*window);
    EXPECT_EQ(probes_, 1);
    EXPECT_EQ(FetchSteps(), TickNames());
}

TEST_F(StripTest, TheRealProbeDecidesTheTick) {
    routines_.probe = DefaultBoardRoutines().probe;
    TestServer server;
    ScopedBaseUrl redirect(server);
    BoardStripWindow& w = Open();
    for (BoardFetch f : kStartFetchOrder) ReleaseFetch(f);
    steps_.clear();
    RefreshBoardData(w);  // no page: the probe fails
    EXPECT_EQ(FetchSteps(), std::vector<std::string>{});
    server.Answer("GET", "/www.baidu.com/", "<title>百度一下，你就知道</title>");
    RefreshBoardData(w);
    EXPECT_EQ(FetchSteps(), TickNames());
}

TEST_F(StripTest, ViewButtonsUnfoldTheirPageAndTip) {
    std::vector<std::string> calls;
    routines_.showHotStockRanking = [&](QWidget& window) {
        auto& w = static_cast<BoardStripWindow&>(window);
        calls.push_back("hot:" + std::to_string(hotStockListObject->EntryCount()) + ":" +
                        std::to_string(w.Pages()->Current()));
    };
    routines_.showRealtimeDragonTiger = [&](QWidget& window) {
        auto& w = static_cast<BoardStripWindow&>(window);
        calls.push_back("dragon:" + std::to_string(w.Pages()->Current()));
    };
    routines_.showSectorNewsflash = [&](QWidget& window) {
        auto& w = static_cast<BoardStripWindow&>(window);
        calls.push_back("news:" + std::to_string(w.Pages()->Current()));
    };
    routines_.showMarketVolumePanel = [&](QWidget& window) {
        auto& w = static_cast<BoardStripWindow&>(window);
        calls.push_back("panel:" + std::to_string(w.Pages()->Current()));
    };
    BoardStripWindow& w = Open();
    hotStockListObject->AddEntry();
    struct Case {
        int button;
        const char* tip;
        int page;
        const char* call;  // the slot's record: what it saw when it ran
    };
    for (const Case& c : std::initializer_list<Case>{
             {0, "盘中人气榜", 0, "hot:0:0"},   // the list is emptied and page 0 shown before the slot
             {1, "实时龙虎榜", 1, "dragon:0"},  // the slot runs before page 1 is shown
             {2, "板块异动", 2, "news:2"},
             {3, "盘面信息", 3, "panel:3"},
             {4, "昨日涨跌停", 5, nullptr},  // an empty page
         }) {
        calls.clear();
        Hover(w, c.button);
        EXPECT_EQ(w.height(), 450) << c.button;
        EXPECT_EQ(w.Pages()->Current(), c.page) << c.button;
        EXPECT_EQ(w.NavBar()->Pressed(), c.button);
        EXPECT_EQ(boardViewIndex.load(), c.button);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(FromQ(QToolTip::text()), c.tip);
        EXPECT_EQ(calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{}) << c.button;
    }
}

TEST_F(StripTest, ThemeButtonHandsItsThemeToBothThemeViews) {
    std::vector<std::string> calls;
    routines_.showThemeLimitUpStocks = [&](QWidget&, const std::string& theme) {
        calls.push_back("limitUp:" + theme + ":" + reasonLabelObject->Text());
    };
    routines_.showThemeBrokenStocks = [&](QWidget&, const std::string& theme) {
        calls.push_back("broken:" + theme);
    };
    BoardStripWindow& w = Open();
    struct Case {
        int button;
        const char* caption;
        const char* theme;
    };
    for (const Case& c : std::initializer_list<Case>{
             {5, "机器人[12]", "机器人"},
             {6, "光伏", ""},  // no "[": the empty name
             {14, "", ""},
         }) {
        w.NavBar()->SetCaption(c.button, c.caption);
        reasonLabelObject->SetText("上一个题材的理由");
        calls.clear();
        Hover(w, c.button);
        EXPECT_EQ(w.Pages()->Current(), 4);
        EXPECT_EQ(w.height(), 450);
        EXPECT_EQ(reasonLabelObject->Text(), "");
        EXPECT_EQ(calls, (std::vector<std::string>{std::string("limitUp:") + c.theme + ":",
                                                   std::string("broken:") + c.theme}))
            << c.caption;
        if (*c.caption) {
            EXPECT_EQ(FromQ(QToolTip::text()), c.caption);
        }
    }
}

TEST_F(StripTest, ThemeCaptionsNeitherSqueezeNorCutTheToolbarButtons) {
    BoardStripWindow& w = Open();
    KitToolBar* bar = w.NavBar();
    const auto laidOut = [&] {
        QCoreApplication::processEvents();
        bar->layout()->activate();
    };
    // Ten hot themes with long names do not fit into the toolbar: the view buttons keep their width,
    // the theme buttons that fit are shown whole, in order, and the others wait behind "»".
    for (int i = 0; i < BoardStripWindow::kThemeButtonCount; ++i)
        SetNavButtonText(w, "人工智能概念题材" + std::to_string(i) + "[12]", kFirstThemeView + i);
    laidOut();
    int shown = 0;
    for (int i = 0; i < bar->ButtonCount(); ++i) {
        const QToolButton* b = bar->Button(i);
        const bool visible = b->isVisibleTo(bar);
        if (i < kFirstThemeView) {
            EXPECT_TRUE(visible) << i;
            EXPECT_EQ(b->width(), 34) << i;  // as designed
        } else if (visible) {
            EXPECT_EQ(shown, i - kFirstThemeView) << "theme buttons are shown from the first on";
            EXPECT_GE(b->width(), b->sizeHint().width()) << i;  // the caption is not cut
            ++shown;
        }
        if (visible) {
            EXPECT_LE(b->geometry().right(), bar->width()) << i;
        }
    }
    EXPECT_GE(shown, 1);
    EXPECT_LT(shown, BoardStripWindow::kThemeButtonCount);
    ASSERT_TRUE(w.OverflowButton()->isVisibleTo(bar));
    EXPECT_LE(w.OverflowButton()->geometry().right(), bar->width());
    // Shorter captions bring the hidden buttons back, and "»" goes.
    for (int i = 0; i < BoardStripWindow::kThemeButtonCount; ++i)
        SetNavButtonText(w, "", kFirstThemeView + i);
    laidOut();
    for (int i = 0; i < bar->ButtonCount(); ++i) EXPECT_TRUE(bar->Button(i)->isVisibleTo(bar)) << i;
    EXPECT_FALSE(w.OverflowButton()->isVisibleTo(bar));
}

// Long theme names on the strip and long texts in every view's labels (the market panel's figures, a
// theme's reason of a hundred characters) never widen the strip: each view shown in turn keeps it.
TEST_F(StripTest, LongLoadedTextsKeepTheStripWidth) {
    BoardStripWindow& w = Open();
    QCoreApplication::processEvents();
    const int width = w.width();
    for (int i = 0; i < BoardStripWindow::kThemeButtonCount; ++i)
        SetNavButtonText(w, long_texts::kThemeName + "[12]", kFirstThemeView + i);
    const std::vector<std::string> filled = long_texts::FillEmptyLoadedTexts(w);
    EXPECT_NE(std::find(filled.begin(), filled.end(), "标签_上涨理由"), filled.end());
    for (int page = 0; page < w.Pages()->count(); ++page) {
        w.Pages()->SetCurrent(page);
        long_texts::Settle(w);
        long_texts::ExpectKeepsWidth(w, width, *w.Pages()->widget(page), "view " + std::to_string(page));
    }
}

TEST_F(StripTest, EveryOneOfTenThemesOpensFromTheStrip) {
    std::vector<std::string> opened;
    routines_.showThemeLimitUpStocks = [&](QWidget&, const std::string& theme) { opened.push_back(theme); };
    BoardStripWindow& w = Open();
    KitToolBar* bar = w.NavBar();
    const std::vector<std::string> themes = {"人形机器人", "半导体芯片", "光伏设备", "人工智能",
                                             "算力租赁",   "华为汽车",   "减肥药物", "存储芯片",
                                             "汽车零部件", "医药商业"};
    // The designed strip and a strip the user keeps narrow: the toolbar never gets less than 530 pixels.
    for (const int width : {BoardStripWindow::kDesignedWidth, 600}) {
        w.resize(width, w.height());
        for (size_t i = 0; i < themes.size(); ++i)
            SetNavButtonText(w, themes[i] + "[" + std::to_string(12 - i) + "]", kFirstThemeView + int(i));
        QCoreApplication::processEvents();
        bar->layout()->activate();
        EXPECT_GE(bar->width(), 530);
        EXPECT_LE(bar->geometry().right(), std::max(535, width - 25 - 37 - 27));
        std::vector<std::string> behindOverflow;
        for (size_t i = 0; i < themes.size(); ++i) {
            const int button = kFirstThemeView + int(i);
            const std::string caption = themes[i] + "[" + std::to_string(12 - i) + "]";
            opened.clear();
            if (bar->Button(button)->isVisibleTo(bar)) {
                EXPECT_LE(bar->Button(button)->geometry().right(), bar->width()) << caption;
                Hover(w, button);
            } else {
                // Behind "»": its menu lists the rest in order with their counts.
                ASSERT_TRUE(w.OverflowButton()->isVisibleTo(bar)) << caption;
                EXPECT_LE(w.OverflowButton()->geometry().right(), bar->width());
                behindOverflow.push_back(caption);
                QAction* item = nullptr;
                for (QAction* a : w.OverflowButton()->menu()->actions())
                    if (FromQ(a->text()) == caption) item = a;
                ASSERT_NE(item, nullptr) << caption;
                item->trigger();
            }
            EXPECT_EQ(opened, std::vector<std::string>{themes[i]}) << width << " " << caption;
            EXPECT_EQ(w.Pages()->Current(), kThemeStockPage);
            EXPECT_EQ(bar->Pressed(), button);
            LeaveWindow(w);
        }
        std::vector<std::string> menu;
        for (QAction* a : w.OverflowButton()->menu()->actions()) menu.push_back(FromQ(a->text()));
        EXPECT_EQ(menu, behindOverflow) << width;
        if (width == 600) {
            EXPECT_FALSE(behindOverflow.empty());
        }
    }
}

TEST_F(StripTest, LeavingFoldsBackAndLeavingTheToolbarClosesTheTip) {
    BoardStripWindow& w = Open();
    Hover(w, 2);
    ASSERT_EQ(w.height(), 450);
    LeaveWindow(*w.NavBar());
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1500));
    EXPECT_EQ(w.height(), 450);  // still over the window
    LeaveWindow(w);
    EXPECT_EQ(w.height(), 30);
    EXPECT_EQ(w.NavBar()->Pressed(), -1);
    EXPECT_EQ(boardViewIndex.load(), 2);  // remembered
    CollapseBoardStrip(w, 1);             // other pointer states do nothing
    Hover(w, 3);
    CollapseBoardStrip(w, 1);
    EXPECT_EQ(w.height(), 450);
}

TEST_F(StripTest, FoldedHeightComesFromTheSettingButStaysBetweenTwentyAndTheUnfoldedHeight) {
    struct Case {
        const char* setting;
        int height;
    };
    for (const Case& c : std::initializer_list<Case>{{"45", 45},
                                                     {"abc", 20},
                                                     {"5", 20},
                                                     {"-3", 20},
                                                     {"", 30},
                                                     {"450", 450},
                                                     {"600", 450},
                                                     {"99999", 450}}) {
        WriteSettings(std::string("[基础功能]\r\n窗口高度=") + c.setting + "\r\n");
        BoardStripWindow& w = Open();
        EXPECT_EQ(w.height(), c.height) << c.setting;
        Hover(w, 0);
        LeaveWindow(w);
        EXPECT_EQ(w.height(), c.height) << c.setting;
        window_.reset();
    }
}

// The strip stands at the top edge of its screen with no settings file and with every placing setting,
// a remembered width or none: the settings give it no other place.
TEST_F(StripTest, TheStripOpensAtTheTopEdgeWithEverySetting) {
    for (const char* settings : {"", "[基础功能]\r\n窗口位置=1\r\n", "[基础功能]\r\n窗口位置=2\r\n",
                                 "[基础功能]\r\n窗口尺寸选中=真\r\n窗口尺寸=900\r\n",
                                 "[基础功能]\r\n窗口位置=1\r\n窗口尺寸选中=真\r\n窗口尺寸=900\r\n",
                                 "[基础功能]\r\n窗口位置=2\r\n窗口尺寸选中=真\r\n窗口尺寸=900\r\n"}) {
        SCOPED_TRACE(settings);
        if (*settings) WriteSettings(settings);  // the first opening finds no settings file
        BoardStripWindow& w = Open();
        QApplication::processEvents();
        EXPECT_EQ(w.frameGeometry().top(), w.screen()->geometry().top());
        window_.reset();
    }
}

TEST_F(StripTest, TopPositionCentresTheStripAfterEveryUnfoldAndFold) {
    WriteSettings("[基础功能]\r\n窗口位置=1\r\n");
    BoardStripWindow& w = Open();
    const int screenWidth = w.screen()->geometry().width();
    const auto centred = [&] { return (screenWidth - w.width()) / 2; };  // truncated toward zero
    w.move(300, 200);
    Hover(w, 1);
    EXPECT_EQ(w.pos(), QPoint(centred(), 0));
    w.move(300, 200);
    LeaveWindow(w);
    EXPECT_EQ(w.pos(), QPoint(centred(), 0));
    w.resize(601, w.height());
    EXPECT_EQ(w.pos(), QPoint((screenWidth - 601) / 2, 0));
    EXPECT_EQ(Setting(board_settings::kStripWidth), "");  // width not remembered
}

TEST_F(StripTest, RememberedWidthIsWrittenAtEverySizeChangeAndUsedAtTheNextStart) {
    WriteSettings("[基础功能]\r\n窗口尺寸选中=真\r\n");
    BoardStripWindow& w = Open();
    w.resize(900, w.height());
    EXPECT_EQ(Setting(board_settings::kStripWidth), "900");
    Hover(w, 0);
    EXPECT_EQ(Setting(board_settings::kStripWidth), "900");
    window_.reset();
    BoardStripWindow& again = Open();
    EXPECT_EQ(again.width(), 900);
    // Without the tick the width stays as designed and the top edge goes to 0.
    WriteSettings("[基础功能]\r\n窗口尺寸选中=假\r\n窗口尺寸=900\r\n");
    window_.reset();
    BoardStripWindow& designed = Open();
    EXPECT_EQ(designed.width(), DesignedWidthOn(designed));
    // A width wider than the designed one and every screen (a damaged file) is not taken either: the
    // toolbar and the close button would lie out of reach.
    WriteSettings("[基础功能]\r\n窗口尺寸选中=真\r\n窗口尺寸=99999\r\n");
    window_.reset();
    BoardStripWindow& damaged = Open();
    EXPECT_EQ(damaged.width(), DesignedWidthOn(damaged));
    EXPECT_EQ(damaged.y(), 0);
}

TEST_F(StripTest, ClosingTheFrameEndsTheProcessWithZero) {
    BoardStripWindow& w = Open();
    CloseBoardStrip(1);
    EXPECT_TRUE(ends_.empty());
    w.close();
    EXPECT_EQ(ends_, std::vector<int>{0});
    w.show();
    w.Control<QPushButton>("按钮_关闭")->click();
    EXPECT_EQ(ends_, (std::vector<int>{0, 0}));
}

}  // namespace

namespace {

// Closing for real: the process ends with 0 while every fetch hangs, and nothing is written.
TEST(StripClose, EndsTheProcessWithZeroWhileFetchesHang) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    static TempFolder parentFolder;
    if (!std::getenv("HV_PENNOCK_CLOSE_FOLDER"))
        setenv("HV_PENNOCK_CLOSE_FOLDER", parentFolder.Path().c_str(), 1);
    const std::string folder = std::getenv("HV_PENNOCK_CLOSE_FOLDER");
    const auto snapshot = [&] { return FolderListing(folder); };
    const auto before = snapshot();
    EXPECT_EXIT(
        {
            InitKit();
            SetProgramFolder(folder);
            InitBoardGlobals();
            auto* started = new std::atomic<int>(0);
            BoardRoutines routines = DefaultBoardRoutines();
            for (auto& fetch : routines.fetch)
                fetch = [started] {
                    ++*started;
                    for (;;) {
                        stockRankingText.Set("{}");  // keeps replacing its text until the process is gone
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    }
                };
            SetBoardRoutines(routines);
            auto* window = new BoardStripWindow;
            OpenBoardStripWindow(*window);
            window->show();
            for (int i = 0; i < 500 && started->load() < kBoardFetchCount; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (started->load() < kBoardFetchCount) std::exit(3);
            window->close();
            std::abort();  // not reached
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
