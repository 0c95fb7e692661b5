// The popularity services: the TongHuaShun hot list, the quote query and KaiPanLa's stock ranking.
#include "common/stock_rankings.h"

#include <gtest/gtest.h>

#include "common/gbk.h"
#include "common/hosts.h"
#include "common/json_reader.h"
#include "common/text.h"
#include "support/fixtures.h"
#include "support/test_server.h"

namespace {

TEST(CollectTextsBetween, MarkersPiecesAndLimits) {
    std::vector<std::string> out{"old"};
    EXPECT_EQ(CollectTextsBetween("a~b~c~d", "~", "~", out), 2);
    EXPECT_EQ(out, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(CollectTextsBetween("abcd", "~", "~", out), 0);
    EXPECT_TRUE(out.empty());
    struct Case {
        const char* text;
        int maxLength;
        std::vector<std::string> want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"~a~bb~ccc~涨~涨停~", 3, {"a", "bb", "涨"}},  // shorter than 3 in GBK width
             {"~a~bb~ccc~", 0, {"a", "bb", "ccc"}},
             {"~~x~", 0, {"", "x"}},
         }) {
        CollectTextsBetween(c.text, "~", "~", out, false, c.maxLength);
        EXPECT_EQ(out, c.want) << c.text;
    }
    // Different markers, case, decorations and a start position (GBK, 1-based).
    EXPECT_EQ(CollectTextsBetween("[x]涨[Y][z", "[", "]", out), 2);
    EXPECT_EQ(out, (std::vector<std::string>{"x", "Y"}));
    CollectTextsBetween("<A>1</a><a>2</A>", "<a>", "</a>", out, true, 0, "(", ")", true, true);
    EXPECT_EQ(out, (std::vector<std::string>{"<a>(1)</a>", "<a>(2)</a>"}));
    CollectTextsBetween("涨停~a~b~", "~", "~", out, false, 0, {}, {}, false, false, 6);
    EXPECT_EQ(out, std::vector<std::string>{"b"});  // position 6 is the "a"
    EXPECT_EQ(CollectTextsBetween("a~b", "", "~", out), 0);
}

TEST(QuoteQuery, AddressAndChange) {
    ResetServiceSettings();
    for (const auto& [code, url] : std::initializer_list<std::pair<const char*, const char*>>{
             {"600519", "http://qt.gtimg.cn/q=s_sh600519"},
             {"000001", "http://qt.gtimg.cn/q=s_sz000001"},
             {"300750", "http://qt.gtimg.cn/q=s_sz300750"},
             {"830799", "http://qt.gtimg.cn/q=s_sh830799"},
             {"", "http://qt.gtimg.cn/q=s_sh"}})
        EXPECT_EQ(QuoteQueryUrl(code), url) << code;
    EXPECT_EQ(
        QuoteChangeText("v_s_sz000001=\"51~平安银行~000001~11.20~-0.14~-1.25~123456~13800~~2173.51~GP-A\";"),
        "-1.25");
    EXPECT_EQ(QuoteChangeText("v_s_sh600519=\"1~贵州茅台~600519~1800.00~0.00~0.00~\";"), "0.00");
    EXPECT_EQ(QuoteChangeText("v_s_sh600519=\"1~贵州茅台~600519~1800.00\";"), "");  // fewer than five
    EXPECT_EQ(QuoteChangeText(""), "");
    // The answer arrives in GBK.
    TestServer s;
    s.Answer("GET", "/qt.gtimg.cn/q=s_sz300750",
             Utf8ToGbk("v_s_sz300750=\"51~宁德时代~300750~200.50~2.48~1.25~\";"));
    ScopedBaseUrl redirect(s);
    EXPECT_EQ(FetchQuoteChange("300750"), "1.25");
    EXPECT_EQ(FetchQuoteChange("600000"), "");  // 404 page without fields
    EXPECT_EQ(FetchQuoteChange(""), "");        // no code: nothing asked
    EXPECT_EQ(s.RequestCount(), 2u);
}

TEST(ThsHotStockList, AddressAndEntries) {
    ResetServiceSettings();
    EXPECT_EQ(ThsHotStockListUrl(),
              "https://eq.10jqka.com.cn/open/api/hot_list/v1/hot_stock/a/hour/data.txt");
    const std::string answer =
        R"({"status_code":0,"data":{"stock_list":[{"code":"600519","name":"贵州茅台","analyse_title":"白酒龙头",)"
        R"("analyse":"业绩稳健","tag":{"popularity_tag":"连续上榜","concept_tag":["白酒","消费"]}},)"
        R"({"code":"000001","name":"平安银行","tag":{"concept_tag":["银行"]}}]}})";
    const std::vector<ThsHotStock> stocks = ParseThsHotStockList(answer, 20);
    ASSERT_EQ(stocks.size(), 20u);
    EXPECT_EQ(stocks[0].code, "600519");
    EXPECT_EQ(stocks[0].analyseTitle, "白酒龙头");
    EXPECT_EQ(stocks[0].popularityTag, "连续上榜");
    EXPECT_EQ(stocks[0].secondConcept, "消费");
    EXPECT_EQ(stocks[1].firstConcept, "银行");
    EXPECT_EQ(stocks[1].secondConcept, "");
    EXPECT_EQ(stocks[2].code, "");
    EXPECT_EQ(ParseThsHotStockList("<html>", 20).size(), 20u);
}

