#include "harvane/sentiment/ladder_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <array>
#include <atomic>
#include <optional>

#include "common/clock.h"
#include "common/datetime.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/threads.h"
#include "common/xuangubao_requests.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/boards/theme_cache.h"
#include "harvane/sentiment/curve_tips.h"
#include "harvane/sentiment/ladder_auction.h"
#include "harvane/sentiment/sentiment_page.h"
#include "harvane/state/globals.h"

namespace {

KitHandle ladderListObject;   // 超级列表框_连板
KitHandle failedListObject;   // 超级列表框_失败
KitHandle failedLabelObject;  // 标签_失败
KitHandle indexListObject;    // 超级列表框_指数

LoadGeneration& LadderLoads() {
    static LoadGeneration loads;
    return loads;
}
// The load begun last (the one that callers without a load of their own add to).
std::atomic<LoadGeneration::Token> lastLadderLoad{0};

// The ladder tab selected now, kept by the window thread for the workers.
std::atomic<int> selectedLadderTab{0};
// Set while a load selects a tab itself, so that the tab handler does not start another load.
bool selectingLadderTab = false;
// Whether the last ladder load's pool failed (its groups are empty because nothing came, not because
// the day has no ladder).
std::atomic<bool> ladderPoolFailed{false};
// The day of the ladder in 超级列表框_连板 (window thread): written by the load that asked that day's pool,
// in its generation, so it changes together with the rows; "" while no day's ladder is there.
std::string ladderListDay;
// Whether a load is still filling 超级列表框_连板 (window thread), and whether the auction waits for its last
// row: an auction asked meanwhile would set only the rows come so far beside the next day's auction.
bool ladderFilling = false;
bool auctionAwaitsLadder = false;

void ApplyRow(SuperList* list, const ListRowView& v) {
    const int row = list->AddRow(v.cells);
    list->SetRowHeight(row, v.height);
    for (size_t c = 0; c < v.colors.size(); ++c)
        if (v.colors[c]) list->SetTextColor(row, static_cast<int>(c), v.colors[c]);
}

void PostToList(const KitHandle& handle, LoadGeneration::Token load, std::function<void(SuperList*)> work) {
    const QPointer<QWidget> list = handle.Pointer();
    if (!list) return;
    LadderLoads().Post(list, load, [&handle, work = std::move(work)] {
        if (auto* l = handle.As<SuperList>()) work(l);
    });
}

// The ladder lists are drawn dark, like the mood chart above them: their cell colours are light.
SuperList* MakeList(QWidget* parent, const char* name,
                    const std::vector<std::pair<const char*, int>>& columns) {
    auto* list = Named(new SuperList(parent), name);
    UseDarkBase(list);
    for (const auto& [title, width] : columns) list->InsertColumn(title, width);
    return list;
}

std::string SelectedDayOrLast(const TextList& days) {
    std::string day = selectedMoodDay.Get();
    return day.empty() ? days.back() : day;
}

// Whether the ladder of `day` asks the live forms (pool, ranking, failed promotions): the chart's last day
// on the trading date that is the clock's own date; any other day asks the dated forms.
bool LadderDayIsLive(const std::string& day, const TextList& days) {
    return !days.empty() &&
           LadderPoolIsLive(day, days.back(), currentTradingDate.Get(), FormatDateTime(Now(), 1, 1));
}

// After a load: a list without rows says why (its request failed, or the day has none).
void NoteListOutcome(const KitHandle& handle, LoadGeneration::Token load, bool failed, std::string day) {
    PostToList(handle, load,
               [failed, day = std::move(day)](SuperList* l) { NoteLoadOutcome(l, failed, day); });
}

// Sets the four badges of the ladder tabs and, when `tab` >= 0, selects that tab (no tab handler load).
void PostLadderBadges(LoadGeneration::Token load, const std::array<LadderBadge, 4>& badges, int tab) {
    const QPointer<QWidget> tabs = ladderTabObject.Pointer();
    if (!tabs) return;
    LadderLoads().Post(tabs, load, [badges, tab] {
        SentimentPage* page = SentimentPage::Current();
        auto* t = ladderTabObject.As<KitTabs>();
        // Under the board types' captions the tabs carry the mood chart's counts, not the ladder's.
        const bool onLadderTabs = !(page && page->LadderTabs() == t && !page->LadderTabsShowLadder());
        for (int k = 0; k < 4 && onLadderTabs; ++k) {
            const MoodBadge b{badges[k].text, badges[k].textColor, badges[k].markColor};
            if (page && page->LadderTabs() == t) {
                page->SetLadderBadge(k, b);
            } else if (t) {
                t->SetElementColor(k, b.boxColor);
                t->SetElementText(4 + k, b.text, b.textColor);
            }
        }
        if (t && tab >= 0) {
            selectingLadderTab = true;
            t->SetCurrent(tab);
            selectingLadderTab = false;
        }
    });
}

void PostLadderListDay(LoadGeneration::Token load, std::string day) {
    if (const QPointer<QWidget> list = ladderListObject.Pointer())
        LadderLoads().Post(list, load, [day = std::move(day)] { ladderListDay = day; });
}

// The load has handed its last ladder row over: an auction asked while it filled the list starts now.
void PostLadderFilled(LoadGeneration::Token load) {
    PostToList(ladderListObject, load, [](SuperList*) {
        ladderFilling = false;
        if (!auctionAwaitsLadder) return;
        auctionAwaitsLadder = false;
        LoadLadderAuctionThread(0);
    });
}

// A load has no counts until its pool has come (and none when it did not, or had no day to ask for): no
// badge of an earlier load stays over the tabs.
void ClearLadderBadges(LoadGeneration::Token load) {
    PostLadderBadges(load, LadderBadges(LadderGroups{}), -1);
}

}  // namespace

