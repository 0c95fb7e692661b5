#include "common/tdx_marks.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <unordered_map>

#include "common/clock.h"
#include "common/file_bytes.h"
#include "common/file_lock.h"
#include "common/gbk.h"
#include "common/ini.h"
#include "common/ini_lines.h"
#include "common/regex_matcher.h"
#include "common/stock_market.h"
#include "common/tdx_blocks.h"
#include "common/text.h"

namespace {

constexpr const char* kMarkSections[] = {"TIME", "TIPCOLOR", "TIPWORD", "MARK", "TIP"};

// Stands in for an entry's value while its line is found and cut out. Should a file hold it already,
// it is lengthened until it occurs nowhere in the file.
constexpr std::string_view kDeleteMarker = "Qz7RtXmKv9LpW2sNdHj4";

std::string WithoutLineBreaks(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != '\r' && c != '\n') out.push_back(c);
    return out;
}

// One line of an INI text as the profile routines see it: split at LF, a CR before the LF belongs
// to the line break; a section header starts with "[", an entry holds "=" and is no comment.
struct IniLine {
    std::string content;
    std::string lineBreak;  // "", "\n" or "\r\n"
    IniLineKind kind = IniLineKind::kOther;
    std::string name;        // trimmed, folded
    std::string value;       // trimmed, unquoted (entries only)
    std::size_t keyEnd = 0;  // entries: where the trimmed name ends in `content`
    bool deleted = false;
};

// Takes over the shape of the line's content; `content` is where the shape's views point into.
void SetShape(IniLine& ln, const IniLineShape& shape, const char* content) {
    ln.kind = shape.kind;
    ln.name = FoldGbkName(shape.name);
    ln.value = std::string(UnquoteIniValue(shape.value));
    if (ln.kind == IniLineKind::kKey)
        ln.keyEnd = static_cast<std::size_t>(shape.name.data() + shape.name.size() - content);
}

void ClassifyLine(IniLine& ln) {
    SetShape(ln, ClassifyIniLine(ln.content), ln.content.data());
}

std::vector<IniLine> ParseIni(std::string_view text) {
    std::vector<IniLine> lines;
    for (const IniTextLine& t : ScanIniLines(text)) {
        IniLine ln;
        ln.content = std::string(text.substr(t.begin, t.end - t.begin));
        ln.lineBreak = std::string(text.substr(t.end, t.next - t.end));
        SetShape(ln, t, text.data() + t.begin);
        lines.push_back(std::move(ln));
    }
    return lines;
}

// A mark file held in memory for many value writes in a row. Each write has the effect of the
// profile-string write of the settings layer (IniWriteToText) on the whole text, at the cost of one
// look-up: the first section of a name and the first entry of a name in it are indexed.
class MarkDocument {
  public:
    explicit MarkDocument(std::string_view gbkText) {
        for (auto& ln : ParseIni(gbkText)) lines_.push_back(std::move(ln));
    }

    // The value (GBK, trimmed and unquoted) of the entry; "" when missing.
    std::string Read(std::string_view gbkSection, std::string_view gbkKey) {
        Section* sec = Find(FoldGbkName(TrimIniBlanks(gbkSection)));
        if (!sec) return {};
        auto it = sec->firstKey.find(FoldGbkName(TrimIniBlanks(gbkKey)));
        return it == sec->firstKey.end() ? std::string() : it->second->value;
    }

    // Sets the entry, adding the section at the end of the file or the entry after the section's
    // last non-blank line when missing. Names and values holding line breaks are refused.
    void Write(std::string_view gbkSection, std::string_view gbkKey, std::string_view gbkValue) {
        const std::string_view section = TrimIniBlanks(gbkSection), key = TrimIniBlanks(gbkKey);
        auto hasBreak = [](std::string_view t) { return t.find_first_of("\r\n") != std::string_view::npos; };
        if (section.empty() || key.empty() || hasBreak(section) || hasBreak(key) || hasBreak(gbkValue))
            return;
        const std::string folded = FoldGbkName(section);
        Section* sec = Find(folded);
        if (!sec) sec = Append(folded, section);
        const std::string foldedKey = FoldGbkName(key);
        if (auto it = sec->firstKey.find(foldedKey); it != sec->firstKey.end()) {
            IniLine& ln = *it->second;
            ln.content = ln.content.substr(0, ln.keyEnd) + "=" + std::string(gbkValue);
            ClassifyLine(ln);
            return;
        }
        if (sec->lastNonBlank->lineBreak.empty()) sec->lastNonBlank->lineBreak = LineBreak();
        IniLine ln;
        ln.content = std::string(key) + "=" + std::string(gbkValue);
        ln.lineBreak = LineBreak();
        ClassifyLine(ln);
        auto inserted = lines_.insert(std::next(sec->lastNonBlank), std::move(ln));
        sec->firstKey.emplace(foldedKey, inserted);
        sec->lastNonBlank = inserted;
    }

