#pragma once
// The exchange of an A-share code, as the trading clients tell them apart by the code's first digits.
#include <string_view>

enum class StockMarket {
    None,      // no market the clients know (empty text, Shanghai's "900" B-shares, anything else)
    Shenzhen,  // codes starting 0 or 3
    Shanghai,  // codes starting 6
    Beijing,   // codes starting 8 or 4, and the newer ones starting 92
};

StockMarket MarketOfCode(std::string_view code);
