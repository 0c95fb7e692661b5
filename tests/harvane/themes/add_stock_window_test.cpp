// The add-stock window: the day's limit-up stocks from recorded-style answers, ticking and adding them
// to a theme of the limit-up cache, with the clock set and the test server recording every request.
#include "harvane/themes/add_stock_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <thread>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/json_reader.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "harvane/boards/limit_up_cache.h"
#include "harvane/mining/theme_day_stocks.h"
#include "harvane/state/globals.h"
#include "harvane/themes/themes_page.h"
#include "support/ended_workers.h"
#include "support/fixtures.h"
#include "support/held_answer.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace {

using Texts = std::vector<std::string>;

const std::string kLive = "/apphwhq.longhuvip.com/w1/api/index.php";
const std::string kHistory = "/apphis.longhuvip.com/w1/api/index.php";
const std::string kPool = "/flash-api.xuangubao.cn/api/pool/detail";

std::string Fixture(const std::string& name) {
    return ReadFixture("themes/" + name);
}

Texts Column(SuperList* list, int column) {
    Texts out;
    for (int r = 0; r < list->RowCount(); ++r) out.push_back(list->Text(r, column));
    return out;
}

}  // namespace

TEST(AddStockRows, PoolInLastLimitUpOrderWithPlatesAndMarketValues) {
    const auto stocks =
        ComposeLimitUpReasons(Fixture("add_stock_pool.json"), Fixture("add_stock_board_list.json"));
    ASSERT_EQ(stocks.size(), 4u);
    struct Expected {
        int place;
        const char* name;
        const char* time;
        const char* plates;
        const char* value;
        const char* yi;
    };
    const Expected expected[] = {{1, "*ST乙", "09:25:03", "摘帽", "", ""},
                                 {2, "丙", "09:35:00", "算力", "1234567890", "12.35亿"},
                                 // no board-list row, right after a stock that had one
                                 {3, "丁", "09:36:40", "", "", ""},
                                 {4, "甲", "10:00:00", "芯片+机器人", "500000000", "5亿"}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const ListRow row = LimitUpReasonRow(stocks[i]);
        EXPECT_EQ(stocks[i].place, expected[i].place);
        EXPECT_EQ(row.Text(kAddStockPlace), std::to_string(expected[i].place));
        EXPECT_EQ(row.Text(kAddStockName), expected[i].name);
        EXPECT_EQ(row.Text(kAddStockTime), expected[i].time);
        EXPECT_EQ(row.Text(kAddStockPlates), expected[i].plates);
        EXPECT_EQ(row.Text(kAddStockValue), expected[i].value);
        EXPECT_EQ(row.Text(kAddStockValueYi), expected[i].yi);
        EXPECT_EQ(row.Text(kAddStockTicked), "0");
        EXPECT_EQ(row.height, 30);
        for (int c : {0, 1, 2, 3, 4, 7}) EXPECT_EQ(row.Colour(c), kAddStockTextColor) << c;
        EXPECT_EQ(row.Colour(kAddStockPlates), kAddStockPlatesColor);
    }
    // "ST" never; with only ladder stocks, one board neither.
    EXPECT_FALSE(ListsLimitUpReason(stocks[0], false));
    EXPECT_TRUE(ListsLimitUpReason(stocks[1], false));
    EXPECT_FALSE(ListsLimitUpReason(stocks[1], true));
    EXPECT_TRUE(ListsLimitUpReason(stocks[2], true));

    // Without a KaiPanLa answer every value is empty; a pool that is not JSON lists nothing.
    for (const LimitUpReason& s : ComposeLimitUpReasons(Fixture("add_stock_pool.json"), ""))
        EXPECT_EQ(LimitUpReasonRow(s).Text(kAddStockValueYi), "");
    EXPECT_TRUE(ComposeLimitUpReasons("<html>", Fixture("add_stock_board_list.json")).empty());

    // Today (the clock's date) asks the live forms, any other day the dated ones.
    const AddStockRequests past = AddStockRequestUrls("2024-05-09", "2024-05-10");
    EXPECT_EQ(past.pool, "https://flash-api.xuangubao.cn/api/pool/detail?pool_name=limit_up&date=2024-05-09");
    EXPECT_EQ(past.board,
              "https://apphis.longhuvip.com/w1/api/index.php?Order=1&a=HisDaBanList&st=150&c=HisHomeDingPan"
              "&PidType=1&Type=6&Day=2024-05-09&");
    const AddStockRequests today = AddStockRequestUrls("2024-05-10", "2024-05-10");
    EXPECT_EQ(today.pool, "https://flash-api.xuangubao.cn/api/pool/detail?pool_name=limit_up");
    EXPECT_EQ(
        today.board,
        "https://apphwhq.longhuvip.com/w1/api/index.php?Order=1&a=DaBanList&st=60&c=HomeDingPan&PidType=1"
        "&Type=6&");
}

