#include "common/regex_matcher.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>

#include "common/gbk.h"
#include "common/text.h"

namespace {

// Search effort caps: a pattern that backtracks without end on a large text gives up instead of hanging.
constexpr uint32_t kMatchLimit = 10'000'000;
constexpr uint32_t kHeapLimitKiB = 64 * 1024;

struct CodeDeleter {
    void operator()(pcre2_code* c) const { pcre2_code_free(c); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* m) const { pcre2_match_data_free(m); }
};
struct CompileContextDeleter {
    void operator()(pcre2_compile_context* c) const { pcre2_compile_context_free(c); }
};
struct MatchContextDeleter {
    void operator()(pcre2_match_context* c) const { pcre2_match_context_free(c); }
};

bool IsScriptSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

bool RegexMatcher::Execute(std::string_view pattern, std::string_view text, bool caseSensitive,
                           bool multiline, bool global, bool quotePlaceholder) {
    executed_ = false;
    groups_ = 0;
    offsets_.clear();
    pattern_ = quotePlaceholder ? ReplaceQuoteMarker(pattern) : std::string(pattern);
    subject_.assign(text);

    std::unique_ptr<pcre2_compile_context, CompileContextDeleter> cctx(pcre2_compile_context_create(nullptr));
    if (!cctx) return false;
    pcre2_set_newline(cctx.get(), PCRE2_NEWLINE_ANYCRLF);
    uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_ALT_BSUX | PCRE2_DOLLAR_ENDONLY;
    if (!caseSensitive) options |= PCRE2_CASELESS;
    if (multiline) options |= PCRE2_MULTILINE;
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    std::unique_ptr<pcre2_code, CodeDeleter> code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern_.data()),
                                                                pattern_.size(), options, &error,
                                                                &errorOffset, cctx.get()));
    if (!code) return false;
    uint32_t captures = 0;
    pcre2_pattern_info(code.get(), PCRE2_INFO_CAPTURECOUNT, &captures);
    std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(
        pcre2_match_data_create_from_pattern(code.get(), nullptr));
    std::unique_ptr<pcre2_match_context, MatchContextDeleter> mctx(pcre2_match_context_create(nullptr));
    if (!data || !mctx) return false;
    pcre2_set_match_limit(mctx.get(), kMatchLimit);
    pcre2_set_heap_limit(mctx.get(), kHeapLimitKiB);

    const auto* subject = reinterpret_cast<PCRE2_SPTR>(subject_.data());
    const PCRE2_SIZE length = subject_.size();
    PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data.get());
    const std::size_t stride = 2 * (captures + 1);
    PCRE2_SIZE start = 0;
    uint32_t flags = 0;
    for (;;) {
        int rc = pcre2_match(code.get(), subject, length, start, flags, data.get(), mctx.get());
        if (rc == PCRE2_ERROR_NOMATCH) {
            if (flags == 0) break;
            // No non-empty match where the empty one was: move on by one character (CRLF counts as one).
            PCRE2_SIZE next = start + 1;
            if (subject_[start] == '\r' && next < length && subject_[next] == '\n') ++next;
            while (next < length && (subject[next] & 0xC0) == 0x80) ++next;
            if (next > length) break;
            start = next;
            flags = 0;
            continue;
        }
        if (rc < 0) {  // limits reached or an internal error: no result rather than a partial one
            offsets_.clear();
            return false;
        }
        for (std::size_t k = 0; k < stride; ++k) {
            bool set = k / 2 < static_cast<std::size_t>(rc) && ov[k] != PCRE2_UNSET;
            offsets_.push_back(set ? static_cast<std::ptrdiff_t>(ov[k]) : kUnset);
        }
        if (!global) break;
        flags = 0;
        start = ov[1];
        if (ov[0] == ov[1]) {
            if (ov[0] >= length) break;
            flags = PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED;
        }
    }
    groups_ = captures;
    executed_ = true;
    return true;
}

int RegexMatcher::GetMatchCount() const {
    return static_cast<int>(offsets_.size() / (2 * (groups_ + 1)));
}

int RegexMatcher::GetSubMatchCount() const {
    return GetMatchCount() > 0 ? static_cast<int>(groups_) : 0;
}

std::ptrdiff_t RegexMatcher::Begin(std::size_t match, std::size_t group) const {
    return offsets_[match * 2 * (groups_ + 1) + 2 * group];
}

