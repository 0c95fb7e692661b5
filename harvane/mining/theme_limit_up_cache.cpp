#include "harvane/mining/theme_limit_up_cache.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "common/board_count.h"
#include "common/clock.h"
#include "common/data_file.h"
#include "common/datetime.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/sorting.h"
#include "common/text.h"
#include "common/xuangubao_requests.h"
#include "harvane/boards/cache_days.h"
#include "harvane/boards/kaipanla_form.h"

namespace {

// The two query texts of the plate's stock lists, up to "Index=0&".
constexpr std::string_view kLimitUpListHead =
    "Order=1&a=ZhiShuStockList_W8&st=100&c=ZhiShuRanking&PhoneOSNew=1&old=1"
    "&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&IsZZ=0&Token=0&Index=0&";
constexpr std::string_view kPullbackListHead =
    "Order=0&a=ZhiShuStockList_W8&st=60&c=ZhiShuRanking&PhoneOSNew=1&old=1"
    "&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&IsZZ=0&Token=0&Index=0&";

std::string PlateListUrl(std::string_view head, std::string_view tail, std::string_view plateCode,
                         std::string_view day, bool live) {
    std::string query(head);
    if (!live) query += "Date=" + std::string(day) + "&";
    query += tail;
    query += "&UserID=0&PlateID=" + std::string(plateCode) + "&";
    return KaiPanLaUrl(live ? KaiPanLaHost::kLive : KaiPanLaHost::kHistory, query);
}

JsonPath DayPath(std::string_view day) {
    return JsonPath().Key(day);
}

JsonPath SubPath(std::string_view day, const char* member) {
    return JsonPath().Key(day).Key(member);
}

bool IsDayMemberName(std::string_view theme) {
    return theme == kBrokenBoardMember || theme == kPullbackMember || theme == kThemeAuctionMember;
}

// Makes sure the object at path exists; an object already there is kept as it is.
void EnsureObject(JsonReader& doc, const JsonPath& path) {
    if (doc.GetType(path) != kJsonObject) doc.SetExpression(path, "{}");
}

void AppendRecords(JsonReader& doc, const JsonPath& path, const std::vector<std::string>& records) {
    for (const std::string& record : records) doc.AddArrayItem(record, path, true);
}

std::string RemoveLadderSeparators(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (char c : field)
        if (std::string_view("*#$|%@^").find(c) == std::string_view::npos) out += c;
    return out;
}

std::string JsonObjectOf(std::initializer_list<std::pair<const char*, const std::string*>> members) {
    JsonReader record;
    for (const auto& [name, value] : members) record.SetText(JsonPath().Key(name), *value);
    return record.ToJsonText();
}

// The integer part of the text after the last "-" of a change text; 0 without "-".
int DropOfChange(std::string_view change) {
    const std::size_t minus = change.rfind('-');
    if (minus == std::string_view::npos) return 0;
    int drop = 0;
    for (std::size_t i = minus + 1; i < change.size() && change[i] >= '0' && change[i] <= '9'; ++i) {
        drop = drop * 10 + (change[i] - '0');
        if (drop > 1000000) break;
    }
    return drop;
}

std::string Element(const JsonReader& row, std::size_t k) {
    return row.GetText(JsonPath().Index(k));
}

// The day of a 1-based index into themeDayList; empty when it lies outside.
std::string ThemeDay(int dayIndex) {
    const TextList days = themeDayList.Get();
    if (dayIndex < 1 || static_cast<std::size_t>(dayIndex) > days.size()) return {};
    return days[static_cast<std::size_t>(dayIndex) - 1];
}

// What the routines need of the globals for one theme day; ok false when no request may be sent.
struct ThemeDayRequest {
    bool ok = false;
    std::string plateCode;
    bool live = false;
    ThemeDayDates dates;
};

ThemeDayRequest PrepareRequest(const std::string& day, std::string_view theme,
                               const std::optional<std::string>& plateCode) {
    ThemeDayRequest r;
    r.dates.day = day;
    // The grid's days are trading days known too: its newest one is still being traded also while the
    // trading date lags it, and a day the mood chart's end was stepped back to is not. Only a day still
    // being traded is asked live.
    const CacheDates known = CurrentCacheDates(themeDayList.Get());
    r.dates.tradingDate = known.tradingDate;
    r.dates.clockDate = known.clockDate;
    r.dates.inProgress = IsCacheDayInProgress(r.dates.day, known);
    r.plateCode = plateCode ? *plateCode : selectedThemeCode.Get();
    r.live = r.dates.inProgress;
    // The plate code goes into the query as it is: only letters and digits pass.
    bool plain = !r.plateCode.empty();
    for (char c : r.plateCode)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) plain = false;
    r.ok = !r.dates.day.empty() && plain && !theme.empty();
    return r;
}

}  // namespace

