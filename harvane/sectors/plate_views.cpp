#include "harvane/sectors/plate_views.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/list_items.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/text.h"
#include "harvane/boards/cache_days.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/boards/trading_date_check.h"
#include "harvane/mining/boom_reason.h"
#include "harvane/sectors/auction_view.h"
#include "harvane/sectors/plate_kline.h"
#include "harvane/sectors/sector_dates.h"
#include "harvane/sectors/sector_menus.h"
#include "harvane/sectors/sector_setup.h"
#include "harvane/sectors/sector_state.h"
#include "harvane/sectors/sector_window.h"
#include "harvane/sectors/stock_list_view.h"
#include "harvane/sectors/sub_plates.h"
#include "harvane/sectors/window_companion.h"
#include "harvane/state/globals.h"

namespace {

constexpr std::uint32_t kLineColours[3] = {0xFFFFFFFFu, 0xFFFFFF00u, 0xFFFF00FFu};
constexpr std::uint32_t kRisingVolumeColour = 0xFFDC143Cu;
constexpr std::uint32_t kFallingVolumeColour = 0xB700FFFFu;
constexpr std::uint32_t kDateElementColour = 0xFFFF0000u;
// The bar tip: black on white, like the window's panel tips.
constexpr std::uint32_t kTipText = 0xFF000000u;
constexpr std::uint32_t kTipBack = 0xFFFFFFFFu;

CandleChart* Chart(SectorWindow& window) {
    return window.Control<CandleChart>("烛线图Ex1");
}

// The plate whose chart 烛线图Ex1 holds (drawn, or emptied for its history to come).
class ChartState : public QObject {
  public:
    using QObject::QObject;
    std::string plate;
};

void EmptyCandleChart(CandleChart& chart) {
    chart.setUpdatesEnabled(false);
    chart.SetCandles({}, {});
    chart.SetVolumeBars({}, {});
    for (int line = 0; line < 6; ++line) chart.SetAverageValues(line, {});
    chart.setUpdatesEnabled(true);
    chart.update();
}

void ApplyPlateKLine(SectorWindow& window, const PlateKLineModel& m) {
    kLineNewestHistoryDay.Set(m.newestHistoryDay);
    kLineTipLines.Set(m.tipLines);
    CandleChart* chart = Chart(window);
    if (!chart) return;
    SetEmptyViewNote(chart, m.failed ? FailedLoadNote() : std::string());
    if (m.failed) {
        // No candles and no lines: nothing of a history that did not come is drawn.
        EmptyCandleChart(*chart);
        return;
    }
    // A slot before the first day of a short history holds no day: no candle and no average point.
    const double none = std::nan("");
    const auto ofDays = [&](const std::array<double, kKLineSlots>& values) {
        std::vector<double> out(values.begin(), values.end());
        std::fill_n(out.begin(), m.firstDaySlot, none);
        return out;
    };
    std::vector<CandleChart::Candle> candles;
    for (const KLineCandle& c : m.candles) candles.push_back({c.open, c.high, c.low, c.close, 0});
    std::fill_n(candles.begin(), m.firstDaySlot, CandleChart::Candle{none, none, none, none, 0});
    chart->setUpdatesEnabled(false);
    chart->SetCandles(candles, std::vector<std::string>(m.labels.begin(), m.labels.end()));
    chart->SetVolumeBars(std::vector<double>(m.risingVolume.begin(), m.risingVolume.end()),
                         std::vector<double>(m.fallingVolume.begin(), m.fallingVolume.end()));
    for (int p = 0; p < 3; ++p) {
        chart->SetAverageValues(p, ofDays(m.priceAverages[p]));
        chart->SetAverageValues(3 + p, ofDays(m.volumeAverages[p]));
    }
    chart->SetPriceRange(m.priceMin, m.priceMax);
    chart->SetVolumeRange(m.volumeMax);
    chart->setUpdatesEnabled(true);
    chart->update();
}

void ShowCrosshair(SectorWindow& window, const char* across, const char* down, bool shown) {
    CandleChart* chart = Chart(window);
    for (const char* name : {across, down}) {
        auto* line = window.Control<KitLabel>(name);
        if (!line) continue;
        if (chart && shown)
            line->resize(name == across ? chart->width() : 1, name == across ? 1 : chart->height());
        line->setVisible(shown);
        if (shown) line->raise();
    }
}

void MoveCrosshair(SectorWindow& window, const char* across, const char* down, int x, int y) {
    if (auto* line = window.Control<KitLabel>(across)) line->move(0, y);
    if (auto* line = window.Control<KitLabel>(down)) line->move(x, 0);
}

}  // namespace

// ---- the chart -----------------------------------------------------------------------------------------

