#include "harvane/mining/theme_detail.h"

#include <QCoreApplication>
#include <algorithm>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/datetime.h"
#include "common/json_reader.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/text.h"
#include "common/threads.h"
#include "harvane/boards/cache_days.h"
#include "harvane/boards/daily_review_page.h"
#include "harvane/boards/theme_limit_up_rows.h"
#include "harvane/mining/auctions.h"
#include "harvane/mining/boom_reason.h"
#include "harvane/mining/leader_charts.h"
#include "harvane/mining/leader_grid.h"
#include "harvane/mining/mining_page.h"
#include "harvane/mining/theme_day_view.h"
#include "harvane/state/globals.h"

namespace {

// The rows of 超级列表框_大面 from the cache: the theme text on one line per item.
std::vector<ListRow> CachedPullbackRows(const JsonReader& cache, std::string_view day,
                                        std::string_view theme) {
    std::vector<ListRow> rows;
    int number = 0;
    for (ThemePullbackRecord r : ReadThemePullbackRecords(cache, day, theme)) {
        r.gptc = ReplaceTextChain(r.gptc, "、", "\r\n");
        rows.push_back(ThemePullbackRow(++number, r));
    }
    return rows;
}

std::string DayOfIndex(const TextList& days, int dayIndex) {
    return dayIndex >= 1 && dayIndex <= int(days.size()) ? days[size_t(dayIndex - 1)] : std::string();
}

}  // namespace

// ---- the count strip and the pullback badge -------------------------------------------------------------

std::array<CountBadge, 6> LadderGroupBadges(const ThemeLadderGroups& groups) {
    std::array<CountBadge, 6> badges;
    for (int t = 0; t < 6; ++t) {
        const std::size_t members = groups[size_t(kBoardTabMember[t])].size();
        if (members > 0) badges[size_t(t)] = {std::to_string(members), kBadgeTextColor, kBadgeBoxColor};
    }
    return badges;
}

void ShowLadderGroupBadges(const ThemeLadderGroups& groups) {
    MiningPage* page = MiningPage::Current();
    if (!page) return;
    KitTabs* strip = page->BoardTabs();
    boardCountTabObject.Bind(strip);
    const std::array<CountBadge, 6> badges = LadderGroupBadges(groups);
    for (int t = 0; t < 6; ++t) {
        const int text = kCountStripTextElement + t;
        strip->DefineElement(t, KitTabs::ElementKind::ColorBlock, QRect(kCountStripBoxLeft[t], 5, 20, 15));
        strip->DefineElement(text, KitTabs::ElementKind::Text, QRect(kCountStripTextLeft[t], 7, 20, 15));
        strip->SetElementText(text, {});
        strip->SetElementColor(t, 0);
        const CountBadge& b = badges[size_t(t)];
        if (b.text.empty()) continue;
        strip->SetElementText(text, b.text, b.textColor);
        strip->SetElementColor(t, b.boxColor);
    }
}

void ShowPullbackCountBadge(int rows) {
    MiningPage* page = MiningPage::Current();
    if (!page) return;
    KitTabs* tabs = page->CompareTabs();
    tabs->DefineElement(kPullbackBadgeBox, KitTabs::ElementKind::ColorBlock, QRect(70, 5, 20, 15));
    tabs->DefineElement(kPullbackBadgeText, KitTabs::ElementKind::Text, QRect(74, 7, 20, 15));
    if (rows > 0) {
        tabs->SetElementColor(kPullbackBadgeBox, kBadgeBoxColor);
        tabs->SetElementText(kPullbackBadgeText, std::to_string(rows), kBadgeTextColor);
    } else {
        tabs->SetElementColor(kPullbackBadgeBox, 0);
        tabs->SetElementText(kPullbackBadgeText, {});
    }
}

// ---- the detail ----------------------------------------------------------------------------------------

std::string ThemeStockCaption(std::string_view theme, std::string_view header, std::string_view what,
                              int count) {
    return std::string(theme) + "板块 " + std::string(header) + "  " + std::string(what) + ":" +
           std::to_string(count) + "只";
}

std::string FailedThemeStockCaption(std::string_view theme, std::string_view header) {
    return std::string(theme) + "板块 " + std::string(header) + "  " + FailedLoadNote();
}

LoadGeneration& ThemeDetailLoads() {
    static LoadGeneration loads;
    return loads;
}

void PostThemeDetailWork(LoadGeneration::Token token, std::function<void()> work) {
    if (IsWindowThread()) {
        if (ThemeDetailLoads().IsCurrent(token)) work();
    } else {
        ThemeDetailLoads().Post(qApp, token, std::move(work));
    }
}

ThemeDetail BuildKaiPanLaThemeDetail(int dayIndex, const std::string& theme) {
    return BuildKaiPanLaThemeDetail(dayIndex, DayOfIndex(themeDayList.Get(), dayIndex),
                                    pickedTheme.Get().code, theme);
}

