#include "harvane/mining/leader_charts.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <atomic>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/datetime.h"
#include "common/json_reader.h"
#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/popups.h"
#include "common/kit/widgets.h"
#include "common/list_rows.h"
#include "common/text.h"
#include "common/threads.h"
#include "harvane/boards/cache_days.h"
#include "harvane/boards/limit_up_cache.h"
#include "harvane/mining/leader_grid.h"
#include "harvane/mining/mining_page.h"
#include "harvane/mining/theme_day_view.h"
#include "harvane/mining/theme_limit_up_cache.h"
#include "harvane/sentiment/curve_tips.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"

const std::array<LeaderOption, kLeaderOptionCount> kLeaderOptions = {{
    {"选择框_Harvane_涨停数量", settings::kLimitUpCountName, 49152, 8, true},
    {"选择框_Harvane_涨停高度", settings::kLadderHeightName, 49159, 16431, true},
    {"选择框_Harvane_炸扳数量", settings::kBrokenCountName, 49159, 16431, true},
    {"选择框_Harvane_大面数量", settings::kLimitDownCountName, 49159, 16431, false},
    {"选择框_Harvane_跌停高度", settings::kLimitDownHeightName, 49159, 16431, false},
}};

const std::array<LeaderChartSetup, kLeaderOptionCount> kThemeHistorySetup = {{
    {1, 0, 0xff1e90ffu, true, {0, 0, 0, 5, 13}},
    {1, 0, 0xff48d1ccu, true, {45, 0, 1, 10, 13}},
    {1, 0, 0xffff4500u, true, {0, 0, 0, 5, 13}},
    {2, 1, 0xfef79902u, false, {}},
    {2, 0, 0xff3cb371u, false, {}},
}};

const std::array<LeaderChartSetup, kLeaderOptionCount> kXuanGuBaoCurveSetup = {{
    {1, 0, 0xff1e90ffu, true, {0, 0, 0, 5, 13}},
    {1, 0, 0xff48d1ccu, true, {45, 0, 1, 10, 13}},
    {1, 0, 0xff4b0082u, true, {0, 0, 0, 5, 13}},
    {2, 2, 0xffff00ffu, false, {}},
    {2, 0, 0xff3cb371u, false, {}},
}};

namespace {

std::array<std::atomic<bool>, kLeaderOptionCount> optionTicked{};

bool ValidRow(int row) {
    return row >= 0 && row < kLeaderOptionCount;
}

// The series that carries a chart's points: series 1 of the pullback bars, series 0 elsewhere.
int PointSeries(int chart) {
    return chart == kLimitDownCountChart ? 1 : 0;
}

int LargestCount(const std::vector<int>& counts) {
    return counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
}

std::string LoadingCaption(const std::string& day) {
    return "正在载入 " + day + " 数据请耐心等候";
}

// Runs `work` on the window thread for drawing `token` (at once when called there).
void PostDrawing(LoadGeneration::Token token, std::function<void()> work) {
    if (IsWindowThread()) {
        if (LeaderChartDrawings().IsCurrent(token)) work();
    } else {
        LeaderChartDrawings().Post(qApp, token, std::move(work));
    }
}

void ApplyDrawing(MiningPage& page, const LeaderCurvesModel& m) {
    const auto& setups = m.kaiPanLa ? kThemeHistorySetup : kXuanGuBaoCurveSetup;
    page.LimitUpCountChart()->SetTitle("涨停数量");
    if (m.showBoxes)
        for (const LeaderOption& option : kLeaderOptions)
            if (auto* box = page.findChild<QWidget*>(QString::fromUtf8(option.box))) box->show();
    for (int c = 0; c < kLeaderOptionCount; ++c) {
        const LeaderChartSetup& setup = setups[size_t(c)];
        KitChartView* view = page.LeaderChartAt(c);
        if (auto* curve = qobject_cast<CurveChart*>(view)) {
            curve->ClearSeries();
            for (int s = 0; s < setup.seriesCount; ++s) curve->AddSeries({}, 0);
            if (m.setUp[size_t(c)]) {
                const auto& a = setup.attributes;
                curve->SetCurveAttributes(setup.series, setup.argb,
                                          CurveAttributes{a[0], a[1], a[2], a[3], a[4]});
            }
            curve->SetSparsePoints(PointSeries(c), m.points[size_t(c)]);
        } else if (auto* bars = qobject_cast<BarChart*>(view)) {
            bars->ClearSets();
            for (int s = 0; s < setup.seriesCount; ++s) bars->AddSet({}, 0);
            if (m.setUp[size_t(c)]) bars->SetSetColor(setup.series, setup.argb);
            if (!m.points[size_t(c)].empty()) bars->SetSparseValues(PointSeries(c), m.points[size_t(c)]);
        }
        if (m.styled[size_t(c)]) view->SetDisplayStyle(kLeaderOptions[size_t(c)].tickedStyle);
        // A chart without any point or bar shows no value figures (a range of no data would pass for
        // one); where it draws the days and none came, it says their answers failed.
        const auto& points = m.points[size_t(c)];
        const bool anyPoint =
            std::any_of(points.begin(), points.end(), [](const std::optional<double>& v) { return v; });
        if (!anyPoint)
            view->ClearYRange();
        else if (m.axis[size_t(c)])
            view->SetYRange(0, m.axisMaximum);
        SetEmptyViewNote(view, !anyPoint && !points.empty() && m.lacksDays ? FailedLoadNote() : "");
    }
    // The XuanGuBao drawing asks nothing: only a KaiPanLa history has days to ask again.
    page.SetHistoryLacksDays(m.kaiPanLa && m.lacksDays);
    if (m.readyAfter) leaderChartReady.store(1);
}

// Shows drawing `token`, drawn over the days labelled `dayLabels`, unless a grid load has put other days
// under the charts since (it dropped the theme's curves and said so): its points stood over other days,
// and the next pick of the theme draws it again.
void PostDrawingOfDays(LoadGeneration::Token token, std::string dayLabels, LeaderCurvesModel model) {
    PostDrawing(token, [dayLabels = std::move(dayLabels), model = std::move(model)] {
        MiningPage* page = MiningPage::Current();
        if (!page) return;
        const std::string shown = page->LeaderChartAt(kLimitUpCountChart)->XLabelText();
        if (!shown.empty() && shown != dayLabels) {
            page->SetHistoryLacksDays(true);
            return;
        }
        ApplyDrawing(*page, model);
        emit page->LeaderChartsDrawn();
    });
}

void ShowLoadHint(LoadGeneration::Token token, const std::string& caption) {
    PostDrawing(token, [caption] {
        if (MiningPage* page = MiningPage::Current()) page->LoadHintLabel()->SetText(caption);
    });
}

}  // namespace

