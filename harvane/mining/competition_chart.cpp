#include "harvane/mining/competition_chart.h"

#include "common/kit/charts.h"
#include "common/kit/popups.h"
#include "common/threads.h"

const std::array<CompetitionBox, 8>& CompetitionBoxes() {
    static const std::array<CompetitionBox, 8> kBoxes = {{
        {"选择框_大肉情绪_竞争", "大肉情绪", settings::kCompetitionBigGain, 8},
        {"选择框_大面情绪_竞争", "大面情绪", settings::kCompetitionBigLoss, 107},
        {"选择框_短线情绪_竞争", "短线情绪", settings::kCompetitionShortTerm, 206},
        {"选择框_指数情绪_竞争", "指数情绪", settings::kCompetitionIndex, 305},
        {"选择框_连板数量_竞争", "连板数量", settings::kCompetitionLadderCount, 404},
        {"选择框_龙头高度_竞争", "龙头高度", settings::kCompetitionLeaderHeight, 503},
        {"选择框_跌停数量_竞争", "跌停数量", settings::kCompetitionLimitDownCount, 602},
        {"选择框_炸板率_竞争", "炸板率", settings::kCompetitionBrokenRate, 704},
    }};
    return kBoxes;
}

const std::vector<SentimentSeriesSource>& CompetitionSeries() {
    static const std::vector<SentimentSeriesSource> kSeries = {
        {"大肉情绪", SentimentDocument::kDaily, kDaRouPath, 0xffff4500u, "大肉情绪：   "},
        {"大面情绪", SentimentDocument::kDaily, kDaMianPath, 0xff00ff7fu, "大面情绪：   "},
        {"短线情绪", SentimentDocument::kMonth, kMoodValuePath, 0xff00bfffu, "短线情绪：   "},
        {"指数情绪", SentimentDocument::kDaily, kRatioPath, 0xffffff00u, "指数情绪 ：  "},
        {"连板数量", SentimentDocument::kDaily, kLadderCountPath, 0xffc71585u, "连板数量：   "},
        {"龙头高度", SentimentDocument::kDaily, kLeaderHeightPath, 0xffff0000u, "连板高度：   "},
    };
    return kSeries;
}

std::array<std::atomic<bool>, 8>& CompetitionTicks() {
    static std::array<std::atomic<bool>, 8> ticks{};
    return ticks;
}

namespace {

SentimentChartLoads& CompetitionLoads() {
    static SentimentChartLoads loads;
    return loads;
}

}  // namespace

namespace {

SentimentChartModel BuildCompetition(const SentimentIndexAnswers& answers, int days) {
    std::vector<bool> ticked;
    for (std::size_t s = 0; s < CompetitionSeries().size(); ++s) ticked.push_back(CompetitionTicks()[s]);
    return BuildSentimentChart(answers, days, kCompetitionAxisMaximum, kCompetitionSeriesCount,
                               CompetitionSeries(), ticked);
}

std::function<CurveChart*()>& CompetitionChartSource() {
    static std::function<CurveChart*()> source;
    return source;
}

CurveChart* CompetitionChart() {
    return CompetitionChartSource() ? CompetitionChartSource()() : nullptr;
}

}  // namespace

void SetCompetitionChartSource(std::function<CurveChart*()> chart) {
    CompetitionChartSource() = std::move(chart);
}

void LoadCompetitionSentiment(int days) {
    CompetitionLoads().Run([days](const SentimentIndexAnswers& a) { return BuildCompetition(a, days); },
                           CompetitionChart);
}

void StartCompetitionSentimentLoad(int days) {
    CompetitionLoads().Start([days](const SentimentIndexAnswers& a) { return BuildCompetition(a, days); },
                             CompetitionChart);
}

void LoadCompetitionSentimentThread(int days) {
    LoadCompetitionSentiment(days);
}

void SaveCompetitionSeriesOption(int box, bool ticked) {
    if (box < 0 || box >= int(CompetitionBoxes().size()) || box == kCompetitionLimitDownBox) return;
    CompetitionTicks()[std::size_t(box)] = ticked;
    WriteSettingFlag(CompetitionBoxes()[std::size_t(box)].key, ticked);
    StartCompetitionSentimentLoad(kCompetitionDays);
}

void ShowCompetitionChartTip(int point, bool entered) {
    if (!entered) {
        HideTip();
        return;
    }
    CurveChart* shown = CompetitionChart();
    if (!shown || point < 0) return;
    CurveChart& chart = *shown;
    // 连板高度 (series 5) before 连板数量 (series 4); a series without a value that day has no line.
    std::vector<SentimentTipLine> lines;
    for (int s : {0, 1, 2, 3, 5, 4})
        if (CompetitionTicks()[std::size_t(s)])
            if (const std::optional<int> value = SentimentPointValue(chart, s, point))
                lines.push_back({CompetitionSeries()[std::size_t(s)].tipCaption, *value});
    ShowSentimentPointTip(chart, point, lines);
}

int PendingCompetitionLoads() {
    return CompetitionLoads().Pending();
}
