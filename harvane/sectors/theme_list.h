#pragma once
// The theme list of a day (tab 0 of the sector window's plate lists): the strongest KaiPanLa themes of
// the day on 多功能按钮_时间, from the web or, for a past day already seen, from the local cache
// ThemeListCache "数据/板块梳理/题材列表.json".
//
// Everything here is plain code that runs on a worker: the requests, the cache and the rows. The
// window applies the rows and makes the first theme (or the leader page's theme) its current plate.
//
// The cache: {"题材列表":{"yyyy-MM-dd":[{"tcmc":..,"tcdm":..,"tcqd":..,"ztsl":..,"zbk":..,"zf":..,
// "zlje":..}, ...]}}, one line of compact JSON, GBK on disk. A day is added the first time it is
// loaded from the web as a past day and never changed afterwards; today's themes are never stored.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/list_rows.h"

class JsonReader;

// File name under the data folder.
inline constexpr const char* kThemeListCacheFile = "板块梳理/题材列表.json";
inline constexpr const char* kThemeListCacheRoot = "题材列表";
inline constexpr int kThemeListRowHeight = 35;
inline constexpr std::uint32_t kThemeCodeColour = 0xFFD3D3D3u;

// One theme as the cache stores it.
struct ThemeListRecord {
    std::string tcmc;  // name ("/" replaced by "-" for a past day)
    std::string tcdm;  // KaiPanLa plate code
    std::string tcqd;  // strength
    std::string ztsl;  // limit-up count, "" unless counted
    std::string zbk;   // number of sub-plates
    std::string zf;    // change, signed, without "%"
    std::string zlje;  // main net amount in 万 or 亿
    bool operator==(const ThemeListRecord&) const = default;
};

// One item of the ranking answer (elements 0, 1, 2, 6 and 11 of an entry of `list`).
struct ThemeRankingItem {
    std::string code, name, strength, netAmount, change;
};

// ---- requests -------------------------------------------------------------------------------------

// The rows the theme list asks the ranking for (st=).
inline constexpr int kThemeRankingRows = 21;
// The ranking of a day (its first `rows` plates): the live form while the day is being traded
// (IsSectorDayLive: the trading date on the clock's own date), else the history form.
std::string ThemeRankingUrl(std::string_view day, std::string_view tradingDate, int rows = kThemeRankingRows);
// The sub-plates of a theme, by the same rule.
std::string ThemeSubPlateUrl(std::string_view code, std::string_view day, std::string_view tradingDate);
// Items of a ranking answer: of its first `rows` entries (what the request's st= asks for), those with
// a code and a name; an entry without either (missing, null, empty) is no plate, and a code met before
// is no new plate. nullopt when the answer holds no list (ReadListAnswer): it did not come.
std::optional<std::vector<ThemeRankingItem>> ParseThemeRanking(std::string_view answer,
                                                               int rows = kThemeRankingRows);
// The number of sub-plates in a sub-plate answer (its "List", 0 when it is empty); nullopt when the
// answer holds no list (a failed request gives "", which holds none).
std::optional<int> CountSubPlates(std::string_view answer);

// ---- formats and rules ----------------------------------------------------------------------------

// The change as stored: "+" in front unless it holds "-", then "0" appended when that is 4 bytes
// ("1.5" -> "+1.50", "10.25" -> "+10.25", "-0.3" -> "-0.30"); "" for a change that holds no number.
std::string ThemeChangeText(const std::string& change);
// A past day: the whole days from the day to `now` (an OLE date-time) are at least 1.
bool IsPastThemeDay(std::string_view day, double now);
// A theme hidden by [板块强度] 屏蔽ST: its name holds "ST" (upper case) while the option is on.
bool IsHiddenTheme(std::string_view name, bool hideSt);
// The record of a ranking item (ztsl and zbk given; the name taken as it is).
ThemeListRecord MakeThemeRecord(const ThemeRankingItem& item, std::string ztsl, std::string zbk);

// One row of the plate list in tab 0: the six cells with their colours, the plate code shown as the
// name cell's second element, and whether the sub-plate marker is on.
struct ThemeListRow {
    ListRow row;
    std::string code;
    bool hasSubPlates = false;
};
// Column 0 shows `position` (the position in the answer, or the limit-up count). A change without a
// number shows an empty cell.
ThemeListRow BuildThemeListRow(const ThemeListRecord& record, const std::string& position);

// ---- cache -----------------------------------------------------------------------------------------

std::string ThemeListCachePath();
// The cached themes of a day (none when the day or the file is missing, or the file is not JSON), of
// its first kThemeRankingRows records; records without a code or a name, and a code met before, are
// left out.
std::optional<std::vector<ThemeListRecord>> ReadCachedThemeDay(std::string_view day);
std::vector<ThemeListRecord> CachedThemeDay(const JsonReader& cache, std::string_view day);
// Adds a day to the cache under the file's lock, reading it afresh: the root member is made when
// missing; a day already there is left as it is; the records go in their order (none: only the root
// member is ensured). Creates the folder when missing. False when the file is not JSON (it is left
// untouched) or cannot be written.
bool AddThemeDayToCache(std::string_view day, const std::vector<ThemeListRecord>& records);

// ---- the load --------------------------------------------------------------------------------------

struct ThemeListRequest {
    std::string day;             // the caption of 多功能按钮_时间
    std::string tradingDate;     // LatestTradingDate(): the only day asked in the live forms
    double now = 0;              // the clock
    bool hideSt = false;         // [板块强度] 屏蔽ST
    bool countLimitUps = false;  // [板块强度] 涨停数量
};

struct ThemeListResult {
    std::vector<ThemeListRow> rows;
    // Code and name of the first theme (the name as stored for a past day); none when the list is
    // empty or its first theme is hidden.
    std::optional<std::pair<std::string, std::string>> firstTheme;
    bool fromCache = false;
    // The ranking did not come (a failed request, an answer that is not JSON or holds no list): the
    // list is empty for that reason, not because the day has no themes.
    bool failed = false;
};

// Loads the list of the request's day: a past day found in the cache from the file (no ranking or
// sub-plate request; the counts fetched afresh with CountPlateLimitUps when asked), anything else from
// the web (a past day then added to the cache, but only whole: a day with no theme left, or one whose
// sub-plate requests did not all come back, is shown as it came and asked for again next time). A
// cached record without a code or a name is not shown; a cached day without any usable record counts
// as not cached. `onRow` is told each row as it is made. Runs on the
// caller's thread (a worker).
// `onFirstTheme` is told the code and name of the first theme right after its row (not when hidden).
// `stillWanted` is true while the load is still the window's newest (empty: always); it is asked before
// every request after the ranking: a superseded load asks nothing more and stores nothing.
using ThemeRowSink = std::function<void(const ThemeListRow&)>;
using FirstThemeSink = std::function<void(const std::string& code, const std::string& name)>;
ThemeListResult LoadThemeListOfDate(const ThemeListRequest& request, const ThemeRowSink& onRow = {},
                                    const FirstThemeSink& onFirstTheme = {},
                                    const std::function<bool()>& stillWanted = {});
