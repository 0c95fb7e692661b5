// Global hot keys on Windows: RegisterHotKey for the window, and its WM_HOTKEY messages read in a native
// event filter before the window sees them.
#ifdef _WIN32
#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <map>

#include "quelline/hot_key.h"
#include "quelline/platform/hot_key_backend.h"

namespace {

class Win32HotKeys : public HotKeyBackend, public QAbstractNativeEventFilter {
  public:
    Win32HotKeys() { QCoreApplication::instance()->installNativeEventFilter(this); }

    bool Grab(QWidget* window, int id, unsigned modifiers, unsigned keyCode) override {
        const HWND hwnd = reinterpret_cast<HWND>(window->winId());
        if (!RegisterHotKey(hwnd, id, modifiers, keyCode)) return false;
        windows_[hwnd] = window;
        return true;
    }

    bool Release(QWidget* window, int id) override {
        return UnregisterHotKey(reinterpret_cast<HWND>(window->winId()), id) != 0;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override {
        if (eventType != "windows_generic_MSG") return false;
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message != WM_HOTKEY) return false;
        auto it = windows_.find(msg->hwnd);
        if (it == windows_.end() || !it->second) return false;
        // A registered id is handled here and goes no further; another one goes on as it came.
        if (!DispatchHotKey(it->second, int(msg->wParam))) return false;
        if (result) *result = 0;
        return true;
    }

  private:
    std::map<HWND, QPointer<QWidget>> windows_;
};

}  // namespace

HotKeyBackend* MakeWin32HotKeyBackend() {
    return new Win32HotKeys;
}
#endif