    std::string Text() const {
        std::string out;
        for (const auto& ln : lines_) out += ln.content + ln.lineBreak;
        return out;
    }

  private:
    using Line = std::list<IniLine>::iterator;
    struct Section {
        Line header;
        Line lastNonBlank;  // the header when the body has none
        std::unordered_map<std::string, Line> firstKey;
    };

    // The line break new lines get: the text's first one (CRLF when it has none).
    std::string LineBreak() const {
        for (const auto& ln : lines_)
            if (!ln.lineBreak.empty()) return ln.lineBreak;
        return "\r\n";
    }

    Section* Find(const std::string& folded) {
        if (auto it = sections_.find(folded); it != sections_.end()) return &it->second;
        for (Line it = lines_.begin(); it != lines_.end(); ++it) {
            if (it->kind != IniLineKind::kSection || it->name != folded) continue;
            Section sec{it, it, {}};
            for (Line body = std::next(it); body != lines_.end() && body->kind != IniLineKind::kSection;
                 ++body) {
                if (!TrimIniBlanks(body->content).empty()) sec.lastNonBlank = body;
                if (body->kind == IniLineKind::kKey) sec.firstKey.emplace(body->name, body);
            }
            return &sections_.emplace(folded, std::move(sec)).first->second;
        }
        return nullptr;
    }

    Section* Append(const std::string& folded, std::string_view section) {
        if (!lines_.empty() && lines_.back().lineBreak.empty()) lines_.back().lineBreak = LineBreak();
        IniLine header;
        header.content = "[" + std::string(section) + "]";
        header.lineBreak = LineBreak();
        ClassifyLine(header);
        Line it = lines_.insert(lines_.end(), std::move(header));
        return &sections_.emplace(folded, Section{it, it, {}}).first->second;
    }

    std::list<IniLine> lines_;
    std::map<std::string, Section> sections_;
};

std::string JoinIni(const std::vector<IniLine>& lines) {
    std::string out;
    for (const auto& ln : lines)
        if (!ln.deleted) out += ln.content + ln.lineBreak;
    return out;
}

// Index of the first header of `section` (folded GBK name), or npos.
std::size_t FindSectionHeader(const std::vector<IniLine>& lines, std::string_view foldedSection) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].kind == IniLineKind::kSection && lines[i].name == foldedSection) return i;
    return std::string::npos;
}

// The calendar day of "yyyyMMdd" or "yyyy-MM-dd" as a whole date-time value; false when not a date.
bool DayOf(std::string_view text, double& day) {
    std::string digits;
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        digits =
            std::string(text.substr(0, 4)) + std::string(text.substr(5, 2)) + std::string(text.substr(8, 2));
    } else {
        digits = std::string(text);
    }
    if (digits.size() != 8 || !IsAsciiDigits(digits)) return false;
    int y = std::stoi(digits.substr(0, 4)), m = std::stoi(digits.substr(4, 2)),
        d = std::stoi(digits.substr(6, 2));
    if (!IsValidDate(y, m, d)) return false;
    day = MakeDateTime(y, m, d);
    return true;
}

bool ShouldClear(std::string_view timeValue, TdxMarkAge age, bool haveTradingDay, double tradingDay) {
    if (timeValue == "0") return true;
    double day = 0;
    bool readable = DayOf(timeValue, day);
    if (age == TdxMarkAge::Today) return readable && haveTradingDay && tradingDay - day == 0;
    // Unreadable dates count as far older than any limit.
    if (!readable) return true;
    if (!haveTradingDay) return false;
    const double limit = age == TdxMarkAge::Days3 ? 3 : age == TdxMarkAge::Days5 ? 5 : 10;
    return tradingDay - day > limit;
}

