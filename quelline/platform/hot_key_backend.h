#pragma once
// The platform side of the global hot keys: grabbing and releasing a key combination for a window and
// reporting its presses (through DispatchHotKey of quelline/hot_key.h). One backend per platform:
// X11 (hot_key_x11.cpp, over xcb), Windows (hot_key_native.cpp over native_hot_keys.h: RegisterHotKey
// and WM_HOTKEY); tests use a fake. Key codes and modifier bits are the Windows ones (virtual-key codes,
// MOD_ALT = 1, ...).
class QWidget;

class HotKeyBackend {
  public:
    virtual ~HotKeyBackend() = default;
    // Grabs the combination for the window under `id`; false when the system refuses it.
    virtual bool Grab(QWidget* window, int id, unsigned modifiers, unsigned keyCode) = 0;
    // Releases what Grab took under `id`; false when the system refuses.
    virtual bool Release(QWidget* window, int id) = 0;
};

// The backend of the platform the program runs on, made on first use; nullptr where no program may grab
// keys (Wayland) or the platform has none here (offscreen).
HotKeyBackend* PlatformHotKeyBackend();
