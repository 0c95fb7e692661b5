#include "common/ini.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "common/file_bytes.h"
#include "common/file_lock.h"
#include "common/gbk.h"
#include "common/ini_lines.h"

namespace {

namespace fs = std::filesystem;

std::mutex& IniMutex() {
    static std::mutex m;
    return m;
}

enum class FileState { kMissing, kRead, kUnreadable };

// Whole file as bytes. A file that exists but cannot be read is kUnreadable: a write must then not
// replace it (it would lose every other setting).
std::string ReadWholeFile(const std::string& path, FileState* state) {
    std::string bytes;
    FileState st = FileState::kRead;
    if (!ReadFileBytes(path, bytes)) {
        std::error_code ec;
        const bool there = std::filesystem::exists(PathFromUtf8(path), ec) || ec;
        st = there ? FileState::kUnreadable : FileState::kMissing;
    }
    if (state) *state = st;
    return bytes;
}

// Equality of two GBK names, ASCII letters compared without case.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && FoldGbkName(a) == FoldGbkName(b);
}

using Line = IniTextLine;

// Index range [first, last) of the body lines of the first section named `section`;
// `header` gets the header's index. False when there is no such section.
bool FindSection(const std::vector<Line>& lines, std::string_view section, size_t* header, size_t* first,
                 size_t* last) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != IniLineKind::kSection || !SameName(lines[i].name, section)) continue;
        size_t j = i + 1;
        while (j < lines.size() && lines[j].kind != IniLineKind::kSection) ++j;
        *header = i;
        *first = i + 1;
        *last = j;
        return true;
    }
    return false;
}

// The line break the file already uses ("\r\n" when it has none).
std::string_view LineBreakOf(std::string_view text) {
    size_t nl = text.find('\n');
    if (nl == std::string_view::npos || (nl > 0 && text[nl - 1] == '\r')) return "\r\n";
    return "\n";
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// A settings file as last read, kept while its size and modification time stay the same, with the
// place of the first section of each (folded) name: the byte range of its body. A read looks for its
// entry in that body only, as IniReadFromText finds it.
struct ParsedIni {
    std::uintmax_t size = 0;
    fs::file_time_type modified;
    FileState state = FileState::kMissing;
    std::string text;
    std::unordered_map<std::string, std::pair<std::size_t, std::size_t>> sections;
};

std::unordered_map<std::string, std::shared_ptr<const ParsedIni>>& ParsedFiles() {
    static std::unordered_map<std::string, std::shared_ptr<const ParsedIni>> files;
    return files;
}

// Size and modification time of the file; false when it cannot be looked at (missing, say).
bool Stamp(const std::string& path, std::uintmax_t& size, fs::file_time_type& modified) {
    std::error_code ec;
    const fs::path p = PathFromUtf8(path);
    size = fs::file_size(p, ec);
    if (ec) return false;
    modified = fs::last_write_time(p, ec);
    return !ec;
}

// The parsed file (IniMutex held): the kept one while the file on disk is unchanged, else read anew.
std::shared_ptr<const ParsedIni> ParsedFile(const std::string& path) {
    std::uintmax_t size = 0;
    fs::file_time_type modified;
    const bool stamped = Stamp(path, size, modified);
    auto& files = ParsedFiles();
    if (stamped) {
        const auto found = files.find(path);
        if (found != files.end() && found->second->state == FileState::kRead && found->second->size == size &&
            found->second->modified == modified)
            return found->second;
    }
    auto parsed = std::make_shared<ParsedIni>();
    parsed->text = ReadWholeFile(path, &parsed->state);
    parsed->size = size;
    parsed->modified = modified;
    // One pass over the lines (as ScanIniLines splits them), noting where each section's body lies.
    const std::string_view text = parsed->text;
    std::pair<std::size_t, std::size_t>* open = nullptr;  // the first section of its name being read
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t nl = text.find('\n', pos);
        const std::size_t next = nl == std::string_view::npos ? text.size() : nl + 1;
        const std::size_t end =
            nl == std::string_view::npos ? text.size() : (nl > pos && text[nl - 1] == '\r' ? nl - 1 : nl);
        const std::string_view content = text.substr(pos, end - pos);
        if (!TrimIniBlanks(content).starts_with('[')) {
            pos = next;
            continue;
        }
        if (open) open->second = pos;
        const IniLineShape shape = ClassifyIniLine(content);
        auto [it, added] = parsed->sections.try_emplace(FoldGbkName(shape.name), next, text.size());
        open = added ? &it->second : nullptr;
        pos = next;
    }
    std::shared_ptr<const ParsedIni> result = std::move(parsed);
    if (stamped && result->state == FileState::kRead)
        files[path] = result;
    else
        files.erase(path);
    return result;
}

