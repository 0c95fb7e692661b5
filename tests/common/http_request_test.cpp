// HttpRequest against the in-process test server: what goes out, what comes back, and every fault.
#include "common/http_request.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#if defined(__GLIBC__)
#include <pthread.h>
#endif

#include "common/gbk.h"
#include "common/hosts.h"
#include "common/http_transfer.h"
#include "common/json_reader.h"
#include "common/pump.h"
#include "common/wininet.h"
#include "support/test_server.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::vector<std::string> kDefaultLines = {
    "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)",
    "Accept: text/html, application/xhtml+xml, */*",
    "Accept-Encoding: identity",
    "Accept-Language: zh-cn",
    "Cache-Control: no-cache",
};

// A full call with every output captured.
struct Call {
    std::string result, status, raw, redirect = "(none)", bodyBytes, received, cookies;
};

Call Fetch(const std::string& url, int method = 0, const std::string& body = "",
           const std::string& headers = "", bool forbidRedirects = false, int timeout = 0) {
    Call c;
    c.result = HttpRequest(url, method, body, &c.cookies, &c.received, headers, &c.raw, forbidRedirects, "",
                           "", "", "", "", timeout, &c.redirect, &c.status, &c.bodyBytes);
    return c;
}

TEST(HttpRequest, GetWithOnlyTheUrlSendsExactlyTheDefaultLines) {
    TestServer s;
    s.Answer("GET", "/api/pool", "{\"ok\":1}");
    std::string status;
    std::string text = HttpRequest(s.Url("/api/pool?pool_name=limit_up&x=%E4%B8%AD"), 0, "", nullptr, nullptr,
                                   "", nullptr, false, "", "", "", "", "", 0, nullptr, &status);
    EXPECT_EQ(text, "{\"ok\":1}");
    EXPECT_EQ(status, "200 OK");
    RecordedRequest r = s.LastRequest();
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.target, "/api/pool?pool_name=limit_up&x=%E4%B8%AD");
    EXPECT_EQ(r.headerLines.front(), "Host: 127.0.0.1:" + std::to_string(s.Port()));
    EXPECT_EQ(r.AddedHeaderLines(), kDefaultLines);
    EXPECT_FALSE(r.HasHeader("Cookie"));
    EXPECT_EQ(r.body, "");
}

TEST(HttpRequest, PostAddsTheFormTypeAndSendsTheBodyUnchanged) {
    TestServer s;
    s.Answer("POST", "/w1/api/index.php", "posted");
    const std::string body = "a=GetStockIDPlate&apiv=w30&StockID=600000&x=%2C+\xE4\xB8\xAD&";
    Call c = Fetch(s.Url("/w1/api/index.php?apiv=w30"), 1, body);
    EXPECT_EQ(c.result, "posted");
    RecordedRequest r = s.LastRequest();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.body, body);
    EXPECT_EQ(r.Header("Content-Length"), std::to_string(body.size()));
    std::vector<std::string> want = kDefaultLines;
    want.insert(want.begin() + 4, "Content-Type: application/x-www-form-urlencoded");
    EXPECT_EQ(r.AddedHeaderLines(), want);
    EXPECT_FALSE(r.HasHeader("Expect"));

    // The caller's own content type (as the KaiPanLa form POST sends it) replaces the default one.
    Fetch(s.Url("/w1/api/index.php"), 1, body,
          "Content-Type: application/x-www-form-urlencoded; charset=UTF-8");
    EXPECT_EQ(s.LastRequest().Header("Content-Type"), "application/x-www-form-urlencoded; charset=UTF-8");
    EXPECT_EQ(s.LastRequest().AddedHeaderLines().front(),
              "Content-Type: application/x-www-form-urlencoded; charset=UTF-8");

    // A large body goes out whole and without "Expect: 100-continue".
    std::string big(2 * 1024 * 1024, 'x');
    Fetch(s.Url("/w1/api/index.php"), 1, big);
    EXPECT_EQ(s.LastRequest().body.size(), big.size());
    EXPECT_FALSE(s.LastRequest().HasHeader("Expect"));
}

