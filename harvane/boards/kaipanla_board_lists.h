#pragma once
// KaiPanLa's board lists shown in the daily-review page's limit-up list: one-word boards, broken
// boards, auction, limit-down boards and sharp withdrawals, one per button of `工具条_板块叠加`.
// Plain code: a request on the worker, rows for the window thread.
#include <string>
#include <vector>

#include "common/list_rows.h"

// Buttons of `工具条_板块叠加`, left to right.
inline constexpr int kBoardOverlayButtonCount = 12;
enum BoardOverlayButton : int {
    kButtonOneWord = 0,        // 一字板
    kButtonLimitUp = 1,        // 涨停: the KaiPanLa limit-up list itself
    kButtonBroken = 2,         // 炸扳
    kButtonAuction = 3,        // 竞价
    kButtonLimitDown = 4,      // 跌停
    kButtonNewStocks = 5,      // 新股
    kButtonSharpDrop = 6,      // 大面
    kButtonTop20Turnover = 7,  // 成交额前20名
    kButtonFiveDayRise = 8,    // 五日涨幅
    kButtonTenDayRise = 9,     // 十日涨幅
    kButtonLadder = 10,        // 市场梯队
    kButtonCore = 11,          // 市场核心
};

struct BoardOverlayButtonInfo {
    const char* caption;
    int width;
};
// Caption and width of button `index` (0 to 11).
BoardOverlayButtonInfo BoardOverlayButtonAt(int index);

// True for the buttons that load a board list (0, 2, 3, 4 and 6).
bool IsBoardListButton(int button);

// Query text (path and query on the KaiPanLa live host) of a board-list button; empty for any other.
std::string BoardListQuery(int button);
// The full request URL of a board-list button; empty for any other.
std::string BoardListUrl(int button);

// Rows of a board list from its answer (JSON as received; an empty or broken answer gives no rows): no
// more than the query's st= asks for, each code once (its first row), rows without a code or a name left
// out, numbered from 1 as shown. `failed`, when given, tells whether the answer did not come (none, not
// JSON, or no list where its list stands: an object, a text, nothing); a real answer without a stock did.
std::vector<ListRow> BuildBoardListRows(int button, const std::string& answer, bool* failed = nullptr);

// Requests and rows on the calling (worker) thread.
std::vector<ListRow> LoadOneWordBoards();
std::vector<ListRow> LoadBrokenBoards();
std::vector<ListRow> LoadAuctionBoards();
std::vector<ListRow> LoadLimitDownBoards();
std::vector<ListRow> LoadSharpWithdrawals();
// The loader of a board-list button; no rows (and no request) for any other. `failed` as for
// BuildBoardListRows (false for a button without a list).
std::vector<ListRow> LoadBoardList(int button, bool* failed = nullptr);
