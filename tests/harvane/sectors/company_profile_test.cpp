#include "harvane/sectors/company_profile.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/hosts.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/sectors/plate_stocks.h"
#include "harvane/sectors/stock_profile_tip.h"
#include "support/fixtures.h"

namespace {

// "scheme://host" and the rest of a URL.
std::pair<std::string, std::string> SplitUrl(const std::string& url) {
    const std::size_t path = url.find('/', url.find("://") + 3);
    return {url.substr(0, path), url.substr(path)};
}

TEST(CompanyProfileTest, RequestTargets) {
    const std::string company = "https://" + ServiceSetting(ServiceKey::TongHuaShunCompanyHost);
    const std::string pictures = "http://" + ServiceSetting(ServiceKey::ChartPictureHost);
    const std::string live = "https://" + KaiPanLaHostName(KaiPanLaHost::kLive);
    const struct {
        std::string url, host, target;
    } cases[] = {
        {CompetitorCompaniesUrl("300001", kCompetitorsByIncome, "77"), company,
         "/basicapi/operate/competitiveness/v1/company_competitiveness_list/"
         "?business_id=77&code=300001&market=33"
         "&type=stock&locale=zh_CN"},
        {CompetitorCompaniesUrl("300001", kCompetitorsByGrossProfit, "77"), company,
         "/basicapi/operate/competitiveness/v1/company_competitiveness_list/?code=300001&market=33&type=stock"
         "&businessId=77&sort=gross_profit&locale=zh_CN"},
        {MainBusinessStructureUrl("300001"), company, "/mapp/300001/a_management_analysis.json"},
        {ProfileTipBaseInfoUrl("600001"), company,
         "/basicapi/company_info/merge_info/v1/base_info/?code=600001&market=33&type=stock"},
        {StockPlatesUrl("600001"), live,
         "/w1/api/index.php?apiv=w30&PhoneOSNew=1&VerSion=5.6.0.2&a=GetStockIDPlate&apiv=w30&Type=2"
         "&c=StockL2Data&StockID=600001&PhoneOSNew=1&UserID=0&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936"
         "&Token=0&"},
        {StockPictureUrl("sh600001", false), pictures, "/newchart/min/n/sh600001.gif"},
        {StockPictureUrl("sz000001", true), pictures, "/newchart/daily/n/sz000001.gif"},
    };
    for (const auto& c : cases) {
        const auto [host, target] = SplitUrl(c.url);
        EXPECT_EQ(host, c.host) << c.url;
        EXPECT_EQ(target, c.target);
    }
    EXPECT_EQ(CompetitorCompaniesUrl("300001", 3, "77"), "");
    for (const auto& [code, symbol] :
         std::vector<std::pair<std::string, std::string>>{{"600001", "sh600001"},
                                                          {"688001", "sh688001"},
                                                          {"000001", "sz000001"},
                                                          {"300001", "sz300001"},
                                                          {"430001", "sz430001"},
                                                          {"830001", "sz830001"}})
        EXPECT_EQ(StockPictureSymbol(code), symbol);
}

TEST(CompanyProfileTest, BaseInformationCells) {
    const auto cells = CompanyInfoCells(ReadFixture("sectors/company_base_info.json"));
    const std::vector<ListCell> expected = {{"自动化设备-机器人", 0xFFF5F5F5u},
                                            {"江苏", 0xFFF5F5F5u},
                                            {"吴波（28.46%)", 0xFF00FFFFu},
                                            {"民营企业", 0xFF00FFFFu},
                                            {"工业机器人（35.2%)", 0xFFF5F5F5u},
                                            {"工业机器人及核心部件", 0xFFF5F5F5u},
                                            {"机器人", 0xFFF5F5F5u},
                                            {"减速器、伺服", 0xFFF5F5F5u}};
    EXPECT_EQ(std::vector<ListCell>(cells.begin(), cells.end()), expected);

    // Missing values are empty cells; an answer that is no JSON empties all eight.
    const auto sparse = CompanyInfoCells(R"({"data":{"area":{"province":"浙江"}}})");
    for (std::size_t row = 0; row < sparse.size(); ++row)
        EXPECT_EQ(sparse[row].text, row == 1 ? "浙江" : "") << row;
    for (const ListCell& cell : CompanyInfoCells("no canned answer")) EXPECT_EQ(cell.text, "");
}

TEST(CompanyProfileTest, BusinessesAndTheirColumns) {
    const auto businesses = ParseCompanyBusinesses(ReadFixture("sectors/company_business_list.json"));
    ASSERT_EQ(businesses, (std::vector<CompanyBusiness>{{"减速器", "1"}, {"伺服", "2"}}));
    const std::string lines = CompanyBusinessLinesText(businesses);
    EXPECT_EQ(lines, "减速器|1\r\n伺服|2\r\n");
    EXPECT_EQ(BusinessIdOfColumn(lines, 1), "2");
    EXPECT_EQ(BusinessIdOfColumn(lines, 2), "");
    EXPECT_TRUE(ParseCompanyBusinesses("").empty());

    const std::pair<const char*, int> widths[] = {{"减速器", 60},  {"工业机器", 64}, {"AB", 20},
                                                  {"ABCDEFG", 56}, {"伺服", 40},     {"", 0}};
    for (const auto& [name, width] : widths) EXPECT_EQ(BusinessColumnWidth(name), width) << name;
}

TEST(CompanyProfileTest, AmountAndIncomeTexts) {
    const std::pair<const char*, const char*> amounts[] = {{"12345678", "0.12亿"},
                                                           {"1234567", "123.46万"},
                                                           {"12345678.9", "0.12亿"},
                                                           {"1234567.89", "123.46万"},
                                                           {"987654321.5", "9.88亿"},
                                                           {"-1234567", "-0.01亿"},
                                                           {"", "0万"}};
    for (const auto& [amount, text] : amounts) EXPECT_EQ(CompetitorAmountText(amount), text) << amount;

    const std::pair<double, const char*> incomes[] = {
        {100000000, "10000万"}, {100000001, "1亿"}, {250000000, "2.5亿"}, {12345, "1.23万"}, {0, "0万"}};
    for (const auto& [income, text] : incomes) EXPECT_EQ(MainBusinessIncomeText(income), text) << income;
}

TEST(CompanyProfileTest, CompetitorsMarkTheCurrentStock) {
    const std::string answer = ReadFixture("sectors/company_competitors.json");
    const CompetitorList byIncome = BuildCompetitorList(answer, kCompetitorsByIncome, "丁");
    ASSERT_EQ(byIncome.rows.size(), 3u);
    EXPECT_EQ(byIncome.shownRow, 2);
    const std::vector<std::vector<std::string>> texts = {{"1", "汇川技术", "0.12亿", "300124"},
                                                         {"2", "埃斯顿", "9.88亿", "002747"},
                                                         {"3", "丁", "123.46万", "300001"}};
    for (std::size_t r = 0; r < texts.size(); ++r) {
        const ListRow& row = byIncome.rows[r];
        EXPECT_EQ(row.height, 25);
        for (int c = 0; c < 4; ++c) EXPECT_EQ(row.Text(c), texts[r][std::size_t(c)]) << r << "," << c;
        const std::uint32_t colour = r == 2 ? 0xFFFF8C00u : 0xFFFFFFFFu;
        EXPECT_EQ(row.Colour(0), 0xFFF5F5F5u);
        EXPECT_EQ(row.Colour(1), colour);
        EXPECT_EQ(row.Colour(2), colour);
    }

    const CompetitorList byProfit = BuildCompetitorList(answer, kCompetitorsByGrossProfit, "无此股");
    ASSERT_EQ(byProfit.rows.size(), 3u);
    EXPECT_EQ(byProfit.rows[1].Text(2), "0.99亿");
    EXPECT_EQ(byProfit.rows[2].Text(2), "23.46万");
    EXPECT_EQ(byProfit.shownRow, 0);
    for (const ListRow& row : byProfit.rows) EXPECT_EQ(row.Colour(1), 0xFFFFFFFFu);

    EXPECT_TRUE(BuildCompetitorList(answer, 3, "丁").rows.empty());
    EXPECT_TRUE(BuildCompetitorList("", kCompetitorsByIncome, "丁").rows.empty());
}

TEST(CompanyProfileTest, MainBusinessOfTheLastPeriod) {
    const std::string answer = ReadFixture("sectors/company_main_business.json");
    const MainBusinessStructure product = BuildMainBusinessStructure(answer, 1);
    ASSERT_EQ(product.rows.size(), 3u);
    const std::vector<std::pair<std::string, std::string>> rows = {{"  工业机器人", "1亿  \r\n30.5%"},
                                                                   {"  减速器", "10000万  \r\n25%"},
                                                                   {"  其他", "1.23万  \r\n-3.2%"}};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(product.rows[r].Text(0), rows[r].first);
        EXPECT_EQ(product.rows[r].Text(1), rows[r].second);
        EXPECT_EQ(product.rows[r].height, 30);
        EXPECT_EQ(product.rows[r].Colour(1), 0xFFF5F5F5u);
    }
    EXPECT_EQ(product.colours, (std::vector<std::uint32_t>{0xFFFF0000u, 0xFFFF8C00u, 0xFFFFFF00u}));
    EXPECT_EQ(product.sliceValues, (std::vector<double>{10000, 10000, 1}));
    EXPECT_EQ(product.sliceRows, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(product.totalCaption, "2亿  \r\n主营收入");

    const MainBusinessStructure area = BuildMainBusinessStructure(answer, 3);
    ASSERT_EQ(area.rows.size(), 2u);
    EXPECT_EQ(area.rows[1].Text(0), "  海外");
    EXPECT_EQ(area.totalCaption, "2亿  \r\n主营收入");
    EXPECT_EQ(BuildMainBusinessStructure(answer, 2).rows.size(), 1u);

    for (const char* broken : {"", R"({"data":{"product":[]}})"}) {
        const MainBusinessStructure none = BuildMainBusinessStructure(broken, 1);
        EXPECT_TRUE(none.rows.empty() && none.sliceValues.empty());
        EXPECT_EQ(none.totalCaption, "") << "no total without a business";
    }

    // The ten colours in order, then from the first again.
    const std::uint32_t colours[] = {0xFFFF0000u, 0xFFFF8C00u, 0xFFFFFF00u, 0xFF00FFFFu, 0xFF9400D3u,
                                     0xFFFF00FFu, 0xFFF5F5F5u, 0xFF0000CDu, 0xFF00FF7Fu, 0xFFCD853Fu};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(MainBusinessColour(i), colours[i]);
    EXPECT_EQ(MainBusinessColour(10), colours[0]);
}

// `head`, then `count` entries made by `entry` (given the entry's number) separated by commas, then `tail`.
std::string LongAnswer(const std::string& head, const std::string& tail, int count,
                       const std::function<std::string(int)>& entry) {
    std::string answer = head;
    for (int i = 0; i < count; ++i) answer += (i ? "," : "") + entry(i);
    return answer + tail;
}

TEST(CompanyProfileTest, LongAnswersAreCutBeforeThePanels) {
    constexpr int kLong = 50000;
    const auto businesses =
        ParseCompanyBusinesses(LongAnswer(R"({"data":{"business_name_list":[)", "]}}", kLong, [](int i) {
            return R"({"name":"业务)" + std::to_string(i) + R"(","id":")" + std::to_string(i) + R"("})";
        }));
    ASSERT_EQ(businesses.size(), std::size_t(kCompanyDataRows));
    EXPECT_EQ(businesses.front(), (CompanyBusiness{"业务0", "0"}));
    EXPECT_EQ(businesses.back().id, std::to_string(kCompanyDataRows - 1));

    const CompetitorList competitors = BuildCompetitorList(
        LongAnswer(R"({"data":[{"top_company_list":[)", "]}]}", kLong,
                   [](int i) {
                       return R"({"company_name":"公司)" + std::to_string(i) + R"(","income":1,"code":")" +
                              std::to_string(100000 + i) + R"("})";
                   }),
        kCompetitorsByIncome, "公司49999");
    ASSERT_EQ(competitors.rows.size(), std::size_t(kCompanyDataRows));
    EXPECT_EQ(competitors.shownRow, 0);  // the current stock lies beyond the cut

    const MainBusinessStructure structure =
        BuildMainBusinessStructure(LongAnswer(R"({"data":{"product":[{"list":[)", "]}]}}", kLong,
                                              [](int i) {
                                                  return R"({"name":"产品)" + std::to_string(i) +
                                                         R"(","income":100000000,"gross_margin":"1"})";
                                              }),
                                   1);
    EXPECT_EQ(structure.rows.size(), std::size_t(kCompanyDataRows));
    EXPECT_EQ(structure.colours.size(), std::size_t(kCompanyDataRows));
    EXPECT_EQ(structure.sliceValues.size(), std::size_t(kCompanyDataRows));
    EXPECT_EQ(structure.totalCaption, std::to_string(kCompanyDataRows) + "亿  \r\n主营收入");
}

