#include "common/program_folder.h"

#include <filesystem>
#include <mutex>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

std::mutex& FolderMutex() {
    static std::mutex m;
    return m;
}

std::string& OverrideFolder() {
    static std::string folder;
    return folder;
}

std::string ExecutableFolder() {
#ifdef _WIN32
    wchar_t buf[32768];
    DWORD n = GetModuleFileNameW(nullptr, buf, static_cast<DWORD>(std::size(buf)));
    std::filesystem::path exe(std::wstring(buf, n));
#else
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::current_path(ec) / "program";
#endif
    std::u8string u8 = exe.parent_path().u8string();
    return std::string(u8.begin(), u8.end());
}

}  // namespace

std::string ProgramFolder() {
    {
        std::lock_guard<std::mutex> lock(FolderMutex());
        if (!OverrideFolder().empty()) return OverrideFolder();
    }
    static const std::string folder = ExecutableFolder();
    return folder;
}

void SetProgramFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(FolderMutex());
    std::string f = folder;
    while (f.size() > 1 && (f.back() == '/' || f.back() == '\\')) f.pop_back();
    OverrideFolder() = f;
}
