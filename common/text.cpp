#include "common/text.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "common/gbk.h"
#include "common/halfwidth.h"

namespace {

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Length of the character at text[i]: a well-started UTF-8 sequence as the GBK writer takes it (a bad
// sequence is its maximal well-started part, written as one "?"), or 1 for any other byte.
std::size_t UnitLength(std::string_view text, std::size_t i) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) return 1;
    std::size_t n = (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    std::size_t k = 1;
    while (k < n && i + k < text.size() && IsContinuation(static_cast<unsigned char>(text[i + k]))) ++k;
    return k;
}

// Width in GBK bytes of the character text[i, i + len).
std::size_t UnitWidth(std::string_view text, std::size_t i, std::size_t len) {
    if (len == 1) return 1;
    auto u = [&](std::size_t k) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(text[i + k]));
    };
    if (len == 3) {
        std::uint32_t cp = ((u(0) & 0x0F) << 12) | ((u(1) & 0x3F) << 6) | (u(2) & 0x3F);
        if (cp >= 0x4E00 && cp <= 0x9FA5) return 2;  // the unified ideographs GBK holds in full
    }
    // Anything else: ask the GBK writer once per distinct character on this thread.
    std::uint32_t key = 0;
    for (std::size_t k = 0; k < len; ++k) key = (key << 8) | u(k);
    thread_local std::unordered_map<std::uint32_t, std::uint8_t> cache;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto w = static_cast<std::uint8_t>(std::max<std::size_t>(1, Utf8ToGbk(text.substr(i, len)).size()));
    if (cache.size() < 65536) cache.emplace(key, w);
    return w;
}

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool MatchAt(std::string_view text, std::size_t i, std::string_view needle, bool ignoreCase) {
    if (text.size() - i < needle.size()) return false;
    if (!ignoreCase) return text.compare(i, needle.size(), needle) == 0;
    for (std::size_t k = 0; k < needle.size(); ++k)
        if (FoldAscii(text[i + k]) != FoldAscii(needle[k])) return false;
    return true;
}

// Walks a text character by character, keeping the UTF-8 offset and the GBK offset (0-based).
class Cursor {
  public:
    explicit Cursor(std::string_view text, bool countWidth = true) : text_(text), countWidth_(countWidth) {}

    std::size_t pos() const { return pos_; }
    std::size_t gbk() const { return gbk_; }
    bool AtEnd() const { return pos_ >= text_.size(); }

    void Step() {
        std::size_t len = UnitLength(text_, pos_);
        if (countWidth_) gbk_ += UnitWidth(text_, pos_, len);
        pos_ += len;
    }
    // Steps whole characters until the UTF-8 offset reaches `offset` (or passes it when it lies inside one).
    void AdvanceTo(std::size_t offset) {
        while (pos_ < offset && !AtEnd()) Step();
    }
    // Steps until the GBK offset reaches `offset`.
    void AdvanceToGbk(std::size_t offset) {
        while (gbk_ < offset && !AtEnd()) Step();
    }

    // Moves to the next occurrence of the needle at or after the cursor that starts and ends on character
    // boundaries. False when there is none. An empty needle is found where the cursor stands.
    bool Find(std::string_view needle, bool ignoreCase) {
        if (needle.empty()) return true;
        while (!AtEnd()) {
            std::size_t candidate;
            if (!ignoreCase) {
                candidate = text_.find(needle, pos_);
                if (candidate == std::string_view::npos) return false;
                AdvanceTo(candidate);
                if (pos_ != candidate) continue;  // inside a character: search on from here
            } else if (!MatchAt(text_, pos_, needle, true)) {
                Step();
                continue;
            }
            if (EndsOnBoundary(pos_ + needle.size())) return true;
            Step();
        }
        return false;
    }

  private:
    bool EndsOnBoundary(std::size_t end) const {
        std::size_t u = pos_;
        while (u < end) u += UnitLength(text_, u);
        return u == end;
    }

    std::string_view text_;
    bool countWidth_;
    std::size_t pos_ = 0;
    std::size_t gbk_ = 0;
};

std::size_t Width(std::string_view text) {
    Cursor c(text);
    c.AdvanceTo(text.size());
    return c.gbk();
}

// Byte offset of the last occurrence of `separator` that lies wholly within the first `limit` GBK
// bytes of the text; npos when there is none.
std::size_t LastMatchWithin(std::string_view text, std::string_view separator, std::size_t limit,
                            bool ignoreCase) {
    Cursor c(text);
    const std::size_t sepWidth = Width(separator);
    std::size_t found = std::string::npos;
    while (c.Find(separator, ignoreCase)) {
        if (c.gbk() + sepWidth > limit) break;
        found = c.pos();
        c.Step();
    }
    return found;
}

