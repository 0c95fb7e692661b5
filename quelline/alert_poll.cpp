#include "quelline/alert_poll.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "common/datetime.h"
#include "common/json_reader.h"
#include "common/text.h"

int FindTextEx(std::string_view text, std::string_view search, int start, bool ignoreCase) {
    if (text.empty() || search.empty()) return -1;
    const int position = FindTextPosition(text, search, start, ignoreCase);
    return position > 0 ? position : -1;
}

std::string PercentText(double fraction) {
    if (!std::isfinite(fraction)) return "0";
    return JsNumberText(std::round(fraction * 100 * 100) / 100);
}

double FeedNumber(std::string_view text) {
    const std::string t = RemoveBlanks(text);
    if (t.empty()) return 0;
    char* end = nullptr;
    const double value = std::strtod(t.c_str(), &end);
    return end == t.c_str() + t.size() && std::isfinite(value) ? value : 0;
}

std::string AlertTimeOfDay(std::string_view timestamp) {
    const std::string dateTime = TimestampToDateText(timestamp, kClock24Hour);
    return TextRightOfSeparator(dateTime, " ");
}

void EntryList::Append(const std::string& entry) {
    entries_.insert(entry);
    text_ += entry;
    text_ += "\r\n";
}

// ---- rows -------------------------------------------------------------------------------------------

AlertRowTexts BuildPlateAlertRow(const PlateAlert& alert, const PlateColours& colours) {
    AlertRowTexts row;
    const bool rise = alert.type == kPlateRiseEvent;
    row[0] = {alert.timeOfDay, kAlertTimeColour};
    row[1] = {alert.name, colours[kPlateNameNormal]};
    // A rise is coloured by its sign; a dive always in the falling colour. A dive of a plate that is
    // still up shows its real change (taking only the digits after a "-" would show "-0%").
    // A change the answer lacks stays empty (never "0%").
    const std::string change = alert.change ? PercentText(*alert.change) + "%" : std::string();
    const bool down = !rise || change.find('-') != std::string::npos;
    row[2] = {change, colours[down ? kPlateChangeDown : kPlateChangeUp]};
    row[3] = {rise ? "板块拉升" : "板块跳水", colours[rise ? kPlateAlertUp : kPlateAlertDown]};
    for (int s = 0; s < 3; ++s) {
        const RelatedStock& stock = alert.related[s];
        row[4 + s] = {stock.name + "(" + stock.symbol + ")", colours[kPlateStockNormal]};
        const std::string text = stock.change ? PercentText(*stock.change) : std::string();
        const bool falling = stock.change && *stock.change < 0 && text != "0";
        row[8 + s] = {text.empty() ? text : (falling ? "" : "+") + text + "%",
                      colours[falling ? kPlateStockDown : kPlateStockUp]};
    }
    return row;
}

// ---- the poll ---------------------------------------------------------------------------------------

bool WatchedBlocksHold(std::string_view blockText, std::string_view code) {
    if (code.empty()) return false;
    for (const std::string& raw : SplitLines(blockText)) {
        const std::string line = RemoveBlanks(raw);
        if (line == code) return true;
        if (line.size() == code.size() + 1 && line[0] >= '0' && line[0] <= '9' &&
            std::string_view(line).substr(1) == code)
            return true;
    }
    return false;
}

std::string StockConceptText(const std::string& stockName, const std::vector<std::string>& relatedPlates,
                             const AlertPollInput& input) {
    std::string topics;
    if (!input.hotTopics) {
        for (const std::string& plate : relatedPlates) topics += "  " + plate;
        return topics;
    }
    if (input.themeReasons)
        for (const std::string& plate : relatedPlates) {
            if (FindTextEx(input.themeReasonText, plate) == -1) continue;
            topics += GetLineAt(input.themeReasonText, FindLineIndex(input.themeReasonText, plate, true));
            topics += "^";
        }
    if (RemoveBlanks(topics).empty() && !stockName.empty()) {
        const int line = FindLineIndex(input.hotConceptText, stockName, true);
        topics = line > 0 ? TextBetweenMarkers(GetLineAt(input.hotConceptText, line), "gn", "gn") : "";
    }
    return topics;
}

namespace {

// The events the feed request asks for ("count=5"): members past them are no answer to it.
constexpr int kFeedEventsAsked = 5;
// The related plates read of one stock event: a stock is filed under a handful of plates.
constexpr int kRelatedPlatesRead = 100;

// Reads the fields of event k of the answer.
class FeedEvent {
  public:
    FeedEvent(const JsonReader& reader, int k)
        : reader_(reader), prefix_("data[" + std::to_string(k) + "]") {}
    std::string Text(std::string_view ending) const { return reader_.GetText(prefix_ + std::string(ending)); }
    std::optional<double> Number(std::string_view ending) const {
        return reader_.FindNumber(prefix_ + std::string(ending));
    }
    int Count(std::string_view ending) const { return reader_.GetCount(prefix_ + std::string(ending)); }

