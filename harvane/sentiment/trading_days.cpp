#include "harvane/sentiment/trading_days.h"

#include <algorithm>
#include <unordered_set>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/datetime.h"
#include "common/text.h"
#include "harvane/sentiment/mood_feed.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"

namespace {

// 1-based position of the line equal to `day`; 0 when none (or `day` is empty).
int LinePosition(const std::vector<std::string>& lines, std::string_view day) {
    if (day.empty()) return 0;
    auto it = std::find(lines.begin(), lines.end(), day);
    return it == lines.end() ? 0 : static_cast<int>(it - lines.begin()) + 1;
}

std::string LineAt(const std::vector<std::string>& lines, int position) {
    if (position < 1 || position > static_cast<int>(lines.size())) return {};
    return lines[static_cast<size_t>(position - 1)];
}

}  // namespace

std::string BuildTradingDaysText(const std::vector<std::string>& daysNewestFirst) {
    std::string text;
    std::unordered_set<std::string_view> seen;
    for (const std::string& day : daysNewestFirst) {
        if (day.empty() || !seen.insert(day).second) continue;  // a day listed again is one line
        if (!text.empty()) text.append("\r\n");
        text.append(day);
    }
    return text;
}

std::string TradingDayFilePath() {
    return DataFilePath("交易日.txt");
}

void LoadTradingDays() {
    const std::string today = FormatDateTime(Now(), 3, 1);
    const std::vector<std::string> days = MarketMoodFeedDays(FetchMarketMoodFeed(today, "500"));
    const std::string text = BuildTradingDaysText(days);
    if (text.empty()) return;
    // A day learned while the list was asked, newer than the list's newest, stays in front of it.
    tradingDaysText.Update([&](std::string& known) {
        const std::string listedNewest = text.substr(0, text.find('\r'));
        std::string newer;
        for (const std::string& day : SplitLines(known)) {
            if (day <= listedNewest) break;
            newer += day + "\r\n";
        }
        known = newer + text;
    });
    WriteDataFile(TradingDayFilePath(), text);
}

void LoadTradingDaysThread(int) {
    LoadTradingDays();
}

TradingDayStep StepTradingDay(std::string_view tradingDays, std::string_view day, bool forward,
                              std::string_view tradingDate) {
    TradingDayStep step;
    step.tradingDays = std::string(tradingDays);
    if (forward && day == tradingDate) return step;
    std::vector<std::string> lines = SplitLines(tradingDays);
    int at = LinePosition(lines, day);
    if (forward && at == 0 && !tradingDate.empty() && LinePosition(lines, tradingDate) == 0) {
        step.tradingDays =
            std::string(tradingDate) + (tradingDays.empty() ? "" : "\r\n") + std::string(tradingDays);
        step.prependedTradingDate = true;
        lines.insert(lines.begin(), std::string(tradingDate));
        at = LinePosition(lines, day);
    }
    if (at == 0) return step;
    step.day = LineAt(lines, forward ? at - 1 : at + 1);
    step.go = !step.day.empty();
    return step;
}

int MoodRangeDayCount(std::string_view tradingDays, std::string_view start, std::string_view end) {
    const std::vector<std::string> lines = SplitLines(tradingDays);
    const int s = LinePosition(lines, start);
    const int e = LinePosition(lines, end);
    if (s == 0 || e == 0) return 0;
    return std::max(0, s - e + 1);
}

MoodDayStep StepMoodRange(std::string_view tradingDays, std::string_view start, std::string_view end,
                          RangeEdge edge, bool forward, std::string_view tradingDate) {
    const TradingDayStep moved =
        StepTradingDay(tradingDays, edge == RangeEdge::Start ? start : end, forward, tradingDate);
    MoodDayStep step;
    step.tradingDays = moved.tradingDays;
    step.prependedTradingDate = moved.prependedTradingDate;
    if (!moved.go) return step;
    const int count = edge == RangeEdge::Start ? MoodRangeDayCount(moved.tradingDays, moved.day, end)
                                               : MoodRangeDayCount(moved.tradingDays, start, moved.day);
    if (count < 1) return step;
    step.go = true;
    step.newDay = moved.day;
    step.dayCount = count;
    return step;
}

MoodDayStep StepMoodDayBack(std::string_view tradingDays, std::string_view start, std::string_view end) {
    return StepMoodRange(tradingDays, start, end, RangeEdge::End, false, {});
}

MoodDayStep StepMoodDayForward(std::string_view tradingDays, std::string_view start, std::string_view end,
                               std::string_view tradingDate) {
    return StepMoodRange(tradingDays, start, end, RangeEdge::End, true, tradingDate);
}

std::string CompactDay(std::string_view day) {
    if (day.size() == 10 && day[4] == '-' && day[7] == '-')
        return std::string(day.substr(0, 4)) + std::string(day.substr(5, 2)) + std::string(day.substr(8, 2));
    return std::string(day);
}
