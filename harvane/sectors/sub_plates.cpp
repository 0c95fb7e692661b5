#include "harvane/sectors/sub_plates.h"

#include <algorithm>
#include <unordered_set>

#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/text.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/boards/plate_directory.h"
#include "harvane/sectors/sector_dates.h"

namespace {
constexpr std::uint32_t kNameColour = 0xFFFF8C00u;
constexpr std::uint32_t kIdColour = 0xFFD3D3D3u;
constexpr std::uint32_t kAmountColour = 0xFFFF00FFu;
}  // namespace

std::string SubPlateFiguresUrl(std::string_view plateCode, std::string_view day,
                               std::string_view tradingDate) {
    const std::string d(day);
    return KaiPanLaUrl(IsSectorDayLive(day, tradingDate) ? KaiPanLaHost::kLive : KaiPanLaHost::kHistory,
                       "a=InterviewsByDate_SonPlate&c=ZhiShuRanking&DEnd=" + d + "&DStart=" + d +
                           "&PlateID=" + std::string(plateCode) + "&");
}

std::string SubPlateListUrl(std::string_view plateCode, std::string_view day, std::string_view tradingDate) {
    if (IsSectorDayLive(day, tradingDate)) return SubPlateUrl(SubPlateForm::kLiveBare, plateCode);
    return SubPlateUrl(SubPlateForm::kHistoryBare, plateCode, day);
}

std::vector<SubPlateRecord> BuildSubPlateRecords(std::string_view subPlatesAnswer,
                                                 std::string_view figuresAnswer) {
    JsonReader subs, figures;
    subs.ParseJsonText(subPlatesAnswer);
    figures.ParseJsonText(figuresAnswer);
    const JsonPath list = JsonPath().Key("List");
    // The sub-plate requests ask for no row count: both lists are read up to the rows any plate has.
    const int n = std::min(subs.GetCount(list), int(kSubPlateRows));
    const int m = std::min(figures.GetCount(list), int(kSubPlateRows));
    std::vector<SubPlateRecord> records;
    std::unordered_set<std::string> ids;
    for (int i = 0; i < n; ++i) {
        const auto sub = [&](int k) {
            return subs.GetText(JsonPath(list).Index(size_t(i)).Index(size_t(k)));
        };
        SubPlateRecord r{sub(0), sub(1), "", "", sub(2)};
        if (r.id.empty() || r.name.empty()) continue;  // no plate
        if (!ids.insert(r.id).second) continue;        // the same sub-plate again: no new row
        for (int j = 0; j < m; ++j) {
            const auto fig = [&](int k) {
                return figures.GetText(JsonPath(list).Index(size_t(j)).Index(size_t(k)));
            };
            if (fig(0) != r.id) continue;
            r.percentage = fig(2);
            r.amount = fig(5);
            break;
        }
        records.push_back(std::move(r));
    }
    std::stable_sort(records.begin(), records.end(), [](const SubPlateRecord& a, const SubPlateRecord& b) {
        return TextToNumber(a.rank) - TextToNumber(b.rank) > 1e-7;
    });
    return records;
}

std::string SubPlateAmountText(const std::string& amount) {
    if (!HoldsNumber(amount)) return {};  // no amount in the answer: no "0万"
    if (!ContainsText(amount, "-")) {
        if (amount.size() > 8) return RoundedText(TextToNumber(amount) / 100000000.0, 2) + "亿";
        return RoundedText(TextToNumber(amount) / 10000.0, 2) + "万";
    }
    const std::string magnitude = amount.substr(amount.find('-') + 1);
    if (magnitude.size() > 8) return "-" + RoundedText(TextToNumber(magnitude) / 100000000.0, 2) + "亿";
    return "-" + RoundedText(TextToNumber(magnitude) / 10000.0, 0) + "万";
}

SubPlateRow BuildSubPlateRow(const SubPlateRecord& record) {
    SubPlateRow r;
    r.row.height = 35;
    r.row.Set(0, record.name + "\r\n\r\n", kNameColour);
    r.row.Set(1, record.id);
    // A figure the answers do not hold is an empty element, not "0" or a lone "%".
    const std::string rank = HoldsNumber(record.rank) ? RoundedText(TextToNumber(record.rank), 0) : "";
    const std::string amount = SubPlateAmountText(record.amount);
    r.elements.push_back({0, 0, rank, ContainsText(rank, "-") ? kCellGreen : kCellRed});
    r.elements.push_back({0, 1, amount, ContainsText(amount, "-") ? kCellGreen : kAmountColour});
    r.elements.push_back({0, 2, record.id, kIdColour});
    r.elements.push_back({0, 3, HoldsNumber(record.percentage) ? record.percentage + "%" : "",
                          ContainsText(record.percentage, "-") ? kStockFallColour : kCellRed});
    return r;
}

std::vector<SubPlateRow> LoadSubPlates(std::string_view plateCode, std::string_view day,
                                       std::string_view tradingDate, bool* failed) {
    const std::string subs = DownloadText(SubPlateListUrl(plateCode, day, tradingDate));
    const std::string figures = DownloadText(SubPlateFiguresUrl(plateCode, day, tradingDate));
    if (failed) *failed = !AnswerHoldsArray(subs, "List");
    std::vector<SubPlateRow> rows;
    for (const SubPlateRecord& record : BuildSubPlateRecords(subs, figures))
        rows.push_back(BuildSubPlateRow(record));
    return rows;
}
