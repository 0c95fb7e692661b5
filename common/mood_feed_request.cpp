#include "common/mood_feed_request.h"

#include <algorithm>

#include "common/datetime.h"
#include "common/hosts.h"
#include "common/http_request.h"
#include "common/ini.h"
#include "common/json_reader.h"

std::string MarketMoodFeedPath(std::string_view date, std::string_view count) {
    const std::string deviceId = ServiceSetting(ServiceKey::HuanShouLvDeviceId);
    const std::string token = ServiceSetting(ServiceKey::HuanShouLvDeviceToken);
    // Settings (the day count, the device keys) stay one value each, whatever they hold.
    std::string path = "/aimapp/surgeLimit/marketMood?date=";
    path.append(QueryValue(date)).append("&page=1&is_filter=0&page_count=").append(QueryValue(count));
    path.append("&div=ANDH020000&device_id=").append(QueryValue(deviceId));
    path.append("&has_dep=false&device_token=").append(QueryValue(token));
    path.append("&channel=hsl-app&width=720&appversion=2.0.0.0&open_uuid=").append(QueryValue(deviceId));
    path.append("&sdk_int=29&ts=4280289897273");
    return path;
}

std::string MarketMoodFeedUrl(std::string_view date, std::string_view count) {
    return ServiceUrl(ServiceKey::HuanShouLvHost, MarketMoodFeedPath(date, count), "https");
}

std::string FetchMarketMoodFeed(std::string_view date, std::string_view count, long limitMs) {
    const std::string url = MarketMoodFeedUrl(date, count);
    if (url.empty()) return {};
    const std::string answer = limitMs > 0 ? DownloadTextWithin(url, limitMs) : DownloadText(url);
    // No more days than asked for, however many the answer holds.
    const int asked = IniIntValue(count);
    if (asked <= 0) return answer;
    return KeepFirstAnswerItems(answer, "data.infoList", static_cast<std::size_t>(asked));
}

std::string MarketMoodFeedDayAt(const JsonReader& reader, int row) {
    return ReformatDateText(reader.GetText("data.infoList[" + std::to_string(row) + "][0]"), 1);
}

std::vector<std::string> MarketMoodFeedDays(std::string_view answer) {
    std::vector<std::string> days;
    JsonReader reader;
    if (!reader.ParseJsonText(answer)) return days;
    const int count = reader.GetCount("data.infoList");
    for (int row = 0; row < count; ++row) {
        std::string day = MarketMoodFeedDayAt(reader, row);
        // A day the answer repeats is one day.
        if (!day.empty() && std::find(days.begin(), days.end(), day) == days.end())
            days.push_back(std::move(day));
    }
    return days;
}
