#include "harvane/mining/mining_page.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHelpEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolTip>
#include <algorithm>

#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "harvane/boards/daily_review_page.h"
#include "harvane/mining/leader_charts.h"
#include "harvane/mining/leader_grid.h"
#include "harvane/mining/page_actions.h"
#include "harvane/mining/theme_auction.h"
#include "harvane/mining/theme_day_view.h"
#include "harvane/mining/theme_selection.h"
#include "harvane/state/globals.h"

namespace {

QPointer<MiningPage>& CurrentPage() {
    static QPointer<MiningPage> page;
    return page;
}

QHBoxLayout* Row(int spacing = 8) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

KitTabs* StripTabs(QWidget* parent, const char* name, std::initializer_list<const char*> captions) {
    auto* tabs = Named(new KitTabs(parent), name);
    for (const char* c : captions) tabs->AddTab(c);
    tabs->setDocumentMode(true);
    tabs->tabBar()->setUsesScrollButtons(false);
    tabs->setFixedHeight(tabs->tabBar()->sizeHint().height() + 2);
    tabs->setMinimumWidth(tabs->tabBar()->sizeHint().width() + 4);
    return tabs;
}

// Stands in for an item of a row in a box row of its own: it has the item's sizes and notes the place
// that row gives it, and places nothing.
class PlaceOf : public QLayoutItem {
  public:
    explicit PlaceOf(const QLayoutItem* item) : QLayoutItem(item->alignment()), item_(item) {}
    QSize sizeHint() const override { return item_->sizeHint(); }
    QSize minimumSize() const override { return item_->minimumSize(); }
    QSize maximumSize() const override { return item_->maximumSize(); }
    Qt::Orientations expandingDirections() const override { return item_->expandingDirections(); }
    bool isEmpty() const override { return item_->isEmpty(); }
    bool hasHeightForWidth() const override { return item_->hasHeightForWidth(); }
    int heightForWidth(int width) const override { return item_->heightForWidth(width); }
    void setGeometry(const QRect& place) override { place_ = place; }
    QRect geometry() const override { return place_; }

  private:
    const QLayoutItem* item_;
    QRect place_;
};

// The row of the chosen theme's stocks (with the board tabs and their caption on top) and the pullback
// and auction tabs beside them. The caption row gets its whole width where the tabs beside it can give
// up the room and still show every tab's caption; the row's own sizes stay those of a box row.
// Each item is placed once a pass, at its final place: the box row's places are worked out on stand-ins
// first. (A tab widget moved asks its layout for another pass; moved twice in each pass, to the box
// row's place and on to the final one, it would keep the layout busy for ever.)
class CaptionFirstRow : public QHBoxLayout {
  public:
    explicit CaptionFirstRow(QLayout* captionRow) : captionRow_(captionRow) {
        setContentsMargins(0, 0, 0, 0);
        setSpacing(8);
    }
    void setGeometry(const QRect& rect) override {
        auto* tabWidget = count() == 2 ? qobject_cast<QTabWidget*>(itemAt(1)->widget()) : nullptr;
        if (!tabWidget) {
            QHBoxLayout::setGeometry(rect);
            return;
        }
        QLayout::setGeometry(rect);
        QHBoxLayout box;
        box.setContentsMargins(contentsMargins());
        box.setSpacing(spacing());
        for (int i = 0; i < count(); ++i) {
            box.addItem(new PlaceOf(itemAt(i)));
            box.setStretch(i, stretch(i));
        }
        box.setGeometry(rect);
        QLayoutItem* side = itemAt(0);
        QLayoutItem* tabs = itemAt(1);
        const QRect sidePlace = box.itemAt(0)->geometry(), tabsPlace = box.itemAt(1)->geometry();
        const int least = std::max(tabs->minimumSize().width(), tabWidget->tabBar()->sizeHint().width());
        const int moved = std::max(
            0, std::min(captionRow_->sizeHint().width() - sidePlace.width(), tabsPlace.width() - least));
        side->setGeometry(sidePlace.adjusted(0, 0, moved, 0));
        tabs->setGeometry(tabsPlace.adjusted(moved, 0, 0, 0));
    }

