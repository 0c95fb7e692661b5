#include "pennock/board_routines.h"

#include <atomic>

#include "common/reachability.h"
#include "common/threads.h"
#include "pennock/market_panel.h"
#include "pennock/newsflash.h"
#include "pennock/rankings.h"
#include "pennock/settings_menu.h"
#include "pennock/theme_views.h"

namespace {

constexpr const char* kFetchNames[kBoardFetchCount] = {
    "FetchRealRanking",     "FetchLimitUpThemes",    "FetchMarketCapacity",    "FetchHotStockList",
    "FetchBrokenLimitPool", "FetchMarketStatistics", "FetchMarketMoodHistory", "FetchSectorNewsflash",
};

BoardRoutines& Table() {
    static BoardRoutines table = DefaultBoardRoutines();
    return table;
}

// One flag per fetch: set while a run is on its way. Never destroyed, so a worker that outlives
// everything else can still clear its flag.
std::atomic<bool>* RunningFlags() {
    static auto* flags = new std::atomic<bool>[kBoardFetchCount]();
    return flags;
}

BoardStepHook& StepHook() {
    static BoardStepHook hook;
    return hook;
}

}  // namespace

const char* BoardFetchName(BoardFetch fetch) {
    const int i = static_cast<int>(fetch);
    return i >= 0 && i < kBoardFetchCount ? kFetchNames[i] : "";
}

BoardRoutines DefaultBoardRoutines() {
    BoardRoutines r;
    r.fetch[int(BoardFetch::RealRanking)] = FetchRealRanking;
    r.fetch[int(BoardFetch::LimitUpThemes)] = FetchLimitUpThemes;
    r.fetch[int(BoardFetch::HotStockList)] = FetchHotStockList;
    r.fetch[int(BoardFetch::MarketCapacity)] = FetchMarketCapacity;
    r.fetch[int(BoardFetch::MarketStatistics)] = FetchMarketStatistics;
    r.fetch[int(BoardFetch::MarketMoodHistory)] = FetchMarketMoodHistory;
    r.fetch[int(BoardFetch::BrokenLimitPool)] = FetchBrokenLimitPool;
    r.fetch[int(BoardFetch::SectorNewsflash)] = FetchSectorNewsflash;
    r.probe = CheckInternetReachable;
    r.buildSettingsMenu = BuildSettingsMenu;
    r.layoutThemeStockList = LayoutThemeStockList;
    r.layoutNewsflashList = LayoutNewsflashList;
    r.layoutRankingLists = LayoutRankingLists;
    r.showHotStockRanking = ShowHotStockRanking;
    r.showRealtimeDragonTiger = ShowRealtimeDragonTiger;
    r.layoutSummaryToolbar = LayoutSummaryToolbar;
    r.showMarketVolumePanel = ShowMarketVolumePanel;
    r.showSectorNewsflash = ShowSectorNewsflash;
    r.showThemeLimitUpStocks = ShowThemeLimitUpStocks;
    r.showThemeBrokenStocks = ShowThemeBrokenStocks;
    return r;
}

const BoardRoutines& CurrentBoardRoutines() {
    return Table();
}

void SetBoardRoutines(BoardRoutines routines) {
    Table() = std::move(routines);
}

bool StartBoardFetch(BoardFetch fetch) {
    const int i = static_cast<int>(fetch);
    if (i < 0 || i >= kBoardFetchCount) return false;
    std::function<void()> routine = Table().fetch[i];
    if (!routine) return false;
    std::atomic<bool>& running = RunningFlags()[i];
    if (running.exchange(true)) return false;
    TellBoardStep(kFetchNames[i]);
    const ThreadHandle started = StartThread([routine = std::move(routine), &running](int) {
        routine();
        running = false;
    });
    if (!started) running = false;
    return started != 0;
}

bool BoardFetchRunning(BoardFetch fetch) {
    const int i = static_cast<int>(fetch);
    return i >= 0 && i < kBoardFetchCount && RunningFlags()[i].load();
}

void SetBoardStepHook(BoardStepHook hook) {
    StepHook() = std::move(hook);
}

void TellBoardStep(const std::string& step) {
    if (StepHook()) StepHook()(step);
}
