#pragma once
// The five leader charts of the mining page (曲线图_涨停数量, 曲线图_涨停高度, 曲线图_炸扳数量,
// 柱状图_大面数量, 柱状图_跌幅高度): their option boxes and display styles, and the theme history drawn into
// them, from the KaiPanLa caches (building missing days from the web) or from the XuanGuBao limit-up cache.
//
// A drawing computes its points, axes and captions on its own thread and hands them to the window
// thread; a newer drawing supersedes an older one, whose points never reach the charts.
//
// "数据/题材信息.json" (ThemeInfoCache): {theme: {day: "<limit-up count>|<highest board count>"}}; days
// are added by the KaiPanLa drawing (never the clock's own day, never a day whose build failed) and
// merged into the file under its lock at the end of a run, keeping what another writer stored.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/kit/kit.h"

class JsonReader;
class MiningPage;

inline constexpr const char* kThemeInfoCacheFile = "题材信息.json";

// ---- option boxes -----------------------------------------------------------------------------------------

// One option box per chart; its row is the chart's number (LeaderChart of mining_page.h).
struct LeaderOption {
    const char* box;         // the check box
    std::string_view key;    // its key in the sections 开盘啦 and 选股宝 of the settings file
    int tickedStyle;         // the chart's display style when ticked ...
    int untickedStyle;       // ... and when not
    bool styledOnXuanGuBao;  // whether a click on the XuanGuBao tab also sets the style
};
inline constexpr int kLeaderOptionCount = 5;
extern const std::array<LeaderOption, kLeaderOptionCount> kLeaderOptions;

// Whether option box `row` is ticked, readable from any thread (the page keeps it up to date).
bool IsLeaderOptionTicked(int row);
void SetLeaderOptionTicked(int row, bool ticked);

// The click of option box `row`, `ticked` its state after the click: on the KaiPanLa tab writes
// [开盘啦] key and sets the chart's style; on the XuanGuBao tab writes [选股宝] key and sets the style
// of the charts styled there; on the other tabs nothing. Window thread.
void SaveMiningSeriesOption(int row, bool ticked);
// The click of 标签_题材上涨理由: its caption onto the clipboard, no message.
void CopyThemeReason();

// ---- drawings ---------------------------------------------------------------------------------------------

// How a drawing sets a chart up: its number of series and the colour (and, for curves, the further
// attributes) of one of them.
struct LeaderChartSetup {
    int seriesCount = 1;
    int series = 0;
    std::uint32_t argb = 0;
    bool curve = true;
    std::array<int, 5> attributes{};
};
extern const std::array<LeaderChartSetup, kLeaderOptionCount> kThemeHistorySetup;  // KaiPanLa
extern const std::array<LeaderChartSetup, kLeaderOptionCount> kXuanGuBaoCurveSetup;

// What one drawing shows, per chart (by LeaderChart).
struct LeaderCurvesModel {
    bool kaiPanLa = true;
    bool showBoxes = false;                         // the five option boxes are shown
    std::array<bool, kLeaderOptionCount> setUp{};   // the chart gets its colour and attributes
    std::array<bool, kLeaderOptionCount> styled{};  // the chart gets its ticked style
    // The points of each chart's drawn series (curves: series 0; 柱状图_大面数量: series 1), one place per
    // day; a place without a value has no point. Empty: no points.
    std::array<std::vector<std::optional<double>>, kLeaderOptionCount> points;
    std::array<bool, kLeaderOptionCount> axis{};  // charts whose value axis becomes 0 .. axisMaximum
    int axisMaximum = 3;
    bool readyAfter = false;  // leaderChartReady becomes 1 once the drawing is shown
    // Some day's figures could not be had (its answers failed, or no cache holds it): a chart left
    // without any point says so, and the next pick of the same theme draws a KaiPanLa history again.
    bool lacksDays = false;
};

// The XuanGuBao drawing from the limit-up cache (选股宝['<D>']['<T>']): per day the number of stocks
// and the highest zt (not a number: 0). `tickedNow(row)` is asked at the start (which charts get their
// attributes) and, for 涨停数量 and 涨停高度, again for every day (only then the day's point is set).
LeaderCurvesModel ComputeXuanGuBaoCurves(const JsonReader& limitUpCache, std::string_view theme,
                                         const std::vector<std::string>& days,
                                         const std::function<bool(int row)>& tickedNow);

