#include "harvane/shell/page_handlers.h"

#include <QClipboard>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <cmath>

#include "common/clock.h"
#include "common/datetime.h"
#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/text.h"
#include "common/threads.h"
#include "harvane/boards/cache_days.h"
#include "harvane/boards/daily_review_page.h"
#include "harvane/exports/tdx_panel.h"
#include "harvane/mining/auctions.h"
#include "harvane/mining/leader_loads.h"
#include "harvane/mining/mining_page.h"
#include "harvane/mining/page_actions.h"
#include "harvane/mining/theme_auction.h"
#include "harvane/mining/theme_detail.h"
#include "harvane/mining/theme_selection.h"
#include "harvane/mining/theme_strength.h"
#include "harvane/sentiment/ladder_auction.h"
#include "harvane/sentiment/sentiment_page.h"
#include "harvane/shell/main_window.h"
#include "harvane/shell/wiring.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"

namespace {

constexpr const char* kWired = "pageHandlerWired";
constexpr int kDayColumns = 10;
constexpr int kGridRows = 10;
constexpr std::uint32_t kCountLabelColor = 0xFF0000FFu;
constexpr const char* kPickThemeFirst = "请先选中要查看集合竞价的题材";
constexpr const char* kNoAuctionToday = "不能查看当天的集合竞价，请重新选择";

int Trunc(double value) {
    return int(std::trunc(value));
}

// "yyyy-MM-dd" as "MM-dd" ("" when the text names no day).
std::string MonthDayText(const std::string& day) {
    double value = 0;
    return ReadDateText(day, value) ? FormatDateTime(value, 1, 2) : std::string();
}

// Selects a tab as the program, not the user: the tab's own handler does not run.
void SelectTabQuietly(KitTabs* tabs, int tab) {
    if (!tabs) return;
    const QSignalBlocker quiet(tabs);
    tabs->SetCurrent(tab);
}

int CurrentTab(QWidget& window, const char* name) {
    auto* tabs = FindControl<KitTabs>(window, name);
    return tabs ? tabs->Current() : -1;
}

// A grid cell's theme: the text before its first "[", or the whole text when it has none.
std::string ThemeName(const std::string& cell) {
    const std::size_t bracket = cell.find('[');
    return bracket == std::string::npos ? cell : cell.substr(0, bracket);
}

// Fills 超级列表框_Harvane_涨停列表 with member `member` of themeStockGroups, in the layout of the
// source tab; nothing while member 5 (all of the theme's stocks) is empty.
void FillThemeListWith(QWidget& window, int member) {
    const TextRecord<6> groups = themeStockGroups.Get();
    if (groups[5].empty()) return;
    FillThemeLimitUpList(groups[size_t(member)], CurrentTab(window, "选择夹_题材切换"));
}

struct MiningBox {
    const char* box;
    std::string_view key;
};
// The five leader-chart boxes with their keys, in the order they are restored.
constexpr MiningBox kMiningBoxes[] = {
    {"选择框_Harvane_炸扳数量", settings::kBrokenCountName},
    {"选择框_Harvane_跌停高度", settings::kLimitDownHeightName},
    {"选择框_Harvane_涨停高度", settings::kLadderHeightName},
    {"选择框_Harvane_大面数量", settings::kLimitDownCountName},
    {"选择框_Harvane_涨停数量", settings::kLimitUpCountName},
};

void ShowMiningBoxes(QWidget& window, bool all, bool limitUpBoxes) {
    for (const MiningBox& m : kMiningBoxes) {
        auto* box = FindControl<QWidget>(window, m.box);
        if (!box) continue;
        const bool limitUp = m.key == settings::kLadderHeightName || m.key == settings::kLimitUpCountName;
        box->setVisible(all || (limitUp && limitUpBoxes));
    }
}

// Lays the window out once the size change has reached every page.
class LayoutOnResize : public QObject {
  public:
    explicit LayoutOnResize(QWidget* window) : QObject(window), window_(window) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize && !pending_) {
            pending_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    pending_ = false;
                    LayoutMainWindow(*window_);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

  private:
    QWidget* window_;
    bool pending_ = false;
};

}  // namespace

const std::vector<HoverTip> kHoverTips = {
    {"单选框_10天", "清除10天以前的简字"},
    {"单选框_5天", "清除5天以前的简字"},
    {"单选框_3天", "清除3天以前的简字"},
    {"按钮_通达信路径", "选择通达信t0002文件夹下的mark.dat文件,如果没有在通达信里随便标注一个就出现"},
};

