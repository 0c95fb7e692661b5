#pragma once
// The 竞争成龙 chart of the themes page, 曲线图_短线情绪_竞争: the last ten trading days of six series of the
// sentiment-index feed (harvane/sentiment/sentiment_index.h) chosen by the eight boxes of
// 分组框_竞争成龙_布局, each stored in section [竞争成龙]. The chart is empty until a box is clicked.
#include <array>
#include <atomic>
#include <functional>
#include <vector>

#include "harvane/sentiment/sentiment_index.h"
#include "harvane/state/settings.h"

// The eight boxes, left to right: the six series 0-5, then 跌停数量 and 炸板率 (stored, never plotted).
struct CompetitionBox {
    const char* name;  // the box's control name
    const char* caption;
    SettingKey key;
    int left;  // pixels inside the group
};
const std::array<CompetitionBox, 8>& CompetitionBoxes();
inline constexpr int kCompetitionLimitDownBox = 6;  // 跌停数量: no click handler, its key is only read

// Series 0-5: 大肉情绪, 大面情绪, 短线情绪, 指数情绪, 连板数量, 龙头高度 (seven declared).
const std::vector<SentimentSeriesSource>& CompetitionSeries();
inline constexpr int kCompetitionAxisMaximum = 90;
inline constexpr int kCompetitionSeriesCount = 7;
inline constexpr int kCompetitionDays = 10;
// The eight boxes' states as the loads read them from their workers (kept by the page as they change).
std::array<std::atomic<bool>, 8>& CompetitionTicks();

// Where the loads draw and the tip reads: the chart of the themes page, which hands it over when it is
// made (the page made last that still exists; nullptr while there is none, and then nothing is drawn).
void SetCompetitionChartSource(std::function<CurveChart*()> chart);

// The worker entry: loads the chart for `days` points (LoadCompetitionSentiment). Any thread.
void LoadCompetitionSentimentThread(int days);
void LoadCompetitionSentiment(int days);
// Starts LoadCompetitionSentimentThread on a worker of its own.
void StartCompetitionSentimentLoad(int days);
// Click of box `box` (0-7 but 6): writes its state to [竞争成龙] and reloads the chart for ten days.
void SaveCompetitionSeriesOption(int box, bool ticked);
// Hover of the chart: `entered` with the point under the pointer shows the tip; leaving closes it.
void ShowCompetitionChartTip(int point, bool entered);
// Loads started and not yet shown or superseded (tests wait for 0).
int PendingCompetitionLoads();
