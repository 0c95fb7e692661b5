#include "harvane/sectors/sector_menus.h"

#include <QLayout>
#include <QPointer>
#include <algorithm>
#include <atomic>
#include <filesystem>

#include "common/data_file.h"
#include "common/file_name.h"
#include "common/kit/controls.h"
#include "common/kit/dialogs.h"
#include "common/kit/kit.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "harvane/exports/block_import_window.h"
#include "harvane/sectors/auction_view.h"
#include "harvane/sectors/custom_sector_edit.h"
#include "harvane/sectors/plate_overlay.h"
#include "harvane/sectors/sector_playback.h"
#include "harvane/sectors/sector_state.h"
#include "harvane/sectors/sector_window.h"
#include "harvane/sectors/stock_list_view.h"
#include "harvane/sectors/window_companion.h"

namespace {

constexpr std::uint32_t kItemText = 0xFF000000u;
constexpr std::uint32_t kItemHot = 0xFF808080u;
constexpr int kItemHeight = 22;
constexpr int kFilterItemWidth = 100;
constexpr int kToolItemWidth = 112;
constexpr int kFilterMenuLeft = 150;
constexpr int kFilterMenuTop = 32;

// Item ids are unique in the program: a new window's items never answer to an old window's ids.
std::atomic<int> nextItemId{1};

class MenuState : public QObject {
  public:
    using QObject::QObject;
    SectorMenus menus;
};

// A menu of the window in the menus' light skin, so that their dark item texts read.
KitMenu* MakeMenu(SectorWindow& window, const char* name) {
    auto* menu = Named(new KitMenu(&window), name);
    QPalette p = menu->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Highlight, QColor(0xE6, 0xEC, 0xF2));
    menu->setPalette(p);
    return menu;
}

std::vector<int> AddItems(KitMenu& menu, const std::vector<const char*>& texts, int width) {
    std::vector<int> ids;
    for (const char* text : texts) {
        ids.push_back(nextItemId++);
        menu.AddItem(text, ids.back(), kItemText, kItemHot, width, kItemHeight);
    }
    return ids;
}

// The 1-based position of an item among the ids; 0 when it is none of them.
int ItemNumber(const std::vector<int>& ids, int item) {
    const auto at = std::find(ids.begin(), ids.end(), item);
    return at == ids.end() ? 0 : int(at - ids.begin()) + 1;
}

void SetCaption(SectorWindow& window, const char* name, const std::string& caption) {
    if (auto* button = window.Control<KitMultiButton>(name)) button->SetCaption(caption);
}

std::string Caption(SectorWindow& window, const char* name) {
    auto* button = window.Control<KitMultiButton>(name);
    return button ? button->Caption() : std::string();
}

void SetVisible(SectorWindow& window, const char* name, bool visible) {
    if (auto* control = window.Control<QWidget>(name)) control->setVisible(visible);
}

// The block import reads the plate's stock list and the plate's name through this.
class StockListPlateSource : public SectorPlateSource {
  public:
    explicit StockListPlateSource(SectorWindow& window)
        : window_(&window), list_(window.Control<SuperList>("超级列表框_涨停")) {}
    int RowCount() const override { return list_ ? list_->RowCount() : 0; }
    std::string Code(int row) const override { return list_ ? list_->Text(row, 1) : std::string(); }
    std::string Tag(int row) const override { return list_ ? list_->CellSlotText(row, 2, 0) : std::string(); }
    std::string PlateName() const override { return currentPlateName.Get(); }
    void SetPlateName(const std::string& name) override { currentPlateName.Set(name); }
    std::string RowsPlate() const override { return window_ ? StockListPlate(*window_) : std::string(); }
    std::string RowsDay() const override { return window_ ? StockListDay(*window_) : std::string(); }

  private:
    QPointer<SectorWindow> window_;
    QPointer<SuperList> list_;
};

}  // namespace

// ---- view filters --------------------------------------------------------------------------------------

const StockViewFilter& StockViewFilterOfPage(int page) {
    static const StockViewFilter filters[] = {{1, "1", "1", "涨幅"},
                                              {2, "1", "2", "20CM"},
                                              {3, "1", "3", "10CM"},
                                              {4, "1", "4", "涨停"},
                                              {5, "0", "1", "跌幅"}};
    return filters[page >= 1 && page <= 5 ? page - 1 : 0];
}

// ---- the menus ---------------------------------------------------------------------------------------

