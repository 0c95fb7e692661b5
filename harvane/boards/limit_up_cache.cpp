#include "harvane/boards/limit_up_cache.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "common/data_file.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/sorting.h"
#include "common/text.h"
#include "common/xuangubao_requests.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/boards/limit_up_rows.h"

namespace {

JsonPath CacheDayPath(std::string_view day) {
    return JsonPath().Key(kLimitUpCacheMember).Key(day);
}

void EnsureObject(JsonReader& doc, const char* member) {
    if (doc.GetType(JsonPath().Key(member)) != kJsonObject) doc.SetExpression(JsonPath().Key(member), "{}");
}

// Replaces doc[member][day] by `json`, the day moving to the end of the member.
void ReplaceDay(JsonReader& doc, const char* member, std::string_view day, const std::string& json) {
    EnsureObject(doc, member);
    const JsonPath path = JsonPath().Key(member).Key(day);
    doc.DeleteMember(path);
    doc.SetExpression(path, json);
}

std::string JsonArray(const std::vector<std::string>& items) {
    if (items.empty()) return "{}";  // a day without entries holds an empty object
    std::size_t size = 2;
    for (const std::string& s : items) size += s.size() + 1;
    std::string out;
    out.reserve(size);
    out += '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        out += items[i];
    }
    out += ']';
    return out;
}

bool HasSt(std::string_view name) {
    return name.find("ST") != std::string_view::npos;
}

std::string ThemeCell(std::string_view name, std::size_t count) {
    return std::string(name) + "[" + std::to_string(count) + "]";
}

}  // namespace

std::string BoardListUrl(bool live, std::string_view day, std::string_view historyQuery) {
    if (live) return KaiPanLaUrl(KaiPanLaHost::kLive, kBoardListLiveQuery);
    return KaiPanLaUrl(KaiPanLaHost::kHistory, std::string(historyQuery) + std::string(day) + "&");
}

LimitUpDayAnswers FetchLimitUpDay(std::string_view day, const CacheDates& dates,
                                  std::string_view historyQuery) {
    // Only the day still being traded is asked live: the live forms answer the day under way (or the last
    // one traded when none is), never a day the clock has left behind.
    const bool live = IsCacheDayInProgress(day, dates);
    LimitUpDayAnswers answers;
    const std::string boardUrl = BoardListUrl(live, day, historyQuery);
    answers.boardRows = KaiPanLaRowsAsked(boardUrl, answers.boardRows);
    answers.board = DownloadText(boardUrl);
    answers.surge = DownloadText(XuanGuBaoSurgePlatesUrl(day));
    answers.pool = DownloadText(live ? XuanGuBaoLimitUpPoolUrl() : XuanGuBaoLimitUpPoolUrl(day));
    return answers;
}

bool IsStoredTheme(std::string_view plate) {
    return plate != "ST股" && plate != "公告" && plate != "其他";
}

std::string LimitUpStockRecord(const XuanGuBaoPoolStock& stock, std::string_view gptc,
                               std::string_view ltsz) {
    JsonReader record;
    record.SetText("gpdm", stock.symbol);
    record.SetText("gpmc", stock.name);
    record.SetText("zt", stock.limitUpDays);
    record.SetText("sczt", stock.firstLimitUp);
    record.SetText("zhzt", stock.lastLimitUp);
    record.SetText("gptc", gptc);
    record.SetText("ltsz", ltsz);
    return record.ToJsonText();
}

