#include "common/stock_rankings.h"

#include <algorithm>
#include <unordered_set>

#include "common/gbk.h"
#include "common/hosts.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/text.h"

std::string ThsHotStockListUrl() {
    return ServiceUrl(ServiceKey::TongHuaShunHotListHost, "/open/api/hot_list/v1/hot_stock/a/hour/data.txt");
}

std::vector<ThsHotStock> ParseThsHotStockList(std::string_view answer, int count) {
    JsonReader reader;
    reader.ParseJsonText(answer);
    std::vector<ThsHotStock> stocks;
    std::unordered_set<std::string> seen;
    for (int k = 0; k < count; ++k) {
        const JsonReader entry = reader.GetItemReader(k, "data['stock_list']");
        ThsHotStock s;
        s.code = entry.GetText("code");
        s.name = entry.GetText("name");
        // An entry repeating an earlier stock, or without its code or name, holds no stock.
        if (s.code.empty() || s.name.empty() || !seen.insert(s.code).second) {
            stocks.emplace_back();
            continue;
        }
        s.analyseTitle = entry.GetText("['analyse_title']");
        s.analyse = entry.GetText("analyse");
        s.popularityTag = entry.GetText("tag['popularity_tag']");
        s.firstConcept = entry.GetText("tag['concept_tag'][0]");
        s.secondConcept = entry.GetText("tag['concept_tag'][1]");
        stocks.push_back(std::move(s));
    }
    return stocks;
}

std::vector<std::pair<int, ThsHotStock>> ThsHotStockItems(std::string_view answer, int count) {
    std::vector<std::pair<int, ThsHotStock>> items;
    std::vector<ThsHotStock> stocks = ParseThsHotStockList(answer, count);
    for (size_t k = 0; k < stocks.size(); ++k)
        if (!stocks[k].code.empty()) items.emplace_back(int(k) + 1, std::move(stocks[k]));
    return items;
}

ListRow ThsHotStockRow(const ThsHotStock& s, int position, bool splitConcepts) {
    ListRow row;
    row.height = kHotStockItemHeight;
    row.Set(kHotCode, s.code, kCellWhite);
    row.Set(kHotPosition, std::to_string(position), kCellWhite);
    row.Set(kHotName, s.name, kCellWhite);
    row.Set(kHotPopularity, s.popularityTag, 0xFFFF00FFu);
    std::string first = s.firstConcept, second = s.secondConcept;
    if (splitConcepts) {
        const std::string concepts = first + "|" + second;
        first = TextLeftOfSeparator(concepts, "|");
        second = TextRightOfSeparator(concepts, "|");
    }
    row.Set(kHotFirstConcept, first, kCellCyan);
    row.Set(kHotSecondConcept, second, kCellCyan);
    row.Set(kHotAnalysis, s.analyseTitle + s.analyse, 0xFFD3D3D3u);
    return row;
}

ListCell QuoteChangeCell(const std::string& change, std::uint32_t fallArgb) {
    if (change.empty()) return {};
    if (ContainsText(change, "-")) return {change + "%", fallArgb};
    return {"+" + change + "%", kCellRed};
}

std::string QuoteMarketPrefix(std::string_view code) {
    return !code.empty() && (code[0] == '0' || code[0] == '3') ? "sz" : "sh";
}

std::string QuoteQueryUrl(std::string_view code) {
    return ServiceUrl(ServiceKey::QuoteHost, "/q=s_" + QuoteMarketPrefix(code) + std::string(code));
}

std::string QuoteChangeText(std::string_view answer) {
    std::vector<std::string> fields;
    if (CollectTextsBetween(TextRightOfSeparator(answer, "="), "~", "~", fields) < 5) return {};
    return fields[4];
}

std::string FetchQuoteChange(std::string_view code) {
    if (code.empty()) return {};  // a bare market prefix names no stock
    return QuoteChangeText(GbkToUtf8(HttpRequest(QuoteQueryUrl(code))));
}

std::string StockRankingGetUrl() {
    return ServiceUrl(
        ServiceKey::KaiPanLaLiveHost,
        "/w1/api/index.php?Order=1&Order=1&a=RealRankingInfo_W8&st=60&c=NewStockRanking&RStart=0925"
        "&index=0&Date=&REnd=1500&apiv=w32&Type=6&");
}

std::string StockRankingPostUrl() {
    return ServiceUrl(ServiceKey::KaiPanLaLiveHost, "/w1/api/index.php");
}

std::string StockRankingPostBody() {
    return "Order=1&a=RealRankingInfo_W8&st=5000&c=NewStockRanking&PhoneOSNew=1&DeviceID=" +
           ServiceSetting(ServiceKey::KaiPanLaRankingDeviceId) +
           "&Isst=0&index=0&apiv=w29&Type=1&FilterMotherboard=0&Filter=0&Ratio=6&FilterTIB=0&FilterGem=0&";
}

std::string FetchStockRankingGet() {
    return HttpRequest(StockRankingGetUrl());
}

std::string FetchStockRankingPost() {
    return HttpRequest(StockRankingPostUrl(), 1, StockRankingPostBody());
}

std::vector<StockRankingRow> ParseStockRanking(std::string_view answer) {
    JsonReader reader;
    if (!reader.ParseJsonText(answer)) return {};
    return StockRankingRows(reader);
}

std::vector<StockRankingRow> StockRankingRows(const JsonReader& reader, int maxRows) {
    std::vector<StockRankingRow> rows;
    const int listed = reader.GetCount("list");
    const int count = maxRows >= 0 && maxRows < listed ? maxRows : listed;
    rows.reserve(size_t(count));
    std::unordered_set<std::string> seen;
    for (int i = 0; i < count; ++i) {
        if (i >= kStockRankingPostRows) break;  // no form asks for more
        const JsonReader row = reader.GetItemReader(i, "list");
        const int columns = std::min(row.GetCount(""), kStockRankingMaxColumns);
        StockRankingRow texts;
        texts.reserve(size_t(std::max(columns, 0)));
        for (int c = 0; c < columns; ++c) texts.push_back(row.GetText(JsonPath().Index(size_t(c))));
        const std::string code = RankingColumn(texts, kRankCode);
        if (code.empty() || RankingColumn(texts, kRankName).empty() || !seen.insert(code).second) continue;
        rows.push_back(std::move(texts));
    }
    return rows;
}

std::string RankingColumn(const StockRankingRow& row, int column) {
    return column >= 0 && column < int(row.size()) ? row[size_t(column)] : std::string();
}
