#include "harvane/sectors/stock_list_view.h"

#include <QLabel>

#include "common/client_link.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/threads.h"
#include "harvane/boards/cache_days.h"
#include "harvane/sectors/auction_view.h"
#include "harvane/sectors/company_panels.h"
#include "harvane/sectors/plate_stocks.h"
#include "harvane/sectors/sector_menus.h"
#include "harvane/sectors/sector_setup.h"
#include "harvane/sectors/sector_state.h"
#include "harvane/sectors/sector_window.h"
#include "harvane/sectors/window_companion.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"

void AddStockListRow(SuperList& list, const StockListRow& stock) {
    const int row = AddListRow(list, stock.row);
    for (const CellElement& e : stock.elements)
        list.SetCellSlotText(row, e.column, e.element, e.text, e.colour);
}

namespace {

constexpr std::uint32_t kDateElementColour = 0xFFFF0000u;

// The plate whose stocks 超级列表框_涨停 holds, and the day they are of.
class StockListState : public QObject {
  public:
    using QObject::QObject;
    std::string plate;
    std::string day;
};

// The list fills with a day list: when a review's or the playback's columns are showing, the day list's
// come back, column 4 titled by the view filter the load asks for, and the list is a day list again.
void ShowDayListColumns(SectorWindow& window, const std::string& order, const std::string& viewMode) {
    auto* list = window.Control<SuperList>("超级列表框_涨停");
    if (!list || (stockListMode.load() == 1 && list->ColumnTitle(2) == "股票名称")) return;
    SetupSectorLimitUpColumns(window);
    int page = 1;
    for (int p = 1; p <= 5; ++p)
        if (StockViewFilterOfPage(p).order == order && StockViewFilterOfPage(p).viewMode == viewMode)
            page = p;
    SetSectorColumnTitle(*list, 4, StockViewFilterOfPage(page).title, kFilterColumnWidth);
    stockListPage.store(page);
    stockListMode.store(1);
}

}  // namespace

std::string StockListPlate(SectorWindow& window) {
    return WindowCompanion<StockListState>(window).plate;
}

std::string StockListDay(SectorWindow& window) {
    return WindowCompanion<StockListState>(window).day;
}

void SetStockListPlate(SectorWindow& window, const std::string& plateCode, const std::string& day) {
    StockListState& state = WindowCompanion<StockListState>(window);
    state.plate = plateCode;
    state.day = day;
}

void ShowStockListDay(SectorWindow& window, const std::string& day) {
    if (auto* list = window.Control<SuperList>("超级列表框_涨停"))
        list->SetHeaderText(2, 1, MonthDayOfDate(day), kDateElementColour);
}

void LoadPlateStocksThread(SectorWindow& window, const std::string& plateCode, const std::string& day,
                           const std::string& order, const std::string& viewMode, const std::string& type) {
    CheckWindowThread("LoadPlateStocksThread");
    ShowDayListColumns(window, order, viewMode);
    // The header names the day of the rows that follow: no row or note of an earlier load stays under it.
    ShowStockListDay(window, day);
    if (auto* list = window.Control<SuperList>("超级列表框_涨停")) {
        list->DeleteAllRows();
        SetEmptyViewNote(list, "");
    }
    SetStockListPlate(window, plateCode, day);
    PlateStocksRequest request{plateCode, currentPlateName.Get(), day, order, viewMode,
                               type,      LatestTradingDate()};
    LoadGeneration loads = window.StockListLoads();
    const LoadGeneration::Token load = loads.Begin();
    const QPointer<SectorWindow> target(&window);
    StartThread([request, loads, load, target](int) {
        if (!loads.IsCurrent(load)) return;
        const auto post = [&](std::function<void(SectorWindow&)> work) {
            PostToSectorWindow(target, loads, load, std::move(work));
        };
        PlateStocksSink sink;
        sink.status = [&](const std::string& status) {
            post([status](SectorWindow& w) {
                if (auto* label = w.Control<KitLabel>("标签_板块整理")) {
                    label->SetText(status);
                    label->show();
                }
            });
        };
        sink.firstStock = [&](const std::string& code, const std::string& name) {
            post([code, name](SectorWindow& w) {
                currentStockCode.Set(code);
                currentStockName.Set(name);
                if (auto* label = w.Control<KitLabel>("标签_股票名称")) label->SetText(name);
                FetchCompanyPanels(w, code);
            });
        };
        sink.row = [&](const StockListRow& row) {
            post([row](SectorWindow& w) {
                if (auto* list = w.Control<SuperList>("超级列表框_涨停")) AddStockListRow(*list, row);
            });
        };
        bool failed = false;
        sink.failed = [&] { failed = true; };
        LoadPlateStocks(request, sink);
        post([failed, day = request.day](SectorWindow& w) {
            if (auto* label = w.Control<KitLabel>("标签_板块整理")) label->hide();
            NoteLoadOutcome(w.Control<SuperList>("超级列表框_涨停"), failed, day);
        });
    });
}

void SetupSectorLimitUpColumns(SectorWindow& window) {
    auto* list = window.Control<SuperList>("超级列表框_涨停");
    if (!list) return;
    const std::pair<const char*, int> titles[] = {{"股票名称", 105}, {"价格", 50},  {"涨幅", 65},
                                                  {"资金净额", 70},  {"换手Z", 60}, {"涨停封单", 70},
                                                  {"热门板块", 80}};
    for (int i = 0; i < 7; ++i) SetSectorColumnTitle(*list, 2 + i, titles[i].first, titles[i].second);
}

void SelectSectorStock(SectorWindow& window, int row, int column, int clickCode) {
    auto* list = window.Control<SuperList>("超级列表框_涨停");
    if (!list) return;
    if (clickCode == kStockRowClick) {
        if (row < 0 || row >= list->RowCount()) return;
        const std::string code = list->Text(row, 1);
        const std::string cell = list->Text(row, 2);
        const std::string name = cell.substr(0, cell.find("\r\n"));
        currentStockCode.Set(code);
        currentStockName.Set(name);
        if (auto* label = window.Control<KitLabel>("标签_股票名称")) label->SetText(name);
        FetchCompanyPanels(window, code);
        if (ReadSettingFlag(settings::kLinkTongDaXin)) SendCodeToTongDaXin(code);
        if (ReadSettingFlag(settings::kLinkTongHuaShun)) SendCodeToTongHuaShun(code);
        return;
    }
    if (clickCode == kStockHeaderClick && column == 10) {
        window.NoteStockListTrigger();  // the list ranked anew: a plate-list load landing later leaves it
        if (stockListMode.load() == 1) {
            auto* start = window.Control<KitMultiButton>("多功能按钮_开始时间");
            LoadPlateStocksThread(window, currentPlateCode.Get(), start ? start->Caption() : std::string(),
                                  "1", "1", "8");
        } else {
            SectorReviewThread(window, "8", "1");
        }
    }
}

void HideStockListPopups(SectorWindow& window, int kind) {
    if (kind == 7) return;
    HideTip();
    if (kind == 0 || kind == 2)
        if (auto* picture = window.Control<QLabel>("图片框EX1")) picture->hide();
}