TEST(HttpRequest, CallerHeaderLinesAndMethods) {
    TestServer s;
    for (const char* m : {"GET", "POST", "HEAD", "PUT", "OPTIONS", "DELETE", "TRACE"}) s.Answer(m, "/", "x");

    struct Case {
        int method;
        std::string headers;
        std::string wantVerb;
        std::vector<std::string> wantLines;
    };
    const std::string ua = kDefaultLines[0];
    std::vector<Case> cases = {
        {0,
         "user-agent: X",
         "GET",
         {"User-Agent: X", kDefaultLines[1], kDefaultLines[2], kDefaultLines[3], kDefaultLines[4]}},
        {0,
         "x-user-agent: Y",
         "GET",
         {"X-User-Agent: Y", kDefaultLines[1], kDefaultLines[2], kDefaultLines[3], kDefaultLines[4]}},
        // A bare value without a colon is dropped by normalisation: the default User-Agent goes out.
        {0, "Mozilla/5.0 (Windows NT 10.0)", "GET", kDefaultLines},
        {0,
         "accept: */*\r\nx-requested-with: XMLHttpRequest",
         "GET",
         {"Accept: */*", "X-Requested-With: XMLHttpRequest", ua, kDefaultLines[2], kDefaultLines[3],
          kDefaultLines[4]}},
        // "Connection: keep-alive" is taken out when it is not the last line.
        {0,
         "Connection: keep-alive\r\nX-A: 1",
         "GET",
         {"X-A: 1", ua, kDefaultLines[1], kDefaultLines[2], kDefaultLines[3], kDefaultLines[4]}},
        {9, "", "GET", kDefaultLines},
        {-1, "", "GET", kDefaultLines},
        {2, "", "HEAD", kDefaultLines},
        {3, "", "PUT", kDefaultLines},
        {4, "", "OPTIONS", kDefaultLines},
        {5, "", "DELETE", kDefaultLines},
        {6, "", "TRACE", kDefaultLines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.method) + " " + c.headers);
        Call got = Fetch(s.Url("/"), c.method, "", c.headers);
        EXPECT_EQ(got.status, "200 OK");
        RecordedRequest r = s.LastRequest();
        EXPECT_EQ(r.method, c.wantVerb);
        EXPECT_EQ(r.AddedHeaderLines(), c.wantLines);
    }

    // A URL without a path asks for "/".
    HttpRequest(s.BaseUrl());
    EXPECT_EQ(s.LastRequest().target, "/");

    // Without default headers only the caller's lines go out.
    HttpRequest(s.Url("/"), 0, "", nullptr, nullptr, "X-Only: 1", nullptr, false, "", "", "", "", "", 0,
                nullptr, nullptr, nullptr, true, false);
    EXPECT_EQ(s.LastRequest().AddedHeaderLines(), std::vector<std::string>{"X-Only: 1"});
}

TEST(HttpRequest, CookiesAreSentAndCollected) {
    TestServer s;
    s.Answer("GET", "/c",
             CannedAnswer{200, "", {{"Set-Cookie", "a=1; Path=/"}, {"Set-Cookie", "b=2"}}, "ok"});
    Call c = Fetch(s.Url("/c"));
    EXPECT_EQ(c.received, "a=1; b=2");
    EXPECT_FALSE(s.LastRequest().HasHeader("Cookie"));

    // Cookies given: sent as a Cookie line, merged with the received ones (newer wins).
    std::string cookies = "b=0; z=9", received;
    HttpRequest(s.Url("/c"), 0, "", &cookies, &received);
    EXPECT_EQ(s.LastRequest().Header("Cookie"), "b=0; z=9");
    EXPECT_EQ(received, "a=1; b=2; z=9");
    EXPECT_EQ(cookies, "a=1; b=2; z=9");
}

