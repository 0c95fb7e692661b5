#pragma once
// The 盘面信息 view (market panel): today's turnover against the four trading days before it on five
// bars of one scale, a time axis through the trading day, and the day's board statistics on the
// summary toolbar 工具条EX4.
//
// Turnover answers (today's and a past day's): info.trends, one entry per minute: [0] the time, [1]
// the day's turnover so far, [2] the previous day's at that minute, in 10,000 yuan. Shown "in 亿": the
// value ÷ 10,000 rounded half away from zero to a whole number.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

// ---- requests -------------------------------------------------------------------------------------------

// Live GET "/w1/api/index.php?a=MarketCapacity&apiv=w32&Type=0&c=HomeDingPan&PhoneOSNew=1&Token=0&".
std::string MarketCapacityUrl();
// History GET "/w1/api/index.php?a=MarketCapacity&c=HisHomeDingPan&Date=" + day ("yyyy-MM-dd") + "&".
std::string PastMarketCapacityUrl(std::string_view day);
// Live POSTs without a body: "/w1/api/index.php?a=ZhangTingExpression&c=HomeDingPan&" (the broken-board
// rate) and "/w1/api/index.php?a=NorthboundFundsB&c=HomeDingPan&" (the northbound funds).
std::string BrokenBoardRateUrl();
std::string NorthboundFundsUrl();

// Workers.
void FetchMarketCapacity();     // marketCapacityText
void FetchMarketStatistics();   // the six statistics texts
void FetchMarketMoodHistory();  // MoodVolumeDays and MoodVolumeHistory (window creation only)
// The trading days of a mood-feed answer for the five bars, OLDEST FIRST: of its newest five dated
// rows, each day once (a row without a date, or with the date of a newer row, is no day).
std::vector<std::string> MoodHistoryDays(std::string_view moodAnswer);

// The broken-board rate (info[7], "32%") and the northbound funds (the last entry of info.trend, [3] in
// yuan, "-12.3亿") of their answers; "" when the answer lacks the number (a null is no 0).
std::string BrokenRateText(std::string_view answer);
std::string NorthboundText(std::string_view answer);

// ---- the panel as plain data ------------------------------------------------------------------------------

struct TurnoverEntry {
    std::string time;
    double today = 0;                // column 1
    std::optional<double> previous;  // column 2, when the answer holds it
};
// The entries of a turnover answer in answer order: of its first 1440 (the minutes of a day) those with
// a time and a turnover, each time once. `holdsList`, when given, tells whether the answer holds its list of
// minutes (a failed request, an error page or another answer does not).
std::vector<TurnoverEntry> ParseTurnover(std::string_view answer, bool* holdsList = nullptr);
// A turnover in 10,000 yuan as a whole number of 亿.
long long TurnoverYi(double tenThousands);

struct TurnoverLine {
    std::string text;  // "今日量能：123亿(10% 增量12亿）"
    std::uint32_t colour = 0;
};
// The turnover line of today's turnover `a` against the previous day's at the same minute; without
// that, today's turnover alone ("今日量能：123亿").
TurnoverLine MakeTurnoverLine(double a, std::optional<double> previous);

// One bar: 0 today, 1 one day before, ... 4 four days before.
struct VolumeBar {
    long long position = 0;  // the turnover up to the chosen minute, 亿
    long long second = 0;    // the day's total so far, 亿
    std::string minuteText;  // its turnover-at-minute label
    std::string totalText;  // its day-total label; for a day without a minute why ("数据获取失败", "无数据")
};
inline constexpr int kVolumeBars = 5;

struct VolumePanel {
    std::string time;  // 标签_时间
    int axisLast = 0;  // the time axis runs 0 to axisLast (today's latest entry)
    int axisPosition = 0;
    TurnoverLine line;  // 标签_时间4
    std::array<VolumeBar, kVolumeBars> bars;
    long long maximum = 0;  // the common scale, 亿
    std::string maxText;    // 标签EX12: "MAX " + maximum + "亿"
};
// The panel at today's latest minute (minute: nullopt) or at a chosen minute of the axis. The earlier
// days' answers come oldest first; at most four are used, the oldest on the bar of four days before.
VolumePanel BuildVolumePanel(std::string_view todayAnswer, const std::vector<std::string>& history,
                             std::optional<int> minute = std::nullopt);

// The summary toolbar's texts: five items, elements 0 to 6.
struct SummaryElement {
    int item, element;
    std::string text;
    std::uint32_t colour;
};
std::vector<SummaryElement> BuildMarketSummary(std::string_view limitUpCounts,
                                               std::string_view limitDownCounts, std::string_view sealRates,
                                               std::string_view advanceDecline, std::string_view brokenRate,
                                               std::string_view northbound);

// ---- the view
// -----------------------------------------------------------------------------------------------

// The controls of the panel page (the window's design): bars, labels, the time axis and 工具条EX4.
void BuildMarketPanelPage(QWidget* page);
// Window creation: the item template of 工具条EX4 and the time axis bound to RedrawVolumeAtTime.
void LayoutSummaryToolbar(QWidget& window);
// View 3: the panel at today's latest minute, then the summary.
void ShowMarketVolumePanel(QWidget& window);
// From any thread: the earlier days come so far drawn on the window thread into the panel last shown, while
// it is shown, each day's label with its bar and its note, at the minute its time axis stands on.
void DrawArrivedVolumeDays();
void ShowMarketSummary(QWidget& window);
// The time axis moved to minute `position`.
void RedrawVolumeAtTime(QWidget& window, int position);
