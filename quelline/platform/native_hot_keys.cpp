#include "quelline/platform/native_hot_keys.h"

#ifdef _WIN32
#include <windows.h>
#endif

NativeHotKeys::~NativeHotKeys() {
    while (!keys_.empty()) Unregister(keys_.begin()->first.first, keys_.begin()->first.second);
}

#ifdef _WIN32

bool NativeHotKeys::Available() {
    return true;
}

bool NativeHotKeys::Register(Handle window, int id, unsigned modifiers, unsigned keyCode, Dispatch dispatch) {
    if (!RegisterHotKey(reinterpret_cast<HWND>(window), id, modifiers, keyCode)) return false;
    keys_[{window, id}] = std::move(dispatch);
    return true;
}

bool NativeHotKeys::Unregister(Handle window, int id) {
    if (keys_.erase({window, id}) == 0) return false;
    return UnregisterHotKey(reinterpret_cast<HWND>(window), id) != 0;
}

bool NativeHotKeys::Route(const void* message) {
    const MSG* msg = static_cast<const MSG*>(message);
    if (!msg || msg->message != WM_HOTKEY) return false;
    const auto found = keys_.find({reinterpret_cast<Handle>(msg->hwnd), static_cast<int>(msg->wParam)});
    if (found == keys_.end()) return false;
    const Dispatch dispatch = found->second;  // a copy: the dispatch may change the table
    return dispatch && dispatch(static_cast<int>(msg->wParam));
}

#else

bool NativeHotKeys::Available() {
    return false;
}

bool NativeHotKeys::Register(Handle, int, unsigned, unsigned, Dispatch) {
    return false;
}

bool NativeHotKeys::Unregister(Handle window, int id) {
    keys_.erase({window, id});
    return false;
}

bool NativeHotKeys::Route(const void*) {
    return false;
}

#endif
