#include "pennock/market_panel.h"

#include <QFont>
#include <QPointer>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <set>

#include "common/clock.h"
#include "common/datetime.h"
#include "common/hosts.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/widgets.h"
#include "common/list_rows.h"
#include "common/market_info.h"
#include "common/mood_feed_request.h"
#include "common/text.h"
#include "pennock/globals.h"

namespace {

// The controls of each bar: 0 today, 1 one day before, ... 4 four days before.
struct BarControls {
    const char* slider;
    const char* dateLabel;
    const char* minuteLabel;
    const char* totalLabel;
};
constexpr BarControls kBars[kVolumeBars] = {
    {"滑块条_当天成交量", "标签EX1", "标签_时间5", "标签EX6"},
    {"滑块条_昨日成交量", "标签EX2", "标签_时间6", "标签EX7"},
    {"滑块条_第三天", "标签EX3", "标签_时间3", "标签EX8"},
    {"滑块条_第四天", "标签EX4", "标签_时间2", "标签EX9"},
    {"滑块条_第五天", "标签EX5", "标签_时间1", "标签EX10"},
};

std::string KaiPanLa(ServiceKey host, std::string_view pathAndQuery) {
    return ServiceUrl(host, pathAndQuery);
}

// The turnover entries read of one answer: one a minute, and a day has 1440 minutes.
constexpr int kTurnoverEntriesRead = 1440;

std::string YiText(double tenThousands) {
    return std::to_string(TurnoverYi(tenThousands));
}

KitLabel* Label(QWidget* page, const char* name, const std::string& text, int x, int y, int width) {
    auto* label = Named(new KitLabel(text, page), name);
    label->setGeometry(x, y, width, 22);
    label->SetTextColor(kCellWhite);
    return label;
}

}  // namespace

// ---- requests -------------------------------------------------------------------------------------------

std::string MarketCapacityUrl() {
    return KaiPanLa(ServiceKey::KaiPanLaLiveHost,
                    "/w1/api/index.php?a=MarketCapacity&apiv=w32&Type=0&c=HomeDingPan&PhoneOSNew=1&Token=0&");
}

std::string PastMarketCapacityUrl(std::string_view day) {
    return KaiPanLa(ServiceKey::KaiPanLaHistoryHost,
                    "/w1/api/index.php?a=MarketCapacity&c=HisHomeDingPan&Date=" + std::string(day) + "&");
}

std::string BrokenBoardRateUrl() {
    return KaiPanLa(ServiceKey::KaiPanLaLiveHost, "/w1/api/index.php?a=ZhangTingExpression&c=HomeDingPan&");
}

std::string NorthboundFundsUrl() {
    return KaiPanLa(ServiceKey::KaiPanLaLiveHost, "/w1/api/index.php?a=NorthboundFundsB&c=HomeDingPan&");
}

void FetchMarketCapacity() {
    marketCapacityText.Set(HttpRequest(MarketCapacityUrl()));
}

void FetchMarketStatistics() {
    JsonReader reader;
    reader.ParseJsonText(MarketInfoQuery());
    const auto pair = [&](const char* today, const char* yesterday) {
        return reader.GetText(JsonPath().Key("DaBanList").Key(today)) + "|" +
               reader.GetText(JsonPath().Key("DaBanList").Key(yesterday));
    };
    limitUpCountsText.Set(pair("tZhangTing", "lZhangTing"));
    sealRateText.Set(pair("tFengBan", "lFengBan"));
    limitDownCountsText.Set(pair("tDieTing", "lDieTing"));
    advanceDeclineText.Set(pair("SZJS", "XDJS"));

    brokenRateText.Set(BrokenRateText(HttpRequest(BrokenBoardRateUrl(), 1, "")));
    northboundText.Set(NorthboundText(HttpRequest(NorthboundFundsUrl(), 1, "")));
}

std::string BrokenRateText(std::string_view answer) {
    JsonReader reader;
    if (!reader.ParseJsonText(answer)) return {};
    const std::optional<double> rate = reader.FindNumber("info[7]");
    return rate ? RoundedText(*rate, 0) + "%" : std::string();
}

