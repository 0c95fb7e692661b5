#include "pennock/strip_window.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "common/ini.h"
#include "common/kit/controls.h"
#include "common/kit/dialogs.h"
#include "common/kit/kit.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/text.h"
#include "common/threads.h"
#include "pennock/board_routines.h"
#include "pennock/globals.h"
#include "pennock/market_panel.h"
#include "pennock/settings_file.h"
#include "pennock/theme_views.h"

namespace {

std::function<void(int)> processEndHook;
QPointer<BoardStripWindow> currentStrip;

// The place of the pages below the folded strip.
constexpr int kPagesTop = 30;
// The toolbar's place and least width, the settings button after it, the close button at the right edge.
constexpr int kNavBarLeft = 5;
constexpr int kNavBarTop = 2;
constexpr int kLeastNavBarWidth = 530;
constexpr int kNavBarHeight = 25;
constexpr int kSettingsGap = 37;  // from the toolbar's right edge to the settings button
constexpr int kSettingsSize = 25;
constexpr int kCloseRoom = 32;  // the close button and its gap
constexpr int kButtonHeight = 21;
constexpr int kViewButtonWidth = 34;
// A theme button without a caption still takes the pointer.
constexpr int kLeastThemeButtonWidth = 16;

// The five view buttons: caption and the tip of their view.
struct ViewButton {
    const char* caption;
    const char* tip;
};
constexpr ViewButton kViewButtons[BoardStripWindow::kViewButtonCount] = {
    {"人气", "盘中人气榜"}, {"龙虎", "实时龙虎榜"}, {"异动", "板块异动"},
    {"盘面", "盘面信息"},   {"涨跌", "昨日涨跌停"},
};

// Column titles and widths of the dragon-tiger list.
struct Column {
    const char* title;
    int width;
};
constexpr Column kDragonTigerColumns[] = {
    {"股票名称", 90}, {"价格", 40},     {"涨幅", 60}, {"板块", 80}, {"成交额", 60},
    {"流通市值", 65}, {"最后涨停", 70}, {"换手", 60}, {"净额", 60},
};
// The static header over the theme stock list, each column over its element of the list's items.
constexpr Column kThemeStockColumns[] = {
    {"股票名称", 80}, {"连板", 30},     {"价格", 50},     {"涨幅", 50}, {"封单比", 60},    {"换手率", 60},
    {"流通市值", 60}, {"首次封板", 70}, {"最后封板", 80}, {"开板", 50}, {"涨停原因", 150},
};

QWidget* FillingPage(QWidget* parent, std::initializer_list<QWidget*> children, int stretchIndex) {
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    int i = 0;
    for (QWidget* child : children) {
        child->setParent(page);
        column->addWidget(child, i++ == stretchIndex ? 1 : 0);
    }
    return page;
}

void CallSlot(const std::function<void(QWidget&)>& slot, BoardStripWindow& window) {
    if (slot) slot(window);
}

// Page 4 for theme button `button`: the reason emptied, the stocks of the theme its caption names.
void ShowThemePage(BoardStripWindow& window, int button, bool tip) {
    if (reasonLabelObject) reasonLabelObject->SetText({});
    window.Pages()->SetCurrent(kThemeStockPage);
    const std::string caption = window.NavBar()->Caption(button);
    if (tip) ShowTip(caption, BoardStripWindow::kViewTipMs);
    const std::string theme = TextLeftOfSeparator(caption, "[");
    const BoardRoutines& routines = CurrentBoardRoutines();
    if (routines.showThemeLimitUpStocks) routines.showThemeLimitUpStocks(window, theme);
    if (routines.showThemeBrokenStocks) routines.showThemeBrokenStocks(window, theme);
}

// The theme button whose stocks the unfolded strip shows now; -1 when it shows none.
int ShownThemeButton(BoardStripWindow& window) {
    const int pressed = window.NavBar()->Pressed();
    if (pressed < BoardStripWindow::kViewButtonCount || pressed != boardViewIndex.load()) return -1;
    return window.Pages()->Current() == kThemeStockPage ? pressed : -1;
}

}  // namespace

