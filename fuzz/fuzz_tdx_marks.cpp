// Mark-file clearing in one pass must give what deleting the entries one by one gives, on any text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/gbk.h"
#include "common/ini.h"
#include "common/tdx_marks.h"

namespace {

std::string OneByOne(std::string text, TdxMarkAge age) {
    for (const std::string& name : ListIniSectionKeysInText(text, "TIME")) {
        std::string value = IniReadFromText(text, "TIME", name);
        bool clear = value == "0";
        if (!clear) {
            std::string probe = ClearTdxMarksInText("[TIME]\r\nx=" + value + "\r\n", age, "2024-03-15");
            clear = ListIniSectionKeysInText(probe, "TIME").empty();
        }
        if (!clear) continue;
        for (const char* s : {"TIME", "TIPCOLOR", "TIPWORD", "MARK", "TIP"}) text = DeleteIniKeyFromText(text, s, name);
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The slow way passes names through UTF-8 and cannot name an entry holding a lone CR, so it
    // only matches on text that survives that trip and has no lone CR.
    bool loneCr = false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) loneCr = true;
    const bool roundTrips = !loneCr && Utf8ToGbk(GbkToUtf8(text)) == text;
    for (auto age : {TdxMarkAge::Days3, TdxMarkAge::Today}) {
        if (!roundTrips) {
            ClearTdxMarksInText(text, age, "2024-03-15");
            continue;
        }
        if (ClearTdxMarksInText(text, age, "2024-03-15") != OneByOne(text, age)) std::abort();
    }
    TdxMarkOptions options;
    options.sourceTag = "[开盘啦]";
    options.tradingDate = "2024-03-15";
    options.overlay = size % 2 == 0;
    std::string marked = ApplyTdxMarks(text, {TdxMarkRow{"600519", "2连板", text.substr(0, 40), "", text}}, options);
    // Whatever the web texts hold, the stock has exactly its one TIME entry afterwards.
    if (IniReadFromText(marked, "TIME", "01600519") != "20240315") std::abort();
    return 0;
}
