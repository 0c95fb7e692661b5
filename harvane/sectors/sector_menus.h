#pragma once
// The sector window's popup menus: the view filter of the stock list (the picture button in the
// header of 涨幅), the tools menu (the drop part of 多功能按钮_下拉列表) and the one-item menus 加入自选
// and 删除自选 of the custom sectors. Every window builds its own menus, whose items get ids no other
// window's items have; a command acts only on the ids of its own window's menus.
#include <string>
#include <vector>

class KitMenu;
class SectorWindow;

// ---- view filters (plain) ------------------------------------------------------------------------------

// What a view filter asks of the stock list: the order and the view mode of the plate's stock load
// (always ranked by change) and the title of column 4.
struct StockViewFilter {
    int page;              // stockListPage, 1 to 5
    const char* order;     // "1" highest change first, "0" lowest first
    const char* viewMode;  // "1" all, "2" 20 % boards, "3" 10 % boards, "4" sealed at limit-up
    const char* title;
};
// The filter of a page: 1 all, 2 20CM, 3 10CM, 4 limit-up, 5 losers (pages outside 1-5 count as 1).
const StockViewFilter& StockViewFilterOfPage(int page);
// The width of column 4 once a filter has retitled it.
inline constexpr int kFilterColumnWidth = 65;

// ---- the menus ---------------------------------------------------------------------------------------

// The menus of one window and the ids of their items, in menu order.
struct SectorMenus {
    KitMenu* viewFilter = nullptr;    // viewFilterMenu
    KitMenu* tools = nullptr;         // sectorToolMenu
    KitMenu* customAdd = nullptr;     // customSectorAddMenu
    KitMenu* customRemove = nullptr;  // customSectorRemoveMenu
    std::vector<int> viewFilterItems, toolItems;
    int addItem = 0, removeItem = 0;
};

// Makes the four menus of the window (set-up step 2). Window thread.
void BuildSectorMenus(SectorWindow& window);
// The window's menus (all null before BuildSectorMenus).
const SectorMenus& SectorMenusOf(SectorWindow& window);

// The tool items, in menu order.
enum class SectorTool { kImportTdx, kRangeStatistics, kOverlayPick, kOpenAuction, kPlayback, kIndustryChain };

// ---- commands and poppers -----------------------------------------------------------------------------

// The view filter chosen: the stock list of the current plate as the filter asks (a one-day list, or
// the losers of the start day), or a date-range review again with the filter's selection; column 4
// retitled and stockListPage remembered. Any other item id does nothing.
void FilterSectorStockList(SectorWindow& window, int item);
// A tool chosen (see SectorTool). Any other item id does nothing.
void RunSectorToolCommand(SectorWindow& window, int item);

// The header button of column 4 clicked (event SuperList::kButtonClicked): the view filter pops up at
// (150, 32) of the stock list.
void PopStockViewMenu(SectorWindow& window, int event, int column);
// The tools menu right below 多功能按钮_下拉列表.
void PopSectorToolMenu(SectorWindow& window);
// 加入自选 (remove false) or 删除自选 (remove true) at the pointer.
void PopCustomSectorMenu(SectorWindow& window, bool remove);
// The sub-plate marker of the plate list: its click does nothing.
void IgnoreThemeListNotification();

// ---- the industry-chain picture -------------------------------------------------------------------------

// "数据/产业链/" + the plate name made one safe file-name component + ".png"; "" when the name gives
// no safe component.
std::string IndustryChainPicturePath(const std::string& plateName);
// Opens the plate's industry-chain picture with the desktop's picture viewer: only an existing
// regular file at IndustryChainPicturePath, opened as a document. False when there is none.
bool OpenIndustryChainPicture(const std::string& plateName);
