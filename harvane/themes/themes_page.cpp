#include "harvane/themes/themes_page.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QPointer>
#include <QResizeEvent>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/datetime.h"
#include "common/json_reader.h"
#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/threads.h"
#include "harvane/boards/limit_up_cache.h"
#include "harvane/mining/competition_chart.h"
#include "harvane/mining/leader_grid.h"
#include "harvane/mining/theme_day_stocks.h"
#include "harvane/state/globals.h"

namespace {

QPointer<ThemesPage>& CurrentPage() {
    static QPointer<ThemesPage> page;
    return page;
}

// Page loads: a newer one supersedes the older ones.
LoadGeneration& PageLoads() {
    static LoadGeneration loads;
    return loads;
}
std::atomic<int> pendingLoads{0};

constexpr int kListRowHeight = 35;

QFont SlotFont() {
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(12);
    return font;
}

// The four text slots of a day column's cells: the boards in the top right corner beside the name (a
// cell's text of several lines sits at the top of its cell), the time under the name, the code beside
// the time (on the name's line a day column as narrow as a 1280-pixel screen gives it would put the
// code under the boards) and a fourth one beside the time.
void DefineDaySlots(SuperList* list, int column) {
    static const QRect kSlots[4] = {QRect(-10, 3, 20, 18), QRect(55, 15, 20, 20), QRect(2, 15, 70, 20),
                                    QRect(65, 15, 70, 20)};
    for (int s = 0; s < 4; ++s)
        list->DefineCellSlot(column, s, SuperList::SlotKind::Text, kSlots[s], SlotFont(),
                             (s == 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter |
                                 Qt::TextSingleLine | Qt::TextDontClip);
}

// Runs `work` on the window thread for load `load`, on the current page; dropped once the load is
// superseded or the page is gone.
void PostToPage(LoadGeneration::Token load, std::function<void(ThemesPage&)> work) {
    PageLoads().Post(QCoreApplication::instance(), load, [work = std::move(work)] {
        if (ThemesPage* page = ThemesPage::Current()) work(*page);
    });
}

}  // namespace

// ---- the page -----------------------------------------------------------------------------------------

ThemesPage::ThemesPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ThemesPage"));
    CurrentPage() = this;
    // The mining routines that draw into this page find its chart and controls through these (set once:
    // they always ask for the current page).
    static const bool handedOver = [] {
        SetCompetitionChartSource([]() -> CurveChart* {
            ThemesPage* page = ThemesPage::Current();
            return page ? page->CompetitionChart() : nullptr;
        });
        SetThemeDayControls([] {
            ThemesPage* page = ThemesPage::Current();
            return page ? ThemeDayControls{page->Grid(), page->List(), page->LadderBar()}
                        : ThemeDayControls{};
        });
        return true;
    }();
    (void)handedOver;

