#include "harvane/mining/theme_selection.h"

#include <QItemSelectionModel>
#include <QPointer>
#include <QSignalBlocker>
#include <algorithm>

#include "common/data_file.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/sorting.h"
#include "common/text.h"
#include "common/xuangubao_requests.h"
#include "harvane/boards/daily_review_page.h"
#include "harvane/boards/limit_up_cache.h"
#include "harvane/boards/theme_cache.h"
#include "harvane/boards/theme_limit_up_rows.h"
#include "harvane/mining/auctions.h"
#include "harvane/mining/leader_charts.h"
#include "harvane/mining/leader_grid.h"
#include "harvane/mining/mining_page.h"
#include "harvane/mining/new_highs.h"
#include "harvane/state/globals.h"

namespace {

// The grid's cells as a model (texts only), for the carried-over step.
LeaderGridModel GridCells(KitTable* grid) {
    LeaderGridModel model;
    for (int r = 0; r <= kLeaderGridThemes && r < grid->RowCount(); ++r)
        for (int c = 0; c <= kLeaderGridDays && c < grid->ColumnCount(); ++c)
            model.SetCell(r, c, grid->Text(r, c), 0);
    return model;
}

// The day of a theme cell's column; "" for row 0, column 0 or a column beyond the grid's days.
std::string DayOfCell(int row, int column) {
    const TextList days = themeDayList.Get();
    if (row < 1 || row > kLeaderGridThemes || column < 1 || column > int(days.size())) return {};
    return days[size_t(column - 1)];
}

std::string DayOfIndex(int dayIndex) {
    const TextList days = themeDayList.Get();
    return dayIndex >= 1 && dayIndex <= int(days.size()) ? days[size_t(dayIndex - 1)] : std::string();
}

// The grid row of `theme`'s cell in day column `column`; 0 when the column has none.
int ThemeRowOfColumn(KitTable* grid, int column, const std::string& theme) {
    if (column < 1 || column >= grid->ColumnCount()) return 0;
    for (int r = 1; r <= kLeaderGridThemes && r < grid->RowCount(); ++r)
        if (ThemeNameOfCell(grid->Text(r, column)) == theme) return r;
    return 0;
}

void SelectQuietly(KitTabs* tabs, int tab) {
    const QSignalBlocker quiet(tabs);
    tabs->SetCurrent(tab);
}

// `theme` becomes the selected one: its name and the KaiPanLa plate of that name on `day` (on every source;
// none when the day's ranking lacks the name) are written together, here on the window thread, so that no
// reader (the export window, the sector window's theme list) finds one theme's name beside another's
// plate. The plate is returned.
std::string WriteThemeSelection(const std::string& theme, const std::string& day) {
    std::string code = RankedThemeCode(day, theme);
    selectedThemeName.Set(theme);
    selectedThemeCode.Set(code);
    return code;
}

// The selected theme's day: its column marks the cell, its date is what the export takes.
void WriteSelectedDay(int dayIndex, const std::string& day) {
    selectedThemeDayIndex.store(dayIndex);
    selectedThemeDay.Set(day);
}

// The theme a pick opens becomes the selected one and the picked one (pickedTheme) on `day`, day column
// `dayIndex`. The readers on the mining page read the plate only on the KaiPanLa source.
void SelectTheme(const std::string& theme, int dayIndex, const std::string& day) {
    std::string code = WriteThemeSelection(theme, day);
    pickedTheme.Set({theme, std::move(code), dayIndex, day});
}

// The theme a right click pops the theme menu for, kept until one of the menu's commands takes it (window
// thread only). It belongs to the page it was right-clicked on: another page (a new main window) has none.
struct MenuTheme {
    QPointer<MiningPage> page;
    std::string name;
    std::string day;
    int dayIndex = 0;
};

MenuTheme& PendingMenuTheme() {
    static MenuTheme theme;
    return theme;
}

}  // namespace

void StartXuanGuBaoCurvesWithBoxes(const std::string& theme) {
    if (MiningPage* page = MiningPage::Current()) {
        for (int row = 0; row < kLeaderOptionCount; ++row) {
            const bool shown = row == kLimitUpCountChart || row == kLadderHeightChart;
            if (auto* box = page->findChild<QWidget*>(QString::fromUtf8(kLeaderOptions[size_t(row)].box)))
                box->setVisible(shown);
        }
    }
    StartXuanGuBaoThemeCurves(theme);
}

std::string XuanGuBaoLadderText(const JsonReader& record) {
    const std::string gpdm = record.GetText("gpdm");
    return record.GetText("gptc") + "@" + gpdm.substr(0, gpdm.find('.')) + "$" + record.GetText("zt") + "|" +
           record.GetText("gpmc") + "|" + record.GetText("zhzt");
}

