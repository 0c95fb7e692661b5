#include "harvane/shell/pages.h"

#include <QBoxLayout>

#include "common/kit/controls.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"

namespace {

using Pair = std::pair<const char*, int>;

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

}  // namespace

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
