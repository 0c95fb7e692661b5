#pragma once
// Pennock's two ranking views: 盘中人气榜 (TongHuaShun's hourly hot list with live quotes, 列表框_热股)
// and 实时龙虎榜 (KaiPanLa's real-time stock ranking, 超级列表框_实时龙虎榜).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/list_rows.h"
#include "common/stock_rankings.h"

class QWidget;
class JsonReader;

// Worker: stockRankingText replaced by the ranking's GET answer as received.
void FetchRealRanking();
// Worker: hotStockListText replaced by the hot list's answer.
void FetchHotStockList();

// Window creation: the two lists' templates and their clicks (LinkDragonTigerStock, LinkHotStock).
void LayoutRankingLists(QWidget& window);

// View 1: 超级列表框_实时龙虎榜 rebuilt from stockRankingText (parsed with rankingReader) and the
// limit-up pool (limitUpPoolText) for the last limit-up times.
void ShowRealtimeDragonTiger(QWidget& window);
// View 0 (after the list was emptied): the items of HotStockItems(hotStockListText) at once; their changes
// follow as the quotes arrive, asked one after another off the window thread by one worker at most. A newer
// showing drops the changes of an older one; its quotes are asked once the request on its way returns.
void ShowHotStockRanking(QWidget& window);
// Tests: how many quote workers the popularity view has started so far.
int HotQuoteWorkersStarted();

// ---- rows as plain data --------------------------------------------------------------------------------

inline constexpr int kDragonTigerRowHeight = 40;
// One row of the dragon-tiger list: its nine cells and the three texts drawn inside cells (column 0:
// the code in grey and column 39 in yellow under the name; column 2: the limit-up state in magenta
// under the change).
struct DragonTigerRow {
    ListRow cells;
    std::string code, shortText, limitUpState;
};
// The rows the ranking's GET form asks for ("st=60").
inline constexpr int kDragonTigerRowsAsked = 60;
// The rows of a parsed ranking answer, in answer order: of its first 60 members those with a code and a
// name, each code at its first place only; with the last limit-up time of every stock at
// its limit taken from the XuanGuBao pool answer.
std::vector<DragonTigerRow> DragonTigerRows(const JsonReader& ranking, std::string_view poolAnswer);
// The popularity view shows the top 20 of the hot list.
inline constexpr int kHotStockItemsAsked = 20;
// The items of the popularity view, each with its ranking position (1 to 20): of the first 20 entries
// of a hot-list answer those with a code and a name, each code at its first place only.
std::vector<std::pair<int, ThsHotStock>> HotStockItems(std::string_view answer);
// The net amount: more than 8 characters in 亿 with two decimals, else in 万 without decimals.
std::string NetAmountText(const std::string& amount);
