// Answer bodies and header texts from outside: the charset step and the header text builder must
// take any bytes without crashing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/http_request.h"
#include "common/wininet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = bytes.substr(0, bytes.find('\0'));
    MetaCharset(text);
    DecodeAnswerText(text, bytes);
    const size_t half = bytes.size() / 2;
    BuildHttpHeaderText(static_cast<int>(size % 3), bytes.substr(0, half), bytes.substr(half), size % 2 == 0,
                        size % 4 < 2);
    UrlHost(bytes, size % 2 == 0);
    UrlPort(bytes);
    UrlPath(bytes);
    HeaderValueAfterColon(bytes);
    return 0;
}
