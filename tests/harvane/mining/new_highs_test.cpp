// The hundred-day new highs grid and its cache "数据/百日新高.json".
#include "harvane/mining/new_highs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <future>
#include <memory>
#include <thread>

#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/super_list.h"
#include "harvane/mining/leader_loads.h"
#include "harvane/mining/page_actions.h"
#include "harvane/mining/theme_selection.h"
#include "mining_page_fixture.h"

using namespace mining_test;

namespace {

const std::string kHistoryNewHighs =
    "?a=GroupStock_W28&st=50&c=StockNewHigh&PhoneOSNew=1&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&Index="
    "0&"
    "Date=2024-05-09&apiv=w29&Type=0_0_0_0_0&";
const std::string kLiveNewHighs =
    "?a=GroupStock_W28&st=15&apiv=w29&Type=0_0_0_0_0&c=StockNewHigh&PhoneOSNew=1&"
    "DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&Index=0&";

std::string OneGroup(const std::string& name) {
    return R"({"GroupList":[{"GroupName":")" + name + R"(","List":[["600100","一","9","1.5","题"]]}]})";
}

class NewHighsTest : public MiningPageTest {
  protected:
    JsonPath Stocks(const std::string& day) { return JsonPath().Key("百日数量").Key(day); }
    JsonPath Groups(const std::string& day) { return JsonPath().Key("百日列表").Key(day); }
    // Every grid day but `missing` stored with one group "存".
    void StoreAllBut(const std::string& missing) {
        JsonReader doc;
        for (const std::string& day : GridDays())
            if (day != missing) StoreNewHighsDay(doc, day, *ReadNewHighsGroups(OneGroup("存")));
        WriteCache("百日新高.json", doc.ToJsonText());
    }
};

TEST(NewHighsRequests, ByteForByte) {
    ScopedBaseUrl none("");
    EXPECT_EQ(NewHighsUrl(false, "2024-05-09"),
              "https://apphis.longhuvip.com/w1/api/index.php" + kHistoryNewHighs);
    EXPECT_EQ(NewHighsUrl(true, "2024-05-09"),
              "https://apphwhq.longhuvip.com/w1/api/index.php" + kLiveNewHighs);
}

TEST(NewHighsLiveDay, FromOneMinutePastHalfPastThree) {
    const std::pair<double, bool> cases[] = {
        {MakeDateTime(2024, 5, 10, 15, 30, 59), false},
        {MakeDateTime(2024, 5, 10, 15, 31, 0), true},
        {MakeDateTime(2024, 5, 10, 9, 31, 0), false},
        {MakeDateTime(2024, 5, 10, 23, 59, 0), true},
    };
    for (auto [now, closed] : cases) {
        SetTestClock(now);
        EXPECT_EQ(IsNewHighsLiveDayClosed(now), closed) << now;
    }
    ClearTestClock();
}

// A repeating answer gives each group once and each stock of a group once; a stock without its code
// or name and a group without a name are none.
TEST(NewHighsGroups, RepeatedAndKeylessRowsAreNoNewRows) {
    const auto groups = ReadNewHighsGroups(ReadFixture("mining/new_highs_repeating.json"));
    ASSERT_TRUE(groups);
    std::vector<std::string> cells;
    for (const NewHighsGroup& g : *groups) cells.push_back(g.Cell());
    EXPECT_EQ(cells, (std::vector<std::string>{"机器人[3]", "芯片[1]"}));
    ASSERT_EQ(groups->size(), 2u);
    EXPECT_EQ((*groups)[0].records.size(), 3u);
    EXPECT_EQ((*groups)[0].records[2], R"({"gpdm":"600008","gpmc":"辛","lb":"1.20","gptc":"机器人"})");
}

TEST_F(NewHighsTest, GroupsFromTheAnswerAndTheCache) {
    SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));
    currentTradingDate.Set("2024-05-10");
    selectedThemeCode.Set("801");
    StoreAllBut("2024-05-09");
    AnswerMood12();
    server_.Answer("GET", kHistory, "a=GroupStock_W28", OkAnswer(ReadFixture("mining/new_highs.json")));

    LoadMiningNewHighs("2024-05-11 10:00:00");

    const auto asked = RequestsTo(kHistory, "a=GroupStock_W28");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].target, kHistory + kHistoryNewHighs);
    // "ST板块" takes no row; the second 机器人 is the first one again (one row, its stock added); the
    // empty group shows [0]; eleven groups, ten shown.
    EXPECT_EQ(Column(9), (std::vector<std::string>{"机器人[4]", "芯片[2]", "空组[0]", "组6[1]", "组7[1]",
                                                   "组8[1]", "组9[1]", "组10[1]", "组11[1]", "组12[1]"}));
    EXPECT_EQ(page_->Grid()->TextColor(1, 9), 0xFFC0C0C0u);
    EXPECT_EQ(Column(8)[0], "存[1]");
    EXPECT_EQ(page_->Grid()->Text(0, 9), "05-09");

    const JsonReader cache = ReadCache("百日新高.json");
    EXPECT_EQ(cache.GetCount(Groups("2024-05-09")), 11);
    EXPECT_EQ(cache.GetText(JsonPath(Groups("2024-05-09")).Index(10).Key("tcmc")), "组13[1]");
    const JsonPath robots = JsonPath(Stocks("2024-05-09")).Key("机器人");
    ASSERT_EQ(cache.GetCount(robots), 4);  // both groups of the name are one array
    EXPECT_EQ(cache.GetJsonText(JsonPath(robots).Index(0)),
              R"({"gpdm":"600001","gpmc":"甲","lb":"5.21","gptc":"机器人、减速器"})");
    EXPECT_EQ(cache.GetText(JsonPath(robots).Index(3).Key("gpmc")), "辛");
    EXPECT_FALSE(cache.HasPath(JsonPath(Stocks("2024-05-09")).Key("空组")));
    EXPECT_FALSE(cache.HasPath(JsonPath(Stocks("2024-05-09")).Key("ST板块")));
    EXPECT_EQ(cache.GetCount(JsonPath(Stocks("2024-05-09")).Key("芯片")), 2);

    // Only the first chart gets the day labels; no carried-over step; the trading date stays.
    EXPECT_EQ(page_->LimitUpCountChart()->XLabels().size(), 10u);
    EXPECT_TRUE(page_->LadderHeightChart()->XLabels().empty());
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(currentTradingDate.Get(), "2024-05-10");
    EXPECT_EQ(selectedThemeCode.Get(), "");
    EXPECT_EQ(themeDayList.Get(), GridDays());
}