ThemeLadderGroups XuanGuBaoLadderGroups(const JsonReader& cache, std::string_view day,
                                        std::string_view theme) {
    ThemeLadderGroups groups;
    const JsonPath stocks = JsonPath().Key(kLimitUpCacheMember).Key(day).Key(theme);
    const int n = cache.GetCount(stocks);
    for (int i = 0; i < n; ++i) {
        const JsonReader record = cache.GetItemReader(i, stocks);
        const std::string text = XuanGuBaoLadderText(record);
        const std::string zt = record.GetText("zt");
        static constexpr std::string_view kExact[] = {"1", "2", "3", "4"};
        for (std::size_t k = 0; k < 4; ++k)
            if (zt == kExact[k]) groups[k].push_back(text);
        if (BoardCountValue(zt) > 4) groups[4].push_back(text);
        groups[5].push_back(text);
    }
    SortTextArrayByNumber(groups[5], false);
    for (std::size_t k = 0; k < 5; ++k) SortTextArrayByNumber(groups[k], false);
    return groups;
}

void MarkThemeCells(const std::string& theme) {
    MiningPage* page = MiningPage::Current();
    if (!page) return;
    KitTable* grid = page->Grid();
    grid->clearSelection();
    grid->setCurrentItem(nullptr);
    const std::string name = ThemeNameOfCell(theme);
    page->SetMarkedTheme(name);
    for (int c = 1; c <= kLeaderGridDays && c < grid->ColumnCount(); ++c)
        for (int r = 1; r <= kLeaderGridThemes && r < grid->RowCount(); ++r)
            grid->SetCellColor(r, c, ThemeNameOfCell(grid->Text(r, c)) == name ? kMarkedCellColor : 0);
}

void OpenThemeGridCell(int row, int column, int clickCode) {
    MiningPage* page = MiningPage::Current();
    if (!page || clickCode != KitTable::kLeftClick) return;
    const std::string day = DayOfCell(row, column);
    if (day.empty()) return;  // a header, a row number or a column without a day
    SelectQuietly(page->BoardTabs(), 0);
    SelectQuietly(page->CompareTabs(), 0);
    WriteSelectedDay(column, day);
    selectedMoodDayIndex.store(column);
    selectedThemeRowIndex.store(row);
    themeOpenedOutsideGrid.store(0);

    const std::string text = page->Grid()->Text(row, column);
    const bool counted = text.find('[') != std::string::npos;
    const std::string theme = ThemeNameOfCell(text);
    // A cell that names a theme selects it, counted or not; an empty cell leaves the selection.
    if (!theme.empty())
        SelectTheme(theme, column, day);
    else
        pickedTheme.Update([column, &day](PickedTheme& picked) {
            picked.dayIndex = column;
            picked.day = day;
        });
    // The next day's auction of the picked day, once the pick holds that day.
    StartPlateAuctionThread();
    MarkThemeCells(theme);
    // The clicked cell stays the grid's current cell, as the click made it (the auction list reads the
    // grid's current row); it is not drawn as selected over its marking.
    KitTable* grid = page->Grid();
    grid->selectionModel()->setCurrentIndex(grid->model()->index(row, column), QItemSelectionModel::NoUpdate);
    page->CaptionThemeButtons(CarriedOverThemes(GridCells(page->Grid()), column), day);

    if (theme.empty()) {
        ShowNoThemeDay();  // an empty cell names no theme
        return;
    }
    switch (page->SourceTabs()->Current()) {
        case kXuanGuBaoSource:
            SelectQuietly(page->findChild<KitTabs*>(QStringLiteral("选择夹_Harvane_曲线图导航")), 0);
            LoadXuanGuBaoTheme(theme, column, 1);
            break;
        case kKaiPanLaSource:
            // A theme the day's ranking does not hold has no plate: nothing is asked or stored for it.
            LoadKaiPanLaTheme(column, theme);
            break;
        case kNewHighsSource:
            ShowThemeNewHighs(column, row, counted ? theme : std::string());
            break;
        default:
            break;
    }
}

void ShowNoThemeDay() {
    // The theme day shown before goes, a detail on its way with it; no caption, count or failure is told
    // of a theme nobody asked for. The curves stay under the name of their own theme.
    ThemeDetailLoads().Begin();
    if (MiningPage* page = MiningPage::Current()) page->ClearThemeDay();
}

