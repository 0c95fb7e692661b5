#include "harvane/pools/stock_pools.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/datetime.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/sorting.h"
#include "common/text.h"
#include "common/xuangubao_requests.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/sentiment/mood_feed.h"

namespace {

constexpr double kMargin = 0.0000001;

constexpr std::string_view kAuctionQuery =
    "Order=1&a=ZhiShuStockList_W8&st=100&c=ZhiShuRanking&PhoneOSNew=1&RStart=0925&old=1"
    "&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&IsZZ=0&Token=0&Index=0&REnd=0930&apiv=w29&Type=1"
    "&UserID=0&PlateID=801900&";

int IntegerOf(std::string_view text) {
    const double v = ReadLeadingNumber(text);
    if (!(v > -2e9 && v < 2e9)) return 0;
    return static_cast<int>(v);
}

bool HasSt(std::string_view name) {
    return name.find("ST") != std::string_view::npos;
}

std::string HistoryPath() {
    return DataFilePath(kStockPoolHistoryFile);
}

// The "yyyyMMdd" of today, as the feed is asked.
std::string FeedToday() {
    return FormatDateTime(Now(), 3, 1);
}

// The clock's time of day as HHMMSS.
int ClockTime() {
    return IntegerOf(ReplaceTextChain(FormatDateTime(Now(), 1, 3, kClock24Hour), ":", ""));
}

PoolStock PoolStockOf(const XuanGuBaoPoolStock& s) {
    return {s.name, StockCodeOfSymbol(s.symbol), s.limitUpDays, IntegerOf(s.breakLimitUpTimes),
            SealTimeOfDay(s.lastLimitUp)};
}

// The first stock of each code: a pool answer that repeats a stock holds it once.
std::vector<XuanGuBaoPoolStock> FirstOfEachCode(std::vector<XuanGuBaoPoolStock> stocks) {
    std::unordered_set<std::string> seen;
    std::erase_if(stocks, [&](const XuanGuBaoPoolStock& s) {
        return !seen.insert(StockCodeOfSymbol(s.symbol)).second;
    });
    return stocks;
}

// The pool answer's stocks, or nullopt-like false when it is not a pool answer.
bool ReadPool(std::string_view answer, std::vector<XuanGuBaoPoolStock>& stocks) {
    if (!AnswerHoldsArray(answer, "data")) return false;
    stocks = ParseXuanGuBaoPool(answer);
    return true;
}

}  // namespace

const AuctionPoolRules kFirstToSecondRules{kFirstToSecondMode, settings::kPoolDate, 110000, 4.0, true, true};
const AuctionPoolRules kRelayRules{kRelayMode, settings::kPoolRelay, 103000, 3.6, false, false};

std::string PoolAuctionUrl() {
    return KaiPanLaUrl(KaiPanLaHost::kLive, kAuctionQuery);
}

int SealTimeOfDay(std::string_view timestamp) {
    const std::string text = TimestampToDateText(timestamp, kClock24Hour);
    if (text.empty()) return 0;
    return IntegerOf(ReplaceTextChain(TextRightOfSeparator(text, " "), ":", ""));
}

PoolPath ChoosePoolPath(const AuctionPoolRules& rules, int sealTime, int breaks) {
    if (sealTime >= rules.pathAFrom) return PoolPath::kA;
    if (sealTime <= kPoolPathBUntil && breaks >= kPoolPathBBreaks) return PoolPath::kB;
    return PoolPath::kNone;
}

bool IsPoolPick(const AuctionPoolRules& rules, PoolPath path, const PoolStock& stock, const AuctionRow& row) {
    if (path == PoolPath::kNone || row.code != stock.code) return false;
    if (TextToNumber(row.change) - rules.openingChangeMin < -kMargin) return false;
    if (!(TextToNumber(row.ratio) - 0.6 > kMargin)) return false;
    if ((stock.boards == "1") != rules.firstBoard) return false;
    if (stock.code.compare(0, 3, "688") == 0) return false;
    if (path == PoolPath::kA && rules.noThirtyOnPathA && stock.code.compare(0, 2, "30") == 0) return false;
    return true;
}

ListRow AuctionPoolRow(const AuctionPoolRules& rules, std::string_view d0, const AuctionRow& row) {
    ListRow r;
    r.height = kPoolRowHeight;
    r.Set(0, std::string(d0), kCellWhite);
    r.Set(1, rules.mode, kPoolModeColour);
    r.Set(2, row.name, kCellWhite);
    r.Set(3, row.opening, kPoolChangeColour);
    r.Set(4, row.change + "%", kPoolChangeColour);
    r.Set(5, row.sealed == "0" ? std::string("0") : YiAmountText(row.sealed), kCellWhite);
    r.Set(6, YiAmountText(row.floatCap), kCellWhite);
    r.Set(7, row.plates, kCellCyan);
    r.Set(8, row.code);
    return r;
}