// ---- layout ---------------------------------------------------------------------------------------------

void LayoutDayGrid(KitTable* grid, int rowReduction) {
    if (!grid) return;
    QFont songti(QStringLiteral("宋体"));
    songti.setPixelSize(12);
    const int width = Trunc((grid->width() - 40.0) / 10.0 - 1.0);
    for (int c = 1; c <= kDayColumns && c < grid->ColumnCount(); ++c) {
        grid->SetColumnWidth(c, width);
        grid->SetColumnFont(c, songti);
    }
    const int height = Trunc(grid->height() / 11.0 - rowReduction);
    for (int r = 1; r <= kGridRows && r < grid->RowCount(); ++r) grid->SetRowHeight(r, height);
}

void LayoutMainWindow(QWidget& window) {
    auto* container = FindControl<KitTabs>(window, "选择夹_容器");
    const int page = container ? container->Current() : -1;
    auto* miningGrid = FindControl<KitTable>(window, "高级表格EX1");
    if (page == 1 && miningGrid && miningGrid->ColumnCount() > 5) LayoutDayGrid(miningGrid, 2);
    auto* themeGrid = FindControl<KitTable>(window, "高级表格_题材列表");
    if (page == 3 && themeGrid && themeGrid->ColumnCount() > 5) LayoutDayGrid(themeGrid, 1);

    auto* list = FindControl<SuperList>(window, "超级列表框_涨停列表");
    if (!list || !themeGrid || !container) return;
    auto* chart = FindControl<CurveChart>(window, "曲线图_短线情绪_竞争");
    int listHeight = container->height() - list->y();
    auto* ladderBar = FindControl<KitToolBar>(window, "工具条_梯队切换");
    if (extraFeaturesFlag.load() == 1 && ladderBar && ladderBar->Selected(2))
        listHeight = Trunc(listHeight / 2.0);
    list->resize(themeGrid->width(), std::max(0, listHeight));
    if (chart) chart->setGeometry(chart->x(), list->y() + list->height(), themeGrid->width(), list->height());

    // Only the day columns there are days for get a title.
    const TextList days = themeDayList.Get();
    const int dayWidth = Trunc((list->width() - 40.0) / 10.0 - 2.0);
    for (int i = 1; i <= kDayColumns && i < list->ColumnCount(); ++i) {
        if (i <= int(days.size())) list->SetColumnTitle(i, MonthDayText(days[size_t(i - 1)]));
        list->SetColumnWidth(i, dayWidth);
    }
}

// ---- daily limit-up list -------------------------------------------------------------------------------

int DailyListSortColumn(int headerColumn) {
    switch (headerColumn) {
        case 5:
            return 5;
        case 7:
        case 8:
            return 7;
        case 9:
        case 10:
            return 9;
        default:
            return -1;
    }
}

void OnDailyLimitUpListClick(QWidget& window, int row, int column, int clickCode) {
    auto* list = FindControl<SuperList>(window, "超级列表框_涨停");
    if (!list) return;
    if (clickCode == kDailyListHeaderClick) {
        const int sortColumn = DailyListSortColumn(column);
        if (sortColumn < 0) return;
        // One order for the three columns: each sort goes the other way from the one before.
        const bool ascending = dailyListSortOrder.load() == 1;
        SortSuperListByColumn(list, sortColumn, 0, true, ascending);
        dailyListSortOrder.store(ascending ? 0 : 1);
    } else if (clickCode == kDailyListRowChosen && row >= 0 && row < list->RowCount()) {
        if (auto* reason = FindControl<QPlainTextEdit>(window, "编辑框_涨停原因"))
            reason->setPlainText(ToQ(list->Text(row, 14)));
    }
}

// ---- mining page ---------------------------------------------------------------------------------------

std::string FailedThemeStocksMessage(QWidget& window) {
    auto* list = FindControl<SuperList>(window, "超级列表框_Harvane_涨停列表");
    auto* theme = FindControl<KitLabel>(window, "标签_题材名");
    if (!list || list->RowCount() > 0 || !theme || theme->Text().empty() ||
        !EmptyViewNote(list).starts_with(FailedLoadNote()))
        return {};
    return theme->Text() + " 的股票获取失败，请稍后再试";
}