void SetUpPlateChartSeries(SectorWindow& window) {
    CandleChart* chart = Chart(window);
    if (!chart) return;
    chart->SetVolumeColors(kRisingVolumeColour, kFallingVolumeColour);
    for (bool overVolume : {false, true})
        for (std::uint32_t colour : kLineColours) chart->AddAverageLine(colour, overVolume);
}

void DrawPlateKLineThread(SectorWindow& window) {
    CheckWindowThread("DrawPlateKLineThread");
    const std::string plate = currentPlateCode.Get();
    // Another plate: while its history comes the chart shows nothing, and its tips nothing, of the plate
    // before. The same plate keeps its chart and tips (a candle still picks a day) until the new drawing
    // replaces them.
    std::string& shown = WindowCompanion<ChartState>(window).plate;
    if (plate != shown) {
        shown = plate;
        kLineTipLines.Set({});
        if (CandleChart* chart = Chart(window)) {
            SetEmptyViewNote(chart, {});
            EmptyCandleChart(*chart);
        }
    }
    StartSectorLoad(window, window.KLineLoads(), [plate](const SectorPost& post) {
        // Today's live candle is of the latest trading date, never of a day the mood chart's end was
        // stepped back to; a day begun since the program learned its trading days is checked for first.
        PlateKLineModel model = LoadPlateKLine(plate, CheckedLatestTradingDate());
        // Today's day, a trading day learned, goes in front of the trading days when it is a later one.
        if (model.todaySeparate) PutTradingDayInFront(model.today);
        post([model = std::move(model)](SectorWindow& w) { ApplyPlateKLine(w, model); });
    });
}

void ShowKLineBarTip(SectorWindow& window, int code, int slot) {
    (void)window;
    if (code == 3) {
        HideTip();
        return;
    }
    if (code != 2) return;
    kLineHoverIndex.store(slot);
    const bool separate = !KLineHistoryHoldsToday(kLineNewestHistoryDay.Get(), LatestTradingDate());
    const std::string line = KLineTipLineOfSlot(kLineTipLines.Get(), slot, separate);
    ShowTip(ReplaceTextChain(line, "|", "\r\n"), 3000, std::nullopt, nullptr, kTipText, kTipBack);
}

void SelectKLineDay(SectorWindow& window) {
    CheckWindowThread("SelectKLineDay");
    window.NotePlatePick();
    stockListMode.store(1);
    SetupSectorLimitUpColumns(window);
    const bool separate = !KLineHistoryHoldsToday(kLineNewestHistoryDay.Get(), LatestTradingDate());
    const std::string day =
        KLineDayOfLine(KLineTipLineOfSlot(kLineTipLines.Get(), kLineHoverIndex.load(), separate));
    sectorChosenDay.Set(day);
    auto* stocks = window.Control<SuperList>("超级列表框_涨停");
    LoadBoomReasonThread(window, currentPlateCode.Get(), currentPlateName.Get(), day);
    SetButtonCaption(window, "多功能按钮_开始时间", day);
    SetButtonCaption(window, "多功能按钮_结束时间", day);
    const StockViewFilter& filter = StockViewFilterOfPage(stockListPage.load());
    if (stocks) SetSectorColumnTitle(*stocks, 4, filter.title, kFilterColumnWidth);
    LoadPlateStocksThread(window, currentPlateCode.Get(), ButtonCaption(window, "多功能按钮_开始时间"),
                          filter.order, filter.viewMode, "6");
    LoadSubPlatesThread(window, currentPlateCode.Get(), day);
    // With the auction view open, the auction of the trading day after the new start.
    if (AuctionViewOpen(window)) ReloadAuctionForStart(window, day, false);
}

void ToggleKLineCrosshair(SectorWindow& window, int entered) {
    ShowCrosshair(window, "标签_光标横", "标签_光标竖", entered != 0);
}

void ToggleVolumeCrosshair(SectorWindow& window, int entered) {
    ShowCrosshair(window, "标签_光标横1", "标签_光标竖1", entered != 0);
}

void MoveKLineCrosshair(SectorWindow& window, int x, int y) {
    MoveCrosshair(window, "标签_光标横", "标签_光标竖", x, y);
}

void MoveVolumeCrosshair(SectorWindow& window, int x, int y) {
    MoveCrosshair(window, "标签_光标横1", "标签_光标竖1", x, y);
}

// ---- sub-plates ----------------------------------------------------------------------------------------

