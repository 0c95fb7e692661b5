#include "harvane/boards/ladder_rows.h"

#include <algorithm>
#include <unordered_set>

#include "common/datetime.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/regex_matcher.h"
#include "common/sorting.h"
#include "common/text.h"
#include "common/xuangubao_requests.h"
#include "harvane/boards/kaipanla_form.h"

namespace {

constexpr int kLeadingThemes = 12;

}  // namespace

std::string GlobalIndexUrl() {
    return KaiPanLaUrl(KaiPanLaHost::kLive,
                       "a=AllGlobaIndex&apiv=w29&c=GlobalIndex&PhoneOSNew=1&UserID=0&DeviceID="
                       "7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&Token=0&");
}

std::string LimitPerformanceUrl(int height, bool live, std::string_view day) {
    const std::string h = std::to_string(height);
    if (live)
        return KaiPanLaUrl(KaiPanLaHost::kLive,
                           "st=50&Index=0&PidType=" + h +
                               "&Order=1&PhoneOSNew=1&a=DailyLimitPerformance2&apiv=w30&Type=5&c=HomeDingPan"
                               "&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&");
    return KaiPanLaUrl(KaiPanLaHost::kHistory,
                       "Order=1&a=DailyLimitPerformance2&st=50&apiv=w30&Type=5&c=HisHomeDingPan&PhoneOSNew=1"
                       "&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&Index=0&Day=" +
                           std::string(day) + "&PidType=" + h + "&");
}

std::string StockPlatesBody(std::string_view code) {
    return "a=GetStockIDPlate&apiv=w30&Type=2&c=StockL2Data&StockID=" + std::string(code) +
           "&PhoneOSNew=1&UserID=0&DeviceID=" + QueryValue(KaiPanLaDeviceId()) + "&Token=0&";
}

std::string LadderPoolUrl(bool live, std::string_view day) {
    return live ? XuanGuBaoLimitUpPoolUrl() : XuanGuBaoLimitUpPoolUrl(day);
}

bool LadderPoolIsLive(std::string_view selectedDay, std::string_view lastChartDay,
                      std::string_view tradingDate, std::string_view clockDate) {
    return selectedDay == lastChartDay && IsCalendarToday(selectedDay, tradingDate, clockDate);
}

