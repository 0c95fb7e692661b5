#pragma once
// The five plate lists of the sector window's tabs (选择夹_连板标识) in 超级列表框_题材列表, their row
// selection and right click, and the refresh button. Tab loads run on a worker and share the window's
// plate-list load generation: a newer load of the list supersedes an older one.
#include <string>

class SectorWindow;

// Tab t: the titles of columns 2 and 4, then its list (0 the day's themes, 1 the change ranking, 2 the
// custom sectors read afresh from their file, 3 the selected sectors, 4 the active plates and the hot
// concepts).
void SwitchThemeListMode(SectorWindow& window, int tab);
// Just the titles and widths of columns 2 and 4 for tab t.
void SetThemeListTitles(SectorWindow& window, int tab);
// A click on a row: its plate becomes current, and its sub-plates, chart, stocks, boom reason and the
// active-plate record load for the day on 多功能按钮_时间 (on tab 2 the stocks for the day it was added).
void SelectThemeRow(SectorWindow& window, int row);
// The hover report of the list: remembers the row.
void RememberThemeListRow(int row);
// A right click on a row: prepares its custom-sector line (the add or remove menu pops there).
void ShowThemeRowMenu(SectorWindow& window, int row);
// 按钮_刷新列表: the three date captions take the trading date and the list of a day reloads for it.
void RefreshSectorLists(SectorWindow& window);
// Reloads the current tab's list for the day on 多功能按钮_时间: the lists of a day (tabs 0, 1, 3 and
// 4) load, so that none of them stays under a day it is not of; false on tab 2, whose custom sectors
// name their own days.
bool ReloadDayPlateList(SectorWindow& window);

// Tab 1's ranking of the day on 多功能按钮_时间.
void LoadPlatesByDateRangeThread(SectorWindow& window);
// Tab 2: shows a custom-sector list text and writes it to its file when it differs.
void LoadCustomSectors(SectorWindow& window, const std::string& text);
// Tab 4: the recorded active plates of the day on 多功能按钮_时间 (none when the day has no record: the
// list is emptied all the same), then the 20 hot concepts appended.
void LoadActiveSectorsAndHotConcepts(SectorWindow& window);
// Records the trading date's four active plates on a worker.
void LoadActivePlatesHistoryThread();
