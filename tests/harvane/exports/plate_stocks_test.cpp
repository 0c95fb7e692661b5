#include "harvane/exports/plate_stocks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <atomic>
#include <map>
#include <memory>

#include "common/clock.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "harvane/state/globals.h"
#include "support/ended_workers.h"
#include "support/held_answer.h"
#include "support/test_server.h"

namespace {

const std::string kDevice = "DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936";
const char* kLivePath = "/apphwhq.longhuvip.com/w1/api/index.php";
const char* kHistoryPath = "/apphis.longhuvip.com/w1/api/index.php";
const char* kThsPath = "/data.10jqka.com.cn/dataapi/limit_up/continuous_limit_up";

std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// A KaiPanLa stock-list answer: one row of 40 fields per stock, the given fields set, the others "".
std::string StockListAnswer(const std::vector<std::map<int, std::string>>& stocks) {
    std::string s = "{\"list\":[";
    for (size_t i = 0; i < stocks.size(); ++i) {
        s += i ? ",[" : "[";
        for (int k = 0; k < 40; ++k) {
            auto it = stocks[i].find(k);
            s += (k ? "," : "") + Quoted(it == stocks[i].end() ? "" : it->second);
        }
        s += "]";
    }
    return s + "],\"errcode\":\"0\"}";
}

// A limit-up stock: code, name, board text, standing, reason, change; sealed (28) and listed (29).
std::map<int, std::string> Stock(const std::string& code, const std::string& name, const std::string& board,
                                 const std::string& standing, const std::string& reason = "机器人",
                                 const std::string& change = "10.01") {
    return {{0, code},   {1, name},      {4, reason},    {6, change},
            {23, board}, {24, standing}, {28, "123456"}, {29, "1"}};
}

// TongHuaShun's continuous limit-ups: groups of (code, continue_num).
std::string ContinuousAnswer(const ContinuousLimitUpGroups& groups) {
    std::string s = "{\"status_code\":0,\"data\":[";
    for (size_t j = 0; j < groups.size(); ++j) {
        s += std::string(j ? "," : "") + "{\"height\":" + std::to_string(j + 2) + ",\"code_list\":[";
        for (size_t k = 0; k < groups[j].size(); ++k)
            s += std::string(k ? "," : "") + "{\"code\":" + Quoted(groups[j][k].first) +
                 ",\"continue_num\":" + groups[j][k].second + "}";
        s += "]}";
    }
    return s + "]}";
}

TEST(PlateStocks, RequestsAreByteForByte) {
    const struct {
        PlateStockKind kind;
        bool live;
        std::string query;
    } cases[] = {
        {PlateStockKind::kTop100, true,
         "Order=1&a=ZhiShuStockList_W8&st=100&c=ZhiShuRanking&PhoneOSNew=1&old=1&" + kDevice +
             "&IsZZ=0&Token=0&Index=0&apiv=w30&Type=21&UserID=0&PlateID=801235&"},
        {PlateStockKind::kTop150, false,
         "Order=1&a=ZhiShuStockList_W8&st=150&c=ZhiShuRanking&PhoneOSNew=1&old=1&" + kDevice +
             "&IsZZ=0&Token=0&Index=0&Date=2024-05-09&apiv=w30&Type=21&UserID=0&PlateID=801235&"},
        {PlateStockKind::kAll, true,
         "Order=1&a=ZhiShuStockList_W8&st=100&c=ZhiShuRanking&PhoneOSNew=1&old=1&" + kDevice +
             "&IsZZ=0&Token=0&Index=0&apiv=w29&Type=6&UserID=0&PlateID=801235&"},
        {PlateStockKind::kWide, true,
         "Order=1&a=ZhiShuStockList_W8&st=500&c=ZhiShuRanking&PhoneOSNew=1&old=1&" + kDevice +
             "&IsZZ=0&Token=0&Index=0&apiv=w29&Type=6&UserID=0&PlateID=801235&"},
        {PlateStockKind::kWide, false,
         "st=1000&Index=0&old=1&Order=1&PhoneOSNew=1&PlateID=801235&Token=0&a=ZhiShuStockList_W8&UserID=0&"
         "apiv=w29&Type=6&c=ZhiShuRanking&Date=2024-05-09&" +
             kDevice + "&IsZZ=0&"},
    };
    for (const auto& c : cases) EXPECT_EQ(PlateStockQuery(c.kind, c.live, "801235", "2024-05-09"), c.query);
    EXPECT_EQ(PlateStockUrl(PlateStockKind::kTop100, false, "801235", "2024-05-09")
                  .rfind("https://apphis.longhuvip.com/w1/api/index.php?Order=1&", 0),
              0u);
    EXPECT_EQ(
        ContinuousLimitUpUrl("2024-05-09"),
        "https://data.10jqka.com.cn/dataapi/limit_up/continuous_limit_up?filter=HS,GEM2STAR&date=20240509");
    // The sub-plate table's two forms.
    EXPECT_EQ(SubPlateQuery(SubPlateForm::kLiveWithDevice, "801235"),
              "a=SonPlate_Info&c=ZhiShuRanking&PhoneOSNew=1&" + kDevice + "&apiv=w29&PlateID=801235&");
    EXPECT_EQ(SubPlateQuery(SubPlateForm::kHistoryWithDevice, "801235", "2024-05-09"),
              "a=SonPlate_Info&c=ZhiShuRanking&PhoneOSNew=1&" + kDevice +
                  "&IsShow=1&Date=2024-05-09&apiv=w29&PlateID=801235&");
}

TEST(PlateStocks, BoardCounts) {
    const ContinuousLimitUpGroups ths = {{{"600001", "4"}, {"600002", "3"}}, {{"000003", "2"}}};
    const ContinuousLimitUpGroups otherCodes = {{{"600009", "4"}}};
    const struct {
        const char* text;
        const char* code;
        const ContinuousLimitUpGroups* groups;
        const char* boards;
    } cases[] = {
        {"首板", "600001", &ths, "1"},          {"3连板", "600001", &ths, "3"},
        {"5天3板", "600002", &ths, "3"},        {"5天3板", "000003", &ths, "2"},
        {"5天3板", "600005", &otherCodes, "1"}, {"5天3板", "600005", nullptr, "5天3板"},
        {"新上", "600001", &ths, "新上"},       {"", "600001", &ths, ""},
    };
    const ContinuousLimitUpGroups none;
    for (const auto& c : cases)
        EXPECT_EQ(PlateBoardCount(c.text, c.code, c.groups ? *c.groups : none), c.boards)
            << c.text << " " << c.code;

    EXPECT_EQ(ParseContinuousLimitUps(ContinuousAnswer(ths)), ths);
    EXPECT_TRUE(ParseContinuousLimitUps("").empty());
    EXPECT_TRUE(ParseContinuousLimitUps("{\"data\":null}").empty());
}

TEST(PlateStocks, StandingNumbers) {
    const std::pair<const char*, int> cases[] = {{"龙一", 1},    {"龙三", 3},      {"龙十二", 12},
                                                 {"龙二十", 20}, {"龙九十九", 99}, {"龙头", 0},
                                                 {"", 99},       {"破板", 99}};
    for (auto [standing, number] : cases) EXPECT_EQ(PlateStandingNumber(standing), number) << standing;
}

TEST(PlateStocks, LimitUpRowsAreFilteredAndRankedByStanding) {
    const ContinuousLimitUpGroups ths = {{{"600004", "4"}}};
    auto sealedOff = Stock("600010", "无封单", "首板", "龙一");
    sealedOff[28] = "0";
    auto last = Stock("600020", "停止之后", "首板", "龙一");
    last[29] = "0";
    const std::string answer = StockListAnswer({
        Stock("600001", "甲", "首板", "龙二十", "A*B", "9.98"),
        Stock("600002", "乙", "2连板", "龙三"),
        Stock("600003", "丙", "首板", ""),
        Stock("600004", "丁", "6天4板", "龙头"),
        Stock("600005", "*ST戊", "首板", "龙一"),
        Stock("600006", "己", "首板", "破板"),
        Stock("600007", "庚", "新上", "龙二"),
        sealedOff,
        last,
        Stock("600030", "更后", "首板", "龙一"),
    });
    const std::vector<PlateStockRow> rows = LimitUpPlateStockRows(answer, ths);
    std::vector<std::string> codes;
    for (const PlateStockRow& r : rows) codes.push_back(r.code);
    // 龙头 (no numeral: 0) first, 龙三 before 龙二十, no standing (99) last; the scan ends at 600020.
    EXPECT_EQ(codes, (std::vector<std::string>{"600004", "600002", "600001", "600003"}));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].number, "1");
    EXPECT_EQ(rows[0].boards, "4");
    EXPECT_EQ(rows[1].boards, "2");
    EXPECT_EQ(rows[2].number, "3");
    EXPECT_EQ(rows[2].nameAndCode, "甲\r\n600001");
    EXPECT_EQ(rows[2].standing, "龙二十");
    EXPECT_EQ(rows[2].reason, "A*B");  // whole, though the order key joins the fields with "*"
    EXPECT_EQ(rows[2].change, "9.98");
    EXPECT_TRUE(LimitUpPlateStockRows("", ths).empty());
    EXPECT_TRUE(LimitUpPlateStockRows("{\"list\":[]}", ths).empty());
}

