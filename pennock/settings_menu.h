#pragma once
// The small handlers of the strip: the settings button's menu, the clicks on the stock lists that show
// the stock in the trading clients, and the reason tip of the theme stock list.
#include <string>

class QWidget;

// Item events of the menu: an item was chosen.
inline constexpr int kMenuItemChosen = 650;
inline constexpr int kListTipMs = 10000;

// Window creation: settingsMenu with "设置中心" and "导入通达信" (100 × 22, black), and the settings
// button's click bound to ShowSettingsMenu.
void BuildSettingsMenu(QWidget& window);
// Pops the menu up directly under 超级按钮EX_设置.
void ShowSettingsMenu(QWidget& window);
// A menu event: on kMenuItemChosen, "设置中心" opens the settings window and "导入通达信" the theme
// export window (ordinary windows, one of each at a time); other events are ignored.
void OnSettingsMenuItem(QWidget& window, int event, int item);

// Shows the stock in TongDaXin when [基础设置] 联动通达信 is "真", then in TongHuaShun when 联动同花顺
// is "真"; both keys are read at every click.
void LinkStockCode(const std::string& code);
// The clicked item of 列表框EX1: its symbol (element 10) up to the ".".
void LinkThemeListStock(int entry);
// The clicked row of 超级列表框_实时龙虎榜: the code in element 0 of its column 0.
void LinkDragonTigerStock(int row);
// The clicked item of 列表框_热股: the code in its element 7.
void LinkHotStock(int entry);

// The pointer over an item of 列表框EX1: its element 11 (the limit-up reason) as a tip for 10 s.
void ShowListCellTip(int entry);