  private:
    QLayout* captionRow_;
};

// Tells a tab's whole caption as its tip where the bar has cut that caption for want of room; a tab
// shown whole, or one with a tip of its own, is left to the bar.
class CutTabCaptionTips : public QObject {
  public:
    explicit CutTabCaptionTips(QTabBar* bar) : QObject(bar), bar_(bar) { bar->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ToolTip) return false;
        const auto* help = static_cast<QHelpEvent*>(event);
        const int tab = bar_->tabAt(help->pos());
        if (tab < 0 || !bar_->tabToolTip(tab).isEmpty()) return false;
        if (bar_->tabRect(tab).width() >= WholeWidth(tab)) return false;
        QToolTip::showText(help->globalPos(), bar_->tabText(tab), bar_, bar_->tabRect(tab));
        return true;
    }

  private:
    // The tab's width with its whole caption (the bar keeps its tabs' own sizes to its subclasses).
    int WholeWidth(int tab) const {
        struct Sizes : QTabBar {
            using QTabBar::tabSizeHint;
        };
        return (bar_->*&Sizes::tabSizeHint)(tab).width();
    }
    QTabBar* bar_;
};

struct Column {
    const char* title;
    int width;
};

SuperList* List(QWidget* parent, const char* name, std::initializer_list<Column> columns, int rowHeight) {
    auto* list = Named(new SuperList(parent), name);
    for (const Column& c : columns) list->InsertColumn(c.title, c.width);
    list->SetRowHeight(rowHeight);
    return list;
}

}  // namespace

