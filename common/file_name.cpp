#include "common/file_name.h"

std::string SafeFileNameComponent(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) continue;
        switch (c) {
            case '/':
            case '\\':
            case '<':
            case '>':
            case ':':
            case '"':
            case '|':
            case '?':
            case '*':
                continue;
            default:
                out.push_back(c);
        }
    }
    if (out.find_first_not_of('.') == std::string::npos) return {};
    return out;
}
