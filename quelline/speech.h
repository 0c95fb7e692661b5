#pragma once
// Spoken alerts: the queued alert texts go to the web text-to-speech service, the MP3 answer is saved
// in the temporary folder under the MD5 of its bytes, and the window thread plays it (speech_player.h).
//
// Everything here but the hand-over to the player runs on the speech worker.
#include <string>
#include <string_view>

// ---- encodings and small routines ---------------------------------------------------------------------

// Every byte as "%" and two upper-case hex digits, except: a blank is "+", a zero byte is dropped and,
// with keepSafe, the letters, the digits and ' ( ) * - . _ stay as they are.
std::string PercentEncodeBytes(std::string_view bytes, bool keepSafe = false);
// The UTF-8 bytes of a text. Texts are UTF-8 in memory, so they come back unchanged.
std::string AnsiToUtf8Bytes(std::string_view text);
// PercentEncodeBytes of the text's bytes (its UTF-8 bytes with `utf8`, else its GBK bytes).
std::string UrlEncodeUtf8(std::string_view text, bool keepSafe = false, bool utf8 = false);
// Standard Base64 with "=" padding.
std::string Base64Encode(std::string_view bytes);
// The text before the first ":" of a header line without outer blanks (the whole line without outer
// blanks when it has no ":").
std::string HeaderNameBeforeColon(std::string_view line);
// The system's temporary folder, ending with a separator.
std::string TempFolderPath();
// MD5 of the bytes in hex: lower case unless `upperCase`; with `sixteenDigits` only the middle 16
// digits (from the ninth).
std::string Md5Hex(std::string_view bytes, bool upperCase = false, bool sixteenDigits = false);

// ---- the request of the speech service ------------------------------------------------------------------

// Settings of ComHttpRequest, in their order (see the defaults).
struct ComHttpSettings {
    int method = 0;  // 0 GET, 1 POST, 2 HEAD, 3 PUT, 4 OPTIONS, 5 DELETE, 6 TRACE, 7 CONNECT
    std::string bodyText;
    std::string cookies;                     // sent as "Cookie" when not empty ("Cookie:" removed first)
    std::string* receivedCookies = nullptr;  // out: the Set-Cookie pairs joined by "; "
    std::string headerLines;                 // CR LF block added to the request
    std::string* answerHeaders = nullptr;    // out: the answer's header lines (no status line)
    int* status = nullptr;                   // out: the HTTP status code, 0 when none arrived
    bool noRedirects = false;
    std::string bodyBytes;  // sent instead of bodyText when not empty
    std::string proxy;
    int timeoutSeconds = 0;  // below 1: 15 s; -1: the transport's own (60 s)
    std::string proxyUser, proxyPassword;
    int credentialTarget = 1;  // 1: also a "Proxy-Authorization: Basic ..." header
    bool mergeCookies = true;
    bool defaultHeaders = true;
    bool normalizeHeaderNames = true;
};

// The request of the speech service: the answer body, or "" when the request failed. Certificates are
// verified; MARKET_DATA_BASE_URL is honoured. Default header lines (each unless the caller's lines hold
// its name): Accept "*/*", Referer the URL, Accept-Language "zh-cn", the User-Agent of the service's old
// client, and for POST the form Content-Type. A "Connection: keep-alive" line is never sent.
std::string ComHttpRequest(const std::string& url, const ComHttpSettings& settings = {});

// ---- speaking -------------------------------------------------------------------------------------------

// The speech service's address for a text: "/text2audio?tex=" + UrlEncodeUtf8(text, false, true) and
// the fixed tail of voice, volume and speed.
std::string TextToSpeechUrl(std::string_view text);

// Downloads the speech of `text`. With a save path the MP3 goes there and nothing is played; otherwise
// it goes to TempFolderPath() + Md5Hex(mp3) + ".mp3" and is handed to the player of the window thread.
// True when the file was written. A failed request, an empty answer or a status other than 200 writes
// no file and plays nothing.
bool SpeakText(const std::string& text, const std::string& savePath = "", bool builtInPlayer = false);

// The speech worker: takes the whole SpeechQueue (leaving it empty, so what is queued meanwhile waits
// for the next trigger) and speaks it. One speaks at a time, so alerts are heard in the order they were
// queued: a trigger that comes while a worker still speaks returns at once, and that worker takes the
// queue again once its own text is handed to the player.
void SpeakQueuedAlerts();
