#pragma once
// The stocks of one KaiPanLa plate on one day, for the block export window: the plate's limit-up
// stocks ranked by their standing in the plate, or all its stocks in the service's order, with board
// counts of the "N天M板" kind completed from TongHuaShun's continuous limit-up list; and the table of
// the plate's sub-plates by strength.
//
// The reading is plain code ("answers -> rows"). The downloads run on workers, which build the rows
// and hand them to the window thread, where they go to the targets the export window binds
// (BindPlateStockTargets). A newer download supersedes an older one: the stock list always shows one
// download's rows.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "harvane/boards/plate_directory.h"

class KitTable;
class QWidget;
class SuperList;

// ---- requests --------------------------------------------------------------------------------------

// The four downloads.
enum class PlateStockKind {
    kTop100,  // limit-up stocks of the selected plate
    kTop150,  // limit-up stocks of the clicked sub-plate
    kAll,     // all stocks of the selected plate
    kWide,    // all stocks of the clicked sub-plate
};
bool IsLimitUpDownload(PlateStockKind kind);
bool IsSubPlateDownload(PlateStockKind kind);

// The KaiPanLa stock-list query of a download (the keys in the service's order, ending in "&"), live
// or for `day` ("yyyy-MM-dd").
std::string PlateStockQuery(PlateStockKind kind, bool live, std::string_view plateId, std::string_view day);
// The rows that query asks for (its st=); the widest of them all is kPlateStockMostRows.
int PlateStockRowCount(PlateStockKind kind, bool live);
inline constexpr int kPlateStockMostRows = 1000;
std::string PlateStockUrl(PlateStockKind kind, bool live, std::string_view plateId, std::string_view day);
// TongHuaShun's continuous limit-up list of `day` ("yyyy-MM-dd"), over https on its data host.
std::string ContinuousLimitUpUrl(std::string_view day);

// ---- answers ---------------------------------------------------------------------------------------

// TongHuaShun's continuous limit-ups: per group of "data", its (code, continue_num) pairs in order.
using ContinuousLimitUpGroups = std::vector<std::vector<std::pair<std::string, std::string>>>;
// No groups for an answer that does not parse or has none.
ContinuousLimitUpGroups ParseContinuousLimitUps(std::string_view answer);

// The board count of a KaiPanLa board text: "首板" is "1", "3连板" is "3"; a text with "天" ("5天3板")
// takes TongHuaShun's continue_num of the code ("1" when TongHuaShun lists the code nowhere, the
// text unchanged when TongHuaShun gave no groups); other texts ("新上") stay as they are.
std::string PlateBoardCount(std::string_view boardText, std::string_view code,
                            const ContinuousLimitUpGroups& groups);
// The standing number of a standing text: the Chinese numeral after the last "龙" (龙二十 is 20; a
// numeral that cannot be read is 0), 99 without "龙".
int PlateStandingNumber(std::string_view standing);

// One row of 超级列表框_个股.
struct PlateStockRow {
    std::string number;       // 0 编号, from 1
    std::string nameAndCode;  // 1 股票名称: name CRLF code
    std::string standing;     // 2 地位
    std::string boards;       // 3 连板
    std::string change;       // 4 涨幅
    std::string reason;       // 5 涨停原因
    std::string code;         // 6 代码
};
// The limit-up stocks of a KaiPanLa stock-list answer: the scan ends at the first row whose field 29
// is "0"; broken boards ("破板"), names holding "ST", rows with field 28 "0" and new listings ("新上")
// are left out; the rest ordered by standing number (natural order, ties by the rest of the row).
// Both readings take the answer's first `rows` rows only (what the request asked for); a row without
// its code or name is no stock, and a row repeating the code of an earlier row is no new stock.
std::vector<PlateStockRow> LimitUpPlateStockRows(std::string_view answer,
                                                 const ContinuousLimitUpGroups& groups,
                                                 int rows = kPlateStockMostRows);
// Every stock of the answer in its order.
std::vector<PlateStockRow> AllPlateStockRows(std::string_view answer, const ContinuousLimitUpGroups& groups,
                                             int rows = kPlateStockMostRows);

