#pragma once
// Harvane's program-wide state.
//
// Workers and the window thread share these values. Each one is read and replaced as a whole value:
// texts, lists and records sit in a Guarded<T> (Get() returns a copy, Set() replaces, Update() changes
// in place under the lock), numbers are atomics. A reader therefore always sees one complete value,
// never a list half emptied by another thread.
//
// Texts are UTF-8. Lists are std::vector and zero-based: element 0 is what the older code called
// element 1 (so "the last entry of moodDayList" is back()).
//
// Kit handles are weak pointers to controls of the main window, bound on the window thread when the
// control is made. A worker never touches the control itself: it hands a closure to the window thread
// (RunOnWindowThread of the kit) that fetches the control through the handle there.
#include <QPointer>
#include <QWidget>
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "common/byte_buffer.h"
#include "common/guarded.h"
#include "common/json_reader.h"
#include "common/sysinfo.h"  // osVersion, programCodePage

using TextList = std::vector<std::string>;
using NumberList = std::vector<std::int64_t>;
// A record: a fixed group of independent text lists, its members numbered from 0.
template <std::size_t N>
using TextRecord = std::array<TextList, N>;

// A weak handle to a control. Bind and Get on the window thread; a worker may copy a handle and
// pass it to the window thread.
class KitHandle {
  public:
    void Bind(QWidget* control) { ptr_.Set(QPointer<QWidget>(control)); }
    void Reset() { ptr_.Set(QPointer<QWidget>()); }
    QWidget* Get() const { return ptr_.Get().data(); }
    // The weak pointer itself: what a worker hands to RunOnWindowThread / LoadGeneration::Post.
    QPointer<QWidget> Pointer() const { return ptr_.Get(); }
    template <class T>
    T* As() const {
        return qobject_cast<T*>(ptr_.Get().data());
    }
    bool IsBound() const { return !ptr_.Get().isNull(); }

  private:
    Guarded<QPointer<QWidget>> ptr_;
};

// ---- created at start, in this order --------------------------------------------------------------

// One text per market-mood day (column 12 of the feed), parallel to moodDayList: the leader-chart tips.
extern Guarded<TextList> moodDayLeaderNames;
// The mood chart's days, "yyyy-MM-dd", oldest first.
extern Guarded<TextList> moodDayList;
// Parses moodFeedText; used by the market-mood chart load only.
extern Guarded<JsonReader> moodFeedReader;
// Members 0-3: the selected day's ladder stocks with 2, 3, 4, and 5 or more boards
// (50, 30, 20 and 10 empty texts at start).
extern Guarded<TextRecord<4>> ladderGroups;
// The trading days of the theme grids, "yyyy-MM-dd", oldest first.
extern Guarded<TextList> themeDayList;
// Members 0-4: the selected theme's stocks with 1, 2, 3, 4 and more than 4 boards; member 5: all
// of them (50, 15, 10, 10, 10 and 50 empty texts at start).
extern Guarded<TextRecord<6>> themeStockGroups;
// Auction records of the selected theme day.
extern Guarded<TextList> themeAuctionRows;
// Window handles of the running TongDaXin clients.
extern Guarded<NumberList> tdxWindowList;
// The popup notes' two icons (two empty byte sets at start).
extern Guarded<std::array<std::string, 2>> toastIcons;
// The popup notes on screen (their top edges).
extern Guarded<NumberList> toastControls;
// Board counts of one theme day.
extern Guarded<NumberList> themeBoardCounts;
// As themeStockGroups, for the theme history.
extern Guarded<TextRecord<6>> themeHistoryGroups;
// The selected plate's sub-plates.
extern Guarded<TextList> subPlateCodes;
extern Guarded<TextList> xuanGuBaoDayThemes;
extern Guarded<GrowableByteBuffer> plateListText;
extern Guarded<TextList> playbackRecords;
// The stock changes of one trading day, kept for the sector playback: the day they were fetched for,
// whether they could be stored under it (a live answer of that day's session), whether the last fetch
// for that day did not come, and the change records, each enclosed by CRLFs.
struct DayStockChanges {
    std::string day;
    bool storable = false;
    bool failed = false;
    GrowableByteBuffer records;
};
extern Guarded<DayStockChanges> stockChangesText;

// ---- further globals (numbers start at 0, texts empty, unless noted) ------------------------------

