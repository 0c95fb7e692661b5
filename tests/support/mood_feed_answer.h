#pragma once
// A market-mood answer of the given days (newest first), each with the same small figures: enough for
// the mood chart to take its days, its newest day and the trading date.
#include <string>
#include <vector>

inline std::string MoodFeedAnswer(const std::vector<std::string>& daysNewestFirst) {
    std::string s = "{\"data\":{\"infoList\":[";
    for (size_t i = 0; i < daysNewestFirst.size(); ++i)
        s += (i ? "," : "") + std::string("[\"") + daysNewestFirst[i] +
             "\",0,0,0,1,0,2,0,0,3,0,0,\"h\",0,0,4,5,6]";
    return s + "]}}";
}