// A repeating list holds each stock in one place (so its quote is asked once); an entry without its code
// or name holds none. The places stay where the answer has them.
TEST(ThsHotStockList, RepeatedAndKeylessEntriesHoldNoStock) {
    const std::vector<ThsHotStock> stocks =
        ParseThsHotStockList(ReadFixture("rankings/ths_hot_list_repeating.json"), 6);
    std::vector<std::string> codes;
    for (const ThsHotStock& s : stocks) codes.push_back(s.code + s.name + s.firstConcept);
    EXPECT_EQ(codes, (std::vector<std::string>{"600519贵州茅台白酒", "", "000001平安银行银行", "", "", ""}));
}

// An answer is read up to the rows the form asks for; a row repeating an earlier code, or without its
// code or name, is no row.
TEST(StockRankingQuery, RepeatedKeylessAndSurplusRowsAreNoRows) {
    const auto rows = ParseStockRanking(
        R"({"list":[["600000","浦发银行"],["600000","浦发银行"],["","无码"],["300001",""],["300001","特锐德"]]})");
    std::vector<std::string> codes;
    for (const StockRankingRow& row : rows) codes.push_back(RankingColumn(row, kRankCode));
    EXPECT_EQ(codes, (std::vector<std::string>{"600000", "300001"}));

    std::string huge = R"({"list":[)";
    for (int i = 0; i <= kStockRankingPostRows; ++i)
        huge += (i ? "," : "") + ("[\"" + std::to_string(100000 + i) + "\",\"股\"]");
    huge += "]}";
    EXPECT_EQ(ParseStockRanking(huge).size(), std::size_t(kStockRankingPostRows));
    JsonReader parsed;
    ASSERT_TRUE(parsed.ParseJsonText(huge));
    EXPECT_EQ(StockRankingRows(parsed, kStockRankingGetRows).size(), std::size_t(kStockRankingGetRows));
    EXPECT_EQ(StockRankingRows(parsed, kStockRankingPostRows + 1).size(), std::size_t(kStockRankingPostRows));
    EXPECT_NE(StockRankingGetUrl().find("&st=" + std::to_string(kStockRankingGetRows) + "&"),
              std::string::npos);
    EXPECT_NE(StockRankingPostBody().find("&st=" + std::to_string(kStockRankingPostRows) + "&"),
              std::string::npos);
}

TEST(StockRankingQuery, BothFormsOnTheLiveHost) {
    ResetServiceSettings();
    TestServer s;
    s.Answer("GET", "/apphwhq.longhuvip.com/w1/api/index.php", R"({"list":[["600000","浦发银行"]]})");
    s.Answer("POST", "/apphwhq.longhuvip.com/w1/api/index.php", R"({"list":[]})");
    ScopedBaseUrl redirect(s);
    EXPECT_EQ(FetchStockRankingGet(), R"({"list":[["600000","浦发银行"]]})");
    RecordedRequest get = s.LastRequest();
    EXPECT_EQ(get.method, "GET");
    EXPECT_EQ(
        get.target,
        "/apphwhq.longhuvip.com/w1/api/index.php?Order=1&Order=1&a=RealRankingInfo_W8&st=60&c=NewStockRanking"
        "&RStart=0925&index=0&Date=&REnd=1500&apiv=w32&Type=6&");
    EXPECT_EQ(FetchStockRankingPost(), R"({"list":[]})");
    RecordedRequest post = s.LastRequest();
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.target, "/apphwhq.longhuvip.com/w1/api/index.php");
    EXPECT_EQ(post.body,
              "Order=1&a=RealRankingInfo_W8&st=5000&c=NewStockRanking&PhoneOSNew=1&DeviceID=3b81d6e2-5a07-"
              "4c9f-b2e4-"
              "71c05d9a8e63&Isst=0&index=0&apiv=w29&Type=1&FilterMotherboard=0&Filter=0&Ratio=6&FilterTIB=0&"
              "FilterGem=0&");
    EXPECT_EQ(post.Header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST(StockRankingQuery, RowsKeepEveryColumnAsText) {
    const auto rows = ParseStockRanking(
        R"({"list":[["600000","浦发银行","",1,"银行、金融",7.56,1.2,123456789,0.35,0,0,0,0,-2345678],["300001","特锐德"]],"errcode":"0"})");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(RankingColumn(rows[0], kRankMargin), "1");
    EXPECT_EQ(RankingColumn(rows[0], kRankPlates), "银行、金融");
    EXPECT_EQ(RankingColumn(rows[0], kRankTurnover), "123456789");
    EXPECT_EQ(RankingColumn(rows[0], kRankNetAmount), "-2345678");
    EXPECT_EQ(RankingColumn(rows[0], kRankLimitUpState), "");  // past the end
    EXPECT_EQ(RankingColumn(rows[1], kRankCode), "300001");
    EXPECT_TRUE(ParseStockRanking("").empty());
    EXPECT_TRUE(ParseStockRanking(R"({"list":null})").empty());
}

}  // namespace
