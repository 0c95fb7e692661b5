#pragma once
// The hundred-day new highs: KaiPanLa's groups of the stocks that reached a new hundred-day high on a
// day, and their cache "数据/百日新高.json" (NewHighsCache), shown on tab 2 of the mining page's grid.
//
//   {"百日数量": {day: {group: [{"gpdm", "gpmc", "lb", "gptc"}, ...], ...}, ...},
//    "百日列表": {day: [{"tcmc": "group[n]"}, ...], ...}}
//
// Stock records are elements 0, 1, 3 and 4 of a row of the group's list, all texts; n is the number of
// the group's stocks in the answer. A day counts as cached when the tcmc of its first group entry is not
// empty; a day asked but not stored (a failed request, or the day still being traded, whose live answer holds
// its first groups only) holds two empty objects and is asked again: the day still being traded with its
// date once it is over. Groups whose name holds "ST" are never stored; two groups of one name
// are one group (one row, one stock array); an empty group has an entry but no array. Group names
// are literal member names. Days are only added; clearing the caches empties the file.
//
// The file goes through the data-file layer: each day is stored under the file's lock as soon as it is
// fetched (the download outside the lock).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/list_rows.h"

class JsonReader;

inline constexpr const char* kNewHighsCacheFile = "百日新高.json";
inline constexpr const char* kNewHighsStocksMember = "百日数量";
inline constexpr const char* kNewHighsGroupsMember = "百日列表";

// The day's new-high groups: live (the newest trading day known, live host) or for the day (history host).
inline constexpr std::string_view kNewHighsLiveQuery =
    "a=GroupStock_W28&st=15&apiv=w29&Type=0_0_0_0_0&c=StockNewHigh&PhoneOSNew=1&DeviceID="
    "7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&Index=0&";
inline constexpr std::string_view kNewHighsHistoryQuery =
    "a=GroupStock_W28&st=50&c=StockNewHigh&PhoneOSNew=1&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&Index="
    "0&"
    "Date=";
inline constexpr std::string_view kNewHighsHistoryQueryTail = "&apiv=w29&Type=0_0_0_0_0&";
std::string NewHighsUrl(bool live, std::string_view day);

// One group of an answer.
struct NewHighsGroup {
    std::string name;                  // GroupName, blanks trimmed
    int count = 0;                     // its stocks (the records)
    std::vector<std::string> records;  // the stock records as compact JSON, in answer order
    std::string Cell() const;          // name + "[" + count + "]"
};
// Bounds far above any real day: the groups of an answer and the stocks of a group (no more than every
// listed stock) read at most.
inline constexpr int kNewHighsMaxGroups = 500;
inline constexpr int kNewHighsMaxStocks = kMostListedStocks;
// The groups of an answer, in answer order, without those named with "ST" or without a name; nullopt
// when the answer holds no group list (ReadListAnswer: the request failed, or an object or nothing
// stands where the list does). A group named like an earlier one is that group
// again (one row, its stocks added to the first); a stock without its code or name, or whose code the
// group holds already, is no new stock.
std::optional<std::vector<NewHighsGroup>> ReadNewHighsGroups(std::string_view answer);

// The day's cells when it is cached (tcmc of its entries, blanks trimmed, at most ten); nullopt else.
std::optional<std::vector<std::string>> CachedNewHighsCells(const JsonReader& cache, std::string_view day);
// The count of `group`'s new-high stocks on each of `days`: 0 on a stored day without the group; none on
// a day the cache does not hold (its request failed, or the day still being traded before 15:31), which
// is no count.
std::vector<std::optional<int>> NewHighCounts(const JsonReader& cache, std::string_view group,
                                              const std::vector<std::string>& days);
// Replaces the day in the cache document by these groups (none: two empty objects, asked again).
void StoreNewHighsDay(JsonReader& cache, std::string_view day, const std::vector<NewHighsGroup>& groups);

// The cache file as the page reads it: with the groups of the day still being traded, which the file does not
// hold, as the current grid load took them (from 15:31 on; none before).
JsonReader ReadNewHighsCache();

// Whether the live day's groups are taken at `now` (a date-time value): from 15:31:00 on.
bool IsNewHighsLiveDayClosed(double now);

// The grid of new highs for a load of `date` (any date text): the feed's last ten days, each from the
// cache or fetched and stored. Only 曲线图_涨停数量 gets the day labels; no carried-over themes;
// selectedThemeCode is emptied (the picked theme keeps its day and plate), currentTradingDate is not changed.
// A day whose answer did not come says "数据获取失败" in its column's first cell where other days show
// groups; a grid without any group says in one line why: "数据获取失败" and the day of `date` when the
// feed or a day's request failed, else "无数据".
void LoadMiningNewHighs(const std::string& date);
