#pragma once
// The stock pools: picks from today's opening auction that follow yesterday's limit-up stocks, and the
// history file that keeps them once a day.
//
// Two auction pools share one procedure and differ only in their rules (AuctionPoolRules):
//   first-to-second ("一进二模式"): yesterday's first-board stocks;
//   relay ("接力模式"): yesterday's stocks with two or more boards.
// A run takes today D0 and the previous trading day D1 from the market-mood feed, XuanGuBao's limit-up
// pool of D1 and KaiPanLa's live opening auction of plate 801900, and matches them: a pool stock is
// looked at by the time T of its last seal that day (path A: sealed late; path B: sealed early but
// broken twice or more), every auction row of its code that opens strongly is a pick. Each pick gives
// a row of `超级列表框_竞价股票池` and a record of the history file.
//
// The history file "数据/历史股票池.json" (StockPoolHistory):
//   {"一进二模式": [record, ...], "接力模式": [record, ...]}
//   record: {"gpdm": code, "gpmc": name, "zt": boards on D1, "zhzt": D0 00:00 UTC+8 as 10-digit Unix
//            seconds, "gptc": the stock's plate text}, every value a text.
// A pool stores its picks at most once per trading day, after 09:25:00: the day of its last store is
// the setting [股票池] 日期 (first-to-second) or 接力 (relay). The store merges the picks into the file
// as it is at that moment and sets the key, all under the file's lock, so overlapping runs (a page
// switch and a refresh, or both pools) keep every pick. A day whose feed, pool or auction failed is
// listed but never stored; a file that is not a history is never overwritten.
//
// The weak-to-strong pool lists, for each pair of consecutive days of the last six, the stocks sealed
// late (11:00:00 or later) on the older day and early (before 10:00:00) on the newer day. It stores
// nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/list_rows.h"
#include "harvane/state/settings.h"  // SettingKey

inline constexpr const char* kStockPoolHistoryFile = "历史股票池.json";
inline constexpr const char* kFirstToSecondMode = "一进二模式";
inline constexpr const char* kRelayMode = "接力模式";
inline constexpr const char* kWeakToStrongMode = "弱转强";

// Row height of both pool lists.
inline constexpr int kPoolRowHeight = 30;
inline constexpr std::uint32_t kPoolModeColour = 0xFFFFFF00;
inline constexpr std::uint32_t kPoolChangeColour = 0xFFDC143C;

// ---- the rules of the two auction pools ----------------------------------------------------------------

struct AuctionPoolRules {
    const char* mode;         // row column 1 and the history array
    SettingKey storedDayKey;  // the day of the pool's last store
    int pathAFrom;            // path A: T >= pathAFrom (HHMMSS)
    double openingChangeMin;  // auction field 6 must reach this
    bool firstBoard;          // limit_up_days must be "1" (true) or must not be "1" (false)
    bool noThirtyOnPathA;     // codes starting "30" are never picked on path A
};
// Path B for both: T <= 10:30:00 and the seal broke at least twice. "688" codes are never picked.
inline constexpr int kPoolPathBUntil = 103000;
inline constexpr int kPoolPathBBreaks = 2;

extern const AuctionPoolRules kFirstToSecondRules;
extern const AuctionPoolRules kRelayRules;

// ---- requests ------------------------------------------------------------------------------------------

// KaiPanLa's live opening auction of plate 801900 (09:25 to 09:30), and the rows it asks for (st=).
std::string PoolAuctionUrl();
inline constexpr int kPoolAuctionRows = 100;

// ---- matching ------------------------------------------------------------------------------------------

// The time of day of a Unix-seconds timestamp as an integer HHMMSS on the 24-hour clock at UTC+8
// ("1715311800" at 11:30:00 gives 113000); 0 for an empty or unreadable timestamp.
int SealTimeOfDay(std::string_view timestamp);

enum class PoolPath { kNone, kA, kB };
// Path A when T >= the rules' pathAFrom; otherwise path B when T <= 10:30:00 with at least two breaks.
PoolPath ChoosePoolPath(const AuctionPoolRules& rules, int sealTime, int breaks);

