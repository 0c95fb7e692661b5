#pragma once
// Conversions between the program's texts, UTF-8 web answers and UTF-16 for system services.
//
// Texts are UTF-8 in memory and GBK on disk; a text ends at its first zero byte (the conversions
// below stop there). Byte sets, UTF-16 included, are std::string holding raw bytes; UTF-16 is
// little-endian. Nothing here reports an error: a failed or empty conversion gives an empty result.
#include <cstdint>
#include <string>
#include <string_view>

// Code page of the program's texts as written on disk: 936 (GBK). Written once at start-up,
// only read afterwards.
extern std::uint32_t programCodePage;

// The code pages the conversions know: 65001 (UTF-8), 936 (GBK), and 0 for programCodePage.
inline constexpr std::uint32_t kCodePageGbk = 936;
inline constexpr std::uint32_t kCodePageUtf8 = 65001;

// Web answer bytes (UTF-8) to program text: the same characters, except that every invalid UTF-8
// sequence and every character GBK cannot hold has become "?", so that the text written as GBK is
// exactly the answer in GBK. "" gives "".
std::string Utf8ToAnsi(std::string_view utf8Bytes);

// Program text to UTF-16 bytes with the terminating zero unit; two zero bytes for an empty text.
std::string AnsiToUtf16(std::string_view text);

// Program text to UTF-16 bytes with the terminating zero unit; an empty byte set for an empty text.
std::string TextToWideBytes(std::string_view text);

// Bytes of a text in the given code page to UTF-16 bytes with the terminating zero unit; an empty byte
// set when there is no text before the first zero byte or the code page is unknown. Invalid sequences
// become U+FFFD (UTF-8) or "?" (GBK).
std::string MultiByteToWideBytes(std::string_view bytes, std::uint32_t codePage);

// The bytes of a zero-terminated UTF-16 string including its terminating zero unit (units x 2 + 2);
// empty for a null address or an empty string.
std::string WideTextToBytes(const char16_t* address);

// UTF-16 bytes (up to their first zero unit) to the bytes of a text in the given code page, without a
// terminating zero; characters the code page cannot hold (and unpaired surrogates) become "?".
// Empty when there is no unit before the first zero unit or the code page is unknown.
std::string WideBytesToAnsiText(std::string_view utf16Bytes, std::uint32_t codePage);

// UTF-16 bytes to program text: characters that programCodePage cannot hold become "?".
std::string WideBytesToText(std::string_view utf16Bytes);
