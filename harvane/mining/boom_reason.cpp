#include "harvane/mining/boom_reason.h"

#include <algorithm>

#include "common/http_request.h"
#include "common/json_reader.h"
#include "harvane/boards/cache_days.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/state/globals.h"

std::string BoomReasonUrl(std::string_view id, bool live) {
    const std::string code(id);
    if (live)
        return KaiPanLaUrl(KaiPanLaHost::kLive,
                           "a=GetBaseFaceListZDEvnArtNew&apiv=w29&c=ZhiShuL2Data&StockID=" + code +
                               "&PhoneOSNew=1&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&");
    return KaiPanLaUrl(KaiPanLaHost::kHistory,
                       "a=GetDayBaseFaceListZDEvnArt&st=10&apiv=w28&Type=0&c=ZhiShuKLine&StockID=" + code +
                           "&IsBoom=0&PhoneOSNew=1&Index=0&");
}

bool IsBoomReasonId(std::string_view id) {
    if (id.empty()) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

std::string ReadBoomReason(std::string_view answer, bool live, std::string_view dayText) {
    return ReadBoomReasonAnswer(answer, live, dayText).value_or(std::string());
}

std::optional<std::string> ReadBoomReasonAnswer(std::string_view answer, bool live,
                                                std::string_view dayText) {
    JsonReader reader;
    if (!reader.ParseJsonText(answer)) return std::nullopt;
    if (live) return reader.GetText("BoomReason");
    if (reader.GetType("List") != kJsonArray) return std::nullopt;
    if (dayText.empty()) return std::string();
    const int n = std::min(reader.GetCount("List"), kBoomReasonHistoryRows);
    for (int i = 0; i < n; ++i) {
        const JsonPath entry = JsonPath().Key("List").Index(static_cast<std::size_t>(i));
        if (reader.GetText(JsonPath(entry).Key("Date")).find(dayText) != std::string::npos)
            return reader.GetText(JsonPath(entry).Key("BoomReason"));
    }
    return std::string();
}

std::string QueryBoomReason(std::string_view id, bool live, std::string_view dayText) {
    return FetchBoomReason(id, live, dayText).value_or(std::string());
}

std::optional<std::string> FetchBoomReason(std::string_view id, bool live, std::string_view dayText) {
    if (!IsBoomReasonId(id)) return std::string();
    return ReadBoomReasonAnswer(HttpRequest(BoomReasonUrl(id, live)), live, dayText);
}

std::optional<std::string> LoadStockBoomReason(const std::string& /*theme*/, int dayIndex,
                                               const std::string& header) {
    const TextList days = themeDayList.Get();
    return LoadStockBoomReason(
        dayIndex >= 1 && dayIndex <= int(days.size()) ? days[size_t(dayIndex - 1)] : "", header);
}

std::optional<std::string> LoadStockBoomReason(const std::string& day, const std::string& header) {
    // The day itself decides, not the column the grid shows it in: a grid reload empties the grid's days
    // while a pick of the day under way still loads.
    const bool live = !day.empty() && IsCacheDayInProgress(day, CurrentCacheDates(themeDayList.Get()));
    return FetchBoomReason(pickedTheme.Get().code, live, header);
}
