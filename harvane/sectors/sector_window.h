#pragma once
// The sector-review window SectorWindow (frame 窗口_板块): the plate lists on the left, the stocks of
// the current plate with the auction view, the plate's chart and its sub-plates in the middle, the
// company profile of the current stock on the right.
//
// This file holds the frame: every control under its name, the set-up that runs when the window has
// been made, the way the main window opens it, and the window's small handlers. The window-wide state
// lives in sector_state.h; what the set-up works out without widgets lives in sector_setup.h.
//
// One sector window exists at a time (its state and list handles are single): opening it while it is
// open closes the open one first, and the set-up runs again for the new window.
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>

#include "common/kit/kit.h"         // LoadGeneration
#include "common/kit/list_items.h"  // AddListRow

class SuperList;
struct ListRow;

// Elements of the name cell (column 1) of 超级列表框_题材列表: the sub-plate marker and the plate code.
inline constexpr int kThemeListMarkerElement = 0;
inline constexpr int kThemeListCodeElement = 1;

class SectorWindow : public QWidget {
    Q_OBJECT
  public:
    explicit SectorWindow(QWidget* parent = nullptr);
    ~SectorWindow() override;

    // A control of the window by its name; nullptr when there is none (or of another type).
    template <class T>
    T* Control(std::string_view name) const {
        return findChild<T*>(QString::fromUtf8(name.data(), qsizetype(name.size())));
    }

    // The pictures held by 按钮EX1 (the header button of the stock list) and 按钮EX2 (the sub-plate
    // marker of the plate list).
    QPixmap HeaderButtonPicture() const;
    QPixmap SubPlateMarkerPicture() const;

    // The sector window that is open (nullptr when none).
    static SectorWindow* Current();

    // The loads of the plate list (超级列表框_题材列表): each tab's load begins a newer one.
    LoadGeneration& PlateListLoads() { return plateListLoads_; }
    // The loads of the stock list (超级列表框_涨停).
    LoadGeneration& StockListLoads() { return stockListLoads_; }
    // The loads of the plate chart, the sub-plates and the boom reason.
    LoadGeneration& KLineLoads() { return kLineLoads_; }
    LoadGeneration& SubPlateLoads() { return subPlateLoads_; }
    LoadGeneration& BoomReasonLoads() { return boomReasonLoads_; }
    LoadGeneration& AuctionLoads() { return auctionLoads_; }

    // The plates picked in the window (a plate row, a candle, a sub-plate, a wizard plate), counted: a
    // plate-list load started before a pick leaves the pick's plate, day, lists, highlight and boom
    // reason as they are when it lands. Window thread.
    int PlatePicks() const { return platePicks_; }
    void NotePlatePick() { ++platePicks_; }
    // The triggers that write the stock list or the auction list of the window's plate (a view filter,
    // the turnover header, the playback, the auction view's opening on the trading date and its
    // closing, a step of the review range), counted: a plate-list load started before one keeps the
    // window's plate, its stock list and its auction list when it lands, and gives that plate only its
    // sub-plates of the load's day. Window thread.
    int StockListTriggers() const { return stockListTriggers_; }
    void NoteStockListTrigger() { ++stockListTriggers_; }
    // The triggers that write the auction list of the window's plate and leave its stock list (the
    // auction view's opening on a range start before the trading date), counted: a plate-list load
    // started before one keeps the window's plate and its auction list when it lands, and gives that
    // plate its sub-plates and its stocks of the load's day. Window thread.
    int AuctionListTriggers() const { return auctionListTriggers_; }
    void NoteAuctionListTrigger() { ++auctionListTriggers_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    LoadGeneration plateListLoads_;
    LoadGeneration stockListLoads_;
    LoadGeneration kLineLoads_;
    LoadGeneration subPlateLoads_;
    LoadGeneration boomReasonLoads_;
    LoadGeneration auctionLoads_;
    int platePicks_ = 0;
    int stockListTriggers_ = 0;
    int auctionListTriggers_ = 0;
};

// The caption of a multi-function button of the window ("" when there is none), and setting it.
std::string ButtonCaption(SectorWindow& window, const char* name);
void SetButtonCaption(SectorWindow& window, const char* name, const std::string& caption);

// AddListRow (a row built as plain data into a list) is the kit's: common/kit/list_items.h.

// Hands `work` to the window thread; it runs only while `load` is still the newest of `loads` and the
// window still exists. Any thread (a worker keeps copies of the window pointer and the generation).
void PostToSectorWindow(const QPointer<SectorWindow>& window, LoadGeneration loads,
                        LoadGeneration::Token load, std::function<void(SectorWindow&)> work);

// Runs `work` on a worker as the newest load of `generation`; the worker hands its changes to the
// window with the post it is given (each runs only while the load is still the newest).
using SectorPost = std::function<void(std::function<void(SectorWindow&)>)>;
void StartSectorLoad(SectorWindow& window, LoadGeneration& generation,
                     std::function<void(const SectorPost&)> work);

// Starts the views of the current plate for `day`: its sub-plates, its stocks and its chart.
void StartPlateViews(SectorWindow& window, const std::string& day);
// The closing steps of a plate-list load: 标签_爆发原因 shows currentPlateName (or `note`, when one is
// given), row 0 of the plate list becomes the current row and the plate charts are redrawn.
void FinishPlateListLoad(SectorWindow& window, const std::string& note = {});

// Closes an open sector window, makes a new one without a parent (it deletes itself when closed),
// runs its set-up and shows it without blocking the caller. sectorWindowOpenMode is read as it is:
// the caller sets it first. Window thread.
SectorWindow* OpenSectorWindow();

// The workers the set-up starts beside the window's own loads: the trading-date check and the
// stock-change feed (step 3) and the overlay bar's hot plates (step 16). The set-up starts each
// through the starter, which starts it unless a test gave a starter of its own (an empty function
// goes back to starting them).
enum class SectorFeed { kLatestTradeDate, kStockChanges, kHotPlatePicks };
void StartSectorFeed(SectorWindow& window, SectorFeed feed);
using SectorFeedStarter = std::function<void(SectorWindow&, SectorFeed)>;
void SetSectorFeedStarter(SectorFeedStarter starter);

// The set-up of a new window, on the window thread: window state, date captions, plate directory,
// the start values of the window state, column titles, list objects and their element templates,
// calendar limit and the stock list's date element.
void SectorWindowSetUp(SectorWindow& window);

// Gives a column of a sector-window list its title and width in the window's title look: colour
// 0xFFC0C0C0, font 宋体 12 (bold when asked).
void SetSectorColumnTitle(SuperList& list, int column, const std::string& title, int width,
                          bool bold = false);

// 按钮EX3: opens the settings window modal over this window, through the opener the program shell
// gave (nothing when it gave none).
void OpenSettingsFromSectorWindow(SectorWindow& window);
using SectorSettingsOpener = std::function<void(QWidget* owner)>;
void SetSectorSettingsOpener(SectorSettingsOpener opener);

// The pointer on 按钮_刷新列表 (entering != 0) shows the tip "只刷新盘中行情列表" beside it for
// 3000 ms; leaving (0) closes the tip.
void ShowRefreshButtonTip(SectorWindow& window, int entering);

// A double click on a cell of 超级列表框_涨停: the part of the cell's text before its first CRLF goes to
// the clipboard ("" for a cell without a CRLF).
void CopySectorStockText(SectorWindow& window, int row, int column);
