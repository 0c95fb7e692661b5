#include "common/headers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NormalizeHeaderLines, CapitalisesNamesAndDropsLinesWithoutColon) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"user-agent: X\r\naccept: */*", "User-Agent: X\r\nAccept: */*"},
        {"application/x-www-form-urlencoded; charset=UTF-8", ""},
        {"a: 1\r\n\r\nb: 2\r\n", "A: 1\r\nB: 2"},
        {"a--b: 1\r\n-a: 2\r\na-: 3", "A--B: 1\r\n-A: 2\r\nA-: 3"},
        {"x-requested-with: XMLHttpRequest", "X-Requested-With: XMLHttpRequest"},
        {"ACCEPT: a-b", "ACCEPT: a-b"},
        {"referer: http://a-b.example/x-y:1\r\nx-time: 10:30",
         "Referer: http://a-b.example/x-y:1\r\nX-Time: 10:30"},
        {"", ""},
        {"\r\n\r\n", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(NormalizeHeaderLines(c.in), c.out) << c.in;
}

TEST(CapitalizeFirstLetter, UpperCasesAsciiLetterOnly) {
    EXPECT_EQ(CapitalizeFirstLetter("abc"), "Abc");
    EXPECT_EQ(CapitalizeFirstLetter("1bc"), "1bc");
    EXPECT_EQ(CapitalizeFirstLetter("涨停"), "涨停");
    EXPECT_EQ(CapitalizeFirstLetter(""), "");
}

TEST(HeaderValueByName, ReadsFirstLineStartingWithName) {
    const std::string block = "Host: a\r\nConnection: keep-alive\r\nConnection: close";
    EXPECT_EQ(HeaderValueByName(block, "Connection"), "keep-alive");
    EXPECT_EQ(HeaderValueByName(block, "connection"), "");
    EXPECT_EQ(HeaderValueByName("Connection:close", "Connection"), "");
    EXPECT_EQ(HeaderValueByName(block, "Accept"), "");
    EXPECT_EQ(HeaderValueByName("Location: http://x/?a=1", "Location"), "http://x/?a=1");
}

TEST(MergeCookies, NewerListWins) {
    struct Case {
        std::string older, newer, merged, tidyNewer;
    } cases[] = {
        {"a=1; b=2", "b=3; c=4", "b=3; c=4; a=1", "b=3; c=4"},
        {"a=1", "a=deleted; b=2", "b=2", "a=deleted; b=2"},
        {"", "a=1; a=1", "a=1", "a=1; a=1"},
        {"", "a=1; a=2", "a=1; a=2", "a=1; a=2"},
        {"", "", "", ""},
        {"a=1;", "b=2", "b=2; a=1", "b=2"},
        {"  a=1  ", " b=2;", "b=2; a=1", "b=2; "},
        {"a=1;b=2", "a=3", "a=3", "a=3"},  // no space: one item named "a"
        {"x=1; flag", "flag=0", "flag=0; x=1", "flag=0"},
        {"a=1; a=2", "", "a=1", ""},  // the first older cookie of a name survives
    };
    for (const Case& c : cases) {
        std::string older = c.older, newer = c.newer;
        EXPECT_EQ(MergeCookies(older, newer), c.merged) << c.older << " + " << c.newer;
        EXPECT_EQ(older, c.merged);
        EXPECT_EQ(newer, c.tidyNewer);
    }
}

TEST(CookieHelpers, NamesIndexesAndDuplicates) {
    EXPECT_EQ(CookieName(" sid = 1=2"), "sid");
    EXPECT_EQ(CookieName("flag"), "flag");
    EXPECT_TRUE(HasCookieName({"a=1", " b =2"}, "b"));
    EXPECT_FALSE(HasCookieName({"a=1"}, "A"));
    EXPECT_EQ(IndexOfText({"a", "b", "b"}, "b"), 2);
    EXPECT_EQ(IndexOfText({"a"}, "c"), -1);
    EXPECT_EQ(RemoveDuplicateItems("a|b|a|c|b", "|"), "a|b|c");
    EXPECT_EQ(RemoveDuplicateItems("", "|"), "");
    EXPECT_EQ(RemoveDuplicateItems("a||", "|"), "a|");
}

}  // namespace
