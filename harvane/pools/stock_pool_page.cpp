#include "harvane/pools/stock_pool_page.h"

#include <QBoxLayout>
#include <QPointer>
#include <QSignalBlocker>
#include <memory>

#include "common/clock.h"
#include "common/datetime.h"
#include "common/http_request.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/xuangubao_requests.h"
#include "harvane/boards/daily_review_page.h"  // WriteListRows
#include "harvane/pools/stock_pools.h"
#include "harvane/sentiment/mood_feed.h"

namespace {

struct Column {
    const char* title;
    int width;
};

SuperList* MakeList(QWidget* parent, const char* name, std::initializer_list<Column> columns) {
    auto* list = Named(new SuperList(parent), name);
    for (const Column& c : columns) list->InsertColumn(c.title, c.width);
    list->SetRowHeight(kPoolRowHeight);
    return list;
}

}  // namespace

StockPoolPage::StockPoolPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StockPoolPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(6);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    modeTabs_ = Named(new KitTabs(this), "选择夹_股票池模式");
    for (const char* caption : {"一进二模式", "接力模式", "卡位模式", "龙头模式", "补涨龙", "弱转强涨停"})
        modeTabs_->AddTab(caption);
    modeTabs_->setDocumentMode(true);
    modeTabs_->setUsesScrollButtons(false);
    modeTabs_->setFixedSize(modeTabs_->tabBar()->sizeHint().width() + 4,
                            modeTabs_->tabBar()->sizeHint().height() + 2);
    top->addWidget(modeTabs_);
    refresh_ = Named(new KitButton("刷新", this), "按钮_刷新股票池");
    top->addWidget(refresh_);
    top->addStretch(1);
    hint_ = Named(new KitLabel({}, this), "标签_交易提示");
    top->addWidget(hint_);
    column->addLayout(top);

    poolList_ = MakeList(this, "超级列表框_竞价股票池",
                         {{"股票日期", 90},
                          {"模式", 80},
                          {"股票名称", 80},
                          {"开幅", 60},
                          {"开盘涨幅", 70},
                          {"封单", 70},
                          {"流通Z", 70},
                          {"板块", 220},
                          {"代码", 60},
                          {"涨停原因", 150},
                          {"一字方向", 70},
                          {"上涨理由", 150}});
    column->addWidget(poolList_, 3);
    historyList_ = MakeList(this, "超级列表框_历史股票池",
                            {{"股票日期", 140},
                             {"股票名称", 80},
                             {"开盘价格", 70},
                             {"开盘涨幅", 70},
                             {"封单", 70},
                             {"涨停原因", 260},
                             {"代码", 60}});
    column->addWidget(historyList_, 2);

    connect(modeTabs_, &KitTabs::TabChanged, this, [this](int tab) {
        if (!quiet_) SwitchStockPoolMode(tab);
    });
    connect(refresh_, &QPushButton::clicked, this, [this] { RefreshStockPool(); });
}

void StockPoolPage::SelectModeQuietly(int tab) {
    quiet_ = true;
    modeTabs_->SetCurrent(tab);
    quiet_ = false;
}

void StockPoolPage::ClearPoolList() {
    poolToken_ = poolRows_.Begin();
    poolList_->DeleteAllRows();
    SetEmptyViewNote(poolList_, "");
}

void StockPoolPage::ClearHistoryList() {
    historyList_->DeleteAllRows();
}

void StockPoolPage::RefreshStockPool() {
    switch (modeTabs_->Current()) {
        case kPoolFirstToSecondTab:
        case kPoolRelayTab: {
            const bool relay = modeTabs_->Current() == kPoolRelayTab;
            ClearPoolList();
            StartAuctionPool(relay ? kRelayRules : kFirstToSecondRules);
            ClearHistoryList();
            LoadHistoryPool(relay ? kRelayMode : kFirstToSecondMode);
            break;
        }
        case kPoolPositionTab:
        case kPoolLeaderTab:
            ClearPoolList();
            break;
        case kPoolWeakToStrongTab:
            ClearPoolList();
            BuildWeakToStrongPool();
            break;
        default:
            break;
    }
}

