#include "quelline/speech.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <mutex>

#include "common/file_bytes.h"
#include "common/gbk.h"
#include "common/headers.h"
#include "common/hosts.h"
#include "common/http_transfer.h"
#include "common/kit/kit.h"
#include "common/text.h"
#include "common/wininet.h"
#include "quelline/monitor_globals.h"
#include "quelline/speech_player.h"

std::string PercentEncodeBytes(std::string_view bytes, bool keepSafe) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == 0) continue;
        if (b == ' ') {
            out += '+';
            continue;
        }
        const bool safe = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                          b == '\'' || b == '(' || b == ')' || b == '*' || b == '-' || b == '.' || b == '_';
        if (keepSafe && safe) {
            out += ch;
            continue;
        }
        out += '%';
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
    }
    return out;
}

std::string AnsiToUtf8Bytes(std::string_view text) {
    return std::string(text);
}

std::string UrlEncodeUtf8(std::string_view text, bool keepSafe, bool utf8) {
    return PercentEncodeBytes(utf8 ? AnsiToUtf8Bytes(text) : Utf8ToGbk(text), keepSafe);
}

std::string Base64Encode(std::string_view bytes) {
    const QByteArray b64 = QByteArray(bytes.data(), qsizetype(bytes.size())).toBase64();
    return std::string(b64.constData(), size_t(b64.size()));
}

std::string HeaderNameBeforeColon(std::string_view line) {
    const std::size_t colon = line.find(':');
    std::string name(colon == std::string_view::npos ? line : line.substr(0, colon));
    const auto first = name.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return name.substr(first, name.find_last_not_of(" \t") - first + 1);
}

std::string TempFolderPath() {
    return FromQ(QDir::tempPath()) + "/";
}

std::string Md5Hex(std::string_view bytes, bool upperCase, bool sixteenDigits) {
    QByteArray hex = QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                              QCryptographicHash::Md5)
                         .toHex();
    if (upperCase) hex = hex.toUpper();
    std::string text(hex.constData(), size_t(hex.size()));
    return sixteenDigits ? text.substr(8, 16) : text;
}

namespace {

const char* const kVerbs[] = {"GET", "POST", "HEAD", "PUT", "OPTIONS", "DELETE", "TRACE", "CONNECT"};

bool HoldsHeaderName(std::string_view headers, std::string_view name) {
    return ContainsText(headers, name, true);
}

// The name=value pairs of the answer's Set-Cookie lines, joined by "; ".
std::string ReceivedCookies(std::string_view headers) {
    std::string cookies;
    for (const std::string& line : SplitLines(headers)) {
        if (!EqualIgnoringAsciiCase(HeaderNameBeforeColon(line), "Set-Cookie")) continue;
        std::string pair = HeaderValueAfterColon(line);
        pair = pair.substr(0, pair.find(';'));
        pair = RemoveBlanks(pair);
        if (pair.empty()) continue;
        if (!cookies.empty()) cookies += "; ";
        cookies += pair;
    }
    return cookies;
}

int StatusCode(std::string_view rawHeaders) {
    // "HTTP/1.1 200 OK"
    const std::string line = GetLineAt(rawHeaders, 1);
    const std::size_t blank = line.find(' ');
    return blank == std::string::npos ? 0 : std::atoi(line.c_str() + blank + 1);
}

}  // namespace

