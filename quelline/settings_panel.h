#pragma once
// The settings panel of MonitorWindow (分组框EX1 with the tabs of 选择夹EX1) and what it loads, saves and
// confirms: the controls take the values of "配置.ini", a confirmation writes them back, and the globals
// (colour schemes, feed address, hot-key and link texts) follow.
class MonitorWindow;

// Reads "配置.ini" into the panel's controls, the colour schemes, the four 基本设置 texts and
// AlertFeedUrl. A flag that is not "真" never unticks a box: it keeps the state it has.
void LoadMonitorSettings(MonitorWindow& window);

// Hides the panel, writes every setting from the controls and the edited colours, then loads again.
void SaveMonitorSettings(MonitorWindow& window);

// The click of 按钮_确认: refuses custom mode without a block file ("自定义板块后，请添加要监控的板块");
// otherwise saves and brings the window back to the size it had when the panel was opened.
void ConfirmMonitorSettings(MonitorWindow& window);

// The window's size when the panel was opened.
extern int savedWindowWidth;
extern int savedWindowHeight;