void OnCompareTabChanged(QWidget& window, int tab) {
    if (tab != 1) return;
    // A refused tab shows no auction: the list of an earlier pick never stands beside this one's day.
    const auto refuse = [&window](const std::string& message) {
        ClearThemeAuction();
        ShowMessageBox(message, &window);
    };
    auto* themeList = FindControl<SuperList>(window, "超级列表框_Harvane_涨停列表");
    if (!themeList || themeList->RowCount() == 0) {
        const std::string failed = FailedThemeStocksMessage(window);
        return refuse(failed.empty() ? kPickThemeFirst : failed);
    }
    // The picked day, also when a grid load has shifted or dropped its column since.
    const std::string day = pickedTheme.Get().day;
    if (day.empty()) return refuse(kPickThemeFirst);
    // The latest trading day has no next day's auction yet. The grid may list a day newer than the
    // trading date (a source's grid loaded since the date was last moved), so the grid's days count too.
    if (day == NewestKnownTradingDay(themeDayList.Get())) return refuse(kNoAuctionToday);
    SelectTabQuietly(FindControl<KitTabs>(window, "选择夹EX2"), 0);
    FillThemeListWith(window, 5);
    ShowThemeAuction();
}

void OnBoardCountTabChanged(QWidget& window, int tab) {
    if (tab == 0)
        FillThemeListWith(window, 5);
    else if (tab >= 1 && tab <= 5)
        FillThemeListWith(window, tab - 1);
    if (CurrentTab(window, "选择夹_对比") == 1) ShowThemeAuctionThread(0);
}

std::vector<std::string> SharedThemeCaptions(const std::vector<std::vector<std::string>>& cells, int point) {
    const auto cell = [&](int row, int column) -> std::string {
        if (row < 0 || row >= int(cells.size()) || column < 0 || column >= int(cells[size_t(row)].size()))
            return {};
        return cells[size_t(row)][size_t(column)];
    };
    std::vector<std::string> captions;
    for (int i = 1; i <= kGridRows; ++i) {
        const std::string day = cell(i, point + 1);
        const bool counted = day.find('[') != std::string::npos;
        const std::string compared = counted ? ThemeName(day) : day;
        for (int j = 1; j <= kGridRows; ++j) {
            const std::string before = counted ? ThemeName(cell(j, point)) : cell(j, point);
            if (compared == before) captions.push_back(compared);
        }
    }
    return captions;
}

void OnLimitUpCountChartPoint(QWidget& window, int point) {
    if (point < 0) return;  // no point chosen
    // Only on the sources whose list a point changes is it a pick: on the others (the new highs' count
    // curve) it leaves the pick, its day and the theme buttons as they were, so the list, its auction and
    // its export stay of one day.
    const int source = CurrentTab(window, "选择夹_题材切换");
    if (source != 0 && source != 1) return;
    SelectTabQuietly(FindControl<KitTabs>(window, "选择夹EX2"), 0);
    // As a cell pick: the auction tab shows the picked day's auction only once it is opened again.
    SelectTabQuietly(FindControl<KitTabs>(window, "选择夹_对比"), 0);
    themeOpenedOutsideGrid.store(1);
    selectedMoodDayIndex.store(point + 1);
    // The point picks its day for the theme shown: the list, its auction and its export are of that day.
    {
        const TextList days = themeDayList.Get();
        const std::string day = point < int(days.size()) ? days[size_t(point)] : std::string();
        pickedTheme.Update([point, &day](PickedTheme& picked) {
            picked.dayIndex = point + 1;
            picked.day = day;
        });
    }

    if (auto* grid = FindControl<KitTable>(window, "高级表格EX1")) {
        std::vector<std::vector<std::string>> cells(size_t(std::max(0, grid->RowCount())));
        for (int r = 0; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->ColumnCount(); ++c) cells[size_t(r)].push_back(grid->Text(r, c));
        const std::vector<std::string> captions = SharedThemeCaptions(cells, point);
        // Matches beyond the bar's buttons are dropped; buttons beyond the matches are emptied: none stays
        // captioned for another day.
        if (MiningPage* page = MiningPage::Current()) {
            page->CaptionThemeButtons(captions, pickedTheme.Get().day);
            page->NoteThemeButtonsPicked();
        }
    }

    // The theme of 标签_题材名 on day point + 1, on this thread.
    const auto* themeName = FindControl<KitLabel>(window, "标签_题材名");
    const std::string theme = themeName ? themeName->Text() : std::string();
    if (theme.empty()) {
        ShowNoThemeDay();  // the list was refreshed since the curves were drawn: no theme is named
        return;
    }
    // The next day's auction of the picked day, as a cell pick asks it.
    StartPlateAuctionThread();
    if (source == 0) LoadXuanGuBaoTheme(theme, point + 1, 1);
    if (source == 1) LoadKaiPanLaTheme(point + 1, theme);
    auto* themeList = FindControl<SuperList>(window, "超级列表框_Harvane_涨停列表");
    if (themeList && themeList->RowCount() > 0) return;
    // A day whose stocks could not be had has no counts: its list says so, the strip shows no 0.
    if (themeList && EmptyViewNote(themeList).starts_with(FailedLoadNote())) return;
    if (auto* counts = boardCountTabObject.As<KitTabs>())
        for (int element = 6; element <= 11; ++element)
            counts->SetElementText(element, "0", kCountLabelColor);
}

