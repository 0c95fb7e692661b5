#pragma once
// Whole-file reads and safe whole-file writes.
//
// Paths are UTF-8 text. A write goes to a temporary file beside the target and is renamed over it
// once every byte is on disk, so a failed write leaves the old file as it was.
#include <filesystem>
#include <functional>
#include <string>

// UTF-8 path text to a filesystem path (on Windows the text is taken as UTF-8, not the ANSI page).
std::filesystem::path PathFromUtf8(const std::string& utf8);

// True when the path names an existing folder (false for a missing path, an empty one or a file).
bool IsFolderPresent(const std::string& path);

// Reads the whole file as bytes into `out`. Returns false (and leaves `out` empty) when the file
// is missing or cannot be read.
bool ReadFileBytes(const std::string& path, std::string& out);

// Replaces the file with `bytes` through a temporary file and a rename. On failure returns false,
// puts a short reason into `error` (when given) and leaves any old file untouched.
bool WriteFileBytesAtomically(const std::string& path, const std::string& bytes,
                              std::string* error = nullptr);

// Test seam: called with the temporary file's path once it holds every byte, before the rename.
// Returning false fails the write as a crash at that moment would (the old file stays). Empty: none.
void SetAtomicWriteHook(std::function<bool(const std::string& tempPath)> hook);

// Removes from the folder the temporary files that WriteFileBytesAtomically left behind in processes
// that are gone (killed between writing and renaming): ".NAME.tmpPID_N" whose PID runs no more.
// Nothing else is touched. Returns how many were removed.
int RemoveLeftoverTempFiles(const std::string& folder);

// True when a process with this id is running.
bool ProcessIsAlive(unsigned long pid);
