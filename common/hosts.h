#pragma once
// The web services the programs talk to: one table of hosts and fixed request keys, each a setting.
//
// Every request names a service role (its host) and its own path and query; the host comes from this
// table, so a changed host or a replaced account token is one setting, not an edit of every caller.
// The fixed identifiers and tokens that requests carry (device ids, account tokens, access keys) live
// in the same table: a caller names the key and never spells the value.
//
//   std::string url = ServiceUrl(ServiceKey::XuanGuBaoApiHost, "/api/pool/detail?pool_name=limit_up");
//   std::string q = "...&DeviceID=" + ServiceSetting(ServiceKey::KaiPanLaDeviceId) + "&...";
//
// Settings start at their defaults and can be replaced in memory (the settings file layer calls
// SetServiceSetting with what it reads). All routines are safe to call from any thread.
//
// MARKET_DATA_BASE_URL (read from the environment at every request, see RedirectedUrl) sends every
// request to one local server instead, e.g. a fixture server.
#include <string>
#include <string_view>
#include <vector>

enum class ServiceKey {
    // Hosts (value: "host", "host:port" or "scheme://host[:port]").
    KaiPanLaLiveHost,        // KaiPanLa live app interface
    KaiPanLaHistoryHost,     // KaiPanLa history app interface
    KaiPanLaListHost,        // KaiPanLa list host (c=Search, a=TodayTopList)
    XuanGuBaoApiHost,        // XuanGuBao pool, surge themes, event feed, labels
    XuanGuBaoNewsHost,       // XuanGuBao newsflash
    TongHuaShunDataHost,     // TongHuaShun limit-up pool, continuous limit-up
    TongHuaShunHotListHost,  // TongHuaShun hot list
    TongHuaShunCompanyHost,  // TongHuaShun company data (/basicapi/...)
    HuanShouLvHost,          // huanshoulv market mood
    UpChinaHost,             // upchina sentiment index series: no default, must be set
    EastMoneyChangesHost,    // eastmoney all-stock changes (plain http)
    QuoteHost,               // quote service (plain http)
    ChartPictureHost,        // chart pictures (plain http)
    TextToSpeechHost,        // text-to-speech service
    ProbeHost,               // reachability probe
    // Fixed identifiers and tokens carried in queries and bodies.
    KaiPanLaDeviceId,         // DeviceID of most KaiPanLa requests
    KaiPanLaRankingDeviceId,  // DeviceID of the live plate ranking and the hot-stock list
    KaiPanLaUserId,           // UserID of the KaiPanLa account (market-info query)
    KaiPanLaToken,            // Token of the KaiPanLa account (market-info query)
    HuanShouLvDeviceId,       // device_id and open_uuid of the market-mood feed
    HuanShouLvDeviceToken,    // device_token of the market-mood feed
    EastMoneyToken,           // ut access token of the changes service
    ProbeMarker,              // text the probed page holds when the network really reaches it
};

// The setting's current value (its default unless replaced).
std::string ServiceSetting(ServiceKey key);
// The setting's name as stored in settings files, e.g. "KaiPanLaLiveHost".
std::string ServiceSettingName(ServiceKey key);
// The built-in default value.
std::string ServiceSettingDefault(ServiceKey key);
// Every key, in table order.
std::vector<ServiceKey> ServiceSettingKeys();

// Replaces a setting in memory. An empty value goes back to the default.
void SetServiceSetting(ServiceKey key, std::string_view value);
// By name (as ServiceSettingName gives it, ASCII case ignored); false for an unknown name.
bool SetServiceSetting(std::string_view name, std::string_view value);
// The value by name; "" for an unknown name.
std::string ServiceSetting(std::string_view name);
// Every setting back to its default.
void ResetServiceSettings();

// "scheme://host" + pathAndQuery for a host key. The scheme is `scheme` when given (a request whose
// scheme is fixed), else the one the setting names, else the service's usual one (https, or http for
// the plain-http services). "" when the host is empty (a service with no host set: the request then
// fails and the caller shows no data) or the key is not a host.
std::string ServiceUrl(ServiceKey hostKey, std::string_view pathAndQuery, std::string_view scheme = {});

// The URL a request really goes to. With MARKET_DATA_BASE_URL set (and not empty), an http or https
// URL SCHEME://HOST/PATH?QUERY becomes BASE/HOST/PATH?QUERY: the original host (with its port, if any)
// becomes the first path segment and the rest stays byte for byte; a URL without a path gets "/".
// Without the variable, or for any other URL, the URL itself.
std::string RedirectedUrl(std::string_view url);
