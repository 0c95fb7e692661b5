// The themes page: the ten-day theme grid built from the caches and the web, and the market ladder view
// of its list, against recorded-style answers served by the test server, with the clock set.
#include "harvane/themes/themes_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/json_reader.h"
#include "common/kit/charts.h"
#include "common/kit/empty_view.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "harvane/boards/limit_up_cache.h"
#include "harvane/mining/theme_day_stocks.h"
#include "harvane/sentiment/sentiment_page.h"
#include "harvane/state/globals.h"
#include "support/ended_workers.h"
#include "support/fixtures.h"
#include "support/held_answer.h"
#include "support/limit_up_records.h"
#include "support/mood_feed_answer.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace {

using Texts = std::vector<std::string>;

const std::string kLive = "/apphwhq.longhuvip.com/w1/api/index.php";
const std::string kHistory = "/apphis.longhuvip.com/w1/api/index.php";
const std::string kPool = "/flash-api.xuangubao.cn/api/pool/detail";
const std::string kSurge = "/flash-api.xuangubao.cn/api/surge_stock/plates";
const std::string kMood = "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood";

// The page's ten days for 2024-05-10, oldest first (entries 9 to 0 of the feed).
const Texts kTenDays = {"2024-04-24", "2024-04-25", "2024-04-26", "2024-04-29", "2024-04-30",
                        "2024-05-06", "2024-05-07", "2024-05-08", "2024-05-09", "2024-05-10"};

std::string Fixture(const std::string& name) {
    return ReadFixture("themes/" + name);
}

class ThemesPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetProgramFolder(folder_.Path());
        InitGlobals();
        InitMainWindowGlobals();
        page_ = std::make_unique<ThemesPage>();
        page_->resize(1100, 900);
        // The grid of the acceptance figures.
        page_->Grid()->setGeometry(6, 40, 1040, 550);
    }
    void TearDown() override {
        WaitIdle();
        // The test's workers end while its server and folder are still there: one still running would ask
        // the next test's server.
        EXPECT_TRUE(WaitForWorkersToEnd()) << "a worker of this test still runs";
        EXPECT_EQ(KitThreadViolations(), 0);
        page_.reset();
        ClearTestClock();
        SetProgramFolder("");
        InitGlobals();
    }

    // Answers every request of a day build and the feed.
    void AnswerEverything() {
        server_.Answer("GET", kMood, Fixture("mood_12.json"));
        server_.Answer("GET", kPool, Fixture("pool.json"));
        server_.Answer("GET", kSurge, Fixture("surge.json"));
        server_.Answer("GET", kLive, "a=DaBanList", OkAnswer(Fixture("board_list.json")));
        server_.Answer("GET", kHistory, "a=HisDaBanList", OkAnswer(Fixture("board_list.json")));
    }
    // Lays the grid out and loads the page up to `date`, waiting until the load is shown.
    void Load(const std::string& date) {
        LayoutThemeTable();
        LimitUpPageThread(date);
        WaitIdle();
    }
    void WaitIdle() {
        ASSERT_TRUE(QTest::qWaitFor([] { return ThemesPage::PendingLoads() == 0; }, 10000));
        QCoreApplication::processEvents();
    }
    std::vector<RecordedRequest> RequestsTo(const std::string& path) {
        std::vector<RecordedRequest> out;
        for (auto& r : server_.Requests())
            if (r.path == path) out.push_back(r);
        return out;
    }
    Texts GridColumn(int column) {
        Texts out;
        for (int r = 1; r <= 10; ++r) out.push_back(page_->Grid()->Text(r, column));
        return out;
    }
    JsonReader ReadCache(const char* name) {
        JsonReader doc;
        EXPECT_TRUE(LoadJsonDataFile(DataFilePath(name), doc));
        return doc;
    }
    // Stores a day with these theme cells (and one ladder stock) in both files, as a build would.
    void StoreDay(const std::string& day, const Texts& cells, const std::string& mark = "真") {
        LimitUpDay built;
        built.poolOk = built.surgeOk = built.boardOk = true;
        built.themeCells = cells;
        for (const std::string& cell : cells)
            built.themes.emplace_back(cell.substr(0, cell.find('[')), Texts{"{}"});
        ASSERT_TRUE(UpdateDataFile(DataFilePath(kLimitUpCacheFile),
                                   [&](JsonReader& doc) { StoreLimitUpDay(doc, day, built, mark); }));
    }

    void RemoveCaches() {
        for (const char* name : {kLimitUpCacheFile, kMarketLadderCacheFile})
            std::filesystem::remove(std::filesystem::u8path(DataFilePath(name)));
    }

    TempFolder folder_;
    TestServer server_;
    ScopedBaseUrl redirect_{server_};
    std::unique_ptr<ThemesPage> page_;
};

// The twelve counted themes of the themes fixture, strongest first, equal counts in answer order.
const Texts kFixtureCells = {"芯片[2]", "机器人[2]",   "算力[1]", "华为[1]", "低空经济[1]", "军工[1]",
                             "医药[1]", "固态电池[1]", "光伏[1]", "储能[1]", "汽车[1]",     "消费电子[1]"};

}  // namespace

TEST_F(ThemesPageTest, LayoutGivesTheGridItsNumberColumnHeaderRowAndTenByTen) {
    KitTable* grid = page_->Grid();
    grid->SetSize(3, 3);
    grid->SetText(1, 1, "旧[1]");
    LayoutThemeTable();
    ASSERT_EQ(grid->ColumnCount(), 11);
    ASSERT_EQ(grid->RowCount(), 11);
    EXPECT_EQ(grid->columnWidth(0), 40);
    EXPECT_EQ(grid->rowHeight(0), 25);
    EXPECT_EQ(grid->Text(0, 0), "序号");
    EXPECT_EQ(grid->Text(1, 1), "");
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(grid->columnWidth(i), 99) << i;
        EXPECT_EQ(grid->rowHeight(i), 49) << i;
    }
    // The list's day columns, laid out with the days, lie under the grid's: 98 wide.
    ShowLimitUpPage("2024-05-10", 10);
    EXPECT_EQ(page_->List()->ColumnWidth(10), 98);
}