void LoadSubPlatesThread(SectorWindow& window, const std::string& plateCode, const std::string& day) {
    CheckWindowThread("LoadSubPlatesThread");
    const std::string tradingDate = LatestTradingDate();
    // The header names the day this load asks, over no row or note of an earlier load.
    if (auto* list = window.Control<SuperList>("超级列表框_子版块")) {
        list->DeleteAllRows();
        SetEmptyViewNote(list, "");
        list->SetHeaderText(0, 0, MonthDayOfDate(day), kDateElementColour);
    }
    StartSectorLoad(window, window.SubPlateLoads(), [plateCode, day, tradingDate](const SectorPost& post) {
        bool failed = false;
        std::vector<SubPlateRow> rows = LoadSubPlates(plateCode, day, tradingDate, &failed);
        // An empty list says why: its request failed, or the plate has no sub-plates that day.
        post([failed, day](SectorWindow& w) {
            NoteLoadOutcome(w.Control<SuperList>("超级列表框_子版块"), failed, day);
        });
        if (rows.empty()) return;
        post([rows = std::move(rows)](SectorWindow& w) {
            auto* list = w.Control<SuperList>("超级列表框_子版块");
            if (!list) return;
            for (const SubPlateRow& r : rows) {
                const int row = AddListRow(*list, r.row);
                for (const CellElement& e : r.elements)
                    list->SetCellSlotText(row, e.column, e.element, e.text, e.colour);
            }
        });
    });
}

void OpenSubPlate(SectorWindow& window, int row) {
    CheckWindowThread("OpenSubPlate");
    auto* list = window.Control<SuperList>("超级列表框_子版块");
    if (!list || row < 0 || row >= list->RowCount()) return;
    window.NotePlatePick();
    const std::string cell = list->Text(row, 0);
    const std::string name = cell.substr(0, cell.find("\r\n"));
    currentPlateCode.Set(list->Text(row, 1));
    // The name goes with the code before the loads start: the stock list keeps its cache by plate name.
    currentPlateName.Set(name);
    if (sectorChosenDay.Get().empty()) sectorChosenDay.Set(ButtonCaption(window, "多功能按钮_时间"));
    const std::string start = ButtonCaption(window, "多功能按钮_开始时间");
    LoadPlateStocksThread(window, currentPlateCode.Get(), start, "1", "1", "6");
    // With the auction view open: the auction of the trading day after the start, and the stocks by the
    // day button (this later load supersedes the one above). On the current trading date the list
    // shows the trading day before the start.
    if (AuctionViewOpen(window)) {
        ReloadAuctionForStart(window, start, false);
        const std::string day = ButtonCaption(window, "多功能按钮_时间");
        if (day == LatestTradingDate()) {
            stockListBaseDay.Set(TradingDayBefore(tradingDaysText.Get(), start));
            LoadPlateStocksThread(window, currentPlateCode.Get(), stockListBaseDay.Get(), "1", "1", "6");
        } else {
            LoadPlateStocksThread(window, currentPlateCode.Get(), day, "1", "1", "6");
        }
    }
    DrawPlateKLineThread(window);
    SetButtonCaption(window, "多功能按钮_开始时间", sectorChosenDay.Get());
    SetButtonCaption(window, "多功能按钮_结束时间", sectorChosenDay.Get());
    ShowBoomReasonPlateName(window, name);
}

void ShowSubPlateMenu(SectorWindow& window, int row) {
    auto* list = window.Control<SuperList>("超级列表框_子版块");
    if (!list || row < 0 || row >= list->RowCount()) return;
    customSectorSource.store(1);
    pendingCustomSectorLine.Set(ReplaceTextChain(list->Text(row, 0), "\r\n", "#") +
                                ButtonCaption(window, "多功能按钮_时间") + "|" + list->Text(row, 1));
    PopCustomSectorMenu(window, false);
}

// ---- boom reason ---------------------------------------------------------------------------------------

void ShowBoomReasonPlateName(SectorWindow& window, const std::string& plateName) {
    window.BoomReasonLoads().Begin();
    if (auto* label = window.Control<KitLabel>("标签_爆发原因")) label->SetText(plateName);
}

void LoadBoomReasonThread(SectorWindow& window, const std::string& plateCode, const std::string& plateName,
                          const std::string& day) {
    CheckWindowThread("LoadBoomReasonThread");
    const bool live = IsSectorDayLive(day, LatestTradingDate());
    // The name alone while the day's reason comes: no reason of another day or plate stands beside it.
    ShowBoomReasonPlateName(window, plateName);
    StartSectorLoad(
        window, window.BoomReasonLoads(), [plateCode, plateName, day, live](const SectorPost& post) {
            const auto reason = FetchBoomReason(plateCode, live, day);
            post([caption = plateName + "  " + reason.value_or(FailedLoadNote())](SectorWindow& w) {
                if (auto* label = w.Control<KitLabel>("标签_爆发原因")) label->SetText(caption);
            });
        });
}

void CopyBoomReasonText(SectorWindow& window) {
    if (auto* label = window.Control<KitLabel>("标签_爆发原因"))
        QGuiApplication::clipboard()->setText(ToQ(label->Text()));
}
