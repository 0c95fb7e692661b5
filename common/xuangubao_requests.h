#pragma once
// The two XuanGuBao requests: the limit-up pool of a day and the day's surge themes.
//
// Both are GETs of the URL alone over HTTPS on the XuanGuBao API host; both answers are UTF-8 JSON.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/list_rows.h"

// "https://<host>/api/pool/detail?pool_name=limit_up": the service's current pool, whatever day the
// caller has in mind.
std::string XuanGuBaoLimitUpPoolUrl();
// "https://<host>/api/pool/detail?pool_name=limit_up&date=" + day ("yyyy-MM-dd").
std::string XuanGuBaoLimitUpPoolUrl(std::string_view day);
// "https://<host>/api/pool/detail?pool_name=limit_up_broken": stocks whose limit-up broke today.
std::string XuanGuBaoBrokenPoolUrl();

// "https://<host>/api/surge_stock/plates?date=" + XuanGuBaoDayKey(day).
std::string XuanGuBaoSurgePlatesUrl(std::string_view day);

// The surge-themes key of a day ("yyyy-MM-dd", or "yyyyMMdd"): that day's 00:00 as ten-digit Unix
// seconds counted from "1970-01-01 08:00:00", so one calendar day maps to one key whatever the
// machine's time zone ("2024-05-10" gives "1715270400"). Empty for a text that is not a day.
std::string XuanGuBaoDayKey(std::string_view day);

// The stock code of a symbol: the text before its first "." ("603978.SS" gives "603978"); a symbol
// without "." is the code itself.
std::string StockCodeOfSymbol(std::string_view symbol);

// The related plates read of one pool stock: the request names no count of them, and a stock is filed
// under a handful of plates; entries after the first kXuanGuBaoRelatedPlatesRead are not read.
inline constexpr int kXuanGuBaoRelatedPlatesRead = 100;

// One stock of a pool answer, every member as the answer's text ("" when missing or null).
struct XuanGuBaoPoolStock {
    std::string symbol;                      // code with a market suffix: "603978.SS" (see StockCodeOfSymbol)
    std::string name;                        // stock_chi_name
    std::string firstLimitUp;                // first_limit_up, Unix seconds as text
    std::string lastLimitUp;                 // last_limit_up
    std::string limitUpDays;                 // limit_up_days, consecutive limit-up days ("1": first board)
    std::string breakLimitUpTimes;           // break_limit_up_times
    std::string stockReason;                 // surge_reason.stock_reason
    std::vector<std::string> relatedPlates;  // surge_reason.related_plates[k].plate_name, k below the bound
    std::string price;
    std::string changePercent;       // change_percent
    std::string buyLockVolumeRatio;  // buy_lock_volume_ratio
    std::string turnoverRatio;       // turnover_ratio
    std::string totalCapital;        // total_capital
};

// The stocks of a pool answer (UTF-8 JSON), in answer order; none when it does not parse. A stock
// without its symbol (missing, null, empty) is left out, a symbol already read is no new stock (its
// first row holds), and no more than kXuanGuBaoPoolMaxStocks rows are read (a pool never holds more
// than every listed stock). Callers that show a stock leave out one without its name.
inline constexpr int kXuanGuBaoPoolMaxStocks = kMostListedStocks;
std::vector<XuanGuBaoPoolStock> ParseXuanGuBaoPool(std::string_view answer);

// One surge theme: its name and the reason (description; missing on "公告" and "其他").
struct XuanGuBaoSurgePlate {
    std::string name;
    std::string description;
};

// The themes of a surge-plates answer (data.items), in answer order; none when it does not parse. The
// request names no count: at most kXuanGuBaoSurgeMaxPlates are read (far above the themes of any day);
// a theme without a name, or named like an earlier one, is no new theme.
inline constexpr int kXuanGuBaoSurgeMaxPlates = 1000;
std::vector<XuanGuBaoSurgePlate> ParseXuanGuBaoSurgePlates(std::string_view answer);

// Member paths, with 0-based indexes i and k, for code that reads an answer with its own JsonReader:
//   pool:   data[i]['symbol'] (code "." market), ['stock_chi_name'], ['first_limit_up'],
//           ['last_limit_up'] (Unix timestamps as text), ['limit_up_days'], ['break_limit_up_times'],
//           ['surge_reason']['stock_reason'], ['surge_reason']['related_plates'][k]['plate_name'],
//           ['price'], ['change_percent'], ['buy_lock_volume_ratio'], ['turnover_ratio'],
//           ['total_capital']
//   themes: data.items[i].name, data.items[i].description
