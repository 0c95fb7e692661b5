#include "harvane/boards/kaipanla_form.h"

#include "harvane/shell/globals.h"
#include "harvane/shell/services.h"

namespace {

// Replaces the value after "DeviceID=" when it is `from`.
void SwapDeviceId(std::string& query, std::string_view from, const std::string& to) {
    if (to == from) return;
    const std::string key = "DeviceID=" + std::string(from);
    for (size_t pos = query.find(key); pos != std::string::npos; pos = query.find(key, pos)) {
        const size_t valueAt = pos + 9;
        const size_t valueEnd = valueAt + from.size();
        const bool boundaryBefore = pos == 0 || query[pos - 1] == '&' || query[pos - 1] == '?';
        const bool boundaryAfter = valueEnd == query.size() || query[valueEnd] == '&';
        if (boundaryBefore && boundaryAfter) {
            query.replace(valueAt, from.size(), to);
            pos = valueAt + to.size();
        } else {
            pos = valueEnd;
        }
    }
}

}  // namespace

std::string KaiPanLaHostName(KaiPanLaHost host) {
    switch (host) {
        case KaiPanLaHost::kLive:
            return ServiceHost(ServiceRole::kKaiPanLaLive);
        case KaiPanLaHost::kHistory:
            return ServiceHost(ServiceRole::kKaiPanLaHistory);
        case KaiPanLaHost::kList:
            return ServiceHost(ServiceRole::kKaiPanLaList);
    }
    return ServiceHost(ServiceRole::kKaiPanLaLive);
}

std::string KaiPanLaUrl(KaiPanLaHost host, std::string_view query) {
    std::string q(query);
    SwapDeviceId(q, kKaiPanLaDeviceIdDefault, KaiPanLaDeviceId());
    SwapDeviceId(q, kKaiPanLaRankingDeviceIdDefault, KaiPanLaRankingDeviceId());
    return "https://" + KaiPanLaHostName(host) + std::string(kKaiPanLaPath) + "?" + q;
}

std::string KaiPanLaDeviceId() {
    return ServiceKey(ServiceKeyName::kKaiPanLaDeviceId);
}
std::string KaiPanLaRankingDeviceId() {
    return ServiceKey(ServiceKeyName::kKaiPanLaRankingDeviceId);
}

std::string KaiPanLaFormUrl() {
    return "https://" + KaiPanLaHostName(KaiPanLaHost::kLive) + std::string(kKaiPanLaPath) + "?" +
           std::string(kKaiPanLaFormQuery);
}

std::string KaiPanLaFormHeaderLine() {
    return "Content-Type: " + std::string(kKaiPanLaFormContentType);
}

bool IsSelectedDayToday(std::string_view selectedDay, const std::vector<std::string>& moodDays) {
    return !moodDays.empty() && selectedDay == moodDays.back();
}

bool IsSelectedDayToday() {
    const std::string selected = selectedMoodDay.Get();
    return moodDayList.Read([&](const TextList& days) { return IsSelectedDayToday(selected, days); });
}

bool IsTradingDateToday(std::string_view day, std::string_view tradingDate) {
    return !tradingDate.empty() && day == tradingDate;
}

bool IsTradingDateToday(std::string_view day) {
    return IsTradingDateToday(day, currentTradingDate.Get());
}

bool IsCalendarToday(std::string_view day, std::string_view tradingDate, std::string_view clockDate) {
    return IsTradingDateToday(day, tradingDate) && tradingDate == clockDate;
}

bool IsCalendarToday(std::string_view day) {
    return IsCalendarToday(day, currentTradingDate.Get(), ClockDateText());
}
