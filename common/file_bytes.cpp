#include "common/file_bytes.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

std::mutex hookMutex;
std::function<bool(const std::string&)> writeHook;

std::string ErrnoText(int err) {
    return std::generic_category().message(err);
}

unsigned long OwnProcessId() {
#ifdef _WIN32
    return static_cast<unsigned long>(_getpid());
#else
    return static_cast<unsigned long>(getpid());
#endif
}

// A name for the temporary file that no other writer in this process uses at the same time:
// ".NAME.tmpPID_N".
std::string TempNameFor(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    unsigned n = counter.fetch_add(1);
    return "." + target.filename().string() + ".tmp" + std::to_string(OwnProcessId()) + "_" +
           std::to_string(n);
}

// The writer's process id of a temporary file name, or 0 when the name is not one of ours.
unsigned long TempFileWriter(const std::string& name) {
    if (name.size() < 2 || name[0] != '.') return 0;
    const std::size_t tmp = name.rfind(".tmp");
    const std::size_t underscore = name.rfind('_');
    if (tmp == std::string::npos || tmp == 0 || underscore == std::string::npos || underscore < tmp + 5)
        return 0;
    const std::string pid = name.substr(tmp + 4, underscore - tmp - 4);
    const std::string n = name.substr(underscore + 1);
    auto digits = [](const std::string& t) {
        return !t.empty() && t.size() <= 10 &&
               std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(pid) || !digits(n)) return 0;
    return std::stoul(pid);
}

}  // namespace

fs::path PathFromUtf8(const std::string& utf8) {
#ifdef _WIN32
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
#else
    return fs::path(utf8);
#endif
}

bool IsFolderPresent(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    return std::filesystem::is_directory(PathFromUtf8(path), ec);
}

bool ReadFileBytes(const std::string& path, std::string& out) {
    out.clear();
    std::error_code ec;
    fs::path p = PathFromUtf8(path);
    if (path.empty() || !fs::is_regular_file(p, ec)) return false;
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    // A read that fails half-way (a process gone from /proc, a network folder dropping) throws
    // out of the stream buffer: it is a failed read like any other.
    try {
        std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) return false;
        out = std::move(data);
        return true;
    } catch (const std::ios_base::failure&) {
        return false;
    }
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

bool ProcessIsAlive(unsigned long pid) {
    if (pid == 0) return false;
#ifdef _WIN32
    HANDLE h = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!h) return GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return running;
#else
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#endif
}

int RemoveLeftoverTempFiles(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    fs::directory_iterator it(PathFromUtf8(folder), ec);
    if (ec) return 0;
    const unsigned long self = OwnProcessId();
    for (const fs::directory_entry& entry : it) {
        const std::u8string u8 = entry.path().filename().u8string();
        const unsigned long writer = TempFileWriter(std::string(u8.begin(), u8.end()));
        if (writer == 0 || writer == self || ProcessIsAlive(writer)) continue;
        std::error_code ignored;
        if (entry.is_regular_file(ignored) && fs::remove(entry.path(), ignored)) ++removed;
    }
    return removed;
}
