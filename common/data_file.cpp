#include "common/data_file.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "common/file_bytes.h"
#include "common/file_lock.h"
#include "common/gbk.h"
#include "common/program_folder.h"

namespace {

namespace fs = std::filesystem;

std::string Utf8Of(const fs::path& p) {
    const std::u8string s = p.generic_u8string();
    return std::string(s.begin(), s.end());
}

std::mutex& StateMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

// What the process knows of one data file: its lock, and the cross-process lock while held.
struct DataFileEntry {
    std::recursive_mutex mutex;
    int depth = 0;  // nesting of DataFileGuard on the owning thread
    std::unique_ptr<CrossProcessFileLock> processLock;
};

namespace {

std::string KeyOf(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(PathFromUtf8(path), ec);
    if (ec) p = PathFromUtf8(path);
    return Utf8Of(p.lexically_normal());
}

// The entry of a file; its folder's leftovers of dead writers are removed the first time the
// process touches the folder.
DataFileEntry& EntryOf(const std::string& path) {
    static std::map<std::string, std::unique_ptr<DataFileEntry>> entries;
    static std::set<std::string> sweptFolders;
    const std::string key = KeyOf(path);
    std::string folder;
    DataFileEntry* entry = nullptr;
    {
        std::lock_guard<std::mutex> lock(StateMutex());
        auto& slot = entries[key];
        if (!slot) slot = std::make_unique<DataFileEntry>();
        entry = slot.get();
        const fs::path parent = PathFromUtf8(key).parent_path();
        if (sweptFolders.insert(Utf8Of(parent)).second) folder = Utf8Of(parent);
    }
    if (!folder.empty()) RemoveLeftoverTempFiles(folder);
    return *entry;
}

// The file's text and what reading found.
enum class TextState { kMissing, kRead, kUnreadable };

// True when UTF-8 text holds a character of the Chinese ranges (ideographs, CJK punctuation, full-width
// forms). Valid UTF-8 read from GBK bytes decodes mostly to Cyrillic and Latin letters instead.
bool HasChineseCharacter(std::string_view utf8) {
    for (std::size_t i = 0; i + 2 < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0xE0 || b > 0xEF) continue;
        const unsigned cp = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
                            (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
        if ((cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
            (cp >= 0xFF00 && cp <= 0xFFEF))
            return true;
    }
    return false;
}

// Bytes on disk to our text. Valid UTF-8 that holds non-ASCII characters is taken as UTF-8 (a file
// saved by a modern editor: Chinese GBK text is practically never valid UTF-8, while UTF-8 often
// passes for GBK); a leading byte-order mark goes. Only when the bytes are valid both ways and the
// UTF-8 reading holds no Chinese character at all (a few GBK characters that happen to form UTF-8)
// is GBK taken. Otherwise the bytes must be GBK. Anything else is unreadable.
std::string DecodeFileText(std::string bytes, TextState* state) {
    *state = TextState::kRead;
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii) return bytes;
    const bool gbk = IsValidGbk(bytes);
    if (IsValidUtf8Text(bytes) && (!gbk || HasChineseCharacter(bytes))) {
        if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
        return bytes;
    }
    if (gbk) return GbkToUtf8(bytes);
    *state = TextState::kUnreadable;
    return {};
}

std::string ReadText(const std::string& path, TextState* state) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) {
        std::error_code ec;
        const bool there = fs::exists(PathFromUtf8(path), ec) || ec;
        *state = there ? TextState::kUnreadable : TextState::kMissing;
        return {};
    }
    return DecodeFileText(std::move(bytes), state);
}

