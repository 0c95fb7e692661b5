#include "harvane/sectors/theme_list_view.h"

#include <QPointer>
#include <memory>

#include "common/clock.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/threads.h"
#include "harvane/boards/cache_days.h"
#include "harvane/exports/plate_stocks.h"
#include "harvane/sectors/plate_views.h"
#include "harvane/sectors/sector_setup.h"
#include "harvane/sectors/sector_state.h"
#include "harvane/sectors/sector_window.h"
#include "harvane/sectors/stock_list_view.h"
#include "harvane/sectors/theme_list.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"

void AddThemeListRow(SuperList& list, const ThemeListRow& theme) {
    const int row = AddListRow(list, theme.row);
    list.SetCellSlotText(row, 1, kThemeListCodeElement, theme.code, kThemeCodeColour);
    list.SetCellSlotVisible(row, 1, kThemeListMarkerElement, theme.hasSubPlates);
}

namespace {

// The closing steps of a load that kept the window's plate: its name in 标签_爆发原因, and row 0 of the
// plate list highlighted only when it is that plate.
void FinishPlateListLoadKeepingThePlate(SectorWindow& window) {
    ShowBoomReasonPlateName(window, currentPlateName.Get());
    auto* list = window.Control<SuperList>("超级列表框_题材列表");
    if (list && list->RowCount() > 0 && list->Text(0, 5) == currentPlateCode.Get()) list->SetCurrentRow(0);
    if (auto* chart = window.Control<QWidget>("烛线图Ex1")) chart->update();
}

}  // namespace

void LoadThemeListThread(SectorWindow& window) {
    CheckWindowThread("LoadThemeListThread");
    auto* dayButton = window.Control<KitMultiButton>("多功能按钮_时间");
    ThemeListRequest request;
    request.day = dayButton ? dayButton->Caption() : std::string();
    request.tradingDate = LatestTradingDate();
    request.now = Now();

    // An earlier load's note is not this load's.
    SetEmptyViewNote(window.Control<SuperList>("超级列表框_题材列表"), "");
    LoadGeneration loads = window.PlateListLoads();
    const LoadGeneration::Token load = loads.Begin();
    const QPointer<SectorWindow> target(&window);
    // The landing takes the window's plate, starts its views and moves the highlight only while no pick
    // has been made in the window since this load was started: a later pick's plate, day and reason stand.
    // After a later trigger of the stock list the window keeps its plate with its stock and auction lists,
    // and the landing gives that plate its sub-plates of the list's day; after a later trigger of the
    // auction list alone, its sub-plates and its stocks of that day.
    const int picks = window.PlatePicks();
    const int triggers = window.StockListTriggers();
    const int auctions = window.AuctionListTriggers();
    // The word said in place of the leader page's theme when that theme has no KaiPanLa plate (written and
    // read on the window thread only).
    auto note = std::make_shared<std::string>();
    StartThread([request, loads, load, target, picks, triggers, auctions, note](int) mutable {
        request.hideSt = ReadSettingFlag(settings::kSectorHideSt);
        request.countLimitUps = ReadSettingFlag(settings::kSectorLimitUpCount);
        if (!loads.IsCurrent(load)) return;
        const auto post = [&](std::function<void(SectorWindow&)> work) {
            PostToSectorWindow(target, loads, load, std::move(work));
        };
        // The sub-plates stay under the header of their own day, as the stocks do, until the plate
        // views of the new day's first theme ask for that plate's.
        post([](SectorWindow& w) {
            if (auto* list = w.Control<SuperList>("超级列表框_题材列表")) list->DeleteAllRows();
        });
        const auto onRow = [&](const ThemeListRow& row) {
            post([row](SectorWindow& w) {
                if (auto* list = w.Control<SuperList>("超级列表框_题材列表")) AddThemeListRow(*list, row);
            });
        };
        const auto onFirstTheme = [&](const std::string& code, const std::string& name) {
            post([code, name, day = request.day, picks, triggers, auctions, note](SectorWindow& w) {
                if (w.PlatePicks() != picks) return;
                const bool stockListWritten = w.StockListTriggers() != triggers;
                if (stockListWritten || w.AuctionListTriggers() != auctions) {
                    const std::string plate = currentPlateCode.Get();
                    if (plate.empty()) return;
                    LoadSubPlatesThread(w, plate, day);
                    if (!stockListWritten) LoadPlateStocksThread(w, plate, day, "1", "1", "6");
                    return;
                }
                if (sectorWindowOpenMode.load() == kSectorOpenedFromNavigation) {
                    currentPlateCode.Set(code);
                    currentPlateName.Set(name);
                } else {
                    // The leader page's theme without a KaiPanLa plate (none on its day, or the grid
                    // loaded again since the pick): the window keeps its plate and its name, asks nothing
                    // for a plate it does not have, and says so of another theme than its own.
                    const std::string plate = selectedThemeCode.Get(), theme = selectedThemeName.Get();
                    if (plate.empty()) {
                        if (theme != currentPlateName.Get()) *note = NoKaiPanLaPlateNote(theme);
                        return;
                    }
                    currentPlateCode.Set(plate);
                    currentPlateName.Set(theme);
                }
                StartPlateViews(w, day);
            });
        };
        // Nothing more is asked once a newer load has begun.
        const ThemeListResult result = LoadThemeListOfDate(request, onRow, onFirstTheme,
                                                           [loads, load] { return loads.IsCurrent(load); });
        // An empty list says why: the ranking did not come, or the day has no theme to show.
        post([failed = result.failed, day = request.day](SectorWindow& w) {
            NoteLoadOutcome(w.Control<SuperList>("超级列表框_题材列表"), failed, day);
        });
        post([picks, triggers, auctions, note](SectorWindow& w) {
            if (w.PlatePicks() != picks) {
                if (auto* chart = w.Control<QWidget>("烛线图Ex1")) chart->update();
            } else if (w.StockListTriggers() != triggers || w.AuctionListTriggers() != auctions) {
                FinishPlateListLoadKeepingThePlate(w);
            } else {
                FinishPlateListLoad(w, *note);
            }
        });
    });
}
