#include "common/pinyin.h"

#include <gtest/gtest.h>

#include "common/gbk.h"
#include "common/tdx_blocks.h"

TEST(Pinyin, InitialsTable) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"AI芯片", "AIxp"},
        {"中字头", "zzt"},
        {"证券公司", "zqgs"},
        {"阿", "a"},  // a reading without initial consonant gives its vowel
        {"欧美", "om"},
        {"恶", "e"},
        {"Ａ股", "Ag"},  // full-width letter becomes half-width
        {"５Ｇ概念", "5Ggn"},
        {"Half 1,2-ok!", "Half 1,2-ok!"},  // ASCII passes through
        {"　", " "},                       // full-width space becomes a space
        {"·", ""},                         // GB2312 punctuation (A1A4) contributes nothing
        {"、芯片", "xp"},
        {"丄", ""},           // GBK but outside GB2312 (second byte below 0x80)
        {"😀", ""},            // not in GBK at all
        {"芯\xE8\x8A", "x"},  // a cut-off character at the end is dropped
        {"a\xFF"
         "b",
         "ab"},  // a stray byte is dropped
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PinyinInitials(c.text), c.expected) << c.text;
    EXPECT_EQ(ToUpperText(PinyinInitials("AI芯片")), "AIXP");
    EXPECT_EQ(ToUpperText(PinyinInitials("证券公司")), "ZQGS");
}

// Characters with several readings take the reading of the word they stand in; plate names and
// block file names both come out as traders type them.
TEST(Pinyin, WordsReadTheirOwnWay) {
    const std::pair<const char*, const char*> cases[] = {
        {"银行", "YH"},        {"长春高新", "CCGX"}, {"重庆啤酒", "CQPJ"},
        {"厦门钨业", "XMWY"},  {"单晶硅", "DJG"},    {"银行业", "YHY"},  // the longest word from the left
        {"汽车行业", "QCHY"},  {"农商行", "NSH"},    {"西藏天路", "XZTL"},
        {"成长股", "CZG"},     {"重大合同", "ZDHT"}, {"行走", "XZ"},  // no word: first readings
        {"AI银行Ａ", "AIYHA"}, {"银、行", "YX"},  // punctuation between the characters breaks the word
    };
    for (auto [name, initials] : cases) {
        EXPECT_EQ(ToUpperText(PinyinInitials(name)), initials) << name;
        EXPECT_EQ(TdxBlockFileStem(name), initials) << name;
    }
}

TEST(Pinyin, EveryGb2312HanziHasAnInitial) {
    int count = 0;
    for (int lead = 0xB0; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            if (lead == 0xD7 && trail >= 0xFA) continue;  // unassigned codes
            const std::string gbk{static_cast<char>(lead), static_cast<char>(trail)};
            const std::string initial = PinyinInitials(GbkToUtf8(gbk));
            ASSERT_EQ(initial.size(), 1u) << std::hex << lead << trail;
            ASSERT_TRUE(initial[0] >= 'a' && initial[0] <= 'z');
            ASSERT_NE(initial[0], 'i');  // no reading starts with i, u or v
            ASSERT_NE(initial[0], 'u');
            ASSERT_NE(initial[0], 'v');
            ++count;
        }
    }
    EXPECT_EQ(count, 6763);
}

TEST(Pinyin, IsChineseText) {
    EXPECT_TRUE(IsChineseText("芯片"));
    EXPECT_TRUE(IsChineseText("芯"));
    EXPECT_TRUE(IsChineseText("·"));  // double-byte, even if punctuation
    EXPECT_FALSE(IsChineseText("a"));
    EXPECT_FALSE(IsChineseText("ab"));
    EXPECT_FALSE(IsChineseText("芯a"));
    EXPECT_FALSE(IsChineseText("a芯"));
    EXPECT_FALSE(IsChineseText("   "));
    EXPECT_FALSE(IsChineseText("　　"));
    EXPECT_FALSE(IsChineseText(""));
    EXPECT_FALSE(IsChineseText("丄"));  // second byte below 0x80

    EXPECT_TRUE(IsChineseText("芯片", true));
    EXPECT_FALSE(IsChineseText("·", true));
    EXPECT_FALSE(IsChineseText("芯片a", true));
    EXPECT_FALSE(IsChineseText("芯 片", true));
    EXPECT_FALSE(IsChineseText("", true));
}

TEST(Pinyin, ToUpperText) {
    EXPECT_EQ(ToUpperText("abz AZ 09 芯片x"), "ABZ AZ 09 芯片X");
    EXPECT_EQ(ToUpperText(""), "");
}
