#include "quelline/monitor_settings.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/file_bytes.h"
#include "common/hosts.h"
#include "common/ini.h"
#include "common/program_folder.h"

namespace ini = monitor_ini;

std::string MonitorSettingsFile() {
    return ProgramFolder() + "/配置.ini";
}

const std::array<AlertKind, 12> AlertKindTable = {{
    {"10001", '+', "封涨停板", "选择框_封涨停", "封涨停"},
    {"10002", '-', "封跌停板", "选择框_封跌停板", "封跌停板"},
    {"10003", '-', "打开涨停", "选择框_打开涨停", "打开涨停"},
    {"10004", '+', "打开跌停", "选择框__打开跌停", "打开跌停"},
    {"10005", '+', "逼近涨停", "选择框_逼近涨停", "逼近涨停"},
    {"10006", '-', "逼近跌停", "选择框__逼近跌停", "逼近跌停"},
    {"10007", '-', "即将打开涨停", "选择框_即将打开涨停", "即将打开涨停"},
    {"10008", '+', "即将打开跌停", "选择框_即将打开跌停", "即将打开跌停"},
    {"10009", '+', "大幅拉升", "选择框_大幅拉升", "大幅拉升"},
    {"10010", '-', "快速跳水", "选择框_快速跳水", "快速跳水"},
    {"10012", '-', "新股开板", "选择框_新股开板", "新股开板"},
    {"10014", '+', "新股开板回封", "选择框_新股开板回封", "新股开板回封"},
}};

// 封涨停, 大幅拉升, 快速跳水, 新股开板, 封跌停板, 打开涨停, 逼近涨停, 打开跌停, 逼近跌停, 新股开板回封,
// 即将打开跌停, 即将打开涨停.
const std::array<int, 12> kAlertKindKeyOrder = {0, 8, 9, 10, 1, 2, 4, 3, 5, 11, 7, 6};
// 10006, 10003, 10002, 10005, 10004, 10012, 10009, 10010, 10008, 10014, 10001, 10007.
const std::array<int, 12> kAlertKindAddressOrder = {5, 2, 1, 4, 3, 10, 8, 9, 7, 11, 0, 6};

const AlertKind* FindAlertKind(std::string_view code) {
    for (const AlertKind& kind : AlertKindTable)
        if (code == kind.code) return &kind;
    return nullptr;
}

std::string AlertKindLabel(const AlertKind& kind) {
    return std::string(1, kind.sign) + "|" + kind.text;
}

const std::array<ColourKey, kStockColourCount> kStockColourKeys = {{
    {"股票名称正常色", "股票名称正常色", 0xFFCECEDAu},
    {"股票名称热点色", "股票名称热点色", 0xFFFF1493u},
    {"股票涨幅上涨色", "股票涨幅上涨色", 0xEEFF0000u},
    {"股票涨幅下跌色", "股票涨幅下跌色", 0xF500FF00u},
    {"异动提醒上涨色", "异动提醒上涨色", 0xEEFF0000u},
    {"异动提醒下跌色", "异动提醒下跌色", 0xF500FF00u},
    {"股票题材正常色", "股票题材正常色", 0xFFCECEDAu},
    {"股票题材热点色", "股票题材热点色", 0xFFFF1493u},
    // Shown as 热门股票颜色, stored under its older key.
    {"热门股票颜色", "股票热门题材颜色", 0xF0F7D602u},
}};

const std::array<ColourKey, kPlateColourCount> kPlateColourKeys = {{
    {"板块名称正常色", "板块名称正常色", 0xFFCECEDAu},
    {"板块名称热点色", "板块名称热点色", 0xFFFF1493u},
    {"板块涨幅上涨色", "板块涨幅上涨色", 0xEEFF0000u},
    {"板块涨幅下跌色", "板块涨幅下跌色", 0xF500FF00u},
    {"异动提醒上涨色", "异动提醒上涨色", 0xEEFF0000u},
    {"异动提醒下跌色", "异动提醒下跌色", 0xF500FF00u},
    {"板块股票正常色", "板块股票正常色", 0xFFCECEDAu},
    {"板块股票热点色", "板块股票热点色", 0xFFFF1493u},
    {"板块股票上涨色", "板块股票上涨色", 0xFFFF1493u},
    {"板块股票下跌色", "板块股票下跌色", 0xF500FF00u},
}};

namespace {

template <std::size_t N>
std::array<std::uint32_t, N> InitialColours(const std::array<ColourKey, N>& keys) {
    std::array<std::uint32_t, N> colours{};
    for (std::size_t i = 0; i < N; ++i) colours[i] = keys[i].initial;
    return colours;
}

template <std::size_t N>
std::vector<std::string> Labels(const std::array<ColourKey, N>& keys) {
    std::vector<std::string> labels;
    for (const ColourKey& k : keys) labels.emplace_back(k.label);
    return labels;
}

// A colour key as read: an empty or missing key keeps its 初始颜色 value (a file without the key would
// otherwise paint every alert fully transparent), any other text is read as stored.
template <std::size_t N>
std::array<std::uint32_t, N> ReadColours(const std::string& path, std::string_view section,
                                         const std::array<ColourKey, N>& keys) {
    std::array<std::uint32_t, N> colours{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::string text = IniRead(path, section, keys[i].key);
        colours[i] = text.empty() ? keys[i].initial : IniColorValue(text);
    }
    return colours;
}

template <std::size_t N>
bool WriteColours(const std::string& path, std::string_view section, const std::array<ColourKey, N>& keys,
                  const std::array<std::uint32_t, N>& colours) {
    bool ok = true;
    for (std::size_t i = 0; i < N; ++i) ok &= IniWrite(path, section, keys[i].key, IniColorText(colours[i]));
    return ok;
}

}  // namespace

