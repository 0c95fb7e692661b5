#pragma once
// The add-stock window ("添加股票"): the limit-up stocks of one day of the themes page, with the time of
// their last limit-up, their boards, their XuanGuBao plates and their circulating market value; the
// ticked ones are appended to the theme last clicked in the themes grid, in that day of the limit-up
// cache ("数据/选股宝涨停.json", 选股宝[day][theme]).
//
// The day is entry limitUpListDayColumn of themeDayList (the list column whose day menu was used), the
// theme limitUpListTheme. The window is top-level and never a child of the main window, although two of
// its controls share names with main-window controls (标签EX1, 超级列表框_涨停原因): look them up through
// AddStockWindow::Control.
//
// The rows are fetched on a worker as plain data and written on the window thread; a newer fetch
// supersedes an older one. Adding runs on the window thread and holds the cache file's lock from its
// read to its write.
#include <QWidget>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/kit/kit.h"
#include "common/list_rows.h"

class JsonReader;
class KitButton;
class KitCheckBox;
class KitLabel;
class SuperList;

// ---- plain rows ---------------------------------------------------------------------------------------

// Columns of 超级列表框_涨停原因.
enum AddStockColumn {
    kAddStockPlace = 0,   // place in the sorted pool, and the tick box
    kAddStockSymbol = 1,  // symbol with its exchange suffix
    kAddStockName = 2,
    kAddStockTime = 3,  // last limit-up, "hh:mm:ss"
    kAddStockBoards = 4,
    kAddStockPlates = 5,   // related plates, the last first, joined by "+"
    kAddStockTicked = 6,   // hidden: "1" ticked, "0" not
    kAddStockValueYi = 7,  // market value in 亿
    kAddStockValue = 8,    // hidden: the market value as received
};
inline constexpr int kAddStockColumnCount = 9;

// What the user is told when stocks are to be added before a theme of the grid is picked.
inline constexpr const char* kPickThemeFirstMessage = "请先单击需要手动添加股票的题材！";
inline constexpr std::uint32_t kAddStockTextColor = 0xFFF5F5F5u;
inline constexpr std::uint32_t kAddStockPlatesColor = 0xFF00FFFFu;

// One stock of the day's pool.
struct LimitUpReason {
    int place = 0;            // 1-based place in the pool sorted by last limit-up (every stock counts)
    std::string name;         // stock_chi_name
    std::string symbol;       // symbol
    std::string lastLimitUp;  // last_limit_up, Unix seconds as text
    std::string days;         // limit_up_days
    std::string plates;       // related plates, the last first, joined by "+"
    std::string value;        // field 15 of the stock's KaiPanLa board-list row; "" without a row
};

// The stocks of a pool answer in the order of their last limit-up, earliest first (equal times keep the
// answer's order), each with its market value from the board-list answer (read up to kAddStockBoardRows
// rows, what its history form asks for). None when the pool does not parse. A stock without its name, or
// whose code an earlier stock had, is no new row. `failed`, when given, tells whether the pool answer
// did not come (none, not JSON, or no list where its "data" stands).
inline constexpr int kAddStockBoardRows = 150;
std::vector<LimitUpReason> ComposeLimitUpReasons(std::string_view poolAnswer, std::string_view boardAnswer,
                                                 bool* failed = nullptr);
// Whether a stock is listed: never a name with "ST"; with `ladderOnly`, only two or more boards.
bool ListsLimitUpReason(const LimitUpReason& stock, bool ladderOnly);
// The row of a listed stock: 30 high, the texts and colours of the columns above, column 6 "0".
ListRow LimitUpReasonRow(const LimitUpReason& stock);

// The two requests of a day: "today" is the day equal to the clock's date ("yyyy-MM-dd").
struct AddStockRequests {
    std::string pool;   // XuanGuBao pool: undated today, else dated
    std::string board;  // KaiPanLa board list: live today, else history with 150 rows
};
AddStockRequests AddStockRequestUrls(std::string_view day, std::string_view clockDate);
// Sends both (the board list first) and composes the stocks; `failed` as for ComposeLimitUpReasons.
std::vector<LimitUpReason> FetchLimitUpReasons(std::string_view day, bool* failed = nullptr);

// A ticked row as it is added.
struct AddedStock {
    std::string symbol, name, time, days, plates, value;
};
// The stock record of an added stock: sczt and zhzt are the day at `time` as ten-digit seconds.
std::string AddedStockRecord(std::string_view day, const AddedStock& stock);
// Appends to 选股宝[day][theme] of the cache every stock whose name none of the records that were there
// before holds; returns how many were appended. Nothing else of the cache changes.
int AppendStocksToTheme(JsonReader& cache, std::string_view day, std::string_view theme,
                        const std::vector<AddedStock>& stocks);

// ---- the window ---------------------------------------------------------------------------------------

class AddStockWindow : public QWidget {
    Q_OBJECT
  public:
    // The window for `day` ("" when there is none: the list stays empty). Does not fetch.
    explicit AddStockWindow(std::string day);
    ~AddStockWindow() override;

    template <class T>
    T* Control(std::string_view name) const {
        return findChild<T*>(QString::fromUtf8(name.data(), qsizetype(name.size())));
    }
    const std::string& Day() const { return day_; }
    SuperList* List() const { return list_; }   // 超级列表框_涨停原因 (addStockListObject)
    KitLabel* Label() const { return label_; }  // 标签EX1 (addStockLabelObject)
    KitCheckBox* LadderOnlyBox() const { return ladderOnly_; }  // 选择框_连板股
    KitButton* AddButton() const { return addButton_; }         // 按钮_添加股票

    // Starts a fetch of the day's stocks (FetchLimitUpReasonsThread): a newer fetch supersedes an older
    // one. Nothing is asked without a day. A list left without rows says why: "数据获取失败" with the
    // day when the pool did not come, else "无数据".
    void FetchLimitUpReasonsThread();
    // Writes one fetched stock as a row, unless it is not listed (window thread).
    void FillLimitUpReasonRow(const LimitUpReason& stock);
    // The tick box of a row was clicked: its state into hidden column 6.
    void DrawLimitUpReasonCell(int event, int row, int column, int element);
    // Click of 选择框_连板股: empties the list and fetches again.
    void RefetchLimitUpReasons();
    // Click of 按钮_添加股票: appends the ticked stocks to the theme's array of the day and closes the
    // window. A cache file that is not JSON is left as it is and the window stays open.
    void AddStockToLimitUpPool();
    // Closes the window once the current handler has returned.
    void PostWindowClose();

    // Fetches started and not yet shown or superseded (tests wait for 0).
    int PendingFetches() const { return *pending_; }

  private:
    std::string day_;
    KitLabel* label_ = nullptr;
    SuperList* list_ = nullptr;
    KitCheckBox* ladderOnly_ = nullptr;
    KitButton* addButton_ = nullptr;
    LoadGeneration fetches_;
    std::shared_ptr<std::atomic<int>> pending_ = std::make_shared<std::atomic<int>>(0);
};

// The day menu's "手动添加股票": opens a new add-stock window (not modal, deleted when closed) for the day
// of limitUpListDayColumn and starts its fetch. Window thread.
AddStockWindow* OpenAddStockWindow();
