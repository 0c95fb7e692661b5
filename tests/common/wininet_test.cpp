// WinInetRequest and the URL parts.
#include "common/wininet.h"

#include <gtest/gtest.h>

#include "support/test_server.h"

namespace {

TEST(UrlParts, HostPortPath) {
    const std::string url = "HTTPS://Ex.COM:8443/a/b?c=1";
    EXPECT_EQ(UrlHost(url), "ex.com");
    EXPECT_EQ(UrlHost(url, true), "ex.com:8443");
    EXPECT_EQ(UrlPort(url), 8443);
    EXPECT_EQ(UrlPath(url), "/a/b?c=1");

    EXPECT_EQ(UrlPort("https://ex.com/a"), 443);
    EXPECT_EQ(UrlPort("http://ex.com/a"), 80);
    EXPECT_EQ(UrlPort("ex.com/a"), 80);
    EXPECT_EQ(UrlHost("Ex.com/a/b"), "ex.com");  // no scheme: http
    EXPECT_EQ(UrlPath("Ex.com/a/b"), "/a/b");
    EXPECT_EQ(UrlPath("http://ex.com"), "/");
    EXPECT_EQ(UrlPath("http://ex.com:81"), "/");
    EXPECT_EQ(UrlHost("http://image.sinajs.cn/newchart/min/n/sh600000.gif"), "image.sinajs.cn");

    EXPECT_EQ(HeaderValueAfterColon("User-Agent:   X  "), "X");
    EXPECT_EQ(HeaderValueAfterColon("a: b: c"), "b: c");
    EXPECT_EQ(HeaderValueAfterColon("no colon"), "");
}

TEST(WinInetRequest, GetSendsItsDefaultLinesAndReturnsTheBytes) {
    TestServer s;
    std::string gif("GIF89a\0\x01\0\xff", 10);
    gif += std::string(5000, '\0') + "end";  // many reads' worth, zero bytes included
    s.Answer("GET", "/newchart/min/n/sh600000.gif",
             CannedAnswer{200, "", {{"Content-Type", "image/gif"}}, gif});
    const std::string url = s.Url("/newchart/min/n/sh600000.gif");
    std::string raw;
    EXPECT_EQ(WinInetRequest(url, 0, "", nullptr, nullptr, "", &raw), gif);
    EXPECT_EQ(raw.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    RecordedRequest r = s.LastRequest();
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.target, "/newchart/min/n/sh600000.gif");
    EXPECT_EQ(r.AddedHeaderLines(),
              (std::vector<std::string>{"User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)",
                                        "Accept: */*", "Referer: " + url, "Accept-Language: zh-cn"}));
}

TEST(WinInetRequest, CallerLinesBodyAndCookies) {
    TestServer s;
    s.Answer("POST", "/p",
             CannedAnswer{200, "", {{"Set-Cookie", "s=1; Path=/"}, {"Set-Cookie", "t=2"}}, "done"});
    s.Answer("GET", "/p", "got");

    // The caller's agent replaces the default one; method 1 adds the form type; the body text goes out.
    std::string bodyBytes, received;
    std::string cookies = "t=0; u=3";
    EXPECT_EQ(WinInetRequest(s.Url("/p"), 1, "a=1&b=2", &cookies, &received, "user-agent: MyAgent", nullptr,
                             false, &bodyBytes),
              "done");
    RecordedRequest r = s.LastRequest();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.body, "a=1&b=2");
    EXPECT_EQ(bodyBytes, "a=1&b=2");  // stored into the caller's byte set
    EXPECT_EQ(r.AddedHeaderLines(),
              (std::vector<std::string>{
                  "User-Agent: MyAgent", "Accept: */*", "Referer: " + s.Url("/p"), "Accept-Language: zh-cn",
                  "Content-Type: application/x-www-form-urlencoded", "Cookie: t=0; u=3"}));
    EXPECT_EQ(received, "s=1; t=2; u=3");
    EXPECT_EQ(cookies, "s=1; t=2; u=3");

    // Method 0 sends no body; an unknown method counts as 0.
    EXPECT_EQ(WinInetRequest(s.Url("/p"), 42, "ignored"), "got");
    EXPECT_EQ(s.LastRequest().method, "GET");
    EXPECT_EQ(s.LastRequest().body, "");
}

TEST(WinInetRequest, FailuresGiveWhatArrived) {
    TestServer s;
    EXPECT_EQ(WinInetRequest("http://127.0.0.1:" + std::to_string(UnusedLocalPort()) + "/x"), "");
    s.Handle("GET", "/reset", [](const RecordedRequest&, TestConnection& c) {
        c.Write("HTTP/1.1 200 OK\r\nContent-Length: 9999\r\n\r\npart");
        c.Reset();
    });
    std::string got = WinInetRequest(s.Url("/reset"));
    EXPECT_TRUE(got == "part" || got.empty()) << got;
    TestServer tls(TestServer::Tls::SelfSigned);
    tls.Answer("GET", "/x", "secret");
    EXPECT_EQ(WinInetRequest(tls.Url("/x")), "");
    EXPECT_EQ(tls.RequestCount(), 0u);
}

TEST(WinInetRequest, GoesToTheBaseUrlServer) {
    TestServer s;
    s.Answer("GET", "/image.sinajs.cn/newchart/daily/n/sz000001.gif", "pic");
    ScopedBaseUrl redirect(s);
    EXPECT_EQ(WinInetRequest("http://image.sinajs.cn/newchart/daily/n/sz000001.gif"), "pic");
    // The Referer names the address the program asked for.
    EXPECT_EQ(s.LastRequest().Header("Referer"), "http://image.sinajs.cn/newchart/daily/n/sz000001.gif");
}

}  // namespace