TEST(HttpRequest, RedirectsForbiddenOrFollowed) {
    TestServer s;
    s.Answer("GET", "/old",
             CannedAnswer{302, "", {{"Location", "/new"}, {"Set-Cookie", "r=1"}}, "moved body"});
    s.Answer("GET", "/new", "new body");

    Call forbidden = Fetch(s.Url("/old"), 0, "", "", true);
    EXPECT_EQ(forbidden.result, "moved body");
    EXPECT_EQ(forbidden.status, "302 Found");
    EXPECT_EQ(forbidden.redirect, "/new");
    EXPECT_EQ(forbidden.received, "r=1");
    EXPECT_EQ(forbidden.raw.rfind("HTTP/1.1 302 Found\r\n", 0), 0u);

    Call followed = Fetch(s.Url("/old"));
    EXPECT_EQ(followed.result, "new body");
    EXPECT_EQ(followed.status, "200 OK");
    EXPECT_EQ(followed.redirect, "(none)");  // the last answer has no Location line
    EXPECT_EQ(s.LastRequest().path, "/new");
}

TEST(HttpRequest, ErrorStatusesAreAnswersNotFailures) {
    TestServer s;
    s.Answer("GET", "/missing", CannedAnswer{404, "", {}, "not here"});
    s.Answer("GET", "/broken", CannedAnswer{500, "", {}, "oops"});
    Call a = Fetch(s.Url("/missing"));
    EXPECT_EQ(a.result, "not here");
    EXPECT_EQ(a.status, "404 Not Found");
    Call b = Fetch(s.Url("/broken"));
    EXPECT_EQ(b.result, "oops");
    EXPECT_EQ(b.status, "500 Internal Server Error");
    EXPECT_EQ(b.raw.substr(0, 36), "HTTP/1.1 500 Internal Server Error\r\n");
}

TEST(HttpRequest, ZeroBytesCharsetsAndJson) {
    TestServer s;
    const std::string zero("before\0after", 12);
    s.Answer("GET", "/zero", zero);
    Call z = Fetch(s.Url("/zero"));
    EXPECT_EQ(z.result, "before");
    EXPECT_EQ(z.bodyBytes, zero);

    const std::string utf8Page =
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
        "charset=utf-8\"></head><body>涨停</body></html>";
    s.Answer("GET", "/utf8", utf8Page);
    EXPECT_EQ(Fetch(s.Url("/utf8")).result, utf8Page);

    const std::string gbkPage =
        "<html><META charset=\"gb2312\"><body>" + Utf8ToGbk("涨停板") + "</body></html>";
    s.Answer("GET", "/gbk", gbkPage);
    Call g = Fetch(s.Url("/gbk"));
    EXPECT_EQ(g.result, "<html><META charset=\"gb2312\"><body>涨停板</body></html>");
    EXPECT_EQ(g.bodyBytes, gbkPage);  // the bytes themselves stay as they came

    const std::string big5Page = "<meta charset=big5>\xA4\xA4";  // 中 in Big5
    s.Answer("GET", "/big5", big5Page);
    EXPECT_EQ(Fetch(s.Url("/big5")).result, "<meta charset=big5>中");

    const std::string json = "{\"name\":\"涨停\",\"html\":\"<meta charset=gbk>\"}";
    s.Answer("GET", "/json", json);
    // JSON comes back as it came, even when it quotes a meta tag: it already is UTF-8 text.
    EXPECT_EQ(Fetch(s.Url("/json")).result, json);
}

// The response header's charset: the Chinese code pages are converted like a page that names them;
// anything else leaves the text as it came, and the JSON reader refuses what is not UTF-8.
TEST(HttpRequest, HeaderCharsetOfChineseCodePages) {
    TestServer s;
    const std::string utf8 = "{\"name\":\"ST股\",\"reason\":\"机器人\"}";
    struct Case {
        const char* contentType;
        std::string body;
        bool parses;
    };
    const Case cases[] = {
        {"application/json; charset=GBK", Utf8ToGbk(utf8), true},
        {"application/json;charset=gb2312", Utf8ToGbk(utf8), true},
        {"text/plain; charset=\"GB18030\"", Utf8ToGbk(utf8), true},
        {"application/json; charset=gbk", utf8, true},  // already UTF-8: taken as it is
        {"application/json; charset=utf-8", utf8, true},
        {"application/json", utf8, true},
        {"application/json; charset=utf-8", Utf8ToGbk(utf8), false},  // mislabelled GBK: no answer
        {"application/json", Utf8ToGbk(utf8), false},
    };
    for (const Case& c : cases) {
        s.Answer("GET", "/a", CannedAnswer{200, "", {{"Content-Type", c.contentType}}, c.body});
        Call call = Fetch(s.Url("/a"));
        EXPECT_EQ(call.bodyBytes, c.body) << c.contentType;
        JsonReader json;
        EXPECT_EQ(json.ParseJsonText(call.result), c.parses) << c.contentType;
        if (c.parses) {
            EXPECT_EQ(json.GetText("name"), "ST股") << c.contentType;
        }
    }
    EXPECT_EQ(HeaderCharset("HTTP/1.1 200 OK\r\ncontent-TYPE: text/html; Charset=Big5; x=1\r\n\r\n"), "Big5");
    EXPECT_EQ(HeaderCharset("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n"), "");
    EXPECT_EQ(HeaderCharset("HTTP/1.1 200 OK\r\nX-Charset: charset=gbk\r\n\r\n"), "");
}

