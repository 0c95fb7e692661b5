#include "pennock/theme_export.h"

#include <QBoxLayout>
#include <QPointer>
#include <algorithm>
#include <atomic>
#include <set>

#include "common/clock.h"
#include "common/datetime.h"
#include "common/file_bytes.h"
#include "common/hosts.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/kit/controls.h"
#include "common/kit/dialogs.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/tdx_blocks.h"
#include "common/text.h"
#include "common/threads.h"
#include "common/xuangubao_requests.h"
#include "pennock/globals.h"
#include "pennock/settings_file.h"
#include "pennock/theme_tables.h"

namespace {

constexpr int kExportRowHeight = 30;
// The plates read of one surge stock: a stock is filed under a handful of plates.
constexpr int kExportPlatesRead = 100;
std::atomic<int> exportNoteMs{kExportNoteMs};

SuperList* MakeThemeList(QWidget* parent, const char* name) {
    auto* list = Named(new SuperList(parent), name);
    list->InsertColumn("题材名称", 100);
    list->InsertColumn("涨停数量", 80);
    list->SetRowHeight(kExportRowHeight);
    return list;
}

void AppendThemeRow(SuperList* list, const std::string& name, const std::string& count) {
    const int row = list->AddRow({name, count});
    list->SetTextColor(row, 0, kCellWhite);
    list->SetTextColor(row, 1, kCellWhite);
}

bool ListHoldsName(SuperList* list, const std::string& name) {
    for (int r = 0; r < list->RowCount(); ++r)
        if (list->Text(r, 0) == name) return true;
    return false;
}

}  // namespace

// ---- the window -------------------------------------------------------------------------------------------

ThemeExportWindow::ThemeExportWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("窗口_板块"));
    setWindowTitle(QStringLiteral("导入通达信"));
    setAttribute(Qt::WA_DeleteOnClose);
    SizeWindowInScreen(*this, QSize(520, 420));

    auto* column = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    lists->addWidget(MakeThemeList(this, "超级列表框_题材列表"), 1);
    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    auto* add = Named(new KitButton("=>", this), "按钮_增加");
    auto* remove = Named(new KitButton("<=", this), "按钮_删除");
    moves->addWidget(add);
    moves->addWidget(remove);
    moves->addStretch(1);
    lists->addLayout(moves);
    lists->addWidget(MakeThemeList(this, "超级列表框_导入列表"), 1);
    column->addLayout(lists, 1);

    auto* note = Named(new KitLabel({}, this), "标签EX1");
    note->SetTextColor(0xFFFFD700u);
    note->hide();
    column->addWidget(note);
    auto* buttons = new QHBoxLayout;
    auto* folder = Named(new KitButton("自定义路径", this), "按钮_自定义");
    auto* exportButton = Named(new KitButton("导入通达信", this), "按钮_导入通达信");
    auto* cancel = Named(new KitButton("取消", this), "按钮_取消");
    buttons->addWidget(folder);
    buttons->addStretch(1);
    buttons->addWidget(exportButton);
    buttons->addWidget(cancel);
    column->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, [this] { AddThemeToExport(*this); });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveThemeFromExport(*this); });
    connect(folder, &QPushButton::clicked, this, [this] { ChooseBlockFolder(*this); });
    connect(exportButton, &QPushButton::clicked, this, [this] { ExportThemesToTdxBlocks(*this); });
    connect(cancel, &QPushButton::clicked, this, [this] { CloseThemeExportWindow(*this); });
}

SuperList* ThemeExportWindow::ThemeList() const {
    return Control<SuperList>("超级列表框_题材列表");
}

SuperList* ThemeExportWindow::ExportList() const {
    return Control<SuperList>("超级列表框_导入列表");
}

void OpenThemeExportWindow(ThemeExportWindow& window) {
    static std::atomic<std::uint64_t> openings{0};
    window.opening = ++openings;
    StartThread([opening = window.opening](int) { FetchThemeListForExport(opening); });
    FillThemeExportLists(window);
}

// ---- the surge stocks
// ---------------------------------------------------------------------------------------

std::string SurgeStocksUrl(std::string_view day) {
    return ServiceUrl(ServiceKey::XuanGuBaoApiHost,
                      "/api/surge_stock/stocks?date=" + std::string(day) + "&normal=true&uplimit=true",
                      "https");
}

std::string BuildExportThemeTable(std::string_view answer) {
    JsonReader table;
    table.SetExpression(JsonPath().Key("选股宝涨停"), "{}");
    JsonReader reader;
    if (!reader.ParseJsonText(answer)) return table.ToJsonText();
    // At most every listed stock, each once; a stock without its symbol or name is no stock.
    const int count = std::min(reader.GetCount("data.items"), kXuanGuBaoPoolMaxStocks);
    std::set<std::string> listed;
    for (int i = 0; i < count; ++i) {
        const JsonReader item = reader.GetItemReader(i, "data.items");
        const std::string symbol = item.GetText(JsonPath().Index(0)),
                          name = item.GetText(JsonPath().Index(1));
        if (symbol.empty() || name.empty() || !listed.insert(symbol).second) continue;
        std::vector<std::string> related;
        const int plates = std::min(item.GetCount(JsonPath().Index(8)), kExportPlatesRead);
        for (int k = 0; k < plates; ++k)
            related.push_back(item.GetText(JsonPath().Index(8).Index(size_t(k)).Key("name")));
        const std::string ztly = ThemePlatesText(related);
        JsonReader record;
        record.SetText(JsonPath().Key("gpdm"), symbol);
        record.SetText(JsonPath().Key("gpmc"), name);
        record.SetText(JsonPath().Key("ztly"), ztly);
        const std::string json = record.ToJsonText();
        for (const std::string& plate : SplitText(ztly, "|"))
            if (!plate.empty()) table.AddArrayItem(json, JsonPath().Key("选股宝涨停").Key(plate), true);
    }
    return table.ToJsonText();
}