TEST_F(ThemesPageTest, LoadBuildsMissingDaysIntoBothCachesAndShowsThemFromTheCacheNextTime) {
    // Saturday: Friday 2024-05-10 is the trading date, over; all ten days are built from their dated
    // forms.
    SetTestClock(MakeDateTime(2024, 5, 11, 9, 0, 0));
    currentTradingDate.Set("2024-05-10");
    AnswerEverything();
    Load("2024-05-11 09:00:00");

    // The feed for the day with twenty entries, of which the newest ten are the page's days.
    auto feed = RequestsTo(kMood);
    ASSERT_EQ(feed.size(), 1u);
    EXPECT_EQ(feed[0].query.rfind("date=20240511&page=1&is_filter=0&page_count=20&", 0), 0u) << feed[0].query;
    EXPECT_EQ(themeDayList.Get(), kTenDays);

    // Per day: surge themes, pool and board list.
    Texts surgeKeys, poolQueries;
    for (auto& r : RequestsTo(kSurge)) surgeKeys.push_back(r.query);
    for (auto& r : RequestsTo(kPool)) poolQueries.push_back(r.query);
    ASSERT_EQ(surgeKeys.size(), 10u);
    EXPECT_EQ(surgeKeys.back(), "date=1715270400");
    ASSERT_EQ(poolQueries.size(), 10u);
    EXPECT_EQ(poolQueries.front(), "pool_name=limit_up&date=2024-04-24");
    EXPECT_EQ(poolQueries.back(), "pool_name=limit_up&date=2024-05-10");
    EXPECT_TRUE(RequestsTo(kLive).empty());
    auto history = RequestsTo(kHistory);
    ASSERT_EQ(history.size(), 10u);
    EXPECT_EQ(history[0].query,
              "Order=1&a=HisDaBanList&st=30&c=HisHomeDingPan&PidType=1&Type=6&Day=2024-04-24&");

    // The grid: day headers, row numbers and theme cells in the page's colour; twelve themes show ten.
    KitTable* grid = page_->Grid();
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(grid->Text(0, i), kTenDays[size_t(i - 1)].substr(5));
        EXPECT_EQ(grid->TextColor(0, i), 0xB2FFFFFFu);
        EXPECT_EQ(grid->Text(i, 0), std::to_string(i));
        EXPECT_EQ(grid->TextColor(i, 0), 0xB2FFFFFFu);
        EXPECT_EQ(GridColumn(i), Texts(kFixtureCells.begin(), kFixtureCells.begin() + 10));
        EXPECT_EQ(grid->TextColor(1, i), 0xB2FFFFFFu);
    }
    EXPECT_EQ(page_->DayButton()->Caption(), "2024-05-10");

    // The list: its own first column and one titled column per day, with the four text slots.
    SuperList* list = page_->List();
    ASSERT_EQ(list->ColumnCount(), 11);
    EXPECT_EQ(list->ColumnTitle(1), "04-24");
    EXPECT_EQ(list->ColumnTitle(10), "05-10");
    EXPECT_EQ(list->ColumnTitleColor(10), 0xB2FFFFFFu);
    EXPECT_EQ(list->ColumnWidth(1), 98);
    EXPECT_TRUE(list->HasCellSlots(1));
    EXPECT_FALSE(list->HasCellSlots(0));

    // Both files hold every day, the records as the fixture gives them.
    JsonReader cache = ReadCache(kLimitUpCacheFile);
    JsonReader ladder = ReadCache(kMarketLadderCacheFile);
    for (const std::string& day : kTenDays) {
        SCOPED_TRACE(day);
        EXPECT_EQ(cache.GetCount(JsonPath().Key("选股宝题材").Key(day)), 12);
        EXPECT_EQ(LimitUpDayMark(cache, day), "真");
        EXPECT_EQ(ladder.GetCount(JsonPath().Key("市场梯队").Key(day)), 3);
    }

    // The next load asks the feed only and shows the same days from the cache.
    server_.Reset();
    AnswerEverything();
    Load("2024-05-11 09:05:00");
    EXPECT_EQ(server_.RequestCount(), 1u);
    EXPECT_EQ(RequestsTo(kMood).size(), 1u);
    EXPECT_EQ(GridColumn(3), Texts(kFixtureCells.begin(), kFixtureCells.begin() + 10));
    EXPECT_EQ(list->ColumnCount(), 11);
}

TEST_F(ThemesPageTest, TheLiveDayIsRebuiltEveryLoadUntilTheCalendarMovesOn) {
    for (size_t i = 0; i < kTenDays.size(); ++i)
        StoreDay(kTenDays[i], {"旧题材[5]", "次题材[4]", "三题材[3]"});
    AnswerEverything();

    // Friday during the session: only Friday is asked again, live, and stored unfinished, ladder too.
    SetTestClock(MakeDateTime(2024, 5, 10, 10, 30, 0));
    currentTradingDate.Set("2024-05-10");
    Load("2024-05-10 10:30:00");
    Texts pools;
    for (auto& r : RequestsTo(kPool)) pools.push_back(r.query);
    EXPECT_EQ(pools, Texts{"pool_name=limit_up"});
    EXPECT_EQ(RequestsTo(kLive).size(), 1u);
    EXPECT_TRUE(RequestsTo(kHistory).empty());
    EXPECT_EQ(LimitUpDayMark(ReadCache(kLimitUpCacheFile), "2024-05-10"), "假");
    EXPECT_EQ(ReadCache(kMarketLadderCacheFile).GetCount(JsonPath().Key("市场梯队").Key("2024-05-10")), 3);
    EXPECT_EQ(GridColumn(10), Texts(kFixtureCells.begin(), kFixtureCells.begin() + 10));
    // A cached day with three themes fills rows 1 to 3 and leaves the rest empty.
    EXPECT_EQ(GridColumn(9), (Texts{"旧题材[5]", "次题材[4]", "三题材[3]", "", "", "", "", "", "", ""}));

    // Again the same Friday: rebuilt again.
    server_.Reset();
    AnswerEverything();
    Load("2024-05-10 14:00:00");
    EXPECT_EQ(RequestsTo(kPool).size(), 1u);

    // Saturday, the program still running: Friday's snapshot is asked with its date and stored as final.
    server_.Reset();
    AnswerEverything();
    SetTestClock(MakeDateTime(2024, 5, 11, 9, 0, 0));
    Load("2024-05-11 09:00:00");
    pools.clear();
    for (auto& r : RequestsTo(kPool)) pools.push_back(r.query);
    EXPECT_EQ(pools, Texts{"pool_name=limit_up&date=2024-05-10"});
    EXPECT_TRUE(RequestsTo(kLive).empty());
    EXPECT_EQ(LimitUpDayMark(ReadCache(kLimitUpCacheFile), "2024-05-10"), "真");
    EXPECT_EQ(GridColumn(10), Texts(kFixtureCells.begin(), kFixtureCells.begin() + 10));

    // Final now: shown from the cache and not asked.
    server_.Reset();
    AnswerEverything();
    Load("2024-05-11 09:05:00");
    EXPECT_EQ(server_.RequestCount(), 1u);
    EXPECT_EQ(GridColumn(10), Texts(kFixtureCells.begin(), kFixtureCells.begin() + 10));
}

