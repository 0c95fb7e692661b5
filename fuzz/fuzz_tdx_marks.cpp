// Mark-file clearing in one pass must give what deleting the entries one by one gives, on any text.
#include <algorithm>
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
        for (const char* s : {"TIME", "TIPCOLOR", "TIPWORD", "MARK", "TIP"})
            text = DeleteIniKeyFromText(text, s, name);
    }
    return text;
}

// Marking the slow way: every value through the settings layer's profile write on the whole text.
std::string MarkOneByOne(std::string text, const TdxMarkRow& row, const TdxMarkOptions& o) {
    const std::string name = TdxMarkName(row.code);
    std::string word = row.reason;
    word.erase(std::remove(word.begin(), word.end(), '+'), word.end());
    text = IniWriteToText(text, "MARK", name, "7");
    text = IniWriteToText(text, "TIPWORD", name, word);
    text = IniWriteToText(text, "TIPCOLOR", name, std::to_string(SwapRedBlue(o.colorArgb)));
    text = IniWriteToText(text, "TIME", name, TdxMarkTimeText(o.tradingDate));
    const std::string old = IniReadFromText(text, "TIP", name);
    const std::string entry = o.sourceTag + " " + o.tradingDate + " " + row.firstLimitUp;
    if (o.overlay) {
        if (old.find(o.sourceTag + " " + o.tradingDate) != std::string::npos) return text;
        return IniWriteToText(text, "TIP", name, old + "#$" + entry + "  " + row.reason + "  ");
    }
    return IniWriteToText(text, "TIP", name, entry + " " + row.reason + " ");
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
    if (roundTrips) {
        const TdxMarkRow row{"600519", "", "AI+机器人", "09:30:00", ""};
        if (ApplyTdxMarks(text, {row}, options) != MarkOneByOne(text, row, options)) std::abort();
    }
    std::string marked =
        ApplyTdxMarks(text, {TdxMarkRow{"600519", "2连板", text.substr(0, 40), "", text}}, options);
    // Whatever the web texts hold, the stock has exactly its one TIME entry afterwards.
    if (IniReadFromText(marked, "TIME", "01600519") != "20240315") std::abort();
    return 0;
}
