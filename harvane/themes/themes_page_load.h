#pragma once
// What the themes page shows, as plain code without windows: the ten trading days up to a date, each
// day's strongest XuanGuBao themes from the limit-up cache (built from the web where the cache lacks the
// day, and always for a day still being traded), the sizes of the theme grid, and the market ladder of each
// day.
//
// The page (themes_page.h) only applies what these routines hand it on the window thread.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harvane/boards/cache_days.h"

class JsonReader;

// ---- grid and list sizes ------------------------------------------------------------------------------

inline constexpr int kThemeDayColumns = 10;  // day columns of the grid and the list
inline constexpr int kThemeGridRows = 10;    // theme rows of the grid, under the header row
inline constexpr int kThemeGridNumberColumnWidth = 40;
inline constexpr int kThemeGridHeaderRowHeight = 25;
// The colour of the grid's row numbers, day headers and theme cells, and of the list's day titles.
inline constexpr unsigned kThemePageTextColor = 0xB2FFFFFFu;
// The colour of a grid cell that says a day's themes did not come.
inline constexpr unsigned kThemePageNoteColor = 0xFF808080u;

// trunc((W - 40) / 10 - 1): a day column of a grid W wide.
int ThemeGridDayColumnWidth(int gridWidth);
// trunc(H / 11 - 1): a theme row of a grid H high.
int ThemeGridThemeRowHeight(int gridHeight);
// trunc((W - 40) / 10 - 2): a day column of the list under a grid W wide.
int ThemeListDayColumnWidth(int gridWidth);

// ---- the ten days -------------------------------------------------------------------------------------

// Where a page load hands what it shows. Each call is made on the worker, in order; the receiver
// takes it to the window thread.
struct LimitUpPageOutput {
    // False once a newer load has begun: the load stops before its next day.
    std::function<bool()> isCurrent;
    // Column 1-10 belongs to `day`; an empty day: the feed had fewer days and the column has none.
    std::function<void(int column, const std::string& day)> showDay;
    // The ten theme cells of a column, row 1 first ("" empties a row).
    std::function<void(int column, const std::vector<std::string>& cells)> showThemes;
    // The themes of the column's day did not come (its pool or its surge themes failed) and the column
    // shows none of the day's: the day was stored without them, or the cache holds none. The column says
    // so instead of standing empty or showing themes the file no longer lists.
    std::function<void(int column, const std::string& day)> showFailedDay;
};

// What a load did.
struct LimitUpPageLoad {
    bool feedOk = false;              // the feed parsed
    std::vector<std::string> days;    // the page's days, oldest first
    std::vector<std::string> built;   // days built from the web and stored
    std::vector<std::string> failed;  // days whose pool request failed (stored nowhere)
};

// The worker's load for the ten trading days up to the date that `dateText` names (any form
// ReadDateText reads; a time after it is ignored): asks the market-mood feed for 20 days, empties
// themeDayList and sets it to the days, then for column i = 1 to the number of days shows the day and
// its cached themes, and builds a day that the cache lacks, a day still being traded
// (IsCacheDayInProgress) and a day over that the cache holds as its live snapshot ("假"), from the web into
// both caches (BuildLimitUpDay; the newest trading day known is asked live). An unreadable date or feed
// answer shows nothing and leaves themeDayList empty.
LimitUpPageLoad LoadLimitUpPage(std::string_view dateText, const LimitUpPageOutput& output);

// Builds `day` from the web (the XuanGuBao pool and surge themes, KaiPanLa's board list with 30 history
// rows), stores it in both cache files and shows its themes in grid column `column`. A failed pool
// request stores and shows nothing; failed surge themes store the day without a theme list and show
// nothing. True when the day was built; `themesFailed`, when given, tells whether the day's themes did not
// come.
bool BuildLimitUpDay(int column, std::string_view day, const CacheDates& dates,
                     const LimitUpPageOutput& output, bool* themesFailed = nullptr);

// ---- market ladder view -------------------------------------------------------------------------------

// One stock of a day's ladder as the list shows it.
struct LadderViewStock {
    std::string name;    // gpmc
    std::string boards;  // zt
    std::string code;    // gpdm before its "."
    std::string time;    // "hh:mm:ss" of zhzt
};

// The ladder stocks of each day (one entry per day, in the days' order), most boards first ("zt" read
// as a number; equal counts keep the file's order). A day missing from the cache has none.
std::vector<std::vector<LadderViewStock>> MarketLadderViewColumns(const JsonReader& ladderCache,
                                                                  const std::vector<std::string>& days);
