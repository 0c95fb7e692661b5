#pragma once
// The theme limit-up cache "数据/题材涨停.json" and the theme-day builder of the KaiPanLa source.
//
// For every trading day and every theme (a KaiPanLa plate) the cache keeps the theme's limit-up
// stocks, its broken-board stocks and its stocks that fell back by 8 percent or more:
//
//   {day: {theme:      [limit-up record, ...],
//          "炸扳股票": {theme: [broken-board record, ...], ...},
//          "大幅回撤": {theme: [pullback record, ...], ...},
//          "集合竞价": {theme: [auction record, ...], ...}},     (written by the theme auction list)
//    ...}
//   limit-up record:     {"gpdm", "gpmc", "lb", "gptc", "gpdw", "xfhy", "ztsj"}
//   broken-board record: {"gpdm", "gpmc", "lb", "gptc"}
//   pullback record:     {"gpdm", "gpmc", "lb" (the change, with its "-"), "gptc"}
//   auction record:      {"gpdm", "gpmc", "lb", "hsz", "zf", "jjje", "ltsz"}
// Every value is a text; days are "yyyy-MM-dd"; a theme key is the theme's name without leading and
// trailing blanks, used as a literal member name. Days are added and never removed.
//
// A theme day is built from two answers: KaiPanLa's stock list of the theme's plate and the XuanGuBao
// limit-up pool of the day (for the limit-up time and the consecutive-board count). It is always
// rebuilt whole: the build deletes the theme's members of the day and appends what it finds. A day still
// being traded (the newest trading day known, on its own date) is never stored.
//
// The routines work on data only: they send their requests on the caller's thread, change the caller's
// cache document in memory and return what the window shows (ladder texts, board counts, pullback
// rows). Writing the file is a separate step (StoreThemeDayChanges) that merges each built theme day
// into the file as it is at that moment, under the file's lock, so two writers of different themes
// or days both keep their records.
//
// A failed download is not a day: when a request fails or its answer is not JSON holding its list,
// nothing of the theme day is deleted and the result says `failed`, so the caller neither shows the
// day as cached nor stores it. A real answer with an empty list rebuilds the day (as a day without
// stocks).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/list_rows.h"
#include "harvane/state/globals.h"  // TextRecord, NumberList

class JsonReader;

inline constexpr const char* kThemeLimitUpCacheFile = "题材涨停.json";
inline constexpr const char* kBrokenBoardMember = "炸扳股票";
inline constexpr const char* kPullbackMember = "大幅回撤";
inline constexpr const char* kThemeAuctionMember = "集合竞价";

// The member name of a theme: the name without leading and trailing blanks.
std::string ThemeCacheKey(std::string_view theme);

// ---- requests ----------------------------------------------------------------------------------------

// KaiPanLa's stock lists of a plate, live (the day still being traded) or for `day` on the history
// host. The plate code goes in as it is: callers pass only codes of letters and digits.
std::string ThemeLimitUpListUrl(std::string_view plateCode, std::string_view day, bool live);
std::string ThemePullbackListUrl(std::string_view plateCode, std::string_view day, bool live);
// The rows each list asks for (st=): an answer is read no further.
inline constexpr int kThemeLimitUpListRows = 100;
inline constexpr int kThemePullbackListRows = 60;

// ---- records and ladder texts ------------------------------------------------------------------------

// One limit-up stock of a theme day (the limit-up record).
struct ThemeLimitUpRecord {
    std::string gpdm;  // six-digit code
    std::string gpmc;  // name
    std::string lb;    // consecutive limit-up days
    std::string gptc;  // the stock's themes, items separated by "、"
    std::string gpdw;  // position mark in the theme ("龙三"), may be empty
    std::string xfhy;  // a short tag, may be empty
    std::string ztsj;  // last limit-up time, Unix seconds as text; empty when unknown
    bool operator==(const ThemeLimitUpRecord&) const = default;
};

// The record as compact JSON, members in the layout's order.
std::string ThemeLimitUpRecordJson(const ThemeLimitUpRecord& record);

// The order number of a position mark: 99 for an empty mark, else the board-count numeral left when
// every "龙" is removed ("龙三" gives 3).
int ThemeLadderOrder(std::string_view gpdw);

// The ladder text of a limit-up stock, in the KaiPanLa layout of the theme limit-up list:
//   order "*" gpdw "#" gpdm "$" lb "|" gpmc "%" gptc "@" xfhy "^" ztsj
// The separators "*#$|%@^" are removed from every field text, so the text always splits back into
// the same fields.
std::string ThemeLadderText(const ThemeLimitUpRecord& record);