// A pool that repeats a stock lists it once; a stock without its name is none; the board list is read
// up to the rows its request asks for.
TEST(AddStockRows, RepeatedNamelessAndSurplusRowsAreNoNewRows) {
    const std::string pool = R"({"code":20000,"data":[
        {"symbol":"600001.SS","stock_chi_name":"甲","last_limit_up":1715306400,"limit_up_days":1},
        {"symbol":"600001.SS","stock_chi_name":"甲","last_limit_up":1715306400,"limit_up_days":1},
        {"symbol":"600002.SS","stock_chi_name":"","last_limit_up":1715306500,"limit_up_days":1},
        {"symbol":"600003.SS","stock_chi_name":"丙","last_limit_up":1715306600,"limit_up_days":1},
        {"symbol":"600001.SZ","stock_chi_name":"甲","last_limit_up":1715306700,"limit_up_days":2}]})";
    std::string board = R"({"list":[)";
    for (int i = 0; i < kAddStockBoardRows; ++i) board += "[\"" + std::to_string(600100 + i) + "\",\"股\"],";
    board += R"(["600003","丙","","","","","","","","","","","","","","777"]]})";
    std::vector<std::string> rows;
    for (const LimitUpReason& s : ComposeLimitUpReasons(pool, board))
        rows.push_back(s.symbol + s.name + s.value);
    EXPECT_EQ(rows, (std::vector<std::string>{"600001.SS甲", "600003.SS丙"}));
}

TEST(AddStockRows, AppendsOnlyNamesTheThemeDidNotHaveAndTouchesNothingElse) {
    JsonReader cache;
    LimitUpDay day;
    day.poolOk = true;
    day.themes = {{"机器人", {R"({"gpdm":"600201.SS","gpmc":"甲"})"}}, {"芯片", {R"({"gpmc":"丙"})"}}};
    day.themeCells = {"机器人[1]", "芯片[1]"};
    StoreLimitUpDay(cache, "2024-05-10", day, "真");
    const std::string before = cache.ToJsonText();

    const AddedStock jia{"600201.SS", "甲", "10:00:00", "2", "芯片+机器人", "500000000"};
    const AddedStock bing{"000203.SZ", "丙", "09:35:00", "1", "算力", "1234567890"};
    // 甲 is there already; 丙 is only under another theme; 丙 twice in one pass is not compared.
    EXPECT_EQ(AppendStocksToTheme(cache, "2024-05-10", "机器人", {jia, bing, bing}), 2);
    const JsonPath node = JsonPath().Key("选股宝").Key("2024-05-10").Key("机器人");
    ASSERT_EQ(cache.GetCount(node), 3);
    const JsonPath added = JsonPath(node).Index(1);
    EXPECT_EQ(cache.GetText(JsonPath(added).Key("gpdm")), "000203.SZ");
    EXPECT_EQ(cache.GetText(JsonPath(added).Key("gpmc")), "丙");
    EXPECT_EQ(cache.GetText(JsonPath(added).Key("zt")), "1");
    EXPECT_EQ(cache.GetText(JsonPath(added).Key("sczt")), "1715304900");
    EXPECT_EQ(cache.GetText(JsonPath(added).Key("zhzt")), "1715304900");
    EXPECT_EQ(cache.GetText(JsonPath(added).Key("gptc")), "算力");
    EXPECT_EQ(cache.GetText(JsonPath(added).Key("ltsz")), "1234567890");
    EXPECT_EQ(cache.GetType(JsonPath(added).Key("zt")), kJsonString);
    // The again: nothing more.
    EXPECT_EQ(AppendStocksToTheme(cache, "2024-05-10", "机器人", {jia, bing}), 0);

    // A theme without an array that day gets one; so does a day the cache does not hold.
    EXPECT_EQ(AppendStocksToTheme(cache, "2024-05-10", "华为", {jia}), 1);
    EXPECT_EQ(cache.GetCount(JsonPath().Key("选股宝").Key("2024-05-10").Key("华为")), 1);
    EXPECT_EQ(AppendStocksToTheme(cache, "2024-05-08", "华为", {jia}), 1);
    EXPECT_EQ(cache.GetCount(JsonPath().Key("选股宝").Key("2024-05-08").Key("华为")), 1);

    // The theme list and the mark stay.
    EXPECT_EQ(cache.GetText(JsonPath().Key("选股宝题材").Key("2024-05-10").Index(0).Key("tcmc")),
              "机器人[1]");
    EXPECT_EQ(LimitUpDayMark(cache, "2024-05-10"), "真");
    EXPECT_NE(cache.ToJsonText(), before);
}