// After a write of ours the kept file is out of date.
void ForgetParsedFile(const std::string& path) {
    ParsedFiles().erase(path);
}

}  // namespace

std::string IniReadFromText(std::string_view gbkText, std::string_view section, std::string_view key) {
    const std::string sec = Utf8ToGbk(TrimIniBlanks(section));
    const std::string k = Utf8ToGbk(TrimIniBlanks(key));
    const auto lines = ScanIniLines(gbkText);
    size_t header, first, last;
    if (!FindSection(lines, sec, &header, &first, &last)) return {};
    for (size_t i = first; i < last; ++i) {
        if (lines[i].kind == IniLineKind::kKey && SameName(lines[i].name, k))
            return GbkToUtf8(UnquoteIniValue(lines[i].value));
    }
    return {};
}

std::string IniWriteToText(std::string_view gbkText, std::string_view section, std::string_view key,
                           std::string_view value, bool* ok) {
    if (ok) *ok = false;
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) || TrimIniBlanks(section).empty() ||
        TrimIniBlanks(key).empty())
        return std::string(gbkText);
    if (ok) *ok = true;
    const std::string sec = Utf8ToGbk(TrimIniBlanks(section));
    const std::string k = Utf8ToGbk(TrimIniBlanks(key));
    const std::string v = Utf8ToGbk(value);
    const std::string_view br = LineBreakOf(gbkText);
    const auto lines = ScanIniLines(gbkText);
    std::string out;
    out.reserve(gbkText.size() + sec.size() + k.size() + v.size() + 8);

    size_t header, first, last;
    if (!FindSection(lines, sec, &header, &first, &last)) {
        out.append(gbkText);
        if (!out.empty() && out.back() != '\n') out.append(br);
        out.append("[").append(sec).append("]").append(br);
        out.append(k).append("=").append(v).append(br);
        return out;
    }
    for (size_t i = first; i < last; ++i) {
        if (lines[i].kind != IniLineKind::kKey || !SameName(lines[i].name, k)) continue;
        // Keep the key as the file spells it; only the value changes.
        const size_t keyEnd = lines[i].name.data() + lines[i].name.size() - gbkText.data();
        out.append(gbkText.substr(0, keyEnd));
        out.append("=").append(v);
        out.append(gbkText.substr(lines[i].end));
        return out;
    }
    // New key: after the last non-blank line of the section (or right after its header).
    size_t after = header;
    for (size_t i = first; i < last; ++i) {
        if (!TrimIniBlanks(gbkText.substr(lines[i].begin, lines[i].end - lines[i].begin)).empty()) after = i;
    }
    const Line& prev = lines[after];
    out.append(gbkText.substr(0, prev.next));
    if (prev.next == prev.end) out.append(br);  // the last line had no line break
    out.append(k).append("=").append(v).append(br);
    out.append(gbkText.substr(prev.next));
    return out;
}

std::vector<std::string> IniListKeysFromText(std::string_view gbkText, std::string_view section) {
    std::vector<std::string> keys;
    const auto lines = ScanIniLines(gbkText);
    size_t header, first, last;
    if (!FindSection(lines, Utf8ToGbk(TrimIniBlanks(section)), &header, &first, &last)) return keys;
    for (size_t i = first; i < last; ++i) {
        if (lines[i].kind == IniLineKind::kKey) keys.push_back(GbkToUtf8(lines[i].name));
    }
    return keys;
}

