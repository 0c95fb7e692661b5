#pragma once
// Pennock's program-wide state.
//
// The fetch workers and the window thread share the texts and lists below. Each is read and replaced
// as one whole value: texts and lists sit in a Guarded<T> (Get() gives a copy, Set() replaces), numbers
// are atomics. A view therefore always parses one complete answer, the newest one stored, while the
// next fetch may already be running. Texts are UTF-8 (web answers as received after conversion).
//
// The control objects are the strip window's own controls, bound at its creation and used on the
// window thread only; a worker never touches them.
#include <QPointer>
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "common/guarded.h"
#include "common/json_reader.h"

class KitLabel;
class KitListBox;
class KitMenu;
class KitToolBar;
class SuperList;

using TextList = std::vector<std::string>;

// ---- the strip ----------------------------------------------------------------------------------------

// The toolbar button last pointed at (the current view); 0 at start.
extern std::atomic<int> boardViewIndex;
// The folded height of the strip in pixels, as text ([基础功能] 窗口高度; "30" when that is empty).
extern Guarded<std::string> stripHeightText;
// [排序方式] 排序: 1 theme captions in source order, 2 by limit-up count, anything else no captions.
extern std::atomic<int> themeSortMode;
// [涨停排序] 排序: 1 theme stocks by consecutive boards, anything else by last limit-up time.
extern std::atomic<int> stockSortMode;
// [涨停] 涨停原因 is "真": the theme stock rows show their limit-up reason.
extern std::atomic<bool> showLimitUpReason;

// ---- data of the views ----------------------------------------------------------------------------------

// Parses stockRankingText at each showing of the dragon-tiger view (window thread).
extern Guarded<JsonReader> rankingReader;
// The earlier days' turnover answers, oldest first (filled once, at window creation).
extern Guarded<TextList> MoodVolumeHistory;
// Their trading days ("yyyy-MM-dd"), oldest first, each entered before its answer; a fifth, the newest,
// has no answer. The market-mood feed that names them failed: no day, and the panel says so.
extern Guarded<TextList> MoodVolumeDays;
extern std::atomic<bool> moodFeedFailed;
// One entry per hot theme: its name, "[", its limit-up count, "]".
extern Guarded<TextList> ThemeButtonList;
// The last hot-theme fetch failed (the surge plates or the limit-up pool did not come), and the last
// broken-pool fetch failed: the theme views say so instead of showing nothing.
extern std::atomic<bool> hotThemesFailed;
extern std::atomic<bool> brokenPoolFailed;

// Web answers, one per fetch.
extern Guarded<std::string> stockRankingText;    // KaiPanLa real-time stock ranking
extern Guarded<std::string> hotStockListText;    // TongHuaShun hourly hot-stock list
extern Guarded<std::string> newsflashText;       // XuanGuBao sector-move newsflash
extern Guarded<std::string> marketCapacityText;  // today's turnover curve
// The market statistics, each "today|yesterday" or one value.
extern Guarded<std::string> limitUpCountsText;
extern Guarded<std::string> sealRateText;
extern Guarded<std::string> limitDownCountsText;
extern Guarded<std::string> advanceDeclineText;
extern Guarded<std::string> brokenRateText;
extern Guarded<std::string> northboundText;
// The XuanGuBao limit-up pool answer and the tables built from the pools.
extern Guarded<std::string> limitUpPoolText;
extern Guarded<std::string> LimitUpThemeTable;
extern Guarded<std::string> BrokenLimitThemeTable;

// The theme export: the day's surge stocks filed by plate ({"选股宝涨停": {plate: [record, ...]}}), whether
// they did not come, and the opening of the export window whose fetch gave them (0: none yet); all three
// are set together. Every opening asks anew: an earlier opening's answer never replaces a later one's.
struct ExportThemeTable {
    std::string json;
    bool failed = false;
    std::uint64_t opening = 0;
};
extern Guarded<ExportThemeTable> exportThemeTable;
// The TongDaXin block folder.
extern Guarded<std::string> blockFolderPath;

// ---- controls of the strip window (window thread only) -----------------------------------------------

extern QPointer<KitListBox> themeStockListObject;  // 列表框EX1
extern QPointer<KitListBox> hotStockListObject;    // 列表框_热股
extern QPointer<SuperList> dragonTigerListObject;  // 超级列表框_实时龙虎榜
extern QPointer<KitListBox> newsflashListObject;   // 列表框_板块异动
extern QPointer<KitToolBar> summaryToolbarObject;  // 工具条EX4
extern QPointer<KitLabel> reasonLabelObject;       // 标签_上涨理由

// The settings popup menu and the ids of its two items (-1 until the menu is built).
extern QPointer<KitMenu> settingsMenu;
extern std::atomic<int> settingsCenterMenuItem;
extern std::atomic<int> tdxImportMenuItem;

// Puts every global above to its start value. Called once by the program entry, before the window.
void InitBoardGlobals();
// Releases what the globals hold. Runs at a normal process exit only: closing the strip ends the
// process without it, so fetches that still run never see a text released under them.
void FreeBoardGlobals();