std::string ThemeCacheKey(std::string_view theme) {
    return RemoveBlanks(theme);
}

std::string ThemeLimitUpListUrl(std::string_view plateCode, std::string_view day, bool live) {
    return PlateListUrl(kLimitUpListHead, live ? "apiv=w29&Type=20" : "apiv=w30&Type=21", plateCode, day,
                        live);
}

std::string ThemePullbackListUrl(std::string_view plateCode, std::string_view day, bool live) {
    return PlateListUrl(kPullbackListHead, "apiv=w29&Type=6", plateCode, day, live);
}

// ---- records and ladder texts ------------------------------------------------------------------------

std::string ThemeLimitUpRecordJson(const ThemeLimitUpRecord& r) {
    return JsonObjectOf({{"gpdm", &r.gpdm},
                         {"gpmc", &r.gpmc},
                         {"lb", &r.lb},
                         {"gptc", &r.gptc},
                         {"gpdw", &r.gpdw},
                         {"xfhy", &r.xfhy},
                         {"ztsj", &r.ztsj}});
}

int ThemeLadderOrder(std::string_view gpdw) {
    if (gpdw.empty()) return 99;
    return ParseBoardCountText(ReplaceTextChain(gpdw, "龙", ""));
}

std::string ThemeLadderText(const ThemeLimitUpRecord& r) {
    const std::string gpdw = RemoveLadderSeparators(r.gpdw);
    // Each field followed by its separator; the last one (ztsj) by none.
    const std::pair<const std::string*, const char*> fields[] = {
        {&r.gpdm, "$"}, {&r.lb, "|"}, {&r.gpmc, "%"}, {&r.gptc, "@"}, {&r.xfhy, "^"}, {&r.ztsj, ""}};
    std::string text = std::to_string(ThemeLadderOrder(gpdw)) + "*" + gpdw + "#";
    for (const auto& [field, separator] : fields) text += RemoveLadderSeparators(*field) + separator;
    return text;
}

std::int64_t BoardCountValue(std::string_view lb) {
    const double v = ReadLeadingNumber(lb);
    if (!(v > -1e15 && v < 1e15)) return 0;
    return static_cast<std::int64_t>(v);
}

void FileThemeLadderText(ThemeLadderGroups& groups, const std::string& text, std::string_view lb) {
    static constexpr std::string_view kExact[] = {"1", "2", "3", "4"};
    bool filed = false;
    for (std::size_t k = 0; k < 4 && !filed; ++k)
        if (lb == kExact[k]) groups[k].push_back(text), filed = true;
    if (!filed && BoardCountValue(lb) > 4) groups[4].push_back(text);
    groups[5].push_back(text);
}

void SortThemeLadderGroups(ThemeLadderGroups& groups) {
    SortTextsNatural(groups[5]);
    for (std::size_t k = 0; k < 5; ++k) SortTextsNatural(groups[k]);
}

ThemeLadderGroups ThemeLadderGroupsOf(const std::vector<ThemeLimitUpRecord>& records) {
    ThemeLadderGroups groups;
    for (const ThemeLimitUpRecord& r : records) FileThemeLadderText(groups, ThemeLadderText(r), r.lb);
    SortThemeLadderGroups(groups);
    return groups;
}

// ---- reading the cache --------------------------------------------------------------------------------

