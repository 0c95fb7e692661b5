#include "common/service_settings.h"

#include "common/hosts.h"
#include "common/ini.h"

void ApplyServiceSettings(const std::string& settingsFile) {
    for (ServiceKey key : ServiceSettingKeys()) {
        const std::string value = IniRead(settingsFile, kServiceSection, ServiceSettingName(key));
        if (!value.empty()) SetServiceSetting(key, value);
    }
}
