#include "common/wininet.h"

#include <cstdlib>

#include "common/headers.h"
#include "common/hosts.h"
#include "common/http_request.h"
#include "common/http_transfer.h"
#include "common/text.h"

namespace {

bool HasHeaderNamed(const std::string& headerText, const std::string& name) {
    for (const std::string& line : SplitText(headerText, "\r\n")) {
        size_t colon = line.find(':');
        if (colon != std::string::npos && EqualIgnoringAsciiCase(line.substr(0, colon), name)) return true;
    }
    return false;
}

}  // namespace

std::string UrlHost(const std::string& url, bool keepPort) {
    std::string text = AsciiLower(url);
    if (text.empty() || text.back() != '/') text += '/';
    std::string host;
    if (text.rfind("https://", 0) == 0) {
        host = TextBetweenMarkers(text, "https://", "/");
    } else {
        if (text.find("http://") == std::string::npos) text = "http://" + text;
        host = TextBetweenMarkers(text, "http://", "/");
    }
    if (!keepPort) {
        size_t colon = host.find(':');
        if (colon != std::string::npos) host.resize(colon);
    }
    return host;
}

int UrlPort(const std::string& url) {
    std::string host = UrlHost(url, true);
    size_t colon = host.rfind(':');
    if (colon != std::string::npos) return std::atoi(host.c_str() + colon + 1);
    return AsciiLower(url.substr(0, 5)) == "https" ? 443 : 80;
}

std::string UrlPath(const std::string& url) {
    std::string host = UrlHost(url);
    size_t at = FindText(url, host, 0, true);
    if (at == std::string::npos) at = 0;
    size_t slash = url.find('/', at);
    return slash == std::string::npos ? "/" : url.substr(slash);
}

std::string HeaderValueAfterColon(const std::string& text) {
    size_t colon = text.find(':');
    if (colon == std::string::npos) return "";
    return RemoveBlanks(text.substr(colon + 1));
}

std::string WinInetRequest(const std::string& url, int method, const std::string& bodyText,
                           std::string* cookies, std::string* receivedCookies, const std::string& headerLines,
                           std::string* rawResponseHeaders, bool forbidRedirects, std::string* bodyBytes,
                           const std::string& proxy, bool mergeCookies, bool defaultHeaders,
                           bool normalizeHeaderNames, bool socksProxy) {
    std::string h = normalizeHeaderNames ? NormalizeHeaderLines(headerLines) : headerLines;
    if (method < 0 || method > 7) method = 0;
    const bool secure = AsciiLower(url.substr(0, 8)) == "https://";

    // The user agent: the caller's, else the default one.
    std::string agent = kWinInetUserAgent;
    if (ContainsText(h, "User-Agent:", true)) {
        agent = RemoveBlanks(TextBetweenMarkers(h + "\r\n", "User-Agent:", "\r\n"));
        if (agent.empty()) agent = HeaderValueAfterColon(h);
    }

    // The server and the object asked for.
    const std::string host = UrlHost(url);
    if (!HttpTransferAvailable() || host.empty()) return "";
    const int port = UrlPort(url);
    std::string target = std::string(secure ? "https" : "http") + "://" + host;
    if (port != (secure ? 443 : 80)) target += ":" + std::to_string(port);
    target += UrlPath(url);

    if (defaultHeaders) {
        if (h.empty()) h = "Accept: */*";
        if (!ContainsText(h, "Accept:", true)) h += "\r\nAccept: */*";
        if (!ContainsText(h, "Referer:", true)) h += "\r\nReferer: " + url;
        if (!ContainsText(h, "Accept-Language:", true)) h += "\r\nAccept-Language: zh-cn";
        if (method == 1 && !ContainsText(h, "Content-Type:", true))
            h += "\r\nContent-Type: application/x-www-form-urlencoded";
    }
    if (cookies && !cookies->empty()) {
        if (cookies->find("Cookie:") != std::string::npos)
            h += "\r\n" + *cookies;
        else
            h += "\r\nCookie: " + *cookies;
    }

    HttpTransferRequest request;
    request.url = RedirectedUrl(target);
    request.verb = HttpVerb(method);
    request.followRedirects = !forbidRedirects;
    request.proxy = proxy;
    request.socksProxy = socksProxy;
    request.timeoutMs = 30000;
    for (const std::string& line : SplitText(h, "\r\n")) {
        if (line.empty()) continue;
        // A line that is no header line makes the platform refuse the send: nothing comes back.
        if (line.find(':') == std::string::npos || line.find_first_of("\r\n") != std::string::npos) return "";
        request.headerLines.push_back(line);
    }
    // The agent goes out as the request's own User-Agent line unless the caller's lines hold one.
    if (!HasHeaderNamed(h, "User-Agent")) request.userAgent = agent;
    if (method != 0) {
        std::string local;
        std::string& bytes = bodyBytes ? *bodyBytes : local;
        if (bytes.empty()) bytes = bodyText;
        request.sendBody = true;
        request.body = bytes;
    }

    HttpTransferResult answer = RunHttpTransfer(request);
    if (answer.limit != HttpTransferResult::Limit::None) return "";  // too large or too slow: no answer

    if (rawResponseHeaders) *rawResponseHeaders = answer.rawHeaders;
    std::string received;
    for (const std::string& line : SplitText(answer.rawHeaders, "\r\n")) {
        if (AsciiLower(TextLeftOfSeparator(line, ": ")) != "set-cookie") continue;
        std::string value = line.substr(std::string("Set-Cookie:").size());
        size_t semicolon = value.find(';');
        if (semicolon != std::string::npos) value.resize(semicolon);
        received += RemoveBlanks(value) + "; ";
    }
    if (received.size() >= 2) received.resize(received.size() - 2);
    if (mergeCookies && cookies) received = MergeCookies(*cookies, received);
    if (receivedCookies) *receivedCookies = received;
    return std::move(answer.body);
}