// The integer value of a board-count text ("6" gives 6; empty or not a number gives 0).
std::int64_t BoardCountValue(std::string_view lb);

// The ladder groups of a theme day: members 0-3 hold the stocks whose lb is exactly "1", "2", "3" or
// "4", member 4 those whose lb is above 4, member 5 every stock.
using ThemeLadderGroups = TextRecord<6>;
// Appends the text to the member that lb selects (if any) and to member 5.
void FileThemeLadderText(ThemeLadderGroups& groups, const std::string& text, std::string_view lb);
// Sorts member 5 and then members 0 to 4 in natural order, so stocks come out by order number and the
// ones without a position mark ("99") last.
void SortThemeLadderGroups(ThemeLadderGroups& groups);
// The sorted groups of these records (the limit-up records of one theme day).
ThemeLadderGroups ThemeLadderGroupsOf(const std::vector<ThemeLimitUpRecord>& records);

// ---- reading the cache --------------------------------------------------------------------------------

// The limit-up records of a theme day, in their stored order.
std::vector<ThemeLimitUpRecord> ReadThemeLimitUpRecords(const JsonReader& cache, std::string_view day,
                                                        std::string_view theme);
// Whether the theme day is cached: its limit-up member holds at least one record.
bool IsThemeDayCached(const JsonReader& cache, std::string_view day, std::string_view theme);
// The number of records under ['<day>'][member]['<theme>'] (member: kBrokenBoardMember, kPullbackMember
// or kThemeAuctionMember); 0 when missing.
int ThemeDayRecordCount(const JsonReader& cache, std::string_view day, const char* member,
                        std::string_view theme);

// One pullback stock as read back from the cache.
struct ThemePullbackRecord {
    std::string gpdm, gpmc, lb, gptc;
    bool operator==(const ThemePullbackRecord&) const = default;
};
std::vector<ThemePullbackRecord> ReadThemePullbackRecords(const JsonReader& cache, std::string_view day,
                                                          std::string_view theme);

// ---- changes to the cache -----------------------------------------------------------------------------

// What one build does to one theme day of the cache.
struct ThemeDayChange {
    enum class Kind {
        kNone,      // nothing (a failed build)
        kLimitUp,   // replaces the limit-up and the broken-board records
        kPullback,  // replaces the pullback records
    };
    Kind kind = Kind::kNone;
    std::string day;
    std::string theme;                 // the cache key
    std::vector<std::string> records;  // limit-up or pullback records, JSON texts
    std::vector<std::string> broken;   // broken-board records (kLimitUp)
};

// Applies a change to a cache document: deletes the theme's members of the day, makes sure the day and
// its sub-object exist (objects already there are kept) and appends the records; a member that gets no
// records stays absent. A theme whose key is one of the day's own member names ("炸扳股票", "大幅回撤",
// "集合竞价") gets no limit-up member: storing it would overwrite that member.
void ApplyThemeDayChange(JsonReader& cache, const ThemeDayChange& change);

// Merges the changes into "数据/题材涨停.json" under the file's lock (a missing or empty file reads as
// {}). Changes of kind kNone are skipped; with nothing to apply the file is not touched. False when the
// file is not JSON (it is left as it is) or cannot be written.
bool StoreThemeDayChanges(const std::vector<ThemeDayChange>& changes);

// ---- building a theme day from its answers (no network, no globals) -----------------------------------

struct ThemeDayDates {
    std::string day;          // the theme day, "yyyy-MM-dd"
    std::string tradingDate;  // currentTradingDate
    std::string clockDate;    // the clock's date, "yyyy-MM-dd"
    bool inProgress = false;  // the day is still being traded (IsCacheDayInProgress): nothing is stored
};

struct ThemeLimitUpDay {
    bool failed = true;                       // an answer failed: nothing below holds anything
    std::vector<ThemeLimitUpRecord> limitUp;  // every limit-up stock, in list order
    int brokenCount = 0;                      // broken-board rows, stored or not
    ThemeDayChange change;
};
// Scans the plate's stock list (answer of ThemeLimitUpListUrl) against the pool (XuanGuBao limit-up
// pool answer): stops at the first row whose element 29 is "0"; a name holding "ST" gives nothing; a
// row is a limit-up row unless element 24 is "破板" or element 28 is "0", else a broken-board row. A row
// without its code or name is left out; a list whose rows all lack them fails like a failed answer. Only
// the first kThemeLimitUpListRows rows are read, and a row whose code an earlier row had is no new stock.
ThemeLimitUpDay ComposeThemeLimitUpDay(std::string_view plateList, std::string_view pool,
                                       std::string_view theme, const ThemeDayDates& dates);

