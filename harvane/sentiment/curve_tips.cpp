#include "harvane/sentiment/curve_tips.h"

#include "common/datetime.h"
#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/popups.h"
#include "common/kit/widgets.h"
#include "common/list_rows.h"
#include "harvane/sentiment/sentiment_index.h"
#include "harvane/sentiment/sentiment_page.h"
#include "harvane/state/globals.h"

namespace {

// The head of a mood tip and its lines (caption + value), each line after a line break; a line whose
// value is missing ("") is left out.
std::string MoodTipText(const std::string& label, const std::string& weekday,
                        const std::vector<std::pair<const char*, std::string>>& lines) {
    std::string text = label + "         " + weekday + "\r\n";
    for (const auto& [caption, value] : lines)
        if (!value.empty()) text += "\r\n" + std::string(caption) + value;
    return text;
}

}  // namespace

std::string MoodLadderTipText(const std::string& label, const std::string& weekday, const std::string& count,
                              const std::string& leader, const std::string& height) {
    return MoodTipText(
        label, weekday,
        {{"连板数量：", count}, {"连板高度：", height.empty() ? leader : leader + "[" + height + "]"}});
}

std::string MoodBoardTypeTipText(const std::string& label, const std::string& weekday,
                                 const std::string& turnover, const std::string& oneWord,
                                 const std::string& broken, const std::string& limitDown) {
    return MoodTipText(
        label, weekday,
        {{"换手板：", turnover}, {"一字板：", oneWord}, {"炸  扳：", broken}, {"跌  停：", limitDown}});
}

namespace {

// The chart, kind and chart contents the cached text belongs to (with lastTipPoint, the point).
const CurveChart* lastTipChart = nullptr;
int lastTipKind = 0;
std::uint64_t lastTipRevision = 0;

// The value of a series at a point as the chart stores it; "" where the series has no point.
std::string PointText(const CurveChart* chart, int series, int point) {
    const std::optional<double> value = chart ? chart->PointAt(series, point) : std::nullopt;
    return value ? ShortNumberText(*value) : std::string();
}

std::string BuildText(CurveChart& chart, int kind, const std::string& label, int point) {
    const std::string weekday = MonthDayWeekdayName(label);
    if (kind == 1) {
        const TextList leaders = moodDayLeaderNames.Get();
        const std::string leader = point < int(leaders.size()) ? leaders[std::size_t(point)] : std::string();
        return MoodLadderTipText(label, weekday, PointText(&chart, 1, point), leader,
                                 PointText(&chart, 0, point));
    }
    return MoodBoardTypeTipText(label, weekday, PointText(&chart, 0, point), PointText(&chart, 1, point),
                                PointText(&chart, 2, point), PointText(&chart, 3, point));
}

}  // namespace

void ShowKeptCurveTip(CurveChart& chart, int kind, int point, const std::function<std::string()>& text) {
    if (point < 0) {
        HideTip();
        return;
    }
    // Resting on a point keeps its text; a chart redrawn since (other days, other values) builds it anew.
    if (point != lastTipPoint.load() || lastTipText.Get().empty() || lastTipChart != &chart ||
        lastTipKind != kind || lastTipRevision != chart.DataRevision()) {
        lastTipPoint.store(point);
        lastTipChart = &chart;
        lastTipKind = kind;
        lastTipRevision = chart.DataRevision();
        lastTipText.Set(text());
    }
    ShowCurveTip(chart, lastTipText.Get());
}

void BuildCurveTooltip(CurveChart& chart, int kind, const std::string& label, int point) {
    ShowKeptCurveTip(chart, kind, point, [&] { return BuildText(chart, kind, label, point); });
}

void ShowMoodChartTip(int point, bool entered) {
    if (!entered) {
        HideTip();
        return;
    }
    SentimentPage* page = SentimentPage::Current();
    if (!page || point < 0) return;
    const int tab = page->MoodTabs()->Current();
    if (tab != 0 && tab != 1) return;
    CurveChart& chart = *page->MoodChart();
    BuildCurveTooltip(chart, tab == 0 ? 1 : 3, SentimentPointLabel(chart.XLabelText(), point), point);
}
