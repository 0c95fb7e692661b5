#include "harvane/mining/leader_loads.h"

#include <QCoreApplication>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/datetime.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/text.h"
#include "harvane/boards/cache_days.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/boards/limit_up_cache.h"
#include "harvane/boards/theme_cache.h"
#include "harvane/mining/mining_page.h"
#include "harvane/mining/theme_limit_up_cache.h"
#include "harvane/sentiment/mood_feed.h"
#include "harvane/state/globals.h"

namespace {

constexpr const char* kLeaderFeedDayCount = "20";

// A data file as a document; an unreadable file reads as no document (every lookup misses).
JsonReader ReadCache(const char* name) {
    JsonReader doc;
    LoadJsonDataFile(DataFilePath(name), doc);
    return doc;
}

std::string ClockDate() {
    return FormatDateTime(Now(), 1, 1);
}

// Hands the model to the page: the grid, the day labels and, at the end, the buttons and the tabs.
void Publish(LoadGeneration::Token token, const LeaderGridModel& model) {
    PostToMiningPage(token, [model](MiningPage& page) { page.ApplyLeaderGrid(model); });
}

LeaderGridModel RunLoad(LoadGeneration::Token token, const std::optional<std::vector<std::string>>& days,
                        const LeaderDaySource& source, const std::string& tradingDate) {
    const std::string clockDate = ClockDate();
    return RunLeaderGridLoad(
        days, source,
        [&](const std::string& day) { return IsCalendarToday(day, tradingDate, clockDate); },
        [token](const LeaderGridModel& model) { Publish(token, model); },
        [token] { return !LeaderGridLoads().IsCurrent(token); });
}

}  // namespace

LoadGeneration& LeaderGridLoads() {
    static LoadGeneration loads;
    return loads;
}

void PostToMiningPage(LoadGeneration::Token token, std::function<void(MiningPage&)> work) {
    auto run = [work = std::move(work)] {
        if (MiningPage* page = MiningPage::Current()) work(*page);
    };
    if (IsWindowThread()) {
        if (LeaderGridLoads().IsCurrent(token)) run();
    } else {
        LeaderGridLoads().Post(qApp, token, std::move(run));
    }
}

std::string ThemeCellWithCount(const JsonReader& themeLimitUpCache, std::string_view day, std::string_view theme) {
    std::string cell(theme);
    if (theme.empty()) return cell;
    const JsonPath member = JsonPath().Key(day).Key(theme);
    if (themeLimitUpCache.HasPath(member))
        cell += "[" + std::to_string(themeLimitUpCache.GetCount(member)) + "]";
    return cell;
}

std::optional<std::vector<std::string>> CachedRankingCells(const JsonReader& rankingCache,
                                                           const JsonReader& themeLimitUpCache,
                                                           std::string_view day) {
    const JsonPath dayPath = JsonPath().Key(kThemeRankingMember).Key(day);
    if (!rankingCache.HasPath(dayPath)) return std::nullopt;
    std::vector<std::string> cells;
    const int n = std::min(rankingCache.GetCount(dayPath), kLeaderGridThemes);
    for (int j = 0; j < n; ++j) {
        const std::string theme = RemoveBlanks(rankingCache.GetText(JsonPath(dayPath).Index(size_t(j)).Key("tcmc")));
        cells.push_back(ThemeCellWithCount(themeLimitUpCache, day, theme));
    }
    return cells;
}

std::optional<std::vector<std::string>> CachedXuanGuBaoCells(const JsonReader& limitUpCache, std::string_view day) {
    const JsonPath dayPath = JsonPath().Key(kLimitUpThemesMember).Key(day);
    if (!limitUpCache.HasPath(dayPath)) return std::nullopt;
    std::vector<std::string> cells;
    const int n = std::min(limitUpCache.GetCount(dayPath), kLeaderGridThemes);
    for (int j = 0; j < n; ++j) cells.push_back(limitUpCache.GetText(JsonPath(dayPath).Index(size_t(j)).Key("tcmc")));
    return cells;
}

std::optional<std::vector<std::string>> FetchLeaderGridDays(std::string_view date) {
    return LeaderGridDays(FetchMarketMoodFeed(ReformatDateText(date, 3), kLeaderFeedDayCount));
}

void LoadMiningKaiPanLa(const std::string& date) {
    const LoadGeneration::Token token = LeaderGridLoads().Begin();
    themeDayList.Set({});
    selectedThemeCode.Set({});
    PostToMiningPage(token, [](MiningPage& page) { page.ApplyLeaderGrid(LayOutLeaderGrid({})); });

    const auto days = FetchLeaderGridDays(date);
    // The newest feed day moves the trading date forward, never back.
    if (days && !days->empty()) {
        const std::string newest = days->back();
        currentTradingDate.Update([&](std::string& current) {
            if (current.empty() || current < newest) current = newest;
        });
    }
    const std::string tradingDate = currentTradingDate.Get();

    const JsonReader themeLimitUps = ReadCache(kThemeLimitUpCacheFile);
    const JsonReader rankings = ReadCache(kThemeRankingCacheFile);
    LeaderDaySource source;
    source.cached = [&](const std::string& day) { return CachedRankingCells(rankings, themeLimitUps, day); };
    source.fetch = [&](const std::string& day, bool live) -> std::optional<std::vector<std::string>> {
        const auto records = ReadThemeRanking(HttpRequest(ThemeRankingUrl(live, day)), kLeaderRankingRows, false);
        if (!records) return std::nullopt;  // a failed download is not a day: the next load asks again
        UpdateDataFile(DataFilePath(kThemeRankingCacheFile),
                       [&](JsonReader& cache) { StoreThemeDay(cache, day, *records, live ? "假" : "真"); });
        std::vector<std::string> cells;
        for (const ThemeRecord& r : *records) cells.push_back(ThemeCellWithCount(themeLimitUps, day, r.name));
        return cells;
    };
    RunLoad(token, days, source, tradingDate);
}

void LoadMiningXuanGuBao(const std::string& date) {
    const LoadGeneration::Token token = LeaderGridLoads().Begin();
    themeDayList.Set({});
    PostToMiningPage(token, [](MiningPage& page) {
        page.ShowAsCurrentPage();
        page.EmptyGrid();
    });

    const auto days = FetchLeaderGridDays(date);
    const CacheDates dates = CurrentCacheDates(days ? *days : std::vector<std::string>{});
    const JsonReader limitUps = ReadCache(kLimitUpCacheFile);
    LeaderDaySource source;
    source.cached = [&](const std::string& day) { return CachedXuanGuBaoCells(limitUps, day); };
    source.fetch = [&](const std::string& day, bool) -> std::optional<std::vector<std::string>> {
        const LimitUpDayResult built = UpdateLimitUpDay(day, dates);
        if (!built.built) return std::nullopt;
        return built.themeCells;
    };
    RunLoad(token, days, source, dates.tradingDate);
}
