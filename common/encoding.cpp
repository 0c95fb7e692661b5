#include "common/encoding.h"

#include <cstring>

#include "common/gbk.h"

std::uint32_t programCodePage = kCodePageGbk;

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The text before the first zero byte.
std::string_view UpToZero(std::string_view bytes) {
    std::size_t z = bytes.find('\0');
    return z == std::string_view::npos ? bytes : bytes.substr(0, z);
}

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Decodes one UTF-8 character at s[i]; a bad sequence (its maximal well-started part) gives U+FFFD.
char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    std::size_t n;
    char32_t cp;
    char32_t min;
    if ((b >> 5) == 0x6) {
        n = 2, cp = b & 0x1F, min = 0x80;
    } else if ((b >> 4) == 0xE) {
        n = 3, cp = b & 0x0F, min = 0x800;
    } else if ((b >> 3) == 0x1E) {
        n = 4, cp = b & 0x07, min = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    std::size_t k = 1;
    for (; k < n && i + k < s.size() && IsContinuation(static_cast<unsigned char>(s[i + k])); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += k;
    if (k < n || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

void AppendUtf16(std::string& out, char32_t cp) {
    auto unit = [&out](char16_t u) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    };
    if (cp >= 0x10000) {
        cp -= 0x10000;
        unit(static_cast<char16_t>(0xD800 + (cp >> 10)));
        unit(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        unit(static_cast<char16_t>(cp));
    }
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// UTF-8 (up to its first zero byte) to UTF-16LE bytes without a terminator.
std::string Utf8ToUtf16Bytes(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() * 2);
    for (std::size_t i = 0; i < utf8.size();) AppendUtf16(out, DecodeUtf8(utf8, i));
    return out;
}

// UTF-16LE bytes up to their first zero unit (an odd last byte is ignored) to UTF-8; an unpaired
// surrogate becomes "?" so that it reads the same in every code page.
std::string Utf16BytesToUtf8(std::string_view bytes) {
    std::string out;
    const std::size_t units = bytes.size() / 2;
    auto at = [&bytes](std::size_t k) {
        return static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * k]) |
                                     (static_cast<unsigned char>(bytes[2 * k + 1]) << 8));
    };
    for (std::size_t k = 0; k < units; ++k) {
        char16_t u = at(k);
        if (u == 0) break;
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units && at(k + 1) >= 0xDC00 && at(k + 1) <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (at(k + 1) - 0xDC00));
            ++k;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out.push_back('?');
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

std::uint32_t Resolve(std::uint32_t codePage) {
    return codePage == 0 ? programCodePage : codePage;
}

bool IsAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

std::string Utf8ToAnsi(std::string_view utf8Bytes) {
    std::string_view text = UpToZero(utf8Bytes);
    if (IsAscii(text)) return std::string(text);
    // Written as GBK and read back: what GBK cannot hold is "?" from here on.
    return GbkToUtf8(Utf8ToGbk(text));
}

std::string AnsiToUtf16(std::string_view text) {
    std::string out = Utf8ToUtf16Bytes(UpToZero(text));
    out.append(2, '\0');
    return out;
}

std::string TextToWideBytes(std::string_view text) {
    std::string_view t = UpToZero(text);
    if (t.empty()) return {};
    std::string out = Utf8ToUtf16Bytes(t);
    out.append(2, '\0');
    return out;
}

std::string MultiByteToWideBytes(std::string_view bytes, std::uint32_t codePage) {
    std::string_view t = UpToZero(bytes);
    if (t.empty()) return {};
    std::string out;
    switch (Resolve(codePage)) {
        case kCodePageUtf8:
            out = Utf8ToUtf16Bytes(t);
            break;
        case kCodePageGbk:
            out = Utf8ToUtf16Bytes(GbkToUtf8(t));
            break;
        default:
            return {};
    }
    out.append(2, '\0');
    return out;
}

std::string WideTextToBytes(const char16_t* address) {
    if (address == nullptr) return {};
    std::size_t n = 0;
    while (address[n] != 0) ++n;
    if (n == 0) return {};
    std::string out;
    out.reserve(2 * n + 2);
    for (std::size_t k = 0; k <= n; ++k) {
        out.push_back(static_cast<char>(address[k] & 0xFF));
        out.push_back(static_cast<char>(address[k] >> 8));
    }
    return out;
}

std::string WideBytesToAnsiText(std::string_view utf16Bytes, std::uint32_t codePage) {
    std::string utf8 = Utf16BytesToUtf8(utf16Bytes);
    if (utf8.empty()) return {};
    switch (Resolve(codePage)) {
        case kCodePageUtf8:
            return utf8;
        case kCodePageGbk:
            return Utf8ToGbk(utf8);
        default:
            return {};
    }
}

std::string WideBytesToText(std::string_view utf16Bytes) {
    std::string utf8 = Utf16BytesToUtf8(utf16Bytes);
    if (Resolve(programCodePage) == kCodePageGbk && !IsAscii(utf8)) return GbkToUtf8(Utf8ToGbk(utf8));
    return utf8;
}
