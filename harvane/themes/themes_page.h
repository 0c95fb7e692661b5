#pragma once
// The themes page (page 3 of the main window): for the ten trading days up to a chosen date, the grid
// 高级表格_题材列表 of each day's strongest XuanGuBao themes ({theme}[{count}], the strongest in row 1),
// the list 超级列表框_涨停列表 with one column per day under the grid's day columns, the date button
// 多功能按钮_时间选择 showing the newest day, the refresh button 按钮_刷新1 and the toolbar
// 工具条_梯队切换 that switches the list between a theme's stocks ("梯队"), the market ladder of each day
// ("市场梯队") and, with the extra features on, the competition chart under it ("市场情绪").
//
// A load lays the grid out on the window thread (LayoutThemeTable) and runs on a worker
// (LimitUpPageThread); the worker's days and cells reach the window thread through the kit. A newer load
// supersedes an older one, whose cells never appear.
#include <QWidget>
#include <string>

#include "common/kit/kit.h"
#include "harvane/themes/themes_page_load.h"

class CurveChart;
class KitButton;
class KitMultiButton;
class KitTable;
class KitToolBar;
class SuperList;

class ThemesPage : public QWidget {
    Q_OBJECT
  public:
    explicit ThemesPage(QWidget* parent = nullptr);
    ~ThemesPage() override;

    // The page the themes-page routines work on: the one made last that still exists (nullptr when none).
    static ThemesPage* Current();

    KitTable* Grid() const { return grid_; }                    // 高级表格_题材列表
    SuperList* List() const { return list_; }                   // 超级列表框_涨停列表
    KitMultiButton* DayButton() const { return dayButton_; }    // 多功能按钮_时间选择
    KitToolBar* LadderBar() const { return ladderBar_; }        // 工具条_梯队切换
    CurveChart* CompetitionChart() const { return chart_; }     // 曲线图_短线情绪_竞争
    bool CompetitionChartShown() const { return chartShown_; }  // button 2 of 工具条_梯队切换 selected

    // Places the controls for the page's size: the grid over the upper part, the list from its top to
    // the bottom of the page (half of that while the competition chart is shown under it), all as wide
    // as the grid; the grid's day columns and theme rows and the list's day columns follow the grid.
    void LayoutControls();
    // Shows or hides the competition chart under the list (the list takes half or all of its height).
    void ShowCompetitionChart(bool shown);

    // Page loads started and not yet finished or superseded (tests wait for 0).
    static int PendingLoads();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QWidget* bar_ = nullptr;
    KitMultiButton* dayButton_ = nullptr;
    KitToolBar* ladderBar_ = nullptr;
    KitTable* grid_ = nullptr;
    SuperList* list_ = nullptr;
    CurveChart* chart_ = nullptr;
    QWidget* chartBoxes_ = nullptr;
    bool chartShown_ = false;
};

// ---- the page's load (window thread unless said otherwise) ------------------------------------------

// Empties the grid and lays it out: a number column 40 wide and a header row 25 high with "序号", then
// ten day columns trunc((W - 40) / 10 - 1) wide and ten theme rows trunc(H / 11 - 1) high (W x H the
// grid's size).
void LayoutThemeTable();
// Begins a new page load for the ten trading days up to the date that `dateText` names (a day or a
// date and time) and starts its worker, which runs LoadLimitUpPage. Any older load still running is
// superseded.
void LimitUpPageThread(const std::string& dateText);
// Titles column `column` (1-10) of the grid and of the list with `day` ("MM-dd"), numbers theme row
// `column`, lays out the list column's four text slots and its day-menu button; column 10, or the
// newest day, puts the day on 多功能按钮_时间选择. An empty day empties the column's titles.
void ShowLimitUpPage(const std::string& day, int column);
// Writes one grid cell (row 1-10, column 1-10) in the page's text colour.
void ShowLimitUpDay(int row, int column, const std::string& text);
// Column `column` (1-10) of the grid says that the themes of `day` did not come: "数据获取失败" with the
// day ("MM-dd") in its first theme row, in the note colour, the other rows empty. Such a cell names no
// theme.
void ShowFailedLimitUpDay(int column, const std::string& day);
// Click of 按钮_刷新1: lays the grid out and loads the page up to now.
void RefreshLimitUpPage();

// ---- the list's view (工具条_梯队切换) ---------------------------------------------------------------

// Button 0 "梯队" or 1 "市场梯队": that button pressed, ladderViewButton set, the list emptied and
// refilled (button 1: LoadMarketLadderView). Button 2 "市场情绪", only while extraFeaturesFlag is 1:
// shows or hides the competition chart under the list.
void OnLadderViewToolbar(int button);
// Fills the (emptied) list with each day's market ladder from "数据/市场梯队.json": one column per day
// of themeDayList, most boards first; a cell is the name over two line breaks with the boards, the code
// and the last limit-up time in its slots 0, 1 and 2. A file that is not JSON shows nothing.
void LoadMarketLadderView();

// The day-menu button in the header of a day column of 超级列表框_涨停列表.
void SetDayMenuButton(SuperList* list, int column);
