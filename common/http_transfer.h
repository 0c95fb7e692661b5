#pragma once
// The libcurl core under the two web requests (http_request.h, wininet.h): one exchange on a fresh
// easy handle, nothing kept between calls. The caller builds the header lines; this core sends exactly
// those (plus the transport's own Host and Content-Length) and nothing that libcurl would add by itself.
//
// Safety: https peers are always verified against the system's certificate store (host name included);
// an untrusted, expired or wrong-name certificate fails the exchange in its connect stage.
#include <cstddef>
#include <string>
#include <vector>

// What no single exchange may exceed: the bytes of one answer body, and the time of the whole
// exchange (a server that drips a byte now and then never trips the idle time-out). Both end the
// exchange at once; the caller sees a read failure and gets no body.
inline constexpr std::size_t kHttpMaxAnswerBytes = std::size_t(64) << 20;  // 64 MiB
inline constexpr long kHttpDeadlineTimes = 4;  // the whole exchange: four times its time-out
struct HttpAnswerLimits {
    std::size_t maxBodyBytes = kHttpMaxAnswerBytes;
    long deadlineMs = 0;  // 0: kHttpDeadlineTimes × the request's time-out
};
HttpAnswerLimits CurrentHttpAnswerLimits();
// Replaces the limits for the whole process (tests lower them); returns the ones before.
HttpAnswerLimits SetHttpAnswerLimits(const HttpAnswerLimits& limits);

struct HttpTransferRequest {
    std::string url;   // absolute http or https URL, already redirected (RedirectedUrl)
    std::string verb;  // "GET", "POST", "HEAD", ...
    bool sendBody = false;
    std::string body;
    std::vector<std::string> headerLines;  // "Name: value", sent in this order
    std::string userAgent;                 // when not empty: a "User-Agent" line of the transport's own
    bool followRedirects = true;           // up to 10 redirects, http and https only
    std::string proxy;                     // "" = no proxy at all (also none from the environment)
    bool socksProxy = false;               // the proxy is a SOCKS (version 4) proxy
    std::string userName, password;        // server credentials (Basic), used when both are set
    std::string proxyUserName, proxyPassword;
    long timeoutMs = 30000;  // resolve + connect limit, and the longest time without any byte moving
                             // (the whole exchange: see HttpAnswerLimits)
    long deadlineMs = 0;     // when above 0, the whole exchange ends by then too (else by HttpAnswerLimits)
};

struct HttpTransferResult {
    // Where the exchange stopped.
    enum class Stage {
        Setup,    // the URL or an option was refused before anything was sent
        Send,     // resolving, connecting, the TLS handshake or sending the request failed
        Receive,  // the request went out but no complete response header arrived
        Read,     // the response header arrived, the body broke off (body holds what came)
        Done,     // the whole answer arrived
    };
    Stage stage = Stage::Setup;
    // A limit of HttpAnswerLimits that ended the exchange (stage then is Receive or Read, and the
    // body holds what came before; callers treat it as a read failure).
    enum class Limit { None, Deadline, Size };
    Limit limit = Limit::None;
    int curlCode = 0;
    std::string rawHeaders;  // status line and header lines of the last response, each ending CRLF,
                             // then an empty line (CRLF); "" when no complete header arrived
    std::string body;        // body bytes of the last response (what arrived of it)
};

// False when libcurl could not be set up on this machine (then no exchange can run).
bool HttpTransferAvailable();

// Runs one exchange on the calling thread.
HttpTransferResult RunHttpTransfer(const HttpTransferRequest& request);

// Opens a TCP connection to host:port and closes it again at once: true when the connection stood
// within timeoutMs. Nothing is sent over it (no TLS handshake either) and no proxy is used.
bool CheckTcpConnection(const std::string& host, int port, long timeoutMs);

// The URL with every byte that may not stand in a URL as it is (space, control bytes, bytes of 0x80
// and above: UTF-8 text) written as %XX, the way the platform request escapes an object name.
std::string EscapeUrlBytes(const std::string& url);
