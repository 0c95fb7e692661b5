#include "harvane/exports/block_import_window.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <algorithm>

#include "common/file_bytes.h"
#include "common/ini.h"
#include "common/kit/controls.h"
#include "common/kit/dialogs.h"
#include "common/kit/kit.h"
#include "common/kit/popups.h"
#include "common/kit/widgets.h"
#include "common/tdx_blocks.h"
#include "common/tdx_marks.h"
#include "common/text.h"
#include "harvane/exports/toast.h"
#include "harvane/state/settings.h"

namespace {

constexpr const char* kNoBlockFolder = "请先设置通达信自定义文件夹blocknew文件夹路径";
constexpr const char* kFolderPickerTitle = "选择自定义板块路径";
constexpr const char* kImportedNote = "成功导入重启通达信查看自定义板块";
constexpr const char* kPlateSwitched = "板块已切换，请重新导入";
constexpr int kCountStep = 5;
constexpr int kPickerHeight = 150;
const std::vector<std::uint32_t> kPresetColors = {0xFFFF0000u, 0xFF0000FFu, 0xFF00FF00u};

KitCheckBox* Box(BlockImportWindow& window, const char* name) {
    return window.Control<KitCheckBox>(name);
}

bool Ticked(BlockImportWindow& window, const char* name) {
    auto* box = Box(window, name);
    return box && box->Checked();
}

}  // namespace