TEST(PlateStocks, AllStockRowsKeepEveryRowInOrder) {
    auto last = Stock("600020", "停止之后", "首板", "龙一");
    last[29] = "0";
    const std::string answer =
        StockListAnswer({Stock("600005", "*ST戊", "首板", "龙一"), Stock("600007", "庚", "新上", ""), last});
    const std::vector<PlateStockRow> rows = AllPlateStockRows(answer, {});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].number, "1");
    EXPECT_EQ(rows[0].nameAndCode, "*ST戊\r\n600005");
    EXPECT_EQ(rows[1].boards, "新上");
    EXPECT_EQ(rows[2].number, "3");
}

// A repeating answer lists each stock once; a row without its code or name is no stock; rows past what
// the request asked for (st=) are not read.
TEST(PlateStocks, RepeatedKeylessAndSurplusRowsAreNoStocks) {
    const std::string repeating = StockListAnswer({
        Stock("600001", "甲", "首板", "龙一"),
        Stock("600001", "甲", "首板", "龙一"),
        Stock("", "无码", "首板", "龙二"),
        Stock("600003", "", "首板", "龙三"),
        Stock("600002", "乙", "首板", "龙二"),
        Stock("600002", "乙", "首板", "龙二"),
    });
    using Read = std::vector<PlateStockRow> (*)(std::string_view, const ContinuousLimitUpGroups&, int);
    for (const Read read : {Read(LimitUpPlateStockRows), Read(AllPlateStockRows)}) {
        std::vector<std::string> codes;
        for (const PlateStockRow& r : read(repeating, {}, kPlateStockMostRows)) codes.push_back(r.code);
        EXPECT_EQ(codes, (std::vector<std::string>{"600001", "600002"}));
    }
    EXPECT_EQ(LimitUpPlateStockRows(repeating, {}).size(), 2u);
    EXPECT_EQ(AllPlateStockRows(repeating, {}).back().number, "2");

    struct Case {
        PlateStockKind kind;
        bool live;
        int rows;
    };
    for (const Case& c : std::vector<Case>{{PlateStockKind::kTop100, true, 100},
                                           {PlateStockKind::kTop150, false, 150},
                                           {PlateStockKind::kAll, false, 100},
                                           {PlateStockKind::kWide, true, 500},
                                           {PlateStockKind::kWide, false, 1000}}) {
        EXPECT_EQ(PlateStockRowCount(c.kind, c.live), c.rows);
        EXPECT_NE(PlateStockQuery(c.kind, c.live, "801001", "2024-05-10")
                      .find("st=" + std::to_string(c.rows) + "&"),
                  std::string::npos);
    }
    std::vector<std::map<int, std::string>> many;
    for (int i = 0; i < 101; ++i) many.push_back(Stock(std::to_string(600100 + i), "股", "首板", "龙一"));
    const std::string surplus = StockListAnswer(many);
    EXPECT_EQ(AllPlateStockRows(surplus, {}, 100).size(), 100u);
    EXPECT_EQ(LimitUpPlateStockRows(surplus, {}, 100).size(), 100u);
}

