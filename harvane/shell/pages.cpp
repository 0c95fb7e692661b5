#include "harvane/shell/pages.h"

#include <QBoxLayout>
#include <QResizeEvent>
#include <cmath>

#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "harvane/boards/daily_review_page.h"

namespace {

using Pair = std::pair<const char*, int>;
using Named2 = std::pair<const char*, const char*>;

QHBoxLayout* Row(int spacing = 8) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

QVBoxLayout* Column(QWidget* owner, int margin = 6) {
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(6);
    return column;
}

KitTabs* SwitchTabs(QWidget* parent, const char* name, std::initializer_list<const char*> captions) {
    auto* tabs = Named(new KitTabs(parent), name);
    for (const char* c : captions) tabs->AddTab(c);
    tabs->setDocumentMode(true);
    tabs->setFixedHeight(tabs->tabBar()->sizeHint().height() + 2);
    return tabs;
}

KitMultiButton* DateButton(QWidget* parent, const char* name) {
    auto* b = Named(new KitMultiButton(KitMultiButton::Style::Date, parent), name);
    b->setFixedWidth(150);
    return b;
}

}  // namespace

// ---- themes --------------------------------------------------------------------------------------------

ThemesPage::ThemesPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ThemesPage"));
    bar_ = new QWidget(this);
    auto* row = Row();
    bar_->setLayout(row);
    row->addWidget(DateButton(bar_, "多功能按钮_时间选择"));
    row->addWidget(Named(new KitButton("刷新", bar_), "按钮_刷新1"));
    auto* ladderBar = Named(new KitToolBar(bar_), "工具条_梯队切换");
    ladderBar->AddButton("梯队", 80);
    ladderBar->AddButton("市场梯队", 80);
    ladderBar->AddButton("市场情绪", 80);
    ladderBar->SetPressed(0);
    row->addWidget(ladderBar);
    row->addStretch(1);
    row->addWidget(Named(new KitLabel({}, bar_), "标签_群号"));

    grid_ = Named(new KitTable(this), "高级表格_题材列表");

    list_ = Named(new SuperList(this), "超级列表框_涨停列表");
    list_->InsertColumn("序号", 40);
    for (int i = 1; i <= kThemeDayColumns; ++i) list_->InsertColumn({}, 80);
    list_->SetRowHeight(35);
    list_->SetHeaderHeight(30);  // room for the day menu's button

    chartBoxes_ = new QWidget(this);
    auto* boxes = Row();
    chartBoxes_->setLayout(boxes);
    for (auto [name, caption] : std::initializer_list<Named2>{{"选择框_短线情绪_竞争", "短线情绪"},
                                                              {"选择框_指数情绪_竞争", "指数情绪"},
                                                              {"选择框_大肉情绪_竞争", "大肉情绪"},
                                                              {"选择框_大面情绪_竞争", "大面情绪"},
                                                              {"选择框_连板数量_竞争", "连板数量"},
                                                              {"选择框_龙头高度_竞争", "龙头高度"},
                                                              {"选择框_跌停数量_竞争", "跌停数量"},
                                                              {"选择框_炸板率_竞争", "炸板率"}})
        boxes->addWidget(Named(new KitCheckBox(caption, chartBoxes_), name));
    boxes->addStretch(1);
    chart_ = Named(new CurveChart(this), "曲线图_短线情绪_竞争");
    // The chart shares the list's area only while the extra features are on.
    chart_->hide();
    chartBoxes_->hide();
}

void ThemesPage::LayoutControls() {
    const int w = width(), h = height();
    const int barHeight = bar_->sizeHint().height();
    bar_->setGeometry(6, 4, w - 12, barHeight);
    const int gridTop = barHeight + 8;
    const int gridHeight = std::max(0, int((h - gridTop) * 0.42));
    grid_->setGeometry(6, gridTop, w - 12, gridHeight);
    const int listTop = gridTop + gridHeight + 4;
    list_->setGeometry(6, listTop, grid_->width(), std::max(0, h - listTop));
    // Each day column of the list lies under the grid's day column.
    const int dayWidth = int(std::trunc((grid_->width() - 40.0) / 10.0 - 2.0));
    for (int c = 1; c <= kThemeDayColumns && c < list_->ColumnCount(); ++c)
        list_->SetColumnWidth(c, dayWidth);
    if (chart_->isVisible()) {
        chartBoxes_->setGeometry(6, list_->y() + list_->height(), grid_->width(),
                                 chartBoxes_->sizeHint().height());
        chart_->setGeometry(6, chartBoxes_->y() + chartBoxes_->height(), grid_->width(), list_->height());
    }
}

void ThemesPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutControls();
}

// ---- watch ------------------------------------------------------------------------------------------------

WatchPage::WatchPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("WatchPage"));
    auto* row = Row(10);
    auto* column = Column(this);
    column->addLayout(row, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(Named(new KitLabel("重点监控", this), "标签_异动监管_重点监管"));
    auto* keyWatch = Named(new SuperList(this), "超级列表框_异动监管_重点监控");
    for (auto [title, width] : std::initializer_list<Pair>{
             {"编号", 40}, {"股票", 100}, {"监控类型", 90}, {"期间", 160}, {"偏离值", 80}, {"说明", 240}})
        keyWatch->InsertColumn(title, width);
    left->addWidget(keyWatch, 1);
    row->addLayout(left, 3);

    auto* right = new QVBoxLayout;
    right->addWidget(Named(new KitLabel("严重异动", this), "标签_异动监管_严重异动"));
    auto* serious = Named(new KitListBox(this), "列表框_异动监管_严重异动");
    serious->setMinimumWidth(360);
    right->addWidget(serious, 1);
    row->addLayout(right, 2);
}