LimitUpDay ComposeLimitUpDay(const LimitUpDayAnswers& answers) {
    LimitUpDay day;
    // An answer counts when it parses and holds its list; an empty list is a real, empty day.
    JsonReader probe;
    day.poolOk = ReadListAnswer(probe, answers.pool, "data");
    if (!day.poolOk) return day;
    const std::vector<XuanGuBaoPoolStock> pool = ParseXuanGuBaoPool(answers.pool);
    // A pool whose rows all lack their key is no answer (an empty pool is a real, empty day).
    if (pool.empty() && probe.GetCount("data") > 0) {
        day.poolOk = false;
        return day;
    }
    day.poolEmpty = pool.empty();

    // Board-list fields 11 and 15 of the first row of each code.
    std::unordered_map<std::string, std::pair<std::string, std::string>> boardFields;
    JsonReader board;
    day.boardOk = ReadListAnswer(board, answers.board, "list");
    // The board list holds the day's limit-up stocks: one without a row while the pool lists stocks has not
    // come (its records would lack their two board fields for good).
    if (day.boardOk && board.GetCount("list") == 0 && !day.poolEmpty) day.boardOk = false;
    if (day.boardOk) {
        const int rows = std::min(board.GetCount("list"), answers.boardRows);
        for (int i = 0; i < rows; ++i) {
            const JsonPath row = JsonPath().Key("list").Index(static_cast<std::size_t>(i));
            std::string code = board.GetText(JsonPath(row).Index(0));
            if (boardFields.count(code)) continue;
            boardFields.emplace(std::move(code), std::make_pair(board.GetText(JsonPath(row).Index(11)),
                                                                board.GetText(JsonPath(row).Index(15))));
        }
    }

    std::unordered_map<std::string, std::size_t> themeIndex;
    for (const XuanGuBaoPoolStock& stock : pool) {
        if (stock.name.empty()) continue;  // a stock without its name is no record
        static const std::pair<std::string, std::string> kNone;
        const auto found = boardFields.find(StockCodeOfSymbol(stock.symbol));
        const auto& fields = found == boardFields.end() ? kNone : found->second;
        const std::string record = LimitUpStockRecord(stock, fields.first, fields.second);
        // A plate named twice files the stock once.
        std::unordered_set<std::string_view> filed;
        for (const std::string& plate : stock.relatedPlates) {
            if (plate.empty() || !IsStoredTheme(plate) || !filed.insert(plate).second) continue;
            auto [it, added] = themeIndex.emplace(plate, day.themes.size());
            if (added) day.themes.emplace_back(plate, std::vector<std::string>{});
            day.themes[it->second].second.push_back(record);
        }
        if (ReadLeadingNumber(stock.limitUpDays) >= 2 && !HasSt(stock.name)) day.ladder.push_back(record);
    }

    // Theme list: the surge themes by the number of stocks filed under them.
    JsonReader surge;
    const bool surgeAnswered = ReadListAnswer(surge, answers.surge, "data.items");
    if (surgeAnswered) {
        std::vector<std::pair<std::string, std::size_t>> counts;
        // Each named theme once, no more than a day could hold (ParseXuanGuBaoSurgePlates).
        for (const XuanGuBaoSurgePlate& plate : ParseXuanGuBaoSurgePlates(answers.surge)) {
            if (!IsStoredTheme(plate.name)) continue;
            const auto it = themeIndex.find(plate.name);
            counts.emplace_back(plate.name,
                                it == themeIndex.end() ? 0 : day.themes[it->second].second.size());
        }
        std::stable_sort(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        for (const auto& [name, count] : counts)
            if (count > 0) day.themeCells.push_back(ThemeCell(name, count));
    }
    // The themes came when the surge answer names those of the filed stocks: one that names none of them
    // (no usable plate) has not come, like one that failed. A day without a filed stock has no theme.
    day.surgeOk = surgeAnswered && (day.themes.empty() || !day.themeCells.empty());
    return day;
}

std::string LimitUpDayMark(const JsonReader& cache, std::string_view day) {
    const JsonPath mark = CacheDayPath(day).Key("zdxz");
    if (cache.GetType(mark) != kJsonString) return {};
    std::string text = cache.GetText(mark);
    // A day marked final whose theme list is empty while it files stocks under themes lacks its themes
    // (they did not come when it was stored): it is not final, and is asked again.
    if (text == "真" && cache.GetCount(JsonPath().Key(kLimitUpThemesMember).Key(day)) == 0) {
        std::vector<std::string> members;
        cache.GetMemberNames(members, CacheDayPath(day));
        if (std::any_of(members.begin(), members.end(), [](const std::string& m) { return m != "zdxz"; }))
            text = "假";
    }
    return text;
}

std::vector<std::string> StoredThemeCells(const JsonReader& cache, std::string_view day, std::size_t most) {
    const JsonPath list = JsonPath().Key(kLimitUpThemesMember).Key(day);
    std::vector<std::string> cells;
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(cache.GetCount(list), 0)), most);
    cells.reserve(n);
    for (std::size_t i = 0; i < n; ++i) cells.push_back(cache.GetText(JsonPath(list).Index(i).Key("tcmc")));
    return cells;
}