  private:
    const JsonReader& reader_;
    std::string prefix_;
};

PlateAlert ReadPlateAlert(const FeedEvent& event) {
    PlateAlert alert;
    alert.name = event.Text("['plate_abnormal_event_data']['plate_name']");
    alert.change = event.Number("['plate_abnormal_event_data'].pcp");
    for (int s = 0; s < 3; ++s) {
        const std::string stock =
            "['plate_abnormal_event_data']['related_stocks'][" + std::to_string(s) + "]";
        alert.related[s].name = event.Text(stock + ".name");
        alert.related[s].symbol = event.Text(stock + ".symbol");
        alert.related[s].change = event.Number(stock + ".pcp");
    }
    return alert;
}

std::vector<std::string> RelatedPlates(const FeedEvent& event) {
    const std::string plates = "['stock_abnormal_event_data']['related_plates']";
    std::vector<std::string> names;
    std::set<std::string> seen;
    const int m = std::min(event.Count(plates), kRelatedPlatesRead);
    for (int j = 0; j < m; ++j) {
        std::string name = event.Text(plates + "[" + std::to_string(j) + "]['plate_name']");
        if (!name.empty() && seen.insert(name).second) names.push_back(std::move(name));
    }
    return names;
}

bool HoldsSt(std::string_view name) {
    return FindTextEx(name, "ST", 1, true) != -1;
}

}  // namespace

AlertPollResult RunAlertPoll(std::string_view answer, const AlertPollInput& input, JsonReader& reader,
                             EntryList& handledIds, EntryList& spokenTexts,
                             Guarded<std::string>& speechQueue) {
    AlertPollResult result;
    if (!reader.ParseJsonText(answer)) return result;
    result.answerRead = true;

    // Only the events asked for, data[0] to data[4], visited from the last to the first: the first
    // member's row ends on top and the speech trigger falls on it.
    const int n = std::min(reader.GetCount("data"), kFeedEventsAsked);
    for (int i = 1; i <= n; ++i) {
        const FeedEvent event(reader, n - i);
        const std::string id = event.Text(".id");
        if (!id.empty() && !handledIds.Contains(id)) {
            handledIds.Append(id);
            const std::string type = event.Text("['event_type']");
            const std::string timeOfDay = AlertTimeOfDay(event.Text("['event_timestamp']"));
            if (type == kPlateRiseEvent || type == kPlateDiveEvent) {
                PlateAlert plate = ReadPlateAlert(event);
                if (!HoldsSt(plate.name)) {
                    plate.id = id;
                    plate.type = type;
                    plate.timeOfDay = timeOfDay;
                    if (input.speak)
                        speechQueue.Update([&](std::string& queue) {
                            queue +=
                                plate.name + (type == kPlateRiseEvent ? "板块拉升" : "板块跳水") + "\r\n";
                        });
                    AlertItem item;
                    item.plate = std::move(plate);
                    result.items.push_back(std::move(item));
                }
            } else {
                StockAlert stock;
                stock.name = event.Text("['stock_abnormal_event_data'].name");
                stock.symbol = event.Text(".target");
                const bool shown =
                    !HoldsSt(stock.name) && TextRightOfSeparator(stock.symbol, ".") != "BJ" &&
                    (input.allStocks ||
                     (input.readWatchedBlocks &&
                      WatchedBlocksHold(input.readWatchedBlocks(), TextLeftOfSeparator(stock.symbol, "."))));
                if (shown) {
                    stock.id = id;
                    stock.type = type;
                    stock.timeOfDay = timeOfDay;
                    stock.change = event.Text("['stock_abnormal_event_data'].pcp");
                    stock.topics = StockConceptText(stock.name, RelatedPlates(event), input);
                    if (input.speak) {
                        const AlertKind* kind = FindAlertKind(type);
                        speechQueue.Update([&](std::string& queue) {
                            if (FindTextEx(queue, stock.name) != -1) return;
                            queue += stock.name + (kind ? kind->text : "") + "\r\n";
                        });
                    }
                    AlertItem item;
                    item.isPlate = false;
                    item.stock = std::move(stock);
                    result.items.push_back(std::move(item));
                }
            }
        }
        // The speech trigger, at the fifth event of the poll (new or not).
        if (i == 5) {
            const std::string queue = speechQueue.Get();
            if (!queue.empty() && !spokenTexts.Contains(queue)) {
                result.startSpeech = input.speak;
                result.handedOver = queue;
                spokenTexts.Append(queue);
            }
        }
    }
    return result;
}
