#include "harvane/boards/cache_days.h"

#include <algorithm>
#include <unordered_set>

#include "common/clock.h"
#include "common/datetime.h"
#include "common/mood_feed_request.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/state/globals.h"

std::vector<std::string> FetchCacheWindowDays() {
    std::vector<std::string> days;
    // A day listed again is one day: built and stored once.
    std::unordered_set<std::string> seen;
    for (std::string& day : MarketMoodFeedDays(FetchMarketMoodFeed(FormatDateTime(Now(), 3, 1), "10")))
        if (seen.insert(day).second) days.push_back(std::move(day));
    std::reverse(days.begin(), days.end());
    return days;
}

CacheDates CurrentCacheDates(const std::vector<std::string>& daysOldestFirst) {
    CacheDates dates;
    dates.tradingDate = currentTradingDate.Get();
    if (dates.tradingDate.empty() && !daysOldestFirst.empty()) dates.tradingDate = daysOldestFirst.back();
    dates.clockDate = FormatDateTime(Now(), 1, 1);
    dates.newestDay = NewestKnownTradingDay(daysOldestFirst);
    return dates;
}

std::string LatestTradingDate() {
    const std::string days = tradingDaysText.Get();
    return std::max(currentTradingDate.Get(), days.substr(0, days.find('\r')));  // newest line first
}

std::string TradingDaysWithLaterDays(const std::vector<std::string>& daysOldestFirst) {
    return TradingDaysWithLaterDays(tradingDaysText.Get(), daysOldestFirst);
}

std::string TradingDaysWithLaterDays(std::string_view known,
                                     const std::vector<std::string>& daysOldestFirst) {
    const std::string_view newest = known.substr(0, known.find('\r'));
    std::string later;
    for (auto day = daysOldestFirst.rbegin(); day != daysOldestFirst.rend(); ++day)
        if (*day > newest) later += *day + "\r\n";
    return later.append(known);
}

std::string NewestKnownTradingDay(const std::vector<std::string>& daysOldestFirst) {
    std::string newest = LatestTradingDate();
    if (!daysOldestFirst.empty()) newest = std::max(newest, daysOldestFirst.back());
    return newest;
}

std::string DayInProgress(const CacheDates& dates) {
    const std::string& newest = dates.newestDay.empty() ? dates.tradingDate : dates.newestDay;
    return !newest.empty() && newest == dates.clockDate ? newest : std::string();
}

bool IsCacheDayInProgress(std::string_view day, const CacheDates& dates) {
    return IsTradingDateToday(day, DayInProgress(dates));
}