TEST(PlateStocks, SubPlateRecordsAndCells) {
    const std::vector<PlateRow> subPlates = {{"801001", "负", "-1.5"},
                                             {"801002", "甲", "3.5"},
                                             {"801003", "乙", "2"},
                                             {"801004", "丙", "2"},
                                             {"801005", "零", "0"}};
    const std::vector<std::string> records = SubPlateRecords(subPlates);
    EXPECT_EQ(records, (std::vector<std::string>{"801002#甲|3.5", "801003#乙|2", "801004#丙|2", "801005#零|0",
                                                 "801001#负|-1.5"}));
    const std::vector<SubPlateCell> cells = SubPlateCells("机器人", records);
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells[0].text, "机器人");
    EXPECT_EQ(cells[0].background, kPlateCellColor);
    EXPECT_EQ(cells[1].text, "甲\r\n3.5");
    EXPECT_EQ(cells[1].background, kPlateCellColor);
    EXPECT_EQ(cells[2].background, kRisingSubPlateColor);
    EXPECT_EQ(cells[4].background, kRisingSubPlateColor);  // zero
    EXPECT_EQ(cells[5].text, "负\r\n-1.5");
    EXPECT_EQ(cells[5].background, kFallingSubPlateColor);
    // A sub-plate repeated by the answer, or without its id or name, takes no cell.
    EXPECT_EQ(SubPlateRecords(
                  {{"801002", "甲", "3.5"}, {"801002", "甲", "3.5"}, {"", "无", "9"}, {"801009", "", "8"}}),
              (std::vector<std::string>{"801002#甲|3.5"}));
    // The strongest keeps the plate's colour whatever its sign.
    EXPECT_EQ(SubPlateCells("机器人", {"801001#负|-1.5"})[1].background, kPlateCellColor);
    EXPECT_TRUE(SubPlateCells("机器人", {}).empty());
    EXPECT_EQ(SubPlateIdAt(records, 1), "801002");
    EXPECT_EQ(SubPlateIdAt(records, 5), "801001");
    EXPECT_EQ(SubPlateIdAt(records, 0), "");
    EXPECT_EQ(SubPlateIdAt(records, 6), "");
}

