#include "harvane/sectors/sector_review.h"

#include <algorithm>
#include <unordered_set>

#include "common/data_file.h"
#include "common/json_reader.h"
#include "common/list_rows.h"
#include "common/text.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/sectors/sector_dates.h"
#include "harvane/state/settings.h"

namespace {
constexpr std::uint32_t kReviewText = 0xFFECECECu;
constexpr const char* kCrlf = "\r\n";

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}
}  // namespace

std::string RangeReviewQuery(std::string_view plateCode, std::string_view start, std::string_view end,
                             std::string_view rows, std::string_view type) {
    return "Order=1&a=InterviewsByDate&st=" + std::string(rows) +
           "&c=ZhiShuRanking&PhoneOSNew=1&DeviceID=" + std::string(kKaiPanLaDeviceIdDefault) +
           "&DEnd=" + std::string(end) + "&Token=0&Index=0&DStart=" + std::string(start) +
           "&apiv=w28&Type=" + std::string(type) + "&UserID=0&PlateID=" + std::string(plateCode) + "&";
}

std::optional<std::vector<ReviewStock>> ParseReviewStocks(std::string_view answer, int rows) {
    JsonReader reader;
    const JsonPath list = JsonPath().Key("List");
    if (!ReadListAnswer(reader, answer, list)) return std::nullopt;
    const int n = std::min(reader.GetCount(list), rows);
    std::vector<ReviewStock> stocks;
    std::unordered_set<std::string> codes;
    for (int i = 0; i < n; ++i) {
        const auto at = [&](int k) {
            return reader.GetText(JsonPath(list).Index(size_t(i)).Index(size_t(k)));
        };
        if (at(0).empty() || at(1).empty()) continue;  // no stock: no row, no industry request
        if (!codes.insert(at(0)).second) continue;     // the same stock again: no new row
        stocks.push_back({at(0), at(1), at(3), at(6), at(7), at(8), at(9), at(10), at(13)});
    }
    return stocks;
}

std::string ReviewChangeText(const std::string& change) {
    if (!HoldsNumber(change)) return {};  // no change in the answer: no "0.00"
    const std::string t = RoundedText(TextToNumber(change), 2);
    const bool point = t.find('.') != std::string::npos;
    if (t.size() == 2) return t + ".00";
    if (t.size() == 3) return point ? t + "0" : t + ".00";
    if (t.size() == 4 && t[2] == '.') return t + "0";
    return t;
}

std::string SignedAmountText(const std::string& amount) {
    const std::size_t dash = amount.rfind('-');
    if (dash == std::string::npos) return WanOrYiAmountText(amount);
    const std::string magnitude = WanOrYiAmountText(amount.substr(dash + 1));
    return magnitude.empty() ? magnitude : "-" + magnitude;  // no amount: no lone sign
}

bool ReviewModeAdmits(std::string_view viewMode, std::string_view code) {
    if (viewMode == "1") return true;
    if (viewMode == "2") return StartsWith(code, "3") || StartsWith(code, "68");
    if (viewMode == "3") return StartsWith(code, "00") || StartsWith(code, "60");
    return false;
}

const std::vector<ReviewColumn>& ReviewColumns() {
    static const std::vector<ReviewColumn> columns = {{2, "股票名称", 105}, {3, "价格", 0},
                                                      {4, "涨幅", 70},      {5, "资金净额", 70},
                                                      {6, "实际换手", 70},  {7, "领涨天数", 70}};
    return columns;
}

