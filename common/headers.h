#pragma once
// Request header blocks and cookie lists, shared by the two web request routines.
//
// A header block is header lines ("Name: value") separated by CRLF. A cookie list is cookie items
// separated by "; " (semicolon and one space; "a=1;b=2" is one item). Splitting follows SplitText:
// empty items between two separators are kept, the empty remainder after a final separator is not.
// All routines are pure text routines except MergeCookies, which writes into its arguments.
#include <string>
#include <string_view>
#include <vector>

// The block with every header name capitalised: the first byte of the name and the first byte after
// every "-" of the name upper-cased when it is an ASCII letter; everything else unchanged. Lines without
// a colon are dropped; no CRLF after the last line ("" when no line has a colon).
std::string NormalizeHeaderLines(std::string_view block);

// The text with its first byte upper-cased if it is an ASCII letter.
std::string CapitalizeFirstLetter(std::string_view text);

// The value of the first line that begins with `name` (exact case): the text after the last
// "name: " in that line; empty when no line begins with the name or the line lacks "name: ".
std::string HeaderValueByName(std::string_view block, std::string_view name);

// Merges the cookies that were sent (older) with those that came back (newer); the newer list wins.
// Both lists are trimmed of spaces first (and a final ";" gets its space), and written back so.
// An older cookie survives only when the newer list has no cookie of its name; items ending with
// "=deleted" are dropped; exact duplicates are removed. The result is also written into `older`.
std::string MergeCookies(std::string& older, std::string& newer);

// The part of a cookie item before its first "=" (the whole item when it has none), without leading
// and trailing spaces.
std::string CookieName(std::string_view item);

// True when some item's cookie name equals `name` exactly.
bool HasCookieName(const std::vector<std::string>& items, std::string_view name);

// The items of the text split on the separator, later exact duplicates removed, joined by the separator.
std::string RemoveDuplicateItems(std::string_view text, std::string_view separator);

// 1-based index of the first item exactly equal to `text`; -1 when none.
int IndexOfText(const std::vector<std::string>& items, std::string_view text);
