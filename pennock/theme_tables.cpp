#include "pennock/theme_tables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "common/json_reader.h"
#include "common/regex_matcher.h"
#include "common/text.h"

namespace {

constexpr const char* kLimitUpKey = "选股宝涨停";
constexpr const char* kThemeKey = "选股宝题材";
constexpr const char* kBrokenKey = "选股宝炸扳";

constexpr std::uint32_t kOrangeRed = 0xFFFF4500;   // ChiNext names (codes 30...)
constexpr std::uint32_t kStarOrange = 0xFFFF8C00;  // STAR names (codes 68...)

// The related plates read of one stock: a stock is filed under a handful of plates.
constexpr size_t kRelatedPlatesRead = 100;

// The related plates of a stock as they are filed: the first kRelatedPlatesRead, each named plate once,
// at its first place.
std::vector<std::string> DistinctPlates(const std::vector<std::string>& relatedPlates) {
    std::vector<std::string> plates;
    std::set<std::string> seen;
    for (size_t k = 0; k < relatedPlates.size() && k < kRelatedPlatesRead; ++k)
        if (!relatedPlates[k].empty() && seen.insert(relatedPlates[k]).second)
            plates.push_back(relatedPlates[k]);
    return plates;
}

JsonPath Under(const char* table, std::string_view plate) {
    JsonPath path;
    path.Key(table).Key(plate);
    return path;
}

std::uint32_t NameColour(const std::string& symbol) {
    if (symbol.rfind("30", 0) == 0) return kOrangeRed;
    if (symbol.rfind("68", 0) == 0) return kStarOrange;
    return kCellWhite;
}

// True for a time of day "09:25:xx".
bool IsAuctionSeal(const std::string& time) {
    return TextLeftOfSeparator(time, ":") == "09" && TextBetweenMarkers(time, ":", ":") == "25";
}

// The elements both kinds of row share (0 to 10).
ListRow CommonRow(const JsonReader& record) {
    ListRow row;
    row.height = kThemeStockItemHeight;
    const std::string symbol = record.GetText("gpdm");
    row.Set(kThemeStockName, record.GetText("gpmc"), NameColour(symbol));
    row.Set(kThemeStockBoards, record.GetText("zt"), kCellWhite);
    row.Set(kThemeStockPrice, record.GetText("gj"), kCellRed);
    row.Set(kThemeStockChange, FractionPercentText(record.GetText("zf")), kCellRed);
    row.Set(kThemeStockSealRatio, FractionPercentText(record.GetText("fdb")), kCellWhite);
    row.Set(kThemeStockTurnover, FractionPercentText(record.GetText("hsl")), kCellWhite);
    row.Set(kThemeStockValue, YiAmountText(record.GetText("ltsz")), kCellWhite);
    row.Set(kThemeStockFirstSeal, TimeOfDayText(record.GetText("sczt")), kCellWhite);
    row.Set(kThemeStockLastSeal, TimeOfDayText(record.GetText("zhzt")), kCellWhite);
    row.Set(kThemeStockBreaks, record.GetText("kb"), kCellWhite);
    row.Set(kThemeStockSymbol, symbol, kCellLightGrey);
    return row;
}

}  // namespace

bool IsIgnoredThemeName(std::string_view name) {
    return name == "ST股" || name == "公告" || name == "其他";
}

std::string ThemePlatesText(const std::vector<std::string>& relatedPlates) {
    std::string text;
    for (const std::string& plate : DistinctPlates(relatedPlates))
        if (!IsIgnoredThemeName(plate)) text = plate + "|" + text;
    return text;
}

std::string ThemeStockRecordJson(const XuanGuBaoPoolStock& s, const std::string* plates) {
    JsonReader record;
    const std::array<std::pair<const char*, const std::string*>, 12> fields = {{
        {"gpdm", &s.symbol},
        {"gpmc", &s.name},
        {"zt", &s.limitUpDays},
        {"sczt", &s.firstLimitUp},
        {"zhzt", &s.lastLimitUp},
        {"gj", &s.price},
        {"zf", &s.changePercent},
        {"fdb", &s.buyLockVolumeRatio},
        {"hsl", &s.turnoverRatio},
        {"ltsz", &s.totalCapital},
        {"kb", &s.breakLimitUpTimes},
        {"ztyy", &s.stockReason},
    }};
    for (const auto& [name, value] : fields) record.SetText(JsonPath().Key(name), *value);
    if (plates) record.SetText(JsonPath().Key("ztly"), *plates);
    return record.ToJsonText();
}

