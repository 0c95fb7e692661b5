#include "harvane/shell/main_window.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTabBar>
#include <QTimer>
#include <cmath>

#include "common/clock.h"
#include "common/datetime.h"
#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/dialogs.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/threads.h"
#include "harvane/boards/daily_review_page.h"
#include "harvane/boards/limit_up_cache.h"
#include "harvane/boards/plate_directory.h"
#include "harvane/boards/theme_cache.h"
#include "harvane/exports/export_block_window.h"
#include "harvane/mining/mining_page.h"
#include "harvane/mining/theme_selection.h"
#include "harvane/pools/stock_pool_page.h"
#include "harvane/pools/watch_page.h"
#include "harvane/sectors/sector_window.h"
#include "harvane/sentiment/ladder_view.h"
#include "harvane/sentiment/sentiment_index.h"
#include "harvane/sentiment/sentiment_page.h"
#include "harvane/sentiment/trading_days.h"
#include "harvane/shell/day_selection.h"
#include "harvane/shell/navigation.h"
#include "harvane/shell/option_handlers.h"
#include "harvane/shell/page_handlers.h"
#include "harvane/shell/settings_window.h"
#include "harvane/shell/stock_links.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"
#include "harvane/themes/add_stock_window.h"
#include "harvane/themes/next_day_auction_window.h"
#include "harvane/themes/themes_page.h"

namespace {

StartupStepHook startupStepHook;
MenuPopHook menuPopHook;
std::function<void(int)> processEndHook;

void Step(const char* name) {
    if (startupStepHook) startupStepHook(name);
}

// Starts a start-up worker and tells the seam.
void StartStartupWorker(const char* name, void (*routine)(int), int argument = 0) {
    Step(name);
    StartThread(routine, argument);
}

void TickWhenTrue(MainWindow& window, SettingKey key, const char* box) {
    if (ReadSetting(key) != "真") return;
    if (auto* b = window.Control<KitCheckBox>(box)) b->SetChecked(true);
}

// The source tab of the mining page (选择夹_题材切换); -1 without the page.
int MiningSourceTab(MainWindow& window) {
    auto* tabs = window.Control<KitTabs>("选择夹_题材切换");
    return tabs ? tabs->Current() : -1;
}

// The hint laid over the main window while the start-up loads run: a translucent card that lets
// every click through and goes away by itself.
class PopupHintWindow : public QWidget {
  public:
    explicit PopupHintWindow(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("PopupHintWindow"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_DeleteOnClose);
        auto* column = new QVBoxLayout(this);
        auto* card = new KitLabel("正在载入行情数据，请稍候…", this);
        card->setObjectName(QStringLiteral("标签_提示"));
        card->setAlignment(Qt::AlignCenter);
        card->SetTextColor(0xFFFFFFFFu);
        card->SetBackColor(0xC0203040u);
        card->setMinimumSize(320, 60);
        column->addStretch(1);
        column->addWidget(card, 0, Qt::AlignHCenter);
        column->addStretch(1);
        QTimer::singleShot(4000, this, &QWidget::close);
    }
};

// Tells the day menu's handler when the pointer leaves the header of 超级列表框_涨停列表.
class HeaderLeaveFilter : public QObject {
  public:
    explicit HeaderLeaveFilter(MainWindow* window) : QObject(window), window_(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Leave) OnLimitUpListEvent(*window_, kLimitUpListHeaderLeft, -1);
        return QObject::eventFilter(watched, event);
    }

  private:
    MainWindow* window_;
};

}  // namespace

