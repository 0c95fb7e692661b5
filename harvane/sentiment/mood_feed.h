#pragma once
// The huanshoulv market-mood feed: its request, its answer read into days, and the chart drawn from it.
//
// Everything here is plain code without windows; the SentimentPage only applies a MoodChartModel.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/mood_feed_request.h"

class JsonReader;

// ---- request ---------------------------------------------------------------------------------------
// MarketMoodFeedPath, MarketMoodFeedUrl, FetchMarketMoodFeed and MarketMoodFeedDays are common to
// the programs: common/mood_feed_request.h.

// ---- answer ----------------------------------------------------------------------------------------

// One row of data.infoList. Counts read as integers (leading digits); a cell that is missing, null or
// not numeric holds no count: that day is no point of its series, no badge and no value in the tip.
using MoodCount = std::optional<int>;
struct MoodDay {
    std::string day;         // [0] as "yyyy-MM-dd"
    MoodCount threeBoards;   // [4]  三板数量
    MoodCount ladderCount;   // [6]  连板数量
    MoodCount limitDowns;    // [7]  跌停板
    MoodCount ladderHeight;  // [9]  连板高度
    std::string heightText;  // [12] the text shown beside the board height in the chart's tip
    MoodCount broken;        // [15] 炸板
    MoodCount oneWord;       // [16] 一字板
    MoodCount turnover;      // [17] 换手板
};

// The days of an answer, OLDEST FIRST (the feed lists the newest first). nullopt when the answer does
// not parse or is of another shape (as ReadMarketMoodAnswer); an empty list when its data.infoList is
// an empty list. A row whose [0] is not a date
// is left out (it cannot be placed on the day axis), and so is a row of a day listed before it.
std::optional<std::vector<MoodDay>> ParseMarketMoodFeed(std::string_view answer);
// The same from a parsed answer.
std::vector<MoodDay> ReadMarketMoodDays(const JsonReader& answer);
// The days of a parsed answer, or nullopt when it is an answer of another shape: data.infoList is no
// list, or it lists entries of which none is a day row. Such an answer failed; it is no day without rows.
std::optional<std::vector<MoodDay>> ReadMarketMoodAnswer(const JsonReader& answer);

// ---- chart -----------------------------------------------------------------------------------------

struct MoodSeries {
    std::string name;               // legend caption
    std::uint32_t color = 0;        // ARGB
    std::vector<MoodCount> values;  // one per day, oldest first; none: no point that day
};

// A count badge on one of the four tabs of 选择夹_连板标识.
struct MoodBadge {
    std::string text;  // "" for none
    std::uint32_t textColor = 0xff0000ffu;
    std::uint32_t boxColor = 0;  // 0: no box colour
};

inline constexpr std::uint32_t kMoodBadgeTextColor = 0xff0000ffu;
inline constexpr std::uint32_t kMoodBadgeBoxColor = 0xffff69b4u;

// What one load of the mood chart shows. Mode 0: the ladder series set; 1: the board-type set and
// the tab badges; any other mode: no series (the chart keeps what it had), only days and captions.
struct MoodChartModel {
    int mode = 0;
    bool drawsSeries = false;        // modes 0 and 1
    std::vector<MoodSeries> series;  // 3 in mode 0, 4 in mode 1
    int axisMaximum = 0;             // M + 3, M the maximum of 连板数量 (mode 0) or 换手板 (mode 1)
    bool anyPoint = false;           // a series has a point
    std::uint32_t legendButtonColor = 0;   // 0xb2ffffff in mode 0, 0xffffffff in mode 1
    bool setsBadges = false;               // mode 1
    std::array<MoodBadge, 4> badges;       // newest day's 换手板, 一字板, 炸板, 跌停板
    std::vector<std::string> days;         // "yyyy-MM-dd", oldest first
    std::vector<std::string> heightTexts;  // parallel to days
    std::string xLabels;                   // "MM-dd&&" per day, oldest first
    std::string firstDay;                  // oldest day ("" when none)
    std::string newestDay;                 // newest day ("" when none)
};

MoodChartModel BuildMoodChart(int mode, const std::vector<MoodDay>& days);

// The legend names and colours of a mode's series (empty for modes other than 0 and 1).
std::vector<MoodSeries> MoodSeriesSet(int mode);

// The captions of the four ladder tabs for a tab of 选择夹EX1 ({} for tabs other than 0 and 1).
std::vector<std::string> LadderTabTitles(int moodTab);

// The last day of the month of a "yyyy-MM-dd" day, as "yyyy-MM-dd" ("" when not a day).
std::string LastDayOfMonthText(std::string_view day);
