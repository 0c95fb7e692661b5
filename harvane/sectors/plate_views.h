#pragma once
// The views of the current plate in the sector window besides its stocks: the daily chart (烛线图Ex1
// with its volume bars, averages and crosshairs), the sub-plates (超级列表框_子版块) and the boom reason
// (标签_爆发原因). Each load runs on a worker and is applied on the window thread; a newer load of the
// same view supersedes an older one.
#include <string>

class SectorWindow;

// Average lines of the chart, made by the set-up: 0-2 the 5-, 10- and 20-day averages of the close,
// 3-5 those of the volume.
void SetUpPlateChartSeries(SectorWindow& window);

// Draws the chart of currentPlateCode: the history and, while it lacks the trading day, today's candle.
void DrawPlateKLineThread(SectorWindow& window);
// The pointer entered (code 2) or left (3) the candle of a slot: the tip of its day, or none.
void ShowKLineBarTip(SectorWindow& window, int code, int slot);
// A candle chosen: its day becomes the window's review day (stock list, sub-plates, boom reason).
void SelectKLineDay(SectorWindow& window);
// The crosshairs over the candles and over the volume bars: shown while the pointer is over them
// (entered != 0), following it.
void ToggleKLineCrosshair(SectorWindow& window, int entered);
void ToggleVolumeCrosshair(SectorWindow& window, int entered);
void MoveKLineCrosshair(SectorWindow& window, int x, int y);
void MoveVolumeCrosshair(SectorWindow& window, int x, int y);

// Loads the sub-plates of a plate on a day into 超级列表框_子版块.
void LoadSubPlatesThread(SectorWindow& window, const std::string& plateCode, const std::string& day);
// A click on a sub-plate row: it becomes the current plate, with its stocks and chart.
void OpenSubPlate(SectorWindow& window, int row);
// The second button on a sub-plate row: prepares its custom-sector line (the add menu pops there).
void ShowSubPlateMenu(SectorWindow& window, int row);

// Writes a plate's name into 标签_爆发原因 as the label's newest writer: the answer of a reason load
// started before it (a candle's, a row's) no longer lands there.
void ShowBoomReasonPlateName(SectorWindow& window, const std::string& plateName);
// Shows "name  reason" of a plate on a day in 标签_爆发原因 (just "name  " when there is none).
void LoadBoomReasonThread(SectorWindow& window, const std::string& plateCode, const std::string& plateName,
                          const std::string& day);
// A click on 标签_爆发原因 copies its text.
void CopyBoomReasonText(SectorWindow& window);