// ---- the workers against stand-in controls ----------------------------------------------------------

class PlateStockDownloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitKit();
        InitGlobals();
        list_ = Named(new SuperList(&window_), "超级列表框_个股");
        for (const char* title : {"编号", "股票名称", "地位", "连板", "涨幅", "涨停原因", "代码"})
            list_->InsertColumn(title);
        label_ = Named(new KitLabel({}, &window_), "标签_载入股票");
        table_ = Named(new KitTable(&window_), "高级表格EX1");
        BindPlateStockTargets(list_, label_, table_);
        selectedThemeCode.Set("801235");
        selectedThemeName.Set("机器人");
        currentTradingDate.Set("2024-05-10");
        SetTestClock(MakeDateTime(2024, 5, 10, 15, 0));
        server_.Answer("GET", kThsPath, ContinuousAnswer({{{"600004", "4"}}}));
    }
    void TearDown() override {
        ClearTestClock();
        BindPlateStockTargets(nullptr, nullptr, nullptr);
    }
    // Pumps until `done` holds (a worker hands its results over), at most two seconds.
    static bool PumpUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 400 && !done(); ++i) QTest::qWait(5);
        return done();
    }
    std::vector<std::string> Codes() const {
        std::vector<std::string> codes;
        for (int r = 0; r < list_->RowCount(); ++r) codes.push_back(list_->Text(r, 6));
        return codes;
    }
    std::vector<RecordedRequest> KaiPanLaRequests() const {
        std::vector<RecordedRequest> out;
        for (const RecordedRequest& r : server_.Requests())
            if (r.path == kLivePath || r.path == kHistoryPath) out.push_back(r);
        return out;
    }

    TestServer server_;
    ScopedBaseUrl redirect_{server_};
    QWidget window_;
    SuperList* list_;
    KitLabel* label_;
    KitTable* table_;
};

