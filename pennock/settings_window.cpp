#include "pennock/settings_window.h"

#include <QBoxLayout>
#include <atomic>
#include <cstdlib>

#include "common/kit/controls.h"
#include "common/kit/kit.h"
#include "pennock/globals.h"
#include "pennock/settings_file.h"

namespace {

using namespace board_settings;

KitGroupBox* Group(QWidget* parent, const char* name, const char* title,
                   std::initializer_list<QWidget*> controls) {
    auto* box = Named(new KitGroupBox(title, parent), name);
    auto* row = new QHBoxLayout(box);
    for (QWidget* control : controls) {
        control->setParent(box);
        row->addWidget(control);
    }
    row->addStretch(1);
    return box;
}

// A check box that writes its state to `key` when clicked.
KitCheckBox* FlagBox(const char* name, const char* caption, BoardSettingKey key,
                     std::atomic<bool>* global = nullptr) {
    auto* box = Named(new KitCheckBox(caption), name);
    QObject::connect(box, &QAbstractButton::clicked, box, [box, key, global] {
        if (global) *global = box->Checked();
        WriteBoardSetting(key, box->CheckedText());
    });
    return box;
}

// A radio button that writes `value` to `key` when clicked (and sets `global` to its number).
KitRadio* ValueRadio(const char* name, const char* caption, BoardSettingKey key, const char* value,
                     std::atomic<int>* global = nullptr) {
    auto* radio = Named(new KitRadio(caption), name);
    QObject::connect(radio, &QAbstractButton::clicked, radio, [key, value, global] {
        if (global) *global = std::atoi(value);
        WriteBoardSetting(key, value);
    });
    return radio;
}

}  // namespace

BoardSettingsWindow::BoardSettingsWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("BoardSettingsWindow"));
    setWindowTitle(QStringLiteral("设置"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* column = new QVBoxLayout(this);
    auto* title = Named(new KitLabel("设置", this), "标签_设置");
    QFont big = title->font();
    big.setPixelSize(16);
    big.setBold(true);
    title->setFont(big);
    column->addWidget(title);

    auto* xuanGuBao = Named(new KitRadio("选股宝"), "单选框EX6");
    auto* kaiPanLa = Named(new KitRadio("开盘啦"), "单选框EX5");
    column->addWidget(Group(this, "分组框EX3", "数据源",
                            {xuanGuBao, kaiPanLa, FlagBox("选择框_通达信", "联动通达信", kLinkTongDaXin),
                             FlagBox("选择框_同花顺", "联动同花顺", kLinkTongHuaShun)}));
    auto* themeSort = Group(this, "分组框EX2", "题材排序方式",
                            {ValueRadio("单选框EX1", "选股宝默认", kThemeSort, "1", &themeSortMode),
                             ValueRadio("单选框EX2", "涨停数量", kThemeSort, "2", &themeSortMode)});
    column->addWidget(themeSort);
    auto* stockSort = Group(this, "分组框EX1", "股票涨停列表排序方式",
                            {ValueRadio("单选框EX4", "连板高度排序", kStockSort, "1", &stockSortMode),
                             ValueRadio("单选框EX3", "涨停时间排序", kStockSort, "2", &stockSortMode)});
    column->addWidget(stockSort);
    column->addWidget(Group(this, "分组框EX4", "窗口位置",
                            {ValueRadio("单选框_窗口顶部", "窗口顶部", kStripPosition, "1"),
                             ValueRadio("单选框_自由移动", "自由移动", kStripPosition, "2")}));

    auto* bottom = new QHBoxLayout;
    auto* reasonBox = FlagBox("选择框EX3", "显示股票的涨停原因", kShowReason, &showLimitUpReason);
    reasonBox->setParent(this);
    bottom->addWidget(reasonBox);
    auto* widthBox = FlagBox("选择框_窗口尺寸", "记住窗口尺寸", kRememberWidth);
    widthBox->setParent(this);
    bottom->addWidget(widthBox);
    auto* heightColumn = new QVBoxLayout;
    heightColumn->addWidget(new KitLabel("窗口高度", this));
    auto* height = Named(new KitEdit({}, this), "编辑框EX1");
    height->setMaximumWidth(80);
    heightColumn->addWidget(height);
    bottom->addLayout(heightColumn);
    bottom->addStretch(1);
    column->addLayout(bottom);

    // The height is written at every keystroke; the strip takes it when the box loses the focus.
    connect(height, &QLineEdit::textEdited, this,
            [height] { WriteBoardSetting(kStripHeight, height->Text()); });
    connect(height, &KitEdit::FocusChanged, this, [height](int state) {
        if (state == 0) stripHeightText.Set(height->Text());
    });
    // The data source only switches the sort options on and off; it is not stored.
    for (auto [radio, on] : {std::pair{kaiPanLa, false}, std::pair{xuanGuBao, true}})
        connect(radio, &QAbstractButton::clicked, this, [themeSort, stockSort, reasonBox, on = on] {
            themeSort->setEnabled(on);
            stockSort->setEnabled(on);
            reasonBox->setEnabled(on);
        });
    xuanGuBao->SetChecked(true);
}

void OpenBoardSettingsWindow(BoardSettingsWindow& window) {
    // 1. The top edge.
    window.move(window.x(), 35);
    // 2. The globals the window changes.
    themeSortMode = ReadBoardSettingNumber(kThemeSort);
    showLimitUpReason = ReadBoardSettingFlag(kShowReason);
    stockSortMode = ReadBoardSettingNumber(kStockSort);
    // 3. The window's own keys.
    const std::string rememberWidth = ReadBoardSetting(kRememberWidth);
    const std::string position = ReadBoardSetting(kStripPosition);
    const std::string height = ReadBoardSetting(kStripHeight);
    const std::string linkTongHuaShun = ReadBoardSetting(kLinkTongHuaShun);
    const std::string linkTongDaXin = ReadBoardSetting(kLinkTongDaXin);
    // 4-10. The controls.
    window.Control<KitCheckBox>("选择框_同花顺")->SetCheckedText(linkTongHuaShun);
    window.Control<KitCheckBox>("选择框_通达信")->SetCheckedText(linkTongDaXin);
    window.Control<KitEdit>("编辑框EX1")->SetText(height.empty() ? std::string(kDefaultStripHeight) : height);
    window.Control<KitRadio>(position == "2" ? "单选框_自由移动" : "单选框_窗口顶部")->SetChecked(true);
    window.Control<KitCheckBox>("选择框_窗口尺寸")->SetCheckedText(rememberWidth);
    window.Control<KitRadio>(stockSortMode == 1 ? "单选框EX4" : "单选框EX3")->SetChecked(true);
    window.Control<KitCheckBox>("选择框EX3")->SetChecked(showLimitUpReason);
    window.Control<KitRadio>(themeSortMode == 1 ? "单选框EX1" : "单选框EX2")->SetChecked(true);
}
