#include "harvane/boards/limit_up_rows.h"

#include <algorithm>
#include <unordered_set>

#include "common/datetime.h"
#include "common/encoding.h"
#include "common/hosts.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/text.h"
#include "common/xuangubao_requests.h"
#include "harvane/boards/kaipanla_form.h"

namespace {

std::string Idx(int i) {
    return std::to_string(i);
}

// Reads one answer; a text that is not JSON reads as no data at all.
JsonReader ParseAnswer(const std::string& answer) {
    JsonReader reader;
    reader.ParseJsonText(answer);
    return reader;
}

}  // namespace

bool IsAllThemes(const std::string& theme) {
    return theme.empty() || theme == kAllThemes;
}

ListRow AddLimitUpListRow(const std::string& symbol, const std::string& name, const std::string& boards,
                          const std::string& reason, const std::string& timeOfDay, int rowNumber,
                          const std::string& explanation, const std::string& rawFirstTime) {
    const std::string code = StockCodeOfSymbol(symbol);
    ListRow row;
    row.height = 25;
    row.Set(kColNumber, std::to_string(rowNumber), kCellWhite);
    row.Set(kColCode, code, kCellWhite);
    row.Set(kColName, name, kCellWhite);
    row.Set(kColBoards, boards, kCellWhite);
    row.Set(kColReason, reason, kCellCyan);
    row.Set(kColExplain, explanation, kCellWhite);
    row.Set(kColFirstRaw, rawFirstTime);
    row.Set(kColFirstTime, timeOfDay, kCellWhite);
    return row;
}

std::string NormaliseThsBoards(const std::string& boards) {
    if (boards == "首板") return "1";
    if (!ContainsText(boards, "天")) return boards;
    std::string before = TextLeftOfSeparator(boards, "天");
    std::string between = TextBetweenMarkers(boards, "天", "板");
    if (before == between) return between;
    if (TextRightOfSeparator(boards, "天") == "2板") return "1";
    return boards;
}

LimitUpListResult BuildXuanGuBaoLimitUpList(const std::string& poolAnswer, const std::string& platesAnswer,
                                            const std::string& theme, bool filterSt) {
    LimitUpListResult result;
    result.notesOutcome = true;
    result.answerFailed = !AnswerHoldsArray(poolAnswer, "data");
    const bool all = IsAllThemes(theme);
    int shown = 0;
    // The pool's stocks: each once, with its symbol and name, no more than the pool can hold.
    for (const XuanGuBaoPoolStock& stock : ParseXuanGuBaoPool(poolAnswer)) {
        if (stock.name.empty()) continue;
        // The plates run together, the last one first.
        std::string plates;
        for (const std::string& plate : stock.relatedPlates) plates = plate + plates;
        std::string time = TimeOfDayText(stock.firstLimitUp);
        if (all) {
            if (filterSt && plates == "ST股") continue;
        } else if (!ContainsText(plates, theme)) {
            continue;
        }
        ++shown;
        result.rows.push_back(AddLimitUpListRow(stock.symbol, stock.name, stock.limitUpDays, plates, time,
                                                shown, stock.stockReason, stock.firstLimitUp));
    }
    if (theme.empty()) {
        result.replaceThemeItems = true;
        result.themeItems.push_back(kAllThemes);
        result.themesNoteOutcome = true;
        result.themesAnswerFailed = !AnswerHoldsArray(platesAnswer, "data.items");
        // Each named theme once, read no further than a day could hold (ParseXuanGuBaoSurgePlates).
        for (const XuanGuBaoSurgePlate& plate : ParseXuanGuBaoSurgePlates(platesAnswer)) {
            const std::string& themeName = plate.name;
            result.themeItems.push_back(themeName);
            ListRow row;
            row.height = 30;
            row.Set(0, themeName, kCellLightGrey);
            result.themeRows.push_back(std::move(row));
        }
    }
    return result;
}

