#pragma once
// The longest texts the loads bring, written into a window's controls made for them, and the check
// that the window kept its width: a loaded text never widens its window, it is cut or wrapped within
// the room its control has.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLayout>
#include <QWidget>
#include <string>
#include <vector>

#include "common/kit/controls.h"
#include "common/kit/kit.h"
#include "common/kit/widgets.h"

namespace long_texts {

// A theme name of ten characters and a reason of a hundred, as the feeds send them.
inline const std::string kThemeName = "人形机器人减速器概念";
inline const std::string kReason =
    "公司为国内领先的人形机器人关节模组供应商，谐波减速器、行星滚柱丝杠与无框力矩电机均已小批量供货，"
    "并与多家整车厂合作开发具身智能平台，三季度订单同比大增，机构密集调研。";
inline const std::string kCaption = kThemeName + "板块 09-27 股票涨停数量:17只";

// Writes a long text into every control of `root` made empty for a load: the labels (a caption, a
// reason) and the buttons of its toolbars (a theme name); every picker gets a theme name among its
// entries. Returns the names of the labels written.
inline std::vector<std::string> FillEmptyLoadedTexts(QWidget& root) {
    std::vector<std::string> names;
    for (KitLabel* label : root.findChildren<KitLabel*>()) {
        if (!label->text().isEmpty() || !label->pixmap().isNull()) continue;
        label->SetText(label->wordWrap() ? kReason : kCaption);
        names.push_back(FromQ(label->objectName()));
    }
    for (KitToolBar* bar : root.findChildren<KitToolBar*>())
        for (int b = 0; b < bar->ButtonCount(); ++b)
            if (bar->Caption(b).empty()) bar->SetCaption(b, kThemeName);
    for (KitComboBox* picker : root.findChildren<KitComboBox*>())
        if (picker->Find(kThemeName) < 0) picker->AddItem(kThemeName);
    return names;
}

// Lets the layouts follow the new texts.
inline void Settle(QWidget& window) {
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        if (QLayout* layout = window.layout()) layout->activate();
    }
}

// The window kept `width`, asks for no more at the least, and every shown button of `part` (a page,
// or the window itself) lies within that width.
inline void ExpectKeepsWidth(QWidget& window, int width, QWidget& part, const std::string& where) {
    EXPECT_EQ(window.width(), width) << where;
    EXPECT_LE(window.minimumSizeHint().width(), width) << where;
    EXPECT_LE(window.minimumWidth(), width) << where;
    for (QAbstractButton* button : part.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window) || button->text().isEmpty()) continue;
        const int right = button->mapTo(&window, QPoint(button->width(), 0)).x();
        EXPECT_LE(right, width) << where << ": " << FromQ(button->objectName()) << " "
                                << FromQ(button->text());
    }
}

}  // namespace long_texts
