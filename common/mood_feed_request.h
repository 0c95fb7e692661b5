#pragma once
// The huanshoulv market-mood feed as a request: its address, the download, and the trading days of
// an answer. Harvane draws its charts from the answer (harvane/sentiment/mood_feed.h); Pennock takes
// the earlier trading days of its market panel from it.
#include <string>
#include <string_view>
#include <vector>

class JsonReader;

// "/aimapp/surgeLimit/marketMood?date=" + date + "&page=1&is_filter=0&page_count=" + count + the fixed
// tail from "&div=" to "&ts=4280289897273". `date` is "yyyyMMdd"; `count` the number of days as text.
// Each value goes in percent-encoded (QueryValue): a setting cannot add parameters.
// The device identifier and token come from the hosts/keys table (defaults "Kp7tWm2QxZ9bNr4LfH8cVd3J"
// and "9e2b7d51a4c03f88e61d2ba7054c9f3e1d6b").
std::string MarketMoodFeedPath(std::string_view date, std::string_view count);
// The same on the huanshoulv host over https.
std::string MarketMoodFeedUrl(std::string_view date, std::string_view count);
// GETs the feed and returns the answer text (UTF-8), its rows cut to the `count` days asked for
// (when that is a number); "" on any failure and for a status other than 2xx. With `limitMs` above 0
// the whole request ends within that time (DownloadTextWithin); else it has the download's usual waits.
std::string FetchMarketMoodFeed(std::string_view date, std::string_view count, long limitMs = 0);

// The day of row `row` of data.infoList (its column 0) as "yyyy-MM-dd"; "" when it is not a date.
std::string MarketMoodFeedDayAt(const JsonReader& answer, int row);
// Only the dates of an answer, NEWEST FIRST, as "yyyy-MM-dd" (rows without a date left out, a repeated
// date kept once). Empty when the answer does not parse.
std::vector<std::string> MarketMoodFeedDays(std::string_view answer);
