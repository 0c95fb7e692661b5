#include "common/board_count.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "common/gbk.h"
#include "common/text.h"

namespace {

// Decodes the UTF-8 character at `i` (a bad byte stands for itself) and advances `i`.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
        ++i;
        return b;
    }
    char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; k < n; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return b;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += n;
    return cp;
}

bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

char32_t FoldCase(char32_t c) {
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

}  // namespace

int ParseBoardCountText(std::string_view text) {
    static const std::string_view kTen = "十";
    std::string w;
    switch (GbkWidth(text)) {
        case 2:
            w = ReplaceTextChain(text, kTen, "10");
            break;
        case 4:
            w = ReplaceTextChain(text, kTen, text.substr(0, kTen.size()) == kTen ? "1" : "0");
            break;
        case 6:
            w = ReplaceTextChain(text, kTen, "");
            break;
        default:
            return 0;
    }
    w = ReplaceTextChain(w, {{"零", "0"},
                             {"一", "1"},
                             {"二", "2"},
                             {"三", "3"},
                             {"四", "4"},
                             {"五", "5"},
                             {"六", "6"},
                             {"七", "7"},
                             {"八", "8"},
                             {"九", "9"}});
    return std::atoi(w.c_str());
}

int CompareTextsNatural(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(static_cast<unsigned char>(a[i])) && IsDigit(static_cast<unsigned char>(b[j]))) {
            // Compare the two digit runs by value: without leading zeros, the longer run is larger,
            // runs of equal length compare digit by digit.
            std::size_t ea = i, eb = j;
            while (ea < a.size() && IsDigit(static_cast<unsigned char>(a[ea]))) ++ea;
            while (eb < b.size() && IsDigit(static_cast<unsigned char>(b[eb]))) ++eb;
            std::size_t ia = i, jb = j;
            while (ia < ea && a[ia] == '0') ++ia;
            while (jb < eb && b[jb] == '0') ++jb;
            std::size_t la = ea - ia, lb = eb - jb;
            if (la != lb) return la < lb ? -1 : 1;
            int c = a.substr(ia, la).compare(b.substr(jb, lb));
            if (c != 0) return c < 0 ? -1 : 1;
            i = ea;
            j = eb;
            continue;
        }
        char32_t ca = FoldCase(NextCodePoint(a, i));
        char32_t cb = FoldCase(NextCodePoint(b, j));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

std::vector<std::size_t> NaturalSortOrder(const std::vector<std::string>& texts, bool descending) {
    const std::size_t n = texts.size();
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t best = i;
        for (std::size_t c = i + 1; c < n; ++c) {
            int r = CompareTextsNatural(texts[order[best]], texts[order[c]]);
            if (descending ? r < 0 : r > 0) best = c;
        }
        if (best != i) std::swap(order[i], order[best]);
    }
    return order;
}

void SortTextsNatural(std::vector<std::string>& texts, bool descending) {
    const std::vector<std::size_t> order = NaturalSortOrder(texts, descending);
    std::vector<std::string> sorted;
    sorted.reserve(texts.size());
    for (std::size_t i : order) sorted.push_back(std::move(texts[i]));
    texts = std::move(sorted);
}
