#pragma once
// The one pair of conversions between text in memory (UTF-8) and text on disk (GBK, code page 936).
#include <cstddef>
#include <string>
#include <string_view>

// GBK bytes to UTF-8. A byte sequence that is not GBK (a lone lead byte, a bad trail byte)
// becomes "?" and the conversion goes on after it.
std::string GbkToUtf8(std::string_view gbk);

// UTF-8 to GBK bytes. Invalid UTF-8 and characters that GBK cannot hold become "?".
std::string Utf8ToGbk(std::string_view utf8);

// Bytes in the named charset (as iconv names it: "big5", "gb18030", ...) to UTF-8 in `out`. Every byte
// that does not decode becomes "?" and the conversion goes on after it. False (and `out` untouched)
// when the charset is unknown.
bool CharsetToUtf8(std::string_view bytes, const std::string& charset, std::string& out);

// Width of a UTF-8 text once written as GBK: ASCII counts 1, every other character 2
// (a character GBK cannot hold is written as "?" and counts 1).
std::size_t GbkWidth(std::string_view utf8);

// True when the bytes are GBK text as a careful reader takes it: ASCII bytes, and pairs of a lead
// byte 0x81-0xFE with a trail byte 0x40-0x7E or 0x80-0xFE. A lone 0x80 or 0xFF byte, a lead byte
// without its trail and a bad trail byte make it false.
bool IsValidGbk(std::string_view bytes);

// True when the bytes are well-formed UTF-8 (no overlong forms, no encoded surrogates, nothing
// above U+10FFFF).
bool IsValidUtf8Text(std::string_view bytes);

// The text with every byte that does not belong to a well-formed UTF-8 sequence replaced by "?".
std::string ValidUtf8Text(std::string_view bytes);
