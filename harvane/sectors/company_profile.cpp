#include "harvane/sectors/company_profile.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

#include "common/gbk.h"
#include "common/hosts.h"
#include "common/json_reader.h"
#include "common/list_rows.h"
#include "common/sorting.h"
#include "common/text.h"

namespace {

constexpr std::uint32_t kValueColour = 0xFFF5F5F5u;
constexpr std::uint32_t kHighlightColour = 0xFF00FFFFu;
constexpr const char* kCrlf = "\r\n";

std::string CompanyDataUrl(const std::string& pathAndQuery) {
    return ServiceUrl(ServiceKey::TongHuaShunCompanyHost, pathAndQuery, "https");
}

JsonPath Data() {
    return JsonPath().Key("data");
}

// Reads a company-data answer: false when it is a failed one, whose `data` is no `dataKind`.
bool ReadCompanyAnswer(JsonReader& reader, std::string_view answer, int dataKind) {
    return reader.ParseJsonText(answer) && reader.GetType(Data()) == dataKind;
}

// Whether an answer holds a list at `path`, or nothing there (absent or null: a list without entries);
// anything else there is an answer of another shape.
bool ListOrNothing(const JsonReader& reader, const JsonPath& path) {
    const int kind = reader.GetType(path);
    return kind == kJsonArray || kind == kJsonNone;
}

}  // namespace

// ---- requests --------------------------------------------------------------------------------------------

std::string CompetitorCompaniesUrl(std::string_view code, int mode, std::string_view businessId) {
    const std::string c(code), id(businessId);
    if (mode == kCompetitorsByIncome)
        return CompanyDataUrl(
            "/basicapi/operate/competitiveness/v1/company_competitiveness_list/?business_id=" + id +
            "&code=" + c + "&market=33&type=stock&locale=zh_CN");
    if (mode == kCompetitorsByGrossProfit)
        return CompanyDataUrl("/basicapi/operate/competitiveness/v1/company_competitiveness_list/?code=" + c +
                              "&market=33&type=stock&businessId=" + id + "&sort=gross_profit&locale=zh_CN");
    return {};
}

std::string MainBusinessStructureUrl(std::string_view code) {
    return CompanyDataUrl("/mapp/" + std::string(code) + "/a_management_analysis.json");
}

// ---- base information ------------------------------------------------------------------------------------

std::array<ListCell, 8> CompanyInfoCells(std::string_view baseInfoAnswer) {
    std::array<ListCell, 8> cells;
    for (ListCell& cell : cells) cell.colour = kValueColour;
    cells[2].colour = cells[3].colour = kHighlightColour;
    JsonReader reader;
    if (!reader.ParseJsonText(baseInfoAnswer)) return cells;
    const auto text = [&](JsonPath path) { return reader.GetText(path); };

    const std::string hy2 = text(Data().Key("industry").Key("hy2"));
    const std::string hy3 = text(Data().Key("industry").Key("hy3"));
    if (!hy2.empty() || !hy3.empty()) cells[0].text = hy2 + "-" + hy3;
    cells[1].text = text(Data().Key("area").Key("province"));
    // A name with its share in brackets; without a share (missing, null, no number) the name alone.
    const auto withShare = [](const std::string& name, const std::string& share) {
        return share.empty() ? name : name + "（" + share + "%)";
    };
    const JsonPath controller = Data().Key("management").Key("final_controller").Index(0);
    if (reader.HasPath(controller)) {
        const std::optional<double> rate = reader.FindNumber(JsonPath(controller).Key("rate"));
        cells[2].text =
            withShare(text(JsonPath(controller).Key("name")), rate ? RoundedText(*rate, 2) : std::string());
    }
    cells[3].text = text(Data().Key("business_nature"));
    const JsonPath profitable = Data().Key("profitable_business");
    if (reader.HasPath(profitable)) {
        const std::string rate = text(JsonPath(profitable).Key("profit_rate"));
        cells[4].text =
            withShare(text(JsonPath(profitable).Key("name")), HoldsNumber(rate) ? rate : std::string());
    }
    cells[5].text = text(Data().Key("base_business"));
    cells[6].text = text(Data().Key("product").Key("type"));
    cells[7].text = text(Data().Key("product").Key("name"));
    return cells;
}