namespace {

class AddStockWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetProgramFolder(folder_.Path());
        InitGlobals();
        SetTestClock(MakeDateTime(2024, 5, 10, 15, 30, 0));
        themeDayList.Set({"2024-05-08", "2024-05-09", "2024-05-10"});
        limitUpListDayColumn.store(2);
        limitUpListTheme.Set("机器人");
        server_.Answer("GET", kPool, Fixture("add_stock_pool.json"));
        server_.Answer("GET", kLive, "a=DaBanList", OkAnswer(Fixture("add_stock_board_list.json")));
        server_.Answer("GET", kHistory, "a=HisDaBanList", OkAnswer(Fixture("add_stock_board_list.json")));
    }
    void TearDown() override {
        if (window_) delete window_.data();
        // The test's workers end while its server and folder are still there: one still running would ask
        // the next test's server.
        EXPECT_TRUE(WaitForWorkersToEnd()) << "a worker of this test still runs";
        EXPECT_EQ(KitThreadViolations(), 0);
        ClearTestClock();
        SetProgramFolder("");
        InitGlobals();
    }
    AddStockWindow* Open() {
        window_ = OpenAddStockWindow();
        WaitIdle();
        return window_;
    }
    void WaitIdle() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window_ || window_->PendingFetches() == 0; }, 10000));
        QCoreApplication::processEvents();
    }
    // Clicks the tick box of a row, as the user does.
    void Tick(int row) {
        SuperList* list = window_->List();
        const QRect cell = list->visualRect(list->Model()->index(row, kAddStockPlace));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(30, 15));
    }
    std::vector<RecordedRequest> RequestsTo(const std::string& path) {
        std::vector<RecordedRequest> out;
        for (auto& r : server_.Requests())
            if (r.path == path) out.push_back(r);
        return out;
    }
    // A cache with the day, two themes and the ladder file beside it.
    void SeedCache() {
        LimitUpDay day;
        day.poolOk = true;
        day.themes = {{"机器人", {R"({"gpdm":"600201.SS","gpmc":"甲"})"}}};
        day.themeCells = {"机器人[1]"};
        day.ladder = {R"({"gpmc":"甲","zt":"2"})"};
        ASSERT_TRUE(UpdateDataFile(DataFilePath(kLimitUpCacheFile),
                                   [&](JsonReader& doc) { StoreLimitUpDay(doc, "2024-05-09", day, "真"); }));
        ASSERT_TRUE(UpdateDataFile(DataFilePath(kMarketLadderCacheFile),
                                   [&](JsonReader& doc) { StoreLadderDay(doc, "2024-05-09", day); }));
    }
    JsonReader ReadCache() {
        JsonReader doc;
        EXPECT_TRUE(LoadJsonDataFile(DataFilePath(kLimitUpCacheFile), doc));
        return doc;
    }
    bool Closed() {
        return QTest::qWaitFor([&] { return window_.isNull(); }, 2000);
    }

    TempFolder folder_;
    TestServer server_;
    ScopedBaseUrl redirect_{server_};
    QPointer<AddStockWindow> window_;
};

}  // namespace