// 按钮_刷新1 after midnight, the program left running, on a day the cache holds as its live snapshot ("假")
// whose dated lists fail: the snapshot stays shown, with no word, and marked; every load asks the day once.
TEST_F(ThemesPageTest, ASnapshotWhoseDatedListsFailStaysShownAndIsAskedOnceALoad) {
    SetTestClock(MakeDateTime(2024, 5, 11, 0, 30, 0));
    currentTradingDate.Set("2024-05-10");
    tradingDaysText.Set("2024-05-10\r\n2024-05-09");
    for (const std::string& day : kTenDays) StoreDay(day, {"旧题材[5]"}, day == "2024-05-10" ? "假" : "真");
    QPushButton* refresh = page_->findChild<QPushButton*>(QStringLiteral("按钮_刷新1"));
    ASSERT_NE(refresh, nullptr);
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        server_.Reset();
        AnswerEverything();
        server_.Answer("GET", kPool, "date=2024-05-10", CannedAnswer{502, "", {}, "busy"});
        LayoutThemeTable();
        refresh->click();
        WaitIdle();
        Texts pools;
        for (auto& r : RequestsTo(kPool)) pools.push_back(r.query);
        EXPECT_EQ(pools, Texts{"pool_name=limit_up&date=2024-05-10"});
        EXPECT_TRUE(RequestsTo(kLive).empty());
        EXPECT_EQ(GridColumn(10)[0], "旧题材[5]");
        EXPECT_EQ(page_->Grid()->CellNote(1, 10), "");
        EXPECT_EQ(LimitUpDayMark(ReadCache(kLimitUpCacheFile), "2024-05-10"), "假");
    }
}

// The sentiment page's end day stepped back makes that day the trading date, but it is no live day: a
// later trading day is known. Built by the themes page, it is asked with its dated lists and stored with
// its own stocks, never today's live ones.
TEST_F(ThemesPageTest, AnEndDaySteppedBackIsBuiltFromItsOwnDatedListsNotTodaysLiveOnes) {
    SetTestClock(MakeDateTime(2024, 5, 10, 10, 30, 0));
    tradingDaysText.Set("2024-05-10\r\n2024-05-09\r\n2024-05-08\r\n2024-05-07");
    currentTradingDate.Set("2024-05-10");
    for (const std::string& day : kTenDays)
        if (day != "2024-05-09") StoreDay(day, {"旧题材[5]"});

    // ◀ of the end day: 05-09 becomes the chart's last day and the trading date.
    SentimentPage sentiment;
    sentiment.StartDayButton()->SetCaption("2024-05-07");
    sentiment.EndDayButton()->SetCaption("2024-05-10");
    server_.Answer("GET", kMood, "date=20240509",
                   OkAnswer(MoodFeedAnswer({"2024-05-09", "2024-05-08", "2024-05-07"})));
    emit sentiment.EndDayButton()->PartClicked(KitMultiButton::kPreviousPart);
    ASSERT_EQ(currentTradingDate.Get(), "2024-05-09");

    // Today's live lists hold other stocks than 05-09's dated ones.
    server_.Reset();
    server_.Answer("GET", kMood, "date=20240510", OkAnswer(Fixture("mood_12.json")));
    server_.Answer("GET", kSurge, Fixture("surge.json"));
    server_.Answer("GET", kPool, "pool_name=limit_up", OkAnswer(R"({"code":20000,"data":[]})"));
    server_.Answer("GET", kPool, "date=2024-05-09", OkAnswer(Fixture("pool.json")));
    server_.Answer("GET", kLive, "a=DaBanList", OkAnswer(R"({"list":[]})"));
    server_.Answer("GET", kHistory, "a=HisDaBanList", OkAnswer(Fixture("board_list.json")));
    QPushButton* refresh = page_->findChild<QPushButton*>(QStringLiteral("按钮_刷新1"));
    ASSERT_NE(refresh, nullptr);
    LayoutThemeTable();
    refresh->click();
    WaitIdle();

    // Today, 05-10, still being traded, is built again from its live lists; 05-09 from its dated ones.
    Texts pools;
    for (auto& r : RequestsTo(kPool)) pools.push_back(r.query);
    EXPECT_EQ(pools, (Texts{"pool_name=limit_up&date=2024-05-09", "pool_name=limit_up"}));
    EXPECT_EQ(RequestsTo(kLive).size(), 1u);
    auto history = RequestsTo(kHistory);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].query,
              "Order=1&a=HisDaBanList&st=30&c=HisHomeDingPan&PidType=1&Type=6&Day=2024-05-09&");
    JsonReader cache = ReadCache(kLimitUpCacheFile);
    EXPECT_EQ(LimitUpDayMark(cache, "2024-05-09"), "真");
    EXPECT_EQ(cache.GetCount(JsonPath().Key("选股宝题材").Key("2024-05-09")), 12);
    EXPECT_EQ(GridColumn(9), Texts(kFixtureCells.begin(), kFixtureCells.begin() + 10));
    EXPECT_EQ(ReadCache(kMarketLadderCacheFile).GetCount(JsonPath().Key("市场梯队").Key("2024-05-09")), 3);
}