std::string NorthboundText(std::string_view answer) {
    JsonReader reader;
    if (!reader.ParseJsonText(answer)) return {};
    const int count = reader.GetCount("info.trend");
    if (count < 1) return {};
    const std::optional<double> funds =
        reader.FindNumber(JsonPath().Key("info").Key("trend").Index(size_t(count - 1)).Index(3));
    return funds ? RoundedText(*funds / 100000000.0, 1) + "亿" : std::string();
}

std::vector<std::string> MoodHistoryDays(std::string_view moodAnswer) {
    std::vector<std::string> days;
    std::set<std::string> seen;
    for (std::string& day : MarketMoodFeedDays(moodAnswer)) {
        if (days.size() == size_t(kVolumeBars)) break;
        if (seen.insert(day).second) days.push_back(std::move(day));
    }
    std::reverse(days.begin(), days.end());
    return days;
}

void FetchMarketMoodHistory() {
    const std::string mood = FetchMarketMoodFeed(FormatDateTime(Today(), 3, 1), std::to_string(kVolumeBars));
    moodFeedFailed = !AnswerHoldsArray(mood, "data.infoList");
    const std::vector<std::string> moodDays = MoodHistoryDays(mood);
    // Every day goes in before the first answer: a panel drawn meanwhile finds the day of every answer,
    // and today's bar its own day.
    MoodVolumeDays.Update([&](TextList& days) { days.insert(days.end(), moodDays.begin(), moodDays.end()); });
    DrawArrivedVolumeDays();
    for (size_t j = 1; j < size_t(kVolumeBars) && j <= moodDays.size(); ++j) {
        const std::string turnover = HttpRequest(PastMarketCapacityUrl(moodDays[j - 1]));
        MoodVolumeHistory.Update([&](TextList& days) { days.push_back(turnover); });
        DrawArrivedVolumeDays();
    }
}

// ---- the panel as plain data ------------------------------------------------------------------------------

std::vector<TurnoverEntry> ParseTurnover(std::string_view answer, bool* holdsList) {
    std::vector<TurnoverEntry> entries;
    JsonReader reader;
    const bool holds = ReadListAnswer(reader, answer, "info.trends");
    if (holdsList) *holdsList = holds;
    if (!holds) return entries;
    const int count = std::min(reader.GetCount("info.trends"), kTurnoverEntriesRead);
    entries.reserve(size_t(std::max(count, 0)));
    std::set<std::string> times;
    for (int i = 0; i < count; ++i) {
        const JsonPath entry = JsonPath().Key("info").Key("trends").Index(size_t(i));
        std::string time = reader.GetText(JsonPath(entry).Index(0));
        // An entry without its time or its turnover is no minute, and a time given before is no new one.
        const std::optional<double> turnover = reader.FindNumber(JsonPath(entry).Index(1));
        if (time.empty() || !turnover || !times.insert(time).second) continue;
        entries.push_back({std::move(time), *turnover, reader.FindNumber(JsonPath(entry).Index(2))});
    }
    return entries;
}

long long TurnoverYi(double tenThousands) {
    return std::isfinite(tenThousands) ? std::llround(tenThousands / 10000.0) : 0;
}

TurnoverLine MakeTurnoverLine(double a, std::optional<double> previous) {
    // Without the previous day's turnover there is no change to tell.
    if (!previous) return {"今日量能：" + YiText(a) + "亿", kCellMagenta};
    const double change = a - *previous;
    // Today's turnover 0: no percentage to work out.
    const std::string percent = (a != 0 ? RoundedText(change / a * 100, 2) : std::string("0")) + "%";
    const std::string changeYi = YiText(change);
    const bool shrinking = ContainsText(changeYi, "-");
    return {"今日量能：" + YiText(a) + "亿(" + percent + (shrinking ? " 缩量" : " 增量") + changeYi + "亿）",
            shrinking ? kCellGreen : kCellMagenta};
}

