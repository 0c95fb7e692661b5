#include "harvane/mining/new_highs.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/guarded.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/text.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/mining/leader_loads.h"
#include "harvane/mining/mining_page.h"
#include "harvane/state/globals.h"

namespace {

JsonPath StocksPath(std::string_view day) {
    return JsonPath().Key(kNewHighsStocksMember).Key(day);
}
JsonPath GroupsPath(std::string_view day) {
    return JsonPath().Key(kNewHighsGroupsMember).Key(day);
}

void EnsureObject(JsonReader& doc, const char* member) {
    if (doc.GetType(JsonPath().Key(member)) != kJsonObject) doc.SetExpression(JsonPath().Key(member), "{}");
}

// The live day's groups are taken once the market has closed: from 15:31:00.
constexpr double kLiveDayCloseMinutes = 15 * 60 + 31;

// The groups of the day still being traded as grid load `token` took them: that day is shown, not stored.
struct LiveDayGroups {
    LoadGeneration::Token token = 0;
    std::string day;
    std::vector<NewHighsGroup> groups;
};
Guarded<LiveDayGroups>& LiveDay() {
    static Guarded<LiveDayGroups> live;
    return live;
}

}  // namespace

std::string NewHighsUrl(bool live, std::string_view day) {
    if (live) return KaiPanLaUrl(KaiPanLaHost::kLive, kNewHighsLiveQuery);
    return KaiPanLaUrl(KaiPanLaHost::kHistory, std::string(kNewHighsHistoryQuery) + std::string(day) +
                                                   std::string(kNewHighsHistoryQueryTail));
}

std::string NewHighsGroup::Cell() const {
    return name + "[" + std::to_string(count) + "]";
}

std::optional<std::vector<NewHighsGroup>> ReadNewHighsGroups(std::string_view answer) {
    JsonReader reader;
    // An answer without its group list (a failed request, an error page, an object where the list
    // stands) is no day without groups: it did not come.
    if (!ReadListAnswer(reader, answer, "GroupList")) return std::nullopt;
    std::vector<NewHighsGroup> groups;
    // Per group kept: its codes, so that a stock the answer repeats is one stock.
    std::vector<std::unordered_set<std::string>> codes;
    std::unordered_map<std::string, std::size_t> byName;
    const int n = std::min(reader.GetCount("GroupList"), kNewHighsMaxGroups);
    for (int g = 0; g < n; ++g) {
        const JsonPath group = JsonPath().Key("GroupList").Index(size_t(g));
        const std::string name = RemoveBlanks(reader.GetText(JsonPath(group).Key("GroupName")));
        if (name.empty() || name.find("ST") != std::string::npos) continue;
        // A group whose name an earlier group had is that group again: its stocks join the first one.
        const auto [found, isNew] = byName.try_emplace(name, groups.size());
        if (isNew) {
            groups.push_back({name, 0, {}});
            codes.emplace_back();
        }
        NewHighsGroup& out = groups[found->second];
        std::unordered_set<std::string>& seen = codes[found->second];
        const JsonPath list = JsonPath(group).Key("List");
        const int stocks = std::min(reader.GetCount(list), kNewHighsMaxStocks);
        for (int s = 0; s < stocks && int(out.records.size()) < kNewHighsMaxStocks; ++s) {
            const JsonPath row = JsonPath(list).Index(size_t(s));
            const std::string code = reader.GetText(JsonPath(row).Index(0));
            const std::string stock = reader.GetText(JsonPath(row).Index(1));
            if (code.empty() || stock.empty() || !seen.insert(code).second) continue;
            JsonReader record;
            record.SetText("gpdm", code);
            record.SetText("gpmc", stock);
            record.SetText("lb", reader.GetText(JsonPath(row).Index(3)));
            record.SetText("gptc", reader.GetText(JsonPath(row).Index(4)));
            out.records.push_back(record.ToJsonText());
        }
        out.count = int(out.records.size());
    }
    return groups;
}

std::optional<std::vector<std::string>> CachedNewHighsCells(const JsonReader& cache, std::string_view day) {
    const JsonPath groups = GroupsPath(day);
    if (cache.GetText(JsonPath(groups).Index(0).Key("tcmc")).empty()) return std::nullopt;
    std::vector<std::string> cells;
    const int n = std::min(cache.GetCount(groups), 10);
    for (int j = 0; j < n; ++j)
        cells.push_back(RemoveBlanks(cache.GetText(JsonPath(groups).Index(size_t(j)).Key("tcmc"))));
    return cells;
}

std::vector<std::optional<int>> NewHighCounts(const JsonReader& cache, std::string_view group,
                                              const std::vector<std::string>& days) {
    std::vector<std::optional<int>> counts;
    for (const std::string& day : days) {
        if (!CachedNewHighsCells(cache, day)) {
            counts.emplace_back();
            continue;
        }
        counts.emplace_back(cache.GetCount(JsonPath(StocksPath(day)).Key(group)));
    }
    return counts;
}

