#include "common/stock_market.h"

StockMarket MarketOfCode(std::string_view code) {
    if (code.empty()) return StockMarket::None;
    switch (code[0]) {
        case '6':
            return StockMarket::Shanghai;
        case '0':
        case '3':
            return StockMarket::Shenzhen;
        case '8':
        case '4':
            return StockMarket::Beijing;
        case '9':
            return code.starts_with("92") ? StockMarket::Beijing : StockMarket::None;
        default:
            return StockMarket::None;
    }
}
