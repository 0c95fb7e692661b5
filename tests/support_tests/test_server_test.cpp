// The test server itself, driven by a bare libcurl handle.
#include "support/test_server.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct Got {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;
};

size_t Collect(char* p, size_t size, size_t n, void* out) {
    static_cast<std::string*>(out)->append(p, size * n);
    return size * n;
}

Got Fetch(const std::string& url, long timeoutMs = 5000, const char* post = nullptr,
          curl_slist* headers = nullptr) {
    Got g;
    CURL* h = curl_easy_init();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &g.body);
    if (post) curl_easy_setopt(h, CURLOPT_POSTFIELDS, post);
    if (headers) curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    g.code = curl_easy_perform(h);
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &g.status);
    curl_easy_cleanup(h);
    return g;
}

TEST(TestServer, AnswersAndRecordsRequestsByteForByte) {
    TestServer s;
    s.Answer("GET", "/api/pool", "hello");
    curl_slist* headers = curl_slist_append(nullptr, "X-Zed: 1");
    headers = curl_slist_append(headers, "x-alpha:  two ");
    Got g = Fetch(s.Url("/api/pool?b=2&a=%E4%B8%AD"), 5000, nullptr, headers);
    curl_slist_free_all(headers);
    EXPECT_EQ(g.code, CURLE_OK);
    EXPECT_EQ(g.status, 200);
    EXPECT_EQ(g.body, "hello");

    auto reqs = s.Requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "GET");
    EXPECT_EQ(reqs[0].target, "/api/pool?b=2&a=%E4%B8%AD");
    EXPECT_EQ(reqs[0].path, "/api/pool");
    EXPECT_EQ(reqs[0].query, "b=2&a=%E4%B8%AD");
    EXPECT_EQ(reqs[0].headerLines.front(), "Host: 127.0.0.1:" + std::to_string(s.Port()));
    // Order and spelling kept: X-Zed before x-alpha, the blanks as sent.
    auto added = reqs[0].AddedHeaderLines();
    auto zed = std::find(added.begin(), added.end(), "X-Zed: 1");
    auto alpha = std::find(added.begin(), added.end(), "x-alpha:  two ");
    ASSERT_NE(zed, added.end());
    ASSERT_NE(alpha, added.end());
    EXPECT_LT(zed, alpha);
    EXPECT_EQ(reqs[0].Header("X-ALPHA"), "two");
}

TEST(TestServer, QueryMatchPrefersTheRouteWithMostPairsAndLaterRoutesReplaceEarlier) {
    TestServer s;
    s.Answer("GET", "/p", "plain");
    s.Answer("GET", "/p", "a=1", CannedAnswer{200, "", {}, "one pair"});
    s.Answer("GET", "/p", "a=1&b=2", CannedAnswer{200, "", {}, "two pairs"});
    EXPECT_EQ(Fetch(s.Url("/p")).body, "plain");
    EXPECT_EQ(Fetch(s.Url("/p?x=9&a=1")).body, "one pair");
    EXPECT_EQ(Fetch(s.Url("/p?b=2&a=1")).body, "two pairs");
    s.Answer("GET", "/p", "replaced");
    EXPECT_EQ(Fetch(s.Url("/p")).body, "replaced");
    Got none = Fetch(s.Url("/other"));
    EXPECT_EQ(none.status, 404);
    EXPECT_EQ(Fetch(s.Url("/p")).status, 200);
    EXPECT_EQ(s.RequestCount(), 6u);
}

TEST(TestServer, PostBodyStatusHeadersAndChunks) {
    TestServer s;
    CannedAnswer a{500, "Oops", {{"X-Test", "v"}}, std::string(5000, 'z')};
    a.chunked = true;
    a.chunkSize = 777;
    s.Answer("POST", "/form", a);
    Got g = Fetch(s.Url("/form"), 5000, "a=1&b=%20");
    EXPECT_EQ(g.code, CURLE_OK);
    EXPECT_EQ(g.status, 500);
    EXPECT_EQ(g.body, std::string(5000, 'z'));
    EXPECT_EQ(s.LastRequest().body, "a=1&b=%20");
    EXPECT_EQ(s.LastRequest().method, "POST");
}

TEST(TestServer, HandlersMisbehaveOnPurpose) {
    TestServer s;
    s.Handle("GET", "/reset", [](const RecordedRequest&, TestConnection& c) {
        c.Write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\npartial");
        c.Reset();
    });
    s.Handle("GET", "/stall", [](const RecordedRequest&, TestConnection& c) { c.StallUntilStopped(); });
    s.Handle("GET", "/garbage",
             [](const RecordedRequest&, TestConnection& c) { c.Write("garbage\r\n\r\n"); });

    Got reset = Fetch(s.Url("/reset"));
    EXPECT_NE(reset.code, CURLE_OK);
    Got stall = Fetch(s.Url("/stall"), 200);
    EXPECT_EQ(stall.code, CURLE_OPERATION_TIMEDOUT);
    Got garbage = Fetch(s.Url("/garbage"));
    EXPECT_NE(garbage.code, CURLE_OK);
    EXPECT_TRUE(s.WaitForRequests(3));
}

TEST(TestServer, StopWakesAStalledHandler) {
    auto s = std::make_unique<TestServer>();
    s->Handle("GET", "/stall", [](const RecordedRequest&, TestConnection& c) { c.StallUntilStopped(); });
    std::thread client([url = s->Url("/stall")] { Fetch(url, 10000); });
    ASSERT_TRUE(s->WaitForRequests(1));
    auto start = std::chrono::steady_clock::now();
    s.reset();  // must not wait for the stall's 60 s
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    client.join();
}

TEST(TestServer, SelfSignedTlsIsRefusedByAVerifyingClient) {
    TestServer s(TestServer::Tls::SelfSigned);
    s.Answer("GET", "/x", "secret");
    EXPECT_EQ(s.BaseUrl().rfind("https://", 0), 0u);
    Got g = Fetch(s.Url("/x"));
    EXPECT_TRUE(g.code == CURLE_PEER_FAILED_VERIFICATION || g.code == CURLE_SSL_CACERT) << g.code;
    EXPECT_EQ(g.body, "");
}

TEST(TestServer, RefusedPortAndScopedBaseUrl) {
    EXPECT_EQ(Fetch("http://127.0.0.1:" + std::to_string(UnusedLocalPort()) + "/").code,
              CURLE_COULDNT_CONNECT);
    setenv("MARKET_DATA_BASE_URL", "http://before", 1);
    {
        TestServer s;
        ScopedBaseUrl scoped(s);
        EXPECT_EQ(std::string(std::getenv("MARKET_DATA_BASE_URL")), s.BaseUrl());
    }
    EXPECT_EQ(std::string(std::getenv("MARKET_DATA_BASE_URL")), "http://before");
    unsetenv("MARKET_DATA_BASE_URL");
    { ScopedBaseUrl scoped("http://x"); }
    EXPECT_EQ(std::getenv("MARKET_DATA_BASE_URL"), nullptr);
}

}  // namespace