// What becomes a cache entry or a file: only a complete answer with a 2xx status, whatever the body
// of anything else holds.
TEST(HttpRequest, DownloadsCountOnlyForSuccessStatuses) {
    TestServer s;
    const std::string json = "{\"list\":[[\"801001\",\"芯片\"]]}";
    struct Case {
        int status;
        bool counts;
    };
    for (const Case c : {Case{200, true}, Case{201, true}, Case{203, true}, Case{301, false},
                         Case{404, false}, Case{500, false}, Case{503, false}}) {
        s.Answer("GET", "/a", CannedAnswer{c.status, "", {}, json});
        EXPECT_EQ(DownloadText(s.Url("/a")), c.counts ? json : "") << c.status;
        EXPECT_EQ(Fetch(s.Url("/a")).result, json) << c.status;  // the request itself still gives the body
    }
    s.Handle("GET", "/short", [&](const RecordedRequest&, TestConnection& c) {
        c.Write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + json);
    });
    EXPECT_EQ(DownloadText(s.Url("/short")), "");  // broken off: no download either
    s.Answer("POST", "/form", CannedAnswer{200, "", {}, "ok"});
    EXPECT_EQ(DownloadText(s.Url("/form"), 1, "a=1", "X-A: 1"), "ok");
    EXPECT_EQ(s.LastRequest().body, "a=1");
    EXPECT_EQ(s.LastRequest().Header("X-A"), "1");

    for (auto [status, ok] : std::initializer_list<std::pair<const char*, bool>>{{"200 OK", true},
                                                                                 {"299", true},
                                                                                 {"204 No Content", true},
                                                                                 {"2000 X", false},
                                                                                 {"404 Not Found", false},
                                                                                 {"713 读取数据失败!", false},
                                                                                 {"", false},
                                                                                 {"2", false},
                                                                                 {"20x OK", false}})
        EXPECT_EQ(IsSuccessStatus(status), ok) << status;
}

TEST(HttpRequest, QueryValuesStayOneValue) {
    const std::pair<const char*, const char*> cases[] = {
        {"22", "22"},
        {"2024-03-15", "2024-03-15"},
        {"abc&x=1", "abc%26x%3D1"},
        {"a b#c?d/e", "a%20b%23c%3Fd%2Fe"},
        {"涨停", "%E6%B6%A8%E5%81%9C"},
        {"~_.-", "~_.-"},
        {"", ""},
        {"%41", "%2541"},
        {"\r\n", "%0D%0A"},
    };
    for (auto [value, encoded] : cases) EXPECT_EQ(QueryValue(value), encoded) << value;
}

