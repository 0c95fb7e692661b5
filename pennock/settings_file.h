#pragma once
// Pennock's settings file: "设置.ini" in the program folder, GBK INI text.
//
// Every read has an empty default (callers apply their own); flags are "真" and "假". Each setting is
// written the moment its control changes, and a write rewrites only its own key. A write that fails
// (read-only folder) is not reported.
#include <string>
#include <string_view>

struct BoardSettingKey {
    std::string_view section;
    std::string_view name;
};

namespace board_settings {
inline constexpr BoardSettingKey kLinkTongDaXin{"基础设置",
                                                "联动通达信"};  // "真": clicked stocks go to TongDaXin
inline constexpr BoardSettingKey kLinkTongHuaShun{"基础设置", "联动同花顺"};  // "真": ... and to TongHuaShun
inline constexpr BoardSettingKey kRememberWidth{"基础功能", "窗口尺寸选中"};  // "真": remember the width
inline constexpr BoardSettingKey kStripWidth{"基础功能", "窗口尺寸"};         // the width, decimal
inline constexpr BoardSettingKey kStripHeight{"基础功能", "窗口高度"};        // the folded height, decimal
inline constexpr BoardSettingKey kStripPosition{"基础功能", "窗口位置"};      // "1" top centre, "2" free
inline constexpr BoardSettingKey kThemeSort{"排序方式", "排序"};            // "1" source order, "2" by count
inline constexpr BoardSettingKey kStockSort{"涨停排序", "排序"};            // "1" boards, "2" last limit-up
inline constexpr BoardSettingKey kShowReason{"涨停", "涨停原因"};           // "真": reason line shown
inline constexpr BoardSettingKey kBlockFolder{"通达信", "自定义板块路径"};  // TongDaXin custom blocks

// The folded height used when 窗口高度 is empty, the least the strip ever folds to (a smaller or
// unreadable height would fold the strip away) and the most: the unfolded height (a folded strip
// taller than that would only lay an empty, always-on-top area over the screen).
inline constexpr std::string_view kDefaultStripHeight = "30";
inline constexpr int kLeastStripHeight = 20;
inline constexpr int kMostStripHeight = 450;
}  // namespace board_settings

// ProgramFolder() + "/设置.ini".
std::string BoardSettingsFile();

std::string ReadBoardSetting(BoardSettingKey key);
bool WriteBoardSetting(BoardSettingKey key, std::string_view value);
// The setting as a number: its leading decimal digits (with sign) truncated toward zero; 0 when empty
// or not a number.
int ReadBoardSettingNumber(BoardSettingKey key);
bool ReadBoardSettingFlag(BoardSettingKey key);

// The folded height in pixels for a height text: its number, kept within kLeastStripHeight and
// kMostStripHeight.
int FoldedStripHeight(std::string_view heightText);
