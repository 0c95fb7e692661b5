// Pennock's dragon-tiger and popularity views.
#include "pennock/rankings.h"

#include <QApplication>
#include <QToolButton>

#include "common/client_link.h"
#include "common/gbk.h"
#include "common/json_reader.h"
#include "common/kit/empty_view.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/stock_rankings.h"
#include "strip_test_support.h"
#include "support/fake_window_system.h"
#include "support/fixtures.h"
#include "support/test_server.h"

namespace {

std::vector<DragonTigerRow> Rows(const std::string& ranking, const std::string& pool) {
    JsonReader reader;
    reader.ParseJsonText(ranking);
    return DragonTigerRows(reader, pool);
}

TEST(DragonTigerRows, CellsColoursAndElements) {
    const auto rows =
        Rows(ReadFixture("rankings/real_ranking.json"), ReadFixture("pennock/limit_up_pool.json"));
    ASSERT_EQ(rows.size(), 4u);
    const DragonTigerRow& a = rows[0];  // 浦发银行, at its limit, in the pool
    EXPECT_EQ(a.cells.height, 40);
    EXPECT_EQ(a.cells.Text(0), "浦发银行\r\n\r\n");
    EXPECT_EQ(a.cells.Colour(0), 0xFFFFFFFFu);
    EXPECT_EQ(a.cells.Text(1), "7.56");
    EXPECT_EQ(a.cells.Text(2), "10.02\r\n\r\n");
    EXPECT_EQ(a.cells.Colour(2), 0xFFFF0000u);
    EXPECT_EQ(a.cells.Text(3), "银行\r\n金融");
    EXPECT_EQ(a.cells.Colour(3), 0xFF00FFFFu);
    EXPECT_EQ(a.cells.Text(4), "1.23亿");    // 123456789: nine characters
    EXPECT_EQ(a.cells.Text(5), "2210亿");    // circulating value always in 亿
    EXPECT_EQ(a.cells.Text(6), "14:30:00");  // 600000.SS in the pool
    EXPECT_EQ(a.cells.Text(7), "3.5");
    EXPECT_EQ(a.cells.Text(8), "-235万");  // -2345678: eight characters
    EXPECT_EQ(a.cells.Colour(8), 0xFF008000u);
    EXPECT_EQ(a.code, "600000");
    EXPECT_EQ(a.shortText, "连板");
    EXPECT_EQ(a.limitUpState, "涨停");
    const DragonTigerRow& b = rows[1];  // 机器人 300024: in the pool but not at its limit
    EXPECT_EQ(b.cells.Colour(0), 0xFFFF4500u);
    EXPECT_EQ(b.cells.Text(4), "1234.57万");  // 12345678: eight characters
    EXPECT_EQ(b.cells.Text(6), "");
    EXPECT_EQ(b.cells.Text(8), "-1.23亿");  // -123456789: ten characters
    EXPECT_EQ(b.cells.Colour(8), 0xFF008000u);
    EXPECT_EQ(rows[2].cells.Colour(0), 0xFFFF8C00u);
    EXPECT_EQ(rows[2].cells.Text(8), "9877万");
    EXPECT_EQ(rows[2].cells.Colour(8), 0xFFFF0000u);
    EXPECT_EQ(rows[3].cells.Text(6), "09:50:00");
    // At its limit but not in the pool (or no pool at all): empty.
    EXPECT_EQ(Rows(ReadFixture("rankings/real_ranking.json"), "")[0].cells.Text(6), "");
    EXPECT_TRUE(Rows("", ReadFixture("pennock/limit_up_pool.json")).empty());
    // Figures the answer lacks stay empty; a 0 it holds shows.
    for (auto [amount, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"", ""}, {"0", "0万"}, {"-2345678", "-235万"}, {"123456789", "1.23亿"}})
        EXPECT_EQ(NetAmountText(amount), text) << amount;
}

TEST(DragonTigerRows, SixtyRowsInAnswerOrder) {
    std::string ranking = R"({"list":[)";
    for (int i = 0; i < 60; ++i)
        ranking += std::string(i ? "," : "") + R"([")" + std::to_string(600100 + i) + R"(","股)" +
                   std::to_string(i) + R"("])";
    const auto rows = Rows(ranking + "]}", "");
    ASSERT_EQ(rows.size(), 60u);
    for (int i = 0; i < 60; ++i) EXPECT_EQ(rows[size_t(i)].code, std::to_string(600100 + i));
}

