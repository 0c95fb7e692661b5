#pragma once
// The alert poll as plain code: one feed answer -> the alerts to put on top of the list, the ids it
// handled, the speech queue and the speech hand-over. The window (monitor_window.h) fetches the answer,
// hands over the states of its boxes and writes the rows.
//
// An event is handled at most once per run: its id is remembered whole, so "123" is new even after
// "41234" was seen; an event without an id is never shown (it could not be told from a repeat).
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/guarded.h"
#include "quelline/monitor_settings.h"

class JsonReader;

// The 1-based GBK byte position of the first occurrence of `search` in `text` at or after the 1-based
// position `start`, or -1; -1 also when either text is empty. ignoreCase folds ASCII letters only.
int FindTextEx(std::string_view text, std::string_view search, int start = 1, bool ignoreCase = false);

// A fraction as the rows write it in percent: × 100, rounded to 2 decimals, without trailing zeros
// (0.0312 -> "3.12", 0.03 -> "3", -0.0312 -> "-3.12", 0 -> "0").
std::string PercentText(double fraction);

// The number a feed text holds ("0.1", "-0.0512", "1e-7"); 0 for a text that is no number.
double FeedNumber(std::string_view text);

// The time of day of an event timestamp (ten digits of seconds or thirteen of milliseconds):
// "hh:mm:ss" in 24-hour form; "" when the text is no timestamp.
std::string AlertTimeOfDay(std::string_view timestamp);

// ---- alerts ---------------------------------------------------------------------------------------

struct RelatedStock {
    std::string name, symbol;
    std::optional<double> change;  // fraction; none when the answer lacks it (a missing stock)
};

struct PlateAlert {
    std::string id, timeOfDay, type;  // type 11000 rise, 11001 dive
    std::string name;
    std::optional<double> change;  // fraction; none when the answer lacks it
    std::array<RelatedStock, 3> related;
};

struct StockAlert {
    std::string id, timeOfDay, type;
    std::string name;
    std::string symbol;  // six digits, "." and the market
    std::string change;  // the feed's pcp as written (a fraction)
    std::string topics;  // the hot-topic text of the row
    // Set when the row is written: the kind's label ("+|封涨停板"; "" for a kind outside the table) and
    // the row the alert went to.
    std::string kindLabel;
    int rowIndex = -1;
};

struct AlertItem {
    bool isPlate = true;
    PlateAlert plate;
    StockAlert stock;
};

// ---- rows -----------------------------------------------------------------------------------------

// Elements of the row template of the alert list.
inline constexpr int kAlertElementCount = 19;
inline constexpr int kAlertRowHeight = 125;

// One element as written: its text and colour (0: left as it is).
struct AlertElement {
    std::string text;
    std::uint32_t argb = 0;
};
using AlertRowTexts = std::array<AlertElement, kAlertElementCount>;

// The elements of a plate alert row in the plate colours.
AlertRowTexts BuildPlateAlertRow(const PlateAlert& alert, const PlateColours& colours);

// ---- the poll -------------------------------------------------------------------------------------

// A CR LF list that only grows, looked up by whole entries.
class EntryList {
  public:
    bool Contains(const std::string& entry) const { return entries_.count(entry) != 0; }
    void Append(const std::string& entry);
    const std::string& Text() const { return text_; }  // every entry followed by CR LF
    std::size_t Count() const { return entries_.size(); }

  private:
    std::string text_;
    std::unordered_set<std::string> entries_;
};

// What the poll takes from the window for one answer.
struct AlertPollInput {
    bool speak = false;         // 选择框_朗读
    bool hotTopics = false;     // 选择框_热点
    bool themeReasons = false;  // 选择框_题材理由
    bool allStocks = true;      // 单选框_全部; false: only stocks of the watched block files
    std::string hotConceptText, themeReasonText;
    // Custom mode: the text of the watched block files, read again for every stock event.
    std::function<std::string()> readWatchedBlocks;
};

struct AlertPollResult {
    bool answerRead = false;       // false: the answer is no JSON (the poll stops)
    std::vector<AlertItem> items;  // in the order they go on top: the last one ends first in the list
    // The speech trigger fired with this queue text (not handed over before); it goes to the speech
    // worker when `startSpeech`.
    std::optional<std::string> handedOver;
    bool startSpeech = false;
};

// Runs one poll over `answer` (the feed's text): its first five events (the count the feed is asked
// for), from the fifth to the first; a stock event's related plates each once, at their first place.
// `handledIds` and `spokenTexts` are the run's memory; `speechQueue` gets the lines to speak. `reader` is the
// poll's one JSON reader.
AlertPollResult RunAlertPoll(std::string_view answer, const AlertPollInput& input, JsonReader& reader,
                             EntryList& handledIds, EntryList& spokenTexts,
                             Guarded<std::string>& speechQueue);

// True when one of the CR LF lines of the watched block files is the code, or a market digit followed by
// the code (TongDaXin's block lines: "1600000").
bool WatchedBlocksHold(std::string_view blockText, std::string_view code);

// The hot-topic text of a stock event: with hot topics and theme reasons on, the theme-reason line of
// each related plate followed by "^"; with hot topics on and nothing found, the "gn" field of the first
// hot-concept line that holds the stock's name; with hot topics off, the related plates each after two
// blanks.
std::string StockConceptText(const std::string& stockName, const std::vector<std::string>& relatedPlates,
                             const AlertPollInput& input);
