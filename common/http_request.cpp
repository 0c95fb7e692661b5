#include "common/http_request.h"

#include <algorithm>
#include <climits>

#include "common/gbk.h"
#include "common/headers.h"
#include "common/hosts.h"
#include "common/http_transfer.h"
#include "common/pump.h"
#include "common/text.h"

namespace {

bool IsWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Length of the run of [-\w] bytes starting at `at`.
size_t CharsetNameLength(const std::string& s, size_t at) {
    size_t n = 0;
    while (at + n < s.size() && (IsWordByte(s[at + n]) || s[at + n] == '-')) ++n;
    return n;
}

// An http or https URL with a host: what the platform's URL splitter accepts.
bool IsHttpUrl(const std::string& url) {
    std::string lower = AsciiLower(url.substr(0, 8));
    size_t schemeLength = lower.rfind("http://", 0) == 0 ? 7 : lower.rfind("https://", 0) == 0 ? 8 : 0;
    if (schemeLength == 0) return false;
    size_t hostEnd = url.find_first_of("/?#", schemeLength);
    std::string authority =
        url.substr(schemeLength, hostEnd == std::string::npos ? std::string::npos : hostEnd - schemeLength);
    size_t at = authority.rfind('@');
    std::string host = at == std::string::npos ? authority : authority.substr(at + 1);
    return !host.empty() && host[0] != ':';
}

// A header text split into the lines to send; false when a line cannot be sent as a header line
// (no colon, or a lone CR or LF inside it).
bool HeaderTextLines(const std::string& text, std::vector<std::string>* lines) {
    for (std::string& line : SplitText(text, "\r\n")) {
        if (line.empty()) continue;
        if (line.find(':') == std::string::npos || line.find_first_of("\r\n") != std::string::npos)
            return false;
        lines->push_back(std::move(line));
    }
    return true;
}

}  // namespace

std::string HttpErrorText(HttpFailure failure) {
    switch (failure) {
        case HttpFailure::Platform:
            return "700 当前系统不支持WinHttp服务!";
        case HttpFailure::Url:
            return "701 解析URL地址失败!";
        case HttpFailure::Session:
            return "702 创建WinHttp会话失败!";
        case HttpFailure::Connection:
            return "703 创建WinHttp连接失败!";
        case HttpFailure::Request:
            return "704 创建WinHttp请求失败!";
        case HttpFailure::Timeouts:
            return "705 设置超时时间失败!";
        case HttpFailure::Credentials:
            return "707 设置代理凭证失败!";
        case HttpFailure::CertificateFlags:
            return "忽略错误/证书错误  失败！";
        case HttpFailure::Cookies:
            return "708 禁止自动设置Cookies失败!";
        case HttpFailure::Redirects:
            return "709 重定向设置失败!";
        case HttpFailure::Headers:
            return "710 设置协议头失败!";
        case HttpFailure::Send:
            return "711 发送请求失败!";
        case HttpFailure::Receive:
            return "712 服务器未响应!";
        case HttpFailure::Read:
            return "713 读取数据失败!";
    }
    return "";
}

const char* HttpVerb(int method) {
    static const char* const verbs[] = {"GET",     "POST",   "HEAD",  "PUT",
                                        "OPTIONS", "DELETE", "TRACE", "CONNECT"};
    return method >= 0 && method <= 7 ? verbs[method] : "GET";
}

long HttpTimeoutMs(int timeoutSeconds) {
    return timeoutSeconds > 0 ? timeoutSeconds * 1000L : 30000L;
}

std::string BuildHttpHeaderText(int method, const std::string& headerLines, const std::string& cookies,
                                bool defaultHeaders, bool normalizeHeaderNames) {
    std::string h = headerLines.empty() ? "" : headerLines + "\r\n";
    if (defaultHeaders) {
        for (const auto& d : kHttpDefaultHeaders) {
            if (std::string_view(d.searchKey) == "Content-Type:" && method != 1) continue;
            if (!ContainsText(h, d.searchKey, true)) h += std::string(d.line) + "\r\n";
        }
    }
    if (normalizeHeaderNames) h = NormalizeHeaderLines(h);
    if (h.find("Connection") != std::string::npos && HeaderValueByName(h, "Connection") == "keep-alive") {
        const std::string line = "Connection: keep-alive\r\n";
        for (size_t at; (at = h.find(line)) != std::string::npos;) h.erase(at, line.size());
    }
    if (!ContainsText(h, "Cookie:", true) && !cookies.empty()) {
        if (ContainsText(cookies, "Cookie:", true))
            h += "\r\n" + cookies + "\r\n";
        else
            h += "\r\nCookie: " + cookies + "\r\n";
    }
    return h;
}

