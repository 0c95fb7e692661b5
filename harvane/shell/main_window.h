#pragma once
// Harvane's main window: the frame 窗口EX2 with the navigation toolbar 工具条_导航, the settings button
// 按钮EX1, the topmost box 选择框_置顶 and the six pages of 选择夹_容器, and the handlers of what the
// window's creation builds (menus, header buttons, the hint window).
//
// Controls are found by their names (objectName) with Control<T>(name): the pages come from several
// folders and each keeps its controls to itself.
#include <QPoint>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class KitButton;
class KitCheckBox;
class KitMenu;
class KitTabs;
class KitToolBar;

// Pages of 选择夹_容器.
enum MainPage {
    kSentimentPage = 0,
    kMiningPage = 1,
    kDailyReviewPage = 2,
    kThemesPage = 3,
    kStockPoolPage = 4,
    kWatchPage = 5,
};
inline constexpr int kMainPageCount = 6;

// Buttons of 工具条_导航 beyond the six page buttons.
enum NavButton {
    kNavHotRank = 6,
    kNavSector = 7,
    kNavQuelline = 8,
    kNavAbout = 9,
    kNavPennock = 10,
};
inline constexpr int kNavButtonCount = 11;

class MainWindow : public QWidget {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // A control of the window by its name; nullptr when there is none (or of another type).
    template <class T>
    T* Control(std::string_view name) const {
        return findChild<T*>(QString::fromUtf8(name.data(), qsizetype(name.size())));
    }
    QWidget* Page(int page) const;

    KitToolBar* NavBar() const { return navBar_; }
    KitTabs* Container() const { return container_; }  // 选择夹_容器
    KitMenu* LimitUpListMenu() const { return limitUpListMenu_; }
    KitMenu* ThemeCellMenu() const { return themeCellMenu_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    friend void InitLimitUpListMenu(MainWindow& window);
    friend void InitToolbarDropMenu(MainWindow& window);
    KitToolBar* navBar_ = nullptr;
    KitTabs* container_ = nullptr;
    KitMenu* limitUpListMenu_ = nullptr;
    KitMenu* themeCellMenu_ = nullptr;
};

// ---- creation ---------------------------------------------------------------------------------------

// The creation handler: options into the boxes, element layers, menus, header buttons, kit handles,
// the first mood chart and the start-up workers, in that order. Window thread, once per window.
void InitMainWindow(MainWindow& window);
void InitLimitUpListMenu(MainWindow& window);
void InitWatchListColumns(MainWindow& window);
void InitToolbarDropMenu(MainWindow& window);

// Test seam: told the name of each start-up worker as InitMainWindow starts it, and of the mood
// chart load ("LoadMarketMoodChart") as it begins, in the order they happen. Empty: none.
using StartupStepHook = std::function<void(const std::string& step)>;
void SetStartupStepHook(StartupStepHook hook);

// ---- handlers -----------------------------------------------------------------------------------------

// Item ids of limitUpListMenu and themeCellMenu.
enum MenuItem {
    addStockMenuItem = 1,
    copyCodesMenuItem = 2,
    nextDayAuctionMenuItem = 3,
    importTdxMenuItem = 4,
    openSectorMenuItem = 5,
};

// Header buttons of 超级列表框_涨停列表: a hover (SuperList::kButtonHover) remembers the day column
// and shows a tip; the pointer leaving the header (kLimitUpListHeaderLeft) closes the tip; a click
// (SuperList::kButtonClicked) pops the day menu, or asks for a theme first.
inline constexpr int kLimitUpListHeaderLeft = 65545;
void OnLimitUpListEvent(MainWindow& window, int event, int column);
// Where the day menu of `column` pops, relative to the list: x = trunc(((width - 40) / 10 - 2) *
// column + 20), y = 30.
QPoint LimitUpListMenuPoint(int listWidth, int column);
void OnLimitUpListMenuCommand(MainWindow& window, int item);
void OnToolbarDropMenu(MainWindow& window, int item);
// The "导入通达信" header button of 超级列表框_Harvane_涨停列表: the export window over the list's rows. An
// empty list opens nothing and says why: the picked theme's stocks failed to load, or no theme is picked.
void OnImportTdxToolButton(MainWindow& window);
// Loads the hint window over `control` (a control of `window`, or the window itself).
void ShowPopupHintWindow(QWidget* window, QWidget* control);

// Test seam: called instead of popping a menu, with the menu and the global position.
using MenuPopHook = std::function<void(KitMenu* menu, QPoint globalPos)>;
void SetMenuPopHook(MenuPopHook hook);
// Pops `menu` at `globalPos` (or tells the seam).
void PopMenu(KitMenu* menu, QPoint globalPos);

// The frame's close: 0 ends the process at once with exit code 0 (nothing is written, running workers
// are left to the end of the process); any other value is ignored.
void CloseMainWindow(int reason);
// Test seam: called instead of ending the process.
void SetProcessEndHook(std::function<void(int code)> hook);
