#include "common/data_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "common/gbk.h"
#include "common/program_folder.h"

#ifdef _WIN32
#include <process.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

fs::path PathOf(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const fs::path& p) {
    const std::u8string s = p.generic_u8string();
    return std::string(s.begin(), s.end());
}

std::mutex& StateMutex() {
    static std::mutex m;
    return m;
}

std::function<bool(const std::string&)>& WriteHook() {
    static std::function<bool(const std::string&)> hook;
    return hook;
}

std::string ReadBytes(const std::string& path, bool* exists) {
    std::ifstream in(PathOf(path), std::ios::binary);
    if (!in) {
        if (exists) *exists = false;
        return {};
    }
    if (exists) *exists = true;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Writes bytes to a temporary file beside path, then renames it over path.
bool ReplaceFile(const std::string& path, const std::string& bytes) {
    static std::atomic<unsigned> counter{0};
#ifdef _WIN32
    const long pid = _getpid();
#else
    const long pid = static_cast<long>(getpid());
#endif
    std::error_code ec;
    const fs::path target = PathOf(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string tmp = path + ".tmp" + std::to_string(pid) + "_" + std::to_string(counter++);
    bool ok = false;
#ifdef _WIN32
    {
        std::ofstream out(PathOf(tmp), std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            out.flush();
            ok = static_cast<bool>(out);
        }
    }
#else
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        ok = true;
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                ok = false;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        if (ok && ::fsync(fd) != 0) ok = false;
        if (::close(fd) != 0) ok = false;
    }
#endif
    if (ok) {
        std::function<bool(const std::string&)> hook;
        {
            std::lock_guard<std::mutex> lock(StateMutex());
            hook = WriteHook();
        }
        if (hook && !hook(tmp)) ok = false;
    }
    if (ok) {
        fs::rename(PathOf(tmp), target, ec);
        ok = !ec;
    }
    if (!ok) fs::remove(PathOf(tmp), ec);
    return ok;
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
    fs::path p = fs::absolute(PathOf(path), ec);
    if (ec) p = PathOf(path);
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
    std::lock_guard<std::mutex> lock(StateMutex());
    WriteHook() = std::move(hook);
}
