#include "common/sorting.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "common/datetime.h"
#include "common/gbk.h"
#include "common/halfwidth.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

double DateKey(std::string_view text) {
    double value = 0;
    if (!ReadDateText(text, value)) return 0;
    return value;
}

// GBK form with single-byte ASCII letters folded to lower case; double-byte characters stay whole.
std::string FoldedGbk(std::string_view utf8, bool caseSensitive) {
    std::string gbk = Utf8ToGbk(utf8);
    if (caseSensitive) return gbk;
    for (std::size_t i = 0; i < gbk.size(); ++i) {
        const auto b = static_cast<unsigned char>(gbk[i]);
        if (b >= 0x81 && i + 1 < gbk.size()) {
            ++i;  // skip the trail byte: it may look like an ASCII letter
        } else if (b >= 'A' && b <= 'Z') {
            gbk[i] = static_cast<char>(b - 'A' + 'a');
        }
    }
    return gbk;
}

int CompareBytes(const std::string& a, const std::string& b) {
    const int c = a.compare(b);  // std::char_traits<char>::compare works on unsigned char
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace

double ReadLeadingNumber(std::string_view text) {
    const std::string half = ToHalfWidthText(text);
    std::string_view s = half;
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const std::size_t numberStart = i;
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    // An exponent counts only when digits follow it.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && IsDigit(s[j])) {
            i = j;
            while (i < s.size() && IsDigit(s[i])) ++i;
        }
    }
    double value = 0;
    const auto [end, error] = std::from_chars(s.data() + numberStart, s.data() + i, value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Too large reads as infinity, too small as 0.
        const std::size_t e = s.find_first_of("eE", numberStart);
        const bool bigExponent = e != std::string_view::npos && e < i && s[e + 1] != '-';
        value = bigExponent ? std::numeric_limits<double>::infinity() : 0;
    } else if (error != std::errc()) {
        return 0;
    }
    return negative ? -value : value;
}

double RecordSortKey(std::string_view record) {
    const std::size_t bar = record.rfind('|');
    if (bar == std::string_view::npos) return 0;
    return ReadLeadingNumber(record.substr(bar + 1));
}

void SortTextArrayByNumber(std::vector<std::string>& texts, bool descending) {
    std::vector<std::pair<double, std::string>> pairs;
    pairs.reserve(texts.size());
    for (std::string& t : texts) {
        const double key = RecordSortKey(t);
        pairs.emplace_back(key, std::move(t));
    }
    // Bubble sort: only keys further apart than the tolerance swap, so near-equal records keep
    // their order in both directions.
    std::size_t b = pairs.size();
    bool swapped = true;
    while (swapped && b > 1) {
        swapped = false;
        for (std::size_t i = 0; i + 1 < b; ++i) {
            const double a = pairs[i].first, c = pairs[i + 1].first;
            const bool swap = descending ? (c - a > kSortTolerance) : (a - c > kSortTolerance);
            if (swap) {
                std::swap(pairs[i], pairs[i + 1]);
                swapped = true;
            }
        }
        --b;
    }
    for (std::size_t i = 0; i < pairs.size(); ++i) texts[i] = std::move(pairs[i].second);
}

void SortRecordsByKey(std::vector<std::string>& texts) {
    SortTextArrayByNumber(texts, true);
}

int CompareTextsGbk(std::string_view a, std::string_view b, bool caseSensitive) {
    return CompareBytes(FoldedGbk(a, caseSensitive), FoldedGbk(b, caseSensitive));
}

int SortedInsertPosition(const std::vector<std::string>& keys, std::string_view value, int mode,
                         bool caseSensitive) {
    const int n = static_cast<int>(keys.size());
    if (n == 0) return 1;

    if (mode == kSortNumeric || mode == kSortDate) {
        auto key = [mode](std::string_view x) {
            return mode == kSortDate ? DateKey(x) : ReadLeadingNumber(x);
        };
        const double v = key(value);
        if (v - key(keys[n - 1]) >= -kSortTolerance) return n + 1;
        if (v - key(keys[0]) <= kSortTolerance) return 1;
        int lo = 1, hi = n;
        while (lo < hi - 1) {
            const int mid = (lo + hi) / 2;
            const double k = key(keys[mid - 1]);
            if (std::fabs(v - k) <= kSortTolerance) {
                lo = mid;
                break;
            }
            if (v < k)
                hi = mid;
            else
                lo = mid;
        }
        return lo + 1;
    }

    const std::string v = FoldedGbk(value, caseSensitive);
    auto cmp = [&](const std::string& x) { return CompareBytes(v, FoldedGbk(x, caseSensitive)); };
    if (cmp(keys[n - 1]) >= 0) return n + 1;
    if (cmp(keys[0]) <= 0) return 1;
    int lo = 1, hi = n;
    while (lo < hi - 1) {
        const int mid = (lo + hi) / 2;
        const int c = cmp(keys[mid - 1]);
        if (c == 0) {
            lo = mid;
            break;
        }
        if (c < 0)
            hi = mid;
        else
            lo = mid;
    }
    return lo + 1;
}
