#pragma once
// The popularity services that Harvane, Pennock and Quelline read (no widgets):
//   ThsHotStockList    TongHuaShun's hourly hot-stock list (JSON, UTF-8)
//   QuoteQuery         the quote of one stock (plain GBK text of "~"-separated fields)
//   StockRankingQuery  KaiPanLa's real-time stock ranking: a GET of 60 rows (Pennock) or a POST of 5,000
//                      rows (Quelline); the answer's `list` holds one array of columns per stock
#include <string>
#include <string_view>
#include <vector>

// ---- ThsHotStockList ------------------------------------------------------------------------------------

// GET "/open/api/hot_list/v1/hot_stock/a/hour/data.txt" of the hot-list host, no query.
std::string ThsHotStockListUrl();

// One entry of data.stock_list, every member as text ("" when missing).
struct ThsHotStock {
    std::string code;             // six digits
    std::string name;
    std::string analyseTitle;     // analyse_title: the headline of the analysis
    std::string analyse;          // the analysis text
    std::string popularityTag;    // tag.popularity_tag
    std::string firstConcept;     // tag.concept_tag[0]
    std::string secondConcept;    // tag.concept_tag[1]
};

// The first `count` entries, hottest first; entries the answer does not have (or an answer that does
// not parse) are empty, so there are always `count`.
std::vector<ThsHotStock> ParseThsHotStockList(std::string_view answer, int count);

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
// KaiPanLaRankingDeviceId + "&Isst=0&index=0&apiv=w29&Type=1&FilterMotherboard=0&Filter=0&Ratio=6&FilterTIB=0&FilterGem=0&".
std::string StockRankingPostBody();
// The answers of the two forms through HttpRequest (default headers; "" on failure).
std::string FetchStockRankingGet();
std::string FetchStockRankingPost();

// Columns of a ranking row.
enum StockRankingColumn {
    kRankCode = 0,          // six digits
    kRankName = 1,
    kRankLabel = 2,         // a short label text
    kRankMargin = 3,        // "1" when the stock may be bought on margin
    kRankPlates = 4,        // plate names joined by "、"
    kRankPrice = 5,
    kRankChange = 6,        // percent
    kRankTurnover = 7,      // turnover amount, yuan
    kRankTurnoverRate = 8,
    kRankNetAmount = 13,    // net amount, yuan, "-" when negative
    kRankLimitUpState = 23, // limit-up status text, empty when the stock is not at its limit
    kRankCirculatingValue = 38,  // yuan
    kRankShortText = 39,
};

// The rows of `list`, in answer order, each its columns as texts (numbers in shortest form); none when
// the answer does not parse.
using StockRankingRow = std::vector<std::string>;
std::vector<StockRankingRow> ParseStockRanking(std::string_view answer);
// Column `column` of a row; "" past its end.
std::string RankingColumn(const StockRankingRow& row, int column);
