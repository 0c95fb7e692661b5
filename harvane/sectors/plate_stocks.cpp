#include "harvane/sectors/plate_stocks.h"

#include <algorithm>
#include <unordered_set>

#include "common/data_file.h"
#include "common/datetime.h"
#include "common/file_name.h"
#include "common/hosts.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/list_rows.h"
#include "common/text.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/sectors/company_profile.h"
#include "harvane/sectors/plate_stock_query.h"
#include "harvane/sectors/sector_dates.h"
#include "harvane/state/settings.h"

namespace {

constexpr std::uint32_t kRowText = 0xFFC0C0C0u;
constexpr std::uint32_t kHotPlatesColour = 0xFF00FFFFu;
constexpr std::uint32_t kLargeValueColour = 0xFFFF8C00u;
constexpr std::uint32_t kLargeAmountColour = 0xFFFF00FFu;
constexpr std::uint32_t kBrokenColour = 0xFF80E000u;
constexpr std::uint32_t kBoardStateColour = 0xFFFF00FFu;
constexpr std::uint32_t kTagColour = 0xFFFFFF00u;
constexpr std::uint32_t kBusinessColour = 0xFFFF8C00u;
constexpr const char* kCrlf = "\r\n";

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The answer as a document when the request succeeded with a 2xx status and the body is JSON.
bool GetJson(const std::string& url, JsonReader& reader) {
    std::string status;
    const std::string body = HttpRequest(url, 0, "", nullptr, nullptr, "", nullptr, false, "", "", "", "", "",
                                         0, nullptr, &status);
    return StartsWith(status, "2") && reader.ParseJsonText(body);
}

std::uint32_t RiseFallColour(const std::string& text) {
    return ContainsText(text, "-") ? kBrokenColour : kCellRed;
}

}  // namespace

// ---- one stock of the ranking -------------------------------------------------------------------------

std::optional<std::vector<PlateStock>> ParsePlateStocks(std::string_view answer, int rows) {
    JsonReader reader;
    const JsonPath list = JsonPath().Key("list");
    if (!ReadListAnswer(reader, answer, list)) return std::nullopt;
    const int n = std::min(reader.GetCount(list), rows);
    std::vector<PlateStock> stocks;
    stocks.reserve(size_t(std::max(n, 0)));
    namespace f = plate_stock_field;
    std::unordered_set<std::string> codes;
    for (int i = 0; i < n; ++i) {
        const auto field = [&](int k) {
            return reader.GetText(JsonPath(list).Index(size_t(i)).Index(size_t(k)));
        };
        stocks.push_back({field(f::kCode), field(f::kName), field(f::kHotPlates), field(f::kPrice),
                          field(f::kChange), field(f::kTurnoverAmount), field(f::kTurnoverRate),
                          field(f::kCirculatingValue), field(f::kBoardText), field(f::kBoardState),
                          field(f::kSealAmount), field(f::kTag), field(f::kNetFlow), field(f::kOpenChange)});
        if (stocks.back().code.empty() || stocks.back().name.empty() ||  // no stock
            !codes.insert(stocks.back().code).second)                    // the same stock again
            stocks.pop_back();
    }
    return stocks;
}

int PlateStockRows(std::string_view countSetting) {
    const double rows = TextToNumber(std::string(countSetting));
    if (rows >= 1 && rows < INT_MAX) return int(rows);
    return int(TextToNumber(std::string(settings::kDefaultSectorStockCount)));
}

bool ViewModeAdmits(std::string_view viewMode, const PlateStock& stock) {
    const std::string& c = stock.code;
    if (viewMode == "1") return true;
    if (viewMode == "2") return StartsWith(c, "3") || StartsWith(c, "68");
    if (viewMode == "3") return StartsWith(c, "00") || StartsWith(c, "60");
    if (viewMode == "4") return IsSealedAtLimitUp(stock.sealAmount);
    return false;
}

// ---- texts -----------------------------------------------------------------------------------------------

std::string NormalisedChange(const std::string& change) {
    if (!HoldsNumber(change)) return {};  // no change in the answer: no figure and no "%"
    const bool hasPoint = change.find('.') != std::string::npos;
    if (change.size() == 2 || (change.size() == 3 && !hasPoint)) return change + ".00";
    if (change.size() == 4 && change[2] == '.') return change + "0";
    return change;
}

bool ExceedsBound(const std::string& text, double bound) {
    return TextToNumber(text) - bound > 1e-7;
}

std::string GetLineContaining(std::string_view text, std::string_view part) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(kCrlf, start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        if (line.find(part) != std::string_view::npos) return std::string(line);
        if (end == text.size()) break;
        start = end + 2;
    }
    return {};
}

std::string CachedIndustry(std::string_view cacheText, std::string_view code) {
    if (code.empty()) return {};
    const std::string line = GetLineContaining(cacheText, std::string(code) + "@");
    const std::size_t at = line.rfind('@');
    return at == std::string::npos ? std::string() : line.substr(at + 1);
}