// Reads the mark file, passes its text through `change` and writes the result back when it differs.
// A missing file or a failed read or write gives ok false and the message to show.
TdxMarkFileResult RewriteMarkFile(const std::string& path,
                                  const std::function<std::string(const std::string&)>& change) {
    TdxMarkFileResult r;
    if (path.empty() || !FileExists(path)) {
        r.message = kNoMarkFileMessage;
        return r;
    }
    // Read, changed and replaced under the file's lock, within this process and across processes: two
    // programs marking at once would otherwise each write their own copy over the other's.
    static std::mutex markMutex;
    std::lock_guard<std::mutex> inProcess(markMutex);
    CrossProcessFileLock processLock(path);
    if (!processLock.Held()) {
        r.message = "无法锁定通达信mark文件：" + path;
        return r;
    }
    std::string text;
    if (!ReadFileBytes(path, text)) {
        r.message = "读取通达信mark文件失败：" + path;
        return r;
    }
    const std::string updated = change(text);
    std::string why;
    if (updated != text && !WriteFileBytesAtomically(path, updated, &why)) {
        r.message = "写入通达信mark文件失败：" + path + "（" + why + "）";
        return r;
    }
    r.ok = true;
    return r;
}

}  // namespace

std::string TdxMarkName(std::string_view code) {
    if (code.size() != 6 || !IsAsciiDigits(code)) return {};
    switch (MarketOfCode(code)) {
        case StockMarket::Shenzhen:
            return "00" + std::string(code);
        case StockMarket::Beijing:
            return "02" + std::string(code);
        default:
            return "01" + std::string(code);
    }
}

std::uint32_t SwapRedBlue(std::uint32_t argb, std::uint8_t* alpha) {
    if (alpha) *alpha = static_cast<std::uint8_t>(argb >> 24);
    return ((argb & 0x0000FFu) << 16) | (argb & 0x00FF00u) | ((argb & 0xFF0000u) >> 16);
}

std::string FlattenInterpretation(std::string_view text) {
    // A bare LF ends a line as CRLF does.
    std::string lines;
    lines.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) lines.push_back('\r');
        lines.push_back(text[i]);
    }
    return WithoutLineBreaks(ReplaceTextChain(RemoveBlankLines(lines), "\r\n", ":"));
}

std::string TdxMarkTimeText(std::string_view tradingDate) {
    double day = 0;
    if (tradingDate.size() != 10 || !DayOf(tradingDate, day)) return "0";
    return std::string(tradingDate.substr(0, 4)) + std::string(tradingDate.substr(5, 2)) +
           std::string(tradingDate.substr(8, 2));
}

std::string ApplyTdxMarks(std::string_view gbkText, const std::vector<TdxMarkRow>& rows,
                          const TdxMarkOptions& options) {
    MarkDocument doc(gbkText);
    const std::string tag = WithoutLineBreaks(options.sourceTag);
    const std::string date = WithoutLineBreaks(options.tradingDate);
    const std::string color = std::to_string(SwapRedBlue(options.colorArgb));
    const std::string time = TdxMarkTimeText(options.tradingDate);
    const std::string markedToday = Utf8ToGbk(tag + " " + date);
    for (const auto& row : rows) {
        const std::string name = TdxMarkName(row.code);
        if (name.empty()) continue;
        std::string reason = WithoutLineBreaks(row.reason);
        std::string word = reason;
        word.erase(std::remove(word.begin(), word.end(), '+'), word.end());
        if (options.boardCountInFront) {
            const std::string board = WithoutLineBreaks(row.boardCount) + "-";
            word = board + word;
            reason = board + reason;
        }
        const std::string first = WithoutLineBreaks(row.firstLimitUp);
        const std::string interpretation = FlattenInterpretation(row.interpretation);

        doc.Write("MARK", name, "7");
        doc.Write("TIPWORD", name, Utf8ToGbk(word));
        doc.Write("TIPCOLOR", name, color);
        doc.Write("TIME", name, time);
        // The old tip text stays byte for byte; only the new entry is converted.
        const std::string oldTip = doc.Read("TIP", name);
        if (options.overlay) {
            if (oldTip.find(markedToday) != std::string::npos) continue;
            doc.Write("TIP", name,
                      oldTip + Utf8ToGbk("#$" + tag + " " + date + " " + first + "  " + reason + "  " +
                                         interpretation));
        } else {
            doc.Write("TIP", name,
                      Utf8ToGbk(tag + " " + date + " " + first + " " + reason + " " + interpretation));
        }
    }
    return doc.Text();
}

