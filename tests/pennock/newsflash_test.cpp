// The newsflash rows.
#include "pennock/newsflash.h"

#include <gtest/gtest.h>

#include "support/fixtures.h"

namespace {

TEST(NewsflashRows, SkipsFundFlowAndMorningReviewTitles) {
    const std::vector<ListRow> rows = NewsflashRows(ReadFixture("pennock/newsflash.json"));
    ASSERT_EQ(rows.size(), 17u);  // 20 messages, three titles hold 资金流向 or 上午复盘 somewhere
    EXPECT_EQ(rows[0].Text(kNewsflashTitle), "机器人板块异动拉升，埃斯顿涨超5%");
    EXPECT_EQ(rows[0].Text(kNewsflashTime), "14:59:00");
    EXPECT_EQ(rows[0].Colour(kNewsflashTitle), 0xFFFFFFFFu);
    EXPECT_EQ(rows[0].height, 70);
    EXPECT_EQ(rows[3].Text(kNewsflashTitle), "算力概念再度活跃");  // after the first skipped one
    EXPECT_EQ(rows[5].Text(kNewsflashTitle), "券商股午后异动");    // its message has no created_at
    EXPECT_EQ(rows[5].Text(kNewsflashTime), "");
    for (const ListRow& r : rows) {
        EXPECT_EQ(r.Text(kNewsflashTitle).find("资金流向"), std::string::npos);
        EXPECT_EQ(r.Text(kNewsflashTitle).find("上午复盘"), std::string::npos);
    }
    EXPECT_TRUE(NewsflashRows("").empty());
    EXPECT_TRUE(NewsflashRows(R"({"data":{"messages":null}})").empty());
}

}  // namespace
