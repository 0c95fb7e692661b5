#include "common/gbk.h"

#include <gtest/gtest.h>

TEST(Gbk, RoundTripsChineseText) {
    const std::string utf8 = "\xE6\xB6\xA8\xE5\x81\x9C";  // 涨停
    EXPECT_EQ(Utf8ToGbk(utf8), "\xD5\xC7\xCD\xA3");
    EXPECT_EQ(GbkToUtf8("\xD5\xC7\xCD\xA3"), utf8);
    EXPECT_EQ(Utf8ToGbk(""), "");
    EXPECT_EQ(GbkToUtf8(""), "");
}

TEST(Gbk, BadInputBecomesQuestionMarks) {
    EXPECT_EQ(Utf8ToGbk("a\xFF"
                        "b"),
              "a?b");
    EXPECT_EQ(Utf8ToGbk("\xF0\x9F\x98\x80"), "?");  // emoji: not in GBK
    EXPECT_EQ(GbkToUtf8("x\xD5"), "x?");            // truncated double-byte character
    EXPECT_EQ(Utf8ToGbk("\xE6\xB6"), "?");          // truncated UTF-8
}

// The same pieces become "?" on every platform (iconv here, the code-page functions on Windows).
TEST(Gbk, ConversionTable) {
    const std::pair<std::string, std::string> fromGbk[] = {
        {"\x80", "\xE2\x82\xAC"},  // the euro sign of code page 936
        {"\xFF", "?"},             // no lead byte
        {"\x81\x20", "? "},        // a lead byte before a byte that is no trail byte
        {"\xAA\xA1", "?"},         // user-defined area: no character
        {"\xFE\xFE", "?"},
        {"A\xD5\xC7"
         "B",
         "A\xE6\xB6\xA8"
         "B"},                              // A涨B
        {"\xD5\xC7\xD5", "\xE6\xB6\xA8?"},  // a cut-off character at the end
    };
    for (const auto& [gbk, utf8] : fromGbk) EXPECT_EQ(GbkToUtf8(gbk), utf8) << gbk;
    const std::pair<std::string, std::string> toGbk[] = {
        {"\xE2\x82\xAC", "\x80"},
        {"\xEE\x80\x80", "?"},  // private use
        {"\xC2\xA5", "?"},      // ¥: no GBK form, no best fit either
        {"\xC0\xAF", "?"},      // overlong
        {"\xED\xA0\x80", "?"},  // an encoded surrogate
        {"\xE6\xB6\xA8\xFF\xE5\x81\x9C", "\xD5\xC7?\xCD\xA3"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& [utf8, gbk] : toGbk) EXPECT_EQ(Utf8ToGbk(utf8), gbk) << utf8;
}

TEST(Gbk, WidthCountsChineseAsTwo) {
    EXPECT_EQ(GbkWidth("AI\xE8\x8A\xAF\xE7\x89\x87"), 6u);  // AI芯片
    EXPECT_EQ(GbkWidth(""), 0u);
    EXPECT_EQ(GbkWidth("\xF0\x9F\x98\x80"), 1u);
}

TEST(Gbk, CharsetToUtf8DecodesNamedCharsets) {
    std::string out = "kept";
    EXPECT_FALSE(CharsetToUtf8("\xA4\xA4", "no-such-charset", out));
    EXPECT_EQ(out, "kept");
    ASSERT_TRUE(CharsetToUtf8("\xA4\xA4", "big5", out));
    EXPECT_EQ(out, "\xE4\xB8\xAD");  // 中
    ASSERT_TRUE(
        CharsetToUtf8("a\xFF"
                      "b",
                      "big5", out));  // a byte that does not decode
    EXPECT_EQ(out, "a?b");
    ASSERT_TRUE(CharsetToUtf8("", "big5", out));
    EXPECT_EQ(out, "");
}
