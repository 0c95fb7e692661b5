#pragma once
// The trading-date check: the market-mood feed's newest day, compared with the latest trading date known.
//
// The trading days are loaded at start-up. A program started before the open and used after it, left
// running overnight or through a session it never loaded, does not know the day under way: the live
// lists would answer that day's rows under the day before. A load that takes its day from the latest
// trading date therefore asks the feed first, on its own worker, once the first weekday after that date
// has reached 09:15 (whatever the clock's date); a day the feed lists comes in front of the trading days.
//
// A live answer (one without a date: the session under way) is stored under a day only while no session
// can have passed since that day: from the day itself until 09:15 of the first weekday after it. A feed
// that lists no newer day then (a weekday holiday, or a feed that has not listed the session yet) leaves
// the day known for naming the rows, never for storing them.
//
//   // on the load's worker, before the day is taken:
//   const std::string day = CheckedLatestTradingDate();
//   ...
//   if (MayStoreLiveAnswerUnder(day)) WriteDataFile(...);  // the clock read as it is written
#include <string>
#include <string_view>
#include <vector>

// The bound of the check's own request (connecting, and the whole request), and the longest a load waits
// for a check another load has under way: about 3 s. The feed's other callers keep the download's waits.
inline constexpr long kTradingDateCheckLimitMs = 3000;
// Replaces that bound (tests shorten it; 0 or less: the default); returns the one before.
long SetTradingDateCheckLimitMs(long limitMs);

// The later of the trading date and the newest listed day (data.infoList, first rows first) that is not
// later than the clock's date: a day after it is no trading day and is left out. The trading date itself
// when the answer does not parse or names no such day.
std::string LaterTradingDate(std::string_view tradingDate, std::string_view moodAnswer);
// Puts a trading day the program has learned (from the check, or another feed's newest day) in front of
// tradingDaysText when it is later than the newest day there, in one step under the days' guard, so
// that it becomes the latest trading date. Anything but a "yyyy-MM-dd" date, and a day after the clock's
// date (no trading day yet), is ignored.
void PutTradingDayInFront(std::string_view day);
// The same for the days of a feed, oldest first: each one later than the newest day there goes in front
// (all of them while no trading day is known), in one step.
void PutTradingDaysInFront(const std::vector<std::string>& daysOldestFirst);

// Whether a day may have begun that the program does not know: the clock (`now`) has reached 09:15 of
// the first Monday to Friday after `latestTradingDate`. False while no trading date is known.
bool IsNewTradingDayDue(double now, std::string_view latestTradingDate);
// Whether a live-only answer may be stored under `day` ("yyyy-MM-dd"), with the clock read now: no new
// day is due for it (IsNewTradingDayDue). Otherwise the answer may be of a later session, and the day's
// stored file (its only copy) stays.
bool MayStoreLiveAnswerUnder(std::string_view day);

// The latest trading date (LatestTradingDate()), after the check when it is due: the feed's newer day
// goes in front of tradingDaysText (PutTradingDayInFront), so that it becomes the latest trading date
// (currentTradingDate, the mood chart's end, stays where the chart put it). The feed is asked by one load
// at a time, and again only a minute of the clock after the last ask ended. A load that comes while
// another one asks waits for that answer no longer than the check's bound, then goes on with the date
// it knows; no lock is held across the request. A failed, late or older answer keeps the date. A web
// request: worker threads only, never the window thread.
std::string CheckedLatestTradingDate();