// ---- option boxes -----------------------------------------------------------------------------------------

bool IsLeaderOptionTicked(int row) {
    return ValidRow(row) && optionTicked[size_t(row)].load();
}

void SetLeaderOptionTicked(int row, bool ticked) {
    if (ValidRow(row)) optionTicked[size_t(row)].store(ticked);
}

void SaveMiningSeriesOption(int row, bool ticked) {
    MiningPage* page = MiningPage::Current();
    if (!page || !ValidRow(row)) return;
    const LeaderOption& option = kLeaderOptions[size_t(row)];
    const int tab = page->SourceTabs()->Current();
    if (tab != kKaiPanLaSource && tab != kXuanGuBaoSource) return;
    const std::string_view section =
        tab == kKaiPanLaSource ? settings::kKaiPanLaSection : settings::kXuanGuBaoSection;
    WriteSettingFlag(settings::MiningOption(section, option.key), ticked);
    if (tab == kKaiPanLaSource || option.styledOnXuanGuBao)
        page->LeaderChartAt(row)->SetDisplayStyle(ticked ? option.tickedStyle : option.untickedStyle);
}

void CopyThemeReason() {
    MiningPage* page = MiningPage::Current();
    auto* label = page ? page->findChild<KitLabel*>(QString::fromUtf8(kBoomReasonLabelName)) : nullptr;
    QGuiApplication::clipboard()->setText(label ? ToQ(label->Text()) : QString());
}

// ---- plain drawings -------------------------------------------------------------------------------------

