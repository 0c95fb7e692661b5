#include "harvane/sentiment/ladder_auction.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <set>
#include <unordered_map>

#include "common/clock.h"
#include "common/datetime.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/sorting.h"
#include "common/text.h"
#include "common/threads.h"
#include "harvane/boards/cache_days.h"
#include "harvane/boards/daily_review_page.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/sentiment/ladder_view.h"
#include "harvane/sentiment/sentiment_page.h"
#include "harvane/state/globals.h"

// ---- requests -----------------------------------------------------------------------------------------

std::string BoardTabFailedPromotionUrl(int tab, bool live, std::string_view day) {
    const std::string pid = std::to_string(tab + 2);
    if (live)
        return KaiPanLaUrl(KaiPanLaHost::kLive,
                           "Order=1&a=DailyLimitPerformance2&st=50&c=HomeDingPan&PhoneOSNew=1"
                           "&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&Index=0&PidType=" +
                               pid + "&apiv=w30&Type=5&");
    return KaiPanLaUrl(KaiPanLaHost::kHistory,
                       "Order=1&a=DailyLimitPerformance2&st=50&apiv=w30&Type=5&c=HisHomeDingPan&PhoneOSNew=1"
                       "&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&Index=0&Day=" +
                           std::string(day) + "&PidType=" + pid + "&");
}

std::string LadderAuctionUrl(std::string_view day, int rows) {
    return KaiPanLaUrl(KaiPanLaHost::kHistory,
                       "Order=1&a=ZhiShuStockList_W8&st=" + std::to_string(rows) +
                           "&c=ZhiShuRanking&PhoneOSNew=1&RStart=0925&old=1&IsZZ=0&Token=0&Index=0&REnd=0930"
                           "&apiv=w29&Type=9&UserID=0&PlateID=801900&Date=" +
                           std::string(day) + "&");
}

std::string LiveLadderAuctionUrl() {
    return KaiPanLaUrl(
        KaiPanLaHost::kLive,
        "Order=1&a=ZhiShuStockList_W8&st=" + std::to_string(kLadderAuctionLiveRows) +
            "&c=ZhiShuRanking&PhoneOSNew=1&RStart=0925&old=1"
            "&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&IsZZ=0&Token=0&Index=0&REnd=0930&apiv=w29"
            "&Type=1&UserID=0&PlateID=801900&");
}

// ---- rows ---------------------------------------------------------------------------------------------

namespace {

// The first entry of an answer's list for each code, its fields as texts: no more entries than the
// request asked for, none without its code or name.
class AuctionAnswer {
  public:
    AuctionAnswer(std::string_view answer, int rowsAsked) {
        JsonReader reader;
        reader.ParseJsonText(answer);
        for (int j = 0, n = std::min(reader.GetCount("list"), rowsAsked); j < n; ++j) {
            const JsonPath row = JsonPath().Key("list").Index(std::size_t(j));
            const std::string code = reader.GetText(JsonPath(row).Index(0));
            if (code.empty() || reader.GetText(JsonPath(row).Index(1)).empty() || entries_.count(code))
                continue;
            std::vector<std::string> fields;
            for (int f = 0, m = std::min(reader.GetCount(row), 64); f < m; ++f)
                fields.push_back(reader.GetText(JsonPath(row).Index(std::size_t(f))));
            entries_.emplace(code, std::move(fields));
        }
    }
    const std::vector<std::string>* Find(const std::string& code) const {
        const auto it = entries_.find(code);
        return it == entries_.end() ? nullptr : &it->second;
    }

  private:
    std::unordered_map<std::string, std::vector<std::string>> entries_;
};

std::string Field(const std::vector<std::string>& entry, std::size_t f) {
    return f < entry.size() ? entry[f] : std::string();
}

}  // namespace

std::string LadderAuctionAmountText(const std::string& amount) {
    return WanOrYiAmountText(amount, 0, 0, 10);
}

