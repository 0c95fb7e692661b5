#include "test_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <list>
#include <mutex>
#include <thread>

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

std::vector<std::string> SplitPairs(const std::string& query) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= query.size()) {
        size_t amp = query.find('&', start);
        if (amp == std::string::npos) amp = query.size();
        if (amp > start) out.push_back(query.substr(start, amp - start));
        start = amp + 1;
    }
    return out;
}

// A self-signed certificate for localhost/127.0.0.1, made once per process.
struct SelfSignedCert {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
};

const SelfSignedCert& Cert() {
    static SelfSignedCert made = [] {
        SelfSignedCert c;
        c.key = EVP_EC_gen("P-256");
        c.cert = X509_new();
        X509_set_version(c.cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(c.cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(c.cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(c.cert), 86400L * 365);
        X509_set_pubkey(c.cert, c.key);
        X509_NAME* name = X509_get_subject_name(c.cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
        X509_set_issuer_name(c.cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, c.cert, c.cert, nullptr, nullptr, 0);
        if (X509_EXTENSION* ext =
                X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1")) {
            X509_add_ext(c.cert, ext, -1);
            X509_EXTENSION_free(ext);
        }
        X509_sign(c.cert, c.key, EVP_sha256());
        return c;
    }();
    return made;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
std::string RecordedRequest::Header(const std::string& name) const {
    const std::string want = Lower(name);
    for (const auto& line : headerLines) {
        size_t colon = line.find(':');
        if (colon != std::string::npos && Lower(Trim(line.substr(0, colon))) == want)
            return Trim(line.substr(colon + 1));
    }
    return "";
}

bool RecordedRequest::HasHeader(const std::string& name) const {
    const std::string want = Lower(name);
    for (const auto& line : headerLines) {
        size_t colon = line.find(':');
        if (colon != std::string::npos && Lower(Trim(line.substr(0, colon))) == want) return true;
    }
    return false;
}

std::vector<std::string> RecordedRequest::AddedHeaderLines() const {
    std::vector<std::string> out;
    for (const auto& line : headerLines) {
        std::string name = Lower(Trim(line.substr(0, line.find(':'))));
        if (name == "host" || name == "content-length") continue;
        out.push_back(line);
    }
    return out;
}

std::string StatusReason(int status) {
    switch (status) {
        case 100:
            return "Continue";
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 206:
            return "Partial Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 304:
            return "Not Modified";
        case 307:
            return "Temporary Redirect";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

bool TestConnection::Send(const CannedAnswer& a) {
    std::string head = "HTTP/1.1 " + std::to_string(a.status) + " " +
                       (a.reason.empty() ? StatusReason(a.status) : a.reason) + "\r\n";
    bool hasLength = false;
    for (const auto& [k, v] : a.headers) {
        std::string lk = Lower(k);
        if (lk == "content-length" || lk == "transfer-encoding") hasLength = true;
        head += k + ": " + v + "\r\n";
    }
    std::string body;
    if (a.chunked) {
        head += "Transfer-Encoding: chunked\r\n";
        const size_t step = a.chunkSize ? a.chunkSize : 1000;
        char size[32];
        for (size_t at = 0; at < a.body.size(); at += step) {
            size_t n = std::min(step, a.body.size() - at);
            snprintf(size, sizeof size, "%zx\r\n", n);
            body += size;
            body.append(a.body, at, n);
            body += "\r\n";
        }
        body += "0\r\n\r\n";
    } else {
        if (!hasLength) head += "Content-Length: " + std::to_string(a.body.size()) + "\r\n";
        body = a.body;
    }
    head += "\r\n";
    return Write(head + body);
}

// ---------------------------------------------------------------------------------------------------
namespace {

struct Route {
    std::string method, path;
    std::vector<std::string> pairs;
    CannedAnswer answer;
    TestHandler handler;  // when set, used instead of `answer`
};

}  // namespace

struct TestServer::Impl {
    Tls tls = Tls::Off;
    SSL_CTX* sslCtx = nullptr;
    int listenFd = -1;
    int port = 0;
    std::thread acceptThread;

    mutable std::mutex mu;
    mutable std::condition_variable cv;  // signalled on new requests and on stop
    bool stopping = false;
    std::vector<Route> routes;
    std::vector<RecordedRequest> requests;
    std::size_t connections = 0;
    std::list<int> openFds;
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::list<Worker> workers;  // reaped as they finish, so long runs do not pile up threads

    void AcceptLoop();
    void Serve(int fd);
    bool FindRoute(const RecordedRequest& r, Route* out);
};

namespace {

class SocketConnection : public TestConnection {
  public:
    SocketConnection(TestServer::Impl* server, int fd, SSL* ssl) : server_(server), fd_(fd), ssl_(ssl) {}

    bool Write(const std::string& bytes) override {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n;
            if (ssl_) {
                n = SSL_write(ssl_, bytes.data() + done, static_cast<int>(bytes.size() - done));
                if (n <= 0) return false;
            } else {
                n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) return false;
            }
            done += static_cast<size_t>(n);
        }
        return true;
    }

    void Reset() override {
        linger l{1, 0};
        setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        ::shutdown(fd_, SHUT_RDWR);  // the close at the end of Serve sends the RST
        reset_ = true;
    }

    void StallUntilStopped(std::chrono::milliseconds max) override {
        std::unique_lock<std::mutex> lock(server_->mu);
        server_->cv.wait_for(lock, max, [this] { return server_->stopping; });
    }

    // Reads more bytes into `buf`; false on end of stream, error or stop.
    bool ReadMore(std::string& buf) {
        char tmp[16384];
        for (;;) {
            ssize_t n;
            if (ssl_) {
                n = SSL_read(ssl_, tmp, sizeof tmp);
                if (n <= 0) return false;
            } else {
                n = ::recv(fd_, tmp, sizeof tmp, 0);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) return false;
            }
            buf.append(tmp, static_cast<size_t>(n));
            return true;
        }
    }

    bool WasReset() const { return reset_; }

  private:
    TestServer::Impl* server_;
    int fd_;
    SSL* ssl_;
    bool reset_ = false;
};

// Parses one request from `buf` (reading more as needed). Returns false when the peer went away first.
bool ReadRequest(SocketConnection& conn, std::string& buf, RecordedRequest& r, bool* expectContinue) {
    size_t end;
    while ((end = buf.find("\r\n\r\n")) == std::string::npos) {
        if (!conn.ReadMore(buf)) return false;
    }
    std::string head = buf.substr(0, end);
    buf.erase(0, end + 4);
    size_t lineEnd = head.find("\r\n");
    std::string requestLine = head.substr(0, lineEnd);
    size_t sp1 = requestLine.find(' ');
    size_t sp2 = requestLine.rfind(' ');
    if (sp1 == std::string::npos || sp2 == sp1) return false;
    r.method = requestLine.substr(0, sp1);
    r.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    r.version = requestLine.substr(sp2 + 1);
    size_t q = r.target.find('?');
    r.path = r.target.substr(0, q);
    r.query = q == std::string::npos ? "" : r.target.substr(q + 1);
    size_t at = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (at < head.size()) {
        size_t e = head.find("\r\n", at);
        if (e == std::string::npos) e = head.size();
        r.headerLines.push_back(head.substr(at, e - at));
        at = e + 2;
    }
    *expectContinue = Lower(r.Header("Expect")) == "100-continue";
    if (*expectContinue) conn.Write("HTTP/1.1 100 Continue\r\n\r\n");

    if (Lower(r.Header("Transfer-Encoding")).find("chunked") != std::string::npos) {
        for (;;) {
            size_t le;
            while ((le = buf.find("\r\n")) == std::string::npos)
                if (!conn.ReadMore(buf)) return false;
            size_t size = std::strtoul(buf.substr(0, le).c_str(), nullptr, 16);
            buf.erase(0, le + 2);
            if (size == 0) {
                while ((le = buf.find("\r\n")) == std::string::npos)
                    if (!conn.ReadMore(buf)) return false;
                buf.erase(0, le + 2);  // (no trailers expected)
                break;
            }
            while (buf.size() < size + 2)
                if (!conn.ReadMore(buf)) return false;
            r.body.append(buf, 0, size);
            buf.erase(0, size + 2);
        }
    } else {
        size_t length = std::strtoul(r.Header("Content-Length").c_str(), nullptr, 10);
        while (buf.size() < length)
            if (!conn.ReadMore(buf)) return false;
        r.body = buf.substr(0, length);
        buf.erase(0, length);
    }
    return true;
}

}  // namespace

bool TestServer::Impl::FindRoute(const RecordedRequest& r, Route* out) {
    std::vector<std::string> have = SplitPairs(r.query);
    std::lock_guard<std::mutex> lock(mu);
    const Route* best = nullptr;
    for (const Route& route : routes) {
        if (route.method != r.method || route.path != r.path) continue;
        bool all = std::all_of(route.pairs.begin(), route.pairs.end(), [&](const std::string& p) {
            return std::find(have.begin(), have.end(), p) != have.end();
        });
        if (!all) continue;
        if (!best || route.pairs.size() >= best->pairs.size()) best = &route;
    }
    if (!best) return false;
    *out = *best;
    return true;
}

void TestServer::Impl::Serve(int fd) {
    SSL* ssl = nullptr;
    if (sslCtx) {
        ssl = SSL_new(sslCtx);
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) <= 0) {  // the client refused our certificate: nothing more to do
            SSL_free(ssl);
            ssl = nullptr;
            ::close(fd);
            return;
        }
    }
    SocketConnection conn(this, fd, ssl);
    std::string buf;
    for (;;) {
        RecordedRequest r;
        bool expectContinue = false;
        if (!ReadRequest(conn, buf, r, &expectContinue)) break;
        {
            std::lock_guard<std::mutex> lock(mu);
            requests.push_back(r);
        }
        cv.notify_all();
        Route route;
        if (!FindRoute(r, &route)) {
            CannedAnswer none{404, "", {}, "no canned answer"};
            if (!conn.Send(none)) break;
            continue;
        }
        if (route.handler) {
            route.handler(r, conn);
            break;  // a handler owns the connection: close after it
        }
        if (!conn.Send(route.answer)) break;
        if (Lower(r.Header("Connection")) == "close" || r.version == "HTTP/1.0") break;
    }
    if (ssl) {
        if (!conn.WasReset()) SSL_shutdown(ssl);
        SSL_free(ssl);
    }
    {
        std::lock_guard<std::mutex> lock(mu);
        openFds.remove(fd);
    }
    ::close(fd);
}

void TestServer::Impl::AcceptLoop() {
    for (;;) {
        pollfd p{listenFd, POLLIN, 0};
        int rc = ::poll(&p, 1, 100);
        {
            std::lock_guard<std::mutex> lock(mu);
            if (stopping) return;
        }
        if (rc <= 0) continue;
        int fd = ::accept(listenFd, nullptr, nullptr);
        if (fd < 0) continue;
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::lock_guard<std::mutex> lock(mu);
        if (stopping) {
            ::close(fd);
            return;
        }
        ++connections;
        openFds.push_back(fd);
        for (auto it = workers.begin(); it != workers.end();) {
            if (it->done->load()) {
                it->thread.join();
                it = workers.erase(it);
            } else {
                ++it;
            }
        }
        auto done = std::make_shared<std::atomic<bool>>(false);
        workers.push_back(Worker{std::thread([this, fd, done] {
                                     Serve(fd);
                                     done->store(true);
                                 }),
                                 done});
    }
}

TestServer::TestServer(Tls tls) : impl_(std::make_unique<Impl>()) {
    impl_->tls = tls;
    if (tls == Tls::SelfSigned) {
        impl_->sslCtx = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(impl_->sslCtx, Cert().cert);
        SSL_CTX_use_PrivateKey(impl_->sslCtx, Cert().key);
    }
    impl_->listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(impl_->listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(impl_->listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(impl_->listenFd, 128) != 0) {
        ADD_FAILURE() << "test server: cannot listen: " << std::strerror(errno);
    }
    socklen_t len = sizeof addr;
    getsockname(impl_->listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    impl_->port = ntohs(addr.sin_port);
    impl_->acceptThread = std::thread([this] { impl_->AcceptLoop(); });
}

TestServer::~TestServer() {
    {
        std::lock_guard<std::mutex> lock(impl_->mu);
        impl_->stopping = true;
        for (int fd : impl_->openFds) ::shutdown(fd, SHUT_RDWR);
        ::shutdown(impl_->listenFd, SHUT_RDWR);  // wakes the accept loop's poll at once
    }
    impl_->cv.notify_all();
    impl_->acceptThread.join();
    ::close(impl_->listenFd);
    // No new workers can start now; join the ones there are.
    for (auto& w : impl_->workers) w.thread.join();
    if (impl_->sslCtx) SSL_CTX_free(impl_->sslCtx);
}

int TestServer::Port() const {
    return impl_->port;
}

std::string TestServer::BaseUrl() const {
    return std::string(impl_->tls == Tls::Off ? "http" : "https") + "://127.0.0.1:" + std::to_string(Port());
}

std::string TestServer::Url(const std::string& pathAndQuery) const {
    return BaseUrl() + pathAndQuery;
}

void TestServer::Answer(const std::string& method, const std::string& path, const std::string& body) {
    Answer(method, path, "", OkAnswer(body));
}

void TestServer::Answer(const std::string& method, const std::string& path, const CannedAnswer& answer) {
    Answer(method, path, "", answer);
}

void TestServer::Answer(const std::string& method, const std::string& path, const std::string& query,
                        const CannedAnswer& answer) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->routes.push_back(Route{method, path, SplitPairs(query), answer, nullptr});
}

void TestServer::Handle(const std::string& method, const std::string& path, TestHandler handler) {
    Handle(method, path, "", std::move(handler));
}

void TestServer::Handle(const std::string& method, const std::string& path, const std::string& query,
                        TestHandler handler) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->routes.push_back(Route{method, path, SplitPairs(query), {}, std::move(handler)});
}

void TestServer::Reset() {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->routes.clear();
    impl_->requests.clear();
}

void TestServer::ForgetRequests() {
    std::lock_guard<std::mutex> lock(impl_->mu);
    std::vector<RecordedRequest>().swap(impl_->requests);
}

std::vector<RecordedRequest> TestServer::Requests() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    return impl_->requests;
}