void StoreLimitUpDay(JsonReader& cache, std::string_view day, const LimitUpDay& built,
                     std::string_view mark) {
    ReplaceDay(cache, kLimitUpCacheMember, day, "{}");
    const JsonPath dayPath = CacheDayPath(day);
    for (const auto& [theme, records] : built.themes) {
        if (theme == "zdxz") continue;  // the mark's own member name
        cache.SetExpression(JsonPath(dayPath).Key(theme), JsonArray(records));
    }
    cache.SetText(JsonPath(dayPath).Key("zdxz"), mark);

    // The theme list goes with the stocks it counts: the day is replaced whole, and a list stored before
    // leaves with it also when the day's own themes did not come (the day then lists none).
    std::vector<std::string> cells;
    cells.reserve(built.themeCells.size());
    for (const std::string& cell : built.themeCells) {
        JsonReader item;
        item.SetText("tcmc", cell);
        cells.push_back(item.ToJsonText());
    }
    ReplaceDay(cache, kLimitUpThemesMember, day, JsonArray(cells));
}

void StoreLadderDay(JsonReader& ladder, std::string_view day, const LimitUpDay& built) {
    ReplaceDay(ladder, kMarketLadderMember, day, JsonArray(built.ladder));
}

namespace {

// Whether a built day can be stored: the pool gives the day (its stocks under their own plates, its
// ladder), whether or not its themes came. A failed pool is no day; nor is an empty pool of a day no longer
// being traded: a trading day over has limit-ups, so its dated pool that lists none has not come yet (the
// service is still filling it). What the cache holds of the day then stays and the next run asks again. An
// empty live pool (before the first limit-up of the day) is the day as it stands.
bool IsWholeDay(std::string_view day, const LimitUpDay& built, const CacheDates& dates) {
    return built.poolOk && (!built.poolEmpty || IsCacheDayInProgress(day, dates));
}

// A day still being traded is a snapshot; a day over is final once its themes and its board list came too
// (without them it lacks its theme list or its records their two board fields, and it is asked again).
std::string DayMark(std::string_view day, const LimitUpDay& built, const CacheDates& dates) {
    if (IsCacheDayInProgress(day, dates)) return "假";
    return built.surgeOk && built.boardOk ? "真" : "假";
}

// Whether a build gives way to a day stored final: a dated build that is not final does (a slower load whose
// themes or board list did not come would take the day's theme list or its stocks' two board fields, and
// leave it to be asked again). A final build replaces the day as any build does, and so does the live build
// of the day still being traded: that day is a snapshot, whatever its mark says.
bool GivesWayToFinalDay(std::string_view day, std::string_view mark, const CacheDates& dates) {
    return mark != "真" && !IsCacheDayInProgress(day, dates);
}

// Stores the built day into the cache document, unless the build gives way and the document holds the day
// final; a day so kept is handed back as stored, complete, with the theme list the document holds (a loader
// shows it as a day found cached).
LimitUpDayResult StoreBuiltDay(JsonReader& cache, std::string_view day, const LimitUpDay& built,
                               const std::string& mark, bool givesWay, bool& kept) {
    LimitUpDayResult result;
    result.built = result.poolOk = true;
    kept = givesWay && LimitUpDayMark(cache, day) == "真";
    if (kept) {
        result.complete = result.surgeOk = true;
        result.themeCells = StoredThemeCells(cache, day);
        return result;
    }
    StoreLimitUpDay(cache, day, built, mark);
    result.complete = mark == "真";
    result.surgeOk = built.surgeOk;
    result.themeCells = built.themeCells;
    return result;
}

// Writes the day's ladder. A build that gives way writes none over a day the limit-up file holds final by
// now: a final build of another load may have been stored between this build's two writes.
bool WriteLadderDay(std::string_view day, const LimitUpDay& built, bool givesWay,
                    const std::function<bool()>& stillWanted = {}) {
    return UpdateDataFile(DataFilePath(kMarketLadderCacheFile), [&](JsonReader& ladder) {
        if (stillWanted && !stillWanted()) return false;
        if (givesWay) {
            JsonReader cache;
            if (LoadJsonDataFile(DataFilePath(kLimitUpCacheFile), cache) &&
                LimitUpDayMark(cache, day) == "真")
                return false;
        }
        StoreLadderDay(ladder, day, built);
        return true;
    });
}

}  // namespace

