#include "common/http_transfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <utility>

#include "common/text.h"

namespace {

bool CurlReady() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}

using Clock = std::chrono::steady_clock;

std::mutex limitsMutex;
HttpAnswerLimits limits;

struct Progress {
    long timeoutMs = 30000;
    std::size_t maxBodyBytes = kHttpMaxAnswerBytes;
    bool tooLarge = false;
    Clock::time_point lastActivity = Clock::now();
    curl_off_t lastDown = 0, lastUp = 0;
    bool requestStarted = false;   // the connection stood and the request was about to go out
    bool headersComplete = false;  // the last response's header block is complete
    std::string headers;           // the current response's header block
    std::string body;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* p = static_cast<Progress*>(user);
    p->lastActivity = Clock::now();
    if (size * count > p->maxBodyBytes - p->body.size()) {
        p->tooLarge = true;
        return 0;  // stops the transfer
    }
    p->body.append(data, size * count);
    return size * count;
}

// Header lines of every response arrive here (interim 1xx ones and followed redirects included);
// only the last response's block is kept. Lines are stored with CRLF whatever ending they came with.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* p = static_cast<Progress*>(user);
    p->lastActivity = Clock::now();
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {  // a new response begins
        p->headers.clear();
        p->headersComplete = false;
    }
    p->headers += line;
    p->headers += "\r\n";
    if (line.empty()) {
        // The end of a block. An interim "100 Continue" block is followed by the real one.
        bool interim = p->headers.size() > 9 && p->headers.compare(9, 1, "1") == 0 &&
                       p->headers.compare(9, 3, "101") != 0;
        if (!interim) p->headersComplete = true;
    }
    return size * count;
}

int OnPrerequest(void* user, char*, char*, int, int) {
    auto* p = static_cast<Progress*>(user);
    p->requestStarted = true;
    p->lastActivity = Clock::now();
    return CURL_PREREQFUNC_OK;
}

// Called at least about once a second: ends the exchange once no byte has moved either way for the
// time-out (the connect phase has its own limit, CURLOPT_CONNECTTIMEOUT_MS).
int OnProgress(void* user, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up) {
    auto* p = static_cast<Progress*>(user);
    const auto now = Clock::now();
    if (down != p->lastDown || up != p->lastUp) {
        p->lastDown = down;
        p->lastUp = up;
        p->lastActivity = now;
        return 0;
    }
    if (!p->requestStarted) return 0;
    return now - p->lastActivity > std::chrono::milliseconds(p->timeoutMs) ? 1 : 0;
}

// Entries that stop libcurl from adding a header of its own: an entry "Name:" sends nothing.
bool HasHeader(const std::vector<std::string>& lines, const char* name) {
    size_t n = std::strlen(name);
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.size() > n && l[n] == ':' && EqualIgnoringAsciiCase(std::string_view(l).substr(0, n), name);
    });
}

// libcurl reads "Name:" with nothing after it as "do not send Name"; "Name;" sends it with an empty value.
std::string CurlHeaderEntry(const std::string& line) {
    size_t colon = line.find(':');
    if (colon == std::string::npos) return line;
    bool blank = std::all_of(line.begin() + static_cast<long>(colon) + 1, line.end(),
                             [](char c) { return c == ' ' || c == '\t'; });
    return blank ? line.substr(0, colon) + ";" : line;
}

}  // namespace

bool HttpTransferAvailable() {
    return CurlReady();
}

HttpAnswerLimits CurrentHttpAnswerLimits() {
    std::lock_guard lock(limitsMutex);
    return limits;
}

HttpAnswerLimits SetHttpAnswerLimits(const HttpAnswerLimits& next) {
    std::lock_guard lock(limitsMutex);
    return std::exchange(limits, next);
}

