#include "harvane/sectors/sector_dates.h"

#include <cmath>
#include <vector>

#include "common/clock.h"
#include "common/datetime.h"
#include "common/regex_matcher.h"
#include "common/text.h"
#include "harvane/boards/kaipanla_form.h"

namespace {

std::vector<std::string> Days(std::string_view daysText) {
    std::vector<std::string> days;
    for (std::string& line : SplitText(RemoveBlankLines(daysText), "\r\n"))
        if (!line.empty()) days.push_back(std::move(line));
    return days;
}

int IndexOf(const std::vector<std::string>& days, std::string_view day) {
    if (day.empty()) return -1;
    for (size_t i = 0; i < days.size(); ++i)
        if (days[i].find(day) != std::string::npos) return int(i);
    return -1;
}

double DayValue(std::string_view day, bool* ok) {
    double v = 0;
    *ok = ReadDateText(day, v);
    return std::floor(v);
}

}  // namespace

bool DayIsAfter(std::string_view a, std::string_view b) {
    bool okA = false, okB = false;
    const double va = DayValue(a, &okA), vb = DayValue(b, &okB);
    return okA && okB && va - vb > 1e-7;
}

bool IsWeekend(std::string_view day) {
    double v = 0;
    if (!ReadDateText(day, v)) return false;
    const std::string name = GetWeekdayName(v);
    return name == "星期六" || name == "星期日";
}

bool IsSectorDayLive(std::string_view day, std::string_view tradingDate) {
    return IsCalendarToday(day, tradingDate, FormatDateTime(Now(), 1, 1));
}

std::string TradingDayBefore(std::string_view daysText, std::string_view day) {
    const std::vector<std::string> days = Days(daysText);
    const int i = IndexOf(days, day);
    if (i >= 0) return i + 1 < int(days.size()) ? days[size_t(i) + 1] : std::string(day);
    for (const std::string& d : days)  // newest first: the first one before the day is the nearest
        if (DayIsAfter(day, d)) return d;
    return std::string(day);
}

std::string TradingDayAfter(std::string_view daysText, std::string_view day) {
    const std::vector<std::string> days = Days(daysText);
    const int i = IndexOf(days, day);
    if (i >= 0) return i > 0 ? days[size_t(i) - 1] : std::string(day);
    for (auto it = days.rbegin(); it != days.rend(); ++it)  // oldest first: the first one after it
        if (DayIsAfter(*it, day)) return *it;
    return std::string(day);
}

bool IsListedTradingDay(std::string_view daysText, std::string_view day) {
    return IndexOf(Days(daysText), day) >= 0;
}

std::string AuctionDayOf(std::string_view daysText, std::string_view startDay, std::string_view tradingDate) {
    const std::vector<std::string> days = Days(daysText);
    const int i = IndexOf(days, startDay);
    if (i < 0) return {};
    return i == 0 ? std::string(tradingDate) : days[size_t(i) - 1];
}

std::string SlotLoadDay(std::string_view auctionDay, std::string_view tradingDate) {
    return DayIsAfter(auctionDay, tradingDate) ? std::string(tradingDate) : std::string(auctionDay);
}

std::string TimeAxisSlot(int slot) {
    if (slot < 1 || slot > kTimeAxisSlots) return {};
    // 09:30 + 5 minutes a slot in the morning (slots 1-25), 13:00 + 5 minutes in the afternoon (26-50).
    const int minutes = slot <= 25 ? 9 * 60 + 30 + (slot - 1) * 5 : 13 * 60 + (slot - 26) * 5;
    char text[8];
    std::snprintf(text, sizeof text, "%02d%02d", minutes / 60, minutes % 60);
    return text;
}

std::string SlotWithColon(const std::string& slot) {
    return slot.size() == 4 ? slot.substr(0, 2) + ":" + slot.substr(2) : slot;
}
