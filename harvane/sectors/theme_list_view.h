#pragma once
// The theme list of tab 0 in the sector window: the load on a worker and its apply on the window
// thread (rows, the current plate, the plate views of the first theme).
class SectorWindow;
class SuperList;
struct ThemeListRow;

// Loads the themes of the day on 多功能按钮_时间 into 超级列表框_题材列表 on a worker. The lists are
// emptied, each row appears as it is made, and the first shown theme (in open mode 2), or the leader
// page's theme (modes 0 and 1), becomes the current plate and starts the plate views. A newer plate-
// list load of the window supersedes this one: its rows and plate change then never appear. A plate
// picked in the window after the load began stands with its views; after a trigger of the stock list
// (SectorWindow::StockListTriggers) the window keeps its plate, stock list and auction list, the load
// lists that plate's sub-plates of its day, and row 0 is highlighted only when it is that plate; after a
// trigger of the auction list alone (SectorWindow::AuctionListTriggers) the same, and the load lists that
// plate's stocks of its day too. A list left empty says why: the failed-load note with the day when the
// ranking did not come, else the no-data note; the current plate then stays and no plate view starts.
// Window thread.
void LoadThemeListThread(SectorWindow& window);

// Appends one theme row to the plate list: the cells, the code element and the sub-plate marker.
void AddThemeListRow(SuperList& list, const ThemeListRow& row);