LeaderCurvesModel ComputeXuanGuBaoCurves(const JsonReader& cache, std::string_view theme,
                                         const std::vector<std::string>& days,
                                         const std::function<bool(int row)>& tickedNow) {
    LeaderCurvesModel m;
    m.kaiPanLa = false;
    for (int c = 0; c < kLeaderOptionCount; ++c) m.setUp[size_t(c)] = tickedNow(c);
    auto& counts = m.points[kLimitUpCountChart];
    auto& heights = m.points[kLadderHeightChart];
    std::vector<int> dayCounts;
    for (std::size_t i = 0; i < days.size(); ++i) {
        // A day the cache does not hold (its download failed or never ran) has no count: no point.
        const JsonPath dayPath = JsonPath().Key(kLimitUpCacheMember).Key(days[i]);
        const bool held = cache.GetType(dayPath) == kJsonObject;
        const JsonPath stocks = JsonPath(dayPath).Key(theme);
        const int n = cache.GetCount(stocks);
        // The highest board count among the stocks that give one; stocks without any give no height.
        std::optional<int> height;
        if (n == 0) height = 0;
        for (int s = 0; s < n; ++s) {
            const std::string zt = cache.GetText(JsonPath(stocks).Index(size_t(s)).Key("zt"));
            if (!zt.empty()) height = std::max<int>(height.value_or(0), int(BoardCountValue(zt)));
        }
        if (held) dayCounts.push_back(n);
        m.lacksDays = m.lacksDays || !held;
        if (tickedNow(kLimitUpCountChart)) {
            counts.resize(days.size());
            if (held) counts[i] = n;
        }
        if (tickedNow(kLadderHeightChart)) {
            m.styled[kLadderHeightChart] = true;
            heights.resize(days.size());
            if (held) heights[i] = height;
        }
    }
    m.axisMaximum = LargestCount(dayCounts) + 3;
    m.axis[kLimitUpCountChart] = m.axis[kLadderHeightChart] = true;
    m.readyAfter = true;
    return m;
}

std::string ThemeInfoText(int count, int height) {
    return std::to_string(count) + "|" + std::to_string(height);
}

ThemeHistoryDay ReadThemeInfoText(std::string_view text) {
    ThemeHistoryDay day;
    const std::size_t first = text.find('|');
    const std::size_t last = text.rfind('|');
    day.count =
        int(BoardCountValue(first == std::string_view::npos ? std::string_view() : text.substr(0, first)));
    day.height =
        int(BoardCountValue(last == std::string_view::npos ? std::string_view() : text.substr(last + 1)));
    return day;
}

LeaderCurvesModel ComputeThemeHistoryCurves(
    const JsonReader& infoCache, const JsonReader& limitUpCache, std::string_view theme,
    const std::vector<std::string>& days, const std::function<bool(int row)>& ticked,
    const std::function<std::optional<ThemeHistoryDay>(int dayIndex)>& build) {
    LeaderCurvesModel m;
    m.showBoxes = true;
    for (int c = 0; c < kLeaderOptionCount; ++c) {
        m.setUp[size_t(c)] = true;
        m.styled[size_t(c)] = ticked(c);
    }
    for (int c : {kLimitUpCountChart, kLadderHeightChart, kBrokenCountChart, kLimitDownCountChart})
        m.points[size_t(c)].resize(days.size());
    std::vector<int> dayCounts;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const std::string& day = days[i];
        const JsonPath info = JsonPath().Key(theme).Key(day);
        std::optional<ThemeHistoryDay> d;
        if (infoCache.HasPath(info)) {
            d = ReadThemeInfoText(infoCache.GetText(info));
            d->broken = ThemeDayRecordCount(limitUpCache, day, kBrokenBoardMember, theme);
            d->pullbacks = ThemeDayRecordCount(limitUpCache, day, kPullbackMember, theme);
        } else if (build) {
            d = build(int(i) + 1);
        }
        m.lacksDays = m.lacksDays || !d || !d->pullbacks;
        if (!d) continue;  // a day that could not be had is no point and no bar
        m.points[kLimitUpCountChart][i] = d->count;
        m.points[kLadderHeightChart][i] = d->height;
        m.points[kBrokenCountChart][i] = d->broken;
        if (d->pullbacks) m.points[kLimitDownCountChart][i] = *d->pullbacks;
        dayCounts.push_back(d->count);
    }
    m.axisMaximum = LargestCount(dayCounts) + 3;
    m.axis[kLimitUpCountChart] = m.axis[kLadderHeightChart] = m.axis[kBrokenCountChart] = true;
    return m;
}

// ---- drawings on the page
// ----------------------------------------------------------------------------------

LoadGeneration& LeaderChartDrawings() {
    static LoadGeneration drawings;
    return drawings;
}

void EmptyLeaderCharts(MiningPage& page) {
    for (int chart = 0; chart < kLeaderChartCount; ++chart) {
        KitChartView* view = page.LeaderChartAt(chart);
        if (auto* curve = qobject_cast<CurveChart*>(view)) curve->ClearSeries();
        if (auto* bars = qobject_cast<BarChart*>(view)) bars->ClearSets();
        view->ClearYRange();
        SetEmptyViewNote(view, "");
    }
}

void DrawThemeHistoryCurves(const std::string& theme) {
    DrawThemeHistoryCurves(theme, LeaderChartDrawings().Begin());
}

void DrawThemeHistoryCurves(const std::string& theme, LoadGeneration::Token token) {
    DrawThemeHistoryCurves(theme, token, themeDayList.Get(), pickedTheme.Get().code);
}

