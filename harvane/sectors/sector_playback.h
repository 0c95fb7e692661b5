#pragma once
// The sector playback (tools item 板块回放): every abnormal change of the day's feed for the stocks of
// the current plate, latest first, with each stock's hot plates, in the stock list 超级列表框_涨停.
// Only the latest trading day can be played back: the changes in memory are those of
// currentTradingDate. The plate's stocks of the day are kept in PlaybackDayFile
// ("数据/开盘啦数据/" + plate name + "/" + day + ".txt", one "code^hot plates" line each).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/list_rows.h"

class SectorWindow;

// ---- plain parts ---------------------------------------------------------------------------------------

// At most this many ranking pages of 100 stocks are asked, and this many changes shown per stock.
inline constexpr int kPlaybackPages = 20;
inline constexpr int kChangesPerStock = 30;

// The stocks each playback page asks for (st=).
inline constexpr int kPlaybackPageRows = 100;
// Appends the page's stocks, of its first kPlaybackPageRows entries, as "code^hot plates" CRLF lines to
// `rankingText`; an entry without a code is no stock and a code already in the text no new one.
// Returns how many entries the page held up to that bound (0 for a page without any); nullopt for an
// answer that holds no list (ReadListAnswer): the page did not come.
std::optional<int> ReadPlaybackRankingPage(std::string_view answer, std::string& rankingText);

// The change records of each code, in the order of `codes`: for every code its records of `changes` in
// text order, each distinct line once, at most kChangesPerStock. One pass over the changes.
std::vector<std::string> CollectStockChanges(std::string_view changes, const std::vector<std::string>& codes);
// The codes of a ranking text (the part of each non-blank line before its first "^").
std::vector<std::string> RankingCodes(std::string_view rankingText);

// "93512" -> "09:35:12", "130500" -> "13:05:00".
std::string PlaybackTimeText(std::string_view time);

struct PlaybackLook {
    std::uint32_t chiNextColour = 0;  // [基础设置] 创业板颜色 (0: the list's grey)
    std::uint32_t starColour = 0;     // [基础设置] 科创板颜色
};
// The rows of the sorted records (latest first), numbered N - 1 down to 0, 30 high.
std::vector<ListRow> BuildPlaybackRows(const std::vector<std::string>& records, std::string_view rankingText,
                                       const PlaybackLook& look);

// The whole playback of a plate from the change records and its ranking text: the records of its
// stocks sorted latest first (changes of one second keep their order) and their rows.
struct Playback {
    std::vector<std::string> records;
    std::vector<ListRow> rows;
};
Playback BuildPlayback(std::string_view changes, std::string_view rankingText, const PlaybackLook& look);

// The day file of a plate (its name made one safe file-name component); "" when the name gives none
// or the day is empty.
std::string PlaybackDayFilePath(std::string_view plateName, std::string_view tradingDate);

// ---- the window ----------------------------------------------------------------------------------------

// Titles and widths of columns 2 to 7 of the stock list for the playback.
void SetupPlaybackColumns(SectorWindow& window);
// The 板块回放 command: the list emptied and retitled; with a start day other than currentTradingDate
// the message "板块回放功能暂时只能查询最后一天的信息" and nothing more; otherwise the ranking pages,
// the changes and the rows on a worker (a newer stock-list load supersedes it), and the day file while
// the live ranking can only be of that day (MayStoreLiveAnswerUnder). The changes kept are used when they
// are of the day played and their last ask came; otherwise the change feed is asked for it first
// (FetchStockChangesOfDay), once a click, and the playback builds from what that fetch left. A
// playback left empty says why: the failed-load note with the trading date when the plate's first
// ranking page or the day's changes did not come, else the no-data note.
void RunSectorPlayback(SectorWindow& window);