// Feature switch: 0 for the whole run; nothing sets it to 1.
extern std::atomic<int> extraFeaturesFlag;
extern std::atomic<int> navPageIndex;  // 0-5
// The mining grid's picked column (1-10, the day of the theme day shown); 0 before any pick.
extern std::atomic<int> selectedMoodDayIndex;
extern Guarded<std::string> selectedMoodDay;     // "yyyy-MM-dd"
extern Guarded<std::string> currentTradingDate;  // "yyyy-MM-dd", empty until the first mood answer
// CRLF list of trading days, newest first.
extern Guarded<std::string> tradingDaysText;
// The clock (Now()) when a load last asked the market-mood feed for a newer trading day; 0 before any.
extern std::atomic<double> tradingDateCheckTime;
extern std::atomic<int> limitUpSource;  // 1 XuanGuBao, 2 KaiPanLa, 3 TongHuaShun
extern std::atomic<int> themeComboOpened;
extern std::atomic<int> boardOverlayButton;         // 1 once the main window is made
extern std::atomic<int> sectorWindowOpenMode;       // 1 or 2
extern std::atomic<int> limitUpListDayColumn;       // 1-based day column
extern Guarded<std::string> limitUpListTheme;       // the theme shown in 超级列表框_涨停列表
extern Guarded<std::string> limitUpListThemeCodes;  // its stocks' codes, one per CRLF line
extern std::atomic<int> themeOpenedOutsideGrid;
extern std::atomic<int> dailyListSortOrder;
extern Guarded<std::string> plateDirectoryText;
extern Guarded<std::string> limitUpCacheText;
extern Guarded<std::string> marketLadderCacheText;
extern Guarded<std::string> auctionCacheFileText;
extern Guarded<std::string> moodFeedText;  // the last market-mood answer
extern Guarded<std::string> selectedThemeName;
extern Guarded<std::string> selectedThemeCode;
extern Guarded<std::string> selectedThemeDate;  // the theme menu's day, for the sector window
extern std::atomic<int> selectedThemeDayIndex;  // 1-based column in themeDayList, 0 before any click
// The selected theme's day ("yyyy-MM-dd", "" before any pick), written with selectedThemeDayIndex by the
// window thread: the day the export takes. A grid load that shifts the columns leaves it.
extern Guarded<std::string> selectedThemeDay;
// The theme the mining page's last pick opened (a grid cell, a theme button, a point of the count chart):
// the theme shown, whose day, curves and reason its loads bring. The selection globals above also follow
// a right click, which selects a theme for the theme menu only and leaves this record: the loads, a chart
// point, the auction list and the theme list's own export go on with the picked theme. Its day is a date
// and its plate stays through grid loads: a reload that shifts or drops the columns leaves both, the
// column only marks the cell while the grid still shows that day there.
struct PickedTheme {
    std::string name;
    std::string code;   // its KaiPanLa plate on the picked day ("" when the day's ranking lacks it)
    int dayIndex = 0;   // its 1-based column in themeDayList when picked
    std::string day{};  // the picked day, "yyyy-MM-dd" ("" before any pick)
};
extern Guarded<PickedTheme> pickedTheme;

// State of the sentiment, mining and export pages.
extern std::atomic<int> ladderViewButton;   // selected button (0 or 1) of 工具条_梯队切换
extern std::atomic<int> mainCalendarOwner;  // which date button opened 日历框EX1 (1, 2, 5, 6)
extern std::atomic<int> selectedThemeRowIndex;
extern std::atomic<int> selectedThemeButton;
extern std::atomic<int> leaderChartReady;
// The next trading day's auction answer of a grid click (the body as it came, empty after a failure)
// and the grid day it was asked for: it stands for that day only.
struct PlateAuctionAnswer {
    std::string day;
    std::string text;
};
extern Guarded<PlateAuctionAnswer> plateAuctionText;
extern std::atomic<int> clickedSubPlateColumn;
extern std::atomic<int> lastTipPoint;
extern Guarded<std::string> lastTipText;

// ---- kit handles of MainWindow controls -------------------------------------------------------------

extern KitHandle ladderTabObject;                    // 选择夹_连板标识
extern KitHandle themeLimitUpListObject;             // 超级列表框_Harvane_涨停列表
extern KitHandle moodAuctionListObject;              // 超级列表框_情绪竞价
extern std::array<KitHandle, 2> statusLabelObjects;  // 标签EX1, 标签EX2
extern KitHandle limitUpListObject;                  // 超级列表框_涨停列表
extern KitHandle keyWatchLabelObject;                // 标签_异动监管_重点监管
extern KitHandle seriousMoveListObject;              // 列表框_异动监管_严重异动
extern KitHandle themeCellMenu;                      // popup menu
extern KitHandle tradeHintLabelObject;               // 标签_交易提示
extern KitHandle boardCountTabObject;                // 选择夹EX2

// Puts every global back to its start value (start-up, and tests). Call before workers run.
void InitGlobals();
// The start values that the main window's creation sets for the numbers.
void InitMainWindowGlobals();