std::string EscapeUrlBytes(const std::string& url) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size());
    for (unsigned char c : url) {
        if (c <= 0x20 || c >= 0x7F) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

HttpTransferResult RunHttpTransfer(const HttpTransferRequest& r) {
    HttpTransferResult result;
    if (!CurlReady()) return result;
    CURL* h = curl_easy_init();
    if (!h) return result;

    Progress progress;
    curl_slist* headers = nullptr;
    bool ok = true;
    auto set = [&](CURLoption option, auto value) {
        if (curl_easy_setopt(h, option, value) != CURLE_OK) ok = false;
    };

    const std::string url = EscapeUrlBytes(r.url);
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    set(CURLOPT_FOLLOWLOCATION, r.followRedirects ? 1L : 0L);
    set(CURLOPT_MAXREDIRS, 10L);
    // Certificates are checked (libcurl's default, stated here so that nobody turns it off by accident).
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    // Time limits: resolving and connecting, then no more than the same time without any byte moving,
    // and the whole exchange within its deadline.
    const HttpAnswerLimits bounds = CurrentHttpAnswerLimits();
    const long timeoutMs = std::max(1L, r.timeoutMs);
    progress.timeoutMs = timeoutMs;
    progress.maxBodyBytes = bounds.maxBodyBytes;
    long deadlineMs = bounds.deadlineMs > 0 ? bounds.deadlineMs : kHttpDeadlineTimes * timeoutMs;
    if (r.deadlineMs > 0) deadlineMs = std::min(deadlineMs, r.deadlineMs);
    set(CURLOPT_CONNECTTIMEOUT_MS, std::min(timeoutMs, deadlineMs));
    set(CURLOPT_TIMEOUT_MS, deadlineMs);
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, OnProgress);
    set(CURLOPT_XFERINFODATA, &progress);
    // Proxy: exactly the one given; none at all (not even one from the environment) when empty.
    if (r.proxy.empty()) {
        set(CURLOPT_PROXY, "");
    } else {
        set(CURLOPT_PROXY, r.proxy.c_str());
        set(CURLOPT_PROXYTYPE,
            r.socksProxy ? static_cast<long>(CURLPROXY_SOCKS4A) : static_cast<long>(CURLPROXY_HTTP));
        if (!r.proxyUserName.empty() && !r.proxyPassword.empty()) {
            set(CURLOPT_PROXYUSERNAME, r.proxyUserName.c_str());
            set(CURLOPT_PROXYPASSWORD, r.proxyPassword.c_str());
            set(CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
        }
    }
    if (!r.userName.empty() && !r.password.empty()) {
        set(CURLOPT_USERNAME, r.userName.c_str());
        set(CURLOPT_PASSWORD, r.password.c_str());
        set(CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    }
    if (!r.userAgent.empty()) set(CURLOPT_USERAGENT, r.userAgent.c_str());

    // The verb and the body.
    if (r.verb == "HEAD") {
        set(CURLOPT_NOBODY, 1L);
    } else if (r.sendBody) {
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        set(CURLOPT_POSTFIELDS, r.body.data());
        if (r.verb != "POST") set(CURLOPT_CUSTOMREQUEST, r.verb.c_str());
    } else if (r.verb == "GET") {
        set(CURLOPT_HTTPGET, 1L);
    } else {
        set(CURLOPT_CUSTOMREQUEST, r.verb.c_str());
    }

    // The header lines exactly as built, and nothing of libcurl's own.
    for (const auto& line : r.headerLines) {
        curl_slist* next = curl_slist_append(headers, CurlHeaderEntry(line).c_str());
        if (!next)
            ok = false;
        else
            headers = next;
    }
    for (const char* own : {"Accept", "Expect", "Content-Type"}) {
        if (!HasHeader(r.headerLines, own)) {
            curl_slist* next = curl_slist_append(headers, (std::string(own) + ":").c_str());
            if (!next)
                ok = false;
            else
                headers = next;
        }
    }
    set(CURLOPT_HTTPHEADER, headers);

    set(CURLOPT_WRITEFUNCTION, OnBody);
    set(CURLOPT_WRITEDATA, &progress);
    set(CURLOPT_HEADERFUNCTION, OnHeader);
    set(CURLOPT_HEADERDATA, &progress);
    set(CURLOPT_PREREQFUNCTION, OnPrerequest);
    set(CURLOPT_PREREQDATA, &progress);

    if (ok) {
        CURLcode code = curl_easy_perform(h);
        result.curlCode = code;
        if (code == CURLE_OK)
            result.stage = HttpTransferResult::Stage::Done;
        else if (!progress.requestStarted)
            result.stage = code == CURLE_URL_MALFORMAT || code == CURLE_UNSUPPORTED_PROTOCOL
                               ? HttpTransferResult::Stage::Setup
                               : HttpTransferResult::Stage::Send;
        else if (!progress.headersComplete)
            result.stage = HttpTransferResult::Stage::Receive;
        else
            result.stage = HttpTransferResult::Stage::Read;
        if (progress.tooLarge)
            result.limit = HttpTransferResult::Limit::Size;
        else if (code == CURLE_OPERATION_TIMEDOUT && progress.requestStarted)
            result.limit = HttpTransferResult::Limit::Deadline;
        if (progress.headersComplete) {
            result.rawHeaders = std::move(progress.headers);
            result.body = std::move(progress.body);
        }
    }
    curl_easy_cleanup(h);
    curl_slist_free_all(headers);
    return result;
}

bool CheckTcpConnection(const std::string& host, int port, long timeoutMs) {
    if (host.empty() || port <= 0 || port > 65535 || host.find_first_of("/?#@ \r\n") != std::string::npos)
        return false;
    if (!CurlReady()) return false;
    CURL* h = curl_easy_init();
    if (!h) return false;
    // An IPv6 address stands in brackets in a URL.
    const bool ipv6 = host.find(':') != std::string::npos && host.front() != '[';
    const std::string url = "http://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port) + "/";
    bool ok = curl_easy_setopt(h, CURLOPT_URL, url.c_str()) == CURLE_OK &&
              curl_easy_setopt(h, CURLOPT_CONNECT_ONLY, 1L) == CURLE_OK &&
              curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
              curl_easy_setopt(h, CURLOPT_PROXY, "") == CURLE_OK &&
              curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, timeoutMs)) == CURLE_OK &&
              curl_easy_perform(h) == CURLE_OK;
    curl_easy_cleanup(h);
    return ok;
}