StockListRow BuildReviewRow(const ReviewStock& s, int index, const std::string& industry, bool showIndustry,
                            std::uint32_t chiNextColour, std::uint32_t starColour) {
    StockListRow r;
    r.row.height = showIndustry ? 45 : 35;
    const std::string tail = std::string(kCrlf) + kCrlf;
    std::uint32_t nameColour = kReviewText;
    if (StartsWith(s.code, "3") && chiNextColour) nameColour = chiNextColour;
    if (StartsWith(s.code, "68") && starColour) nameColour = starColour;
    const std::string change = ReviewChangeText(s.change);
    const std::string flow = SignedAmountText(s.netFlow);
    r.row.Set(0, std::to_string(index + 1), kReviewText);
    r.row.Set(1, s.code, kReviewText);
    r.row.Set(2, s.name + kCrlf + s.code + tail, nameColour);
    r.row.Set(4, FigureWithUnit(change, "%") + tail,
              ContainsText(change, "-") ? kStockFallColour : 0xFFFF00FFu);
    r.row.Set(5, flow + tail, ContainsText(flow, "-") ? kStockFallColour : kCellRed);
    r.row.Set(6, RoundedPercentText(s.actualTurnover, 2) + tail, kCellLightGrey);
    r.row.Set(7, s.leadDays + tail, kCellLightGrey);
    r.row.Set(8, ReplaceTextChain(s.hotPlates, "、", kCrlf) + tail, 0xFF00FFFFu);
    r.row.Set(9, WanOrYiAmountText(s.circulatingValue) + tail,
              ExceedsBound(s.circulatingValue, 5000000000.0) ? 0xFFFF8C00u : kCellLightGrey);
    r.row.Set(10, WanOrYiAmountText(s.amount) + tail,
              ExceedsBound(s.amount, 1000000000.0) ? 0xFFFF00FFu : kCellLightGrey);
    if (showIndustry) {
        const std::size_t bar = industry.find('|');
        r.elements.push_back({2, 2, industry.substr(0, bar), 0xFF00FF00u});
        r.elements.push_back(
            {2, 3, bar == std::string::npos ? std::string() : industry.substr(bar + 1), 0xFFFF8C00u});
    }
    return r;
}

std::vector<StockListRow> LoadSectorReview(const SectorReviewRequest& request,
                                           const std::function<void(const StockListRow&)>& onRow,
                                           bool* failed) {
    const std::string rows = ReadSetting(settings::kSectorStockCount, settings::kDefaultSectorStockCount);
    const std::string cachePath = PlateStocksCachePath(request.plateName);
    std::string cacheText = cachePath.empty() ? std::string() : ReadDataFile(cachePath);
    const bool showIndustry = ReadSettingFlag(settings::kSectorIndustry);
    const std::uint32_t chiNext = ReadSettingColor(settings::kChiNextColor);
    const std::uint32_t star = ReadSettingColor(settings::kStarMarketColor);

    const std::string query =
        RangeReviewQuery(request.plateCode, request.start, request.end, rows, request.type);
    std::optional<std::vector<ReviewStock>> stocks;
    const int asked = PlateStockRows(rows);
    // Only a 2xx answer holding the list is the range's list; an error status is a failed request.
    if (IsSectorDayLive(request.end, request.tradingDate))
        stocks = ParseReviewStocks(KaiPanLaDownload(KaiPanLaHost::kLive, query), asked);
    if (!stocks || stocks->empty())
        stocks = ParseReviewStocks(KaiPanLaDownload(KaiPanLaHost::kHistory, query), asked);
    if (failed) *failed = !stocks;

    std::vector<StockListRow> shown;
    std::vector<std::string> newLines;
    for (const ReviewStock& s : stocks ? *stocks : std::vector<ReviewStock>{}) {
        if (!ReviewModeAdmits(request.viewMode, s.code)) continue;
        std::string industry = CachedIndustry(cacheText, s.code);
        if (industry.empty())
            if (auto fetched = FetchCompanyIndustry(s.code)) {
                industry = std::move(*fetched);
                const std::string line = s.code + "@" + industry;
                cacheText += line + kCrlf;
                newLines.push_back(line);
            }
        shown.push_back(BuildReviewRow(s, int(shown.size()), industry, showIndustry, chiNext, star));
        if (onRow) onRow(shown.back());
    }
    AppendPlateStocksCache(request.plateName, newLines);
    return shown;
}
