#include "pennock/settings_file.h"

#include <algorithm>

#include "common/ini.h"
#include "common/program_folder.h"

std::string BoardSettingsFile() {
    return ProgramFolder() + "/设置.ini";
}

std::string ReadBoardSetting(BoardSettingKey key) {
    return IniRead(BoardSettingsFile(), key.section, key.name);
}

bool WriteBoardSetting(BoardSettingKey key, std::string_view value) {
    return IniWrite(BoardSettingsFile(), key.section, key.name, value);
}

int ReadBoardSettingNumber(BoardSettingKey key) {
    return IniIntValue(ReadBoardSetting(key));
}

bool ReadBoardSettingFlag(BoardSettingKey key) {
    return IniFlagOn(ReadBoardSetting(key));
}

int FoldedStripHeight(std::string_view heightText) {
    return std::clamp(IniIntValue(heightText), board_settings::kLeastStripHeight,
                      board_settings::kMostStripHeight);
}