TEST_F(PlateStockDownloadTest, LimitUpDownloadShowsItsRowsAndClearsTheLabel) {
    // The answer waits until the test has seen the label.
    HeldAnswer held;
    server_.Handle(
        "GET", kLivePath, "PlateID=801235",
        held.Handler(OkAnswer(StockListAnswer({Stock("600002", "乙", "2连板", "龙三", "芯片*存储", "5.5"),
                                               Stock("600004", "丁", "6天4板", "龙一")}))));
    list_->AddRow({"1", "旧", "", "", "", "", "000000"});
    ASSERT_TRUE(StartPlateStockDownload(PlateStockKind::kTop100, "2024-05-10"));
    EXPECT_TRUE(PumpUntil([&] { return label_->Text() == kPlateStockLoading; }));
    EXPECT_EQ(Codes(), std::vector<std::string>{"000000"});  // the old rows stay until the answer is in
    held.Release();
    ASSERT_TRUE(PumpUntil([&] { return label_->Text().empty(); }));
    EXPECT_EQ(Codes(), (std::vector<std::string>{"600004", "600002"}));
    EXPECT_EQ(list_->Text(0, 3), "4");
    EXPECT_EQ(list_->Text(1, 5), "芯片*存储");
    EXPECT_EQ(list_->RowHeight(0), 40);
    const std::pair<int, std::uint32_t> colors[] = {{0, 0xFFFFF8DCu}, {1, 0xFFFFFFFFu}, {2, 0xFFFFFFFFu},
                                                    {3, 0xFFFFFFFFu}, {4, 0xFFFF0000u}, {5, 0xFF00FFFFu}};
    for (auto [column, color] : colors) EXPECT_EQ(list_->TextColor(1, column), color) << column;
    // The trading date is the clock's date: live host; TongHuaShun asked for that day.
    const auto kpl = KaiPanLaRequests();
    ASSERT_EQ(kpl.size(), 1u);
    EXPECT_EQ(kpl[0].path, kLivePath);
    bool askedThs = false;
    for (const RecordedRequest& r : server_.Requests())
        askedThs |= r.path == kThsPath && r.query == "filter=HS,GEM2STAR&date=20240510";
    EXPECT_TRUE(askedThs);
}

TEST_F(PlateStockDownloadTest, AllStockDownloadEmptiesFirstAndAsksTheHistoryHostForAnotherDay) {
    server_.Answer(
        "GET", kHistoryPath, "Date=2024-05-09",
        OkAnswer(StockListAnswer({Stock("600005", "*ST戊", "首板", ""), Stock("600007", "庚", "新上", "")})));
    list_->AddRow({"1", "旧", "", "", "", "", "000000"});
    ASSERT_TRUE(StartPlateStockDownload(PlateStockKind::kAll, "2024-05-09"));
    ASSERT_TRUE(PumpUntil([&] { return list_->RowCount() == 2 && label_->Text().empty(); }));
    EXPECT_EQ(Codes(), (std::vector<std::string>{"600005", "600007"}));
    ASSERT_EQ(KaiPanLaRequests().size(), 1u);
    EXPECT_NE(KaiPanLaRequests()[0].query.find("Type=6&c=ZhiShuRanking&Date=2024-05-09&"), std::string::npos);

    // The trading date, but the machine's date is the next day: history host too.
    SetTestClock(MakeDateTime(2024, 5, 11, 9, 0));
    server_.Answer("GET", kHistoryPath, "Date=2024-05-10",
                   OkAnswer(StockListAnswer({Stock("600001", "甲", "首板", "")})));
    ASSERT_TRUE(StartPlateStockDownload(PlateStockKind::kAll, "2024-05-10"));
    ASSERT_TRUE(
        PumpUntil([&] { return Codes() == std::vector<std::string>{"600001"} && label_->Text().empty(); }));
    EXPECT_EQ(KaiPanLaRequests().back().path, kHistoryPath);
}

