#include "harvane/mining/auctions.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <unordered_set>

#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/text.h"
#include "common/threads.h"
#include "harvane/boards/cache_days.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/mining/mining_page.h"
#include "harvane/mining/theme_auction.h"
#include "harvane/state/globals.h"

namespace {

constexpr int kLatestAuctionDay = 10;

// Generations of the two loads: a result is kept only while its load is the newest.
std::atomic<std::uint64_t> themeAuctionLoads{0};
std::atomic<std::uint64_t> plateAuctionLoads{0};

// `asks` false: the load has no worker to ask on, and its answer fails.
void LoadThemeAuctionAs(std::uint64_t load, const std::vector<std::string>& codes, bool asks = true) {
    if (themeAuctionLoads.load() == load) themeAuctionRows.Set({});
    if (selectedMoodDayIndex.load() > kLatestAuctionDay) selectedMoodDayIndex.store(kLatestAuctionDay);
    // The picked day, also when a grid load has shifted or dropped its column since.
    const std::string day = pickedTheme.Get().day;
    if (day.empty()) return;
    std::vector<std::string> records =
        asks ? ThemeAuctionRecords(HttpRequest(PlateAuctionUrl(false, day)), codes)
             : std::vector<std::string>();
    if (themeAuctionLoads.load() == load) themeAuctionRows.Set(std::move(records));
}

void LoadPlateAuctionAs(std::uint64_t load, bool showWhenOpen, bool asks = true) {
    const std::string day = pickedTheme.Get().day;
    const TextList days = themeDayList.Get();
    const PlateAuctionStep step = PlateAuctionStepFor(day, days, TradingDaysWithLaterDays(days),
                                                      DayInProgress(CurrentCacheDates(days)));
    PlateAuctionAnswer answer;
    switch (step.kind) {
        case PlateAuctionStep::Kind::kKeep:
            return;
        case PlateAuctionStep::Kind::kEmpty:
            break;
        case PlateAuctionStep::Kind::kRequest:
            if (asks) answer.text = DownloadText(step.url);  // an error page's body is no auction
            break;
    }
    answer.day = day;
    if (plateAuctionLoads.load() != load) return;
    plateAuctionText.Set(std::move(answer));
    // The auction list opened before the answer came shows it now.
    if (showWhenOpen)
        RunOnWindowThread(qApp, [load] {
            MiningPage* page = MiningPage::Current();
            if (!page || plateAuctionLoads.load() != load || page->CompareTabs()->Current() != 1) return;
            const auto* themeList =
                page->findChild<SuperList*>(QStringLiteral("超级列表框_Harvane_涨停列表"));
            if (themeList && themeList->RowCount() > 0) ShowThemeAuctionThread(0);
        });
}

}  // namespace

std::string PlateAuctionUrl(bool live, std::string_view day) {
    if (live) return KaiPanLaUrl(KaiPanLaHost::kLive, kPlateAuctionLiveQuery);
    return KaiPanLaUrl(KaiPanLaHost::kHistory,
                       std::string(kPlateAuctionHistoryQuery) + std::string(day) + "&");
}

std::vector<std::string> ThemeAuctionRecords(std::string_view answer, const std::vector<std::string>& codes) {
    std::vector<std::string> records;
    JsonReader reader;
    if (!reader.ParseJsonText(answer)) return records;
    const int rows = std::min(reader.GetCount("list"), kPlateAuctionHistoryRows);
    std::unordered_set<std::string> asked;
    for (const std::string& code : codes) {
        if (!asked.insert(code).second) continue;  // a code given twice is one stock
        for (int j = 0; j < rows; ++j) {
            const JsonPath row = JsonPath().Key("list").Index(size_t(j));
            if (reader.GetText(JsonPath(row).Index(0)) != code) continue;
            const auto element = [&](std::size_t k) { return reader.GetText(JsonPath(row).Index(k)); };
            records.push_back(element(0) + "*" + element(1) + "$" + element(6) + "|" + element(7) + "|" +
                              element(8));
            break;
        }
    }
    return records;
}

void LoadThemeAuction(const std::vector<std::string>& codes) {
    LoadThemeAuctionAs(++themeAuctionLoads, codes);
}

void StartThemeAuctionThread(const std::vector<std::string>& codes) {
    const std::uint64_t load = ++themeAuctionLoads;
    // Without a worker the load fails here, as when its answer fails.
    if (!StartThread([load, codes](int) { LoadThemeAuctionAs(load, codes); }))
        LoadThemeAuctionAs(load, codes, false);
}

PlateAuctionStep PlateAuctionStepFor(std::string_view day, const std::vector<std::string>& days,
                                     std::string_view tradingDays, std::string_view liveDay) {
    PlateAuctionStep step;
    step.kind = PlateAuctionStep::Kind::kEmpty;
    if (day.empty()) return step;
    // The next day: the grid's after it while the grid shows it, else the trading day after it.
    std::string next;
    const auto at = std::find(days.begin(), days.end(), day);
    if (at != days.end() && at + 1 != days.end()) {
        next = *(at + 1);
    } else {
        const int line = FindLineIndex(tradingDays, day);
        next = line > 1 ? RemoveBlanks(GetLineAt(tradingDays, line - 1)) : std::string();
    }
    if (next.empty()) {
        // The newest trading day has no next day's auction yet: the answer before stays, under its own day.
        if (RemoveBlanks(GetLineAt(tradingDays, 1)) == day) step.kind = PlateAuctionStep::Kind::kKeep;
        return step;
    }
    // The next day is still being traded: its auction is live.
    const bool live = IsTradingDateToday(next, liveDay);
    step.kind = PlateAuctionStep::Kind::kRequest;
    step.url = live ? PlateAuctionUrl(true, {}) : PlateAuctionUrl(false, next);
    return step;
}

void LoadPlateAuction() {
    LoadPlateAuctionAs(++plateAuctionLoads, false);
}

void LoadPlateAuctionThread(int) {
    LoadPlateAuction();
}

void StartPlateAuctionThread() {
    const std::uint64_t load = ++plateAuctionLoads;
    // Without a worker the load fails here, as when its answer fails.
    if (!StartThread([load](int) { LoadPlateAuctionAs(load, true); })) LoadPlateAuctionAs(load, true, false);
}
