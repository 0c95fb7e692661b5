// Picks the hot-key backend of the platform the program runs on.
#include <QGuiApplication>

#include "quelline/platform/hot_key_backend.h"
#include "quelline/platform/native_hot_keys.h"

HotKeyBackend* MakeNativeHotKeyBackend();
#ifdef HV_HAVE_XCB
HotKeyBackend* MakeX11HotKeyBackend();
#endif

HotKeyBackend* PlatformHotKeyBackend() {
    static HotKeyBackend* const backend = []() -> HotKeyBackend* {
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("windows") && NativeHotKeys::Available())
            return MakeNativeHotKeyBackend();
#ifdef HV_HAVE_XCB
        if (platform == QLatin1String("xcb")) return MakeX11HotKeyBackend();
#endif
        return nullptr;  // Wayland lets no program grab keys; offscreen has no keyboard
    }();
    return backend;
}