void AddLadderLists(SentimentPage* page) {
    QWidget* area = page->LadderArea();
    auto* index = MakeList(area, "超级列表框_指数", {{"道琼斯", 150}, {"纳斯达克", 150}, {"标普500", 150}});
    index->SetRowHeight(40);
    index->AddRow({"", "", ""});
    index->setFixedHeight(76);
    page->LadderAreaLayout()->addWidget(index);

    auto* row = new QHBoxLayout;
    auto* ladder =
        MakeList(area, "超级列表框_连板",
                 {{"股票", 90}, {"连板", 40}, {"题材", 110}, {"涨停时间", 70}, {"", 0}, {"", 0}, {"", 0}});
    for (int c : {4, 5, 6}) ladder->setColumnHidden(c, true);
    row->addWidget(ladder, 3);
    // The failed promotions (tab 0) or the ladder's next-day auction (tab 1) beside the ladder.
    auto* views = Named(new KitTabs(area), "选择夹EX6");
    auto* failedPage = new QWidget(views);
    auto* right = new QVBoxLayout(failedPage);
    right->setContentsMargins(0, 0, 0, 0);
    auto* label = Named(new KitLabel("", failedPage), "标签_失败");
    right->addWidget(label);
    auto* failed = MakeList(failedPage, "超级列表框_失败",
                            {{"序号", 40}, {"股票", 90}, {"题材", 90}, {"涨幅", 60}, {"", 0}});
    failed->setColumnHidden(4, true);
    right->addWidget(failed, 1);
    views->AddTab("晋级失败", failedPage);
    auto* auction = MakeList(views, "超级列表框_情绪竞价",
                             {{"股票名称", 90},
                              {"换手Z", 70},
                              {"开幅%", 70},
                              {"竞价金额", 80},
                              {"流通市值", 70},
                              {"股票代码", 70}});
    views->AddTab("次日竞价", auction);
    row->addWidget(views, 2);
    page->LadderAreaLayout()->addLayout(row, 1);
    // 按钮_导出 below the ladder list; the shell connects it to the TongDaXin block export.
    auto* exportButton = Named(new KitButton("导出", page->LadderArea()), "按钮_导出");
    exportButton->setToolTip(QStringLiteral("把连板股票导出为通达信自定义板块文件"));
    auto* exportRow = new QHBoxLayout;
    exportRow->addStretch(1);
    exportRow->addWidget(exportButton);
    page->LadderAreaLayout()->addLayout(exportRow);

    ladderListObject.Bind(ladder);
    failedListObject.Bind(failed);
    failedLabelObject.Bind(label);
    indexListObject.Bind(index);

    KitTabs* tabs = page->LadderTabs();
    selectedLadderTab = tabs->Current();
    QObject::connect(page, &SentimentPage::LadderReloadRequested, ladder, [] {
        LeaveLadderAuction();
        BeginLadderLoad();
        StartThread(LoadLimitUpLadderThread, 0);
    });
    QObject::connect(tabs, &KitTabs::TabChanged, ladder, [](int tab) { OnBoardTabChanged(tab); });
    // A point chosen on the mood chart picks its day; hovering shows the day's figures.
    QObject::connect(page->MoodChart(), &CurveChart::PointClicked, ladder,
                     [](int, int point) { PickSentimentDay(point); });
    QObject::connect(page->MoodChart(), &CurveChart::PointHovered, ladder,
                     [](int, int point, bool entered) { ShowMoodChartTip(point, entered); });
    QObject::connect(page->MoodTabs(), &KitTabs::TabChanged, ladder, [](int tab) {
        if (tab != 1) return;
        ClearBoardList();
        LeaveLadderAuction();
    });
}

