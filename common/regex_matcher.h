#pragma once
// Regular-expression matcher with the ECMAScript-like syntax of the classic script engines, over PCRE2.
//
// A matcher keeps the subject and the matches of its last Execute, so that matches, their groups and a
// replacement can be read afterwards. Patterns and subjects are UTF-8; invalid UTF-8 in the subject
// never matches a character but is stepped over safely. Indexes of matches and groups are 1-based.
// A matcher is meant for one thread at a time; each worker makes its own.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class RegexMatcher {
  public:
    RegexMatcher() = default;

    // A further matcher with the same pattern, subject and matches.
    RegexMatcher Copy() const { return *this; }

    // Compiles the pattern and finds its matches in the text (every match when global, the first
    // otherwise). Matching ignores case unless caseSensitive; with multiline "^" and "$" also match at
    // line breaks. With quotePlaceholder every "#引号" in the pattern stands for one double quote.
    // True when the search ran, also when nothing matched; false when the pattern does not compile or
    // the search gave up (a pattern too costly for the text). The previous results are dropped either way.
    bool Execute(std::string_view pattern, std::string_view text, bool caseSensitive = false,
                 bool multiline = true, bool global = true, bool quotePlaceholder = false);

    // The pattern of the last Execute (after placeholder replacement); empty before the first.
    std::string GetPattern() const { return pattern_; }

    // The subject with the matches of the last Execute replaced by the replacement, in which $1..$99
    // stand for groups, $& for the match, $` and $' for the text before and after it, $$ for "$".
    // Empty when the last Execute failed or there was none.
    std::string Replace(std::string_view replacement) const;

    // Number of matches of the last Execute.
    int GetMatchCount() const;

    // The text of match i; empty when there is no such match. With `position`, also its 0-based offset
    // in the subject counted in GBK bytes (-1 when there is no such match).
    std::string GetMatch(int i, int* position = nullptr) const;

    // The text of group j of match i; empty when there is no such match or group, or the group took no
    // part in the match. With `position`, also its 0-based offset counted in GBK bytes (-1 when none).
    std::string GetSubMatch(int i, int j, int* position = nullptr) const;

    // The number of capture groups (0 when the last Execute found no match).
    int GetSubMatchCount() const;

  private:
    static constexpr std::ptrdiff_t kUnset = -1;

    std::ptrdiff_t Begin(std::size_t match, std::size_t group) const;
    std::ptrdiff_t End(std::size_t match, std::size_t group) const;
    std::string Piece(std::size_t match, std::size_t group, int* position) const;

    std::string pattern_;
    std::string subject_;
    bool executed_ = false;   // the last Execute succeeded
    std::size_t groups_ = 0;  // capture groups of the pattern
    // Offsets of every match: (begin, end) of the whole match, then of each group; kUnset when a
    // group took no part.
    std::vector<std::ptrdiff_t> offsets_;
};

// Removes the blank lines of a CRLF text: every run from a line feed over white space only to a later
// carriage return (as "\n\s*\r" matches it) is removed, so that empty and white-space-only lines between
// two lines vanish; then one leading and one trailing CRLF are removed.
// RemoveBlankLines("a\r\n   \r\nb") == "a\r\nb".
std::string RemoveBlankLines(std::string_view text);
