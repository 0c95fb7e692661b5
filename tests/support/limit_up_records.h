#pragma once
// Stock records of the limit-up cache for tests, made the way the day builds make them.
#include <string>

#include "common/xuangubao_requests.h"
#include "harvane/boards/limit_up_cache.h"

// A record with the code, name, board count and last (and first) limit-up time; gptc empty.
inline std::string CachedStockRecord(const std::string& symbol, const std::string& name, int boards,
                                     const std::string& lastLimitUp, const std::string& marketValue = "") {
    XuanGuBaoPoolStock stock;
    stock.symbol = symbol;
    stock.name = name;
    stock.limitUpDays = std::to_string(boards);
    stock.firstLimitUp = lastLimitUp;
    stock.lastLimitUp = lastLimitUp;
    return LimitUpStockRecord(stock, "", marketValue);
}