MiningPage::MiningPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MiningPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(6);

    // Source tabs, chart options, the loaded theme and the page's buttons.
    auto* top = Row();
    sourceTabs_ = StripTabs(this, "选择夹_题材切换", {"选股宝", "开盘啦精选", "百日新高", "资金流向"});
    top->addWidget(sourceTabs_);
    optionBoxes_ = Named(new KitGroupBox({}, this), "分组框_Harvane_布局");
    auto* boxes = new QHBoxLayout(optionBoxes_);
    boxes->setContentsMargins(6, 0, 6, 0);
    // One box per leader chart, in the charts' order; a click stores the choice and sets the look.
    const char* kBoxCaptions[kLeaderOptionCount] = {"涨停数量", "连板高度", "炸板数量", "跌停数量",
                                                    "跌停高度"};
    for (int row = 0; row < kLeaderOptionCount; ++row) {
        auto* box = Named(new KitCheckBox(kBoxCaptions[row], optionBoxes_), kLeaderOptions[size_t(row)].box);
        boxes->addWidget(box);
        SetLeaderOptionTicked(row, false);
        connect(box, &QCheckBox::toggled, this, [row](bool ticked) { SetLeaderOptionTicked(row, ticked); });
        connect(box, &QCheckBox::clicked, this, [row, box] { SaveMiningSeriesOption(row, box->Checked()); });
    }
    top->addWidget(optionBoxes_);
    top->addStretch(1);
    loadHint_ = Named(new KitLabel({}, this), "标签_Harvane_载入提示");
    loadHint_->SetTextColor(0xFFFFD700u);
    top->addWidget(loadHint_);
    themeName_ = Named(new KitLabel({}, this), "标签_题材名");
    top->addWidget(themeName_);
    dateButton_ = Named(new KitMultiButton(KitMultiButton::Style::Date, this), "多功能按钮EX2");
    top->addWidget(dateButton_);
    refreshButton_ = Named(new KitButton("刷新列表", this), "按钮_刷新");
    top->addWidget(refreshButton_);
    clearCacheButton_ = Named(new KitButton("清除缓存", this), "按钮_清除缓存");
    top->addWidget(clearCacheButton_);
    column->addLayout(top);

    // The grid with its theme buttons, and the five leader charts.
    // Left: the grid with its theme buttons over the chosen theme's stocks and its pullbacks and
    // auction figures. Right, the whole height: the five leader charts.
    auto* body = Row();
    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    grid_ = Named(new KitTable(this), "高级表格EX1");
    left->addWidget(grid_, 5);
    themeButtons_ = Named(new KitToolBar(this), "工具条EX3");
    themeButtons_->SetPressOnClick(false);
    for (int i = 0; i < kThemeButtonCount; ++i) themeButtons_->AddButton({}, 120);
    left->addWidget(themeButtons_);

    auto* themeSide = new QVBoxLayout;
    themeSide->setSpacing(2);
    auto* captionRow = Row();
    auto* lower = new CaptionFirstRow(captionRow);
    boardTabs_ = Named(new KitTabs(this), "选择夹EX2");
    for (const char* caption : {"涨停", "首板", "二板", "三板", "四板", "更高"}) boardTabs_->AddTab(caption);
    boardTabs_->setDocumentMode(true);
    // Tabs 58 px wide with the caption on the left: each tab's count badge sits in its right part.
    boardTabs_->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { min-width: 30px; max-width: 30px; padding: 4px 24px 4px 4px; }"));
    boardTabs_->setFixedHeight(boardTabs_->tabBar()->sizeHint().height() + 2);
    boardTabs_->setFixedWidth(6 * 58 + 4);
    boardCountTabObject.Bind(boardTabs_);
    captionRow->addWidget(boardTabs_);
    captionRow->addWidget(Named(new KitLabel({}, this), "标签_股票涨停"), 1);
    themeSide->addLayout(captionRow);
    themeList_ = CreateThemeLimitUpList(this);
    themeSide->addWidget(themeList_, 1);
    KitLabel* reason = CreateBoomReasonLabel(this);
    connect(reason, &KitLabel::Clicked, this, [] { CopyThemeReason(); });
    themeSide->addWidget(reason);
    lower->addLayout(themeSide, 3);

    compareTabs_ = Named(new KitTabs(this), "选择夹_对比");
    compareTabs_->setDocumentMode(true);
    // The pullback count badge sits at 70..90 px of the strip: the first tab is wide enough to carry
    // it beside its caption, so it never covers the next tab's caption.
    compareTabs_->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { padding: 4px 8px; } QTabBar::tab:first { min-width: 60px; padding: "
                       "4px 30px 4px 6px; }"));
    // Where the row is short the auction tab's caption is cut at its end and told whole as its tip,
    // never hidden behind scroll arrows; the first tab's least width is its whole width, badge and all.
    compareTabs_->tabBar()->setUsesScrollButtons(false);
    compareTabs_->tabBar()->setElideMode(Qt::ElideRight);
    new CutTabCaptionTips(compareTabs_->tabBar());
    pullbackList_ = CreatePullbackList(compareTabs_);
    compareTabs_->AddTab("大幅回撤", pullbackList_);
    auto* auctionPage = new QWidget(compareTabs_);
    auto* auctionColumn = new QVBoxLayout(auctionPage);
    auctionColumn->setContentsMargins(0, 2, 0, 0);
    auctionColumn->setSpacing(2);
    auctionColumn->addWidget(Named(new KitLabel({}, auctionPage), "标签_竞价"));
    auctionList_ = List(auctionPage, "超级列表框_竞价",
                        {{"股票", 90},
                         {"换手Z", 60},
                         {"开盘%", 80},
                         {"竞价金额", 80},
                         {"流通市值z", 80},
                         {"代码", 0},
                         {"涨停原因", 200}},
                        40);
    auctionColumn->addWidget(auctionList_, 1);
    compareTabs_->AddTab("昨日涨停竞价表现", auctionPage);
    lower->addWidget(compareTabs_, 2);
    left->addLayout(lower, 4);
    body->addLayout(left, 3);

    auto* charts = new QVBoxLayout;
    charts->setSpacing(4);
    chartTabs_ = StripTabs(this, "选择夹_Harvane_曲线图导航", {"题材历史", "题材强度"});
    charts->addWidget(chartTabs_);
    limitUpCount_ = Named(new CurveChart(this), "曲线图_涨停数量");
    charts->addWidget(limitUpCount_, 3);
    auto* smallCharts = new QGridLayout;
    smallCharts->setSpacing(4);
    ladderHeight_ = Named(new CurveChart(this), "曲线图_涨停高度");
    brokenCount_ = Named(new CurveChart(this), "曲线图_炸扳数量");
    limitDownCount_ = Named(new BarChart(this), "柱状图_大面数量");
    limitDownHeight_ = Named(new BarChart(this), "柱状图_跌幅高度");
    smallCharts->addWidget(ladderHeight_, 0, 0);
    smallCharts->addWidget(brokenCount_, 0, 1);
    smallCharts->addWidget(limitDownCount_, 1, 0);
    smallCharts->addWidget(limitDownHeight_, 1, 1);
    charts->addLayout(smallCharts, 4);
    for (int chart = 0; chart < kLeaderChartCount; ++chart) LeaderChartAt(chart)->SetLegendVisible(false);
    limitUpCount_->SetTitle("涨停数量");
    // Hovering a point of the count chart shows the theme's count and height of that day.
    connect(limitUpCount_, &CurveChart::PointHovered, this,
            [](int, int point, bool entered) { ShowThemeCountCurveTip(point, entered); });
    ladderHeight_->SetTitle("连板高度");
    brokenCount_->SetTitle("炸板数量");
    limitDownCount_->SetTitle("大面数量");
    limitDownHeight_->SetTitle("跌停高度");
    body->addLayout(charts, 2);
    column->addLayout(body, 1);

    connect(refreshButton_, &QPushButton::clicked, this, [] { RefreshMiningPage(); });
    // A click on a day cell writes the theme buttons of its day.
    connect(grid_, &KitTable::CellEvent, this, [this](int row, int column, int code) {
        if (code == KitTable::kLeftClick && row >= 1 && column >= 1) NoteThemeButtonsPicked();
    });
    connect(dateButton_, &KitMultiButton::PartClicked, this, [](int) { PickMiningDate(); });
    connect(clearCacheButton_, &QPushButton::clicked, this, [] { ClearLocalCaches(); });

    CurrentPage() = this;
}

