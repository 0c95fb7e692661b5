#include "common/ini_lines.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool IsLeadByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x81 && u <= 0xFE;
}

}  // namespace

std::string_view TrimIniBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::size_t FindAsciiInGbk(std::string_view gbk, char c) {
    for (std::size_t i = 0; i < gbk.size(); ++i) {
        if (IsLeadByte(gbk[i]) && i + 1 < gbk.size()) {
            ++i;
            continue;
        }
        if (gbk[i] == c) return i;
    }
    return std::string_view::npos;
}

std::string FoldGbkName(std::string_view gbk) {
    std::string out(gbk);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (IsLeadByte(out[i]) && i + 1 < out.size()) {
            ++i;
            continue;
        }
        if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
    }
    return out;
}

std::string_view UnquoteIniValue(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

IniLineShape ClassifyIniLine(std::string_view line) {
    IniLineShape shape;
    const std::string_view content = TrimIniBlanks(line);
    if (!content.empty() && content.front() == '[') {
        const std::string_view inner = content.substr(1);
        const std::size_t close = FindAsciiInGbk(inner, ']');
        shape.kind = IniLineKind::kSection;
        shape.name = TrimIniBlanks(close == std::string_view::npos ? inner : inner.substr(0, close));
    } else if (!content.empty() && content.front() != ';' && content.front() != '#') {
        const std::size_t eq = FindAsciiInGbk(content, '=');
        if (eq != std::string_view::npos) {
            shape.kind = IniLineKind::kKey;
            shape.name = TrimIniBlanks(content.substr(0, eq));
            shape.value = TrimIniBlanks(content.substr(eq + 1));
        }
    }
    return shape;
}

std::vector<IniTextLine> ScanIniLines(std::string_view text) {
    std::vector<IniTextLine> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        IniTextLine ln;
        ln.begin = pos;
        const std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) {
            ln.end = ln.next = text.size();
        } else {
            ln.next = nl + 1;
            ln.end = (nl > pos && text[nl - 1] == '\r') ? nl - 1 : nl;
        }
        static_cast<IniLineShape&>(ln) = ClassifyIniLine(text.substr(ln.begin, ln.end - ln.begin));
        lines.push_back(ln);
        pos = ln.next;
    }
    return lines;
}
