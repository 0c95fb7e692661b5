#pragma once
// The auction view of the sector window (超级列表框_竞价 beside the stock list, the time axis 滑块条_时间轴
// with its stepper 多功能按钮_时间轴 and label 标签_时间, opened and closed by 多功能按钮_下拉列表), and
// the review of the current plate over the range of the start and end buttons. Loads run on workers;
// a newer load of a list supersedes an older one.
#include <string>

class SectorWindow;

inline constexpr const char* kAuctionOpenCaption = "关闭竞价";
inline constexpr const char* kAuctionClosedCaption = "打开竞价";
// Whether the auction view is open (the toggle's caption is "关闭竞价").
bool AuctionViewOpen(SectorWindow& window);

// The auction list of currentPlateCode on `day` from 09:25 to `slot` ("0930"...), ranked by `type`. A
// list left empty says why (the failed-load note with the day, or the no-data note). An empty `day`
// (no auction goes with the range's start) asks nothing and empties the list.
void LoadPlateStocksInTimeRangeThread(SectorWindow& window, const std::string& day, const std::string& slot,
                                      const std::string& type);
// Slot 1, slider at 1.
void ResetTimeAxisSlider(SectorWindow& window);
// The toggle's main part (1) opens or closes the view; the drop part (3) pops the tools menu.
void ToggleAuctionView(SectorWindow& window, int part);
// The stepper: part 2 one slot back, 3 one forward; then that slot loads.
void StepTimeAxis(SectorWindow& window, int part);
void ShowTimeLabel(SectorWindow& window, int part);
// The slider: its position changed, it is being dragged, it was let go.
void UpdateTimeAxisLabel(SectorWindow& window, int position);
void ShowTimeAxisSlot(SectorWindow& window);
void SlideTimeAxis(SectorWindow& window);
// The pointer over the window: the time label follows it.
void PlaceTimeLabel(SectorWindow& window, int x, int y);
// A click on an auction row (code 3) links its stock; on the 成交额 / 涨幅 header (code 1) re-ranks.
void SelectAuctionStock(SectorWindow& window, int row, int column, int clickCode);

// With the view open, after the range start (多功能按钮_开始时间) changed: the slider back to 1, the
// auction of the trading day after the start (none when the start is not a trading day), and, when
// `day` is the trading date, the stock list of the trading day before it; otherwise the stocks of `day`.
// Without `withStocks` only the slider and the auction list.
void ReloadAuctionForStart(SectorWindow& window, const std::string& day, bool withStocks = true);

// Reviews currentPlateCode over the start and end captions (type "2" normal, "8" by turnover amount;
// view mode "1"-"3"). A review left empty says why (the failed-load note, or the no-data note).
void SectorReviewThread(SectorWindow& window, const std::string& type, const std::string& viewMode);