    bar_ = new QWidget(this);
    auto* row = new QHBoxLayout(bar_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    dayButton_ = Named(new KitMultiButton(KitMultiButton::Style::Date, bar_), "多功能按钮_时间选择");
    row->addWidget(dayButton_);
    auto* refresh = Named(new KitButton("刷新", bar_), "按钮_刷新1");
    row->addWidget(refresh);
    ladderBar_ = Named(new KitToolBar(bar_), "工具条_梯队切换");
    ladderBar_->AddButton("梯队", 80);
    ladderBar_->AddButton("市场梯队", 80);
    ladderBar_->AddButton("市场情绪", 80);
    // The handler moves the pressed state (button 2 is a switch beside the other two).
    ladderBar_->SetPressOnClick(false);
    ladderBar_->SetPressed(0);
    row->addWidget(ladderBar_);
    row->addStretch(1);
    row->addWidget(Named(new KitLabel({}, bar_), "标签_群号"));

    grid_ = Named(new KitTable(this), "高级表格_题材列表");
    grid_->SetCutCellTips(true);
    UseDarkBase(grid_);

    list_ = Named(new SuperList(this), "超级列表框_涨停列表");
    UseDarkBase(list_);
    list_->InsertColumn("序号", 40);
    for (int i = 1; i <= kThemeDayColumns; ++i) list_->InsertColumn({}, 80);
    list_->SetRowHeight(kListRowHeight);
    list_->SetHeaderHeight(30);  // room for the day menu's button

    // The competition chart's eight option boxes, laid over the chart's top edge.
    chartBoxes_ = Named(new KitGroupBox({}, this), "分组框_竞争成龙_布局");
    for (int b = 0; b < int(CompetitionBoxes().size()); ++b) {
        const CompetitionBox& boxLook = CompetitionBoxes()[std::size_t(b)];
        auto* box = Named(new KitCheckBox(boxLook.caption, chartBoxes_), boxLook.name);
        box->move(boxLook.left, 2);
        CompetitionTicks()[std::size_t(b)] = false;
        // The loads read the boxes from their workers through this mirror.
        connect(box, &QCheckBox::toggled, this, [b](bool on) { CompetitionTicks()[std::size_t(b)] = on; });
        if (b != kCompetitionLimitDownBox)
            connect(box, &QCheckBox::clicked, this, [b](bool on) { SaveCompetitionSeriesOption(b, on); });
    }
    chartBoxes_->setFixedHeight(26);
    chart_ = Named(new CurveChart(this), "曲线图_短线情绪_竞争");
    chart_->SetLegendVisible(false);
    connect(chart_, &CurveChart::PointHovered, this,
            [](int, int point, bool entered) { ShowCompetitionChartTip(point, entered); });
    // The chart shares the list's area only while the extra features are on.
    chart_->hide();
    chartBoxes_->hide();

    connect(grid_, &KitTable::CellEvent, this,
            [](int row, int column, int code) { OpenThemesTableCell(row, column, code); });
    connect(refresh, &QPushButton::clicked, this, [] { RefreshLimitUpPage(); });
    connect(ladderBar_, &KitToolBar::ButtonClicked, this, [](int button) { OnLadderViewToolbar(button); });
}

ThemesPage::~ThemesPage() = default;

ThemesPage* ThemesPage::Current() {
    return CurrentPage().data();
}

int ThemesPage::PendingLoads() {
    return pendingLoads.load();
}

void ThemesPage::LayoutControls() {
    const int w = width(), h = height();
    const int barHeight = bar_->sizeHint().height();
    bar_->setGeometry(6, 4, std::max(0, w - 12), barHeight);
    const int gridTop = barHeight + 8;
    const int gridHeight = std::max(0, int((h - gridTop) * 0.42));
    grid_->setGeometry(6, gridTop, std::max(0, w - 12), gridHeight);
    for (int c = 1; c <= kThemeDayColumns && c < grid_->ColumnCount(); ++c)
        grid_->SetColumnWidth(c, ThemeGridDayColumnWidth(grid_->width()));
    for (int r = 1; r <= kThemeGridRows && r < grid_->RowCount(); ++r)
        grid_->SetRowHeight(r, ThemeGridThemeRowHeight(grid_->height()));

    const int listTop = gridTop + gridHeight + 4;
    const int below = std::max(0, h - listTop);
    const int listHeight = chartShown_ ? static_cast<int>(std::trunc(below / 2.0)) : below;
    list_->setGeometry(6, listTop, grid_->width(), listHeight);
    // Each day column of the list lies under the grid's day column.
    for (int c = 1; c <= kThemeDayColumns && c < list_->ColumnCount(); ++c)
        list_->SetColumnWidth(c, ThemeListDayColumnWidth(grid_->width()));
    if (chartShown_) {
        chart_->setGeometry(6, listTop + listHeight, grid_->width(), listHeight);
        chartBoxes_->setGeometry(chart_->x(), chart_->y(), chart_->width(), chartBoxes_->height());
        chartBoxes_->raise();
    }
}

void ThemesPage::ShowCompetitionChart(bool shown) {
    chartShown_ = shown;
    ladderBar_->SetSelected(2, shown);
    LayoutControls();
    chart_->setVisible(shown);
    chartBoxes_->setVisible(shown);
}

void ThemesPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutControls();
}

// ---- load -------------------------------------------------------------------------------------------------

