#include "common/hosts.h"

#include <array>
#include <cstdlib>
#include <map>
#include <mutex>
#include <shared_mutex>

#include "common/text.h"

namespace {

struct Row {
    ServiceKey key;
    const char* name;
    const char* value;   // default
    const char* scheme;  // usual scheme of a host; nullptr for a key that is no host
};

// The one table of service hosts and fixed request keys.
constexpr std::array kRows = {
    Row{ServiceKey::KaiPanLaLiveHost, "KaiPanLaLiveHost", "apphwhq.longhuvip.com", "https"},
    Row{ServiceKey::KaiPanLaHistoryHost, "KaiPanLaHistoryHost", "apphis.longhuvip.com", "https"},
    Row{ServiceKey::KaiPanLaListHost, "KaiPanLaListHost", "apphwhq.longhuvip.com", "https"},
    Row{ServiceKey::XuanGuBaoApiHost, "XuanGuBaoApiHost", "flash-api.xuangubao.cn", "https"},
    Row{ServiceKey::XuanGuBaoNewsHost, "XuanGuBaoNewsHost", "baoer-api.xuangubao.cn", "https"},
    Row{ServiceKey::TongHuaShunDataHost, "TongHuaShunDataHost", "data.10jqka.com.cn", "https"},
    Row{ServiceKey::TongHuaShunHotListHost, "TongHuaShunHotListHost", "eq.10jqka.com.cn", "https"},
    Row{ServiceKey::TongHuaShunCompanyHost, "TongHuaShunCompanyHost", "basic.10jqka.com.cn", "https"},
    Row{ServiceKey::HuanShouLvHost, "HuanShouLvHost", "goserver.huanshoulv.com", "https"},
    Row{ServiceKey::UpChinaHost, "UpChinaHost", "", "https"},
    Row{ServiceKey::EastMoneyChangesHost, "EastMoneyChangesHost", "push2ex.eastmoney.com", "http"},
    Row{ServiceKey::QuoteHost, "QuoteHost", "qt.gtimg.cn", "http"},
    Row{ServiceKey::ChartPictureHost, "ChartPictureHost", "image.sinajs.cn", "http"},
    Row{ServiceKey::TextToSpeechHost, "TextToSpeechHost", "tsn.baidu.com", "https"},
    Row{ServiceKey::ProbeHost, "ProbeHost", "www.baidu.com", "https"},
    Row{ServiceKey::KaiPanLaDeviceId, "KaiPanLaDeviceId", "7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936", nullptr},
    Row{ServiceKey::KaiPanLaRankingDeviceId, "KaiPanLaRankingDeviceId",
        "3b81d6e2-5a07-4c9f-b2e4-71c05d9a8e63", nullptr},
    Row{ServiceKey::KaiPanLaUserId, "KaiPanLaUserId", "73418", nullptr},
    Row{ServiceKey::KaiPanLaToken, "KaiPanLaToken", "4d7e19c2f05ab8e3716c9d2e0fa5b184", nullptr},
    Row{ServiceKey::HuanShouLvDeviceId, "HuanShouLvDeviceId", "Kp7tWm2QxZ9bNr4LfH8cVd3J", nullptr},
    Row{ServiceKey::HuanShouLvDeviceToken, "HuanShouLvDeviceToken", "9e2b7d51a4c03f88e61d2ba7054c9f3e1d6b",
        nullptr},
    Row{ServiceKey::EastMoneyToken, "EastMoneyToken", "c28d51f0b3e96a47d2f8e05c91b3a6d4", nullptr},
    Row{ServiceKey::ProbeMarker, "ProbeMarker", "百度一下", nullptr},
};

std::shared_mutex overridesMutex;
std::map<ServiceKey, std::string> overrides;

const Row* FindRow(ServiceKey key) {
    for (const Row& r : kRows)
        if (r.key == key) return &r;
    return nullptr;
}

const Row* FindRow(std::string_view name) {
    for (const Row& r : kRows)
        if (EqualIgnoringAsciiCase(r.name, name)) return &r;
    return nullptr;
}

// Length of "http://" / "https://" at the start of `url` (ASCII case ignored); 0 for any other start.
size_t HttpSchemeLength(std::string_view url) {
    if (url.size() >= 7 && EqualIgnoringAsciiCase(url.substr(0, 7), "http://")) return 7;
    if (url.size() >= 8 && EqualIgnoringAsciiCase(url.substr(0, 8), "https://")) return 8;
    return 0;
}

}  // namespace

std::string ServiceSetting(ServiceKey key) {
    {
        std::shared_lock lock(overridesMutex);
        auto it = overrides.find(key);
        if (it != overrides.end()) return it->second;
    }
    const Row* r = FindRow(key);
    return r ? r->value : "";
}

std::string ServiceSettingName(ServiceKey key) {
    const Row* r = FindRow(key);
    return r ? r->name : "";
}

std::string ServiceSettingDefault(ServiceKey key) {
    const Row* r = FindRow(key);
    return r ? r->value : "";
}

std::vector<ServiceKey> ServiceSettingKeys() {
    std::vector<ServiceKey> keys;
    for (const Row& r : kRows) keys.push_back(r.key);
    return keys;
}

void SetServiceSetting(ServiceKey key, std::string_view value) {
    std::unique_lock lock(overridesMutex);
    if (value.empty())
        overrides.erase(key);
    else
        overrides[key] = std::string(value);
}

bool SetServiceSetting(std::string_view name, std::string_view value) {
    const Row* r = FindRow(name);
    if (!r) return false;
    SetServiceSetting(r->key, value);
    return true;
}

std::string ServiceSetting(std::string_view name) {
    const Row* r = FindRow(name);
    return r ? ServiceSetting(r->key) : "";
}

void ResetServiceSettings() {
    std::unique_lock lock(overridesMutex);
    overrides.clear();
}

std::string ServiceUrl(ServiceKey hostKey, std::string_view pathAndQuery, std::string_view scheme) {
    const Row* r = FindRow(hostKey);
    if (!r || !r->scheme) return "";
    std::string host = ServiceSetting(hostKey);
    // A setting may name its own scheme ("http://127.0.0.1:8080"); a trailing "/" is dropped.
    std::string settingScheme;
    if (size_t n = HttpSchemeLength(host)) {
        settingScheme = host.substr(0, n - 3);
        host.erase(0, n);
    }
    while (!host.empty() && host.back() == '/') host.pop_back();
    if (host.empty()) return "";
    std::string useScheme(scheme.empty() ? (settingScheme.empty() ? r->scheme : settingScheme) : scheme);
    return useScheme + "://" + host + std::string(pathAndQuery);
}

std::string RedirectedUrl(std::string_view url) {
    const char* base = std::getenv("MARKET_DATA_BASE_URL");
    if (!base || !*base) return std::string(url);
    size_t schemeLength = HttpSchemeLength(url);
    if (schemeLength == 0) return std::string(url);
    std::string_view rest = url.substr(schemeLength);  // HOST/PATH?QUERY
    size_t hostEnd = rest.find_first_of("/?#");
    std::string_view host = rest.substr(0, hostEnd);
    std::string_view tail = hostEnd == std::string_view::npos ? std::string_view() : rest.substr(hostEnd);
    if (host.empty()) return std::string(url);
    std::string out(base);
    while (!out.empty() && out.back() == '/') out.pop_back();
    out += '/';
    out += host;
    if (tail.empty() || tail[0] != '/') out += '/';
    out += tail;
    return out;
}
