#pragma once
// Trading-day steps and the five-minute time axis of the sector window, as plain code.
//
// The trading days are tradingDaysText: "yyyy-MM-dd" lines, newest first (blank lines ignored). A day
// steps to the next line down (the day before) or up (the day after).
#include <string>
#include <string_view>

// The trading day before / after `day`. A day not in the list steps to the nearest listed day before /
// after it; a step past either end of the list leaves the day as it is.
std::string TradingDayBefore(std::string_view daysText, std::string_view day);
std::string TradingDayAfter(std::string_view daysText, std::string_view day);
// Whether `day` is in the list.
bool IsListedTradingDay(std::string_view daysText, std::string_view day);
// a lies after b (whole-day difference above 1e-7); false when either is not a date.
bool DayIsAfter(std::string_view a, std::string_view b);
// Saturday or Sunday.
bool IsWeekend(std::string_view day);

// Whether the window asks `day` in the live forms (the live host, no day in the query): only while the
// day is being traded, i.e. it is the latest trading date and the clock's own date. The live forms
// answer the day under way, or the last one traded when none is; every other day, the latest trading
// date on a Saturday or after midnight included, and the latest known while a newer day has begun, is
// asked with its date.
bool IsSectorDayLive(std::string_view day, std::string_view tradingDate);

// The day whose auction goes with a range-start day: the trading day after it, or the trading date
// when the start is the newest listed day; "" when the start is not a listed day.
std::string AuctionDayOf(std::string_view daysText, std::string_view startDay, std::string_view tradingDate);
// The day a slot load asks for: the trading date when the auction day lies after it, else the auction day.
std::string SlotLoadDay(std::string_view auctionDay, std::string_view tradingDate);

// The time axis: 50 slots, "0930" ... "1130" then "1300" ... "1500". Slot 1-50; outside: "".
inline constexpr int kTimeAxisSlots = 50;
std::string TimeAxisSlot(int slot);
// "0935" -> "09:35".
std::string SlotWithColon(const std::string& slot);
