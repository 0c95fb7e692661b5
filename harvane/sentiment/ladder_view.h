#pragma once
// The consecutive-board ladder on the SentimentPage: the ladder list 超级列表框_连板, the failed
// promotions 超级列表框_失败 with their caption 标签_失败, the global index strip 超级列表框_指数, and
// the workers that fill them for the selected day.
//
// Workers never touch a widget: they hand rows to the window thread. A ladder load is one generation
// (LoadGeneration): its first hand-over empties both lists, and a newer load supersedes an older one,
// so two loads started close together never mix their rows.
#include <string>
#include <vector>

#include "common/kit/kit.h"
#include "harvane/boards/ladder_rows.h"

class SentimentPage;
class SuperList;

// Puts the ladder lists into the page's ladder area and binds them, with the button 按钮_导出 ("导出")
// below them (the shell connects it to the TongDaXin block export); connects the page's reload request
// (day step, switch to the ladder mode) and the ladder tabs (another group of the day).
void AddLadderLists(SentimentPage* page);

// ---- workers (thread entries take an ignored argument) ----
// Starts the ladder load and fills the index strip.
void RefreshIndexAndLadderThread(int argument);
void RefreshIndexAndLadder();
// The index strip alone (the quotes asked last are shown), for a refresh whose ladder a later trigger has.
void RefreshIndexStripThread(int argument);
void RefreshIndexStrip();
// Groups the selected day's pool into ladderGroups, sets the badges, selects the highest group's tab,
// lists that group and the failed promotions of the selected tab. No mood days: nothing is loaded. The
// badges are empty while the pool is asked and stay so when it did not come (an answer without its list
// of stocks included) or there are no mood days; under the board types' captions they are left alone.
void LoadLimitUpLadderThread(int argument);
void LoadLimitUpLadder();
// Lists one group of ladder records (their concept plates asked one by one) under the load `load`
// (when omitted: the load begun last, so a caller empties the lists with BeginLadderLoad() first and
// then adds a group and the failed promotions to it). The board height is not used.
void LoadStockConceptPlates(const std::vector<std::string>& group, int boardHeight,
                            LoadGeneration::Token load);
void LoadStockConceptPlates(const std::vector<std::string>& group, int boardHeight);
// Fetches the failed promotions at `url`, sets the caption and lists them under the load.
void LoadFailedPromotions(const std::string& url, LoadGeneration::Token load);
void LoadFailedPromotions(const std::string& url);
// Begins a new ladder load (its first hand-over empties both lists) and returns it.
LoadGeneration::Token BeginLadderLoad();
// Worker of a tab change on the ladder tabs: lists group `tab` of ladderGroups and its failed
// promotions (height tab + 2).
void LoadLadderGroupThread(int tab);
// Tab change of 选择夹_连板标识 (window thread, mood chart in its ladder mode): empties both lists, lists
// group `tab` with its concept plates and then, by the tab of 选择夹EX6, the failed promotions of height tab
// + 2 (the tab handler's own request forms) or the ladder auction.
void OnBoardTabChanged(int tab);
// The ladder is reloaded for another day (window thread): 选择夹EX6 goes back to the failed promotions, as
// on a point chosen on the chart, and the ladder auction of the ladder before is emptied; opening its tab
// asks it for the new ladder.
void LeaveLadderAuction();
// A point chosen on 曲线图Ex1 (window thread, ladder mode only): its day becomes the selected day (标签EX1),
// 选择夹EX6 shows the failed promotions and the ladder reloads. The mining grid's column
// (selectedMoodDayIndex) is that page's own and stays.
void PickSentimentDay(int point);

// ---- window thread ----
void FillLadderRow(const LadderRow& row);
void FillFailedPromotionRow(const FailedPromotion& row);
// Empties 超级列表框_连板 (a switch of the mood chart away from the ladder mode).
void ClearBoardList();
// The day of the ladder in 超级列表框_连板: the day its load asked (the ladder tabs list that load's
// groups), "" before any and after the list was emptied for the other modes.
std::string LadderListDay();
// Whether a load is still filling 超级列表框_连板 (window thread): the auction asked now is then started once
// the load has handed its last row over (and not at all when a newer trigger takes the auction away).
bool AuctionWaitsForLadder();
// Whether an auction waits for the ladder load filling 超级列表框_连板 (window thread).
bool AuctionAwaitsLadder();