// The GET form asks for 60 rows: members past them, rows without their code or name and a code listed
// before give no row.
TEST(DragonTigerRows, OnlyTheSixtyAskedEachCodeOnce) {
    const auto ranking = [](const std::vector<std::string>& rows) {
        std::string list;
        for (const std::string& r : rows) list += (list.empty() ? "" : ",") + r;
        return R"({"list":[)" + list + "]}";
    };
    std::vector<std::string> seventy;
    std::vector<std::string> first60;
    for (int i = 0; i < 70; ++i) {
        seventy.push_back(R"([")" + std::to_string(600100 + i) + R"(","股)" + std::to_string(i) + R"("])");
        if (i < 60) first60.push_back(std::to_string(600100 + i));
    }
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::vector<std::string> codes;
    };
    for (const Case& c : std::vector<Case>{
             {"seventy rows", seventy, first60},
             {"a repeated code",
              {R"(["600000","浦发银行"])", R"(["000001","平安银行"])", R"(["600000","浦发银行"])"},
              {"600000", "000001"}},
             {"no code or name",
              {R"(["","甲"])", R"(["000002",null])", R"([null])", R"(["300750","宁德时代"])"},
              {"300750"}},
         }) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> codes;
        for (const DragonTigerRow& row : Rows(ranking(c.rows), "")) codes.push_back(row.code);
        EXPECT_EQ(codes, c.codes);
    }
}

// The popularity view's items: of the top 20 entries those with a code and a name, each code once, at
// their ranking positions.
TEST(HotStockItems, TheTwentyAskedEachCodeOnce) {
    const auto answer = [](const std::vector<std::string>& entries) {
        std::string list;
        for (const std::string& e : entries) list += (list.empty() ? "" : ",") + e;
        return R"({"data":{"stock_list":[)" + list + "]}}";
    };
    const auto entry = [](const std::string& code, const std::string& name) {
        return R"({"code":")" + code + R"(","name":")" + name + R"("})";
    };
    std::vector<std::string> thirty;
    std::vector<std::pair<int, std::string>> first20;
    for (int i = 0; i < 30; ++i) {
        thirty.push_back(entry(std::to_string(600100 + i), "股" + std::to_string(i)));
        if (i < 20) first20.push_back({i + 1, std::to_string(600100 + i)});
    }
    struct Case {
        const char* what;
        std::vector<std::string> entries;
        std::vector<std::pair<int, std::string>> items;  // position, code
    };
    for (const Case& c : std::vector<Case>{
             {"thirty entries", thirty, first20},
             {"a repeated code",
              {entry("600519", "贵州茅台"), entry("000001", "平安银行"), entry("600519", "贵州茅台")},
              {{1, "600519"}, {2, "000001"}}},
             {"no code or name",
              {entry("", "甲"), entry("000002", ""), "{}", entry("300750", "宁德时代")},
              {{4, "300750"}}},
             {"no answer", {}, {}},
         }) {
        std::vector<std::pair<int, std::string>> items;
        for (const auto& [position, stock] : HotStockItems(answer(c.entries)))
            items.push_back({position, stock.code});
        EXPECT_EQ(items, c.items) << c.what;
    }
}

class RankingViewsTest : public StripTest {
  protected:
    void SetUp() override {
        StripTest::SetUp();
        for (BoardFetch f : {BoardFetch::RealRanking, BoardFetch::HotStockList})
            routines_.fetch[int(f)] = DefaultBoardRoutines().fetch[int(f)];
        routines_.showHotStockRanking = DefaultBoardRoutines().showHotStockRanking;
        server_.Answer("GET", "/apphwhq.longhuvip.com/w1/api/index.php", "a=RealRankingInfo_W8",
                       OkAnswer(ReadFixture("rankings/real_ranking.json")));
        server_.Answer("GET", "/eq.10jqka.com.cn/open/api/hot_list/v1/hot_stock/a/hour/data.txt",
                       ReadFixture("rankings/ths_hot_list_12.json"));
        for (const auto& [code, change] : std::initializer_list<std::pair<std::string, std::string>>{
                 {"600519", "1.25"}, {"000001", "-0.54"}, {"300750", "0.00"}})
            server_.Answer("GET", "/qt.gtimg.cn/q=s_" + QuoteMarketPrefix(code) + code,
                           Utf8ToGbk("v_s_x=\"1~名称~" + code + "~10~0.1~" + change + "~\";"));
    }
    BoardStripWindow& OpenAndFetch() {
        BoardStripWindow& w = Open();
        for (BoardFetch f : kStartFetchOrder) ReleaseFetch(f);
        return w;
    }
    void Hover(int button) {
        QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
        QCoreApplication::sendEvent(window_->NavBar()->Button(button), &enter);
    }
    TestServer server_;
    ScopedBaseUrl redirect_{server_};
};