bool CompanyInfoAnswerFailed(std::string_view baseInfoAnswer) {
    JsonReader reader;
    return !ReadCompanyAnswer(reader, baseInfoAnswer, kJsonObject);
}

// ---- businesses and competitors ------------------------------------------------------------------------

std::vector<CompanyBusiness> ParseCompanyBusinesses(std::string_view businessListAnswer) {
    std::vector<CompanyBusiness> businesses;
    JsonReader reader;
    if (!reader.ParseJsonText(businessListAnswer)) return businesses;
    const JsonPath list = Data().Key("business_name_list");
    const int n = std::min(reader.GetCount(list), kCompanyDataRows);
    std::unordered_set<std::string> ids;
    for (int i = 0; i < n; ++i) {
        const JsonPath item = JsonPath(list).Index(std::size_t(i));
        CompanyBusiness business{reader.GetText(JsonPath(item).Key("name")),
                                 reader.GetText(JsonPath(item).Key("id"))};
        if (business.name.empty() || business.id.empty()) continue;  // no business: no column
        if (!ids.insert(business.id).second) continue;               // the same business again
        businesses.push_back(std::move(business));
    }
    return businesses;
}

bool BusinessListAnswerFailed(std::string_view businessListAnswer) {
    JsonReader reader;
    return !ReadCompanyAnswer(reader, businessListAnswer, kJsonObject) ||
           !ListOrNothing(reader, Data().Key("business_name_list"));
}

std::string CompanyBusinessLinesText(const std::vector<CompanyBusiness>& businesses) {
    std::string lines;
    for (const CompanyBusiness& b : businesses) lines += b.name + "|" + b.id + kCrlf;
    return lines;
}

std::string BusinessIdOfColumn(std::string_view businessLines, int column) {
    const std::string line = GetLineAt(businessLines, column + 1);
    const std::size_t bar = line.find('|');
    return bar == std::string::npos ? std::string() : line.substr(bar + 1);
}

int BusinessColumnWidth(std::string_view name) {
    const int width = int(GbkWidth(name));
    return width <= 6 ? 10 * width : 8 * width;
}

std::string CompetitorAmountText(std::string amount) {
    if (amount.find('.') == std::string::npos) amount += ".0";
    const double value = TextToNumber(amount);
    if (amount.find('.') >= 8) return RoundedText(value / 100000000.0, 2) + "亿";
    return RoundedText(value / 10000.0, 2) + "万";
}

CompetitorList BuildCompetitorList(std::string_view answer, int mode, std::string_view currentName) {
    CompetitorList competitors;
    if (mode != kCompetitorsByIncome && mode != kCompetitorsByGrossProfit) return competitors;
    JsonReader reader;
    const JsonPath list = Data().Index(0).Key("top_company_list");
    if (!ReadCompanyAnswer(reader, answer, kJsonArray) || !ListOrNothing(reader, list)) {
        competitors.failed = true;
        return competitors;
    }
    const char* amountKey = mode == kCompetitorsByIncome ? "income" : "gross_profit";
    const int n = std::min(reader.GetCount(list), kCompanyDataRows);
    bool matched = false;
    std::unordered_set<std::string> codes;
    for (int i = 0; i < n; ++i) {
        const JsonPath item = JsonPath(list).Index(std::size_t(i));
        const std::string name = reader.GetText(JsonPath(item).Key("company_name"));
        const std::string code = reader.GetText(JsonPath(item).Key("code"));
        if (name.empty() || code.empty()) continue;  // no company
        if (!codes.insert(code).second) continue;    // the same company again
        const bool current = name == currentName;
        const std::uint32_t colour = current ? kCurrentCompetitorColour : kCellWhite;
        const int index = int(competitors.rows.size());
        ListRow row;
        row.height = 25;
        row.Set(0, std::to_string(index + 1), kValueColour);
        row.Set(1, name, colour);
        // A competitor without its amount shows no figure for it.
        const std::string amount = reader.GetText(JsonPath(item).Key(amountKey));
        row.Set(2, HoldsNumber(amount) ? CompetitorAmountText(amount) : std::string(), colour);
        row.Set(3, code);
        if (current && !matched) {
            competitors.shownRow = index;
            matched = true;
        }
        competitors.rows.push_back(std::move(row));
    }
    return competitors;
}

