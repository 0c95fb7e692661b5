#include "harvane/sectors/plate_lists.h"

#include <algorithm>
#include <unordered_set>

#include "common/data_file.h"
#include "common/hosts.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/list_rows.h"
#include "common/regex_matcher.h"
#include "common/text.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/sectors/plate_stocks.h"
#include "harvane/sectors/sector_dates.h"

namespace {
constexpr std::uint32_t kGrey = 0xFFD3D3D3u;
constexpr std::uint32_t kWhiteSmoke = 0xFFF5F5F5u;
constexpr std::uint32_t kFallColour = 0xFF80E000u;
constexpr std::uint32_t kHotTagColour = 0xFF00FFFFu;
}  // namespace

PlateListTitles PlateListTitlesOfTab(int tab) {
    static const PlateListTitles titles[] = {{"强度", 65, "主力净额", 70},
                                             {"成交额", 65, "主力净额", 70},
                                             {"强度", 55, "加入日期", 80},
                                             {"倍数", 55, "加入日期", 80},
                                             {"涨幅", 55, "加入日期", 80}};
    return titles[tab >= 0 && tab < 5 ? tab : 0];
}

// ---- tab 1 -------------------------------------------------------------------------------------------

std::string PlateChangeRankingUrl(std::string_view day, std::string_view tradingDate, int rows) {
    const std::string d(day);
    return KaiPanLaUrl(IsSectorDayLive(day, tradingDate) ? KaiPanLaHost::kLive : KaiPanLaHost::kHistory,
                       "Order=1&a=GetInterviewsByDateZS&st=" + std::to_string(rows) +
                           "&c=StockLineData&DEnd=" + d + "&DStart=" + d + "&Type=1&");
}

std::string PadChangeTwoDecimals(const std::string& change) {
    if (!HoldsNumber(change)) return {};  // no change in the answer: no ".00"
    const std::size_t point = change.find('.');
    if (point == std::string::npos) return change + ".00";
    if (change.size() - point - 1 == 1) return change + "0";
    return change;
}

bool IsHiddenRankingPlate(std::string_view name) {
    for (std::string_view word : {"腾讯", "百日", "昨日", "创业"})
        if (name.find(word) != std::string_view::npos) return true;
    return false;
}

std::optional<std::vector<RankingItem>> ParsePlateChangeRanking(std::string_view answer, int rows) {
    JsonReader reader;
    const JsonPath list = JsonPath().Key("List");
    if (!ReadListAnswer(reader, answer, list)) return std::nullopt;
    const int n = std::min(reader.GetCount(list), rows);
    std::vector<RankingItem> items;
    std::unordered_set<std::string> codes;
    for (int i = 0; i < n; ++i) {
        const auto at = [&](int k) {
            return reader.GetText(JsonPath(list).Index(size_t(i)).Index(size_t(k)));
        };
        if (reader.GetType(JsonPath(list).Index(size_t(i))) != kJsonArray) continue;  // no row at all
        RankingItem item{at(0), at(1), at(2), at(5), at(6)};
        if (item.code.empty() || item.name.empty()) continue;  // no plate: no row, no sub-plate request
        if (!codes.insert(item.code).second) continue;         // the same plate again: no new row
        items.push_back(std::move(item));
    }
    return items;
}

ThemeListRow BuildRankingRow(const RankingItem& item, int position, bool hasSubPlates) {
    ThemeListRow r;
    r.row.height = 40;
    r.row.Set(0, std::to_string(position), kCellLightGrey);
    r.row.Set(1, item.name + "\r\n\r\n", kCellDarkOrange);
    r.row.Set(2, YiAmountText(item.turnover), kCellLightGrey);
    const std::string change = PadChangeTwoDecimals(item.change);
    r.row.Set(3, change.empty() ? change : change + "%", SignColour(item.change));
    r.row.Set(4, WanOrYiAmountText(item.netAmount), SignColour(item.netAmount));
    r.row.Set(5, item.code);
    r.code = item.code;
    r.hasSubPlates = hasSubPlates;
    return r;
}

std::vector<ThemeListRow> LoadPlatesByDateRange(std::string_view day, std::string_view tradingDate,
                                                const ThemeRowSink& onRow, bool* failed) {
    const int rows = IsSectorDayLive(day, tradingDate) ? 21 : 30;
    const auto items =
        ParsePlateChangeRanking(DownloadText(PlateChangeRankingUrl(day, tradingDate, rows)), rows);
    if (failed) *failed = !items;
    std::vector<ThemeListRow> shown;
    int position = 0;
    for (const RankingItem& item : items ? *items : std::vector<RankingItem>{}) {
        ++position;
        if (IsHiddenRankingPlate(item.name)) continue;
        const bool hasSubPlates =
            CountSubPlates(HttpRequest(ThemeSubPlateUrl(item.code, day, tradingDate))).value_or(0) > 0;
        shown.push_back(BuildRankingRow(item, position, hasSubPlates));
        if (onRow) onRow(shown.back());
    }
    return shown;
}

// ---- tab 2 -------------------------------------------------------------------------------------------

CustomSector ParseCustomSectorLine(std::string_view line) {
    CustomSector s;
    const std::size_t marks = line.find("##");
    if (marks != std::string_view::npos) {
        s.name = std::string(line.substr(0, marks));
        const std::size_t bar = line.find('|', marks + 2);
        if (bar != std::string_view::npos) s.day = std::string(line.substr(marks + 2, bar - marks - 2));
    }
    const std::size_t last = line.rfind('|');
    if (last != std::string_view::npos) s.code = std::string(line.substr(last + 1));
    return s;
}

