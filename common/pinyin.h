#pragma once
// Pinyin initials of Chinese names, for finding plates by typing e.g. "ZQGN".
#include <string>
#include <string_view>

// The text with full-width forms made half-width, every GB2312 Chinese character replaced by the
// first letter of its pinyin reading (lower case; a reading without initial consonant gives its
// vowel), ASCII characters copied as they stand, and every other character (punctuation such as
// "·", characters outside GB2312, invalid bytes) dropped. A character with several readings takes
// the one of the word it stands in, where a short table of common words knows it (银行 "yh",
// 重庆 "cq", 长春 "cc", 厦门 "xm", ...); elsewhere its first reading.
//   PinyinInitials("AI芯片") == "AIxp"; ToUpperText(PinyinInitials("AI芯片")) == "AIXP"
std::string PinyinInitials(std::string_view text);

// Looks at the text in its GBK form. Without the pattern: true when the text, with its half-width
// and full-width spaces left out, is longer than one byte and its leading bytes (as many as that
// length) are all 0x80 or above. With the pattern: the length test as before, and every character
// lies in U+4E00 to U+9FA5.
bool IsChineseText(std::string_view text, bool usePattern = false);

// A copy with the ASCII letters a to z made capitals; every other character stays.
std::string ToUpperText(std::string_view text);