// ---- the window ---------------------------------------------------------------------------------------

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("窗口EX2"));
    setWindowTitle(QStringLiteral("Harvane 复盘助手"));
    SizeWindowInScreen(*this, QSize(1480, 900));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);

    auto* top = new QHBoxLayout;
    navBar_ = Named(new KitToolBar(this), "工具条_导航");
    // The handler moves the pressed state: buttons 6 to 10 leave it where it is.
    navBar_->SetPressOnClick(false);
    for (const char* caption : {"市场情绪", "龙头挖掘", "每日复盘", "题材梳理", "股票池", "异动监管",
                                "人气排行", "板块梳理", "实时监控", "关于", "迷你行情"})
        navBar_->AddButton(caption, 84);
    navBar_->SetPressed(0);
    top->addWidget(navBar_);
    top->addStretch(1);
    // The newest day of the mood chart.
    auto* dayLabel = Named(new KitLabel({}, this), "标签EX1");
    dayLabel->SetTextColor(0xB2FFFFFFu);
    top->addWidget(dayLabel);
    top->addSpacing(12);
    top->addWidget(Named(new KitCheckBox("置顶", this), "选择框_置顶"));
    top->addWidget(Named(new KitButton("设置", this), "按钮EX1"));
    column->addLayout(top);

    container_ = Named(new KitTabs(this), "选择夹_容器");
    container_->tabBar()->hide();
    container_->setDocumentMode(true);
    auto* sentiment = new SentimentPage(container_);
    sentiment->setObjectName(QStringLiteral("SentimentPage"));
    AddLadderLists(sentiment);
    container_->AddTab("市场情绪", sentiment);
    container_->AddTab("龙头挖掘", new MiningPage(container_));
    auto* dailyReview = new DailyReviewPage(container_);
    dailyReview->setObjectName(QStringLiteral("DailyReviewPage"));
    container_->AddTab("每日复盘", dailyReview);
    container_->AddTab("题材梳理", new ThemesPage(container_));
    container_->AddTab("股票池", new StockPoolPage(container_));
    container_->AddTab("异动监管", new WatchPage(container_));
    column->addWidget(container_, 1);

    // The status labels through which workers hand rows to the window thread: the pages may bring
    // their own; otherwise the frame keeps two hidden ones.
    for (const char* name : {"标签EX1", "标签EX2"})
        if (!Control<QWidget>(name)) Named(new KitLabel({}, this), name)->hide();

    // A mood-chart load shows its newest day on the buttons that live outside the sentiment page (the
    // daily-review page's only while its list has not been loaded).
    connect(sentiment, &SentimentPage::NewestDayShown, this, [this, dailyReview](const QString& day) {
        if (auto* button = Control<KitMultiButton>("多功能按钮EX2")) button->SetCaption(FromQ(day));
        dailyReview->FollowMoodChartDay(FromQ(day));
        if (auto* label = Control<KitLabel>("标签EX1")) label->SetText(FromQ(day));
    });
    connect(navBar_, &KitToolBar::ButtonClicked, this, [this](int button) { OnNavToolbar(*this, button); });
    connect(Control<KitButton>("按钮EX1"), &QPushButton::clicked, this, [] { ShowSettingsWindow(); });
    // The sector window opens the settings window owned by itself.
    SetSectorSettingsOpener([](QWidget* owner) { ShowSettingsWindow(owner); });
    ConnectOptionHandlers(*this);
    ConnectStockLinks(*this);
    ConnectPageHandlers(*this);
    ConnectDaySelection(*this);
}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::Page(int page) const {
    return page >= 0 && page < container_->count() ? container_->widget(page) : nullptr;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    CloseMainWindow(0);
}

// ---- creation ---------------------------------------------------------------------------------------------

void SetStartupStepHook(StartupStepHook hook) {
    startupStepHook = std::move(hook);
}

void SetMenuPopHook(MenuPopHook hook) {
    menuPopHook = std::move(hook);
}

void PopMenu(KitMenu* menu, QPoint globalPos) {
    if (!menu) return;
    if (menuPopHook)
        menuPopHook(menu, globalPos);
    else
        menu->PopUp(globalPos);
}

