// The reachability probe against the test server.
#include "common/reachability.h"

#include <gtest/gtest.h>

#include <thread>

#include "common/hosts.h"
#include "support/test_server.h"

namespace {

const std::string kHomePath = "/www.baidu.com/";
const std::string kPage = "<html><head><title>百度一下，你就知道</title></head><body>百度一下</body></html>";

TEST(CheckInternetReachable, FindsTheMarkerInTheRealPage) {
    ResetServiceSettings();
    TestServer s;
    s.Answer("GET", kHomePath, kPage);
    ScopedBaseUrl redirect(s);
    EXPECT_EQ(CheckInternetReachable(), 1);
    ASSERT_EQ(s.RequestCount(), 1u);  // the connection check sends nothing
    EXPECT_EQ(s.LastRequest().method, "GET");
    EXPECT_EQ(s.LastRequest().target, kHomePath);
}

TEST(CheckInternetReachable, MarkerSplitAcrossTwoWrites) {
    ResetServiceSettings();
    TestServer s;
    const std::string body = "<p>百度一下</p>";
    const size_t cut = body.find("百度") + 4;  // inside the marker, between two UTF-8 bytes
    s.Handle("GET", kHomePath, [&](const RecordedRequest&, TestConnection& c) {
        c.Write("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
                body.substr(0, cut));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        c.Write(body.substr(cut));
    });
    ScopedBaseUrl redirect(s);
    EXPECT_EQ(CheckInternetReachable(), 1);
}

TEST(CheckInternetReachable, AnswersWithoutTheMarkerGiveZero) {
    ResetServiceSettings();
    struct Case {
        const char* what;
        CannedAnswer answer;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"captive portal", OkAnswer("<html><body>请登录 Wi-Fi</body></html>")},
             {"empty 200", OkAnswer("")},
             {"marker cut short", OkAnswer("百度一")},
             {"error page", CannedAnswer{502, "", {}, "bad gateway"}},
         }) {
        TestServer s;
        s.Answer("GET", kHomePath, c.answer);
        ScopedBaseUrl redirect(s);
        EXPECT_EQ(CheckInternetReachable(), 0) << c.what;
    }
}

TEST(CheckInternetReachable, NoConnectionOrAnUntrustedServerGivesZero) {
    ResetServiceSettings();
    {
        ScopedBaseUrl refused("http://127.0.0.1:" + std::to_string(UnusedLocalPort()));
        EXPECT_EQ(CheckInternetReachable(), 0);
    }
    TestServer tls(TestServer::Tls::SelfSigned);
    tls.Answer("GET", kHomePath, kPage);
    ScopedBaseUrl redirect(tls);
    EXPECT_EQ(CheckInternetReachable(), 0);
    EXPECT_EQ(tls.RequestCount(), 0u);  // nothing goes to a peer whose certificate fails
}

TEST(CheckInternetReachable, HostAndMarkerAreSettings) {
    ResetServiceSettings();
    TestServer s;
    s.Answer("GET", "/probe.example.cn/", OkAnswer("<title>Example</title>"));
    ScopedBaseUrl redirect(s);
    SetServiceSetting(ServiceKey::ProbeHost, "probe.example.cn");
    EXPECT_EQ(CheckInternetReachable(), 0);
    SetServiceSetting(ServiceKey::ProbeMarker, "Example");
    EXPECT_EQ(CheckInternetReachable(), 1);
    EXPECT_EQ(s.LastRequest().target, "/probe.example.cn/");
    ResetServiceSettings();
}

}  // namespace