LimitUpDayResult BuildMarketLadderCache(std::string_view day, JsonReader& cache, int /*column*/,
                                        int /*noGridFlag*/, const CacheDates& dates) {
    const LimitUpDay built = ComposeLimitUpDay(FetchLimitUpDay(day, dates));
    if (!IsWholeDay(day, built, dates)) return {};
    const std::string mark = DayMark(day, built, dates);
    const bool givesWay = GivesWayToFinalDay(day, mark, dates);
    bool kept = false;
    LimitUpDayResult result = StoreBuiltDay(cache, day, built, mark, givesWay, kept);
    if (!kept && !IsCacheDayInProgress(day, dates))
        result.ladderWritten = WriteLadderDay(day, built, givesWay);
    return result;
}

LimitUpDayResult BuildMarketLadderCache(std::string_view day, JsonReader& cache, int column, int noGridFlag) {
    return BuildMarketLadderCache(day, cache, column, noGridFlag, CurrentCacheDates({}));
}

LimitUpDayResult UpdateLimitUpDay(std::string_view day, const CacheDates& dates,
                                  const std::function<bool()>& stillWanted, const LimitUpDayBuild& how) {
    const LimitUpDay built = ComposeLimitUpDay(FetchLimitUpDay(day, dates, how.historyBoardQuery));
    LimitUpDayResult result;
    if (!IsWholeDay(day, built, dates)) return result;
    result.poolOk = true;
    result.surgeOk = built.surgeOk;
    result.themeCells = built.themeCells;
    const std::string mark = DayMark(day, built, dates);
    const bool givesWay = GivesWayToFinalDay(day, mark, dates);
    bool wanted = true, kept = false;
    // Decided under the file's lock: what the file holds of the day when this build is stored.
    const bool written = UpdateDataFile(DataFilePath(kLimitUpCacheFile), [&](JsonReader& cache) {
        wanted = !stillWanted || stillWanted();
        if (!wanted) return false;
        result = StoreBuiltDay(cache, day, built, mark, givesWay, kept);
        return !kept;
    });
    if (!written || !wanted) {
        result.built = result.complete = false;
        return result;
    }
    if (!kept && (how.ladderOnLiveDay || !IsCacheDayInProgress(day, dates)))
        result.ladderWritten = WriteLadderDay(day, built, givesWay, stillWanted);
    return result;
}

LimitUpCacheUpdate UpdateLimitUpCacheForDays(const std::vector<std::string>& days, const CacheDates& dates) {
    LimitUpCacheUpdate update;
    JsonReader snapshot;
    if (!LoadJsonDataFile(DataFilePath(kLimitUpCacheFile), snapshot)) {
        update.fileUnreadable = true;
        return update;
    }
    for (const std::string& day : days) {
        if (LimitUpDayMark(snapshot, day) == "真") continue;
        const LimitUpDayResult r = UpdateLimitUpDay(day, dates);
        (r.built ? update.built : update.failed).push_back(day);
    }
    return update;
}

LimitUpCacheUpdate UpdateLimitUpCache() {
    const std::vector<std::string> days = FetchCacheWindowDays();
    if (days.empty()) return {};
    return UpdateLimitUpCacheForDays(days, CurrentCacheDates(days));
}

void UpdateLimitUpCacheThread(int) {
    UpdateLimitUpCache();
}
