#pragma once
// The consecutive-board ladder of the sentiment page, as plain data: its requests, the grouping of the
// day's limit-up pool into ladder records, the concept plates shown with each stock, and the rows of
// the ladder list, the failed-promotion list and the global index strip.
//
// A ladder record is  boards "\" name "&" code "|" last-limit-up seconds,  e.g.
// "3\中国卫星&600118|1715304900". Each group is sorted by the time after the last "|", earliest
// first (equal times keep pool order).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct XuanGuBaoPoolStock;

using LadderGroups = std::array<std::vector<std::string>, 4>;  // 2, 3, 4, and 5 or more boards

// ---- requests -----------------------------------------------------------------------------------------

// The three overseas index quotes (live host).
std::string GlobalIndexUrl();
// The failed promotions of one board height (2 to 5), 50 rows: live, or history with Day= the day.
std::string LimitPerformanceUrl(int height, bool live, std::string_view day);
// The concept plates of a stock: a form POST to KaiPanLaFormUrl() with this body and
// KaiPanLaFormHeaderLine().
std::string StockPlatesBody(std::string_view code);
// The day's limit-up pool of the ladder: live, or dated.
std::string LadderPoolUrl(bool live, std::string_view day);
// Whether the ladder asks the live forms of its pool, ranking and failed promotions: the selected day is
// the chart's last day, the current trading date and the clock's date ("yyyy-MM-dd"). A past end day (the
// chart's last day then, and the trading date after its load) asks the dated forms.
bool LadderPoolIsLive(std::string_view selectedDay, std::string_view lastChartDay,
                      std::string_view tradingDate, std::string_view clockDate);
// A code that may be put into a request as it stands (ASCII letters and digits only).
bool IsPlainCode(std::string_view code);

// ---- groups -------------------------------------------------------------------------------------------

std::string MakeLadderRecord(std::string_view boards, std::string_view name, std::string_view code,
                             std::string_view last);
struct LadderRecordParts {
    std::string boards;  // before the first "\"
    std::string name;    // between "\" and "&"
    std::string code;    // between "&" and "|"
    std::string last;    // after the last "|"
};
LadderRecordParts SplitLadderRecord(std::string_view record);

// The pool's stocks by board count: "2", "3", "4", and numbers above 4; names holding "ST", stocks
// without a name and every other count ("1", "") join no group; a code already grouped is no new row. Each
// group sorted by its last limit-up time and cut to the kLadderRowsPerGroup rows a ladder list shows (each
// row costs one stock-plates request).
inline constexpr std::size_t kLadderRowsPerGroup = 300;
LadderGroups GroupLadderStocks(const std::vector<XuanGuBaoPoolStock>& pool);
// The tab whose group is loaded: the highest group that holds stocks; -1 when all are empty.
int LadderTabToLoad(const LadderGroups& groups);

// The badge of a ladder tab: a count text (element 4 + tab) and a colour mark (element tab).
struct LadderBadge {
    std::string text;  // "" for an empty group
    std::uint32_t textColor = 0xff0000ffu;
    std::uint32_t markColor = 0;  // 0xffff69b4 for a group with stocks, else none
};
std::array<LadderBadge, 4> LadderBadges(const LadderGroups& groups);

// ---- concept plates -----------------------------------------------------------------------------------

// Plate names of a stock-plates answer (ListJX[i][1]); empty when it does not parse. The request names
// no count: at most kStockPlateRows rows are read, far more than any stock's plates; a row without a
// name is no plate and a name read before is no new plate.
inline constexpr int kStockPlateRows = 1000;
std::vector<std::string> ParseStockPlates(std::string_view answer);
// Names of the first twelve rows of a ranking answer (rows without a name left out); nullopt when it
// does not parse.
std::optional<std::vector<std::string>> ParseLeadingThemes(std::string_view answer);
// The plates shown with a stock: its first plate always, each later one only when it is among the
// day's leading themes; one a line. Empty when the ranking failed.
std::string ConceptPlatesText(const std::vector<std::string>& stockPlates,
                              const std::optional<std::vector<std::string>>& leadingThemes);

// ---- rows ---------------------------------------------------------------------------------------------

// One stock of the ladder list, as handed to the window thread.
struct LadderRow {
    std::string name, code, boards, time, plates;
};
// The row of a ladder record with its plates text ("hh:mm:ss" from the record's last limit-up).
LadderRow MakeLadderRow(std::string_view record, std::string plates);

// A list row as the list shows it: columns 0.., their text colours, the row height.
struct ListRowView {
    int height = 0;
    std::vector<std::string> cells;
    std::vector<std::uint32_t> colors;  // 0: leave the list's colour
};
inline constexpr std::uint32_t kLadderCellColor = 0xb2ffffffu;
inline constexpr std::uint32_t kAuctionSealColor = 0xffff0000u;
// 超级列表框_连板: 0 name CRLF code, 1 boards, 2 plates (one a line), 3 time, 6 code; height 35 for
// one line of plates, else 17 a line; column 3 red for a stock sealed in the 09:25 auction.
ListRowView LadderRowView(const LadderRow& row);

// One failed promotion: fields 1 (name), 0 (code), 15 and 6 of an entry of info[0].
struct FailedPromotion {
    std::string name, code, field15, field6;
};
// nullopt when the answer does not parse or its list info[0] is no list. At most `rowsAsked` rows (what
// the request's st= asks for: KaiPanLaRowsAsked); a row without its code or name is no stock, a code
// listed again no new row.
inline constexpr int kFailedPromotionRows = 50;
std::optional<std::vector<FailedPromotion>> ParseFailedPromotions(std::string_view answer,
                                                                  int rowsAsked = kFailedPromotionRows);

// 超级列表框_失败 row `index`: 0 the index, 1 name CRLF code, 2 field 15, 3 field 6, 4 code; height 40.
ListRowView FailedPromotionRowView(const FailedPromotion& row, int index);
// Caption of 标签_失败: "MM-dd 昨日三板晋级失败的股票(n)" and so on by tab; nullopt for another tab.
std::optional<std::string> FailedPromotionCaption(std::string_view selectedDay, int tab, int count);

// One cell of the global index strip: last_px CRLF increase_amount "  " increase_rate.
struct IndexCell {
    std::string text;
    std::uint32_t color = 0;  // 0xffff0000, or 0xff00fa9a when the rate holds "-"
};
// The three cells of an index answer (info.americas 0 to 2); nullopt when it does not parse or
// info.americas is no list.
std::optional<std::array<IndexCell, 3>> IndexStripCells(std::string_view answer);
