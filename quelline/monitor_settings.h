#pragma once
// Quelline's settings file "配置.ini" and the address of the alert feed that follows from it.
//
// Plain code (no widgets): the file is read into a MonitorSettings record, the record gives the feed
// address, and a confirmed panel is written back as a SavedMonitorSettings record. The window puts the
// record into its controls (settings_panel.h).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// ProgramFolder() + "/配置.ini".
std::string MonitorSettingsFile();

// Section and key names of the file.
namespace monitor_ini {
inline constexpr std::string_view kBasic = "基本设置";
inline constexpr std::string_view kHotKey = "热键";
inline constexpr std::string_view kHotKeyName = "热键内容";
inline constexpr std::string_view kLink = "联动";
inline constexpr std::string_view kLinkKeyword = "联动内容";
inline constexpr std::string_view kThemeReasons = "题材理由";
inline constexpr std::string_view kLabels = "融资";
inline constexpr std::string_view kHotTopics = "热点";
inline constexpr std::string_view kSpeak = "朗读";
inline constexpr std::string_view kSound = "声音";
inline constexpr std::string_view kSliderPosition = "滑块条位置";

inline constexpr std::string_view kBlocks = "板块监控";
inline constexpr std::string_view kBlockCount = "数量";
inline constexpr std::string_view kAllStocks = "单选框";

inline constexpr std::string_view kStockLook = "个股外观";
inline constexpr std::string_view kPlateLook = "板块外观";

inline constexpr std::string_view kProgram = "Quelline";
inline constexpr std::string_view kTopmost = "置顶";
inline constexpr std::string_view kPlateAlerts = "异动提醒";
inline constexpr std::string_view kStockAlerts = "个股异动";
}  // namespace monitor_ini

// The link keyword when 联动内容 is empty or missing.
inline constexpr std::string_view kDefaultLinkKeyword = "通达信";

// ---- kinds of alert -------------------------------------------------------------------------------

// One kind of stock alert: the feed's event_type, the sign of the move, the text a row shows, the check
// box of the settings panel and the key of the section "Quelline".
struct AlertKind {
    const char* code;
    char sign;  // '+' or '-'
    const char* text;
    const char* checkBox;
    const char* key;
};

// The twelve kinds, in the order of their codes (10001 ... 10014).
extern const std::array<AlertKind, 12> AlertKindTable;

// The kinds in the order their keys are read and written (封涨停, 大幅拉升, ...), as indexes of
// AlertKindTable.
extern const std::array<int, 12> kAlertKindKeyOrder;
// The kinds in the order their codes stand in the feed address (10006, 10003, ...).
extern const std::array<int, 12> kAlertKindAddressOrder;

// The kind of an event_type; nullptr for a code that is not in the table.
const AlertKind* FindAlertKind(std::string_view code);
// The label a row shows: the sign, "|" and the text, e.g. "+|封涨停板".
std::string AlertKindLabel(const AlertKind& kind);

// Event types of the plate alerts (requested together by 异动提醒).
inline constexpr std::string_view kPlateRiseEvent = "11000";
inline constexpr std::string_view kPlateDiveEvent = "11001";

// ---- colours --------------------------------------------------------------------------------------

// Members of the stock scheme, in the order of its keys.
enum StockColour : int {
    kStockNameNormal,
    kStockNameHot,
    kStockChangeUp,
    kStockChangeDown,
    kStockAlertUp,
    kStockAlertDown,
    kStockTopicNormal,
    kStockTopicHot,
    kStockHotTheme,
    kStockColourCount
};
// Members of the plate scheme, in the order of its keys.
enum PlateColour : int {
    kPlateNameNormal,
    kPlateNameHot,
    kPlateChangeUp,
    kPlateChangeDown,
    kPlateAlertUp,
    kPlateAlertDown,
    kPlateStockNormal,
    kPlateStockHot,
    kPlateStockUp,
    kPlateStockDown,
    kPlateColourCount
};

using StockColours = std::array<std::uint32_t, kStockColourCount>;
using PlateColours = std::array<std::uint32_t, kPlateColourCount>;

// One colour of a scheme: the label the settings panel shows, the key in the file and the colour that
// 初始颜色 restores.
struct ColourKey {
    const char* label;
    const char* key;
    std::uint32_t initial;
};
extern const std::array<ColourKey, kStockColourCount> kStockColourKeys;
extern const std::array<ColourKey, kPlateColourCount> kPlateColourKeys;

// The 初始颜色 values of both schemes.
StockColours InitialStockColours();
PlateColours InitialPlateColours();
// The label columns of both tables.
std::vector<std::string> StockColourLabels();
std::vector<std::string> PlateColourLabels();

// Time of day and symbol of every alert row.
inline constexpr std::uint32_t kAlertTimeColour = 0xFFCECEDAu;

// ---- the file -------------------------------------------------------------------------------------

// What the file holds, as read. Flags keep their text ("真", "假", anything else or ""); a reader
// checks them with IniFlagOn.
struct MonitorSettings {
    // Whether the file was there: a first start without it keeps the panel as designed.
    bool fileFound = false;
    // 基本设置
    std::string hotKey, hotKeyName, link, linkKeyword;  // linkKeyword: "通达信" when empty
    std::string themeReasons, labels, hotTopics, speak;
    int sliderPosition = 0;
    // 板块监控
    int blockCount = 0;
    std::string allStocks;
    std::vector<std::string> blockPaths;  // keys "1" ... blockCount; a missing key gives ""
    // 个股外观, 板块外观: a missing or empty key gives its 初始颜色 value, a non-numeric one 0.
    StockColours stockColours{};
    PlateColours plateColours{};
    // Quelline
    std::string topmost, plateAlerts, stockAlerts;
    std::array<std::string, 12> kinds;  // by index of AlertKindTable
};

// Reads every key of the file (a missing file gives the defaults above).
MonitorSettings ReadMonitorSettings(const std::string& path);

// The feed address: "https://" the XuanGuBao API host "/api/event/history?count=5&types=", then
// "11000,11001" when 异动提醒 is "真", then, when 个股异动 is "真", "," and the code of every kind whose
// key is "真", in the address order.
std::string AlertFeedUrlFor(const MonitorSettings& settings);

// What a confirmation writes: the states of the panel's controls and the edited colours.
struct SavedMonitorSettings {
    bool stockAlerts = false, plateAlerts = false;
    std::array<bool, 12> kinds{};  // by index of AlertKindTable
    int sliderPosition = 0;
    bool speak = false, hotKey = false;
    std::string hotKeyName;
    bool link = false, hotTopics = false, labels = false;
    std::string linkKeyword;
    bool sound = false;
    bool allStocks = false;
    bool themeReasons = false;
    StockColours stockColours{};
    PlateColours plateColours{};
    std::vector<std::string> blockPaths;  // in row order
};

// Writes the record key by key in the order of a confirmation: section "Quelline" (never 置顶),
// 基本设置, 板块监控 with 数量 and 单选框, 题材理由, the colours, then the block paths under "1" ... .
// Numbered keys above the new count stay in the file. False when a write failed.
bool WriteMonitorSettings(const std::string& path, const SavedMonitorSettings& settings);

// Writes [Quelline] 置顶 at once.
bool WriteTopmostSetting(const std::string& path, bool topmost);
