#include "harvane/exports/export_block_window.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QHeaderView>

#include "common/kit/controls.h"
#include "common/kit/dialogs.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/program_folder.h"
#include "common/tdx_blocks.h"
#include "common/text.h"
#include "harvane/exports/plate_stocks.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"

namespace {

constexpr const char* kKaiPanLaPrefix = "开盘啦-";
constexpr const char* kNoBlockFolder = "请先设置通达信blocknew文件夹路径";
constexpr const char* kFolderPickerTitle = "选择自定义板块路径";
constexpr const char* kDatePickerTitle = "选择起始时间";
constexpr int kCopiedRowHeight = 30;
constexpr std::uint32_t kCopiedTextColor = 0xFFF5F5F5u;
constexpr std::uint32_t kCopiedBoardsColor = 0xFFFF0000u;
constexpr std::uint32_t kCopiedReasonColor = 0xFF00FFFFu;

// The controls that only the KaiPanLa source shows. The day button is one of them: the other sources'
// lists are the theme's copied rows, which no picked day downloads again.
constexpr const char* kKaiPanLaControls[] = {"单选框_所有股票", "单选框_涨停数量", "分组框EX2",
                                             "高级表格EX1",     "标签_载入股票",   "多功能按钮_时间"};

struct Tip {
    const char* control;
    const char* text;
};
constexpr Tip kTips[] = {
    {"按钮_通达信路径", "选择通达信存放自定义板块的文件夹 比如：E:\\通达信金融终端\\T0002\\blocknew"},
    {"单选框_板块叠加", "保留已有自定义板块中的股票后添加新的股票"},
    {"单选框_板块覆盖", "直接删除自定义板块股票后添加新的股票"},
};

std::string ShownDay(ExportBlockWindow& window) {
    auto* day = window.Control<KitMultiButton>("多功能按钮_时间");
    return day ? day->Caption() : std::string();
}

bool LimitUpsChosen(ExportBlockWindow& window) {
    auto* limitUps = window.Control<KitRadio>("单选框_涨停数量");
    return limitUps && limitUps->Checked();
}

// The theme shown has no KaiPanLa plate on the day (none picked with it, and the day's ranking lacks its
// name): the list says so, and no download is under way.
void SayNoKaiPanLaPlate(ExportBlockWindow& window) {
    if (auto* label = window.Control<KitLabel>("标签_载入股票")) label->SetText({});
    if (auto* list = window.Control<SuperList>("超级列表框_个股"))
        SetEmptyViewNote(list, NoKaiPanLaPlateNote(selectedThemeName.Get()));
}

// Downloads the shown day's stocks of the plate shown (the selected plate or the clicked sub-plate, the
// one the block is named after): the limit-up stocks when 涨停股票 is chosen, else all of them. Nothing
// without a day.
void DownloadShownDay(ExportBlockWindow& window) {
    const std::string day = ShownDay(window);
    if (day.empty()) return;
    const bool limitUps = LimitUpsChosen(window);
    const std::optional<std::string>& subPlate = window.ShownSubPlate();
    const PlateStockKind kind = subPlate ? (limitUps ? PlateStockKind::kTop150 : PlateStockKind::kWide)
                                         : (limitUps ? PlateStockKind::kTop100 : PlateStockKind::kAll);
    if (!StartPlateStockDownload(kind, day, subPlate.value_or(std::string())) && !subPlate)
        SayNoKaiPanLaPlate(window);
}

// Empties the stock list at once, for a download of another day or plate: until it comes, no stock of
// the one before stands there to be exported under the new block name or day.
void EmptyStockList(ExportBlockWindow& window) {
    if (auto* list = window.Control<SuperList>("超级列表框_个股")) {
        list->DeleteAllRows();
        SetEmptyViewNote(list, "");
    }
}

void SetBlockName(ExportBlockWindow& window, const std::string& name) {
    if (auto* edit = window.Control<KitEdit>("编辑框EX1")) edit->SetText(name);
}

// The rows of the theme limit-up list into the stock list, the boards into column `boardsColumn`.
void CopyThemeRows(ExportBlockWindow& window, int boardsColumn) {
    auto* target = window.Control<SuperList>("超级列表框_个股");
    auto* source = themeLimitUpListObject.As<SuperList>();
    if (!target || !source) return;
    for (int r = 0; r < source->RowCount(); ++r) {
        std::vector<std::string> cells(7);
        cells[0] = std::to_string(r + 1);
        cells[1] = source->Text(r, 1);
        cells[size_t(boardsColumn)] = source->Text(r, 2);
        cells[5] = source->Text(r, 3);
        cells[6] = BoardListCellCode(cells[1]);
        const int row = target->AddRow(cells);
        target->SetRowHeight(row, kCopiedRowHeight);
        target->SetTextColor(row, 0, kCopiedTextColor);
        target->SetTextColor(row, 1, kCopiedTextColor);
        target->SetTextColor(row, boardsColumn, kCopiedBoardsColor);
        target->SetTextColor(row, 5, kCopiedReasonColor);
    }
}

template <class W>
W* Add(QBoxLayout* layout, W* widget, int stretch = 0) {
    layout->addWidget(widget, stretch);
    return widget;
}

}  // namespace