void InitMainWindow(MainWindow& window) {
    // The day menu, the header buttons and the watch list's fields.
    InitLimitUpListMenu(window);
    InitWatchListColumns(window);

    // The sentiment chart's series boxes.
    TickWhenTrue(window, settings::kMoodIndex, "选择框_指数情绪");
    TickWhenTrue(window, settings::kMoodShortTerm, "选择框_短线情绪");
    TickWhenTrue(window, settings::kMoodBigLoss, "选择框_大面情绪");
    TickWhenTrue(window, settings::kMoodBigGain, "选择框_大肉情绪");

    // The feature switch: off, so the stock-pool page has no button.
    extraFeaturesFlag.store(0);
    if (extraFeaturesFlag.load() == 0) window.NavBar()->SetButtonSize(kStockPoolPage, 0, 0);

    // Topmost when saved so.
    if (ReadSetting(settings::kWindowTopmost) == "真") {
        if (auto* box = window.Control<KitCheckBox>("选择框_置顶")) box->SetChecked(true);
        SetWindowTopmost(&window, true);
        window.raise();
    }

    // The count badges over the ladder tabs, laid out by the page over its tabs as they are drawn.
    if (auto* ladderTabs = window.Control<KitTabs>("选择夹_连板标识")) {
        ladderTabObject.Bind(ladderTabs);
        if (auto* page = qobject_cast<SentimentPage*>(window.Page(kSentimentPage))) page->PlaceBadges();
        // A page that has placed them over its own tabs keeps them: these fixed places fit tabs of the
        // original widths only and would put the numbers across the tab borders.
        if (ladderTabs->ElementRect(0).isEmpty()) {
            const int markLeft[4] = {40, 100, 157, 215};
            const int textLeft[4] = {45, 105, 162, 220};
            for (int i = 0; i < 4; ++i) {
                ladderTabs->DefineElement(i, KitTabs::ElementKind::ColorBlock, QRect(markLeft[i], 5, 20, 15));
                ladderTabs->DefineElement(4 + i, KitTabs::ElementKind::Text, QRect(textLeft[i], 7, 20, 15));
            }
        }
    }

    // The tag of the theme limit-up list's first column.
    if (auto* themeList = window.Control<SuperList>("超级列表框_Harvane_涨停列表")) {
        themeLimitUpListObject.Bind(themeList);
        themeList->DefineCellSlot(0, 1, SuperList::SlotKind::ColorBlock, QRect(2, 20, 60, 15));
        themeList->DefineCellSlot(0, 2, SuperList::SlotKind::Text, QRect(2, 20, 60, 18),
                                  PixelFont("微软雅黑", 12));
    }

    navPageIndex.store(0);

    // Workers hand their rows back through these labels: they are bound before the first worker
    // starts, so no hand-back can find them unbound.
    statusLabelObjects[0].Bind(window.Control<QWidget>("标签EX1"));
    statusLabelObjects[1].Bind(window.Control<QWidget>("标签EX2"));

    // Start-up workers, the mood chart drawn on this thread between them.
    StartStartupWorker("LoadKaiPanLaPlateDirectoryThread", LoadKaiPanLaPlateDirectoryThread);

    InitToolbarDropMenu(window);
    boardOverlayButton.store(1);

    StartStartupWorker("LoadTradingDaysThread", LoadTradingDaysThread);

    ShowPopupHintWindow(&window, &window);

    const std::string today = FormatDateTime(Now(), 3, 1);
    const std::string dayCount = ReadSetting(settings::kMoodDayCount, settings::kDefaultMoodDayCount);

    StartStartupWorker("LoadSentimentHistoryThread", LoadSentimentHistoryThread, MoodDayCount());

    // The mood chart, on this thread: it sets currentTradingDate and moodDayList before it returns.
    Step("LoadMarketMoodChart");
    // A later trigger while the chart was asked (a day picked on it, a step, a mode switch) has the ladder.
    const bool ownsLadder = LoadMarketMoodChart(0, today, dayCount);

    // The auction list's slot.
    if (auto* moodAuction = window.Control<SuperList>("超级列表框_情绪竞价")) {
        moodAuctionListObject.Bind(moodAuction);
        moodAuction->DefineCellSlot(2, 0, SuperList::SlotKind::Text, QRect(2, 19, 60, 20),
                                    PixelFont("微软雅黑", 11));
    }

    if (ownsLadder)
        StartStartupWorker("RefreshIndexAndLadderThread", RefreshIndexAndLadderThread);
    else
        StartStartupWorker("RefreshIndexStripThread", RefreshIndexStripThread);

    // The "导入通达信" button in the header of the theme list's column 4.
    if (auto* themeList = window.Control<SuperList>("超级列表框_Harvane_涨停列表")) {
        themeLimitUpListObject.Bind(themeList);
        themeList->SetHeaderHeight(36);
        themeList->SetHeaderButton(4, "导入通达信", QRect(2, 3, 80, 30), 0xFFF5F5F5u, 0xFF2F6FA8u);
        QObject::connect(themeList, &SuperList::HeaderButtonEvent, &window, [&window](int event, int column) {
            if (event == SuperList::kButtonClicked && column == 4) OnImportTdxToolButton(window);
        });
    }

    // A short pause in which the window keeps drawing.
    DelayWithMessages(100);

    StartStartupWorker("UpdateLimitUpCacheThread", UpdateLimitUpCacheThread);
    StartStartupWorker("UpdateThemeCacheThread", UpdateThemeCacheThread);
}