ThemeDetail BuildKaiPanLaThemeDetail(int dayIndex, const std::string& day, const std::string& plate,
                                     const std::string& rawTheme) {
    ThemeDetail d;
    d.theme = ThemeCacheKey(rawTheme);
    d.dayIndex = dayIndex;
    d.day = day;
    const std::string header = DayMonthText(day);
    const bool fromGrid = themeOpenedOutsideGrid.load() == 0;
    const int row = selectedThemeRowIndex.load();
    // A cached day still being traded is built again: what the cache holds of it is not final.
    const bool inProgress = !day.empty() && IsCacheDayInProgress(day, CurrentCacheDates(themeDayList.Get()));

    JsonReader cache;
    LoadJsonDataFile(DataFilePath(kThemeLimitUpCacheFile), cache);
    const bool cached = !day.empty() && IsThemeDayCached(cache, day, d.theme);
    d.reason = LoadStockBoomReason(day, header).value_or(FailedLoadNote());  // said, not blank
    if (cached && !inProgress) {
        d.groups = ThemeLadderGroupsOf(ReadThemeLimitUpRecords(cache, day, d.theme));
        d.pullbackRows = CachedPullbackRows(cache, day, d.theme);
    } else {
        // The picked date and plate are built, whatever the grid shows meanwhile (a reload empties and
        // refills themeDayList): only a newer pick replaces this one, and its token drops what is shown.
        std::string key = d.theme;
        ThemeLimitUpDayResult built = BuildThemeLimitUpDay(day, key, kThemeDayGroupsMode, cache, plate);
        ThemePullbackResult pullbacks = LoadThemePullbacks(day, key, cache, plate);
        d.groups = std::move(built.groups);
        d.failed = built.failed;
        if (pullbacks.forShownDay) {
            d.pullbackRows = std::move(pullbacks.rows);
            d.pullbacksFailed = pullbacks.failed;
        }
        // Only a day whose two lists both came is stored: a day stored without its pullbacks would
        // show none for good.
        if (!built.failed && !pullbacks.failed) StoreThemeDayChanges({built.change, pullbacks.change});
    }
    d.header = header;
    if (d.failed) {
        d.caption = FailedThemeStockCaption(d.theme, header);
        return d;  // the cell keeps what it shows
    }
    const int count = int(d.groups[5].size());
    d.caption = ThemeStockCaption(d.theme, header, "股票涨停数量", count);
    if (fromGrid) {
        d.cell = std::make_pair(row, dayIndex);
        d.cellText = d.theme + "[" + std::to_string(count) + "]";
    }
    return d;
}

void BeginThemeDetail(const std::string& theme, void (*startCurves)(const std::string&)) {
    MiningPage* page = MiningPage::Current();
    if (!page) return;
    // The same theme keeps its history, unless days of it failed: those are asked again.
    if (page->ThemeNameLabel()->Text() != theme || page->HistoryLacksDays()) {
        if (startCurves) startCurves(theme);
        page->ThemeNameLabel()->SetText(theme);
    }
    // Nothing of the day shown before (caption, counts, pullbacks, reason, stocks) stands under the new
    // pick while its day loads.
    page->ClearThemeDetail();
}

void ShowThemeDetail(const ThemeDetail& d, int sourceTab) {
    MiningPage* page = MiningPage::Current();
    themeStockGroups.Set(d.groups);
    FillThemeLimitUpList(d.groups[5], sourceTab);
    if (auto* list = themeLimitUpListObject.As<SuperList>()) NoteLoadOutcome(list, d.failed, d.header);
    if (!page) return;
    ShowLadderGroupBadges(d.groups);
    if (auto* caption = page->findChild<KitLabel*>(QStringLiteral("标签_股票涨停"))) {
        // Where the row is short the theme's name is cut; the day and the count always show.
        const std::size_t name = d.caption.compare(0, d.theme.size(), d.theme) == 0 ? d.theme.size() : 0;
        caption->SetTextKeepingEnd(d.caption.substr(0, name), d.caption.substr(name));
    }
    // The theme's cell of the detail's day takes the count where the grid shows that day now: a grid
    // loaded meanwhile may have moved the day to another column and the theme to another row, or dropped
    // them (still loading, the grid has no cells).
    if (d.cell) {
        KitTable* grid = page->Grid();
        const TextList days = themeDayList.Get();
        const auto at = std::find(days.begin(), days.end(), d.day);
        const int column = at == days.end() ? 0 : int(at - days.begin()) + 1;
        int row = 0;
        for (int r = 1; column >= 1 && r < grid->RowCount() && !row; ++r)
            if (ThemeNameOfCell(grid->Text(r, column)) == d.theme) row = r;
        if (!row && column == d.cell->second) row = d.cell->first;  // the cell picked, where it stood
        if (row >= 1 && row < grid->RowCount() && column >= 1 && column < grid->ColumnCount())
            grid->SetText(row, column, d.cellText);
    }
    if (d.showsPullbacks) {
        int pullbacks = 0;
        if (d.pullbackRows) {
            pullbacks = int(d.pullbackRows->size());
            ShowThemePullbackRows(page, *d.pullbackRows, d.pullbacksFailed, d.header);
        } else if (auto* list = page->findChild<SuperList*>(QString::fromUtf8(kPullbackListName))) {
            pullbacks = list->RowCount();
        }
        ShowPullbackCountBadge(pullbacks);
    }
    ShowBoomReason(page, d.reason);
}

