#include "harvane/sectors/theme_list.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "common/data_file.h"
#include "common/datetime.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/list_rows.h"
#include "common/text.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/boards/plate_directory.h"
#include "harvane/sectors/plate_stock_query.h"
#include "harvane/sectors/sector_dates.h"

namespace {

// The ranking's query around its row count.
constexpr std::string_view kRankingHead = "Order=1&a=RealRankingInfo&st=";
constexpr std::string_view kRankingLiveTail =
    "&apiv=w29&Type=1&c=ZhiShuRanking&PhoneOSNew=1&DeviceID=3b81d6e2-5a07-4c9f-b2e4-71c05d9a8e63&Index=0&"
    "ZSType=7&";
constexpr std::string_view kRankingHistoryTail = "&apiv=w28&Type=1&c=ZhiShuRanking&ZSType=7&Date=";

// The seven members of a record, in their stored order.
constexpr const char* kRecordKeys[] = {"tcmc", "tcdm", "tcqd", "ztsl", "zbk", "zf", "zlje"};

std::string* RecordField(ThemeListRecord& r, int k) {
    std::string* fields[] = {&r.tcmc, &r.tcdm, &r.tcqd, &r.ztsl, &r.zbk, &r.zf, &r.zlje};
    return fields[k];
}

JsonPath DayPath(std::string_view day) {
    return JsonPath().Key(kThemeListCacheRoot).Key(day);
}

std::string RecordJson(const ThemeListRecord& record) {
    JsonReader r;
    ThemeListRecord copy = record;
    for (int k = 0; k < 7; ++k) r.SetText(JsonPath().Key(kRecordKeys[k]), *RecordField(copy, k));
    return r.ToJsonText();
}

}  // namespace

// ---- requests -------------------------------------------------------------------------------------

std::string ThemeRankingUrl(std::string_view day, std::string_view tradingDate, int rows) {
    const std::string st = std::to_string(rows);
    if (IsSectorDayLive(day, tradingDate))
        return KaiPanLaUrl(KaiPanLaHost::kLive,
                           std::string(kRankingHead) + st + std::string(kRankingLiveTail));
    return KaiPanLaUrl(KaiPanLaHost::kHistory,
                       std::string(kRankingHead) + st + std::string(kRankingHistoryTail) + std::string(day));
}

std::string ThemeSubPlateUrl(std::string_view code, std::string_view day, std::string_view tradingDate) {
    if (IsSectorDayLive(day, tradingDate)) return SubPlateUrl(SubPlateForm::kLiveWithDevice, code);
    return SubPlateUrl(SubPlateForm::kHistoryWithDevice, code, day);
}

std::optional<std::vector<ThemeRankingItem>> ParseThemeRanking(std::string_view answer, int rows) {
    JsonReader reader;
    const JsonPath list = JsonPath().Key("list");
    if (!ReadListAnswer(reader, answer, list)) return std::nullopt;
    const int n = std::min(reader.GetCount(list), rows);
    std::vector<ThemeRankingItem> items;
    items.reserve(size_t(std::max(n, 0)));
    std::unordered_set<std::string> codes;
    for (int i = 0; i < n; ++i) {
        const auto field = [&](int k) {
            return reader.GetText(JsonPath(list).Index(size_t(i)).Index(size_t(k)));
        };
        if (reader.GetType(JsonPath(list).Index(size_t(i))) != kJsonArray) continue;  // no row at all
        ThemeRankingItem item{field(0), field(1), field(2), field(6), field(11)};
        if (item.code.empty() || item.name.empty()) continue;
        if (!codes.insert(item.code).second) continue;  // the same plate again: no new row
        items.push_back(std::move(item));
    }
    return items;
}

std::optional<int> CountSubPlates(std::string_view answer) {
    JsonReader reader;
    const JsonPath list = JsonPath().Key("List");
    if (!ReadListAnswer(reader, answer, list)) return std::nullopt;
    return reader.GetCount(list);
}

