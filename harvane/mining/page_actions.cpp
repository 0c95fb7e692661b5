#include "harvane/mining/page_actions.h"

#include "common/clock.h"
#include "common/data_file.h"
#include "common/datetime.h"
#include "common/kit/controls.h"
#include "common/kit/dialogs.h"
#include "common/kit/widgets.h"
#include "common/threads.h"
#include "harvane/boards/cache_days.h"
#include "harvane/boards/limit_up_cache.h"
#include "harvane/boards/theme_cache.h"
#include "harvane/mining/leader_charts.h"
#include "harvane/mining/leader_loads.h"
#include "harvane/mining/mining_page.h"
#include "harvane/mining/new_highs.h"
#include "harvane/mining/theme_detail.h"
#include "harvane/mining/theme_limit_up_cache.h"
#include "harvane/sentiment/ladder_view.h"
#include "harvane/state/globals.h"

namespace {

std::string NowText() {
    return FormatDateTime(Now(), 1, 0);
}

void EmptyThemeName(MiningPage& page) {
    page.ThemeNameLabel()->SetText({});
}

}  // namespace

std::vector<std::string> MiningCacheFilesOfTab(int tab) {
    switch (tab) {
        case kXuanGuBaoSource:
            return {kLimitUpCacheFile, kMarketLadderCacheFile};
        case kKaiPanLaSource:
            return {kThemeRankingCacheFile, kThemeInfoCacheFile, kThemeLimitUpCacheFile};
        case kNewHighsSource:
            return {kNewHighsCacheFile};
        default:
            return {};
    }
}

void ClearLeaderPage() {
    LeaderGridLoads().Begin();
    LeaderChartDrawings().Begin();
    ThemeDetailLoads().Begin();
    if (MiningPage* page = MiningPage::Current()) {
        page->ClearLeaderPage();
        EmptyThemeName(*page);  // no theme is shown: a pick of it draws its curves again
    }
}

void RefreshMiningPage() {
    StartThread(RefreshIndexAndLadderThread, 0);
    MiningPage* page = MiningPage::Current();
    if (!page) return;
    // The grid of now ends on the latest trading date, never on a day the mood chart's end was stepped
    // back to.
    page->DateButton()->SetCaption(LatestTradingDate());
    EmptyThemeName(*page);
    if (page->ThemeButtons()->Pressed() == selectedThemeButton.load()) page->ThemeButtons()->SetPressed(-1);
    page->EmptyGrid();
    if (!StartLeaderGridLoadThread(page->SourceTabs()->Current(), NowText())) LeaderGridLoads().Begin();
}

void PickMiningDate() {
    MiningPage* page = MiningPage::Current();
    if (!page) return;
    const std::string picked =
        ShowDateDialog("选择起始时间", "确定&&取消", page->DateButton()->Caption(), page->window());
    const std::size_t blank = picked.find(' ');
    const std::string day = blank == std::string::npos ? std::string() : picked.substr(0, blank);
    page->DateButton()->SetCaption(day);
    if (day.empty()) return;
    ClearLeaderPage();
    EmptyThemeName(*page);
    RunLeaderGridLoadOfTab(page->SourceTabs()->Current(), day);
}

void ClearLocalCaches() {
    if (!AskOkCancel("提示", "是否要清除本地缓存数据")) return;
    MiningPage* page = MiningPage::Current();
    if (!page) return;
    page->EmptyGrid();
    const int tab = page->SourceTabs()->Current();
    for (const std::string& name : MiningCacheFilesOfTab(tab)) {
        // Under the file's lock, so a loader writing at the same moment never leaves half a file.
        UpdateTextDataFile(DataFilePath(name), [](std::string& text) {
            text.clear();
            return true;
        });
    }
    if (!StartLeaderGridLoadThread(tab, NowText())) LeaderGridLoads().Begin();
}
