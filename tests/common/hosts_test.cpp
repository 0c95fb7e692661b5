// The service table and the MARKET_DATA_BASE_URL redirection.
#include "common/hosts.h"

#include <gtest/gtest.h>

#include "support/test_server.h"

namespace {

TEST(Hosts, DefaultsAndOverrides) {
    ResetServiceSettings();
    EXPECT_EQ(ServiceUrl(ServiceKey::XuanGuBaoApiHost, "/api/pool/detail?pool_name=limit_up"),
              "https://flash-api.xuangubao.cn/api/pool/detail?pool_name=limit_up");
    EXPECT_EQ(ServiceUrl(ServiceKey::KaiPanLaHistoryHost, "/w1/api/index.php"),
              "https://apphis.longhuvip.com/w1/api/index.php");
    EXPECT_EQ(ServiceUrl(ServiceKey::QuoteHost, "/q=s_sh000001"), "http://qt.gtimg.cn/q=s_sh000001");
    EXPECT_EQ(ServiceUrl(ServiceKey::EastMoneyChangesHost, "/getAllStockChanges?x=1"),
              "http://push2ex.eastmoney.com/getAllStockChanges?x=1");
    // A request whose scheme is fixed keeps it.
    EXPECT_EQ(ServiceUrl(ServiceKey::QuoteHost, "/x", "https"), "https://qt.gtimg.cn/x");
    // No default host: no URL, so the request fails and the caller shows no data.
    EXPECT_EQ(ServiceUrl(ServiceKey::UpChinaHost, "/indexdata"), "");
    // A key that is no host gives no URL.
    EXPECT_EQ(ServiceUrl(ServiceKey::KaiPanLaDeviceId, "/x"), "");

    SetServiceSetting(ServiceKey::UpChinaHost, "data.example.cn");
    EXPECT_EQ(ServiceUrl(ServiceKey::UpChinaHost, "/indexdata"), "https://data.example.cn/indexdata");
    EXPECT_TRUE(SetServiceSetting("kaipanlalivehost", "http://127.0.0.1:8080/"));
    EXPECT_EQ(ServiceUrl(ServiceKey::KaiPanLaLiveHost, "/w1/api/index.php?a=1"),
              "http://127.0.0.1:8080/w1/api/index.php?a=1");
    EXPECT_FALSE(SetServiceSetting("NoSuchKey", "x"));
    SetServiceSetting(ServiceKey::UpChinaHost, "");  // back to the default
    EXPECT_EQ(ServiceSetting(ServiceKey::UpChinaHost), "");
    ResetServiceSettings();
    EXPECT_EQ(ServiceSetting(ServiceKey::KaiPanLaLiveHost), "apphwhq.longhuvip.com");
}

TEST(Hosts, FixedKeysAreSettingsWithTheirBuiltInValues) {
    ResetServiceSettings();
    struct Case {
        ServiceKey key;
        const char* name;
        const char* value;
    };
    for (const Case& c : std::initializer_list<Case>{
             {ServiceKey::KaiPanLaDeviceId, "KaiPanLaDeviceId", "7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936"},
             {ServiceKey::KaiPanLaRankingDeviceId, "KaiPanLaRankingDeviceId",
              "3b81d6e2-5a07-4c9f-b2e4-71c05d9a8e63"},
             {ServiceKey::KaiPanLaUserId, "KaiPanLaUserId", "73418"},
             {ServiceKey::KaiPanLaToken, "KaiPanLaToken", "4d7e19c2f05ab8e3716c9d2e0fa5b184"},
             {ServiceKey::HuanShouLvDeviceId, "HuanShouLvDeviceId", "Kp7tWm2QxZ9bNr4LfH8cVd3J"},
             {ServiceKey::HuanShouLvDeviceToken, "HuanShouLvDeviceToken",
              "9e2b7d51a4c03f88e61d2ba7054c9f3e1d6b"},
             {ServiceKey::EastMoneyToken, "EastMoneyToken", "c28d51f0b3e96a47d2f8e05c91b3a6d4"},
             {ServiceKey::ProbeMarker, "ProbeMarker", "百度一下"},
         }) {
        EXPECT_EQ(ServiceSettingName(c.key), c.name);
        EXPECT_EQ(ServiceSetting(c.key), c.value);
        EXPECT_EQ(ServiceSetting(c.name), c.value);
    }
    SetServiceSetting(ServiceKey::KaiPanLaToken, "mine");
    EXPECT_EQ(ServiceSetting(ServiceKey::KaiPanLaToken), "mine");
    EXPECT_EQ(ServiceSettingDefault(ServiceKey::KaiPanLaToken), "4d7e19c2f05ab8e3716c9d2e0fa5b184");
    ResetServiceSettings();
    // Every key has a distinct name.
    std::vector<std::string> names;
    for (ServiceKey k : ServiceSettingKeys()) names.push_back(ServiceSettingName(k));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    EXPECT_EQ(names.size(), 23u);
}

TEST(Hosts, RedirectedUrl) {
    {
        ScopedBaseUrl unset("");
        EXPECT_EQ(RedirectedUrl("https://flash-api.xuangubao.cn/api/pool/detail?pool_name=limit_up"),
                  "https://flash-api.xuangubao.cn/api/pool/detail?pool_name=limit_up");
    }
    ScopedBaseUrl base("http://127.0.0.1:5000");
    struct Case {
        const char* url;
        const char* want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"https://flash-api.xuangubao.cn/api/pool/detail?pool_name=limit_up",
              "http://127.0.0.1:5000/flash-api.xuangubao.cn/api/pool/detail?pool_name=limit_up"},
             {"http://qt.gtimg.cn/q=s_sh000001,s_sz399001",
              "http://127.0.0.1:5000/qt.gtimg.cn/q=s_sh000001,s_sz399001"},
             {"HTTPS://Ex.com:8443/a?b=%20c&d", "http://127.0.0.1:5000/Ex.com:8443/a?b=%20c&d"},
             {"https://www.baidu.com", "http://127.0.0.1:5000/www.baidu.com/"},
             {"https://h.cn?x=1", "http://127.0.0.1:5000/h.cn/?x=1"},
             {"ftp://h.cn/x", "ftp://h.cn/x"},
             {"", ""},
         })
        EXPECT_EQ(RedirectedUrl(c.url), c.want) << c.url;
    ScopedBaseUrl slash("http://127.0.0.1:5000/");
    EXPECT_EQ(RedirectedUrl("https://a.cn/b"), "http://127.0.0.1:5000/a.cn/b");
}

}  // namespace