// ---- formats and rules ----------------------------------------------------------------------------

std::string ThemeChangeText(const std::string& change) {
    if (!HoldsNumber(change)) return {};  // no change in the answer: no sign without a figure
    std::string text = ContainsText(change, "-") ? change : "+" + change;
    if (text.size() == 4) text += "0";
    return text;
}

bool IsPastThemeDay(std::string_view day, double now) {
    double value = 0;
    if (!ReadDateText(day, value)) return false;
    return std::trunc(now - value) >= 1;
}

bool IsHiddenTheme(std::string_view name, bool hideSt) {
    return hideSt && name.find("ST") != std::string_view::npos;
}

ThemeListRecord MakeThemeRecord(const ThemeRankingItem& item, std::string ztsl, std::string zbk) {
    return ThemeListRecord{item.name,
                           item.code,
                           item.strength,
                           std::move(ztsl),
                           std::move(zbk),
                           ThemeChangeText(item.change),
                           WanOrYiAmountText(item.netAmount)};
}

ThemeListRow BuildThemeListRow(const ThemeListRecord& record, const std::string& position) {
    ThemeListRow r;
    r.row.height = kThemeListRowHeight;
    r.row.Set(0, position, kCellLightGrey);
    r.row.Set(1, record.tcmc + "\r\n\r\n", kCellDarkOrange);
    r.row.Set(2, record.tcqd, kCellLightGrey);
    r.row.Set(3, FigureWithUnit(record.zf, "%"), SignColour(record.zf));
    r.row.Set(4, record.zlje, SignColour(record.zlje));
    r.row.Set(5, record.tcdm);
    r.code = record.tcdm;
    r.hasSubPlates = TextToNumber(record.zbk) >= 1;
    return r;
}

// ---- cache -----------------------------------------------------------------------------------------

std::string ThemeListCachePath() {
    return DataFilePath(kThemeListCacheFile);
}

std::vector<ThemeListRecord> CachedThemeDay(const JsonReader& cache, std::string_view day) {
    const JsonPath path = DayPath(day);
    const int n =
        std::min(cache.GetCount(path), kThemeRankingRows);  // a day holds what its ranking asked for
    std::vector<ThemeListRecord> records;
    std::unordered_set<std::string> codes;
    for (int i = 0; i < n; ++i) {
        ThemeListRecord record;
        for (int k = 0; k < 7; ++k)
            *RecordField(record, k) = cache.GetText(JsonPath(path).Index(size_t(i)).Key(kRecordKeys[k]));
        if (record.tcdm.empty() || record.tcmc.empty()) continue;  // a blank record is no theme
        if (!codes.insert(record.tcdm).second) continue;           // stored twice by an earlier run
        records.push_back(std::move(record));
    }
    return records;
}

std::optional<std::vector<ThemeListRecord>> ReadCachedThemeDay(std::string_view day) {
    JsonReader cache;
    if (!LoadJsonDataFile(ThemeListCachePath(), cache)) return std::nullopt;
    if (!cache.HasPath(DayPath(day))) return std::nullopt;
    return CachedThemeDay(cache, day);
}

bool AddThemeDayToCache(std::string_view day, const std::vector<ThemeListRecord>& records) {
    return UpdateDataFile(ThemeListCachePath(), [&](SortingJsonReader& doc) {
        const JsonPath root = JsonPath().Key(kThemeListCacheRoot);
        bool changed = false;
        if (doc.GetType(root) != kJsonObject) {
            doc.SetExpression(root, "{}");
            changed = true;
        }
        if (records.empty() || doc.HasPath(DayPath(day))) return changed;
        for (const ThemeListRecord& record : records)
            doc.AddArrayItem(RecordJson(record), DayPath(day), true);
        return true;
    });
}

// ---- the load --------------------------------------------------------------------------------------

