// Global hot keys through the system's own calls (Windows): the Qt side of NativeHotKeys. The window's
// native handle goes to the system; its messages are read in a native event filter before the window
// sees them, and a press of a registered id goes to DispatchHotKey.
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include "quelline/hot_key.h"
#include "quelline/platform/hot_key_backend.h"
#include "quelline/platform/native_hot_keys.h"

namespace {

class NativeHotKeyBackend : public HotKeyBackend, public QAbstractNativeEventFilter {
  public:
    NativeHotKeyBackend() { QCoreApplication::instance()->installNativeEventFilter(this); }

    bool Grab(QWidget* window, int id, unsigned modifiers, unsigned keyCode) override {
        QPointer<QWidget> target(window);
        return keys_.Register(Handle(window), id, modifiers, keyCode,
                              [target](int pressed) { return target && DispatchHotKey(target, pressed); });
    }

    bool Release(QWidget* window, int id) override { return keys_.Unregister(Handle(window), id); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override {
        if (eventType != "windows_generic_MSG" || !keys_.Route(message)) return false;
        if (result) *result = 0;
        return true;
    }

  private:
    static NativeHotKeys::Handle Handle(QWidget* window) {
        return static_cast<NativeHotKeys::Handle>(window->winId());
    }

    NativeHotKeys keys_;
};

}  // namespace

HotKeyBackend* MakeNativeHotKeyBackend() {
    return new NativeHotKeyBackend;
}