void InitLimitUpListMenu(MainWindow& window) {
    // A button in every header cell of the themes-page list.
    if (auto* list = window.Control<SuperList>("超级列表框_涨停列表")) {
        limitUpListObject.Bind(list);
        for (int c = 0; c < list->ColumnCount(); ++c) SetDayMenuButton(list, c);
        QObject::connect(list, &SuperList::HeaderButtonEvent, &window,
                         [&window](int event, int column) { OnLimitUpListEvent(window, event, column); });
        list->horizontalHeader()->viewport()->installEventFilter(new HeaderLeaveFilter(&window));
    }

    // The competition chart's boxes.
    TickWhenTrue(window, settings::kCompetitionIndex, "选择框_指数情绪_竞争");
    TickWhenTrue(window, settings::kCompetitionShortTerm, "选择框_短线情绪_竞争");
    TickWhenTrue(window, settings::kCompetitionBigLoss, "选择框_大面情绪_竞争");
    TickWhenTrue(window, settings::kCompetitionBigGain, "选择框_大肉情绪_竞争");
    TickWhenTrue(window, settings::kCompetitionLadderCount, "选择框_连板数量_竞争");
    TickWhenTrue(window, settings::kCompetitionLeaderHeight, "选择框_龙头高度_竞争");
    TickWhenTrue(window, settings::kCompetitionLimitDownCount, "选择框_跌停数量_竞争");
    TickWhenTrue(window, settings::kCompetitionBrokenRate, "选择框_炸板率_竞争");

    // The day menu; its third item is there whatever the feature switch says.
    delete window.limitUpListMenu_;
    auto* menu = new KitMenu(&window);
    menu->setObjectName(QStringLiteral("limitUpListMenu"));
    menu->setFont(PixelFont("微软雅黑", 12));
    menu->AddItem("手动添加股票", addStockMenuItem, 0xFF000000u, 0xFF808080u, 100, 22);
    menu->AddItem("复制股票到剪辑版", copyCodesMenuItem, 0xFF000000u, 0xFF808080u, 100, 22);
    menu->AddItem("查看第二天竞价", nextDayAuctionMenuItem, 0xFF000000u, 0xFF808080u, 100, 22);
    QObject::connect(menu, &KitMenu::Command, &window,
                     [&window](int item) { OnLimitUpListMenuCommand(window, item); });
    window.limitUpListMenu_ = menu;
}

void InitWatchListColumns(MainWindow& window) {
    keyWatchLabelObject.Bind(window.Control<QWidget>("标签_异动监管_重点监管"));
    auto* serious = window.Control<KitListBox>("列表框_异动监管_严重异动");
    // The watch page lays out the fields of its entries itself (DefineDeviationWatchFields).
    seriousMoveListObject.Bind(serious);
}