std::ptrdiff_t RegexMatcher::End(std::size_t match, std::size_t group) const {
    return offsets_[match * 2 * (groups_ + 1) + 2 * group + 1];
}

std::string RegexMatcher::Piece(std::size_t match, std::size_t group, int* position) const {
    std::ptrdiff_t b = Begin(match, group);
    std::ptrdiff_t e = End(match, group);
    if (b == kUnset || e == kUnset || e < b) {
        if (position) *position = -1;
        return {};
    }
    if (position) *position = static_cast<int>(GbkWidth(std::string_view(subject_).substr(0, b)));
    return subject_.substr(b, e - b);
}

std::string RegexMatcher::GetMatch(int i, int* position) const {
    if (i < 1 || i > GetMatchCount()) {
        if (position) *position = -1;
        return {};
    }
    return Piece(i - 1, 0, position);
}

std::string RegexMatcher::GetSubMatch(int i, int j, int* position) const {
    if (i < 1 || i > GetMatchCount() || j < 1 || static_cast<std::size_t>(j) > groups_) {
        if (position) *position = -1;
        return {};
    }
    return Piece(i - 1, j, position);
}

std::string RegexMatcher::Replace(std::string_view replacement) const {
    if (!executed_) return {};
    std::string out;
    out.reserve(subject_.size());
    std::size_t copied = 0;
    const std::size_t count = static_cast<std::size_t>(GetMatchCount());
    for (std::size_t m = 0; m < count; ++m) {
        const auto b = static_cast<std::size_t>(Begin(m, 0));
        const auto e = static_cast<std::size_t>(End(m, 0));
        out.append(subject_, copied, b - copied);
        for (std::size_t k = 0; k < replacement.size(); ++k) {
            char c = replacement[k];
            char d = k + 1 < replacement.size() ? replacement[k + 1] : '\0';
            if (c != '$' || d == '\0') {
                out.push_back(c);
            } else if (d == '$') {
                out.push_back('$');
                ++k;
            } else if (d == '&') {
                out.append(subject_, b, e - b);
                ++k;
            } else if (d == '`') {
                out.append(subject_, 0, b);
                ++k;
            } else if (d == '\'') {
                out.append(subject_, e, std::string::npos);
                ++k;
            } else if (d >= '0' && d <= '9') {
                // $nn when that group exists, else $n when that one does, else the text as it stands.
                std::size_t one = static_cast<std::size_t>(d - '0');
                char d2 = k + 2 < replacement.size() ? replacement[k + 2] : '\0';
                std::size_t two =
                    (d2 >= '0' && d2 <= '9') ? one * 10 + static_cast<std::size_t>(d2 - '0') : 0;
                std::size_t group = 0, used = 0;
                if (two >= 1 && two <= groups_) {
                    group = two, used = 2;
                } else if (one >= 1 && one <= groups_) {
                    group = one, used = 1;
                }
                if (used == 0) {
                    out.push_back(c);
                    continue;
                }
                std::ptrdiff_t gb = Begin(m, group), ge = End(m, group);
                if (gb != kUnset && ge != kUnset && ge >= gb) out.append(subject_, gb, ge - gb);
                k += used;
            } else {
                out.push_back(c);
            }
        }
        copied = e;
    }
    out.append(subject_, copied, std::string::npos);
    return out;
}

std::string RemoveBlankLines(std::string_view text) {
    // The same result as replacing every match of "\n\s*\r" by nothing, in one linear pass: from a line
    // feed, the greedy white-space run ends at the last carriage return within that run.
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '\n') {
            out.push_back(text[i++]);
            continue;
        }
        std::size_t j = i + 1;
        std::size_t lastCr = std::string_view::npos;
        while (j < text.size() && IsScriptSpace(text[j])) {
            if (text[j] == '\r') lastCr = j;
            ++j;
        }
        if (lastCr != std::string_view::npos) {
            i = lastCr + 1;  // the run from the line feed to that carriage return goes
        } else {
            // No match can start at any line feed of this run: keep it whole.
            out.append(text.substr(i, j - i));
            i = j;
        }
    }
    std::string_view result = out;
    if (result.starts_with("\r\n")) result.remove_prefix(2);
    if (result.ends_with("\r\n")) result.remove_suffix(2);
    return std::string(result);
}
