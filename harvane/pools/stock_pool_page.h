#pragma once
// The stock-pool page (page 4 of the main window): the mode tabs 选择夹_股票池模式, the button
// 按钮_刷新股票池, the auction pool list 超级列表框_竞价股票池, the history list 超级列表框_历史股票池 and
// the label 标签_交易提示.
//
// Tabs: 0 一进二模式 (first-to-second pool and its history), 1 接力模式 (relay pool and its history),
// 2 卡位模式 and 3 龙头模式 (the lists are only cleared), 4 补涨龙 (nothing), 5 弱转强涨停 (weak-to-strong
// pool, no history).
//
// The two auction pools run on workers and hand their rows to the window thread; the weak-to-strong
// pool runs on the window thread (the window keeps painting while it waits for its answers). Clearing
// the pool list starts a new generation of it: rows of a run started before the clear never appear.
#include <QWidget>

#include "common/kit/kit.h"
#include "common/threads.h"

class KitButton;
class KitLabel;
class KitTabs;
class SuperList;
struct AuctionPoolRules;

enum StockPoolMode {
    kPoolFirstToSecondTab = 0,
    kPoolRelayTab = 1,
    kPoolPositionTab = 2,
    kPoolLeaderTab = 3,
    kPoolCatchUpTab = 4,
    kPoolWeakToStrongTab = 5,
};

class StockPoolPage : public QWidget {
    Q_OBJECT
  public:
    explicit StockPoolPage(QWidget* parent = nullptr);

    KitTabs* ModeTabs() const { return modeTabs_; }          // 选择夹_股票池模式
    KitButton* RefreshButton() const { return refresh_; }    // 按钮_刷新股票池
    SuperList* PoolList() const { return poolList_; }        // 超级列表框_竞价股票池
    SuperList* HistoryList() const { return historyList_; }  // 超级列表框_历史股票池
    KitLabel* TradeHintLabel() const { return hint_; }       // 标签_交易提示

    // Selects a tab without running its mode (the navigation button runs the first mode itself).
    void SelectModeQuietly(int tab);
    // Empties 超级列表框_竞价股票池; rows of runs started before never appear.
    void ClearPoolList();
    void ClearHistoryList();

    // Click of 按钮_刷新股票池: runs the current mode again.
    void RefreshStockPool();
    // Tab change of 选择夹_股票池模式.
    void SwitchStockPoolMode(int tab);

    // Starts one run of an auction pool on a worker; its rows go to 超级列表框_竞价股票池.
    ThreadHandle StartAuctionPool(const AuctionPoolRules& rules);
    // Appends one array of the history file to 超级列表框_历史股票池 (window thread).
    void LoadHistoryPool(const char* mode);
    // Fills 超级列表框_竞价股票池 with the weak-to-strong pool of the last six trading days (window thread).
    void BuildWeakToStrongPool();

  signals:
    // An auction pool run ended (its rows, if still current, are in the list by then).
    void AuctionPoolFinished(bool stored);
    // The weak-to-strong pool ended.
    void WeakToStrongFinished();

  private:
    KitTabs* modeTabs_ = nullptr;
    KitButton* refresh_ = nullptr;
    SuperList* poolList_ = nullptr;
    SuperList* historyList_ = nullptr;
    KitLabel* hint_ = nullptr;
    LoadGeneration poolRows_;
    LoadGeneration::Token poolToken_ = 0;
    bool quiet_ = false;
};

// The loaders under the names the rest of the program uses.
ThreadHandle FirstToSecondPoolThread(StockPoolPage& page);
ThreadHandle RelayPoolThread(StockPoolPage& page);
void LoadHistoryPoolFirstToSecond(StockPoolPage& page);
void LoadHistoryPoolRelay(StockPoolPage& page);
void BuildWeakToStrongPool(StockPoolPage& page);
