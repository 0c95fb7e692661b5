#pragma once
// The few services of the desktop's window system that the trading-client link needs: top-level
// windows with their class names, a child by control id, registered messages, posting a message,
// sending a window its text, and the list of running programs; and keeping a window on top.
//
// Windows has a real backend; on Linux the trading clients (Windows programs) are never found.
// Tests install a fake with SetWindowSystem.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class WindowSystem {
  public:
    using Handle = std::uintptr_t;  // 0 = no window
    struct TopWindow {
        Handle handle = 0;
        std::string className;  // UTF-8
        std::string title;      // UTF-8, at most 255 bytes as the system gives it

        TopWindow() = default;
        TopWindow(Handle h, std::string cls, std::string text = {})
            : handle(h), className(std::move(cls)), title(std::move(text)) {}
    };

    virtual ~WindowSystem() = default;
    // Every top-level window, in the system's enumeration order.
    virtual std::vector<TopWindow> TopLevelWindows() = 0;
    // Top-level windows whose class is exactly `className`, in the system's search order.
    virtual std::vector<Handle> FindWindowsByClass(const std::string& className) = 0;
    // The child window with control id `id`, or 0.
    virtual Handle ChildById(Handle window, int id) = 0;
    // The system-wide message number registered under `name` (0 when it cannot be registered).
    virtual unsigned RegisterMessage(const std::string& name) = 0;
    // Posts a message and returns at once; the result is not checked by anyone.
    virtual bool Post(Handle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
    // Sets the window's text and waits until the window has taken it.
    virtual void SendText(Handle window, const std::string& text) = 0;
    // Executable file names of the running processes (e.g. "hexin.exe"); nullopt when the process
    // list cannot be read.
    virtual std::optional<std::vector<std::string>> ProcessNames() = 0;
    // Keeps a top-level window above all others (or lets it go back among them), raising it without
    // re-creating it; with `activate` false it does not take the focus. False where the window system
    // has no such call (the caller then uses its toolkit's own way).
    virtual bool SetTopmost(Handle window, bool topmost, bool activate) {
        (void)window, (void)topmost, (void)activate;
        return false;
    }
    // True when the window is kept above all others.
    virtual bool IsTopmost(Handle window) {
        (void)window;
        return false;
    }
};

// The window system in use: the platform's own unless a test installed another one.
WindowSystem& CurrentWindowSystem();
// Installs `system` (not owned); nullptr goes back to the platform's own.
void SetWindowSystem(WindowSystem* system);

// The platform's own backend (window_system_linux.cpp or window_system_win32.cpp).
WindowSystem& PlatformWindowSystem();
