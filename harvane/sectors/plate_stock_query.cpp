#include "harvane/sectors/plate_stock_query.h"

#include <algorithm>
#include <unordered_set>

#include "common/json_reader.h"
#include "common/list_rows.h"
#include "harvane/boards/cache_days.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/sectors/sector_dates.h"
#include "harvane/state/globals.h"

std::string PlateStockListQuery(bool live, std::string_view plateCode, std::string_view day,
                                std::string_view rows, std::string_view order, std::string_view type) {
    std::string q;
    q.reserve(220);
    if (live) {
        q.append("Order=").append(order).append("&a=ZhiShuStockList_W8&st=").append(rows);
        q.append("&c=ZhiShuRanking&PhoneOSNew=1&old=1&DeviceID=").append(kKaiPanLaDeviceIdDefault);
        q.append("&IsZZ=0&Token=0&Index=0&apiv=w29&Type=").append(type);
        q.append("&UserID=0&PlateID=").append(plateCode).append("&");
    } else {
        q.append("st=").append(rows).append("&Index=0&old=1&Order=").append(order);
        q.append("&a=ZhiShuStockList_W8&apiv=w26&Type=").append(type);
        q.append("&c=ZhiShuRanking&PlateID=").append(plateCode).append("&Date=").append(day);
    }
    return q;
}

std::string PlaybackStockListQuery(std::string_view plateCode, int page) {
    return "Order=1&st=100&Index=" + std::to_string(page) +
           "00&a=ZhiShuStockList_W8&c=ZhiShuRanking&old=1&apiv=w21" +
           "&Type=6&PlateID=" + std::string(plateCode);
}

std::string PlateStockListUrl(std::string_view plateCode, std::string_view day, std::string_view rows,
                              std::string_view order, std::string_view type, std::string_view tradingDate) {
    const bool live = IsSectorDayLive(day, tradingDate);
    return KaiPanLaUrl(live ? KaiPanLaHost::kLive : KaiPanLaHost::kHistory,
                       PlateStockListQuery(live, plateCode, day, rows, order, type));
}

std::string PlateStockListUrl(std::string_view plateCode, std::string_view day, std::string_view rows,
                              std::string_view order, std::string_view type) {
    return PlateStockListUrl(plateCode, day, rows, order, type, LatestTradingDate());
}

bool IsSealedAtLimitUp(const std::string& sealAmount) {
    return HoldsNumber(sealAmount) && sealAmount != "0";
}

std::optional<int> CountLeadingLimitUps(std::string_view answer) {
    JsonReader reader;
    const JsonPath list = JsonPath().Key("list");
    if (!ReadListAnswer(reader, answer, list)) return std::nullopt;
    const int rows = std::min(reader.GetCount(list), kLimitUpCountRows);
    std::unordered_set<std::string> codes;
    for (int i = 0; i < rows; ++i) {
        const JsonPath row = JsonPath(list).Index(std::size_t(i));
        if (!IsSealedAtLimitUp(reader.GetText(JsonPath(row).Index(plate_stock_field::kSealAmount)))) break;
        const std::string code = reader.GetText(JsonPath(row).Index(plate_stock_field::kCode));
        if (!code.empty()) codes.insert(code);  // no code: no stock; the same code: the same stock
    }
    return int(codes.size());
}

std::string CountPlateLimitUps(std::string_view plateCode, std::string_view day) {
    const bool live = IsSectorDayLive(day, LatestTradingDate());
    const std::string answer =
        KaiPanLaDownload(live ? KaiPanLaHost::kLive : KaiPanLaHost::kHistory,
                         PlateStockListQuery(live, plateCode, day, std::to_string(kLimitUpCountRows), "1",
                                             kRankLimitUpsFirst));
    const std::optional<int> count = CountLeadingLimitUps(answer);
    return count ? std::to_string(*count) : std::string();
}