std::vector<ThemeLimitUpRecord> ReadThemeLimitUpRecords(const JsonReader& cache, std::string_view day,
                                                        std::string_view theme) {
    std::vector<ThemeLimitUpRecord> records;
    const std::string key = ThemeCacheKey(theme);
    if (IsDayMemberName(key)) return records;
    const JsonPath path = DayPath(day).Key(key);
    const int n = cache.GetCount(path);
    records.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const JsonReader item = cache.GetItemReader(i, path);
        records.push_back({item.GetText("gpdm"), item.GetText("gpmc"), item.GetText("lb"),
                           item.GetText("gptc"), item.GetText("gpdw"), item.GetText("xfhy"),
                           item.GetText("ztsj")});
    }
    return records;
}

bool IsThemeDayCached(const JsonReader& cache, std::string_view day, std::string_view theme) {
    const std::string key = ThemeCacheKey(theme);
    return !IsDayMemberName(key) && cache.GetCount(DayPath(day).Key(key)) > 0;
}

int ThemeDayRecordCount(const JsonReader& cache, std::string_view day, const char* member,
                        std::string_view theme) {
    return cache.GetCount(SubPath(day, member).Key(ThemeCacheKey(theme)));
}

std::vector<ThemePullbackRecord> ReadThemePullbackRecords(const JsonReader& cache, std::string_view day,
                                                          std::string_view theme) {
    std::vector<ThemePullbackRecord> records;
    const JsonPath path = SubPath(day, kPullbackMember).Key(ThemeCacheKey(theme));
    const int n = cache.GetCount(path);
    for (int i = 0; i < n; ++i) {
        const JsonReader item = cache.GetItemReader(i, path);
        records.push_back(
            {item.GetText("gpdm"), item.GetText("gpmc"), item.GetText("lb"), item.GetText("gptc")});
    }
    return records;
}

// ---- changes to the cache -----------------------------------------------------------------------------

void ApplyThemeDayChange(JsonReader& cache, const ThemeDayChange& change) {
    if (change.kind == ThemeDayChange::Kind::kNone) return;
    const char* member = change.kind == ThemeDayChange::Kind::kLimitUp ? kBrokenBoardMember : kPullbackMember;
    const JsonPath sub = SubPath(change.day, member).Key(change.theme);
    const JsonPath top = DayPath(change.day).Key(change.theme);
    const bool limitUp = change.kind == ThemeDayChange::Kind::kLimitUp;
    const bool topAllowed = !IsDayMemberName(change.theme);

    cache.DeleteMember(sub);
    if (limitUp && topAllowed) cache.DeleteMember(top);
    EnsureObject(cache, DayPath(change.day));
    EnsureObject(cache, SubPath(change.day, member));
    if (limitUp) {
        if (topAllowed) AppendRecords(cache, top, change.records);
        AppendRecords(cache, sub, change.broken);
    } else {
        AppendRecords(cache, sub, change.records);
    }
}

bool StoreThemeDayChanges(const std::vector<ThemeDayChange>& changes) {
    bool any = false;
    for (const ThemeDayChange& c : changes) any = any || c.kind != ThemeDayChange::Kind::kNone;
    if (!any) return true;
    return UpdateDataFile(DataFilePath(kThemeLimitUpCacheFile), [&](JsonReader& cache) {
        for (const ThemeDayChange& c : changes) ApplyThemeDayChange(cache, c);
    });
}

// ---- building a theme day from its answers ------------------------------------------------------------