BlockImportWindow::BlockImportWindow(SectorPlateSource& source, QWidget* owner)
    : QDialog(owner), source_(source) {
    setObjectName(QStringLiteral("BlockImportWindow"));
    setWindowTitle(QStringLiteral("导入通达信"));
    SizeWindowInScreen(*this, QSize(460, 260));
    auto* column = new QVBoxLayout(this);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(Named(new KitLabel("自定义板块名称：", this), "标签_板块名称"));
    nameRow->addWidget(Named(new KitEdit({}, this), "编辑框EX1"), 1);
    column->addLayout(nameRow);

    auto* countRow = new QHBoxLayout;
    countRow->addWidget(Named(new KitLabel("导入股票数量：", this), "标签_导入数量"));
    auto* count = Named(new KitMultiButton(KitMultiButton::Style::Number, this), "多功能按钮_数量");
    count->setFixedWidth(100);
    countRow->addWidget(count);
    countRow->addStretch(1);
    column->addLayout(countRow);

    auto* markRow = new QHBoxLayout;
    auto* mark = Named(new KitCheckBox("标记股票", this), "选择框_标记");
    mark->SetChecked(true);
    markRow->addWidget(mark);
    auto* keepOld = Named(new KitCheckBox("叠加以前标记", this), "选择框_叠加以前标记");
    markRow->addWidget(keepOld);
    auto* before = Named(new KitRadio("标记前", this), "单选框_标记前");
    auto* after = Named(new KitRadio("标记后", this), "单选框_标记后");
    auto* placement = new QButtonGroup(this);
    placement->addButton(before);
    placement->addButton(after);
    before->SetChecked(true);
    markRow->addWidget(before);
    markRow->addWidget(after);
    markRow->addWidget(Named(new KitLabel("标记颜色：", this), "标签_标记颜色"));
    auto* color = Named(new KitMultiButton(KitMultiButton::Style::Color, this), "多功能按钮_颜色");
    color->SetColor(0xFFFF0000u);
    color->setFixedWidth(60);
    markRow->addWidget(color);
    markRow->addStretch(1);
    column->addLayout(markRow);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* folder = Named(new KitButton("通达信路径", this), "按钮_通达信路径");
    auto* start = Named(new KitButton("开始导入", this), "按钮_开始导入");
    for (KitButton* b : {folder, start}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    column->addLayout(buttons);
    column->addStretch(1);

    // The look of the popup note.
    auto* noteTemplate = Named(new KitGroupBox({}, this), "分组框_弹出提示1");
    noteTemplate->hide();

    ToggleKeepOldMarks(*this);
    connect(start, &QPushButton::clicked, this, [this] { ImportToTdxBlock(*this); });
    connect(folder, &QPushButton::clicked, this, [this] { ChooseImportBlockFolder(*this); });
    connect(color, &KitMultiButton::PartClicked, this, [this](int) { ChooseImportMarkColor(*this); });
    connect(count, &KitMultiButton::PartClicked, this, [this](int part) { StepImportCount(*this, part); });
    connect(keepOld, &QCheckBox::clicked, this, [this] { ToggleKeepOldMarks(*this); });
}

void OpenBlockImportWindow(BlockImportWindow& window) {
    SectorPlateSource& source = window.Source();
    std::string plate = source.PlateName();
    if (ContainsText(plate, "/")) {
        plate = ReplaceTextChain(plate, "/", "-");
        source.SetPlateName(plate);
    }
    if (auto* name = window.Control<KitEdit>("编辑框EX1")) name->SetText(plate + "_KPL");
    window.SetNamedPlate(source.RowsPlate());
    if (auto* count = window.Control<KitMultiButton>("多功能按钮_数量"))
        count->SetCaption(std::to_string(source.RowCount()));
}

void ImportToTdxBlock(BlockImportWindow& window) {
    const std::string folder = ReadSetting(settings::kTdxBlockFolder);
    if (!IsFolderPresent(folder)) {
        ShowMessageBox(kNoBlockFolder, &window);
        return;
    }
    SectorPlateSource& source = window.Source();
    // The block is named after the plate of the opening: another plate's stocks never go into it.
    if (source.RowsPlate() != window.NamedPlate()) {
        ShowMessageBox(kPlateSwitched, &window);
        return;
    }
    auto* count = window.Control<KitMultiButton>("多功能按钮_数量");
    // A count above the rows imports the rows there are.
    const int rows = std::clamp(count ? IniIntValue(count->Caption()) : 0, 0, source.RowCount());
    std::vector<std::string> codes;
    std::vector<TdxImportMarkRow> marks;
    for (int r = 0; r < rows; ++r) {
        codes.push_back(source.Code(r));
        marks.push_back({codes.back(), source.Tag(r)});
    }

    auto* name = window.Control<KitEdit>("编辑框EX1");
    const TdxBlockWriteResult block =
        WriteTdxCustomBlock(folder, name ? name->Text() : std::string(), codes, false);
    if (!block.ok) {
        ShowMessageBox(block.error, &window);
        return;
    }

    TdxImportMarkOptions options;
    options.writeTips = Ticked(window, "选择框_标记");
    options.keepOldWord = Ticked(window, "选择框_叠加以前标记");
    auto* before = window.Control<KitRadio>("单选框_标记前");
    options.tagFirst = before && before->Checked();
    auto* color = window.Control<KitMultiButton>("多功能按钮_颜色");
    options.colorArgb = color ? color->Color() : 0;
    // The tags are of the day of the list's rows, which the sector window's own day steps move.
    options.tradingDate = source.RowsDay();
    const TdxMarkFileResult marked =
        MarkImportedStocksInTdxFile(ReadSetting(settings::kTdxMarkFilePath), marks, options);
    if (!marked.ok) ShowMessageBox(marked.message, &window);

    ShowToast(kImportedNote, window.Control<QWidget>("分组框_弹出提示1"), &window);
}

void ChooseImportBlockFolder(BlockImportWindow& window) {
    WriteSetting(settings::kTdxBlockFolder, BrowseForFolder(kFolderPickerTitle, &window));
}

void ChooseImportMarkColor(BlockImportWindow& window) {
    auto* button = window.Control<KitMultiButton>("多功能按钮_颜色");
    if (!button) return;
    const std::optional<std::uint32_t> picked =
        PickColor(button, button->Color(), kPresetColors, "确定&&取消", button->width(), kPickerHeight,
                  button->mapToGlobal(QPoint(0, button->height())));
    if (picked) button->SetColor(*picked);
}

void StepImportCount(BlockImportWindow& window, int part) {
    auto* count = window.Control<KitMultiButton>("多功能按钮_数量");
    if (!count) return;
    int n = IniIntValue(count->Caption());
    if (part == KitMultiButton::kUpPart) {
        if (n < window.Source().RowCount()) n += kCountStep;
    } else if (part == KitMultiButton::kDownPart) {
        if (n > kCountStep) n -= kCountStep;
    } else {
        return;
    }
    count->SetCaption(std::to_string(n));
}

void ToggleKeepOldMarks(BlockImportWindow& window) {
    const bool keepOld = Ticked(window, "选择框_叠加以前标记");
    for (const char* name : {"单选框_标记前", "单选框_标记后"})
        if (auto* radio = window.Control<KitRadio>(name)) radio->setEnabled(keepOld);
}

void ShowBlockImportWindow(SectorPlateSource& source) {
    BlockImportWindow window(source);
    OpenBlockImportWindow(window);
    window.exec();
}
