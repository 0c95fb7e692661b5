#pragma once
// The grid of leading themes by trading day (高级表格EX1 of the mining page) as plain data, and the
// day loop that every source of the grid shares.
//
// Rows and columns count from 0. Row 0 is the header row ("序号" in column 0, then the days as
// "MM-dd"), column 0 numbers the theme rows; day columns 1 to 10 hold the ten trading days, oldest
// on the left, and rows 1 to 10 the day's strongest themes from the top. A theme cell is the theme's
// name, optionally followed by "[", a count and "]".
//
// A load reads the trading days from the market-mood feed, lays the grid out, writes each day that
// its cache holds, then fetches the days the cache lacks (and the live day, which is always fetched
// again); a fetched day replaces its whole column, rows past its themes empty. The themes that stand both in
// the latest column and in the one before it are carried over onto the theme buttons. A load publishes its
// model after the cached days, after each fetched day and once at its end; nothing here touches a widget.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

inline constexpr int kLeaderGridDays = 10;                     // day columns 1-10
inline constexpr int kLeaderGridThemes = 10;                   // theme rows 1-10
inline constexpr int kThemeButtonCount = 4;                    // buttons of 工具条EX3
inline constexpr std::uint32_t kGridLabelColor = 0xFFFFFFFFu;  // header and row-number cells
inline constexpr std::uint32_t kGridThemeColor = 0xFFC0C0C0u;  // theme cells
inline constexpr const char* kGridCornerText = "序号";

// Pixel sizes of a grid laid out in a table of `width` x `height`: column 0 is 40 wide and row 0 25
// high; the ten day columns trunc(width / 11 + 2) wide and the ten theme rows trunc(height / 11 - 1)
// high.
struct LeaderGridSizes {
    int numberColumn = 40;
    int headerRow = 25;
    int dayColumn = 0;
    int themeRow = 0;
};
LeaderGridSizes LeaderGridSizesFor(int width, int height);

struct GridCell {
    std::string text;
    std::uint32_t color = 0;  // text colour, 0 for none
};

// How a source's grid differs: whether its load ends with the carried-over themes and enables the
// source tabs, and how many of the five leader charts (from the first) get the day labels.
struct LeaderGridStyle {
    bool carriesOver = true;
    bool enablesSourceTabs = true;
    int labelledCharts = 5;
};

struct LeaderGridModel {
    LeaderGridStyle style;
    // [row][column]; a cell never written is empty.
    std::array<std::array<GridCell, kLeaderGridDays + 1>, kLeaderGridThemes + 1> cells;
    std::vector<std::string> days;  // the grid's days, "yyyy-MM-dd", oldest first (column k = days[k-1])
    std::string dayLabels;          // the five leader charts' label text: "MM-dd&&" per day
    bool finished = false;          // the load has ended: its buttons and tab state follow
    // Day columns whose download failed this load ([column], 1-10): a column that shows no theme says so.
    std::array<bool, kLeaderGridDays + 1> failed{};
    // Captions of theme buttons 0 to size-1 (the carried-over themes, at most four); set at the end.
    std::vector<std::string> carriedOver;
    int carriedOverColumn = 0;  // the day column those themes are carried into

    const std::string& Text(int row, int column) const;
    // Whether day column `column` says its download failed (in its first theme cell): it failed and shows
    // no theme, while other days show themes (a grid without any says why in one line over it).
    bool SaysFailed(int column) const;
    void SetCell(int row, int column, std::string text, std::uint32_t color);
};

// The theme name of a cell text: the text before the first "[", or the whole text.
std::string ThemeNameOfCell(std::string_view text);

// "MM-dd" of a "yyyy-MM-dd" day (the text itself when it is not ten bytes long).
std::string DayMonthText(std::string_view day);

// The laid-out grid for these days (oldest first, at most ten are taken): "序号", each day's header
// and row number in kGridLabelColor, and the day labels.
LeaderGridModel LayOutLeaderGrid(const std::vector<std::string>& daysOldestFirst);

// Writes `themes` into day column `column` from row 1 down in kGridThemeColor (at most ten rows); the
// column's rows below the last theme are emptied: the column is the day's themes and nothing else.
void WriteThemeColumn(LeaderGridModel& model, int column, const std::vector<std::string>& themes);

// The themes carried over from column `column` - 1 to `column`: for each row m of `column` from 1 to
// 10 and, within it, each row r of the column before, the theme name of cell (m, column) when it equals
// the theme name of cell (r, column - 1). Empty cells have the empty name and so match each other.
// Only the first `limit` matches are kept.
std::vector<std::string> CarriedOverThemes(const LeaderGridModel& model, int column = kLeaderGridDays,
                                           std::size_t limit = kThemeButtonCount);

// ---- the day loop -------------------------------------------------------------------------------------

// What a fetch of a day gave: its theme cells, or nullopt when the download failed (nothing stored: the
// column keeps what it shows, and the model marks it failed). `failed` marks the column failed though cells
// came: the day was stored without its themes, its cells (none) replace what the column showed. A fetch
// that only ever fails by giving nothing returns its cells alone.
struct FetchedLeaderDay {
    FetchedLeaderDay(std::optional<std::vector<std::string>> dayCells = std::nullopt, bool dayFailed = false)
        : cells(std::move(dayCells)), failed(dayFailed) {}
    std::optional<std::vector<std::string>> cells;
    bool failed = false;
};

// What a source of the grid provides for a day (called on the loading thread).
struct LeaderDaySource {
    // The day's theme cells as its cache holds them; nullopt when the cache lacks the day.
    std::function<std::optional<std::vector<std::string>>(const std::string& day)> cached;
    // Fetches the day (live: today's live trading day), stores it and returns what it gave.
    std::function<FetchedLeaderDay(const std::string& day, bool live)> fetch;
    // Whether a day the cache holds is fetched again; default: only the live day.
    std::function<bool(const std::string& day, bool live)> refetchCached;
    LeaderGridStyle style;
};

// Runs a load over the days (oldest first; nullopt when the feed failed: only the layout and the
// carried-over step, when the source's style has one). `isLive(day)` tells today's live trading day.
// `publish` gets the model after the cached days, after every fetched day and, with `finished` set, at the
// end. `superseded()` is asked before each fetch: once it says true the load stops without publishing
// anything more. Returns the final model.
LeaderGridModel RunLeaderGridLoad(const std::optional<std::vector<std::string>>& daysOldestFirst,
                                  const LeaderDaySource& source,
                                  const std::function<bool(const std::string&)>& isLive,
                                  const std::function<void(const LeaderGridModel&)>& publish,
                                  const std::function<bool()>& superseded = {});

// The last ten trading days of a market-mood feed answer, oldest first, each once, leaving out a day after
// the clock's date (no trading day); nullopt when the answer does not parse or is of another shape (the
// feed failed). A feed with fewer days gives fewer.
std::optional<std::vector<std::string>> LeaderGridDays(std::string_view moodFeedAnswer);
