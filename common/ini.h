#pragma once
// INI settings files in the classic profile-string manner.
//
// Files are GBK on disk; every name and value crosses this interface as UTF-8.
//  - Reading a missing file, section or key gives the empty text (callers apply their own default).
//  - Section and key names match without regard to ASCII case; surrounding blanks are ignored, and a
//    value enclosed in one pair of matching quotes is read without them.
//  - A write replaces the key's value in the first matching section, or adds the key at the end of
//    that section, or adds the section at the end of the file. Every other line, comments and
//    unknown sections included, stays byte for byte as it was. New lines end in CRLF.
//  - A write goes to a temporary file beside the target that then replaces it, so a reader (or a
//    crash) never sees half a file. It fails, returning false and showing nothing, when the folder
//    does not exist or cannot be written.
//  - All access through these routines is serialised within the process, so workers and the window
//    thread may read and write the same file at once; a write also holds the file's lock across
//    processes (file_lock.h) from its read to its rename, so two copies of a program lose nothing.
//  - A read uses the file as last parsed while its size and modification time are unchanged (a
//    grown settings file is not read and scanned again for every key); every write goes to disk at
//    once and the next read sees it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The value of `key` in `section`, or "" when the file, section or key is missing.
std::string IniRead(const std::string& path, std::string_view section, std::string_view key);

// Sets `key` in `section` to `value`, creating file, section and key as needed.
// False when the file cannot be written, or when a name or value holds a line break (it could not
// be stored as one line) or a name is empty.
bool IniWrite(const std::string& path, std::string_view section, std::string_view key,
              std::string_view value);

// Removes every line of `key` in the first matching section. True when the file was rewritten or
// the key was not there; false when the file could not be written.
bool IniDeleteKey(const std::string& path, std::string_view section, std::string_view key);

// The key names of the first matching section, in file order (empty when missing).
std::vector<std::string> IniListKeys(const std::string& path, std::string_view section);

// The section names of the file, in file order.
std::vector<std::string> IniListSections(const std::string& path);

// Flags are stored as "真" (on) and "假" (off). Anything but "真" reads as off.
inline constexpr std::string_view kIniTrue = "真";
inline constexpr std::string_view kIniFalse = "假";
inline std::string IniFlagText(bool on) {
    return std::string(on ? kIniTrue : kIniFalse);
}
inline bool IniFlagOn(std::string_view text) {
    return text == kIniTrue;
}

// Colours are 32-bit ARGB values stored as signed decimal integers: 0xFF00FF00 is "-16711936".
std::string IniColorText(std::uint32_t argb);
// The colour of a stored text; a text that is not a number gives 0. Leading digits count, as do
// unsigned values up to 4294967295.
std::uint32_t IniColorValue(std::string_view text);

// The integer of a stored text the way the settings readers take it: leading blanks, an optional
// sign and the leading digits; anything else (empty included) gives 0.
int IniIntValue(std::string_view text);

// Pure text forms of the routines above, working on the whole file content (GBK bytes).
// Used by the file routines and handy for tests.
std::string IniReadFromText(std::string_view gbkText, std::string_view section, std::string_view key);
// The new file content; `ok` false when the write is refused (line break in a name or value).
std::string IniWriteToText(std::string_view gbkText, std::string_view section, std::string_view key,
                           std::string_view value, bool* ok = nullptr);
std::vector<std::string> IniListKeysFromText(std::string_view gbkText, std::string_view section);
std::string IniDeleteFromText(std::string_view gbkText, std::string_view section, std::string_view key,
                              bool* changed = nullptr);