void RestoreMiningBoxes(QWidget& window, std::string_view section) {
    for (const MiningBox& m : kMiningBoxes)
        if (auto* box = FindControl<KitCheckBox>(window, m.box))
            box->SetChecked(ReadSettingFlag(settings::MiningOption(section, m.key)));
}

void ShowMiningSourceControls(QWidget& window, int tab) {
    if (tab < 0 || tab > 2) return;
    ShowMiningBoxes(window, tab == 1, tab != 2);
    auto* themeList = FindControl<SuperList>(window, "超级列表框_Harvane_涨停列表");
    if (!themeList || themeList->ColumnCount() < 3) return;
    themeList->SetColumnTitle(2, tab == 2 ? "涨幅" : "连板");
    themeList->SetColumnWidth(2, 40);
}

void OnThemeSourceTabChanged(QWidget& window, int tab) {
    ClearLeaderPage();
    if (auto* themeName = FindControl<KitLabel>(window, "标签_题材名")) themeName->SetText({});
    ShowMiningSourceControls(window, tab);
    switch (tab) {
        case 1:
            LoadMiningKaiPanLa(FormatDateTime(Now(), 1, 0));
            RestoreMiningBoxes(window, settings::kKaiPanLaSection);
            break;
        case 0:
            LoadMiningXuanGuBao(FormatDateTime(Now(), 1, 0));
            RestoreMiningBoxes(window, settings::kXuanGuBaoSection);
            break;
        case 2:
            StartLeaderGridLoadThread(kNewHighsSource, FormatDateTime(Now(), 1, 0));
            break;
        default:
            break;
    }
    const TextList days = themeDayList.Get();
    if (days.size() >= size_t(kDayColumns))
        if (auto* dayButton = FindControl<KitMultiButton>(window, "多功能按钮EX2"))
            dayButton->SetCaption(days[size_t(kDayColumns - 1)]);
}

void ShowThemeMenu(QWidget& window, int row, int column) {
    (void)window;
    if (SelectThemeForMenu(row, column)) PopMenu(themeCellMenu.As<KitMenu>(), QCursor::pos());
}

void ShowThemeGridCellTip(QWidget& window, int row, int column) {
    auto* grid = FindControl<KitTable>(window, "高级表格EX1");
    if (!grid) return;
    const std::string text = grid->Text(row, column);
    if (text.empty())
        HideTip();
    else
        ShowTip(text, 3000, std::nullopt, grid);
}

// ---- sentiment page ------------------------------------------------------------------------------------

void OnMoodAuctionTabChanged(QWidget& window, int tab) {
    (void)window;
    if (tab != 1) return;
    LoadLadderAuctionThread(0);
}

void CopyBoardListName(QWidget& window, int row, int column, int clickCode) {
    (void)column;
    if (clickCode != SuperList::kLeftClick) return;
    auto* list = FindControl<SuperList>(window, "超级列表框_连板");
    if (!list || row < 0 || row >= list->RowCount()) return;
    const std::string cell = list->Text(row, 0);
    const std::size_t lineEnd = cell.find("\r\n");
    QGuiApplication::clipboard()->setText(ToQ(lineEnd == std::string::npos ? cell : cell.substr(0, lineEnd)));
}

// ---- wiring ---------------------------------------------------------------------------------------------

