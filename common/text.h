#pragma once
// Text and line routines: cutting record texts at separators and markers, CRLF line lists.
//
// Texts are UTF-8 in memory and GBK on disk. Every position and length that these routines take or
// give counts bytes of the text as written in GBK, 1-based: an ASCII character counts 1, a Chinese
// character 2 (a character GBK cannot hold is written as "?" and counts 1). Searches step over whole
// characters, so a match never starts or ends inside a character. Ignoring case folds ASCII letters
// only. None of the routines changes its arguments; bad UTF-8 is stepped over byte-wise, never crashes.
//
// Line texts are split on CRLF: empty lines between two CRLFs are kept, nothing after a final CRLF
// counts as a line, and an empty text has no lines. Line indexes are 1-based.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The text after the chosen occurrence of the separator; empty when there is none.
// position >= 0: the last occurrence lying wholly within the first (width - position) bytes
// (0: the last occurrence in the text). position < 0: the first occurrence starting at or after
// byte |position| (-1: the first occurrence). An empty separator gives the whole text.
std::string TextRightOfSeparator(std::string_view text, std::string_view separator, int position = 0,
                                 bool ignoreCase = false);

// The text before the chosen occurrence of the separator; empty when there is none.
// position >= 0: the first occurrence starting at or after byte position (0 and 1: from the start).
// position = -1: the last occurrence; position <= -2: the last occurrence lying wholly within the
// first (width - |position|) bytes. An empty separator gives the empty text.
std::string TextLeftOfSeparator(std::string_view text, std::string_view separator, int position = 1,
                                bool ignoreCase = false);

// The text between the first start marker at or after byte position and the first end marker after
// it; empty when either is missing. "#引号" in a marker stands for one double-quote character.
std::string TextBetweenMarkers(std::string_view text, std::string_view startMarker,
                               std::string_view endMarker, int position = 1, bool ignoreCase = false);

// The text with every "#引号" replaced by one double-quote character (how markers and patterns write
// a quote).
std::string ReplaceQuoteMarker(std::string_view text);

// Number of line-feed bytes + 1 (also when the text ends with a line break); 0 for an empty text.
int CountLines(std::string_view text);

// The text without leading and trailing spaces (byte 0x20 only; tabs and line breaks stay).
std::string RemoveBlanks(std::string_view text);

// One find/replacement pair of ReplaceTextChain.
struct TextReplacement {
    std::string_view find;
    std::string_view replacement;
};

// Applies the pairs in order, each to the result of the previous one. Occurrences beginning at or after
// byte `start` are replaced left to right without overlap; `count` < 0 replaces all, otherwise only the
// first `count` (0 replaces nothing). ASCII letters match without case unless caseSensitive. A pair with
// an empty find text does nothing.
std::string ReplaceTextChain(std::string_view text, std::initializer_list<TextReplacement> pairs,
                             int count = -1, int start = 1, bool caseSensitive = false);
std::string ReplaceTextChain(std::string_view text, std::string_view find, std::string_view replacement,
                             int count = -1, int start = 1, bool caseSensitive = false);

// True when the text is not empty and holds only the ASCII digits 0-9.
bool IsAsciiDigits(std::string_view text);

// The text with the ASCII letters A-Z in lower case; every other byte stays as it is.
std::string AsciiLower(std::string_view text);

// True when the texts are equal, ASCII letters compared without case (every other byte exactly).
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

// A new copy of the text.
std::string CopyText(std::string_view text);

// 1-based index of the first CRLF line that contains `search` (ASCII case ignored unless caseSensitive);
// 0 when none. An empty search text finds the first non-empty line.
int FindLineIndex(std::string_view text, std::string_view search, bool caseSensitive = false);

// The CRLF line with the 1-based index; empty when the index is below 1 or past the last line.
std::string GetLineAt(std::string_view text, int index);

// The same line found by scanning for CRLF pairs: empty for index 0 or past the last line; a negative
// index gives the first line.
std::string GetLineAtByScan(std::string_view text, int index);

// The lines of the text without the indexed one, joined by CRLF with none after the last. An index out
// of range gives the lines re-joined (a final CRLF is dropped).
std::string DeleteTextLine(std::string_view text, int index);

// The text with the insertion placed at `position`, counted in the text's full-width form (every
// character 2 bytes): the insertion goes before byte offset position - 2 (position 6: after the second
// character). The result comes back in half width, so full-width ASCII forms in the input become ASCII.
// InsertTextAtChar("0930", ":", 6) == "09:30".
std::string InsertTextAtChar(std::string_view text, std::string_view insertion, int position);

// Splits on the separator: empty items between two separators are kept, the empty remainder after a final
// separator is not, an empty text has no items. Matches start on whole characters; exact case.
// An empty separator gives the whole text as one item.
std::vector<std::string> SplitText(std::string_view text, std::string_view separator);

// SplitText(text, "\r\n").
std::vector<std::string> SplitLines(std::string_view text);

// Lines joined with CRLF between them and none after the last.
std::string JoinLines(const std::vector<std::string>& lines);

// Byte offset (0-based, in the UTF-8 text) of the first occurrence of `needle` starting at or after UTF-8
// offset `from` on a character boundary; std::string::npos when none. An empty needle is found at `from`.
std::size_t FindText(std::string_view text, std::string_view needle, std::size_t from = 0,
                     bool ignoreCase = false);

// The 1-based GBK position of the first occurrence of `needle` that starts at or after the 1-based GBK
// position `start` (below 1 counts as 1; a position inside a character starts at the next one); 0 when
// there is none. An empty needle is found at the start position.
//   FindTextPosition("涨停ab", "ab") == 5
int FindTextPosition(std::string_view text, std::string_view needle, int start = 1, bool ignoreCase = false);

// The longest start of the text that is at most `width` GBK bytes wide and ends on a whole character.
//   CutToGbkWidth("涨停板", 5) == "涨停"
std::string CutToGbkWidth(std::string_view text, std::size_t width);

// True when `needle` occurs in the text (on character boundaries).
bool ContainsText(std::string_view text, std::string_view needle, bool ignoreCase = false);

// Collects into `result` (emptied first) every text between a start marker and the next end marker,
// searching from the 1-based GBK position `start`; returns how many it collected. After each piece the
// search for the next start marker goes on right after the last start marker, so with equal markers
// every text between two successive markers is collected ("a~b~c~d" with "~", "~" gives "b", "c").
// Each piece is prefix + piece + suffix, with the start marker in front when keepStartMarker and the end
// marker behind when keepEndMarker. With maxLength > 0 a piece is kept only when its GBK width is below
// maxLength. ignoreCase folds ASCII letters in both marker searches. An empty start marker finds nothing.
int CollectTextsBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker,
                        std::vector<std::string>& result, bool ignoreCase = false, int maxLength = 0,
                        std::string_view prefix = {}, std::string_view suffix = {},
                        bool keepStartMarker = false, bool keepEndMarker = false, int start = 1);