MiningPage::~MiningPage() = default;

MiningPage* MiningPage::Current() {
    return CurrentPage().data();
}

KitChartView* MiningPage::LeaderChartAt(int chart) const {
    switch (chart) {
        case kLimitUpCountChart:
            return limitUpCount_;
        case kLadderHeightChart:
            return ladderHeight_;
        case kBrokenCountChart:
            return brokenCount_;
        case kLimitDownCountChart:
            return limitDownCount_;
        case kLimitDownHeightChart:
            return limitDownHeight_;
        default:
            return nullptr;
    }
}

void MiningPage::EmptyGrid() {
    grid_->DeleteAllRows();
    grid_->DeleteAllColumns();
    markedTheme_.reset();
}

void MiningPage::ApplyLeaderGrid(const LeaderGridModel& model) {
    const int size = kLeaderGridThemes + 1;
    if (grid_->RowCount() != size || grid_->ColumnCount() != kLeaderGridDays + 1) {
        const LeaderGridSizes sizes = LeaderGridSizesFor(grid_->width(), grid_->height());
        grid_->DeleteAllRows();
        grid_->DeleteAllColumns();
        grid_->AddColumn(sizes.numberColumn);
        grid_->SetRowHeight(grid_->AddRow(), sizes.headerRow);
        for (int i = 1; i <= kLeaderGridDays; ++i) grid_->AddColumn(sizes.dayColumn);
        for (int j = 1; j <= kLeaderGridThemes; ++j) grid_->SetRowHeight(grid_->AddRow(), sizes.themeRow);
    }
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column <= kLeaderGridDays; ++column) {
            const GridCell& cell = model.cells[size_t(row)][size_t(column)];
            grid_->SetText(row, column, cell.text);
            grid_->SetTextColor(row, column, cell.color);
        }
    }
    // The marks follow the marked theme's name over the cells written now.
    if (markedTheme_)
        for (int row = 1; row < size; ++row)
            for (int column = 1; column <= kLeaderGridDays; ++column)
                grid_->SetCellColor(
                    row, column,
                    ThemeNameOfCell(grid_->Text(row, column)) == *markedTheme_ ? kMarkedCellColor : 0);
    for (int column = 1; column <= kLeaderGridDays; ++column)
        grid_->SetCellNote(1, column, model.SaysFailed(column) ? FailedLoadNote() : "");
    // A load that has brought no day (still asking, or its feed failed or was empty) writes nothing over
    // the charts: they keep the days of the theme they draw. One that brought other days (a new trading
    // day since the theme was drawn) drops the theme's curves and bars: they stood over the days before.
    if (!model.days.empty()) {
        const std::string shown = LeaderChartAt(0)->XLabelText();
        const bool otherDays = !shown.empty() && shown != model.dayLabels;
        if (otherDays) {
            ClearLeaderCurves();
            historyLacksDays_ = true;  // the theme shown has no days drawn: a pick of it draws them
        }
        for (int chart = 0; chart < kLeaderChartCount && chart < model.style.labelledCharts; ++chart) {
            LeaderChartAt(chart)->SetXLabelText(model.dayLabels);
            // The new days stand empty until a theme is drawn over them: the charts say so.
            if (otherDays) SetEmptyViewNote(LeaderChartAt(chart), std::string(kNewDaysUndrawnNote));
        }
    }
    if (!model.finished) return;
    // The load's carried-over themes, unless a pick captioned the buttons: they keep that pick's day.
    if (!buttonsPicked_ && model.style.carriesOver) {
        const int column = model.carriedOverColumn;
        CaptionThemeButtons(model.carriedOver, column >= 1 && column <= int(model.days.size())
                                                   ? model.days[size_t(column - 1)]
                                                   : std::string());
    }
    if (model.style.enablesSourceTabs) sourceTabs_->setEnabled(true);
    emit LeaderGridFinished();
}