TEST(HttpRequest, MetaCharsetFollowsTheTagPattern) {
    struct Case {
        std::string text, want;
    };
    std::vector<Case> cases = {
        {"<meta charset=\"utf-8\">", "utf-8"},
        {"<META HTTP-EQUIV=x CONTENT=\"text/html; CHARSET=GBK\">", "GBK"},
        {"<meta charset=gb2312>", "gb2312"},
        {"<meta\ncharset=utf-8>", ""},     // the tag and the name must be on one line
        {"<metacharset=utf-8>", ""},       // at least one character between
        {"<meta x charset=>", ""},         // no name
        {"<meta x charset=-x-y>", "x-y"},  // one non-word byte may stand before the name
        {"<meta x charset=\"\"><meta y charset=big5>", "big5"},
        {std::string(1020, ' ') + "<meta charset=utf-8>", ""},  // beyond the first 1,024 bytes
        {"{\"a\":1}", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(MetaCharset(c.text), c.want) << c.text;
}

TEST(HttpRequest, TimeOuts) {
    EXPECT_EQ(HttpTimeoutMs(0), 30000);
    EXPECT_EQ(HttpTimeoutMs(-5), 30000);
    EXPECT_EQ(HttpTimeoutMs(5), 5000);

    // A server that never answers: the request gives up after the time-out.
    TestServer s;
    s.Handle("GET", "/stall", [](const RecordedRequest&, TestConnection& c) { c.StallUntilStopped(); });
    auto start = Clock::now();
    Call c = Fetch(s.Url("/stall"), 0, "", "", false, 1);
    auto took = Clock::now() - start;
    EXPECT_EQ(c.result, "");
    EXPECT_EQ(c.status, "712 服务器未响应!");
    EXPECT_GE(took, std::chrono::milliseconds(900));
    EXPECT_LT(took, std::chrono::seconds(4));

    // The same after part of the body: the part that came is the answer.
    s.Handle("GET", "/half", [](const RecordedRequest&, TestConnection& c) {
        c.Write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nhalf");
        c.StallUntilStopped();
    });
    start = Clock::now();
    Call h = Fetch(s.Url("/half"), 0, "", "", false, 1);
    EXPECT_EQ(h.result, "half");
    EXPECT_EQ(h.status, "200 OK");
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(4));
}

// A download with a bound of its own: an answer in time comes whole; one that drips a byte now and then
// (never idle) ends at the bound itself, not at four times it, and gives nothing.
TEST(HttpRequest, ADownloadWithinABoundEndsAtThatBound) {
    TestServer s;
    s.Answer("GET", "/a", "{\"ok\":1}");
    EXPECT_EQ(DownloadTextWithin(s.Url("/a"), 1000), "{\"ok\":1}");
    s.Handle("GET", "/drip", [](const RecordedRequest&, TestConnection& c) {
        bool open = c.Write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
        for (int i = 0; open && i < 500; ++i) {
            open = c.Write("x");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const auto start = Clock::now();
    EXPECT_EQ(DownloadTextWithin(s.Url("/drip"), 1000), "");
    // Four times the bound would be 4 s: well below that.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(3500));
}

// A server that drips one byte now and then never lets the idle time-out strike: the whole request
// still ends at its deadline (four times the time-out) with the read failure, and nothing of the body.
TEST(HttpRequest, ADrippingAnswerEndsAtTheDeadline) {
    // The drip: the first line, then a byte (or a header line) every 10 ms for 10 s. Each exchange has a
    // server of its own, which notes when its bytes were handed over: the longest pause the client had to
    // wait through is the longest of the one from the start to the first bytes, those between the bytes of
    // two writes, and the one from the last bytes to the end of the exchange. On a busy machine the
    // server's thread may be held longer than the time-out, and then the idle time-out rightly ends the
    // exchange before its deadline.
    static constexpr int kDripMs = 10, kDrips = 1000;
    struct Drip {
        const Clock::rep began = Clock::now().time_since_epoch().count();
        std::atomic<Clock::rep> lastBytes{began}, longestPause{0};
        Clock::duration LongestPauseUntil(Clock::time_point end) const {
            return std::max(Clock::duration(longestPause.load()),
                            end - Clock::time_point(Clock::duration(lastBytes)));
        }
    };
    const auto dripping = [](const std::shared_ptr<Drip>& drip, std::string first, std::string next) {
        return [drip, first, next](const RecordedRequest&, TestConnection& c) {
            for (int i = 0; i < kDrips && c.Write(i == 0 ? first : next); ++i) {
                const Clock::rep now = Clock::now().time_since_epoch().count();
                if (now - drip->lastBytes > drip->longestPause) drip->longestPause = now - drip->lastBytes;
                drip->lastBytes = now;
                std::this_thread::sleep_for(std::chrono::milliseconds(kDripMs));
            }
        };
    };
    struct Path {
        const char *path, *first, *next;
    };
    const Path paths[] = {{"/drip", "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n", "x"},
                          {"/dripHeader", "HTTP/1.1 200 OK\r\n", "X-A: 1\r\n"}};

    // The real rule, at the transfer: a 200 ms time-out gives the exchange 800 ms in all. An exchange
    // during which the server itself paused for most of the time-out shows nothing of the rule, and is
    // run again (a few times at most).
    constexpr long kTimeoutMs = 200, kDeadlineMs = kHttpDeadlineTimes * kTimeoutMs;
    for (const Path& p : paths) {
        SCOPED_TRACE(p.path);
        bool dripHeld = false;
        for (int attempt = 0; attempt < 10 && !dripHeld; ++attempt) {
            const auto drip = std::make_shared<Drip>();
            TestServer s;
            s.Handle("GET", p.path, dripping(drip, p.first, p.next));
            HttpTransferRequest r;
            r.url = s.Url(p.path);
            r.verb = "GET";
            r.timeoutMs = kTimeoutMs;
            const auto start = Clock::now();
            HttpTransferResult t = RunHttpTransfer(r);
            const auto end = Clock::now();
            const auto pause = drip->LongestPauseUntil(end);
            if (t.limit != HttpTransferResult::Limit::Deadline &&
                pause > std::chrono::milliseconds(kTimeoutMs * 3 / 4))
                continue;
            dripHeld = true;
            EXPECT_EQ(t.limit, HttpTransferResult::Limit::Deadline)
                << "longest pause: " << std::chrono::duration_cast<std::chrono::milliseconds>(pause).count()
                << " ms";
            EXPECT_GE(end - start, std::chrono::milliseconds(kDeadlineMs * 95 / 100));
            // Ended at the deadline, not with the drip.
            EXPECT_LT(end - start,
                      std::chrono::milliseconds(kDeadlineMs + (kDrips * kDripMs - kDeadlineMs) / 2));
        }
        EXPECT_TRUE(dripHeld) << "the server never dripped without a pause as long as the time-out";
    }

    // What the callers see (a shorter deadline set for the whole process, so the test stays short; the
    // time-out of 5 s is far beyond any pause of the drip).
    const HttpAnswerLimits before = SetHttpAnswerLimits({kHttpMaxAnswerBytes, 300});
    for (const Path& p : paths) {
        TestServer s;
        s.Handle("GET", p.path, dripping(std::make_shared<Drip>(), p.first, p.next));
        Call c = Fetch(s.Url(p.path), 0, "", "", false, 5);
        EXPECT_EQ(c.result, "") << p.path;
        EXPECT_EQ(c.bodyBytes, "") << p.path;
        EXPECT_EQ(c.status, "713 读取数据失败!") << p.path;
        EXPECT_EQ(WinInetRequest(s.Url(p.path)), "") << p.path;
    }
    SetHttpAnswerLimits(before);
}

// An answer above the size limit is refused while it arrives: a read failure, the transfer stopped.
TEST(HttpRequest, AnOversizedAnswerIsRefused) {
    TestServer s;
    std::atomic<std::size_t> sent{0};
    // 200 MiB in chunks, never held whole by the server.
    s.Handle("GET", "/huge", [&](const RecordedRequest&, TestConnection& c) {
        if (!c.Write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n")) return;
        const std::string chunk = "100000\r\n" + std::string(0x100000, 'h') + "\r\n";
        for (int i = 0; i < 200; ++i) {
            if (!c.Write(chunk)) return;
            sent += 0x100000;
        }
        c.Write("0\r\n\r\n");
    });
    HttpTransferRequest r;
    r.url = s.Url("/huge");
    r.verb = "GET";
    HttpTransferResult t = RunHttpTransfer(r);
    EXPECT_EQ(t.limit, HttpTransferResult::Limit::Size);
    EXPECT_LE(t.body.size(), kHttpMaxAnswerBytes);
    EXPECT_LT(sent.load(), std::size_t(100) << 20);  // the transfer stopped long before the end

    // Exactly the limit is still an answer; one byte more is not (a lower limit keeps this quick).
    const HttpAnswerLimits before = SetHttpAnswerLimits({1000, 0});
    s.Answer("GET", "/limit", std::string(1000, 'a'));
    s.Answer("GET", "/over", std::string(1001, 'a'));
    EXPECT_EQ(Fetch(s.Url("/limit")).result, std::string(1000, 'a'));
    Call over = Fetch(s.Url("/over"));
    EXPECT_EQ(over.result, "");
    EXPECT_EQ(over.bodyBytes, "");
    EXPECT_EQ(over.status, "713 读取数据失败!");
    EXPECT_EQ(WinInetRequest(s.Url("/over")), "");
    EXPECT_EQ(WinInetRequest(s.Url("/limit")), std::string(1000, 'a'));
    SetHttpAnswerLimits(before);
}

TEST(HttpRequest, FaultsGiveTheStepTextOrWhatArrived) {
    TestServer s;
    // Connection refused.
    Call refused = Fetch("http://127.0.0.1:" + std::to_string(UnusedLocalPort()) + "/x");
    EXPECT_EQ(refused.result, "");
    EXPECT_EQ(refused.status, "711 发送请求失败!");
    EXPECT_EQ(refused.redirect, "(none)");

    // A host name that cannot be resolved (a label longer than DNS allows: refused without any lookup).
    Call unresolved = Fetch("http://" + std::string(70, 'a') + ".test/", 0, "", "", false, 2);
    EXPECT_EQ(unresolved.result, "");
    EXPECT_EQ(unresolved.status, "711 发送请求失败!");

    // Not an http URL.
    for (const char* bad : {"", "ftp://example.com/", "example.com/a", "http://", "http:///x"}) {
        Call c = Fetch(bad);
        EXPECT_EQ(c.result, "") << bad;
        EXPECT_EQ(c.status, "701 解析URL地址失败!") << bad;
    }

    // Reset in the middle of the body: the part read so far.
    s.Handle("GET", "/reset", [](const RecordedRequest&, TestConnection& c) {
        c.Write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + std::string(5000, 'r'));
        c.Reset();
    });
    Call reset = Fetch(s.Url("/reset"));
    EXPECT_EQ(reset.status, "200 OK");
    EXPECT_LE(reset.bodyBytes.size(), 5000u);
    EXPECT_EQ(reset.result, reset.bodyBytes);
    EXPECT_EQ(reset.result, std::string(reset.result.size(), 'r'));

    // Closed before the body was complete (orderly close).
    s.Handle("GET", "/short", [](const RecordedRequest&, TestConnection& c) {
        c.Write("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc");
    });
    EXPECT_EQ(Fetch(s.Url("/short")).result, "abc");

    // Garbage instead of a status line; a connection closed without any answer.
    s.Handle("GET", "/garbage",
             [](const RecordedRequest&, TestConnection& c) { c.Write("garbage\r\n\r\nbody"); });
    s.Handle("GET", "/nothing", [](const RecordedRequest&, TestConnection&) {});
    for (const char* path : {"/garbage", "/nothing"}) {
        Call c = Fetch(s.Url(path));
        EXPECT_EQ(c.result, "") << path;
        EXPECT_EQ(c.status, "712 服务器未响应!") << path;
        EXPECT_EQ(c.raw, "") << path;
    }

    // A header line that cannot be sent.
    s.Answer("GET", "/x", "x");
    Call badHeader = Fetch(s.Url("/x"), 0, "", "X-A: 1\r\nno colon", false, 0);
    EXPECT_EQ(badHeader.status, "200 OK") << "normalisation drops the line";
    std::string status;
    HttpRequest(s.Url("/x"), 0, "", nullptr, nullptr, "X-A: 1\r\nno colon", nullptr, false, "", "", "", "",
                "", 0, nullptr, &status, nullptr, true, true, "", false);
    EXPECT_EQ(status, "710 设置协议头失败!");
}

TEST(HttpRequest, LargeChunkedAndEmptyBodies) {
    TestServer s;
    std::string big(10 * 1024 * 1024, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
    s.Answer("GET", "/big", big);
    CannedAnswer chunked{200, "", {}, std::string(100000, 'c')};
    chunked.chunked = true;
    chunked.chunkSize = 4096;
    s.Answer("GET", "/chunked", chunked);
    s.Answer("GET", "/empty", "");

    Call b = Fetch(s.Url("/big"));
    EXPECT_EQ(b.result.size(), big.size());
    EXPECT_TRUE(b.result == big);
    Call c = Fetch(s.Url("/chunked"));
    EXPECT_EQ(c.result, std::string(100000, 'c'));
    EXPECT_EQ(c.status, "200 OK");
    Call e = Fetch(s.Url("/empty"));
    EXPECT_EQ(e.result, "");
    EXPECT_EQ(e.status, "200 OK");
}

TEST(HttpRequest, SelfSignedCertificateIsRefused) {
    TestServer s(TestServer::Tls::SelfSigned);
    s.Answer("GET", "/x", "secret");
    Call c = Fetch(s.Url("/x"), 0, "", "", false, 5);
    EXPECT_EQ(c.result, "");
    EXPECT_EQ(c.status, "711 发送请求失败!");
    EXPECT_EQ(s.RequestCount(), 0u);  // nothing was sent over the untrusted connection
    // Also under its name: the certificate names localhost, but nobody vouches for it.
    Call named = Fetch("https://localhost:" + std::to_string(s.Port()) + "/x", 0, "", "", false, 5);
    EXPECT_EQ(named.status, "711 发送请求失败!");
}

TEST(HttpRequest, BaseUrlSendsEveryRequestToTheLocalServer) {
    TestServer s;
    s.Answer("GET", "/flash-api.xuangubao.cn/api/pool/detail", "pool_name=limit_up",
             CannedAnswer{200, "", {}, "[pool]"});
    ScopedBaseUrl redirect(s);
    std::string status;
    std::string text =
        HttpRequest("https://flash-api.xuangubao.cn/api/pool/detail?pool_name=limit_up", 0, "", nullptr,
                    nullptr, "", nullptr, false, "", "", "", "", "", 0, nullptr, &status);
    EXPECT_EQ(text, "[pool]");
    EXPECT_EQ(s.LastRequest().target, "/flash-api.xuangubao.cn/api/pool/detail?pool_name=limit_up");
    EXPECT_EQ(HttpRequest(ServiceUrl(ServiceKey::XuanGuBaoApiHost, "/api/pool/detail?pool_name=limit_up")),
              "[pool]");
}

TEST(HttpRequest, WindowThreadKeepsBeingServedWhileWaiting) {
    TestServer s;
    s.Handle("GET", "/slow", [](const RecordedRequest&, TestConnection& c) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        c.Send(CannedAnswer{200, "", {}, "late"});
    });
    std::atomic<int> pumped{0};
    InstallEventPump([&](const std::function<bool()>& done, PumpClock::time_point) {
        while (!done()) {
            ++pumped;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::string text = HttpRequest(s.Url("/slow"));
    InstallEventPump(nullptr);
    EXPECT_EQ(text, "late");
    EXPECT_GT(pumped.load(), 10);
}

#if defined(__GLIBC__)
// On the window thread the exchange runs on a helper thread. When the system starts no new thread (here
// every new thread asks for a stack larger than the address space), the download fails as a failed
// download: nothing is sent, the program runs on, and the next download, with threads to be had again,
// comes. Exit codes: 1 the first download did not fail so, 2 it was sent, 3 the next one did not come.
TEST(HttpRequestDeathTest, NoThreadForTheExchangeIsAFailedDownload) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TestServer s;  // its own threads run before new ones are refused
            s.Answer("GET", "/x", "answer");
            InstallEventPump([](const std::function<bool()>& done, PumpClock::time_point) {
                while (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
            pthread_attr_t usual;
            pthread_attr_t huge;
            pthread_getattr_default_np(&usual);
            pthread_attr_init(&huge);
            pthread_attr_setstacksize(&huge, std::size_t{1} << 48);
            pthread_setattr_default_np(&huge);
            const Call refused = Fetch(s.Url("/x"));
            pthread_setattr_default_np(&usual);
            if (refused.result != "" || refused.status != "704 创建WinHttp请求失败!") std::_Exit(1);
            if (s.RequestCount() != 0) std::_Exit(2);
            if (Fetch(s.Url("/x")).result != "answer") std::_Exit(3);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