std::vector<LadderAuctionRow> BuildLadderAuctionRows(const std::vector<LadderAuctionStock>& ladder,
                                                     std::string_view selectedDayAnswer,
                                                     std::string_view nextDayAnswer, int nextDayRows) {
    const AuctionAnswer selectedDay(selectedDayAnswer, kLadderAuctionSelectedDayRows),
        nextDay(nextDayAnswer, nextDayRows);
    struct Match {
        LadderAuctionRow row;
        double change = 0;
    };
    std::vector<Match> matches;
    for (const LadderAuctionStock& stock : ladder) {
        const auto* next = nextDay.Find(stock.code);
        if (!next) continue;
        const auto* selected = selectedDay.Find(stock.code);
        if (!selected) continue;
        const std::string nextChange = Field(*next, 6), selectedChange = Field(*selected, 6);
        Match m;
        m.change = ReadLeadingNumber(nextChange);
        ListRow& row = m.row.row;
        row.height = 40;
        const std::string limitUpMark = Field(*next, 28);
        std::uint32_t nameColour =
            HoldsNumber(limitUpMark) && TextToNumber(limitUpMark) != 0 ? kAuctionUpColour : kCellWhite;
        if (ReadLeadingNumber(TextLeftOfSeparator(stock.plates + "\r\n", "\r\n")) > 1)
            nameColour = kAuctionManyPlatesColour;
        row.Set(0, Field(*next, 1) + "\r\n" + stock.code, nameColour);
        row.Set(1, Field(*next, 8) + "\r\n" + Field(*selected, 8), kCellWhite);
        row.Set(2, nextChange + "\r\n\r\n",
                ContainsText(nextChange, "-") ? kAuctionDownColour : kAuctionUpColour);
        row.Set(
            3,
            LadderAuctionAmountText(Field(*next, 7)) + "\r\n" + LadderAuctionAmountText(Field(*selected, 7)),
            kCellCyan);
        row.Set(4, YiAmountText(Field(*next, 10)), kCellWhite);
        row.Set(5, stock.code);
        m.row.changeElement = selectedChange;
        m.row.changeElementColour =
            ContainsText(selectedChange, "-") ? kAuctionDownElementColour : kAuctionUpColour;
        matches.push_back(std::move(m));
    }
    StableSortByNumber(
        matches, [](const Match& m) { return m.change; }, true);
    std::vector<LadderAuctionRow> rows;
    rows.reserve(matches.size());
    for (Match& m : matches) rows.push_back(std::move(m.row));
    return rows;
}

std::optional<LadderAuctionDays> LadderAuctionDaysOf(std::string_view tradingDays,
                                                     const std::vector<std::string>& chartDays,
                                                     std::string_view latestTradingDate,
                                                     std::string_view ladderDay) {
    if (ladderDay.empty()) return std::nullopt;
    // Both lists together, each day once, oldest first: the start-up list may lack the chart's newest
    // days (read before the feed listed them) or be empty (its feed failed).
    std::set<std::string> days(chartDays.begin(), chartDays.end());
    for (std::string& line : SplitText(tradingDays, "\r\n")) days.insert(std::move(line));
    days.erase(std::string());
    const auto later = days.upper_bound(std::string(ladderDay));
    if (later != days.end()) {
        if (!days.count(std::string(ladderDay))) return std::nullopt;  // the days in between are not known
        return LadderAuctionDays{std::string(ladderDay), *later};
    }
    // No later day listed: only the latest trading date has no next day yet; of an earlier day the days
    // after it did not come.
    if (ladderDay < latestTradingDate) return std::nullopt;
    return LadderAuctionDays{std::string(ladderDay), {}};
}

std::string NoNextDayAuctionNote(std::string_view ladderDay) {
    return std::string(ladderDay) + " 为最新交易日，尚无次日竞价";
}