bool SelectThemeForMenu(int row, int column) {
    MiningPage* page = MiningPage::Current();
    if (!page || page->SourceTabs()->Current() != kKaiPanLaSource) return false;
    const std::string day = DayOfCell(row, column);
    if (day.empty()) return false;
    // Kept for the menu's commands only: no pick, and nothing another view reads changes until a command
    // takes it, so a menu closed without one leaves the selection and the sector window's mode as they were.
    PendingMenuTheme() = {page, ThemeNameOfCell(page->Grid()->Text(row, column)), day, column};
    return true;
}

void ApplyMenuTheme() {
    const MenuTheme& menu = PendingMenuTheme();
    if (!menu.page || menu.page != MiningPage::Current()) return;  // no right click on this page
    sectorWindowOpenMode.store(1);
    WriteThemeSelection(menu.name, menu.day);
    selectedThemeDate.Set(menu.day);
    WriteSelectedDay(menu.dayIndex, menu.day);
}

void SelectPickedTheme() {
    const PickedTheme picked = pickedTheme.Get();
    if (picked.name.empty()) return;  // nothing picked yet: the selection stays as it is
    selectedThemeName.Set(picked.name);
    selectedThemeCode.Set(picked.code);
    WriteSelectedDay(picked.dayIndex, picked.day);
}

void CloseGridTip() {
    HideTip();
}

void SelectThemeButton(int button) {
    MiningPage* page = MiningPage::Current();
    if (!page) return;
    KitToolBar* buttons = page->ThemeButtons();
    if (button < 0 || button >= buttons->ButtonCount()) return;
    const std::string theme = ThemeNameOfCell(buttons->Caption(button));
    if (theme.empty()) return;
    // The day the captions were written for (a right click on another column since selects only for the
    // menu; a grid load since may have moved that day to another column, or out of the grid); before
    // anything captioned them, the buttons show the themes carried over into the latest day.
    const TextList days = themeDayList.Get();
    std::string day = page->ThemeButtonsDay();
    if (day.empty() && !days.empty()) day = days.back();
    const auto at = std::find(days.begin(), days.end(), day);
    const int dayIndex = day.empty() || at == days.end() ? 0 : int(at - days.begin()) + 1;
    const int source = page->SourceTabs()->Current();
    // The theme's cell of that day is the one the button picks, as a click on it would. On the new highs
    // it gives the count: a theme without a cell there lists nothing, so it is not selected (the list and
    // the export keep the theme shown).
    const int row = ThemeRowOfColumn(page->Grid(), dayIndex, theme);
    if (source == kNewHighsSource && row < 1) return;
    themeOpenedOutsideGrid.store(1);
    MarkThemeCells(theme);
    // It becomes the grid's current cell (the auction list reads the grid's current row), not drawn as
    // selected over its marking.
    if (row >= 1) {
        KitTable* grid = page->Grid();
        grid->selectionModel()->setCurrentIndex(grid->model()->index(row, dayIndex),
                                                QItemSelectionModel::NoUpdate);
    }
    // The button's theme on that day is the selected one (the export takes its stocks of that day), not
    // the theme and plate of the last clicked cell.
    SelectTheme(theme, dayIndex, day);
    WriteSelectedDay(dayIndex, day);
    // As a cell pick: the day the button opens is the day shown (its pullbacks and auction are listed,
    // not kept from the day a chart point showed before under this theme's caption), the auction tab goes
    // back to the pullbacks and the day's next-day auction is asked for the new theme's list.
    SelectQuietly(page->BoardTabs(), 0);
    SelectQuietly(page->CompareTabs(), 0);
    selectedMoodDayIndex.store(dayIndex);
    StartPlateAuctionThread();
    switch (source) {
        case kXuanGuBaoSource:
            LoadXuanGuBaoThemeOfDay(theme, dayIndex, day);
            break;
        case kKaiPanLaSource:
            StartKaiPanLaThemeThread(dayIndex, day, theme);
            break;
        case kNewHighsSource: {
            const bool counted = page->Grid()->Text(row, dayIndex).find('[') != std::string::npos;
            ShowThemeNewHighs(dayIndex, row, counted ? theme : std::string());
            break;
        }
        default:
            break;
    }
    buttons->SetPressed(button);
    selectedThemeButton.store(button);
    // The buttons stay as the user pressed them: a grid load landing later leaves their captions and day.
    page->NoteThemeButtonsPicked();
}

void LoadXuanGuBaoTheme(const std::string& theme, int dayIndex, int) {
    LoadXuanGuBaoThemeOfDay(theme, dayIndex, DayOfIndex(dayIndex));
}

