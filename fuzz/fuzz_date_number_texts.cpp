// Date, timestamp, number and pinyin readers on arbitrary text from web answers and list cells.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/datetime.h"
#include "common/halfwidth.h"
#include "common/pinyin.h"
#include "common/sorting.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    double value = 0;
    if (ReadDateText(text, value)) {
        CivilDateTime parts;
        if (!SplitDateTime(value, parts)) std::abort();
        if (ReformatDateText(text, 1).size() != 10) std::abort();  // "yyyy-MM-dd"
    } else if (!ReformatDateText(text, 1).empty()) {
        std::abort();
    }
    const std::string stamp = TimestampToDateText(text);
    if (!stamp.empty() && stamp.size() != 19) std::abort();  // "yyyy-MM-dd HH:mm:ss"

    (void)ReadLeadingNumber(text);
    (void)RecordSortKey(text);
    (void)PinyinInitials(text);
    (void)IsChineseText(text);
    (void)IsChineseText(text, true);
    if (ToHalfWidthText(text).size() > text.size()) std::abort();
    return 0;
}