void FetchThemeListForExport(std::uint64_t opening) {
    const std::string day = FormatDateTime(Today(), 3, 1);
    const std::string answer = HttpRequest(SurgeStocksUrl(day));
    ExportThemeTable fetched{BuildExportThemeTable(answer), !AnswerHoldsArray(answer, "data.items"), opening};
    exportThemeTable.Update([&](ExportThemeTable& table) {
        if (table.opening <= opening) table = std::move(fetched);
    });
}

std::vector<std::string> ThemeBlockCodes(std::string_view exportTable, std::string_view brokenTable,
                                         std::string_view theme) {
    std::vector<std::string> codes;
    const auto collect = [&](std::string_view text, const char* group) {
        JsonReader reader;
        if (!reader.ParseJsonText(text)) return;
        const JsonPath list = JsonPath().Key(group).Key(theme);
        const int count = reader.GetCount(list);
        for (int i = 0; i < count; ++i)
            codes.push_back(StockCodeOfSymbol(reader.GetText(JsonPath(list).Index(size_t(i)).Key("gpdm"))));
    };
    collect(exportTable, "选股宝涨停");
    collect(brokenTable, "选股宝炸扳");
    return codes;
}

std::string ThemeBlockName(std::string_view theme) {
    return ReplaceTextChain(std::string(theme) + "_XGB", "/", "");
}

// ---- the handlers
// -------------------------------------------------------------------------------------------

void FillThemeExportLists(ThemeExportWindow& window) {
    SuperList* left = window.ThemeList();
    SuperList* right = window.ExportList();
    left->DeleteAllRows();
    const TextList themes = ThemeButtonList.Get();
    for (const std::string& entry : themes) {
        const std::string name = TextLeftOfSeparator(entry, "[");
        if (ListHoldsName(right, name)) continue;
        AppendThemeRow(left, name, TextBetweenMarkers(entry, "[", "]"));
    }
    // Without a theme the list says whether the hot themes failed or the day has none.
    if (themes.empty())
        NoteLoadOutcome(left, hotThemesFailed.load());
    else
        SetEmptyViewNote(left, {});
}

void AddThemeToExport(ThemeExportWindow& window) {
    SuperList* left = window.ThemeList();
    const int row = left->CurrentRow();
    if (row < 0 || row >= left->RowCount()) {
        ShowMessageBox(kSelectThemeToAdd, &window);
        return;
    }
    AppendThemeRow(window.ExportList(), left->Text(row, 0), left->Text(row, 1));
    left->DeleteRow(row);
}

void RemoveThemeFromExport(ThemeExportWindow& window) {
    SuperList* right = window.ExportList();
    const int row = right->CurrentRow();
    if (row < 0 || row >= right->RowCount()) {
        ShowMessageBox(kSelectThemeToRemove, &window);
        return;
    }
    right->DeleteRow(row);
    FillThemeExportLists(window);
}

void ChooseBlockFolder(ThemeExportWindow& window) {
    const std::string folder = BrowseForFolder(kFolderPickerTitle, &window);
    blockFolderPath.Set(folder);
    WriteBoardSetting(board_settings::kBlockFolder, folder);
}

void ExportThemesToTdxBlocks(ThemeExportWindow& window) {
    const std::string folder = ReadBoardSetting(board_settings::kBlockFolder);
    blockFolderPath.Set(folder);
    SuperList* right = window.ExportList();
    if (folder.empty()) {
        ShowMessageBox(kChooseFolderFirst, &window);
        return;
    }
    if (right->RowCount() == 0) {
        ShowMessageBox(kChooseThemesFirst, &window);
        return;
    }
    if (!IsFolderPresent(folder)) {
        ShowMessageBox(kChooseFolderFirst, &window);
        return;
    }
    // One whole table each for the whole export, whatever the fetches do meanwhile.
    const ExportThemeTable exportTable = exportThemeTable.Get();
    // Only this opening's own stocks are written: before its answer has come the table is an earlier
    // opening's, or none, and its blocks would hold other stocks (or the broken-limit ones alone) under a
    // note of success. Nothing is written and the wait is said; the chosen themes stay for a later press.
    if (exportTable.opening != window.opening) {
        ShowMessageBox(kExportTableLoading, &window);
        return;
    }
    // Without the day's limit-up stocks a block would hold its broken-limit ones alone under a note of
    // success: nothing is written and the failure is said (opening the window again asks again).
    if (exportTable.failed) {
        ShowMessageBox(FailedLoadNote(), &window);
        return;
    }
    const std::string brokenTable = BrokenLimitThemeTable.Get();
    for (int r = 0; r < right->RowCount(); ++r) {
        const std::string theme = right->Text(r, 0);
        const TdxBlockWriteResult written = WriteTdxCustomBlock(
            folder, ThemeBlockName(theme), ThemeBlockCodes(exportTable.json, brokenTable, theme), true);
        if (!written.ok) {
            ShowMessageBox(written.error, &window);
            return;
        }
    }
    FillThemeExportLists(window);
    right->DeleteAllRows();
    auto* note = window.Control<KitLabel>("标签EX1");
    note->SetText(kExportDone);
    note->show();
    QPointer<KitLabel> shown = note;
    DelayWithMessages(exportNoteMs.load());
    if (shown) shown->hide();
}

void SetExportNoteMs(int ms) {
    exportNoteMs = ms;
}

void CloseThemeExportWindow(ThemeExportWindow& window) {
    QMetaObject::invokeMethod(&window, "close", Qt::QueuedConnection);
}