#include "common/ini.h"
#include "common/service_settings.h"
#include "support/temp_folder.h"

namespace {

TEST(ServiceSettings, TheServiceSectionOfAFileReplacesHostsAndKeys) {
    ResetServiceSettings();
    TempFolder folder;
    const std::string file = folder.File("设置.ini");
    ASSERT_TRUE(IniWrite(file, kServiceSection, "ProbeHost", "probe.example.cn"));
    ASSERT_TRUE(IniWrite(file, kServiceSection, "probemarker", "Example"));
    ASSERT_TRUE(IniWrite(file, kServiceSection, "KaiPanLaToken", ""));
    ASSERT_TRUE(IniWrite(file, kServiceSection, "NoSuchKey", "x"));
    ASSERT_TRUE(IniWrite(file, "基础功能", "ProbeHost", "elsewhere.cn"));
    ApplyServiceSettings(file);
    EXPECT_EQ(ServiceSetting(ServiceKey::ProbeHost), "probe.example.cn");
    EXPECT_EQ(ServiceSetting(ServiceKey::ProbeMarker), "Example");
    EXPECT_EQ(ServiceSetting(ServiceKey::KaiPanLaToken), ServiceSettingDefault(ServiceKey::KaiPanLaToken));
    ApplyServiceSettings(folder.File("missing.ini"));  // nothing to read: nothing changes
    EXPECT_EQ(ServiceSetting(ServiceKey::ProbeHost), "probe.example.cn");
    ResetServiceSettings();
}

}  // namespace
