#pragma once
// The plate overlay bar of the sector window (工具条_板块叠加, shown by the tools item 板块叠加选股):
// four buttons that each hold one plate, picked in a popup under the pressed button (搜索框 and the
// list 超级列表框_热门题材 of the day's hot plates, loaded once per window by a worker). The picked
// plates are recorded in overlayPlatesText; nothing computes from them yet.
#include <string>
#include <string_view>
#include <vector>

#include "common/list_rows.h"

class SectorWindow;

// ---- plain parts ---------------------------------------------------------------------------------------

inline constexpr int kOverlayButtons = 4;
inline constexpr int kOverlayButtonWidth = 120;
inline constexpr const char* kEmptyOverlayCaption = "点击选择板块";

// The day's hot plates of the KaiPanLa search ranking (list host).
std::string HotPlatePicksUrl();
// One row per answer entry (list[k].ID) of its first kHotPlatePickRows: a code found in the plate
// directory shows the directory line after its last "|" (name "#" initials "@" parent) in orange
// 0xFFFFA500, any other the bare code in white; column 1 the code; 25 high. An entry without an ID is
// no row and an ID met before no new one. No rows for an answer that holds no list (ReadListAnswer);
// `failed`, when given, tells so.
// The request names no count; the day's picks are a few dozen plates at most.
inline constexpr int kHotPlatePickRows = 200;
std::vector<ListRow> BuildHotPlateRows(std::string_view answer, std::string_view plateDirectory,
                                       bool* failed = nullptr);

// ---- the window ----------------------------------------------------------------------------------------

// The bar's four buttons, the popup's placement and focus, the list's clicks. Called once by the window.
void ConnectPlateOverlay(SectorWindow& window);
// Set-up step 16: the hot plates into 超级列表框_热门题材 on a worker; a list left empty says why (the
// failed-load note, or the no-data note).
void LoadHotPlatePicksThread(SectorWindow& window);
// 板块叠加选股: the bar floats at left 520, top 300 over the window and shows.
void ShowOverlayBar(SectorWindow& window);
// The bar goes, and its pick popup with it (区间涨幅统计).
void HideOverlayBar(SectorWindow& window);

// A click on an empty (unpressed) button: the popup opens under it.
void ShowSearchPopupForOverlay(SectorWindow& window, int button);
// A click on a button that holds a plate: it is released and shows "点击选择板块" again.
void ResetOverlayButtonText(SectorWindow& window, int button);
// The bar losing the focus (argument 0) closes the popup unless the focus went into it.
void HideSearchPopupFromOverlayBar(SectorWindow& window, int argument);
// The list's and the box's focus: gained (not 0) shows both parts, lost (0) closes them unless the
// focus stays within the popup.
void SetSearchPopupVisibleFromList(SectorWindow& window, int argument);
void SetSearchPopupVisibleFromBox(SectorWindow& window, int argument);
// A click on a row of the list: its plate goes onto the button the popup was opened for, unless a
// button holds it already.
void PickOverlayPlate(SectorWindow& window, int row);