void DrawThemeHistoryCurves(const std::string& rawTheme, LoadGeneration::Token token,
                            const std::vector<std::string>& days, const std::string& plate) {
    const std::string theme = RemoveBlanks(rawTheme);
    leaderChartReady.store(0);
    ShowLoadHint(token, {});
    const auto superseded = [token] { return !LeaderChartDrawings().IsCurrent(token); };

    JsonReader info;
    JsonReader limitUps;
    LoadJsonDataFile(DataFilePath(kThemeInfoCacheFile), info);
    LoadJsonDataFile(DataFilePath(kThemeLimitUpCacheFile), limitUps);
    // The builder asks for the plate this drawing started with and builds its own days by date: a grid
    // load meanwhile (which empties and refills themeDayList) leaves it to run; only a newer drawing
    // stops it.
    const CacheDates dates = CurrentCacheDates(days);
    std::vector<std::pair<std::string, std::string>> builtInfo;  // day, "count|height"
    std::vector<ThemeDayChange> changes;
    bool stopped = false;

    const auto build = [&](int dayIndex) -> std::optional<ThemeHistoryDay> {
        if (stopped || superseded()) {
            stopped = true;
            return std::nullopt;
        }
        const std::string& day = days[size_t(dayIndex - 1)];
        ShowLoadHint(token, LoadingCaption(day));
        themeBoardCounts.Set({});
        std::string key = theme;
        ThemeLimitUpDayResult limitUp = BuildThemeLimitUpDay(day, key, kThemeDayCountMode, limitUps, plate);
        ThemePullbackResult pullbacks = LoadThemePullbacks(day, key, limitUps, plate);
        if (pullbacks.forShownDay) {
            auto rows = std::make_shared<std::vector<ListRow>>(std::move(pullbacks.rows));
            PostDrawing(token, [rows, failed = pullbacks.failed, header = DayMonthText(day), day] {
                // Only while this day is still the one shown: a pick of another day meanwhile lists its own.
                if (pickedTheme.Get().day != day) return;
                if (MiningPage* page = MiningPage::Current())
                    ShowThemePullbackRows(page, *rows, failed, header);
            });
        }
        // Only a day whose two lists both came is stored: it is never built again, and a day stored
        // without its pullbacks would show none for good. Any other day is built again next time.
        const bool whole = !limitUp.failed && !pullbacks.failed;
        if (whole) {
            changes.push_back(std::move(limitUp.change));
            changes.push_back(std::move(pullbacks.change));
        }
        if (limitUp.failed) return std::nullopt;  // no point, no bar
        ThemeHistoryDay d;
        d.count = int(limitUp.boardCounts.size());
        for (std::int64_t b : limitUp.boardCounts) d.height = std::max<int>(d.height, int(b));
        d.broken = int(BoardCountValue(limitUp.brokenCount));
        // Every pullback stock of the day, also on the clock's day, whose records are not stored.
        d.pullbacks = pullbacks.failed ? std::nullopt : std::optional<int>(pullbacks.found);
        if (whole && !IsCacheDayInProgress(day, dates))
            builtInfo.emplace_back(day, ThemeInfoText(d.count, d.height));
        return d;
    };
    LeaderCurvesModel model = ComputeThemeHistoryCurves(
        info, limitUps, theme, days, [](int row) { return IsLeaderOptionTicked(row); }, build);

    // The run's days merged into both files under their locks.
    if (!builtInfo.empty())
        UpdateDataFile(DataFilePath(kThemeInfoCacheFile), [&](JsonReader& doc) {
            for (const auto& [day, text] : builtInfo) {
                if (doc.GetType(JsonPath().Key(theme)) != kJsonObject)
                    doc.SetExpression(JsonPath().Key(theme), "{}");
                doc.SetText(JsonPath().Key(theme).Key(day), text);
            }
        });
    StoreThemeDayChanges(changes);
    ShowLoadHint(token, {});
    if (stopped) {
        // Stopped for a newer drawing: the charts lack this theme's days.
        PostDrawing(token, [] {
            if (MiningPage* page = MiningPage::Current()) page->SetHistoryLacksDays(true);
        });
        return;
    }
    PostDrawingOfDays(token, LayOutLeaderGrid(days).dayLabels, std::move(model));
}

void DrawThemeHistoryCurvesThread(const std::string& theme) {
    DrawThemeHistoryCurves(theme);
}

void DrawXuanGuBaoThemeCurves(const std::string& theme) {
    DrawXuanGuBaoThemeCurves(theme, LeaderChartDrawings().Begin());
}

void DrawXuanGuBaoThemeCurves(const std::string& theme, LoadGeneration::Token token) {
    DrawXuanGuBaoThemeCurves(theme, token, themeDayList.Get());
}

