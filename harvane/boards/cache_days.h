#pragma once
// The trading days that the start-up cache workers bring up to date, and the dates they compare with.
#include <string>
#include <string_view>
#include <vector>

// The last ten trading days of the market-mood feed asked for today, OLDEST FIRST, "yyyy-MM-dd".
// Each day once (a day the feed lists again is the same day). Empty when the feed fails or does not
// parse.
std::vector<std::string> FetchCacheWindowDays();

// The dates a cache worker decides "live or history" with.
struct CacheDates {
    std::string tradingDate;  // currentTradingDate ("yyyy-MM-dd")
    std::string clockDate;    // the clock's date ("yyyy-MM-dd")
    std::string newestDay{};  // the newest trading day known ("" when none is): tradingDaysText's first
                              // line or the newest day asked for, whichever is later
};
// currentTradingDate and today's date. While currentTradingDate is still empty (the mood chart had no
// answer) the newest of `days` stands in for it, so that the live day is never stored as complete.
CacheDates CurrentCacheDates(const std::vector<std::string>& daysOldestFirst);
// The latest trading date known: the later of currentTradingDate and tradingDaysText's first line. A step
// back of the mood chart's end makes currentTradingDate a past day; this stays the latest.
std::string LatestTradingDate();
// tradingDaysText (CRLF lines, newest first) with the days of `daysOldestFirst` that are later than its
// first line put in front. The list is loaded once at start-up; the mood chart or a grid may have come to a
// later day since.
std::string TradingDaysWithLaterDays(const std::vector<std::string>& daysOldestFirst);
// The same for the days text `known` (for a write under tradingDaysText's guard).
std::string TradingDaysWithLaterDays(std::string_view known, const std::vector<std::string>& daysOldestFirst);
// The newest trading day known: the later of LatestTradingDate() and the newest of `days`.
std::string NewestKnownTradingDay(const std::vector<std::string>& daysOldestFirst);
// The day still being traded: the newest trading day known (the trading date where none is known) when
// it is the clock's own date, else "" (none is: the clock is on a later day, a day off or a trading day
// the program does not know yet).
std::string DayInProgress(const CacheDates& dates);
// Whether a day is still being traded (it is DayInProgress). Only such a day is asked in its live form
// (no date, the live hosts), which answers the day under way, or the last one traded when none is; its
// lists grow until the close, so it is never stored as complete. Every other day, the newest one known
// included, is asked with its date and stored as final when whole.
bool IsCacheDayInProgress(std::string_view day, const CacheDates& dates);
