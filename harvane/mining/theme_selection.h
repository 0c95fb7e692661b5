#pragma once
// How the user opens a theme on the mining page: a click on a cell of the grid 高级表格EX1 or on a
// carried-over theme button of 工具条EX3 marks the theme's cells, sets the selection globals and opens
// the detail of the current source (XuanGuBao, KaiPanLa or the hundred-day new highs); a right click on
// the KaiPanLa tab keeps the theme for the theme menu's commands. Window thread; each acts on
// MiningPage::Current().
#include <string>
#include <vector>

#include "harvane/mining/theme_detail.h"

class JsonReader;

// The marked skin of a theme's grid cells (unmarked: no colour).
inline constexpr std::uint32_t kMarkedCellColor = 0xFFFF00FFu;

// "<gptc>@<code>$<zt>|<gpmc>|<zhzt>" of a stock record of the XuanGuBao limit-up cache (code: gpdm before
// its first ".").
std::string XuanGuBaoLadderText(const JsonReader& record);
// The ladder groups of a XuanGuBao theme day: members 0-3 the stocks whose zt is "1" to "4", member 4
// those above 4 ("06" too), member 5 all; each member by last limit-up time, earliest first.
ThemeLadderGroups XuanGuBaoLadderGroups(const JsonReader& limitUpCache, std::string_view day,
                                        std::string_view theme);

// Clears the 10 x 10 block of theme cells and marks every cell whose theme name is `theme`'s.
void MarkThemeCells(const std::string& theme);

// A click on grid cell (row, column) with the kit's click code: only a left click on a theme cell of a
// day column acts; the cell's theme (name and plate, counted or not) becomes the selected one and the
// picked one, with the cell's day as a date (selectedThemeDay, pickedTheme.day). An empty cell keeps the
// selection's theme, marks the empty cells and empties the theme day shown (no detail).
void OpenThemeGridCell(int row, int column, int clickCode);
// A pick that names a day but no theme (an empty cell, a chart point while no theme is named): the
// theme day shown goes (MiningPage::ClearThemeDay) and a detail on its way is dropped; nothing is asked.
void ShowNoThemeDay();
// A right click on grid cell (row, column): on the KaiPanLa tab the cell's theme and day are kept for the
// theme menu's commands (the export window, the sector window) and true is returned (the caller pops the
// theme menu); else false. It is no pick and writes nothing another view reads: pickedTheme, the theme
// shown, and the selection stay until a command of the menu takes the theme (ApplyMenuTheme).
bool SelectThemeForMenu(int row, int column);
// Before a command of the theme menu acts: the theme right-clicked last on the current mining page, its
// plate, date and day column become the selection, and the sector window's mode 1 (opened for it). Without
// such a right click nothing changes.
void ApplyMenuTheme();
// The theme shown (pickedTheme: its name, plate, date and day column) becomes the selection again, for a
// command on the theme shown (the theme list's export) after a right click selected another for the menu.
// Before any pick the selection stays as it is.
void SelectPickedTheme();
// The pointer left the grid: the cell tip closes.
void CloseGridTip();
// A click on theme button `button` of 工具条EX3, a pick as a cell's: its theme (name and plate) becomes
// the selected one, on the day it opens (the last clicked cell's, or the grid's latest before any
// click), with the list of that theme day (on the new highs: the stocks of its cell that day; a theme
// without a cell that day is not picked); the auction tab turns to 0 and the day's next-day auction is
// asked.
void SelectThemeButton(int button);

// The XuanGuBao detail of `theme` on day `dayIndex` (1-based into themeDayList), on this thread: its
// stocks by board count from the limit-up cache, the strip, the caption and the rise reason of the day's
// surge themes; a theme other than the one shown redraws the XuanGuBao curves. `unused` is not read.
void LoadXuanGuBaoTheme(const std::string& theme, int dayIndex, int unused = 1);
// The same for the date `day` (dayIndex its column, 0 when the grid does not show it).
void LoadXuanGuBaoThemeOfDay(const std::string& theme, int dayIndex, const std::string& day);

// The XuanGuBao curves of `theme` on a worker, with their two option boxes shown (涨停数量, 涨停高度) and
// the other three hidden.
void StartXuanGuBaoCurvesWithBoxes(const std::string& theme);

// The new-highs tab: the theme's new-high stocks of day column `column` (the clicked grid row gives the
// count of the caption) and, when it is not the theme shown, its curve of counts over the grid's days.
void ShowThemeNewHighs(int column, int row, const std::string& theme);
void DrawThemeNewHighCurve(const std::string& theme);