// One pool stock of D1 and one auction row, as the tests read them.
struct PoolStock {
    std::string name;    // stock_chi_name
    std::string code;    // symbol before its first "."
    std::string boards;  // limit_up_days
    int breaks = 0;      // break_limit_up_times
    int sealTime = 0;    // SealTimeOfDay(last_limit_up)
};
struct AuctionRow {
    std::string code;      // field 0
    std::string name;      // field 1
    std::string plates;    // field 4
    std::string opening;   // field 5, shown as received (开幅)
    std::string change;    // field 6, opening change in percent
    std::string ratio;     // field 8
    std::string floatCap;  // field 10, circulating value in yuan
    std::string sealed;    // field 28, seal amount in yuan ("0": none)
};
// Whether the auction row is a pick for the stock on the path.
bool IsPoolPick(const AuctionPoolRules& rules, PoolPath path, const PoolStock& stock, const AuctionRow& row);

// The row of `超级列表框_竞价股票池` for a pick of day D0.
ListRow AuctionPoolRow(const AuctionPoolRules& rules, std::string_view d0, const AuctionRow& row);

// The history record of a pick, as compact JSON with its members in order.
std::string PoolRecordJson(const AuctionRow& row, std::string_view boards, std::string_view d0);

struct AuctionPoolPicks {
    bool poolOk = false;     // the pool answer parsed and holds "data"
    bool auctionOk = false;  // the auction answer parsed and holds "list"
    std::vector<ListRow> rows;
    std::vector<std::string> records;
};
// Matches every pool stock (UTF-8 JSON of XuanGuBao's pool of D1) with every auction row (KaiPanLa's
// answer): one row and one record per pick, in pool order and then auction order. The auction is read up
// to kPoolAuctionRows rows; a stock repeated by either answer counts once, and an auction row without
// its code or name is none.
AuctionPoolPicks ComposeAuctionPool(const AuctionPoolRules& rules, std::string_view d0, std::string_view pool,
                                    std::string_view auction);

// ---- storing -------------------------------------------------------------------------------------------

// The save rule: the day was not stored yet (lastStoredDay differs from D0) and the clock's time of day
// (HHMMSS) is 09:25:00 or later.
bool ShouldStorePool(std::string_view lastStoredDay, std::string_view d0, int clockTime);

// Appends the records to the rules' array of the history file and then sets the rules' key to D0, both
// under the file's lock. False (nothing written, key unchanged) when the file is not a history (not
// JSON, not an object, or its pool member no array) or cannot be written. A day whose records are
// already in the file counts as stored: false, nothing added, the key set.
bool StorePoolPicks(const AuctionPoolRules& rules, std::string_view d0,
                    const std::vector<std::string>& records);

// ---- a whole run ---------------------------------------------------------------------------------------

struct AuctionPoolRun {
    std::string d0, d1;
    bool failed = true;  // no D0/D1, or the pool or the auction failed: nothing stored
    bool stored = false;
    std::vector<ListRow> rows;
};
// One run on the caller's thread (a worker): reads the key, fetches the feed (page_count=2), the pool of
// D1 and the auction, matches them and applies the save rule with the clock. `onRows` gets the rows
// before the store (so the list fills while the file is written); it may be empty.
AuctionPoolRun RunAuctionPool(const AuctionPoolRules& rules,
                              const std::function<void(const std::vector<ListRow>&)>& onRows = {});
AuctionPoolRun BuildFirstToSecondPool();
AuctionPoolRun BuildRelayPool();

// ---- history -------------------------------------------------------------------------------------------

// The rows of `超级列表框_历史股票池` for one array of a history document (text), newest zhzt first:
// column 0 the date and time of zhzt, 1 gpmc, 5 gptc, 6 gpdm. None for a document that is not JSON or
// lacks the array.
std::vector<ListRow> HistoryPoolRows(std::string_view historyJson, const char* mode);
// The same from the file.
std::vector<ListRow> LoadHistoryPoolRows(const char* mode);

// ---- weak to strong ------------------------------------------------------------------------------------

// The plate text of related plates: one plate as it is; several from the last to the first, each
// followed by "、"; none gives "".
std::string WeakToStrongPlateText(const std::vector<std::string>& plates);

// The rows of one pair of days: older-day stocks without "ST" last sealed at 11:00:00 or later whose
// code is in the newer pool with a last seal before 10:00:00; older pool order, then newer pool order.
// A stock repeated by a pool answer counts once (its first row). `failed`, when given, tells whether a
// pool answer did not come (none, not JSON, or no list where its "data" stands).
std::vector<ListRow> WeakToStrongRows(std::string_view newerDay, std::string_view olderPool,
                                      std::string_view newerPool, bool* failed = nullptr);