std::string IniDeleteFromText(std::string_view gbkText, std::string_view section, std::string_view key,
                              bool* changed) {
    if (changed) *changed = false;
    const std::string sec = Utf8ToGbk(TrimIniBlanks(section));
    const std::string k = Utf8ToGbk(TrimIniBlanks(key));
    const auto lines = ScanIniLines(gbkText);
    size_t header, first, last;
    if (!FindSection(lines, sec, &header, &first, &last)) return std::string(gbkText);
    std::string out;
    size_t copied = 0;
    for (size_t i = first; i < last; ++i) {
        if (lines[i].kind != IniLineKind::kKey || !SameName(lines[i].name, k)) continue;
        out.append(gbkText.substr(copied, lines[i].begin - copied));
        copied = lines[i].next;
        if (changed) *changed = true;
    }
    out.append(gbkText.substr(copied));
    return out;
}

std::string IniRead(const std::string& path, std::string_view section, std::string_view key) {
    std::shared_ptr<const ParsedIni> parsed;
    {
        std::lock_guard<std::mutex> lock(IniMutex());
        parsed = ParsedFile(path);
    }
    if (parsed->state != FileState::kRead) return {};
    const auto sec = parsed->sections.find(FoldGbkName(Utf8ToGbk(TrimIniBlanks(section))));
    if (sec == parsed->sections.end()) return {};
    const std::string k = Utf8ToGbk(TrimIniBlanks(key));
    const std::string_view body =
        std::string_view(parsed->text).substr(sec->second.first, sec->second.second - sec->second.first);
    for (const Line& ln : ScanIniLines(body))
        if (ln.kind == IniLineKind::kKey && SameName(ln.name, k)) return GbkToUtf8(UnquoteIniValue(ln.value));
    return {};
}

bool IniWrite(const std::string& path, std::string_view section, std::string_view key,
              std::string_view value) {
    std::lock_guard<std::mutex> lock(IniMutex());
    // Another copy of the program may write the same file: its lock is held from the read to the write.
    CrossProcessFileLock processLock(path);
    FileState state;
    const std::string text = ReadWholeFile(path, &state);
    if (state == FileState::kUnreadable) return false;
    bool ok = false;
    std::string updated = IniWriteToText(text, section, key, value, &ok);
    if (!ok) return false;
    if (state == FileState::kRead && updated == text) return true;
    if (!processLock.Held()) return false;  // unlocked, another copy's change could be lost
    ForgetParsedFile(path);
    return WriteFileBytesAtomically(path, updated);
}

bool IniDeleteKey(const std::string& path, std::string_view section, std::string_view key) {
    std::lock_guard<std::mutex> lock(IniMutex());
    CrossProcessFileLock processLock(path);
    FileState state;
    const std::string text = ReadWholeFile(path, &state);
    if (state == FileState::kMissing) return true;
    if (state == FileState::kUnreadable) return false;
    bool changed = false;
    std::string updated = IniDeleteFromText(text, section, key, &changed);
    if (!changed) return true;
    if (!processLock.Held()) return false;
    ForgetParsedFile(path);
    return WriteFileBytesAtomically(path, updated);
}

std::vector<std::string> IniListKeys(const std::string& path, std::string_view section) {
    std::shared_ptr<const ParsedIni> parsed;
    {
        std::lock_guard<std::mutex> lock(IniMutex());
        parsed = ParsedFile(path);
    }
    return IniListKeysFromText(parsed->text, section);
}

std::vector<std::string> IniListSections(const std::string& path) {
    std::shared_ptr<const ParsedIni> parsed;
    {
        std::lock_guard<std::mutex> lock(IniMutex());
        parsed = ParsedFile(path);
    }
    std::vector<std::string> names;
    for (const auto& ln : ScanIniLines(parsed->text)) {
        if (ln.kind == IniLineKind::kSection) names.push_back(GbkToUtf8(ln.name));
    }
    return names;
}

std::string IniColorText(std::uint32_t argb) {
    return std::to_string(static_cast<std::int32_t>(argb));
}

namespace {

// Leading blanks, optional sign, leading digits. `overflow` values saturate.
long long LeadingInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long v = 0;
    const long long cap = 1LL << 40;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        if (v < cap) v = v * 10 + (text[i] - '0');
        ++i;
    }
    return negative ? -v : v;
}

}  // namespace

std::uint32_t IniColorValue(std::string_view text) {
    const long long v = LeadingInteger(text);
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::uint32_t>::max())
        return 0;
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(v));
}

int IniIntValue(std::string_view text) {
    const long long v = LeadingInteger(text);
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