std::string PoolRecordJson(const AuctionRow& row, std::string_view boards, std::string_view d0) {
    JsonReader record;
    record.SetText(JsonPath().Key("gpdm"), row.code);
    record.SetText(JsonPath().Key("gpmc"), row.name);
    record.SetText(JsonPath().Key("zt"), boards);
    record.SetText(JsonPath().Key("zhzt"), XuanGuBaoDayKey(d0));
    record.SetText(JsonPath().Key("gptc"), row.plates);
    return record.ToJsonText();
}

AuctionPoolPicks ComposeAuctionPool(const AuctionPoolRules& rules, std::string_view d0, std::string_view pool,
                                    std::string_view auction) {
    AuctionPoolPicks picks;
    std::vector<XuanGuBaoPoolStock> stocks;
    picks.poolOk = ReadPool(pool, stocks);

    JsonReader list;
    picks.auctionOk = ReadListAnswer(list, auction, "list");
    // The rows the request asks for, each stock once: a row repeating an earlier code, or without its
    // code or name, is no row.
    std::vector<AuctionRow> rows;
    std::unordered_set<std::string> listed;
    const int m = picks.auctionOk ? std::min(list.GetCount("list"), kPoolAuctionRows) : 0;
    rows.reserve(static_cast<std::size_t>(m));
    for (int j = 0; j < m; ++j) {
        const JsonReader row = list.GetItemReader(j, "list");
        auto field = [&row](std::size_t k) { return row.GetText(JsonPath().Index(k)); };
        AuctionRow r{field(0), field(1), field(4), field(5), field(6), field(8), field(10), field(28)};
        if (r.code.empty() || r.name.empty() || !listed.insert(r.code).second) continue;
        rows.push_back(std::move(r));
    }

    std::unordered_set<std::string> pooled;
    for (const XuanGuBaoPoolStock& s : stocks) {
        if (HasSt(s.name)) continue;
        const PoolStock stock = PoolStockOf(s);
        if (!pooled.insert(stock.code).second) continue;  // a pool stock repeated is looked at once
        const PoolPath path = ChoosePoolPath(rules, stock.sealTime, stock.breaks);
        if (path == PoolPath::kNone) continue;
        for (const AuctionRow& row : rows) {
            if (!IsPoolPick(rules, path, stock, row)) continue;
            picks.rows.push_back(AuctionPoolRow(rules, d0, row));
            picks.records.push_back(PoolRecordJson(row, stock.boards, d0));
        }
    }
    return picks;
}

bool ShouldStorePool(std::string_view lastStoredDay, std::string_view d0, int clockTime) {
    return lastStoredDay != d0 && clockTime >= 92500;
}

bool StorePoolPicks(const AuctionPoolRules& rules, std::string_view d0,
                    const std::vector<std::string>& records) {
    const std::string path = HistoryPath();
    // The key goes with the file: nobody sees the file stored and the key not yet set.
    DataFileGuard guard(path);
    // Two runs of a pool can overlap (a page switch and a refresh): the one that comes second finds
    // the day stored by the first and adds its picks no second time.
    if (ReadSetting(rules.storedDayKey) == d0) return false;
    SortingJsonReader history;
    if (!LoadJsonDataFile(path, history)) return false;  // not JSON: never overwritten
    // A file that is JSON but no history (an array, a text, a pool that is no array) is unreadable as
    // one: never overwritten, and the day is not stored.
    const JsonPath array = JsonPath().Key(rules.mode);
    if (history.GetType("") != kJsonObject) return false;
    const int type = history.GetType(array);
    if (type != kJsonArray && type != kJsonNone) return false;
    // A day already in the file counts as stored (its key was lost after the picks were written, to a
    // failed settings write or a kill between the two): the key is set, the picks are not added again.
    const std::string dayKey = XuanGuBaoDayKey(d0);
    const int n = history.GetCount(array);
    for (int i = 0; i < n; ++i)
        if (history.GetText(JsonPath(array).Index(size_t(i)).Key("zhzt")) == dayKey) {
            WriteSetting(rules.storedDayKey, d0);
            return false;
        }
    if (type != kJsonArray) history.SetExpression(array, "[]");
    for (const std::string& record : records) history.AddArrayItem(record, array, true);
    return SaveJsonDataFile(path, history) && WriteSetting(rules.storedDayKey, d0);
}