LadderAuctionFetch FetchLadderAuction(const std::vector<LadderAuctionStock>& ladder,
                                      const LadderAuctionDays& days) {
    const std::string selectedDay =
        HttpRequest(LadderAuctionUrl(days.selected, kLadderAuctionSelectedDayRows));
    if (days.next.empty()) return {};  // the newest day has no next day: nothing to set beside it
    std::string nextDay = HttpRequest(LadderAuctionUrl(days.next, kLadderAuctionNextDayRows));
    int nextDayRows = kLadderAuctionNextDayRows;
    JsonReader probe;
    if (!probe.ParseJsonText(nextDay)) {
        if (!days.nextIsToday) return {{}, true};
        nextDay = HttpRequest(LiveLadderAuctionUrl());
        nextDayRows = kLadderAuctionLiveRows;
        if (!probe.ParseJsonText(nextDay)) return {{}, true};
    }
    // No match in an answer that did not come is no day without matches.
    if (!AnswerHoldsArray(selectedDay, "list") || !AnswerHoldsArray(nextDay, "list")) return {{}, true};
    return {BuildLadderAuctionRows(ladder, selectedDay, nextDay, nextDayRows), false};
}

// ---- the load -----------------------------------------------------------------------------------------

namespace {

LoadGeneration& AuctionLoads() {
    static LoadGeneration loads;
    return loads;
}
std::atomic<int> pendingAuctions{0};

SuperList* PageList(const char* name) {
    SentimentPage* page = SentimentPage::Current();
    return page ? page->findChild<SuperList*>(QString::fromUtf8(name)) : nullptr;
}

void WriteAuctionRows(SuperList* list, const std::vector<LadderAuctionRow>& rows) {
    for (const LadderAuctionRow& r : rows) {
        WriteListRows(list, {r.row});
        list->SetCellSlotText(list->RowCount() - 1, 2, 0, r.changeElement, r.changeElementColour);
    }
}

// On the window thread: a new run, the list emptied (no word of an earlier run while this one runs).
LoadGeneration::Token BeginLadderAuction() {
    const LoadGeneration::Token load = AuctionLoads().Begin();
    if (SuperList* auction = PageList("超级列表框_情绪竞价")) {
        auction->DeleteAllRows();
        SetEmptyViewNote(auction, "");
    }
    return load;
}

// On the window thread: empty the list, take the ladder rows and their day, fetch on a worker.
void StartLadderAuction() {
    const LoadGeneration::Token load = BeginLadderAuction();
    SuperList* auction = PageList("超级列表框_情绪竞价");
    if (!auction) return;
    // Only the rows come so far are in the ladder list: the auction starts again behind its last row.
    if (AuctionWaitsForLadder()) return;
    const std::string ladderDay = LadderListDay();
    auto days = LadderAuctionDaysOf(tradingDaysText.Get(), moodDayList.Get(), LatestTradingDate(), ladderDay);
    if (!days) {
        // No ladder (nothing to set beside an auction), or a day the known days do not name or that has no
        // known next day though it is not the latest (the days after it did not come): no day to ask for.
        NoteLoadOutcome(auction, !ladderDay.empty(), ladderDay);
        return;
    }
    days->nextIsToday = !days->next.empty() && days->next == FormatDateTime(Now(), 1, 1);
    std::vector<LadderAuctionStock> ladder;
    if (SuperList* list = PageList("超级列表框_连板"))
        for (int r = 0; r < list->RowCount(); ++r) ladder.push_back({list->Text(r, 6), list->Text(r, 2)});
    ++pendingAuctions;
    const ThreadHandle started = StartThread([load, ladder = std::move(ladder), days = *days](int) {
        LadderAuctionFetch fetched = FetchLadderAuction(ladder, days);
        AuctionLoads().Post(
            QCoreApplication::instance(), load,
            [fetched = std::move(fetched), day = days.selected, noNextDay = days.next.empty()] {
                SuperList* list = PageList("超级列表框_情绪竞价");
                if (!list) return;
                WriteAuctionRows(list, fetched.rows);
                if (noNextDay)
                    SetEmptyViewNote(list, NoNextDayAuctionNote(day));
                else
                    NoteLoadOutcome(list, fetched.failed, day);
            });
        RunOnWindowThread([] { --pendingAuctions; });
    });
    if (!started) --pendingAuctions;
}

}  // namespace

void LoadLadderAuctionThread(int) {
    if (IsWindowThread())
        StartLadderAuction();
    else
        RunOnWindowThread(StartLadderAuction);
}

void ClearLadderAuction() {
    BeginLadderAuction();
}

int PendingLadderAuctions() {
    return pendingAuctions.load() + (AuctionAwaitsLadder() ? 1 : 0);
}
