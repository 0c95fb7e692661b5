// Global hot keys on X11: the combination is grabbed on the root window through xcb (also with NumLock
// and CapsLock held, which X counts as modifiers), and presses are read in a native event filter.
#if !defined(_WIN32) && defined(HV_HAVE_XCB)
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <cstdlib>
#include <map>
#include <vector>

#include "quelline/hot_key.h"
#include "quelline/platform/hot_key_backend.h"

namespace {

// The X key symbol of a Windows virtual-key code; 0 for a code without one.
std::uint32_t KeySymOf(unsigned vk) {
    if (vk >= 'A' && vk <= 'Z') return vk - 'A' + 'a';
    if (vk >= '0' && vk <= '9') return vk;
    if (vk >= 0x70 && vk <= 0x7F) return 0xFFBE + (vk - 0x70);  // F1 ...
    switch (vk) {
        case 0x03:
            return 0xFF6B;  // Break
        case 0x08:
            return 0xFF08;  // BackSpace
        case 0x09:
            return 0xFF09;  // Tab
        case 0x0D:
            return 0xFF0D;  // Return
        case 0x10:
        case 0xA0:
            return 0xFFE1;  // Shift_L
        case 0xA1:
            return 0xFFE2;  // Shift_R
        case 0x11:
        case 0xA2:
            return 0xFFE3;  // Control_L
        case 0xA3:
            return 0xFFE4;  // Control_R
        case 0x12:
            return 0xFFE9;  // Alt_L
        case 0x13:
            return 0xFF13;  // Pause
        case 0x14:
            return 0xFFE5;  // Caps_Lock
        case 0x1B:
            return 0xFF1B;  // Escape
        case 0x20:
            return 0x20;  // space
        case 0x21:
            return 0xFF55;  // Prior
        case 0x22:
            return 0xFF56;  // Next
        case 0x23:
            return 0xFF57;  // End
        case 0x24:
            return 0xFF50;  // Home
        case 0x25:
            return 0xFF51;  // Left
        case 0x26:
            return 0xFF52;  // Up
        case 0x27:
            return 0xFF53;  // Right
        case 0x28:
            return 0xFF54;  // Down
        case 0x2D:
            return 0xFF63;  // Insert
        case 0x2E:
            return 0xFFFF;  // Delete
        case 0x5B:
            return 0xFFEB;  // Super_L
        case 0x6A:
            return 0xFFAA;  // KP_Multiply
        case 0x6B:
            return 0xFFAB;  // KP_Add
        case 0x90:
            return 0xFF7F;  // Num_Lock
        case 0x91:
            return 0xFF14;  // Scroll_Lock
        case 0xBA:
            return ';';
        case 0xBB:
            return '=';
        case 0xBC:
            return ',';
        case 0xBD:
            return '-';
        case 0xBE:
            return '.';
        case 0xBF:
            return '/';
        case 0xC0:
            return '`';
        case 0xDB:
            return '[';
        case 0xDC:
            return '\\';
        case 0xDD:
            return ']';
        case 0xDE:
            return '\'';
        default:
            return 0;
    }
}

std::uint16_t ModifierMask(unsigned modifiers) {
    std::uint16_t mask = 0;
    if (modifiers & kModAlt) mask |= XCB_MOD_MASK_1;
    if (modifiers & kModControl) mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & kModShift) mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & kModWin) mask |= XCB_MOD_MASK_4;
    return mask;
}

// CapsLock (Lock) and NumLock (Mod2) do not change what the user means by the combination.
constexpr std::uint16_t kIgnoredMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                           XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
constexpr std::uint16_t kMeaningfulMods =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

class X11HotKeys : public HotKeyBackend, public QAbstractNativeEventFilter {
  public:
    explicit X11HotKeys(xcb_connection_t* connection) : connection_(connection) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool Grab(QWidget* window, int id, unsigned modifiers, unsigned keyCode) override {
        const xcb_keycode_t code = KeyCodeOf(KeySymOf(keyCode));
        if (!code) return false;
        const std::uint16_t mask = ModifierMask(modifiers);
        bool ok = true;
        std::vector<xcb_void_cookie_t> cookies;
        for (std::uint16_t ignored : kIgnoredMasks)
            cookies.push_back(xcb_grab_key_checked(connection_, 1, root_, mask | ignored, code,
                                                   XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        for (xcb_void_cookie_t cookie : cookies)
            if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
                ok = false;
                std::free(error);
            }
        if (!ok) {  // another program holds it: take nothing
            for (std::uint16_t ignored : kIgnoredMasks)
                xcb_ungrab_key(connection_, code, root_, mask | ignored);
            xcb_flush(connection_);
            return false;
        }
        xcb_flush(connection_);
        grabs_[{window, id}] = Grabbed{code, mask, window};
        return true;
    }

    bool Release(QWidget* window, int id) override {
        auto it = grabs_.find({window, id});
        if (it == grabs_.end()) return false;
        const Grabbed g = it->second;
        grabs_.erase(it);
        // Another id may hold the same combination: keep the grab for it.
        for (const auto& [key, other] : grabs_)
            if (other.code == g.code && other.mask == g.mask) return true;
        for (std::uint16_t ignored : kIgnoredMasks)
            xcb_ungrab_key(connection_, g.code, root_, g.mask | ignored);
        xcb_flush(connection_);
        return true;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) != XCB_KEY_PRESS) return false;
        auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
        const std::uint16_t mods = press->state & kMeaningfulMods;
        // The first registration of the combination gets the press.
        for (const auto& [key, g] : grabs_)
            if (g.code == press->detail && g.mask == mods && g.window)
                return DispatchHotKey(g.window, key.second);
        return false;
    }

  private:
    struct Grabbed {
        xcb_keycode_t code;
        std::uint16_t mask;
        QPointer<QWidget> window;
    };

    xcb_keycode_t KeyCodeOf(std::uint32_t keysym) {
        if (!keysym) return 0;
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, std::uint8_t(count)),
            nullptr);
        if (!reply) return 0;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        const int perCode = reply->keysyms_per_keycode;
        xcb_keycode_t found = 0;
        for (int c = 0; c < count && !found; ++c)
            for (int k = 0; k < perCode; ++k)
                if (syms[c * perCode + k] == keysym) {
                    found = xcb_keycode_t(setup->min_keycode + c);
                    break;
                }
        std::free(reply);
        return found;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    std::map<std::pair<QWidget*, int>, Grabbed> grabs_;
};

}  // namespace

HotKeyBackend* MakeX11HotKeyBackend() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return nullptr;
    return new X11HotKeys(x11->connection());
}
#endif