void LayoutThemeTable() {
    ThemesPage* page = ThemesPage::Current();
    if (!page) return;
    KitTable* grid = page->Grid();
    grid->DeleteAllColumns();
    grid->DeleteAllRows();
    grid->AddColumn(kThemeGridNumberColumnWidth);
    grid->SetRowHeight(grid->AddRow(), kThemeGridHeaderRowHeight);
    grid->SetText(0, 0, "序号");
    const int dayWidth = ThemeGridDayColumnWidth(grid->width());
    for (int c = 0; c < kThemeDayColumns; ++c) grid->AddColumn(dayWidth);
    const int rowHeight = ThemeGridThemeRowHeight(grid->height());
    for (int r = 0; r < kThemeGridRows; ++r) grid->SetRowHeight(grid->AddRow(), rowHeight);
}

void LimitUpPageThread(const std::string& dateText) {
    const LoadGeneration::Token load = PageLoads().Begin();
    PostToPage(load, [](ThemesPage& page) { SetEmptyViewNote(page.Grid(), ""); });
    // The list's rows are a theme's stocks, or the market ladder, of the days shown before: none of them
    // stands under the days this load titles the columns with, and no title of those days stands over
    // the list while this load brings its own days or none (as the grid, laid out anew, shows none). The
    // theme goes with them, so that a click on its cell in the new grid lists it again.
    if (ThemesPage* page = ThemesPage::Current()) {
        SupersedeThemeDayLoads();
        page->List()->DeleteAllRows();
        for (int c = 1; c < page->List()->ColumnCount(); ++c) page->List()->SetColumnTitle(c, {});
        limitUpListTheme.Set({});
        limitUpListThemeCodes.Set({});
    }
    ++pendingLoads;
    const ThreadHandle started = StartThreadWithArgs(
        [load](const std::string& text) {
            LimitUpPageOutput output;
            output.isCurrent = [load] { return PageLoads().IsCurrent(load); };
            output.showDay = [load](int column, const std::string& day) {
                PostToPage(load, [column, day](ThemesPage&) { ShowLimitUpPage(day, column); });
            };
            bool shown = false;
            output.showThemes = [load, &shown](int column, const std::vector<std::string>& cells) {
                for (const std::string& cell : cells) shown = shown || !cell.empty();
                PostToPage(load, [column, cells](ThemesPage&) {
                    for (std::size_t r = 0; r < cells.size(); ++r)
                        ShowLimitUpDay(int(r) + 1, column, cells[r]);
                });
            };
            bool dayFailed = false;
            output.showFailedDay = [load, &dayFailed](int column, const std::string& day) {
                dayFailed = true;
                PostToPage(load, [column, day](ThemesPage&) { ShowFailedLimitUpDay(column, day); });
            };
            const LimitUpPageLoad result = LoadLimitUpPage(text, output);
            // A grid without a theme on any day says why in one line over its layout.
            const bool failed = !result.feedOk || !result.failed.empty() || dayFailed;
            // A load that got no day still names the day it was asked for on the date button, the day
            // the grid's note names: the button never goes blank nor keeps a day the grid no longer shows.
            double when = 0;
            const std::string asked =
                result.days.empty() && ReadDateText(text, when) ? FormatDateTime(when, 1, 1) : std::string();
            PostToPage(load, [shown, failed, asked, day = text.substr(0, 10)](ThemesPage& page) {
                if (!asked.empty()) page.DayButton()->SetCaption(asked);
                if (shown)
                    SetEmptyViewNote(page.Grid(), "");
                else
                    NoteLoadOutcome(page.Grid(), failed, day, false);
                // The market ladder view lists the new days' ladders under their titles.
                if (ladderViewButton.load() == 1) LoadMarketLadderView();
            });
            // Behind everything the load handed over.
            RunOnWindowThread([] { --pendingLoads; });
        },
        dateText);
    if (!started) --pendingLoads;
}

void ShowLimitUpPage(const std::string& day, int column) {
    ThemesPage* page = ThemesPage::Current();
    if (!page || column < 1 || column > kThemeDayColumns) return;
    const std::string title = DayMonthText(day);
    if (!day.empty() && (column == kThemeDayColumns || column == int(themeDayList.Get().size())))
        page->DayButton()->SetCaption(day);

    KitTable* grid = page->Grid();
    grid->SetText(0, column, title);
    grid->SetTextColor(0, column, kThemePageTextColor);
    grid->SetText(column, 0, std::to_string(column));
    grid->SetTextColor(column, 0, kThemePageTextColor);

    SuperList* list = page->List();
    while (list->ColumnCount() < column + 1) list->InsertColumn({}, 80);
    list->SetColumnTitle(column, title);
    list->SetColumnTitleColor(column, kThemePageTextColor);
    list->SetColumnWidth(column, ThemeListDayColumnWidth(grid->width()));
    if (!list->HasCellSlots(column)) DefineDaySlots(list, column);
    SetDayMenuButton(list, column);
}

