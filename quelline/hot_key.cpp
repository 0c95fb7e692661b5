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

struct KeyName {
    std::string name;
    unsigned code;
    bool anyCase;  // Latin letters of the name match in any case
};

std::vector<KeyName> BuildKeyNames() {
    std::vector<KeyName> names;
    for (unsigned c = 'A'; c <= 'Z'; ++c) names.push_back({std::string(1, char(c)) + "键", c, true});
    for (unsigned c = '0'; c <= '9'; ++c) names.push_back({std::string(1, char(c)) + "键", c, false});
    for (unsigned f = 1; f <= 16; ++f) names.push_back({"F" + std::to_string(f) + "键", 0x6F + f, true});
    const KeyName fixed[] = {
        {"win键", 0x5B, true},       {"ctrl键", 0x11, true},       {"shift键", 0x10, true},
        {"alt键", 0x12, true},       {"左shift键", 0xA0, true},    {"右shift键", 0xA1, true},
        {"左CTRL键", 0xA2, true},    {"右CTRL键", 0xA3, true},     {"pause键", 0x13, true},
        {"capsLock键", 0x14, true},  {"numLock键", 0x90, true},    {"scrollLock键", 0x91, true},
        {"esc键", 0x1B, true},       {"pageup键", 0x21, true},     {"pagedown键", 0x22, true},
        {"home键", 0x24, true},      {"end键", 0x23, true},        {"ins键", 0x2D, true},
        {"del键", 0x2E, true},       {"break键", 0x03, false},     {"Tab键", 0x09, false},
        {"回车键", 0x0D, false},     {"空格键", 0x20, false},      {"退格键", 0x08, false},
        {"左光标键", 0x25, false},   {"上光标键", 0x26, false},    {"右光标键", 0x27, false},
        {"下光标键", 0x28, false},   {"分号键", 0xBA, false},      {"等号键", 0xBB, false},
        {"逗号键", 0xBC, false},     {"减号键", 0xBD, false},      {"圆点键", 0xBE, false},
        {"除号键", 0xBF, false},     {"反撇号键", 0xC0, false},    {"~", 0xC0, false},
        {"左中括号键", 0xDB, false}, {"斜杠键", 0xDC, false},      {"右中括号键", 0xDD, false},
        {"单引号键", 0xDE, false},   {"乘号键", 0x6A, false},      {"加号键", 0x6B, false},
    };
    names.insert(names.end(), std::begin(fixed), std::end(fixed));
    return names;
}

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

unsigned KeyNameToCode(std::string_view name) {
    static const std::vector<KeyName> names = BuildKeyNames();
    for (const KeyName& k : names)
        if (k.anyCase ? EqualIgnoringAsciiCase(name, k.name) : name == k.name) return k.code;
    return 0;
}

std::string KeyCodeToName(unsigned code) {
    if (code < 0x41 || code > 0x5A) return {};
    return std::string(1, char(code)) + "键";
}

int RegisterWindowHotKey(QWidget* window, unsigned modifiers, unsigned keyCode, HotKeyHandler handler, int id) {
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
    auto entry = std::find_if(entries.begin(), entries.end(), [id](const HotKeyEntry& e) { return e.id == id; });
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
