#pragma once
// An in-process HTTP server for tests: answers canned replies and records every request byte for byte.
//
//   TestServer s;                                          // listens on 127.0.0.1, any free port
//   s.Answer("GET", "/flash-api.xuangubao.cn/api/pool/detail", R"({"code":20000})");
//   s.Answer("GET", "/x", "pool_name=limit_up", CannedAnswer{404, "", {{"X-A", "1"}}, "gone"});
//   ScopedBaseUrl redirect(s);                             // MARKET_DATA_BASE_URL=http://127.0.0.1:PORT
//   ... run the code under test ...
//   auto reqs = s.Requests();                              // what was sent, in arrival order
//   EXPECT_EQ(reqs[0].query, "pool_name=limit_up");
//   EXPECT_EQ(reqs[0].headerLines[0], "Host: 127.0.0.1:PORT");
//
// Matching: a route matches when method and path are equal and, if the route names a query
// ("a=1&b=2"), every key=value pair of it occurs in the request's query. Among matching routes the one
// with the most pairs wins; on a tie the route added last wins (so a test can replace an answer).
// No match answers 404 with the body "no canned answer".
//
// Special behaviour (stalling, a reset in the middle of the body, a garbage status line, hand-made
// chunks) goes through Handle(): the handler gets the recorded request and the raw connection and
// writes whatever bytes it likes. The connection is closed when the handler returns.
//
// The server is a plain socket server of its own (not a library server) so that it sees header lines
// exactly as sent, in their order and spelling, and can misbehave at the byte level.
// With TestServer::Tls::SelfSigned it speaks HTTPS with a freshly made self-signed certificate for
// "localhost"/127.0.0.1 that no client trusts.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// One request as the server received it.
struct RecordedRequest {
    std::string method;                    // "GET"
    std::string target;                    // request target byte for byte: "/a/b?x=1"
    std::string path;                      // target before the first '?'
    std::string query;                     // target after the first '?' (without it); "" when none
    std::string version;                   // "HTTP/1.1"
    std::vector<std::string> headerLines;  // "Name: value" lines in order, exactly as received
    std::string body;                      // body bytes (chunked bodies are decoded)

    // Value of the first header `name` (case-insensitive), leading/trailing blanks removed; "" if absent.
    std::string Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const;
    // Header lines without the ones libcurl/HTTP itself needs (Host, Content-Length), in order.
    std::vector<std::string> AddedHeaderLines() const;
};

// A canned reply. Content-Length is added unless `headers` already has Content-Length or
// Transfer-Encoding (then the body is written as it stands); `chunked` sends the body in chunks of
// `chunkSize` bytes with "Transfer-Encoding: chunked".
struct CannedAnswer {
    int status = 200;
    std::string reason;  // "" = the usual text for the status ("OK", "Not Found", ...)
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool chunked = false;
    std::size_t chunkSize = 1000;
};

// A 200 answer with the body and no headers of its own.
inline CannedAnswer OkAnswer(std::string body) {
    CannedAnswer a;
    a.body = std::move(body);
    return a;
}

// Where a request for `url` ("https://host/path?query") arrives under MARKET_DATA_BASE_URL: "/host/path".
inline std::string RedirectedPath(const std::string& url) {
    const std::string rest = url.substr(url.find("://") + 3);
    return "/" + rest.substr(0, rest.find('?'));
}

// The raw side of one connection, given to handlers.
class TestConnection {
  public:
    virtual ~TestConnection() = default;
    // Writes bytes as they stand; false once the peer is gone.
    virtual bool Write(const std::string& bytes) = 0;
    // Writes a complete canned reply.
    bool Send(const CannedAnswer& answer);
    // Closes the connection with a TCP reset (SO_LINGER 0) instead of an orderly close.
    virtual void Reset() = 0;
    // Waits until the server stops or `max` passes, whichever comes first (a server that never answers).
    virtual void StallUntilStopped(std::chrono::milliseconds max = std::chrono::seconds(60)) = 0;
};

using TestHandler = std::function<void(const RecordedRequest&, TestConnection&)>;

class TestServer {
  public:
    enum class Tls { Off, SelfSigned };

    explicit TestServer(Tls tls = Tls::Off);
    ~TestServer();  // stops: wakes stalled handlers, closes every connection, joins all threads
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int Port() const;
    // "http://127.0.0.1:PORT" (or https://...), without a trailing slash.
    std::string BaseUrl() const;
    // BaseUrl() + path, e.g. Url("/a?b=1").
    std::string Url(const std::string& pathAndQuery) const;

    // Canned answers (status 200 with the body, or a full CannedAnswer), optionally with a query match.
    void Answer(const std::string& method, const std::string& path, const std::string& body);
    void Answer(const std::string& method, const std::string& path, const CannedAnswer& answer);
    void Answer(const std::string& method, const std::string& path, const std::string& query,
                const CannedAnswer& answer);
    // A handler for special behaviour; same matching as Answer.
    void Handle(const std::string& method, const std::string& path, TestHandler handler);
    void Handle(const std::string& method, const std::string& path, const std::string& query,
                TestHandler handler);
    // Forgets every route and recorded request.
    void Reset();
    // Forgets the recorded requests and the memory they took; the routes stay (long benchmark loops).
    void ForgetRequests();

    // Every request received so far, in arrival order (recorded before it is answered).
    std::vector<RecordedRequest> Requests() const;
    std::size_t RequestCount() const;
    // The last request; fails the current test (and returns an empty one) when there is none.
    RecordedRequest LastRequest() const;
    // Waits until at least `n` requests arrived or `timeout` passed; true when they did.
    bool WaitForRequests(std::size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

    // Connections accepted so far (keep-alive reuse shows as fewer connections than requests).
    std::size_t ConnectionCount() const;

    struct Impl;  // internal

  private:
    std::unique_ptr<Impl> impl_;
};

// A port on 127.0.0.1 where nothing listens (connection refused).
int UnusedLocalPort();

// Sets MARKET_DATA_BASE_URL for the lifetime of the object and restores the earlier value after.
class ScopedBaseUrl {
  public:
    explicit ScopedBaseUrl(const TestServer& server);
    explicit ScopedBaseUrl(const std::string& baseUrl);  // "" unsets it
    ~ScopedBaseUrl();
    ScopedBaseUrl(const ScopedBaseUrl&) = delete;
    ScopedBaseUrl& operator=(const ScopedBaseUrl&) = delete;

  private:
    bool hadValue_ = false;
    std::string oldValue_;
};

// Usual reason text of a status code ("OK", "Found", "Not Found", ...; "Status" for unknown ones).
std::string StatusReason(int status);