// A theme day of the KaiPanLa drawing.
struct ThemeHistoryDay {
    int count = 0;                     // limit-up stocks
    int height = 0;                    // highest board count
    int broken = 0;                    // broken boards
    std::optional<int> pullbacks = 0;  // sharp pullbacks; none when their list failed
};
// The KaiPanLa drawing: a day that ThemeInfoCache holds for the theme is read from it (broken and
// pullback counts from the theme limit-up cache); any other day comes from `build(dayIndex)` (1-based),
// which returns nullopt when the day's stocks could not be had: such a day has no point on any chart
// and no bar (and no part in the axis), nor has a day without its pullbacks a bar. `ticked(row)`: the
// boxes at the start.
LeaderCurvesModel ComputeThemeHistoryCurves(
    const JsonReader& infoCache, const JsonReader& limitUpCache, std::string_view theme,
    const std::vector<std::string>& days, const std::function<bool(int row)>& ticked,
    const std::function<std::optional<ThemeHistoryDay>(int dayIndex)>& build);

// "<count>|<height>" of a ThemeInfoCache entry, and back.
std::string ThemeInfoText(int count, int height);
ThemeHistoryDay ReadThemeInfoText(std::string_view text);

// The one generation of the leader-chart drawings (every source): Begin() supersedes all earlier ones.
LoadGeneration& LeaderChartDrawings();
// The five charts without the points, bars, value figures and note of an earlier drawing; their day
// labels stay. Window thread.
void EmptyLeaderCharts(MiningPage& page);
// KaiPanLa theme history (the theme trimmed of blanks): the days of themeDayList, missing days built
// from the web (the picked plate, pickedTheme.code) while 标签_Harvane_载入提示 says which, both caches
// merged at the end, leaderChartReady left 0.
void DrawThemeHistoryCurves(const std::string& theme);
void DrawThemeHistoryCurves(const std::string& theme, LoadGeneration::Token token);
// The same over `days` (oldest first) for plate `plate`, the grid's days and the picked plate when the
// drawing was started: the drawing is shown unless a grid load has put other days under the charts
// meanwhile.
void DrawThemeHistoryCurves(const std::string& theme, LoadGeneration::Token token,
                            const std::vector<std::string>& days, const std::string& plate);
void DrawThemeHistoryCurvesThread(const std::string& theme);
// XuanGuBao theme curves from "数据/选股宝涨停.json"; leaderChartReady 0 during, 1 once shown.
void DrawXuanGuBaoThemeCurves(const std::string& theme);
void DrawXuanGuBaoThemeCurves(const std::string& theme, LoadGeneration::Token token);
void DrawXuanGuBaoThemeCurves(const std::string& theme, LoadGeneration::Token token,
                              const std::vector<std::string>& days);
void DrawXuanGuBaoThemeCurvesThread(const std::string& theme);
// Start a drawing on a worker, begun at once so that any later drawing supersedes it; the charts are
// emptied of the drawing before (their day labels stay) until this one is shown. Without a worker the
// drawing is shown with none of its days, as when every day's answer failed.
void StartThemeHistoryCurves(const std::string& theme);
void StartXuanGuBaoThemeCurves(const std::string& theme);

// The value axes of the three curve charts end at m + 3 (window thread); the Thread form, from any
// thread, hands a decimal m over to the window thread.
void SetLeaderCurveAxisMax(int m);
void SetLeaderCurveAxisMaxThread(const std::string& m);

// ---- the count chart's tip --------------------------------------------------------------------------------

// theme + "\r\n涨停数量：" + count + "\r\n连板高度：" + height.
std::string ThemeCountTipText(const std::string& theme, const std::string& count, const std::string& height);
// Hover of 曲线图_涨停数量: while leaderChartReady is 1 the theme (标签_题材名称) with the count and the
// board height (曲线图_涨停高度) of the point, kept like the mood chart's tips (kind 2 of
// harvane/sentiment/curve_tips.h); leaving every point closes the tip.
void ShowThemeCountCurveTip(int point, bool entered);
