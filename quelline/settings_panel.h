#pragma once
// The settings panel of MonitorWindow (分组框EX1 with the tabs of 选择夹EX1) and what it loads, saves and
// confirms: the controls take the values of "配置.ini", a confirmation writes them back, and the globals
// (colour schemes, feed address, hot-key and link texts) follow.
#include <QPoint>
#include <functional>
#include <string>
#include <vector>

class KitGroupBox;
class QWidget;

// Every routine here gets the monitor window and finds the panel's controls there by name.

// Puts the panel's controls into `panel` (分组框EX1 of `window`) and connects their handlers and those
// of the title bar's 图片按钮_设置 and 选择框_置顶, each run for `window`.
void BuildMonitorSettingsPanel(QWidget& window, KitGroupBox& panel);
// What a confirmation asks of the window: to register its toggle hot key again under `id`. The monitor
// window sets it when it is made.
void SetPanelHotKeyRegistrar(std::function<void(QWidget& window, int id)> registrar);

// Reads "配置.ini" into the panel's controls, the colour schemes, the four 基本设置 texts and
// AlertFeedUrl. A flag that is not "真" never unticks a box: it keeps the state it has.
void LoadMonitorSettings(QWidget& window);

// Hides the panel, writes every setting from the controls and the edited colours, then loads again.
void SaveMonitorSettings(QWidget& window);

// The click of 按钮_确认: refuses custom mode without a block file ("自定义板块后，请添加要监控的板块");
// otherwise saves and brings the window back to the size it had when the panel was opened.
void ConfirmMonitorSettings(QWidget& window);

// The window's size when the panel was opened.
extern int savedWindowWidth;
extern int savedWindowHeight;

// ---- the panel's own handlers ------------------------------------------------------------------------

// The click of 图片按钮_设置: the edit copies take the live colours, 组合框_外观 goes back to 个股配色 and
// the list shows the stock colours, the window's size is remembered, the panel shows and the window becomes
// 381 × 450.
void ShowMonitorSettingsPanel(QWidget& window);
// The click of 按钮_取消: hides the panel and gives the window its size back; nothing is saved.
void CancelMonitorSettings(QWidget& window);
// The pointer entering (true) or leaving 图片按钮_设置: the tip "设置" for 3 s, or none.
void ShowSettingsTip(bool entering);
// The selection of 组合框_外观: 0 the stock colours, 1 the plate colours.
void OnAppearanceSchemeChanged(QWidget& window, int index);
// Lists the labels in 超级列表框_外观, each drawn in its colour of the edit copy of `scheme` (1 stock,
// 2 plate), with a "..." button per row.
void FillAppearanceList(QWidget& window, const std::vector<std::string>& labels, int scheme);
// The "..." button of a row: the colour picker; the colour chosen goes to the edit copy of the shown
// scheme. Only a click (0x10000) opens it; a picker closed without a choice changes nothing.
void PickAppearanceColour(QWidget& window, int code, int row);
// The click of 按钮__初始颜色: the shown scheme's edit copy back to its 初始颜色 values.
void ResetAppearanceColours(QWidget& window);
// The click of 选择框_置顶: the window above others or not, written to 配置.ini at once.
void OnTopmostCheckbox(QWidget& window);
// The click of 选择框_个股异动: the twelve kind boxes enabled or greyed (their ticks stay).
void OnStockAlertsCheckbox(QWidget& window);
// The slider moving: the window's transparency and 标签_滑块条位置 above the mouse.
void OnTransparencySlider(QWidget& window);
void ShowSliderLabel(QWidget& window);
void HideSliderLabel(QWidget& window);
// The mouse position relative to the window's client area.
QPoint CursorPosInWindow(const QWidget* window);
// The screen position of the window's client origin (the focused window's for nullptr).
QPoint ClientOriginOnScreen(const QWidget* window);

// The click of 按钮_添加板块: TongDaXin block files chosen in the open-file dialog are listed, numbered
// from 1 within the batch.
void AddBlockFiles(QWidget& window);
// The click of 按钮_删除板块: removes the selected row ("请先选中要删除的板块" without one).
void RemoveBlockFile(QWidget& window);

// The window's opacity for a slider position: 0 is opaque, 255 the faintest the window gets (0.2).
double OpacityOf(int position);
