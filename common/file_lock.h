#pragma once
// A lock on a file that holds across processes: an advisory lock on the lock file ".NAME.lock" beside
// the file (flock here, LockFileEx on Windows). Every program that goes through our data-file and
// settings layers takes it around its reads and writes, so two copies of a program working on one
// folder never lose each other's changes. The lock file stays in the folder; it holds no data.
//
// One process must hold at most one such lock per file at a time (the layers above count their own
// nesting). A lock file that cannot be made (a missing or read-only folder, say) leaves Held() false;
// the layers above then refuse the write: an unlocked write could lose another copy's change.
#include <string>

class CrossProcessFileLock {
  public:
    // Waits until the lock is held.
    explicit CrossProcessFileLock(const std::string& path);
    ~CrossProcessFileLock();
    CrossProcessFileLock(const CrossProcessFileLock&) = delete;
    CrossProcessFileLock& operator=(const CrossProcessFileLock&) = delete;

    bool Held() const { return held_; }

  private:
    bool held_ = false;
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

// The lock file of a file: ".NAME.lock" in the same folder.
std::string LockFilePathOf(const std::string& path);
