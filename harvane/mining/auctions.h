#pragma once
// The call auctions (09:25 to 09:30) that the mining page keeps for a picked theme, from KaiPanLa's
// auction list of plate 801900:
//  - the theme day's own auction: one record per stock of the theme, "code*name$change|amount|turnover"
//    (elements 0, 1, 6, 7 and 8 of the stock's row), in themeAuctionRows;
//  - the next trading day's auction answer as it came, with the clicked day, in plateAuctionText.
// Both run on workers; a newer load supersedes an older one, whose answer never replaces the newer.
#include <string>
#include <string_view>
#include <vector>

// The auction list of plate 801900: live (today, live host: st=100, the device id, Type=1, no date)
// or for `day` (history host: st=300, Type=9, Date=day).
inline constexpr std::string_view kPlateAuctionLiveQuery =
    "Order=1&a=ZhiShuStockList_W8&st=100&c=ZhiShuRanking&PhoneOSNew=1&RStart=0925&old=1&DeviceID="
    "7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&IsZZ=0&Token=0&Index=0&REnd=0930&apiv=w29&Type=1&UserID=0&"
    "PlateID=801900&";
inline constexpr std::string_view kPlateAuctionHistoryQuery =
    "Order=1&a=ZhiShuStockList_W8&st=300&c=ZhiShuRanking&PhoneOSNew=1&RStart=0925&old=1&IsZZ=0&Token=0&"
    "Index=0&REnd=0930&apiv=w29&Type=9&UserID=0&PlateID=801900&Date=";
std::string PlateAuctionUrl(bool live, std::string_view day);
// The rows the two forms ask for (st=).
inline constexpr int kPlateAuctionLiveRows = 100;
inline constexpr int kPlateAuctionHistoryRows = 300;

// The records of the stocks `codes` (in their order) in a history auction answer, read up to its
// kPlateAuctionHistoryRows rows: the first row of each code; a code without a row, or given a second
// time, gives nothing. Empty when the answer is not JSON.
std::vector<std::string> ThemeAuctionRecords(std::string_view answer, const std::vector<std::string>& codes);

// The theme day's auction: selectedMoodDayIndex is lowered to 10 when above it; the day is the picked
// one (pickedTheme's day, in the grid or not; none sends nothing); the history form is asked, also for the
// current trading day. themeAuctionRows becomes the records of `codes` (empty on any failure).
void LoadThemeAuction(const std::vector<std::string>& codes);
// Starts it on a worker (begun at once: a later start supersedes it); without a worker it fails at once.
void StartThemeAuctionThread(const std::vector<std::string>& codes);

// What the next day's auction load does for the picked day.
struct PlateAuctionStep {
    enum class Kind { kKeep, kEmpty, kRequest } kind = Kind::kKeep;
    std::string url;
};
// The plate auction's step for a picked day ("yyyy-MM-dd"), in the grid or not: its next day is the grid's
// next while the grid shows one after it, else the trading day after it; asked live when that is `liveDay`,
// else dated. The newest trading day (no next day yet) keeps the previous answer; no day, or a day
// `tradingDays` cannot place, empties it. The grid's columns play no part.
PlateAuctionStep PlateAuctionStepFor(std::string_view day, const std::vector<std::string>& days,
                                     std::string_view tradingDays, std::string_view liveDay);
// Runs the step for the picked day (pickedTheme's) and the globals (the trading days with the grid's, the day
// still being traded asked live): plateAuctionText becomes the answer (empty
// on failure) of the picked day.
void LoadPlateAuction();
// Thread entry (argument ignored).
void LoadPlateAuctionThread(int argument);
// Starts the load on a worker, begun at once so that a later click supersedes it; when the answer
// comes, the auction list shown under 选择夹_对比 is built again from it. Without a worker the load runs
// here with its answer failed.
void StartPlateAuctionThread();