TEST_F(PlateStockDownloadTest, SubPlateDownloadsTakeTheClickedColumnsId) {
    subPlateCodes.Set({"801002#甲|3.5", "801003#乙|2"});
    server_.Answer("GET", kLivePath, "PlateID=801003",
                   OkAnswer(StockListAnswer({Stock("600003", "丙", "首板", "龙一")})));
    clickedSubPlateColumn.store(2);
    ASSERT_TRUE(StartPlateStockDownload(PlateStockKind::kTop150, "2024-05-10"));
    ASSERT_TRUE(
        PumpUntil([&] { return Codes() == std::vector<std::string>{"600003"} && label_->Text().empty(); }));
    EXPECT_NE(KaiPanLaRequests()[0].query.find("st=150&"), std::string::npos);

    // A column outside the records starts nothing.
    for (int column : {0, 3}) {
        clickedSubPlateColumn.store(column);
        EXPECT_FALSE(StartPlateStockDownload(PlateStockKind::kWide, "2024-05-10"));
    }
    QTest::qWait(20);
    EXPECT_EQ(KaiPanLaRequests().size(), 1u);
    EXPECT_TRUE(label_->Text().empty());
}

TEST_F(PlateStockDownloadTest, TheLaterOfTwoDownloadsWins) {
    // The first download's answer comes last.
    HeldAnswer held;
    server_.Handle("GET", kHistoryPath, "Date=2024-05-08",
                   held.Handler(OkAnswer(StockListAnswer({Stock("600008", "早", "首板", "龙一")}))));
    server_.Answer("GET", kHistoryPath, "Date=2024-05-09",
                   OkAnswer(StockListAnswer({Stock("600009", "晚", "首板", "龙一")})));
    ASSERT_TRUE(StartPlateStockDownload(PlateStockKind::kTop100, "2024-05-08"));
    ASSERT_TRUE(server_.WaitForRequests(2));
    ASSERT_TRUE(StartPlateStockDownload(PlateStockKind::kTop100, "2024-05-09"));
    ASSERT_TRUE(
        PumpUntil([&] { return Codes() == std::vector<std::string>{"600009"} && label_->Text().empty(); }));
    held.Release();
    ASSERT_TRUE(server_.WaitForRequests(4));
    ASSERT_TRUE(WaitForWorkersToEnd());
    EXPECT_EQ(Codes(), std::vector<std::string>{"600009"});
    EXPECT_TRUE(label_->Text().empty());
}

// A download that fails (no answer, an error page, an answer of another shape) leaves the list empty
// and says so with its day; a plate without a stock that day says that it has none. The next good
// download takes the line away.
TEST_F(PlateStockDownloadTest, AnEmptyListSaysWhetherTheDownloadFailed) {
    struct Case {
        const char* what;
        CannedAnswer answer;
        const char* note;
    };
    for (const Case& c : std::vector<Case>{
             {"a server error", CannedAnswer{500, "", {}, "error"}, "数据获取失败 2024-05-09"},
             {"an error page", OkAnswer("<html>502 Bad Gateway</html>"), "数据获取失败 2024-05-09"},
             {"another shape", OkAnswer(R"({"list":{"0":["600001","甲"]},"errcode":"0"})"),
              "数据获取失败 2024-05-09"},
             {"no stock", OkAnswer(R"({"list":[],"errcode":"0"})"), "无数据"},
         }) {
        SCOPED_TRACE(c.what);
        server_.Answer("GET", kHistoryPath, "Date=2024-05-09", c.answer);
        list_->AddRow({"1", "旧", "", "", "", "", "000000"});
        for (PlateStockKind kind : {PlateStockKind::kTop100, PlateStockKind::kAll}) {
            label_->SetText("x");
            ASSERT_TRUE(StartPlateStockDownload(kind, "2024-05-09"));
            ASSERT_TRUE(PumpUntil([&] { return label_->Text().empty(); }));
            EXPECT_EQ(list_->RowCount(), 0);
            EXPECT_EQ(EmptyViewNote(list_), c.note);
            EXPECT_TRUE(EmptyViewNoteShown(list_));
        }
    }
    server_.Answer("GET", kHistoryPath, "Date=2024-05-09",
                   OkAnswer(StockListAnswer({Stock("600001", "甲", "首板", "龙一")})));
    ASSERT_TRUE(StartPlateStockDownload(PlateStockKind::kTop100, "2024-05-09"));
    ASSERT_TRUE(PumpUntil([&] { return Codes() == std::vector<std::string>{"600001"}; }));
    EXPECT_FALSE(EmptyViewNoteShown(list_));
}

