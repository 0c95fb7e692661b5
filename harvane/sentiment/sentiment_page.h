#pragma once
// The SentimentPage: the market-mood chart with its mode tabs, legend and date range, and the ladder
// tabs with their count badges.
//
// The page holds its controls and applies what the plain loaders compute; it reads no web answer
// itself. Controls are reached by objectName or by the accessors below. The ladder lists of the
// selected day go into LadderArea() (a plain container with a vertical layout) below the ladder tabs.
//
// Hooks for the main window:
//  - NewestDayShown(day): after a mood-chart load, the captions that live outside the page
//    (多功能按钮EX2; 多功能按钮_涨停时间 until the daily-review list is loaded) take the newest day.
//  - LadderReloadRequested(): after a day step or a switch to mode 0, the ladder lists are emptied
//    and the ladder loader restarts.
//  - LadderListClearRequested(): after a switch to mode 1 the ladder list is emptied (not reloaded).
//  - EndDayCalendarRequested(): the calendar part of the end-day button was pressed; the main window
//    opens or closes its shared calendar under the button.
#include <QPointer>
#include <QWidget>

#include "common/kit/widgets.h"
#include "harvane/sentiment/mood_feed.h"

class CurveChart;
class QVBoxLayout;

class SentimentPage : public QWidget {
    Q_OBJECT
  public:
    explicit SentimentPage(QWidget* parent = nullptr);
    ~SentimentPage() override;

    // The page the market-mood loads draw on: the one made last that still exists (nullptr when none).
    static SentimentPage* Current();

    KitTabs* MoodTabs() const { return moodTabs_; }                 // 选择夹EX1
    CurveChart* MoodChart() const { return moodChart_; }            // 曲线图Ex1
    CurveChart* SentimentChart() const { return sentimentChart_; }  // 曲线图_短线情绪
    KitToolBar* MoodLegend() const { return legend_; }              // 工具条EX1
    KitTabs* LadderTabs() const { return ladderTabs_; }             // 选择夹_连板标识
    KitMultiButton* StartDayButton() const { return startDay_; }    // 多功能按钮_开始时间
    KitMultiButton* EndDayButton() const { return endDay_; }        // 多功能按钮_结束时间
    KitCalendar* Calendar() const { return calendar_; }             // 日历框EX1
    QWidget* LadderArea() const { return ladderArea_; }
    QVBoxLayout* LadderAreaLayout() const { return ladderLayout_; }

    // Lets the main window put its shared calendar in place of the page's own (which is deleted).
    void SetCalendar(KitCalendar* calendar);

    // ---- applied by the mood-chart load (window thread) ----
    // Deletes the legend's buttons and empties the x labels (before an answer is read).
    void ClearLegendAndLabels();
    // Draws a read answer: series (modes 0 and 1), axis, badges (mode 1), legend, captions and, when it
    // selects the newest day, 标签EX1; a chart without days says so in one line and shows no value figures.
    // The other modes keep the lines of the mode before only while the days stay the same.
    void ApplyMoodChart(const MoodChartModel& model, bool selectsNewestDay = true);
    // After an answer that did not come: no series, legend, x labels, value-axis figures or badges, and
    // one line over the chart naming the failure and the day asked for.
    void ShowMoodChartFailed(const std::string& day);

    // Badge k (0-3) of the ladder tabs.
    void SetLadderBadge(int tab, const MoodBadge& badge);
    // Whether the ladder tabs carry the ladder's captions ("二板" ...: the ladder mode, or the date mode
    // after it) rather than the board types' ("换手板" ...): only then do the ladder's counts go on them.
    bool LadderTabsShowLadder() const { return ladderTabsMode_ == 0; }
    MoodBadge LadderBadge(int tab) const;
    // Lays the count badges out over the ladder tabs: each badge's box and number in its tab's right
    // part, beside the caption.
    void PlaceBadges();
    // The legend as it is shown: caption and swatch per button.
    std::vector<std::pair<std::string, std::uint32_t>> LegendEntries() const;

    // Handler of the end-day button's parts: 2 one trading day back, 3 one forward (up to the latest
    // trading date, which goes in front of tradingDaysText when the list lacks it); the calendar part (1)
    // asks the main window for the shared calendar (EndDayCalendarRequested). The chart's days newer than
    // the newest line of tradingDaysText (read at start-up, or not at all) go in front of it first.
    void StepMoodChartDay(int part);
    // Handler of a tab change of 选择夹EX1: redraws the chart in that mode for today. A change of the
    // ladder tabs' captions takes their badges away first: no count stands under the other mode's caption.
    void SwitchMoodChartTab(int tab);

  signals:
    void NewestDayShown(const QString& day);
    void LadderReloadRequested();
    void LadderListClearRequested();
    void EndDayCalendarRequested();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void ResetLegend();
    void RebuildLegend(const std::vector<MoodSeries>& series, std::uint32_t buttonColor);

    KitTabs* moodTabs_ = nullptr;
    CurveChart* moodChart_ = nullptr;
    CurveChart* sentimentChart_ = nullptr;
    KitToolBar* legend_ = nullptr;
    QWidget* legendHolder_ = nullptr;
    KitTabs* ladderTabs_ = nullptr;
    KitMultiButton* startDay_ = nullptr;
    KitMultiButton* endDay_ = nullptr;
    QPointer<KitCalendar> calendar_;
    QWidget* ladderArea_ = nullptr;
    QVBoxLayout* ladderLayout_ = nullptr;
    std::vector<MoodBadge> badges_;
    std::string seriesLabels_;  // the x labels of the days the chart's lines were drawn for
    int ladderTabsMode_ = 0;    // the mode whose captions the ladder tabs carry (0 or 1)
};

// Loads the market-mood chart: requests the feed for `date` ("yyyyMMdd") and `dayCount` days on the
// calling thread, then sets moodFeedText, moodDayList, moodDayLeaderNames and, from the newest day,
// selectedMoodDay and currentTradingDate, all before it returns; the SentimentPage (when one exists)
// shows the result. Mode 0: ladder series, 1: board-type series and the tab badges, other: no series.
// An answer that does not parse, or whose data.infoList is no list of day rows, empties the day lists,
// the legend, the x labels, the series, the value axis's figures and the badges and keeps the captions,
// selectedMoodDay and currentTradingDate; the chart says in one line that the load failed.
// A load whose answer arrives after a newer load has begun drops it. A day picked on the chart while the
// answer was awaited (CountMoodDayPick) stays selected: the load then sets neither selectedMoodDay nor
// 标签EX1. Returns whether the caller goes on to the ladder: false when a newer load began or a day was
// picked meanwhile (that trigger has the ladder).
bool LoadMarketMoodChart(int mode, const std::string& date, const std::string& dayCount);
// A day picked on the mood chart (PickSentimentDay): a chart load awaiting its answer leaves it selected.
void CountMoodDayPick();
