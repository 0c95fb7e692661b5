#include "common/regex_matcher.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

TEST(RegexMatcher, FindsMatchesAndGroups) {
    RegexMatcher m;
    EXPECT_EQ(m.GetPattern(), "");
    EXPECT_EQ(m.GetMatchCount(), 0);
    ASSERT_TRUE(m.Execute("(\\d+)-", "a12-b345-c"));
    EXPECT_EQ(m.GetMatchCount(), 2);
    EXPECT_EQ(m.GetSubMatchCount(), 1);
    EXPECT_EQ(m.GetMatch(1), "12-");
    EXPECT_EQ(m.GetSubMatch(2, 1), "345");
    EXPECT_EQ(m.GetSubMatch(3, 1), "");
    EXPECT_EQ(m.GetSubMatch(1, 2), "");
    EXPECT_EQ(m.GetMatch(0), "");

    ASSERT_TRUE(m.Execute("(\\d+)-", "a12-b345-c", false, true, false));  // not global: the first only
    EXPECT_EQ(m.GetMatchCount(), 1);
    EXPECT_EQ(m.Replace("<$1>"), "a<12>b345-c");

    ASSERT_TRUE(m.Execute("x", "abc"));  // no match is still a search that ran
    EXPECT_EQ(m.GetMatchCount(), 0);
    EXPECT_EQ(m.GetSubMatchCount(), 0);
    EXPECT_EQ(m.Replace("y"), "abc");
}

TEST(RegexMatcher, BadPatternFails) {
    RegexMatcher m;
    ASSERT_TRUE(m.Execute("b", "abc"));
    EXPECT_FALSE(m.Execute("(", "abc"));
    EXPECT_EQ(m.GetMatchCount(), 0);
    EXPECT_EQ(m.GetMatch(1), "");
    EXPECT_EQ(m.Replace("x"), "");
    EXPECT_EQ(m.GetPattern(), "(");
    EXPECT_FALSE(m.Execute("[a-", "abc"));
    EXPECT_FALSE(m.Execute("\xFF", "abc"));  // not UTF-8
}

TEST(RegexMatcher, DefaultOptionsIgnoreCaseMultilineGlobal) {
    RegexMatcher m;
    ASSERT_TRUE(m.Execute("^ab$", "AB\r\nab\nx"));
    EXPECT_EQ(m.GetMatchCount(), 2);
    ASSERT_TRUE(m.Execute("^ab$", "AB\r\nab", true));
    EXPECT_EQ(m.GetMatchCount(), 1);
    ASSERT_TRUE(m.Execute("^ab$", "ab\r\nab", false, false));
    EXPECT_EQ(m.GetMatchCount(), 0);
    ASSERT_TRUE(m.Execute("ab$", "ab\n", false, false));  // "$" is the very end without multiline
    EXPECT_EQ(m.GetMatchCount(), 0);
}

TEST(RegexMatcher, CharsetOfAPage) {
    const std::string page =
        "<html><head><META http-equiv=\"Content-Type\" content=\"text/html; charset=\"UTF-8\">";
    RegexMatcher m;
    ASSERT_TRUE(m.Execute("<meta.+?charset=[^\\w]?([-\\w]+)", page));
    EXPECT_EQ(m.GetSubMatch(1, 1), "UTF-8");
    ASSERT_TRUE(m.Execute("<meta.+?charset=[^\\w]?([-\\w]+)", "<meta charset=gb2312>"));
    EXPECT_EQ(m.GetSubMatch(1, 1), "gb2312");
}

TEST(RegexMatcher, QuotePlaceholderAndReplacement) {
    RegexMatcher m;
    ASSERT_TRUE(m.Execute("#引号(\\w+)#引号", R"(x="ab" y="cd")", false, true, true, true));
    EXPECT_EQ(m.GetPattern(), "\"(\\w+)\"");
    EXPECT_EQ(m.GetMatchCount(), 2);
    EXPECT_EQ(m.Replace("[$1]"), "x=[ab] y=[cd]");
    EXPECT_EQ(m.Replace("$&$$"), R"(x="ab"$ y="cd"$)");
    EXPECT_EQ(m.Replace("$2$0$"), "x=$2$0$ y=$2$0$");  // no such groups: written as they stand
    ASSERT_TRUE(m.Execute("b", "abc"));
    EXPECT_EQ(m.Replace("[$`|$']"), "a[a|c]c");
    ASSERT_TRUE(m.Execute("x*", "ab"));  // empty matches between every character
    EXPECT_EQ(m.Replace("-"), "-a-b-");
}