void StoreNewHighsDay(JsonReader& cache, std::string_view day, const std::vector<NewHighsGroup>& groups) {
    EnsureObject(cache, kNewHighsStocksMember);
    EnsureObject(cache, kNewHighsGroupsMember);
    cache.DeleteMember(StocksPath(day));
    cache.DeleteMember(GroupsPath(day));
    cache.SetExpression(StocksPath(day), "{}");
    cache.SetExpression(GroupsPath(day), "{}");
    for (const NewHighsGroup& group : groups) {
        for (const std::string& record : group.records)
            cache.AddArrayItem(record, JsonPath(StocksPath(day)).Key(group.name), true);
        JsonReader entry;
        entry.SetText("tcmc", group.Cell());
        cache.AddArrayItem(entry.ToJsonText(), GroupsPath(day), true);
    }
}

JsonReader ReadNewHighsCache() {
    JsonReader cache;
    LoadJsonDataFile(DataFilePath(kNewHighsCacheFile), cache);
    const LiveDayGroups live = LiveDay().Get();
    if (!live.day.empty() && LeaderGridLoads().IsCurrent(live.token) && !CachedNewHighsCells(cache, live.day))
        StoreNewHighsDay(cache, live.day, live.groups);
    return cache;
}

bool IsNewHighsLiveDayClosed(double now) {
    const double minutes = (now - Today()) * 24 * 60;
    return minutes - kLiveDayCloseMinutes > -0.0000001;
}

void LoadMiningNewHighs(const std::string& date) {
    LoadMiningNewHighs(date, LeaderGridLoads().Begin());
}

void LoadMiningNewHighs(const std::string& date, LoadGeneration::Token token) {
    LeaderGridStyle style;
    style.carriesOver = false;
    style.enablesSourceTabs = false;
    style.labelledCharts = 1;
    selectedThemeCode.Set({});  // the pick keeps its plate: its day is a date
    ClearLeaderGridNote(token);
    LeaderGridModel empty = LayOutLeaderGrid({});
    empty.style = style;
    PublishLeaderGrid(token, empty);

    const auto days = FetchLeaderGridDays(date);
    const CacheDates dates = CurrentCacheDates(days ? *days : std::vector<std::string>{});
    const std::string path = DataFilePath(kNewHighsCacheFile);
    JsonReader cache;
    LoadJsonDataFile(path, cache);
    LeaderDaySource source;
    source.style = style;
    source.cached = [&](const std::string& day) { return CachedNewHighsCells(cache, day); };
    // A stored day is shown from the cache, also when it is the live day.
    source.refetchCached = [](const std::string&, bool) { return false; };
    bool failed = !days;
    source.fetch = [&](const std::string& day, bool live) -> std::optional<std::vector<std::string>> {
        std::vector<NewHighsGroup> groups;
        // The live day is asked like any other; while it is still being traded its groups are taken only
        // once the market has closed (a newest day the clock has left behind is over).
        auto read = ReadNewHighsGroups(HttpRequest(NewHighsUrl(live, day)));
        const bool inProgress = IsCacheDayInProgress(day, dates);
        // A day over that lists no group has not come yet (a trading day has new highs): it is no answer.
        if (read && read->empty() && !inProgress) read.reset();
        failed = failed || !read;
        if (read && (!inProgress || IsNewHighsLiveDayClosed(Now()))) groups = std::move(*read);
        // The day still being traded is not stored (two empty objects: asked again): its live answer holds
        // its first groups only, and once the day is over it is asked with its date. Its groups are shown,
        // and read from this load's page, as the cache's are.
        if (inProgress) LiveDay().Set({token, day, groups});
        UpdateDataFile(path, [&](JsonReader& doc) {
            if (!LeaderGridLoads().IsCurrent(token)) return false;
            StoreNewHighsDay(doc, day, inProgress ? std::vector<NewHighsGroup>{} : groups);
            return true;
        });
        // A day whose answer did not come is asked again (stored as two empty objects) and its column
        // says so, as the other sources' columns do.
        if (!read) return std::nullopt;
        std::vector<std::string> cells;
        for (const NewHighsGroup& g : groups) cells.push_back(g.Cell());
        return cells;
    };
    // The file is written also without feed (a missing file becomes "{}").
    if (!days) UpdateDataFile(path, [](JsonReader&) { return true; });
    const LeaderGridModel model = RunLeaderGridLoadOnPage(token, days, source, dates);
    // A grid left empty says why, as the other sources' grids do.
    if (LeaderGridLoads().IsCurrent(token)) NoteEmptyLeaderGrid(token, model, failed, date);
}
