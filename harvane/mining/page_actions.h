#pragma once
// The mining page's own buttons: refresh (按钮_刷新 "刷新列表"), the date pick (多功能按钮EX2) and the cache
// clearing (按钮_清除缓存 "清除缓存"), and the page clearing that the loads' callers run first. Window
// thread; each acts on MiningPage::Current().
#include <string>
#include <vector>

// The cache files that "清除缓存" empties on tab `tab` of 选择夹_题材切换 (names under "数据"): tab 0
// 选股宝涨停.json and 市场梯队.json, tab 1 题材列表.json, 题材信息.json and 题材涨停.json, tab 2
// 百日新高.json; none on any other tab.
std::vector<std::string> MiningCacheFilesOfTab(int tab);

// Supersedes every running grid load, theme detail and chart drawing and empties the page
// (MiningPage::ClearLeaderPage: the grid, the theme day, the theme buttons and the leader charts) and the
// theme's name 标签_题材名: nothing of the earlier source or day shows up on the page afterwards.
void ClearLeaderPage();
// Starts the index and ladder refresh, captions 多功能按钮EX2 with the latest trading date, empties
// 标签_题材名, takes the highlight off theme button selectedThemeButton, empties the grid and starts the
// load of the current source tab on a worker for now (tab 3: none).
void RefreshMiningPage();
// Asks for a date ("选择起始时间", "确定&&取消", starting at the caption of 多功能按钮EX2); the caption
// becomes the picked day ("" when cancelled: nothing more happens). Then the page is cleared and the
// current source tab's load runs on this thread for the picked day.
void PickMiningDate();
// Asks "是否要清除本地缓存数据" (OK / Cancel); on OK empties the grid and the current tab's cache files
// (each written empty under its lock) and starts that tab's load on a worker for now.
void ClearLocalCaches();