StockColours InitialStockColours() {
    return InitialColours(kStockColourKeys);
}

PlateColours InitialPlateColours() {
    return InitialColours(kPlateColourKeys);
}

std::vector<std::string> StockColourLabels() {
    return Labels(kStockColourKeys);
}

std::vector<std::string> PlateColourLabels() {
    return Labels(kPlateColourKeys);
}

MonitorSettings ReadMonitorSettings(const std::string& path) {
    MonitorSettings s;
    std::error_code error;
    s.fileFound = std::filesystem::is_regular_file(PathFromUtf8(path), error);
    auto read = [&](std::string_view section, std::string_view key) { return IniRead(path, section, key); };
    s.hotKey = read(ini::kBasic, ini::kHotKey);
    s.hotKeyName = read(ini::kBasic, ini::kHotKeyName);
    s.blockCount = IniIntValue(read(ini::kBlocks, ini::kBlockCount));
    s.allStocks = read(ini::kBlocks, ini::kAllStocks);
    s.link = read(ini::kBasic, ini::kLink);
    s.linkKeyword = read(ini::kBasic, ini::kLinkKeyword);
    if (s.linkKeyword.empty()) s.linkKeyword = std::string(kDefaultLinkKeyword);
    // A damaged 数量 (2147483647, say) would list rows without end: a file never holds more paths than
    // its section has keys.
    const long long rows = std::min<long long>(s.blockCount, IniListKeys(path, ini::kBlocks).size());
    for (long long i = 1; i <= rows; ++i) s.blockPaths.push_back(read(ini::kBlocks, std::to_string(i)));
    s.stockColours = ReadColours(path, ini::kStockLook, kStockColourKeys);
    s.plateColours = ReadColours(path, ini::kPlateLook, kPlateColourKeys);
    s.themeReasons = read(ini::kBasic, ini::kThemeReasons);
    s.labels = read(ini::kBasic, ini::kLabels);
    s.hotTopics = read(ini::kBasic, ini::kHotTopics);
    s.speak = read(ini::kBasic, ini::kSpeak);
    s.topmost = read(ini::kProgram, ini::kTopmost);
    s.sliderPosition = IniIntValue(read(ini::kBasic, ini::kSliderPosition));
    for (int k : kAlertKindKeyOrder) s.kinds[k] = read(ini::kProgram, AlertKindTable[k].key);
    s.plateAlerts = read(ini::kProgram, ini::kPlateAlerts);
    s.stockAlerts = read(ini::kProgram, ini::kStockAlerts);
    return s;
}

std::string AlertFeedUrlFor(const MonitorSettings& settings) {
    std::string url = ServiceUrl(ServiceKey::XuanGuBaoApiHost, "/api/event/history?count=5&types=", "https");
    if (IniFlagOn(settings.plateAlerts))
        url += std::string(kPlateRiseEvent) + "," + std::string(kPlateDiveEvent);
    if (IniFlagOn(settings.stockAlerts))
        for (int k : kAlertKindAddressOrder)
            if (IniFlagOn(settings.kinds[k])) url += std::string(",") + AlertKindTable[k].code;
    return url;
}

bool WriteMonitorSettings(const std::string& path, const SavedMonitorSettings& s) {
    bool ok = true;
    auto flag = [&](std::string_view section, std::string_view key, bool on) {
        ok &= IniWrite(path, section, key, IniFlagText(on));
    };
    auto text = [&](std::string_view section, std::string_view key, const std::string& value) {
        ok &= IniWrite(path, section, key, value);
    };
    flag(ini::kProgram, ini::kStockAlerts, s.stockAlerts);
    flag(ini::kProgram, ini::kPlateAlerts, s.plateAlerts);
    for (int k : kAlertKindKeyOrder) flag(ini::kProgram, AlertKindTable[k].key, s.kinds[k]);

    text(ini::kBasic, ini::kSliderPosition, std::to_string(s.sliderPosition));
    flag(ini::kBasic, ini::kSpeak, s.speak);
    flag(ini::kBasic, ini::kHotKey, s.hotKey);
    text(ini::kBasic, ini::kHotKeyName, s.hotKeyName);
    flag(ini::kBasic, ini::kLink, s.link);
    flag(ini::kBasic, ini::kHotTopics, s.hotTopics);
    flag(ini::kBasic, ini::kLabels, s.labels);
    text(ini::kBasic, ini::kLinkKeyword, s.linkKeyword);
    flag(ini::kBasic, ini::kSound, s.sound);

    text(ini::kBlocks, ini::kBlockCount, std::to_string(s.blockPaths.size()));
    flag(ini::kBlocks, ini::kAllStocks, s.allStocks);
    flag(ini::kBasic, ini::kThemeReasons, s.themeReasons);

    ok &= WriteColours(path, ini::kStockLook, kStockColourKeys, s.stockColours);
    ok &= WriteColours(path, ini::kPlateLook, kPlateColourKeys, s.plateColours);

    for (std::size_t i = 0; i < s.blockPaths.size(); ++i)
        text(ini::kBlocks, std::to_string(i + 1), s.blockPaths[i]);
    return ok;
}

bool WriteTopmostSetting(const std::string& path, bool topmost) {
    return IniWrite(path, ini::kProgram, ini::kTopmost, IniFlagText(topmost));
}