TdxMarkFileResult MarkStocksInTdxFile(const std::string& path, const std::vector<TdxMarkRow>& rows,
                                      const TdxMarkOptions& options) {
    TdxMarkFileResult r =
        RewriteMarkFile(path, [&](const std::string& text) { return ApplyTdxMarks(text, rows, options); });
    if (!r.ok) return r;
    for (const auto& row : rows) r.rowsWritten += TdxMarkName(row.code).empty() ? 0 : 1;
    return r;
}

std::string ApplyTdxImportMarks(std::string_view gbkText, const std::vector<TdxImportMarkRow>& rows,
                                const TdxImportMarkOptions& options) {
    MarkDocument doc(gbkText);
    const std::string color = std::to_string(SwapRedBlue(options.colorArgb));
    const std::string time = TdxMarkTimeText(options.tradingDate);
    for (const auto& row : rows) {
        const std::string name = TdxMarkName(row.code);
        if (name.empty()) continue;
        doc.Write("MARK", name, "7");
        const std::string tag = Utf8ToGbk(WithoutLineBreaks(row.tag));
        if (!options.writeTips || tag.empty()) continue;
        std::string word = tag;
        if (options.keepOldWord) {
            // The old word stays byte for byte.
            const std::string old = doc.Read("TIPWORD", name);
            if (!old.empty()) word = options.tagFirst ? tag + "_" + old : old + "_" + tag;
        }
        doc.Write("TIPWORD", name, word);
        doc.Write("TIPCOLOR", name, color);
        doc.Write("TIME", name, time);
    }
    return doc.Text();
}

TdxMarkFileResult MarkImportedStocksInTdxFile(const std::string& path,
                                              const std::vector<TdxImportMarkRow>& rows,
                                              const TdxImportMarkOptions& options) {
    TdxMarkFileResult r = RewriteMarkFile(
        path, [&](const std::string& text) { return ApplyTdxImportMarks(text, rows, options); });
    if (!r.ok) return r;
    for (const auto& row : rows) r.rowsWritten += TdxMarkName(row.code).empty() ? 0 : 1;
    return r;
}

std::vector<std::string> ListIniSectionKeysInText(std::string_view gbkText, std::string_view section) {
    std::vector<std::string> names;
    const std::string header = "[" + Utf8ToGbk(section) + "]";
    const std::vector<IniTextLine> lines = ScanIniLines(gbkText);
    std::size_t i = 0;
    while (i < lines.size() &&
           !TrimIniBlanks(gbkText.substr(lines[i].begin, lines[i].end - lines[i].begin)).starts_with(header))
        ++i;
    for (++i; i < lines.size() && lines[i].kind != IniLineKind::kSection; ++i) {
        const std::string_view content = gbkText.substr(lines[i].begin, lines[i].end - lines[i].begin);
        const std::size_t eq = FindAsciiInGbk(content, '=');
        if (eq != std::string_view::npos) names.push_back(GbkToUtf8(content.substr(0, eq)));
    }
    return names;
}

std::vector<std::string> ListIniSectionKeys(const std::string& path, std::string_view section) {
    std::string text;
    if (!ReadFileBytes(path, text)) return {};
    return ListIniSectionKeysInText(text, section);
}

std::string DeleteIniKeyFromText(std::string_view gbkText, std::string_view section, std::string_view name) {
    std::string marker(kDeleteMarker);
    while (gbkText.find(marker) != std::string_view::npos) marker += "Z";
    bool ok = false;
    std::string text = IniWriteToText(gbkText, section, name, marker, &ok);
    if (!ok) return std::string(gbkText);
    std::size_t at = text.find(marker);
    if (at == std::string::npos) return std::string(gbkText);
    std::size_t lineStart = text.rfind('\n', at);
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
    std::size_t lineEnd = text.find('\n', at);
    lineEnd = lineEnd == std::string::npos ? text.size() : lineEnd + 1;
    text.erase(lineStart, lineEnd - lineStart);
    return text;
}

