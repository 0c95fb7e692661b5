#pragma once
// The stock list of the sector window (超级列表框_涨停): the load of a plate's stocks on a worker with
// its apply on the window thread, the day-list column titles, and the list's clicks.
#include <string>

class SectorWindow;
class SuperList;
struct StockListRow;

// Loads the stocks of `plateCode` on `day` into the stock list on a worker (order "1" highest first or
// "0" lowest first; view mode "1"-"4"; type "6" by change or "8" by turnover amount). The list is
// emptied at once and its header's date element shows `day`, 标签_板块整理 tells the progress, each row
// appears as it is made, and the first stock of the answer becomes the current stock (currentStockCode,
// currentStockName, 标签_股票名称, the company panels). A newer load of the list supersedes this one. Window
// thread.
void LoadPlateStocksThread(SectorWindow& window, const std::string& plateCode, const std::string& day,
                           const std::string& order, const std::string& viewMode, const std::string& type);

// The plate (its code) whose stocks the stock list holds: the plate of the load that last emptied the
// list for rows of its own (a day list, a review or the playback); "" before the first. A reader that
// counts on the rows being of one plate (the block import) tells by it that they still are.
std::string StockListPlate(SectorWindow& window);
// The day ("yyyy-MM-dd") those rows are of, named by the same load: a day list's day, the playback's
// trading date, a review's last day. The block import dates its marks with it.
std::string StockListDay(SectorWindow& window);
// Each load that empties the list for its rows names their plate and day, as it empties it.
void SetStockListPlate(SectorWindow& window, const std::string& plateCode, const std::string& day);

// Shows the month and day of `day` in the date element of the stock list's header.
void ShowStockListDay(SectorWindow& window, const std::string& day);

// Appends one stock row with its item elements.
void AddStockListRow(SuperList& list, const StockListRow& row);

// Gives columns 2 to 8 of the stock list their one-day titles and widths.
void SetupSectorLimitUpColumns(SectorWindow& window);

// Click codes of SelectSectorStock.
inline constexpr int kStockRowClick = 3;
inline constexpr int kStockHeaderClick = 1;
// A click on a row (code 3) makes its stock current (also in the company panels) and shows it in the
// trading clients as the links ask; a click on the header of column 10 (code 1) reloads the list ranked by
// turnover amount.
void SelectSectorStock(SectorWindow& window, int row, int column, int clickCode);

// The pointer leaving the list (kind 0) closes the tip and hides 图片框EX1; kind 2 does the same,
// kind 7 nothing, any other kind closes the tip only.
void HideStockListPopups(SectorWindow& window, int kind);