void BuildSectorMenus(SectorWindow& window) {
    CheckWindowThread("BuildSectorMenus");
    SectorMenus& menus = WindowCompanion<MenuState>(window).menus;
    for (KitMenu* old : {menus.viewFilter, menus.tools, menus.customAdd, menus.customRemove}) delete old;
    menus = SectorMenus{};
    SectorWindow* w = &window;

    menus.viewFilter = MakeMenu(window, "viewFilterMenu");
    menus.viewFilterItems = AddItems(
        *menus.viewFilter, {"查看全部股票", "查看20CM股票", "查看10CM股票", "查看涨停股票", "查看跌幅股票 "},
        kFilterItemWidth);
    QObject::connect(menus.viewFilter, &KitMenu::Command, w,
                     [w](int item) { FilterSectorStockList(*w, item); });

    menus.tools = MakeMenu(window, "sectorToolMenu");
    menus.toolItems = AddItems(
        *menus.tools, {"导入通达信", "区间涨幅统计", "板块叠加选股", "打开竞价", "板块回放", "产业链"},
        kToolItemWidth);
    QObject::connect(menus.tools, &KitMenu::Command, w, [w](int item) { RunSectorToolCommand(*w, item); });

    menus.customAdd = MakeMenu(window, "customSectorAddMenu");
    menus.addItem = AddItems(*menus.customAdd, {"加入自选"}, kToolItemWidth).front();
    menus.customRemove = MakeMenu(window, "customSectorRemoveMenu");
    menus.removeItem = AddItems(*menus.customRemove, {"删除自选"}, kToolItemWidth).front();
    const int add = menus.addItem, remove = menus.removeItem;
    for (KitMenu* menu : {menus.customAdd, menus.customRemove})
        QObject::connect(menu, &KitMenu::Command, w, [w, add, remove](int item) {
            if (item == add) EditCustomSectors(*w, CustomSectorEdit::kAdd);
            if (item == remove) EditCustomSectors(*w, CustomSectorEdit::kRemove);
        });

    // The header picture button of the stock list pops the view filter.
    if (auto* stocks = window.Control<SuperList>("超级列表框_涨停"))
        QObject::connect(stocks, &SuperList::HeaderButtonEvent, menus.viewFilter,
                         [w](int event, int column) { PopStockViewMenu(*w, event, column); });
}

const SectorMenus& SectorMenusOf(SectorWindow& window) {
    return WindowCompanion<MenuState>(window).menus;
}

// ---- commands and poppers -----------------------------------------------------------------------------

void FilterSectorStockList(SectorWindow& window, int item) {
    CheckWindowThread("FilterSectorStockList");
    const int page = ItemNumber(SectorMenusOf(window).viewFilterItems, item);
    if (!page) return;
    const StockViewFilter& filter = StockViewFilterOfPage(page);
    // A filter that reloads the stock list triggers it: a plate-list load landing later leaves its rows.
    if (stockListMode.load() == 1 || page <= 3 || page == 5) window.NoteStockListTrigger();
    if (stockListMode.load() == 1 || page == 5) {
        LoadPlateStocksThread(window, currentPlateCode.Get(), Caption(window, "多功能按钮_开始时间"),
                              filter.order, filter.viewMode, "6");
    } else if (page <= 3) {
        SectorReviewThread(window, "2", filter.viewMode);
    }
    stockListPage.store(page);
    if (auto* stocks = window.Control<SuperList>("超级列表框_涨停"))
        SetSectorColumnTitle(*stocks, 4, filter.title, kFilterColumnWidth, true);
}

void RunSectorToolCommand(SectorWindow& window, int item) {
    CheckWindowThread("RunSectorToolCommand");
    const int number = ItemNumber(SectorMenusOf(window).toolItems, item);
    if (!number) return;
    switch (SectorTool(number - 1)) {
        case SectorTool::kImportTdx: {
            StockListPlateSource source(window);
            ShowBlockImportWindow(source);
            break;
        }
        case SectorTool::kRangeStatistics:
            SetCaption(window, "多功能按钮_下拉列表", "开始统计");
            HideOverlayBar(window);
            SetVisible(window, "分组框EX4", true);
            break;
        case SectorTool::kOverlayPick:
            SetCaption(window, "多功能按钮_下拉列表", "开始查询");
            ShowOverlayBar(window);
            SetVisible(window, "分组框EX4", false);
            break;
        case SectorTool::kOpenAuction:
            SetCaption(window, "多功能按钮_下拉列表", "打开竞价");
            break;
        case SectorTool::kPlayback:
            RunSectorPlayback(window);
            break;
        case SectorTool::kIndustryChain:
            OpenIndustryChainPicture(currentPlateName.Get());
            break;
    }
}

void PopStockViewMenu(SectorWindow& window, int event, int column) {
    auto* stocks = window.Control<SuperList>("超级列表框_涨停");
    KitMenu* menu = SectorMenusOf(window).viewFilter;
    if (event != SuperList::kButtonClicked || column != 4 || !stocks || !menu) return;
    menu->PopUp(stocks->mapToGlobal(QPoint(kFilterMenuLeft, kFilterMenuTop)));
}

void PopSectorToolMenu(SectorWindow& window) {
    auto* button = window.Control<QWidget>("多功能按钮_下拉列表");
    KitMenu* menu = SectorMenusOf(window).tools;
    if (button && menu) menu->PopUp(button->mapToGlobal(QPoint(0, button->height())));
}

void PopCustomSectorMenu(SectorWindow& window, bool remove) {
    const SectorMenus& menus = SectorMenusOf(window);
    if (KitMenu* menu = remove ? menus.customRemove : menus.customAdd) menu->PopUp();
}

void IgnoreThemeListNotification() {}

// ---- the industry-chain picture -------------------------------------------------------------------------

std::string IndustryChainPicturePath(const std::string& plateName) {
    const std::string component = SafeFileNameComponent(plateName);
    return component.empty() ? std::string() : DataFilePath("产业链/" + component + ".png");
}

bool OpenIndustryChainPicture(const std::string& plateName) {
    const std::string path = IndustryChainPicturePath(plateName);
    if (path.empty()) return false;
    std::error_code error;
    // A plain file only: no folder, and no link that could lead out of the picture folder.
    if (!std::filesystem::is_regular_file(
            std::filesystem::symlink_status(std::filesystem::u8path(path), error)))
        return false;
    return OpenLocalFile(path);
}