TEST_F(NewHighsTest, LiveDayIsTakenFromOneMinutePastTheClose) {
    currentTradingDate.Set("2024-05-10");
    StoreAllBut("2024-05-10");
    AnswerMood12();
    server_.Answer("GET", kLive, "a=GroupStock_W28", OkAnswer(OneGroup("收盘后")));

    // Before the close the live day is asked, and its groups are skipped.
    SetTestClock(MakeDateTime(2024, 5, 10, 15, 30, 59));
    LoadMiningNewHighs("2024-05-10 15:30:59");
    EXPECT_EQ(Column(10)[0], "");
    const auto early = RequestsTo(kLive);
    ASSERT_EQ(early.size(), 1u);
    EXPECT_EQ(early[0].target, kLive + kLiveNewHighs);
    JsonReader cache = ReadCache("百日新高.json");
    EXPECT_EQ(cache.GetJsonText(Stocks("2024-05-10")), "{}");
    EXPECT_EQ(cache.GetJsonText(Groups("2024-05-10")), "{}");

    SetTestClock(MakeDateTime(2024, 5, 10, 15, 31, 0));
    LoadMiningNewHighs("2024-05-10 15:31:00");
    const auto live = RequestsTo(kLive);
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[1].target, kLive + kLiveNewHighs);
    EXPECT_EQ(Column(10)[0], "收盘后[1]");
    // Shown, not stored: its live answer holds its first groups only (asked again, with its date once the
    // day is over).
    EXPECT_EQ(ReadCache("百日新高.json").GetJsonText(Groups("2024-05-10")), "{}");
}