TEST(RegexMatcher, ChineseTextAndPositions) {
    RegexMatcher m;
    const std::string subject = "浦发银行600000,平安银行000001";
    ASSERT_TRUE(m.Execute("(银行)(\\d+)", subject));
    ASSERT_EQ(m.GetMatchCount(), 2);
    int pos = 0;
    EXPECT_EQ(m.GetMatch(2, &pos), "银行000001");
    EXPECT_EQ(pos, 19);  // 浦发银行600000,平安 is 19 bytes in GBK
    EXPECT_EQ(m.GetSubMatch(1, 2, &pos), "600000");
    EXPECT_EQ(pos, 8);
    EXPECT_EQ(m.GetMatch(3, &pos), "");
    EXPECT_EQ(pos, -1);
    ASSERT_TRUE(m.Execute(".",
                          "\xE6\xB6\xFF"
                          "a"));  // invalid UTF-8 in the subject is stepped over
    EXPECT_EQ(m.GetMatchCount(), 1);
    EXPECT_EQ(m.GetMatch(1), "a");

    RegexMatcher copy = m.Copy();
    EXPECT_EQ(copy.GetMatch(1), "a");
}

TEST(RegexMatcher, CostlyPatternGivesUpInsteadOfHanging) {
    RegexMatcher m;
    EXPECT_FALSE(m.Execute("(a+)+$", std::string(5000, 'a') + "b"));
    EXPECT_EQ(m.GetMatchCount(), 0);
}

TEST(RemoveBlankLines, CollapsesEmptyAndSpaceLines) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"a\r\n\r\nb", "a\r\nb"},
        {"a\r\n   \r\nb", "a\r\nb"},
        {"a\r\n  x\r\nb", "a\r\n  x\r\nb"},
        {"\r\n\r\nx\r\n\r\n", "x"},
        {"\r\na\r\nb\r\n", "a\r\nb"},
        {"a\r\n\t\r\n \r\n\r\nb\r\nc", "a\r\nb\r\nc"},
        {"", ""},
        {"\r\n", ""},
        {"a\nb", "a\nb"},
    };
    for (const Case& c : cases) EXPECT_EQ(RemoveBlankLines(c.in), c.out) << c.in;
}

TEST(RemoveBlankLines, SameAsThePatternReplacement) {
    std::mt19937 rng(7);
    const char alphabet[] = {'\r', '\n', ' ', '\t', 'a', '\v'};
    for (int n = 0; n < 2000; ++n) {
        std::string text;
        int len = static_cast<int>(rng() % 24);
        for (int k = 0; k < len; ++k) text.push_back(alphabet[rng() % sizeof alphabet]);
        RegexMatcher m;
        ASSERT_TRUE(m.Execute("\n\\s*\r", text));
        std::string expected = m.Replace("");
        if (expected.starts_with("\r\n")) expected.erase(0, 2);
        if (expected.ends_with("\r\n")) expected.erase(expected.size() - 2);
        ASSERT_EQ(RemoveBlankLines(text), expected) << testing::PrintToString(text);
    }
}

TEST(RemoveBlankLines, HugeAndPathologicalText) {
    std::string lines(10 * 1024 * 1024, '\n');  // ten million line feeds and no carriage return
    EXPECT_EQ(RemoveBlankLines(lines), lines);
    std::string big;
    while (big.size() < 10 * 1024 * 1024) big.append("600000|浦发银行\r\n \r\n\r\n");
    std::string out = RemoveBlankLines(big);
    EXPECT_EQ(out.find("\r\n\r\n"), std::string::npos);
    EXPECT_TRUE(out.starts_with("600000|浦发银行\r\n600000"));
}

}  // namespace
