#pragma once
// The hover tips of the market-mood chart (曲线图Ex1 of the sentiment page), and the routine that keeps
// the text of the last point of any chart tip and rebuilds it only when the hovered point (of another
// chart or view) changes; the mining page's limit-up count chart (曲线图_涨停数量) shows its tips through
// it too (harvane/mining/leader_charts.h).
//
// Kinds: 1 the mood chart in its ladder mode (tab 0 of 选择夹EX1), 3 in its board-type mode (tab 1), 2 the
// count chart while leaderChartReady is 1.
#include <functional>
#include <string>

class CurveChart;

// The tip texts (values as the charts store them, in decimal; "" for a value the day lacks, whose line is
// then left out).
// Kind 1: label + nine blanks + weekday + "\r\n\r\n连板数量：" + count + "\r\n连板高度：" + leader + "[" +
// height + "]" (the leader alone without a height).
std::string MoodLadderTipText(const std::string& label, const std::string& weekday, const std::string& count,
                              const std::string& leader, const std::string& height);
// Kind 3: label + nine blanks + weekday + "\r\n\r\n换手板：" … "\r\n跌  停：" + the four curves.
std::string MoodBoardTypeTipText(const std::string& label, const std::string& weekday,
                                 const std::string& turnover, const std::string& oneWord,
                                 const std::string& broken, const std::string& limitDown);

// Shows the tip of `kind` for point `point` of `chart` at the pointer for 3000 ms; below 0 it closes the
// tip. The text, `text()`, is rebuilt only when chart, kind or point differ from the last one or the
// chart was redrawn since (lastTipPoint, lastTipText).
void ShowKeptCurveTip(CurveChart& chart, int kind, int point, const std::function<std::string()>& text);
// The same for kind 1 or 3 of the mood chart (label: the point's x label).
void BuildCurveTooltip(CurveChart& chart, int kind, const std::string& label, int point);

// Hover of 曲线图Ex1: a point entered shows kind 1 or 3 by the tab of 选择夹EX1 (none on tab 2); leaving
// every point closes the tip.
void ShowMoodChartTip(int point, bool entered);
