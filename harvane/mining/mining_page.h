#pragma once
// The leader-mining page (page 1 of 选择夹_容器): the grid of the strongest themes of the last ten
// trading days, the theme buttons under it, the five leader charts beside it and, below, the chosen
// theme's limit-up stocks with their count strip, pullbacks and auction figures.
//
// The page holds its controls and applies what the plain loaders of this folder compute; it reads no
// web answer itself. Controls are reached by objectName or by the accessors below.
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harvane/mining/leader_grid.h"

class BarChart;
class CurveChart;
class KitButton;
class KitChartView;
class KitCheckBox;
class KitGroupBox;
class KitLabel;
class KitMultiButton;
class KitTable;
class KitTabs;
class KitToolBar;
class SuperList;

// Tabs of 选择夹_题材切换.
enum MiningSource {
    kXuanGuBaoSource = 0,
    kKaiPanLaSource = 1,
    kNewHighsSource = 2,
    kMoneyFlowSource = 3,
};

// The five leader charts, in the order their day labels are written.
enum LeaderChart {
    kLimitUpCountChart = 0,  // 曲线图_涨停数量
    kLadderHeightChart,      // 曲线图_涨停高度
    kBrokenCountChart,       // 曲线图_炸扳数量
    kLimitDownCountChart,    // 柱状图_大面数量
    kLimitDownHeightChart,   // 柱状图_跌幅高度
};
inline constexpr int kLeaderChartCount = 5;

// The count strip of 选择夹EX2: one rectangle (elements 0-5) and one text (elements 6-11) per tab,
// 20 x 15, the rectangles at top 5 and the texts at top 7.
inline constexpr int kCountStripBoxLeft[6] = {40, 100, 157, 215, 275, 332};
inline constexpr int kCountStripTextLeft[6] = {45, 105, 162, 220, 280, 337};
inline constexpr int kCountStripTextElement = 6;
// The pullback badge of 选择夹_对比: element 0 its rectangle, element 1 its text.
inline constexpr int kPullbackBadgeBox = 0;
inline constexpr int kPullbackBadgeText = 1;
inline constexpr std::uint32_t kBadgeTextColor = 0xFF0000FFu;
inline constexpr std::uint32_t kBadgeBoxColor = 0xFFFF69B4u;
// What the leader charts say when a grid load brought other days than those their theme was drawn over.
inline constexpr std::string_view kNewDaysUndrawnNote = "交易日已更新，请选择题材";

class MiningPage : public QWidget {
    Q_OBJECT
  public:
    explicit MiningPage(QWidget* parent = nullptr);
    ~MiningPage() override;

    // The page the leader loads draw on: the one made last that still exists (nullptr when none).
    static MiningPage* Current();

    KitTabs* SourceTabs() const { return sourceTabs_; }         // 选择夹_题材切换
    KitTable* Grid() const { return grid_; }                    // 高级表格EX1
    KitToolBar* ThemeButtons() const { return themeButtons_; }  // 工具条EX3
    KitMultiButton* DateButton() const { return dateButton_; }  // 多功能按钮EX2
    KitLabel* ThemeNameLabel() const { return themeName_; }     // 标签_题材名
    KitLabel* LoadHintLabel() const { return loadHint_; }       // 标签_Harvane_载入提示
    CurveChart* LimitUpCountChart() const { return limitUpCount_; }
    CurveChart* LadderHeightChart() const { return ladderHeight_; }
    CurveChart* BrokenCountChart() const { return brokenCount_; }
    BarChart* LimitDownCountChart() const { return limitDownCount_; }
    BarChart* LimitDownHeightChart() const { return limitDownHeight_; }
    // The five charts by LeaderChart.
    KitChartView* LeaderChartAt(int chart) const;

