#include "harvane/boards/theme_cache.h"

#include <unordered_set>

#include "common/data_file.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/text.h"
#include "harvane/boards/kaipanla_form.h"

namespace {

JsonPath DayPath(std::string_view day) {
    return JsonPath().Key(kThemeRankingMember).Key(day);
}

}  // namespace

std::string ThemeRankingUrl(bool live, std::string_view day) {
    if (live) return KaiPanLaUrl(KaiPanLaHost::kLive, kThemeRankingLiveQuery);
    return KaiPanLaUrl(KaiPanLaHost::kHistory, std::string(kThemeRankingHistoryQuery) + std::string(day));
}

std::optional<std::vector<ThemeRecord>> ReadThemeRanking(std::string_view answer, int rows,
                                                         bool trimStrength) {
    JsonReader reader;
    if (!ReadListAnswer(reader, answer, "list")) return std::nullopt;
    std::vector<ThemeRecord> records;
    const int n = std::min(reader.GetCount("list"), rows);
    int keyless = 0;
    std::unordered_set<std::string> codes;
    for (int j = 0; j < n; ++j) {
        const JsonPath row = JsonPath().Key("list").Index(static_cast<size_t>(j));
        ThemeRecord r;
        r.name = RemoveBlanks(reader.GetText(JsonPath(row).Index(1)));
        if (r.name == "ST板块") continue;
        r.code = reader.GetText(JsonPath(row).Index(0));
        if (r.name.empty() || r.code.empty()) {
            ++keyless;
            continue;
        }
        if (!codes.insert(r.code).second) continue;  // a theme listed again is no new theme
        r.strength = reader.GetText(JsonPath(row).Index(2));
        if (trimStrength) r.strength = RemoveBlanks(r.strength);
        records.push_back(std::move(r));
    }
    if (n > 0 && keyless == n) return std::nullopt;  // rows, but not one of them a theme
    return records;
}

std::string ThemeDayMark(const JsonReader& cache, std::string_view day) {
    const JsonPath mark = DayPath(day).Index(0).Key("zdxz");
    return cache.GetType(mark) == kJsonString ? cache.GetText(mark) : std::string();
}

void StoreThemeDay(JsonReader& cache, std::string_view day, const std::vector<ThemeRecord>& records,
                   std::string_view mark) {
    if (cache.GetType(JsonPath().Key(kThemeRankingMember)) != kJsonObject)
        cache.SetText(JsonPath().Key(kThemeRankingMember), "{}", true);
    cache.DeleteMember(DayPath(day));
    cache.SetExpression(DayPath(day), "{}");
    for (const ThemeRecord& r : records) {
        JsonReader item;
        item.SetText("tcmc", r.name);
        item.SetText("tcdm", r.code);
        item.SetText("tcqd", r.strength);
        item.SetText("zdxz", mark);
        cache.AddArrayItem(item.ToJsonText(), DayPath(day), true);
    }
}

std::string ThemeCodeOnDay(const JsonReader& rankingCache, std::string_view day, std::string_view theme) {
    const JsonPath entries = DayPath(day);
    const int n = rankingCache.GetCount(entries);
    for (int i = 0; i < n; ++i) {
        const JsonPath entry = JsonPath(entries).Index(size_t(i));
        if (rankingCache.GetText(JsonPath(entry).Key("tcmc")) == theme)
            return rankingCache.GetText(JsonPath(entry).Key("tcdm"));
    }
    return {};
}

std::string RankedThemeCode(std::string_view day, std::string_view theme) {
    JsonReader ranking;
    LoadJsonDataFile(DataFilePath(kThemeRankingCacheFile), ranking);
    return ThemeCodeOnDay(ranking, day, theme);
}

ThemeCacheUpdate UpdateThemeCacheForDays(const std::vector<std::string>& days, const CacheDates& dates) {
    ThemeCacheUpdate result;
    const std::string path = DataFilePath(kThemeRankingCacheFile);
    JsonReader snapshot;
    if (!LoadJsonDataFile(path, snapshot)) {
        result.fileUnreadable = true;
        return result;
    }
    for (const std::string& day : days) {
        if (ThemeDayMark(snapshot, day) == "真") continue;
        // The day still being traded (the newest trading day known, on its own date) is asked live and
        // stays unmarked, also while the mood chart's day lags it; any other day is asked dated and kept.
        const bool live = IsCacheDayInProgress(day, dates);
        const auto records = ReadThemeRanking(DownloadText(ThemeRankingUrl(live, day)));
        // A failed request is no answer, nor is a dated ranking that lists no plate (a trading day over
        // has one: it has not come yet): the day stays as it was and is asked again.
        if (!records || (!live && records->empty())) {
            result.failed.push_back(day);
            continue;
        }
        const bool stored = UpdateDataFile(
            path, [&](JsonReader& cache) { StoreThemeDay(cache, day, *records, live ? "假" : "真"); });
        if (!stored) {
            result.fileUnreadable = true;
            return result;
        }
        result.built.push_back(day);
    }
    return result;
}

ThemeCacheUpdate UpdateThemeCache() {
    const std::vector<std::string> days = FetchCacheWindowDays();
    if (days.empty()) return {};
    return UpdateThemeCacheForDays(days, CurrentCacheDates(days));
}

void UpdateThemeCacheThread(int) {
    UpdateThemeCache();
}
