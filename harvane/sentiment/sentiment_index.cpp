#include "harvane/sentiment/sentiment_index.h"

#include <QAbstractAxis>
#include <QChart>
#include <QCoreApplication>
#include <QCursor>

#include "common/datetime.h"
#include "common/hosts.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/popups.h"
#include "common/kit/widgets.h"
#include "common/list_rows.h"
#include "common/sorting.h"
#include "common/text.h"
#include "common/threads.h"
#include "harvane/sentiment/sentiment_page.h"
#include "harvane/state/settings.h"

// ---- the feed -----------------------------------------------------------------------------------------

bool SentimentIndexHostSet() {
    return !ServiceSetting(ServiceKey::UpChinaHost).empty();
}

std::string SentimentIndexUrl(std::string_view path) {
    if (!SentimentIndexHostSet()) return {};
    return ServiceUrl(ServiceKey::UpChinaHost, path, "https");
}

SentimentIndexAnswers FetchSentimentIndex() {
    SentimentIndexAnswers answers;
    if (!SentimentIndexHostSet()) return answers;
    answers.asked = true;
    answers.daily = HttpRequest(SentimentIndexUrl(kSentimentDailyPath));
    answers.month = HttpRequest(SentimentIndexUrl(kSentimentMonthPath));
    return answers;
}

// ---- a chart of the feed ------------------------------------------------------------------------------

namespace {

// Entry k of the last `days` of an array: point i (0-based) reads entry count - days + i.
std::string TailEntry(const JsonReader& doc, const char* path, int days, int point) {
    const int k = doc.GetCount(path) - days + point;
    if (k < 0) return {};
    return doc.GetText(std::string(path) + "[" + std::to_string(k) + "]");
}

// The whole number of that entry (the fraction dropped); none before the array's first entry or where
// the entry holds no number.
std::optional<double> TailValue(const JsonReader& doc, const char* path, int days, int point) {
    const std::string text = TailEntry(doc, path, days, point);
    if (!HoldsNumber(text)) return std::nullopt;
    return static_cast<int>(ReadLeadingNumber(text));
}

}  // namespace

SentimentChartModel BuildSentimentChart(const SentimentIndexAnswers& answers, int days, int axisMaximum,
                                        int seriesCount, const std::vector<SentimentSeriesSource>& sources,
                                        const std::vector<bool>& ticked) {
    SentimentChartModel model;
    if (!answers.asked) {
        model.cleared = true;
        return model;
    }
    JsonReader daily, month;
    const bool dailyCame = daily.ParseJsonText(answers.daily);
    // The 30-day document names the days: without its list of them it is an answer of another shape.
    const bool monthCame = ReadListAnswer(month, answers.month, kDate30Path);
    model.failed = !dailyCame || !monthCame;
    model.axisMaximum = axisMaximum;
    model.seriesCount = seriesCount;
    for (int i = 0; i < days; ++i) {
        double when = 0;
        const std::string entry = TailEntry(month, kDate30Path, days, i);
        model.labelText += (ReadDateText(entry, when) ? FormatDateTime(when, 1, 2) : std::string()) + "&&";
    }
    bool anyDrawn = false, anyValue = false;
    for (std::size_t s = 0; s < sources.size(); ++s) {
        const SentimentSeriesSource& source = sources[s];
        SentimentChartSeries series{source.name, source.colour, s < ticked.size() && ticked[s], {}};
        const JsonReader& doc = source.document == SentimentDocument::kDaily ? daily : month;
        const bool came = (source.document == SentimentDocument::kDaily ? dailyCame : monthCame) &&
                          doc.GetType(source.path) == kJsonArray;
        if (series.drawn && !came) model.failed = true;  // an array of another shape is no answer either
        if (series.drawn && came) {
            for (int i = 0; i < days; ++i) {
                series.values.push_back(TailValue(doc, source.path, days, i));
                anyValue = anyValue || series.values.back();
            }
        }
        anyDrawn = anyDrawn || series.drawn;
        model.series.push_back(std::move(series));
    }
    model.empty = !model.failed && anyDrawn && !anyValue;
    return model;
}

void ApplySentimentChart(CurveChart& chart, const SentimentChartModel& model) {
    chart.ClearSeries();
    chart.SetXLabelText(model.labelText);
    SetEmptyViewNote(&chart, model.failed  ? FailedLoadNote()
                             : model.empty ? std::string(kNoDataNote)
                                           : std::string());
    // A chart without a point shows no value range beside its note.
    bool anyPoint = false;
    for (const SentimentChartSeries& series : model.series)
        for (const auto& value : series.values) anyPoint = anyPoint || value;
    ShowValueFigures(chart, anyPoint);
    if (model.cleared) return;
    chart.SetYRange(0, model.axisMaximum);
    // The same further attributes as the market-mood chart: marks of 5 pixels, value labels of 10.
    const CurveAttributes attributes{0, 0, 0, 5, 10};
    for (int s = 0; s < model.seriesCount; ++s) {
        if (s >= int(model.series.size())) {
            chart.AddSeries({}, 0);  // declared, without attributes or points
            continue;
        }
        const SentimentChartSeries& series = model.series[std::size_t(s)];
        const int index = chart.AddSeries(series.name, series.colour);
        chart.SetCurveAttributes(index, series.colour, attributes);
        if (series.drawn && !series.values.empty()) chart.SetSparsePoints(index, series.values);
    }
}

std::string SentimentTipText(const std::string& label, const std::string& weekday,
                             const std::vector<SentimentTipLine>& lines) {
    std::string text = label + "     " + weekday + "\r\n\r\n";
    for (const SentimentTipLine& line : lines)
        text += line.caption + std::to_string(line.value) + (line.breakAfter ? "\r\n\r\n" : "");
    return text;
}

