#include "quelline/hot_data.h"

#include <atomic>

#include "common/data_file.h"
#include "common/encoding.h"
#include "common/hosts.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/stock_rankings.h"
#include "common/text.h"
#include "quelline/monitor_globals.h"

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
    const int n = ranking.GetCount("list");
    int listed = 0;
    for (int r = 0; r < n; ++r) {
        const std::string row = "list[" + std::to_string(r) + "]";
        auto column = [&](int c) { return ranking.GetText(row + "[" + std::to_string(c) + "]"); };
        const std::string name = column(kRankName), label = column(kRankLabel), margin = column(kRankMargin);
        const std::string plates = column(kRankPlates);
        const std::string symbol = RankingSymbol(column(kRankCode)), status = column(kRankLimitUpState);
        if (symbol.empty()) continue;  // no market suffix for this code: left out of both files
        if (name.find("ST") == std::string::npos)
            texts.hotConcepts += symbol + "|" + name + "fg" + label + "fg|rq" + (margin == "1" ? "融" : "") +
                                 "rq|gn" + plates + "gn|zt" + status + "zt\r\n";
        texts.codes += symbol + ",";
        if (++listed % 20 == 0) texts.codes += "\r\n";
    }
    return texts;
}

bool BuildThemeReasonText(std::string_view answer, std::string& text) {
    JsonReader reader;
    if (!reader.ParseJsonText(answer)) return false;
    text.clear();
    const int n = reader.GetCount("data.items");
    for (int i = 0; i < n; ++i) {
        const std::string item = "data.items[" + std::to_string(i) + "]";
        text += reader.GetText(item + ".name") + "-" + reader.GetText(item + ".description") + "\r\n";
    }
    return true;
}

std::string BuildStockLabelLines(const JsonReader& labels, std::string_view codeLine) {
    std::string lines;
    for (const std::string& symbol : SplitText(codeLine, ",")) {
        const JsonPath list = JsonPath().Key("data").Key(symbol);
        const int k = labels.GetCount(list);
        if (symbol.empty() || k == 0) continue;
        std::string entries;
        for (int j = 0; j < k; ++j) {
            auto field = [&](const char* name) { return labels.GetText(JsonPath(list).Index(size_t(j)).Key(name)); };
            std::string effect = field("effect");
            if (effect.empty()) effect = "0";
            if (j > 0) entries += "|";
            entries += field("label_name") + "^" + field("description") + "^" + effect;
        }
        lines += symbol + "=" + entries + "\r\n";
    }
    return lines;
}

void RefreshHotData() {
    static std::atomic<bool> running{false};
    if (running.exchange(true)) return;  // the last run still works: this one is skipped

    // The ranking: a failed answer keeps the files and the text in memory as they are.
    JsonReader ranking;
    if (ranking.ParseJsonText(FetchStockRankingPost())) {
        const RankingTexts texts = BuildRankingTexts(ranking);
        hotConceptText.Set(texts.hotConcepts);
        if (!texts.hotConcepts.empty()) WriteDataFile(HotConceptFile(), texts.hotConcepts);
        if (!texts.codes.empty() && hotDataFirstRun == 1) WriteDataFile(StockCodeFile(), texts.codes);
    }
    hotDataFirstRun = 0;

    // The surge plates: a failed answer keeps the text, which is written again.
    std::string reasons;
    if (BuildThemeReasonText(Utf8ToAnsi(HttpRequest(ServiceUrl(ServiceKey::XuanGuBaoApiHost, "/api/surge_stock/plates"))),
                             reasons))
        themeReasonText.Set(reasons);
    const std::string current = themeReasonText.Get();
    if (!current.empty()) WriteDataFile(ThemeReasonFile(), current);
    running = false;
}

void RefreshStockLabels() {
    const std::string codes = ReadDataFile(StockCodeFile());
    const std::string previous = ReadDataFile(StockLabelFile());
    std::string result;
    const int m = CountLines(codes);
    for (int i = 1; i <= m; ++i) {
        const std::string line = GetLineAt(codes, i);
        if (line.empty()) continue;  // after a final line break: nothing to ask for
        JsonReader labels;
        const std::string answer = Utf8ToAnsi(HttpRequest(
            ServiceUrl(ServiceKey::XuanGuBaoApiHost, "/api/stock_label/labels?symbols=" + line)));
        if (labels.ParseJsonText(answer)) {
            result += BuildStockLabelLines(labels, line);
            continue;
        }
        // A failed request: the symbols keep the lines they had.
        for (const std::string& symbol : SplitText(line, ","))
            for (const std::string& old : SplitLines(previous))
                if (!symbol.empty() && old.rfind(symbol + "=", 0) == 0) {
                    result += old + "\r\n";
                    break;
                }
    }
    WriteDataFile(StockLabelFile(), result);
}
