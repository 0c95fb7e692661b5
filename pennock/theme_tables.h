#pragma once
// The hot themes of the day and their stocks as plain data (no widgets).
//
// The theme table files every limit-up stock of the XuanGuBao pool under each of its plates and keeps
// each surge plate's reason:
//   {"选股宝涨停": {plate: [record, ...], ...}, "选股宝题材": {plate: {"tcmc": plate, "szly": reason}}}
// The broken-limit table files every stock of the broken pool under each of its related plates:
//   {"选股宝炸扳": {plate: [record, ...], ...}}
// A record (ThemeStockRecord) holds the pool entry's fields as texts: gpdm (symbol), gpmc (name), zt
// (consecutive limit-up days), sczt and zhzt (first and last limit-up, Unix seconds), gj (price), zf
// (change, a fraction), fdb (sealing ratio), hsl (turnover ratio), ltsz (market value, yuan), kb (times
// broken), ztyy (reason) and, in the limit-up table only, ztly (its plates, "|" after each).
//
// Plate names from the web are literal member names (JsonPath): a name holding "'", "]" or "." files
// and finds its stocks like any other.
#include <string>
#include <string_view>
#include <vector>

#include "common/list_rows.h"
#include "common/xuangubao_requests.h"

using TextList = std::vector<std::string>;

// "ST股", "公告" and "其他" are no themes: they get no button and file no stock.
bool IsIgnoredThemeName(std::string_view name);

// ztly: every related plate but the ignored ones, each followed by "|", the last plate first. Only the
// first 100 plates are read; a plate without its name, or named again, is left out.
std::string ThemePlatesText(const std::vector<std::string>& relatedPlates);

// The record of a pool stock as a JSON object text (with ztly when `plates` is given).
std::string ThemeStockRecordJson(const XuanGuBaoPoolStock& stock, const std::string* plates);

struct HotThemes {
    std::string table;    // LimitUpThemeTable
    TextList buttons;     // ThemeButtonList: name + "[" + limit-up count + "]" per kept surge plate
    TextList captions;    // the captions of toolbar buttons 5, 6, ... in writing order; empty: none
    bool failed = false;  // an answer did not come: no button and no caption (a count would be no count)
};

// The table, the button list and the captions from the surge-plates and limit-up pool answers (UTF-8
// JSON; an answer that does not parse counts as empty). A pool stock listed again is filed once; of the
// surge plates at most 1000 are kept, each name once at its first place, none without a name. An answer
// that does not hold its list (a failed request, an error page) fails the run: it files what the other
// answer holds but gives no button and no caption. Sort mode 1:
// captions in the answer's order, the answer's last plate (when kept) with the empty caption; 2: by limit-up
// count, largest first; any other mode: no captions.
HotThemes BuildHotThemes(std::string_view platesAnswer, std::string_view poolAnswer, int themeSortMode);

// The broken-limit table from the broken pool answer: each stock once, under each of its named related
// plates once; {"选股宝炸扳": {}} when it does not parse.
std::string BuildBrokenLimitThemeTable(std::string_view brokenPoolAnswer);

// The number between the first "[" and the following "]" of a button entry; 0 when there is none.
int ThemeButtonCount(std::string_view entry);
// Sorts the entries by that number: order 1 largest first, any other order smallest first; equal
// counts keep their order.
void SortThemesByLimitUpCount(TextList& entries, int order);

// ---- the theme stock list (列表框EX1) ----------------------------------------------------------------

// Elements of an item.
enum ThemeStockElement {
    kThemeStockName = 0,
    kThemeStockBoards = 1,
    kThemeStockPrice = 2,
    kThemeStockChange = 3,
    kThemeStockSealRatio = 4,
    kThemeStockTurnover = 5,
    kThemeStockValue = 6,
    kThemeStockFirstSeal = 7,
    kThemeStockLastSeal = 8,
    kThemeStockBreaks = 9,
    kThemeStockSymbol = 10,
    kThemeStockReason = 11,
    kThemeStockBrokenMark = 12,
    kThemeStockPlates = 13,
};
inline constexpr int kThemeStockItemHeight = 40;

// The theme's limit-up rows: sort mode 1 by consecutive boards, most first (as numbers); any other
// mode by last limit-up time, earliest first. The reason line only when showReason.
std::vector<ListRow> ThemeLimitUpRows(std::string_view themeTable, std::string_view theme, int stockSortMode,
                                      bool showReason);
// Why the theme is rising (its szly); empty when the theme is not in the table.
std::string ThemeReason(std::string_view themeTable, std::string_view theme);
// The theme's broken-limit rows, in pool order, each marked "炸扳".
std::vector<ListRow> ThemeBrokenRows(std::string_view brokenTable, std::string_view theme);

// ---- formats ---------------------------------------------------------------------------------------------
// A fraction as a percentage: × 100, two decimals in shortest form, "%" (0.1234 -> "12.34%").
std::string FractionPercentText(const std::string& fraction);