std::vector<std::string_view> SplitViews(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> items;
    if (text.empty()) return items;
    if (separator.empty()) {
        items.push_back(text);
        return items;
    }
    Cursor c(text, false);
    std::size_t begin = 0;
    while (c.Find(separator, false)) {
        items.push_back(text.substr(begin, c.pos() - begin));
        begin = c.pos() + separator.size();
        c.AdvanceTo(begin);
    }
    if (begin < text.size()) items.push_back(text.substr(begin));
    return items;
}

// Width a character takes in full-width form: printable ASCII and the space become two-byte forms.
std::size_t FullWidthUnit(std::string_view text, std::size_t i, std::size_t len) {
    auto b = static_cast<unsigned char>(text[i]);
    if (len == 1 && b >= 0x20 && b <= 0x7E) return 2;
    return UnitWidth(text, i, len);
}

}  // namespace

std::string ReplaceQuoteMarker(std::string_view text) {
    static constexpr std::string_view kQuote = "#引号";
    std::string out;
    std::size_t begin = 0;
    for (std::size_t at; (at = text.find(kQuote, begin)) != std::string_view::npos;
         begin = at + kQuote.size()) {
        out.append(text.substr(begin, at - begin));
        out.push_back('"');
    }
    out.append(text.substr(begin));
    return out;
}

bool IsAsciiDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = FoldAscii(c);
    return out;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && MatchAt(a, 0, b, true);
}

std::size_t FindText(std::string_view text, std::string_view needle, std::size_t from, bool ignoreCase) {
    if (from > text.size()) return std::string::npos;
    Cursor c(text, false);
    c.AdvanceTo(from);
    if (needle.empty()) return c.pos();
    return c.Find(needle, ignoreCase) ? c.pos() : std::string::npos;
}

int FindTextPosition(std::string_view text, std::string_view needle, int start, bool ignoreCase) {
    Cursor c(text);
    c.AdvanceToGbk(start > 1 ? static_cast<std::size_t>(start) - 1 : 0);
    if (!c.Find(needle, ignoreCase)) return 0;
    return static_cast<int>(c.gbk()) + 1;
}

std::string CutToGbkWidth(std::string_view text, std::size_t width) {
    Cursor c(text);
    std::size_t end = 0;
    while (!c.AtEnd()) {
        c.Step();
        if (c.gbk() > width) break;
        end = c.pos();
    }
    return std::string(text.substr(0, end));
}

bool ContainsText(std::string_view text, std::string_view needle, bool ignoreCase) {
    return FindText(text, needle, 0, ignoreCase) != std::string::npos;
}

std::string TextRightOfSeparator(std::string_view text, std::string_view separator, int position,
                                 bool ignoreCase) {
    if (separator.empty()) return std::string(text);
    if (position < 0) {
        Cursor c(text);
        c.AdvanceToGbk(static_cast<std::size_t>(-static_cast<long long>(position)) - 1);
        if (!c.Find(separator, ignoreCase)) return {};
        return std::string(text.substr(c.pos() + separator.size()));
    }
    const std::size_t total = Width(text);
    if (static_cast<std::size_t>(position) > total) return {};
    const std::size_t found =
        LastMatchWithin(text, separator, total - static_cast<std::size_t>(position), ignoreCase);
    if (found == std::string::npos) return {};
    return std::string(text.substr(found + separator.size()));
}

std::string TextLeftOfSeparator(std::string_view text, std::string_view separator, int position,
                                bool ignoreCase) {
    if (separator.empty()) return {};
    if (position >= 0) {
        Cursor c(text);
        c.AdvanceToGbk(position > 1 ? static_cast<std::size_t>(position) - 1 : 0);
        if (!c.Find(separator, ignoreCase)) return {};
        return std::string(text.substr(0, c.pos()));
    }
    const std::size_t total = Width(text);
    const std::size_t cut = position == -1 ? 0 : static_cast<std::size_t>(-static_cast<long long>(position));
    if (cut > total) return {};
    const std::size_t found = LastMatchWithin(text, separator, total - cut, ignoreCase);
    if (found == std::string::npos) return {};
    return std::string(text.substr(0, found));
}

std::string TextBetweenMarkers(std::string_view text, std::string_view startMarker,
                               std::string_view endMarker, int position, bool ignoreCase) {
    const std::string start = ReplaceQuoteMarker(startMarker);
    const std::string end = ReplaceQuoteMarker(endMarker);
    Cursor c(text);
    c.AdvanceToGbk(position > 1 ? static_cast<std::size_t>(position) - 1 : 0);
    if (!c.Find(start, ignoreCase)) return {};
    const std::size_t q = c.pos() + start.size();
    c.AdvanceTo(q);
    if (!c.Find(end, ignoreCase)) return {};
    return std::string(text.substr(q, c.pos() - q));
}

