#pragma once
// Harvane's settings file, "数据/通达信配置.ini" under the program folder.
//
// There is no settings object in memory: each reader reads the key it needs when it needs it and
// applies its own default to an empty value; each option control writes its key at once. A failed
// write (read-only folder, no "数据" folder) is silent. Reads and writes from workers and the window
// thread are serialised by the INI layer.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/data_file.h"         // DataFolder(), DataFilePath()
#include "common/service_settings.h"  // kServiceSection

struct SettingKey {
    std::string_view section;
    std::string_view name;
};

namespace settings {
// 基础设置
inline constexpr SettingKey kWindowTopmost{"基础设置", "窗口置顶"};
inline constexpr SettingKey kLinkTongDaXin{"基础设置", "联动通达信"};
inline constexpr SettingKey kLinkTongHuaShun{"基础设置", "联动同花顺"};
inline constexpr SettingKey kChiNextColor{"基础设置", "创业板颜色"};
inline constexpr SettingKey kStarMarketColor{"基础设置", "科创板颜色"};
// 市场情绪
inline constexpr SettingKey kMoodIndex{"市场情绪", "指数情绪"};
inline constexpr SettingKey kMoodShortTerm{"市场情绪", "短线情绪"};
inline constexpr SettingKey kMoodBigLoss{"市场情绪", "大面情绪"};
inline constexpr SettingKey kMoodBigGain{"市场情绪", "大肉情绪"};
inline constexpr SettingKey kMoodDayCount{"市场情绪", "默认天数"};
// 竞争成龙
inline constexpr SettingKey kCompetitionIndex{"竞争成龙", "指数情绪"};
inline constexpr SettingKey kCompetitionShortTerm{"竞争成龙", "短线情绪"};
inline constexpr SettingKey kCompetitionBigLoss{"竞争成龙", "大面情绪"};
inline constexpr SettingKey kCompetitionBigGain{"竞争成龙", "大肉情绪"};
inline constexpr SettingKey kCompetitionLadderCount{"竞争成龙", "连板数量"};
inline constexpr SettingKey kCompetitionLeaderHeight{"竞争成龙", "龙头高度"};
inline constexpr SettingKey kCompetitionBrokenRate{"竞争成龙", "炸板率"};
inline constexpr SettingKey kCompetitionLimitDownCount{"竞争成龙", "跌停数量"};
// 开盘啦 and 选股宝: the leader-chart boxes, one section per source.
inline constexpr std::string_view kKaiPanLaSection = "开盘啦";
inline constexpr std::string_view kXuanGuBaoSection = "选股宝";
inline constexpr std::string_view kBrokenCountName = "炸扳数量";
inline constexpr std::string_view kLimitDownHeightName = "跌停高度";
inline constexpr std::string_view kLadderHeightName = "连板高度";
inline constexpr std::string_view kLimitDownCountName = "跌停数量";
inline constexpr std::string_view kLimitUpCountName = "涨停数量";
constexpr SettingKey MiningOption(std::string_view sourceSection, std::string_view name) {
    return SettingKey{sourceSection, name};
}
// 通达信
inline constexpr SettingKey kTdxFilterSt{"通达信", "过滤ST"};
inline constexpr SettingKey kTdxLadderHeight{"通达信", "连板高度"};
inline constexpr SettingKey kTdxOverwriteMarks{"通达信", "是否覆盖"};
inline constexpr SettingKey kTdxMarkFilePath{"通达信", "mark文件路径"};
inline constexpr SettingKey kTdxBlockFolder{"通达信", "自定义板块路径"};
// 每日复盘
inline constexpr SettingKey kReviewDataSource{"每日复盘", "数据源"};
inline constexpr SettingKey kReviewKeepMarkColor{"每日复盘", "标注颜色"};
inline constexpr SettingKey kReviewMarkColor{"每日复盘", "颜色值"};
// 板块强度
inline constexpr SettingKey kSectorIndustry{"板块强度", "股票行业"};
inline constexpr SettingKey kSectorLimitUpCount{"板块强度", "涨停数量"};
inline constexpr SettingKey kSectorHideSt{"板块强度", "屏蔽ST"};
inline constexpr SettingKey kSectorIndustryColor{"板块强度", "行业颜色"};
inline constexpr SettingKey kSectorShowKLine{"板块强度", "显示k线图"};
inline constexpr SettingKey kSectorShowProfile{"板块强度", "显示公司资料"};
inline constexpr SettingKey kSectorRememberPlace{"板块强度", "位置"};
// 板块梳理
inline constexpr SettingKey kSectorStockCount{"板块梳理", "股票数量"};
// 股票池
inline constexpr SettingKey kPoolDate{"股票池", "日期"};
inline constexpr SettingKey kPoolRelay{"股票池", "接力"};

// Reader defaults for empty values.
inline constexpr std::string_view kDefaultMoodDayCount = "22";
inline constexpr std::string_view kDefaultDataSource = "开盘啦";
inline constexpr std::string_view kDefaultSectorStockCount = "50";
inline constexpr std::uint32_t kDefaultIndustryColor = 0xFF00FF00u;
}  // namespace settings

// DataFilePath("通达信配置.ini").
std::string MainSettingsFile();

// The stored text; "" when the file, section or key is missing.
std::string ReadSetting(SettingKey key);
// The stored text, or `emptyDefault` when it is empty.
std::string ReadSetting(SettingKey key, std::string_view emptyDefault);
bool WriteSetting(SettingKey key, std::string_view value);

// "真" is on; anything else (empty included) is off.
bool ReadSettingFlag(SettingKey key);
bool WriteSettingFlag(SettingKey key, bool on);

// An integer: `emptyDefault` when empty, 0 when not a number.
int ReadSettingInt(SettingKey key, int emptyDefault = 0);

// A colour (ARGB): `emptyDefault` when empty, 0 when not a number.
std::uint32_t ReadSettingColor(SettingKey key, std::uint32_t emptyDefault = 0);
bool WriteSettingColor(SettingKey key, std::uint32_t argb);

// Reads the section kServiceSection of the settings file into the hosts/keys table
// (common/service_settings.h). Called once at start, before any request.
void ApplyServiceSettings();

// [市场情绪] 默认天数 as text, "22" when empty (sent as the mood feed's page count).
std::string MoodDayCountText();
// Its integer value: 22 when empty, 0 when not a number.
int MoodDayCount();
