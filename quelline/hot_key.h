#pragma once
// Global hot keys: Alt plus one key hides or shows the monitor from any program.
//
// Key names ("Q键", "F5键", "回车键", ...) stand for Windows virtual-key codes. RegisterWindowHotKey
// grabs a key combination for a window through the platform's backend (platform/hot_key_backend.h) and
// records it in the window's hot-key table; a press of a registered id calls its handler and goes no
// further. Everything runs on the window thread.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;
class HotKeyBackend;

// Ids of the monitor's toggle hot key: registered at start-up, and again on every confirmation of the
// settings.
inline constexpr int kStartHotKeyId = 22;
inline constexpr int kConfirmHotKeyId = 23;

// Modifier bits of a registration (the Windows values).
inline constexpr unsigned kModAlt = 0x0001;
inline constexpr unsigned kModControl = 0x0002;
inline constexpr unsigned kModShift = 0x0004;
inline constexpr unsigned kModWin = 0x0008;

// The virtual-key code of a key name; 0 for a name that is not known. Latin letters of some names match
// in any case ("q键" is "Q键"; "tab键" is not "Tab键").
unsigned KeyNameToCode(std::string_view name);
// The name of a letter key: "A键" for 0x41 up to "Z键" for 0x5A; "" for any other code.
std::string KeyCodeToName(unsigned code);

// What a press calls: the window and the id it was registered for.
using HotKeyHandler = std::function<void(QWidget* window, int id)>;

// One entry of a window's hot-key table.
struct HotKeyEntry {
    QWidget* window;
    int id;
    HotKeyHandler handler;
};

// Grabs modifiers + key for the window and records the handler under `id`. Registering an id again
// replaces the earlier registration. 1 on success; 0 when the id is 0 or the system refuses the key
// (nothing is recorded then).
int RegisterWindowHotKey(QWidget* window, unsigned modifiers, unsigned keyCode, HotKeyHandler handler,
                         int id);
// Releases the hot key with this id and removes it from the table. The system's result, or 0 when the id
// is 0 or not registered.
int UnregisterWindowHotKey(QWidget* window, int id);
// The window's table, in registration order (empty when it has none).
std::vector<HotKeyEntry> HotKeyTable(QWidget* window);

// Called by a backend when the registered combination `id` of `window` was pressed: runs its handler.
// False when no entry has the id (the press then goes on as it came).
bool DispatchHotKey(QWidget* window, int id);

// The backend of the running platform (X11, Win32), or one set for tests; nullptr where the desktop lets
// no program grab keys (Wayland, offscreen).
HotKeyBackend* ActiveHotKeyBackend();
// Tests: every registration goes through `backend` (not owned) from now on; nullptr goes back to the
// platform's own.
void SetHotKeyBackend(HotKeyBackend* backend);

// The key-down handler of the hot-key edit box: a letter key puts its name into the box; every other key
// leaves the text as it is. Typed characters never enter the box (KeepHotKeyEdit installs this).
void OnHotKeyEditKeyDown(QWidget* edit, unsigned keyCode);
// Makes `edit` a hot-key box: its key presses go to OnHotKeyEditKeyDown instead of being typed.
void KeepHotKeyEdit(QWidget* edit);
