#pragma once
// MainWindow's TongDaXin commands: the ladder list's export to a ".blk" file (按钮_导出) and the
// marks panel of the daily-review page (按钮_开始标记, 按钮_通达信路径, 多功能按钮_颜色,
// 按钮_清除标记, 单选框_全部).
//
// Each handler takes the window (or page) that holds the controls and finds them there by name, so
// it does not care which page lays them out; the shell connects the pages' buttons to them
// (harvane/shell/page_handlers.h). Window thread only. The dialogs are the kit's (tests answer
// them through the kit's dialog hooks).
#include <string>
#include <vector>

class QWidget;
class SuperList;
struct TdxMarkRow;
struct TdxMarkOptions;

// 按钮_导出: asks for a ".blk" file (the dialog over `window`) and writes the codes of the ladder list
// `list` into it (nullptr: an empty block).
void ExportBoardListToBlk(QWidget* window, const SuperList* list);
// The same for the list 超级列表框_连板 of `window`.
void ExportBoardListToBlk(QWidget* window);

// 按钮_开始标记: writes the rows of 超级列表框_涨停 into the TongDaXin mark file, then shows the note. The
// marks are dated the day of the rows, the day 多功能按钮_涨停时间 names.
void MarkLimitUpStocksInTdx(QWidget* window);

// The panel's 按钮_通达信路径: asks for the mark file and stores its path (a cancel keeps the old one).
void ChooseTdxMarkFile(QWidget* window);

// 多功能按钮_颜色: picks the tip colour and, when 标注颜色 is on, remembers it.
void ChooseMarkColor(QWidget* window);

// 按钮_清除标记: clears marks by the selected age radio, ages counted from the latest trading date.
void ClearTdxMarks(QWidget* window);

// Hover tip of 单选框_全部: entering shows "清除全部的简字" for 3000 ms, leaving closes it.
void ClearMarksTipAll(bool entering, QWidget* radio);
// Makes the radio call ClearMarksTipAll as the pointer enters and leaves it.
void InstallClearMarksTipAll(QWidget* radio);

// What the panel reads, for the commands above and their tests.
std::vector<TdxMarkRow> LimitUpRowsForMarks(QWidget* window);
TdxMarkOptions MarkOptionsOfPanel(QWidget* window);
std::vector<std::string> BoardListNameCodeCells(QWidget* window);
std::vector<std::string> BoardListNameCodeCells(const SuperList* list);
