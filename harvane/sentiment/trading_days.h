#pragma once
// The list of recent trading days and the day stepping of the market-mood chart.
//
// tradingDaysText holds the trading days as "yyyy-MM-dd", one per CRLF line, newest first, without
// empty lines and without a leading or trailing line break; "数据/交易日.txt" holds the same bytes.
#include <string>
#include <string_view>
#include <vector>

// The text of a day list (newest first): empty days dropped, lines joined with CRLF.
std::string BuildTradingDaysText(const std::vector<std::string>& daysNewestFirst);

// "数据/交易日.txt" under the program folder.
std::string TradingDayFilePath();

// Asks the market-mood feed for today with 500 days, sets tradingDaysText and writes the file
// (replacing it through a temporary file). An answer without days changes neither the global nor
// the file. Run once at start on its own worker (LoadTradingDaysThread).
void LoadTradingDays();
// Thread entry: the argument is ignored.
void LoadTradingDaysThread(int ignored);

// One step of the end date of the mood chart.
struct MoodDayStep {
    bool go = false;                    // false: no target, nothing to do
    std::string newEnd;                 // "yyyy-MM-dd"
    int dayCount = 0;                   // days from the start to the new end, both included
    bool prependedTradingDate = false;  // currentTradingDate was put in front of the list
    std::string tradingDays;            // the list after the step (differs only when a line was put in front)
};

// One trading day back from `end`. No target (go false) when the start or end is not in the list,
// when the end is the oldest listed day, or when the new end would fall before the start.
MoodDayStep StepMoodDayBack(std::string_view tradingDays, std::string_view start, std::string_view end);

// One trading day forward. Nothing when the end is currentTradingDate. When the end is not in the
// list and currentTradingDate is not either, currentTradingDate is put in front of it first.
MoodDayStep StepMoodDayForward(std::string_view tradingDays, std::string_view start, std::string_view end,
                               std::string_view tradingDate);

// "yyyy-MM-dd" -> "yyyyMMdd" (the feed's date form); other texts unchanged.
std::string CompactDay(std::string_view day);
