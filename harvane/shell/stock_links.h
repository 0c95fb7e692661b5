#pragma once
// Stock links: a click on a stock in a list of the main window shows that stock in the trading
// clients the user linked in the settings ([基础设置] 联动通达信, 联动同花顺, read at every click).
//
// Twelve lists do this. They differ only in the list, where the code is found and which clients are
// served, so they are one table (kStockLinkHandlers) run by one routine (RunStockLink). Two members do
// more: LinkLimitUpListToTdx highlights the clicked stock across the days of the themes-page list, and
// LinkMiningAuctionListToBroker selects the stock in the theme's limit-up list.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class QWidget;

// How a member reaches TongHuaShun.
enum class ThsLink {
    None,     // TongDaXin only
    Checked,  // only while "hexin.exe" runs, else the message "请打开同花顺！"
    Direct,   // always (the link itself does nothing when no client window exists)
};

// Where the code of the clicked row is.
enum class CodeFrom {
    Column,         // the text of column `index`
    AfterLastCrlf,  // the text after the last CRLF of column `index` ("" without a CRLF)
    EntryField,     // text field `index` of the clicked list-box entry
    CellTextSlot,   // text slot `index` of the clicked cell
};

// What a member does besides the link.
enum class LinkExtra {
    None,
    HighlightDays,   // after the TongDaXin step: mark the stock on every day of the list
    SelectThemeRow,  // before the TongDaXin step: select the stock in 超级列表框_Harvane_涨停列表
};

struct StockLinkHandler {
    const char* member;  // the handler's name
    const char* list;    // the control's name
    bool leftClickOnly;  // acts on SuperList::kLeftClick only (false: on any click)
    CodeFrom from;
    int index;
    ThsLink tongHuaShun;
    LinkExtra extra;
};

extern const std::array<StockLinkHandler, 12> kStockLinkHandlers;
// The member of that name; nullptr when there is none.
const StockLinkHandler* FindStockLinkHandler(std::string_view member);

// Cell skins of the highlight on 超级列表框_涨停列表: the clicked stock on every day, and column 0 of
// the clicked row.
inline constexpr std::uint32_t highlightSkin = 0xFFFF00FFu;
inline constexpr std::uint32_t rowMarkSkin = 0xFF00CED1u;

// The TongHuaShun process the checked members look for.
inline constexpr const char* kTongHuaShunProcess = "hexin.exe";

// Runs `handler` for a click on `row` (0-based), `column` with `clickCode` of its list, found by name
// in `window`. Window thread.
void RunStockLink(QWidget& window, const StockLinkHandler& handler, int row, int column, int clickCode);

// Connects every member whose list `window` holds (a list that is not there is skipped; connecting
// again wires only lists added since).
void ConnectStockLinks(QWidget& window);
