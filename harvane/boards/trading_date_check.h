#pragma once
// The trading-date check: the market-mood feed's newest day, compared with the latest trading date known.
//
// The trading days are loaded at start-up. A program started before the open and used after it, or left
// running overnight, does not know the day under way: the live lists would answer that day's rows under
// the day before. A load that takes its day from the latest trading date therefore asks the feed first,
// on its own worker, while the clock's date is a weekday later than that date and the open is near
// (09:15 or later); a day the feed lists comes in front of the trading days.
//
//   // on the load's worker, before the day is taken:
//   const std::string day = CheckedLatestTradingDate();
#include <string>
#include <string_view>

// The later of the trading date and the first day (data.infoList[0][0]) of a market-mood answer;
// the trading date itself when the answer does not parse or names no day.
std::string LaterTradingDate(std::string_view tradingDate, std::string_view moodAnswer);
// Asks the market-mood feed (20 days up to the clock's date) and gives the later of `tradingDate` and
// its newest day; `tradingDate` when the feed fails. A web request: worker threads only.
std::string FetchLaterTradingDate(std::string_view tradingDate);

// Whether a day may have begun that the program does not know: the clock's date (`now`) is a Monday to
// Friday later than `latestTradingDate` and the time is 09:15 or later. False while no trading date is
// known.
bool IsNewTradingDayDue(double now, std::string_view latestTradingDate);

// The latest trading date (LatestTradingDate()), after the check when it is due: the feed's newer day
// goes in front of tradingDaysText, so that it becomes the latest trading date (currentTradingDate, the
// mood chart's end, stays where the chart put it). The feed is asked at most once a minute of the
// clock, by one load at a time: a load that comes while another one asks waits for its answer. A failed
// or older answer keeps the date. A web request: worker threads only, never the window thread.
std::string CheckedLatestTradingDate();
