#pragma once
// WinInetRequest: the second web request, for downloads of binary data such as chart pictures, and the
// small routines that split a URL for it.
//
// It returns the answer body as bytes (zero bytes kept) and reports no failure: a request that cannot
// be made gives an empty byte set, a broken-off one the bytes that arrived, an answer over
// 64 MiB or still running after four times its time-out (HttpAnswerLimits) an empty byte set. It processes no
// window events while it waits (its callers run on workers) and keeps nothing between calls. Like HttpRequest
// it goes to RedirectedUrl (MARKET_DATA_BASE_URL) and verifies the certificates of https servers.
#include <string>

// The host of the URL in lower case ("HTTPS://Ex.COM:8443/a" gives "ex.com"), with its port when
// keepPort ("ex.com:8443"). A URL without a scheme counts as http.
std::string UrlHost(const std::string& url, bool keepPort = false);

// The port: the number after the last ":" of UrlHost(url, true); else 443 when the URL begins with
// "https" (case ignored), else 80.
int UrlPort(const std::string& url);

// The path with its query, starting with "/" ("/" when nothing follows the host).
std::string UrlPath(const std::string& url);

// The text after the first colon without leading and trailing spaces; "" when there is no colon.
std::string HeaderValueAfterColon(const std::string& text);

// The user agent sent when the caller's header lines name none.
inline constexpr const char* kWinInetUserAgent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

// The request. Arguments in order (texts UTF-8; pointers are the caller's variables, null = not given):
//   1 url                  absolute URL; https when it begins with "https://" (case ignored)
//   2 method               0 "GET" ... 7 "CONNECT" as HttpVerb; any other value counts as 0
//   3 bodyText             request body when bodyBytes is empty; not sent with method 0
//   4 cookies              in/out: cookie list to send; replaced by the merged list when merging
//   5 receivedCookies      out: cookies from the answer's Set-Cookie lines, joined by "; "
//   6 headerLines          extra request header lines separated by CRLF
//   7 rawResponseHeaders   out: the answer's status line and header lines, CRLF separated
//   8 forbidRedirects      true: redirects are not followed
//   9 bodyBytes            in/out: request body for methods other than 0; when empty, bodyText is
//                          stored into it and sent
//  10 proxy                "host:port"; empty: direct connection
//  11 mergeCookies         merge the sent and received cookies (when cookies is given)
//  12 defaultHeaders       add the default header lines the caller did not give
//  13 normalizeHeaderNames rewrite the header lines with NormalizeHeaderLines first
//  14 socksProxy           the proxy is a SOCKS proxy
// Result: the whole answer body.
std::string WinInetRequest(const std::string& url, int method = 0, const std::string& bodyText = "",
                           std::string* cookies = nullptr, std::string* receivedCookies = nullptr,
                           const std::string& headerLines = "", std::string* rawResponseHeaders = nullptr,
                           bool forbidRedirects = false, std::string* bodyBytes = nullptr,
                           const std::string& proxy = "", bool mergeCookies = true,
                           bool defaultHeaders = true, bool normalizeHeaderNames = true,
                           bool socksProxy = false);