VolumePanel BuildVolumePanel(std::string_view todayAnswer, const std::vector<std::string>& history,
                             std::optional<int> minute) {
    VolumePanel panel;
    bool todayCame = false;
    const std::vector<TurnoverEntry> today = ParseTurnover(todayAnswer, &todayCame);
    const int latest = int(today.size()) - 1;
    // Without a minute of today there is no minute to stand on, whichever is asked.
    const int at = minute && latest >= 0 ? std::clamp(*minute, 0, latest) : latest;
    panel.axisLast = std::max(0, latest);
    panel.axisPosition = std::max(0, at);
    bool anyFigure = false;
    VolumeBar& todayBar = panel.bars[0];
    if (at >= 0) {
        panel.time = today[size_t(at)].time;
        const double a = today[size_t(at)].today;
        panel.line = MakeTurnoverLine(a, today[size_t(at)].previous);
        todayBar.position = TurnoverYi(a);
        todayBar.second = TurnoverYi(today.back().today);
        todayBar.minuteText = YiText(a);
        todayBar.totalText = YiText(today.back().today) + "亿";
        anyFigure = true;
    } else {
        // No minute of today came: the line says why, and no bar or label shows a turnover.
        panel.line = {"今日量能：" + (todayCame ? std::string(kNoDataNote) : FailedLoadNote()),
                      kCellLightGrey};
    }
    panel.maximum = todayBar.second;
    const size_t days = std::min<size_t>(history.size(), kVolumeBars - 1);
    for (size_t k = 0; k < days; ++k) {
        bool dayCame = false;
        const std::vector<TurnoverEntry> day = ParseTurnover(history[k], &dayCame);
        VolumeBar& bar = panel.bars[kVolumeBars - 1 - k];  // the oldest on the bar of four days before
        // A day whose answer failed or held no minute shows no turnover, and its total says why.
        if (day.empty()) {
            bar.totalText = dayCame ? std::string(kNoDataNote) : FailedLoadNote();
            continue;
        }
        const double total = day.back().today;
        bar.second = TurnoverYi(total);
        bar.totalText = YiText(total) + "亿";
        // A day without the chosen minute shows nothing at that minute (its bar stays at 0).
        if (at >= 0 && at < int(day.size())) {
            const double atMinute = day[size_t(at)].today;
            bar.position = TurnoverYi(atMinute);
            bar.minuteText = YiText(atMinute);
        }
        panel.maximum = std::max(panel.maximum, bar.second);
        anyFigure = true;
    }
    if (anyFigure) panel.maxText = "MAX " + std::to_string(panel.maximum) + "亿";
    return panel;
}

std::vector<SummaryElement> BuildMarketSummary(std::string_view limitUpCounts,
                                               std::string_view limitDownCounts, std::string_view sealRates,
                                               std::string_view advanceDecline, std::string_view brokenRate,
                                               std::string_view northbound) {
    const auto left = [](std::string_view t) { return TextLeftOfSeparator(t, "|"); };
    const auto right = [](std::string_view t) { return TextRightOfSeparator(t, "|"); };
    const auto rate = [](const std::string& t) {
        return RoundedPercentText(t, 0);
    };  // "" when the answer lacks it
    std::vector<SummaryElement> e = {
        {0, 0, "涨停板", kCellWhite},
        {0, 1, left(limitUpCounts) + " ", kCellRed},
        {0, 2, "/   " + right(limitUpCounts), kCellLightGrey},
        {1, 0, "跌停板", kCellWhite},
        {1, 1, left(limitDownCounts) + " ", kCellGreen},
        {1, 2, "/   " + right(limitDownCounts), kCellLightGrey},
        {2, 0, "封板率", kCellWhite},
        {2, 1, rate(left(sealRates)) + " ", kCellRed},
        {2, 2, "/   " + rate(right(sealRates)), kCellLightGrey},
        {3, 0, "涨跌家数", kCellWhite},
        {3, 1, left(advanceDecline) + " ", kCellRed},
        {3, 2, "/   " + right(advanceDecline), kCellGreen},
    };
    for (int item = 0; item < 3; ++item) {
        e.push_back({item, 3, "今日", kCellLightGrey});
        e.push_back({item, 4, "昨日", kCellLightGrey});
    }
    e.push_back({3, 3, "上涨", kCellLightGrey});
    e.push_back({3, 4, "下跌", kCellLightGrey});
    e.push_back({4, 5, "炸 板 率：" + std::string(brokenRate), kCellLightGrey});
    e.push_back({4, 6, "北向资金：" + std::string(northbound),
                 ContainsText(northbound, "-") ? kCellGreen : kCellRed});
    return e;
}

