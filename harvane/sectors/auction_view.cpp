#include "harvane/sectors/auction_view.h"

#include <QCursor>

#include "common/client_link.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/list_items.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "harvane/boards/cache_days.h"
#include "harvane/sectors/auction_list.h"
#include "harvane/sectors/sector_dates.h"
#include "harvane/sectors/sector_menus.h"
#include "harvane/sectors/sector_review.h"
#include "harvane/sectors/sector_setup.h"
#include "harvane/sectors/sector_state.h"
#include "harvane/sectors/sector_window.h"
#include "harvane/sectors/stock_list_view.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"

namespace {

constexpr std::uint32_t kDateElementColour = 0xFFFF0000u;

QPoint PointerInWindow(SectorWindow& window) {
    return window.mapFromGlobal(QCursor::pos());
}

void LoadSlot(SectorWindow& window, const std::string& type) {
    const std::string day = SlotLoadDay(auctionDay.Get(), LatestTradingDate());
    LoadPlateStocksInTimeRangeThread(window, day, TimeAxisSlot(timeAxisSlotIndex.load()), type);
}

void SetOpenGeometry(SectorWindow& window, bool open) {
    if (auto* stocks = window.Control<QWidget>("超级列表框_涨停")) {
        if (open)
            stocks->setFixedWidth(350);
        else {
            stocks->setMinimumWidth(0);
            stocks->setMaximumWidth(QWIDGETSIZE_MAX);
        }
    }
    for (const char* name : {"超级列表框_竞价", "滑块条_时间轴", "多功能按钮_时间轴"})
        if (auto* control = window.Control<QWidget>(name)) control->setVisible(open);
    if (auto* toggle = window.Control<KitMultiButton>("多功能按钮_下拉列表"))
        toggle->SetCaption(open ? kAuctionOpenCaption : kAuctionClosedCaption);
}

void ShowStocksOfDay(SectorWindow& window, const std::string& day) {
    LoadPlateStocksThread(window, currentPlateCode.Get(), day, "1", "1", "6");
}

}  // namespace

bool AuctionViewOpen(SectorWindow& window) {
    return ButtonCaption(window, "多功能按钮_下拉列表") == kAuctionOpenCaption;
}

void LoadPlateStocksInTimeRangeThread(SectorWindow& window, const std::string& day, const std::string& slot,
                                      const std::string& type) {
    CheckWindowThread("LoadPlateStocksInTimeRangeThread");
    auto* list = window.Control<SuperList>("超级列表框_竞价");
    if (list) {
        list->SetHeaderText(2, 0, MonthDayOfDate(day), kDateElementColour);
        SetEmptyViewNote(list, "");  // an earlier load's note is not this one's
    }
    if (day.empty()) {
        // No auction day goes with the range's start (not a listed trading day): nothing to ask for,
        // and no row of an earlier day's or plate's auction stays.
        window.AuctionLoads().Begin();
        if (list) list->DeleteAllRows();
        return;
    }
    const std::string plate = currentPlateCode.Get(), tradingDate = LatestTradingDate();
    StartSectorLoad(
        window, window.AuctionLoads(), [plate, day, slot, type, tradingDate](const SectorPost& post) {
            post([](SectorWindow& w) {
                if (auto* list = w.Control<SuperList>("超级列表框_竞价")) list->DeleteAllRows();
            });
            bool failed = false;
            std::vector<StockListRow> rows = LoadAuctionStocks(plate, day, slot, type, tradingDate, &failed);
            // An empty list says why: the list did not come, or the slot has no stock.
            post([rows = std::move(rows), failed, day](SectorWindow& w) {
                auto* list = w.Control<SuperList>("超级列表框_竞价");
                if (!list) return;
                for (const StockListRow& r : rows) AddStockListRow(*list, r);
                NoteLoadOutcome(list, failed, day);
            });
        });
}

void ResetTimeAxisSlider(SectorWindow& window) {
    timeAxisSlotIndex.store(1);
    if (auto* slider = window.Control<KitSlider>("滑块条_时间轴")) {
        const QSignalBlocker quiet(slider);
        slider->SetPosition(1);
    }
}

void ToggleAuctionView(SectorWindow& window, int part) {
    CheckWindowThread("ToggleAuctionView");
    if (part == KitMultiButton::kDropPart) {
        PopSectorToolMenu(window);
        return;
    }
    if (part != KitMultiButton::kMainPart) return;
    const std::string start = ButtonCaption(window, "多功能按钮_开始时间");
    const std::string tradingDate = LatestTradingDate();
    const std::string days = tradingDaysText.Get();
    if (!AuctionViewOpen(window) && ButtonCaption(window, "多功能按钮_下拉列表") == kAuctionClosedCaption) {
        // The auction list of the window's plate, on any start day: a plate-list load landing later
        // leaves it, and the stock list when the opening writes that too.
        if (start == tradingDate) {
            // The stock list shows the day before.
            window.NoteStockListTrigger();
            stockListBaseDay.Set(TradingDayBefore(days, start));
            ShowStocksOfDay(window, stockListBaseDay.Get());
        } else {
            // The stock list stays the start day's: a plate-list load landing later brings that plate's.
            window.NoteAuctionListTrigger();
        }
        auctionDay.Set(AuctionDayOf(days, start, tradingDate));
        LoadPlateStocksInTimeRangeThread(window, auctionDay.Get(), "0930", "6");
        SetOpenGeometry(window, true);
        ResetTimeAxisSlider(window);
        return;
    }
    SetOpenGeometry(window, false);
    if (start == tradingDate) {
        // The start day's stocks again: the base day is set only by an opening, and the tools menu
        // leaves its captions on the button without one.
        window.NoteStockListTrigger();
        ShowStocksOfDay(window, start);
        ResetTimeAxisSlider(window);
    }
}

