#pragma once
// Showing a stock in the running trading clients (TongDaXin and TongHuaShun) through window messages,
// and the process check made before the TongHuaShun link. Nothing is read back from the clients.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/platform/window_system.h"

// The TongDaXin main windows found by the last SendCodeToTongDaXin (emptied at the start of each call).
// The link keeps this list itself; it is not one of the program's globals.
std::vector<WindowSystem::Handle> LastTdxWindows();

// Shows the stock (six digits) in every running TongDaXin client: the registered message "Stock" with
// the code behind its market prefix ("7" for 6…, "6" for 0…/3…, "4" for Beijing codes 8…/4…/92…; other codes
// post 0). With no TongDaXin window, the user is told "请打开通达信！" once.
void SendCodeToTongDaXin(const std::string& code);

// Shows the stock in the first TongHuaShun window that has the code input; silently nothing when there
// is none.
void SendCodeToTongHuaShun(const std::string& code);

// True when a running process has exactly that executable file name (ASCII letters compared without
// regard to case unless caseSensitive).
bool IsProcessRunning(const std::string& exeName, bool caseSensitive = false);

// The TongDaXin market prefix + code, or "" when the first digit has no market.
std::string TdxPrefixedCode(const std::string& code);

// ---- window routines used by the links ----
// Appends `window` to the TongDaXin window list when its class name contains "TdxW_MainFrame_Class".
void CollectTdxWindow(WindowSystem::Handle window, const std::string& className);
// All windows of the class under `parent` (only top level windows, parent 0, are supported) -> count.
int FindWindowsByClass(WindowSystem::Handle parent, std::vector<WindowSystem::Handle>& result,
                       const std::string& className);
WindowSystem::Handle GetChildById(WindowSystem::Handle window, int id);
void SetWindowTextByMessage(WindowSystem::Handle window, const std::string& text);
bool PostWindowMessage(WindowSystem::Handle window, unsigned message, std::uintptr_t wParam,
                       std::intptr_t lParam);
enum class MouseButton { Left, Right, Middle };
enum class ClickKind { Single, Double };
// Posts a mouse move followed by the button messages of a click at (x, y) in the window.
void PostMouseClick(WindowSystem::Handle window, int x, int y, MouseButton button, ClickKind kind);

// Window message numbers the links post.
inline constexpr unsigned kWmSetText = 0x000C;
inline constexpr unsigned kWmMouseMove = 0x0200;
inline constexpr unsigned kWmLButtonDown = 0x0201;
inline constexpr unsigned kWmLButtonUp = 0x0202;
inline constexpr unsigned kWmLButtonDblClk = 0x0203;
inline constexpr int kThsCodeInputId = 62565;
inline constexpr int kThsClickTargetId = 100;
inline constexpr const char* kTdxWindowClass = "TdxW_MainFrame_Class";
inline constexpr const char* kThsWindowClass = "Afx:00180000:0";

// How the link tells the user something ("请打开通达信！"). The interface kit installs its message
// box here; without one the text is written to stderr.
void SetClientLinkNotifier(std::function<void(const std::string& text)> notify);
