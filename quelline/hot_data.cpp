#include "quelline/hot_data.h"

#include <algorithm>
#include <atomic>
#include <set>

#include "common/data_file.h"
#include "common/hosts.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/stock_rankings.h"
#include "common/text.h"
#include "common/xuangubao_requests.h"
#include "quelline/monitor_globals.h"

namespace {

// The rows the ranking request asks for ("st=5000" in its form): rows beyond them are no answer to it.
constexpr int kRankingRowsAsked = 5000;
// The labels read of one symbol: a stock carries a handful; an answer with thousands for one symbol is
// no answer about that stock and would blow the file up.
constexpr int kLabelsPerSymbol = 50;

}  // namespace

std::string HotConceptFile() {
    return ProgramFolder() + "/热门概念.txt";
}
std::string StockCodeFile() {
    return ProgramFolder() + "/股票代码.txt";
}
std::string ThemeReasonFile() {
    return ProgramFolder() + "/题材上涨理由.txt";
}
std::string StockLabelFile() {
    return ProgramFolder() + "/个股标签.txt";
}

std::string RankingSymbol(std::string_view code) {
    if (code.empty()) return {};
    if (code[0] == '6') return std::string(code) + ".SS";
    if (code[0] == '0' || code[0] == '3') return std::string(code) + ".SZ";
    return {};
}

RankingTexts BuildRankingTexts(const JsonReader& ranking) {
    RankingTexts texts;
    const int n = std::min(ranking.GetCount("list"), kRankingRowsAsked);
    int listed = 0;
    std::set<std::string> listedSymbols;
    for (int r = 0; r < n; ++r) {
        const std::string row = "list[" + std::to_string(r) + "]";
        auto column = [&](int c) { return ranking.GetText(row + "[" + std::to_string(c) + "]"); };
        const std::string name = column(kRankName), label = column(kRankLabel), margin = column(kRankMargin);
        const std::string plates = column(kRankPlates);
        const std::string symbol = RankingSymbol(column(kRankCode)), status = column(kRankLimitUpState);
        if (symbol.empty()) continue;  // no market suffix for this code: left out of both files
        if (name.empty()) continue;    // a row without its name is no row
        if (!listedSymbols.insert(symbol).second) continue;  // a repeated stock is no new row
        if (name.find("ST") == std::string::npos)
            texts.hotConcepts += symbol + "|" + name + "fg" + label + "fg|rq" + (margin == "1" ? "融" : "") +
                                 "rq|gn" + plates + "gn|zt" + status + "zt\r\n";
        texts.codes += symbol + ",";
        if (++listed % 20 == 0) texts.codes += "\r\n";
    }
    return texts;
}

bool BuildThemeReasonText(std::string_view answer, std::string& text) {
    // Each named plate once, no more than a day could hold (ParseXuanGuBaoSurgePlates).
    std::string built;
    for (const XuanGuBaoSurgePlate& plate : ParseXuanGuBaoSurgePlates(answer))
        built += plate.name + "-" + plate.description + "\r\n";
    if (built.empty()) return false;
    text = std::move(built);
    return true;
}

std::string BuildStockLabelLines(const JsonReader& labels, std::string_view codeLine) {
    std::string lines;
    std::set<std::string> done;
    for (const std::string& symbol : SplitText(codeLine, ",")) {
        if (symbol.empty() || !done.insert(symbol).second) continue;
        const JsonPath list = JsonPath().Key("data").Key(symbol);
        if (labels.GetType(list) != kJsonArray) continue;
        const int k = std::min(labels.GetCount(list), kLabelsPerSymbol);
        std::string entries;
        std::set<std::string> names;
        for (int j = 0; j < k; ++j) {
            auto field = [&](const char* name) {
                return labels.GetText(JsonPath(list).Index(size_t(j)).Key(name));
            };
            const std::string name = field("label_name");
            if (name.empty()) continue;                // a label without its name is no label
            if (!names.insert(name).second) continue;  // nor is a label named again
            std::string effect = field("effect");
            if (effect.empty()) effect = "0";
            if (!entries.empty()) entries += "|";
            entries += name + "^" + field("description") + "^" + effect;
        }
        if (!entries.empty()) lines += symbol + "=" + entries + "\r\n";
    }
    return lines;
}

void RefreshHotData() {
    static std::atomic<bool> running{false};
    if (running.exchange(true)) return;  // the last run still works: this one is skipped

    // The ranking: a failed answer keeps the files and the text in memory as they are.
    JsonReader ranking;
    if (ranking.ParseJsonText(FetchStockRankingPost())) {
        // An answer without ranking rows (a wrong shape) keeps the text and the file as they are.
        const RankingTexts texts = BuildRankingTexts(ranking);
        if (!texts.hotConcepts.empty()) {
            hotConceptText.Set(texts.hotConcepts);
            WriteDataFile(HotConceptFile(), texts.hotConcepts);
        }
        if (!texts.codes.empty() && hotDataFirstRun == 1) WriteDataFile(StockCodeFile(), texts.codes);
    }
    hotDataFirstRun = 0;

    // The surge plates: a failed answer keeps the text, which is written again.
    std::string reasons;
    if (BuildThemeReasonText(
            DownloadText(ServiceUrl(ServiceKey::XuanGuBaoApiHost, "/api/surge_stock/plates")), reasons))
        themeReasonText.Set(reasons);
    const std::string current = themeReasonText.Get();
    if (!current.empty()) WriteDataFile(ThemeReasonFile(), current);
    running = false;
}

void RefreshStockLabels() {
    const std::string codes = ReadDataFile(StockCodeFile());
    const std::string previous = ReadDataFile(StockLabelFile());
    std::string result;
    bool answered = false;  // some answer held label rows
    // The lines the ranking writes (20 symbols each); a symbol of an earlier line is not read again.
    const int m = std::min(CountLines(codes), kRankingRowsAsked / 20);
    std::set<std::string> asked;
    for (int i = 1; i <= m; ++i) {
        const std::string line = GetLineAt(codes, i);
        std::string fresh;
        for (const std::string& symbol : SplitText(line, ","))
            if (!symbol.empty() && asked.insert(symbol).second) fresh += symbol + ",";
        if (fresh.empty()) continue;  // after a final line break, or only symbols read before
        // The answer is decoded by its charset and read as it is: text converted before parsing would
        // turn a GBK answer into lines of "?".
        JsonReader labels;
        const std::string answer =
            DownloadText(ServiceUrl(ServiceKey::XuanGuBaoApiHost, "/api/stock_label/labels?symbols=" + line));
        if (labels.ParseJsonText(answer) && labels.GetType("data") == kJsonObject) {
            const std::string lines = BuildStockLabelLines(labels, fresh);
            if (!lines.empty()) {
                result += lines;
                answered = true;
                continue;
            }
        }
        // A failed request, or an answer without label rows: the symbols keep the lines they had.
        for (const std::string& symbol : SplitText(fresh, ","))
            for (const std::string& old : SplitLines(previous))
                if (!symbol.empty() && old.rfind(symbol + "=", 0) == 0) {
                    result += old + "\r\n";
                    break;
                }
    }
    // Without a single answer that held labels the old file stays as it is.
    if (answered) WriteDataFile(StockLabelFile(), result);
}
