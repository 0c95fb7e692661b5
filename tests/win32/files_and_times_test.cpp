// The Windows side of the file, lock, process, folder and time routines, on the system they run on.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "common/clock.h"
#include "common/datetime.h"
#include "common/file_bytes.h"
#include "common/file_lock.h"
#include "common/program_folder.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

// A process of this program that ends at once (it runs no test).
unsigned long EndedProcessId() {
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(exe) + L"\" --gtest_filter=NoSuchTest";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &si, &pi))
        return 0;
    WaitForSingleObject(pi.hProcess, 30000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return pi.dwProcessId;
}

TEST(Win32Files, WholeFilesUnderChinesePathsAndNoTemporaryFileLeft) {
    TempFolder root;
    const fs::path folder = fs::path(root.Path()) / fs::path(u8"数据");
    fs::create_directories(folder);
    const std::string path = Utf8(folder / fs::path(u8"题材列表.json"));
    ASSERT_TRUE(WriteFileBytesAtomically(path, std::string("{\"a\":1}\0x", 9)));
    ASSERT_TRUE(WriteFileBytesAtomically(path, "{\"b\":2}"));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes, "{\"b\":2}");
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, 1);
    EXPECT_FALSE(ReadFileBytes(Utf8(folder), bytes));  // a folder is no file
    std::string why;
    EXPECT_FALSE(WriteFileBytesAtomically(Utf8(folder / "missing" / "x.json"), "x", &why));
    EXPECT_FALSE(why.empty());
}

TEST(Win32Files, LocksAcrossProcessesAreHeldAndReleased) {
    TempFolder root;
    const std::string path = Utf8(fs::path(root.Path()) / fs::path(u8"通达信配置.ini"));
    EXPECT_EQ(LockFilePathOf(path), Utf8(fs::path(root.Path()) / fs::path(u8".通达信配置.ini.lock")));
    {
        CrossProcessFileLock lock(path);
        EXPECT_TRUE(lock.Held());
        EXPECT_TRUE(fs::exists(fs::u8path(LockFilePathOf(path))));
    }
    CrossProcessFileLock again(path);  // released with its holder
    EXPECT_TRUE(again.Held());
}

TEST(Win32Files, LeftoversOfEndedWritersGoAndLiveOnesStay) {
    const unsigned long gone = EndedProcessId();
    ASSERT_NE(gone, 0u);
    EXPECT_FALSE(ProcessIsAlive(gone));
    EXPECT_TRUE(ProcessIsAlive(GetCurrentProcessId()));
    TempFolder root;
    root.Write(".a.json.tmp" + std::to_string(gone) + "_1", "x");
    root.Write(".a.json.tmp" + std::to_string(GetCurrentProcessId()) + "_2", "x");
    EXPECT_EQ(RemoveLeftoverTempFiles(root.Path()), 1);
    EXPECT_EQ(root.Count(), 1u);
}

TEST(Win32Files, ProgramFolderIsTheExecutablesFolder) {
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    EXPECT_EQ(fs::u8path(ProgramFolder()), fs::path(exe).parent_path());
    EXPECT_STREQ(kExecutableSuffix, ".exe");
    EXPECT_EQ(kNativeFolderSeparator, '\\');
}

// Local times come from the C library's localtime_s, in the zone the test program set (UTC+8).
TEST(Win32Times, TimestampsAndTheClockUseLocalTime) {
    EXPECT_EQ(TimestampToDateText("1700000000000"), "2023-11-15 06:13:20");
    SYSTEMTIME now{};
    GetLocalTime(&now);
    CivilDateTime parts;
    ASSERT_TRUE(SplitDateTime(Now(), parts));
    EXPECT_EQ(parts.year, now.wYear);
    EXPECT_EQ(parts.month, now.wMonth);
}

}  // namespace