std::string MetaCharset(const std::string& text) {
    // The pattern <meta.+?charset=[^\w]?([-\w]+), case ignored, "." not crossing a line feed,
    // over the first 1,024 bytes; the first match's name.
    const std::string s = text.substr(0, 1024);
    const std::string lower = AsciiLower(s);
    for (size_t meta = lower.find("<meta"); meta != std::string::npos; meta = lower.find("<meta", meta + 1)) {
        const size_t from = meta + 5;
        size_t lineEnd = lower.find('\n', from);
        if (lineEnd == std::string::npos) lineEnd = lower.size();
        for (size_t at = lower.find("charset=", from + 1); at != std::string::npos && at + 8 <= lineEnd;
             at = lower.find("charset=", at + 1)) {
            const size_t k = at + 8;
            if (k < s.size() && !IsWordByte(s[k])) {  // one optional non-word byte (a quote, say)
                if (size_t n = CharsetNameLength(s, k + 1)) return s.substr(k + 1, n);
            }
            if (size_t n = CharsetNameLength(s, k)) return s.substr(k, n);
        }
    }
    return "";
}

std::string HeaderCharset(const std::string& rawHeaders) {
    for (const std::string& line : SplitText(rawHeaders, "\r\n")) {
        if (AsciiLower(TextLeftOfSeparator(line, ":")) != "content-type") continue;
        const std::string lower = AsciiLower(line);
        const size_t at = lower.find("charset=");
        if (at == std::string::npos) return "";
        std::string name = line.substr(at + 8);
        name = name.substr(0, name.find_first_of("; \t"));
        if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') && name.back() == name.front())
            name = name.substr(1, name.size() - 2);
        return name;
    }
    return "";
}

std::string DecodeAnswerText(const std::string& resultText, const std::string& body,
                             const std::string& headerCharset) {
    std::string charset = MetaCharset(resultText);
    if (charset.empty()) {
        // The header's charset counts for the Chinese code pages; a "utf-8" there changes nothing
        // (the text is taken as it came, and the JSON reader refuses it if it is not UTF-8).
        const std::string named = AsciiLower(headerCharset);
        if (named == "gbk" || named == "gb2312" || named == "gb18030") charset = headerCharset;
    }
    if (charset.empty()) return resultText;
    const std::string lower = AsciiLower(charset);
    // Text that already is valid UTF-8 (plain ASCII pages, JSON that quotes a meta tag) is what the
    // page holds; decoding it once more from another charset would garble it.
    if (lower != "utf-8" && lower != "utf8" && IsValidUtf8Text(body)) return resultText;
    if (lower == "gbk" || lower == "gb2312") return GbkToUtf8(resultText);
    std::string decoded;
    if (!CharsetToUtf8(body, charset, decoded)) return resultText;
    size_t zero = decoded.find('\0');
    if (zero != std::string::npos) decoded.resize(zero);
    return decoded;
}