// 刷新列表 on the 百日新高 tab at 16:00 of a trading day and on, the program left running: while the day is
// still being traded it is asked live at every load and shown, a click on a group listing its stocks and
// giving its count a point, but it is not stored (its live answer holds its first fifteen groups only); the
// next morning it is asked with its date (fifty groups) and stored, and then asked no more.
TEST_F(NewHighsTest, TheDayStillBeingTradedIsStoredOnlyOnceItIsOver) {
    page_->SourceTabs()->SetCurrent(kNewHighsSource);
    currentTradingDate.Set("2024-05-10");
    tradingDaysText.Set("2024-05-10\r\n2024-05-09\r\n");
    AnswerMood12();
    StoreAllBut("2024-05-10");
    server_.Answer("GET", kLive, "a=GroupStock_W28", OkAnswer(OneGroup("盘中")));
    server_.Answer("GET", kHistory, "a=GroupStock_W28", OkAnswer(OneGroup("历史")));
    SuperList* stocks = page_->findChild<SuperList*>(QStringLiteral("超级列表框_Harvane_涨停列表"));
    ASSERT_NE(stocks, nullptr);
    const struct {
        const char* what;
        double now;
        const char* asked;  // "live", "dated" or "" (nothing)
        const char* shown;
        bool stored;
    } steps[] = {
        {"16:00", MakeDateTime(2024, 5, 10, 16, 0), "live", "盘中[1]", false},
        {"16:30", MakeDateTime(2024, 5, 10, 16, 30), "live", "盘中[1]", false},
        {"09:00 the next morning", MakeDateTime(2024, 5, 11, 9, 0), "dated", "历史[1]", true},
        {"10:00 the next morning", MakeDateTime(2024, 5, 11, 10, 0), "", "历史[1]", true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        SetTestClock(step.now);
        server_.ForgetRequests();
        QSignalSpy finished(page_, &MiningPage::LeaderGridFinished);
        page_->findChild<KitButton*>(QStringLiteral("按钮_刷新"))->click();
        ASSERT_TRUE(!finished.isEmpty() || finished.wait(5000));
        ASSERT_TRUE(WaitForWorkersToEnd());
        QApplication::processEvents();

        const auto live = RequestsTo(kLive, "a=GroupStock_W28"),
                   dated = RequestsTo(kHistory, "a=GroupStock_W28");
        EXPECT_EQ(live.size(), std::string(step.asked) == "live" ? 1u : 0u);
        ASSERT_EQ(dated.size(), std::string(step.asked) == "dated" ? 1u : 0u);
        if (!dated.empty()) {
            EXPECT_NE(dated[0].query.find("st=50&"), std::string::npos);
            EXPECT_NE(dated[0].query.find("Date=2024-05-10&"), std::string::npos);
        }
        EXPECT_EQ(Column(10)[0], step.shown);
        const JsonReader cache = ReadCache("百日新高.json");
        EXPECT_EQ(cache.GetCount(Groups("2024-05-10")), step.stored ? 1 : 0);
        if (!step.stored) {
            EXPECT_EQ(cache.GetJsonText(Groups("2024-05-10")), "{}");
        }

        // A click on the day's group lists its stock and draws its count.
        OpenThemeGridCell(1, 10, KitTable::kLeftClick);
        ASSERT_EQ(stocks->RowCount(), 1);
        EXPECT_EQ(stocks->Text(0, 1), "一\r\n600100");
        EXPECT_EQ(page_->LimitUpCountChart()->PointAt(0, 9), 1);
        page_->ThemeNameLabel()->SetText("");  // the next click draws the curve again
    }
}

// 刷新列表 on the 百日新高 tab at the clocks around a trading day, also while the trading date lags the
// grid's newest day (the program started before the feed listed it): only a day still being traded (the
// newest day known, on the clock's own date) is asked live (15 groups), and it is never stored (asked
// again); its groups are shown from 15:31 on. Any other day, the newest one included
// once the clock has left it (the Saturday, after midnight) or a later trading day has begun that the feed
// does not list yet, is asked with its date (50 groups) and stored.
TEST_F(NewHighsTest, OnlyADayStillBeingTradedIsAskedLive) {
    page_->SourceTabs()->SetCurrent(kNewHighsSource);
    server_.Answer("GET", kLive, "a=GroupStock_W28", OkAnswer(OneGroup("盘中")));
    server_.Answer("GET", kHistory, "a=GroupStock_W28", OkAnswer(OneGroup("历史")));
    const auto historyTarget = [](const std::string& day) {
        std::string target = kHistoryNewHighs;
        target.replace(target.find("2024-05-09"), 10, day);
        return kHistory + target;
    };
    std::vector<std::string> withMonday = GridDays();
    withMonday.push_back("2024-05-13");
    std::reverse(withMonday.begin(), withMonday.end());
    const struct {
        const char* what;
        double now;
        const char* tradingDate;
        bool feedListsMonday;
        const char* missing;  // the one grid day the cache lacks
        bool live;            // asked in the live form
        const char* shown;    // its column's first cell
        bool stored;
    } cases[] = {
        {"the newest day at 10:00", MakeDateTime(2024, 5, 10, 10, 0), "2024-05-10", false, "2024-05-10", true,
         "", false},
        {"the newest day at 14:00, lagging", MakeDateTime(2024, 5, 10, 14, 0), "2024-05-09", false,
         "2024-05-10", true, "", false},
        {"the newest day at 16:00", MakeDateTime(2024, 5, 10, 16, 0), "2024-05-10", false, "2024-05-10", true,
         "盘中[1]", false},
        {"the newest day at 16:00, lagging", MakeDateTime(2024, 5, 10, 16, 0), "2024-05-09", false,
         "2024-05-10", true, "盘中[1]", false},
        {"the Saturday after", MakeDateTime(2024, 5, 11, 12, 0), "2024-05-10", false, "2024-05-10", false,
         "历史[1]", true},
        {"the Saturday after, lagging", MakeDateTime(2024, 5, 11, 10, 0), "2024-05-09", false, "2024-05-10",
         false, "历史[1]", true},
        {"00:30 after midnight", MakeDateTime(2024, 5, 11, 0, 30), "2024-05-10", false, "2024-05-10", false,
         "历史[1]", true},
        {"the next trading day at 10:00, not listed", MakeDateTime(2024, 5, 13, 10, 0), "2024-05-10", false,
         "2024-05-10", false, "历史[1]", true},
        {"the next trading day at 10:00, listed", MakeDateTime(2024, 5, 13, 10, 0), "2024-05-10", true,
         "2024-05-13", true, "", false},
        {"a past day while lagging", MakeDateTime(2024, 5, 10, 14, 0), "2024-05-09", false, "2024-05-09",
         false, "历史[1]", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetTestClock(c.now);
        currentTradingDate.Set(c.tradingDate);
        tradingDaysText.Set(std::string(c.tradingDate) + "\r\n2024-05-08\r\n");
        if (c.feedListsMonday)
            server_.Answer("GET", kMood, MoodAnswer(withMonday));
        else
            AnswerMood12();
        StoreAllBut(c.missing);
        server_.ForgetRequests();
        QSignalSpy finished(page_, &MiningPage::LeaderGridFinished);
        RefreshMiningPage();
        ASSERT_TRUE(finished.wait(5000));
        ASSERT_TRUE(WaitForWorkersToEnd());

        const auto asked = RequestsTo(c.live ? kLive : kHistory, "a=GroupStock_W28");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].target, c.live ? kLive + kLiveNewHighs : historyTarget(c.missing));
        EXPECT_EQ(RequestsTo(c.live ? kHistory : kLive, "a=GroupStock_W28").size(), 0u);
        const int column = std::string(c.missing) == "2024-05-09" ? 9 : 10;
        EXPECT_EQ(page_->Grid()->Text(0, column), std::string(c.missing).substr(5));
        EXPECT_EQ(Column(column)[0], c.shown);
        const JsonReader cache = ReadCache("百日新高.json");
        EXPECT_EQ(cache.GetCount(Groups(c.missing)), c.stored ? 1 : 0);
        if (!c.stored) {
            EXPECT_EQ(cache.GetJsonText(Groups(c.missing)), "{}");  // asked again next time
        }
        EXPECT_EQ(currentTradingDate.Get(), c.tradingDate);
    }
}