TEST_F(AddStockWindowTest, ListsTheDaysStocksAndRefetchesForTheLadderOnlyBox) {
    AddStockWindow* w = Open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("添加股票"));
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->Control<KitLabel>("标签EX1")->Text(), "2024-05-09 涨停股票列表");
    EXPECT_EQ(w->Control<KitButton>("按钮_添加股票")->Caption(), "添加股票");
    EXPECT_EQ(w->Control<KitCheckBox>("选择框_连板股")->text(), QStringLiteral("只看连板股"));

    // A past day: the dated pool and KaiPanLa's history list with 150 rows.
    auto pools = RequestsTo(kPool);
    ASSERT_EQ(pools.size(), 1u);
    EXPECT_EQ(pools[0].query, "pool_name=limit_up&date=2024-05-09");
    auto boards = RequestsTo(kHistory);
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards[0].query,
              "Order=1&a=HisDaBanList&st=150&c=HisHomeDingPan&PidType=1&Type=6&Day=2024-05-09&");

    SuperList* list = w->List();
    ASSERT_EQ(list->ColumnCount(), kAddStockColumnCount);
    EXPECT_EQ(list->ColumnTitle(5), "涨停原因");
    EXPECT_TRUE(list->isColumnHidden(kAddStockTicked));
    EXPECT_TRUE(list->isColumnHidden(kAddStockValue));
    EXPECT_EQ(Column(list, kAddStockName), (Texts{"丙", "丁", "甲"}));
    EXPECT_EQ(Column(list, kAddStockPlace), (Texts{"2", "3", "4"}));
    EXPECT_EQ(list->RowHeight(0), 30);
    EXPECT_EQ(list->TextColor(0, kAddStockPlates), kAddStockPlatesColor);
    EXPECT_EQ(list->TextColor(0, kAddStockValueYi), kAddStockTextColor);
    EXPECT_EQ(list->Text(0, kAddStockValueYi), "12.35亿");

    // A click on a tick box writes its state into the hidden column; a second click takes it back.
    Tick(1);
    EXPECT_EQ(Column(list, kAddStockTicked), (Texts{"0", "1", "0"}));
    Tick(1);
    EXPECT_EQ(list->Text(1, kAddStockTicked), "0");

    // Only ladder stocks: both services asked again, 丙 (one board) gone with its place.
    QTest::mouseClick(w->LadderOnlyBox(), Qt::LeftButton);
    WaitIdle();
    EXPECT_EQ(RequestsTo(kPool).size(), 2u);
    EXPECT_EQ(RequestsTo(kHistory).size(), 2u);
    EXPECT_EQ(Column(list, kAddStockName), (Texts{"丁", "甲"}));
    EXPECT_EQ(Column(list, kAddStockPlace), (Texts{"3", "4"}));

    // Two quick clicks: the older fetch is superseded, the rows are not doubled.
    w->RefetchLimitUpReasons();
    w->RefetchLimitUpReasons();
    WaitIdle();
    EXPECT_EQ(Column(list, kAddStockName), (Texts{"丁", "甲"}));
}

// The open's fetch answering after the one the ladder-only box started leaves the list to the box's
// fetch: none of its stocks stands beside or after the newer rows, and it writes no note.
TEST_F(AddStockWindowTest, AFetchAnsweringAfterTheBoxsFetchLeavesTheListToIt) {
    HeldAnswer held;
    const std::string older =
        R"({"data":[{"symbol":"600209.SS","stock_chi_name":"戊","last_limit_up":1715306500,)"
        R"("limit_up_days":5}]})";
    server_.Handle("GET", kPool, held.Handler(OkAnswer(older), 1, OkAnswer(Fixture("add_stock_pool.json"))));
    window_ = OpenAddStockWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.Seen() == 1; }, 5000));  // the opening's pool, held
    QTest::mouseClick(window_->LadderOnlyBox(), Qt::LeftButton);
    SuperList* list = window_->List();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->RowCount() == 2; }, 5000));
    held.Release();
    WaitIdle();
    EXPECT_EQ(Column(list, kAddStockName), (Texts{"丁", "甲"}));
    EXPECT_EQ(EmptyViewNote(list), "");
}

