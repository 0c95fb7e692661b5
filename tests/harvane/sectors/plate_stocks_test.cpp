#include "harvane/sectors/plate_stocks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/gbk.h"
#include "common/program_folder.h"
#include "common/text.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/sectors/auction_list.h"
#include "harvane/sectors/sector_review.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"
#include "sector_answers.h"
#include "support/fixtures.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace fs = std::filesystem;

namespace {

std::string ServerTarget(const std::string& url) {
    return url.substr(url.find("://") + 2);
}

PlateStock Stock(const std::string& code, const std::string& change = "1", const std::string& seal = "0") {
    PlateStock s;
    s.code = code;
    s.name = "甲";
    s.change = change;
    s.sealAmount = seal;
    s.netFlow = "0";
    s.amount = s.circulatingValue = "0";
    return s;
}

TEST(PlateStocksTextTest, ChangesAndThresholds) {
    struct Case {
        const char* change;
        const char* shown;
    } cases[] = {{"10", "10.00"},   {"-10", "-10.00"}, {"10.5", "10.50"}, {"9.98", "9.98"},
                 {"245", "245.00"}, {"-5.1", "-5.10"}, {"5.1", "5.1"},    {"0", "0"},
                 {"-0.3", "-0.30"}, {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(NormalisedChange(c.change), c.shown) << c.change;
    EXPECT_TRUE(ExceedsBound("5000000001", 5000000000.0));
    EXPECT_FALSE(ExceedsBound("5000000000", 5000000000.0));
    EXPECT_EQ(GetLineContaining("a@1\r\nb@2\r\nbb@3", "b@"), "b@2");
    EXPECT_EQ(GetLineContaining("a@1\r\n", "x"), "");
    EXPECT_EQ(CachedIndustry("300001@设备-机器人|减速器、\r\n600001@-|\r\n", "300001"),
              "设备-机器人|减速器、");
    EXPECT_EQ(CachedIndustry("300001@a@b|c\r\n", "300001"), "b|c");
    EXPECT_EQ(CachedIndustry("300001@x\r\n", "600001"), "");
}

TEST(PlateStocksTextTest, ViewModesAdmitTheirStocks) {
    struct Case {
        const char* mode;
        const char* code;
        const char* seal;
        bool admitted;
    } cases[] = {
        {"1", "600001", "0", true},
        {"2", "300001", "0", true},
        {"2", "688001", "0", true},
        {"2", "600001", "0", false},
        {"3", "000001", "0", true},
        {"3", "600001", "0", true},
        {"3", "688001", "0", false},
        {"3", "300001", "0", false},
        {"4", "600001", "5", true},
        {"4", "600001", "0", false},
        {"5", "600001", "5", false},
        {"", "600001", "5", false},
        // A stock without its seal amount does not say it is sealed at limit-up.
        {"4", "600001", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ViewModeAdmits(c.mode, Stock(c.code, "1", c.seal)), c.admitted) << c.mode << c.code;
}

TEST(PlateStocksRowTest, CellsColoursAndElements) {
    const auto stocks = ParsePlateStocks(ReadFixture("sectors/plate_stocks.json"));
    ASSERT_TRUE(stocks);
    ASSERT_EQ(stocks->size(), 4u);
    StockRowLook look;
    look.chiNextColour = 0xFF112233u;
    look.starColour = 0xFF445566u;
    const StockListRow a =
        BuildPlateStockRow((*stocks)[0], 0, "自动化设备-机器人|减速器、", "13:30:00", look);
    EXPECT_EQ(a.row.height, 35);
    EXPECT_EQ(a.row.Text(0), "1");
    EXPECT_EQ(a.row.Text(2), "丁\r\n300001\r\n");
    EXPECT_EQ(a.row.Colour(2), 0xFF112233u);
    EXPECT_EQ(a.row.Text(4), "10.00%\r\n\r\n");
    EXPECT_EQ(a.row.Colour(4), 0xFFFF0000u);
    EXPECT_EQ(a.row.Text(5), "-0.12亿\r\n\r\n");
    EXPECT_EQ(a.row.Colour(5), 0xFF00FF00u);
    EXPECT_EQ(a.row.Text(6), "3.46%\r\n\r\n");
    EXPECT_EQ(a.row.Text(7), "1.5亿\r\n\r\n");
    EXPECT_EQ(a.row.Text(8), "机器人\r\n芯片\r\n");
    EXPECT_EQ(a.row.Colour(8), 0xFF00FFFFu);
    EXPECT_EQ(a.row.Text(9), "60亿\r\n\r\n");
    EXPECT_EQ(a.row.Colour(9), 0xFFFF8C00u);
    EXPECT_EQ(a.row.Text(10), "12亿\r\n\r\n");
    EXPECT_EQ(a.row.Colour(10), 0xFFFF00FFu);
    EXPECT_EQ(a.row.Text(11), "2.1");
    EXPECT_EQ(a.elements, (std::vector<CellElement>{{2, 0, "", 0xFFFF00FFu},
                                                    {2, 1, "龙头", 0xFFFFFF00u},
                                                    {4, 0, "首板", 0xFFC0C0C0u},
                                                    {5, 0, "13:30:00", 0xFFC0C0C0u}}));

    const StockListRow b = BuildPlateStockRow((*stocks)[1], 1, "", "09:31:00", look);
    EXPECT_EQ(b.row.Text(4), "-10.00%\r\n\r\n");
    EXPECT_EQ(b.row.Colour(4), 0xFF80E000u);
    EXPECT_EQ(b.row.Colour(2), 0xFFC0C0C0u);
    EXPECT_EQ(b.row.Text(5), "1234.57万\r\n\r\n");
    EXPECT_EQ(b.row.Text(7), "0\r\n\r\n");
    EXPECT_EQ(b.row.Colour(9), 0xFFC0C0C0u);
    EXPECT_EQ(b.row.Colour(11), 0xFF80E000u);
    EXPECT_EQ(b.elements[0], (CellElement{2, 0, "破板", 0xFF80E000u}));
    EXPECT_EQ(b.elements.size(), 3u) << "no limit-up time element for an unsealed stock";

    const StockListRow c = BuildPlateStockRow((*stocks)[2], 2, "", "", look);
    EXPECT_EQ(c.row.Colour(2), 0xFF445566u);
    EXPECT_EQ(c.row.Text(4), "10.50%\r\n\r\n");
    EXPECT_EQ(c.row.Text(5), "0万\r\n\r\n");
    EXPECT_EQ(c.elements.back(), (CellElement{5, 0, "", 0xFFC0C0C0u})) << "sealed but not in the pool";

    look.showIndustry = true;
    const StockListRow d = BuildPlateStockRow((*stocks)[3], 3, "电子-元件|电容、电阻、", "", look);
    EXPECT_EQ(d.row.height, 45);
    EXPECT_EQ(d.row.Text(2), "丙\r\n002001\r\n\r\n");
    EXPECT_EQ(d.row.Text(3), "5\r\n\r\n\r\n");
    EXPECT_EQ(d.row.Text(4), "9.98%\r\n\r\n\r\n");
    EXPECT_EQ(d.row.Text(8), "机器人\r\n\r\n");
    EXPECT_EQ(d.elements[d.elements.size() - 2], (CellElement{2, 2, "电子-元件", 0xFF00FF00u}));
    EXPECT_EQ(d.elements.back(), (CellElement{2, 3, "电容、电阻、", 0xFFFF8C00u}));
}

// A stock that comes again in the same answer is no new row, in the plate's ranking (and so the
// auction list) and in the range review alike.
TEST(PlateStocksRowTest, ARepeatedStockIsNoNewRow) {
    const std::string list =
        R"(["600001","甲"],["600002","乙"],["600001","甲"],["600002","乙"],["600001","甲"])";
    const auto stocks = ParsePlateStocks(R"({"list":[)" + list + "]}", 100);
    ASSERT_TRUE(stocks);
    ASSERT_EQ(stocks->size(), 2u);
    EXPECT_EQ((*stocks)[0].code, "600001");
    EXPECT_EQ((*stocks)[1].code, "600002");
    const auto reviewed = ParseReviewStocks(R"({"List":[)" + list + "]}", 100);
    ASSERT_TRUE(reviewed);
    ASSERT_EQ(reviewed->size(), 2u);
    EXPECT_EQ((*reviewed)[0].code, "600001");
    EXPECT_EQ((*reviewed)[1].code, "600002");
}

// A stock whose figures the answer lacks (only its code and name came, or nulls) shows none of them: no
// "0", no "0.00" and no lone "%" or sign, in the day list, the auction list and the range review alike.
TEST(PlateStocksRowTest, FiguresTheAnswerLacksShowNothing) {
    const auto lines = [](const std::string& cell) { return ReplaceTextChain(cell, "\r\n", ""); };
    for (const std::string& entry : {std::string(R"(["300001","丁"])"),
                                     std::string(R"(["300001","丁",null,null,null,null,null,null,null,null,)"
                                                 R"(null,null,null,null,null,null,null,null,null,null,null,)"
                                                 R"(null,null,null,null,null,null,null,null,null,null,null,)"
                                                 R"(null,null,null,null,null,null,null,null,null,null])")}) {
        SCOPED_TRACE(entry);
        const auto stocks = ParsePlateStocks(R"({"list":[)" + entry + "]}");
        ASSERT_TRUE(stocks);
        ASSERT_EQ(stocks->size(), 1u);
        const StockListRow day = BuildPlateStockRow(stocks->front(), 0, "", "09:31:00", StockRowLook{});
        for (int c = 3; c <= 11; ++c) EXPECT_EQ(lines(day.row.Text(c)), "") << "day list, column " << c;
        for (const CellElement& e : day.elements) EXPECT_EQ(e.text, "") << e.column << "," << e.element;
        EXPECT_FALSE(ViewModeAdmits("4", stocks->front())) << "no seal amount: no limit-up stock";
        const StockListRow auction = BuildAuctionRow(stocks->front(), 0);
        for (int c = 3; c <= 9; ++c) EXPECT_EQ(lines(auction.row.Text(c)), "") << "auction, column " << c;
        const auto reviewed = ParseReviewStocks(R"({"List":[)" + entry + "]}");
        ASSERT_TRUE(reviewed);
        ASSERT_EQ(reviewed->size(), 1u);
        const StockListRow review = BuildReviewRow(reviewed->front(), 0, "", false, 0, 0);
        for (int c = 3; c <= 10; ++c) EXPECT_EQ(lines(review.row.Text(c)), "") << "review, column " << c;
    }
    EXPECT_EQ(SignedAmountText("-"), "") << "a sign without an amount";
}

TEST(PlateStocksRowTest, LastLimitUpTimesInSecondsOrMilliseconds) {
    const auto times = ReadLastLimitUpTimes(ReadFixture("sectors/ths_limit_up_pool.json"));
    EXPECT_EQ(times.at("300001"), "13:30:00");
    EXPECT_EQ(times.at("600009"), "13:31:40");
    EXPECT_EQ(times.count("600001"), 0u);
    EXPECT_TRUE(ReadLastLimitUpTimes("<html>").empty());
}

// The pool and the business list keep a key once and read no further than their bound.
TEST(PlateStocksRowTest, PoolAndBusinessAnswersKeepEachKeyOnce) {
    std::string pool = R"({"data":{"info":[{"code":"","last_limit_up_time":"1707370200"})";
    for (int i = 0; i < 500; ++i)
        pool += R"(,{"code":")" + std::to_string(600000 + i) + R"(","last_limit_up_time":"1707370200"})";
    const auto times = ReadLastLimitUpTimes(pool + "]}}");
    EXPECT_EQ(times.size(), std::size_t(kSectorLimitUpPoolRows) - 1);
    EXPECT_EQ(times.count(""), 0u);

    EXPECT_EQ(
        CompanyIndustryText(
            R"({"data":{"industry":{"hy2":"机械","hy3":"机器人"}}})",
            R"({"data":{"business_name_list":[{"name":"减速器"},{"name":""},{"name":"减速器"},{"name":"伺服"}]}})"),
        "机械-机器人|减速器、伺服、");
}

TEST(PlateStocksRowTest, CacheFileNamesStayInTheirFolder) {
    TempFolder folder;
    SetProgramFolder(folder.Path());
    const std::string folderPath = DataFilePath("开盘啦数据/板块/");
    EXPECT_EQ(PlateStocksCachePath("A/B"), folderPath + "AB.txt");
    EXPECT_EQ(PlateStocksCachePath("..\\x"), folderPath + "..x.txt");
    EXPECT_EQ(PlateStocksCachePath("../x"), folderPath + "..x.txt");
    EXPECT_EQ(PlateStocksCachePath(".."), "");
    EXPECT_EQ(PlateStocksCachePath(""), "");
    EXPECT_FALSE(AppendPlateStocksCache("..", {"300001@a|b、"}));
    EXPECT_TRUE(AppendPlateStocksCache("../x", {"300001@a|b、"}));
    EXPECT_FALSE(fs::exists(fs::u8path(DataFilePath("开盘啦数据/x.txt"))));
    EXPECT_EQ(ReadDataFile(folderPath + "..x.txt"), "300001@a|b、\r\n");
    SetProgramFolder("");
}

class PlateStocksLoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetProgramFolder(folder_.Path());
        fs::create_directories(fs::u8path(DataFolder()));
        InitGlobals();
        currentTradingDate.Set("2024-02-08");
        SetTestClock(MakeDateTime(2024, 2, 8, 10, 0));  // 2024-02-08 is being traded
        AnswerPlateStockRequests(server_);
    }
    void TearDown() override {
        ClearTestClock();
        SetProgramFolder("");
    }

    PlateStocksRequest Request(const std::string& day, const std::string& viewMode = "1",
                               const std::string& order = "1") const {
        return PlateStocksRequest{"801001", "A/B", day, order, viewMode, "6", "2024-02-08"};
    }
    std::vector<std::string> Targets() const {
        std::vector<std::string> targets;
        for (const RecordedRequest& r : server_.Requests()) targets.push_back(r.target);
        return targets;
    }
    std::string CacheBytes() const {
        std::ifstream in(fs::u8path(PlateStocksCachePath("AB")), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    TempFolder folder_;
    TestServer server_;
    ScopedBaseUrl redirect_{server_};
};

TEST_F(PlateStocksLoadTest, TodayAsksTheLiveHostAndCachesEachIndustryOnce) {
    std::vector<std::string> statuses, firsts;
    PlateStocksSink sink;
    sink.status = [&](const std::string& s) { statuses.push_back(s); };
    sink.firstStock = [&](const std::string& code, const std::string& name) {
        firsts.push_back(code + name);
    };
    const auto rows = LoadPlateStocks(Request("2024-02-08"), sink);
    const std::vector<std::string> targets = Targets();
    ASSERT_EQ(targets.size(), 2u + 4 * 2);
    EXPECT_EQ(targets[0], ServerTarget(ThsSectorLimitUpPoolUrl("2024-02-08")));
    EXPECT_EQ(targets[0],
              "/data.10jqka.com.cn/dataapi/limit_up/limit_up_pool?page=1&limit=100&field=330323,330324,"
              "330325&date=20240208&order_field=330324&_=1684330538473");
    EXPECT_EQ(targets[1],
              "/" + KaiPanLaHostName(KaiPanLaHost::kLive) +
                  "/w1/api/index.php?Order=1&a=ZhiShuStockList_W8&st=50&c=ZhiShuRanking&PhoneOSNew=1&old=1&"
                  "DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&IsZZ=0&Token=0&Index=0&apiv=w29&Type=6&"
                  "UserID=0&PlateID=801001&");
    EXPECT_EQ(targets[2], ServerTarget(CompanyBaseInfoUrl("300001")));
    EXPECT_EQ(targets[2],
              "/basic.10jqka.com.cn/basicapi/company_info/merge_info/v1/base_info/?code=300001&market=33&"
              "type=stock&locale=zh_CN");
    EXPECT_EQ(targets[3],
              "/basic.10jqka.com.cn/basicapi/operate/competitiveness/v1/business_list/?code=300001&"
              "market=33&type=stock&sort_index=income&locale=zh_CN");
    EXPECT_EQ(statuses, (std::vector<std::string>{"正在载入股票...", "正在载入：丁", "正在载入：甲",
                                                  "正在载入：乙", "正在载入：丙"}));
    EXPECT_EQ(firsts, std::vector<std::string>{"300001丁"});
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].elements.back(), (CellElement{5, 0, "13:30:00", 0xFFC0C0C0u}));
    const std::string line = "@自动化设备-机器人|减速器、伺服、\r\n";
    EXPECT_EQ(CacheBytes(), Utf8ToGbk("300001" + line + "600001" + line + "688001" + line + "002001" + line));

    // Cached codes make no company request.
    server_.Reset();
    server_.Answer("GET", "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php",
                   "a=ZhiShuStockList_W8", OkAnswer(ReadFixture("sectors/plate_stocks.json")));
    ASSERT_TRUE(WriteSetting(settings::kSectorStockCount, "20"));
    LoadPlateStocks(Request("2024-02-07"));
    ASSERT_EQ(server_.RequestCount(), 2u);
    EXPECT_EQ(
        server_.Requests()[1].target,
        "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) +
            "/w1/api/"
            "index.php?st=20&Index=0&old=1&Order=1&a=ZhiShuStockList_W8&apiv=w26&Type=6&c=ZhiShuRanking&"
            "PlateID=801001&Date=2024-02-07");
}

TEST_F(PlateStocksLoadTest, ViewModeNarrowsTheRowsButTheFirstStockStaysCurrent) {
    std::vector<std::string> firsts;
    PlateStocksSink sink;
    sink.firstStock = [&](const std::string& code, const std::string&) { firsts.push_back(code); };
    struct Case {
        const char* mode;
        std::vector<std::string> codes;
    } cases[] = {
        {"2", {"300001", "688001"}}, {"3", {"600001", "002001"}}, {"4", {"300001", "688001"}}, {"9", {}}};
    for (const Case& c : cases) {
        const auto rows = LoadPlateStocks(Request("2024-02-08", c.mode), sink);
        std::vector<std::string> codes;
        for (const StockListRow& r : rows) codes.push_back(r.row.Text(1));
        EXPECT_EQ(codes, c.codes) << c.mode;
        if (!rows.empty()) {
            EXPECT_EQ(rows[0].row.Text(0), "1");
        }
    }
    EXPECT_EQ(firsts, std::vector<std::string>(4, "300001"));
}

TEST_F(PlateStocksLoadTest, AFailedCompanyLookupIsNotCachedAndAFailedRankingShowsNothing) {
    server_.Answer("GET", ServerPath(CompanyBusinessListUrl("x")), CannedAnswer{500, "", {}, "{}"});
    const auto rows = LoadPlateStocks(Request("2024-02-08"));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_FALSE(fs::exists(fs::u8path(PlateStocksCachePath("AB"))));

    server_.Answer("GET", "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php",
                   "a=ZhiShuStockList_W8", CannedAnswer{500, "", {}, "oops"});
    std::vector<std::string> statuses;
    PlateStocksSink sink;
    sink.status = [&](const std::string& s) { statuses.push_back(s); };
    EXPECT_TRUE(LoadPlateStocks(Request("2024-02-08"), sink).empty());
    EXPECT_EQ(statuses, std::vector<std::string>{"正在载入股票..."});
}

TEST_F(PlateStocksLoadTest, AnswersAreCutToTheStocksAskedForAndOnlyShownStocksAreLookedUp) {
    // Two stocks without a code or a name, then far more stocks than the setting asks for.
    std::string list = R"([null,null],["","空"],["600001",""])";
    for (int i = 0; i < 300; ++i)
        list += R"(,[")" + std::to_string(600100 + i) + R"(","股)" + std::to_string(i) + R"("])";
    const std::string kaipanla = "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php";
    server_.Answer("GET", kaipanla, "a=ZhiShuStockList_W8", OkAnswer(R"({"list":[)" + list + "]}"));
    server_.Answer("GET", kaipanla, "a=InterviewsByDate", OkAnswer(R"({"List":[)" + list + "]}"));
    ASSERT_TRUE(WriteSetting(settings::kSectorStockCount, "20"));

    // The day list: st=20, the first 20 entries, 17 of them stocks, each with its two company requests.
    const auto rows = LoadPlateStocks(Request("2024-02-07"));
    ASSERT_EQ(rows.size(), 17u);
    EXPECT_EQ(rows[0].row.Text(1), "600100");
    EXPECT_EQ(server_.RequestCount(), 2u + 17 * 2);
    for (const RecordedRequest& r : server_.Requests()) EXPECT_EQ(r.query.find("code=&"), std::string::npos);

    // The range review of another plate: the same cut, the same company requests.
    server_.ForgetRequests();
    const SectorReviewRequest review{"801002", "C", "2024-02-01", "2024-02-07", "2", "1", "2024-02-08"};
    EXPECT_EQ(LoadSectorReview(review).size(), 17u);
    EXPECT_EQ(server_.RequestCount(), 1u + 17 * 2);

    struct Case {
        const char* setting;
        int rows;
    } cases[] = {{"20", 20}, {"120", 120}, {"", 50}, {"abc", 50}, {"0", 50}, {"-3", 50}};
    for (const Case& c : cases) EXPECT_EQ(PlateStockRows(c.setting), c.rows) << c.setting;
}

TEST_F(PlateStocksLoadTest, NoPlateOrNoDayAsksNothing) {
    PlateStocksRequest noPlate = Request("2024-02-07");
    noPlate.plateCode.clear();
    for (const PlateStocksRequest& r : {noPlate, Request("")}) {
        std::vector<std::string> statuses;
        PlateStocksSink sink;
        sink.status = [&](const std::string& s) { statuses.push_back(s); };
        EXPECT_TRUE(LoadPlateStocks(r, sink).empty());
        EXPECT_TRUE(statuses.empty());
    }
    EXPECT_EQ(Targets(), std::vector<std::string>{});

    // A row without a code is no stock: not shown, not current, and no company request with "code=".
    server_.Answer("GET", "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php",
                   "a=ZhiShuStockList_W8", OkAnswer(R"({"list":[[null,"无名"],["","空"],["300001","丁"]]})"));
    std::vector<std::string> firsts;
    PlateStocksSink sink;
    sink.firstStock = [&](const std::string& code, const std::string&) { firsts.push_back(code); };
    const auto rows = LoadPlateStocks(Request("2024-02-07"), sink);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].row.Text(1), "300001");
    EXPECT_EQ(firsts, std::vector<std::string>{"300001"});
    for (const std::string& target : Targets()) EXPECT_EQ(target.find("code=&"), std::string::npos) << target;
}

}  // namespace