// ---- rows ------------------------------------------------------------------------------------------------

StockListRow BuildPlateStockRow(const PlateStock& s, int index, const std::string& industry,
                                const std::string& limitUpTime, const StockRowLook& look) {
    StockListRow r;
    const std::string extra = look.showIndustry ? kCrlf : "";
    const std::string tail = std::string(kCrlf) + kCrlf + extra;
    r.row.height = look.showIndustry ? 45 : 35;
    std::uint32_t nameColour = kRowText;
    if (StartsWith(s.code, "3") && look.chiNextColour) nameColour = look.chiNextColour;
    if (StartsWith(s.code, "68") && look.starColour) nameColour = look.starColour;
    const std::uint32_t changeColour = RiseFallColour(s.change);
    r.row.Set(0, std::to_string(index + 1), kRowText);
    r.row.Set(1, s.code, kRowText);
    r.row.Set(2, s.name + kCrlf + s.code + kCrlf + extra, nameColour);
    r.row.Set(3, s.price + tail, changeColour);
    r.row.Set(4, FigureWithUnit(NormalisedChange(s.change), "%") + tail, changeColour);
    r.row.Set(5, WanOrYiAmountText(s.netFlow) + tail, SignColour(s.netFlow));
    r.row.Set(6, RoundedPercentText(s.turnoverRate, 2) + tail, kRowText);
    r.row.Set(7, (s.sealAmount == "0" ? std::string("0") : WanOrYiAmountText(s.sealAmount)) + tail, kRowText);
    r.row.Set(8, ReplaceTextChain(s.hotPlates, "、", kCrlf) + kCrlf + extra, kHotPlatesColour);
    r.row.Set(9, WanOrYiAmountText(s.circulatingValue) + tail,
              ExceedsBound(s.circulatingValue, 5000000000.0) ? kLargeValueColour : kRowText);
    r.row.Set(10, WanOrYiAmountText(s.amount) + tail,
              ExceedsBound(s.amount, 1000000000.0) ? kLargeAmountColour : kRowText);
    r.row.Set(11, s.openChange, RiseFallColour(s.openChange));

    r.elements.push_back({2, 0, s.boardState, s.boardState == "破板" ? kBrokenColour : kBoardStateColour});
    r.elements.push_back({2, 1, s.tag, kTagColour});
    r.elements.push_back({4, 0, s.boardText, kRowText});
    if (IsSealedAtLimitUp(s.sealAmount)) r.elements.push_back({5, 0, limitUpTime, kRowText});
    if (look.showIndustry) {
        const std::size_t bar = industry.find('|');
        r.elements.push_back({2, 2, industry.substr(0, bar), look.industryColour});
        r.elements.push_back(
            {2, 3, bar == std::string::npos ? std::string() : industry.substr(bar + 1), kBusinessColour});
    }
    return r;
}

// ---- requests ----------------------------------------------------------------------------------------

std::string ThsSectorLimitUpPoolUrl(std::string_view day) {
    return ServiceUrl(
        ServiceKey::TongHuaShunDataHost,
        "/dataapi/limit_up/limit_up_pool?page=1&limit=" + std::to_string(kSectorLimitUpPoolRows) +
            "&field=330323,330324,330325&date=" + ReformatDateText(day, 3) +
            "&order_field=330324&_=1684330538473",
        "https");
}

std::map<std::string, std::string> ReadLastLimitUpTimes(std::string_view poolAnswer) {
    std::map<std::string, std::string> times;
    JsonReader reader;
    if (!reader.ParseJsonText(poolAnswer)) return times;
    const JsonPath info = JsonPath().Key("data").Key("info");
    const int n = std::min(reader.GetCount(info), kSectorLimitUpPoolRows);
    for (int i = 0; i < n; ++i) {
        const std::string code = reader.GetText(JsonPath(info).Index(size_t(i)).Key("code"));
        if (code.empty()) continue;  // no stock
        const std::string time =
            TimeOfDayText(reader.GetText(JsonPath(info).Index(size_t(i)).Key("last_limit_up_time")));
        times.emplace(code, time);
    }
    return times;
}

std::string CompanyBaseInfoUrl(std::string_view code) {
    return ServiceUrl(ServiceKey::TongHuaShunCompanyHost,
                      "/basicapi/company_info/merge_info/v1/base_info/?code=" + std::string(code) +
                          "&market=33&type=stock&locale=zh_CN",
                      "https");
}

std::string CompanyBusinessListUrl(std::string_view code) {
    return ServiceUrl(ServiceKey::TongHuaShunCompanyHost,
                      "/basicapi/operate/competitiveness/v1/business_list/?code=" + std::string(code) +
                          "&market=33&type=stock&sort_index=income&locale=zh_CN",
                      "https");
}