// Whatever may come while an opening's fetch runs (the ladder-only box, another theme or day column picked
// in the grid, the window opened again for another day), the fetch, its pool held back until the later
// trigger's rows show, writes only the list of the fetch that is newest in its own window: the box's rows
// after a box click, else its own day's; the later window keeps its own day's rows and label.
TEST_F(AddStockWindowTest, AFetchAnsweringLastWritesOnlyTheNewestFetchOfItsOwnWindow) {
    const std::string older =
        R"({"data":[{"symbol":"600209.SS","stock_chi_name":"戊","last_limit_up":1715306500,)"
        R"("limit_up_days":5}]})";
    struct Case {
        const char* what;
        std::function<AddStockWindow*()> press;
        Texts rows;   // the first window's names after the held pool came
        Texts later;  // the later window's names
    } cases[] = {
        {"the ladder-only box",
         [&] {
             QTest::mouseClick(window_->LadderOnlyBox(), Qt::LeftButton);
             return nullptr;
         },
         {"丁", "甲"},
         {}},
        {"another theme picked",
         [] {
             limitUpListTheme.Set("芯片");
             return nullptr;
         },
         {"戊"},
         {}},
        {"the window opened for another day",
         [] {
             limitUpListDayColumn.store(3);
             return OpenAddStockWindow();
         },
         {"戊"},
         {"丙", "丁", "甲"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        limitUpListDayColumn.store(2);
        limitUpListTheme.Set("机器人");
        server_.Reset();
        HeldAnswer held;
        server_.Handle("GET", kPool,
                       held.Handler(OkAnswer(older), 1, OkAnswer(Fixture("add_stock_pool.json"))));
        server_.Answer("GET", kLive, "a=DaBanList", OkAnswer(Fixture("add_stock_board_list.json")));
        server_.Answer("GET", kHistory, "a=HisDaBanList", OkAnswer(Fixture("add_stock_board_list.json")));
        window_ = OpenAddStockWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return held.Seen() == 1; }, 5000));  // the opening's pool, held
        QPointer<AddStockWindow> later = c.press();
        if (later) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return later->PendingFetches() == 0; }, 5000));
        }
        if (!c.later.empty() || c.rows.size() > 1) {
            AddStockWindow* shown = later ? later.data() : window_.data();
            ASSERT_TRUE(QTest::qWaitFor([&] { return shown->List()->RowCount() > 0; }, 5000));
        }
        held.Release();
        WaitIdle();
        EXPECT_EQ(Column(window_->List(), kAddStockName), c.rows);
        EXPECT_EQ(window_->Label()->Text(), "2024-05-09 涨停股票列表");
        EXPECT_EQ(EmptyViewNote(window_->List()), "");
        if (later) {
            EXPECT_EQ(Column(later->List(), kAddStockName), c.later);
            EXPECT_EQ(later->Label()->Text(), "2024-05-10 涨停股票列表");
            delete later.data();
        }
        delete window_.data();
    }
}

// A list left without rows says why: the pool did not come (a status other than 2xx, not JSON, an object
// where its list stands) with the day, or it lists no stock (none, or only ones the box hides); a fetch
// that lists stocks shows no note. A failed board list only leaves the market values empty.
TEST_F(AddStockWindowTest, AnEmptyListSaysWhy) {
    struct Case {
        const char* what;
        CannedAnswer pool;
        bool ladderOnly;
        std::string note;
    } cases[] = {
        {"500", CannedAnswer{500, "", {}, "error"}, false, "数据获取失败 2024-05-09"},
        {"not JSON", OkAnswer("<html>busy</html>"), false, "数据获取失败 2024-05-09"},
        {"an object for the list", OkAnswer(R"({"code":20000,"data":{}})"), false, "数据获取失败 2024-05-09"},
        {"no stock", OkAnswer(R"({"code":20000,"data":[]})"), false, "无数据"},
        {"none on the ladder",
         OkAnswer(R"({"data":[{"symbol":"600001.SS","stock_chi_name":"甲","limit_up_days":1}]})"), true,
         "无数据"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_.Answer("GET", kPool, c.pool);
        AddStockWindow* w = Open();
        if (c.ladderOnly) {
            QTest::mouseClick(w->LadderOnlyBox(), Qt::LeftButton);
            WaitIdle();
        }
        EXPECT_EQ(w->List()->RowCount(), 0);
        EXPECT_EQ(EmptyViewNote(w->List()), c.note);
        EXPECT_TRUE(EmptyViewNoteShown(w->List()));
        if (&c == cases) {
            if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty()) {
                w->show();
                QTest::qWait(200);
                EXPECT_TRUE(w->grab().save(dir + QStringLiteral("/add_stock_failed.png")));
            }
        }
        // The pool answering again: its stocks and no note.
        server_.Answer("GET", kPool, Fixture("add_stock_pool.json"));
        if (c.ladderOnly) QTest::mouseClick(w->LadderOnlyBox(), Qt::LeftButton);
        w->RefetchLimitUpReasons();
        WaitIdle();
        EXPECT_GT(w->List()->RowCount(), 0);
        EXPECT_FALSE(EmptyViewNoteShown(w->List()));
        delete window_.data();
    }
    server_.Answer("GET", kHistory, "a=HisDaBanList", CannedAnswer{500, "", {}, "error"});
    AddStockWindow* w = Open();
    ASSERT_EQ(w->List()->RowCount(), 3);
    EXPECT_EQ(w->List()->Text(0, kAddStockValueYi), "");
    EXPECT_FALSE(EmptyViewNoteShown(w->List()));
}

