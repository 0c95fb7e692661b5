#pragma once
// The popularity window HotRankWindow (frame 窗口_人气排行榜): tab 0 of 选择夹EX1 shows KaiPanLa's
// hot-stock ranking in 超级列表框_涨停, tab 1 the first twenty stocks of TongHuaShun's hourly hot list
// with their live changes in 列表框_热股; 按钮_刷新列表 reloads the list of the current tab. A click on
// a stock shows it in the trading clients the settings link ([基础设置] 联动通达信, 联动同花顺).
//
// Each list has its own loads: a newer load supersedes an older one, whose late rows are dropped, and
// rows reach the list on the window thread in order. The TongHuaShun list is emptied when its tab is
// chosen; a refresh appends twenty more items, as the window has always done.
#include <QWidget>
#include <string>
#include <string_view>
#include <vector>

#include "common/kit/kit.h"  // LoadGeneration
#include "common/list_rows.h"

class KitListBox;
class KitTabs;
class SuperList;

class HotRankWindow : public QWidget {
    Q_OBJECT
  public:
    explicit HotRankWindow(QWidget* parent = nullptr);
    ~HotRankWindow() override;

    template <class T>
    T* Control(std::string_view name) const {
        return FindControl<T>(this, name);
    }
    KitTabs* Tabs() const { return tabs_; }  // 选择夹EX1

    LoadGeneration& RankingLoads() { return rankingLoads_; }  // 超级列表框_涨停
    LoadGeneration& HotListLoads() { return hotListLoads_; }  // 列表框_热股
    // Ranking loads started and not yet shown or superseded (tests wait for 0). Window thread.
    int PendingRankingLoads() const { return pendingRankingLoads_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // Ends both loads, so their workers ask nothing more once the window is closed.
    void EndLoads();

    KitTabs* tabs_ = nullptr;
    LoadGeneration rankingLoads_;
    LoadGeneration hotListLoads_;
    int pendingRankingLoads_ = 0;

    friend void LoadHotRankKaiPanLaThread(HotRankWindow& window);
};

// Navigation button 6: closes an open popularity window, makes a new one without a parent (it deletes
// itself when closed), runs its creation and shows it without blocking. Window thread.
HotRankWindow* ShowHotRankWindow();

// The creation: the KaiPanLa load, the layout of 列表框_热股 (hotRankStockBoxObject), the TongHuaShun
// load.
void OpenHotRankWindow(HotRankWindow& window);

// Workers of the two lists (started on the window thread; the rows reach the list there).
void LoadHotRankKaiPanLaThread(HotRankWindow& window);
void LoadHotRankTongHuaShunThread(HotRankWindow& window);

// 按钮_刷新列表: reloads the list of the current tab (tab 1 appends without emptying).
void RefreshHotRank(HotRankWindow& window);
// The tab change of 选择夹EX1: tab 0 reloads the ranking; tab 1 empties and reloads the hot list.
void SwitchHotRankTab(HotRankWindow& window, int tab);

// Clicks: a row of 超级列表框_涨停 with click code 3 links the code of column 1; an item of 列表框_热股
// links the code of its element 7.
void LinkHotRankStockToClients(HotRankWindow& window, int row, int clickCode);
void LinkHotStockToClients(HotRankWindow& window, int item);

// ---- as plain data --------------------------------------------------------------------------------------

// The KaiPanLa hot ranking: GET on the live host, "/w1/api/index.php?st=100&a=GetHotPHB&UserID=0&
// apiv=w29&Type=13&Index=0&c=StockBidYiDong&Order=1&PhoneOSNew=1&DeviceID=" + KaiPanLaRankingDeviceId +
// "&Token=0&".
std::string HotRankKaiPanLaUrl();
inline constexpr int kHotRankRowHeight = 25;
// The rows of an answer's `List`, in answer order, of its first 100 entries (what st= asks for):
// position, code, name (white), field 3 (empty when "0"), field 2 + "%" (both red, or green when they
// hold "-"; empty when field 2 holds no number). An entry without a code or a name is no row, and a
// code met before no new one.
std::vector<ListRow> HotRankKaiPanLaRows(std::string_view answer);