ThemeLimitUpDay ComposeThemeLimitUpDay(std::string_view plateList, std::string_view pool,
                                       std::string_view theme, const ThemeDayDates& dates) {
    ThemeLimitUpDay result;
    JsonReader list;
    JsonReader poolProbe;
    if (!ReadListAnswer(list, plateList, "list")) return result;
    if (!poolProbe.ParseJsonText(pool) || poolProbe.GetType("data") != kJsonArray) return result;
    result.failed = false;

    // The first pool row of each code gives the board count and the limit-up time.
    std::unordered_map<std::string, std::pair<std::string, std::string>> poolRows;
    for (const XuanGuBaoPoolStock& s : ParseXuanGuBaoPool(pool))
        poolRows.emplace(StockCodeOfSymbol(s.symbol), std::make_pair(s.limitUpDays, s.lastLimitUp));

    result.change.kind = ThemeDayChange::Kind::kLimitUp;
    result.change.day = std::string(dates.day);
    result.change.theme = ThemeCacheKey(theme);
    // A day no longer being traded is over: its lists are final and stored whole. Its broken boards go
    // with its limit-ups, for once its limit-ups are stored the day counts as cached and is never built
    // again (a day stored without them would keep no broken boards for good).
    const bool storeLimitUp = !dates.inProgress;
    const bool storeBroken = storeLimitUp;

    const int n = std::min(list.GetCount("list"), kThemeLimitUpListRows);
    int examined = 0, keyless = 0;
    std::unordered_set<std::string> seen;
    for (int i = 0; i < n; ++i) {
        const JsonReader row = list.GetItemReader(i, "list");
        if (Element(row, 29) == "0") break;
        ++examined;
        const std::string name = Element(row, 1);
        if (Element(row, 0).empty() || name.empty()) {  // a row without its stock is no row
            ++keyless;
            continue;
        }
        if (!seen.insert(Element(row, 0)).second) continue;  // a repeated row is no second stock
        if (name.find("ST") != std::string::npos) continue;
        const std::string mark = Element(row, 24);
        if (mark != "破板" && Element(row, 28) != "0") {
            ThemeLimitUpRecord r{Element(row, 0),  name, Element(row, 23), Element(row, 4), mark,
                                 Element(row, 39), {}};
            if (const auto found = poolRows.find(r.gpdm); found != poolRows.end()) {
                r.lb = found->second.first;
                r.ztsj = found->second.second;
            }
            if (storeLimitUp) result.change.records.push_back(ThemeLimitUpRecordJson(r));
            result.limitUp.push_back(std::move(r));
        } else {
            ++result.brokenCount;
            if (storeBroken) {
                const std::string code = Element(row, 0), lb = Element(row, 23), gptc = Element(row, 4);
                result.change.broken.push_back(
                    JsonObjectOf({{"gpdm", &code}, {"gpmc", &name}, {"lb", &lb}, {"gptc", &gptc}}));
            }
        }
    }
    // Rows, but not one of them a stock: no answer.
    if (examined > 0 && keyless == examined) return ThemeLimitUpDay{};
    return result;
}

ListRow ThemePullbackRow(int number, const ThemePullbackRecord& r) {
    ListRow row;
    row.height = kPullbackRowHeight;
    row.Set(0, std::to_string(number), kCellWhite);
    row.Set(1, r.gpmc + "\r\n" + r.gpdm, kCellWhite);
    row.Set(2, r.lb, kPullbackChangeColour);
    row.Set(3, r.gptc, kPullbackThemeColour);
    row.Set(4, r.gpdm);
    return row;
}

ThemePullbacks ComposeThemePullbacks(std::string_view plateList, std::string_view theme,
                                     const ThemeDayDates& dates) {
    ThemePullbacks result;
    JsonReader list;
    if (!ReadListAnswer(list, plateList, "list")) return result;
    result.failed = false;
    result.change.kind = ThemeDayChange::Kind::kPullback;
    result.change.day = std::string(dates.day);
    result.change.theme = ThemeCacheKey(theme);
    const bool store = !dates.inProgress;  // stored with the day's limit-ups (see above)

    const int n = std::min(list.GetCount("list"), kThemePullbackListRows);
    std::unordered_set<std::string> seen;
    for (int i = 0; i < n; ++i) {
        const JsonReader row = list.GetItemReader(i, "list");
        ThemePullbackRecord r{Element(row, 0), Element(row, 1), Element(row, 6), Element(row, 4)};
        if (DropOfChange(r.lb) <= 7) break;
        // A row without its stock, or repeating an earlier one, is no new stock.
        if (r.gpdm.empty() || r.gpmc.empty() || !seen.insert(r.gpdm).second) continue;
        result.rows.push_back(ThemePullbackRow(int(result.rows.size()) + 1, r));
        if (store) {
            result.change.records.push_back(
                JsonObjectOf({{"gpdm", &r.gpdm}, {"gpmc", &r.gpmc}, {"lb", &r.lb}, {"gptc", &r.gptc}}));
            ++result.stored;
        }
    }
    return result;
}