// ---- the window ---------------------------------------------------------------------------------------

BoardStripWindow::BoardStripWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("窗口EX1"));
    setWindowTitle(QStringLiteral("Pennock 迷你行情"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x1B, 0x1F, 0x27));
    setPalette(p);
    SizeWindowInScreen(*this, QSize(kDesignedWidth, kDesignedHeight));

    navBar_ = Named(new KitToolBar(this), "工具条_导航");
    navBar_->SetPressOnClick(false);
    navBar_->setGeometry(kNavBarLeft, kNavBarTop, kLeastNavBarWidth, kNavBarHeight);
    for (const ViewButton& b : kViewButtons) navBar_->AddButton(b.caption, kViewButtonWidth);
    for (int i = 0; i < kThemeButtonCount; ++i) navBar_->AddButton({});
    for (int i = 0; i < navBar_->ButtonCount(); ++i) navBar_->Button(i)->setFixedHeight(kButtonHeight);
    overflowButton_ = Named(new QToolButton(navBar_), "按钮_更多题材");
    overflowButton_->setText(QStringLiteral("»"));
    overflowButton_->setToolTip(QStringLiteral("更多题材"));
    overflowButton_->setAutoRaise(true);
    overflowButton_->setFixedHeight(kButtonHeight);
    overflowButton_->setFixedWidth(std::max(kLeastThemeButtonWidth, overflowButton_->sizeHint().width()));
    overflowButton_->setPopupMode(QToolButton::InstantPopup);
    overflowButton_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    overflowMenu_ = new QMenu(overflowButton_);
    overflowButton_->setMenu(overflowMenu_);
    overflowButton_->hide();
    // After the theme buttons, before the toolbar's closing stretch.
    if (auto* row = qobject_cast<QBoxLayout*>(navBar_->layout()))
        row->insertWidget(navBar_->ButtonCount(), overflowButton_);

    settingsButton_ = Named(new KitButton("≡", this), "超级按钮EX_设置");
    settingsButton_->setGeometry(kNavBarLeft + kLeastNavBarWidth + kSettingsGap, -1, kSettingsSize,
                                 kSettingsSize);
    FitNavButtons();
    closeButton_ = Named(new KitButton("×", this), "按钮_关闭");
    closeButton_->setToolTip(QStringLiteral("关闭"));

    pages_ = Named(new KitTabs(this), "选择夹_连板标识");
    pages_->tabBar()->hide();
    pages_->setDocumentMode(true);
    pages_->AddTab("人气榜", Named(new KitListBox(pages_), "列表框_热股"));
    auto* dragonTiger = Named(new SuperList(pages_), "超级列表框_实时龙虎榜");
    for (const Column& c : kDragonTigerColumns) dragonTiger->InsertColumn(c.title, c.width);
    pages_->AddTab("龙虎榜", dragonTiger);
    pages_->AddTab("板块异动", Named(new KitListBox(pages_), "列表框_板块异动"));
    auto* panel = new QWidget(pages_);
    panel->setObjectName(QStringLiteral("盘面信息"));
    BuildMarketPanelPage(panel);
    pages_->AddTab("盘面信息", panel);
    auto* header = Named(new SuperList, "超级列表框_连板");
    for (const Column& c : kThemeStockColumns) header->InsertColumn(c.title, c.width);
    header->setFixedHeight(26);
    header->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* reason = Named(new KitLabel, "标签_上涨理由");
    reason->setWordWrap(true);
    reason->setMinimumHeight(40);
    reason->SetTextColor(0xFFFFD700u);
    pages_->AddTab("题材", FillingPage(pages_, {header, Named(new KitListBox, "列表框EX1"), reason}, 1));
    pages_->AddTab("昨日涨跌停", new QWidget(pages_));

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("时钟1"));
    timer_->setInterval(kRefreshMs);

    connect(navBar_, &KitToolBar::ButtonHovered, this,
            [this](int button) { SwitchBoardView(*this, button); });
    connect(navBar_, &KitToolBar::PointerLeft, this, [] { HideTip(); });
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(timer_, &QTimer::timeout, this, [this] { RefreshBoardData(*this); });
}