void ShowLimitUpDay(int row, int column, const std::string& text) {
    ThemesPage* page = ThemesPage::Current();
    if (!page) return;
    page->Grid()->SetText(row, column, text);
    page->Grid()->SetTextColor(row, column, kThemePageTextColor);
    // A theme picked while the grid still fills is marked in the cells that come after the pick too.
    const std::string picked = limitUpListTheme.Get();
    const bool marked = !picked.empty() && ThemeNameOfCell(text) == ThemeNameOfCell(picked);
    page->Grid()->SetCellColor(row, column, marked ? kThemeCellMarkSkin : 0);
}

void ShowFailedLimitUpDay(int column, const std::string& day) {
    ThemesPage* page = ThemesPage::Current();
    if (!page) return;
    page->Grid()->SetText(1, column, FailedLoadNote(DayMonthText(day)));
    page->Grid()->SetTextColor(1, column, kThemePageNoteColor);
    for (int row = 2; row <= kThemeGridRows; ++row) page->Grid()->SetText(row, column, "");
}

void RefreshLimitUpPage() {
    LayoutThemeTable();
    LimitUpPageThread(FormatDateTime(Now(), 1, 0));
    ThemesPage* page = ThemesPage::Current();
    if (extraFeaturesFlag.load() == 1 && page && page->CompetitionChartShown())
        StartCompetitionSentimentLoad(kCompetitionDays);
}

// ---- the list's view ------------------------------------------------------------------------------------

void OnLadderViewToolbar(int button) {
    ThemesPage* page = ThemesPage::Current();
    if (!page) return;
    if (button == 0 || button == 1) {
        page->LadderBar()->SetPressed(button);
        ladderViewButton.store(button);
    }
    switch (button) {
        case 0:
            page->List()->DeleteAllRows();
            LoadXuanGuBaoDayThread(limitUpListTheme.Get());
            break;
        case 1:
            SupersedeThemeDayLoads();
            page->List()->DeleteAllRows();
            LoadMarketLadderView();
            break;
        case 2:
            if (extraFeaturesFlag.load() != 1) break;
            page->ShowCompetitionChart(!page->CompetitionChartShown());
            if (page->CompetitionChartShown()) StartCompetitionSentimentLoad(kCompetitionDays);
            break;
        default:
            break;
    }
}

void LoadMarketLadderView() {
    ThemesPage* page = ThemesPage::Current();
    if (!page) return;
    JsonReader ladder;
    if (!LoadJsonDataFile(DataFilePath(kMarketLadderCacheFile), ladder)) return;
    const TextList days = themeDayList.Get();
    const auto columns = MarketLadderViewColumns(ladder, days);

    SuperList* list = page->List();
    list->LockDrawing();
    for (int c = 1; c <= int(columns.size()) && c < list->ColumnCount(); ++c) {
        const std::vector<LadderViewStock>& stocks = columns[std::size_t(c - 1)];
        while (list->RowCount() < int(stocks.size())) {
            const int row = list->AddRow({std::to_string(list->RowCount() + 1)});
            list->SetRowHeight(row, kListRowHeight);
            list->SetTextColor(row, 0, kThemePageTextColor);
        }
        for (int j = 0; j < int(stocks.size()); ++j) {
            const LadderViewStock& s = stocks[std::size_t(j)];
            list->SetText(j, c, s.name + "\r\n\r\n");
            list->SetTextColor(j, c, kThemePageTextColor);
            list->SetCellSlotText(j, c, 0, s.boards, kThemePageTextColor);
            list->SetCellSlotText(j, c, 1, s.code, kThemePageTextColor);
            list->SetCellSlotText(j, c, 2, s.time, kThemePageTextColor);
        }
    }
    list->UnlockDrawing();
}

void SetDayMenuButton(SuperList* list, int column) {
    list->SetHeaderButton(column, "+", QRect(-10, 5, 20, 20), 0xFFFFFFFFu, 0xFF3C7DBAu);
}