TEST(CompanyProfileTest, RepeatedOrBlankEntriesAreNoRows) {
    // Businesses: a repeated id is the same business, one without a name or an id no business.
    EXPECT_EQ(ParseCompanyBusinesses(ReadFixture("sectors/company_business_list_repeats.json")),
              (std::vector<CompanyBusiness>{{"减速器", "1"}, {"伺服", "2"}}));

    // Competitors: ranked among the companies kept; the current one shown at its kept row.
    const CompetitorList competitors = BuildCompetitorList(
        ReadFixture("sectors/company_competitors_repeats.json"), kCompetitorsByIncome, "丁");
    ASSERT_EQ(competitors.rows.size(), 2u);
    const std::vector<std::vector<std::string>> texts = {{"1", "汇川技术", "0.12亿", "300124"},
                                                         {"2", "丁", "123.46万", "300001"}};
    for (std::size_t r = 0; r < texts.size(); ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(competitors.rows[r].Text(c), texts[r][std::size_t(c)]) << r << "," << c;
    EXPECT_EQ(competitors.shownRow, 1);

    // Main business: one row, colour and slice per entry kept; only they count in the total.
    const MainBusinessStructure structure =
        BuildMainBusinessStructure(ReadFixture("sectors/company_main_business_repeats.json"), 1);
    ASSERT_EQ(structure.rows.size(), 2u);
    EXPECT_EQ(structure.rows[0].Text(0), "  工业机器人");
    EXPECT_EQ(structure.rows[1].Text(0), "  其他");
    EXPECT_EQ(structure.colours, (std::vector<std::uint32_t>{0xFFFF0000u, 0xFFFF8C00u}));
    EXPECT_EQ(structure.sliceValues, (std::vector<double>{10000, 1}));
    EXPECT_EQ(structure.totalCaption, "1亿  \r\n主营收入");
}

// An answer with nulls: a missing number shows no figure ("0万", "（0%)", "（%)" or a lone "%"), the name
// beside it stays, and a main business without its income takes no slice.
TEST(CompanyProfileTest, AMissingNumberShowsNoFigure) {
    const auto cells = CompanyInfoCells(ReadFixture("sectors/company_base_info_nulls.json"));
    EXPECT_EQ(cells[2].text, "吴波") << "a controller without a share";
    EXPECT_EQ(cells[4].text, "工业机器人") << "a profitable business without a profit rate";
    EXPECT_EQ(
        CompanyInfoCells(R"({"data":{"management":{"final_controller":[{"name":"吴波","rate":"--"}]}}})")[2]
            .text,
        "吴波");

    for (int mode : {kCompetitorsByIncome, kCompetitorsByGrossProfit}) {
        const CompetitorList competitors =
            BuildCompetitorList(ReadFixture("sectors/company_competitors_nulls.json"), mode, "丁");
        ASSERT_EQ(competitors.rows.size(), 3u) << mode;
        EXPECT_EQ(competitors.rows[0].Text(1), "汇川技术");
        EXPECT_EQ(competitors.rows[0].Text(2), "") << "null amount, mode " << mode;
        EXPECT_EQ(competitors.rows[1].Text(2), "") << "no amount, mode " << mode;
        EXPECT_EQ(competitors.rows[2].Text(2), mode == kCompetitorsByIncome ? "123.46万" : "23.46万");
    }

    const MainBusinessStructure structure =
        BuildMainBusinessStructure(ReadFixture("sectors/company_main_business_nulls.json"), 1);
    ASSERT_EQ(structure.rows.size(), 3u) << "every named entry is a row";
    const std::pair<const char*, const char*> rows[] = {
        {"  工业机器人", "  \r\n30.5%"}, {"  减速器", "1亿  \r\n"}, {"  其他", "  \r\n"}};
    for (std::size_t r = 0; r < 3; ++r) {
        EXPECT_EQ(structure.rows[r].Text(0), rows[r].first);
        EXPECT_EQ(structure.rows[r].Text(1), rows[r].second) << r;
    }
    EXPECT_EQ(structure.sliceRows, (std::vector<int>{1}));
    EXPECT_EQ(structure.sliceValues, (std::vector<double>{10000}));
    EXPECT_EQ(structure.colours, (std::vector<std::uint32_t>{0xFFFF0000u, 0xFFFF8C00u, 0xFFFFFF00u}));
    EXPECT_EQ(structure.totalCaption, "1亿  \r\n主营收入");
}

// An answer that is none of its kind (a failed request gives "", an error page is no JSON, and JSON of
// another shape holds something else where the data stands) is a failed one; an answer of its kind
// that holds nothing (its list empty, null or absent; entries without a name) is not. Neither gives a
// row, a slice or a main-business total.
TEST(CompanyProfileTest, FailedAnswersAndAnswersThatHoldNothing) {
    const char* const failedEverywhere[] = {"",
                                            "<html><body>404 Not Found</body></html>",
                                            "Internal Server Error",
                                            "[1,2]",
                                            "null",
                                            R"({"data":null})",
                                            R"({"status_code":-1,"status_msg":"error"})"};
    struct AnswerCase {
        const char* answer;
        bool failed;
    };
    const AnswerCase mainBusiness[] = {
        {R"({"data":[]})", true},
        {R"({"data":{"product":{"list":[]}}})", true},
        {R"({"data":{"product":"none"}})", true},
        {R"({"data":{"product":[{"list":{"name":"甲","income":1}}]}})", true},
        {R"({"data":{}})", false},
        {R"({"data":{"product":null,"industry":[{"list":[{"name":"甲","income":1}]}]}})", false},
        {R"({"data":{"product":[]}})", false},
        {R"({"data":{"product":[{"list":null}]}})", false},
        {R"({"data":{"product":[{}]}})", false},
        {R"({"data":{"product":[{"list":[]}]}})", false},
        {R"({"data":{"product":[{"list":[null,{"name":null,"income":null,"gross_margin":null}]}]}})", false},
    };
    const auto expectNoBusiness = [](const char* answer, bool failed) {
        const MainBusinessStructure structure = BuildMainBusinessStructure(answer, 1);
        EXPECT_EQ(structure.failed, failed) << answer;
        EXPECT_TRUE(structure.rows.empty() && structure.colours.empty() && structure.sliceValues.empty())
            << answer;
        EXPECT_EQ(structure.totalCaption, "") << answer;
    };
    for (const char* answer : failedEverywhere) expectNoBusiness(answer, true);
    for (const auto& c : mainBusiness) expectNoBusiness(c.answer, c.failed);
    // Named entries none of which has its income: their rows without figures, and no total.
    const MainBusinessStructure noIncome = BuildMainBusinessStructure(
        R"({"data":{"product":[{"list":[{"name":"甲","income":null,"gross_margin":"3"},{"name":"乙"}]}]}})",
        1);
    EXPECT_FALSE(noIncome.failed);
    ASSERT_EQ(noIncome.rows.size(), 2u);
    EXPECT_EQ(noIncome.rows[0].Text(1), "  \r\n3%");
    EXPECT_TRUE(noIncome.sliceValues.empty());
    EXPECT_EQ(noIncome.totalCaption, "");
    EXPECT_FALSE(BuildMainBusinessStructure(ReadFixture("sectors/company_main_business.json"), 1).failed);

    const AnswerCase competitors[] = {
        {R"({"data":{}})", true},
        {R"({"data":[{"top_company_list":{"company_name":"甲","code":"1"}}]})", true},
        {R"({"data":[]})", false},
        {R"({"data":[{"top_company_list":null}]})", false},
        {R"({"data":[{"top_company_list":[]}]})", false},
        {R"({"data":[{"top_company_list":[null,{"company_name":null,"code":null}]}]})", false},
    };
    for (int mode : {kCompetitorsByIncome, kCompetitorsByGrossProfit}) {
        for (const char* answer : failedEverywhere) {
            const CompetitorList list = BuildCompetitorList(answer, mode, "丁");
            EXPECT_TRUE(list.failed && list.rows.empty()) << answer;
        }
        for (const auto& c : competitors) {
            const CompetitorList list = BuildCompetitorList(c.answer, mode, "丁");
            EXPECT_EQ(list.failed, c.failed) << c.answer;
            EXPECT_TRUE(list.rows.empty()) << c.answer;
        }
        EXPECT_FALSE(BuildCompetitorList(ReadFixture("sectors/company_competitors.json"), mode, "丁").failed);
    }

    const AnswerCase businesses[] = {
        {R"({"data":[]})", true},
        {R"({"data":{"business_name_list":{"name":"甲","id":"1"}}})", true},
        {R"({"data":{}})", false},
        {R"({"data":{"business_name_list":null}})", false},
        {R"({"data":{"business_name_list":[]}})", false},
        {R"({"data":{"business_name_list":[{"name":null,"id":null}]}})", false},
    };
    for (const char* answer : failedEverywhere) EXPECT_TRUE(BusinessListAnswerFailed(answer)) << answer;
    for (const auto& c : businesses) {
        EXPECT_EQ(BusinessListAnswerFailed(c.answer), c.failed) << c.answer;
        EXPECT_TRUE(ParseCompanyBusinesses(c.answer).empty()) << c.answer;
    }
    EXPECT_FALSE(BusinessListAnswerFailed(ReadFixture("sectors/company_business_list.json")));

    for (const char* answer : failedEverywhere) EXPECT_TRUE(CompanyInfoAnswerFailed(answer)) << answer;
    EXPECT_TRUE(CompanyInfoAnswerFailed(R"({"data":[]})"));
    for (const char* answer : {R"({"data":{}})", R"({"data":{"industry":null}})"}) {
        EXPECT_FALSE(CompanyInfoAnswerFailed(answer)) << answer;
        for (const ListCell& cell : CompanyInfoCells(answer)) EXPECT_EQ(cell.text, "") << answer;
    }
    EXPECT_FALSE(CompanyInfoAnswerFailed(ReadFixture("sectors/company_base_info.json")));
}

TEST(CompanyProfileTest, SliceTipShares) {
    const char* total = "2亿  \r\n主营收入";
    EXPECT_EQ(MainBusinessSliceTip("  工业 机器人", "1亿  \r\n30.5%", total), "工业机器人\r\n收入占比:50%");
    // A 万 figure is turned into 亿 before the share is taken.
    EXPECT_EQ(MainBusinessSliceTip("  减速器", "10000万  \r\n25%", total), "减速器\r\n收入占比:50%");
    EXPECT_EQ(MainBusinessSliceTip("  其他", "1.23万  \r\n-3.2%", "0.003亿  \r\n主营收入"),
              "其他\r\n收入占比:4.1%");
    EXPECT_EQ(MainBusinessSliceTip("  其他", "1.23万  \r\n-3.2%", "0亿  \r\n主营收入"),
              "其他\r\n收入占比:0%");
}

// A base-information answer without highlights or main business.
constexpr const char* kNoBaseInfo = R"({"data":{}})";

TEST(StockProfileTipTextTest, PlateNamesArePaddedToTwelveBytes) {
    const std::pair<const char*, const char*> names[] = {{"机器人", "机器人      "},
                                                         {"AI", "AI          "},
                                                         {"六个汉字名称", "六个汉字名称"},
                                                         {"人形机器人概念股", "人形机器人概念股"},
                                                         {"", "            "}};
    for (const auto& [name, padded] : names) EXPECT_EQ(PaddedPlateName(name), padded) << name;
}

TEST(StockProfileTipTextTest, TipTextWithCoreThemesAndSortedPlates) {
    const std::string base = ReadFixture("sectors/company_base_info.json");
    const std::string plates = ReadFixture("sectors/stock_plates.json");
    EXPECT_EQ(StockProfileTipText("丁\r\n300001\r\n", base, plates),
              "丁(300001)\r\n公司亮点:国内工业机器人龙头\r\n主营业务:工业机器人及核心部件\r\n\r\n"
              "核心题材:机器人       人形机器人概念股 减速器       \r\n\r\n"
              "人形机器人概念股 3.46%\r\n"
              "机器人       1.5%\r\n"
              "减速器       1.5%\r\n"
              "AI           -0.5%\r\n");
    // The extra blank line of a cell with the industry line changes nothing.
    EXPECT_EQ(StockProfileTipText("丁\r\n300001\r\n\r\n", base, plates).substr(0, 13), "丁(300001)\r\n");
    // Fewer plates, fewer themes.
    EXPECT_EQ(
        StockProfileTipText("甲\r\n600001\r\n", kNoBaseInfo, R"({"ListJX":[["1","AI",2]]})"),
        "甲(600001)\r\n公司亮点:\r\n主营业务:\r\n\r\n核心题材:AI           \r\n\r\nAI           2%\r\n");
}

// A failed answer says so in its part of the tip, never as a stock without highlights or plates: the
// base information in the highlights and the main business, the plates in the core themes, with no
// plate line. A plates answer holding no plate says 无数据.
TEST(StockProfileTipTextTest, FailedAnswersSaySo) {
    const std::string plates = R"({"ListJX":[["1","AI",2]]})";
    const std::string base = ReadFixture("sectors/company_base_info.json");
    const std::string failedBase = "甲(600001)\r\n公司亮点:数据获取失败\r\n主营业务:数据获取失败\r\n\r\n";
    const std::string goodBase =
        "甲(600001)\r\n公司亮点:国内工业机器人龙头\r\n主营业务:工业机器人及核心部件\r\n\r\n";
    const std::string aiPlate = "核心题材:AI           \r\n\r\nAI           2%\r\n";
    const std::string failedPlates = "核心题材:数据获取失败\r\n\r\n";
    const struct {
        std::string base, plates, text;
    } cases[] = {
        {"", plates, failedBase + aiPlate},
        {"<html>502 Bad Gateway</html>", plates, failedBase + aiPlate},
        {R"({"data":null})", plates, failedBase + aiPlate},
        {R"({"data":[]})", plates, failedBase + aiPlate},
        {base, "", goodBase + failedPlates},
        {base, "<html>error</html>", goodBase + failedPlates},
        {base, R"({"errcode":"1001"})", goodBase + failedPlates},
        {base, R"({"ListJX":{"1":"AI"}})", goodBase + failedPlates},
        {"", "", failedBase + failedPlates},
        {base, R"({"ListJX":[]})", goodBase + "核心题材:无数据\r\n\r\n"},
        {base, R"({"ListJX":[[null,"AI",2],["1",null,1]]})", goodBase + "核心题材:无数据\r\n\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StockProfileTipText("甲\r\n600001\r\n", c.base, c.plates), c.text)
            << c.base << " | " << c.plates;
}

TEST(StockProfileTipTextTest, APlateOnceAndBlankPlatesNotAtAll) {
    EXPECT_EQ(StockProfileTipText(
                  "甲\r\n600001\r\n", kNoBaseInfo,
                  R"({"ListJX":[["1","AI",2],[null,"空",9],["1","AI",2],["2",null,8],["3","芯片",1]]})"),
              "甲(600001)\r\n公司亮点:\r\n主营业务:\r\n\r\n核心题材:AI           芯片         \r\n\r\n"
              "AI           2%\r\n芯片         1%\r\n");
}

// A plate whose figure the answer lacks shows its name without a figure, never "0%", after the plates
// with one; a figure of 0 is still a figure.
TEST(StockProfileTipTextTest, APlateWithoutItsFigureShowsItsNameAlone) {
    EXPECT_EQ(
        StockProfileTipText("甲\r\n600001\r\n", kNoBaseInfo,
                            R"({"ListJX":[["1","AI",null],["2","芯片",-1],["3","算力"],["4","光模块",""],)"
                            R"(["5","机器人","--"],["6","储能",0],["7","液冷","2.5"]]})"),
        "甲(600001)\r\n公司亮点:\r\n主营业务:\r\n\r\n核心题材:AI           芯片         算力         \r\n\r\n"
        "液冷         2.5%\r\n储能         0%\r\n芯片         -1%\r\n"
        "AI          \r\n算力        \r\n光模块      \r\n机器人      \r\n");
}

}  // namespace