bool DeleteIniKey(const std::string& path, std::string_view section, std::string_view name) {
    std::string text;
    if (!ReadFileBytes(path, text)) return true;  // nothing to delete
    std::string updated = DeleteIniKeyFromText(text, section, name);
    return updated == text || WriteFileBytesAtomically(path, updated);
}

std::string ClearTdxMarksInText(std::string_view gbkText, TdxMarkAge age, std::string_view tradingDate) {
    if (age == TdxMarkAge::All) return {};
    double tradingDay = 0;
    const bool haveTradingDay = DayOf(tradingDate, tradingDay);

    std::vector<IniLine> lines = ParseIni(gbkText);
    // Entry lines of the first header of each mark section, by name, in file order.
    struct Section {
        std::string name;
        std::size_t header = std::string::npos;
        std::map<std::string, std::deque<std::size_t>> entries;
    };
    std::vector<Section> sections;
    for (const char* s : kMarkSections) {
        Section sec;
        sec.name = s;
        sec.header = FindSectionHeader(lines, FoldGbkName(s));
        if (sec.header != std::string::npos) {
            for (std::size_t i = sec.header + 1; i < lines.size() && lines[i].kind != IniLineKind::kSection;
                 ++i)
                if (lines[i].kind == IniLineKind::kKey) sec.entries[lines[i].name].push_back(i);
        }
        sections.push_back(std::move(sec));
    }
    if (sections[0].header == std::string::npos) return std::string(gbkText);

    // The line break a new line gets: that of the text's first line break.
    auto lineBreak = [&]() -> std::string {
        for (const auto& ln : lines)
            if (!ln.deleted && !ln.lineBreak.empty()) return ln.lineBreak;
        return "\r\n";
    };
    auto lastLiveLine = [&]() -> IniLine* {
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (!it->deleted) return &*it;
        return nullptr;
    };
    // Deleting an entry: its first line goes. A missing entry would be added and cut out again,
    // which only leaves a line break on a last line that had none; a missing section stays behind
    // as an empty header.
    auto remove = [&](Section& sec, const std::string& foldedName) {
        if (sec.header == std::string::npos) {
            if (IniLine* last = lastLiveLine(); last && last->lineBreak.empty())
                last->lineBreak = lineBreak();
            IniLine header;
            header.content = "[" + sec.name + "]";
            header.lineBreak = lineBreak();
            header.kind = IniLineKind::kSection;
            header.name = FoldGbkName(sec.name);
            lines.push_back(std::move(header));
            sec.header = lines.size() - 1;
            return;
        }
        auto found = sec.entries.find(foldedName);
        if (found != sec.entries.end() && !found->second.empty()) {
            lines[found->second.front()].deleted = true;
            found->second.pop_front();
            return;
        }
        std::size_t after = sec.header;
        for (std::size_t i = sec.header + 1; i < lines.size() && lines[i].kind != IniLineKind::kSection; ++i)
            if (!lines[i].deleted && !TrimIniBlanks(lines[i].content).empty()) after = i;
        if (lines[after].lineBreak.empty()) lines[after].lineBreak = lineBreak();
    };

    for (const std::string& name : ListIniSectionKeysInText(gbkText, "TIME")) {
        const std::string folded = FoldGbkName(TrimIniBlanks(Utf8ToGbk(name)));
        if (folded.empty()) continue;
        const auto& timeEntries = sections[0].entries[folded];
        const std::string value = timeEntries.empty() ? std::string() : lines[timeEntries.front()].value;
        if (!ShouldClear(value, age, haveTradingDay, tradingDay)) continue;
        for (auto& sec : sections) remove(sec, folded);
    }
    return JoinIni(lines);
}

TdxMarkFileResult ClearTdxMarksInFile(const std::string& path, TdxMarkAge age, std::string_view tradingDate) {
    return RewriteMarkFile(
        path, [&](const std::string& text) { return ClearTdxMarksInText(text, age, tradingDate); });
}
