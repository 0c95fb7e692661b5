#include "harvane/boards/trading_date_check.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "common/clock.h"
#include "common/datetime.h"
#include "common/json_reader.h"
#include "common/mood_feed_request.h"
#include "harvane/boards/cache_days.h"
#include "harvane/state/globals.h"

namespace {

constexpr double kCheckInterval = 1.0 / (24 * 60);  // a minute, in days

// The date of a "yyyy-MM-dd" text; nullopt when it is none.
std::optional<double> DateOf(std::string_view day) {
    double value = 0;
    if (day.size() != 10 || ReformatDateText(day, 1) != day || !ReadDateText(day, value)) return std::nullopt;
    return value;
}

// The check's own bound: how long its request may take in all, and how long a load waits for a check
// another load has under way.
std::atomic<long> checkLimitMs{kTradingDateCheckLimitMs};

// One ask at a time: `asking` (under checkLock) while a load waits for the feed; the others wait on
// `checkEnded`, never holding the lock across the request.
std::mutex checkLock;
std::condition_variable checkEnded;
bool asking = false;

// The newest listed day that has begun ("" when the answer lists none): a day after the clock's date is
// no trading day.
std::string NewestListedDay(std::string_view moodAnswer) {
    const std::string today = FormatDateTime(Now(), 1, 1);
    for (const std::string& day : MarketMoodFeedDays(moodAnswer))
        if (DateOf(day) && day <= today) return day;
    return {};
}

// Whether a "yyyy-MM-dd" day is no later than the clock's date.
bool HasBegun(std::string_view day) {
    return day <= FormatDateTime(Now(), 1, 1);
}

}  // namespace

std::string LaterTradingDate(std::string_view tradingDate, std::string_view moodAnswer) {
    const std::string newest = NewestListedDay(moodAnswer);
    const auto newestDay = DateOf(newest);
    if (!newestDay) return std::string(tradingDate);
    const auto current = DateOf(tradingDate);
    return !current || *current - *newestDay < -1e-7 ? newest : std::string(tradingDate);
}

long SetTradingDateCheckLimitMs(long limitMs) {
    return checkLimitMs.exchange(limitMs > 0 ? limitMs : kTradingDateCheckLimitMs);
}

void PutTradingDaysInFront(const std::vector<std::string>& daysOldestFirst) {
    // Read and written in one step under the days' guard: a day another load put there meanwhile is kept.
    tradingDaysText.Update([&](std::string& known) {
        std::string newest = known.substr(0, known.find('\r'));
        for (const std::string& day : daysOldestFirst) {
            if (!DateOf(day) || !HasBegun(day) || day <= newest) continue;
            known = known.empty() ? day : day + "\r\n" + known;
            newest = day;
        }
    });
}

void PutTradingDayInFront(std::string_view day) {
    PutTradingDaysInFront({std::string(day)});
}

bool IsNewTradingDayDue(double now, std::string_view latestTradingDate) {
    const auto latest = DateOf(latestTradingDate);
    if (!latest) return false;
    // The first weekday after the latest day opens at 09:15; a weekend between is no trading day.
    double next = *latest + 1;
    for (std::string weekday = GetWeekdayName(next); weekday == "星期六" || weekday == "星期日";
         weekday = GetWeekdayName(next))
        ++next;
    return now - (next + (9 * 60 + 15) / (24.0 * 60)) > -1e-7;
}

bool MayStoreLiveAnswerUnder(std::string_view day) {
    return DateOf(day) && !IsNewTradingDayDue(Now(), day);
}

std::string CheckedLatestTradingDate() {
    std::string latest;
    {
        // The date is read under the lock: an ask that ended meanwhile has put its day in front already.
        std::unique_lock hold(checkLock);
        latest = LatestTradingDate();
        const double now = Now();
        if (!IsNewTradingDayDue(now, latest)) return latest;
        if (asking) {
            // Another load asks: its answer is taken when it comes in time, else the date known.
            checkEnded.wait_for(hold, std::chrono::milliseconds(checkLimitMs.load()), [] { return !asking; });
            return LatestTradingDate();
        }
        const double tried = tradingDateCheckTime.load();
        // A clock set back (by hand, or a test's) is no reason to wait.
        if (tried > 0 && now - tried >= 0 && now - tried < kCheckInterval) return latest;
        asking = true;
    }
    // Failed, late or listing no newer day, the date stays.
    const std::string later =
        LaterTradingDate(latest, FetchMarketMoodFeed(FormatDateTime(Now(), 3, 1), "20", checkLimitMs.load()));
    if (later != latest) PutTradingDayInFront(later);
    {
        std::lock_guard hold(checkLock);
        tradingDateCheckTime.store(Now());  // the minute counts from the end of the ask
        asking = false;
    }
    checkEnded.notify_all();
    return LatestTradingDate();
}