// Columns of `超级列表框_大面`: 0 number, 1 name CRLF code, 2 change, 3 theme text, 4 code.
inline constexpr int kPullbackColumnCount = 5;
inline constexpr int kPullbackRowHeight = 40;
inline constexpr std::uint32_t kPullbackChangeColour = 0xFF00FA9A;
inline constexpr std::uint32_t kPullbackThemeColour = 0xFF00FFFF;
// A row of `超级列表框_大面`; the theme text stays as given (callers split it into lines or not).
ListRow ThemePullbackRow(int number, const ThemePullbackRecord& record);

struct ThemePullbacks {
    bool failed = true;
    std::vector<ListRow> rows;  // every stock down 8 percent or more, in list order
    int stored = 0;             // records in change (0 on a day still being traded)
    ThemeDayChange change;
};
// Scans the plate's pullback list (answer of ThemePullbackListUrl) until the first change that is
// not a drop of 8 or more (the integer part after the last "-" of element 6; no "-" is no drop). Only the
// first kThemePullbackListRows rows are read; a row without its code or name, or with the code of an
// earlier row, is no stock (neither listed nor stored).
ThemePullbacks ComposeThemePullbacks(std::string_view plateList, std::string_view theme,
                                     const ThemeDayDates& dates);

// ---- the routines of the theme detail and the history curves ------------------------------------------

// Modes of BuildThemeLimitUpDay.
inline constexpr int kThemeDayDisplayMode = 1;  // ladder groups for the theme limit-up list
inline constexpr int kThemeDayCountMode = 0;    // any other value: board counts for the curves
// The ladder groups as in display mode, returned only: themeStockGroups is left to the caller (a
// detail that a newer pick may overtake sets it on the window thread).
inline constexpr int kThemeDayGroupsMode = 2;

struct ThemeLimitUpDayResult {
    bool failed = true;             // no request (bad day index or plate code) or an answer failed
    std::string brokenCount = "0";  // broken-board stocks of the day, in decimal
    ThemeLadderGroups groups;       // display mode: this day's ladder texts, sorted
    NumberList boardCounts;         // count mode: the lb value of each limit-up stock
    ThemeDayChange change;          // applied to the caller's cache; hand it to StoreThemeDayChanges
};
// Builds theme day dayIndex (1-based into themeDayList) of the plate selectedThemeCode. `theme` is
// replaced by itself without leading and trailing blanks. The live host is asked while the day is still
// being traded (IsCacheDayInProgress, with the days of themeDayList). The change is applied to `cache`
// in memory. Display mode also appends the texts to themeStockGroups and sorts its members; count mode
// appends the counts to themeBoardCounts. The caller shows member 5 of the groups (FillThemeLimitUpList,
// KaiPanLa tab). A worker passes the plate it started with as `plateCode`, so that a pick made meanwhile
// never sends its plate under this theme.
ThemeLimitUpDayResult BuildThemeLimitUpDay(int dayIndex, std::string& theme, int mode, JsonReader& cache,
                                           const std::optional<std::string>& plateCode = std::nullopt);
// The same for the theme day of date `day` ("yyyy-MM-dd"), wherever the grid shows it now or not at all: a
// pick's loads build the day picked, also while a grid load changes or empties themeDayList.
ThemeLimitUpDayResult BuildThemeLimitUpDay(const std::string& day, std::string& theme, int mode,
                                           JsonReader& cache,
                                           const std::optional<std::string>& plateCode = std::nullopt);

struct ThemePullbackResult {
    bool failed = true;
    int count = 0;              // pullback records added to the cache (0 on a day still being traded)
    int found = 0;              // the day's pullback stocks, stored or not
    bool forShownDay = false;   // the day shown (dayIndex is selectedMoodDayIndex; a date is the picked day):
                                // `超级列表框_大面` shows `rows`
    std::vector<ListRow> rows;  // the rows for `超级列表框_大面` (none when not the shown day)
    ThemeDayChange change;
};
// Loads the pullbacks of theme day dayIndex of the plate selectedThemeCode into `cache` (in memory).
// When forShownDay is set, the caller empties `超级列表框_大面` and writes the rows, also when the day
// failed (the list then stays empty). `plateCode` as for BuildThemeLimitUpDay.
ThemePullbackResult LoadThemePullbacks(int dayIndex, const std::string& theme, JsonReader& cache,
                                       const std::optional<std::string>& plateCode = std::nullopt);
// The same for the theme day of date `day`; the rows are for the list when `day` is the picked day
// (pickedTheme.day).
ThemePullbackResult LoadThemePullbacks(const std::string& day, const std::string& theme, JsonReader& cache,
                                       const std::optional<std::string>& plateCode = std::nullopt);
