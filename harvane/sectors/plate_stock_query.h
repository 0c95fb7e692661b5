#pragma once
// PlateStockListQuery: the KaiPanLa stock ranking of one plate (c=ZhiShuRanking, a=ZhiShuStockList_W8),
// and the count of a plate's limit-up stocks built on it.
//
// A day being traded (IsSectorDayLive: the latest trading date on the clock's own date) goes to the live
// host, any other day to the history host with the day in Date. The answer's member `list` holds one array
// per stock; the fields read by the sector window are named below.
#include <optional>
#include <string>
#include <string_view>

// Fields of an answer row (zero-based).
namespace plate_stock_field {
inline constexpr int kCode = 0;
inline constexpr int kName = 1;
inline constexpr int kHotPlates = 4;
inline constexpr int kPrice = 5;
inline constexpr int kChange = 6;
inline constexpr int kTurnoverAmount = 7;
inline constexpr int kTurnoverRate = 8;
inline constexpr int kCirculatingValue = 10;
inline constexpr int kNetFlow = 13;
inline constexpr int kBoardText = 23;
inline constexpr int kBoardState = 24;
inline constexpr int kSealAmount = 28;  // "0" when not sealed at limit-up (IsSealedAtLimitUp)
inline constexpr int kOpenChange = 36;
inline constexpr int kTag = 39;
}  // namespace plate_stock_field

// Whether a stock's seal amount (field kSealAmount) tells it is sealed at limit-up: a figure other than
// "0". A row without the figure (missing, null) does not say so and counts as not sealed.
bool IsSealedAtLimitUp(const std::string& sealAmount);

// Ranking values of Type.
inline constexpr std::string_view kRankByChange = "6";
inline constexpr std::string_view kRankByAmount = "8";
inline constexpr std::string_view kRankLimitUpsFirst = "20";

// The query text of the live or the history form (no "?" in front).
std::string PlateStockListQuery(bool live, std::string_view plateCode, std::string_view day,
                                std::string_view rows, std::string_view order, std::string_view type);
// The playback form: page `page` (0, 1, ...) of 100 stocks of the live ranking by change, for the
// live host (Index "000", "100", ...).
std::string PlaybackStockListQuery(std::string_view plateCode, int page);
// The whole URL, the host chosen by the day rule against LatestTradingDate() (IsSectorDayLive): a day the
// mood chart's end was stepped back to, and the latest trading date once the clock has left it, are asked
// dated, never from the live lists.
std::string PlateStockListUrl(std::string_view plateCode, std::string_view day, std::string_view rows,
                              std::string_view order, std::string_view type);
std::string PlateStockListUrl(std::string_view plateCode, std::string_view day, std::string_view rows,
                              std::string_view order, std::string_view type, std::string_view tradingDate);

// The rows CountPlateLimitUps asks for (st=).
inline constexpr int kLimitUpCountRows = 60;
// The number of stocks of a limit-ups-first answer, of its first kLimitUpCountRows rows, from the
// first up to (not including) the first that is not sealed (IsSealedAtLimitUp); a row without a code,
// or with a code met before, is no stock and not counted. 0 for an answer without rows; nullopt for
// one that holds no list (ReadListAnswer): no count came.
std::optional<int> CountLeadingLimitUps(std::string_view answer);
// The number of limit-up stocks of a plate on a day, as text ("0" when none; "" when the request
// fails, with an error status or an answer without the list: no count, not a count of 0): 60 rows,
// Order 1, Type 20. Runs on the caller's thread (a worker).
std::string CountPlateLimitUps(std::string_view plateCode, std::string_view day);