void MiningPage::ClearLeaderPage() {
    // Nothing of the earlier load stays: no curve, bar, day label or value range of the five charts, no
    // caption, list or reason of its theme, no note over its grid or charts.
    ClearLeaderCurves();
    for (int chart = 0; chart < kLeaderChartCount; ++chart) LeaderChartAt(chart)->SetXLabelText({});
    ClearThemeDay();
    SetEmptyViewNote(grid_, "");
    EmptyGrid();
    CaptionThemeButtons({}, {});
    buttonsPicked_ = false;  // the next grid load captions them
}

void MiningPage::CaptionThemeButtons(const std::vector<std::string>& captions, const std::string& day) {
    for (int i = 0; i < themeButtons_->ButtonCount(); ++i)
        themeButtons_->SetCaption(i, size_t(i) < captions.size() ? captions[size_t(i)] : std::string());
    themeButtonsDay_ = day;
}

void MiningPage::ClearLeaderCurves() {
    EmptyLeaderCharts(*this);
    historyLacksDays_ = false;
    limitUpCount_->SetTitle("涨停数量");
    leaderChartReady.store(0);
    loadHint_->SetText({});
}

void MiningPage::ClearThemeDay() {
    ClearThemeDetail();
    ClearThemeAuction();
}

void MiningPage::ClearThemeDetail() {
    if (auto* caption = findChild<KitLabel*>(QStringLiteral("标签_股票涨停"))) caption->SetText({});
    ShowThemePullbackRows(this, {});
    SetEmptyViewNote(findChild<SuperList*>(QString::fromUtf8(kPullbackListName)), "");
    ShowBoomReason(this, {});
    themeList_->DeleteAllRows();
    FillThemeLimitUpList({}, sourceTabs_->Current());  // drops a fill still on its way
    SetEmptyViewNote(themeList_, "");
    themeStockGroups.Set({});  // the board tabs refill the list from it

    compareTabs_->DefineElement(kPullbackBadgeBox, KitTabs::ElementKind::ColorBlock, QRect(230, 5, 20, 15));
    compareTabs_->DefineElement(kPullbackBadgeText, KitTabs::ElementKind::Text, QRect(237, 7, 20, 15));
    compareTabs_->SetElementColor(kPullbackBadgeBox, 0);
    compareTabs_->SetElementText(kPullbackBadgeText, {});

    for (int k = 0; k < 6; ++k) {
        const int text = kCountStripTextElement + k;
        boardTabs_->DefineElement(k, KitTabs::ElementKind::ColorBlock,
                                  QRect(kCountStripBoxLeft[k], 5, 20, 15));
        boardTabs_->DefineElement(text, KitTabs::ElementKind::Text, QRect(kCountStripTextLeft[k], 7, 20, 15));
        boardTabs_->SetElementColor(k, 0);
        boardTabs_->SetElementText(text, {});
        if (k >= 2) boardTabs_->SetElementColor(text, kBadgeTextColor);
    }
}

void MiningPage::ShowAsCurrentPage() {
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(up)) {
            if (tabs->indexOf(this) >= 0) tabs->setCurrentWidget(this);
            return;
        }
    }
}
