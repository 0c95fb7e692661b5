#include "pennock/theme_views.h"

#include <QScrollBar>
#include <iterator>

#include "common/http_request.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/list_items.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/xuangubao_requests.h"
#include "pennock/globals.h"
#include "pennock/settings_file.h"
#include "pennock/settings_menu.h"
#include "pennock/theme_tables.h"

namespace {

// The answers and sort mode of the last run with what they gave: answers that have not changed since
// (the usual case between two ticks) are not filed again. Runs of the fetch never overlap.
struct LastHotThemes {
    std::string plates, pool;
    int sortMode = -1;
    HotThemes themes;
};

std::function<void(const std::vector<std::string>&)>& CaptionsHandler() {
    static std::function<void(const std::vector<std::string>&)> handler;
    return handler;
}

}  // namespace

void FetchLimitUpThemes() {
    static LastHotThemes& last = *new LastHotThemes;  // never destroyed: a run may outlive the exit
    const std::string plates = HttpRequest(XuanGuBaoSurgePlatesUrl(""));
    const std::string pool = HttpRequest(XuanGuBaoLimitUpPoolUrl());
    const int sortMode = themeSortMode.load();
    limitUpPoolText.Set(pool);
    const bool unchanged =
        sortMode == last.sortMode && plates == last.plates && pool == last.pool &&
        LimitUpThemeTable.Read([&](const std::string& t) { return t == last.themes.table; });
    if (!unchanged) {
        last.themes = BuildHotThemes(plates, pool, sortMode);
        last.plates = plates;
        last.pool = pool;
        last.sortMode = sortMode;
        LimitUpThemeTable.Set(last.themes.table);
    }
    ThemeButtonList.Set(last.themes.buttons);
    hotThemesFailed = last.themes.failed;
    // Without a sort mode the buttons keep the captions they have; with one, every run writes them all
    // (a failed run none), so no button keeps a theme or a count of an earlier run.
    if (sortMode != 1 && sortMode != 2) return;
    RunOnWindowThread([captions = last.themes.captions] {
        if (CaptionsHandler()) CaptionsHandler()(captions);
    });
}

void SetThemeCaptionsHandler(std::function<void(const std::vector<std::string>& captions)> handler) {
    CaptionsHandler() = std::move(handler);
}

void FetchBrokenLimitPool() {
    const std::string answer = HttpRequest(XuanGuBaoBrokenPoolUrl());
    BrokenLimitThemeTable.Set(BuildBrokenLimitThemeTable(answer));
    brokenPoolFailed = !AnswerHoldsArray(answer, "data");
}

namespace {

// The elements of the first line of a theme stock's item, one under each column of the header over the list.
constexpr int kHeaderElements[] = {kThemeStockName,   kThemeStockBoards,    kThemeStockPrice,
                                   kThemeStockChange, kThemeStockSealRatio, kThemeStockTurnover,
                                   kThemeStockValue,  kThemeStockFirstSeal, kThemeStockLastSeal,
                                   kThemeStockBreaks, kThemeStockPlates};

// Each header column reaches from its element's left edge (the first from the header's) to the next
// one's: a column moves and widens with its element when a figure moves or widens it.
void FitHeaderToElements(SuperList& header, const KitListBox& list) {
    constexpr int count = int(std::size(kHeaderElements));
    for (int c = 0; c + 1 < count && c + 1 < header.ColumnCount(); ++c) {
        const int left = c == 0 ? 0 : list.FieldRect(kHeaderElements[c]).x();
        header.SetColumnWidth(c, list.FieldRect(kHeaderElements[c + 1]).x() - left);
    }
}

}  // namespace

void LayoutThemeStockList(QWidget& window) {
    KitListBox* list = themeStockListObject;
    if (!list) return;
    list->SetTextsKeepClear(true);  // the 炸扳 mark keeps its gap from the name and the board count
    DefineListElements(list, kThemeStockItemHeight,
                       {
                           {kThemeStockName, 5, 0, 70, 20, 12},
                           {kThemeStockBoards, 80, 0, 70, 20, 12},
                           {kThemeStockPrice, 110, 0, 70, 20, 12},
                           {kThemeStockChange, 160, 0, 70, 20, 12},
                           {kThemeStockSealRatio, 210, 0, 70, 20, 12},
                           {kThemeStockTurnover, 270, 0, 70, 20, 12},
                           {kThemeStockValue, 330, 0, 70, 20, 12},
                           {kThemeStockFirstSeal, 390, 0, 70, 20, 12},
                           {kThemeStockLastSeal, 460, 0, 70, 20, 12},
                           {kThemeStockBreaks, 540, 0, 70, 20, 12},
                           {kThemeStockSymbol, 5, 20, 70, 20, 12},
                           {kThemeStockReason, 90, 20, 500, 15, 12},
                           {kThemeStockBrokenMark, 55, 0, 30, 15, 12},
                           {kThemeStockPlates, 590, 0, 100, 40, 12},
                       });
    if (auto* header = FindControl<SuperList>(&window, "超级列表框_连板")) {
        QObject::connect(list, &KitListBox::FieldsPlaced, header,
                         [header, list] { FitHeaderToElements(*header, *list); });
        // A list too narrow for its moved elements scrolls, and the header with it.
        QObject::connect(list->horizontalScrollBar(), &QScrollBar::valueChanged, header,
                         [header](int value) { header->horizontalScrollBar()->setValue(value); });
    }
    QObject::connect(list, &KitListBox::EntryClicked, list, [](int entry) { LinkThemeListStock(entry); });
    QObject::connect(list, &KitListBox::EntryHovered, list, [](int entry) {
        if (entry >= 0) ShowListCellTip(entry);
    });
    QObject::connect(list, &KitListBox::PointerLeft, list, [] { HideTip(); });
}

void ShowThemeLimitUpStocks(QWidget&, const std::string& theme) {
    stockSortMode = ReadBoardSettingNumber(board_settings::kStockSort);
    KitListBox* list = themeStockListObject;
    if (!list) return;
    list->DeleteAllEntries();
    const std::string table = LimitUpThemeTable.Get();
    if (reasonLabelObject) reasonLabelObject->SetText(ThemeReason(table, theme));
    AppendListRows(list, ThemeLimitUpRows(table, theme, stockSortMode.load(), showLimitUpReason.load()));
    // While the theme has no row the list says whether a pool failed or the theme has no stock (the
    // broken-limit rows appended next hide the line).
    NoteLoadOutcome(list, hotThemesFailed.load() || brokenPoolFailed.load());
}

void ShowThemeBrokenStocks(QWidget&, const std::string& theme) {
    KitListBox* list = themeStockListObject;
    AppendListRows(list, ThemeBrokenRows(BrokenLimitThemeTable.Get(), theme));
    // Limit-up rows without the broken-limit ones that failed: the label under them says what is missing
    // (an empty list says it over the list).
    if (!brokenPoolFailed.load() || !list || list->EntryCount() == 0 || !reasonLabelObject) return;
    const std::string reason = reasonLabelObject->Text();
    reasonLabelObject->SetText(reason + (reason.empty() ? "" : "\n") + "炸扳 " + FailedLoadNote());
}