LoadGeneration::Token BeginLadderLoad() {
    const LoadGeneration::Token load = LadderLoads().Begin();
    lastLadderLoad = load;
    if (IsWindowThread()) ladderFilling = true;
    // Emptied lists say nothing until the load has come, and the caption names no earlier day.
    PostToList(ladderListObject, load, [](SuperList* l) {
        ladderFilling = true;
        l->DeleteAllRows();
        SetEmptyViewNote(l, "");
    });
    PostToList(failedListObject, load, [](SuperList* l) {
        l->DeleteAllRows();
        SetEmptyViewNote(l, "");
    });
    if (failedLabelObject.IsBound())
        LadderLoads().Post(failedLabelObject.Pointer(), load, [] {
            if (auto* label = failedLabelObject.As<KitLabel>()) label->SetText("");
        });
    return load;
}

void ClearBoardList() {
    const LoadGeneration::Token load = LadderLoads().Begin();
    lastLadderLoad = load;
    PostToList(ladderListObject, load, [](SuperList* l) {
        ladderFilling = false;
        l->DeleteAllRows();
        SetEmptyViewNote(l, "");
    });
    PostLadderListDay(load, {});
}

std::string LadderListDay() {
    return ladderListDay;
}

bool AuctionWaitsForLadder() {
    if (ladderFilling) auctionAwaitsLadder = true;
    return ladderFilling;
}

bool AuctionAwaitsLadder() {
    return auctionAwaitsLadder;
}

void FillLadderRow(const LadderRow& row) {
    if (auto* list = ladderListObject.As<SuperList>()) ApplyRow(list, LadderRowView(row));
}

void FillFailedPromotionRow(const FailedPromotion& row) {
    if (auto* list = failedListObject.As<SuperList>())
        ApplyRow(list, FailedPromotionRowView(row, list->RowCount()));
}

void LoadStockConceptPlates(const std::vector<std::string>& group, int /*boardHeight*/,
                            LoadGeneration::Token load) {
    if (!LadderLoads().IsCurrent(load)) return;
    if (group.empty()) {
        // No stock of this height: none that day, or none because the day's pool did not come.
        NoteListOutcome(ladderListObject, load, ladderPoolFailed.load(), selectedMoodDay.Get());
        return;
    }
    // The day's leading themes, asked once for the whole group.
    const std::string day = selectedMoodDay.Get();
    const auto leading =
        ParseLeadingThemes(HttpRequest(ThemeRankingUrl(LadderDayIsLive(day, moodDayList.Get()), day)));
    for (const std::string& record : group) {
        if (!LadderLoads().IsCurrent(load)) return;  // a newer load took over
        const LadderRecordParts parts = SplitLadderRecord(record);
        std::string answer;
        if (IsPlainCode(parts.code))
            answer = HttpRequest(KaiPanLaFormUrl(), 1, StockPlatesBody(parts.code), nullptr, nullptr,
                                 KaiPanLaFormHeaderLine());
        LadderRow row = MakeLadderRow(record, ConceptPlatesText(ParseStockPlates(answer), leading));
        PostToList(ladderListObject, load, [row = std::move(row)](SuperList*) { FillLadderRow(row); });
    }
}

