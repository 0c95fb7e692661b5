#pragma once
// BoardStripWindow: Pennock's start window, a frameless strip that stays above other windows.
//
// The strip carries the navigation toolbar 工具条_导航 and the settings button 超级按钮EX_设置. The
// toolbar's first five buttons open the five market views; the ten buttons after them carry the day's
// hot themes. The toolbar takes the strip's free width (at least its designed 530 pixels), the settings
// button follows it; the themes that still find no room sit behind the overflow button 按钮_更多题材. Moving
// the pointer onto a button unfolds the strip to 450 pixels and shows that view on a page of 选择夹_连板标识;
// when the pointer leaves the window the strip folds back to its height. The data comes from fetch workers
// started at creation and by the 10-second timer 时钟1, after a reachability probe
// (pennock/board_routines.h).
//
// The window is the skin frame 窗口EX1; its close ends the process. With 窗口位置 not "1" the user
// drags the strip by its background.
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/kit/kit.h"  // FindControl
#include "pennock/settings_file.h"

class KitButton;
class KitTabs;
class KitToolBar;
class QMenu;
class QTimer;
class QToolButton;

// The views, by toolbar button; 5 and more are theme buttons.
enum BoardView {
    kHotStockView = 0,     // 盘中人气榜, page 0
    kDragonTigerView = 1,  // 实时龙虎榜, page 1
    kNewsflashView = 2,    // 板块异动, page 2
    kMarketPanelView = 3,  // 盘面信息, page 3
    kYesterdayView = 4,    // 昨日涨跌停, page 5 (empty)
    kFirstThemeView = 5,   // a hot theme, page 4
};

// Pages of 选择夹_连板标识.
enum BoardPage {
    kHotStockPage = 0,
    kDragonTigerPage = 1,
    kNewsflashPage = 2,
    kMarketPanelPage = 3,
    kThemeStockPage = 4,
    kYesterdayPage = 5,
};

class BoardStripWindow : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kDesignedWidth = 1201;
    static constexpr int kDesignedHeight = 430;
    static constexpr int kUnfoldedHeight = board_settings::kMostStripHeight;
    static constexpr int kRefreshMs = 10000;
    static constexpr int kViewTipMs = 2000;
    static constexpr int kViewButtonCount = 5;
    static constexpr int kThemeButtonCount = 10;

    explicit BoardStripWindow(QWidget* parent = nullptr);
    ~BoardStripWindow() override;

    // A control of the window by its name; nullptr when there is none (or of another type).
    template <class T>
    T* Control(std::string_view name) const {
        return FindControl<T>(this, name);
    }
    KitToolBar* NavBar() const { return navBar_; }  // 工具条_导航
    KitTabs* Pages() const { return pages_; }       // 选择夹_连板标识
    // 按钮_更多题材: "»" after the theme buttons, shown while some theme has no room on the toolbar;
    // its menu lists those themes in order, each opening its view.
    QToolButton* OverflowButton() const { return overflowButton_; }
    QTimer* RefreshTimer() const { return timer_; }  // 时钟1

    // Sets the strip's height, keeping its width.
    void SetStripHeight(int height);
    // Lays the toolbar's buttons out whole after a caption or the width changed: the view buttons keep
    // their width, each theme button is as wide as its caption, and the theme buttons from the first
    // one that no longer fits into the toolbar on are hidden (never cut, never squeezing the others)
    // and listed in the overflow button's menu.
    void FitNavButtons();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    KitToolBar* navBar_ = nullptr;
    KitTabs* pages_ = nullptr;
    KitButton* settingsButton_ = nullptr;
    KitButton* closeButton_ = nullptr;
    QToolButton* overflowButton_ = nullptr;
    QMenu* overflowMenu_ = nullptr;
    std::vector<std::pair<int, std::string>> overflowThemes_;  // button and caption, as in the menu
    QTimer* timer_ = nullptr;
    bool dragging_ = false;
    QPoint dragOffset_;
};

// The strip window that OpenBoardStripWindow opened last (nullptr when it is gone). Window thread.
BoardStripWindow* CurrentStripWindow();

// Window thread: the caption of toolbar button `button` (a button that does not exist changes nothing),
// the toolbar laid out again.
void SetNavButtonText(BoardStripWindow& window, const std::string& caption, int button);

// The creation event: settings, height and width, the settings menu, the topmost band, the sort modes,
// the eight start-up fetches, the list objects; then the timer starts. Window thread, once.
void OpenBoardStripWindow(BoardStripWindow& window);

// Puts the window into the topmost band without moving or resizing it. It is activated unless
// noActivate is set and activate is not. Returns whether that succeeded.
bool KeepWindowTopmost(QWidget* window, bool activate, bool noActivate);

// The tick of 时钟1: the probe, and only when it answers 1 the seven fetches (each skipped while its
// previous run still runs). A tick that comes while a probe still waits does nothing.
void RefreshBoardData(BoardStripWindow& window);

// The pointer moved onto toolbar button `button`: press it, unfold, show its view.
void SwitchBoardView(BoardStripWindow& window, int button);

// The pointer-state event of the frame: 0 (the pointer left the window) folds the strip back to
// stripHeightText and releases the pressed button; other states do nothing.
void CollapseBoardStrip(BoardStripWindow& window, int state);

// The size-changed event: with 窗口位置 "1" the strip goes to the top of its screen, centred; with
// 窗口尺寸选中 "真" its width is written to 窗口尺寸.
void SaveWindowPlacement(BoardStripWindow& window);

// The frame's close: 0 ends the process at once with exit code 0 (nothing is written, running fetches
// are left to the end of the process); any other value is ignored.
void CloseBoardStrip(int reason);
// Tests: called instead of ending the process.
void SetBoardProcessEndHook(std::function<void(int code)> hook);
