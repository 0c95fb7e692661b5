#include "harvane/mining/theme_day_stocks.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>

#include "common/data_file.h"
#include "common/json_reader.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/list_rows.h"
#include "common/sorting.h"
#include "common/text.h"
#include "common/threads.h"
#include "harvane/boards/limit_up_cache.h"
#include "harvane/mining/leader_grid.h"
#include "harvane/state/globals.h"

namespace {

std::function<ThemeDayControls()>& ThemeDayControlsSource() {
    static std::function<ThemeDayControls()> source;
    return source;
}

ThemeDayControls PageControls() {
    return ThemeDayControlsSource() ? ThemeDayControlsSource()() : ThemeDayControls{};
}

}  // namespace

void SetThemeDayControls(std::function<ThemeDayControls()> controls) {
    ThemeDayControlsSource() = std::move(controls);
}

// ---- plain columns ------------------------------------------------------------------------------------

std::vector<ThemeDayColumn> ThemeStocksByDay(SortingJsonReader& cache, const std::vector<std::string>& days,
                                             std::string_view theme) {
    std::vector<ThemeDayColumn> columns;
    for (std::size_t d = 0; d < days.size() && d < 10; ++d) {
        const JsonPath path = JsonPath().Key(kLimitUpCacheMember).Key(days[d]).Key(theme);
        cache.SortArray(path, "zhzt");
        ThemeDayColumn column;
        column.column = int(d) + 1;
        const int count = cache.GetCount(path);
        column.rows.resize(std::size_t(count));
        // The day's opening-auction stocks, most boards first; once it holds two or more they take the
        // first rows of the column.
        std::vector<ThemeDayStock> opening;
        for (int k = 0; k < count; ++k) {
            const JsonPath record = JsonPath(path).Index(std::size_t(k));
            ThemeDayStock stock;
            stock.name = cache.GetText(JsonPath(record).Key("gpmc")) + "  ";
            stock.boards = cache.GetText(JsonPath(record).Key("zt"));
            stock.code = TextLeftOfSeparator(cache.GetText(JsonPath(record).Key("gpdm")), ".");
            stock.time = TimeOfDayText(cache.GetText(JsonPath(record).Key("zhzt")));
            column.rows[std::size_t(k)] = stock;
            if (stock.time != kOpeningAuctionTime) continue;
            opening.push_back(std::move(stock));
            StableSortByNumber(
                opening, [](const ThemeDayStock& s) { return ReadLeadingNumber(s.boards); }, true);
            if (opening.size() > 1) std::copy(opening.begin(), opening.end(), column.rows.begin());
        }
        columns.push_back(std::move(column));
    }
    return columns;
}

void CollectThemeCodes(std::string& codes, const std::vector<ThemeDayColumn>& columns) {
    std::vector<std::string> lines = SplitLines(codes);
    for (const ThemeDayColumn& column : columns)
        for (const ThemeDayStock& stock : column.rows) {
            if (stock.code.empty() || std::find(lines.begin(), lines.end(), stock.code) != lines.end())
                continue;
            lines.push_back(stock.code);
            codes += stock.code + "\r\n";
        }
}

// ---- loads ------------------------------------------------------------------------------------------------

namespace {

LoadGeneration& ThemeDayLoads() {
    static LoadGeneration loads;
    return loads;
}
std::atomic<int> pendingThemeDayLoads{0};

void RunThemeDayLoad(LoadGeneration::Token load, const std::string& theme) {
    SortingJsonReader cache;
    if (!LoadJsonDataFile(DataFilePath(kLimitUpCacheFile), cache)) cache.ClearDocument();
    const std::vector<ThemeDayColumn> columns = ThemeStocksByDay(cache, themeDayList.Get(), theme);
    if (ThemeDayLoads().IsCurrent(load))
        limitUpListThemeCodes.Update([&](std::string& codes) { CollectThemeCodes(codes, columns); });
    for (const ThemeDayColumn& column : columns)
        ThemeDayLoads().Post(QCoreApplication::instance(), load,
                             [column] { FillXuanGuBaoThemeStocks(column); });
    RunOnWindowThread([] { --pendingThemeDayLoads; });
}

}  // namespace

void LoadXuanGuBaoDay(const std::string& theme) {
    const LoadGeneration::Token load = ThemeDayLoads().Begin();
    ++pendingThemeDayLoads;
    RunThemeDayLoad(load, theme);
}

void LoadXuanGuBaoDayThread(const std::string& theme) {
    const LoadGeneration::Token load = ThemeDayLoads().Begin();
    ++pendingThemeDayLoads;
    if (!StartThreadWithArgs([load](const std::string& copy) { RunThemeDayLoad(load, copy); }, theme))
        --pendingThemeDayLoads;
}

void SupersedeThemeDayLoads() {
    ThemeDayLoads().Begin();
}

int PendingThemeDayLoads() {
    return pendingThemeDayLoads.load();
}

void FillXuanGuBaoThemeStocks(const ThemeDayColumn& column) {
    SuperList* list = PageControls().list;
    if (!list) return;
    if (column.column < 1 || column.column >= list->ColumnCount()) return;
    list->LockDrawing();
    while (list->RowCount() < int(column.rows.size())) {
        const int row = list->AddRow({std::to_string(list->RowCount() + 1)});
        list->SetRowHeight(row, 35);
        list->SetTextColor(row, 0, kThemeStockTextColor);
    }
    for (int k = 0; k < int(column.rows.size()); ++k) {
        const ThemeDayStock& stock = column.rows[std::size_t(k)];
        list->SetText(k, column.column, stock.name + "\r\n\r\n");
        list->SetTextColor(k, column.column, kThemeStockNameColor);
        list->SetCellSlotText(k, column.column, 0, stock.boards, kThemeStockTextColor);
        list->SetCellSlotText(k, column.column, 1, stock.code, kThemeStockTextColor);
        list->SetCellSlotText(k, column.column, 2, stock.time, kThemeStockTextColor);
    }
    list->UnlockDrawing();
}

// ---- the grid click -------------------------------------------------------------------------------------

void OpenThemesTableCell(int row, int column, int clickCode) {
    if (clickCode != KitTable::kLeftClick) return;
    const ThemeDayControls page = PageControls();
    if (!page.grid) return;
    KitTable* grid = page.grid;
    const std::string text = grid->Text(row, column);
    const std::string theme = TextLeftOfSeparator(text, "[");
    if (theme == limitUpListTheme.Get()) return;
    limitUpListThemeCodes.Set({});
    limitUpListTheme.Set(theme);
    for (int r = 1; r <= 10 && r < grid->RowCount(); ++r)
        for (int c = 1; c <= 10 && c < grid->ColumnCount(); ++c) grid->SetCellColor(r, c, 0);
    // A cell that names no theme (an empty one, or one saying that its day's themes did not come) only
    // clears the theme and the marks.
    if (theme.empty()) return;

    const std::string name = ThemeNameOfCell(text);
    for (int c = 1; c <= 10 && c < grid->ColumnCount(); ++c)
        for (int r = 1; r <= 10 && r < grid->RowCount(); ++r)
            if (ThemeNameOfCell(grid->Text(r, c)) == name) grid->SetCellColor(r, c, kThemeCellMarkSkin);
    page.list->DeleteAllRows();
    LoadXuanGuBaoDayThread(name);
    ladderViewButton.store(0);
    page.ladderBar->SetPressed(0);
}