TEST_F(AddStockWindowTest, TheClocksDayAsksTheLiveFormsAndNoDayAsksNothing) {
    limitUpListDayColumn.store(3);
    Open();
    EXPECT_EQ(RequestsTo(kPool).at(0).query, "pool_name=limit_up");
    EXPECT_EQ(RequestsTo(kLive).at(0).query, "Order=1&a=DaBanList&st=60&c=HomeDingPan&PidType=1&Type=6&");
    delete window_.data();

    // A column without a day: an empty list, no request, and adding writes nothing and closes.
    server_.Reset();
    SeedCache();
    const std::string before = folder_.Read("数据/选股宝涨停.json");
    limitUpListDayColumn.store(7);
    AddStockWindow* w = Open();
    EXPECT_EQ(w->List()->RowCount(), 0);
    EXPECT_EQ(server_.RequestCount(), 0u);
    w->AddButton()->click();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(folder_.Read("数据/选股宝涨停.json"), before);
}

TEST_F(AddStockWindowTest, AddingAppendsTheTickedStocksOnceAndClosesTheWindow) {
    SeedCache();
    const std::string ladderBefore = folder_.Read("数据/市场梯队.json");
    AddStockWindow* w = Open();
    Tick(0);  // 丙, not in the theme yet
    Tick(2);  // 甲, already under 机器人 that day
    w->AddButton()->click();
    EXPECT_TRUE(Closed());

    JsonReader cache = ReadCache();
    const JsonPath node = JsonPath().Key("选股宝").Key("2024-05-09").Key("机器人");
    ASSERT_EQ(cache.GetCount(node), 2);
    EXPECT_EQ(cache.GetText(JsonPath(node).Index(1).Key("gpmc")), "丙");
    EXPECT_EQ(cache.GetText(JsonPath(node).Index(1).Key("sczt")), "1715218500");  // 2024-05-09 09:35:00
    EXPECT_EQ(cache.GetText(JsonPath(node).Index(1).Key("ltsz")), "1234567890");
    EXPECT_EQ(cache.GetCount(JsonPath().Key("选股宝题材").Key("2024-05-09")), 1);
    EXPECT_EQ(LimitUpDayMark(cache, "2024-05-09"), "真");
    EXPECT_EQ(folder_.Read("数据/市场梯队.json"), ladderBefore);

    // The same stocks ticked in a new window: nothing more; nothing ticked closes without a change.
    for (bool tick : {true, false}) {
        SCOPED_TRACE(tick);
        const std::string before = folder_.Read("数据/选股宝涨停.json");
        AddStockWindow* again = Open();
        if (tick) {
            Tick(0);
            Tick(2);
        }
        again->AddButton()->click();
        EXPECT_TRUE(Closed());
        EXPECT_EQ(folder_.Read("数据/选股宝涨停.json"), before);
    }
}

// Adding lists the theme again, with the added stock, where the themes-page list shows the theme; where
// it shows the market ladder, the ladder stays whole (no stock of the theme over it) until 梯队 lists the
// theme.
TEST_F(AddStockWindowTest, AddingRelistsTheThemeOnlyWhereTheListShowsIt) {
    SeedCache();
    ThemesPage page;
    SuperList* list = page.List();
    const auto names = [&](int column) {
        Texts out;
        for (int r = 0; r < list->RowCount(); ++r) out.push_back(list->Text(r, column));
        return out;
    };
    const auto add = [&](int row) {
        Open();
        Tick(row);
        window_->AddButton()->click();
        ASSERT_TRUE(Closed());
        ASSERT_TRUE(QTest::qWaitFor([] { return PendingThemeDayLoads() == 0; }, 5000));
        QCoreApplication::processEvents();
    };

    page.LadderBar()->Button(1)->click();
    ASSERT_EQ(names(2), Texts{"甲\r\n\r\n"});
    add(0);  // 丙
    EXPECT_EQ(names(2), Texts{"甲\r\n\r\n"});
    EXPECT_EQ(list->CellSlotText(0, 2, 0), "2");

    page.LadderBar()->Button(0)->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return PendingThemeDayLoads() == 0; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(names(2), (Texts{"甲  \r\n\r\n", "丙  \r\n\r\n"}));
    add(1);  // 丁
    EXPECT_EQ(names(2), (Texts{"甲  \r\n\r\n", "丙  \r\n\r\n", "丁  \r\n\r\n"}));
}