void StepTimeAxis(SectorWindow& window, int part) {
    int slot = timeAxisSlotIndex.load();
    if (part == 2) slot = std::max(1, slot - 1);
    if (part == 3) slot = std::min(kTimeAxisSlots, slot + 1);
    timeAxisSlotIndex.store(slot);
    if (auto* slider = window.Control<KitSlider>("滑块条_时间轴")) {
        const QSignalBlocker quiet(slider);
        slider->SetPosition(slot);
    }
    auto* label = window.Control<KitLabel>("标签_时间");
    if (label) label->hide();
    LoadSlot(window, "6");
    if (label) {
        label->SetText(TimeAxisSlot(slot));
        label->move(PointerInWindow(window).x() - 10, label->y());
    }
}

void ShowTimeLabel(SectorWindow& window, int part) {
    if (part != 2 && part != 3) return;
    if (auto* label = window.Control<KitLabel>("标签_时间")) {
        label->show();
        label->raise();
    }
}

void UpdateTimeAxisLabel(SectorWindow& window, int position) {
    timeAxisSlotIndex.store(position);
    if (auto* label = window.Control<KitLabel>("标签_时间"))
        label->SetText(SlotWithColon(TimeAxisSlot(position)));
}

void ShowTimeAxisSlot(SectorWindow& window) {
    auto* label = window.Control<KitLabel>("标签_时间");
    auto* slider = window.Control<QWidget>("滑块条_时间轴");
    if (!label) return;
    label->SetText(SlotWithColon(TimeAxisSlot(timeAxisSlotIndex.load())));
    const int top = slider ? slider->mapTo(&window, QPoint(0, 0)).y() - 25 : label->y();
    label->move(std::max(0, PointerInWindow(window).x() - 230), top);
    label->show();
    label->raise();
}

void SlideTimeAxis(SectorWindow& window) {
    if (!AuctionViewOpen(window)) return;
    if (auto* label = window.Control<KitLabel>("标签_时间")) label->hide();
    LoadSlot(window, "6");
}

void PlaceTimeLabel(SectorWindow& window, int x, int y) {
    if (auto* label = window.Control<KitLabel>("标签_时间")) label->move(x, y - 30);
}

void SelectAuctionStock(SectorWindow& window, int row, int column, int clickCode) {
    auto* list = window.Control<SuperList>("超级列表框_竞价");
    if (!list) return;
    if (clickCode == kStockRowClick) {
        if (row < 0 || row >= list->RowCount()) return;
        const std::string code = list->Text(row, 1);
        if (ReadSettingFlag(settings::kLinkTongDaXin)) SendCodeToTongDaXin(code);
        if (ReadSettingFlag(settings::kLinkTongHuaShun)) SendCodeToTongHuaShun(code);
        return;
    }
    if (clickCode == kStockHeaderClick && (column == 5 || column == 4))
        LoadSlot(window, column == 5 ? "8" : "6");
}

void ReloadAuctionForStart(SectorWindow& window, const std::string& day, bool withStocks) {
    ResetTimeAxisSlider(window);
    const std::string days = tradingDaysText.Get(), tradingDate = LatestTradingDate();
    auctionDay.Set(AuctionDayOf(days, ButtonCaption(window, "多功能按钮_开始时间"), tradingDate));
    LoadPlateStocksInTimeRangeThread(window, auctionDay.Get(), "0930", "6");
    if (!withStocks) return;
    if (day == tradingDate) {
        stockListBaseDay.Set(TradingDayBefore(days, day));
        ShowStocksOfDay(window, stockListBaseDay.Get());
    } else {
        LoadPlateStocksThread(window, currentPlateCode.Get(), day, "1", "1", "6");
    }
}

void SectorReviewThread(SectorWindow& window, const std::string& type, const std::string& viewMode) {
    CheckWindowThread("SectorReviewThread");
    stockListMode.store(2);
    if (auto* stocks = window.Control<SuperList>("超级列表框_涨停"))
        for (const ReviewColumn& c : ReviewColumns())
            SetSectorColumnTitle(*stocks, c.column, c.title, c.width);
    ShowStockListDay(window, "");  // a range names no one day: no day list's date over its rows
    SectorReviewRequest request{currentPlateCode.Get(),
                                currentPlateName.Get(),
                                ButtonCaption(window, "多功能按钮_开始时间"),
                                ButtonCaption(window, "多功能按钮_结束时间"),
                                type,
                                viewMode,
                                LatestTradingDate()};
    SetEmptyViewNote(window.Control<SuperList>("超级列表框_涨停"), "");
    // The review fills the stock list: it supersedes the list's day loads and they supersede it.
    StartSectorLoad(window, window.StockListLoads(), [request](const SectorPost& post) {
        // A range's rows are dated by its last day.
        post([plate = request.plateCode, day = request.end](SectorWindow& w) {
            if (auto* list = w.Control<SuperList>("超级列表框_涨停")) list->DeleteAllRows();
            SetStockListPlate(w, plate, day);
        });
        bool failed = false;
        LoadSectorReview(
            request,
            [&](const StockListRow& row) {
                post([row](SectorWindow& w) {
                    if (auto* list = w.Control<SuperList>("超级列表框_涨停")) AddStockListRow(*list, row);
                });
            },
            &failed);
        // An empty review says why: the range's list did not come, or it holds no stock. A range has no
        // one day to name.
        post([failed](SectorWindow& w) { NoteLoadOutcome(w.Control<SuperList>("超级列表框_涨停"), failed); });
    });
}