TEST_F(PlateStockDownloadTest, SubPlateTable) {
    server_.Answer(
        "GET", kHistoryPath, "a=SonPlate_Info",
        OkAnswer("{\"List\":[[\"801001\",\"负\",-1.5],[\"801002\",\"甲\",3.5],[\"801003\",\"乙\",2]]}"));
    subPlateCodes.Set({"旧"});
    StartSubPlateTable("2024-05-09");
    ASSERT_TRUE(PumpUntil([&] { return table_->ColumnCount() == 4; }));
    EXPECT_EQ(subPlateCodes.Get(), (TextList{"801002#甲|3.5", "801003#乙|2", "801001#负|-1.5"}));
    EXPECT_EQ(table_->RowCount(), 1);
    EXPECT_EQ(table_->rowHeight(0), 55);
    EXPECT_EQ(table_->columnWidth(3), 100);
    EXPECT_EQ(table_->Text(0, 0), "机器人");
    EXPECT_EQ(table_->CellColor(0, 0), 0xFFEE82EEu);
    EXPECT_EQ(table_->Text(0, 1), "甲\r\n3.5");
    EXPECT_EQ(table_->CellColor(0, 1), 0xFFEE82EEu);
    EXPECT_EQ(table_->CellColor(0, 2), 0xFFFFC0CBu);
    EXPECT_EQ(table_->Text(0, 3), "负\r\n-1.5");
    EXPECT_EQ(table_->CellColor(0, 3), 0xFF7FFFAAu);
    EXPECT_EQ(table_->TextColor(0, 3), 0xFFFFFFFFu);
    const RecordedRequest& asked = server_.LastRequest();
    EXPECT_EQ(asked.query, "a=SonPlate_Info&c=ZhiShuRanking&PhoneOSNew=1&" + kDevice +
                               "&IsShow=1&Date=2024-05-09&apiv=w29&PlateID=801235&");
}

TEST_F(PlateStockDownloadTest, AnOlderSubPlateLoadAnsweringLateLeavesTheNewerRecords) {
    // Plate 801235's sub-plates come after those of the plate picked next. The flag lives with the
    // handler: it is set after the answer has gone out, when the test may be ending.
    HeldAnswer held;
    auto answered = std::make_shared<std::atomic<bool>>(false);
    server_.Handle("GET", kHistoryPath, "PlateID=801235",
                   [answered, handler = held.Handler(
                                  OkAnswer("{\"List\":[[\"801009\",\"旧甲\",1],[\"801008\",\"旧乙\",2]]}"))](
                       const RecordedRequest& r, TestConnection& c) {
                       handler(r, c);
                       *answered = true;
                   });
    server_.Answer("GET", kHistoryPath, "PlateID=801300", OkAnswer("{\"List\":[[\"801301\",\"新\",4]]}"));
    StartSubPlateTable("2024-05-09");
    ASSERT_TRUE(server_.WaitForRequests(1));
    selectedThemeCode.Set("801300");
    selectedThemeName.Set("储能");
    StartSubPlateTable("2024-05-09");
    ASSERT_TRUE(PumpUntil([&] { return table_->ColumnCount() == 2; }));
    const TextList newer{"801301#新|4"};
    EXPECT_EQ(subPlateCodes.Get(), newer);
    held.Release();
    ASSERT_TRUE(PumpUntil([&] { return answered->load(); }));
    ASSERT_TRUE(WaitForWorkersToEnd());
    // A click on the table's sub-plate column downloads the sub-plate the table shows.
    EXPECT_EQ(subPlateCodes.Get(), newer);
    EXPECT_EQ(table_->ColumnCount(), 2);
    EXPECT_EQ(table_->Text(0, 1), "新\r\n4");
}

