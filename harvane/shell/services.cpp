#include "harvane/shell/services.h"

#include <cstdio>

#include "common/clock.h"

std::string ServiceHost(ServiceRole role) {
    switch (role) {
        case ServiceRole::kKaiPanLaLive:
            return "apphwhq.longhuvip.com";
        case ServiceRole::kKaiPanLaHistory:
            return "apphis.longhuvip.com";
        case ServiceRole::kKaiPanLaList:
            return "apphwhq.longhuvip.com";
        case ServiceRole::kXuanGuBaoApi:
            return "flash-api.xuangubao.cn";
        case ServiceRole::kHuanShouLv:
            return "goserver.huanshoulv.com";
    }
    return {};
}

std::string ServiceKey(ServiceKeyName key) {
    switch (key) {
        case ServiceKeyName::kKaiPanLaDeviceId:
            return "7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936";
        case ServiceKeyName::kKaiPanLaRankingDeviceId:
            return "3b81d6e2-5a07-4c9f-b2e4-71c05d9a8e63";
        case ServiceKeyName::kMoodDeviceId:
            return "Kp7tWm2QxZ9bNr4LfH8cVd3J";
        case ServiceKeyName::kMoodDeviceToken:
            return "9e2b7d51a4c03f88e61d2ba7054c9f3e1d6b";
    }
    return {};
}

std::string ClockDateText() {
    CivilDateTime parts;
    if (!SplitDateTime(Today(), parts)) return {};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", parts.year, parts.month, parts.day);
    return buf;
}
