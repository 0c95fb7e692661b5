#include "quelline/settings_panel.h"

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QSignalBlocker>

#include "common/ini.h"
#include "common/kit/controls.h"
#include "common/kit/dialogs.h"
#include "common/kit/kit.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/text.h"
#include "quelline/hot_key.h"
#include "quelline/monitor_globals.h"
#include "quelline/monitor_layout.h"

int savedWindowWidth = 0;
int savedWindowHeight = 0;

namespace {

// 分组框EX1 of the monitor window.
KitGroupBox* PanelOf(QWidget& window) {
    return FindControl<KitGroupBox>(&window, "分组框EX1");
}

std::function<void(QWidget&, int)>& HotKeyRegistrar() {
    static std::function<void(QWidget&, int)> registrar;
    return registrar;
}

constexpr std::uint32_t kBlockListColour = 0xB4FFFFFFu;
constexpr int kBlockRowHeight = 30;

template <class W>
W* Place(W* widget, int left, int top, int width, int height) {
    widget->setGeometry(left, top, width, height);
    return widget;
}

KitCheckBox* Box(QWidget* page, const char* name, const char* caption, int left, int top, int width = 150) {
    return Place(Named(new KitCheckBox(caption, page), name), left, top, width, 22);
}

KitLabel* Heading(QWidget* page, const char* name, const char* caption, int left, int top) {
    auto* label = Place(Named(new KitLabel(caption, page), name), left, top, 200, 22);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

void Tick(QWidget& window, const char* box, bool on) {
    if (!on) return;  // a flag that is not "真" leaves the box as it is
    if (auto* b = FindControl<KitCheckBox>(&window, box)) b->SetChecked(true);
}

// The alert-kind boxes and 热点, 题材理由, 融资 show their key once the file exists: ticked for "真",
// unticked otherwise (a missing key too). Only a first start without the file keeps their designed ticks.
void ShowKey(QWidget& window, const char* box, const std::string& value, bool fileFound) {
    if (!fileFound) return;
    if (auto* b = FindControl<KitCheckBox>(&window, box)) b->SetChecked(IniFlagOn(value));
}

bool Ticked(const QWidget& window, const char* box) {
    auto* b = FindControl<KitCheckBox>(&window, box);
    return b && b->Checked();
}

std::string EditText(const QWidget& window, const char* edit) {
    auto* e = FindControl<KitEdit>(&window, edit);
    return e ? e->Text() : std::string();
}

// The file name of a block-file path: the text after its last "\" or "/".
std::string BlockFileName(const std::string& path) {
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

constexpr std::uint32_t kAppearanceCellColour = 0xFFF8F9FAu;
constexpr int kPickButtonColumn = 2;

// The block-file rows: number, file name, path; 30 high, every cell 0xB4FFFFFF.
void AddBlockRow(SuperList& files, int number, const std::string& path) {
    const int row = files.AddRow({std::to_string(number), BlockFileName(path), path});
    files.SetRowHeight(row, kBlockRowHeight);
    for (int c = 0; c < files.ColumnCount(); ++c) files.SetTextColor(row, c, kBlockListColour);
}

int ShownScheme(const QWidget& window) {
    auto* combo = FindControl<KitComboBox>(&window, "组合框_外观");
    const std::string text = combo ? combo->CurrentText() : std::string();
    return text == "个股配色" ? 1 : text == "板块配色" ? 2 : 0;
}

}  // namespace

double OpacityOf(int position) {
    return std::max(0.2, 1.0 - std::clamp(position, 0, 255) / 255.0);
}

// ---- the panel's controls -------------------------------------------------------------------------------

void SetPanelHotKeyRegistrar(std::function<void(QWidget& window, int id)> registrar) {
    HotKeyRegistrar() = std::move(registrar);
}

void BuildMonitorSettingsPanel(QWidget& window, KitGroupBox& panel) {
    QWidget* w = &window;
    auto* tabs = Place(Named(new KitTabs(&panel), "选择夹EX1"), 5, 8, 361, 345);

    // Alerts: the twelve kinds of stock alert and the plate alerts.
    auto* alerts = new QWidget;
    Heading(alerts, "标签EX1", "个股异动提醒", 10, 6);
    Box(alerts, "选择框_个股异动", "启用", 200, 6, 100);
    for (std::size_t k = 0; k < AlertKindTable.size(); ++k) {
        auto* box = Box(alerts, AlertKindTable[k].checkBox, AlertKindTable[k].text, 15 + int(k % 3) * 112,
                        36 + int(k / 3) * 28, 110);
        box->SetChecked(true);
    }
    Heading(alerts, "标签EX3", "板块异动提醒", 10, 158);
    Box(alerts, "选择框_板块异动", "板块拉升、板块跳水", 15, 186, 200);
    tabs->AddTab("异动提醒", alerts);

    // Functions: hot key, speech, hot topics, labels, the TongDaXin link, transparency.
    auto* functions = new QWidget;
    Box(functions, "选择框_注册热键", "启用快捷键ALT+", 10, 8, 140);
    KeepHotKeyEdit(Place(Named(new KitEdit({}, functions), "编辑框__热键"), 155, 8, 80, 22));
    Box(functions, "选择框_朗读", "启用语音朗读功能", 10, 38);
    Box(functions, "选择框_声音", "启用声音提醒功能", 180, 38);
    Box(functions, "选择框_热点", "启用实时热点题材", 10, 68)->SetChecked(true);
    Box(functions, "选择框_题材理由", "显示题材上涨理由", 180, 68)->SetChecked(true);
    Box(functions, "选择框_融资", "显示解禁 减持  业绩等标签", 10, 98, 300)->SetChecked(true);
    Box(functions, "选择框_联动通达信", "联动通达信", 10, 128, 100);
    Place(Named(new KitEdit("通达信", functions), "编辑框_联动"), 112, 128, 90, 22);
    Place(Named(new KitLabel("券商版填写相应的标题名", functions), "标签EX5"), 208, 128, 150, 22);
    Place(Named(new KitLabel("调节透明度", functions), "标签EX2"), 10, 178, 80, 22);
    auto* slider = Place(Named(new KitSlider(Qt::Horizontal, functions), "滑块条EX1"), 95, 178, 240, 22);
    slider->SetRange(0, 255);
    auto* position = Place(Named(new KitLabel({}, functions), "标签_滑块条位置"), 95, 156, 40, 20);
    position->hide();
    tabs->AddTab("功能设置", functions);

    // Appearance: the colours of the stock and the plate alerts.
    auto* look = new QWidget;
    auto* scheme = Place(Named(new KitComboBox(look), "组合框_外观"), 10, 8, 120, 24);
    scheme->SetItems({"个股配色", "板块配色"});
    Place(Named(new KitButton("初始颜色", look), "按钮__初始颜色"), 250, 8, 90, 24);
    auto* colours = Place(Named(new SuperList(look), "超级列表框_外观"), 10, 40, 335, 270);
    colours->InsertColumn("序号", 50);
    colours->InsertColumn("颜色", 200);
    colours->InsertColumn("", 50);
    tabs->AddTab("外观设置", look);

    // Watched blocks: every stock, or only the stocks of chosen TongDaXin block files.
    auto* blocks = new QWidget;
    Place(Named(new KitRadio("所有A股", blocks), "单选框_全部"), 10, 6, 100, 22)->SetChecked(true);
    Place(Named(new KitRadio("自定义板块", blocks), "单选框_自定义"), 120, 6, 120, 22);
    auto* hint = Place(
        Named(
            new KitLabel("当选择自定义板块的时候单击添加按钮选择通达信根目录T0002\\blocknew 存放的通达信板块",
                         blocks),
            "标签EX4"),
        10, 32, 335, 40);
    hint->setWordWrap(true);
    auto* files = Place(Named(new SuperList(blocks), "超级列表框_板块"), 10, 76, 335, 200);
    files->InsertColumn("序号", 40);
    files->InsertColumn("板块", 100);
    files->InsertColumn("路径", 190);
    files->SetRowHeight(kBlockRowHeight);
    Place(Named(new KitButton("添加", blocks), "按钮_添加板块"), 10, 284, 80, 26);
    Place(Named(new KitButton("删除", blocks), "按钮_删除板块"), 100, 284, 80, 26);
    tabs->AddTab("板块监控", blocks);

    auto* confirm = Place(Named(new KitButton("确认", &panel), "按钮_确认"), 190, 360, 80, 28);
    auto* cancel = Place(Named(new KitButton("取消", &panel), "按钮_取消"), 280, 360, 80, 28);
    QObject::connect(confirm, &QPushButton::clicked, w, [w] { ConfirmMonitorSettings(*w); });
    QObject::connect(cancel, &QPushButton::clicked, w, [w] { CancelMonitorSettings(*w); });

    // The panel's handlers.
    auto* settings = FindControl<KitButton>(w, "图片按钮_设置");
    QObject::connect(settings, &QPushButton::clicked, w, [w] { ShowMonitorSettingsPanel(*w); });
    WatchHover(settings, ShowSettingsTip);
    QObject::connect(scheme, &QComboBox::currentIndexChanged, w,
                     [w](int index) { OnAppearanceSchemeChanged(*w, index); });
    QObject::connect(colours, &SuperList::SlotEvent, w,
                     [w](int event, int row, int, int) { PickAppearanceColour(*w, event, row); });
    QObject::connect(FindControl<KitButton>(w, "按钮__初始颜色"), &QPushButton::clicked, w,
                     [w] { ResetAppearanceColours(*w); });
    QObject::connect(FindControl<KitCheckBox>(w, "选择框_置顶"), &QCheckBox::clicked, w,
                     [w] { OnTopmostCheckbox(*w); });
    QObject::connect(FindControl<KitCheckBox>(w, "选择框_个股异动"), &QCheckBox::clicked, w,
                     [w] { OnStockAlertsCheckbox(*w); });
    QObject::connect(slider, &QSlider::valueChanged, w, [w] { OnTransparencySlider(*w); });
    QObject::connect(slider, &QSlider::sliderPressed, w, [w] { ShowSliderLabel(*w); });
    QObject::connect(slider, &QSlider::sliderReleased, w, [w] { HideSliderLabel(*w); });
    QObject::connect(FindControl<KitButton>(w, "按钮_添加板块"), &QPushButton::clicked, w,
                     [w] { AddBlockFiles(*w); });
    QObject::connect(FindControl<KitButton>(w, "按钮_删除板块"), &QPushButton::clicked, w,
                     [w] { RemoveBlockFile(*w); });
}

// ---- load, save, confirm --------------------------------------------------------------------------------

void LoadMonitorSettings(QWidget& window) {
    const MonitorSettings s = ReadMonitorSettings(MonitorSettingsFile());
    stockColourLabels = StockColourLabels();
    plateColourLabels = PlateColourLabels();

    hotKeySetting = s.hotKey;
    hotKeyName = s.hotKeyName;
    if (IniFlagOn(hotKeySetting)) {
        Tick(window, "选择框_注册热键", true);
        if (auto* e = FindControl<KitEdit>(&window, "编辑框__热键")) e->SetText(hotKeyName);
    }
    linkSetting = s.link;
    linkKeyword = s.linkKeyword;
    if (IniFlagOn(linkSetting)) {
        Tick(window, "选择框_联动通达信", true);
        if (auto* e = FindControl<KitEdit>(&window, "编辑框_联动")) e->SetText(linkKeyword);
    }
    const bool all = IniFlagOn(s.allStocks);
    if (auto* r = FindControl<KitRadio>(&window, all ? "单选框_全部" : "单选框_自定义")) r->SetChecked(true);

    watchedBlockText.clear();
    if (auto* files = FindControl<SuperList>(&window, "超级列表框_板块")) {
        files->DeleteAllRows();
        for (int i = 1; i <= int(s.blockPaths.size()); ++i)
            AddBlockRow(*files, i, s.blockPaths[size_t(i) - 1]);
    }

    StockColourScheme = s.stockColours;
    PlateColourScheme = s.plateColours;
    ShowKey(window, "选择框_题材理由", s.themeReasons, s.fileFound);
    ShowKey(window, "选择框_融资", s.labels, s.fileFound);
    ShowKey(window, "选择框_热点", s.hotTopics, s.fileFound);
    Tick(window, "选择框_朗读", IniFlagOn(s.speak));

    if (auto* slider = FindControl<KitSlider>(&window, "滑块条EX1")) {
        QSignalBlocker quiet(slider);  // loading is no move of the user's: no position label
        slider->SetPosition(s.sliderPosition);
    }
    window.setWindowOpacity(OpacityOf(s.sliderPosition));
    if (IniFlagOn(s.topmost)) {
        Tick(window, "选择框_置顶", true);
        SetWindowTopmost(&window, true);
    }

    for (int k : kAlertKindKeyOrder) ShowKey(window, AlertKindTable[k].checkBox, s.kinds[k], s.fileFound);
    Tick(window, "选择框_板块异动", IniFlagOn(s.plateAlerts));
    const bool stockAlerts = IniFlagOn(s.stockAlerts);
    Tick(window, "选择框_个股异动", stockAlerts);
    for (const AlertKind& kind : AlertKindTable)
        if (auto* b = FindControl<KitCheckBox>(&window, kind.checkBox)) b->setEnabled(stockAlerts);
    AlertFeedUrl = AlertFeedUrlFor(s);
}

void SaveMonitorSettings(QWidget& window) {
    PanelOf(window)->hide();
    SavedMonitorSettings s;
    s.stockAlerts = Ticked(window, "选择框_个股异动");
    s.plateAlerts = Ticked(window, "选择框_板块异动");
    for (std::size_t k = 0; k < AlertKindTable.size(); ++k)
        s.kinds[k] = Ticked(window, AlertKindTable[k].checkBox);
    if (auto* slider = FindControl<KitSlider>(&window, "滑块条EX1")) s.sliderPosition = slider->Position();
    s.speak = Ticked(window, "选择框_朗读");
    s.hotKey = Ticked(window, "选择框_注册热键");
    s.hotKeyName = EditText(window, "编辑框__热键");
    s.link = Ticked(window, "选择框_联动通达信");
    s.hotTopics = Ticked(window, "选择框_热点");
    s.labels = Ticked(window, "选择框_融资");
    s.linkKeyword = EditText(window, "编辑框_联动");
    s.sound = Ticked(window, "选择框_声音");
    auto* all = FindControl<KitRadio>(&window, "单选框_全部");
    s.allStocks = all && all->Checked();
    s.themeReasons = Ticked(window, "选择框_题材理由");
    StockColourScheme = editStockColours;
    PlateColourScheme = editPlateColours;
    s.stockColours = StockColourScheme;
    s.plateColours = PlateColourScheme;
    if (auto* files = FindControl<SuperList>(&window, "超级列表框_板块"))
        for (int r = 0; r < files->RowCount(); ++r) s.blockPaths.push_back(files->Text(r, 2));
    WriteMonitorSettings(MonitorSettingsFile(), s);
    LoadMonitorSettings(window);
}

void ConfirmMonitorSettings(QWidget& window) {
    auto* files = FindControl<SuperList>(&window, "超级列表框_板块");
    auto* custom = FindControl<KitRadio>(&window, "单选框_自定义");
    if ((!files || files->RowCount() == 0) && custom && custom->Checked()) {
        ShowMessageBox("自定义板块后，请添加要监控的板块", &window);
        return;
    }
    UnregisterWindowHotKey(&window, kStartHotKeyId);
    UnregisterWindowHotKey(&window, kConfirmHotKeyId);
    SaveMonitorSettings(window);
    if (IniFlagOn(hotKeySetting) && HotKeyRegistrar()) HotKeyRegistrar()(window, kConfirmHotKeyId);
    if (savedWindowWidth > 0 && savedWindowHeight > 0) window.resize(savedWindowWidth, savedWindowHeight);
}

// ---- the panel's own handlers ------------------------------------------------------------------------

void ShowMonitorSettingsPanel(QWidget& window) {
    editStockColours = StockColourScheme;
    editPlateColours = PlateColourScheme;
    // The list, the picker and the reset follow the combo: it opens on the stock colours.
    if (auto* combo = FindControl<KitComboBox>(&window, "组合框_外观")) {
        QSignalBlocker quiet(combo);
        combo->SetCurrentIndex(0);
    }
    FillAppearanceList(window, stockColourLabels, 1);
    savedWindowHeight = window.height();
    savedWindowWidth = window.width();
    PanelOf(window)->show();
    PanelOf(window)->raise();
    window.resize(kMonitorWidth, kPanelWindowHeight);
}

void CancelMonitorSettings(QWidget& window) {
    PanelOf(window)->hide();
    if (savedWindowWidth > 0 && savedWindowHeight > 0) window.resize(savedWindowWidth, savedWindowHeight);
}

void ShowSettingsTip(bool entering) {
    if (entering)
        ShowTip("设置", 3000, std::nullopt, nullptr, 0xFFFFFFFFu, 0xFF000000u);
    else
        HideTip();
}

void OnAppearanceSchemeChanged(QWidget& window, int index) {
    if (index == 0) FillAppearanceList(window, stockColourLabels, 1);
    if (index == 1) FillAppearanceList(window, plateColourLabels, 2);
}

void FillAppearanceList(QWidget& window, const std::vector<std::string>& labels, int scheme) {
    auto* list = FindControl<SuperList>(&window, "超级列表框_外观");
    if (!list) return;
    list->LockDrawing();
    list->DefineCellSlot(kPickButtonColumn, 0, SuperList::SlotKind::Button, QRect(5, 5, 35, 20));
    list->DeleteAllRows();
    for (int i = 1; i <= int(labels.size()); ++i) {
        const int row = list->AddRow({std::to_string(i), labels[size_t(i) - 1]});
        list->SetRowHeight(row, kBlockRowHeight);
        list->SetCellSlotText(row, kPickButtonColumn, 0, "...");
        for (int c = 0; c < list->ColumnCount(); ++c) list->SetTextColor(row, c, kAppearanceCellColour);
    }
    list->UnlockDrawing();
    for (int r = 0; r < list->RowCount(); ++r) {
        if (scheme == 1 && r < kStockColourCount) list->SetTextColor(r, 1, editStockColours[size_t(r)]);
        if (scheme == 2 && r < kPlateColourCount) list->SetTextColor(r, 1, editPlateColours[size_t(r)]);
    }
}

void PickAppearanceColour(QWidget& window, int code, int row) {
    if (code != SuperList::kSlotClicked) return;
    auto* list = FindControl<SuperList>(&window, "超级列表框_外观");
    if (!list || row < 0 || row >= list->RowCount()) return;
    const QPoint at = window.geometry().topLeft() + QPoint(50, 50);
    const std::optional<std::uint32_t> colour =
        PickColor(&window, list->TextColor(row, 1), {}, "确定&&取消", 300, at);
    if (!colour) return;
    list->SetTextColor(row, 1, *colour);
    const int scheme = ShownScheme(window);
    if (scheme == 1 && row < kStockColourCount) editStockColours[size_t(row)] = *colour;
    if (scheme == 2 && row < kPlateColourCount) editPlateColours[size_t(row)] = *colour;
}

void ResetAppearanceColours(QWidget& window) {
    auto* list = FindControl<SuperList>(&window, "超级列表框_外观");
    const int scheme = ShownScheme(window);
    if (scheme == 1) editStockColours = InitialStockColours();
    if (scheme == 2) editPlateColours = InitialPlateColours();
    if (!list || scheme == 0) return;
    const int count = scheme == 1 ? int(kStockColourCount) : int(kPlateColourCount);
    for (int r = 0; r < count && r < list->RowCount(); ++r)
        list->SetTextColor(r, 1, scheme == 1 ? editStockColours[size_t(r)] : editPlateColours[size_t(r)]);
}

void OnTopmostCheckbox(QWidget& window) {
    const bool topmost = Ticked(window, "选择框_置顶");
    SetWindowTopmost(&window, topmost);
    WriteTopmostSetting(MonitorSettingsFile(), topmost);
}

void OnStockAlertsCheckbox(QWidget& window) {
    const bool on = Ticked(window, "选择框_个股异动");
    for (const AlertKind& kind : AlertKindTable)
        if (auto* b = FindControl<KitCheckBox>(&window, kind.checkBox)) b->setEnabled(on);
}

QPoint ClientOriginOnScreen(const QWidget* window) {
    const QWidget* w = window ? window : QApplication::focusWidget();
    return w ? w->window()->mapToGlobal(QPoint(0, 0)) : QPoint();
}

QPoint CursorPosInWindow(const QWidget* window) {
    return QCursor::pos() - ClientOriginOnScreen(window);
}

void OnTransparencySlider(QWidget& window) {
    const QPoint p = CursorPosInWindow(&window);
    auto* label = FindControl<KitLabel>(&window, "标签_滑块条位置");
    auto* slider = FindControl<KitSlider>(&window, "滑块条EX1");
    if (!label || !slider) return;
    label->show();
    label->raise();
    window.setWindowOpacity(OpacityOf(slider->Position()));
    label->SetText(std::to_string(slider->Position()));
    const QPoint left = label->parentWidget()->mapFrom(&window, QPoint(p.x() - 35, 0));
    label->move(left.x(), label->y());
}

void ShowSliderLabel(QWidget& window) {
    if (auto* label = FindControl<KitLabel>(&window, "标签_滑块条位置")) label->show();
}

void HideSliderLabel(QWidget& window) {
    if (auto* label = FindControl<KitLabel>(&window, "标签_滑块条位置")) label->hide();
}

void AddBlockFiles(QWidget& window) {
    auto* files = FindControl<SuperList>(&window, "超级列表框_板块");
    if (!files) return;
    const std::string chosen = ChooseFilesDialog(&window, "打开", "板块文件（*.blk）|*.blk", {}, true);
    const std::vector<std::string> paths = SplitLines(chosen);
    for (int i = 1; i <= int(paths.size()); ++i) AddBlockRow(*files, i, paths[size_t(i) - 1]);
}

void RemoveBlockFile(QWidget& window) {
    auto* files = FindControl<SuperList>(&window, "超级列表框_板块");
    if (!files) return;
    const int row = files->CurrentRow();
    if (row < 0) {
        ShowMessageBox("请先选中要删除的板块", &window);
        return;
    }
    files->DeleteRow(row);
}
