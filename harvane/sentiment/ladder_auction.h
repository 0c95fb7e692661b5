#pragma once
// The ladder auction of the sentiment page (超级列表框_情绪竞价, tab 1 of 选择夹EX6): how the selected day's
// ladder stocks did in the next trading day's opening auction (09:25 to 09:30, KaiPanLa's list of plate
// 801900), beside the same figures of the selected day's own auction, largest next-day change first.
//
// The worker gets the ladder rows (codes and plates) as a snapshot taken on the window thread when it
// starts and hands its rows back; a newer run supersedes an older one, so two quick tab changes never mix
// rows.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/list_rows.h"

// ---- requests -----------------------------------------------------------------------------------------

// The failed promotions of ladder tab `tab` (PidType tab + 2) for `day`, in the forms of the tab handler:
// live (the chart's newest day selected) or history with Day=.
std::string BoardTabFailedPromotionUrl(int tab, bool live, std::string_view day);
// The auction of plate 801900 on `day` with `rows` entries (100 for the selected day, 300 for the next).
inline constexpr int kLadderAuctionSelectedDayRows = 100;
inline constexpr int kLadderAuctionNextDayRows = 300;
std::string LadderAuctionUrl(std::string_view day, int rows);
// The live auction (the next day is today), 100 entries.
inline constexpr int kLadderAuctionLiveRows = 100;
std::string LiveLadderAuctionUrl();

// ---- rows ---------------------------------------------------------------------------------------------

// A row of 超级列表框_连板 as the auction reads it: the code (column 6) and the hot plates (column 2).
struct LadderAuctionStock {
    std::string code;
    std::string plates;
};

inline constexpr std::uint32_t kAuctionUpColour = 0xffff0000u;
inline constexpr std::uint32_t kAuctionDownColour = 0xff008000u;         // column 2, next day
inline constexpr std::uint32_t kAuctionDownElementColour = 0xff00ff00u;  // column 2's element, selected day
inline constexpr std::uint32_t kAuctionManyPlatesColour = 0xffffff00u;

// A row of 超级列表框_情绪竞价 with the second text of its column 2 (the selected day's change).
struct LadderAuctionRow {
    ListRow row;
    std::string changeElement;
    std::uint32_t changeElementColour = 0;
};

// The rows of the ladder stocks found in both answers (the first entry of each code among the entries
// its request asked for: kLadderAuctionSelectedDayRows, and `nextDayRows`; entries without a code or a
// name are none), largest next-day change first (equal changes keep the ladder's order). Columns: 0 name CRLF
// code, 1 next-day [8] CRLF selected [8], 2 next-day change + "\r\n\r\n", 3 the two auction amounts, 4 the
// circulating value in 亿, 5 code. The name is red only for a next-day limit-up mark [28] that holds a
// number other than 0 (a missing mark is none).
std::vector<LadderAuctionRow> BuildLadderAuctionRows(const std::vector<LadderAuctionStock>& ladder,
                                                     std::string_view selectedDayAnswer,
                                                     std::string_view nextDayAnswer,
                                                     int nextDayRows = kLadderAuctionNextDayRows);
// An auction amount: from ten characters on in 亿, else in 万, both whole ("123456789" -> "12346万",
// "1234567890" -> "12亿").
std::string LadderAuctionAmountText(const std::string& amount);

// The ladder's day and the trading day after it, from the start-up list of trading days (`tradingDays`,
// CRLF lines, blank lines skipped) and the mood chart's days together: the next later day either names.
// Only the latest trading date (or a day past it) has an empty next day; nullopt when there is no ladder
// day, when neither list names it though a later day is listed, or when nothing later is listed but the
// day is older than the latest trading date (the days after it are not known).
struct LadderAuctionDays {
    std::string selected, next;
    bool nextIsToday = false;  // the next day is the computer's own date: its live auction may stand in
};
std::optional<LadderAuctionDays> LadderAuctionDaysOf(std::string_view tradingDays,
                                                     const std::vector<std::string>& chartDays,
                                                     std::string_view latestTradingDate,
                                                     std::string_view ladderDay);
// What the auction list says when the ladder's day has no next trading day yet.
std::string NoNextDayAuctionNote(std::string_view ladderDay);

// Asks the selected day's auction and the next day's (the live one when that does not parse and the next
// day is today; the live auction is today's, no other day's) and builds
// the rows; none when there is no next day (the selected day's auction is asked all the same). `failed`
// when the selected day's answer, or the next day's in both forms, did not come.
struct LadderAuctionFetch {
    std::vector<LadderAuctionRow> rows;
    bool failed = false;
};
LadderAuctionFetch FetchLadderAuction(const std::vector<LadderAuctionStock>& ladder,
                                      const LadderAuctionDays& days);

// ---- the load -----------------------------------------------------------------------------------------

// Starts the ladder auction (LoadLadderAuctionThread): empties 超级列表框_情绪竞价, takes the ladder rows and
// the ladder's own day (LadderListDay) on the window thread and fetches on a worker. Any thread (off it, the
// start is handed to the window thread). A list left without rows says why: "数据获取失败" with the selected
// day when an answer did not come (or the known days do not name the ladder's next day), that the latest
// trading date has no next day yet, else "无数据".
void LoadLadderAuctionThread(int argument);
// Empties 超级列表框_情绪竞价 and supersedes the run still filling it (window thread): the ladder its rows
// were read from is going.
void ClearLadderAuction();
// Runs started and not yet shown or superseded, an auction waiting for the ladder's last row counted
// among them (tests wait for 0). Window thread.
int PendingLadderAuctions();
