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
#include "harvane/mining/theme_day_view.h"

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

// ---- leader mining ---------------------------------------------------------------------------------

MiningPage::MiningPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MiningPage"));
    auto* column = Column(this);

    auto* top = Row();
    top->addWidget(SwitchTabs(this, "选择夹_题材切换", {"选股宝", "开盘啦", "新高"}));
    for (auto [name, caption] : std::initializer_list<Named2>{{"选择框_Harvane_涨停数量", "涨停数量"},
                                                              {"选择框_Harvane_涨停高度", "连板高度"},
                                                              {"选择框_Harvane_炸扳数量", "炸板数量"},
                                                              {"选择框_Harvane_大面数量", "跌停数量"},
                                                              {"选择框_Harvane_跌停高度", "跌停高度"}})
        top->addWidget(Named(new KitCheckBox(caption, this), name));
    top->addStretch(1);
    top->addWidget(Named(new KitLabel({}, this), "标签_题材名"));
    top->addWidget(DateButton(this, "多功能按钮EX2"));
    column->addLayout(top);

    auto* upper = Row();
    upper->addWidget(Named(new KitTable(this), "高级表格EX1"), 3);
    upper->addWidget(Named(new CurveChart(this), "曲线图_涨停数量"), 2);
    column->addLayout(upper, 5);

    auto* themeBar = Named(new KitToolBar(this), "工具条EX3");
    themeBar->SetPressOnClick(false);
    for (int i = 0; i < 10; ++i) themeBar->AddButton({}, 110);
    column->addWidget(themeBar);
    column->addWidget(CreateBoomReasonLabel(this));

    auto* lower = Row();
    auto* themeSide = new QVBoxLayout;
    auto* tabsRow = Row();
    tabsRow->addWidget(SwitchTabs(this, "选择夹_对比", {"涨停", "竞价"}));
    auto* boardTabs = SwitchTabs(this, "选择夹EX2", {"全部", "首板", "二板", "三板", "四板", "高标"});
    tabsRow->addWidget(boardTabs, 1);
    themeSide->addLayout(tabsRow);
    auto* themeList = CreateThemeLimitUpList(this);
    themeSide->addWidget(themeList, 1);
    lower->addLayout(themeSide, 3);
    auto* auction = Named(new SuperList(this), "超级列表框_竞价");
    for (auto [title, width] : std::initializer_list<Pair>{
             {"编号", 40}, {"股票名称", 80}, {"竞价涨幅", 70}, {"竞价金额", 80}, {"换手", 60}, {"代码", 0}})
        auction->InsertColumn(title, width);
    lower->addWidget(auction, 2);
    lower->addWidget(CreatePullbackList(this), 2);
    column->addLayout(lower, 4);
}

// ---- stock pools ----------------------------------------------------------------------------------------

StockPoolPage::StockPoolPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StockPoolPage"));
    auto* column = Column(this);
    auto* top = Row();
    top->addWidget(SwitchTabs(this, "选择夹_股票池模式", {"一进二", "历史股票池"}));
    top->addStretch(1);
    top->addWidget(Named(new KitLabel({}, this), "标签_交易提示"));
    column->addLayout(top);
    auto* pool = Named(new SuperList(this), "超级列表框_竞价股票池");
    for (auto [title, width] : std::initializer_list<Pair>{{"编号", 40},
                                                           {"股票名称", 80},
                                                           {"昨日涨停", 80},
                                                           {"竞价涨幅", 70},
                                                           {"竞价金额", 80},
                                                           {"换手", 60},
                                                           {"流通市值", 80},
                                                           {"涨停原因", 150},
                                                           {"代码", 0}})
        pool->InsertColumn(title, width);
    column->addWidget(pool, 1);
    auto* history = Named(new SuperList(this), "超级列表框_历史股票池");
    for (auto [title, width] : std::initializer_list<Pair>{{"编号", 40},
                                                           {"日期", 90},
                                                           {"股票名称", 80},
                                                           {"竞价涨幅", 70},
                                                           {"收盘涨幅", 70},
                                                           {"涨停原因", 150},
                                                           {"代码", 0}})
        history->InsertColumn(title, width);
    column->addWidget(history, 1);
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
