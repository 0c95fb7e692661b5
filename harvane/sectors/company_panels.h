#pragma once
// The company panels on the right of the sector window: the basics of the current stock
// (超级列表框_公司资料), its businesses (高级表格EX1) with the leading competitors of one business
// (超级列表框_业务竞争力), and its main-business structure as a list, a pie and a total
// (超级列表框_主营结构, 饼型图_主营结构, 标签_主营收入).
//
// Every fetch runs on a worker and hands its result to the window thread. Each panel keeps its own
// loads: a newer fetch of a panel drops the late result of an older one, so a panel never shows a stock
// that a newer fetch has replaced. A fetch empties its panel at once, and a panel its answer leaves
// empty says why ("数据获取失败" for a failed answer, "无数据" for one that holds nothing), with no
// main-business total. All routines here are called on the window thread.
#include <string>

class SectorWindow;

// Connects the panels' controls, the stock list's hover and the first activation to their handlers
// and presses the first button of both toolbars. Called once by the window as it is made.
void ConnectCompanyPanels(SectorWindow& window);

// What the stock list does for the stock it makes current: the basics, the businesses, then the
// main-business structure of the category whose button of 工具条_主营结构 is pressed.
void FetchCompanyPanels(SectorWindow& window, const std::string& code);

// Column 1 of 超级列表框_公司资料.
void FetchCompanyBaseInfo(SectorWindow& window, const std::string& code);
// The business table and companyBusinessLines; then the competitors of the first business by income
// (first button of 工具条_业务竞争力 pressed) or by gross profit (second button).
void FetchBusinessCompetitiveness(SectorWindow& window, const std::string& code);
// 超级列表框_业务竞争力: mode 1 by income, 2 by gross profit (any other mode empties it).
void FetchCompetitorCompanies(SectorWindow& window, const std::string& code, int mode,
                              const std::string& businessId);
// The main-business list, pie and total of a category: 1 by product, 2 by industry, 3 by area.
void FetchMainBusinessStructure(SectorWindow& window, const std::string& code, int category);

// ---- handlers ----------------------------------------------------------------------------------------

// A button of 工具条_业务竞争力: it becomes the pressed one and the businesses of currentStockCode are
// fetched again.
void ShowBusinessCompetitiveness(SectorWindow& window, int button);
// A click on a column of 高级表格EX1: the competitors of that business by income.
void ShowCompetitorsOfBusiness(SectorWindow& window, int column);
// A button of 工具条_主营结构: the structure of currentStockCode in that category; the button becomes
// the pressed one.
void ShowMainBusinessStructure(SectorWindow& window, int button);
// The pointer on a slice of 饼型图_主营结构 (code kSliceEntered) tips its name and share of the total
// for 10000 ms; leaving it (kSliceLeft) closes the tip.
inline constexpr int kSliceEntered = 2;
inline constexpr int kSliceLeft = 3;
void ShowMainBusinessSliceTip(SectorWindow& window, int code, int slice);
// The pointer on a row of 超级列表框_公司资料 tips its value for 10000 ms; leaving the list closes it.
void ShowCompanyInfoTip(SectorWindow& window, int row);
void HideCompanyInfoTip(SectorWindow& window);
// A click (code 3) on a row of 超级列表框_业务竞争力 shows the competitor in TongDaXin when
// [基础设置] 联动通达信 is "真".
void LinkCompetitorStockToTdx(SectorWindow& window, int row, int clickCode);
// The window's first activation: with [板块强度] 显示公司资料 "假" the panels are left out and the
// window becomes 1190 wide, centred on its screen.
inline constexpr int kNarrowSectorWindowWidth = 1190;
void ApplyCompanyPanelLayout(SectorWindow& window);
