// The Win32 backends against real windows of the system they run on (Windows, or Wine on the CI
// machine): the trading-client link, the process check, the system version, keeping a window on top
// and the native hot keys.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "common/client_link.h"
#include "common/platform/window_system.h"
#include "common/sysinfo.h"
#include "quelline/hot_key.h"
#include "quelline/platform/native_hot_keys.h"

namespace {

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Received&) const = default;
};

// Every message our test windows get that a test looks at (the registered "Stock" message, mouse
// messages, WM_HOTKEY).
std::vector<Received> received;
UINT stockMessage = 0;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool mouse = message >= WM_MOUSEMOVE && message <= WM_LBUTTONDBLCLK;
    if ((stockMessage != 0 && message == stockMessage) || mouse || message == WM_HOTKEY)
        received.push_back({hwnd, message, wParam, lParam});
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void RegisterClassOnce(const char* name) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = name;
    RegisterClassA(&wc);  // a second registration of the same class fails harmlessly
}

HWND TopWindow(const char* className) {
    RegisterClassOnce(className);
    return CreateWindowExA(0, className, "test", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

HWND Child(HWND parent, int id) {
    RegisterClassOnce("HvTestChild");
    return CreateWindowExA(0, "HvTestChild", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr),
                           nullptr);
}

// Runs the thread's queued messages; those a hot-key table routes go no further.
void Pump(NativeHotKeys* keys = nullptr) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (keys && keys->Route(&msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

class Win32Backends : public ::testing::Test {
  protected:
    void SetUp() override {
        SetWindowSystem(nullptr);  // the real one
        received.clear();
        stockMessage = RegisterWindowMessageA("Stock");
    }
    void TearDown() override {
        for (HWND w : windows_) DestroyWindow(w);
        Pump();
        SetClientLinkNotifier(nullptr);
    }
    HWND Keep(HWND w) {
        EXPECT_NE(w, nullptr);
        windows_.push_back(w);
        return w;
    }
    std::vector<HWND> windows_;
};

TEST_F(Win32Backends, TongDaXinWindowsGetTheRegisteredMessageWithTheMarketPrefix) {
    const HWND first = Keep(TopWindow("TdxW_MainFrame_Class"));
    const HWND second = Keep(TopWindow("TdxW_MainFrame_Class"));
    const std::vector<std::pair<const char*, WPARAM>> codes = {{"600519", 7600519},
                                                               {"000001", 6000001},
                                                               {"300750", 6300750},
                                                               {"830799", 4830799},
                                                               {"920118", 4920118}};
    std::vector<std::string> notes;
    SetClientLinkNotifier([&](const std::string& text) { notes.push_back(text); });
    for (const auto& [code, expected] : codes) SendCodeToTongDaXin(code);
    Pump();
    for (HWND w : {first, second}) {
        std::vector<WPARAM> got;
        for (const Received& r : received)
            if (r.window == w && r.message == stockMessage) got.push_back(r.wParam);
        std::vector<WPARAM> want;
        for (const auto& c : codes) want.push_back(c.second);
        EXPECT_EQ(got, want);
    }
    EXPECT_TRUE(notes.empty());
    const auto found = LastTdxWindows();
    EXPECT_EQ(found.size(), 2u);

    // Without a TongDaXin window the user is told once.
    for (HWND w : windows_) DestroyWindow(w);
    windows_.clear();
    Pump();
    received.clear();
    SendCodeToTongDaXin("600519");
    EXPECT_EQ(notes, std::vector<std::string>{"请打开通达信！"});
    EXPECT_TRUE(received.empty());
}

// The code goes into the first TongHuaShun window that has the code input, the clicks to the first one
// that has the click target (the order the system finds the windows in).
TEST_F(Win32Backends, TongHuaShunGetsTheCodeTextAndTheClicks) {
    const HWND full = Keep(TopWindow(kThsWindowClass));
    const HWND input = Child(full, kThsCodeInputId);
    const HWND fullTarget = Child(full, kThsClickTargetId);
    const HWND targetOnly = Keep(TopWindow(kThsWindowClass));
    const HWND onlyTarget = Child(targetOnly, kThsClickTargetId);
    std::vector<WindowSystem::Handle> order;
    ASSERT_EQ(FindWindowsByClass(0, order, kThsWindowClass), 2);
    const HWND clicked = reinterpret_cast<HWND>(order[0]) == full ? fullTarget : onlyTarget;

    SendCodeToTongHuaShun("600519");
    Pump();
    char text[32] = {};
    GetWindowTextA(input, text, sizeof text);
    EXPECT_STREQ(text, "600519");
    const LPARAM at = MAKELPARAM(1, 1);  // 65537
    const std::vector<Received> expected = {{clicked, WM_MOUSEMOVE, 2, at},
                                            {clicked, WM_LBUTTONDOWN, 1, at},
                                            {clicked, WM_LBUTTONUP, 0, at},
                                            {clicked, WM_LBUTTONDBLCLK, 0, at}};
    EXPECT_EQ(received, expected);
}

TEST_F(Win32Backends, ProcessCheckFindsItsOwnExecutable) {
    wchar_t path[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
    std::wstring wide(path);
    wide = wide.substr(wide.find_last_of(L"\\/") + 1);
    const std::string name(wide.begin(), wide.end());  // ASCII
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return char(std::toupper(c)); });
    EXPECT_TRUE(IsProcessRunning(name));
    EXPECT_TRUE(IsProcessRunning(upper));
    EXPECT_TRUE(IsProcessRunning(name, true));
    EXPECT_FALSE(IsProcessRunning(upper, true));
    EXPECT_FALSE(IsProcessRunning("no-such-program.exe"));
}

TEST_F(Win32Backends, SystemVersionIsAPlausibleWindows) {
    int major = 0, minor = -1, build = -1;
    ASSERT_TRUE(ReadOsVersion(major, minor, build));
    EXPECT_GE(major, 5);
    EXPECT_LE(major, 11);
    EXPECT_GE(minor, 0);
    EXPECT_GT(build, 0);
    EXPECT_EQ(InitSystemInfo(), 0);
    EXPECT_EQ(programCodePage, 936u);
    EXPECT_EQ(osVersion, major * 256 + minor);
}

TEST_F(Win32Backends, AWindowIsKeptOnTopAndLetGo) {
    const HWND w = Keep(TopWindow("HvTestTop"));
    ShowWindow(w, SW_SHOWNOACTIVATE);
    WindowSystem& ws = PlatformWindowSystem();
    const auto handle = reinterpret_cast<WindowSystem::Handle>(w);
    EXPECT_FALSE(ws.IsTopmost(handle));
    ASSERT_TRUE(ws.SetTopmost(handle, true, false));
    EXPECT_TRUE(ws.IsTopmost(handle));
    EXPECT_TRUE(IsWindowVisible(w));  // not re-created, not hidden
    ASSERT_TRUE(ws.SetTopmost(handle, false, false));
    EXPECT_FALSE(ws.IsTopmost(handle));
}

// The configured key (Alt + "Q键") is held while registered and free after; a press reaches the
// registered dispatch, which toggles as the monitor's handler does.
TEST_F(Win32Backends, HotKeyPressesReachTheDispatchAndTheKeyIsFreedAfter) {
    const unsigned key = KeyNameToCode("Q键");
    ASSERT_EQ(key, unsigned('Q'));
    const HWND monitor = Keep(TopWindow("HvTestMonitor"));
    const HWND other = Keep(TopWindow("HvTestOther"));
    const auto handle = reinterpret_cast<NativeHotKeys::Handle>(monitor);
    ASSERT_TRUE(NativeHotKeys::Available());

    NativeHotKeys keys;
    bool minimised = false;
    std::vector<int> ids;
    ASSERT_TRUE(keys.Register(handle, 1, kModAlt, key, [&](int id) {
        ids.push_back(id);
        minimised = !minimised;
        return true;
    }));
    NativeHotKeys second;
    EXPECT_FALSE(second.Register(reinterpret_cast<NativeHotKeys::Handle>(other), 1, kModAlt, key, {}));

    PostMessageA(monitor, WM_HOTKEY, 1, MAKELPARAM(kModAlt, key));
    Pump(&keys);
    EXPECT_TRUE(minimised);
    PostMessageA(monitor, WM_HOTKEY, 1, MAKELPARAM(kModAlt, key));
    Pump(&keys);
    EXPECT_FALSE(minimised);
    EXPECT_EQ(ids, (std::vector<int>{1, 1}));
    EXPECT_TRUE(received.empty());  // routed presses go no further

    // An id that is not registered goes on to the window.
    PostMessageA(monitor, WM_HOTKEY, 7, 0);
    Pump(&keys);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].wParam, 7u);

    EXPECT_TRUE(keys.Unregister(handle, 1));
    EXPECT_FALSE(keys.Unregister(handle, 1));
    EXPECT_TRUE(second.Register(reinterpret_cast<NativeHotKeys::Handle>(other), 1, kModAlt, key, {}));
    EXPECT_TRUE(second.Unregister(reinterpret_cast<NativeHotKeys::Handle>(other), 1));
}

}  // namespace
