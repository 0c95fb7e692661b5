#include "harvane/sectors/auction_list.h"

#include <cmath>

#include "common/list_rows.h"
#include "common/text.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/sectors/sector_dates.h"

namespace {
constexpr std::uint32_t kAuctionText = 0xFFECECECu;
constexpr std::uint32_t kLargeValue = 0xFFFF8C00u;
constexpr std::uint32_t kValue = 0xFFFF69B4u;
constexpr const char* kCrlf = "\r\n";
}  // namespace

std::string AuctionStockListQuery(bool live, std::string_view plateCode, std::string_view day,
                                  std::string_view slot, std::string_view type) {
    const std::string plate(plateCode), d(day), s(slot), t(type), device(kKaiPanLaDeviceIdDefault);
    if (live)
        return "Order=1&a=ZhiShuStockList_W8&st=100&c=ZhiShuRanking&PhoneOSNew=1&RStart=0925&old=1&"
               "DeviceID=" +
               device + "&IsZZ=0&Token=0&Index=0&REnd=" + s + "&apiv=w28&Type=" + t +
               "&UserID=0&PlateID=" + plate + "&";
    return "st=100&Index=0&old=1&Order=1&REnd=" + s + "&PhoneOSNew=1&PlateID=" + plate +
           "&Token=0&a=ZhiShuStockList_W8&UserID=0&apiv=w28&Type=" + t +
           "&RStart=0925&c=ZhiShuRanking&Date=" + d + "&DeviceID=" + device + "&IsZZ=0&";
}

std::string AuctionStockListUrl(std::string_view plateCode, std::string_view day, std::string_view slot,
                                std::string_view type, std::string_view tradingDate) {
    const bool live = IsSectorDayLive(day, tradingDate);
    return KaiPanLaUrl(live ? KaiPanLaHost::kLive : KaiPanLaHost::kHistory,
                       AuctionStockListQuery(live, plateCode, day, slot, type));
}

std::string WholeAmountText(const std::string& amount) {
    if (!HoldsNumber(amount)) return {};
    const double value = TextToNumber(amount);
    if (amount.size() > 8) return ShortNumberText(std::trunc(value / 100000000.0)) + "亿";
    return ShortNumberText(std::trunc(value / 10000.0)) + "万";
}

StockListRow BuildAuctionRow(const PlateStock& s, int index) {
    StockListRow r;
    r.row.height = 35;
    const std::uint32_t changeColour = ContainsText(s.change, "-") ? kStockFallColour : kCellRed;
    r.row.Set(0, std::to_string(index + 1), kAuctionText);
    r.row.Set(1, s.code, kAuctionText);
    r.row.Set(2, s.name + kCrlf + s.code, kAuctionText);
    r.row.Set(3, s.price, changeColour);
    // A change the answer does not hold is no figure: no lone "%".
    r.row.Set(4, FigureWithUnit(s.change, "%") + kCrlf + kCrlf, changeColour);
    r.row.Set(5, WanOrYiAmountText(s.amount) + kCrlf + kCrlf, kAuctionText);
    r.row.Set(6, s.sealAmount == "0" ? std::string("0") : WholeAmountText(s.sealAmount), kAuctionText);
    r.row.Set(7, ReplaceTextChain(s.hotPlates, "、", kCrlf), 0xFF00FFFFu);
    const std::string value = WanOrYiAmountText(s.circulatingValue);
    r.row.Set(8, value, kAuctionText);
    r.row.Set(9, RoundedPercentText(s.turnoverRate, 2), kAuctionText);
    r.elements.push_back({2, 0, s.boardState, s.boardState == "破板" ? kStockFallColour : 0xFFFF00FFu});
    r.elements.push_back({2, 1, s.tag, 0xFFFFFF00u});
    r.elements.push_back({4, 0, s.boardText, kAuctionText});
    const bool large = s.circulatingValue.size() > 8 && ExceedsBound(s.circulatingValue, 5000000000.0);
    r.elements.push_back({5, 0, value, large ? kLargeValue : kValue});
    return r;
}

std::vector<StockListRow> LoadAuctionStocks(std::string_view plateCode, std::string_view day,
                                            std::string_view slot, std::string_view type,
                                            std::string_view tradingDate, bool* failed) {
    const bool live = IsSectorDayLive(day, tradingDate);
    // Only a 2xx answer holding the list is the auction's list; an error status is a failed request.
    const auto stocks =
        ParsePlateStocks(KaiPanLaDownload(live ? KaiPanLaHost::kLive : KaiPanLaHost::kHistory,
                                          AuctionStockListQuery(live, plateCode, day, slot, type)),
                         100);  // what st= asks for
    if (failed) *failed = !stocks;
    std::vector<StockListRow> rows;
    for (const PlateStock& s : stocks ? *stocks : std::vector<PlateStock>{})
        rows.push_back(BuildAuctionRow(s, int(rows.size())));
    return rows;
}
