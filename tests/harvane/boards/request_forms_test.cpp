#include <gtest/gtest.h>

#include "common/clock.h"
#include "common/datetime.h"
#include "common/hosts.h"
#include "common/xuangubao_requests.h"
#include "harvane/boards/cache_days.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/boards/ladder_rows.h"
#include "harvane/state/globals.h"
#include "support/fixtures.h"
#include "support/test_server.h"

namespace {

TEST(KaiPanLaForm, UrlsKeepTheQueryByteForByte) {
    const std::string query =
        "c=ZhiShuRanking&a=RealRankingInfo&Order=1&st=80&Index=0&ZSType=7&PhoneOSNew=1"
        "&DeviceID=3b81d6e2-5a07-4c9f-b2e4-71c05d9a8e63&apiv=w31&Type=1";
    EXPECT_EQ(KaiPanLaUrl(KaiPanLaHost::kLive, query),
              "https://apphwhq.longhuvip.com/w1/api/index.php?" + query);
    EXPECT_EQ(KaiPanLaUrl(KaiPanLaHost::kHistory, "c=HisHomeDingPan&a=HisDaBanList&Day=2024-05-09"),
              "https://apphis.longhuvip.com/w1/api/index.php?c=HisHomeDingPan&a=HisDaBanList&Day=2024-05-09");
    EXPECT_EQ(KaiPanLaFormUrl(),
              "https://apphwhq.longhuvip.com/w1/api/index.php?apiv=w30&PhoneOSNew=1&VerSion=5.6.0.2");
    EXPECT_EQ(KaiPanLaFormHeaderLine(), "Content-Type: application/x-www-form-urlencoded; charset=UTF-8");
    EXPECT_EQ(KaiPanLaDeviceId(), "7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936");
    EXPECT_EQ(KaiPanLaRankingDeviceId(), "3b81d6e2-5a07-4c9f-b2e4-71c05d9a8e63");
}

TEST(KaiPanLaForm, TodayTestsOnASaturdayAfterAFridaySession) {
    // Saturday 2024-05-11; the newest trading day is Friday 2024-05-10.
    const std::vector<std::string> days{"2024-05-08", "2024-05-09", "2024-05-10"};
    EXPECT_TRUE(IsSelectedDayToday("2024-05-10", days));
    EXPECT_FALSE(IsSelectedDayToday("2024-05-09", days));
    EXPECT_FALSE(IsSelectedDayToday("", {}));

    EXPECT_TRUE(IsTradingDateToday("2024-05-10", "2024-05-10"));
    EXPECT_FALSE(IsTradingDateToday("2024-05-09", "2024-05-10"));
    EXPECT_FALSE(IsTradingDateToday("", ""));

    // The Friday is the trading date but not the calendar's today: the history host is asked.
    EXPECT_FALSE(IsCalendarToday("2024-05-10", "2024-05-10", "2024-05-11"));
    EXPECT_TRUE(IsCalendarToday("2024-05-10", "2024-05-10", "2024-05-10"));
    EXPECT_FALSE(IsCalendarToday("2024-05-09", "2024-05-10", "2024-05-10"));
}

TEST(KaiPanLaForm, TodayTestsReadTheGlobals) {
    InitGlobals();
    EXPECT_FALSE(IsSelectedDayToday());
    moodDayList.Set({"2024-05-09", "2024-05-10"});
    selectedMoodDay.Set("2024-05-10");
    currentTradingDate.Set("2024-05-10");
    EXPECT_TRUE(IsSelectedDayToday());
    selectedMoodDay.Set("2024-05-09");
    EXPECT_FALSE(IsSelectedDayToday());
    InitGlobals();
}

TEST(XuanGuBaoRequests, PoolAndThemeUrls) {
    EXPECT_EQ(XuanGuBaoLimitUpPoolUrl(), "https://flash-api.xuangubao.cn/api/pool/detail?pool_name=limit_up");
    EXPECT_EQ(XuanGuBaoLimitUpPoolUrl("2024-05-10"),
              "https://flash-api.xuangubao.cn/api/pool/detail?pool_name=limit_up&date=2024-05-10");
    EXPECT_EQ(XuanGuBaoBrokenPoolUrl(),
              "https://flash-api.xuangubao.cn/api/pool/detail?pool_name=limit_up_broken");
    EXPECT_EQ(XuanGuBaoSurgePlatesUrl("2024-05-10"),
              "https://flash-api.xuangubao.cn/api/surge_stock/plates?date=1715270400");
}

TEST(XuanGuBaoRequests, StockCodeOfSymbolCutsTheMarketSuffix) {
    EXPECT_EQ(StockCodeOfSymbol("603978.SS"), "603978");
    EXPECT_EQ(StockCodeOfSymbol("000001.SZ"), "000001");
    EXPECT_EQ(StockCodeOfSymbol("601012"), "601012");
    EXPECT_EQ(StockCodeOfSymbol("a.b.c"), "a");
    EXPECT_EQ(StockCodeOfSymbol(".SS"), "");
    EXPECT_EQ(StockCodeOfSymbol(""), "");
}

TEST(XuanGuBaoRequests, DayKeyIsMidnightChinaTime) {
    EXPECT_EQ(XuanGuBaoDayKey("2024-05-10"), "1715270400");
    EXPECT_EQ(XuanGuBaoDayKey("20240510"), "1715270400");
    EXPECT_EQ(XuanGuBaoDayKey("2023-01-03"), "1672675200");
    EXPECT_EQ(XuanGuBaoDayKey("2024-02-30"), "");
    EXPECT_EQ(XuanGuBaoDayKey("today"), "");
    EXPECT_EQ(XuanGuBaoDayKey(""), "");
}

TEST(CacheDays, ADayIsInProgressOnlyOnTheClocksOwnDate) {
    InitGlobals();
    currentTradingDate.Set("2024-05-10");  // Friday
    moodDayList.Set({"2024-05-09", "2024-05-10"});
    selectedMoodDay.Set("2024-05-10");
    struct Case {
        double now;
        std::vector<std::string> days;  // days a load knows beside the trading date
        std::string inProgress;         // the day in progress, "" for none
    };
    const Case cases[] = {
        {MakeDateTime(2024, 5, 10, 10, 0), {}, "2024-05-10"},  // the trading day, in the morning
        {MakeDateTime(2024, 5, 10, 16, 0), {}, "2024-05-10"},  // after the close, still its date
        {MakeDateTime(2024, 5, 11, 10, 30), {}, ""},           // the Saturday after
        {MakeDateTime(2024, 5, 11, 0, 30), {}, ""},            // after midnight
        {MakeDateTime(2024, 5, 13, 10, 0), {}, ""},            // Monday, not known yet
        {MakeDateTime(2024, 5, 13, 10, 0), {"2024-05-10", "2024-05-13"}, "2024-05-13"},  // Monday, known
    };
    for (const Case& c : cases) {
        SetTestClock(c.now);
        const CacheDates dates = CurrentCacheDates(c.days);
        EXPECT_EQ(DayInProgress(dates), c.inProgress) << FormatDateTime(c.now, 1, 0);
        EXPECT_EQ(IsCacheDayInProgress("2024-05-10", dates), c.inProgress == "2024-05-10");
        EXPECT_EQ(IsCacheDayInProgress("2024-05-13", dates), c.inProgress == "2024-05-13");
        EXPECT_FALSE(IsCacheDayInProgress("", dates));
        EXPECT_TRUE(IsSelectedDayToday());  // the mood chart's selected-day test reads no clock
    }
    ClearTestClock();
    InitGlobals();
}

TEST(XuanGuBaoRequests, PoolAnswerMembers) {
    const auto stocks = ParseXuanGuBaoPool(ReadFixture("boards/xuangubao_pool.json"));
    ASSERT_EQ(stocks.size(), 3u);
    EXPECT_EQ(stocks[0].symbol, "603978.SS");
    EXPECT_EQ(stocks[0].name, "深圳新星");
    EXPECT_EQ(stocks[0].firstLimitUp, "1715304600");
    EXPECT_EQ(stocks[0].lastLimitUp, "1715306100");
    EXPECT_EQ(stocks[0].limitUpDays, "3");
    EXPECT_EQ(stocks[0].breakLimitUpTimes, "1");
    EXPECT_EQ(stocks[0].stockReason, "公司主营六氟磷酸锂");
    EXPECT_EQ(stocks[0].relatedPlates, (std::vector<std::string>{"锂电池", "氟化工"}));
    EXPECT_EQ(stocks[0].changePercent, "0.1001");
    EXPECT_EQ(stocks[0].totalCapital, "3500000000");
    // A null surge_reason and missing members read as empty.
    EXPECT_TRUE(stocks[1].relatedPlates.empty());
    EXPECT_EQ(stocks[1].stockReason, "");
    EXPECT_EQ(stocks[2].firstLimitUp, "");
    EXPECT_EQ(stocks[2].limitUpDays, "1");
}

TEST(XuanGuBaoRequests, APoolRowIsAStockOnceAndOnlyWithItsSymbol) {
    struct Case {
        const char* rows;
        std::vector<std::string> symbols;  // the stocks read, in order
        std::vector<std::string> names;
    } cases[] = {
        // A symbol listed again is the same stock: its first row holds.
        {R"({"symbol":"600001.SS","stock_chi_name":"甲"},{"symbol":"600002.SS","stock_chi_name":"乙"},)"
         R"({"symbol":"600001.SS","stock_chi_name":"甲二"},{"symbol":"600002.SS","stock_chi_name":"乙"})",
         {"600001.SS", "600002.SS"},
         {"甲", "乙"}},
        // A row without its symbol is no stock; a symbol's first row holds, with or without its name.
        {R"({"stock_chi_name":"乙"},{"symbol":null,"stock_chi_name":"乙"},{"symbol":"","stock_chi_name":"乙"},)"
         R"({"symbol":"600001.SS"},{"symbol":"600001.SS","stock_chi_name":"甲"})",
         {"600001.SS"},
         {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const auto stocks = ParseXuanGuBaoPool(std::string(R"({"data":[)") + c.rows + "]}");
        std::vector<std::string> symbols, names;
        for (const auto& s : stocks) symbols.push_back(s.symbol), names.push_back(s.name);
        EXPECT_EQ(symbols, c.symbols);
        EXPECT_EQ(names, c.names);
    }
}

// The request names no count of a stock's related plates: a stock that lists thousands is read no
// further than the bound, the first ones in answer order; one with a few keeps them all.
TEST(XuanGuBaoRequests, AStocksRelatedPlatesAreReadNoFurtherThanTheBound) {
    std::string plates;
    for (int k = 0; k < 5000; ++k)
        plates += (k ? "," : "") + std::string(R"({"plate_name":"题材)") + std::to_string(k) + "\"}";
    const std::string answer =
        R"({"data":[{"symbol":"600001.SS","stock_chi_name":"甲","surge_reason":{"related_plates":[)" +
        plates +
        R"(]}},{"symbol":"600002.SS","stock_chi_name":"乙","surge_reason":{"related_plates":[)"
        R"({"plate_name":"芯片"},{"plate_name":"算力"}]}}]})";
    const auto stocks = ParseXuanGuBaoPool(answer);
    ASSERT_EQ(stocks.size(), 2u);
    ASSERT_EQ(stocks[0].relatedPlates.size(), std::size_t(kXuanGuBaoRelatedPlatesRead));
    EXPECT_EQ(stocks[0].relatedPlates.front(), "题材0");
    EXPECT_EQ(stocks[0].relatedPlates.back(), "题材" + std::to_string(kXuanGuBaoRelatedPlatesRead - 1));
    EXPECT_EQ(stocks[1].relatedPlates, (std::vector<std::string>{"芯片", "算力"}));
}

TEST(XuanGuBaoRequests, SurgePlatesAnswer) {
    const auto plates = ParseXuanGuBaoSurgePlates(ReadFixture("boards/xuangubao_surge_plates.json"));
    ASSERT_EQ(plates.size(), 3u);
    EXPECT_EQ(plates[0].name, "锂电池");
    EXPECT_EQ(plates[0].description, "碳酸锂期货大涨");
    EXPECT_EQ(plates[1].name, "公告");
    EXPECT_EQ(plates[1].description, "");
}

TEST(XuanGuBaoRequests, BrokenAnswersGiveNothing) {
    for (const char* bad : {"", "{", "<html>502</html>", "{\"data\":{}}", "{\"data\":null}", "[1,2]"}) {
        EXPECT_TRUE(ParseXuanGuBaoPool(bad).empty()) << bad;
        EXPECT_TRUE(ParseXuanGuBaoSurgePlates(bad).empty()) << bad;
    }
}

TEST(KaiPanLaForm, GetAndFormPostGoOutAsWritten) {
    TestServer server;
    ScopedBaseUrl redirect(server);
    server.Answer("GET", "/apphis.longhuvip.com/w1/api/index.php", "{\"list\":[]}");
    server.Answer("POST", "/apphwhq.longhuvip.com/w1/api/index.php", "{\"ListJX\":[]}");

    EXPECT_EQ(KaiPanLaGet(KaiPanLaHost::kHistory, "c=HisHomeDingPan&a=HisDaBanList&Day=2024-05-09&st=60"),
              "{\"list\":[]}");
    EXPECT_EQ(server.LastRequest().target,
              "/apphis.longhuvip.com/w1/api/index.php?c=HisHomeDingPan&a=HisDaBanList&Day=2024-05-09&st=60");

    const std::string body =
        "c=StockL2Data&a=GetStockIDPlate&StockID=600519&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936";
    EXPECT_EQ(KaiPanLaPostForm(body), "{\"ListJX\":[]}");
    const RecordedRequest post = server.LastRequest();
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.target, "/apphwhq.longhuvip.com/w1/api/index.php?apiv=w30&PhoneOSNew=1&VerSion=5.6.0.2");
    EXPECT_EQ(post.body, body);
    EXPECT_EQ(post.Header("Content-Type"), "application/x-www-form-urlencoded; charset=UTF-8");
}

TEST(KaiPanLaForm, ConfiguredDeviceIdsReplaceTheDefaults) {
    SetServiceSetting(ServiceKey::KaiPanLaDeviceId, "11111111-2222-3333-4444-555555555555");
    EXPECT_EQ(KaiPanLaUrl(KaiPanLaHost::kLive, "a=1&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&b=2"),
              "https://apphwhq.longhuvip.com/w1/api/"
              "index.php?a=1&DeviceID=11111111-2222-3333-4444-555555555555&b=2");
    // Only a whole value after "DeviceID=" is swapped.
    EXPECT_EQ(KaiPanLaUrl(KaiPanLaHost::kLive, "x=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936"),
              "https://apphwhq.longhuvip.com/w1/api/index.php?x=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936");
    // A setting that holds "&" or "=" stays one value, in URLs and in form bodies.
    SetServiceSetting(ServiceKey::KaiPanLaDeviceId, "abc&UserID=1");
    EXPECT_EQ(KaiPanLaUrl(KaiPanLaHost::kLive, "a=1&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&b=2"),
              "https://apphwhq.longhuvip.com/w1/api/index.php?a=1&DeviceID=abc%26UserID%3D1&b=2");
    EXPECT_NE(StockPlatesBody("600519").find("&DeviceID=abc%26UserID%3D1&Token=0&"), std::string::npos);
    ResetServiceSettings();
}

}  // namespace
