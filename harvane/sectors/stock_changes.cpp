#include "harvane/sectors/stock_changes.h"

#include <cmath>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/datetime.h"
#include "common/hosts.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/list_rows.h"
#include "common/threads.h"
#include "harvane/boards/cache_days.h"
#include "harvane/boards/trading_date_check.h"
#include "harvane/sectors/sector_state.h"
#include "harvane/sentiment/mood_feed.h"
#include "harvane/state/globals.h"

namespace {

// The date of a "yyyy-MM-dd" text; nullopt when it is none.
std::optional<double> DateOf(std::string_view day) {
    double value = 0;
    if (day.size() != 10 || ReformatDateText(day, 1) != day || !ReadDateText(day, value)) return std::nullopt;
    return value;
}

}  // namespace

// ---- plain parts ---------------------------------------------------------------------------------------

std::string StockChangesUrl(std::string_view tradingDate) {
    double day = 0;
    ReadDateText(tradingDate, day);
    return ServiceUrl(
        ServiceKey::EastMoneyChangesHost,
        "/getAllStockChanges?type=8201,8202,4,32,8207,8204,8203,8,16,8208&ut=" +
            ServiceSetting(ServiceKey::EastMoneyToken) +
            "&pageindex=0&pagesize=10000&dpt=wzchanges&_=" + DateTimeToTimestamp(std::floor(day)));
}

std::string StockChangeLabel(std::string_view type) {
    static const std::pair<std::string_view, const char*> labels[] = {
        {"4", "+%封涨停板"},    {"8201", "+%大幅拉升"}, {"8203", "-%快速跳水"}, {"8202", "+%快速反弹"},
        {"8", "-%封跌停板"},    {"16", "-%打开涨停"},   {"8207", "+%竞价上涨"}, {"32", "+%打开跌停"},
        {"8204", "-%加速下跌"}, {"8208", "-%竞价下跌"}};
    for (const auto& [t, label] : labels)
        if (t == type) return label;
    return {};
}

std::string StockChangeValue(std::string_view values) {
    const std::size_t comma = values.rfind(',');
    const std::string_view last = comma == std::string_view::npos ? values : values.substr(comma + 1);
    if (!HoldsNumber(std::string(last))) return {};  // no value in the answer: no "+0"
    const std::size_t minus = last.rfind('-');
    const bool negative = minus != std::string_view::npos;
    const std::string number(negative ? last.substr(minus + 1) : last);
    return (negative ? "-" : "+") + RoundedText(TextToNumber(number) * 100, 2);
}

std::optional<std::string> StockChangeRecords(std::string_view answer) {
    JsonReader reader;
    if (!reader.ParseJsonText(answer)) return std::nullopt;
    const JsonPath changes = JsonPath().Key("data").Key("allstock");
    // A day without changes may leave the list out; anything else where it stands (an object whose
    // members look like changes too) is an answer of another shape, not the day's changes.
    const int kind = reader.GetType(changes);
    if (kind != kJsonArray && kind != kJsonNone) return std::nullopt;
    const int n = reader.GetCount(changes);
    std::string records;
    for (int j = 0; j < n; ++j) {
        const JsonPath change = JsonPath(changes).Index(std::size_t(j));
        const auto field = [&](const char* key) { return reader.GetText(JsonPath(change).Key(key)); };
        const std::string type = field("t");
        records += type + "!!" + field("c") + "@" + StockChangeLabel(type) + "#" + field("n") + "&" +
                   StockChangeValue(field("i")) + "|" + field("tm") + "\r\n";
    }
    return records;
}

std::string StockChangesDayFilePath(std::string_view tradingDate) {
    if (!DateOf(tradingDate)) return {};
    return DataFilePath("选股宝数据/" + std::string(tradingDate) + ".txt");
}

// ---- the feeds -----------------------------------------------------------------------------------------

void FetchLatestTradeDate() {
    const std::string answer = FetchMarketMoodFeed(FormatDateTime(Now(), 3, 1), "20");
    // Read, compare and replace in one step: a date another thread set meanwhile is never moved back.
    currentTradingDate.Update([&](std::string& day) { day = LaterTradingDate(day, answer); });
    // The day listed goes in front of the trading days too: the day steppers reach it, and the playback
    // takes it for the latest trading date.
    PutTradingDayInFront(LaterTradingDate({}, answer));
}

DayStockChanges FetchStockChangesOfDay(const std::string& day) {
    const auto records = StockChangeRecords(HttpRequest(StockChangesUrl(day)));
    // The feed answers the session under way: only while no session can have passed since the day are
    // they that day's, to be stored under it (its file is their only copy) and gathered with its earlier
    // fetches. The clock is read as they are stored.
    const bool storable = MayStoreLiveAnswerUnder(day);
    DayStockChanges after;  // the changes as this fetch left them
    stockChangesText.Update([&](DayStockChanges& kept) {
        // Another day's changes, or ones that may be of another session, are no changes of this day.
        if (kept.day != day || !kept.storable || !storable) {
            kept = DayStockChanges();
            kept.day = day;
            kept.storable = storable;
        }
        kept.failed = !records;
        if (records && !records->empty()) {
            GrowableByteBuffer grown;
            grown.Append("\r\n");
            grown.Append(kept.records.Bytes());
            grown.Append(*records);
            kept.records = std::move(grown);
        }
        after = kept;
    });
    if (storable && records && !records->empty()) {
        const std::string path = StockChangesDayFilePath(day);
        if (!path.empty()) WriteDataFile(path, *records);
    }
    return after;
}

void FetchStockChanges() {
    // The feed answers the changes of the session under way: a day begun since the program learned its
    // trading days names them.
    FetchStockChangesOfDay(CheckedLatestTradingDate());
}

void FetchLatestTradeDateThread() {
    StartThread([](int) { FetchLatestTradeDate(); });
}

void FetchStockChangesThread() {
    StartThread([](int) { FetchStockChanges(); });
}
