#include "harvane/boards/trading_date_check.h"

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

// One check at a time: a load that comes while another one asks takes the date that answer brought.
std::mutex checkLock;

}  // namespace

std::string LaterTradingDate(std::string_view tradingDate, std::string_view moodAnswer) {
    JsonReader reader;
    if (!reader.ParseJsonText(moodAnswer)) return std::string(tradingDate);
    const std::string newest =
        ReformatDateText(reader.GetText(JsonPath().Key("data").Key("infoList").Index(0).Index(0)), 1);
    const auto newestDay = DateOf(newest);
    if (!newestDay) return std::string(tradingDate);
    const auto current = DateOf(tradingDate);
    return !current || *current - *newestDay < -1e-7 ? newest : std::string(tradingDate);
}

std::string FetchLaterTradingDate(std::string_view tradingDate) {
    return LaterTradingDate(tradingDate, FetchMarketMoodFeed(FormatDateTime(Now(), 3, 1), "20"));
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

std::string CheckedLatestTradingDate() {
    std::lock_guard<std::mutex> hold(checkLock);
    const std::string latest = LatestTradingDate();
    const double now = Now();
    if (!IsNewTradingDayDue(now, latest)) return latest;
    const double tried = tradingDateCheckTime.load();
    // A clock set back (by hand, or a test's) is no reason to wait.
    if (tried > 0 && now - tried >= 0 && now - tried < kCheckInterval) return latest;
    tradingDateCheckTime.store(now);
    const std::string later = FetchLaterTradingDate(latest);
    if (later == latest) return LatestTradingDate();  // failed, or no newer day listed: the date stays
    // In front of the trading days, under their guard: a day another load put there meanwhile is kept.
    tradingDaysText.Update([&](std::string& days) {
        const std::string newest = days.substr(0, days.find('\r'));
        if (later > newest) days = days.empty() ? later : later + "\r\n" + days;
    });
    return LatestTradingDate();
}