std::vector<ThemeListRow> BuildCustomSectorRows(std::string_view text) {
    std::vector<ThemeListRow> rows;
    for (const std::string& line : SplitText(RemoveBlankLines(text), "\r\n")) {
        if (line.find_first_not_of(" \t\r\n") == std::string::npos) continue;
        const CustomSector s = ParseCustomSectorLine(line);
        ThemeListRow r;
        r.row.height = 35;
        r.row.Set(0, std::to_string(rows.size() + 1), kGrey);
        r.row.Set(1, s.name + "\r\n\r\n", kCellDarkOrange);
        r.row.Set(4, s.day, kGrey);
        r.row.Set(5, s.code);
        r.code = s.code;
        rows.push_back(std::move(r));
    }
    return rows;
}

std::optional<std::string> ReadCustomSectorText() {
    const std::string path = DataFilePath(kCustomSectorFile);
    if (DataFileUnreadable(path)) return std::nullopt;
    return ReadDataFile(path);
}

bool WriteCustomSectorText(const std::string& text) {
    return UpdateTextDataFile(DataFilePath(kCustomSectorFile), [&](std::string& file) {
        if (file == text) return false;
        file = text;
        return true;
    });
}

// ---- tab 4 -------------------------------------------------------------------------------------------

std::string ActivePlatesRecord(const std::vector<ActivePlate>& plates) {
    std::string record;
    for (size_t i = 0; i < 4; ++i) {
        const ActivePlate p = i < plates.size() ? plates[i] : ActivePlate{};
        record += p.code + "!" + p.name + "@" + p.change + "|";
    }
    return record;
}

std::string WithActivePlatesLine(std::string_view fileText, std::string_view tradingDate,
                                 std::string_view record) {
    std::string rest(fileText);
    std::size_t start = 0;
    while (start < rest.size()) {
        std::size_t end = rest.find("\r\n", start);
        const std::size_t next = end == std::string::npos ? rest.size() : end + 2;
        if (rest.substr(start, (end == std::string::npos ? rest.size() : end) - start).find(tradingDate) !=
            std::string::npos) {
            rest.erase(start, next - start);
            break;
        }
        start = next;
    }
    return std::string(tradingDate) + "=" + std::string(record) + "\r\n" + rest;
}

bool LoadActivePlatesHistory(std::string_view tradingDate, std::string_view clockDate) {
    const auto plates = ReadActivePlates(MarketInfoQuery());
    // The query goes out on every selection; the day's line is written only while the clock's date is
    // the trading date.
    if (tradingDate.empty() || clockDate != tradingDate) return false;
    if (!plates) return false;  // a failed download is not the day's record
    const std::string record = ActivePlatesRecord(*plates);
    return UpdateTextDataFile(DataFilePath(kActiveSectorsFile), [&](std::string& text) {
        text = WithActivePlatesLine(text, tradingDate, record);
        return true;
    });
}

std::optional<std::vector<ThemeListRow>> ActiveSectorRows(std::string_view fileText, std::string_view day) {
    if (day.empty()) return std::nullopt;
    const std::string line = GetLineContaining(fileText, day);
    const std::size_t eq = line.rfind('=');
    if (line.empty() || eq == std::string::npos || eq + 1 == line.size()) return std::nullopt;
    const std::vector<std::string> entries = SplitText(line.substr(eq + 1), "|");
    std::vector<ThemeListRow> rows;
    for (int r = 0; r < 4; ++r) {
        const std::string entry = r < int(entries.size()) ? entries[size_t(r)] : std::string();
        const std::size_t bang = entry.find('!'), at = entry.find('@');
        const std::string code = entry.substr(0, bang);
        const std::string name = bang == std::string::npos || at == std::string::npos || at < bang
                                     ? std::string()
                                     : entry.substr(bang + 1, at - bang - 1);
        const std::string change = at == std::string::npos ? std::string() : entry.substr(at + 1);
        ThemeListRow row;
        row.row.height = 35;
        row.row.Set(0, std::to_string(r), kWhiteSmoke);
        row.row.Set(1, name + "\r\n\r\n", kCellDarkOrange);
        row.row.Set(3, change, ContainsText(change, "-") ? kFallColour : kCellRed);
        row.row.Set(4, std::string(day), kWhiteSmoke);
        row.row.Set(5, code);
        row.code = code;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string HotConceptsUrl() {
    return ServiceUrl(ServiceKey::TongHuaShunHotListHost, "/open/api/hot_list/v1/hot_plate/concept/data.txt",
                      "https");
}

std::vector<ThemeListRow> BuildHotConceptRows(std::string_view answer, int existingRows, bool* failed) {
    JsonReader reader;
    const JsonPath list = JsonPath().Key("data").Key("plate_list");
    const bool came = ReadListAnswer(reader, answer, list);
    if (failed) *failed = !came;
    std::vector<ThemeListRow> rows;
    // An answer of another shape lists nothing, though its members may look like concepts.
    if (!came) return rows;
    std::unordered_set<std::string> listed;
    for (int i = 0; i < kHotConceptRows; ++i) {
        const std::string name = ReplaceTextChain(reader.GetText(JsonPath(list).Index(size_t(i)).Key("name")),
                                                  {{"概念", ""}, {"股票", ""}});
        // An entry without a name is no concept, and a concept listed before is no new row.
        if (name.empty() || !listed.insert(name).second) continue;
        const std::string tag = reader.GetText(JsonPath(list).Index(size_t(i)).Key("hot_tag"));
        ThemeListRow r;
        r.row.height = 30;
        r.row.Set(0, std::to_string(existingRows + int(rows.size()) + 2), kWhiteSmoke);
        r.row.Set(1, name, kWhiteSmoke);
        r.row.Set(4, tag, kHotTagColour);
        rows.push_back(std::move(r));
    }
    return rows;
}