int CountLines(std::string_view text) {
    if (text.empty()) return 0;
    return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

std::string RemoveBlanks(std::string_view text) {
    std::size_t b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    std::size_t e = text.find_last_not_of(' ');
    return std::string(text.substr(b, e - b + 1));
}

std::string ReplaceTextChain(std::string_view text, std::initializer_list<TextReplacement> pairs, int count,
                             int start, bool caseSensitive) {
    std::string current(text);
    if (start < 1) start = 1;
    for (const TextReplacement& pair : pairs) {
        if (pair.find.empty() || count == 0) continue;
        Cursor c(current);
        c.AdvanceToGbk(static_cast<std::size_t>(start) - 1);
        std::string out;
        std::size_t copied = 0;
        int done = 0;
        while ((count < 0 || done < count) && c.Find(pair.find, !caseSensitive)) {
            out.append(current, copied, c.pos() - copied);
            out.append(pair.replacement);
            copied = c.pos() + pair.find.size();
            c.AdvanceTo(copied);
            ++done;
        }
        if (done == 0) continue;
        out.append(current, copied, std::string::npos);
        current = std::move(out);
    }
    return current;
}

std::string ReplaceTextChain(std::string_view text, std::string_view find, std::string_view replacement,
                             int count, int start, bool caseSensitive) {
    return ReplaceTextChain(text, {TextReplacement{find, replacement}}, count, start, caseSensitive);
}

std::string CopyText(std::string_view text) {
    return std::string(text);
}

int FindLineIndex(std::string_view text, std::string_view search, bool caseSensitive) {
    std::vector<std::string_view> lines = SplitViews(text, "\r\n");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bool hit = search.empty() ? !lines[i].empty()
                                  : FindText(lines[i], search, 0, !caseSensitive) != std::string::npos;
        if (hit) return static_cast<int>(i + 1);
    }
    return 0;
}

std::string GetLineAt(std::string_view text, int index) {
    if (index < 1) return {};
    std::vector<std::string_view> lines = SplitViews(text, "\r\n");
    if (static_cast<std::size_t>(index) > lines.size()) return {};
    return std::string(lines[index - 1]);
}

std::string GetLineAtByScan(std::string_view text, int index) {
    if (index == 0) return {};
    std::size_t start = 0;
    for (int i = 1; i < index; ++i) {
        std::size_t at = start <= text.size() ? text.find("\r\n", start) : std::string_view::npos;
        if (at == std::string_view::npos) return {};
        start = at + 2;
    }
    if (start >= text.size()) return {};
    std::size_t at = text.find("\r\n", start);
    return std::string(
        text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
}

std::string DeleteTextLine(std::string_view text, int index) {
    std::vector<std::string_view> lines = SplitViews(text, "\r\n");
    std::string out;
    out.reserve(text.size());
    bool first = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (index >= 1 && i + 1 == static_cast<std::size_t>(index)) continue;
        if (!first) out.append("\r\n");
        out.append(lines[i]);
        first = false;
    }
    return out;
}

std::string InsertTextAtChar(std::string_view text, std::string_view insertion, int position) {
    const long long offset = std::max(0LL, static_cast<long long>(position) - 2);
    std::size_t at = 0;
    std::size_t width = 0;
    while (at < text.size() && static_cast<long long>(width) < offset) {
        std::size_t len = UnitLength(text, at);
        width += FullWidthUnit(text, at, len);
        at += len;
    }
    std::string joined;
    joined.reserve(text.size() + insertion.size());
    joined.append(text.substr(0, at));
    joined.append(insertion);
    joined.append(text.substr(at));
    return ToHalfWidthText(joined);
}

std::vector<std::string> SplitText(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> views = SplitViews(text, separator);
    return std::vector<std::string>(views.begin(), views.end());
}

std::vector<std::string> SplitLines(std::string_view text) {
    return SplitText(text, "\r\n");
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out.append("\r\n");
        out.append(lines[i]);
    }
    return out;
}

int CollectTextsBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker,
                        std::vector<std::string>& result, bool ignoreCase, int maxLength,
                        std::string_view prefix, std::string_view suffix, bool keepStartMarker,
                        bool keepEndMarker, int start) {
    result.clear();
    if (startMarker.empty()) return 0;
    Cursor c(text);
    c.AdvanceToGbk(start > 1 ? static_cast<std::size_t>(start) - 1 : 0);
    while (c.Find(startMarker, ignoreCase)) {
        const std::size_t from = c.pos() + startMarker.size();
        c.AdvanceTo(from);
        Cursor end = c;
        if (!end.Find(endMarker, ignoreCase)) break;
        std::string piece;
        if (keepStartMarker) piece += startMarker;
        piece += prefix;
        piece += text.substr(from, end.pos() - from);
        piece += suffix;
        if (keepEndMarker) piece += endMarker;
        if (maxLength <= 0 || Width(piece) < static_cast<std::size_t>(maxLength))
            result.push_back(std::move(piece));
    }
    return static_cast<int>(result.size());
}
