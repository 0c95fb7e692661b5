#include "harvane/sectors/plate_list_view.h"

#include "common/clock.h"
#include "common/data_file.h"
#include "common/datetime.h"
#include "common/http_request.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/list_items.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/text.h"
#include "common/threads.h"
#include "harvane/boards/cache_days.h"
#include "harvane/sectors/auction_view.h"
#include "harvane/sectors/plate_lists.h"
#include "harvane/sectors/plate_views.h"
#include "harvane/sectors/sector_menus.h"
#include "harvane/sectors/sector_setup.h"
#include "harvane/sectors/sector_state.h"
#include "harvane/sectors/sector_window.h"
#include "harvane/sectors/selected_sectors.h"
#include "harvane/sectors/stock_list_view.h"
#include "harvane/sectors/theme_list_view.h"
#include "harvane/state/globals.h"

namespace {

SuperList* PlateList(SectorWindow& window) {
    return window.Control<SuperList>("超级列表框_题材列表");
}

int CurrentTab(SectorWindow& window) {
    auto* tabs = window.Control<KitTabs>("选择夹_连板标识");
    return tabs ? tabs->Current() : 0;
}

void ClearPlateList(SectorWindow& window) {
    if (auto* list = PlateList(window)) list->DeleteAllRows();
}

void AddRows(SectorWindow& window, const std::vector<ThemeListRow>& rows) {
    if (auto* list = PlateList(window))
        for (const ThemeListRow& r : rows) AddThemeListRow(*list, r);
}

}  // namespace

void SetThemeListTitles(SectorWindow& window, int tab) {
    auto* list = PlateList(window);
    if (!list) return;
    const PlateListTitles t = PlateListTitlesOfTab(tab);
    SetSectorColumnTitle(*list, 2, t.column2, t.width2);
    SetSectorColumnTitle(*list, 4, t.column4, t.width4);
}

void SwitchThemeListMode(SectorWindow& window, int tab) {
    CheckWindowThread("SwitchThemeListMode");
    SetEmptyViewNote(PlateList(window), "");  // another tab's note is not this tab's
    ShowPlateListPartNote(window, "");
    SetThemeListTitles(window, tab);
    switch (tab) {
        case 0:
            LoadThemeListThread(window);
            break;
        case 1:
            LoadPlatesByDateRangeThread(window);
            break;
        case 2: {
            // A new generation also when the file cannot be read: an older tab's load still running
            // must not add its rows to the custom list.
            window.PlateListLoads().Begin();
            ClearPlateList(window);
            const auto text = ReadCustomSectorText();
            if (text) LoadCustomSectors(window, *text);
            break;
        }
        case 3:
            LoadSelectedSectors(window);
            break;
        case 4:
            LoadActiveSectorsAndHotConcepts(window);
            break;
        default:
            break;
    }
}

void LoadPlatesByDateRangeThread(SectorWindow& window) {
    CheckWindowThread("LoadPlatesByDateRangeThread");
    const std::string day = ButtonCaption(window, "多功能按钮_时间");
    const std::string tradingDate = LatestTradingDate();
    SetEmptyViewNote(PlateList(window), "");
    StartSectorLoad(window, window.PlateListLoads(), [day, tradingDate](const SectorPost& post) {
        post([](SectorWindow& w) { ClearPlateList(w); });
        bool failed = false;
        LoadPlatesByDateRange(
            day, tradingDate,
            [&](const ThemeListRow& row) { post([row](SectorWindow& w) { AddRows(w, {row}); }); }, &failed);
        // An empty ranking says why: its request failed, or the day has none.
        post([failed, day](SectorWindow& w) { NoteLoadOutcome(PlateList(w), failed, day); });
    });
}

void LoadCustomSectors(SectorWindow& window, const std::string& text) {
    CheckWindowThread("LoadCustomSectors");
    window.PlateListLoads().Begin();  // the file's list replaces whatever an older load was adding
    ClearPlateList(window);
    AddRows(window, BuildCustomSectorRows(text));
    WriteCustomSectorText(text);
}