void LoadXuanGuBaoThemeOfDay(const std::string& theme, int dayIndex, const std::string& day) {
    const LoadGeneration::Token token = ThemeDetailLoads().Begin();
    PostThemeDetailWork(token, [theme] { BeginThemeDetail(theme, StartXuanGuBaoCurvesWithBoxes); });
    JsonReader cache;
    LoadJsonDataFile(DataFilePath(kLimitUpCacheFile), cache);
    ThemeDetail d;
    d.theme = theme;
    d.dayIndex = dayIndex;
    d.showsPullbacks = false;
    d.groups = XuanGuBaoLadderGroups(cache, day, theme);
    d.header = DayMonthText(day);
    // A day the cache does not hold (its download failed or never ran) has no count.
    d.failed = day.empty() || cache.GetType(JsonPath().Key(kLimitUpCacheMember).Key(day)) != kJsonObject;
    d.caption = d.failed ? FailedThemeStockCaption(theme, d.header)
                         : ThemeStockCaption(theme, d.header, "股票涨停数量", int(d.groups[5].size()));
    if (!day.empty()) {
        const std::string answer = HttpRequest(XuanGuBaoSurgePlatesUrl(day));
        // A surge list that did not come says so; a theme the list does not describe shows nothing.
        if (!AnswerHoldsArray(answer, "data.items")) d.reason = FailedLoadNote();
        for (const XuanGuBaoSurgePlate& plate : ParseXuanGuBaoSurgePlates(answer))
            if (plate.name == theme) {
                d.reason = plate.description;
                break;
            }
    }
    PostThemeDetailWork(token, [d = std::move(d)] {
        ShowThemeDetail(d, kThemeTabXuanGuBao);
        if (MiningPage* page = MiningPage::Current()) emit page->ThemeDetailShown();
    });
}

void ShowThemeNewHighs(int column, int row, const std::string& theme) {
    MiningPage* page = MiningPage::Current();
    if (!page) return;
    ThemeDetailLoads().Begin();  // no earlier detail writes over this list any more
    FillThemeLimitUpList({}, kNewHighsSource);
    if (page->ThemeNameLabel()->Text() != theme) DrawThemeNewHighCurve(theme);
    const std::string day = DayOfIndex(column);
    const std::string cell = page->Grid()->Text(row, column);
    if (auto* caption = page->findChild<KitLabel*>(QStringLiteral("标签_股票涨停")))
        caption->SetTextKeepingEnd(theme, "板块 " + page->Grid()->Text(0, column) +
                                              "  股票新高数量:" + TextBetweenMarkers(cell, "[", "]") + "只");
    const JsonReader cache = ReadNewHighsCache();
    const JsonPath stocks = JsonPath().Key(kNewHighsStocksMember).Key(day).Key(theme);
    std::vector<ListRow> rows;
    const int n = cache.GetCount(stocks);
    for (int i = 0; i < n; ++i) {
        const JsonReader r = cache.GetItemReader(i, stocks);
        ListRow row;
        row.height = kThemeListRowHeight;
        row.Set(0, std::to_string(i + 1), kCellWhite);
        row.Set(1, r.GetText("gpmc") + "\r\n" + r.GetText("gpdm"), kCellWhite);
        row.Set(2, r.GetText("lb"), kCellWhite);
        row.Set(3, r.GetText("gptc"), kCellCyan);
        row.Set(5, r.GetText("gpdm"));
        rows.push_back(std::move(row));
    }
    if (auto* list = themeLimitUpListObject.As<SuperList>()) WriteListRows(list, rows);
}

void DrawThemeNewHighCurve(const std::string& theme) {
    MiningPage* page = MiningPage::Current();
    if (!page) return;
    LeaderChartDrawings().Begin();  // an earlier drawing's points never come after these
    const JsonReader cache = ReadNewHighsCache();
    // A day the cache does not hold has no count: no point, never a 0.
    std::vector<std::optional<double>> points;
    int largest = 0;
    for (const std::optional<int>& n : NewHighCounts(cache, theme, themeDayList.Get())) {
        points.push_back(n);
        largest = std::max(largest, n.value_or(0));
    }
    CurveChart* chart = page->LimitUpCountChart();
    chart->SetTitle("新高数量");
    chart->ClearSeries();
    SetEmptyViewNote(chart, "");  // no word of the days before stands over this drawing
    chart->AddSeries({}, 0);
    chart->SetCurveAttributes(0, 0xff1e90ffu, CurveAttributes{0, 0, 0, 5, 13});
    chart->SetSparsePoints(0, points);
    chart->SetYRange(0, largest + 3);
    leaderChartReady.store(1);
}
