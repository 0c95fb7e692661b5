#include "common/gbk.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <cerrno>

namespace {

// Length of the UTF-8 sequence at the start of `s` if it is well formed, else 1.
size_t Utf8BadLength(std::string_view s) {
    auto b = static_cast<unsigned char>(s[0]);
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    // A bad sequence is skipped as its maximal well-started part (one "?" for it).
    size_t i = 1;
    while (i < n && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;  // == n: well formed but unmappable, skip the whole character
}

size_t GbkBadLength(std::string_view s) {
    auto b = static_cast<unsigned char>(s[0]);
    if (b >= 0x81 && b <= 0xFE && s.size() >= 2) {
        auto t = static_cast<unsigned char>(s[1]);
        if (t >= 0x40 && t <= 0xFE && t != 0x7F) return 2;  // a well-formed pair with no character
    }
    return 1;
}

#ifdef _WIN32

// The code-page functions of Windows. Every conversion first tries the whole text strictly; only a text
// with a bad byte or a character the target cannot hold goes piece by piece, each bad piece giving "?",
// in the same pieces as the iconv version (GbkBadLength, Utf8BadLength).
constexpr UINT kGbkCodePage = 936;

// `in` to UTF-16 in code page `cp`; false when a byte does not decode.
bool ToWide(UINT cp, std::string_view in, std::wstring& out) {
    out.clear();
    if (in.empty()) return true;
    const int n =
        MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, in.data(), static_cast<int>(in.size()), nullptr, 0);
    if (n <= 0) return false;
    out.resize(static_cast<size_t>(n));
    return MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, in.data(), static_cast<int>(in.size()), out.data(),
                               n) == n;
}

// UTF-16 to code page `cp`; false when a character has no form there (GBK) or does not encode.
bool FromWide(UINT cp, const std::wstring& in, std::string& out) {
    out.clear();
    if (in.empty()) return true;
    BOOL usedDefault = FALSE;
    BOOL* used = cp == CP_UTF8 ? nullptr : &usedDefault;
    const DWORD flags = cp == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    const int n =
        WideCharToMultiByte(cp, flags, in.data(), static_cast<int>(in.size()), nullptr, 0, nullptr, used);
    if (n <= 0 || usedDefault) return false;
    out.resize(static_cast<size_t>(n));
    return WideCharToMultiByte(cp, flags, in.data(), static_cast<int>(in.size()), out.data(), n, nullptr,
                               used) == n &&
           !usedDefault;
}

// GBK's user-defined areas hold no character: like iconv, neither direction maps them to private use.
bool HasPrivateUse(const std::wstring& text) {
    for (wchar_t c : text)
        if (c >= 0xE000 && c <= 0xF8FF) return true;
    return false;
}

bool Convert(UINT from, UINT to, std::string_view in, std::string& out) {
    std::wstring wide;
    if (!ToWide(from, in, wide)) return false;
    if ((from == kGbkCodePage || to == kGbkCodePage) && HasPrivateUse(wide)) return false;
    return FromWide(to, wide, out);
}

// Piece by piece: `pieceLength` gives the length of the piece at the start of a text.
template <typename PieceFn>
std::string ConvertPieces(UINT from, UINT to, std::string_view in, PieceFn pieceLength) {
    std::string whole;
    if (Convert(from, to, in, whole)) return whole;
    std::string out, piece;
    for (size_t i = 0; i < in.size();) {
        size_t n = pieceLength(in.substr(i));
        if (n == 0 || n > in.size() - i) n = in.size() - i;
        if (Convert(from, to, in.substr(i, n), piece))
            out += piece;
        else
            out += '?';
        i += n;
    }
    return out;
}

// The Windows code page of a charset name as iconv knows it; 0 for an unknown name.
UINT CodePageOf(const std::string& charset) {
    std::string name;
    for (char c : charset) name += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    static const std::pair<const char*, UINT> kPages[] = {
        {"gbk", 936},      {"gb2312", 936},        {"cp936", 936},      {"gb18030", 54936},
        {"big5", 950},     {"cp950", 950},         {"big5-hkscs", 951}, {"utf-8", CP_UTF8},
        {"utf8", CP_UTF8}, {"shift_jis", 932},     {"sjis", 932},       {"cp932", 932},
        {"euc-jp", 20932}, {"euc-kr", 949},        {"cp949", 949},      {"iso-8859-1", 28591},
        {"latin1", 28591}, {"windows-1252", 1252}, {"cp1252", 1252},    {"us-ascii", 20127},
    };
    for (const auto& [n, page] : kPages)
        if (name == n) return page;
    return 0;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
    return ConvertPieces(kGbkCodePage, CP_UTF8, gbk, GbkBadLength);
}

