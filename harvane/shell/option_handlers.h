#pragma once
// The option boxes of the main window that write their settings key the moment the user ticks or
// unticks them: the topmost box, the series boxes of the sentiment and competition charts and the
// TongDaXin mark options of the daily-review page. (The mining page's leader-chart boxes are wired by
// the page itself: SaveMiningSeriesOption, harvane/mining/leader_charts.h.)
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
