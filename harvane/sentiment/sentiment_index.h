#pragma once
// The upchina sentiment-index feed (SentimentIndexFeed) and the two charts drawn from it: the sentiment
// page's lower chart 曲线图_短线情绪 (the sentiment history) and the themes page's competition chart
// 曲线图_短线情绪_竞争 (harvane/mining/competition_chart.h).
//
// The feed is two GETs on the upchina host: "/indexdata" (the daily series under data.stMSFPData) and
// "/indexdata30" (data.mapMarketMood30.dMoodValue and the days data.date30). Every array runs oldest
// first; a chart of N points takes the last N entries of each array, counted from that array's own end.
// Values are whole numbers (the fraction is dropped). A day before an array's first entry, or whose entry
// holds no number (null, missing, empty), is no point of that series and no value in the tip. The host
// has no default: while it is unset nothing is asked and the charts stay empty.
//
// A load builds the chart's labels and series as plain data on its worker and hands them to the window
// thread; a newer load of a chart supersedes an older one, so a chart always ends with one load's labels
// and values.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/kit/kit.h"

class CurveChart;

// ---- the feed -----------------------------------------------------------------------------------------

inline constexpr std::string_view kSentimentDailyPath = "/indexdata";
inline constexpr std::string_view kSentimentMonthPath = "/indexdata30";

// Whether the upchina host is set (the [服务地址] setting UpChinaHost).
bool SentimentIndexHostSet();
// "https://<upchina host>" + path; "" while the host is unset.
std::string SentimentIndexUrl(std::string_view path);

struct SentimentIndexAnswers {
    bool asked = false;  // false: the host is unset and nothing was asked
    std::string daily;   // "/indexdata", "" when the request failed
    std::string month;   // "/indexdata30"
};
// Asks the daily document, then the 30-day one; nothing while the host is unset.
SentimentIndexAnswers FetchSentimentIndex();

// ---- a chart of the feed ------------------------------------------------------------------------------

enum class SentimentDocument { kDaily, kMonth };

// A series of a chart: its name, where its array lies, its colour and its caption in the tip.
struct SentimentSeriesSource {
    const char* name;
    SentimentDocument document;
    const char* path;
    std::uint32_t colour;
    const char* tipCaption;
};

// The series arrays of the feed.
inline constexpr const char* kDaRouPath = "data.stMSFPData.DaRouObj.data";
inline constexpr const char* kDaMianPath = "data.stMSFPData.DaMianObj.data";
inline constexpr const char* kRatioPath = "data.stMSFPData.RatioOj.data";
inline constexpr const char* kLadderCountPath = "data.stMSFPData.LBSObj.data";
inline constexpr const char* kLeaderHeightPath = "data.stMSFPData.SCGDObj.data";
inline constexpr const char* kMoodValuePath = "data.mapMarketMood30.dMoodValue";
inline constexpr const char* kDate30Path = "data.date30";

struct SentimentChartSeries {
    std::string name;
    std::uint32_t colour = 0;
    bool drawn = false;                         // its box was ticked: it has points
    std::vector<std::optional<double>> values;  // one per day when drawn; none: no point that day
};

struct SentimentChartModel {
    bool cleared = false;   // the host is unset: no labels, no points
    std::string labelText;  // "MM-dd&&" per point, oldest first
    int axisMaximum = 0;
    int seriesCount = 0;  // series declared; those beyond `series` have no attributes and no points
    std::vector<SentimentChartSeries> series;
    bool failed = false;  // a document did not come: its series have no points and the chart says so
    bool empty = false;   // the documents came without a value for any drawn series: the chart says so
};

// The chart of `days` points from the answers: labels from data.date30, series `sources` (drawn where
// `ticked`), the value axis ending at `axisMaximum`. A series whose document did not come (a failed
// request, not JSON, or its array, or data.date30 of the 30-day document, no list) has no points.
SentimentChartModel BuildSentimentChart(const SentimentIndexAnswers& answers, int days, int axisMaximum,
                                        int seriesCount, const std::vector<SentimentSeriesSource>& sources,
                                        const std::vector<bool>& ticked);
