#pragma once
// The limit-up caches of the last trading days.
//
// "\数据\选股宝涨停.json" (XuanGuBaoLimitUpCache):
//   {"选股宝":     {day: {theme: [stock record, ...], ..., "zdxz": "真"|"假"}, ...},
//    "选股宝题材": {day: [{"tcmc": "theme[count]"}, ...] or {}, ...}}
// "\数据\市场梯队.json" (MarketLadderCache):
//   {"市场梯队": {day: [stock record, ...] or {}, ...}}
// Stock record: {"gpdm": symbol, "gpmc": name, "zt": boards, "sczt": first, "zhzt": last,
//                "gptc": board-list field 11, "ltsz": board-list field 15}, all texts.
//
// A day is built from three answers: the XuanGuBao limit-up pool, the day's XuanGuBao surge themes and
// KaiPanLa's board list. A stock is filed under each of its related plates except "ST股", "公告" and
// "其他"; the ladder holds the stocks of two or more boards whose name has no "ST". The theme list
// counts each surge theme's stocks, highest first (equal counts in answer order), without count 0.
// A stock listed again in the pool, a plate named twice by a stock and a theme listed again are no new
// entries.
//
// Both files go through the data-file layer (one lock across each read-modify-write, temporary file
// and rename, a file that is not JSON is never overwritten), so several writers each keep their days.
// A day whose pool came is stored from it: its stocks under their own plates and its ladder, with the
// theme list of its own surge answer, or with none when that answer failed or named none of the filed
// stocks' themes (a list stored before for the day leaves with the stocks it counted). Such a day is not
// marked complete, nor is one whose board list failed or listed no row for the pool's stocks: the next
// start fetches it again. A day whose pool request failed is not built: it keeps what it held and is not
// marked complete. A live pool that answered with no stocks is a real, empty day. A day a file holds
// complete is replaced by a complete build, or by the live build of the day still being traded; a dated
// build that is not complete leaves its stocks, theme list and ladder as they are (a slower load whose
// themes or board list did not come never takes them).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "harvane/boards/cache_days.h"

class JsonReader;
struct XuanGuBaoPoolStock;

inline constexpr const char* kLimitUpCacheFile = "选股宝涨停.json";
inline constexpr const char* kMarketLadderCacheFile = "市场梯队.json";
inline constexpr const char* kLimitUpCacheMember = "选股宝";
inline constexpr const char* kLimitUpThemesMember = "选股宝题材";
inline constexpr const char* kMarketLadderMember = "市场梯队";

// KaiPanLa's board list of the day's limit-up stocks: live, or history with Day= the day. The start-up
// cache asks the history list for 150 rows, the themes page for 30.
inline constexpr std::string_view kBoardListLiveQuery =
    "Order=1&a=DaBanList&st=60&c=HomeDingPan&PidType=1&Type=6&";
inline constexpr std::string_view kBoardListHistoryQuery =
    "Order=1&a=HisDaBanList&st=150&c=HisHomeDingPan&PidType=1&Type=6&Day=";
inline constexpr std::string_view kThemesPageBoardListHistoryQuery =
    "Order=1&a=HisDaBanList&st=30&c=HisHomeDingPan&PidType=1&Type=6&Day=";
std::string BoardListUrl(bool live, std::string_view day,
                         std::string_view historyQuery = kBoardListHistoryQuery);

// The three answers of a day, "" for a failed request.
struct LimitUpDayAnswers {
    std::string pool;     // XuanGuBao pool (UTF-8 JSON)
    std::string surge;    // XuanGuBao surge themes
    std::string board;    // KaiPanLa board list
    int boardRows = 150;  // the rows the board-list request asked for (its st=): read no further
};
// Sends the three requests of a day: live while the day is still being traded (IsCacheDayInProgress),
// else dated (the board list with `historyQuery` followed by the day and "&").
LimitUpDayAnswers FetchLimitUpDay(std::string_view day, const CacheDates& dates,
                                  std::string_view historyQuery = kBoardListHistoryQuery);

// One built day, ready to be stored.
struct LimitUpDay {
    bool poolOk = false;     // the pool answer parsed: the day can be stored
    bool surgeOk = false;    // the surge answer parsed and named the themes of the filed stocks (if any)
    bool boardOk = false;    // the board list parsed, with rows when the pool lists stocks
    bool poolEmpty = false;  // the pool parsed and lists no stock
    // Theme name -> the JSON texts of its stock records, themes in order of first use.
    std::vector<std::pair<std::string, std::vector<std::string>>> themes;
    std::vector<std::string> ladder;      // stock records of the ladder, pool order
    std::vector<std::string> themeCells;  // "theme[count]", highest count first, count 0 left out
};
// Builds a day from its answers.
LimitUpDay ComposeLimitUpDay(const LimitUpDayAnswers& answers);