std::string SentimentPointLabel(const std::string& labelText, int point) {
    const std::vector<std::string> labels = SplitText(labelText, "&&");
    return point >= 0 && point < int(labels.size()) ? labels[std::size_t(point)] : std::string();
}

std::optional<int> SentimentPointValue(const CurveChart& chart, int series, int point) {
    const std::optional<double> value = chart.PointAt(series, point);
    if (!value) return std::nullopt;
    return static_cast<int>(*value);
}

void ShowValueFigures(CurveChart& chart, bool shown) {
    for (QAbstractAxis* axis : chart.chart()->axes(Qt::Vertical)) axis->setLabelsVisible(shown);
}

void ShowSentimentPointTip(CurveChart& chart, int point, const std::vector<SentimentTipLine>& lines) {
    const std::string label = SentimentPointLabel(chart.XLabelText(), point);
    if (label.empty()) return;
    ShowCurveTip(chart, SentimentTipText(label, MonthDayWeekdayName(label), lines));
}

void ShowCurveTip(CurveChart& chart, const std::string& text) {
    ShowTip(ReplaceTextChain(text, "\r\n", "\n"), 3000, QCursor::pos(), &chart, 0xfff5f5f5u, 0xff2196f3u);
}

void SentimentChartLoads::Run(const Build& build, const Chart& chart) {
    ++*pending_;
    RunCounted(build, chart);
}

void SentimentChartLoads::Start(Build build, Chart chart) {
    ++*pending_;
    if (!StartThread(
            [this, build = std::move(build), chart = std::move(chart)](int) { RunCounted(build, chart); }))
        --*pending_;
}

void SentimentChartLoads::RunCounted(const Build& build, const Chart& chart) {
    const LoadGeneration::Token load = loads_.Begin();
    SentimentChartModel model = build(FetchSentimentIndex());
    loads_.Post(QCoreApplication::instance(), load, [model = std::move(model), chart] {
        if (CurveChart* c = chart()) ApplySentimentChart(*c, model);
    });
    RunOnWindowThread([pending = pending_] { --*pending; });
}

// ---- the sentiment page's chart -----------------------------------------------------------------------

namespace {

SentimentChartLoads& HistoryLoads() {
    static SentimentChartLoads loads;
    return loads;
}

}  // namespace

const std::vector<SentimentSeriesSource>& SentimentHistorySeries() {
    static const std::vector<SentimentSeriesSource> kSeries = {
        {"大肉情绪", SentimentDocument::kDaily, kDaRouPath, 0xffff4500u, "大肉情绪：   "},
        {"大面情绪", SentimentDocument::kDaily, kDaMianPath, 0xff00ff7fu, "大面情绪：   "},
        {"短线情绪", SentimentDocument::kMonth, kMoodValuePath, 0xff00bfffu, "短线情绪：   "},
        {"指数情绪", SentimentDocument::kDaily, kRatioPath, 0xffffff00u, "指数情绪 ：  "},
    };
    return kSeries;
}

std::array<std::atomic<bool>, 4>& SentimentHistoryTicks() {
    static std::array<std::atomic<bool>, 4> ticks{};
    return ticks;
}

namespace {

SentimentChartModel BuildSentimentHistory(const SentimentIndexAnswers& answers, int days) {
    std::vector<bool> ticked;
    for (const auto& tick : SentimentHistoryTicks()) ticked.push_back(tick.load());
    return BuildSentimentChart(answers, days, kSentimentHistoryAxisMaximum, 4, SentimentHistorySeries(),
                               ticked);
}

CurveChart* SentimentHistoryChart() {
    SentimentPage* page = SentimentPage::Current();
    return page ? page->SentimentChart() : nullptr;
}

}  // namespace

void LoadSentimentHistory(int days) {
    HistoryLoads().Run([days](const SentimentIndexAnswers& a) { return BuildSentimentHistory(a, days); },
                       SentimentHistoryChart);
}

void StartSentimentHistoryLoad(int days) {
    HistoryLoads().Start([days](const SentimentIndexAnswers& a) { return BuildSentimentHistory(a, days); },
                         SentimentHistoryChart);
}

void LoadSentimentHistoryThread(int days) {
    LoadSentimentHistory(days);
}

void SaveSentimentSeriesOption(int series, bool ticked) {
    static const SettingKey kKeys[4] = {settings::kMoodBigGain, settings::kMoodBigLoss,
                                        settings::kMoodShortTerm, settings::kMoodIndex};
    if (series < 0 || series > 3) return;
    SentimentHistoryTicks()[std::size_t(series)] = ticked;
    WriteSettingFlag(kKeys[series], ticked);
    StartSentimentHistoryLoad(MoodDayCount());
}

void SaveShortSentimentOption(bool ticked) {
    SaveSentimentSeriesOption(2, ticked);
}

void ShowSentimentChartTip(int point, bool entered) {
    if (!entered) {
        HideTip();
        return;
    }
    SentimentPage* page = SentimentPage::Current();
    if (!page || point < 0 || page->MoodTabs()->Current() != 0) return;
    CurveChart& chart = *page->SentimentChart();
    std::vector<SentimentTipLine> lines;
    const auto& series = SentimentHistorySeries();
    // 指数情绪 ends the tip without a line break; a series without a value that day has no line.
    for (int s = 0; s < 4; ++s)
        if (SentimentHistoryTicks()[std::size_t(s)])
            if (const std::optional<int> value = SentimentPointValue(chart, s, point))
                lines.push_back({series[std::size_t(s)].tipCaption, *value, s != 3});
    ShowSentimentPointTip(chart, point, lines);
}

int PendingSentimentLoads() {
    return HistoryLoads().Pending();
}
