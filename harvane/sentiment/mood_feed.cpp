#include "harvane/sentiment/mood_feed.h"

#include <algorithm>
#include <unordered_set>

#include "common/datetime.h"
#include "common/json_reader.h"

namespace {

// The cell text as an integer: optional blanks and sign, then the leading digits; none without a digit
// there (a missing or null cell, a text).
MoodCount LeadingInt(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    const size_t digits = i;
    long long v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        if (v < 1000000000LL) v = v * 10 + (s[i] - '0');
        ++i;
    }
    if (i == digits) return std::nullopt;
    if (v > 2147483647LL) v = 2147483647LL;
    return static_cast<int>(negative ? -v : v);
}

std::string RowPath(int row, int column) {
    return "data.infoList[" + std::to_string(row) + "][" + std::to_string(column) + "]";
}

}  // namespace

std::optional<std::vector<MoodDay>> ParseMarketMoodFeed(std::string_view answer) {
    JsonReader reader;
    if (!reader.ParseJsonText(answer)) return std::nullopt;
    return ReadMarketMoodAnswer(reader);
}

std::vector<MoodDay> ReadMarketMoodDays(const JsonReader& reader) {
    const int count = reader.GetCount("data.infoList");
    // A day listed again is the same day: its first row (the newest first) holds.
    std::vector<bool> repeated(static_cast<size_t>(std::max(count, 0)), false);
    std::unordered_set<std::string> seen;
    for (int row = 0; row < count; ++row)
        repeated[size_t(row)] = !seen.insert(MarketMoodFeedDayAt(reader, row)).second;
    std::vector<MoodDay> days;
    days.reserve(seen.size());
    for (int row = count - 1; row >= 0; --row) {
        if (repeated[size_t(row)]) continue;
        MoodDay d;
        d.day = MarketMoodFeedDayAt(reader, row);
        if (d.day.empty()) continue;
        d.threeBoards = LeadingInt(reader.GetText(RowPath(row, 4)));
        d.ladderCount = LeadingInt(reader.GetText(RowPath(row, 6)));
        d.limitDowns = LeadingInt(reader.GetText(RowPath(row, 7)));
        d.ladderHeight = LeadingInt(reader.GetText(RowPath(row, 9)));
        d.heightText = reader.GetText(RowPath(row, 12));
        d.broken = LeadingInt(reader.GetText(RowPath(row, 15)));
        d.oneWord = LeadingInt(reader.GetText(RowPath(row, 16)));
        d.turnover = LeadingInt(reader.GetText(RowPath(row, 17)));
        days.push_back(std::move(d));
    }
    return days;
}

std::optional<std::vector<MoodDay>> ReadMarketMoodAnswer(const JsonReader& reader) {
    if (reader.GetType("data.infoList") != kJsonArray) return std::nullopt;
    std::vector<MoodDay> days = ReadMarketMoodDays(reader);
    if (days.empty() && reader.GetCount("data.infoList") > 0) {
        bool anyRow = false;
        for (int row = 0, n = reader.GetCount("data.infoList"); row < n && !anyRow; ++row)
            anyRow =
                reader.GetType(JsonPath().Key("data").Key("infoList").Index(std::size_t(row))) == kJsonArray;
        if (!anyRow) return std::nullopt;
    }
    return days;
}

std::vector<MoodSeries> MoodSeriesSet(int mode) {
    if (mode == 0)
        return {{"连板高度", 0xff48d1ccu, {}}, {"连板数量", 0xf0f98a02u, {}}, {"三板数量", 0xffff1493u, {}}};
    if (mode == 1)
        return {{"换手板", 0xffff0000u, {}},
                {"一字板", 0xffffff00u, {}},
                {"炸板", 0xff9370dbu, {}},
                {"跌停板", 0xff008000u, {}}};
    return {};
}

std::vector<std::string> LadderTabTitles(int moodTab) {
    if (moodTab == 0) return {"二板", "三板", "四板", "更高"};
    if (moodTab == 1) return {"换手板", "一字板", "炸板", "跌停板"};
    return {};
}

MoodChartModel BuildMoodChart(int mode, const std::vector<MoodDay>& days) {
    MoodChartModel m;
    m.mode = mode;
    for (const MoodDay& d : days) {
        m.days.push_back(d.day);
        m.heightTexts.push_back(d.heightText);
        m.xLabels.append(d.day.size() == 10 ? d.day.substr(5) : d.day).append("&&");
    }
    if (!days.empty()) {
        m.firstDay = days.front().day;
        m.newestDay = days.back().day;
    }
    if (mode != 0 && mode != 1) return m;

    m.drawsSeries = true;
    m.series = MoodSeriesSet(mode);
    int maximum = 0;
    for (const MoodDay& d : days) {
        if (mode == 0) {
            m.series[0].values.push_back(d.ladderHeight);
            m.series[1].values.push_back(d.ladderCount);
            m.series[2].values.push_back(d.threeBoards);
            if (d.ladderCount && *d.ladderCount > maximum) maximum = *d.ladderCount;
        } else {
            m.series[0].values.push_back(d.turnover);
            m.series[1].values.push_back(d.oneWord);
            m.series[2].values.push_back(d.broken);
            m.series[3].values.push_back(d.limitDowns);
            if (d.turnover && *d.turnover > maximum) maximum = *d.turnover;
        }
    }
    for (const MoodSeries& s : m.series)
        for (const MoodCount& v : s.values) m.anyPoint = m.anyPoint || v;
    m.axisMaximum = maximum + 3;
    m.legendButtonColor = mode == 0 ? 0xb2ffffffu : 0xffffffffu;
    if (mode == 1) {
        m.setsBadges = true;
        if (!days.empty()) {
            for (size_t k = 0; k < 4; ++k) {
                const MoodCount v = m.series[k].values.back();
                if (v && *v > 0) {
                    m.badges[k].text = std::to_string(*v);
                    m.badges[k].boxColor = kMoodBadgeBoxColor;
                }
            }
        }
    }
    return m;
}

std::string LastDayOfMonthText(std::string_view day) {
    double value = 0;
    if (day.empty() || !ReadDateText(day, value)) return {};
    return FormatDateTime(LastDayOfMonth(value), 1, 1);
}
