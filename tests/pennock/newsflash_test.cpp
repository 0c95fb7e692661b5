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

// Messages past the twenty asked for, messages without their id or title, and an id seen before give
// no row.
TEST(NewsflashRows, OnlyTheTwentyAskedEachOnce) {
    const auto answer = [](const std::vector<std::string>& messages) {
        std::string list;
        for (const std::string& m : messages) list += (list.empty() ? "" : ",") + m;
        return R"({"data":{"messages":[)" + list + "]}}";
    };
    const auto message = [](int id, const std::string& title) {
        return R"({"id":)" + std::to_string(id) + R"(,"title":")" + title + R"(","created_at":1695884340})";
    };
    std::vector<std::string> thirty;
    for (int i = 0; i < 30; ++i) thirty.push_back(message(i, "快讯" + std::to_string(i)));
    struct Case {
        const char* what;
        std::vector<std::string> messages;
        std::vector<std::string> titles;
    };
    std::vector<std::string> first20;
    for (int i = 0; i < 20; ++i) first20.push_back("快讯" + std::to_string(i));
    for (const Case& c : std::vector<Case>{
             {"thirty messages", thirty, first20},
             {"a repeated id", {message(1, "甲"), message(2, "乙"), message(1, "甲")}, {"甲", "乙"}},
             {"no id or title",
              {R"({"title":"无编号"})", message(3, ""), R"({"id":4,"title":null})", message(5, "丙")},
              {"丙"}},
         }) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> titles;
        for (const ListRow& row : NewsflashRows(answer(c.messages)))
            titles.push_back(row.Text(kNewsflashTitle));
        EXPECT_EQ(titles, c.titles);
    }
}

}  // namespace
