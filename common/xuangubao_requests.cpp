#include "common/xuangubao_requests.h"

#include <algorithm>
#include <chrono>
#include <unordered_set>

#include "common/hosts.h"
#include "common/json_reader.h"
#include "common/text.h"

namespace {

std::string Url(std::string_view pathAndQuery) {
    return ServiceUrl(ServiceKey::XuanGuBaoApiHost, pathAndQuery, "https");
}

int ToInt(std::string_view s) {
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

}  // namespace

std::string XuanGuBaoLimitUpPoolUrl() {
    return Url("/api/pool/detail?pool_name=limit_up");
}

std::string XuanGuBaoLimitUpPoolUrl(std::string_view day) {
    return Url("/api/pool/detail?pool_name=limit_up&date=" + std::string(day));
}

std::string XuanGuBaoBrokenPoolUrl() {
    return Url("/api/pool/detail?pool_name=limit_up_broken");
}

std::string XuanGuBaoSurgePlatesUrl(std::string_view day) {
    return Url("/api/surge_stock/plates?date=" + XuanGuBaoDayKey(day));
}

std::string XuanGuBaoDayKey(std::string_view day) {
    std::string_view y, m, d;
    if (day.size() == 10 && day[4] == '-' && day[7] == '-') {
        y = day.substr(0, 4), m = day.substr(5, 2), d = day.substr(8, 2);
    } else if (day.size() == 8) {
        y = day.substr(0, 4), m = day.substr(4, 2), d = day.substr(6, 2);
    } else {
        return {};
    }
    if (!IsAsciiDigits(y) || !IsAsciiDigits(m) || !IsAsciiDigits(d)) return {};
    using namespace std::chrono;
    const year_month_day ymd{year{ToInt(y)}, month{static_cast<unsigned>(ToInt(m))},
                             std::chrono::day{static_cast<unsigned>(ToInt(d))}};
    if (!ymd.ok()) return {};
    const long long days = sys_days{ymd}.time_since_epoch().count();
    return std::to_string(days * 86400 - 8 * 3600);
}

std::vector<XuanGuBaoPoolStock> ParseXuanGuBaoPool(std::string_view answer) {
    std::vector<XuanGuBaoPoolStock> stocks;
    JsonReader reader;
    if (!reader.ParseJsonText(answer)) return stocks;
    const int count = std::min(reader.GetCount("data"), kXuanGuBaoPoolMaxStocks);
    // A symbol listed again is the same stock: its first row holds.
    std::unordered_set<std::string> seen;
    for (int i = 0; i < count; ++i) {
        const JsonReader item = reader.GetItemReader(i, "data");
        XuanGuBaoPoolStock s;
        s.symbol = item.GetText("symbol");
        s.name = item.GetText("stock_chi_name");
        if (s.symbol.empty()) continue;  // no stock without its key
        if (!seen.insert(s.symbol).second) continue;
        s.firstLimitUp = item.GetText("first_limit_up");
        s.lastLimitUp = item.GetText("last_limit_up");
        s.limitUpDays = item.GetText("limit_up_days");
        s.breakLimitUpTimes = item.GetText("break_limit_up_times");
        s.stockReason = item.GetText("surge_reason.stock_reason");
        const int plates =
            std::min(item.GetCount("surge_reason.related_plates"), kXuanGuBaoRelatedPlatesRead);
        for (int k = 0; k < plates; ++k)
            s.relatedPlates.push_back(
                item.GetText("surge_reason.related_plates[" + std::to_string(k) + "].plate_name"));
        s.price = item.GetText("price");
        s.changePercent = item.GetText("change_percent");
        s.buyLockVolumeRatio = item.GetText("buy_lock_volume_ratio");
        s.turnoverRatio = item.GetText("turnover_ratio");
        s.totalCapital = item.GetText("total_capital");
        stocks.push_back(std::move(s));
    }
    return stocks;
}

std::vector<XuanGuBaoSurgePlate> ParseXuanGuBaoSurgePlates(std::string_view answer) {
    std::vector<XuanGuBaoSurgePlate> plates;
    JsonReader reader;
    if (!reader.ParseJsonText(answer)) return plates;
    const int count = std::min(reader.GetCount("data.items"), kXuanGuBaoSurgeMaxPlates);
    std::unordered_set<std::string> named;
    for (int i = 0; i < count; ++i) {
        const std::string at = "data.items[" + std::to_string(i) + "]";
        XuanGuBaoSurgePlate plate{reader.GetText(at + ".name"), reader.GetText(at + ".description")};
        // A theme without a name is none; one named like an earlier theme is that theme again.
        if (plate.name.empty() || !named.insert(plate.name).second) continue;
        plates.push_back(std::move(plate));
    }
    return plates;
}

std::string StockCodeOfSymbol(std::string_view symbol) {
    return std::string(symbol.substr(0, symbol.find('.')));
}
