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
// Whether the last ask's answer came, listing days (under checkLock, with tradingDateCheckTime).
bool lastAskAnswered = false;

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
    CivilDateTime parts;
    if (!latest || !SplitDateTime(now, parts)) return false;
    const double today = MakeDateTime(parts.year, parts.month, parts.day);
    if (today - *latest < 1 - 1e-7) return false;  // the clock's date is no later day
    const std::string weekday = GetWeekdayName(today);
    if (weekday == "星期六" || weekday == "星期日") return false;
    return parts.hour * 60 + parts.minute >= 9 * 60 + 15;
}

TradingDateCheck CheckLatestTradingDate() {
    std::string latest;
    {
        // The date is read under the lock: an ask that ended meanwhile has put its day in front already.
        std::unique_lock hold(checkLock);
        latest = LatestTradingDate();
        const double now = Now();
        if (!IsNewTradingDayDue(now, latest)) return {latest, true};
        if (asking) {
            // Another load asks: its answer is taken when it comes in time, else the date known, which
            // nothing confirmed.
            const bool ended = checkEnded.wait_for(hold, std::chrono::milliseconds(checkLimitMs.load()),
                                                   [] { return !asking; });
            return {LatestTradingDate(), ended && lastAskAnswered};
        }
        const double tried = tradingDateCheckTime.load();
        // A clock set back (by hand, or a test's) is no reason to wait. Within the minute the last ask's
        // outcome holds.
        if (tried > 0 && now - tried >= 0 && now - tried < kCheckInterval) return {latest, lastAskAnswered};
        asking = true;
    }
    const std::string answer = FetchMarketMoodFeed(FormatDateTime(Now(), 3, 1), "20", checkLimitMs.load());
    // Failed or late, the date stays unconfirmed; an answer listing no newer day confirms it.
    const bool answered = !NewestListedDay(answer).empty();
    const std::string later = LaterTradingDate(latest, answer);
    if (later != latest) PutTradingDayInFront(later);
    {
        std::lock_guard hold(checkLock);
        tradingDateCheckTime.store(Now());  // the minute counts from the end of the ask
        lastAskAnswered = answered;
        asking = false;
    }
    checkEnded.notify_all();
    return {LatestTradingDate(), answered};
}

std::string CheckedLatestTradingDate() {
    return CheckLatestTradingDate().day;
}
