#include "quelline/hot_key.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>
#include <map>

#include "common/kit/controls.h"
#include "common/kit/kit.h"
#include "common/text.h"
#include "quelline/platform/hot_key_backend.h"

namespace {

// The hot-key tables, one per window that holds a registration.
std::map<QWidget*, std::vector<HotKeyEntry>>& Tables() {
    static std::map<QWidget*, std::vector<HotKeyEntry>> tables;
    return tables;
}

HotKeyBackend* testBackend = nullptr;
bool useTestBackend = false;

// Turns key presses of the hot-key box into key names; nothing is typed.
class HotKeyEditFilter : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        unsigned code = 0;
        if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
            code = unsigned(key);
        else if (key >= Qt::Key_F1 && key <= Qt::Key_F16)
            code = 0x70 + unsigned(key - Qt::Key_F1);
        else if (key == Qt::Key_Control)
            code = 0x11;
        else if (key == Qt::Key_Shift)
            code = 0x10;
        else if (key == Qt::Key_Alt)
            code = 0x12;
        OnHotKeyEditKeyDown(static_cast<QWidget*>(watched), code);
        return true;
    }
};

}  // namespace

int RegisterWindowHotKey(QWidget* window, unsigned modifiers, unsigned keyCode, HotKeyHandler handler,
                         int id) {
    CheckWindowThread("RegisterWindowHotKey");
    if (id == 0 || !window) return 0;
    UnregisterWindowHotKey(window, id);
    HotKeyBackend* backend = ActiveHotKeyBackend();
    if (!backend || !backend->Grab(window, id, modifiers, keyCode)) return 0;
    auto& tables = Tables();
    if (!tables.count(window))
        QObject::connect(window, &QObject::destroyed, [window] { Tables().erase(window); });
    tables[window].push_back({window, id, std::move(handler)});
    return 1;
}

int UnregisterWindowHotKey(QWidget* window, int id) {
    CheckWindowThread("UnregisterWindowHotKey");
    auto& tables = Tables();
    auto table = tables.find(window);
    if (id == 0 || table == tables.end() || table->second.empty()) return 0;
    auto& entries = table->second;
    auto entry =
        std::find_if(entries.begin(), entries.end(), [id](const HotKeyEntry& e) { return e.id == id; });
    if (entry == entries.end()) return 0;
    HotKeyBackend* backend = ActiveHotKeyBackend();
    const int result = backend && backend->Release(window, id) ? 1 : 0;
    entries.erase(entry);
    if (entries.empty()) tables.erase(table);
    return result;
}

std::vector<HotKeyEntry> HotKeyTable(QWidget* window) {
    auto table = Tables().find(window);
    return table == Tables().end() ? std::vector<HotKeyEntry>() : table->second;
}

bool DispatchHotKey(QWidget* window, int id) {
    auto table = Tables().find(window);
    if (table == Tables().end()) return false;
    for (const HotKeyEntry& e : table->second)
        if (e.id == id) {
            // A copy: the handler may change the table.
            HotKeyHandler handler = e.handler;
            if (handler) handler(window, id);
            return true;
        }
    return false;
}

HotKeyBackend* ActiveHotKeyBackend() {
    return useTestBackend ? testBackend : PlatformHotKeyBackend();
}

void SetHotKeyBackend(HotKeyBackend* backend) {
    testBackend = backend;
    useTestBackend = backend != nullptr;
}

void OnHotKeyEditKeyDown(QWidget* edit, unsigned keyCode) {
    auto* box = dynamic_cast<KitEdit*>(edit);
    if (box && keyCode >= 0x41 && keyCode <= 0x5A) box->SetText(KeyCodeToName(keyCode));
}

void KeepHotKeyEdit(QWidget* edit) {
    if (edit) edit->installEventFilter(new HotKeyEditFilter(edit));
}