TEST_F(NewHighsTest, FailedDayIsAskedAgainAndAFailedFeedStillWritesTheFile) {
    SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));
    StoreAllBut("2024-05-09");
    AnswerMood12();
    server_.Answer("GET", kHistory, "a=GroupStock_W28", CannedAnswer{500, "", {}, "oops"});
    LoadMiningNewHighs("2024-05-11");
    EXPECT_EQ(ReadCache("百日新高.json").GetJsonText(Groups("2024-05-09")), "{}");
    server_.Answer("GET", kHistory, "a=GroupStock_W28", OkAnswer(OneGroup("第二次")));
    LoadMiningNewHighs("2024-05-11");
    EXPECT_EQ(RequestsTo(kHistory).size(), 2u);
    EXPECT_EQ(Column(9)[0], "第二次[1]");

    fs::remove(fs::u8path(DataFilePath("百日新高.json")));
    server_.Answer("GET", kMood, OkAnswer("<html>"));
    LoadMiningNewHighs("2024-05-11");
    EXPECT_EQ(page_->Grid()->Text(0, 0), "序号");
    EXPECT_EQ(page_->Grid()->Text(0, 1), "");
    EXPECT_EQ(folder_.Read("数据/百日新高.json"), "{}");
}

// 刷新列表 on the 百日新高 tab with one day's answer failing: that day's column says so in its first cell,
// as the other sources' grids do, and is asked again next time; an object or nothing where the group
// list stands is such an answer, and so is an empty list of a day over (a trading day has new highs: they
// have not come yet).
TEST_F(NewHighsTest, RefreshWithADayFailingSaysSoInItsColumn) {
    SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));
    currentTradingDate.Set("2024-05-10");
    page_->SourceTabs()->SetCurrent(kNewHighsSource);
    AnswerMood12();
    const struct {
        CannedAnswer day;
        const char* note;
    } cases[] = {
        {CannedAnswer{500, "", {}, "oops"}, "数据获取失败"},
        {OkAnswer(R"({"GroupList":{}})"), "数据获取失败"},
        {OkAnswer(R"({"errcode":"1001"})"), "数据获取失败"},
        {OkAnswer(R"({"GroupList":[]})"), "数据获取失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day.body);
        StoreAllBut("2024-05-09");
        server_.Answer("GET", kHistory, "a=GroupStock_W28", c.day);
        QSignalSpy finished(page_, &MiningPage::LeaderGridFinished);
        RefreshMiningPage();
        ASSERT_TRUE(finished.wait(5000));
        EXPECT_EQ(Column(9), std::vector<std::string>(10, ""));
        EXPECT_EQ(page_->Grid()->CellNote(1, 9), c.note);
        EXPECT_EQ(page_->Grid()->CellNote(1, 8), "");
        EXPECT_EQ(Column(8)[0], "存[1]");
        EXPECT_EQ(EmptyViewNote(page_->Grid()), "");
        // Not stored: the next load asks again.
        EXPECT_EQ(ReadCache("百日新高.json").GetJsonText(Groups("2024-05-09")), "{}");
    }
}