namespace {

// The detail of pick `token` for the picked date `day`, built on this thread and shown on the window
// thread; the pick's first steps were taken by the caller.
void BuildAndShowKaiPanLaTheme(LoadGeneration::Token token, int dayIndex, const std::string& day,
                               const std::string& plate, const std::string& theme) {
    ThemeDetail detail = BuildKaiPanLaThemeDetail(dayIndex, day, plate, theme);
    PostThemeDetailWork(token, [detail = std::move(detail)] {
        ShowThemeDetail(detail, kThemeTabKaiPanLa);
        // The day's own auction, for the stocks just shown.
        std::vector<std::string> codes;
        for (const std::string& text : detail.groups[5])
            codes.push_back(ParseThemeStockRecord(text, kThemeTabKaiPanLa).code);
        StartThemeAuctionThread(codes);
        if (MiningPage* page = MiningPage::Current()) emit page->ThemeDetailShown();
    });
}

void BeginKaiPanLaThemeDetail(LoadGeneration::Token token, const std::string& theme) {
    PostThemeDetailWork(token,
                        [key = ThemeCacheKey(theme)] { BeginThemeDetail(key, StartThemeHistoryCurves); });
}

}  // namespace

void LoadKaiPanLaTheme(int dayIndex, const std::string& theme) {
    LoadKaiPanLaTheme(dayIndex, theme, ThemeDetailLoads().Begin());
}

void LoadKaiPanLaTheme(int dayIndex, const std::string& theme, LoadGeneration::Token token) {
    const std::string day = DayOfIndex(themeDayList.Get(), dayIndex);
    BeginKaiPanLaThemeDetail(token, theme);
    BuildAndShowKaiPanLaTheme(token, dayIndex, day, pickedTheme.Get().code, theme);
}

void LoadKaiPanLaThemeThread(int dayIndex, const std::string& theme, const std::string&, const std::string&,
                             const std::string&) {
    LoadKaiPanLaTheme(dayIndex, theme);
}

namespace {

// The detail of a theme day none of whose answers could be had: its stocks, pullbacks and reason failed.
ThemeDetail FailedKaiPanLaThemeDetail(int dayIndex, const std::string& day, const std::string& theme) {
    ThemeDetail d;
    d.theme = ThemeCacheKey(theme);
    d.dayIndex = dayIndex;
    d.day = day;
    d.header = DayMonthText(day);
    d.failed = true;
    d.caption = FailedThemeStockCaption(d.theme, d.header);
    d.reason = FailedLoadNote();
    if (!day.empty() && day == pickedTheme.Get().day) {
        d.pullbackRows.emplace();
        d.pullbacksFailed = true;
    }
    return d;
}

}  // namespace

void StartKaiPanLaThemeThread(int dayIndex, const std::string& theme) {
    StartKaiPanLaThemeThread(dayIndex, DayOfIndex(themeDayList.Get(), dayIndex), theme);
}

void StartKaiPanLaThemeThread(int dayIndex, const std::string& day, const std::string& theme) {
    const LoadGeneration::Token token = ThemeDetailLoads().Begin();
    BeginKaiPanLaThemeDetail(token, theme);
    // The pick's date and plate as picked: a later pick or grid load never changes what this one builds.
    if (StartThreadWithArgBlock(
            [token, day, plate = pickedTheme.Get().code](
                int column, const std::string& text, const std::string&, const std::string&,
                const std::string&) { BuildAndShowKaiPanLaTheme(token, column, day, plate, text); },
            dayIndex, theme))
        return;
    // No worker to build the day: the pick says its day failed, as when its answers fail.
    ThemeDetailLoads().Post(qApp, token, [detail = FailedKaiPanLaThemeDetail(dayIndex, day, theme)] {
        ShowThemeDetail(detail, kThemeTabKaiPanLa);
        StartThemeAuctionThread({});  // the day's own auction, of no stocks
        if (MiningPage* page = MiningPage::Current()) emit page->ThemeDetailShown();
    });
}