void LoadActiveSectorsAndHotConcepts(SectorWindow& window) {
    CheckWindowThread("LoadActiveSectorsAndHotConcepts");
    const std::string day = ButtonCaption(window, "多功能按钮_时间");
    ShowPlateListPartNote(window, "");
    StartSectorLoad(window, window.PlateListLoads(), [day](const SectorPost& post) {
        // The day's recorded plates, or none when the day has no record: no row of another tab's list
        // or of another day stays under this tab's titles.
        auto active = ActiveSectorRows(ReadDataFile(DataFilePath(kActiveSectorsFile)), day);
        post([rows = active ? std::move(*active) : std::vector<ThemeListRow>{}](SectorWindow& w) {
            ClearPlateList(w);
            AddRows(w, rows);
        });
        // An answer without the concepts (a failed request, not JSON, no list) adds no rows and, over a
        // list without the active plates, says so.
        const std::string answer = DownloadText(HotConceptsUrl());
        post([answer, day](SectorWindow& w) {
            auto* list = PlateList(w);
            if (!list) return;
            bool failed = false;
            AddRows(w, BuildHotConceptRows(answer, list->RowCount(), &failed));
            NoteLoadOutcome(list, failed, day);
            // The day's recorded plates came, the concepts did not: said under the plates.
            if (failed && list->RowCount() > 0) ShowPlateListPartNote(w, "热门概念 " + FailedLoadNote(day));
        });
    });
}

void LoadActivePlatesHistoryThread() {
    // The day being traded: the latest trading date, also a day the check learned after the mood chart.
    const std::string tradingDate = LatestTradingDate();
    const std::string clockDate = FormatDateTime(Now(), 1, 1);
    StartThread([tradingDate, clockDate](int) { LoadActivePlatesHistory(tradingDate, clockDate); });
}

void SelectThemeRow(SectorWindow& window, int row) {
    CheckWindowThread("SelectThemeRow");
    auto* list = PlateList(window);
    if (!list || row < 0 || row >= list->RowCount()) return;
    const std::string day = ButtonCaption(window, "多功能按钮_时间");
    window.NotePlatePick();
    // 1.-2.
    SetupSectorLimitUpColumns(window);
    stockListPage.store(1);
    stockListMode.store(1);
    sectorChosenDay.Set(day);
    SetButtonCaption(window, "多功能按钮_开始时间", day);
    SetButtonCaption(window, "多功能按钮_结束时间", day);
    // 3.-4.
    const std::string code = list->Text(row, 5);
    const std::string cell = list->Text(row, 1);
    const std::string name = cell.substr(0, cell.find("\r\n"));
    currentPlateCode.Set(code);
    currentPlateName.Set(name);
    LoadSubPlatesThread(window, code, day);
    ShowBoomReasonPlateName(window, name);
    DrawPlateKLineThread(window);
    // 5. The stocks (the auction view closed).
    // Each list's header names the day its own load asks: the sub-plates' the day's.
    if (!AuctionViewOpen(window)) {
        if (CurrentTab(window) == 2) {
            const std::string added = list->Text(row, 4);
            LoadPlateStocksThread(window, code, added, "1", "1", "6");
            SetButtonCaption(window, "多功能按钮_开始时间", added);
            SetButtonCaption(window, "多功能按钮_结束时间", added);
        } else {
            LoadPlateStocksThread(window, code, day, "1", "1", "6");
        }
    }
    // 6.-7.
    LoadActivePlatesHistoryThread();
    LoadBoomReasonThread(window, code, name, day);
    for (const char* button : {"多功能按钮_开始时间", "多功能按钮_结束时间", "多功能按钮_下拉列表"})
        if (auto* control = window.Control<QWidget>(button)) control->setEnabled(true);
    // 8. The auction view open: the auction of the next trading day, the stocks by the day.
    if (AuctionViewOpen(window)) ReloadAuctionForStart(window, day);
}

void RememberThemeListRow(int row) {
    themeListHoverRow.store(row);
}

void ShowThemeRowMenu(SectorWindow& window, int row) {
    auto* list = PlateList(window);
    if (!list || row < 0 || row >= list->RowCount()) return;
    pendingCustomSectorLine.Set(ReplaceTextChain(list->Text(row, 1), "\r\n", "#") +
                                ButtonCaption(window, "多功能按钮_时间") + "|" + list->Text(row, 5));
    if (CurrentTab(window) != 2) customSectorSource.store(0);
    PopCustomSectorMenu(window, CurrentTab(window) == 2);
}

void RefreshSectorLists(SectorWindow& window) {
    CheckWindowThread("RefreshSectorLists");
    const std::string tradingDate = LatestTradingDate();
    for (const char* name : {"多功能按钮_时间", "多功能按钮_开始时间", "多功能按钮_结束时间"})
        SetButtonCaption(window, name, tradingDate);
    ReloadDayPlateList(window);
}

bool ReloadDayPlateList(SectorWindow& window) {
    switch (CurrentTab(window)) {
        case 0:
            LoadThemeListThread(window);
            return true;
        case 1:
            LoadPlatesByDateRangeThread(window);
            return true;
        case 3:
            LoadSelectedSectors(window);
            return true;
        case 4:
            LoadActiveSectorsAndHotConcepts(window);
            return true;
        default:
            return false;
    }
}