TEST_F(PlateStockDownloadTest, SubPlateTableShowsNothingWithoutSubPlates) {
    for (const char* answer : {"{\"List\":[]}", ""}) {
        server_.Reset();
        if (*answer) server_.Answer("GET", kLivePath, "a=SonPlate_Info", OkAnswer(answer));
        subPlateCodes.Set({"旧"});
        StartSubPlateTable("2024-05-10");
        ASSERT_TRUE(server_.WaitForRequests(1));
        ASSERT_TRUE(PumpUntil([] { return subPlateCodes.Get().empty(); }));
        ASSERT_TRUE(WaitForWorkersToEnd());
        EXPECT_EQ(table_->ColumnCount(), 0) << answer;
        EXPECT_EQ(table_->RowCount(), 0) << answer;
    }
}

TEST_F(PlateStockDownloadTest, OnlyTheDayBeingTradedIsAskedFromTheLiveHost) {
    // The stocks and the sub-plates of a day: live only for the newest trading day known on its own date.
    struct Case {
        const char* name;
        const char* tradingDate;  // currentTradingDate: the mood chart's end
        const char* tradingDays;  // newest first
        int clockDay;             // of May 2024
        const char* day;
        const char* path;
    };
    const Case cases[] = {
        {"newest day on its date", "2024-05-10", "2024-05-10\r\n2024-05-09", 10, "2024-05-10", kLivePath},
        {"end stepped back, newest day", "2024-05-09", "2024-05-10\r\n2024-05-09", 10, "2024-05-10",
         kLivePath},
        {"end stepped back, that day", "2024-05-09", "2024-05-10\r\n2024-05-09", 10, "2024-05-09",
         kHistoryPath},
        {"trading date lags the list", "2024-05-09", "2024-05-09\r\n2024-05-08", 10, "2024-05-10", kLivePath},
        {"newest day after its date", "2024-05-10", "2024-05-10\r\n2024-05-09", 11, "2024-05-10",
         kHistoryPath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.Reset();
        server_.Answer("GET", kThsPath, ContinuousAnswer({}));
        server_.Answer("GET", kLivePath, OkAnswer(StockListAnswer({Stock("600001", "甲", "首板", "")})));
        server_.Answer("GET", kHistoryPath, OkAnswer(StockListAnswer({Stock("600001", "甲", "首板", "")})));
        currentTradingDate.Set(c.tradingDate);
        tradingDaysText.Set(c.tradingDays);
        themeDayList.Set({"2024-05-08", "2024-05-09", "2024-05-10"});
        SetTestClock(MakeDateTime(2024, 5, c.clockDay, 10, 0));
        list_->DeleteAllRows();
        ASSERT_TRUE(StartPlateStockDownload(PlateStockKind::kAll, c.day));
        ASSERT_TRUE(PumpUntil([&] { return list_->RowCount() == 1 && label_->Text().empty(); }));
        StartSubPlateTable(c.day);
        ASSERT_TRUE(server_.WaitForRequests(3));
        ASSERT_TRUE(WaitForWorkersToEnd());
        const auto kpl = KaiPanLaRequests();
        ASSERT_EQ(kpl.size(), 2u);
        for (const RecordedRequest& r : kpl) EXPECT_EQ(r.path, c.path) << r.query;
    }
}

}  // namespace