// The stock record of a pool stock with the board-list fields gptc and ltsz, as compact JSON.
std::string LimitUpStockRecord(const XuanGuBaoPoolStock& stock, std::string_view gptc, std::string_view ltsz);
// Whether a related plate files a stock ("ST股", "公告" and "其他" never do).
bool IsStoredTheme(std::string_view plate);

// The day's mark in the limit-up cache ("真", "假", or "" when not built). Only a text value counts:
// a mark of any other type reads as "" (not complete, built again). A day marked "真" that files stocks
// under themes but lists no theme reads "假": its themes did not come, it is asked again.
std::string LimitUpDayMark(const JsonReader& cache, std::string_view day);
// The day's theme list as the limit-up cache holds it ("theme[count]" texts), at most `most` entries; none
// when the cache lacks the day.
std::vector<std::string> StoredThemeCells(const JsonReader& cache, std::string_view day,
                                          std::size_t most = static_cast<std::size_t>(-1));
// Replaces the day (stocks, theme list, mark) in the limit-up cache document.
void StoreLimitUpDay(JsonReader& cache, std::string_view day, const LimitUpDay& built, std::string_view mark);
// Replaces the day in the ladder document.
void StoreLadderDay(JsonReader& ladder, std::string_view day, const LimitUpDay& built);

// What a day build did.
struct LimitUpDayResult {
    bool built = false;     // the pool answered: the day was stored
    bool complete = false;  // stored as "真"
    bool ladderWritten = false;
    bool poolOk = false;                  // the pool answered (the day could be built)
    bool surgeOk = false;                 // the surge themes answered too (the theme list came)
    std::vector<std::string> themeCells;  // the day's theme list, for a grid column (also when the
                                          // limit-up file refused the write)
};

// How a writer builds a day. The start-up cache asks for 150 history rows of the board list and leaves
// the ladder file alone on the live day (its ladder is still moving); the themes page asks for 30 and
// writes the ladder of every day it builds.
struct LimitUpDayBuild {
    std::string_view historyBoardQuery = kBoardListHistoryQuery;
    bool ladderOnLiveDay = false;
};
inline constexpr LimitUpDayBuild kThemesPageDayBuild{kThemesPageBoardListHistoryQuery, true};

// Rebuilds one day into the caller's cache document (which the caller writes back) and into the ladder
// file (written here, except for a day still being traded). A failed pool request changes nothing, nor
// does an empty pool of a day no longer being traded (its rows have not come yet). A surge answer that
// failed or named none of the filed stocks' themes leaves the day without a theme list. The day is marked
// "假" while it is still being traded, and also when its themes or its board list did not come (it is
// fetched again next time); otherwise "真". A day the document holds "真" is kept from a dated build that
// is not (see UpdateLimitUpDay). `column` and `noGridFlag` are kept for the leader-mining page,
// which writes the returned theme cells into its grid column itself (workers never touch widgets).
LimitUpDayResult BuildMarketLadderCache(std::string_view day, JsonReader& cache, int column, int noGridFlag,
                                        const CacheDates& dates);
LimitUpDayResult BuildMarketLadderCache(std::string_view day, JsonReader& cache, int column, int noGridFlag);

// Fetches one day and stores it in both files, each under its own lock (for writers that hold no
// cache document: the start-up worker, the leader-mining and themes pages). `stillWanted`, when given,
// is asked under each file's lock: false stores nothing more (a load that a newer one has overtaken
// never writes over it); the result then says not built. `how` tells the board list's history rows and
// whether the live day's ladder is written. A day the file holds "真" (LimitUpDayMark) when a dated build
// that is not "真" comes to be stored stays as it is, its ladder too, and is handed back as stored and
// complete with the theme list the file holds. The day still being traded is a snapshot: its live build
// replaces it whatever its mark.
LimitUpDayResult UpdateLimitUpDay(std::string_view day, const CacheDates& dates,
                                  const std::function<bool()>& stillWanted = {},
                                  const LimitUpDayBuild& how = {});

struct LimitUpCacheUpdate {
    std::vector<std::string> built;   // days stored
    std::vector<std::string> failed;  // days whose pool failed or had not come (left as they were)
    bool fileUnreadable = false;      // the limit-up file is not JSON: nothing was written
};
// Brings both files up to date for these days (oldest first): every day not marked "真" is rebuilt.
LimitUpCacheUpdate UpdateLimitUpCacheForDays(const std::vector<std::string>& daysOldestFirst,
                                             const CacheDates& dates);
// The start-up worker: the feed's last ten trading days; nothing is written when the feed fails.
LimitUpCacheUpdate UpdateLimitUpCache();
// Thread entry (argument ignored).
void UpdateLimitUpCacheThread(int argument);
