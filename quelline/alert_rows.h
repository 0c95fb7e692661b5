#pragma once
// Stock alert rows, the mouse on the row elements of every alert row, and Quelline's own link to the
// TongDaXin client (one window, found by a keyword in its title).
//
// The row texts are built by plain code (BuildStockAlertRow); the window writes them and runs the
// handlers on the window thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/window_system.h"
#include "quelline/alert_poll.h"

class QWidget;
class SuperList;

// Fixed colours of a stock row.
inline constexpr std::uint32_t kLimitUpStatusColour = 0xF307D6EDu;
// Label chips by their effect: "-1", "1", "0".
inline constexpr std::uint32_t kChipColourMinus = 0xDC1CEF3Cu;
inline constexpr std::uint32_t kChipColourPlus = 0xDCE81212u;
inline constexpr std::uint32_t kChipColourZero = 0xC40E6BC9u;

// A hot-topic piece as a row shows it: at most 41 GBK bytes, cut on a whole character, then "...".
std::string HotTopicPiece(std::string_view piece);

// The label entries of a symbol: the first line of the label text holding it, after its last "=",
// split at "|" (each "label^description^effect"); none when the text does not hold the symbol.
std::vector<std::string> StockLabelEntries(std::string_view labelText, std::string_view symbol);

// The elements of a stock alert row in the stock colours. `hotConcepts` and `labels` are the texts of
// 热门概念.txt and 个股标签.txt; label chips only when `showLabels`.
AlertRowTexts BuildStockAlertRow(const StockAlert& alert, const StockColours& colours,
                                 std::string_view hotConcepts, std::string_view labels, bool showLabels);

// The number posted to TongDaXin for a six-digit code: "7" and the code for a code starting with "6",
// "6" and the code for any other, read as one decimal integer; 0 when the text is no six-digit code.
std::uint32_t TongDaXinStockNumber(std::string_view code);

// ---- window side -------------------------------------------------------------------------------------
// Each handler gets the monitor window and finds its controls there by name (the alert list
// 超级列表框_异动, the boxes 选择框_融资 and 选择框_联动通达信).

// Writes the elements of a row of the alert list (an element without text and colour is left alone).
void WriteAlertRow(SuperList& list, int row, const AlertRowTexts& texts);
// Writes a plate alert as a new top row of the alert list.
void InsertPlateAlertRow(SuperList& list, const PlateAlert& alert);

// Inserts a stock alert as the new top row of the alert list (nothing for a Beijing symbol) and sets
// AlertRow's kind label and row index.
void AddStockAlertRow(QWidget& window, const StockAlert& alert);

// The mouse on element 1 (the name button) of a row: event 0x10008 enters, 0x10009 leaves, 0x10000
// clicks (shows the row's stock in TongDaXin).
void OnStockAlertElement(QWidget& window, int event, int row);
// The mouse on elements 4-6, 8-10 and 14-18 of a row: hover colours and tips, and a click that shows
// the stock whose symbol stands in brackets in the element's text.
void OnPlateAlertElement(QWidget& window, int event, int row, int element);
// The tip of a label chip: the chip, CR LF and the label's description.
void ShowLabelChipTip(QWidget& window, const std::string& symbol, const std::string& chip);

// Shows a stock in TongDaXin: the last top-level window whose class holds "TdxW_MainFrame_Class" and
// whose title holds linkKeyword (linking on) gets the registered message "Stock" with the number.
// With 选择框_联动通达信 ticked and no such window: "请打开通达信！".
void PostStockToTongDaXin(QWidget& window, std::uint32_t number);
// The enumeration's test of one window (sets tdxWindowHandle when it matches).
void MatchTongDaXinWindow(const WindowSystem::TopWindow& window);

// The TongDaXin window that the last link found; 0 when none.
extern WindowSystem::Handle tdxWindowHandle;
