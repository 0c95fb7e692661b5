// The mood feed's days and XuanGuBao's surge themes as the loaders read them: a row repeated by an
// answer is one row, a row without its key is none, and an answer is read no further than its bound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/mood_feed_request.h"
#include "common/xuangubao_requests.h"
#include "support/fixtures.h"

namespace {

TEST(MarketMoodFeedDays, ARepeatedDayIsOneDay) {
    EXPECT_EQ(MarketMoodFeedDays(ReadFixture("sentiment/mood_repeating.json")),
              (std::vector<std::string>{"2024-05-10", "2024-05-09", "2024-05-08"}));
}

TEST(XuanGuBaoSurgePlates, RepeatedNamelessAndSurplusThemesAreNoThemes) {
    std::vector<std::string> names;
    for (const XuanGuBaoSurgePlate& p :
         ParseXuanGuBaoSurgePlates(ReadFixture("boards/surge_plates_repeating.json")))
        names.push_back(p.name + "|" + p.description);
    EXPECT_EQ(names, (std::vector<std::string>{"锂电池|碳酸锂期货大涨", "机器人|人形机器人"}));

    std::string huge = R"({"data":{"items":[)";
    for (int i = 0; i <= kXuanGuBaoSurgeMaxPlates; ++i)
        huge += (i ? "," : "") + (R"({"name":"题材)" + std::to_string(i) + "\"}");
    huge += "]}}";
    EXPECT_EQ(ParseXuanGuBaoSurgePlates(huge).size(), std::size_t(kXuanGuBaoSurgeMaxPlates));
}

}  // namespace