LimitUpListResult BuildKaiPanLaLimitUpList(const std::string& answer, const std::string& theme,
                                           bool filterSt) {
    LimitUpListResult result;
    result.replaceThemeItems = true;
    result.themeItems.push_back(kAllThemes);
    JsonReader reader = ParseAnswer(answer);
    const int plateCount = std::min(reader.GetCount("list"), kKaiPanLaLimitUpPlates);  // what st= asks for
    if (plateCount == 0) result.showNotUpdatedMessage = true;
    // An answer that did not come also says so over both lists (one without a plate says it with its
    // message alone).
    const bool failed = reader.GetType("list") != kJsonArray;
    result.notesOutcome = result.themesNoteOutcome = failed;
    result.answerFailed = result.themesAnswerFailed = failed;
    const bool all = IsAllThemes(theme);
    int shown = 0;
    // A plate without its name or listed again is no new plate; a stock is listed once, under the first
    // plate that holds it, and counted in every plate that holds it.
    std::unordered_set<std::string> plateNames, listedCodes;
    for (int i = 0; i < plateCount; ++i) {
        const std::string plate = "list[" + Idx(i) + "]";
        std::string plateName = reader.GetText(plate + ".ZSName");
        if (filterSt && plateName == "ST板块") break;
        if (plateName.empty() || !plateNames.insert(plateName).second) continue;
        // The request names no count of a plate's stocks: no more than every listed stock.
        const int listed = std::min(reader.GetCount(plate + ".StockList"), kXuanGuBaoPoolMaxStocks);
        std::unordered_set<std::string> plateCodes;
        for (int j = 0; j < listed; ++j) {
            const std::string stock = plate + ".StockList[" + Idx(j) + "][";
            auto field = [&](int n) { return reader.GetText(stock + Idx(n) + "]"); };
            std::string name = field(1);
            std::string code = field(0);
            if (name.empty() || code.empty() || !plateCodes.insert(code).second) continue;
            if (!listedCodes.insert(code).second) continue;
            std::string rawFirst = field(6);
            std::string boards = field(7);
            std::string reason = field(17);
            std::string change = field(4);
            std::string floatValue = YiAmountText(field(15));
            std::string sealAmount = YiAmountText(field(8));
            std::string turnover = YiAmountText(field(13));
            std::string time = TimeOfDayText(rawFirst);
            std::string shortReason = TextLeftOfSeparator(reason, "；");
            if (all) {
                ListRow row;
                row.height = 25;
                row.Set(kColNumber, std::to_string(result.rows.size() + 1), kCellWhite);
                row.Set(kColCode, code, kCellWhite);
                row.Set(kColName, name, kCellWhite);
                row.Set(kColChange, change, kCellRed);
                row.Set(kColBoards, boards, kCellWhite);
                row.Set(kColReason, shortReason, kCellCyan);
                row.Set(kColSealAmount, sealAmount, kCellWhite);
                row.Set(kColTurnover, turnover, kCellWhite);
                row.Set(kColFloatValue, floatValue, kCellWhite);
                row.Set(kColExplain, ReplaceTextChain(reason, "；", "\r\n"));
                row.Set(kColFirstRaw, rawFirst);
                row.Set(kColFirstTime, time, kCellWhite);
                result.rows.push_back(std::move(row));
            } else if (ContainsText(reason, theme)) {
                ++shown;
                result.rows.push_back(
                    AddLimitUpListRow(code, name, boards, shortReason, time, shown, "", rawFirst));
            }
        }
        result.themeItems.push_back(plateName);
        ListRow themeRow;
        themeRow.height = 30;
        themeRow.Set(0, plateName, kCellLightGrey);
        themeRow.Set(1, std::to_string(plateCodes.size()), kCellLightGrey);
        result.themeRows.push_back(std::move(themeRow));
    }
    return result;
}

LimitUpListResult BuildTongHuaShunLimitUpList(const std::string& answer, const std::string& theme,
                                              bool filterSt) {
    LimitUpListResult result;
    result.replaceThemeItems = true;
    if (theme.empty()) result.themeItems.push_back(kAllThemes);
    JsonReader reader = ParseAnswer(answer);
    result.notesOutcome = true;
    result.answerFailed = reader.GetType("data.info") != kJsonArray;
    const bool all = IsAllThemes(theme);
    int shown = 0;
    const int count = std::min(reader.GetCount("data.info"), kThsLimitUpPoolRows);  // what limit= asks for
    std::unordered_set<std::string> codes;
    for (int i = 0; i < count; ++i) {
        const std::string stock = "data.info[" + Idx(i) + "]";
        std::string name = reader.GetText(stock + ".name");
        std::string code = reader.GetText(stock + ".code");
        // No stock without its code and name; a code listed again is the same stock.
        if (name.empty() || code.empty() || !codes.insert(code).second) continue;
        std::string rawFirst = reader.GetText(stock + ".first_limit_up_time");
        std::string boards = NormaliseThsBoards(reader.GetText(stock + ".high_days"));
        std::string reason = reader.GetText(stock + ".reason_type");
        std::string time = TimeOfDayText(rawFirst);
        if (all) {
            if (filterSt && reason == "ST股") continue;
        } else if (!ContainsText(reason, theme)) {
            continue;
        }
        ++shown;
        result.rows.push_back(AddLimitUpListRow(code, name, boards, reason, time, shown, "", rawFirst));
    }
    return result;
}

std::string LimitUpPlatesQueryUrl() {
    return KaiPanLaUrl(KaiPanLaHost::kLive,
                       "a=GetPlateInfo&st=50&apiv=w29&c=DailyLimitResumption&PhoneOSNew=1&"
                       "DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&Index=0&");
}

std::string ThsLimitUpPoolQueryUrl(const std::string& tradingDate) {
    return ServiceUrl(ServiceKey::TongHuaShunDataHost,
                      "/dataapi/limit_up/limit_up_pool?page=1&limit=500&field=199112,10,9001,330323,330324,"
                      "330325,9002,330329,133971,133970,1968584,3475914,9003,9004&filter=HS,GEM2STAR&"
                      "order_field=330324&order_type=0&date=" +
                          ReformatDateText(tradingDate, 3) + "&_=1657953843175",
                      "https");
}

LimitUpListResult LoadLimitUpList(int source, const std::string& theme, bool filterSt,
                                  const std::string& tradingDate) {
    switch (source) {
        case kSourceXuanGuBao: {
            std::string pool = Utf8ToAnsi(DownloadText(XuanGuBaoLimitUpPoolUrl()));
            // The theme list is keyed by the trading day; without one there is nothing to ask for.
            std::string plates;
            if (!XuanGuBaoDayKey(tradingDate).empty())
                plates = Utf8ToAnsi(DownloadText(XuanGuBaoSurgePlatesUrl(tradingDate)));
            return BuildXuanGuBaoLimitUpList(pool, plates, theme, filterSt);
        }
        case kSourceKaiPanLa:
            return BuildKaiPanLaLimitUpList(Utf8ToAnsi(HttpRequest(LimitUpPlatesQueryUrl())), theme,
                                            filterSt);
        case kSourceTongHuaShun: {
            std::string answer;
            if (!ReformatDateText(tradingDate, 3).empty())
                answer = Utf8ToAnsi(DownloadText(ThsLimitUpPoolQueryUrl(tradingDate)));
            return BuildTongHuaShunLimitUpList(answer, theme, filterSt);
        }
        default:
            return LimitUpListResult{};
    }
}
