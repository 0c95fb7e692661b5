#include "harvane/pools/watch_lists.h"

#include <algorithm>
#include <unordered_set>

#include "common/clock.h"
#include "common/datetime.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/list_rows.h"
#include "harvane/boards/kaipanla_form.h"

namespace {

// Fields 0.. of the rows of the answer's List, at most kWatchMaxRows of them, each stock once: a row
// without its code (field 0) or name (field 1), or repeating the code of an earlier row, is no row.
// False when the answer has no List.
bool ReadList(std::string_view answer, std::size_t fields, std::vector<std::vector<std::string>>& rows) {
    JsonReader reader;
    if (!ReadListAnswer(reader, answer, "List")) return false;
    const int n = std::min(reader.GetCount("List"), kWatchMaxRows);
    std::unordered_set<std::string> seen;
    for (int i = 0; i < n && fields >= 2; ++i) {
        const JsonPath row = JsonPath().Key("List").Index(static_cast<std::size_t>(i));
        std::vector<std::string> texts(fields);
        for (std::size_t k = 0; k < fields; ++k) texts[k] = reader.GetText(JsonPath(row).Index(k));
        if (texts[0].empty() || texts[1].empty() || !seen.insert(texts[0]).second) continue;
        rows.push_back(std::move(texts));
    }
    return true;
}

}  // namespace

std::string YiDongWatchUrl() {
    return KaiPanLaUrl(KaiPanLaHost::kLive, "a=GetYDTP_ZDJK_Today&c=StockBidYiDong&");
}

std::string DeviationWatchUrl() {
    return KaiPanLaUrl(KaiPanLaHost::kLive,
                       "a=GetPianLiZhi_Index&apiv=w34&c=StockBidYiDong&PhoneOSNew=1&UserID=0&Token=0&");
}

std::vector<ListRow> YiDongWatchRows(std::string_view answer, std::string_view today) {
    std::vector<ListRow> rows;
    std::vector<std::vector<std::string>> list;
    if (!ReadList(answer, 5, list)) return rows;
    for (const auto& f : list) {
        ListRow row;
        row.height = kWatchRowHeight;
        row.Set(0, std::to_string(rows.size() + 1), kWatchTextColour);
        row.Set(1, f[1] + "\r\n" + f[0], kWatchTextColour);
        row.Set(2, f[2], f[2] == today ? kCellRed : kWatchTextColour);
        row.Set(3, f[3], kWatchTextColour);
        row.Set(4, f[4] == "1" ? "监管函" : "动态发布", kWatchTextColour);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<WatchEntry> DeviationWatchEntries(std::string_view answer) {
    std::vector<WatchEntry> entries;
    std::vector<std::vector<std::string>> list;
    if (!ReadList(answer, 9, list)) return entries;
    // A figure the answer lacks shows nothing (no lone unit), and no verdict is drawn without both the
    // change and the trigger (a missing one would count as 0).
    for (const auto& f : list) {
        const bool judged = HoldsNumber(f[4]) && HoldsNumber(f[8]);
        const bool triggered = judged && TextToNumber(f[4]) - TextToNumber(f[8]) > 0.0000001;
        const bool nextDay = f[2] == "1";
        entries.push_back(WatchEntry{{
            {f[1], kWatchNameColour},
            {FigureWithUnit(f[4], "%"), f[4].find('-') == std::string::npos ? kCellRed : kWatchFallColour},
            {FigureWithUnit(f[5], "日涨幅偏离值"), kWatchTextColour},
            {FigureWithUnit(f[6], "%"), kCellRed},
            {kTriggerSentence, kWatchTextColour},
            {FigureWithUnit(f[8], "%"), kCellRed},
            {!judged     ? ""
             : triggered ? "已触发严重异动（是否停牌还要看监管情况）"
                         : "未达到严重异动情况",
             triggered ? kCellRed : kWatchTextColour},
            {f[3], kWatchTextColour},
            {f[0], kWatchTextColour},
            {nextDay ? "次日" : "当日", nextDay ? kWatchNextDayColour : kWatchSameDayColour},
        }});
    }
    return entries;
}

std::optional<std::vector<ListRow>> LoadYiDongWatch() {
    const std::string answer = HttpRequest(YiDongWatchUrl());
    std::vector<std::vector<std::string>> list;
    if (!ReadList(answer, 0, list)) return std::nullopt;
    return YiDongWatchRows(answer, FormatDateTime(Now(), 1, 1));
}

std::optional<std::vector<WatchEntry>> LoadDeviationWatch() {
    const std::string answer = HttpRequest(DeviationWatchUrl());
    std::vector<std::vector<std::string>> list;
    if (!ReadList(answer, 0, list)) return std::nullopt;
    return DeviationWatchEntries(answer);
}