namespace {
std::string IndustryOf(const JsonReader& base, const JsonReader& businesses) {
    const JsonPath industry = JsonPath().Key("data").Key("industry");
    std::string text =
        base.GetText(JsonPath(industry).Key("hy2")) + "-" + base.GetText(JsonPath(industry).Key("hy3")) + "|";
    const JsonPath list = JsonPath().Key("data").Key("business_name_list");
    const int n = std::min(businesses.GetCount(list), kCompanyDataRows);
    std::unordered_set<std::string> names;
    for (int i = 0; i < n; ++i) {
        const std::string name = businesses.GetText(JsonPath(list).Index(size_t(i)).Key("name"));
        if (!name.empty() && names.insert(name).second) text += name + "、";
    }
    return text;
}
}  // namespace

std::string CompanyIndustryText(std::string_view baseInfoAnswer, std::string_view businessListAnswer) {
    JsonReader base, businesses;
    base.ParseJsonText(baseInfoAnswer);
    businesses.ParseJsonText(businessListAnswer);
    return IndustryOf(base, businesses);
}

std::optional<std::string> FetchCompanyIndustry(std::string_view code) {
    JsonReader base, businesses;
    if (!GetJson(CompanyBaseInfoUrl(code), base)) return std::nullopt;
    if (!GetJson(CompanyBusinessListUrl(code), businesses)) return std::nullopt;
    return IndustryOf(base, businesses);
}

// ---- cache -----------------------------------------------------------------------------------------------

std::string PlateStocksCachePath(std::string_view plateName) {
    const std::string component = SafeFileNameComponent(plateName);
    if (component.empty()) return {};
    return DataFilePath("开盘啦数据/板块/" + component + ".txt");
}

bool AppendPlateStocksCache(std::string_view plateName, const std::vector<std::string>& lines) {
    const std::string path = PlateStocksCachePath(plateName);
    if (path.empty() || lines.empty()) return false;
    return UpdateTextDataFile(path, [&](std::string& text) {
        bool changed = false;
        for (const std::string& line : lines) {
            const std::string key = line.substr(0, line.find('@') + 1);
            if (!GetLineContaining(text, key).empty()) continue;
            text += line + kCrlf;
            changed = true;
        }
        return changed;
    });
}

// ---- the load ------------------------------------------------------------------------------------------

std::vector<StockListRow> LoadPlateStocks(const PlateStocksRequest& request, const PlateStocksSink& sink) {
    if (request.plateCode.empty() || request.day.empty()) return {};  // no plate or no day: nothing to ask
    const std::string rows = ReadSetting(settings::kSectorStockCount, settings::kDefaultSectorStockCount);
    const std::string cachePath = PlateStocksCachePath(request.plateName);
    std::string cacheText = cachePath.empty() ? std::string() : ReadDataFile(cachePath);
    StockRowLook look;
    look.industryColour = ReadSettingColor(settings::kSectorIndustryColor, settings::kDefaultIndustryColor);
    look.showIndustry = ReadSettingFlag(settings::kSectorIndustry);
    const auto limitUpTimes = ReadLastLimitUpTimes(HttpRequest(ThsSectorLimitUpPoolUrl(request.day)));

    const bool live = IsSectorDayLive(request.day, request.tradingDate);
    if (sink.status) sink.status("正在载入股票...");
    // Only a 2xx answer is the plate's list: an error status is a failed request, whatever its body.
    const auto stocks = ParsePlateStocks(
        KaiPanLaDownload(
            live ? KaiPanLaHost::kLive : KaiPanLaHost::kHistory,
            PlateStockListQuery(live, request.plateCode, request.day, rows, request.order, request.type)),
        PlateStockRows(rows));
    if (!stocks && sink.failed) sink.failed();
    look.chiNextColour = ReadSettingColor(settings::kChiNextColor);
    look.starColour = ReadSettingColor(settings::kStarMarketColor);

    std::vector<StockListRow> shown;
    std::vector<std::string> newLines;
    bool first = true;
    for (const PlateStock& stock : stocks ? *stocks : std::vector<PlateStock>{}) {
        if (stock.code.empty()) continue;  // no stock: nothing to show or to ask its company for
        if (first && sink.firstStock) sink.firstStock(stock.code, stock.name);
        first = false;
        std::string limitUpTime;
        if (IsSealedAtLimitUp(stock.sealAmount)) {
            const auto it = limitUpTimes.find(stock.code);
            if (it != limitUpTimes.end()) limitUpTime = it->second;
        }
        if (sink.status) sink.status("正在载入：" + stock.name);
        if (!ViewModeAdmits(request.viewMode, stock)) continue;
        std::string industry = CachedIndustry(cacheText, stock.code);
        if (industry.empty()) {
            if (auto fetched = FetchCompanyIndustry(stock.code)) {
                industry = std::move(*fetched);
                const std::string line = stock.code + "@" + industry;
                cacheText += line + kCrlf;
                newLines.push_back(line);
            }
        }
        shown.push_back(BuildPlateStockRow(stock, int(shown.size()), industry, limitUpTime, look));
        if (sink.row) sink.row(shown.back());
    }
    AppendPlateStocksCache(request.plateName, newLines);
    return shown;
}
