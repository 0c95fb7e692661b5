#include "common/headers.h"

#include "common/text.h"

namespace {

bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Trimmed of spaces; a list ending with ";" gets the space that makes it a separator.
std::string TidyCookieList(std::string_view list) {
    std::string out = RemoveBlanks(list);
    if (EndsWith(out, ";")) out.push_back(' ');
    return out;
}

}  // namespace

std::string CapitalizeFirstLetter(std::string_view text) {
    std::string out(text);
    if (!out.empty() && IsLower(out[0])) out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

std::string NormalizeHeaderLines(std::string_view block) {
    std::string out;
    for (const std::string& line : SplitLines(block)) {
        std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string rewritten = line;
        for (std::size_t i = 0; i < colon; ++i) {
            if ((i == 0 || rewritten[i - 1] == '-') && IsLower(rewritten[i]))
                rewritten[i] = static_cast<char>(rewritten[i] - 'a' + 'A');
        }
        out.append(rewritten);
        out.append("\r\n");
    }
    if (!out.empty()) out.resize(out.size() - 2);
    return out;
}

std::string HeaderValueByName(std::string_view block, std::string_view name) {
    for (const std::string& line : SplitLines(block)) {
        if (!std::string_view(line).starts_with(name)) continue;
        std::string key(name);
        key.append(": ");
        return TextRightOfSeparator(line, key);
    }
    return {};
}

std::string CookieName(std::string_view item) {
    std::size_t eq = item.find('=');
    return RemoveBlanks(eq == std::string_view::npos ? item : item.substr(0, eq));
}

bool HasCookieName(const std::vector<std::string>& items, std::string_view name) {
    for (const std::string& item : items)
        if (CookieName(item) == name) return true;
    return false;
}

int IndexOfText(const std::vector<std::string>& items, std::string_view text) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == text) return static_cast<int>(i + 1);
    return -1;
}

std::string RemoveDuplicateItems(std::string_view text, std::string_view separator) {
    std::vector<std::string> kept;
    std::string out;
    for (std::string& item : SplitText(text, separator)) {
        if (IndexOfText(kept, item) != -1) continue;
        out.append(item);
        out.append(separator);
        kept.push_back(std::move(item));
    }
    if (!kept.empty()) out.resize(out.size() - separator.size());
    return out;
}

std::string MergeCookies(std::string& older, std::string& newer) {
    older = TidyCookieList(older);
    newer = TidyCookieList(newer);
    std::vector<std::string> newerItems = SplitText(newer, "; ");
    for (std::string& item : SplitText(older, "; ")) {
        if (!HasCookieName(newerItems, CookieName(item))) newerItems.push_back(std::move(item));
    }
    std::string merged;
    bool any = false;
    for (const std::string& item : newerItems) {
        if (EndsWith(item, "=deleted")) continue;
        merged.append(item);
        merged.append("; ");
        any = true;
    }
    if (any) merged.resize(merged.size() - 2);
    older = RemoveDuplicateItems(merged, "; ");
    return older;
}
