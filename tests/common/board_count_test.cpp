#include "common/board_count.h"

#include <gtest/gtest.h>

TEST(BoardCount, ChineseNumerals) {
    const std::pair<const char*, int> cases[] = {
        {"十", 10},   {"七", 7},       {"十二", 12}, {"二十", 20}, {"二十三", 23}, {"九十九", 99},
        {"十五", 15}, {"三十五", 35},  {"", 0},      {"3", 0},     {"12", 12},     {"123", 0},
        {"零", 0},    {"十一二三", 0}, {"龙一", 0},  {"abcd", 0},
    };
    for (auto [text, value] : cases) EXPECT_EQ(ParseBoardCountText(text), value) << text;
}

TEST(BoardCount, NaturalOrder) {
    std::vector<std::string> texts = {"10*a", "2*b", "99*c", "1*d"};
    SortTextsNatural(texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"1*d", "2*b", "10*a", "99*c"}));
    SortTextsNatural(texts, true);
    EXPECT_EQ(texts, (std::vector<std::string>{"99*c", "10*a", "2*b", "1*d"}));

    EXPECT_LT(CompareTextsNatural("a2", "a10"), 0);
    EXPECT_EQ(CompareTextsNatural("ABC", "abc"), 0);
    EXPECT_EQ(CompareTextsNatural("007", "7"), 0);
    EXPECT_LT(CompareTextsNatural("a", "ab"), 0);
    EXPECT_GT(CompareTextsNatural("99999999999999999999999", "1000"), 0);  // no overflow
    EXPECT_LT(CompareTextsNatural("龙2", "龙10"), 0);
}

TEST(BoardCount, EqualTextsKeepTheirScanOrder) {
    std::vector<std::string> texts = {"b", "A", "a"};
    SortTextsNatural(texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"A", "a", "b"}));
    std::vector<std::string> none;
    SortTextsNatural(none);
    EXPECT_TRUE(none.empty());
    std::vector<std::string> one = {"x"};
    SortTextsNatural(one);
    EXPECT_EQ(one, std::vector<std::string>{"x"});
}
