#pragma once
// What the strip window calls that the other parts of Pennock provide: the eight fetch workers, the
// reachability probe, the views, the settings menu and the item templates of the view lists.
//
// DefaultBoardRoutines() is the program's own table; an empty entry does nothing. Tests put recording
// stand-ins in its place with SetBoardRoutines.
#include <array>
#include <functional>
#include <string>

class QWidget;

// The fetch workers. Each downloads one answer and replaces the globals it owns (pennock/globals.h).
enum class BoardFetch {
    RealRanking,        // FetchRealRanking: stockRankingText
    LimitUpThemes,      // FetchLimitUpThemes: limitUpPoolText, LimitUpThemeTable, ThemeButtonList, captions
    MarketCapacity,     // FetchMarketCapacity: marketCapacityText
    HotStockList,       // FetchHotStockList: hotStockListText
    BrokenLimitPool,    // FetchBrokenLimitPool: BrokenLimitThemeTable
    MarketStatistics,   // FetchMarketStatistics: the market statistics texts
    MarketMoodHistory,  // FetchMarketMoodHistory: MoodVolumeHistory (only at window creation)
    SectorNewsflash,    // FetchSectorNewsflash: newsflashText
};
inline constexpr int kBoardFetchCount = 8;

// The routine's name ("FetchRealRanking", ...).
const char* BoardFetchName(BoardFetch fetch);

// Started by the window's creation, in this order.
inline constexpr std::array<BoardFetch, 8> kStartFetchOrder = {
    BoardFetch::RealRanking,       BoardFetch::LimitUpThemes,   BoardFetch::MarketCapacity,
    BoardFetch::HotStockList,      BoardFetch::BrokenLimitPool, BoardFetch::MarketStatistics,
    BoardFetch::MarketMoodHistory, BoardFetch::SectorNewsflash,
};
// Started by every refresh tick whose probe succeeded, in this order.
inline constexpr std::array<BoardFetch, 7> kTickFetchOrder = {
    BoardFetch::RealRanking,     BoardFetch::LimitUpThemes,    BoardFetch::BrokenLimitPool,
    BoardFetch::MarketCapacity,  BoardFetch::MarketStatistics, BoardFetch::HotStockList,
    BoardFetch::SectorNewsflash,
};

struct BoardRoutines {
    // Worker bodies, by BoardFetch.
    std::array<std::function<void()>, kBoardFetchCount> fetch;
    // The reachability probe of each tick: 1 reachable, 0 not.
    std::function<int()> probe;
    // Each of the rest gets the strip window, whose controls it finds there by name.
    // Window creation: the settings menu, and the item templates of the view lists.
    std::function<void(QWidget&)> buildSettingsMenu;
    std::function<void(QWidget&)> layoutThemeStockList;  // 列表框EX1
    std::function<void(QWidget&)> layoutRankingLists;    // 超级列表框_实时龙虎榜, 列表框_热股
    std::function<void(QWidget&)> layoutSummaryToolbar;  // 工具条EX4
    std::function<void(QWidget&)> layoutNewsflashList;   // 列表框_板块异动
    // The views, shown when the pointer moves onto their button.
    std::function<void(QWidget&)> showHotStockRanking;
    std::function<void(QWidget&)> showRealtimeDragonTiger;
    std::function<void(QWidget&)> showSectorNewsflash;
    std::function<void(QWidget&)> showMarketVolumePanel;
    std::function<void(QWidget&, const std::string& theme)> showThemeLimitUpStocks;
    std::function<void(QWidget&, const std::string& theme)> showThemeBrokenStocks;
};

// The program's own routines.
BoardRoutines DefaultBoardRoutines();
// The table in use (window thread); DefaultBoardRoutines() until SetBoardRoutines replaces it.
const BoardRoutines& CurrentBoardRoutines();
void SetBoardRoutines(BoardRoutines routines);

// Starts the fetch on a worker of its own. Skipped (false) while its previous run still runs, so two
// runs of one fetch never overlap, and when its routine is empty.
bool StartBoardFetch(BoardFetch fetch);
// True while a run of the fetch has been started and has not returned.
bool BoardFetchRunning(BoardFetch fetch);

// Tests: told on the window thread, in order, of every probe ("CheckInternetReachable") and every
// fetch as it is started (its name). Empty: none.
using BoardStepHook = std::function<void(const std::string& step)>;
void SetBoardStepHook(BoardStepHook hook);
void TellBoardStep(const std::string& step);