void InitToolbarDropMenu(MainWindow& window) {
    delete window.themeCellMenu_;
    auto* menu = new KitMenu(&window);
    menu->setObjectName(QStringLiteral("themeCellMenu"));
    menu->AddItem("导入通达信", importTdxMenuItem, 0xFF000000u, 0xFF808080u, 100, 22);
    menu->AddItem("打开板块梳理", openSectorMenuItem, 0xFF000000u, 0xFF808080u, 100, 22);
    QObject::connect(menu, &KitMenu::Command, &window,
                     [&window](int item) { OnToolbarDropMenu(window, item); });
    window.themeCellMenu_ = menu;
    themeCellMenu.Bind(menu);
}

// ---- handlers
// ------------------------------------------------------------------------------------------------

QPoint LimitUpListMenuPoint(int listWidth, int column) {
    const double x = ((double(listWidth) - 40.0) / 10.0 - 2.0) * double(column) + 20.0;
    return QPoint(int(std::trunc(x)), 30);
}

void OnLimitUpListEvent(MainWindow& window, int event, int column) {
    if (event == kLimitUpListHeaderLeft) {
        HideTip();
    } else if (event == SuperList::kButtonHover) {
        limitUpListDayColumn.store(column);
        ShowTip("手动添加股票到当前列表", 2000);
    } else if (event == SuperList::kButtonClicked) {
        if (limitUpListTheme.Get().empty()) {
            ShowMessageBox(kPickThemeFirstMessage, &window);
            return;
        }
        auto* list = window.Control<SuperList>("超级列表框_涨停列表");
        if (!list || !window.LimitUpListMenu()) return;
        const QPoint at = LimitUpListMenuPoint(list->width(), limitUpListDayColumn.load());
        PopMenu(window.LimitUpListMenu(), list->mapToGlobal(at));
    }
}

void OnLimitUpListMenuCommand(MainWindow& window, int item) {
    switch (item) {
        case addStockMenuItem:
            OpenAddStockWindow();
            break;
        case copyCodesMenuItem: {
            QClipboard* clipboard = QGuiApplication::clipboard();
            const QString codes = ToQ(limitUpListThemeCodes.Get());
            clipboard->setText(codes);
            if (clipboard->text() == codes)
                ShowMessageBox("股票代码已经复制到剪辑版当中，可以直接粘贴到股票软件中使用", &window);
            break;
        }
        case nextDayAuctionMenuItem:
            // Only with the extra features, which are off for the whole run.
            if (extraFeaturesFlag.load() == 1) OpenNextDayAuctionWindow();
            break;
        default:
            break;
    }
}

void OnToolbarDropMenu(MainWindow& window, int item) {
    switch (item) {
        case openSectorMenuItem:
            // The right-clicked theme becomes the selection, in mode 1, for the window to open on.
            ApplyMenuTheme();
            OpenSectorWindow();
            break;
        case importTdxMenuItem:
            ApplyMenuTheme();
            ShowExportBlockWindow(MiningSourceTab(window));
            break;
        default:
            break;
    }
}

void OnImportTdxToolButton(MainWindow& window) {
    auto* list = window.Control<SuperList>("超级列表框_Harvane_涨停列表");
    if (!list || list->RowCount() < 1) {
        // A picked theme whose day failed to load leaves the list empty under its failure note: the message
        // names the theme and the failure. Without such a note no theme's stocks are there to import.
        const std::string failed = FailedThemeStocksMessage(window);
        ShowMessageBox(failed.empty() ? "请先选择要导入的题材" : failed, &window);
        return;
    }
    // The list's theme is exported, also when a right click since selected another for the theme menu.
    SelectPickedTheme();
    ShowExportBlockWindow(MiningSourceTab(window));
}

void ShowPopupHintWindow(QWidget* window, QWidget* control) {
    if (!window) return;
    QWidget* over = control ? control : window;
    auto* hint = new PopupHintWindow(window);
    const QRect r = over == window ? window->rect() : QRect(over->mapTo(window, QPoint(0, 0)), over->size());
    hint->setGeometry(r);
    hint->show();
    hint->raise();
}

void SetProcessEndHook(std::function<void(int)> hook) {
    processEndHook = std::move(hook);
}

void CloseMainWindow(int reason) {
    if (reason != 0) return;
    if (processEndHook) {
        processEndHook(0);
        return;
    }
    EndProcessNow(0);
}