std::string Utf8ToGbk(std::string_view utf8) {
    return ConvertPieces(CP_UTF8, kGbkCodePage, utf8, Utf8BadLength);
}

bool CharsetToUtf8(std::string_view bytes, const std::string& charset, std::string& out) {
    const UINT page = CodePageOf(charset);
    if (page == 0 || !IsValidCodePage(page)) return false;
    // The shortest piece (one to four bytes) that decodes; a byte that starts none is "?".
    out = ConvertPieces(page, CP_UTF8, bytes, [page](std::string_view s) {
        std::string piece;
        for (size_t n = 1; n <= 4 && n <= s.size(); ++n)
            if (Convert(page, CP_UTF8, s.substr(0, n), piece)) return n;
        return size_t{1};
    });
    return true;
}

#else

// One converter per thread and direction; iconv descriptors are not thread-safe.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // False when iconv does not know one of the two charsets.
    bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts `in`; every input sequence that cannot be converted is replaced by "?".
    // `badLength` tells how many input bytes to skip for one bad sequence.
    template <typename SkipFn>
    std::string Run(std::string_view in, SkipFn badLength) {
        std::string out;
        if (in.empty() || cd_ == reinterpret_cast<iconv_t>(-1)) return out;
        out.reserve(in.size() * 3 / 2 + 16);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buf[4096];
        while (srcLeft > 0) {
            char* dst = buf;
            size_t dstLeft = sizeof buf;
            size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buf, dst - buf);
            if (r != static_cast<size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            // EILSEQ (bad or unmappable sequence) or EINVAL (truncated at the end).
            size_t skip = badLength(std::string_view(src, srcLeft));
            if (skip == 0 || skip > srcLeft) skip = srcLeft;
            out.push_back('?');
            src += skip;
            srcLeft -= skip;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

  private:
    iconv_t cd_;
};

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
    thread_local Converter conv("UTF-8", "CP936");
    return conv.Run(gbk, GbkBadLength);
}

std::string Utf8ToGbk(std::string_view utf8) {
    thread_local Converter conv("CP936", "UTF-8");
    return conv.Run(utf8, Utf8BadLength);
}

bool CharsetToUtf8(std::string_view bytes, const std::string& charset, std::string& out) {
    Converter conv("UTF-8", charset.c_str());
    if (!conv.Ok()) return false;
    out = conv.Run(bytes, [](std::string_view) { return std::size_t{1}; });
    return true;
}

#endif

std::size_t GbkWidth(std::string_view utf8) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            ++width;
            ++i;
            continue;
        }
        std::size_t n = Utf8BadLength(utf8.substr(i));
        width += (n == 1) ? 1 : Utf8ToGbk(utf8.substr(i, n)).size();  // "?" counts 1
        i += n;
    }
    return width;
}

bool IsValidGbk(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) continue;
        if (b == 0x80 || b == 0xFF || i + 1 >= bytes.size()) return false;
        const auto t = static_cast<unsigned char>(bytes[++i]);
        if (t < 0x40 || t == 0x7F || t == 0xFF) return false;
    }
    return true;
}

namespace {

// Length of the well-formed UTF-8 sequence at s[i], or 0 when none starts there.
std::size_t Utf8SequenceAt(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t n = b < 0x80                   ? 1
                          : (b >= 0xC2 && b <= 0xDF) ? 2
                          : (b >= 0xE0 && b <= 0xEF) ? 3
                          : (b >= 0xF0 && b <= 0xF4) ? 4
                                                     : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    const auto c = static_cast<unsigned char>(s[i + (n > 1 ? 1 : 0)]);
    if (n == 3 && ((b == 0xE0 && c < 0xA0) || (b == 0xED && c >= 0xA0))) return 0;
    if (n == 4 && ((b == 0xF0 && c < 0x90) || (b == 0xF4 && c >= 0x90))) return 0;
    return n;
}

}  // namespace

bool IsValidUtf8Text(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = Utf8SequenceAt(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string ValidUtf8Text(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = Utf8SequenceAt(s, i);
        if (n == 0) {
            out += '?';
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    return out;
}