// A refresh that brings other days empties the count chart and says why; a pick of a theme's new highs
// draws its curve over the new days without that word.
TEST_F(NewHighsTest, ARefreshOfOtherDaysSaysSoUntilACurveIsDrawn) {
    SetTestClock(MakeDateTime(2024, 5, 14, 8, 0));  // the refresh's newest day, 05-13, has ended
    currentTradingDate.Set("2024-05-10");
    page_->SourceTabs()->SetCurrent(kNewHighsSource);
    std::vector<std::string> days = GridDays();
    days.push_back("2024-05-13");
    JsonReader doc;
    for (const std::string& day : days) StoreNewHighsDay(doc, day, *ReadNewHighsGroups(OneGroup("存")));
    WriteCache("百日新高.json", doc.ToJsonText());
    const auto refresh = [this] {
        QSignalSpy finished(page_, &MiningPage::LeaderGridFinished);
        RefreshMiningPage();
        ASSERT_TRUE(finished.wait(5000));
        ASSERT_TRUE(WaitForWorkersToEnd());
    };
    AnswerMood12();
    refresh();
    EXPECT_EQ(EmptyViewNote(page_->LimitUpCountChart()), "");
    server_.Answer("GET", kMood, OkAnswer(MoodAnswer({days.rbegin(), days.rend()})));
    refresh();
    EXPECT_EQ(page_->Grid()->Text(0, 10), "05-13");
    EXPECT_EQ(EmptyViewNote(page_->LimitUpCountChart()), kNewDaysUndrawnNote);

    ASSERT_EQ(page_->Grid()->Text(1, 5), "存[1]");
    OpenThemeGridCell(1, 5, KitTable::kLeftClick);
    EXPECT_EQ(page_->LimitUpCountChart()->PointAt(0, 4), 1);
    EXPECT_EQ(EmptyViewNote(page_->LimitUpCountChart()), "");
}