// 按钮_刷新1 at the clocks around a trading day, also while the trading date lags the page's newest day (the
// program started before the feed listed it): only a day still being traded (the newest day known, on the
// clock's own date) is asked live, built again though cached and stored as not final. Any other day, the
// newest one included once the clock has left it (the Saturday, after midnight) or a later trading day has
// begun that the feed does not list yet, is asked with its date and stored as final, also where the cache
// holds it as the snapshot taken while it was traded ("假"); a copy stored final stands.
TEST_F(ThemesPageTest, OnlyADayStillBeingTradedIsAskedLiveAndBuiltAgain) {
    Texts withMonday(kTenDays.rbegin(), kTenDays.rend());
    withMonday.insert(withMonday.begin(), "2024-05-13");
    const struct {
        const char* what;
        double now;
        const char* tradingDate;
        bool feedListsMonday;
        const char* day;  // the day under test, cached from earlier in its day when `cached`
        bool cached;
        const char* pool;  // the pool request asked for the day, "" for none
        const char* mark;  // its mark afterwards
    } cases[] = {
        {"the newest day at 10:00, cached", MakeDateTime(2024, 5, 10, 10, 0), "2024-05-10", false,
         "2024-05-10", true, "pool_name=limit_up", "假"},
        {"the newest day at 14:00, lagging, cached", MakeDateTime(2024, 5, 10, 14, 0), "2024-05-09", false,
         "2024-05-10", true, "pool_name=limit_up", "假"},
        {"the newest day at 14:00, lagging, missing", MakeDateTime(2024, 5, 10, 14, 0), "2024-05-09", false,
         "2024-05-10", false, "pool_name=limit_up", "假"},
        {"the newest day at 16:00, missing", MakeDateTime(2024, 5, 10, 16, 0), "2024-05-10", false,
         "2024-05-10", false, "pool_name=limit_up", "假"},
        {"the Saturday after, missing", MakeDateTime(2024, 5, 11, 12, 0), "2024-05-10", false, "2024-05-10",
         false, "pool_name=limit_up&date=2024-05-10", "真"},
        {"the Saturday after, lagging, missing", MakeDateTime(2024, 5, 11, 10, 0), "2024-05-09", false,
         "2024-05-10", false, "pool_name=limit_up&date=2024-05-10", "真"},
        {"the Saturday after, cached", MakeDateTime(2024, 5, 11, 10, 0), "2024-05-10", false, "2024-05-10",
         true, "pool_name=limit_up&date=2024-05-10", "真"},
        {"00:30 after midnight, cached", MakeDateTime(2024, 5, 11, 0, 30), "2024-05-10", false, "2024-05-10",
         true, "pool_name=limit_up&date=2024-05-10", "真"},
        {"00:30 after midnight, missing", MakeDateTime(2024, 5, 11, 0, 30), "2024-05-10", false, "2024-05-10",
         false, "pool_name=limit_up&date=2024-05-10", "真"},
        {"the next trading day at 10:00, not listed, missing", MakeDateTime(2024, 5, 13, 10, 0), "2024-05-10",
         false, "2024-05-10", false, "pool_name=limit_up&date=2024-05-10", "真"},
        {"the next trading day at 10:00, listed, missing", MakeDateTime(2024, 5, 13, 10, 0), "2024-05-10",
         true, "2024-05-13", false, "pool_name=limit_up", "假"},
        {"a past day while lagging", MakeDateTime(2024, 5, 11, 10, 0), "2024-05-09", false, "2024-05-09",
         false, "pool_name=limit_up&date=2024-05-09", "真"},
    };
    QPushButton* refresh = page_->findChild<QPushButton*>(QStringLiteral("按钮_刷新1"));
    ASSERT_NE(refresh, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetTestClock(c.now);
        currentTradingDate.Set(c.tradingDate);
        tradingDaysText.Set(std::string(c.tradingDate) + "\r\n2024-05-08\r\n2024-05-07");
        RemoveCaches();
        Texts days = c.feedListsMonday ? Texts(withMonday.rbegin(), withMonday.rend()) : kTenDays;
        if (c.feedListsMonday) days.erase(days.begin());
        for (const std::string& day : days)
            if (day != c.day || c.cached) StoreDay(day, {"旧题材[5]"}, day == c.day ? "假" : "真");
        server_.Reset();
        AnswerEverything();
        if (c.feedListsMonday) server_.Answer("GET", kMood, OkAnswer(MoodFeedAnswer(withMonday)));
        LayoutThemeTable();
        refresh->click();
        WaitIdle();

        Texts pools;
        for (auto& r : RequestsTo(kPool)) pools.push_back(r.query);
        EXPECT_EQ(pools, *c.pool ? Texts{c.pool} : Texts{});
        const bool live = std::string(c.pool) == "pool_name=limit_up";
        EXPECT_EQ(RequestsTo(kLive).size(), live ? 1u : 0u);
        EXPECT_EQ(RequestsTo(kHistory).size(), *c.pool && !live ? 1u : 0u);
        const int column = std::string(c.day) == "2024-05-09" ? 9 : 10;
        EXPECT_EQ(page_->Grid()->Text(0, column), std::string(c.day).substr(5));
        EXPECT_EQ(GridColumn(column)[0], *c.pool ? "芯片[2]" : "旧题材[5]");
        EXPECT_EQ(LimitUpDayMark(ReadCache(kLimitUpCacheFile), c.day), c.mark);
        EXPECT_EQ(currentTradingDate.Get(), c.tradingDate);
    }
}

TEST_F(ThemesPageTest, BuiltRecordsFollowTheirPlatesBoardsAndBoardListRows) {
    SetTestClock(MakeDateTime(2024, 5, 11, 9, 0, 0));
    AnswerEverything();
    std::vector<std::pair<int, Texts>> shown;
    LimitUpPageOutput output;
    output.showThemes = [&](int column, const Texts& cells) { shown.emplace_back(column, cells); };
    ASSERT_TRUE(BuildLimitUpDay(4, "2024-05-09", {"2024-05-10", "2024-05-11"}, output));

    // Ten of the twelve counted themes are shown in the column; all twelve are stored.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, 4);
    EXPECT_EQ(shown[0].second, Texts(kFixtureCells.begin(), kFixtureCells.begin() + 10));
    JsonReader cache = ReadCache(kLimitUpCacheFile);
    const JsonPath list = JsonPath().Key("选股宝题材").Key("2024-05-09");
    ASSERT_EQ(cache.GetCount(list), 12);
    EXPECT_EQ(cache.GetText(JsonPath(list).Index(11).Key("tcmc")), "消费电子[1]");

    const JsonPath day = JsonPath().Key("选股宝").Key("2024-05-09");
    Texts themes;
    cache.GetMemberNames(themes, day);
    // "公告", "其他" and "ST股" file nothing; 黄金 has no stock and is neither shown nor stored.
    for (const char* absent : {"公告", "其他", "ST股", "黄金"})
        EXPECT_EQ(std::count(themes.begin(), themes.end(), absent), 0) << absent;
    struct Filed {
        const char* theme;
        int index;
        const char* name;
        const char* gptc;
        const char* ltsz;
    };
    for (const Filed& f :
         {Filed{"机器人", 0, "甲", "一字板", "100"}, Filed{"芯片", 0, "甲", "一字板", "100"},
          Filed{"机器人", 1, "乙", "换手板", "200"}, Filed{"芯片", 1, "*ST丁", "T字板", "300"},
          // no board-list row, right after a stock that had one
          Filed{"华为", 0, "戊", "", ""}}) {
        SCOPED_TRACE(std::string(f.theme) + " " + f.name);
        const JsonPath record = JsonPath(day).Key(f.theme).Index(std::size_t(f.index));
        EXPECT_EQ(cache.GetText(JsonPath(record).Key("gpmc")), f.name);
        EXPECT_EQ(cache.GetText(JsonPath(record).Key("gptc")), f.gptc);
        EXPECT_EQ(cache.GetText(JsonPath(record).Key("ltsz")), f.ltsz);
        EXPECT_EQ(cache.GetType(JsonPath(record).Key("ltsz")), kJsonString);
    }

    // The ladder: three boards once whatever its plates (甲 under two, 丙 under none), two boards once;
    // one board and an "ST" name never.
    JsonReader ladder = ReadCache(kMarketLadderCacheFile);
    const JsonPath l = JsonPath().Key("市场梯队").Key("2024-05-09");
    Texts names;
    for (int j = 0; j < ladder.GetCount(l); ++j)
        names.push_back(ladder.GetText(JsonPath(l).Index(std::size_t(j)).Key("gpmc")));
    EXPECT_EQ(names, (Texts{"甲", "丙", "戊"}));
}