TEST_F(AddStockWindowTest, ACacheThatIsNotJsonIsLeftAsItIsAndTheWindowStaysOpen) {
    std::filesystem::create_directories(folder_.File("数据"));
    folder_.Write("数据/选股宝涨停.json", "{\"选股宝\": {");
    AddStockWindow* w = Open();
    Tick(0);
    w->AddButton()->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window_.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(folder_.Read("数据/选股宝涨停.json"), "{\"选股宝\": {");
}

TEST_F(AddStockWindowTest, ThemeClearedWhileOpenWritesNothingAndAsksForATheme) {
    SeedCache();
    std::vector<std::string> messages;
    SetMessageBoxHook(
        [&](const std::string&, const std::string& text, const std::string&) { messages.push_back(text); });
    const std::string before = folder_.Read("数据/选股宝涨停.json");
    AddStockWindow* w = Open();
    Tick(0);
    limitUpListTheme.Set("");  // the user clicked an empty cell of the grid meanwhile
    w->AddButton()->click();
    QCoreApplication::processEvents();
    SetMessageBoxHook({});
    EXPECT_EQ(messages, std::vector<std::string>{"请先单击需要手动添加股票的题材！"});
    EXPECT_EQ(folder_.Read("数据/选股宝涨停.json"), before);
    EXPECT_FALSE(window_.isNull());
    // With a theme picked again the same click adds.
    limitUpListTheme.Set("机器人");
    w->AddButton()->click();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(ReadCache().GetCount(JsonPath().Key("选股宝").Key("2024-05-09").Key("机器人")), 2);
}

TEST_F(AddStockWindowTest, AnAddAndAnotherWritersDaysKeepEachOther) {
    SeedCache();
    AddStockWindow* w = Open();
    Tick(0);
    // Another page stores thirty other days while the add runs.
    std::thread other([] {
        LimitUpDay day;
        day.poolOk = day.surgeOk = true;
        day.themes = {{"旅游", {R"({"gpmc":"庚"})"}}};
        day.themeCells = {"旅游[1]"};
        for (int d = 1; d <= 30; ++d) {
            const std::string key = "2024-04-" + std::string(d < 10 ? "0" : "") + std::to_string(d);
            UpdateDataFile(DataFilePath(kLimitUpCacheFile),
                           [&](JsonReader& doc) { StoreLimitUpDay(doc, key, day, "真"); });
        }
    });
    // The add writes while it holds the file's lock (taken before its read): no other writer can slip in.
    bool lockedWhileWriting = false;
    const std::thread::id windowThread = std::this_thread::get_id();
    SetDataFileWriteHook([&](const std::string&) {
        if (std::this_thread::get_id() != windowThread) return true;
        std::thread probe([&] {
            std::recursive_mutex& lock = DataFileLock(DataFilePath(kLimitUpCacheFile));
            lockedWhileWriting = !lock.try_lock();
            if (!lockedWhileWriting) lock.unlock();
        });
        probe.join();
        return true;
    });
    w->AddButton()->click();
    SetDataFileWriteHook({});
    other.join();
    EXPECT_TRUE(lockedWhileWriting);
    EXPECT_TRUE(Closed());
    JsonReader cache = ReadCache();
    EXPECT_EQ(cache.GetCount(JsonPath().Key("选股宝").Key("2024-05-09").Key("机器人")), 2);
    for (int d = 1; d <= 30; ++d) {
        const std::string key = "2024-04-" + std::string(d < 10 ? "0" : "") + std::to_string(d);
        EXPECT_EQ(LimitUpDayMark(cache, key), "真") << key;
    }
}