TEST_F(RankingViewsTest, FetchesAndTheDragonTigerView) {
    limitUpPoolText.Set(ReadFixture("pennock/limit_up_pool.json"));
    OpenAndFetch();
    std::vector<std::string> targets;
    for (const RecordedRequest& r : server_.Requests()) targets.push_back(r.method + " " + r.target);
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(targets,
              (std::vector<std::string>{
                  "GET /apphwhq.longhuvip.com/w1/api/index.php?Order=1&Order=1&a=RealRankingInfo_W8&st=60&c="
                  "NewStockRanking&RStart=0925&index=0&Date=&REnd=1500&apiv=w32&Type=6&",
                  "GET /eq.10jqka.com.cn/open/api/hot_list/v1/hot_stock/a/hour/data.txt"}));
    EXPECT_EQ(stockRankingText.Get(), ReadFixture("rankings/real_ranking.json"));
    Hover(kDragonTigerView);
    SuperList* list = dragonTigerListObject;
    ASSERT_EQ(list->RowCount(), 4);
    EXPECT_EQ(window_->Pages()->Current(), kDragonTigerPage);
    EXPECT_EQ(list->RowHeight(0), 40);
    EXPECT_EQ(list->Text(1, 0), "机器人\r\n\r\n");
    EXPECT_EQ(list->TextColor(1, 0), 0xFFFF4500u);
    EXPECT_EQ(list->TextColor(0, 8), 0xFF008000u);
    EXPECT_EQ(list->CellSlotText(0, 0, 0), "600000");
    EXPECT_EQ(list->CellSlotColor(0, 0, 0), 0xFFC0C0C0u);
    EXPECT_EQ(list->CellSlotText(0, 0, 1), "连板");
    EXPECT_EQ(list->CellSlotColor(0, 0, 1), 0xFFFFFF00u);
    EXPECT_EQ(list->CellSlotText(0, 2, 0), "涨停");
    EXPECT_EQ(list->CellSlotColor(0, 2, 0), 0xFFFF00FFu);
    EXPECT_EQ(list->Text(0, 6), "14:30:00");
    // Every showing rebuilds the list from the newest text.
    stockRankingText.Set("");
    Hover(kDragonTigerView);
    EXPECT_EQ(list->RowCount(), 0);
}

TEST_F(RankingViewsTest, PopularityViewShowsItsItemsAndTheirChangesAsTheyArrive) {
    OpenAndFetch();
    Hover(kHotStockView);
    KitListBox* list = hotStockListObject;
    ASSERT_EQ(list->EntryCount(), 12);  // at once: the answer's twelve stocks, no empty item after them
    EXPECT_EQ(list->FieldText(0, kHotName), "贵州茅台");
    EXPECT_EQ(list->FieldText(0, kHotCode), "600519");
    EXPECT_EQ(list->FieldText(11, kHotName), "股票17");
    EXPECT_EQ(list->FieldText(11, kHotPosition), "12");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->FieldText(2, kHotChange).empty(); }, 5000));
    EXPECT_EQ(list->FieldText(0, kHotChange), "+1.25%");
    EXPECT_EQ(list->FieldColor(0, kHotChange), 0xFFFF0000u);
    EXPECT_EQ(list->FieldText(1, kHotChange), "-0.54%");
    EXPECT_EQ(list->FieldColor(1, kHotChange), 0xFF00FF00u);
    EXPECT_EQ(list->FieldText(2, kHotChange), "+0.00%");
    // One quote an item.
    ASSERT_TRUE(server_.WaitForRequests(2 + 12));
    EXPECT_EQ(list->FieldText(3, kHotChange), "");  // 404: no quote fields
    // A failed hot list gives no item and asks no quote.
    hotStockListText.Set("");
    Hover(kHotStockView);
    EXPECT_EQ(list->EntryCount(), 0);
    QTest::qWait(100);
    EXPECT_EQ(server_.RequestCount(), 2u + 12);
    for (const RecordedRequest& r : server_.Requests())
        EXPECT_TRUE(r.target != "/qt.gtimg.cn/q=s_sh" && r.target != "/qt.gtimg.cn/q=s_sz") << r.target;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(list->FieldText(i, kHotChange), "") << i;
}