// Caches may be the first file in a fresh program folder: their folder is made on the way.
bool ReplaceFile(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    const fs::path target = PathFromUtf8(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    return WriteFileBytesAtomically(path, bytes);
}

// Byte length of the UTF-8 sequence starting with c (1 for a stray byte).
std::size_t SequenceLength(unsigned char c) {
    if (c < 0xC0) return 1;
    if (c < 0xE0) return 2;
    if (c < 0xF0) return 3;
    return 4;
}

// JSON text to GBK, with every character that GBK cannot hold written as a \uXXXX escape. Outside
// strings the JSON text is ASCII, so every non-ASCII character stands inside a string.
std::string JsonToGbk(const std::string& json) {
    std::string gbk = Utf8ToGbk(json);
    if (std::count(gbk.begin(), gbk.end(), '?') == std::count(json.begin(), json.end(), '?')) return gbk;
    gbk.clear();
    static const char kHex[] = "0123456789abcdef";
    auto escape = [&](unsigned unit) {
        gbk += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) gbk += kHex[(unit >> shift) & 15];
    };
    std::size_t run = 0;  // start of the pending ASCII run
    for (std::size_t i = 0; i < json.size();) {
        const unsigned char c = static_cast<unsigned char>(json[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        gbk += Utf8ToGbk(std::string_view(json).substr(run, i - run));
        const std::size_t len = std::min(SequenceLength(c), json.size() - i);
        const std::string_view ch = std::string_view(json).substr(i, len);
        const std::string converted = Utf8ToGbk(ch);
        if (converted != "?") {
            gbk += converted;
        } else if (len >= 2) {
            unsigned cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
            for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(ch[k]) & 0x3F);
            if (cp >= 0x10000) {
                cp -= 0x10000;
                escape(0xD800 + (cp >> 10));
                escape(0xDC00 + (cp & 0x3FF));
            } else {
                escape(cp);
            }
        } else {
            gbk += '?';
        }
        i += len;
        run = i;
    }
    gbk += Utf8ToGbk(std::string_view(json).substr(run));
    return gbk;
}

}  // namespace

std::string DataFolder() {
    return ProgramFolder() + "/数据";
}

std::string DataFilePath(std::string_view name) {
    return DataFolder() + "/" + std::string(name);
}

std::recursive_mutex& DataFileLock(const std::string& path) {
    return EntryOf(path).mutex;
}

DataFileGuard::DataFileGuard(const std::string& path) : entry_(&EntryOf(path)) {
    entry_->mutex.lock();
    if (entry_->depth++ == 0) {
        // The lock file lies beside the file: a fresh folder is made first, or the lock could not be had.
        std::error_code ec;
        const fs::path target = PathFromUtf8(path);
        if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
        entry_->processLock = std::make_unique<CrossProcessFileLock>(path);
    }
}

bool DataFileGuard::Held() const {
    return entry_->processLock && entry_->processLock->Held();
}

DataFileGuard::~DataFileGuard() {
    if (--entry_->depth == 0) entry_->processLock.reset();
    entry_->mutex.unlock();
}

std::string ReadDataFile(const std::string& path, bool* exists) {
    std::lock_guard<std::recursive_mutex> lock(DataFileLock(path));
    TextState state;
    std::string text = ReadText(path, &state);
    if (exists) *exists = state != TextState::kMissing;
    return text;
}

bool DataFileUnreadable(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(DataFileLock(path));
    TextState state;
    ReadText(path, &state);
    return state == TextState::kUnreadable;
}

std::string ReadJsonDataFile(const std::string& path) {
    std::string text = ReadDataFile(path);
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return "{}";
    return text;
}

bool WriteDataFile(const std::string& path, std::string_view utf8Text) {
    DataFileGuard guard(path);
    if (!guard.Held()) return false;  // another copy of the program could be writing it right now
    return ReplaceFile(path, Utf8ToGbk(utf8Text));
}

bool LoadJsonDataFile(const std::string& path, JsonReader& doc) {
    std::lock_guard<std::recursive_mutex> lock(DataFileLock(path));
    TextState state;
    std::string text = ReadText(path, &state);
    if (state == TextState::kUnreadable) {
        doc.ParseJsonText("");  // no document: nothing may be written back over the file
        return false;
    }
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) text = "{}";
    return doc.ParseJsonText(text) || !doc.ParseFailed();
}

bool SaveJsonDataFile(const std::string& path, const JsonReader& doc) {
    if (doc.ParseFailed()) return false;
    DataFileGuard guard(path);
    if (!guard.Held()) return false;
    return ReplaceFile(path, JsonToGbk(doc.ToJsonText()));
}

bool UpdateDataFileWith(const std::string& path, const std::function<bool(SortingJsonReader&)>& change) {
    DataFileGuard guard(path);
    SortingJsonReader doc;
    if (!guard.Held()) return false;
    if (!LoadJsonDataFile(path, doc)) return false;
    if (!change(doc)) return true;
    return SaveJsonDataFile(path, doc);
}

bool UpdateTextDataFile(const std::string& path, const std::function<bool(std::string&)>& change) {
    DataFileGuard guard(path);
    if (!guard.Held()) return false;
    TextState state;
    std::string text = ReadText(path, &state);
    if (state == TextState::kUnreadable) return false;
    if (!change(text)) return true;
    return WriteDataFile(path, text);
}

void SetDataFileWriteHook(std::function<bool(const std::string& tempPath)> hook) {
    SetAtomicWriteHook(std::move(hook));
}
