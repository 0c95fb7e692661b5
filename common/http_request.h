#pragma once
// HttpRequest: the one web request of the programs.
//
// A synchronous request on the calling thread: it builds the request from the URL and the optional
// method, body, header lines, cookies, credentials, proxy and time-out, sends it, reads the whole
// answer and returns the body as text. It never throws: a failed step returns "" and writes the
// numbered failure text of that step (HttpErrorText) into the status output. HTTP error statuses
// (4xx, 5xx) are no failure: their body is returned and the status holds their status line.
//
// Most callers pass only the URL:
//   std::string json = HttpRequest(ServiceUrl(ServiceKey::XuanGuBaoApiHost, "/api/pool/detail?..."));
// A form POST:
//   HttpRequest(url, 1, "a=1&b=2", nullptr, nullptr, "Content-Type: application/x-www-form-urlencoded");
//
// Nothing is kept between calls (no connection, cookie store or cache). The request goes to
// RedirectedUrl(url) (MARKET_DATA_BASE_URL, read at every call). Https servers must present a
// certificate that the system trusts for the host name; otherwise the request fails with
// "711 发送请求失败!". Called on the window thread, the windows keep being served while it waits
// (RunWhilePumping); no lock is held while waiting.
//
// The answer text: see the charset step in HttpRequest below.
#include <string>
#include <string_view>

// The failure texts of HttpRequest's steps. The number is part of the text; there is no 706, and the
// certificate-option text has no number (this client never relaxes certificate checks, so it is
// never written; it is kept for completeness).
enum class HttpFailure {
    Platform = 700,        // "700 当前系统不支持WinHttp服务!"  the HTTP client cannot be set up
    Url = 701,             // "701 解析URL地址失败!"            the URL is not an http/https URL
    Session = 702,         // "702 创建WinHttp会话失败!"
    Connection = 703,      // "703 创建WinHttp连接失败!"
    Request = 704,         // "704 创建WinHttp请求失败!"
    Timeouts = 705,        // "705 设置超时时间失败!"
    Credentials = 707,     // "707 设置代理凭证失败!"
    CertificateFlags = 0,  // "忽略错误/证书错误  失败！" (no number)
    Cookies = 708,         // "708 禁止自动设置Cookies失败!"
    Redirects = 709,       // "709 重定向设置失败!"
    Headers = 710,         // "710 设置协议头失败!"            a header line that cannot be sent
    Send = 711,            // "711 发送请求失败!"              resolve, connect, TLS or send failed
    Receive = 712,         // "712 服务器未响应!"              no (valid) response header arrived
    Read = 713,  // "713 读取数据失败!"              the body broke off, was too large or too slow
};
std::string HttpErrorText(HttpFailure failure);

// The verb of a method number: 0 "GET", 1 "POST", 2 "HEAD", 3 "PUT", 4 "OPTIONS", 5 "DELETE",
// 6 "TRACE", 7 "CONNECT"; any other number "GET".
const char* HttpVerb(int method);

// The time-out in milliseconds used for a time-out argument in seconds: seconds × 1000 when above 0,
// else 30000.
long HttpTimeoutMs(int timeoutSeconds);

// The default request header lines, in the order they are added (each only when its search key does
// not occur in the caller's lines, ASCII case ignored; the Content-Type line for method 1 only).
struct HttpDefaultHeader {
    const char* searchKey;
    const char* line;
};
inline constexpr HttpDefaultHeader kHttpDefaultHeaders[] = {
    {"User-Agent: ", "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)"},
    {"Accept: ", "Accept: text/html, application/xhtml+xml, */*"},
    {"Accept-Encoding: ", "Accept-Encoding: identity"},
    {"Accept-Language: ", "Accept-Language: zh-cn"},
    {"Content-Type:", "Content-Type: application/x-www-form-urlencoded"},
    {"Cache-Control: ", "Cache-Control: no-cache"},
};

// The header text sent with a request (step "header text" of HttpRequest): the caller's lines, the
// default lines they lack, normalised names, a "Connection: keep-alive" line removed, the cookie line.
// Lines are CRLF separated; the text may end with CRLF.
std::string BuildHttpHeaderText(int method, const std::string& headerLines, const std::string& cookies,
                                bool defaultHeaders, bool normalizeHeaderNames);

// The charset that the first 1,024 bytes of `text` declare in a meta tag ("<meta ... charset=NAME",
// ASCII case ignored, on one line); "" when none.
std::string MetaCharset(const std::string& text);

