// Picks the hot-key backend of the platform the program runs on.
#include <QGuiApplication>

#include "quelline/platform/hot_key_backend.h"

#ifdef _WIN32
HotKeyBackend* MakeWin32HotKeyBackend();
#elif defined(HV_HAVE_XCB)
HotKeyBackend* MakeX11HotKeyBackend();
#endif

HotKeyBackend* PlatformHotKeyBackend() {
    static HotKeyBackend* const backend = []() -> HotKeyBackend* {
#ifdef _WIN32
        return MakeWin32HotKeyBackend();
#else
#ifdef HV_HAVE_XCB
        if (QGuiApplication::platformName() == QLatin1String("xcb")) return MakeX11HotKeyBackend();
#endif
        return nullptr;  // Wayland lets no program grab keys; offscreen has no keyboard
#endif
    }();
    return backend;
}