void DrawXuanGuBaoThemeCurves(const std::string& theme, LoadGeneration::Token token,
                              const std::vector<std::string>& days) {
    leaderChartReady.store(0);
    JsonReader cache;
    LoadJsonDataFile(DataFilePath(kLimitUpCacheFile), cache);
    LeaderCurvesModel model =
        ComputeXuanGuBaoCurves(cache, theme, days, [](int row) { return IsLeaderOptionTicked(row); });
    PostDrawingOfDays(token, LayOutLeaderGrid(days).dayLabels, std::move(model));
}

void DrawXuanGuBaoThemeCurvesThread(const std::string& theme) {
    DrawXuanGuBaoThemeCurves(theme);
}

namespace {

// A drawing begins: the charts hold nothing of the theme before while it runs (its curves would stand
// under the new theme's name and tips), and nothing yet lacks a day.
LoadGeneration::Token BeginDrawingOnEmptyCharts() {
    const LoadGeneration::Token token = LeaderChartDrawings().Begin();
    PostDrawing(token, [] {
        if (MiningPage* page = MiningPage::Current()) page->ClearLeaderCurves();
    });
    return token;
}

// A drawing that got no worker: none of its days could be had, as when every day's answer fails.
void DrawFailedCurves(LoadGeneration::Token token, LeaderCurvesModel model) {
    leaderChartReady.store(0);
    LeaderChartDrawings().Post(qApp, token, [model = std::move(model)] {
        if (MiningPage* page = MiningPage::Current()) {
            ApplyDrawing(*page, model);
            emit page->LeaderChartsDrawn();
        }
    });
}

}  // namespace

void StartThemeHistoryCurves(const std::string& theme) {
    const LoadGeneration::Token token = BeginDrawingOnEmptyCharts();
    // The days the grid shows now and the picked plate, whatever a grid load or a pick does to the globals
    // before the worker reads them.
    const TextList days = themeDayList.Get();
    if (!StartThreadWithArgs(
            [token, days, plate = pickedTheme.Get().code](const std::string& copy) {
                DrawThemeHistoryCurves(copy, token, days, plate);
            },
            theme))
        DrawFailedCurves(token, ComputeThemeHistoryCurves(JsonReader(), JsonReader(), RemoveBlanks(theme),
                                                          days, IsLeaderOptionTicked, nullptr));
}

void StartXuanGuBaoThemeCurves(const std::string& theme) {
    const LoadGeneration::Token token = BeginDrawingOnEmptyCharts();
    const TextList days = themeDayList.Get();
    if (!StartThreadWithArgs(
            [token, days](const std::string& copy) { DrawXuanGuBaoThemeCurves(copy, token, days); }, theme))
        DrawFailedCurves(token, ComputeXuanGuBaoCurves(JsonReader(), theme, days, IsLeaderOptionTicked));
}

void SetLeaderCurveAxisMax(int m) {
    MiningPage* page = MiningPage::Current();
    if (!page) return;
    for (int c : {kLimitUpCountChart, kLadderHeightChart, kBrokenCountChart})
        page->LeaderChartAt(c)->SetYRange(0, m + 3);
}

void SetLeaderCurveAxisMaxThread(const std::string& m) {
    const int value = int(BoardCountValue(m));
    RunOnWindowThread([value] { SetLeaderCurveAxisMax(value); });
}

// ---- the count chart's tip --------------------------------------------------------------------------------

std::string ThemeCountTipText(const std::string& theme, const std::string& count, const std::string& height) {
    return theme + "\r\n涨停数量：" + count + "\r\n连板高度：" + height;
}

namespace {

// The curve's value at the point (a day without one, such as a failed day, has none: "").
std::string CountChartPointText(const CurveChart* chart, int point) {
    const std::optional<double> value = chart ? chart->PointAt(0, point) : std::nullopt;
    return value ? ShortNumberText(*value) : std::string();
}

}  // namespace

void ShowThemeCountCurveTip(int point, bool entered) {
    if (!entered) {
        HideTip();
        return;
    }
    MiningPage* page = MiningPage::Current();
    if (!page || leaderChartReady.load() != 1) return;
    CurveChart& chart = *page->LimitUpCountChart();
    ShowKeptCurveTip(chart, 2, point, [&] {
        const std::string theme = page->ThemeNameLabel()->Text();
        // The board height is the height chart's curve at the same point (the count chart has one curve).
        return ThemeCountTipText(theme, CountChartPointText(&chart, point),
                                 CountChartPointText(page->LadderHeightChart(), point));
    });
}
