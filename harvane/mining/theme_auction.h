#pragma once
// The theme auction list of the mining page (超级列表框_竞价 under the tab "昨日涨停竞价表现" of
// 选择夹_对比): how the picked theme day's limit-up stocks opened in the next trading day's call auction,
// with the picked day's own auction figures as a second line, highest opening change first.
//
// The next day's figures come from plateAuctionText (the auction answer of the grid click); once shown,
// a theme day's rows are kept in "数据/题材涨停.json" under ['<day>']['集合竞价']['<theme>'] and shown from
// there. The picked day's figures come from themeAuctionRows.
#include <cstdint>
#include <string>
#include <vector>

#include "common/list_rows.h"

// A row of the theme limit-up list as the auction list reads it.
struct ThemeListStock {
    std::string serial;  // 编号
    std::string stock;   // 股票 (name, then further lines)
    std::string lb;      // 连板
    std::string reason;  // 涨停原因
    std::string code;    // 代码
};

// What one show of the list starts from.
struct ThemeAuctionInput {
    std::string theme;            // the theme the theme list shows (标签_题材名): the cache key
    std::string themeCaption;     // the caption of 标签_题材名 (the picked theme while it is empty)
    std::string pickedDay;        // the picked day (pickedTheme), in the grid or not
    std::string tradingDays;      // TradingDaysWithLaterDays of themeDayList
    bool hasCurrentRow = false;   // 高级表格EX1 has a current row, or a pick stands (it has a day)
    std::string plateAuction;     // plateAuctionText: the next day's auction answer
    std::string plateAuctionDay;  // the grid day it was asked for
    std::vector<std::string> dayAuctionRecords;  // themeAuctionRows
    std::vector<ThemeListStock> themeRows;       // 超级列表框_Harvane_涨停列表, top to bottom
};

// One row of 超级列表框_竞价: its cells and the texts of the two cell elements.
struct ThemeAuctionRow {
    ListRow row;
    std::string boards;                    // the element of column 0 (lb), in 0xffff0000
    std::string pickedChange;              // the element of column 2
    std::uint32_t pickedChangeColour = 0;  // 0xffff0000, or 0xff00ff00 with a "-"
};

struct ThemeAuctionView {
    std::string caption;  // 标签_竞价
    std::vector<ThemeAuctionRow> rows;
    // What the list says while it has no rows: "数据获取失败" with the next day ("MM-dd") when the
    // auction answer is missing or not JSON, "无数据" when none of its stocks is the theme's; "" when
    // nothing was asked (no day, no grid row) or the picked day's answer is not there yet.
    std::string note;
};

// "12345万" for an amount of at most 9 bytes, "12亿" above (integer parts).
std::string AuctionAmountText(std::string_view amount);

// Builds the list: the cached rows of the theme day (kept while some list row's 股票 holds the name), or,
// when none are cached, the rows built from the next day's auction answer, which are then merged into
// the cache file under its lock. No picked day among the trading days, no current grid row, or an
// answer that is not JSON: no rows and nothing written. An answer asked for another day than the
// picked one (the picked day's is still on its way, or was never asked) gives no rows, no note and
// nothing written. Without a theme the rows are shown but never cached.
ThemeAuctionView BuildThemeAuction(const ThemeAuctionInput& input);

// The list for the current selection, on the window thread (the tab 1 of 选择夹_对比).
void ShowThemeAuction();
// Empties the list and its caption; a build still on its way never shows (window thread).
void ClearThemeAuction();
// The same build on a worker, its rows handed to the window thread (the board tabs while the auction
// tab is shown); callable from any thread, the argument is ignored. Without a worker the list says that
// its load failed.
void ShowThemeAuctionThread(int argument);
