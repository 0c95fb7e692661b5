#pragma once
// The curve tabs of the mining page (选择夹_Harvane_曲线图导航): "题材历史" redraws the loaded theme's
// history for the current source; "题材强度" draws, in 曲线图_涨停数量, the theme's KaiPanLa strength on
// each grid day, from the theme ranking cache "数据/题材列表.json" or, for a day that does not hold the
// theme, from KaiPanLa's whole plate ranking (st=1000) of that day.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class JsonReader;

// The whole plate ranking of a day (1000 rows): live (today's live trading day) or with Date=.
inline constexpr std::string_view kStrengthHistoryQuery =
    "Order=1&a=RealRankingInfo&st=1000&apiv=w28&Type=1&c=ZhiShuRanking&PhoneOSNew=1&Index=0&ZSType=7&Date=";
std::string ThemeStrengthUrl(bool live, std::string_view day);

// The strength (tcqd) of `theme` among all of the day's entries in the ranking cache; nullopt when the
// day does not hold it.
std::optional<std::string> CachedThemeStrength(const JsonReader& rankingCache, std::string_view day,
                                               std::string_view theme);

// The strength of `theme` in a ranking answer, read up to the rows its request asks for (1000): its
// plate code and strength (its first row); nullopt when those rows do not hold the theme (or the answer
// is not JSON).
struct RankedTheme {
    std::string code;
    std::string strength;
};
std::optional<RankedTheme> FindRankedTheme(std::string_view answer, std::string_view theme);

// The points and axis of the strength curve: the integer part of each day's strength; a day without
// one (its ranking failed, does not hold the theme or gives it no strength) has no point. The axis runs
// from the smallest point to the largest + 10 (0 to 10 without points).
struct StrengthCurve {
    std::vector<std::optional<double>> points;
    double axisMinimum = 0;
    double axisMaximum = 10;
};
StrengthCurve StrengthCurveOf(const std::vector<std::optional<std::string>>& strengths);

// The strength of the loaded theme (the caption of 标签_题材名) over themeDayList, on this thread (window
// thread): the four other charts take style 15 and the five option boxes are hidden; the count chart's
// tip stays off (leaderChartReady 0), for its curve holds no counts now. Days that the cache lacks are
// asked and merged into the cache file under its lock: the day still being traded as a snapshot ("假"); a
// day over that the cache holds as its live snapshot is asked with its date, and its ranking, when whole,
// replaces the snapshot as final ("真").
void LoadThemeStrengthCurves();
// The tab change of 选择夹_Harvane_曲线图导航: 0 restarts the history curves of the current source
// (XuanGuBao on tab 0, KaiPanLa on tab 1, none on the others), 1 draws the strength.
void SwitchThemeCurveTab(int tab);
