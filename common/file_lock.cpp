#include "common/file_lock.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "common/file_bytes.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

std::string LockFilePathOf(const std::string& path) {
    const fs::path target = PathFromUtf8(path);
    const std::u8string name = u8"." + target.filename().u8string() + u8".lock";
    const std::u8string full = (target.parent_path() / fs::path(name)).u8string();
    return std::string(full.begin(), full.end());
}

CrossProcessFileLock::CrossProcessFileLock(const std::string& path) {
    if (path.empty()) return;
    const fs::path lockPath = PathFromUtf8(LockFilePathOf(path));
#ifdef _WIN32
    HANDLE h = CreateFileW(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    OVERLAPPED at = {};
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at)) {
        CloseHandle(h);
        return;
    }
    handle_ = h;
    held_ = true;
#else
    int fd = -1;
    do {
        fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return;
    int r;
    do {
        r = ::flock(fd, LOCK_EX);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
    held_ = true;
#endif
}

CrossProcessFileLock::~CrossProcessFileLock() {
    if (!held_) return;
#ifdef _WIN32
    OVERLAPPED at = {};
    UnlockFileEx(static_cast<HANDLE>(handle_), 0, 1, 0, &at);
    CloseHandle(static_cast<HANDLE>(handle_));
#else
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
#endif
}