    // ---- applied by the leader loads (window thread) ----
    // Deletes every row and column of the grid.
    void EmptyGrid();
    // Lays the grid out anew for its current size and writes the model's cells, the charts' day
    // labels (once the model has days) and, once the load has finished, the carried-over themes into the
    // theme buttons.
    void ApplyLeaderGrid(const LeaderGridModel& model);
    // A pick wrote the theme buttons (a click on a day cell, a point of the count chart): grid loads leave
    // them, captions and day, as the pick wrote them, until the page is emptied (ClearLeaderPage).
    void NoteThemeButtonsPicked() { buttonsPicked_ = true; }
    // The day ("yyyy-MM-dd") whose themes the theme buttons' captions are, written together with them: a
    // button opens its theme on that day, whatever column a later right click selected for the menu or a
    // grid load moved the day to. "" while nothing has captioned them (they then stand for the grid's
    // latest day).
    const std::string& ThemeButtonsDay() const { return themeButtonsDay_; }
    // Captions every theme button: `captions` in order, the buttons beyond them empty (none stays captioned
    // for another day), all for `day`.
    void CaptionThemeButtons(const std::vector<std::string>& captions, const std::string& day);
    // The theme whose cells are marked, by name (none once the grid is emptied): a grid load that writes
    // its cells anew marks that theme's cells among them, never the places the marks stood on before.
    void SetMarkedTheme(std::optional<std::string> name) { markedTheme_ = std::move(name); }
    // Makes this page the current page of the tab control that holds it.
    void ShowAsCurrentPage();
    // Empties the page before a load: the five charts (curves, bars, day labels, value ranges), the
    // grid and its note, the theme buttons' captions, the theme's stock list with its caption, the
    // pullback list and badge, the rise reason, the auction list, the count strip and the load hint;
    // the lists keep no note.
    void ClearLeaderPage();
    // Empties the five charts' curves, bars and value ranges (their day labels stay) and the load hint:
    // what a theme's drawing shows, taken away when another drawing begins.
    void ClearLeaderCurves();
    // Whether the KaiPanLa theme history the charts show lacks days whose answers failed (or its drawing
    // stopped before it was shown): the next pick of the same theme draws it again, where a whole
    // history stays. Emptying the charts clears it.
    bool HistoryLacksDays() const { return historyLacksDays_; }
    void SetHistoryLacksDays(bool lacks) { historyLacksDays_ = lacks; }
    // Empties the picked theme day: the stock list and its caption, the count strip, the pullback list
    // and badge, the rise reason and the auction list; the lists keep no note, and themeStockGroups
    // (which the board tabs show) becomes empty.
    void ClearThemeDay();
    // The same but for the auction list, which its own load empties: what a theme day's detail shows,
    // taken away when a pick's detail begins.
    void ClearThemeDetail();
    KitTabs* BoardTabs() const { return boardTabs_; }        // 选择夹EX2
    KitTabs* CompareTabs() const { return compareTabs_; }    // 选择夹_对比
    SuperList* AuctionList() const { return auctionList_; }  // 超级列表框_竞价
    KitTabs* CurveTabs() const { return chartTabs_; }        // 选择夹_Harvane_曲线图导航

  signals:
    // A grid load has been applied to its end (its cache writes are done).
    void LeaderGridFinished();
    // A leader-chart drawing has been shown (its cache writes are done).
    void LeaderChartsDrawn();
    // A theme detail has been shown (its cache writes are done).
    void ThemeDetailShown();

  private:
    bool historyLacksDays_ = false;
    bool buttonsPicked_ = false;
    std::string themeButtonsDay_;
    std::optional<std::string> markedTheme_;
    KitTabs* sourceTabs_;
    KitGroupBox* optionBoxes_;
    KitLabel* loadHint_;
    KitLabel* themeName_;
    KitMultiButton* dateButton_;
    KitButton* refreshButton_;
    KitButton* clearCacheButton_;
    KitTable* grid_;
    KitToolBar* themeButtons_;
    KitTabs* chartTabs_;
    CurveChart* limitUpCount_;
    CurveChart* ladderHeight_;
    CurveChart* brokenCount_;
    BarChart* limitDownCount_;
    BarChart* limitDownHeight_;
    KitTabs* boardTabs_;
    KitTabs* compareTabs_;
    SuperList* themeList_;
    SuperList* pullbackList_;
    SuperList* auctionList_;
};