TEST_F(ThemesPageTest, AFailedPoolLeavesTheDayOutOfBothFilesUntilTheNextLoad) {
    SetTestClock(MakeDateTime(2024, 5, 11, 9, 0, 0));
    currentTradingDate.Set("2024-05-10");
    for (const std::string& day : kTenDays)
        if (day != "2024-05-08") StoreDay(day, {"旧题材[5]"});
    AnswerEverything();
    server_.Answer("GET", kPool, "pool_name=limit_up&date=2024-05-08", CannedAnswer{500, "", {}, "error"});
    Load("2024-05-11");
    EXPECT_EQ(RequestsTo(kPool).size(), 1u);
    EXPECT_FALSE(ReadCache(kLimitUpCacheFile).HasPath(JsonPath().Key("选股宝").Key("2024-05-08")));
    EXPECT_FALSE(folder_.Has("数据/市场梯队.json"));
    // The day's column says that its themes did not come, in the note colour, and names no theme.
    Texts failedColumn(10);
    failedColumn[0] = "数据获取失败 05-08";
    EXPECT_EQ(GridColumn(8), failedColumn);
    EXPECT_EQ(page_->Grid()->TextColor(1, 8), kThemePageNoteColor);
    EXPECT_EQ(page_->Grid()->Text(0, 8), "05-08");
    EXPECT_EQ(EmptyViewNote(page_->Grid()), "");  // the other days show their themes

    server_.Reset();
    AnswerEverything();
    Load("2024-05-11");
    EXPECT_EQ(RequestsTo(kPool).size(), 1u);
    EXPECT_EQ(LimitUpDayMark(ReadCache(kLimitUpCacheFile), "2024-05-08"), "真");
    EXPECT_EQ(GridColumn(8)[0], "芯片[2]");
}

// The themes of a day come with its surge-theme answer: where it did not come (a status other than 2xx,
// not JSON, an object where the list of themes stands) the day is stored from its pool without themes and
// its column says so instead of standing empty: a day the cache lacked, and the live day too, whose cached
// themes left the file with its stocks. Their ladders are stored: 市场梯队 lists them. A grid whose every day
// failed so says 数据获取失败, not 无数据. A click on a failed cell picks no theme.
TEST_F(ThemesPageTest, ADayWhoseThemesDidNotComeSaysSo) {
    SetTestClock(MakeDateTime(2024, 5, 10, 10, 30, 0));
    currentTradingDate.Set("2024-05-10");
    for (const CannedAnswer& failure :
         {CannedAnswer{500, "", {}, "error"}, OkAnswer("<html>busy</html>"),
          OkAnswer(R"({"code":20000,"data":{"items":{"id":1,"name":"芯片"}}})")}) {
        SCOPED_TRACE(failure.body);
        RemoveCaches();
        for (const std::string& day : kTenDays)
            if (day != "2024-05-08") StoreDay(day, {"旧题材[5]"});
        server_.Reset();
        AnswerEverything();
        server_.Answer("GET", kSurge, failure);
        Load("2024-05-10 10:30:00");
        Texts failedColumn(10);
        failedColumn[0] = "数据获取失败 05-08";
        EXPECT_EQ(GridColumn(8), failedColumn);
        EXPECT_EQ(page_->Grid()->TextColor(1, 8), kThemePageNoteColor);
        // The live day, rebuilt with themes that did not come, shows none of the cache's.
        Texts liveColumn(10);
        liveColumn[0] = "数据获取失败 05-10";
        EXPECT_EQ(GridColumn(10), liveColumn);
        EXPECT_EQ(ReadCache(kLimitUpCacheFile).GetJsonText(JsonPath().Key("选股宝题材").Key("2024-05-10")),
                  "{}");
        EXPECT_EQ(GridColumn(7)[0], "旧题材[5]");
        EXPECT_EQ(EmptyViewNote(page_->Grid()), "");
        // 市场梯队: both days' ladders, most boards first.
        page_->LadderBar()->Button(1)->click();
        for (const int column : {8, 10}) {
            SCOPED_TRACE(column);
            EXPECT_EQ(page_->List()->Text(0, column), "甲\r\n\r\n");
            EXPECT_EQ(page_->List()->Text(1, column), "丙\r\n\r\n");
            EXPECT_EQ(page_->List()->Text(2, column), "戊\r\n\r\n");
        }
        EXPECT_EQ(page_->List()->RowCount(), 3);
        page_->LadderBar()->Button(0)->click();
        if (failure.status == 500) {
            page_->show();
            QTest::qWait(200);
            if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty()) {
                EXPECT_TRUE(page_->grab().save(dir + QStringLiteral("/themes_failed_day.png")));
            }
            page_->hide();
        }

        // A click on the failed cell picks no theme and leaves the list as it is.
        limitUpListTheme.Set("旧题材");
        page_->List()->AddRow({"1"});
        emit page_->Grid()->CellEvent(1, 8, KitTable::kLeftClick);
        EXPECT_EQ(limitUpListTheme.Get(), "");
        EXPECT_EQ(page_->List()->RowCount(), 1);
        page_->List()->DeleteAllRows();
    }

    // Every day's themes failed: the grid says so with the day asked for.
    RemoveCaches();
    server_.Reset();
    AnswerEverything();
    server_.Answer("GET", kSurge, CannedAnswer{500, "", {}, "error"});
    Load("2024-05-10 10:30:00");
    EXPECT_EQ(GridColumn(1)[0], "数据获取失败 04-24");
    EXPECT_EQ(EmptyViewNote(page_->Grid()), "数据获取失败 2024-05-10");
}