void ConnectPageHandlers(QWidget& window) {
    QWidget* w = &window;
    if (!w->property(kWired).toBool()) {
        w->setProperty(kWired, true);
        w->installEventFilter(new LayoutOnResize(w));
    }
    if (auto* list = Unwired<SuperList>(window, "超级列表框_涨停", kWired)) {
        QObject::connect(list, &SuperList::HeaderClicked, w,
                         [w](int column) { OnDailyLimitUpListClick(*w, -1, column, kDailyListHeaderClick); });
        QObject::connect(list, &SuperList::CurrentRowChanged, w,
                         [w](int row) { OnDailyLimitUpListClick(*w, row, -1, kDailyListRowChosen); });
    }
    const std::pair<const char*, void (*)(QWidget&, int)> tabHandlers[] = {
        {"选择夹_对比", OnCompareTabChanged},
        {"选择夹EX2", OnBoardCountTabChanged},
        {"选择夹_题材切换", OnThemeSourceTabChanged},
        {"选择夹EX6", OnMoodAuctionTabChanged},
        {"选择夹_Harvane_曲线图导航", [](QWidget&, int tab) { SwitchThemeCurveTab(tab); }},
    };
    for (const auto& [name, handler] : tabHandlers)
        if (auto* tabs = Unwired<KitTabs>(window, name, kWired))
            QObject::connect(tabs, &KitTabs::TabChanged, w,
                             [w, handler = handler](int tab) { handler(*w, tab); });
    if (auto* chart = Unwired<CurveChart>(window, "曲线图_涨停数量", kWired))
        QObject::connect(chart, &CurveChart::PointClicked, w,
                         [w](int, int index) { OnLimitUpCountChartPoint(*w, index); });
    if (auto* grid = Unwired<KitTable>(window, "高级表格EX1", kWired)) {
        QObject::connect(grid, &KitTable::CellHovered, w,
                         [w](int row, int column) { ShowThemeGridCellTip(*w, row, column); });
        QObject::connect(grid, &KitTable::CellEvent, w, [w](int row, int column, int code) {
            if (code == KitTable::kRightClick)
                ShowThemeMenu(*w, row, column);
            else
                OpenThemeGridCell(row, column, code);
        });
        QObject::connect(grid, &KitTable::PointerLeft, w, [] { CloseGridTip(); });
    }
    if (auto* themeButtons = Unwired<KitToolBar>(window, "工具条EX3", kWired))
        QObject::connect(themeButtons, &KitToolBar::ButtonClicked, w,
                         [](int button) { SelectThemeButton(button); });
    if (auto* ladder = Unwired<SuperList>(window, "超级列表框_连板", kWired))
        QObject::connect(ladder, &SuperList::ItemEvent, w,
                         [w](int row, int column, int code) { CopyBoardListName(*w, row, column, code); });
    for (const HoverTip& tip : kHoverTips)
        if (auto* control = Unwired<QWidget>(window, tip.control, kWired)) SetHoverTip(control, tip.text);
    if (auto* page = window.findChild<DailyReviewPage*>()) ConnectTdxCommands(*page);
    if (auto* page = window.findChild<SentimentPage*>()) ConnectTdxCommands(*page);
}

void ConnectTdxCommands(QWidget& page) {
    constexpr const char* kTdxWired = "tdxCommandWired";
    QWidget* p = &page;
    if (auto* button = Unwired<QAbstractButton>(page, "按钮_导出", kTdxWired))
        QObject::connect(button, &QAbstractButton::clicked, p,
                         [p] { ExportBoardListToBlk(p, FindControl<SuperList>(*p, "超级列表框_连板")); });
    const std::pair<const char*, void (*)(QWidget*)> markCommands[] = {
        {"按钮_开始标记", MarkLimitUpStocksInTdx},
        {"按钮_通达信路径", ChooseTdxMarkFile},
        {"多功能按钮_颜色", ChooseMarkColor},
        {"按钮_清除标记", ClearTdxMarks},
    };
    for (const auto& [name, command] : markCommands)
        if (auto* button = Unwired<QAbstractButton>(page, name, kTdxWired))
            QObject::connect(button, &QAbstractButton::clicked, p, [p, command = command] { command(p); });
    if (auto* radio = Unwired<QWidget>(page, "单选框_全部", kTdxWired)) InstallClearMarksTipAll(radio);
}