void StockPoolPage::SwitchStockPoolMode(int tab) {
    if (tab == kPoolCatchUpTab || tab < 0 || tab > kPoolWeakToStrongTab) return;
    ClearPoolList();
    ClearHistoryList();
    if (tab == kPoolFirstToSecondTab || tab == kPoolRelayTab) {
        const bool relay = tab == kPoolRelayTab;
        StartAuctionPool(relay ? kRelayRules : kFirstToSecondRules);
        LoadHistoryPool(relay ? kRelayMode : kFirstToSecondMode);
    } else if (tab == kPoolWeakToStrongTab) {
        BuildWeakToStrongPool();
    }
}

ThreadHandle StockPoolPage::StartAuctionPool(const AuctionPoolRules& rules) {
    const LoadGeneration::Token token = poolToken_;
    LoadGeneration rows = poolRows_;
    QPointer<StockPoolPage> self(this);
    const AuctionPoolRules* chosen = &rules;
    return StartThread([=](int) mutable {
        const AuctionPoolRun run = RunAuctionPool(*chosen, [&](const std::vector<ListRow>& found) {
            if (found.empty()) return;
            auto copy = std::make_shared<std::vector<ListRow>>(found);
            rows.Post(self, token, [self, copy] {
                if (self) WriteListRows(self->poolList_, *copy);
            });
        });
        // A run that lists nothing says whether it failed or found no pick, with its day (the clock's
        // when the feed named none).
        const bool failed = run.failed, none = run.rows.empty();
        const std::string day = run.d0.empty() ? FormatDateTime(Now(), 1, 1) : run.d0;
        rows.Post(self, token, [self, failed, none, day] {
            if (self && none) NoteLoadOutcome(self->poolList_, failed, day);
        });
        const bool stored = run.stored;
        RunOnWindowThread(self, [self, stored] {
            if (self) emit self->AuctionPoolFinished(stored);
        });
    });
}

void StockPoolPage::LoadHistoryPool(const char* mode) {
    WriteListRows(historyList_, LoadHistoryPoolRows(mode));
}

void StockPoolPage::BuildWeakToStrongPool() {
    const LoadGeneration::Token token = poolToken_;
    QPointer<StockPoolPage> self(this);
    // Newest first: pair k is (day k, day k + 1).
    const std::vector<std::string> days =
        MarketMoodFeedDays(FetchMarketMoodFeed(FormatDateTime(Now(), 3, 1), "6"));
    // The window kept serving while the feed was asked: the page may have gone, or another tab or a
    // refresh cleared the list, which then shows that run's outcome, not this one's.
    if (!self || !poolRows_.IsCurrent(token)) return;
    // The feed failed, or a pool of a pair did not come.
    bool failed = days.size() < 2;
    for (std::size_t k = 0; k + 1 < days.size(); ++k) {
        const std::string older = HttpRequest(XuanGuBaoLimitUpPoolUrl(days[k + 1]));
        const std::string newer = HttpRequest(XuanGuBaoLimitUpPoolUrl(days[k]));
        if (!self || !poolRows_.IsCurrent(token)) return;  // as after the feed
        bool pairFailed = false;
        WriteListRows(poolList_, WeakToStrongRows(days[k], older, newer, &pairFailed));
        failed = failed || pairFailed;
    }
    // A run that lists nothing says whether it failed or found no stock, with its newest day.
    if (poolList_->RowCount() == 0)
        NoteLoadOutcome(poolList_, failed, days.empty() ? FormatDateTime(Now(), 1, 1) : days[0]);
    emit WeakToStrongFinished();
}

ThreadHandle FirstToSecondPoolThread(StockPoolPage& page) {
    return page.StartAuctionPool(kFirstToSecondRules);
}

ThreadHandle RelayPoolThread(StockPoolPage& page) {
    return page.StartAuctionPool(kRelayRules);
}

void LoadHistoryPoolFirstToSecond(StockPoolPage& page) {
    page.LoadHistoryPool(kFirstToSecondMode);
}

void LoadHistoryPoolRelay(StockPoolPage& page) {
    page.LoadHistoryPool(kRelayMode);
}

void BuildWeakToStrongPool(StockPoolPage& page) {
    page.BuildWeakToStrongPool();
}
