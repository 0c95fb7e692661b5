#pragma once
// The popularity services that Harvane, Pennock and Quelline read (no widgets):
//   ThsHotStockList    TongHuaShun's hourly hot-stock list (JSON, UTF-8)
//   QuoteQuery         the quote of one stock (plain GBK text of "~"-separated fields)
//   StockRankingQuery  KaiPanLa's real-time stock ranking: a GET of 60 rows (Pennock) or a POST of 5,000
//                      rows (Quelline); the answer's `list` holds one array of columns per stock
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/list_rows.h"

// ---- ThsHotStockList ------------------------------------------------------------------------------------

// GET "/open/api/hot_list/v1/hot_stock/a/hour/data.txt" of the hot-list host, no query.
std::string ThsHotStockListUrl();

// One entry of data.stock_list, every member as text ("" when missing).
struct ThsHotStock {
    std::string code;  // six digits
    std::string name;
    std::string analyseTitle;   // analyse_title: the headline of the analysis
    std::string analyse;        // the analysis text
    std::string popularityTag;  // tag.popularity_tag
    std::string firstConcept;   // tag.concept_tag[0]
    std::string secondConcept;  // tag.concept_tag[1]
};

// The first `count` entries, hottest first; entries the answer does not have (or an answer that does
// not parse) are empty, so there are always `count`. An entry without its code or name, or repeating the
// code of an earlier entry, is empty too: a stock holds one place, and its quote is asked once.
std::vector<ThsHotStock> ParseThsHotStockList(std::string_view answer, int count);
// The stocks of the first `count` places, hottest first, each with its ranking position (1 on): the empty
// places (no stock, or a stock listed before) are left out, so the hot-list views list stocks only.
std::vector<std::pair<int, ThsHotStock>> ThsHotStockItems(std::string_view answer, int count);

// The items of the hot-list views (列表框_热股 of Harvane's popularity window and of Pennock's strip):
// 80 pixels high, elements at these rectangles.
enum HotStockElement {
    kHotPosition = 0,       // 1 to 20, white
    kHotName = 1,           // white
    kHotPopularity = 2,     // popularity tag, magenta
    kHotFirstConcept = 3,   // cyan
    kHotSecondConcept = 4,  // cyan
    kHotAnalysis = 5,       // headline followed by the analysis, light grey
    kHotChange = 6,         // the quote's change
    kHotCode = 7,           // white
};
inline constexpr int kHotStockItemHeight = 80;
inline const std::vector<ListElement> kHotStockElements = {
    {kHotPosition, 10, 5, 20, 20, 12},        {kHotName, 40, 5, 70, 20, 15},
    {kHotPopularity, 40, 25, 60, 18, 12},     {kHotFirstConcept, 90, 25, 60, 18, 12},
    {kHotSecondConcept, 150, 25, 60, 18, 12}, {kHotAnalysis, 40, 43, 300, 35, 12},
    {kHotChange, 260, 5, 60, 18, 15},         {kHotCode, 110, 7, 60, 18, 12},
};

// The item of a hot-list entry at `position` (1-based), its change left empty. The concept elements are
// the first tag and the second tag; with splitConcepts the two tags joined by "|" are cut at their first
// and last "|" instead (the popularity window's reading, the same unless a tag holds a "|").
ListRow ThsHotStockRow(const ThsHotStock& stock, int position, bool splitConcepts = false);
// The change element: "+" + change + "%" in red for a change without "-", change + "%" in `fallArgb`
// otherwise; an empty cell for an empty change.
ListCell QuoteChangeCell(const std::string& change, std::uint32_t fallArgb);

// ---- QuoteQuery ----------------------------------------------------------------------------------------

// "sz" for codes beginning "0" or "3", "sh" for every other code (the empty one included).
std::string QuoteMarketPrefix(std::string_view code);
// GET "/q=s_" + prefix + code of the quote host (plain http).
std::string QuoteQueryUrl(std::string_view code);
// The change in percent of a quote answer (UTF-8): the fifth text between successive "~" after the
// answer's last "="; "" when there are fewer than five.
std::string QuoteChangeText(std::string_view answer);
// Asks the quote service for one stock and gives its change ("" when it fails). The answer arrives in
// GBK and is read as UTF-8.
std::string FetchQuoteChange(std::string_view code);

// ---- StockRankingQuery -----------------------------------------------------------------------------------

// The GET form on the KaiPanLa live host, path and query exactly:
// "/w1/api/index.php?Order=1&Order=1&a=RealRankingInfo_W8&st=60&c=NewStockRanking&RStart=0925&index=0&Date=&REnd=1500&apiv=w32&Type=6&".
std::string StockRankingGetUrl();
// The POST form: "/w1/api/index.php" on the live host with StockRankingPostBody() as its form.
std::string StockRankingPostUrl();
// "Order=1&a=RealRankingInfo_W8&st=5000&c=NewStockRanking&PhoneOSNew=1&DeviceID=" + the setting
// KaiPanLaRankingDeviceId +
// "&Isst=0&index=0&apiv=w29&Type=1&FilterMotherboard=0&Filter=0&Ratio=6&FilterTIB=0&FilterGem=0&".
std::string StockRankingPostBody();
// The answers of the two forms through HttpRequest (default headers; "" on failure).
std::string FetchStockRankingGet();
std::string FetchStockRankingPost();

// Columns of a ranking row.
enum StockRankingColumn {
    kRankCode = 0,  // six digits
    kRankName = 1,
    kRankLabel = 2,   // a short label text
    kRankMargin = 3,  // "1" when the stock may be bought on margin
    kRankPlates = 4,  // plate names joined by "、"
    kRankPrice = 5,
    kRankChange = 6,    // percent
    kRankTurnover = 7,  // turnover amount, yuan
    kRankTurnoverRate = 8,
    kRankNetAmount = 13,         // net amount, yuan, "-" when negative
    kRankLimitUpState = 23,      // limit-up status text, empty when the stock is not at its limit
    kRankCirculatingValue = 38,  // yuan
    kRankShortText = 39,
};

// The rows each form asks for (st=); no answer is read past the larger, whatever rows a caller asks for.
inline constexpr int kStockRankingGetRows = 60;
inline constexpr int kStockRankingPostRows = 5000;
// The columns read of a row, far above the forty the service sends.
inline constexpr int kStockRankingMaxColumns = 200;

// The rows of `list`, in answer order, each its columns as texts (numbers in shortest form); none when
// the answer does not parse. A row without its code or name, or repeating the code of an earlier row, is
// no row.
using StockRankingRow = std::vector<std::string>;
std::vector<StockRankingRow> ParseStockRanking(std::string_view answer);
// The same from an answer a reader has parsed already; with maxRows >= 0 only the first maxRows
// members of `list` are read.
class JsonReader;
std::vector<StockRankingRow> StockRankingRows(const JsonReader& parsed, int maxRows = -1);
// Column `column` of a row; "" past its end.
std::string RankingColumn(const StockRankingRow& row, int column);