BoardStripWindow::~BoardStripWindow() = default;

void BoardStripWindow::FitNavButtons() {
    // The toolbar keeps its width: squeezing ten theme captions into it would crush every button, the
    // view buttons included, into unreadable slivers.
    const QLayout* layout = navBar_->layout();
    const QMargins margins = layout ? layout->contentsMargins() : QMargins();
    const int spacing = layout ? std::max(0, layout->spacing()) : 0;
    const int room = navBar_->width() - margins.left() - margins.right();
    std::vector<int> widths;
    for (int i = 0; i < navBar_->ButtonCount(); ++i) {
        QToolButton* button = navBar_->Button(i);
        widths.push_back(i < kViewButtonCount ? kViewButtonWidth
                                              : std::max(kLeastThemeButtonWidth, button->sizeHint().width()));
    }
    // The number of buttons that fit into `width`, in order.
    const auto fitting = [&](int width) {
        int used = 0, count = 0;
        for (int w : widths) {
            const int needed = (used > 0 ? spacing : 0) + w;
            if (count >= kViewButtonCount && used + needed > width) break;
            used += needed;
            ++count;
        }
        return count;
    };
    int shown = fitting(room);
    if (shown < int(widths.size())) shown = fitting(room - spacing - overflowButton_->width());
    std::vector<std::pair<int, std::string>> rest;
    for (int i = 0; i < int(widths.size()); ++i) {
        QToolButton* button = navBar_->Button(i);
        button->setFixedWidth(widths[size_t(i)]);
        button->setVisible(i < shown);
        if (i >= shown && !button->text().isEmpty()) rest.emplace_back(i, navBar_->Caption(i));
    }
    overflowButton_->setVisible(!rest.empty());
    // The menu is built anew only when its themes changed: the refresh sets the same captions every tick,
    // and a menu the user holds open stays as it is.
    if (rest == overflowThemes_) return;
    overflowThemes_ = std::move(rest);
    overflowMenu_->clear();
    for (const auto& [button, caption] : overflowThemes_) {
        QAction* action = overflowMenu_->addAction(ToQ(caption));
        connect(action, &QAction::triggered, this, [this, button] { SwitchBoardView(*this, button); });
    }
}

void BoardStripWindow::SetStripHeight(int height) {
    resize(width(), height);
}

void BoardStripWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    pages_->setGeometry(0, kPagesTop, width(), kUnfoldedHeight - kPagesTop);
    closeButton_->setGeometry(width() - 27, 2, 25, 25);
    // The theme buttons take the strip's free width; the settings button follows the toolbar.
    const int barWidth =
        std::max(kLeastNavBarWidth, width() - kNavBarLeft - kSettingsGap - kSettingsSize - kCloseRoom);
    if (barWidth != navBar_->width()) {
        navBar_->setGeometry(kNavBarLeft, kNavBarTop, barWidth, kNavBarHeight);
        settingsButton_->move(kNavBarLeft + barWidth + kSettingsGap, -1);
        FitNavButtons();
    }
    SaveWindowPlacement(*this);
}

void BoardStripWindow::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    CollapseBoardStrip(*this, 0);
}

void BoardStripWindow::mousePressEvent(QMouseEvent* event) {
    // A strip that keeps its place at the top of the screen is not dragged.
    dragging_ = event->button() == Qt::LeftButton && ReadBoardSetting(board_settings::kStripPosition) != "1";
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    event->accept();
}