TEST_F(ThemesPageTest, AFeedThatDoesNotParseLeavesTheGridLaidOutAndEmpty) {
    SetTestClock(MakeDateTime(2024, 5, 11, 9, 0, 0));
    themeDayList.Set(kTenDays);
    server_.Answer("GET", kMood, "<html>busy</html>");
    Load("2024-05-11 09:00:00");
    EXPECT_TRUE(themeDayList.Get().empty());
    EXPECT_EQ(page_->Grid()->RowCount(), 11);
    EXPECT_EQ(page_->Grid()->Text(0, 1), "");
    EXPECT_EQ(server_.RequestCount(), 1u);

    // A feed of three days shows three columns and stores three days, no empty one.
    server_.Reset();
    AnswerEverything();
    server_.Answer("GET", kMood,
                   R"({"data":{"infoList":[["2024-05-10"],["2024-05-09"],["bad"],["2024-05-08"]]}})");
    Load("2024-05-11 09:00:00");
    EXPECT_EQ(themeDayList.Get(), (Texts{"2024-05-08", "2024-05-09", "2024-05-10"}));
    EXPECT_EQ(page_->Grid()->Text(0, 3), "05-10");
    EXPECT_EQ(page_->Grid()->Text(0, 4), "");
    EXPECT_EQ(page_->DayButton()->Caption(), "2024-05-10");
    EXPECT_EQ(page_->List()->ColumnTitle(4), "");
    Texts stored;
    ReadCache(kLimitUpCacheFile).GetMemberNames(stored, JsonPath().Key("选股宝题材"));
    EXPECT_EQ(stored, (Texts{"2024-05-08", "2024-05-09", "2024-05-10"}));
}

TEST_F(ThemesPageTest, AFailedRefreshNamesTheDayItAskedForOnTheDateButton) {
    SetTestClock(MakeDateTime(2024, 5, 11, 9, 0, 0));
    currentTradingDate.Set("2024-05-10");
    QPushButton* refresh = page_->findChild<QPushButton*>(QStringLiteral("按钮_刷新1"));
    ASSERT_NE(refresh, nullptr);
    for (const CannedAnswer& failure : {CannedAnswer{500, "", {}, "error"}, OkAnswer("<html>busy</html>")}) {
        // Before any day came, and after a load that showed its days: the button names the day asked for,
        // as the grid's note does, instead of nothing or a day the emptied grid no longer shows.
        for (bool loadedBefore : {false, true}) {
            SCOPED_TRACE(loadedBefore);
            page_->DayButton()->SetCaption("");
            if (loadedBefore) {
                server_.Reset();
                for (const std::string& day : kTenDays) StoreDay(day, {"芯片[2]"});
                AnswerEverything();
                Load("2024-05-10");
                ASSERT_EQ(page_->DayButton()->Caption(), "2024-05-10");
            }
            server_.Reset();
            server_.Answer("GET", kMood, failure);
            refresh->click();
            WaitIdle();
            if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR");
                !dir.isEmpty() && loadedBefore) {
                page_->show();
                QTest::qWait(300);
                EXPECT_TRUE(page_->grab().save(dir + QStringLiteral("/themes_failed_refresh.png")));
            }
            EXPECT_EQ(page_->Grid()->Text(0, 10), "");
            EXPECT_EQ(EmptyViewNote(page_->Grid()), "数据获取失败 2024-05-11");
            EXPECT_EQ(page_->DayButton()->Caption(), "2024-05-11");
        }
    }
}

// The list's rows are of the days the page showed before a refresh: whether the refresh brings its days
// or fails, no theme's stocks stand under the new load's titles or beside its failed grid, no title of
// the days before stands over it, and the theme is forgotten with its rows, so that a click on its cell
// lists it again. The market ladder view lists the ladders of the days the load brought, none when it
// brought no day.
TEST_F(ThemesPageTest, ARefreshTakesTheEarlierDaysRowsOffTheList) {
    SetTestClock(MakeDateTime(2024, 5, 11, 9, 0, 0));
    currentTradingDate.Set("2024-05-10");
    QPushButton* refresh = page_->findChild<QPushButton*>(QStringLiteral("按钮_刷新1"));
    ASSERT_NE(refresh, nullptr);
    SuperList* list = page_->List();
    const auto pickTheme = [&] {
        emit page_->Grid()->CellEvent(1, 1, KitTable::kLeftClick);
        ASSERT_TRUE(QTest::qWaitFor([] { return PendingThemeDayLoads() == 0; }, 10000));
        QCoreApplication::processEvents();
        ASSERT_EQ(limitUpListTheme.Get(), "芯片");
        ASSERT_GT(list->RowCount(), 0);
    };
    // A click of 刷新 with every answer there, or with the feed failing.
    const auto refreshWith = [&](bool feedFails) {
        server_.Reset();
        AnswerEverything();
        if (feedFails) server_.Answer("GET", kMood, CannedAnswer{500, "", {}, "error"});
        refresh->click();
        WaitIdle();
    };
    AnswerEverything();
    Load("2024-05-11 09:00:00");
    pickTheme();

    for (bool feedFails : {true, false}) {
        SCOPED_TRACE(feedFails);
        refreshWith(feedFails);
        EXPECT_EQ(list->RowCount(), 0);
        EXPECT_EQ(limitUpListTheme.Get(), "");
        EXPECT_EQ(limitUpListThemeCodes.Get(), "");
        EXPECT_EQ(EmptyViewNote(page_->Grid()), feedFails ? "数据获取失败 2024-05-11" : "");
        // No day of the grid before stands over the list (the grid shows none either).
        for (int c = 1; c <= 10; ++c)
            EXPECT_EQ(list->ColumnTitle(c), feedFails ? "" : kTenDays[std::size_t(c - 1)].substr(5)) << c;
        if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty() && feedFails) {
            page_->show();
            QTest::qWait(300);
            EXPECT_TRUE(page_->grab().save(dir + QStringLiteral("/themes_refresh_failed_list.png")));
            page_->hide();
        }
    }
    // The same theme's cell in the new grid lists it again.
    pickTheme();

    // The market ladder view: refilled for the days a refresh brings, empty when it brings none.
    page_->LadderBar()->Button(1)->click();
    ASSERT_EQ(list->RowCount(), 3);
    for (bool feedFails : {false, true}) {
        SCOPED_TRACE(feedFails);
        refreshWith(feedFails);
        EXPECT_EQ(ladderViewButton.load(), 1);
        EXPECT_EQ(list->RowCount(), feedFails ? 0 : 3);
        if (!feedFails) {
            EXPECT_EQ(list->ColumnTitle(10), "05-10");
        }
    }
}

