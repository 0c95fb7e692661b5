#pragma once
// The detail of a picked theme day on the mining page: its limit-up stocks by standing in
// 超级列表框_Harvane_涨停列表 with the caption of 标签_股票涨停, the count strip of the board tabs 选择夹EX2,
// the sharp pullbacks in 超级列表框_大面 with their badge on 选择夹_对比, the rise reason in
// 标签_题材上涨理由 and the grid cell of the picked theme.
//
// A detail is built on the thread that asks for it (the window thread from a grid cell or a chart
// point, a worker from a theme button) and shown on the window thread. A newer pick supersedes an
// older one: its rows, caption and cell never appear.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/kit/kit.h"
#include "common/list_rows.h"
#include "harvane/mining/theme_limit_up_cache.h"

// ---- the count strip and the pullback badge -------------------------------------------------------------

// Tab t of 选择夹EX2 ("涨停", "首板", "二板", "三板", "四板", "更高") shows member kBoardTabMember[t].
inline constexpr int kBoardTabMember[6] = {5, 0, 1, 2, 3, 4};

struct CountBadge {
    std::string text;  // "" for none
    std::uint32_t textColor = 0;
    std::uint32_t boxColor = 0;  // 0: no colour
    bool operator==(const CountBadge&) const = default;
};
// The strip for these groups: a group with stocks shows its count in 0xff0000ff on a 0xffff69b4 box.
std::array<CountBadge, 6> LadderGroupBadges(const ThemeLadderGroups& groups);
// Writes the strip of the mining page's 选择夹EX2 (boardCountTabObject) at its places. Window thread.
void ShowLadderGroupBadges(const ThemeLadderGroups& groups);
// The badge of 选择夹_对比 for `rows` pullback rows: box at 70, 5 in 0xffff69b4 and the count at 74, 7 in
// 0xff0000ff; none (no colour, no text) for 0 rows. Window thread.
void ShowPullbackCountBadge(int rows);

// ---- the detail ----------------------------------------------------------------------------------------

// "<theme>板块 <header>  <what>:<count>只" (what: 股票涨停数量, or 股票新高数量 on the new-highs tab).
std::string ThemeStockCaption(std::string_view theme, std::string_view header, std::string_view what,
                              int count);
// The caption of a day whose stocks could not be had: "<theme>板块 <header>  数据获取失败" (the failure
// stands where the count would).
std::string FailedThemeStockCaption(std::string_view theme, std::string_view header);

struct ThemeDetail {
    std::string theme;         // trimmed
    int dayIndex = 0;          // 1-based into themeDayList when picked
    std::string day;           // the picked date, "yyyy-MM-dd"
    ThemeLadderGroups groups;  // member 5 is shown; themeStockGroups becomes it
    std::string caption;       // 标签_股票涨停
    std::string header;        // the day as "MM-dd", for the lists' notes
    // The day's stocks could not be had (a failed answer, or a day no source holds): the caption says
    // so in place of the count, the list says so with the day, and no cell is rewritten.
    bool failed = false;
    // The grid cell picked (row, column when picked) and the text the theme's cell of the day takes
    // ("<theme>[<count>]"); none when opened outside the grid.
    std::optional<std::pair<int, int>> cell;
    std::string cellText;
    // The pullback rows of 超级列表框_大面; none: the list is not written (the pick emptied it).
    std::optional<std::vector<ListRow>> pullbackRows;
    bool pullbacksFailed = false;  // the rows could not be had: the list says so with the day
    std::string reason;            // 标签_题材上涨理由
    bool showsPullbacks = true;    // the pullback list and its badge belong to the detail (KaiPanLa)
};

// The generation of the theme details (both sources): Begin() supersedes every earlier one.
LoadGeneration& ThemeDetailLoads();
// Runs `work` on the window thread for pick `token`: at once when called there while the pick is the
// newest, else handed over (and dropped there once a newer pick has begun).
void PostThemeDetailWork(LoadGeneration::Token token, std::function<void()> work);

// The KaiPanLa detail of theme day `dayIndex` of the picked plate (pickedTheme.code): a day that
// "数据/题材涨停.json" holds is read from it (except the current trading day while the clock shows it, which
// is built again); any other day is built from the web and merged into the file once both its lists (stocks
// and pullbacks) came. Runs on this thread.
ThemeDetail BuildKaiPanLaThemeDetail(int dayIndex, const std::string& theme);
// The same for the picked date `day` (dayIndex its column when picked) of plate `plate`, as picked: they
// are built and stored also when a grid load meanwhile moved the day to another column or out of the grid.
ThemeDetail BuildKaiPanLaThemeDetail(int dayIndex, const std::string& day, const std::string& plate,
                                     const std::string& theme);

// Shows a detail on the mining page (window thread): list, strip, caption, cell, pullbacks, badge,
// reason; themeStockGroups becomes its groups; then the theme auction of the day starts with the codes
// of its stocks. An empty list says why: "数据获取失败 <header>" for a failed day, else "无数据".
void ShowThemeDetail(const ThemeDetail& detail, int sourceTab);

// The first steps of a pick (window thread): a theme other than the caption of 标签_题材名 starts its
// history curves (`startCurves`) and becomes the caption, as does the same theme whose history shown
// lacks failed days; the theme day shown before goes (MiningPage::ClearThemeDetail: the caption, count
// strip, pullbacks and badge, rise reason, the theme list with its note, themeStockGroups).
void BeginThemeDetail(const std::string& theme, void (*startCurves)(const std::string&));

// The KaiPanLa detail on this thread (window thread or worker), shown on the window thread: of the day in
// column dayIndex when called, built and shown whatever a grid load does meanwhile.
void LoadKaiPanLaTheme(int dayIndex, const std::string& theme);
// The same as pick `token`, begun by the caller (ThemeDetailLoads().Begin()).
void LoadKaiPanLaTheme(int dayIndex, const std::string& theme, LoadGeneration::Token token);
// Thread entry of the argument block: the day index and the theme (the further texts are ignored).
void LoadKaiPanLaThemeThread(int dayIndex, const std::string& theme, const std::string& unused2,
                             const std::string& unused3, const std::string& unused4);
// Starts the detail on a worker through StartThreadWithArgBlock, begun at once so that a later pick
// supersedes it; its first steps (BeginThemeDetail: the curves over the days the grid shows now) are taken
// here, on the window thread. Without a worker the pick shows its day as failed (stocks, pullbacks and
// reason), as when its answers fail.
void StartKaiPanLaThemeThread(int dayIndex, const std::string& theme);
// The same for the picked date `day` (dayIndex its column, 0 when the grid does not show it).
void StartKaiPanLaThemeThread(int dayIndex, const std::string& day, const std::string& theme);
