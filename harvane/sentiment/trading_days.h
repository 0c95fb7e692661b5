#pragma once
// The list of recent trading days and the day stepping of the market-mood chart and the date buttons.
//
// tradingDaysText holds the trading days as "yyyy-MM-dd", one per CRLF line, newest first, without
// empty lines and without a leading or trailing line break; "数据/交易日.txt" holds the same bytes.
#include <string>
#include <string_view>
#include <vector>

// The text of a day list (newest first): empty days and days listed before dropped, lines joined with
// CRLF.
std::string BuildTradingDaysText(const std::vector<std::string>& daysNewestFirst);

// "数据/交易日.txt" under the program folder.
std::string TradingDayFilePath();

// Asks the market-mood feed for today with 500 days, sets tradingDaysText and writes the file
// (replacing it through a temporary file). An answer without days changes neither the global nor
// the file. Run once at start on its own worker (LoadTradingDaysThread).
void LoadTradingDays();
// Thread entry: the argument is ignored.
void LoadTradingDaysThread(int ignored);

// One step of a day through the trading-day list.
struct TradingDayStep {
    bool go = false;                    // false: no target, nothing to do
    std::string day;                    // the day after the step, "yyyy-MM-dd"
    bool prependedTradingDate = false;  // the trading date was put in front of the list
    std::string tradingDays;            // the list after the step (differs only when a line was put in front)
};

// One trading day back (the next older line) or forward (the next newer line) from `day`. No target
// when `day` is no line, or back from the oldest line, or forward from the newest. Forward does nothing
// when `day` is `tradingDate`; when `day` is no line and `tradingDate` is not either, `tradingDate` is
// put in front of the list first (the list was read before that day was known).
TradingDayStep StepTradingDay(std::string_view tradingDays, std::string_view day, bool forward,
                              std::string_view tradingDate);

// The number of trading days from `start` to `end`, both included (the mood chart's page count);
// 0 when either is no line or the end lies before the start.
int MoodRangeDayCount(std::string_view tradingDays, std::string_view start, std::string_view end);

// One step of the first or last day of the mood chart's range.
enum class RangeEdge { Start, End };
struct MoodDayStep {
    bool go = false;                    // false: no target, nothing to do
    std::string newDay;                 // the edge's new day, "yyyy-MM-dd"
    int dayCount = 0;                   // days from the start to the end after the step, both included
    bool prependedTradingDate = false;  // the trading date given was put in front of the list
    std::string tradingDays;            // the list after the step (differs only when a line was put in front)
};

// Steps one edge of the range (StepTradingDay). No target when the step has none or when the range
// would hold less than one day (a start past the end).
MoodDayStep StepMoodRange(std::string_view tradingDays, std::string_view start, std::string_view end,
                          RangeEdge edge, bool forward, std::string_view tradingDate);

// The end edge one trading day back.
MoodDayStep StepMoodDayBack(std::string_view tradingDays, std::string_view start, std::string_view end);
// The end edge one trading day forward (nothing when the end is tradingDate).
MoodDayStep StepMoodDayForward(std::string_view tradingDays, std::string_view start, std::string_view end,
                               std::string_view tradingDate);

// "yyyy-MM-dd" -> "yyyyMMdd" (the feed's date form); other texts unchanged.
std::string CompactDay(std::string_view day);