TEST_F(ThemesPageTest, ANewerLoadSupersedesAnOlderOneWhoseCellsNeverAppear) {
    SetTestClock(MakeDateTime(2024, 5, 11, 9, 0, 0));
    currentTradingDate.Set("2024-05-10");
    for (const std::string& day : kTenDays) StoreDay(day, {"新[1]"});
    StoreDay("2024-04-23", {"旧[1]"});
    AnswerEverything();
    // The older load asks for the feed up to 2024-05-09 and gets it only after the newer load is shown.
    std::mutex m;
    std::condition_variable cv;
    bool released = false;
    server_.Handle("GET", kMood, "date=20240509", [&](const RecordedRequest&, TestConnection& c) {
        std::unique_lock lock(m);
        cv.wait_for(lock, std::chrono::seconds(10), [&] { return released; });
        lock.unlock();  // before answering: the test may end as soon as the answer is in
        std::string older = Fixture("mood_12.json");
        older.replace(older.find("[\"2024-05-10\""), 13, "[\"2024-04-23\"");  // another oldest day
        c.Send(OkAnswer(older));
    });
    LayoutThemeTable();
    LimitUpPageThread("2024-05-09");
    ASSERT_TRUE(server_.WaitForRequests(1));
    page_->findChild<QPushButton*>(QStringLiteral("按钮_刷新1"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page_->Grid()->Text(1, 10) == "新[1]"; }, 10000));
    {
        std::lock_guard lock(m);
        released = true;
    }
    cv.notify_all();
    WaitIdle();
    EXPECT_EQ(themeDayList.Get(), kTenDays);
    EXPECT_EQ(page_->Grid()->Text(0, 1), "04-24");
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(page_->Grid()->Text(1, i), "新[1]") << i;
    // The date button and the list's titles name the newer load's days too.
    EXPECT_EQ(page_->DayButton()->Caption(), "2024-05-10");
    EXPECT_EQ(page_->List()->ColumnTitle(1), "04-24");
    EXPECT_EQ(page_->List()->ColumnTitle(10), "05-10");

    // Refreshing again leaves the list with its eleven columns; with the extra features off the
    // competition chart stays away.
    page_->findChild<QPushButton*>(QStringLiteral("按钮_刷新1"))->click();
    WaitIdle();
    EXPECT_EQ(page_->List()->ColumnCount(), 11);
    EXPECT_FALSE(page_->CompetitionChart()->isVisibleTo(page_.get()));
}

// The grid load's landing writes the newest day's column, the grid's note and, in the market ladder view,
// the ladder over the list. A trigger of the list's view while its last day is awaited (a theme's cell
// clicked, the ladder view, the theme view) keeps the list it brought once the load lands.
TEST_F(ThemesPageTest, AGridLoadLandingLastLeavesTheListOfALaterTrigger) {
    SetTestClock(MakeDateTime(2024, 5, 11, 9, 0, 0));
    currentTradingDate.Set("2024-05-10");
    SuperList* list = page_->List();
    const struct {
        const char* what;
        int ladderButtonBefore;
        std::function<void()> press;
        std::string theme;
        int ladderButton;
        int rows;  // -1: the rows the trigger brought
    } cases[] = {
        {"a theme's cell clicked", 1, [&] { emit page_->Grid()->CellEvent(1, 1, KitTable::kLeftClick); },
         "芯片", 0, -1},
        {"the market ladder view", 0, [&] { page_->LadderBar()->Button(1)->click(); }, "", 1, 3},
        {"the theme view", 1, [&] { page_->LadderBar()->Button(0)->click(); }, "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveCaches();
        for (std::size_t d = 0; d + 1 < kTenDays.size(); ++d) StoreDay(kTenDays[d], {"芯片[2]", "机器人[1]"});
        server_.Reset();
        AnswerEverything();
        // Only the newest day is built; its themes come last.
        HeldAnswer held;
        server_.Handle("GET", kSurge, held.Handler(OkAnswer(Fixture("surge.json")), 1));
        page_->LadderBar()->Button(c.ladderButtonBefore)->click();
        LayoutThemeTable();
        LimitUpPageThread("2024-05-11 09:00:00");
        ASSERT_TRUE(QTest::qWaitFor([&] { return held.Seen() == 1 && page_->Grid()->Text(0, 10) == "05-10"; },
                                    10000));
        c.press();
        ASSERT_TRUE(QTest::qWaitFor([] { return PendingThemeDayLoads() == 0; }, 10000));
        QCoreApplication::processEvents();
        const int rowsBefore = list->RowCount();
        if (c.rows < 0) {
            ASSERT_GT(rowsBefore, 0);
        }
        held.Release();
        WaitIdle();
        EXPECT_EQ(page_->Grid()->Text(1, 10), "芯片[2]");
        // The picked theme's cells are marked, also in the column that came after the pick.
        for (int column : {1, 10})
            EXPECT_EQ(page_->Grid()->CellColor(1, column), c.theme.empty() ? 0u : kThemeCellMarkSkin)
                << column;
        EXPECT_EQ(limitUpListTheme.Get(), c.theme);
        EXPECT_EQ(ladderViewButton.load(), c.ladderButton);
        EXPECT_EQ(page_->LadderBar()->Pressed(), c.ladderButton);
        EXPECT_EQ(list->RowCount(), c.rows < 0 ? rowsBefore : c.rows);
        if (c.ladderButton == 1) {
            EXPECT_EQ(list->ColumnTitle(10), "05-10");
        }
    }
}

// ---- market ladder view ------------------------------------------------------------------------------

namespace {}  // namespace

TEST_F(ThemesPageTest, MarketLadderViewListsEachDaysLadderMostBoardsFirst) {
    themeDayList.Set({"2024-05-08", "2024-05-09", "2024-05-10"});
    LimitUpDay longDay, shortDay;
    for (int k = 0; k < 12; ++k)
        longDay.ladder.push_back(CachedStockRecord("6000" + std::to_string(10 + k) + ".SS",
                                                   "长" + std::to_string(k), k == 3 ? 10 : (k == 7 ? 9 : 2),
                                                   "1715304303"));
    for (int k = 0; k < 5; ++k)
        shortDay.ladder.push_back(CachedStockRecord("00000" + std::to_string(k) + ".SZ",
                                                    "短" + std::to_string(k), 2, "1715306400"));
    ASSERT_TRUE(UpdateDataFile(DataFilePath(kMarketLadderCacheFile), [&](JsonReader& doc) {
        StoreLadderDay(doc, "2024-05-08", longDay);
        StoreLadderDay(doc, "2024-05-09", shortDay);
    }));

    SuperList* list = page_->List();
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        page_->LadderBar()->Button(1)->click();
        EXPECT_EQ(ladderViewButton.load(), 1);
        EXPECT_EQ(page_->LadderBar()->Pressed(), 1);
        ASSERT_EQ(list->RowCount(), 12);
        EXPECT_EQ(list->RowHeight(11), 35);
        EXPECT_EQ(list->Text(11, 0), "12");
        EXPECT_EQ(list->TextColor(11, 0), 0xB2FFFFFFu);
        // The 10-board stock above the 9-board one, above the rest in file order.
        EXPECT_EQ(list->Text(0, 1), "长3\r\n\r\n");
        EXPECT_EQ(list->Text(1, 1), "长7\r\n\r\n");
        EXPECT_EQ(list->Text(2, 1), "长0\r\n\r\n");
        EXPECT_EQ(list->CellSlotText(0, 1, 0), "10");
        EXPECT_EQ(list->CellSlotText(0, 1, 1), "600013");
        EXPECT_EQ(list->CellSlotText(0, 1, 2), "09:25:03");
        for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(list->CellSlotColor(0, 1, slot), 0xB2FFFFFFu);
        EXPECT_EQ(list->TextColor(0, 1), 0xB2FFFFFFu);
        EXPECT_EQ(list->CellSlotText(4, 2, 2), "10:00:00");
        for (int r = 5; r < 12; ++r) EXPECT_EQ(list->Text(r, 2), "") << r;
        // A day missing from the file shows empty cells.
        EXPECT_EQ(list->Text(0, 3), "");
    }

    // A file that is not JSON (half written, or someone's edit) shows nothing.
    folder_.Write("数据/市场梯队.json", "{\"市场梯队\": {");
    page_->LadderBar()->Button(1)->click();
    EXPECT_EQ(list->RowCount(), 0);

    // Button 0 goes back to the theme view and empties the list.
    list->AddRow({"1"});
    page_->LadderBar()->Button(0)->click();
    EXPECT_EQ(ladderViewButton.load(), 0);
    EXPECT_EQ(list->RowCount(), 0);
}