// ---- the routines of the theme detail and the history curves ------------------------------------------

ThemeLimitUpDayResult BuildThemeLimitUpDay(int dayIndex, std::string& theme, int mode, JsonReader& cache,
                                           const std::optional<std::string>& plateCode) {
    return BuildThemeLimitUpDay(ThemeDay(dayIndex), theme, mode, cache, plateCode);
}

ThemeLimitUpDayResult BuildThemeLimitUpDay(const std::string& dayDate, std::string& theme, int mode,
                                           JsonReader& cache, const std::optional<std::string>& plateCode) {
    ThemeLimitUpDayResult result;
    theme = ThemeCacheKey(theme);
    const ThemeDayRequest request = PrepareRequest(dayDate, theme, plateCode);
    if (!request.ok) return result;

    // What goes into the cache counts only as a complete answer with a success status.
    const std::string plateList =
        DownloadText(ThemeLimitUpListUrl(request.plateCode, request.dates.day, request.live));
    const std::string pool =
        DownloadText(request.live ? XuanGuBaoLimitUpPoolUrl() : XuanGuBaoLimitUpPoolUrl(request.dates.day));
    ThemeLimitUpDay day = ComposeThemeLimitUpDay(plateList, pool, theme, request.dates);
    if (day.failed) return result;

    result.failed = false;
    result.brokenCount = std::to_string(day.brokenCount);
    ApplyThemeDayChange(cache, day.change);
    result.change = std::move(day.change);
    if (mode == kThemeDayGroupsMode) {
        result.groups = ThemeLadderGroupsOf(day.limitUp);
    } else if (mode == kThemeDayDisplayMode) {
        result.groups = ThemeLadderGroupsOf(day.limitUp);
        themeStockGroups.Update([&](ThemeLadderGroups& groups) {
            for (const ThemeLimitUpRecord& r : day.limitUp)
                FileThemeLadderText(groups, ThemeLadderText(r), r.lb);
            SortThemeLadderGroups(groups);
        });
    } else {
        for (const ThemeLimitUpRecord& r : day.limitUp) result.boardCounts.push_back(BoardCountValue(r.lb));
        themeBoardCounts.Update([&](NumberList& counts) {
            counts.insert(counts.end(), result.boardCounts.begin(), result.boardCounts.end());
        });
    }
    return result;
}

namespace {

ThemePullbackResult LoadThemePullbacksOf(const std::string& day, bool forShownDay, const std::string& theme,
                                         JsonReader& cache, const std::optional<std::string>& plateCode) {
    ThemePullbackResult result;
    result.forShownDay = forShownDay;
    const std::string key = ThemeCacheKey(theme);
    const ThemeDayRequest request = PrepareRequest(day, key, plateCode);
    if (!request.ok) return result;

    ThemePullbacks pullbacks = ComposeThemePullbacks(
        DownloadText(ThemePullbackListUrl(request.plateCode, request.dates.day, request.live)), key,
        request.dates);
    if (pullbacks.failed) return result;

    result.failed = false;
    result.count = pullbacks.stored;
    result.found = int(pullbacks.rows.size());
    if (result.forShownDay) result.rows = std::move(pullbacks.rows);
    ApplyThemeDayChange(cache, pullbacks.change);
    result.change = std::move(pullbacks.change);
    return result;
}

}  // namespace

ThemePullbackResult LoadThemePullbacks(int dayIndex, const std::string& theme, JsonReader& cache,
                                       const std::optional<std::string>& plateCode) {
    return LoadThemePullbacksOf(ThemeDay(dayIndex), dayIndex == selectedMoodDayIndex.load(), theme, cache,
                                plateCode);
}

ThemePullbackResult LoadThemePullbacks(const std::string& day, const std::string& theme, JsonReader& cache,
                                       const std::optional<std::string>& plateCode) {
    return LoadThemePullbacksOf(day, !day.empty() && day == pickedTheme.Get().day, theme, cache, plateCode);
}
