#include "common/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "common/gbk.h"

namespace {

const std::string kCrlf = "\r\n";

TEST(TextRightOfSeparator, ChoosesOccurrenceByPosition) {
    struct Case {
        std::string text, separator;
        int position;
        std::string expected;
    } cases[] = {
        {"a|b|c", "|", 0, "c"},
        {"a|b|c", "|", -1, "b|c"},
        {"a|b|c", "|", -3, "c"},          // first occurrence at or after byte 3
        {"2023-09-30", "-", 4, "09-30"},  // last "-" within the first 6 bytes
        {"2023-09-30", "-", 0, "30"},
        {"2023-09-30", "-", 6, ""},  // no "-" within the first 4 bytes
        {"2023-09-30", "-", 99, ""},
        {"abc", "|", 0, ""},
        {"abc", "", 0, "abc"},
        {"", "|", 0, ""},
        {"a::b::c", "::", 0, "c"},
        // Chinese characters count two bytes: "银行-0930" is 9 bytes wide, the "-" is byte 5.
        {"银行-09-30", "-", 4, "09-30"},
        {"浦发银行|600000", "|", 0, "600000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextRightOfSeparator(c.text, c.separator, c.position), c.expected)
            << c.text << " / " << c.separator << " / " << c.position;
}

TEST(TextLeftOfSeparator, ChoosesOccurrenceByPosition) {
    struct Case {
        std::string text, separator;
        int position;
        std::string expected;
    } cases[] = {
        {"a|b|c", "|", 1, "a"},
        {"a|b|c", "|", 0, "a"},
        {"a|b|c", "|", -1, "a|b"},
        {"a|b|c", "|", 3, "a|b"},  // first occurrence at or after byte 3
        {"a|b|c", "|", -2, "a"},   // last occurrence wholly within the first 3 bytes
        {"abc", "|", 1, ""},
        {"abc", "", 1, ""},
        {"浦发银行|600000", "|", 1, "浦发银行"},
        {"浦发银行|600000|x", "|", 10, "浦发银行|600000"},  // byte 9 is the first "|"
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextLeftOfSeparator(c.text, c.separator, c.position), c.expected)
            << c.text << " / " << c.separator << " / " << c.position;
}

TEST(TextSearch, IgnoresCaseOfAsciiOnly) {
    EXPECT_EQ(TextRightOfSeparator("Content-Type: x", "content-type: ", 0, true), "x");
    EXPECT_EQ(TextRightOfSeparator("Content-Type: x", "content-type: ", 0, false), "");
    EXPECT_EQ(TextLeftOfSeparator("abCDef", "cd", 1, true), "ab");
    // Full-width letters are not folded.
    EXPECT_EQ(TextLeftOfSeparator("ａＡb", "ａａ", 1, true), "");
}

TEST(TextSearch, NeverMatchesInsideACharacter) {
    // The needle is the tail of 涨 (E6 B6 A8) followed by 停's first byte: never a match.
    const std::string text = "涨停";
    EXPECT_EQ(FindText(text, "\xB6\xA8"), std::string::npos);
    EXPECT_EQ(FindText(text, "\xE6\xB6"), std::string::npos);  // starts on a boundary, ends inside
    EXPECT_EQ(FindText(text, "停"), 3u);
    EXPECT_TRUE(ContainsText("AbC", "bc", true));
    EXPECT_FALSE(ContainsText("AbC", "bc", false));
}

TEST(TextSearch, FindsGbkPositions) {
    struct Case {
        const char* text;
        const char* needle;
        int start;
        bool ignoreCase;
        int position;
    };
    for (const Case& c : {
             Case{"涨停ab", "ab", 1, false, 5},
             Case{"涨停ab", "AB", 1, true, 5},
             Case{"涨停ab", "AB", 1, false, 0},
             Case{"ab涨ab", "ab", 2, false, 5},
             Case{"ab涨ab", "ab", 4, false, 5},  // inside 涨: the search starts after it
             Case{"ab涨ab", "涨", 3, false, 3},
             Case{"ab", "ab", 3, false, 0},
             Case{"", "a", 1, false, 0},
             Case{"abc", "", 2, false, 2},
             Case{"abc", "a", -5, false, 1},
         })
        EXPECT_EQ(FindTextPosition(c.text, c.needle, c.start, c.ignoreCase), c.position)
            << c.text << " / " << c.needle << " from " << c.start;
}

TEST(TextSearch, CutsToAGbkWidthOnWholeCharacters) {
    EXPECT_EQ(CutToGbkWidth("涨停板", 5), "涨停");
    EXPECT_EQ(CutToGbkWidth("涨停板", 6), "涨停板");
    EXPECT_EQ(CutToGbkWidth("a涨停", 2), "a");
    EXPECT_EQ(CutToGbkWidth("abc", 0), "");
    EXPECT_EQ(CutToGbkWidth("", 4), "");
}

TEST(TextBetweenMarkers, CutsBetweenMarkers) {
    EXPECT_EQ(TextBetweenMarkers("600000|浦发银行$银行", "|", "$"), "浦发银行");
    EXPECT_EQ(TextBetweenMarkers("600000|浦发银行$银行", "$", "|"), "");
    EXPECT_EQ(TextBetweenMarkers("abc", "x", "c"), "");
    EXPECT_EQ(TextBetweenMarkers("abc", "a", "x"), "");
    EXPECT_EQ(TextBetweenMarkers(R"({"name":"x1","code":"600000"})", "#引号code#引号:#引号", "#引号"),
              "600000");
    EXPECT_EQ(TextBetweenMarkers("[a][b]", "[", "]", 2), "b");
    EXPECT_EQ(TextBetweenMarkers("", "[", "]"), "");
}

TEST(ReplaceQuoteMarker, WritesEachMarkerAsOneQuote) {
    EXPECT_EQ(ReplaceQuoteMarker("#引号code#引号:#引号"), "\"code\":\"");
    EXPECT_EQ(ReplaceQuoteMarker("#引号#引号"), "\"\"");
    EXPECT_EQ(ReplaceQuoteMarker("#引 #引号号"), "#引 \"号");
    EXPECT_EQ(ReplaceQuoteMarker("no marker"), "no marker");
    EXPECT_EQ(ReplaceQuoteMarker(""), "");
}

TEST(IsAsciiDigits, NeedsAtLeastOneDigitAndNothingElse) {
    EXPECT_TRUE(IsAsciiDigits("0"));
    EXPECT_TRUE(IsAsciiDigits("20240510"));
    EXPECT_FALSE(IsAsciiDigits(""));
    EXPECT_FALSE(IsAsciiDigits("2024-05"));
    EXPECT_FALSE(IsAsciiDigits(" 1"));
    EXPECT_FALSE(IsAsciiDigits("１２"));  // full-width digits are not ASCII
}

TEST(AsciiCase, FoldsAsciiLettersOnly) {
    EXPECT_EQ(AsciiLower("Set-Cookie: A=B"), "set-cookie: a=b");
    EXPECT_EQ(AsciiLower("涨停ABC\xC0"), "涨停abc\xC0");
    EXPECT_EQ(AsciiLower(""), "");
    EXPECT_TRUE(EqualIgnoringAsciiCase("HTTPS://", "https://"));
    EXPECT_TRUE(EqualIgnoringAsciiCase("", ""));
    EXPECT_TRUE(EqualIgnoringAsciiCase("芯片X", "芯片x"));
    EXPECT_FALSE(EqualIgnoringAsciiCase("http", "https"));
    EXPECT_FALSE(EqualIgnoringAsciiCase("a[", "A{"));  // only letters fold
    EXPECT_FALSE(EqualIgnoringAsciiCase("\xC0", "\xE0"));
}

TEST(CountLines, CountsLineFeedsPlusOne) {
    EXPECT_EQ(CountLines(""), 0);
    EXPECT_EQ(CountLines("a"), 1);
    EXPECT_EQ(CountLines("a\r\nb"), 2);
    EXPECT_EQ(CountLines("a\r\nb\r\n"), 3);
}

TEST(RemoveBlanks, TrimsSpacesOnly) {
    EXPECT_EQ(RemoveBlanks("  ab c  "), "ab c");
    EXPECT_EQ(RemoveBlanks("\tab "), "\tab");
    EXPECT_EQ(RemoveBlanks("   "), "");
    EXPECT_EQ(RemoveBlanks(""), "");
}

TEST(ReplaceTextChain, ReplacesInOrder) {
    EXPECT_EQ(ReplaceTextChain("A、B、C", "、", kCrlf), "A\r\nB\r\nC");
    EXPECT_EQ(ReplaceTextChain("A、B、C", "、", kCrlf, 1, 1), "A\r\nB、C");
    EXPECT_EQ(ReplaceTextChain("A、B、C", "、", kCrlf, 0), "A、B、C");
    EXPECT_EQ(ReplaceTextChain("aXbxc", "x", "-"), "a-b-c");  // case ignored by default
    EXPECT_EQ(ReplaceTextChain("aXbxc", "x", "-", -1, 1, true), "aXb-c");
    EXPECT_EQ(ReplaceTextChain("a|b|c", "|", "", -1, 3), "a|bc");  // from byte 3 on
    EXPECT_EQ(ReplaceTextChain("aaa", "aa", "b"), "ba");           // no overlap
    EXPECT_EQ(ReplaceTextChain("abc", "", "x"), "abc");
    // Each pair works on the previous result.
    EXPECT_EQ(ReplaceTextChain("a-b", {{"-", "+"}, {"+", "="}, {"", "never"}}), "a=b");
}

TEST(LineRoutines, FindAndGetLines) {
    const std::string days = "2024-01-03\r\n2024-01-02\r\n\r\n2024-01-01";
    EXPECT_EQ(FindLineIndex(days, "01-02"), 2);
    EXPECT_EQ(FindLineIndex(days, "2025"), 0);
    EXPECT_EQ(FindLineIndex("\r\nABC", "b"), 2);
    EXPECT_EQ(FindLineIndex("\r\nABC", "b", true), 0);
    EXPECT_EQ(FindLineIndex("\r\n\r\nx", ""), 3);
    EXPECT_EQ(GetLineAt(days, 3), "");
    EXPECT_EQ(GetLineAt(days, 4), "2024-01-01");
    for (int i = -1; i <= 5; ++i) {
        const std::string text = "a\r\nb\r\n";
        std::string expected = i == 1 ? "a" : i == 2 ? "b" : "";
        EXPECT_EQ(GetLineAt(text, i), expected) << i;
        EXPECT_EQ(GetLineAtByScan(text, i), i == -1 ? "a" : expected) << i;
    }
    EXPECT_EQ(GetLineAtByScan("a\r\n\r\nb", 2), "");
    EXPECT_EQ(GetLineAtByScan("a\r\n\r\nb", 3), "b");
    EXPECT_EQ(GetLineAt("", 1), "");
    EXPECT_EQ(GetLineAtByScan("", 1), "");
}

TEST(LineRoutines, SplitKeepsInnerEmptyLines) {
    EXPECT_EQ(SplitLines("a\r\n\r\nb"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(SplitLines("a\r\nb\r\n"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SplitLines("\r\n"), (std::vector<std::string>{""}));
    EXPECT_TRUE(SplitLines("").empty());
    EXPECT_EQ(SplitText("a; b;c", "; "), (std::vector<std::string>{"a", "b;c"}));
    EXPECT_EQ(JoinLines({"a", "", "b"}), "a\r\n\r\nb");
}

TEST(DeleteTextLine, RemovesOneLine) {
    EXPECT_EQ(DeleteTextLine("a\r\nb\r\nc", 2), "a\r\nc");
    EXPECT_EQ(DeleteTextLine("a\r\nb\r\nc", 5), "a\r\nb\r\nc");
    EXPECT_EQ(DeleteTextLine("a\r\nb\r\nc\r\n", 0), "a\r\nb\r\nc");
    EXPECT_EQ(DeleteTextLine("a\r\n", 1), "");
    EXPECT_EQ(DeleteTextLine("abc", 1), "");
    EXPECT_EQ(DeleteTextLine("", 1), "");
}

TEST(InsertTextAtChar, InsertsByFullWidthPosition) {
    EXPECT_EQ(InsertTextAtChar("0930", ":", 6), "09:30");
    EXPECT_EQ(InsertTextAtChar("093015", ":", 6), "09:3015");
    EXPECT_EQ(InsertTextAtChar(InsertTextAtChar("093015", ":", 6), ":", 12), "09:30:15");
    EXPECT_EQ(InsertTextAtChar("０９３０", ":", 6), "09:30");  // full-width digits come back half width
    EXPECT_EQ(InsertTextAtChar("涨停板", "-", 4), "涨-停板");
    EXPECT_EQ(InsertTextAtChar("ab", "x", 0), "xab");
    EXPECT_EQ(InsertTextAtChar("ab", "x", 40), "abx");
    EXPECT_EQ(InsertTextAtChar("", ":", 6), ":");
}

TEST(TextRoutines, BadInputNeverCrashes) {
    const std::string bad[] = {
        std::string("\xD5", 1),                // a lone GBK lead byte
        std::string("ab\xD5\xC7\xCD", 5),      // GBK bytes, the last pair truncated
        std::string("\xE6\xB6|\xFF|\x80", 7),  // truncated and invalid UTF-8 around separators
        std::string("a\0b|c", 5),
        std::string(),
    };
    for (const std::string& t : bad) {
        SCOPED_TRACE(t);
        EXPECT_NO_FATAL_FAILURE({
            TextRightOfSeparator(t, "|", 4);
            TextRightOfSeparator(t, "|", -2);
            TextLeftOfSeparator(t, "|", -2);
            TextBetweenMarkers(t, "|", "|");
            ReplaceTextChain(t, "|", "\xE6");
            FindLineIndex(t, "\xB6");
            GetLineAtByScan(t, 2);
            DeleteTextLine(t, 1);
            InsertTextAtChar(t, ":", 6);
            RemoveBlanks(t);
        });
    }
    // Stepping over an invalid byte as one unit keeps separators found.
    EXPECT_EQ(TextRightOfSeparator(std::string("\xE6\xB6|\xFF|x", 6), "|", 0), "x");
    EXPECT_EQ(TextLeftOfSeparator(std::string("\xFF|x", 3), "|"), "\xFF");
}

TEST(TextRoutines, HugeTextIsHandled) {
    const std::string line = "600000|浦发银行$银行\r\n";
    std::string big;
    big.reserve(10 * 1024 * 1024 + 64);
    int lines = 0;
    for (; big.size() < 10 * 1024 * 1024; ++lines) big.append(line);
    big.append("END|x");
    EXPECT_EQ(TextRightOfSeparator(big, "|"), "x");
    EXPECT_EQ(TextBetweenMarkers(big, "|", "$"), "浦发银行");
    EXPECT_EQ(CountLines(big), lines + 1);
    EXPECT_EQ(GetLineAtByScan(big, CountLines(big)), "END|x");
    EXPECT_EQ(ReplaceTextChain(big, "浦发", "").size(), big.size() - 6 * lines);
}

}  // namespace

// The same routines written directly over GBK bytes, stepping over double-byte characters: the UTF-8
// routines must give the same texts for every text that GBK can hold.
namespace gbkref {

std::size_t Step(const std::string& s, std::size_t i) {
    return static_cast<unsigned char>(s[i]) >= 0x80 ? 2 : 1;
}

// 0-based starts of every occurrence, on character boundaries.
std::vector<std::size_t> Starts(const std::string& s, const std::string& needle) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < s.size(); i += Step(s, i))
        if (s.compare(i, needle.size(), needle) == 0) out.push_back(i);
    return out;
}

std::string Right(const std::string& s, const std::string& sep, int p) {
    long long found = -1;
    for (std::size_t i : Starts(s, sep)) {
        if (p < 0 && static_cast<long long>(i) >= -p - 1) {
            found = static_cast<long long>(i);
            break;
        }
        if (p >= 0 && static_cast<long long>(i + sep.size()) <= static_cast<long long>(s.size()) - p)
            found = static_cast<long long>(i);
    }
    return found < 0 ? "" : s.substr(found + sep.size());
}

std::string Left(const std::string& s, const std::string& sep, int p) {
    long long found = -1;
    for (std::size_t i : Starts(s, sep)) {
        if (p >= 0 && static_cast<long long>(i) >= std::max(p, 1) - 1) {
            found = static_cast<long long>(i);
            break;
        }
        long long cut = p == -1 ? 0 : -p;
        if (p < 0 && static_cast<long long>(i + sep.size()) <= static_cast<long long>(s.size()) - cut)
            found = static_cast<long long>(i);
    }
    return found < 0 ? "" : s.substr(0, found);
}

std::string Replace(const std::string& s, const std::string& find, const std::string& repl, int count,
                    int start) {
    std::string out;
    std::size_t copied = 0;
    int done = 0;
    for (std::size_t i = 0; i < s.size(); i += Step(s, i)) {
        if (count >= 0 && done >= count) break;
        if (i < copied || static_cast<long long>(i) < start - 1 || s.compare(i, find.size(), find) != 0)
            continue;
        out += s.substr(copied, i - copied) + repl;
        copied = i + find.size();
        ++done;
    }
    return out + s.substr(copied);
}

}  // namespace gbkref

TEST(TextRoutines, AgreeWithGbkByteSearch) {
    std::mt19937 rng(11);
    // 亅, 乤 and 丅 end in the GBK bytes of "|", "a" and "B".
    const std::string alphabet[] = {"a", "B", "|", "-", "涨", "亅", "乤", "丅", "｜"};
    auto pick = [&](int maxLen) {
        std::string s;
        int len = static_cast<int>(rng() % (maxLen + 1));
        for (int k = 0; k < len; ++k) s += alphabet[rng() % std::size(alphabet)];
        return s;
    };
    for (int n = 0; n < 20000; ++n) {
        const std::string text = pick(12);
        const std::string sep = pick(2);
        if (sep.empty()) continue;
        const int p = static_cast<int>(rng() % 17) - 8;
        const std::string g = Utf8ToGbk(text), gs = Utf8ToGbk(sep);
        SCOPED_TRACE(text + " / " + sep + " / " + std::to_string(p));
        EXPECT_EQ(Utf8ToGbk(TextRightOfSeparator(text, sep, p)), gbkref::Right(g, gs, p));
        EXPECT_EQ(Utf8ToGbk(TextLeftOfSeparator(text, sep, p)), gbkref::Left(g, gs, p));
        const int start = static_cast<int>(rng() % 10);
        const int count = static_cast<int>(rng() % 4) - 1;
        EXPECT_EQ(Utf8ToGbk(ReplaceTextChain(text, sep, "#", count, start, true)),
                  gbkref::Replace(g, gs, "#", count, std::max(start, 1)));
    }
}
