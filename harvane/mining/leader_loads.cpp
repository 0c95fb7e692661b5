#include "harvane/mining/leader_loads.h"

#include <QCoreApplication>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/datetime.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/kit/empty_view.h"
#include "common/kit/widgets.h"
#include "common/text.h"
#include "common/threads.h"
#include "harvane/boards/cache_days.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/boards/limit_up_cache.h"
#include "harvane/boards/theme_cache.h"
#include "harvane/boards/trading_date_check.h"
#include "harvane/mining/mining_page.h"
#include "harvane/mining/new_highs.h"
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

// Runs `work` on the window thread for load `token`: at once when called there while the load is
// current, else handed over (and dropped there once a newer load has begun).
void PostLeaderWork(LoadGeneration::Token token, std::function<void()> work) {
    if (IsWindowThread()) {
        if (LeaderGridLoads().IsCurrent(token)) work();
    } else {
        LeaderGridLoads().Post(qApp, token, std::move(work));
    }
}

}  // namespace

void PublishLeaderGrid(LoadGeneration::Token token, const LeaderGridModel& model) {
    // themeDayList follows the grid on the window thread, so a handler that has just started a load on
    // a worker still reads the days the grid shows.
    PostLeaderWork(token, [model] {
        themeDayList.Set(model.days);
        if (MiningPage* page = MiningPage::Current()) page->ApplyLeaderGrid(model);
    });
}

namespace {

bool IsSuperseded(LoadGeneration::Token token) {
    return !LeaderGridLoads().IsCurrent(token);
}

}  // namespace

// After a grid load that shows no theme on any day, the grid says why in one line over its layout: the
// request of the days or of the days' themes failed, or the days have none.
void NoteEmptyLeaderGrid(LoadGeneration::Token token, const LeaderGridModel& model, bool failed,
                         const std::string& date) {
    for (int row = 1; row <= kLeaderGridThemes; ++row)
        for (int column = 1; column <= kLeaderGridDays; ++column)
            if (!model.Text(row, column).empty()) return;
    PostToMiningPage(token, [failed, day = date.substr(0, 10)](MiningPage& page) {
        NoteLoadOutcome(page.Grid(), failed, day, false);
    });
}

void ClearLeaderGridNote(LoadGeneration::Token token) {
    PostToMiningPage(token, [](MiningPage& page) { SetEmptyViewNote(page.Grid(), ""); });
}

namespace {

using GridLoad = void (*)(const std::string&, LoadGeneration::Token);

GridLoad LoadOfTab(int tab) {
    switch (tab) {
        case 0:
            return LoadMiningXuanGuBao;
        case 1:
            return LoadMiningKaiPanLa;
        case 2:
            return LoadMiningNewHighs;
        default:
            return nullptr;
    }
}

}  // namespace

LeaderGridModel RunLeaderGridLoadOnPage(LoadGeneration::Token token,
                                        const std::optional<std::vector<std::string>>& days,
                                        const LeaderDaySource& source, const CacheDates& dates) {
    // A cached day is fetched again while it is still being traded: what the cache holds of it is not
    // final.
    LeaderDaySource withRefetch = source;
    if (!withRefetch.refetchCached)
        withRefetch.refetchCached = [&](const std::string& day, bool) {
            return IsCacheDayInProgress(day, dates);
        };
    return RunLeaderGridLoad(
        days, withRefetch, [&](const std::string& day) { return IsCacheDayInProgress(day, dates); },
        [token](const LeaderGridModel& model) { PublishLeaderGrid(token, model); },
        [token] { return IsSuperseded(token); });
}

LoadGeneration& LeaderGridLoads() {
    static LoadGeneration loads;
    return loads;
}

void PostToMiningPage(LoadGeneration::Token token, std::function<void(MiningPage&)> work) {
    PostLeaderWork(token, [work = std::move(work)] {
        if (MiningPage* page = MiningPage::Current()) work(*page);
    });
}

std::string ThemeCellWithCount(const JsonReader& themeLimitUpCache, std::string_view day,
                               std::string_view theme) {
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
    // A day stored without an entry (its live ranking listed no plate yet) carries no mark that says it is
    // final: it is no day of the cache, and is asked again (with its date once it is over).
    if (rankingCache.GetCount(dayPath) == 0) return std::nullopt;
    std::vector<std::string> cells;
    const int n = std::min(rankingCache.GetCount(dayPath), kLeaderGridThemes);
    for (int j = 0; j < n; ++j) {
        const std::string theme =
            RemoveBlanks(rankingCache.GetText(JsonPath(dayPath).Index(size_t(j)).Key("tcmc")));
        cells.push_back(ThemeCellWithCount(themeLimitUpCache, day, theme));
    }
    return cells;
}

std::optional<std::vector<std::string>> CachedXuanGuBaoCells(const JsonReader& limitUpCache,
                                                             std::string_view day) {
    if (!limitUpCache.HasPath(JsonPath().Key(kLimitUpThemesMember).Key(day))) return std::nullopt;
    return StoredThemeCells(limitUpCache, day, kLeaderGridThemes);
}

bool IsCachedDayAskedAgain(std::string_view day, std::string_view mark, const CacheDates& dates) {
    return IsCacheDayInProgress(day, dates) || mark == "假";
}

std::optional<std::vector<std::string>> FetchLeaderGridDays(std::string_view date) {
    return LeaderGridDays(FetchMarketMoodFeed(ReformatDateText(date, 3), kLeaderFeedDayCount));
}