// ---- the view
// -----------------------------------------------------------------------------------------------

void BuildMarketPanelPage(QWidget* page) {
    for (int bar = 0; bar < kVolumeBars; ++bar) {
        const int y = 10 + bar * 36;
        Label(page, kBars[bar].dateLabel, {}, 10, y, 90);
        auto* slider = Named(new KitSlider(Qt::Horizontal, page), kBars[bar].slider);
        slider->setGeometry(110, y, 480, 22);
        slider->SetReadOnly(true);
        slider->SetRange(0, 0);
        Label(page, kBars[bar].minuteLabel, {}, 600, y, 60);
        Label(page, kBars[bar].totalLabel, {}, 670, y, 90);
    }
    Label(page, "标签EX11", "时间轴", 10, 196, 90);
    auto* axis = Named(new KitSlider(Qt::Horizontal, page), "滑块条_时间轴");
    axis->setGeometry(110, 196, 480, 22);
    axis->SetRange(0, 240);
    Label(page, "标签_时间", {}, 600, 196, 90);
    Label(page, "标签_时间4", {}, 110, 226, 480);
    Label(page, "标签EX12", {}, 600, 226, 160);
    Named(new KitToolBar(page), "工具条EX4")->setGeometry(5, 258, 610, 84);
}

void LayoutSummaryToolbar(QWidget& window) {
    if (KitToolBar* bar = summaryToolbarObject) {
        bar->SetPressOnClick(false);
        for (int item = 0; item < 5; ++item) {
            bar->AddButton({}, 118);
            bar->Button(item)->setFixedHeight(76);
        }
        QFont font(QString::fromUtf8(kTemplateFont));
        font.setPixelSize(12);
        const QPoint places[] = {{20, 7}, {10, 30}, {35, 30}, {5, 50}, {45, 50}, {10, 7}, {10, 35}};
        for (int element = 0; element < 7; ++element)
            bar->DefineItemElement(element, QRect(places[element], QSize(70, 20)), font);
    }
    if (auto* axis = FindControl<KitSlider>(&window, "滑块条_时间轴"))
        QObject::connect(axis, &QSlider::valueChanged, &window,
                         [&window](int position) { RedrawVolumeAtTime(window, position); });
}

