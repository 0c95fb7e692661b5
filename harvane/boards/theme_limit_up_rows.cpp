#include "harvane/boards/theme_limit_up_rows.h"

#include <unordered_set>

#include "common/text.h"

namespace {

// The text after the first occurrence of `marker`; empty when there is none.
std::string After(const std::string& text, const std::string& marker) {
    size_t at = FindText(text, marker);
    return at == std::string::npos ? std::string() : text.substr(at + marker.size());
}

}  // namespace

ThemeStockFields ParseThemeStockRecord(const std::string& record, int tab) {
    ThemeStockFields f;
    if (tab == kThemeTabXuanGuBao) {
        f.reasons = TextLeftOfSeparator(record, "@");
        f.code = TextBetweenMarkers(record, "@", "$");
        std::string rest = After(record, "$");  // zt "|" gpmc "|" zhzt
        f.boards = TextLeftOfSeparator(rest, "|");
        f.name = TextBetweenMarkers(rest, "|", "|");
        f.time = TextRightOfSeparator(record, "|");
    } else if (tab == kThemeTabKaiPanLa) {
        f.standing = TextBetweenMarkers(record, "*", "#");
        f.code = TextBetweenMarkers(record, "#", "$");
        f.boards = TextBetweenMarkers(record, "$", "|");
        f.name = TextBetweenMarkers(record, "|", "%");
        f.reasons = TextBetweenMarkers(record, "%", "@");
        f.tag = TextBetweenMarkers(record, "@", "^");
        f.time = TextRightOfSeparator(record, "^");
    }
    return f;
}

std::vector<ListRow> BuildThemeLimitUpRows(const std::vector<std::string>& records, int tab) {
    std::vector<ListRow> rows;
    if (tab != kThemeTabXuanGuBao && tab != kThemeTabKaiPanLa) return rows;
    int i = 0;
    // A record without its code or name is no stock; a code listed again is the same stock.
    std::unordered_set<std::string> codes;
    for (const std::string& record : records) {
        ThemeStockFields f = ParseThemeStockRecord(record, tab);
        if (f.code.empty() || f.name.empty() || !codes.insert(f.code).second) continue;
        ++i;
        std::string time = TimeOfDayText(f.time);
        ListRow row;
        row.height = kThemeListRowHeight;
        if (tab == kThemeTabXuanGuBao) {
            row.Set(0, std::to_string(i), kCellWhite);
            row.Set(3, f.reasons);
        } else {
            if (!f.tag.empty()) {
                row.tag = f.tag;
                row.tagColour = kCellDarkOrange;
            }
            row.Set(0, f.standing + "\r\n  ", kCellCornsilk);
            row.Set(3, ReplaceTextChain(f.reasons, "、", "\r\n"));
        }
        row.Set(1, f.name + "\r\n" + f.code, kCellWhite);
        row.Set(2, f.boards, kCellWhite);
        row.SetColour(3, kCellCyan);
        bool auction = TextLeftOfSeparator(time, ":") == "09" && TextBetweenMarkers(time, ":", ":") == "25";
        row.Set(4, time, auction ? kCellRed : kCellWhite);
        row.Set(5, f.code);
        rows.push_back(std::move(row));
    }
    return rows;
}
