#include "common/file_bytes.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

std::mutex hookMutex;
std::function<bool(const std::string&)> writeHook;

std::string ErrnoText(int err) { return std::generic_category().message(err); }

// A name for the temporary file that no other writer in this process uses at the same time.
std::string TempNameFor(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    unsigned n = counter.fetch_add(1);
#ifdef _WIN32
    unsigned long pid = static_cast<unsigned long>(_getpid());
#else
    unsigned long pid = static_cast<unsigned long>(getpid());
#endif
    return "." + target.filename().string() + ".tmp" + std::to_string(pid) + "_" + std::to_string(n);
}

}  // namespace

fs::path PathFromUtf8(const std::string& utf8) {
#ifdef _WIN32
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
#else
    return fs::path(utf8);
#endif
}

bool ReadFileBytes(const std::string& path, std::string& out) {
    out.clear();
    std::error_code ec;
    fs::path p = PathFromUtf8(path);
    if (path.empty() || !fs::is_regular_file(p, ec)) return false;
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    out = std::move(data);
    return true;
}

bool WriteFileBytesAtomically(const std::string& path, const std::string& bytes, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (path.empty()) return fail("empty path");
    fs::path target = PathFromUtf8(path);
    std::error_code ec;
    if (fs::is_directory(target, ec)) return fail("is a folder");
    fs::path dir = target.parent_path();
    if (!dir.empty() && !fs::is_directory(dir, ec)) return fail("folder missing");
    fs::path temp = dir / PathFromUtf8(TempNameFor(target));

#ifdef _WIN32
    FILE* f = _wfopen(temp.c_str(), L"wb");
#else
    FILE* f = std::fopen(temp.c_str(), "wb");
#endif
    if (!f) return fail(ErrnoText(errno));
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    int err = ok ? 0 : errno;
    if (ok && std::fflush(f) != 0) ok = false, err = errno;
#ifndef _WIN32
    if (ok && fsync(fileno(f)) != 0) ok = false, err = errno;
#else
    if (ok && _commit(_fileno(f)) != 0) ok = false, err = errno;
#endif
    if (std::fclose(f) != 0 && ok) ok = false, err = errno;
    if (!ok) {
        fs::remove(temp, ec);
        return fail(ErrnoText(err ? err : EIO));
    }
    std::function<bool(const std::string&)> hook;
    {
        std::lock_guard lock(hookMutex);
        hook = writeHook;
    }
    if (hook && !hook(temp.string())) {
        fs::remove(temp, ec);
        return fail("write interrupted");
    }
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return fail(ec.message());
    }
    return true;
}

void SetAtomicWriteHook(std::function<bool(const std::string& tempPath)> hook) {
    std::lock_guard lock(hookMutex);
    writeHook = std::move(hook);
}
