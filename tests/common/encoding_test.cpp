#include "common/encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "common/gbk.h"

namespace {

using namespace std::string_literals;

TEST(Utf8ToAnsi, MakesWebTextFitGbk) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"\xE6\xB6\xA8\xE5\x81\x9C", "涨停"},
        {"", ""},
        {"{\"code\":\"600000\"}", "{\"code\":\"600000\"}"},
        {"a\xFF"
         "b",
         "a?b"},                      // invalid byte
        {"\xE6\xB6", "?"},            // truncated character
        {"\xF0\x9F\x98\x80!", "?!"},  // emoji: GBK cannot hold it
        {"\xD5\xC7\xCD\xA3", "???"},  // GBK bytes are not UTF-8
        {"ab\0cd"s, "ab"},            // a text ends at its first zero byte
        {"全角ＡＢ，", "全角ＡＢ，"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToAnsi(c.in), c.out) << c.in;
    EXPECT_EQ(Utf8ToGbk(Utf8ToAnsi("\xE6\xB6\xA8\xE5\x81\x9C")), "\xD5\xC7\xCD\xA3");
}

TEST(WideBytes, TerminatorsAndEmptyTexts) {
    EXPECT_EQ(TextToWideBytes("abc"), "a\0b\0c\0\0\0"s);
    EXPECT_EQ(TextToWideBytes(""), "");
    EXPECT_EQ(AnsiToUtf16(""), "\0\0"s);
    EXPECT_EQ(AnsiToUtf16("涨"), "\xA8\x6D\0\0"s);  // U+6DA8
    EXPECT_EQ(MultiByteToWideBytes("\xD5\xC7", 936), "\xA8\x6D\0\0"s);
    EXPECT_EQ(MultiByteToWideBytes("\xE6\xB6\xA8", 65001), "\xA8\x6D\0\0"s);
    EXPECT_EQ(MultiByteToWideBytes("\0abc"s, 65001), "");
    EXPECT_EQ(MultiByteToWideBytes("abc", 12345), "");
    EXPECT_EQ(MultiByteToWideBytes("\xFF", 65001), "\xFD\xFF\0\0"s);          // U+FFFD
    EXPECT_EQ(TextToWideBytes("\xF0\x9F\x98\x80"), "\x3D\xD8\x00\xDE\0\0"s);  // a surrogate pair
}

TEST(WideBytes, BackToText) {
    EXPECT_EQ(WideBytesToText("a\0b\0\0\0c\0"s), "ab");  // stops at the zero unit
    EXPECT_EQ(WideBytesToText("\xA8\x6D\x5C\x50"s), "涨停");
    EXPECT_EQ(WideBytesToText("\x3D\xD8\x00\xDE"s), "?");  // emoji
    EXPECT_EQ(WideBytesToText("\x3D\xD8"s), "?");          // lone surrogate
    EXPECT_EQ(WideBytesToText("a\0b"s), "a");              // odd last byte ignored
    EXPECT_EQ(WideBytesToText(""), "");
    EXPECT_EQ(WideBytesToAnsiText("\xA8\x6D\x5C\x50"s, 936), "\xD5\xC7\xCD\xA3");
    EXPECT_EQ(WideBytesToAnsiText("\xA8\x6D\x5C\x50"s, 65001), "涨停");
    EXPECT_EQ(WideBytesToAnsiText("\x3D\xD8\x00\xDE"s, 65001), "\xF0\x9F\x98\x80");
    EXPECT_EQ(WideBytesToAnsiText("\x3D\xD8\x00\xDE"s, 936), "?");
    EXPECT_EQ(WideBytesToAnsiText("\0\0x\0"s, 936), "");
    // Round trips.
    EXPECT_EQ(WideBytesToText(TextToWideBytes("AI芯片")), "AI芯片");
    EXPECT_EQ(WideBytesToText(AnsiToUtf16("")), "");
}

TEST(WideTextToBytes, CopiesWithTerminator) {
    EXPECT_EQ(WideTextToBytes(nullptr), "");
    EXPECT_EQ(WideTextToBytes(u""), "");
    EXPECT_EQ(WideTextToBytes(u"a涨"), "a\0\xA8\x6D\0\0"s);
}

TEST(Conversions, BadAndHugeInput) {
    const std::string bad[] = {
        "\xD5"s,         "ab\xD5\xC7\xCD"s,   "\xC0\x80"s, "\xED\xA0\x80"s, "\xF4\x90\x80\x80"s,
        "\x80\x80\x80"s, std::string(1, '\0')};
    for (const std::string& b : bad) {
        std::string a = Utf8ToAnsi(b);
        EXPECT_EQ(GbkToUtf8(Utf8ToGbk(a)), a);  // what comes out already fits GBK
        EXPECT_EQ(WideBytesToText(TextToWideBytes(b)).find('\0'), std::string::npos);
        MultiByteToWideBytes(b, 936);
        WideBytesToAnsiText(b, 65001);
    }
    // Dense bad sequences in a moderate text, sparse ones in a huge text.
    std::string dense;
    while (dense.size() < 256 * 1024) dense.append("\xE6\xB6\xA8\xE5\x81\x9C,abc\xF0\x9F\x98\x80\xFF;");
    std::string ansi = Utf8ToAnsi(dense);
    EXPECT_EQ(ansi.substr(0, 13), "涨停,abc??;");
    EXPECT_EQ(WideBytesToText(TextToWideBytes(ansi)), ansi);
    std::string huge;
    std::size_t blocks = 0;
    for (; huge.size() < 10 * 1024 * 1024; ++blocks) {
        for (int k = 0; k < 4096; ++k) huge.append("{\"name\":\"\xE6\xB6\xA8\xE5\x81\x9C\"},");
        huge.append("\xF0\x9F\x98\x80\xFF");
    }
    ansi = Utf8ToAnsi(huge);
    EXPECT_EQ(ansi.size(), huge.size() - 3 * blocks);  // each emoji and 0xFF became one "?"
    EXPECT_EQ(WideBytesToText(TextToWideBytes(ansi)), ansi);
}

}  // namespace