void BoardStripWindow::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - dragOffset_);
    event->accept();
}

void BoardStripWindow::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    event->accept();
}

void BoardStripWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    CloseBoardStrip(0);
}

// ---- creation -----------------------------------------------------------------------------------------

BoardStripWindow* CurrentStripWindow() {
    return currentStrip.data();
}

void SetNavButtonText(BoardStripWindow& window, const std::string& caption, int button) {
    window.NavBar()->SetCaption(button, caption);
    window.FitNavButtons();
}

void OpenBoardStripWindow(BoardStripWindow& window) {
    using namespace board_settings;
    currentStrip = &window;
    // The view that writes outside its own calls (the fetched theme captions) reaches the strip opened last
    // through this.
    SetThemeCaptionsHandler([](const std::vector<std::string>& captions) {
        BoardStripWindow* strip = CurrentStripWindow();
        if (!strip) return;
        const int shown = ShownThemeButton(*strip);
        const std::string before = shown >= 0 ? strip->NavBar()->Caption(shown) : std::string();
        // The buttons past the run's captions are emptied: none keeps a theme of an earlier run.
        for (int i = 0; i < BoardStripWindow::kThemeButtonCount; ++i)
            SetNavButtonText(*strip, size_t(i) < captions.size() ? captions[size_t(i)] : std::string(),
                             BoardStripWindow::kViewButtonCount + i);
        // The pressed button names the theme whose stocks the open page lists: when its caption changes
        // the page lists the stocks of the new caption (a failed run's empty caption: none, and says why),
        // never the earlier theme's under it.
        if (shown >= 0 && strip->NavBar()->Caption(shown) != before) ShowThemePage(*strip, shown, false);
    });
    // 1. Whether the width is remembered, and the width.
    const std::string rememberWidth = ReadBoardSetting(kRememberWidth);
    const std::string widthText = ReadBoardSetting(kStripWidth);
    // 2. The folded height.
    std::string height = ReadBoardSetting(kStripHeight);
    if (height.empty()) height = std::string(kDefaultStripHeight);
    stripHeightText.Set(height);
    window.SetStripHeight(FoldedStripHeight(height));
    // 3. The reason label of the theme page.
    reasonLabelObject = window.Control<KitLabel>("标签_上涨理由");
    // 4. The remembered width, or the top edge of the screen. A width that no screen holds (a damaged
    // or hand-edited file) would push the toolbar and the close button out of reach: not taken.
    const int width =
        IniFlagOn(rememberWidth) && !widthText.empty() ? ReadBoardSettingNumber(kStripWidth) : 0;
    const QScreen* screen = window.screen();
    const int widest =
        std::max(BoardStripWindow::kDesignedWidth, screen ? screen->virtualGeometry().width() : 0);
    if (width > 0 && width <= widest)
        window.resize(width, window.height());
    else
        window.move(window.x(), 0);
    // 5. The settings menu.
    const BoardRoutines& routines = CurrentBoardRoutines();
    CallSlot(routines.buildSettingsMenu, window);
    // 6. Above every other window, without taking the focus.
    KeepWindowTopmost(&window, false, true);
    // 7. The sort modes and the reason flag, before the first hot-theme fetch reads them.
    themeSortMode = ReadBoardSettingNumber(kThemeSort);
    showLimitUpReason = ReadBoardSettingFlag(kShowReason);
    stockSortMode = ReadBoardSettingNumber(kStockSort);
    // 8. The start-up fetches; the first start runs no probe.
    for (BoardFetch fetch : kStartFetchOrder) StartBoardFetch(fetch);
    // 9. The view lists and their item templates.
    themeStockListObject = window.Control<KitListBox>("列表框EX1");
    CallSlot(routines.layoutThemeStockList, window);
    dragonTigerListObject = window.Control<SuperList>("超级列表框_实时龙虎榜");
    summaryToolbarObject = window.Control<KitToolBar>("工具条EX4");
    hotStockListObject = window.Control<KitListBox>("列表框_热股");
    newsflashListObject = window.Control<KitListBox>("列表框_板块异动");
    CallSlot(routines.layoutRankingLists, window);
    CallSlot(routines.layoutSummaryToolbar, window);
    CallSlot(routines.layoutNewsflashList, window);

    window.RefreshTimer()->start();
}

