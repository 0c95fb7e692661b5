#pragma once
// The program's data files: JSON caches and text files under the "数据" folder.
//
// Files are GBK on disk and UTF-8 in memory. A write replaces the whole file through a temporary
// file beside it that is renamed over the old one, so a reader or a crash only ever sees the old
// file or the new one. Each file has one lock, held within the process and across processes (an
// advisory lock on ".NAME.lock" beside it, see file_lock.h): UpdateDataFile holds it from the read
// to the write, so two threads, or two copies of a program on one folder, updating one cache never
// lose each other's change. A non-empty file that is not JSON is never overwritten by an update (it
// may be half a foreign file, or a user's edit).
//
// Reading takes a file that is valid UTF-8 and holds non-ASCII text as UTF-8 (saved by a modern
// editor), anything else as GBK; a file that is neither is unreadable and never overwritten by an
// update. Writing is always GBK. The first time a process touches a folder, the temporary files that
// writers which are gone left behind there are removed.
//
// Characters that GBK cannot hold (emoji, rare characters) are written into JSON files as \uXXXX
// escapes, so they come back unchanged; in text files they become "?".
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/json_reader.h"
#include "common/program_folder.h"  // ProgramFolder(), SetProgramFolder()

// ProgramFolder() + "/数据", and a file in it: DataFilePath("题材列表.json").
std::string DataFolder();
std::string DataFilePath(std::string_view name);

// The lock of one file within this process (the same object for every spelling of the same path).
// Recursive: the routines below may be called while holding it. A read-modify-write of one's own
// holds a DataFileGuard instead, which also holds the lock across processes.
std::recursive_mutex& DataFileLock(const std::string& path);

// Holds a file's lock within the process and across processes for its lifetime. Recursive like
// DataFileLock; the routines below may be called while holding it. The file's folder is made first
// (the lock file lies beside the file). When the lock across processes cannot be had, Held() is false
// and every write under the guard fails: an unlocked write could lose another copy's change.
class DataFileGuard {
  public:
    explicit DataFileGuard(const std::string& path);
    ~DataFileGuard();
    DataFileGuard(const DataFileGuard&) = delete;
    DataFileGuard& operator=(const DataFileGuard&) = delete;

    bool Held() const;  // the lock across processes is held

  private:
    struct DataFileEntry* entry_;
};

// The whole file as UTF-8; "" when it is missing or unreadable (exists tells which).
std::string ReadDataFile(const std::string& path, bool* exists = nullptr);
// True when the file exists but cannot be read as text (neither UTF-8 nor GBK, or no access).
bool DataFileUnreadable(const std::string& path);
// As ReadDataFile, with "{}" for a missing or empty file.
std::string ReadJsonDataFile(const std::string& path);

// Writes the whole file in GBK (creating the folder when needed). False when it cannot be written;
// the old file is then unchanged.
bool WriteDataFile(const std::string& path, std::string_view utf8Text);

// Reads a JSON file into doc: a missing or empty file gives {} and true; a file that is not JSON
// gives false and a doc without document.
bool LoadJsonDataFile(const std::string& path, JsonReader& doc);
// Writes doc as JSON. A doc without document (its parse failed) is refused: false, file untouched.
bool SaveJsonDataFile(const std::string& path, const JsonReader& doc);

// Read-modify-write of a JSON file under its lock: change(doc) edits the document (a missing or
// empty file reads as {}), which is then written back. change may return bool: false means "nothing
// to write". Returns false when the file exists but is not JSON (change is not called and the file
// is left as it is) or when the write fails.
bool UpdateDataFileWith(const std::string& path, const std::function<bool(SortingJsonReader&)>& change);

template <class F>
bool UpdateDataFile(const std::string& path, F&& change) {
    return UpdateDataFileWith(path, [&](SortingJsonReader& doc) -> bool {
        if constexpr (std::is_void_v<std::invoke_result_t<F&, SortingJsonReader&>>) {
            change(doc);
            return true;
        } else {
            return static_cast<bool>(change(doc));
        }
    });
}

// Read-modify-write of a text file under its lock (a missing file reads as ""). change returns
// false for "nothing to write". An unreadable file gives false and is left as it is.
bool UpdateTextDataFile(const std::string& path, const std::function<bool(std::string&)>& change);

// Test hook: called with the temporary file's path once it is fully written, before it replaces the
// target. Returning false makes the write fail there (the temporary file is removed). An empty
// function removes the hook.
void SetDataFileWriteHook(std::function<bool(const std::string& tempPath)> hook);
