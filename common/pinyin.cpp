#include "common/pinyin.h"

#include <algorithm>
#include <cstdint>

#include "common/gbk.h"
#include "common/halfwidth.h"
#include "common/pinyin_table.h"

namespace {

// Decodes the UTF-8 character at s[i]; returns its length, or 0 for an invalid sequence.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t len;
    char32_t min;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// Words whose characters read otherwise than their first reading in the character table, with the
// initials they have in that word. Looked for before the character table, the longest word first.
struct PinyinWord {
    std::string_view word;
    std::string_view initials;
};
constexpr PinyinWord kPinyinWords[] = {
    {"银行", "yh"}, {"行业", "hy"}, {"行情", "hq"}, {"商行", "sh"}, {"投行", "th"},
    {"央行", "yh"}, {"重庆", "cq"}, {"重组", "cz"}, {"长春", "cc"}, {"长沙", "cs"},
    {"长江", "cj"}, {"长城", "cc"}, {"长安", "ca"}, {"长虹", "ch"}, {"厦门", "xm"},
    {"西藏", "xz"}, {"番禺", "py"}, {"朝阳", "cy"}, {"蚌埠", "bb"}, {"六安", "la"},
    {"单晶", "dj"}, {"券商", "qs"}, {"省会", "sh"}, {"会计", "kj"}, {"空调", "kt"},
};

// The longest word of the table that the text holds at `at`, or nullptr.
const PinyinWord* WordAt(std::string_view text, std::size_t at) {
    const PinyinWord* best = nullptr;
    for (const PinyinWord& w : kPinyinWords)
        if (text.substr(at).starts_with(w.word) && (!best || w.word.size() > best->word.size())) best = &w;
    return best;
}

char InitialOf(char32_t cp) {
    if (cp > 0xFFFF) return 0;
    const char16_t* end = kPinyinCodePoints + kPinyinTableSize;
    const char16_t* at = std::lower_bound(kPinyinCodePoints, end, static_cast<char16_t>(cp));
    if (at == end || *at != cp) return 0;
    return kPinyinLetters[at - kPinyinCodePoints];
}

}  // namespace

std::string PinyinInitials(std::string_view text) {
    const std::string half = ToHalfWidthText(text);
    std::string out;
    for (std::size_t i = 0; i < half.size();) {
        char32_t cp;
        const std::size_t len = DecodeUtf8(half, i, cp);
        if (len == 0) {  // a stray byte contributes nothing
            ++i;
            continue;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (const PinyinWord* word = WordAt(half, i)) {
            out.append(word->initials);
            i += word->word.size();
            continue;
        } else if (const char letter = InitialOf(cp)) {
            out.push_back(letter);
        }
        i += len;
    }
    return out;
}

bool IsChineseText(std::string_view text, bool usePattern) {
    const std::string gbk = Utf8ToGbk(text);
    // Length without half-width and full-width (A1 A1) spaces, stepping over double-byte characters.
    std::size_t n = 0;
    for (std::size_t i = 0; i < gbk.size();) {
        const auto b = static_cast<unsigned char>(gbk[i]);
        if (b >= 0x81 && i + 1 < gbk.size()) {
            if (!(b == 0xA1 && static_cast<unsigned char>(gbk[i + 1]) == 0xA1)) n += 2;
            i += 2;
        } else {
            if (b != ' ') ++n;
            ++i;
        }
    }
    if (n <= 1) return false;
    if (!usePattern) {
        for (std::size_t i = 0; i < n && i < gbk.size(); ++i)
            if (static_cast<unsigned char>(gbk[i]) < 0x80) return false;
        return true;
    }
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp;
        const std::size_t len = DecodeUtf8(text, i, cp);
        if (len == 0 || cp < 0x4E00 || cp > 0x9FA5) return false;
        i += len;
    }
    return !text.empty();
}

std::string ToUpperText(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}
