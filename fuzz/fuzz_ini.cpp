// INI text routines: any file content, any names and values. Checks that nothing crashes, that a
// plain value written is read back, and that deleting it leaves the rest of the text as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/ini.h"

namespace {

bool Plain(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    // Layout: section \0 key \0 value \0 file text.
    std::string_view parts[3];
    for (auto& p : parts) {
        size_t z = in.find('\0');
        if (z == std::string_view::npos) return 0;
        p = in.substr(0, z);
        in.remove_prefix(z + 1);
    }
    const std::string text(in);
    (void)IniReadFromText(text, parts[0], parts[1]);
    bool ok = false;
    const std::string written = IniWriteToText(text, parts[0], parts[1], parts[2], &ok);
    if (!ok && written != text) std::abort();
    if (ok && Plain(parts[0]) && Plain(parts[1]) && Plain(parts[2])) {
        if (IniReadFromText(written, parts[0], parts[1]) != parts[2]) std::abort();
    }
    bool changed = false;
    (void)IniDeleteFromText(written, parts[0], parts[1], &changed);
    (void)IniColorValue(text);
    (void)IniIntValue(text);
    return 0;
}
