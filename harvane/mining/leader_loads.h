#pragma once
// The loads of the mining page's leader grid from KaiPanLa (the theme ranking) and from XuanGuBao
// (the limit-up themes), and what they share with the other loads of the page.
//
// A load runs on the thread that calls it: the window thread (navigation, tab change, date pick) or
// a worker (refresh, cache clearing). Either way it builds a LeaderGridModel and hands it to the
// window thread, which applies it to MiningPage::Current(). Each load supersedes every earlier one:
// an older load's cells, labels and buttons never appear once a newer load has begun, and it stops
// asking for further days.
//
// Files: "数据/题材列表.json" (the KaiPanLa ranking days, ThemeRankingCache), "数据/选股宝涨停.json" and
// "数据/市场梯队.json" (XuanGuBao), each day stored under the file's lock as soon as it is fetched;
// "数据/题材涨停.json" is only read here (the theme counts of the KaiPanLa cells).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/kit/kit.h"
#include "harvane/boards/cache_days.h"
#include "harvane/mining/leader_grid.h"

class JsonReader;
class MiningPage;

// KaiPanLa grid: ranking rows 0 to 14 are read and stored (ten are shown).
inline constexpr int kLeaderRankingRows = 15;

// The one generation of the grid's loads (every source): Begin() supersedes all earlier loads.
LoadGeneration& LeaderGridLoads();

// Hands a model of load `token` to the window thread: themeDayList becomes its days and the page
// applies it (MiningPage::ApplyLeaderGrid).
void PublishLeaderGrid(LoadGeneration::Token token, const LeaderGridModel& model);

// Runs `work` on the page for load `token`: at once on the window thread while the load is current,
// else handed over to the window thread (dropped there once a newer load has begun or the page is gone).
void PostToMiningPage(LoadGeneration::Token token, std::function<void(MiningPage&)> work);

// A KaiPanLa theme cell: the theme followed by "[" + the number of its limit-up records that day in
// the theme limit-up cache + "]", or the theme alone when that cache has no such member.
std::string ThemeCellWithCount(const JsonReader& themeLimitUpCache, std::string_view day,
                               std::string_view theme);

// The theme cells of a KaiPanLa day of the ranking cache (at most ten, names trimmed, with counts);
// nullopt when the cache has no entry for the day.
std::optional<std::vector<std::string>> CachedRankingCells(const JsonReader& rankingCache,
                                                           const JsonReader& themeLimitUpCache,
                                                           std::string_view day);
// The theme cells of a XuanGuBao day (tcmc as stored, at most ten); nullopt when the cache lacks it.
std::optional<std::vector<std::string>> CachedXuanGuBaoCells(const JsonReader& limitUpCache,
                                                             std::string_view day);

// Whether a day that a cache holds with the mark `mark` ("真", "假", "" for none) is asked again: while it
// is still being traded (IsCacheDayInProgress: what the cache holds of it is not final), and once it is over
// while the cache holds the snapshot taken of it live ("假"), which its dated form replaces when whole. A
// day without a mark stays as it is.
bool IsCachedDayAskedAgain(std::string_view day, std::string_view mark, const CacheDates& dates);

// The grid's days for a load of `date` (any date text; asked "yyyyMMdd" with 20 days): the last ten
// trading days of the market-mood feed, oldest first; nullopt when the feed failed.
std::optional<std::vector<std::string>> FetchLeaderGridDays(std::string_view date);

// Runs the day loop for load `token` and hands each model it publishes to the page. Only a day still being
// traded (IsCacheDayInProgress, `dates` of the grid's days) is asked in its live form; it is fetched again
// though cached, unless the source says otherwise, and a source stores it as not final. Every other day,
// the newest one known included, is asked with its date.
LeaderGridModel RunLeaderGridLoadOnPage(LoadGeneration::Token token,
                                        const std::optional<std::vector<std::string>>& days,
                                        const LeaderDaySource& source, const CacheDates& dates);

// After grid load `token` whose model shows no theme on any day, the grid says why in one line over its
// layout: the request of the days or of the days' themes failed (`failed`, with the day of `date`), or
// the days have none. ClearLeaderGridNote removes the line when a load begins.
void NoteEmptyLeaderGrid(LoadGeneration::Token token, const LeaderGridModel& model, bool failed,
                         const std::string& date);
void ClearLeaderGridNote(LoadGeneration::Token token);

// Grid from the KaiPanLa ranking. Advances currentTradingDate to the feed's newest day when that is
// later and puts the feed's days after tradingDaysText's newest in front of it (PutTradingDaysInFront),
// empties selectedThemeCode (the picked theme keeps its day and plate), replaces themeDayList (with the
// grid), and enables 选择夹_题材切换 at its end.
void LoadMiningKaiPanLa(const std::string& date);
// Grid from the XuanGuBao limit-up themes: makes the mining page current and empties its grid
// first; changes neither currentTradingDate nor selectedThemeCode. A day fetched and stored without its
// themes counts as failed: its column shows none and says so.
void LoadMiningXuanGuBao(const std::string& date);
// The same as load `token`, begun by the caller (LeaderGridLoads().Begin()).
void LoadMiningKaiPanLa(const std::string& date, LoadGeneration::Token token);
void LoadMiningXuanGuBao(const std::string& date, LoadGeneration::Token token);
void LoadMiningNewHighs(const std::string& date, LoadGeneration::Token token);

// Thread entries: the load of a copy of the date on the worker.
void LoadMiningXuanGuBaoThread(const std::string& date);
void LoadMiningKaiPanLaThread(const std::string& date);
void LoadMiningNewHighsThread(const std::string& date);

// The load of tab `tab` of 选择夹_题材切换 (0 XuanGuBao, 1 KaiPanLa, 2 new highs) for `date`: begun at
// once, so any later load supersedes it, then run on a worker (Start...) or on this thread (Run...).
// Without a worker the grid says that its load failed.
// False, and nothing begun, for any other tab.
bool StartLeaderGridLoadThread(int tab, const std::string& date);
bool RunLeaderGridLoadOfTab(int tab, const std::string& date);
