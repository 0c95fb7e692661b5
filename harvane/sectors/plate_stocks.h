#pragma once
// The stock list of a plate for one day (超级列表框_涨停), as plain code: the KaiPanLa stock ranking of
// the plate, the last limit-up times from the TongHuaShun limit-up pool, each stock's industry from the
// TongHuaShun company data (kept per plate in PlateStocksCache), and the rows built from them.
//
// PlateStocksCache: "数据/开盘啦数据/板块/" + plate name + ".txt", one CRLF-ended line per stock:
// code "@" level-2 industry "-" level-3 industry "|" business names each followed by "、". GBK on
// disk; lines are only appended.
#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/list_rows.h"

// ---- one stock of the ranking -------------------------------------------------------------------------

struct PlateStock {
    std::string code, name, hotPlates, price, change, amount, turnoverRate, circulatingValue, boardText,
        boardState, sealAmount, tag, netFlow, openChange;
};
// The stocks of a PlateStockListQuery answer, at most `rows` (what its st= asks for); a stock without
// a code or a name is left out. nullopt when it holds no list (ReadListAnswer): it did not come.
std::optional<std::vector<PlateStock>> ParsePlateStocks(std::string_view answer, int rows = INT_MAX);
// The rows a stock count setting asks for (st=): the setting as a whole number, the default count
// when it is none above 0.
int PlateStockRows(std::string_view countSetting);

// View modes: "1" all, "2" 20 % stocks (codes "3…" or "68…"), "3" 10 % stocks ("00…" or "60…"),
// "4" sealed at limit-up (IsSealedAtLimitUp); any other value admits none.
bool ViewModeAdmits(std::string_view viewMode, const PlateStock& stock);

// ---- texts -----------------------------------------------------------------------------------------------

// The change as shown: 2 characters or 3 without "." get ".00", 4 with "." third get "0"
// ("10" -> "10.00", "245" -> "245.00", "10.5" -> "10.50", "9.98" and "-5.1" unchanged); "" for a
// change that holds no number.
std::string NormalisedChange(const std::string& change);
// The number in the text exceeds `bound` by more than 1e-7.
bool ExceedsBound(const std::string& text, double bound);
// The first CRLF-separated line of the text that contains `part` (without its CRLF); "" when none.
std::string GetLineContaining(std::string_view text, std::string_view part);
// The industry stored for a code in a cache text: the part after the last "@" of its line; "" when none.
std::string CachedIndustry(std::string_view cacheText, std::string_view code);

// ---- rows ------------------------------------------------------------------------------------------------

// An item element of a cell.
struct CellElement {
    int column = 0;
    int element = 0;
    std::string text;
    std::uint32_t colour = 0;
    bool operator==(const CellElement&) const = default;
};
struct StockListRow {
    ListRow row;
    std::vector<CellElement> elements;
};

inline constexpr std::uint32_t kStockFallColour = 0xFF80E000u;

struct StockRowLook {
    bool showIndustry = false;                   // [板块强度] 股票行业
    std::uint32_t industryColour = 0xFF00FF00u;  // [板块强度] 行业颜色
    std::uint32_t chiNextColour = 0;             // [基础设置] 创业板颜色
    std::uint32_t starColour = 0;                // [基础设置] 科创板颜色
};

// The row of a stock: `index` is its 0-based row index, `industry` the "industry|businesses" text,
// `limitUpTime` the last limit-up time ("hh:mm:ss", shown only for a sealed stock).
StockListRow BuildPlateStockRow(const PlateStock& stock, int index, const std::string& industry,
                                const std::string& limitUpTime, const StockRowLook& look);

// ---- requests ----------------------------------------------------------------------------------------

// The TongHuaShun limit-up pool of a day ("yyyy-MM-dd"), its first kSectorLimitUpPoolRows entries.
inline constexpr int kSectorLimitUpPoolRows = 100;
std::string ThsSectorLimitUpPoolUrl(std::string_view day);
// Code -> last limit-up time "hh:mm:ss" of every pool entry up to kSectorLimitUpPoolRows (first entry
// of a code wins; an entry without a code is none); empty when the answer does not parse.
std::map<std::string, std::string> ReadLastLimitUpTimes(std::string_view poolAnswer);

// The company-data requests of the industry text.
std::string CompanyBaseInfoUrl(std::string_view code);
std::string CompanyBusinessListUrl(std::string_view code);
// hy2 "-" hy3 "|" then each business name + "、" (of the business list's first kCompanyDataRows entries,
// a name once, a blank name none); nullopt when either request fails or does not parse (a failure is
// not an answer and is not cached).
std::optional<std::string> FetchCompanyIndustry(std::string_view code);
std::string CompanyIndustryText(std::string_view baseInfoAnswer, std::string_view businessListAnswer);

// ---- cache -----------------------------------------------------------------------------------------------

// The cache file of a plate; "" when the name gives no safe file name (then nothing is read or written).
std::string PlateStocksCachePath(std::string_view plateName);
// Adds the lines ("code@industry") whose code the file does not hold yet, under the file's lock.
bool AppendPlateStocksCache(std::string_view plateName, const std::vector<std::string>& lines);

// ---- the load ------------------------------------------------------------------------------------------

struct PlateStocksRequest {
    std::string plateCode, plateName, day, order = "1", viewMode = "1", type = "6";
    std::string tradingDate;  // LatestTradingDate(): the only day asked in the live forms
};

// What a load reports, in this order, as it goes (every sink optional).
struct PlateStocksSink {
    std::function<void(const std::string& status)> status;  // "正在载入股票...", then "正在载入：" + name
    std::function<void(const std::string& code, const std::string& name)> firstStock;
    std::function<void(const StockListRow& row)> row;
    std::function<void()> failed;  // the ranking's request failed: no stocks to show
};

// Loads the stocks of the request's plate and day: settings, the plate's cache, the pool, the ranking,
// then the stocks in answer order; the company lookups only for codes the cache does not hold. At the
// end the new cache lines are added to the file. Returns the rows shown. Worker thread.
std::vector<StockListRow> LoadPlateStocks(const PlateStocksRequest& request,
                                          const PlateStocksSink& sink = {});
