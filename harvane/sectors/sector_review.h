#pragma once
// The review of a plate's stocks over a date range (超级列表框_涨停 with the review titles) as plain
// code: the KaiPanLa range query (a=InterviewsByDate), the rows and the plate's industry cache.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harvane/sectors/plate_stocks.h"

// The range query text (same on both hosts).
std::string RangeReviewQuery(std::string_view plateCode, std::string_view start, std::string_view end,
                             std::string_view rows, std::string_view type);

struct ReviewStock {
    std::string code, name, change, netFlow, actualTurnover, amount, circulatingValue, hotPlates, leadDays;
};
// The stocks of a range answer ("List"), at most `rows` (what its st= asks for); a stock without a
// code or a name is left out. nullopt when it holds no list (ReadListAnswer): it did not come.
std::optional<std::vector<ReviewStock>> ParseReviewStocks(std::string_view answer, int rows = INT_MAX);

// The change rounded to 2 decimals and completed ("5.5" -> "5.50", "10" -> "10.00"); "" for a change
// that holds no number.
std::string ReviewChangeText(const std::string& change);
// "-" and the amount of the part after the last "-" for a negative text (the sign not counted); "" for
// a text that holds no amount.
std::string SignedAmountText(const std::string& amount);
// The view modes of a review: "1" all, "2" codes "3…"/"68…", "3" codes "00…"/"60…".
bool ReviewModeAdmits(std::string_view viewMode, std::string_view code);

// Titles and widths of columns 2-7 during a review.
struct ReviewColumn {
    int column;
    const char* title;
    int width;
};
const std::vector<ReviewColumn>& ReviewColumns();

// The row of a stock (index 0-based); the industry elements only when showIndustry.
StockListRow BuildReviewRow(const ReviewStock& stock, int index, const std::string& industry,
                            bool showIndustry, std::uint32_t chiNextColour, std::uint32_t starColour);

struct SectorReviewRequest {
    std::string plateCode, plateName, start, end, type = "2", viewMode = "1";
    std::string tradingDate;  // LatestTradingDate(): the only day asked in the live forms
};
// The review: the live host for a range ending on the day being traded (IsSectorDayLive; the history
// host when its answer holds no entries), rows as they are made, the industry cache read and extended
// like the day list's. `failed`, when given, tells whether the range's list did not come (an error
// status, no JSON, no list). Worker.
std::vector<StockListRow> LoadSectorReview(const SectorReviewRequest& request,
                                           const std::function<void(const StockListRow&)>& onRow = {},
                                           bool* failed = nullptr);
