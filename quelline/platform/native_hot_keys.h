#pragma once
// Global hot keys of native windows: RegisterHotKey and WM_HOTKEY on Windows; none elsewhere (X11 has a
// backend of its own). Without Qt, so that the Windows side is built and run by the mingw/Wine tests;
// the Qt backend (hot_key_native.cpp) hands it the window handles and the native messages.
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

class NativeHotKeys {
  public:
    using Handle = std::uintptr_t;
    // Runs for a press of a registered combination; true when the press was handled.
    using Dispatch = std::function<bool(int id)>;

    NativeHotKeys() = default;
    ~NativeHotKeys();  // releases every combination still held
    NativeHotKeys(const NativeHotKeys&) = delete;
    NativeHotKeys& operator=(const NativeHotKeys&) = delete;

    // True where the system grabs keys this way (Windows).
    static bool Available();
    // Grabs modifiers (MOD_ALT = 1, ...) + virtual key for the window under `id`; false when the system
    // refuses (another program holds the combination) or has no hot keys.
    bool Register(Handle window, int id, unsigned modifiers, unsigned keyCode, Dispatch dispatch);
    // Releases it; false when it was not held here or the system refuses.
    bool Unregister(Handle window, int id);
    // A native message (on Windows a MSG*): true when it is a press of a combination registered here
    // and its dispatch handled it; it then goes no further.
    bool Route(const void* message);

  private:
    std::map<std::pair<Handle, int>, Dispatch> keys_;
};