bool IsPlainCode(std::string_view code) {
    return !code.empty() && std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

std::string MakeLadderRecord(std::string_view boards, std::string_view name, std::string_view code,
                             std::string_view last) {
    std::string r;
    r.reserve(boards.size() + name.size() + code.size() + last.size() + 3);
    r.append(boards).append("\\").append(name).append("&").append(code).append("|").append(last);
    return r;
}

LadderRecordParts SplitLadderRecord(std::string_view record) {
    LadderRecordParts p;
    const size_t slash = record.find('\\');
    const size_t amp = record.find('&', slash == std::string_view::npos ? 0 : slash);
    const size_t bar = record.find('|', amp == std::string_view::npos ? 0 : amp);
    const size_t lastBar = record.rfind('|');
    p.boards = std::string(record.substr(0, slash));
    if (slash != std::string_view::npos && amp != std::string_view::npos)
        p.name = std::string(record.substr(slash + 1, amp - slash - 1));
    if (amp != std::string_view::npos && bar != std::string_view::npos)
        p.code = std::string(record.substr(amp + 1, bar - amp - 1));
    if (lastBar != std::string_view::npos) p.last = std::string(record.substr(lastBar + 1));
    return p;
}

LadderGroups GroupLadderStocks(const std::vector<XuanGuBaoPoolStock>& pool) {
    LadderGroups groups;
    // A stock is one row of the ladder and one stock-plates request, however often it is listed.
    std::unordered_set<std::string> codes;
    for (const XuanGuBaoPoolStock& s : pool) {
        if (s.name.empty() || s.name.find("ST") != std::string::npos) continue;  // no row without its name
        int member = -1;
        if (s.limitUpDays == "2")
            member = 0;
        else if (s.limitUpDays == "3")
            member = 1;
        else if (s.limitUpDays == "4")
            member = 2;
        else if (IsAsciiDigits(s.limitUpDays) && ReadLeadingNumber(s.limitUpDays) > 4)
            member = 3;
        if (member < 0) continue;
        std::string code = StockCodeOfSymbol(s.symbol);
        if (code.empty() || !codes.insert(code).second) continue;
        groups[member].push_back(MakeLadderRecord(s.limitUpDays, s.name, code, s.lastLimitUp));
    }
    for (auto& g : groups) {
        SortTextArrayByNumber(g, false);
        if (g.size() > kLadderRowsPerGroup) g.resize(kLadderRowsPerGroup);
    }
    return groups;
}

int LadderTabToLoad(const LadderGroups& groups) {
    for (int k = 3; k >= 0; --k)
        if (!groups[k].empty()) return k;
    return -1;
}

std::array<LadderBadge, 4> LadderBadges(const LadderGroups& groups) {
    std::array<LadderBadge, 4> badges;
    for (int k = 0; k < 4; ++k) {
        if (groups[k].empty()) continue;
        badges[k].text = std::to_string(groups[k].size());
        badges[k].markColor = 0xffff69b4u;
    }
    return badges;
}

std::vector<std::string> ParseStockPlates(std::string_view answer) {
    std::vector<std::string> plates;
    JsonReader reader;
    if (!reader.ParseJsonText(answer)) return plates;
    const int n = std::min(reader.GetCount("ListJX"), kStockPlateRows);
    std::unordered_set<std::string> seen;
    for (int j = 0; j < n; ++j) {
        std::string name = reader.GetText(JsonPath().Key("ListJX").Index(static_cast<size_t>(j)).Index(1));
        if (name.empty() || !seen.insert(name).second) continue;  // no plate, or one already read
        plates.push_back(std::move(name));
    }
    return plates;
}

std::optional<std::vector<std::string>> ParseLeadingThemes(std::string_view answer) {
    JsonReader reader;
    if (!reader.ParseJsonText(answer)) return std::nullopt;
    std::vector<std::string> names;
    const int n = std::min(reader.GetCount("list"), kLeadingThemes);
    for (int k = 0; k < n; ++k) {
        std::string name = reader.GetText(JsonPath().Key("list").Index(static_cast<size_t>(k)).Index(1));
        if (!name.empty()) names.push_back(std::move(name));  // a row without its name leads nothing
    }
    return names;
}

std::string ConceptPlatesText(const std::vector<std::string>& stockPlates,
                              const std::optional<std::vector<std::string>>& leadingThemes) {
    std::string plates;
    if (!leadingThemes) return plates;
    for (const std::string& p : stockPlates) {
        if (std::find(leadingThemes->begin(), leadingThemes->end(), p) != leadingThemes->end())
            plates += "\r\n" + p;
        else if (plates.empty())
            plates = p;
    }
    return plates;
}

LadderRow MakeLadderRow(std::string_view record, std::string plates) {
    LadderRecordParts parts = SplitLadderRecord(record);
    LadderRow row;
    row.name = std::move(parts.name);
    row.code = std::move(parts.code);
    row.boards = std::move(parts.boards);
    row.time = TextRightOfSeparator(TimestampToDateText(parts.last), " ", -1);
    row.plates = std::move(plates);
    return row;
}

ListRowView LadderRowView(const LadderRow& row) {
    std::string plates = RemoveBlankLines(row.plates);
    if (plates.starts_with("\r\n")) plates.erase(0, 2);
    if (plates.ends_with("\r\n")) plates.erase(plates.size() - 2);
    const int lines = std::max(1, CountLines(plates));
    ListRowView v;
    v.height = lines == 1 ? 35 : lines * 17;
    v.cells = {row.name + "\r\n" + row.code, row.boards, plates, row.time, "", "", row.code};
    v.colors.assign(7, 0);
    for (int c : {0, 1, 3, 4, 2}) v.colors[c] = kLadderCellColor;
    const std::string hour = TextLeftOfSeparator(row.time, ":");
    const std::string minute = TextBetweenMarkers(row.time, ":", ":");
    if (hour == "09" && minute == "25") v.colors[3] = kAuctionSealColor;
    return v;
}

std::optional<std::vector<FailedPromotion>> ParseFailedPromotions(std::string_view answer, int rowsAsked) {
    JsonReader reader;
    if (!reader.ParseJsonText(answer)) return std::nullopt;
    std::vector<FailedPromotion> rows;
    const JsonPath list = JsonPath().Key("info").Index(0);
    if (reader.GetType(list) != kJsonArray) return std::nullopt;  // an answer of another shape
    const int n = std::min(reader.GetCount(list), rowsAsked);
    std::unordered_set<std::string> codes;
    for (int i = 0; i < n; ++i) {
        const JsonPath e = JsonPath(list).Index(static_cast<size_t>(i));
        FailedPromotion row{reader.GetText(JsonPath(e).Index(1)), reader.GetText(JsonPath(e).Index(0)),
                            reader.GetText(JsonPath(e).Index(15)), reader.GetText(JsonPath(e).Index(6))};
        // No stock without its code and name; a code listed again is the same stock.
        if (row.name.empty() || row.code.empty() || !codes.insert(row.code).second) continue;
        rows.push_back(std::move(row));
    }
    return rows;
}

ListRowView FailedPromotionRowView(const FailedPromotion& row, int index) {
    ListRowView v;
    v.height = 40;
    v.cells = {std::to_string(index), row.name + "\r\n" + row.code, row.field15, row.field6, row.code};
    v.colors = {0xffffffffu, 0xffffffffu, 0xffffffffu, 0xff00ffffu, 0xffffffffu};
    return v;
}

std::optional<std::string> FailedPromotionCaption(std::string_view selectedDay, int tab, int count) {
    static const char* const kTexts[] = {" 昨日首板晋级失败的股票(", " 昨日二板晋级失败的股票(",
                                         " 昨日三板晋级失败的股票(", " 昨日四板晋级失败的股票("};
    if (tab < 0 || tab > 3) return std::nullopt;
    return TextRightOfSeparator(selectedDay, "-", -1) + kTexts[tab] + std::to_string(count) + ")";
}

std::optional<std::array<IndexCell, 3>> IndexStripCells(std::string_view answer) {
    JsonReader reader;
    if (!ReadListAnswer(reader, answer, "info.americas")) return std::nullopt;
    std::array<IndexCell, 3> cells;
    for (int i = 0; i < 3; ++i) {
        const JsonPath e = JsonPath().Key("info").Key("americas").Index(static_cast<size_t>(i));
        const std::string rate = reader.GetText(JsonPath(e).Key("increase_rate"));
        cells[i].text = reader.GetText(JsonPath(e).Key("last_px")) + "\r\n" +
                        reader.GetText(JsonPath(e).Key("increase_amount")) + "  " + rate;
        cells[i].color = rate.find('-') == std::string::npos ? 0xffff0000u : 0xff00fa9au;
    }
    return cells;
}