namespace {

// The strip window whose panel the earlier days' answers draw as they come (window thread only).
QPointer<QWidget> volumePanelWindow;

// The date labels of the five bars: an earlier day's only while its answer is among the first `answers`
// of MoodVolumeHistory, today's once the feed named it; the others emptied.
void WriteMoodDayLabels(QWidget& window, size_t answers) {
    const std::vector<std::string> days = MoodVolumeDays.Get();
    // Bar b of an earlier day labelled by day kVolumeBars - 1 - b, today's bar by the fifth day.
    for (int b = 0; b < kVolumeBars; ++b) {
        const size_t day = size_t(kVolumeBars - 1 - b);
        const bool dated = day < days.size() && (b == 0 || day < answers);
        if (auto* label = FindControl<KitLabel>(&window, kBars[b].dateLabel))
            label->SetText(dated ? days[day] : std::string());
    }
}

// Writes the parts of the panel that every minute changes.
void ApplyMinute(QWidget& window, const VolumePanel& panel, size_t days) {
    if (auto* time = FindControl<KitLabel>(&window, "标签_时间")) time->SetText(panel.time);
    if (auto* line = FindControl<KitLabel>(&window, "标签_时间4")) {
        line->SetText(panel.line.text);
        line->SetTextColor(panel.line.colour);
    }
    for (int b = 0; b < kVolumeBars; ++b) {
        const bool filled = b == 0 || size_t(kVolumeBars - b) <= days;
        if (auto* slider = FindControl<KitSlider>(&window, kBars[b].slider))
            slider->SetPosition(int(panel.bars[b].position));
        if (auto* label = FindControl<KitLabel>(&window, kBars[b].minuteLabel))
            label->SetText(filled ? panel.bars[b].minuteText : std::string());
    }
    if (auto* total = FindControl<KitLabel>(&window, kBars[0].totalLabel))
        total->SetText(panel.bars[0].totalText);
}

// The bars with their day labels and notes, the scale and the figures at `minute` (nullopt: today's latest
// minute, the time axis moved there). Each day's label, bar and note are written together.
void DrawVolumePanel(QWidget& window, std::optional<int> minute) {
    const std::vector<std::string> history = MoodVolumeHistory.Get();
    const VolumePanel panel = BuildVolumePanel(marketCapacityText.Get(), history, minute);
    const size_t days = std::min<size_t>(history.size(), kVolumeBars - 1);
    // Each bar drawn stands over its day: the labels name the days of the answers drawn, no other.
    WriteMoodDayLabels(window, history.size());
    // Without the feed that names the earlier days their bars say that it failed.
    const bool noDays = history.empty() && moodFeedFailed.load();
    for (int b = 0; b < kVolumeBars; ++b) {
        if (auto* slider = FindControl<KitSlider>(&window, kBars[b].slider)) {
            slider->SetRange(0, int(panel.maximum));
            slider->SetSecondPosition(int(panel.bars[b].second));
        }
        const bool filled = b == 0 || size_t(kVolumeBars - b) <= days;
        const std::string note = b > 0 && noDays ? FailedLoadNote() : std::string();
        if (auto* total = FindControl<KitLabel>(&window, kBars[b].totalLabel))
            total->SetText(filled ? panel.bars[b].totalText : note);
    }
    auto* axis = FindControl<KitSlider>(&window, "滑块条_时间轴");
    if (axis && !minute) {
        const QSignalBlocker quiet(axis);  // the panel is drawn here, not by the axis handler
        axis->SetRange(0, panel.axisLast);
        axis->SetPosition(panel.axisPosition);
    }
    ApplyMinute(window, panel, days);
    if (auto* max = FindControl<KitLabel>(&window, "标签EX12")) max->SetText(panel.maxText);
}

}  // namespace

void ShowMarketVolumePanel(QWidget& window) {
    volumePanelWindow = &window;
    DrawVolumePanel(window, std::nullopt);
    ShowMarketSummary(window);
}

void DrawArrivedVolumeDays() {
    RunOnWindowThread([] {
        QWidget* window = volumePanelWindow;
        auto* bar = window ? FindControl<KitSlider>(window, kBars[0].slider) : nullptr;
        // A panel not shown draws them at its next showing.
        if (!bar || !bar->isVisible()) return;
        // At the minute the time axis stands on: a minute the user picked stays.
        auto* axis = FindControl<KitSlider>(window, "滑块条_时间轴");
        DrawVolumePanel(*window, axis ? axis->Position() : 0);
    });
}

void ShowMarketSummary(QWidget&) {
    KitToolBar* bar = summaryToolbarObject;
    if (!bar) return;
    for (const SummaryElement& e :
         BuildMarketSummary(limitUpCountsText.Get(), limitDownCountsText.Get(), sealRateText.Get(),
                            advanceDeclineText.Get(), brokenRateText.Get(), northboundText.Get()))
        bar->SetItemElementText(e.item, e.element, e.text, e.colour);
}

void RedrawVolumeAtTime(QWidget& window, int position) {
    const std::vector<std::string> history = MoodVolumeHistory.Get();
    const VolumePanel panel = BuildVolumePanel(marketCapacityText.Get(), history, position);
    ApplyMinute(window, panel, std::min<size_t>(history.size(), kVolumeBars - 1));
}
