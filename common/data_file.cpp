#include "common/data_file.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "common/file_bytes.h"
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

std::string ReadBytes(const std::string& path, bool* exists) {
    std::string bytes;
    const bool found = ReadFileBytes(path, bytes);
    if (exists) *exists = found;
    return bytes;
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
    static std::map<std::string, std::unique_ptr<std::recursive_mutex>> locks;
    std::error_code ec;
    fs::path p = fs::absolute(PathFromUtf8(path), ec);
    if (ec) p = PathFromUtf8(path);
    const std::string key = Utf8Of(p.lexically_normal());
    std::lock_guard<std::mutex> lock(StateMutex());
    auto& slot = locks[key];
    if (!slot) slot = std::make_unique<std::recursive_mutex>();
    return *slot;
}

std::string ReadDataFile(const std::string& path, bool* exists) {
    std::lock_guard<std::recursive_mutex> lock(DataFileLock(path));
    return GbkToUtf8(ReadBytes(path, exists));
}

std::string ReadJsonDataFile(const std::string& path) {
    std::string text = ReadDataFile(path);
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return "{}";
    return text;
}

bool WriteDataFile(const std::string& path, std::string_view utf8Text) {
    std::lock_guard<std::recursive_mutex> lock(DataFileLock(path));
    return ReplaceFile(path, Utf8ToGbk(utf8Text));
}

bool LoadJsonDataFile(const std::string& path, JsonReader& doc) {
    return doc.ParseJsonText(ReadJsonDataFile(path)) || !doc.ParseFailed();
}

bool SaveJsonDataFile(const std::string& path, const JsonReader& doc) {
    if (doc.ParseFailed()) return false;
    std::lock_guard<std::recursive_mutex> lock(DataFileLock(path));
    return ReplaceFile(path, JsonToGbk(doc.ToJsonText()));
}

bool UpdateDataFileWith(const std::string& path, const std::function<bool(SortingJsonReader&)>& change) {
    std::lock_guard<std::recursive_mutex> lock(DataFileLock(path));
    SortingJsonReader doc;
    if (!LoadJsonDataFile(path, doc)) return false;
    if (!change(doc)) return true;
    return SaveJsonDataFile(path, doc);
}

bool UpdateTextDataFile(const std::string& path, const std::function<bool(std::string&)>& change) {
    std::lock_guard<std::recursive_mutex> lock(DataFileLock(path));
    std::string text = ReadDataFile(path);
    if (!change(text)) return true;
    return WriteDataFile(path, text);
}

void SetDataFileWriteHook(std::function<bool(const std::string& tempPath)> hook) {
    SetAtomicWriteHook(std::move(hook));
}