ExportBlockWindow::ExportBlockWindow(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("窗口_导出自定义"));
    setWindowTitle(QStringLiteral("导入通达信"));
    SizeWindowInScreen(*this, QSize(780, 620));
    auto* column = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    Add(top, Named(new KitLabel("自定义板块名称：", this), "标签_股票涨停"));
    auto* name = Add(top, Named(new KitEdit({}, this), "编辑框EX1"), 1);
    name->setPlaceholderText(QStringLiteral("请输入文字"));
    Add(top, Named(new KitMultiButton(KitMultiButton::Style::Date, this), "多功能按钮_时间"))
        ->setMinimumWidth(150);
    Add(top, Named(new KitLabel(kPlateStockLoading, this), "标签_载入股票"));
    auto* close = Add(top, Named(new KitButton("✕", this), "图片按钮_关闭"));
    close->setFixedWidth(32);
    close->setAutoDefault(false);
    column->addLayout(top);

    auto* group = Named(new KitGroupBox({}, this), "分组框EX2");
    auto* groupRow = new QHBoxLayout(group);
    auto* choices = new QVBoxLayout;
    auto* limitUps = Add(choices, Named(new KitRadio("涨停股票", group), "单选框_涨停数量"));
    Add(choices, Named(new KitRadio("所有股票", group), "单选框_所有股票"));
    limitUps->SetChecked(true);
    auto* downloads = new QButtonGroup(group);
    downloads->addButton(limitUps);
    downloads->addButton(Control<KitRadio>("单选框_所有股票"));
    groupRow->addLayout(choices);
    auto* tableColumn = new QVBoxLayout;
    Add(tableColumn, Named(new KitLabel("板块强度", group), "标签_板块强度"));
    auto* table = Add(tableColumn, Named(new KitTable(group), "高级表格EX1"));
    table->setFixedHeight(kSubPlateRowHeight + 8);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    groupRow->addLayout(tableColumn, 1);
    column->addWidget(group);

    auto* list = Add(column, Named(new SuperList(this), "超级列表框_个股"), 1);
    const std::pair<const char*, int> columns[] = {{"编号", 40}, {"股票名称", 90}, {"地位", 60},
                                                   {"连板", 50}, {"涨幅", 60},     {"涨停原因", 260},
                                                   {"代码", 70}};
    for (auto [title, width] : columns) list->InsertColumn(title, width);

    auto* bottom = new QHBoxLayout;
    auto* replace = Add(bottom, Named(new KitRadio("板块覆盖", this), "单选框_板块覆盖"));
    auto* append = Add(bottom, Named(new KitRadio("板块叠加", this), "单选框_板块叠加"));
    append->SetChecked(true);
    auto* modes = new QButtonGroup(this);
    modes->addButton(replace);
    modes->addButton(append);
    bottom->addStretch(1);
    auto* folder = Add(bottom, Named(new KitButton("自定义路径", this), "按钮_通达信路径"));
    auto* start = Add(bottom, Named(new KitButton("开始导入", this), "按钮_开始导入"));
    for (KitButton* b : {folder, start}) b->setAutoDefault(false);
    column->addLayout(bottom);

    for (const Tip& tip : kTips) SetHoverTip(Control<QWidget>(tip.control), tip.text);
    connect(start, &QPushButton::clicked, this, [this] { ExportToTdxBlock(*this); });
    connect(folder, &QPushButton::clicked, this, [this] { ChooseTdxBlockFolder(*this); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(Control<KitMultiButton>("多功能按钮_时间"), &KitMultiButton::PartClicked, this,
            [this](int) { PickExportDate(*this); });
    connect(limitUps, &QRadioButton::clicked, this, [this] { StartExportDownload(*this); });
    connect(Control<KitRadio>("单选框_所有股票"), &QRadioButton::clicked, this,
            [this] { ReloadAllPlateStocks(*this); });
    connect(table, &KitTable::CellEvent, this,
            [this](int row, int col, int code) { DownloadClickedPlate(*this, row, col, code); });
}

void OpenExportBlockWindow(ExportBlockWindow& window, int sourceTab) {
    std::string theme = selectedThemeName.Get();
    theme = ReplaceTextChain(theme, "/", "");
    selectedThemeName.Set(theme);
    BindPlateStockTargets(window.Control<SuperList>("超级列表框_个股"),
                          window.Control<QWidget>("标签_载入股票"), window.Control<KitTable>("高级表格EX1"));

    const auto showKaiPanLaControls = [&window](bool shown) {
        for (const char* name : kKaiPanLaControls)
            if (auto* control = window.Control<QWidget>(name)) control->setVisible(shown);
    };
    switch (sourceTab) {
        case kExportKaiPanLaTab: {
            showKaiPanLaControls(true);
            SetBlockName(window, kKaiPanLaPrefix + theme);
            // The selected theme's day, also when a grid load has shifted or dropped its column since.
            const std::string day = selectedThemeDay.Get();
            if (day.empty()) {
                // No grid cell chosen yet: no day, so nothing to download.
                if (auto* label = window.Control<KitLabel>("标签_载入股票")) label->SetText({});
                break;
            }
            window.Control<KitMultiButton>("多功能按钮_时间")->SetCaption(day);
            const bool asked = StartPlateStockDownload(PlateStockKind::kTop100, day);
            StartSubPlateTable(day);
            if (!asked) SayNoKaiPanLaPlate(window);
            break;
        }
        case kExportNewHighsTab:
            showKaiPanLaControls(false);
            SetBlockName(window, "新高-" + theme);
            CopyThemeRows(window, 4);
            break;
        case kExportXuanGuBaoTab:
            showKaiPanLaControls(false);
            SetBlockName(window, "选股宝-" + theme);
            CopyThemeRows(window, 3);
            break;
        default:
            break;
    }
}

void PickExportDate(ExportBlockWindow& window) {
    auto* dayButton = window.Control<KitMultiButton>("多功能按钮_时间");
    if (!dayButton) return;
    const std::string answer = ShowDateDialog(kDatePickerTitle, "确定&&取消", dayButton->Caption(), &window);
    if (answer.empty()) return;  // cancelled: the day and the list stay
    const std::string day = answer.substr(0, answer.find(' '));
    dayButton->SetCaption(day);
    // The stocks and the sub-plate strengths shown are of the day before: none of them stands under the
    // picked day while it loads or when it fails. The sub-plates are asked for the picked day, as for the
    // day the window opened on.
    EmptyStockList(window);
    if (auto* table = window.Control<KitTable>("高级表格EX1"); table && table->isVisibleTo(&window))
        StartSubPlateTable(day);
    DownloadShownDay(window);
}

void StartExportDownload(ExportBlockWindow& window) {
    DownloadShownDay(window);
}

void ReloadAllPlateStocks(ExportBlockWindow& window) {
    DownloadShownDay(window);
}

void DownloadClickedPlate(ExportBlockWindow& window, int row, int column, int clickCode) {
    if (clickCode != KitTable::kLeftClick) return;
    auto* table = window.Control<KitTable>("高级表格EX1");
    if (!table) return;
    const std::string cell = table->Text(row, column);
    const std::string plate = column == 0 ? cell : cell.substr(0, cell.find("\r\n"));
    SetBlockName(window, kKaiPanLaPrefix + plate);
    if (column != 0) clickedSubPlateColumn.store(column);
    // The sub-plate is kept by its id: a picked day rebuilds the table, whose columns then go by that
    // day's strengths.
    window.SetShownSubPlate(column != 0 ? std::optional<std::string>(ClickedSubPlateId()) : std::nullopt);
    EmptyStockList(window);
    DownloadShownDay(window);
}

bool IsBlockNewFolder(std::string_view folder) {
    const std::size_t separator = folder.rfind(kNativeFolderSeparator);
    return separator != std::string_view::npos && folder.substr(separator + 1) == "blocknew";
}

void ExportToTdxBlock(ExportBlockWindow& window) {
    const std::string folder = ReadSetting(settings::kTdxBlockFolder);
    if (!IsBlockNewFolder(folder)) {
        ShowMessageBox(kNoBlockFolder, &window);
        return;
    }
    std::vector<std::string> codes;
    if (auto* list = window.Control<SuperList>("超级列表框_个股"))
        for (int r = 0; r < list->RowCount(); ++r) codes.push_back(list->Text(r, 6));
    auto* name = window.Control<KitEdit>("编辑框EX1");
    auto* append = window.Control<KitRadio>("单选框_板块叠加");
    const TdxBlockWriteResult written =
        WriteTdxCustomBlock(folder, name ? name->Text() : std::string(), codes, append && append->Checked());
    if (!written.ok) ShowMessageBox(written.error, &window);
}

void ChooseTdxBlockFolder(ExportBlockWindow& window) {
    WriteSetting(settings::kTdxBlockFolder, BrowseForFolder(kFolderPickerTitle, &window));
}

void ShowExportBlockWindow(int sourceTab) {
    ExportBlockWindow window;
    OpenExportBlockWindow(window, sourceTab);
    window.exec();
}
