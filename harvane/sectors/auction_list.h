#pragma once
// The auction view's list (超级列表框_竞价) as plain code: the plate's stocks on a day from the 09:25
// call auction up to a five-minute slot (the auction variant of PlateStockListQuery), and their rows.
#include <string>
#include <string_view>
#include <vector>

#include "harvane/sectors/plate_stocks.h"

// The auction query text: the live form for the day being traded (IsSectorDayLive), else the history form.
std::string AuctionStockListQuery(bool live, std::string_view plateCode, std::string_view day,
                                  std::string_view slot, std::string_view type);
std::string AuctionStockListUrl(std::string_view plateCode, std::string_view day, std::string_view slot,
                                std::string_view type, std::string_view tradingDate);
// An amount with the quotient cut to a whole number ("150000000" -> "1亿").
std::string WholeAmountText(const std::string& amount);
// The row of a stock (35 high, 0xFFECECEC), index 0-based; a figure the answer lacks is an empty cell.
StockListRow BuildAuctionRow(const PlateStock& stock, int index);
// Requests the auction list and builds its rows (none when the request fails). `failed`, when given,
// tells whether the list did not come (an error status, no JSON, no list). Worker.
std::vector<StockListRow> LoadAuctionStocks(std::string_view plateCode, std::string_view day,
                                            std::string_view slot, std::string_view type,
                                            std::string_view tradingDate, bool* failed = nullptr);
