#include "harvane/boards/kaipanla_form.h"

#include "common/hosts.h"
#include "common/http_request.h"
#include "common/sorting.h"
#include "common/text.h"
#include "harvane/state/globals.h"

namespace {

// Replaces the value after "DeviceID=" when it is `from` (by the setting's value, as one query value).
void SwapDeviceId(std::string& query, std::string_view from, const std::string& setting) {
    const std::string to = QueryValue(setting);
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

namespace {

ServiceKey HostKey(KaiPanLaHost host) {
    switch (host) {
        case KaiPanLaHost::kHistory:
            return ServiceKey::KaiPanLaHistoryHost;
        case KaiPanLaHost::kList:
            return ServiceKey::KaiPanLaListHost;
        case KaiPanLaHost::kLive:
            break;
    }
    return ServiceKey::KaiPanLaLiveHost;
}

std::string WithConfiguredDeviceIds(std::string_view text) {
    std::string t(text);
    SwapDeviceId(t, kKaiPanLaDeviceIdDefault, KaiPanLaDeviceId());
    SwapDeviceId(t, kKaiPanLaRankingDeviceIdDefault, KaiPanLaRankingDeviceId());
    return t;
}

}  // namespace

std::string KaiPanLaHostName(KaiPanLaHost host) {
    return ServiceSetting(HostKey(host));
}

std::string KaiPanLaUrl(KaiPanLaHost host, std::string_view query) {
    return ServiceUrl(HostKey(host), std::string(kKaiPanLaPath) + "?" + WithConfiguredDeviceIds(query),
                      "https");
}

std::string KaiPanLaGet(KaiPanLaHost host, std::string_view query) {
    const std::string url = KaiPanLaUrl(host, query);
    return url.empty() ? std::string() : HttpRequest(url);
}

std::string KaiPanLaDownload(KaiPanLaHost host, std::string_view query) {
    const std::string url = KaiPanLaUrl(host, query);
    return url.empty() ? std::string() : DownloadText(url);
}

std::string KaiPanLaPostForm(std::string_view formBody) {
    const std::string url = KaiPanLaFormUrl();
    if (url.empty()) return {};
    return HttpRequest(url, 1, WithConfiguredDeviceIds(formBody), nullptr, nullptr, KaiPanLaFormHeaderLine());
}

std::string KaiPanLaDeviceId() {
    return ServiceSetting(ServiceKey::KaiPanLaDeviceId);
}
std::string KaiPanLaRankingDeviceId() {
    return ServiceSetting(ServiceKey::KaiPanLaRankingDeviceId);
}

std::string KaiPanLaFormUrl() {
    return ServiceUrl(ServiceKey::KaiPanLaLiveHost,
                      std::string(kKaiPanLaPath) + "?" + std::string(kKaiPanLaFormQuery), "https");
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

bool IsCalendarToday(std::string_view day, std::string_view tradingDate, std::string_view clockDate) {
    return IsTradingDateToday(day, tradingDate) && tradingDate == clockDate;
}

int KaiPanLaRowsAsked(std::string_view urlOrQuery, int otherwise) {
    const std::size_t mark = urlOrQuery.find('?');
    std::string_view query = mark == std::string_view::npos ? urlOrQuery : urlOrQuery.substr(mark + 1);
    while (!query.empty()) {
        const std::size_t end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        if (pair.starts_with("st=")) {
            const std::string_view value = pair.substr(3);
            if (value.empty() || value.size() > 6 || !IsAsciiDigits(value)) return otherwise;
            const int rows = static_cast<int>(ReadLeadingNumber(value));
            return rows > 0 ? rows : otherwise;
        }
        if (end == std::string_view::npos) break;
        query.remove_prefix(end + 1);
    }
    return otherwise;
}