TEST_F(ThemesPageTest, TheSentimentButtonSplitsTheListAreaOnlyWithTheExtraFeatures) {
    page_->show();
    SuperList* list = page_->List();
    CurveChart* chart = page_->CompetitionChart();
    const int fullHeight = list->height();
    const int below = page_->height() - list->y();
    ASSERT_EQ(fullHeight, below);

    QToolButton* button = page_->LadderBar()->Button(2);
    button->click();
    EXPECT_EQ(list->height(), fullHeight);
    EXPECT_FALSE(chart->isVisible());
    EXPECT_FALSE(button->isChecked());

    extraFeaturesFlag.store(1);
    button->click();
    EXPECT_EQ(list->height(), below / 2);
    EXPECT_EQ(chart->y(), list->y() + list->height());
    EXPECT_EQ(chart->height(), list->height());
    EXPECT_TRUE(chart->isVisible());
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(page_->LadderBar()->Pressed(), 0);  // the view choice stays

    button->click();
    EXPECT_EQ(list->height(), fullHeight);
    EXPECT_FALSE(chart->isVisible());
    EXPECT_FALSE(button->isChecked());
}

namespace {

// The box of the pixels of `image` that differ from its most frequent colour (the background).
QRect InkBox(const QImage& image) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    const QRgb back = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                          return a.second < b.second;
                      })->first;
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (std::abs(qGray(image.pixel(x, y)) - qGray(back)) > 48) box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace

// On a 1280x720 screen a day column of the list is about 116 pixels wide: the board count, the code, the
// time and the name of a ladder stock each keep their own place in the cell, and the name shows whole.
TEST_F(ThemesPageTest, ALadderCellKeepsItsTextsApartInANarrowDayColumn) {
    page_->resize(1240, 640);
    page_->show();
    LayoutThemeTable();
    ShowLimitUpPage("2024-05-10", 1);
    SuperList* list = page_->List();
    ASSERT_LE(list->ColumnWidth(1), 120);
    const int row = list->AddRow({"1"});
    list->SetRowHeight(row, 35);
    list->SetText(row, 1, "丙科技\r\n\r\n");
    list->SetTextColor(row, 1, 0xFFFFFFFFu);
    const std::vector<std::pair<int, std::string>> parts = {{0, "5"}, {1, "300004"}, {2, "09:26:00"}};
    for (const auto& [slot, text] : parts) list->SetCellSlotText(row, 1, slot, text, 0xFFFFFFFFu);
    QCoreApplication::processEvents();
    const QRect cell = list->visualRect(list->Model()->index(row, 1));
    // Each text alone: the name (the cell's own text) and then each slot.
    const auto inkOf = [&](int shownSlot) {
        for (const auto& [slot, text] : parts) list->SetCellSlotVisible(row, 1, slot, slot == shownSlot);
        list->SetText(row, 1, shownSlot < 0 ? "丙科技\r\n\r\n" : "");
        return InkBox(list->viewport()->grab(cell).toImage());
    };
    const QRect name = inkOf(-1);
    ASSERT_FALSE(name.isEmpty());
    EXPECT_GT(name.top(), 0) << "the name's glyphs run into the cell's top edge";
    std::vector<QRect> boxes = {name};
    for (const auto& [slot, text] : parts) {
        boxes.push_back(inkOf(slot));
        ASSERT_FALSE(boxes.back().isEmpty()) << text;
        EXPECT_TRUE(QRect(QPoint(0, 0), cell.size()).contains(boxes.back())) << text;
    }
    for (std::size_t a = 0; a < boxes.size(); ++a)
        for (std::size_t b = a + 1; b < boxes.size(); ++b)
            EXPECT_FALSE(boxes[a].intersects(boxes[b])) << "texts " << a << " and " << b << " overlap";
}
