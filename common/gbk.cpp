#include "common/gbk.h"

#include <iconv.h>

#include <cerrno>

namespace {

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

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
    thread_local Converter conv("UTF-8", "CP936");
    return conv.Run(gbk, GbkBadLength);
}

std::string Utf8ToGbk(std::string_view utf8) {
    thread_local Converter conv("CP936", "UTF-8");
    return conv.Run(utf8, Utf8BadLength);
}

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

bool CharsetToUtf8(std::string_view bytes, const std::string& charset, std::string& out) {
    Converter conv("UTF-8", charset.c_str());
    if (!conv.Ok()) return false;
    out = conv.Run(bytes, [](std::string_view) { return std::size_t{1}; });
    return true;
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
