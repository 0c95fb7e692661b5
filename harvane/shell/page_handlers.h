#pragma once
// The small handlers of the main window's pages that are neither loaders, navigation nor stock links:
// the layout on a size change, the sort and reason display of the daily limit-up list, the auction
// and board-count tabs, the chart point and source tabs of the mining page, the grid tip, the copy of
// a ladder name and the hover tips of a few controls. Most of them arrange controls and hand the work
// to a loader.
//
// Every handler takes the main window (or any widget holding controls of those names) and finds its
// controls by name; a control that is not there is left alone.
#include <string>
#include <string_view>
#include <vector>

class QWidget;
class KitTable;

// Connects every handler whose control `window` holds (connecting again wires only controls added
// since), the TongDaXin commands of its daily-review and sentiment pages among them. Also lays the
// window out after each change of its size.
void ConnectPageHandlers(QWidget& window);
// Connects the TongDaXin commands (harvane/exports/tdx_panel.h) to the buttons `page` holds, each run
// for the page: 按钮_导出 exports the ladder list 超级列表框_连板; the marks panel's 按钮_开始标记,
// 按钮_通达信路径, 多功能按钮_颜色 and 按钮_清除标记 run their commands, and 单选框_全部 gets its hover
// tip. Connecting again wires only buttons added since.
void ConnectTdxCommands(QWidget& page);

// On a size change: the day grids of the mining and themes pages, the themes-page list below its grid
// with the competition chart under it, and the list's day columns titled "MM-dd".
void LayoutMainWindow(QWidget& window);
// Columns 1-10 of a day grid get the width (grid width - 40) / 10 - 1 and the font 宋体 12 px, rows
// 1-10 the height grid height / 11 - rowReduction (only the columns and rows the grid has).
void LayoutDayGrid(KitTable* grid, int rowReduction);

// 超级列表框_涨停. Click codes of OnDailyLimitUpListClick.
inline constexpr int kDailyListHeaderClick = 1;  // a click on the header of `column`
inline constexpr int kDailyListRowChosen = 2;    // `row` became the current row
void OnDailyLimitUpListClick(QWidget& window, int row, int column, int clickCode);
// The column a header click sorts: 5 (连板) itself; the first and last limit-up times, shown in
// columns 8 and 10, sort by their raw values in the hidden columns 7 and 9. -1: none.
int DailyListSortColumn(int headerColumn);

// What is said over an empty 超级列表框_Harvane_涨停列表 whose theme's stocks failed to load (the list
// empty under its failure note, the theme named in 标签_题材名): "<theme> 的股票获取失败，请稍后再试".
// "" when the list is not such a list.
std::string FailedThemeStocksMessage(QWidget& window);

// 选择夹_对比, new tab `tab`: tab 1 shows the selected theme's auction. Over an empty theme list it
// refuses: the theme's stocks failed (FailedThemeStocksMessage), or no theme is picked; so it does for a
// picked day (pickedTheme's date, also one the grid no longer shows) that is the newest trading day.
void OnCompareTabChanged(QWidget& window, int tab);
// 选择夹EX2, new tab `tab`: the theme's stocks with that many boards (tab 0: all of them).
void OnBoardCountTabChanged(QWidget& window, int tab);
// 曲线图_涨停数量, chosen point `point` (0-based: day point + 1): the point picks that day for the theme
// shown (pickedTheme's day and column). Without a theme named in 标签_题材名 the point opens no theme day
// (ShowNoThemeDay).
void OnLimitUpCountChartPoint(QWidget& window, int point);
// The captions 工具条EX3 gets for chosen point `point` of a grid given by its cell texts
// (cells[row][column]): the themes of rows 1-10 of day column point + 1 that also stand in rows 1-10
// of column point, compared without their "[count]", one per match in order.
std::vector<std::string> SharedThemeCaptions(const std::vector<std::vector<std::string>>& cells, int point);
// 选择夹_题材切换, new tab `tab` (0 XuanGuBao, 1 KaiPanLa, 2 new highs).
void OnThemeSourceTabChanged(QWidget& window, int tab);
// The controls of the mining page that follow the source tab: tab 1 shows the five leader-chart boxes,
// tab 0 only 选择框_Harvane_涨停高度 and 选择框_Harvane_涨停数量, tab 2 none; column 2 of
// 超级列表框_Harvane_涨停列表 is "连板" (tab 2: "涨幅"), 40 wide.
void ShowMiningSourceControls(QWidget& window, int tab);
// Ticks the five leader-chart boxes of the mining page from the keys of `section` (开盘啦 or 选股宝).
void RestoreMiningBoxes(QWidget& window, std::string_view section);
// 高级表格EX1, a right click: on the KaiPanLa tab the cell's theme becomes the selection for the sector
// window and the theme menu (themeCellMenu) pops at the mouse.
void ShowThemeMenu(QWidget& window, int row, int column);
// 高级表格EX1: the text of the cell under the pointer as a tip for 3000 ms.
void ShowThemeGridCellTip(QWidget& window, int row, int column);
// 选择夹EX6, new tab `tab`: tab 1 starts the ladder auction.
void OnMoodAuctionTabChanged(QWidget& window, int tab);
// 超级列表框_连板: a left click puts the first line of column 0 (the stock's name) on the clipboard.
void CopyBoardListName(QWidget& window, int row, int column, int clickCode);

// The controls with a hover tip and their texts.
struct HoverTip {
    const char* control;
    const char* text;
};
extern const std::vector<HoverTip> kHoverTips;