// ---- main-business structure ------------------------------------------------------------------------

std::string MainBusinessIncomeText(double income) {
    if (income - 100000000.0 > kSortTolerance) return RoundedText(income / 100000000.0, 2) + "亿";
    return RoundedText(income / 10000.0, 2) + "万";
}

std::uint32_t MainBusinessColour(int entry) {
    static constexpr std::array<std::uint32_t, 10> kColours = {
        0xFFFF0000u, 0xFFFF8C00u, 0xFFFFFF00u, 0xFF00FFFFu, 0xFF9400D3u,
        0xFFFF00FFu, 0xFFF5F5F5u, 0xFF0000CDu, 0xFF00FF7Fu, 0xFFCD853Fu};
    return kColours[std::size_t(std::max(entry, 0)) % kColours.size()];
}

MainBusinessStructure BuildMainBusinessStructure(std::string_view answer, int category) {
    MainBusinessStructure structure;
    double total = 0;
    bool anyIncome = false;
    JsonReader reader;
    const char* key = category == 1   ? "product"
                      : category == 2 ? "industry"
                      : category == 3 ? "area"
                                      : nullptr;
    if (key) {
        const JsonPath periods = Data().Key(key);
        const bool read = ReadCompanyAnswer(reader, answer, kJsonObject) && ListOrNothing(reader, periods);
        const int n = reader.GetCount(periods);
        const JsonPath entries = JsonPath(periods).Index(std::size_t(std::max(n - 1, 0))).Key("list");
        structure.failed = !read || (n > 0 && !ListOrNothing(reader, entries));
        const int m = n > 0 && !structure.failed ? std::min(reader.GetCount(entries), kCompanyDataRows) : 0;
        std::unordered_set<std::string> names;
        for (int i = 0; i < m; ++i) {
            const JsonPath entry = JsonPath(entries).Index(std::size_t(i));
            const std::string name = reader.GetText(JsonPath(entry).Key("name"));
            if (name.empty() || !names.insert(name).second) continue;  // no entry, or the same one again
            // A missing income or gross margin (absent, null, no number) shows no figure, and an entry
            // without its income takes no slice.
            const std::optional<double> foundIncome = reader.FindNumber(JsonPath(entry).Key("income"));
            const bool hasIncome = foundIncome.has_value();
            anyIncome = anyIncome || hasIncome;
            const double income = foundIncome.value_or(0);
            const std::string margin = reader.GetText(JsonPath(entry).Key("gross_margin"));
            total += std::round(income / 100000000.0 * 100) / 100;
            ListRow row;
            row.height = 30;
            row.Set(0, "  " + name, kValueColour);
            row.Set(1,
                    (hasIncome ? MainBusinessIncomeText(income) : std::string()) + "  " + kCrlf +
                        FigureWithUnit(margin, "%"),
                    kValueColour);
            if (hasIncome) {
                structure.sliceRows.push_back(int(structure.rows.size()));
                structure.sliceValues.push_back(std::trunc(income / 10000.0));
            }
            structure.rows.push_back(std::move(row));
            structure.colours.push_back(MainBusinessColour(int(structure.colours.size())));
        }
    }
    // No total without an income: a failed answer or one without a business shows no "0亿".
    if (anyIncome) structure.totalCaption = ShortNumberText(total) + "亿  " + kCrlf + "主营收入";
    return structure;
}

std::string MainBusinessSliceTip(std::string_view nameCell, std::string_view incomeCell,
                                 std::string_view totalCaption) {
    const std::string name = ReplaceTextChain(nameCell, " ", "");
    double income = 0;
    if (ContainsText(incomeCell, "亿"))
        income = ReadLeadingNumber(TextLeftOfSeparator(incomeCell, "亿"));
    else
        income = ReadLeadingNumber(TextLeftOfSeparator(incomeCell, "万")) / 10000.0;
    const double total = ReadLeadingNumber(TextLeftOfSeparator(totalCaption, "亿"));
    const double share = total == 0 ? 0 : income / total * 100;
    return name + kCrlf + "收入占比:" + RoundedText(share, 2) + "%";
}
