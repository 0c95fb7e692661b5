#include "harvane/state/settings.h"

#include "common/ini.h"
#include "common/program_folder.h"

std::string MainSettingsFile() {
    return DataFilePath("通达信配置.ini");
}

std::string ReadSetting(SettingKey key) {
    return IniRead(MainSettingsFile(), key.section, key.name);
}

std::string ReadSetting(SettingKey key, std::string_view emptyDefault) {
    std::string v = ReadSetting(key);
    return v.empty() ? std::string(emptyDefault) : v;
}

bool WriteSetting(SettingKey key, std::string_view value) {
    return IniWrite(MainSettingsFile(), key.section, key.name, value);
}

bool ReadSettingFlag(SettingKey key) {
    return IniFlagOn(ReadSetting(key));
}

bool WriteSettingFlag(SettingKey key, bool on) {
    return WriteSetting(key, IniFlagText(on));
}

int ReadSettingInt(SettingKey key, int emptyDefault) {
    const std::string v = ReadSetting(key);
    return v.empty() ? emptyDefault : IniIntValue(v);
}

std::uint32_t ReadSettingColor(SettingKey key, std::uint32_t emptyDefault) {
    const std::string v = ReadSetting(key);
    return v.empty() ? emptyDefault : IniColorValue(v);
}

bool WriteSettingColor(SettingKey key, std::uint32_t argb) {
    return WriteSetting(key, IniColorText(argb));
}

std::string MoodDayCountText() {
    return ReadSetting(settings::kMoodDayCount, settings::kDefaultMoodDayCount);
}

int MoodDayCount() {
    return IniIntValue(MoodDayCountText());
}

void ApplyServiceSettings() {
    ApplyServiceSettings(MainSettingsFile());
}