// How the rows are shown.
inline constexpr int kPlateStockRowHeight = 40;
inline constexpr std::uint32_t kPlateStockNumberColor = 0xFFFFF8DCu;  // column 0
inline constexpr std::uint32_t kPlateStockTextColor = 0xFFFFFFFFu;    // columns 1-3
inline constexpr std::uint32_t kPlateStockChangeColor = 0xFFFF0000u;  // column 4
inline constexpr std::uint32_t kPlateStockReasonColor = 0xFF00FFFFu;  // column 5
inline constexpr const char* kPlateStockLoading = "正在下载股票请稍后";
// Said where the theme shown has no KaiPanLa plate on the day (its name is not in that day's ranking):
// nothing is asked for it. "" for no theme.
std::string NoKaiPanLaPlateNote(const std::string& theme);

// ---- sub-plates ------------------------------------------------------------------------------------

// Records "id#name|strength", strongest first (equal strengths in the answer's order); a sub-plate
// without its id or name, or repeating the id of an earlier one, gives no record.
std::vector<std::string> SubPlateRecords(const std::vector<PlateRow>& subPlates);
// One cell of the one-row sub-plate table.
struct SubPlateCell {
    std::string text;
    std::uint32_t background = 0;
};
inline constexpr std::uint32_t kPlateCellColor = 0xFFEE82EEu;        // the plate and the strongest sub-plate
inline constexpr std::uint32_t kFallingSubPlateColor = 0xFF7FFFAAu;  // a strength holding "-"
inline constexpr std::uint32_t kRisingSubPlateColor = 0xFFFFC0CBu;
inline constexpr std::uint32_t kSubPlateTextColor = 0xFFFFFFFFu;
inline constexpr int kSubPlateRowHeight = 55;
inline constexpr int kSubPlateColumnWidth = 100;
// Cell 0 the plate, cell c the c-th record: "name\r\nstrength". None when there are no records.
std::vector<SubPlateCell> SubPlateCells(const std::string& plateName,
                                        const std::vector<std::string>& records);
// The KaiPanLa id of sub-plate column `column` (1 = the first record); "" outside the records.
std::string SubPlateIdAt(const std::vector<std::string>& records, int column);

// ---- workers -----------------------------------------------------------------------------------------

// The controls the downloads fill: 超级列表框_个股, 标签_载入股票 (a KitLabel) and 高级表格EX1.
// Window thread; a target that goes away is simply not written. The downloads started before write
// nothing into the new targets.
void BindPlateStockTargets(SuperList* stockList, QWidget* loadLabel, KitTable* subPlateTable);

// The KaiPanLa plate of `theme` in the ranking of `day`: the theme ranking cache's, else, unless the cache
// holds that day whole (marked "真"), the day's ranking asked in the form the day takes (live only while
// it is being traded); "" when it has none or the ranking did not come. Worker only: it may ask the web.
std::string PlateOfThemeOnDay(const std::string& theme, const std::string& day);

// Starts a download of `kind` for `day` ("yyyy-MM-dd") on its own worker: the selected plate
// (selectedThemeCode, for any day; without one the plate selectedThemeName has on `day`, PlateOfThemeOnDay,
// looked up on the worker, whose list says "<theme> 当日无开盘啦板块" when there is none), or the sub-plate
// of column clickedSubPlateColumn of subPlateCodes; without a plate, a theme or a sub-plate nothing starts
// (false). Window thread.
bool StartPlateStockDownload(PlateStockKind kind, const std::string& day);
// The same for a sub-plate download of the sub-plate with the KaiPanLa id `subPlateId` (none without
// one); the plate downloads ignore it.
bool StartPlateStockDownload(PlateStockKind kind, const std::string& day, const std::string& subPlateId);
// The id of the sub-plate of column clickedSubPlateColumn of subPlateCodes; "" when there is none.
std::string ClickedSubPlateId();
// Starts the sub-plate table of the selected plate (as the plate download finds it) for `day` on its own
// worker, the table emptied at once; a table left without sub-plates says whether they failed or the plate
// has none. Without a selected plate or theme the table is emptied and nothing is asked (false); a theme
// without a plate that day leaves it empty. Window thread.
bool StartSubPlateTable(const std::string& day);
