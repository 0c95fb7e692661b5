#pragma once
// The next-day auction window ("昨日涨停今日表现"): for one theme and one day column of the themes-page list,
// the theme's limit-up stocks of the day before from the limit-up cache (超级列表框_昨日涨停), how the same
// stocks traded in the column day's opening auction (超级列表框_今早竞价) and where they stood at its close
// (超级列表框_今日收盘), the last two from KaiPanLa's stock lists of plate 801900. A click on a stock marks
// it in every list where it stands.
//
// The window opens only while extraFeaturesFlag is 1. It is top-level and never a child of the main
// window, although its frame and labels share names with main-window controls (窗口EX2, 标签EX1 to
// 标签EX3). Its load runs on the window thread (the web requests let the window keep drawing); the lists
// are built as plain rows first.
#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/list_rows.h"

class JsonReader;
class SuperList;

// ---- plain rows ---------------------------------------------------------------------------------------

inline constexpr std::uint32_t kAuctionSoftWhite = 0xB2FFFFFFu;
inline constexpr std::uint32_t kAuctionHighlightSkin = 0xFFFF00FFu;

// The two KaiPanLa requests for the day N of the column: live when N is `liveDay`, the day still being
// traded ("" when none is: every day is asked dated).
struct NextDayAuctionUrls {
    std::string close;    // the day's close, asked first
    std::string auction;  // the opening auction (09:25 to 09:30)
};
NextDayAuctionUrls NextDayAuctionRequestUrls(std::string_view nextDay, std::string_view liveDay);
// The rows the wider form of each request asks for (st=): an answer is read no further.
inline constexpr int kNextDayCloseRows = 150;
inline constexpr int kNextDayAuctionRows = 300;

// The rows of the three lists (six columns each, column 1 "name CRLF code", rows 30 high).
struct NextDayAuctionLists {
    std::vector<ListRow> yesterday;  // 超级列表框_昨日涨停: the cached stocks, earliest limit-up first
    std::vector<ListRow>
        auction;  // 超级列表框_今早竞价: sealed matches by seal amount, then open ones by change
    std::vector<ListRow>
        close;  // 超级列表框_今日收盘: by change, largest first; 序号 the stock's place above
    // The answer of the close / of the auction did not come (none, not JSON, or no list where its list
    // stands).
    bool closeFailed = false;
    bool auctionFailed = false;
};
// Builds the lists from the cache (the records of 选股宝[day][theme]) and the two answers (UTF-8 JSON,
// "" for a failed request). A stock gets the first row of its code in each answer: an answer that
// repeats a stock lists it once. A figure an answer lacks leaves its cell empty.
NextDayAuctionLists BuildNextDayAuction(const JsonReader& limitUpCache, std::string_view day,
                                        std::string_view theme, std::string_view closeAnswer,
                                        std::string_view auctionAnswer);

// The code in column 1 of a list row: the text after its last line break.
std::string AuctionRowCode(const std::string& nameAndCode);

// ---- the window ---------------------------------------------------------------------------------------

class NextDayAuctionWindow : public QWidget {
    Q_OBJECT
  public:
    NextDayAuctionWindow();
    ~NextDayAuctionWindow() override;

    template <class T>
    T* Control(std::string_view name) const {
        return findChild<T*>(QString::fromUtf8(name.data(), qsizetype(name.size())));
    }
    SuperList* YesterdayList() const { return yesterday_; }  // 超级列表框_昨日涨停
    SuperList* AuctionList() const { return auction_; }      // 超级列表框_今早竞价
    SuperList* CloseList() const { return close_; }          // 超级列表框_今日收盘

    // Fills the three lists for day N = entry limitUpListDayColumn of themeDayList, day D the entry before
    // it and the theme limitUpListTheme; without a day D (the first column, or a column outside the
    // list) the lists stay empty and nothing is asked. Window thread; the requests run here.
    void OpenNextDayAuctionWindow();
    // Writes the lists (replacing what they held). With the day `nextDay` whose answers they hold, the
    // auction and close lists left without rows say why: "数据获取失败" with the day, or "无数据".
    void ApplyLists(const NextDayAuctionLists& lists, const std::string& nextDay = {});

    // The click handlers (AuctionListClickHandler): row `row` clicked with `clickCode`. The auction and
    // yesterday lists act on a left click (3) only, the close list on every click.
    void OnMorningAuctionListClick(int row, int clickCode);
    void OnYesterdayLimitUpListClick(int row, int clickCode);
    void OnTodayCloseListClick(int row, int clickCode);

  private:
    void MarkStock(SuperList* clicked, int row);

    SuperList* yesterday_ = nullptr;
    SuperList* auction_ = nullptr;
    SuperList* close_ = nullptr;
};

// The day menu's "查看第二天竞价": with extraFeaturesFlag 1, opens a new window (not modal, deleted when
// closed) and fills it; otherwise nothing. Returns the window or nullptr.
NextDayAuctionWindow* OpenNextDayAuctionWindow();
