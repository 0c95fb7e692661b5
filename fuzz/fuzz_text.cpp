// Fuzzes the text conversions, the header-line and cookie routines, the text and line routines and
// the blank-line removal with arbitrary bytes, checking the properties they promise.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/encoding.h"
#include "common/gbk.h"
#include "common/headers.h"
#include "common/regex_matcher.h"
#include "common/text.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// Splits the input at 0x01 bytes into up to four texts.
std::vector<std::string> Pieces(std::string_view in) {
    std::vector<std::string> out;
    std::size_t begin = 0;
    while (out.size() < 3) {
        std::size_t at = in.find('\x01', begin);
        if (at == std::string_view::npos) break;
        out.emplace_back(in.substr(begin, at - begin));
        begin = at + 1;
    }
    out.emplace_back(in.substr(begin));
    while (out.size() < 4) out.emplace_back();
    return out;
}

void Conversions(const std::string& bytes) {
    std::string ansi = Utf8ToAnsi(bytes);
    Check(ansi.find('\0') == std::string::npos);
    Check(GbkToUtf8(Utf8ToGbk(ansi)) == ansi);  // it fits GBK already
    Check(WideBytesToText(TextToWideBytes(ansi)) == ansi);
    Check(WideBytesToText(AnsiToUtf16(ansi)) == ansi);
    std::string wide = TextToWideBytes(bytes);
    Check(wide.size() % 2 == 0);
    Check(wide.empty() || wide.ends_with(std::string(2, '\0')));
    WideBytesToAnsiText(bytes, kCodePageGbk);
    WideBytesToAnsiText(bytes, kCodePageUtf8);
    WideBytesToText(bytes);
    MultiByteToWideBytes(bytes, kCodePageGbk);
    MultiByteToWideBytes(bytes, kCodePageUtf8);
    GbkToUtf8(bytes);
}

void Headers(const std::string& a, const std::string& b) {
    std::string block = NormalizeHeaderLines(a);
    Check(!block.ends_with("\r\n"));
    Check(NormalizeHeaderLines(block) == block);  // normalising twice changes nothing
    for (const std::string& line : SplitLines(block)) Check(line.find(':') != std::string::npos);
    HeaderValueByName(a, b);
    HeaderValueByName(block, "Connection");

    std::string older = a, newer = b;
    std::string merged = MergeCookies(older, newer);
    Check(merged == older);
    std::vector<std::string> items = SplitText(merged, "; ");
    for (std::size_t i = 0; i < items.size(); ++i) {
        Check(!items[i].ends_with("=deleted"));
        for (std::size_t j = 0; j < i; ++j) Check(items[i] != items[j]);
    }
    RemoveDuplicateItems(a, b);
    CapitalizeFirstLetter(a);
}

void TextRoutines(const std::string& t, const std::string& sep, const std::string& other, int position) {
    std::string right = TextRightOfSeparator(t, sep, position);
    Check(right.size() <= t.size() && std::string_view(t).ends_with(right));
    std::string left = TextLeftOfSeparator(t, sep, position);
    Check(std::string_view(t).starts_with(left));
    TextRightOfSeparator(t, sep, position, true);
    TextLeftOfSeparator(t, sep, position, true);
    std::string between = TextBetweenMarkers(t, sep, other, position);
    Check(between.size() <= t.size());
    ReplaceTextChain(t, {{sep, other}, {other, sep}}, position % 4, position);
    FindLineIndex(t, sep);
    for (int i = -1; i <= 4; ++i) {
        if (i >= 1) Check(GetLineAt(t, i) == GetLineAtByScan(t, i));
        DeleteTextLine(t, i);
    }
    Check(DeleteTextLine(t, 0) == JoinLines(SplitLines(t)));
    InsertTextAtChar(t, sep, position);
    Check(CountLines(t) >= static_cast<int>(SplitLines(t).size()));
    RemoveBlanks(t);

    if (t.size() <= 4096) {
        RegexMatcher m;
        if (m.Execute("\n\\s*\r", t)) {
            std::string expected = m.Replace("");
            if (expected.starts_with("\r\n")) expected.erase(0, 2);
            if (expected.ends_with("\r\n")) expected.erase(expected.size() - 2);
            Check(RemoveBlankLines(t) == expected);
        }
    } else {
        RemoveBlankLines(t);
    }
    if (sep.size() <= 64 && t.size() <= 4096) {
        RegexMatcher m;
        if (m.Execute(sep, t)) {
            m.Replace(other);
            for (int i = 1; i <= m.GetMatchCount() && i <= 4; ++i) {
                int pos = 0;
                m.GetMatch(i, &pos);
                m.GetSubMatch(i, 1, &pos);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    int position = size > 0 ? static_cast<int>(static_cast<int8_t>(data[0])) : 0;
    std::vector<std::string> p = Pieces(size > 0 ? in.substr(1) : in);
    Conversions(std::string(in));
    Headers(p[0], p[1]);
    TextRoutines(p[0], p[1], p[2], position);
    TextRoutines(Utf8ToAnsi(p[0]), Utf8ToAnsi(p[1]), p[3], position);
    return 0;
}
