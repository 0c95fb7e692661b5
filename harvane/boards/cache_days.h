#pragma once
// The trading days that the start-up cache workers bring up to date, and the dates they compare with.
#include <string>
#include <vector>

// The last ten trading days of the market-mood feed asked for today, OLDEST FIRST, "yyyy-MM-dd".
// Each day once (a day the feed lists again is the same day). Empty when the feed fails or does not
// parse.
std::vector<std::string> FetchCacheWindowDays();

// The dates a cache worker decides "live or history" with.
struct CacheDates {
    std::string tradingDate;  // currentTradingDate ("yyyy-MM-dd")
    std::string clockDate;    // the clock's date ("yyyy-MM-dd")
};
// currentTradingDate and today's date. While currentTradingDate is still empty (the mood chart had no
// answer) the newest of `days` stands in for it, so that the live day is never stored as complete.
CacheDates CurrentCacheDates(const std::vector<std::string>& daysOldestFirst);
