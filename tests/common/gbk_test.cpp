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
    EXPECT_EQ(Utf8ToGbk("a\xFF" "b"), "a?b");
    EXPECT_EQ(Utf8ToGbk("\xF0\x9F\x98\x80"), "?");          // emoji: not in GBK
    EXPECT_EQ(GbkToUtf8("x\xD5"), "x?");                    // truncated double-byte character
    EXPECT_EQ(Utf8ToGbk("\xE6\xB6"), "?");                  // truncated UTF-8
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
    ASSERT_TRUE(CharsetToUtf8("a\xFF" "b", "big5", out));  // a byte that does not decode
    EXPECT_EQ(out, "a?b");
    ASSERT_TRUE(CharsetToUtf8("", "big5", out));
    EXPECT_EQ(out, "");
}
