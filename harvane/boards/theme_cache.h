#pragma once
// The theme ranking cache "\数据\题材列表.json": the day-by-day top of KaiPanLa's plate ranking.
//
//   {"开盘啦精选": {"2024-05-10": [{"tcmc": name, "tcdm": code, "tcqd": strength, "zdxz": "真"}, ...],
//                  "2024-05-11": {} }}
//
// A day holds up to ten theme records (the first eleven ranking rows without "ST板块") in ranking
// order; "zdxz" is "假" on a day built from live data of the current trading day, else "真". A day
// counts as complete when its first record says "真"; a day whose rebuild found no row holds {} and
// is fetched again at the next start. Days are only ever removed by clearing the caches.
//
// The file goes through the data-file layer: one lock across each read-modify-write, written through
// a temporary file, and a file that is not JSON is never overwritten.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harvane/boards/cache_days.h"

class JsonReader;

inline constexpr const char* kThemeRankingCacheFile = "题材列表.json";
inline constexpr const char* kThemeRankingMember = "开盘啦精选";

// The day's plate ranking of the theme cache and the ladder: live (21 rows, second device
// identifier) or history (20 rows, Date= the day, no device identifier).
inline constexpr std::string_view kThemeRankingLiveQuery =
    "Order=1&a=RealRankingInfo&st=21&apiv=w29&Type=1&c=ZhiShuRanking&PhoneOSNew=1&DeviceID="
    "3b81d6e2-5a07-4c9f-b2e4-71c05d9a8e63&Index=0&ZSType=7&";
inline constexpr std::string_view kThemeRankingHistoryQuery =
    "Order=1&a=RealRankingInfo&st=20&apiv=w28&Type=1&c=ZhiShuRanking&PhoneOSNew=1&Index=0&ZSType=7&Date=";
std::string ThemeRankingUrl(bool live, std::string_view day);

struct ThemeRecord {
    std::string name;      // tcmc: ranking field 1, blanks trimmed
    std::string code;      // tcdm: field 0 as received
    std::string strength;  // tcqd: field 2, blanks trimmed
};

// The records of a ranking answer: its first `rows` rows (eleven for this cache) without the one
// named "ST板块"; the strength trimmed of blanks when `trimStrength`, else as given. A row without a
// code or a name (missing, null, empty) is no theme and is left out; a code read before is no new theme.
// nullopt when the answer does not parse (the request failed), has no "list" array, or has rows of which not
// one is usable: a failed download. An empty list is a real answer without themes.
inline constexpr int kThemeCacheRankingRows = 11;
std::optional<std::vector<ThemeRecord>> ReadThemeRanking(std::string_view answer,
                                                         int rows = kThemeCacheRankingRows,
                                                         bool trimStrength = true);

// The mark of a day ("真", "假" or "" for a day not built or holding no record). Only a text value
// counts: a mark of any other type reads as "" (not complete).
std::string ThemeDayMark(const JsonReader& cache, std::string_view day);
// Replaces the day in the cache document by these records, each marked `mark`.
void StoreThemeDay(JsonReader& cache, std::string_view day, const std::vector<ThemeRecord>& records,
                   std::string_view mark);

// The KaiPanLa plate code (tcdm) of `theme` among the day's entries of the cache document; "" when the
// day has no entry of that name.
std::string ThemeCodeOnDay(const JsonReader& rankingCache, std::string_view day, std::string_view theme);
// The same, read from the cache file.
std::string RankedThemeCode(std::string_view day, std::string_view theme);

// What one update did.
struct ThemeCacheUpdate {
    std::vector<std::string> built;   // days fetched and stored
    std::vector<std::string> failed;  // days whose ranking failed or had not come (left as they were)
    bool fileUnreadable = false;      // the file is not JSON: nothing was fetched or written
};

// Brings the cache up to date for these days (oldest first): every day not marked "真" is fetched
// (live while it is still being traded: IsCacheDayInProgress) and stored; a day whose ranking request failed,
// or whose dated ranking lists no plate (it has not come yet), is left as it was and fetched again next time.
ThemeCacheUpdate UpdateThemeCacheForDays(const std::vector<std::string>& daysOldestFirst,
                                         const CacheDates& dates);
// The start-up worker: the feed's last ten trading days. Nothing is written when the feed fails.
ThemeCacheUpdate UpdateThemeCache();
// Thread entry (argument ignored).
void UpdateThemeCacheThread(int argument);
