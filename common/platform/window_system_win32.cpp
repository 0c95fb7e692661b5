// Window system on Windows: the user32 and tool-help calls behind the trading-client link.
#ifdef _WIN32
#include <windows.h>
// The tool-help declarations need the types of <windows.h> first.
#include <tlhelp32.h>

#include "common/gbk.h"
#include "common/platform/window_system.h"

namespace {

class Win32WindowSystem final : public WindowSystem {
  public:
    std::vector<TopWindow> TopLevelWindows() override {
        std::vector<TopWindow> windows;
        EnumWindows(
            [](HWND hwnd, LPARAM param) -> BOOL {
                char cls[256] = {};
                GetClassNameA(hwnd, cls, 255);
                char title[256] = {};
                GetWindowTextA(hwnd, title, 255);
                auto* out = reinterpret_cast<std::vector<TopWindow>*>(param);
                out->push_back({reinterpret_cast<Handle>(hwnd), GbkToUtf8(cls), GbkToUtf8(title)});
                return TRUE;  // always walk to the last window
            },
            reinterpret_cast<LPARAM>(&windows));
        return windows;
    }
    std::vector<Handle> FindWindowsByClass(const std::string& className) override {
        std::vector<Handle> found;
        std::string cls = Utf8ToGbk(className);
        HWND previous = nullptr;
        while (HWND h = FindWindowExA(nullptr, previous, cls.c_str(), nullptr)) {
            found.push_back(reinterpret_cast<Handle>(h));
            previous = h;
        }
        return found;
    }
    Handle ChildById(Handle window, int id) override {
        return reinterpret_cast<Handle>(GetDlgItem(reinterpret_cast<HWND>(window), id));
    }
    unsigned RegisterMessage(const std::string& name) override {
        return RegisterWindowMessageA(Utf8ToGbk(name).c_str());
    }
    bool Post(Handle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override {
        return PostMessageA(reinterpret_cast<HWND>(window), message, wParam, lParam) != 0;
    }
    void SendText(Handle window, const std::string& text) override {
        std::string gbk = Utf8ToGbk(text);
        SendMessageA(reinterpret_cast<HWND>(window), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(gbk.c_str()));
    }
    std::optional<std::vector<std::string>> ProcessNames() override {
        HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        if (snap == INVALID_HANDLE_VALUE) return std::nullopt;
        std::vector<std::string> names;
        PROCESSENTRY32W entry{};
        entry.dwSize = sizeof entry;
        for (BOOL ok = Process32FirstW(snap, &entry); ok; ok = Process32NextW(snap, &entry)) {
            char utf8[MAX_PATH * 4] = {};
            WideCharToMultiByte(CP_UTF8, 0, entry.szExeFile, -1, utf8, sizeof utf8, nullptr, nullptr);
            names.push_back(utf8);
        }
        CloseHandle(snap);
        return names;
    }
    bool SetTopmost(Handle window, bool topmost, bool activate) override {
        const UINT flags = SWP_NOMOVE | SWP_NOSIZE | (activate ? 0 : SWP_NOACTIVATE);
        const HWND hwnd = reinterpret_cast<HWND>(window);
        if (!SetWindowPos(hwnd, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, flags)) return false;
        if (activate) SetForegroundWindow(hwnd);
        return true;
    }
    bool IsTopmost(Handle window) override {
        return (GetWindowLongPtrW(reinterpret_cast<HWND>(window), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    }
};

}  // namespace

WindowSystem& PlatformWindowSystem() {
    static Win32WindowSystem system;
    return system;
}
#endif