void LoadStockConceptPlates(const std::vector<std::string>& group, int boardHeight) {
    LoadStockConceptPlates(group, boardHeight, lastLadderLoad.load());
}

void LoadFailedPromotions(const std::string& url, LoadGeneration::Token load) {
    if (!LadderLoads().IsCurrent(load)) return;
    const std::string day = selectedMoodDay.Get();
    const auto rows = ParseFailedPromotions(DownloadText(url), KaiPanLaRowsAsked(url, kFailedPromotionRows));
    if (!rows) {
        // No caption of an earlier day over a list that did not come: the list says it failed.
        if (failedLabelObject.IsBound())
            LadderLoads().Post(failedLabelObject.Pointer(), load, [] {
                if (auto* label = failedLabelObject.As<KitLabel>()) label->SetText("");
            });
        NoteListOutcome(failedListObject, load, true, day);
        return;
    }
    const auto caption =
        FailedPromotionCaption(day, selectedLadderTab.load(), static_cast<int>(rows->size()));
    if (caption && failedLabelObject.IsBound())
        LadderLoads().Post(failedLabelObject.Pointer(), load, [text = *caption] {
            if (auto* label = failedLabelObject.As<KitLabel>()) label->SetText(text);
        });
    for (const FailedPromotion& row : *rows)
        PostToList(failedListObject, load, [row](SuperList*) { FillFailedPromotionRow(row); });
    NoteListOutcome(failedListObject, load, false, day);
}

void LoadFailedPromotions(const std::string& url) {
    LoadFailedPromotions(url, lastLadderLoad.load());
}

namespace {

// The failed promotions of a tab's height for the selected day: live for the chart's last day on its own
// date.
std::string FailedPromotionUrlForTab(int tab, const TextList& days) {
    const std::string day = SelectedDayOrLast(days);
    return LimitPerformanceUrl(tab + 2, LadderDayIsLive(day, days), day);
}

}  // namespace

void LoadLimitUpLadder() {
    const LoadGeneration::Token load = BeginLadderLoad();
    ladderGroups.Set(TextRecord<4>{});
    // The counts of the pool asked before (another day) go while this one is asked.
    ClearLadderBadges(load);
    const TextList days = moodDayList.Get();
    // The ladder's own day goes with its emptied lists: the rows that follow are of this day.
    PostLadderListDay(load, days.empty() ? std::string() : SelectedDayOrLast(days));
    if (days.empty()) {
        // No mood days (the feed has not answered): no day to ask for, and both lists say so.
        ladderPoolFailed = true;
        NoteListOutcome(ladderListObject, load, true, {});
        NoteListOutcome(failedListObject, load, true, {});
        PostLadderFilled(load);
        return;
    }
    const std::string day = SelectedDayOrLast(days);
    const bool live = LadderDayIsLive(day, days);

    const std::string answer = DownloadText(LadderPoolUrl(live, day));
    // A pool of another shape (no list of stocks) did not come: it is no day without a ladder.
    const bool poolCame = AnswerHoldsArray(answer, "data");
    if (LadderLoads().IsCurrent(load)) ladderPoolFailed = !poolCame;
    if (!poolCame) NoteListOutcome(ladderListObject, load, true, day);
    if (poolCame && LadderLoads().IsCurrent(load)) {
        const LadderGroups groups = GroupLadderStocks(ParseXuanGuBaoPool(answer));
        ladderGroups.Set(TextRecord<4>{groups[0], groups[1], groups[2], groups[3]});
        const int tab = LadderTabToLoad(groups);
        if (tab >= 0) selectedLadderTab = tab;
        PostLadderBadges(load, LadderBadges(groups), tab);
        if (tab >= 0)
            LoadStockConceptPlates(groups[tab], tab + 2, load);
        else
            NoteListOutcome(ladderListObject, load, false, day);
    }
    PostLadderFilled(load);
    LoadFailedPromotions(FailedPromotionUrlForTab(selectedLadderTab.load(), days), load);
}

void LoadLimitUpLadderThread(int) {
    LoadLimitUpLadder();
}

