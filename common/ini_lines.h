#pragma once
// The lines of an INI text (GBK bytes) as the profile routines see them. Shared by the settings files
// and the mark-file writer, so both read a file's sections and entries the same way.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The text without leading and trailing blanks (space, tab, CR, VT, FF).
std::string_view TrimIniBlanks(std::string_view s);

// Position of the ASCII byte `c` in GBK text, stepping over double-byte characters; npos when none.
std::size_t FindAsciiInGbk(std::string_view gbk, char c);

// A GBK name with its ASCII letters folded to lower case, for matching names without case.
std::string FoldGbkName(std::string_view gbk);

// The value without one pair of matching enclosing quotes (" or ').
std::string_view UnquoteIniValue(std::string_view value);

enum class IniLineKind { kOther, kSection, kKey };

// What one line (without its line break) is: a section header starts with "["; an entry holds "="
// and starts with neither ";" nor "#". Name and value are trimmed views into the line; the section
// name ends at the first "]", an entry's value keeps its quotes.
struct IniLineShape {
    IniLineKind kind = IniLineKind::kOther;
    std::string_view name;
    std::string_view value;
};
IniLineShape ClassifyIniLine(std::string_view line);

// One line of a text with its place: lines end at LF, and a CR right before the LF belongs to the
// line break. The shape's views point into the scanned text.
struct IniTextLine : IniLineShape {
    std::size_t begin = 0;  // first byte
    std::size_t end = 0;    // end of the content (before the line break)
    std::size_t next = 0;   // first byte of the next line
};

// The lines of the text in order; text after the last LF is a line too, an empty text has none.
std::vector<IniTextLine> ScanIniLines(std::string_view text);