void LoadMiningKaiPanLa(const std::string& date) {
    LoadMiningKaiPanLa(date, LeaderGridLoads().Begin());
}

void LoadMiningKaiPanLa(const std::string& date, LoadGeneration::Token token) {
    selectedThemeCode.Set({});  // the pick keeps its plate: its day is a date
    ClearLeaderGridNote(token);
    PublishLeaderGrid(token, LayOutLeaderGrid({}));

    const auto days = FetchLeaderGridDays(date);
    // The newest feed day moves the trading date forward, never back. The feed's days are trading days
    // learned: those after the newest one known go in front of the trading days, for every reader of the
    // latest trading date.
    if (days && !days->empty()) {
        const std::string newest = days->back();
        currentTradingDate.Update([&](std::string& current) {
            if (current.empty() || current < newest) current = newest;
        });
        PutTradingDaysInFront(*days);
    }
    const CacheDates dates = CurrentCacheDates(days ? *days : std::vector<std::string>{});

    const JsonReader themeLimitUps = ReadCache(kThemeLimitUpCacheFile);
    const JsonReader rankings = ReadCache(kThemeRankingCacheFile);
    LeaderDaySource source;
    source.cached = [&](const std::string& day) { return CachedRankingCells(rankings, themeLimitUps, day); };
    source.refetchCached = [&](const std::string& day, bool) {
        return IsCachedDayAskedAgain(day, ThemeDayMark(rankings, day), dates);
    };
    bool failed = !days;
    source.fetch = [&](const std::string& day, bool live) -> std::optional<std::vector<std::string>> {
        const auto records =
            ReadThemeRanking(DownloadText(ThemeRankingUrl(live, day)), kLeaderRankingRows, false);
        // A failed download is not a day, nor is a dated ranking that lists no plate (a trading day over
        // has one: it has not come yet). Neither is stored: the column says its day failed, and the next
        // load asks again.
        if (!records || (!live && records->empty())) {
            failed = true;
            return std::nullopt;
        }
        // Stored under the file's lock unless a newer load has begun: an older load never undoes it.
        UpdateDataFile(DataFilePath(kThemeRankingCacheFile), [&](JsonReader& cache) {
            if (IsSuperseded(token)) return false;
            StoreThemeDay(cache, day, *records, live ? "假" : "真");
            return true;
        });
        std::vector<std::string> cells;
        for (const ThemeRecord& r : *records) cells.push_back(ThemeCellWithCount(themeLimitUps, day, r.name));
        return cells;
    };
    const LeaderGridModel model = RunLeaderGridLoadOnPage(token, days, source, dates);
    if (!IsSuperseded(token)) NoteEmptyLeaderGrid(token, model, failed, date);
}

void LoadMiningXuanGuBao(const std::string& date) {
    LoadMiningXuanGuBao(date, LeaderGridLoads().Begin());
}

void LoadMiningXuanGuBao(const std::string& date, LoadGeneration::Token token) {
    PostLeaderWork(token, [] {
        themeDayList.Set({});
        if (MiningPage* page = MiningPage::Current()) {
            page->ShowAsCurrentPage();
            page->EmptyGrid();
            SetEmptyViewNote(page->Grid(), "");
        }
    });

    const auto days = FetchLeaderGridDays(date);
    const CacheDates dates = CurrentCacheDates(days ? *days : std::vector<std::string>{});
    const JsonReader limitUps = ReadCache(kLimitUpCacheFile);
    LeaderDaySource source;
    source.cached = [&](const std::string& day) { return CachedXuanGuBaoCells(limitUps, day); };
    source.refetchCached = [&](const std::string& day, bool) {
        return IsCachedDayAskedAgain(day, LimitUpDayMark(limitUps, day), dates);
    };
    bool failed = !days;
    source.fetch = [&](const std::string& day, bool) -> FetchedLeaderDay {
        const LimitUpDayResult built = UpdateLimitUpDay(day, dates, [token] { return !IsSuperseded(token); });
        // A day stored without its themes failed as one not stored: its column shows no theme of an earlier
        // snapshot (the file no longer lists them) and says so.
        const bool themesFailed = built.built && !built.surgeOk;
        failed = failed || !built.built || themesFailed;
        if (!built.built) return {};
        return {built.themeCells, themesFailed};
    };
    const LeaderGridModel model = RunLeaderGridLoadOnPage(token, days, source, dates);
    if (!IsSuperseded(token)) NoteEmptyLeaderGrid(token, model, failed, date);
}

void LoadMiningXuanGuBaoThread(const std::string& date) {
    LoadMiningXuanGuBao(date);
}

void LoadMiningKaiPanLaThread(const std::string& date) {
    LoadMiningKaiPanLa(date);
}

void LoadMiningNewHighsThread(const std::string& date) {
    LoadMiningNewHighs(date);
}

bool StartLeaderGridLoadThread(int tab, const std::string& date) {
    const GridLoad load = LoadOfTab(tab);
    if (!load) return false;
    const LoadGeneration::Token token = LeaderGridLoads().Begin();
    // Without a worker the grid's days could not be had: the grid says so, as when its answers fail.
    if (!StartThreadWithArgs([load, token](const std::string& copy) { load(copy, token); }, date))
        NoteEmptyLeaderGrid(token, LeaderGridModel(), true, date);
    return true;
}

bool RunLeaderGridLoadOfTab(int tab, const std::string& date) {
    const GridLoad load = LoadOfTab(tab);
    if (!load) return false;
    load(date, LeaderGridLoads().Begin());
    return true;
}
