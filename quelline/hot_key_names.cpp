// Key names of the hot-key setting and their Windows virtual-key codes (no Qt: the Windows tests use
// them too).
#include "common/text.h"
#include "quelline/hot_key.h"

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
        {"win键", 0x5B, true},       {"ctrl键", 0x11, true},    {"shift键", 0x10, true},
        {"alt键", 0x12, true},       {"左shift键", 0xA0, true}, {"右shift键", 0xA1, true},
        {"左CTRL键", 0xA2, true},    {"右CTRL键", 0xA3, true},  {"pause键", 0x13, true},
        {"capsLock键", 0x14, true},  {"numLock键", 0x90, true}, {"scrollLock键", 0x91, true},
        {"esc键", 0x1B, true},       {"pageup键", 0x21, true},  {"pagedown键", 0x22, true},
        {"home键", 0x24, true},      {"end键", 0x23, true},     {"ins键", 0x2D, true},
        {"del键", 0x2E, true},       {"break键", 0x03, false},  {"Tab键", 0x09, false},
        {"回车键", 0x0D, false},     {"空格键", 0x20, false},   {"退格键", 0x08, false},
        {"左光标键", 0x25, false},   {"上光标键", 0x26, false}, {"右光标键", 0x27, false},
        {"下光标键", 0x28, false},   {"分号键", 0xBA, false},   {"等号键", 0xBB, false},
        {"逗号键", 0xBC, false},     {"减号键", 0xBD, false},   {"圆点键", 0xBE, false},
        {"除号键", 0xBF, false},     {"反撇号键", 0xC0, false}, {"~", 0xC0, false},
        {"左中括号键", 0xDB, false}, {"斜杠键", 0xDC, false},   {"右中括号键", 0xDD, false},
        {"单引号键", 0xDE, false},   {"乘号键", 0x6A, false},   {"加号键", 0x6B, false},
    };
    names.insert(names.end(), std::begin(fixed), std::end(fixed));
    return names;
}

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
