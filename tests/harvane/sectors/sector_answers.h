#pragma once
// Recorded answers of the sector window's requests, served by the test server.
#include <string>

#include "harvane/boards/kaipanla_form.h"
#include "harvane/sectors/company_profile.h"
#include "harvane/sectors/plate_stocks.h"
#include "harvane/sectors/stock_changes.h"
#include "harvane/state/globals.h"
#include "support/fixtures.h"
#include "support/test_server.h"

// The path a URL is asked under on the test server ("/" + host + path).
inline std::string ServerPath(const std::string& url) {
    const std::size_t start = url.find("://") + 2;
    return url.substr(start, url.find('?') - start);
}

// The company data of every stock: base information, businesses, competitors (both orders) and the
// main-business structure of the four stocks of the plate fixture.
inline void AnswerCompanyRequests(TestServer& server) {
    server.Answer("GET", ServerPath(CompanyBaseInfoUrl("x")),
                  OkAnswer(ReadFixture("sectors/company_base_info.json")));
    server.Answer("GET", ServerPath(CompanyBusinessListUrl("x")),
                  OkAnswer(ReadFixture("sectors/company_business_list.json")));
    server.Answer("GET", ServerPath(CompetitorCompaniesUrl("x", kCompetitorsByIncome, "1")),
                  OkAnswer(ReadFixture("sectors/company_competitors.json")));
    for (const char* code : {"300001", "600001", "688001", "002001"})
        server.Answer("GET", ServerPath(MainBusinessStructureUrl(code)),
                      OkAnswer(ReadFixture("sectors/company_main_business.json")));
}

// The limit-up pool of 2024-02-08, the four-stock ranking of a plate on both hosts and the company
// data of every stock.
inline void AnswerPlateStockRequests(TestServer& server) {
    server.Answer("GET", ServerPath(ThsSectorLimitUpPoolUrl("2024-02-08")),
                  OkAnswer(ReadFixture("sectors/ths_limit_up_pool.json")));
    for (KaiPanLaHost host : {KaiPanLaHost::kLive, KaiPanLaHost::kHistory})
        server.Answer("GET", "/" + KaiPanLaHostName(host) + "/w1/api/index.php", "a=ZhiShuStockList_W8",
                      OkAnswer(ReadFixture("sectors/plate_stocks.json")));
    AnswerCompanyRequests(server);
}

// The four-stock ranking of the plate fixture with other codes (300011, 600011, 688011, 002011): an
// answer that can be told apart from the fixture's own.
inline std::string PlateStocksOfOtherCodes() {
    std::string answer = ReadFixture("sectors/plate_stocks.json");
    for (const char* code : {"300001", "600001", "688001", "002001"})
        answer.replace(answer.find(code), 6, std::string(code, 4) + "11");
    return answer;
}

// The changes of the recorded answer kept as those of `day`, fetched as they could be stored (what the
// window's opening leaves for the playback on that day).
inline void KeepRecordedStockChanges(const std::string& day) {
    DayStockChanges kept;
    kept.day = day;
    kept.storable = true;
    kept.records.Append("\r\n" + *StockChangeRecords(ReadFixture("sectors/stock_changes.json")));
    stockChangesText.Set(std::move(kept));
}