HotThemes BuildHotThemes(std::string_view platesAnswer, std::string_view poolAnswer, int themeSortMode) {
    JsonReader table;
    table.SetExpression(JsonPath().Key(kLimitUpKey), "{}");
    table.SetExpression(JsonPath().Key(kThemeKey), "{}");

    // Every limit-up stock under each of its plates; a stock the pool lists again is filed once.
    std::set<std::string> filed;
    for (const XuanGuBaoPoolStock& stock : ParseXuanGuBaoPool(poolAnswer)) {
        if (!filed.insert(stock.symbol).second) continue;
        const std::string plates = ThemePlatesText(stock.relatedPlates);
        const std::string record = ThemeStockRecordJson(stock, &plates);
        for (const std::string& piece : SplitText(plates, "|"))
            if (!piece.empty()) table.AddArrayItem(record, Under(kLimitUpKey, piece), true);
    }

    // One button entry and one reason per surge plate: each named plate once (ParseXuanGuBaoSurgePlates).
    HotThemes themes;
    const std::vector<XuanGuBaoSurgePlate> surge = ParseXuanGuBaoSurgePlates(platesAnswer);
    for (size_t k = 0; k < surge.size(); ++k) {
        const XuanGuBaoSurgePlate& plate = surge[k];
        if (IsIgnoredThemeName(plate.name)) continue;
        const int count = table.GetCount(Under(kLimitUpKey, plate.name));
        std::string entry = plate.name + "[" + std::to_string(count) + "]";
        // In the answer's order the answer's last plate keeps an empty caption.
        if (themeSortMode == 1) themes.captions.push_back(k + 1 < surge.size() ? entry : std::string());
        themes.buttons.push_back(std::move(entry));
        const JsonPath reason = Under(kThemeKey, plate.name);
        table.SetExpression(reason, "{}");
        table.SetText(JsonPath(reason).Key("tcmc"), plate.name);
        table.SetText(JsonPath(reason).Key("szly"), plate.description);
    }
    if (themeSortMode == 2) {
        SortThemesByLimitUpCount(themes.buttons, 1);
        themes.captions = themes.buttons;
    }
    themes.failed = !AnswerHoldsArray(platesAnswer, "data.items") || !AnswerHoldsArray(poolAnswer, "data");
    if (themes.failed) {
        themes.buttons.clear();
        themes.captions.clear();
    }
    themes.table = table.ToJsonText();
    return themes;
}

std::string BuildBrokenLimitThemeTable(std::string_view brokenPoolAnswer) {
    JsonReader table;
    table.SetExpression(JsonPath().Key(kBrokenKey), "{}");
    std::set<std::string> filed;
    for (const XuanGuBaoPoolStock& stock : ParseXuanGuBaoPool(brokenPoolAnswer)) {
        if (!filed.insert(stock.symbol).second) continue;  // a stock the pool lists again is filed once
        const std::string record = ThemeStockRecordJson(stock, nullptr);
        // Under each named related plate once, in order.
        for (const std::string& plate : DistinctPlates(stock.relatedPlates))
            table.AddArrayItem(record, Under(kBrokenKey, plate), true);
    }
    return table.ToJsonText();
}

int ThemeButtonCount(std::string_view entry) {
    const size_t open = entry.find('[');
    if (open == std::string_view::npos) return 0;
    const size_t close = entry.find(']', open + 1);
    if (close == std::string_view::npos) return 0;
    return int(TextToNumber(std::string(entry.substr(open + 1, close - open - 1))));
}

void SortThemesByLimitUpCount(TextList& entries, int order) {
    std::stable_sort(entries.begin(), entries.end(), [order](const std::string& a, const std::string& b) {
        return order == 1 ? ThemeButtonCount(a) > ThemeButtonCount(b)
                          : ThemeButtonCount(a) < ThemeButtonCount(b);
    });
}

std::vector<ListRow> ThemeLimitUpRows(std::string_view themeTable, std::string_view theme, int stockSortMode,
                                      bool showReason) {
    JsonReader table;
    std::vector<ListRow> rows;
    if (!table.ParseJsonText(themeTable)) return rows;
    const JsonPath list = Under(kLimitUpKey, theme);
    const int count = table.GetCount(list);
    std::vector<JsonReader> records;
    records.reserve(size_t(count));
    for (int i = 0; i < count; ++i) records.push_back(table.GetItemReader(i, list));
    // Boards compare as numbers (ten boards come before nine); last limit-up times as texts (ten-digit
    // stamps order as times).
    if (stockSortMode == 1)
        std::stable_sort(records.begin(), records.end(), [](const JsonReader& a, const JsonReader& b) {
            return TextToNumber(a.GetText("zt")) > TextToNumber(b.GetText("zt"));
        });
    else
        std::stable_sort(records.begin(), records.end(), [](const JsonReader& a, const JsonReader& b) {
            return a.GetText("zhzt") < b.GetText("zhzt");
        });
    for (const JsonReader& record : records) {
        ListRow row = CommonRow(record);
        if (IsAuctionSeal(row.Text(kThemeStockLastSeal))) row.SetColour(kThemeStockLastSeal, kCellRed);
        if (showReason) row.Set(kThemeStockReason, record.GetText("ztyy"), kCellLightGrey);
        row.Set(kThemeStockPlates, RemoveBlankLines(ReplaceTextChain(record.GetText("ztly"), "|", "\r\n")),
                kCellCyan);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string ThemeReason(std::string_view themeTable, std::string_view theme) {
    JsonReader table;
    if (!table.ParseJsonText(themeTable)) return {};
    return table.GetText(JsonPath(Under(kThemeKey, theme)).Key("szly"));
}

std::vector<ListRow> ThemeBrokenRows(std::string_view brokenTable, std::string_view theme) {
    JsonReader table;
    std::vector<ListRow> rows;
    if (!table.ParseJsonText(brokenTable)) return rows;
    const JsonPath list = Under(kBrokenKey, theme);
    const int count = table.GetCount(list);
    for (int i = 0; i < count; ++i) {
        const JsonReader record = table.GetItemReader(i, list);
        ListRow row = CommonRow(record);
        row.SetColour(kThemeStockChange, SignColour(row.Text(kThemeStockChange)));
        row.Set(kThemeStockReason, record.GetText("ztyy"), kCellLightGrey);
        row.Set(kThemeStockBrokenMark, "炸扳", kCellGreen);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string FractionPercentText(const std::string& fraction) {
    if (!HoldsNumber(fraction)) return {};
    return RoundedText(TextToNumber(fraction) * 100, 2) + "%";
}
