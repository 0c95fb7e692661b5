#pragma once
// The themes page's list of a picked theme's limit-up stocks, day by day: a click on a theme cell of
// 高级表格_题材列表 marks every cell of that theme and fills 超级列表框_涨停列表 with the theme's stocks of
// each day of themeDayList from the limit-up cache, one day column each, in the order in which they last
// sealed, the stocks that sealed at the opening auction (09:25:00) on top by their board count. The
// listed codes are collected in limitUpListThemeCodes for the list menu's "复制股票到剪辑版".
//
// The worker reads the cache and builds each day's column as plain data; the window thread writes it.
// A newer load (another theme, the market ladder view) supersedes an older one, whose rows never appear.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class JsonReader;
class KitTable;
class KitToolBar;
class SortingJsonReader;
class SuperList;

inline constexpr std::uint32_t kThemeStockNameColor = 0xff00ffffu;
inline constexpr std::uint32_t kThemeStockTextColor = 0xb2ffffffu;
inline constexpr std::uint32_t kThemeCellMarkSkin = 0xffff00ffu;
inline constexpr const char* kOpeningAuctionTime = "09:25:00";

// One stock cell of a day column.
struct ThemeDayStock {
    std::string name;    // gpmc followed by two blanks
    std::string boards;  // zt
    std::string code;    // gpdm before its "." ("" without one)
    std::string time;    // "hh:mm:ss" of zhzt
};

// The stocks of one day column, row 0 first.
struct ThemeDayColumn {
    int column = 0;  // 1-based day column (entry of themeDayList)
    std::vector<ThemeDayStock> rows;
};

// The controls of the themes page these routines read and write; the page hands them over when it is made
// (those of the page made last that still exists; all nullptr while there is none, and then the routines
// do nothing).
struct ThemeDayControls {
    KitTable* grid = nullptr;         // 高级表格_题材列表
    SuperList* list = nullptr;        // 超级列表框_涨停列表
    KitToolBar* ladderBar = nullptr;  // 工具条_梯队切换
};
void SetThemeDayControls(std::function<ThemeDayControls()> controls);

// The theme's stocks of each day (column i = days[i-1]) from the cache: each day's records sorted by zhzt,
// then the opening-auction stocks of the day moved to its first rows by board count, most first (a single
// one stays where it is). At most ten days. The cache is sorted in memory, never written.
std::vector<ThemeDayColumn> ThemeStocksByDay(SortingJsonReader& cache, const std::vector<std::string>& days,
                                             std::string_view theme);
// Appends to `codes` (one code per CRLF line) each code of the columns that is not a line of it yet.
void CollectThemeCodes(std::string& codes, const std::vector<ThemeDayColumn>& columns);

// The worker's load for `theme` (LoadXuanGuBaoDay): reads the cache, collects the codes and hands each
// day's column to the window thread. Begins a new load; any thread.
void LoadXuanGuBaoDay(const std::string& theme);
// Starts the load on a worker (LoadXuanGuBaoDayThread). The caller empties the list first when it wants
// it empty; the add-stock window writes over the rows.
void LoadXuanGuBaoDayThread(const std::string& theme);
// Writes one day column into 超级列表框_涨停列表 (window thread): rows up to the day's count (35 high,
// numbered in column 0), each cell "name  \r\n\r\n" with its boards, code and time in slots 0, 1 and 2.
void FillXuanGuBaoThemeStocks(const ThemeDayColumn& column);
// Supersedes every theme load still running (the list shows something else now).
void SupersedeThemeDayLoads();
// Loads started and not yet written or superseded (tests wait for 0).
int PendingThemeDayLoads();

// Click on a cell of 高级表格_题材列表 with the kit's click code (window thread; acts on a left click):
// the cell's theme becomes limitUpListTheme, its cells are marked, the list is emptied and refilled, and
// button 0 of 工具条_梯队切换 is pressed. The theme already shown changes nothing; a cell that names no
// theme (empty, or saying that its day's themes did not come) clears the theme and the marks and keeps the
// list.
void OpenThemesTableCell(int row, int column, int clickCode);
