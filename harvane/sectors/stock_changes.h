#pragma once
// The two feeds every opening of the sector window starts: the trading-date check, which moves
// currentTradingDate forward when the market-mood feed already lists a later day, and the day's
// abnormal stock changes of all stocks from the eastmoney changes service, kept in stockChangesText
// for the sector playback and stored in StockChangesDayFile ("数据/选股宝数据/" + day + ".txt") while they
// can only be of that day.
//
// A change record is one line: t "!!" code "@" label "#" name "&" value "|" time, e.g.
// "4!!600000@+%封涨停板#浦发银行&+10.01|93512". The label's first character is the sign the playback
// colours by; the text after "%" is what it shows.
#include <optional>
#include <string>
#include <string_view>

#include "harvane/boards/trading_date_check.h"  // LaterTradingDate
#include "harvane/state/globals.h"              // DayStockChanges

// ---- plain parts ---------------------------------------------------------------------------------------

// The changes request of a trading day ("yyyy-MM-dd"): every change type, the access token of the
// hosts table, the timestamp of the day's 00:00.
std::string StockChangesUrl(std::string_view tradingDate);
// The label of a change type ("4" -> "+%封涨停板"); "" for a type not asked for.
std::string StockChangeLabel(std::string_view type);
// The value of a change: the last comma-separated part of `i` x 100, 2 places in shortest form, with
// "-" in front when that part holds a "-" and "+" otherwise ("...,-0.0325" -> "-3.25", "0" -> "+0"); ""
// when that part holds no number (the answer lacks the value).
std::string StockChangeValue(std::string_view values);
// The records of a changes answer, each followed by CRLF (none when it has no data.allstock); nullopt
// when the answer does not parse or holds something other than a list there.
std::optional<std::string> StockChangeRecords(std::string_view answer);
// The day file of a trading day; "" when the day is no "yyyy-MM-dd" date.
std::string StockChangesDayFilePath(std::string_view tradingDate);

// ---- the feeds (worker threads) ------------------------------------------------------------------------

// Asks the market-mood feed (20 days, today's date) and moves currentTradingDate forward to its newest
// day when that is later; a failed answer changes nothing.
void FetchLatestTradeDate();
// Asks the changes of the session under way for `day` and keeps them in stockChangesText, which holds
// one day's changes: they gather (each fetch's records appended, then a CRLF put in front) while the
// kept ones are of the same day and both could be stored under it (MayStoreLiveAnswerUnder, the clock
// read as they come); any other fetch replaces them, a failed one leaving none for its day. Records that
// could be stored are written to the day file; a failed or empty answer leaves the file as it is. `failed`
// of stockChangesText tells whether the last fetch for its day came. Returns the changes as this fetch left
// them (a fetch of another day landing later changes nothing of the copy).
DayStockChanges FetchStockChangesOfDay(const std::string& day);
// The same for the latest trading date, after the trading-date check (CheckedLatestTradingDate).
void FetchStockChanges();
// Start each on a worker of its own (the window's set-up, in this order).
void FetchLatestTradeDateThread();
void FetchStockChangesThread();