// Draws the model on the chart (window thread): the x labels, the axis, the series with their colours
// and attributes, the points of the drawn ones. A cleared model empties the chart; a failed or empty
// one says so in one line over it. The value axis shows its figures only while a point is drawn.
void ApplySentimentChart(CurveChart& chart, const SentimentChartModel& model);

// The tip of a point: label + five blanks + weekday + "\r\n\r\n" + the lines, each caption + value and,
// unless it says otherwise, "\r\n\r\n".
struct SentimentTipLine {
    std::string caption;
    int value = 0;
    bool breakAfter = true;
};
std::string SentimentTipText(const std::string& label, const std::string& weekday,
                             const std::vector<SentimentTipLine>& lines);
// The label of point `point` of a chart's label text ("" when there is none).
std::string SentimentPointLabel(const std::string& labelText, int point);
// The chart's whole-number value of a series at a point (none where the series has no point).
std::optional<int> SentimentPointValue(const CurveChart& chart, int series, int point);
// Whether a chart's value axis shows its figures: a chart without data shows none, so that no range of
// an earlier load, nor one of no data, stands beside its note.
void ShowValueFigures(CurveChart& chart, bool shown);
// Shows a chart tip at the pointer for 3000 ms, text 0xfff5f5f5 on 0xff2196f3, its CRLF breaks shown as
// line breaks (the tips of the sentiment, competition, mood and leader charts).
void ShowCurveTip(CurveChart& chart, const std::string& text);
// Shows the tip of point `point` at the pointer for 3000 ms, in the charts' tip colours: the point's
// label, its weekday and `lines`. No tip for a point without a label.
void ShowSentimentPointTip(CurveChart& chart, int point, const std::vector<SentimentTipLine>& lines);

// The loads of one chart: each asks the feed on the calling thread and builds its model there; the model
// is drawn on the window thread unless a newer load of the same chart has begun meanwhile.
class SentimentChartLoads {
  public:
    using Build = std::function<SentimentChartModel(const SentimentIndexAnswers&)>;
    using Chart = std::function<CurveChart*()>;
    // Runs a load on the calling thread.
    void Run(const Build& build, const Chart& chart);
    // Runs a load on a worker of its own (counted as pending from now on).
    void Start(Build build, Chart chart);
    // Loads started and not yet drawn or superseded (tests wait for 0).
    int Pending() const { return *pending_; }

  private:
    void RunCounted(const Build& build, const Chart& chart);
    LoadGeneration loads_;
    std::shared_ptr<std::atomic<int>> pending_ = std::make_shared<std::atomic<int>>(0);
};

// ---- the sentiment page's chart -----------------------------------------------------------------------

// Series 0-3 of 曲线图_短线情绪: 大肉情绪, 大面情绪, 短线情绪, 指数情绪; their boxes and keys in [市场情绪].
const std::vector<SentimentSeriesSource>& SentimentHistorySeries();
inline constexpr int kSentimentHistoryAxisMaximum = 100;
// The four boxes' states as the loads read them from their workers (kept by the page as they change).
std::array<std::atomic<bool>, 4>& SentimentHistoryTicks();

// The worker entry: loads the chart for `days` points (LoadSentimentHistory). Any thread.
void LoadSentimentHistoryThread(int days);
void LoadSentimentHistory(int days);
// Starts LoadSentimentHistoryThread on a worker of its own.
void StartSentimentHistoryLoad(int days);
// Click of a box (选择框_短线情绪 is SaveShortSentimentOption): writes its state to [市场情绪] and reloads
// the chart with 默认天数 ("22" when empty). Window thread.
void SaveSentimentSeriesOption(int series, bool ticked);
void SaveShortSentimentOption(bool ticked);
// Hover of the chart (window thread): `entered` with the point under the pointer shows the tip while
// 选择夹EX1 shows its first tab; leaving every point closes it.
void ShowSentimentChartTip(int point, bool entered);
// Loads started and not yet shown or superseded (tests wait for 0).
int PendingSentimentLoads();