TEST_F(RankingViewsTest, ANewerShowingDropsTheOlderOnesChanges) {
    auto release = std::make_shared<std::atomic<bool>>(false);
    server_.Handle("GET", "/qt.gtimg.cn/q=s_sz000001", [release](const RecordedRequest&, TestConnection& c) {
        while (!release->load()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        c.Send(OkAnswer(Utf8ToGbk("v_s_x=\"1~名称~000001~10~0.1~-9.99~\";")));
    });
    OpenAndFetch();
    Hover(kHotStockView);
    ASSERT_TRUE(server_.WaitForRequests(2 + 2));  // the second quote hangs
    // The next showing's one quote fails.
    hotStockListText.Set(R"({"status_code":0,"data":{"stock_list":[{"code":"600000","name":"浦发银行"}]}})");
    Hover(kHotStockView);
    *release = true;
    KitListBox* list = hotStockListObject;
    ASSERT_TRUE(server_.WaitForRequests(2 + 2 + 1));
    QCoreApplication::processEvents();
    for (int i = 0; i < 20; ++i) EXPECT_EQ(list->FieldText(i, kHotChange), "") << i;
}

TEST_F(RankingViewsTest, OneQuoteWorkerServesShowingsWhileAQuoteStalls) {
    auto release = std::make_shared<std::atomic<bool>>(false);
    server_.Handle("GET", "/qt.gtimg.cn/q=s_sz000001", [release](const RecordedRequest&, TestConnection& c) {
        while (!release->load()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        c.Send(OkAnswer(Utf8ToGbk("v_s_x=\"1~名称~000001~10~0.1~-9.99~\";")));
    });
    OpenAndFetch();
    const int before = HotQuoteWorkersStarted();
    Hover(kHotStockView);
    ASSERT_TRUE(server_.WaitForRequests(2 + 2));  // the second quote stalls
    for (int i = 0; i < 5; ++i) Hover(kHotStockView);
    EXPECT_LE(HotQuoteWorkersStarted() - before, 1);  // no thread more per showing
    *release = true;
    // The stalled quote returns; then the newest showing's twenty quotes are asked, and only its
    // changes are written.
    KitListBox* list = hotStockListObject;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->FieldText(2, kHotChange).empty(); }, 5000));
    EXPECT_EQ(list->FieldText(0, kHotChange), "+1.25%");
    EXPECT_EQ(list->FieldText(1, kHotChange), "-9.99%");
    ASSERT_TRUE(server_.WaitForRequests(2 + 2 + 12));
    EXPECT_LE(HotQuoteWorkersStarted() - before, 1);
}

TEST_F(RankingViewsTest, ClicksLinkTheirCodes) {
    FakeWindowSystem fake;
    fake.windows = {{11, "TdxW_MainFrame_Class"}};
    SetWindowSystem(&fake);
    WriteSettings("[基础设置]\r\n联动通达信=真\r\n");
    OpenAndFetch();
    Hover(kDragonTigerView);
    emit dragonTigerListObject->ItemEvent(1, 3, SuperList::kLeftClick);
    Hover(kHotStockView);
    emit hotStockListObject->EntryClicked(1);
    ASSERT_TRUE(server_.WaitForRequests(2 + 12));  // the view's quotes (twelve items hold a code)
    ASSERT_EQ(fake.posted.size(), 2u);
    EXPECT_EQ(fake.posted[0].wParam, 6300024u);
    EXPECT_EQ(fake.posted[1].wParam, 6000001u);
    SetWindowSystem(nullptr);
}

// An empty ranking list says whether its answer failed (no request answer, an error page, an answer of
// another shape) or held no stock; a list with rows says nothing.
TEST_F(RankingViewsTest, EmptyRankingListsSayWhetherTheirAnswerFailed) {
    OpenAndFetch();
    struct Case {
        const char* what;
        std::string ranking, hotList;
        const char* note;
    };
    for (const Case& c : std::vector<Case>{
             {"a failed request", "", "", "数据获取失败"},
             {"an error page", "<html>502</html>", "<html>502</html>", "数据获取失败"},
             {"another shape", R"({"list":{"0":["600000"]}})", R"({"data":{"stock_list":{}}})",
              "数据获取失败"},
             {"nothing listed", R"({"list":[]})", R"({"data":{"stock_list":[]}})", "无数据"},
         }) {
        SCOPED_TRACE(c.what);
        stockRankingText.Set(c.ranking);
        hotStockListText.Set(c.hotList);
        Hover(kDragonTigerView);
        EXPECT_EQ(dragonTigerListObject->RowCount(), 0);
        EXPECT_EQ(EmptyViewNote(dragonTigerListObject), c.note);
        EXPECT_TRUE(EmptyViewNoteShown(dragonTigerListObject));
        Hover(kHotStockView);
        EXPECT_EQ(hotStockListObject->EntryCount(), 0);
        EXPECT_EQ(EmptyViewNote(hotStockListObject), c.note);
        EXPECT_TRUE(EmptyViewNoteShown(hotStockListObject));
    }
    // The next good answers show their rows and no line.
    stockRankingText.Set(ReadFixture("rankings/real_ranking.json"));
    hotStockListText.Set(ReadFixture("rankings/ths_hot_list_12.json"));
    Hover(kDragonTigerView);
    EXPECT_EQ(dragonTigerListObject->RowCount(), 4);
    EXPECT_FALSE(EmptyViewNoteShown(dragonTigerListObject));
    Hover(kHotStockView);
    EXPECT_EQ(hotStockListObject->EntryCount(), 12);
    EXPECT_FALSE(EmptyViewNoteShown(hotStockListObject));
    ASSERT_TRUE(server_.WaitForRequests(2 + 12));  // its quotes are asked before the server goes
}

}  // namespace