// A grid without any group says why in one line over its layout, as the other sources' grids do; a
// load that shows groups takes the line away.
TEST_F(NewHighsTest, AnEmptyGridSaysWhy) {
    SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));
    const struct {
        CannedAnswer mood, day;
        const char* note;
    } cases[] = {
        {OkAnswer("<html>"), OkAnswer(OneGroup("存")), "数据获取失败 2024-05-11"},
        {OkAnswer(ReadFixture("mining/mood_12.json")), CannedAnswer{500, "", {}, "oops"},
         "数据获取失败 2024-05-11"},
        {OkAnswer(ReadFixture("mining/mood_12.json")), OkAnswer(R"({"GroupList":[]})"),
         "数据获取失败 2024-05-11"},
        {OkAnswer(ReadFixture("mining/mood_12.json")), OkAnswer(OneGroup("存")), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        fs::remove(fs::u8path(DataFilePath("百日新高.json")));
        server_.Answer("GET", kMood, c.mood);
        server_.Answer("GET", kHistory, "a=GroupStock_W28", c.day);
        server_.Answer("GET", kLive, "a=GroupStock_W28", c.day);  // Friday, the newest day, on the Saturday
        LoadMiningNewHighs("2024-05-11");
        QApplication::processEvents();
        EXPECT_EQ(EmptyViewNote(page_->Grid()), c.note);
    }
}

TEST_F(NewHighsTest, OvertakenLoadDoesNotUndoTheNewerStore) {
    SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));
    StoreAllBut("2024-05-09");
    AnswerMood12();
    // The older load's request fails, but only after the newer load has stored the day.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto first = std::make_shared<std::atomic<bool>>(true);
    server_.Handle("GET", kHistory, "a=GroupStock_W28",
                   [first, released](const RecordedRequest&, TestConnection& c) {
                       if (first->exchange(false)) {
                           released.wait_for(std::chrono::seconds(10));
                           c.Send(CannedAnswer{500, "", {}, "late failure"});
                       } else {
                           c.Send(OkAnswer(OneGroup("新")));
                       }
                   });
    const LoadGeneration::Token older = LeaderGridLoads().Begin();
    std::thread worker([older] { LoadMiningNewHighs("2024-05-11", older); });
    // Its day's request has reached the handler and is held (the server records a request before that).
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first->load(); }, 5000));
    LoadMiningNewHighs("2024-05-11");  // the newer load, on this thread
    release.set_value();
    worker.join();
    QApplication::processEvents();
    EXPECT_EQ(ReadCache("百日新高.json").GetText(JsonPath(Groups("2024-05-09")).Index(0).Key("tcmc")),
              "新[1]");
    EXPECT_EQ(Column(9)[0], "新[1]");
}

}  // namespace