AuctionPoolRun RunAuctionPool(const AuctionPoolRules& rules,
                              const std::function<void(const std::vector<ListRow>&)>& onRows) {
    AuctionPoolRun run;
    const std::string lastStoredDay = ReadSetting(rules.storedDayKey);
    const std::vector<std::string> days = MarketMoodFeedDays(FetchMarketMoodFeed(FeedToday(), "2"));
    if (days.size() >= 2) {
        run.d0 = days[0];
        run.d1 = days[1];
    }
    AuctionPoolPicks picks;
    if (!run.d1.empty()) {
        const std::string pool = DownloadText(XuanGuBaoLimitUpPoolUrl(run.d1));
        const std::string auction = DownloadText(PoolAuctionUrl());
        picks = ComposeAuctionPool(rules, run.d0, pool, auction);
    }
    run.failed = run.d1.empty() || !picks.poolOk || !picks.auctionOk;
    run.rows = std::move(picks.rows);
    if (onRows) onRows(run.rows);
    if (!run.failed && ShouldStorePool(lastStoredDay, run.d0, ClockTime()))
        run.stored = StorePoolPicks(rules, run.d0, picks.records);
    return run;
}

AuctionPoolRun BuildFirstToSecondPool() {
    return RunAuctionPool(kFirstToSecondRules);
}

AuctionPoolRun BuildRelayPool() {
    return RunAuctionPool(kRelayRules);
}

// ---- history -------------------------------------------------------------------------------------------

std::vector<ListRow> HistoryPoolRows(std::string_view historyJson, const char* mode) {
    std::vector<ListRow> rows;
    SortingJsonReader history;
    if (!history.ParseJsonText(historyJson)) return rows;
    const JsonPath array = JsonPath().Key(mode);
    history.SortArray(array, "zhzt", false);
    const int n = history.GetCount(array);
    for (int i = 0; i < n; ++i) {
        const JsonReader record = history.GetItemReader(i, array);
        ListRow r;
        r.height = kPoolRowHeight;
        r.Set(0, TimestampToDateText(record.GetText("zhzt"), kClock24Hour), kCellWhite);
        r.Set(1, record.GetText("gpmc"), kCellWhite);
        r.Set(5, record.GetText("gptc"), kCellCyan);
        r.Set(6, record.GetText("gpdm"));
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<ListRow> LoadHistoryPoolRows(const char* mode) {
    return HistoryPoolRows(ReadJsonDataFile(HistoryPath()), mode);
}

// ---- weak to strong ------------------------------------------------------------------------------------

std::string WeakToStrongPlateText(const std::vector<std::string>& plates) {
    if (plates.size() == 1) return plates[0];
    std::string text;
    for (auto it = plates.rbegin(); it != plates.rend(); ++it) text += *it + "、";
    return text;
}

std::vector<ListRow> WeakToStrongRows(std::string_view newerDay, std::string_view olderPool,
                                      std::string_view newerPool, bool* failed) {
    std::vector<ListRow> rows;
    std::vector<XuanGuBaoPoolStock> older, newer;
    const bool came = ReadPool(olderPool, older) && ReadPool(newerPool, newer);
    if (failed) *failed = !came;
    older = FirstOfEachCode(std::move(older));
    newer = FirstOfEachCode(std::move(newer));
    for (const XuanGuBaoPoolStock& s : older) {
        if (HasSt(s.name) || SealTimeOfDay(s.lastLimitUp) < 110000) continue;
        const std::string code = StockCodeOfSymbol(s.symbol);
        for (const XuanGuBaoPoolStock& t : newer) {
            if (StockCodeOfSymbol(t.symbol) != code || SealTimeOfDay(t.lastLimitUp) >= 100000) continue;
            ListRow r;
            r.height = kPoolRowHeight;
            r.Set(0, std::string(newerDay), kCellWhite);
            r.Set(1, kWeakToStrongMode, kPoolModeColour);
            r.Set(2, s.name, kCellWhite);
            r.Set(3, t.limitUpDays, kPoolChangeColour);
            r.Set(4, "", kPoolChangeColour);
            r.Set(5, "", kCellWhite);
            r.Set(6, "", kCellWhite);
            r.Set(7, WeakToStrongPlateText(t.relatedPlates), kCellCyan);
            r.Set(8, code);
            rows.push_back(std::move(r));
        }
    }
    return rows;
}
