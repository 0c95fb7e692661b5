#pragma once
// The sector window's window-wide state, shared by the window's handlers and its workers.
//
// Like the program's globals (harvane/state/globals.h) each value is read and replaced whole: texts
// sit in a Guarded<T>, numbers are atomics. The state outlives the window: closing the window keeps
// it, and the next window's set-up gives the numbers their start values again.
//
// The list handles are weak handles to the window's super lists, bound by the set-up on the window
// thread. A worker never touches the list itself; it hands a closure to the window thread that
// fetches the list through the handle there (the handle is empty once the window is gone).
#include <array>
#include <atomic>
#include <string>

#include "common/guarded.h"
#include "harvane/state/globals.h"  // KitHandle

// KaiPanLa code (six digits) and name of the window's current plate.
extern Guarded<std::string> currentPlateCode;
extern Guarded<std::string> currentPlateName;
// The stock shown in the company panels: the first stock of the last stock-list answer, or the clicked row.
extern Guarded<std::string> currentStockCode;
extern Guarded<std::string> currentStockName;
// The plate directory file without its blank lines, for finding a plate by code.
extern Guarded<std::string> plateListLines;
// The businesses of the last business-list answer of the company panels, one CRLF-ended line each:
// name "|" business id, in answer order.
extern Guarded<std::string> companyBusinessLines;
// The market-prefixed symbol of the stock pictured last beside the stock list ("sh600000", "sz000001").
extern Guarded<std::string> stockPictureSymbol;
// The plate's stocks of the last playback, one "code^hot plates" CRLF line each.
extern Guarded<std::string> playbackRankingText;

// 1: the stock list shows one day; 2: it shows a review over a date range.
extern std::atomic<int> stockListMode;
// The view filter shown last: 1 all, 2 20 % stocks, 3 10 % stocks, 4 limit-up stocks, 5 losers.
extern std::atomic<int> stockListPage;
// The current five-minute slot of the time axis, 1 to 50.
extern std::atomic<int> timeAxisSlotIndex;
// 1 when the keyboard wizard's edit box or result list has lost the focus.
extern std::atomic<int> wizardFocusLeft;
// 229 while an input method composes (a key it took over), 0 otherwise.
extern std::atomic<int> imeKeyCode;
// The overlay-bar button whose plate pick was opened last (0-3).
extern std::atomic<int> overlayButtonIndex;
// Every plate ever put on an overlay button: name "|" code CRLF; it only grows.
extern Guarded<std::string> overlayPlatesText;
// The candidates of the last selected-sectors run: code "|" name CRLF each.
extern Guarded<std::string> selectedSectorCandidates;
// Pressed buttons of the two company-panel toolbars.
extern std::atomic<int> mainBusinessToolbarIndex;
extern std::atomic<int> businessToolbarIndex;

// The plate chart: `x` of the newest row of the last history answer, the tip's day lines of the last
// draw (oldest first, CRLF-ended; today's line last without CRLF when drawn separately), and the slot
// of the candle the pointer entered last.
extern Guarded<std::string> kLineNewestHistoryDay;
extern Guarded<std::string> kLineTipLines;
extern std::atomic<int> kLineHoverIndex;
// The review day chosen last (a candle click, a date pick), "yyyy-MM-dd".
extern Guarded<std::string> sectorChosenDay;
// The custom-sector line prepared for the last right-clicked plate row ("name##day|code"), and where it
// came from: 0 the plate list, 1 the sub-plate list.
extern Guarded<std::string> pendingCustomSectorLine;
extern std::atomic<int> customSectorSource;
// The auction view: the day whose auction list is shown, and the day whose stocks the stock list shows
// while the view is open on a range starting on the trading date (the trading day before it).
extern Guarded<std::string> auctionDay;
extern Guarded<std::string> stockListBaseDay;
// Which date button opened the calendar last: 1 the day, 2 the start, 3 the end button.
extern std::atomic<int> calendarOwner;
// The row of 超级列表框_题材列表 under the pointer, as the list reported it last (-1: none).
extern std::atomic<int> themeListHoverRow;

// Weak handles to the window's lists.
extern KitHandle sectorStockListObject;             // 超级列表框_涨停
extern KitHandle themeListObject;                   // 超级列表框_题材列表
extern std::array<KitHandle, 2> auctionListObject;  // 超级列表框_竞价 (two objects of one list)
extern KitHandle mainBusinessListObject;            // 超级列表框_主营结构
extern KitHandle subPlateListObject;                // 超级列表框_子版块

// Start values: texts empty, numbers 0, handles empty (program start and tests).
void InitSectorState();