namespace {

bool Superseded(const std::function<bool()>& stillWanted) {
    return stillWanted && !stillWanted();
}

ThemeListResult FillThemeList(const ThemeListRequest& request, const std::vector<ThemeListRecord>& records,
                              const ThemeRowSink& onRow, const FirstThemeSink& onFirstTheme,
                              const std::function<bool()>& stillWanted) {
    ThemeListResult result;
    result.fromCache = true;
    int position = 0;
    for (const ThemeListRecord& record : records) {
        ++position;
        if (IsHiddenTheme(record.tcmc, request.hideSt)) continue;
        if (request.countLimitUps && Superseded(stillWanted)) return result;
        const std::string column0 =
            request.countLimitUps ? CountPlateLimitUps(record.tcdm, request.day) : std::to_string(position);
        result.rows.push_back(BuildThemeListRow(record, column0));
        if (onRow) onRow(result.rows.back());
        if (position == 1) {  // only the answer's first theme, when shown, starts the plate views
            result.firstTheme.emplace(record.tcdm, record.tcmc);
            if (onFirstTheme) onFirstTheme(record.tcdm, record.tcmc);
        }
    }
    return result;
}

ThemeListResult LoadThemeRanking(const ThemeListRequest& request, const ThemeRowSink& onRow,
                                 const FirstThemeSink& onFirstTheme,
                                 const std::function<bool()>& stillWanted) {
    ThemeListResult result;
    const bool past = IsPastThemeDay(request.day, request.now);
    const auto items = ParseThemeRanking(DownloadText(ThemeRankingUrl(request.day, request.tradingDate)));
    result.failed = !items;
    std::vector<ThemeListRecord> records;
    bool whole = true;  // every shown theme's sub-plates came back
    int position = 0;
    for (const ThemeRankingItem& item : items ? *items : std::vector<ThemeRankingItem>{}) {
        ++position;
        if (IsHiddenTheme(item.name, request.hideSt)) continue;
        if (Superseded(stillWanted)) return result;  // its rows are shown nowhere: nothing more is asked
        const std::string ztsl =
            request.countLimitUps ? CountPlateLimitUps(item.code, request.day) : std::string();
        if (request.countLimitUps && Superseded(stillWanted)) return result;
        const std::optional<int> subPlates =
            CountSubPlates(DownloadText(ThemeSubPlateUrl(item.code, request.day, request.tradingDate)));
        if (!subPlates) whole = false;  // shown without the marker, but no count to store
        ThemeListRecord record = MakeThemeRecord(item, ztsl, std::to_string(subPlates.value_or(0)));
        // The row shows the name as it came; the cache and the current plate take it without "/".
        result.rows.push_back(
            BuildThemeListRow(record, request.countLimitUps ? ztsl : std::to_string(position)));
        if (onRow) onRow(result.rows.back());
        if (past) {
            record.tcmc = ReplaceTextChain(record.tcmc, "/", "-");
            records.push_back(record);
        }
        if (position == 1) {  // only the answer's first theme, when shown, starts the plate views
            result.firstTheme.emplace(record.tcdm, record.tcmc);
            if (onFirstTheme) onFirstTheme(record.tcdm, record.tcmc);
        }
    }
    // Only a whole day is stored; otherwise just the root member is ensured and the next showing asks again.
    if (past) AddThemeDayToCache(request.day, whole ? records : std::vector<ThemeListRecord>{});
    return result;
}

}  // namespace

ThemeListResult LoadThemeListOfDate(const ThemeListRequest& request, const ThemeRowSink& onRow,
                                    const FirstThemeSink& onFirstTheme,
                                    const std::function<bool()>& stillWanted) {
    if (IsPastThemeDay(request.day, request.now))
        if (auto cached = ReadCachedThemeDay(request.day); cached && !cached->empty())
            return FillThemeList(request, *cached, onRow, onFirstTheme, stillWanted);
    return LoadThemeRanking(request, onRow, onFirstTheme, stillWanted);
}
