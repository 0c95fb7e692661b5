#pragma once
// The option boxes of the main window that write their settings key the moment the user ticks or
// unticks them: the topmost box, the series boxes of the sentiment and competition charts, two
// leader-chart boxes of the mining page and the TongDaXin mark options of the daily-review page.
//
// Only the user's click writes: a tick that the program sets (start-up, a page switch, a source tab)
// writes nothing.
#include <QWidget>
#include <string_view>

// Connects every option control of `window` (the main window, or any widget holding controls of
// those names) to its handler. A control that is not there is skipped; a control that was already
// connected is not connected twice, so a page added later is wired by calling this again.
void ConnectOptionHandlers(QWidget& window);

// 选择框_置顶: keeps the window above all others (or not) and writes [基础设置] 窗口置顶.
void OnTopmostBoxClicked(QWidget& window, bool ticked);

// 选择框_Harvane_炸扳数量 and 选择框_Harvane_涨停高度: the flag of the source that the tab of
// 选择夹_题材切换 shows (tab 0 [选股宝], tab 1 [开盘啦]); on any other tab nothing is written.
// `name` is the key name (炸扳数量 or 连板高度).
void SaveMiningBoxOption(QWidget& window, std::string_view name, bool ticked);