namespace {

// HttpRequest, also telling whether the whole answer arrived (`complete`, when given).
std::string RunRequest(const std::string& url, int method, const std::string& bodyText, std::string* cookies,
                       std::string* receivedCookies, const std::string& headerLines,
                       std::string* rawResponseHeaders, bool forbidRedirects, const std::string& userName,
                       const std::string& serverPassword, const std::string& proxy,
                       const std::string& proxyUserName, const std::string& proxyPassword, long timeoutMs,
                       std::string* redirectTarget, std::string* status, std::string* bodyBytes,
                       bool mergeCookies, bool defaultHeaders, const std::string& bodyBytesToSend,
                       bool normalizeHeaderNames, bool* complete, long deadlineMs = 0) {
    if (complete) *complete = false;
    auto fail = [&](HttpFailure f) {
        if (status) *status = HttpErrorText(f);
        return std::string();
    };
    if (!HttpTransferAvailable()) return fail(HttpFailure::Platform);
    if (!IsHttpUrl(url)) return fail(HttpFailure::Url);

    HttpTransferRequest request;
    request.url = RedirectedUrl(url);
    request.verb = HttpVerb(method);
    request.timeoutMs = timeoutMs;
    request.deadlineMs = deadlineMs;
    request.followRedirects = !forbidRedirects;
    request.proxy = proxy;
    request.userName = userName;
    request.password = serverPassword;
    request.proxyUserName = proxyUserName;
    request.proxyPassword = proxyPassword;

    const std::string cookieText = cookies ? *cookies : std::string();
    const std::string headerText =
        BuildHttpHeaderText(method, headerLines, cookieText, defaultHeaders, normalizeHeaderNames);
    if (!HeaderTextLines(headerText, &request.headerLines)) return fail(HttpFailure::Headers);

    request.body = bodyBytesToSend.empty() ? bodyText : bodyBytesToSend;
    request.sendBody =
        !request.body.empty() || request.verb == std::string("POST") || request.verb == std::string("PUT");

    HttpTransferResult answer;
    // No thread to run the exchange on (the system refused one): nothing was sent.
    if (!RunWhilePumping([&] { answer = RunHttpTransfer(request); })) return fail(HttpFailure::Request);

    // An answer over the size limit, or one that outran its deadline, is no answer at all.
    if (answer.limit != HttpTransferResult::Limit::None) return fail(HttpFailure::Read);
    switch (answer.stage) {
        case HttpTransferResult::Stage::Setup:  // the URL refused, or the request could not be made
            return fail(answer.curlCode != 0 ? HttpFailure::Url : HttpFailure::Request);
        case HttpTransferResult::Stage::Send:
            return fail(HttpFailure::Send);
        case HttpTransferResult::Stage::Receive:
            return fail(HttpFailure::Receive);
        case HttpTransferResult::Stage::Read:  // the body broke off: what arrived is the answer
            if (status) *status = HttpErrorText(HttpFailure::Read);
            break;
        case HttpTransferResult::Stage::Done:
            if (complete) *complete = true;
            break;
    }

    // The response header: raw text, status line, cookies and redirect target.
    const std::string& raw = answer.rawHeaders;
    if (rawResponseHeaders) *rawResponseHeaders = raw;
    if (status) {
        size_t end = raw.find("\r\n", 9);
        *status = raw.size() > 9 ? raw.substr(9, end == std::string::npos ? std::string::npos : end - 9) : "";
    }
    std::string received = receivedCookies ? *receivedCookies : std::string();
    for (const std::string& line : SplitText(raw, "\r\n")) {
        // Header names are matched without regard to case, as HTTP defines them.
        if (AsciiLower(TextLeftOfSeparator(line, ": ")) == "set-cookie") {
            std::string value = line.substr(std::string("Set-Cookie:").size());
            size_t semicolon = value.find(';');
            if (semicolon != std::string::npos) value.resize(semicolon);
            received += RemoveBlanks(value) + "; ";
        }
        if (line.size() >= 10 && AsciiLower(line.substr(0, 10)) == "location: " && redirectTarget)
            *redirectTarget = line.substr(10);
    }
    if (received.size() >= 2 && received.compare(received.size() - 2, 2, "; ") == 0)
        received.resize(received.size() - 2);
    if (mergeCookies && cookies && !cookies->empty()) received = MergeCookies(*cookies, received);
    if (receivedCookies) *receivedCookies = received;

    // The body, the text up to its first zero byte, and the charset step.
    std::string result = answer.body.substr(0, answer.body.find('\0'));
    result = DecodeAnswerText(result, answer.body, HeaderCharset(raw));
    if (bodyBytes) *bodyBytes = std::move(answer.body);
    return result;
}

}  // namespace

std::string HttpRequest(const std::string& url, int method, const std::string& bodyText, std::string* cookies,
                        std::string* receivedCookies, const std::string& headerLines,
                        std::string* rawResponseHeaders, bool forbidRedirects, const std::string& userName,
                        const std::string& serverPassword, const std::string& proxy,
                        const std::string& proxyUserName, const std::string& proxyPassword, int timeout,
                        std::string* redirectTarget, std::string* status, std::string* bodyBytes,
                        bool mergeCookies, bool defaultHeaders, const std::string& bodyBytesToSend,
                        bool normalizeHeaderNames) {
    return RunRequest(url, method, bodyText, cookies, receivedCookies, headerLines, rawResponseHeaders,
                      forbidRedirects, userName, serverPassword, proxy, proxyUserName, proxyPassword,
                      HttpTimeoutMs(timeout), redirectTarget, status, bodyBytes, mergeCookies, defaultHeaders,
                      bodyBytesToSend, normalizeHeaderNames, nullptr);
}

bool IsSuccessStatus(const std::string& status) {
    return status.size() >= 3 && status[0] == '2' && IsAsciiDigits(std::string_view(status).substr(0, 3)) &&
           (status.size() == 3 || status[3] == ' ');
}

std::string DownloadText(const std::string& url, int method, const std::string& bodyText,
                         const std::string& headerLines) {
    std::string status;
    bool complete = false;
    std::string text =
        RunRequest(url, method, bodyText, nullptr, nullptr, headerLines, nullptr, false, "", "", "", "", "",
                   HttpTimeoutMs(0), nullptr, &status, nullptr, true, true, "", true, &complete);
    return complete && IsSuccessStatus(status) ? text : std::string();
}

std::string DownloadTextWithin(const std::string& url, long limitMs) {
    const long ms = std::max(1L, limitMs);
    std::string status;
    bool complete = false;
    std::string text = RunRequest(url, 0, "", nullptr, nullptr, "", nullptr, false, "", "", "", "", "", ms,
                                  nullptr, &status, nullptr, true, true, "", true, &complete, ms);
    return complete && IsSuccessStatus(status) ? text : std::string();
}

std::string QueryValue(std::string_view value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}