bool KeepWindowTopmost(QWidget* window, bool activate, bool noActivate) {
    if (!window) return false;
    const bool activating = activate || !noActivate;
    window->setAttribute(Qt::WA_ShowWithoutActivating, !activating);
    return SetWindowTopmost(window, true, activating);
}

// ---- the timer --------------------------------------------------------------------------------------------

void RefreshBoardData(BoardStripWindow&) {
    // The probe keeps the window answering while it waits, so a tick can arrive in the middle of it.
    static bool probing = false;
    if (probing) return;
    const std::function<int()> probe = CurrentBoardRoutines().probe;
    probing = true;
    TellBoardStep("CheckInternetReachable");
    const int reachable = probe ? probe() : 0;
    probing = false;
    if (reachable != 1) return;
    for (BoardFetch fetch : kTickFetchOrder) StartBoardFetch(fetch);
}

// ---- pointer
// ------------------------------------------------------------------------------------------------

void SwitchBoardView(BoardStripWindow& window, int button) {
    KitToolBar* bar = window.NavBar();
    if (button < 0 || button >= bar->ButtonCount()) return;
    bar->SetPressed(button);
    boardViewIndex = button;
    window.SetStripHeight(BoardStripWindow::kUnfoldedHeight);

    const BoardRoutines& routines = CurrentBoardRoutines();
    KitTabs* pages = window.Pages();
    if (button < BoardStripWindow::kViewButtonCount)
        ShowTip(kViewButtons[button].tip, BoardStripWindow::kViewTipMs);
    switch (button) {
        case kHotStockView:
            pages->SetCurrent(kHotStockPage);
            if (hotStockListObject) hotStockListObject->DeleteAllEntries();
            CallSlot(routines.showHotStockRanking, window);
            break;
        case kDragonTigerView:
            CallSlot(routines.showRealtimeDragonTiger, window);
            pages->SetCurrent(kDragonTigerPage);
            break;
        case kNewsflashView:
            pages->SetCurrent(kNewsflashPage);
            CallSlot(routines.showSectorNewsflash, window);
            break;
        case kMarketPanelView:
            pages->SetCurrent(kMarketPanelPage);
            CallSlot(routines.showMarketVolumePanel, window);
            break;
        case kYesterdayView:
            pages->SetCurrent(kYesterdayPage);
            break;
        default:
            ShowThemePage(window, button, true);
            break;
    }
}

void CollapseBoardStrip(BoardStripWindow& window, int state) {
    if (state != 0) return;
    window.SetStripHeight(FoldedStripHeight(stripHeightText.Get()));
    if (window.NavBar()->Pressed() == boardViewIndex.load()) window.NavBar()->SetPressed(-1);
}

void SaveWindowPlacement(BoardStripWindow& window) {
    using namespace board_settings;
    if (ReadBoardSetting(kStripPosition) == "1") {
        const QScreen* screen = window.screen();
        const int screenWidth = screen ? screen->geometry().width() : 0;
        window.move((screenWidth - window.width()) / 2, 0);
    }
    if (ReadBoardSettingFlag(kRememberWidth)) WriteBoardSetting(kStripWidth, std::to_string(window.width()));
}

// ---- closing ----------------------------------------------------------------------------------------------

void SetBoardProcessEndHook(std::function<void(int)> hook) {
    processEndHook = std::move(hook);
}

void CloseBoardStrip(int reason) {
    if (reason != 0) return;
    if (processEndHook) {
        processEndHook(0);
        return;
    }
    EndProcessNow(0);
}
