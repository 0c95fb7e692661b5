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

using Named2 = std::pair<const char*, const char*>;

QHBoxLayout* Row(int spacing = 8) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

KitMultiButton* DateButton(QWidget* parent, const char* name) {
    return Named(new KitMultiButton(KitMultiButton::Style::Date, parent), name);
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