std::size_t TestServer::RequestCount() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    return impl_->requests.size();
}

RecordedRequest TestServer::LastRequest() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    if (impl_->requests.empty()) {
        ADD_FAILURE() << "test server: no request was received";
        return {};
    }
    return impl_->requests.back();
}

bool TestServer::WaitForRequests(std::size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(impl_->mu);
    return impl_->cv.wait_for(lock, timeout, [&] { return impl_->requests.size() >= n; });
}

std::size_t TestServer::ConnectionCount() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    return impl_->connections;
}

int UnusedLocalPort() {
    // Bind a port, then close it without listening: connecting to it is refused.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

ScopedBaseUrl::ScopedBaseUrl(const TestServer& server) : ScopedBaseUrl(server.BaseUrl()) {}

ScopedBaseUrl::ScopedBaseUrl(const std::string& baseUrl) {
    if (const char* old = std::getenv("MARKET_DATA_BASE_URL")) {
        hadValue_ = true;
        oldValue_ = old;
    }
    if (baseUrl.empty())
        unsetenv("MARKET_DATA_BASE_URL");
    else
        setenv("MARKET_DATA_BASE_URL", baseUrl.c_str(), 1);
}

ScopedBaseUrl::~ScopedBaseUrl() {
    if (hadValue_)
        setenv("MARKET_DATA_BASE_URL", oldValue_.c_str(), 1);
    else
        unsetenv("MARKET_DATA_BASE_URL");
}
