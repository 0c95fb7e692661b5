#include "routes.h"

#include <algorithm>
#include <sstream>

namespace {

std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t at = text.find(sep, start);
        if (at == std::string::npos) at = text.size();
        if (at > start) out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX escapes decoded; in a query '+' stands for a space too.
std::string PercentDecode(const std::string& s, bool plusIsSpace) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
            i += 2;
        } else if (s[i] == '+' && plusIsSpace) {
            out += ' ';
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

std::vector<FixtureRoute> ParseRoutes(const std::string& text, std::vector<std::string>* errors) {
    std::vector<FixtureRoute> routes;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty() || w[0][0] == '#') continue;
        if (w.size() != 4 && w.size() != 5) {
            if (errors)
                errors->push_back("line " + std::to_string(number) +
                                  ": expected METHOD HOST PATH [key=value&...] FILE");
            continue;
        }
        FixtureRoute r;
        r.method = w[0];
        r.host = Lower(w[1]);
        r.path = w[2];
        if (w.size() == 5) r.pairs = Split(w[3], '&');
        r.file = w.back();
        r.line = number;
        routes.push_back(std::move(r));
    }
    return routes;
}

std::optional<FixtureRoute> MatchRoute(const std::vector<FixtureRoute>& routes, const std::string& method,
                                       const std::string& target) {
    size_t q = target.find('?');
    std::string path = target.substr(0, q);
    std::string query = q == std::string::npos ? "" : target.substr(q + 1);
    if (path.empty() || path[0] != '/') return std::nullopt;
    size_t slash = path.find('/', 1);
    std::string host = Lower(path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1));
    std::string rest = slash == std::string::npos ? "/" : path.substr(slash);

    std::vector<std::string> raw = Split(query, '&');
    std::vector<std::string> decoded;
    for (const auto& p : raw) decoded.push_back(PercentDecode(p, true));
    auto has = [&](const std::string& pair) {
        return std::find(raw.begin(), raw.end(), pair) != raw.end() ||
               std::find(decoded.begin(), decoded.end(), pair) != decoded.end();
    };

    const FixtureRoute* best = nullptr;
    for (const auto& r : routes) {
        if (r.method != method || r.host != host || (r.path != rest && r.path != PercentDecode(rest, false)))
            continue;
        if (!std::all_of(r.pairs.begin(), r.pairs.end(), has)) continue;
        if (!best || r.pairs.size() > best->pairs.size()) best = &r;
    }
    if (!best) return std::nullopt;
    return *best;
}