void LoadLadderGroupThread(int tab) {
    if (tab < 0 || tab > 3) return;
    const LoadGeneration::Token load = BeginLadderLoad();
    const TextList group = ladderGroups.Get()[static_cast<size_t>(tab)];
    std::vector<std::string> records;
    for (const std::string& r : group)
        if (!r.empty()) records.push_back(r);
    LoadStockConceptPlates(records, tab + 2, load);
    PostLadderFilled(load);
    const TextList days = moodDayList.Get();
    if (!days.empty()) LoadFailedPromotions(FailedPromotionUrlForTab(tab, days), load);
}

void OnBoardTabChanged(int tab) {
    selectedLadderTab = tab;
    if (selectingLadderTab || tab < 0 || tab > 3) return;
    SentimentPage* page = SentimentPage::Current();
    if (!page || page->MoodTabs()->Current() != 0) return;  // the other modes' tabs list other boards
    const LoadGeneration::Token load = BeginLadderLoad();
    auto* views = page->findChild<KitTabs*>(QStringLiteral("选择夹EX6"));
    const bool auctionShown = views && views->Current() == 1;
    // The auction reads the group's rows once the last has been handed over. A newer ladder load (another
    // day, tab or mode) has its own auction, or none.
    if (auctionShown) auctionAwaitsLadder = true;
    StartThread([tab, load, auctionShown](int) {
        const TextList group = ladderGroups.Get()[static_cast<size_t>(tab)];
        std::vector<std::string> records;
        for (const std::string& r : group)
            if (!r.empty()) records.push_back(r);
        LoadStockConceptPlates(records, tab + 2, load);
        PostLadderFilled(load);
        if (auctionShown) return;
        const TextList days = moodDayList.Get();
        if (days.empty()) return;  // no chart days: no day to ask for
        const std::string day = SelectedDayOrLast(days);
        LoadFailedPromotions(BoardTabFailedPromotionUrl(tab, LadderDayIsLive(day, days), day), load);
    });
}

void LeaveLadderAuction() {
    auctionAwaitsLadder = false;
    if (SentimentPage* page = SentimentPage::Current())
        if (auto* views = page->findChild<KitTabs*>(QStringLiteral("选择夹EX6"))) views->SetCurrent(0);
    ClearLadderAuction();
}

void PickSentimentDay(int point) {
    SentimentPage* page = SentimentPage::Current();
    if (!page || point < 0 || page->MoodTabs()->Current() != 0) return;
    const TextList days = moodDayList.Get();
    if (point >= int(days.size())) return;
    const std::string day = days[static_cast<size_t>(point)];
    CountMoodDayPick();
    selectedMoodDay.Set(day);
    if (auto* label = statusLabelObjects[0].As<KitLabel>()) label->SetText(day);
    LeaveLadderAuction();
    BeginLadderLoad();
    StartThread(LoadLimitUpLadderThread, 0);
}

void RefreshIndexAndLadder() {
    BeginLadderLoad();
    StartThread(LoadLimitUpLadderThread, 0);
    RefreshIndexStrip();
}

void RefreshIndexStrip() {
    // Refreshes (start-up, the mining page's 刷新列表) ask the same quotes: the one asked last is shown,
    // and an earlier one answering after it is dropped.
    static LoadGeneration indexLoads;
    const LoadGeneration::Token load = indexLoads.Begin();
    const auto cells = IndexStripCells(DownloadText(GlobalIndexUrl()));
    if (const QPointer<QWidget> list = indexListObject.Pointer())
        indexLoads.Post(list, load, [cells] {
            auto* l = indexListObject.As<SuperList>();
            if (!l) return;
            if (l->RowCount() == 0) l->AddRow({"", "", ""});
            // A failed answer leaves no earlier quote standing as if it were now: the strip says so.
            for (int i = 0; i < 3; ++i) {
                l->SetText(0, i, cells ? (*cells)[i].text : std::string());
                if (cells) l->SetTextColor(0, i, (*cells)[i].color);
            }
            SetEmptyViewNote(l, cells ? std::string() : FailedLoadNote(), false);
        });
}

void RefreshIndexAndLadderThread(int) {
    RefreshIndexAndLadder();
}

void RefreshIndexStripThread(int) {
    RefreshIndexStrip();
}