// The answer text after the charset step, for a result text (body up to its first zero byte) and the
// whole body. Our text in memory is UTF-8, so "decoding" means: the text the page holds, as UTF-8.
//  - No meta charset (JSON and every other non-HTML answer): the bytes as they came. The services
//    answer in UTF-8, which already is our in-memory form; a caller whose service answers otherwise
//    converts itself.
//  - A meta charset gbk or gb2312 (in any case): the page is in the code page that the programs keep
//    their text in, which the caller takes as it is; for us that means converting it from GBK to UTF-8
//    so that the caller gets the same characters.
//  - meta charset utf-8: the whole body decoded as UTF-8 (bytes that are not valid become "?"), up to
//    its first zero character.
//  - Any other meta charset (big5, ...): the whole body decoded from that charset to UTF-8 in the same
//    way. An unknown charset name leaves the text as it came.
//  - Except for utf-8, an answer that already is valid UTF-8 is left as it came: it holds the same
//    characters either way for plain ASCII pages, and JSON that merely quotes a meta tag stays intact.
//  - Without a meta charset, a response header naming gbk, gb2312 or gb18030 (headerCharset, see
//    HeaderCharset) counts as if the page said so; any other header charset changes nothing.
std::string DecodeAnswerText(const std::string& resultText, const std::string& body,
                             const std::string& headerCharset = "");

// The charset named by the Content-Type line of raw response headers ("" when none).
std::string HeaderCharset(const std::string& rawHeaders);

// The request. Arguments in order (texts are UTF-8; pointer arguments are the caller's variables and
// may be null when not wanted):
//   1 url                  absolute http or https URL
//   2 method               see HttpVerb
//   3 bodyText             request body, sent byte for byte when bodyBytesToSend is empty
//   4 cookies              in/out: "a=1; b=2" to send; replaced by the merged list when merging
//   5 receivedCookies      in/out: each received cookie is appended ("a=1; b=2")
//   6 headerLines          extra request header lines, "Name: value" separated by CRLF
//   7 rawResponseHeaders   out: status line and header lines as received, CRLF separated
//   8 forbidRedirects      true: redirects are not followed
//   9 userName, 10 serverPassword      server credentials (Basic), used when both are given
//  11 proxy                "host:port"; empty: no proxy at all
//  12 proxyUserName, 13 proxyPassword  proxy credentials, used when both are given
//  14 timeout              seconds for resolving, connecting, sending and each wait for data;
//                          0 or less: 30 s. The whole request may take four times as long; an
//                          answer still running then, or one over 64 MiB, fails with "713 读取数据失败!"
//                          and gives no body (HttpAnswerLimits)
//  15 redirectTarget       out: the value of a "Location: " response line; untouched when none
//  16 status               out: "200 OK", "404 Not Found", ... or an HttpErrorText
//  17 bodyBytes            out: the whole answer body
//  18 mergeCookies         merge the sent and received cookies
//  19 defaultHeaders       add the default header lines that the caller did not give
//  20 bodyBytesToSend      when not empty, sent instead of bodyText
//  21 normalizeHeaderNames rewrite the header lines with NormalizeHeaderLines
// Result: the answer body as text up to its first zero byte, after the charset step
// (DecodeAnswerText); "" on every failure.
std::string HttpRequest(const std::string& url, int method = 0, const std::string& bodyText = "",
                        std::string* cookies = nullptr, std::string* receivedCookies = nullptr,
                        const std::string& headerLines = "", std::string* rawResponseHeaders = nullptr,
                        bool forbidRedirects = false, const std::string& userName = "",
                        const std::string& serverPassword = "", const std::string& proxy = "",
                        const std::string& proxyUserName = "", const std::string& proxyPassword = "",
                        int timeout = 0, std::string* redirectTarget = nullptr, std::string* status = nullptr,
                        std::string* bodyBytes = nullptr, bool mergeCookies = true,
                        bool defaultHeaders = true, const std::string& bodyBytesToSend = "",
                        bool normalizeHeaderNames = true);

// True for a status line of a success answer: "200 OK", "204 No Content", ... (2xx).
bool IsSuccessStatus(const std::string& status);

// A request whose answer becomes a cache entry or a file: HttpRequest with the same arguments (URL,
// method, body, header lines), but only an answer with a 2xx status counts. Any failure and any
// other status (an error page's body included) give "": a failed download.
std::string DownloadText(const std::string& url, int method = 0, const std::string& bodyText = "",
                         const std::string& headerLines = "");
// DownloadText's GET with a bound of its own: resolving and connecting, each wait for data and the
// whole exchange end within `limitMs` (a lower answer limit of the process, HttpAnswerLimits, still
// counts). For a request that must not hold its caller for the default waits.
std::string DownloadTextWithin(const std::string& url, long limitMs);

// A value written into a URL query ("date=" + value): every byte but the letters, digits and
// "-", ".", "_", "~" as %XX, so that a setting such as "22&x=1" stays one value.
std::string QueryValue(std::string_view value);