std::string ComHttpRequest(const std::string& url, const ComHttpSettings& s) {
    HttpTransferRequest request;
    request.url = EscapeUrlBytes(RedirectedUrl(url));
    request.verb = kVerbs[s.method >= 0 && s.method <= 7 ? s.method : 0];
    request.body = s.bodyBytes.empty() ? s.bodyText : s.bodyBytes;
    request.sendBody = !request.body.empty() || s.method == 1 || s.method == 3;
    request.followRedirects = !s.noRedirects;
    request.proxy = s.proxy;
    request.timeoutMs = s.timeoutSeconds == -1 ? 60000
                        : s.timeoutSeconds < 1 ? 15000
                                               : s.timeoutSeconds * 1000L;

    std::string headers = s.headerLines;
    if (s.defaultHeaders) {
        auto add = [&](std::string_view name, const std::string& line) {
            if (!HoldsHeaderName(headers, name)) headers += "\r\n" + line;
        };
        add("Accept", "Accept: */*");
        add("Referer", "Referer: " + url);
        add("Accept-Language", "Accept-Language: zh-cn");
        add("User-Agent", "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)");
        if (s.method == 1) add("Content-Type", "Content-Type: application/x-www-form-urlencoded");
    }
    if (s.normalizeHeaderNames) headers = NormalizeHeaderLines(headers);
    if (!s.proxyUser.empty() && !s.proxyPassword.empty()) {
        request.proxyUserName = s.proxyUser;
        request.proxyPassword = s.proxyPassword;
        if (s.credentialTarget == 1)
            headers += "\r\nProxy-Authorization: Basic " + Base64Encode(s.proxyUser + ":" + s.proxyPassword);
    }
    std::string sentCookies = RemoveBlanks(s.cookies);
    if (EqualIgnoringAsciiCase(sentCookies.substr(0, 7), "Cookie:"))
        sentCookies = RemoveBlanks(sentCookies.substr(7));
    if (!sentCookies.empty()) headers += "\r\nCookie: " + sentCookies;
    for (const std::string& line : SplitText(headers, "\r\n")) {
        if (RemoveBlanks(line).empty()) continue;
        const std::string name = HeaderNameBeforeColon(line);
        const std::string value = HeaderValueAfterColon(line);
        if (EqualIgnoringAsciiCase(name, "Connection") && EqualIgnoringAsciiCase(value, "keep-alive"))
            continue;
        request.headerLines.push_back(name + ": " + value);
    }

    const HttpTransferResult result = RunHttpTransfer(request);
    const bool done = result.stage == HttpTransferResult::Stage::Done;
    // The answer's header lines without the status line and the closing empty line.
    const std::string answerHeaders = done ? JoinLines(SplitLines(DeleteTextLine(result.rawHeaders, 1))) : "";
    if (s.answerHeaders) *s.answerHeaders = answerHeaders;
    if (s.status) *s.status = done ? StatusCode(result.rawHeaders) : 0;
    if (s.receivedCookies) {
        std::string received = ReceivedCookies(answerHeaders);
        if (s.mergeCookies && !sentCookies.empty() && !received.empty())
            received = MergeCookies(sentCookies, received);
        *s.receivedCookies = received;
    }
    return done ? result.body : std::string();
}

std::string TextToSpeechUrl(std::string_view text) {
    return ServiceUrl(ServiceKey::TextToSpeechHost,
                      "/text2audio?tex=" + UrlEncodeUtf8(text, false, true) +
                          "&cuid=baike&lan=ZH&ctp=1&pdt=301&vol=100&rate=32&per=0&spd=5&pit=1%20");
}

bool SpeakText(const std::string& text, const std::string& savePath, bool /*builtInPlayer*/) {
    int status = 0;
    ComHttpSettings settings;
    settings.status = &status;
    const std::string mp3 = ComHttpRequest(TextToSpeechUrl(text), settings);
    // A failed download is not audio: nothing is written or played.
    if (mp3.empty() || status != 200) return false;
    if (!savePath.empty()) return WriteFileBytesAtomically(savePath, mp3);
    const std::string path = TempFolderPath() + Md5Hex(mp3) + ".mp3";
    if (!WriteFileBytesAtomically(path, mp3)) return false;
    RunOnWindowThread([path] { SpeechPlayer().Enqueue(path); });
    return true;
}

void SpeakQueuedAlerts() {
    // Never destroyed: a worker may outlive everything else.
    struct Speaking {
        std::mutex mutex;
        bool busy = false;       // a worker speaks
        bool triggered = false;  // a trigger came meanwhile
    };
    static Speaking& speaking = *new Speaking;
    {
        std::lock_guard lock(speaking.mutex);
        if (speaking.busy) {
            speaking.triggered = true;
            return;
        }
        speaking.busy = true;
    }
    for (;;) {
        const std::string text = SpeechQueue.Exchange(std::string());
        if (!text.empty()) SpeakText(text);
        std::lock_guard lock(speaking.mutex);
        if (!speaking.triggered) {
            speaking.busy = false;
            return;
        }
        speaking.triggered = false;
    }
}
