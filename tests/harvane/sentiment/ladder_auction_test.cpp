// The sentiment page's day pick, ladder tab change and ladder auction, and the tips of the mood chart and
// of the mining page's count chart.
#include "harvane/sentiment/ladder_auction.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <atomic>
#include <filesystem>
#include <functional>

#include "common/clock.h"
#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/program_folder.h"
#include "common/threads.h"
#include "harvane/mining/leader_charts.h"
#include "harvane/mining/mining_page.h"
#include "harvane/sentiment/curve_tips.h"
#include "harvane/sentiment/ladder_view.h"
#include "harvane/sentiment/sentiment_page.h"
#include "harvane/sentiment/trading_days.h"
#include "harvane/state/globals.h"
#include "support/fixtures.h"
#include "support/held_answer.h"
#include "support/mood_feed_answer.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace {

using Texts = std::vector<std::string>;

const std::string kLive = "/apphwhq.longhuvip.com/w1/api/index.php";
const std::string kHistory = "/apphis.longhuvip.com/w1/api/index.php";
const std::string kPool = "/flash-api.xuangubao.cn/api/pool/detail";
const std::string kMood = "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood";

// A KaiPanLa plate list entry with fields 0, 1, 6, 7, 8, 10 and 28.
struct Entry {
    const char *code, *name, *change, *amount, *turnover, *value, *seal;
};
std::string AuctionAnswer(std::initializer_list<Entry> entries) {
    std::string out = R"({"errcode":"0","list":[)";
    bool first = true;
    for (const Entry& e : entries) {
        std::vector<std::string> f(29, "x");
        f[0] = e.code, f[1] = e.name, f[6] = e.change, f[7] = e.amount, f[8] = e.turnover, f[10] = e.value;
        f[28] = e.seal;
        out += first ? "[" : ",[";
        first = false;
        for (std::size_t i = 0; i < f.size(); ++i) out += (i ? ",\"" : "\"") + f[i] + "\"";
        out += "]";
    }
    return out + "]}";
}

}  // namespace

TEST(LadderAuction, RequestsOfTheTabHandlerAndTheAuction) {
    EXPECT_EQ(
        BoardTabFailedPromotionUrl(1, true, "2024-05-10"),
        "https://apphwhq.longhuvip.com/w1/api/index.php?Order=1&a=DailyLimitPerformance2&st=50&c=HomeDingPan"
        "&PhoneOSNew=1&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&Index=0&PidType=3&apiv=w30&Type=5&");
    EXPECT_EQ(
        BoardTabFailedPromotionUrl(0, false, "2024-05-08"),
        "https://apphis.longhuvip.com/w1/api/index.php?Order=1&a=DailyLimitPerformance2&st=50&apiv=w30&Type=5"
        "&c=HisHomeDingPan&PhoneOSNew=1&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&Index=0&Day=2024-05-08"
        "&PidType=2&");
    EXPECT_EQ(
        LadderAuctionUrl("2024-05-08", 100),
        "https://apphis.longhuvip.com/w1/api/index.php?Order=1&a=ZhiShuStockList_W8&st=100&c=ZhiShuRanking"
        "&PhoneOSNew=1&RStart=0925&old=1&IsZZ=0&Token=0&Index=0&REnd=0930&apiv=w29&Type=9&UserID=0"
        "&PlateID=801900&Date=2024-05-08&");
    EXPECT_EQ(
        LiveLadderAuctionUrl(),
        "https://apphwhq.longhuvip.com/w1/api/index.php?Order=1&a=ZhiShuStockList_W8&st=100&c=ZhiShuRanking"
        "&PhoneOSNew=1&RStart=0925&old=1&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&IsZZ=0&Token=0"
        "&Index=0&REnd=0930&apiv=w29&Type=1&UserID=0&PlateID=801900&");

    // The ladder's day and the next day that the trading days (blank lines skipped) or the chart's days
    // name; only the latest trading date (or a day past it) has none; no ladder day, a day neither names
    // with a later day listed, or an older day with nothing later listed names no days.
    const std::string tradingDays = "2024-05-10\r\n\r\n2024-05-09\r\n2024-05-08";
    const Texts chart = {"2024-05-09", "2024-05-10", "2024-05-13"};
    const struct {
        const char* what;
        std::string tradingDays;
        Texts chart;
        const char *latest, *ladderDay;
        std::optional<std::string> next;
    } cases[] = {
        {"a listed day", tradingDays, {}, "2024-05-10", "2024-05-09", "2024-05-10"},
        {"the oldest listed day", tradingDays, {}, "2024-05-10", "2024-05-08", "2024-05-09"},
        {"the latest trading date", tradingDays, {}, "2024-05-10", "2024-05-10", ""},
        {"a day past the latest", tradingDays, {}, "2024-05-10", "2024-05-13", ""},
        {"the chart's newest day the list lacks", tradingDays, chart, "2024-05-13", "2024-05-10",
         "2024-05-13"},
        {"the chart's days alone", "", chart, "2024-05-13", "2024-05-09", "2024-05-10"},
        {"the chart's days alone, the latest", "", chart, "2024-05-13", "2024-05-13", ""},
        {"no later day known, a later latest", tradingDays, {}, "2024-05-13", "2024-05-10", std::nullopt},
        {"no ladder day", tradingDays, chart, "2024-05-13", "", std::nullopt},
        {"a day neither names", tradingDays, chart, "2024-05-13", "2024-05-01", std::nullopt},
        {"no days at all", "", {}, "2024-05-10", "2024-05-09", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto days = LadderAuctionDaysOf(c.tradingDays, c.chart, c.latest, c.ladderDay);
        ASSERT_EQ(days.has_value(), c.next.has_value());
        if (!days) continue;
        EXPECT_EQ(days->selected, c.ladderDay);
        EXPECT_EQ(days->next, *c.next);
    }
}

TEST(LadderAuction, RowsOfTheStocksInBothAnswersByTheNextDaysChange) {
    const std::string selected = AuctionAnswer({{"600001", "甲", "-1.5", "50000000", "1.2", "x", "0"},
                                                {"600002", "乙", "2.0", "1234567890", "3.4", "x", "0"},
                                                {"600003", "丙", "0.5", "20000", "0.1", "x", "0"},
                                                {"600009", "庚", "1", "1", "1", "x", "0"}});
    const std::string next =
        AuctionAnswer({{"600001", "甲", "5.1", "123456789", "2.2", "5234567890", "0"},
                       {"600002", "乙", "9.8", "1234567890", "4.4", "100000000", "88000000"},
                       {"600003", "丙", "-1.2", "5000", "0.3", "100", "0"},
                       {"600004", "丁", "3.10", "1", "1", "1", "0"}});
    // 丁 is not in the selected day's answer and 庚 not in the ladder: no rows for them.
    const std::vector<LadderAuctionStock> ladder = {
        {"600001", "机器人\r\n芯片"}, {"600002", "3连板"}, {"600003", ""}, {"600004", "算力"}};
    const auto rows = BuildLadderAuctionRows(ladder, selected, next);
    ASSERT_EQ(rows.size(), 3u);
    Texts order;
    for (const auto& r : rows) order.push_back(r.row.Text(5));
    EXPECT_EQ(order, (Texts{"600002", "600001", "600003"}));  // 9.8, 5.1, -1.2

    const ListRow& jia = rows[1].row;
    EXPECT_EQ(jia.height, 40);
    EXPECT_EQ(jia.Text(0), "甲\r\n600001");
    EXPECT_EQ(jia.Colour(0), 0xffffffffu);
    EXPECT_EQ(jia.Text(1), "2.2\r\n1.2");
    EXPECT_EQ(jia.Text(2), "5.1\r\n\r\n");
    EXPECT_EQ(jia.Colour(2), kAuctionUpColour);
    EXPECT_EQ(rows[1].changeElement, "-1.5");
    EXPECT_EQ(rows[1].changeElementColour, kAuctionDownElementColour);
    EXPECT_EQ(jia.Text(3), "12346万\r\n5000万");
    EXPECT_EQ(jia.Colour(3), 0xff00ffffu);
    EXPECT_EQ(jia.Text(4), "52.35亿");
    EXPECT_EQ(jia.Text(5), "600001");
    // Sealed the next day: the name red; plates starting with a number above 1: yellow over it.
    EXPECT_EQ(rows[0].row.Colour(0), kAuctionManyPlatesColour);
    EXPECT_EQ(rows[0].row.Text(3), "12亿\r\n12亿");
    EXPECT_EQ(rows[2].row.Colour(2), kAuctionDownColour);
    const auto sealedOnly = BuildLadderAuctionRows({{"600002", "连板"}}, selected, next);
    EXPECT_EQ(sealedOnly[0].row.Colour(0), kAuctionUpColour);
    EXPECT_EQ(LadderAuctionAmountText("123456789"), "12346万");
    EXPECT_EQ(LadderAuctionAmountText("1234567890"), "12亿");
}

// The next day's limit-up mark colours the name red only where the answer holds a mark other than 0: a
// missing or null mark is none. A figure the entry lacks leaves its place in the cell empty.
TEST(LadderAuction, AMissingMarkOrFigureShowsNone) {
    auto entry = [](const std::string& mark) {
        std::string row = R"(["600001","甲","x","x","x","x","2.0","100","1","x","100")";
        for (int f = 11; f < 28; ++f) row += R"(,"x")";
        return R"({"list":[)" + row + "," + mark + "]]}";
    };
    const std::string selected = AuctionAnswer({{"600001", "甲", "1.0", "10000", "1", "100", "0"}});
    struct Case {
        const char* what;
        std::string next;
        std::uint32_t nameColour;
    } cases[] = {
        {"sealed", entry(R"("1")"), kAuctionUpColour},
        {"not sealed", entry(R"("0")"), 0xffffffffu},
        {"null mark", entry("null"), 0xffffffffu},
        {"no mark", R"({"list":[["600001","甲","x","x","x","x","2.0","100","1","x","100"]]})", 0xffffffffu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto rows = BuildLadderAuctionRows({{"600001", ""}}, selected, c.next);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].row.Colour(0), c.nameColour);
    }
    // An entry with its code and name alone: no figure in any cell.
    const auto bare = BuildLadderAuctionRows({{"600001", ""}}, selected, R"({"list":[["600001","甲"]]})");
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(bare[0].row.Colour(0), 0xffffffffu);
    EXPECT_EQ(bare[0].row.Text(1), "\r\n1");
    EXPECT_EQ(bare[0].row.Text(2), "\r\n\r\n");
    EXPECT_EQ(bare[0].row.Text(3), "\r\n1万");
    EXPECT_EQ(bare[0].row.Text(4), "");
}

// Each answer is read no further than its request asked for (100 entries of the selected day, 300 of
// the next, 100 of the live list); an entry without its code or name is none.
TEST(LadderAuction, EntriesPastTheAskedOnesOrWithoutCodeOrNameAreNone) {
    // An answer listing 700000 + i for the i of `order`, after the entries `extra`.
    auto answer = [](const std::vector<int>& order, std::initializer_list<Entry> extra = {}) {
        std::string out = R"({"errcode":"0","list":[)";
        bool first = true;
        auto add = [&](const Entry& e) {
            std::vector<std::string> f(29, "x");
            f[0] = e.code, f[1] = e.name, f[6] = e.change, f[7] = e.amount, f[8] = e.turnover,
            f[10] = e.value;
            f[28] = e.seal;
            out += first ? "[" : ",[";
            first = false;
            for (std::size_t i = 0; i < f.size(); ++i) out += (i ? ",\"" : "\"") + f[i] + "\"";
            out += "]";
        };
        for (const Entry& e : extra) add(e);
        for (int i : order) {
            const std::string code = std::to_string(700000 + i);
            add({code.c_str(), "股", "1", "1", "1", "x", "0"});
        }
        return out + "]}";
    };
    auto range = [](int from, int to) {
        std::vector<int> r;
        for (int i = from; i < to; ++i) r.push_back(i);
        return r;
    };
    // The selected day lists 700200 to 700299 first and then 700000 to 700199; the next day 700000 on.
    std::vector<int> selectedOrder = range(200, 300);
    for (int i : range(0, 200)) selectedOrder.push_back(i);
    const std::string selectedThenRest = answer(selectedOrder);
    const std::string next = answer(range(0, 400));
    struct Case {
        const char* stock;
        int nextDayRows;
        bool shown;
    } cases[] = {
        {"700250", kLadderAuctionNextDayRows, true},
        {"700250", kLadderAuctionLiveRows, false},     // past the live list's 100
        {"700000", kLadderAuctionNextDayRows, false},  // past the selected day's 100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stock) + " " + std::to_string(c.nextDayRows));
        EXPECT_EQ(BuildLadderAuctionRows({{c.stock, ""}}, selectedThenRest, next, c.nextDayRows).size(),
                  c.shown ? 1u : 0u);
    }
    EXPECT_TRUE(BuildLadderAuctionRows({{"700350", ""}}, answer(range(350, 400)), next).empty());  // past 300
    // A nameless entry is none: the stock's first entry with its name holds.
    const std::string nameless =
        answer({}, {{"600001", "", "1", "1", "1", "x", "0"}, {"600001", "甲", "2", "1", "1", "x", "0"}});
    const auto rows = BuildLadderAuctionRows({{"600001", ""}}, nameless, nameless);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].row.Text(2), "2\r\n\r\n");
}

namespace {

class SentimentPageViewsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitGlobals();
        moodDayList.Set({"2024-05-08", "2024-05-09", "2024-05-10"});
        moodDayLeaderNames.Set({"3板 甲", "4板 甲", "5板 甲"});
        selectedMoodDay.Set("2024-05-10");
        currentTradingDate.Set("2024-05-10");
        tradingDaysText.Set("2024-05-10\r\n2024-05-09\r\n2024-05-08\r\n2024-05-07");
        selectedMoodDayIndex.store(3);
        // The newest trading day is the computer's own date.
        SetTestClock(MakeDateTime(2024, 5, 10, 15, 0));
        page_ = std::make_unique<SentimentPage>();
        page_->resize(1200, 1000);
        AddLadderLists(page_.get());
        status_ = std::make_unique<KitLabel>();
        statusLabelObjects[0].Bind(status_.get());
        page_->show();
        // The ladder answers of wave one.
        server_.Answer("GET", kPool, OkAnswer(ReadFixture("caches/ladder_pool.json")));
        server_.Answer("POST", kLive, "VerSion=5.6.0.2", OkAnswer(ReadFixture("caches/stock_plates.json")));
        server_.Answer("GET", kLive, "a=RealRankingInfo", OkAnswer(ReadFixture("caches/ranking.json")));
        server_.Answer("GET", kHistory, "a=RealRankingInfo", OkAnswer(ReadFixture("caches/ranking.json")));
        server_.Answer("GET", kLive, "a=DailyLimitPerformance2",
                       OkAnswer(ReadFixture("caches/failed_promotions.json")));
        server_.Answer("GET", kHistory, "a=DailyLimitPerformance2",
                       OkAnswer(ReadFixture("caches/failed_promotions.json")));
    }
    void TearDown() override {
        HideTip();
        QTest::qWait(50);
        page_.reset();
        statusLabelObjects[0].Reset();
        EXPECT_EQ(KitThreadViolations(), 0);
        ClearTestClock();
        InitGlobals();
    }
    template <class T>
    T* Find(const char* name) {
        return page_->findChild<T*>(QString::fromUtf8(name));
    }
    template <class F>
    bool Wait(F done) {
        return QTest::qWaitFor(done, 10000);
    }
    std::vector<RecordedRequest> RequestsWith(const std::string& part) {
        std::vector<RecordedRequest> out;
        for (auto& r : server_.Requests())
            if (r.target.find(part) != std::string::npos) out.push_back(r);
        return out;
    }
    std::string Tip() { return QToolTip::isVisible() ? FromQ(QToolTip::text()) : std::string(); }
    // The ladder of `day` as its own load leaves it (the ladder's day goes with that load), its rows then
    // replaced by `rows`.
    void ShowLadderOf(const std::string& day, const std::vector<std::vector<std::string>>& rows) {
        selectedMoodDay.Set(day);
        LoadLimitUpLadder();
        QCoreApplication::processEvents();
        ASSERT_EQ(LadderListDay(), day);
        SuperList* ladder = Find<SuperList>("超级列表框_连板");
        ladder->DeleteAllRows();
        for (const auto& row : rows) ladder->AddRow(row);
    }

    TestServer server_;
    ScopedBaseUrl redirect_{server_};
    std::unique_ptr<SentimentPage> page_;
    std::unique_ptr<KitLabel> status_;
};

}  // namespace

TEST_F(SentimentPageViewsTest, APickOnTheLadderModeSelectsTheDayAndReloadsTheLadder) {
    auto* views = Find<KitTabs>("选择夹EX6");
    ASSERT_NE(views, nullptr);
    ASSERT_NE(Find<SuperList>("超级列表框_情绪竞价"), nullptr);
    EXPECT_EQ(Find<SuperList>("超级列表框_情绪竞价")->ColumnTitle(1), "换手Z");
    views->SetCurrent(1);
    Find<SuperList>("超级列表框_失败")->AddRow({"旧"});
    // The mining grid's column picked there: a point of the mood chart is no column of that grid.
    selectedMoodDayIndex.store(7);

    emit page_->MoodChart()->PointClicked(0, 1);
    EXPECT_EQ(selectedMoodDay.Get(), "2024-05-09");
    EXPECT_EQ(status_->Text(), "2024-05-09");
    EXPECT_EQ(selectedMoodDayIndex.load(), 7);
    EXPECT_EQ(views->Current(), 0);
    ASSERT_TRUE(Wait([&] { return !RequestsWith("date=2024-05-09").empty(); }));
    ASSERT_TRUE(Wait([&] { return Find<SuperList>("超级列表框_连板")->RowCount() > 0; }));
    EXPECT_NE(Find<SuperList>("超级列表框_失败")->Text(0, 0), "旧");

    // On the other mode tabs, and off the chart, a pick changes nothing.
    const QSignalBlocker quiet(page_->MoodTabs());
    page_->MoodTabs()->SetCurrent(1);
    PickSentimentDay(0);
    PickSentimentDay(-1);
    EXPECT_EQ(selectedMoodDay.Get(), "2024-05-09");
    EXPECT_EQ(selectedMoodDayIndex.load(), 7);
}

TEST_F(SentimentPageViewsTest, TheAuctionTabListsTheLadderStocksNextDayAuction) {
    // The ladder of 2024-05-09 (two four-board stocks).
    ShowLadderOf("2024-05-09", {{"四板甲\r\n600004", "4", "机器人", "", "", "", "600004"},
                                {"四板乙\r\n600005", "4", "2连板题材", "", "", "", "600005"}});
    server_.Answer("GET", kHistory, "a=ZhiShuStockList_W8&st=100&Date=2024-05-09",
                   OkAnswer(AuctionAnswer({{"600004", "四板甲", "1.0", "10000", "1", "1", "0"},
                                           {"600005", "四板乙", "-2.0", "10000", "1", "1", "0"}})));
    // The next day's answer is not JSON: the live form is asked instead.
    server_.Answer("GET", kHistory, "a=ZhiShuStockList_W8&st=300&Date=2024-05-10",
                   OkAnswer("<html>busy</html>"));
    server_.Answer("GET", kLive, "a=ZhiShuStockList_W8",
                   OkAnswer(AuctionAnswer({{"600004", "四板甲", "-2.35", "10000", "1", "1", "0"},
                                           {"600005", "四板乙", "3.10", "10000", "1", "1", "1"}})));
    Find<KitTabs>("选择夹EX6")->SetCurrent(1);
    LoadLadderAuctionThread(0);
    SuperList* auction = Find<SuperList>("超级列表框_情绪竞价");
    ASSERT_TRUE(Wait([&] { return PendingLadderAuctions() == 0 && auction->RowCount() == 2; }));
    EXPECT_EQ(auction->Text(0, 5), "600005");
    EXPECT_EQ(auction->TextColor(0, 0), kAuctionManyPlatesColour);
    EXPECT_EQ(auction->TextColor(1, 2), kAuctionDownColour);
    EXPECT_EQ(auction->CellSlotText(1, 2, 0), "1.0");
    EXPECT_EQ(auction->CellSlotColor(0, 2, 0), kAuctionDownElementColour);
    EXPECT_EQ(auction->RowHeight(0), 40);
    EXPECT_EQ(RequestsWith("a=ZhiShuStockList_W8").size(), 3u);
    EXPECT_NE(RequestsWith("Type=1&UserID=0").at(0).target.find("DeviceID="), std::string::npos);

    // A day later the live auction is of another day than the ladder's next: it stands in for none, and the
    // list says the next day's answer failed.
    SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));
    server_.ForgetRequests();
    LoadLadderAuctionThread(0);
    ASSERT_TRUE(Wait([&] { return PendingLadderAuctions() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(auction->RowCount(), 0);
    EXPECT_TRUE(RequestsWith("Type=1&UserID=0").empty());
    EXPECT_EQ(EmptyViewNoteShown(auction) ? EmptyViewNote(auction) : std::string(),
              "数据获取失败 2024-05-09");
    SetTestClock(MakeDateTime(2024, 5, 10, 15, 0));

    // The newest trading day has no next day: its own auction is asked, then the list stays empty and says
    // why, also when the trading days did not come (the chart's days stand in).
    const struct {
        const char* what;
        std::string tradingDays;
        std::size_t asked;
        std::string note;
    } cases[] = {
        {"the newest day", tradingDaysText.Get(), 1, "2024-05-10 为最新交易日，尚无次日竞价"},
        {"no trading days", "", 1, "2024-05-10 为最新交易日，尚无次日竞价"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tradingDaysText.Set(c.tradingDays);
        ShowLadderOf("2024-05-10", {{"四板甲\r\n600004", "4", "机器人", "", "", "", "600004"}});
        server_.Reset();
        LoadLadderAuctionThread(0);
        ASSERT_TRUE(Wait([&] { return PendingLadderAuctions() == 0; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(auction->RowCount(), 0);
        EXPECT_EQ(EmptyViewNoteShown(auction) ? EmptyViewNote(auction) : std::string(), c.note);
        const auto asked = RequestsWith("a=ZhiShuStockList_W8");
        ASSERT_EQ(asked.size(), c.asked);
        EXPECT_EQ(server_.RequestCount(), c.asked);
        if (c.asked) {
            EXPECT_EQ(asked[0].target,
                      kHistory +
                          "?Order=1&a=ZhiShuStockList_W8&st=100&c=ZhiShuRanking&PhoneOSNew=1"
                          "&RStart=0925&old=1&IsZZ=0&Token=0&Index=0&REnd=0930&apiv=w29&Type=9"
                          "&UserID=0&PlateID=801900&Date=2024-05-10&");
        }
    }
}

// An auction answer that fails, or comes in another shape, leaves the list saying so with the selected
// day; answers that came without a match say the day has none; a run says nothing of the run before.
TEST_F(SentimentPageViewsTest, AFailedAuctionSaysSoWithTheDay) {
    ShowLadderOf("2024-05-09", {{"四板甲\r\n600004", "4", "机器人", "", "", "", "600004"}});
    SuperList* auction = Find<SuperList>("超级列表框_情绪竞价");
    const CannedAnswer good = OkAnswer(AuctionAnswer({{"600004", "四板甲", "1.0", "10000", "1", "1", "0"}}));
    const CannedAnswer failed{500, "", {}, "error"};
    const std::string failedNote = "数据获取失败 2024-05-09";
    struct Case {
        const char* what;
        CannedAnswer selected, next, live;
        std::string note;
        int rows;
    } cases[] = {
        {"the selected day fails", failed, good, good, failedNote, 0},
        {"the selected day in another shape", OkAnswer(R"({"errcode":"0","list":{}})"), good, good,
         failedNote, 0},
        {"the next day fails in both forms", good, OkAnswer("<html>busy</html>"), failed, failedNote, 0},
        {"the next day in another shape", good, OkAnswer(R"({"errcode":"0"})"), good, failedNote, 0},
        {"no match", OkAnswer(AuctionAnswer({{"600009", "庚", "1.0", "1", "1", "1", "0"}})), good, good,
         "无数据", 0},
        {"a match", good, good, good, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_.Answer("GET", kHistory, "a=ZhiShuStockList_W8&st=100&Date=2024-05-09", c.selected);
        server_.Answer("GET", kHistory, "a=ZhiShuStockList_W8&st=300&Date=2024-05-10", c.next);
        server_.Answer("GET", kLive, "a=ZhiShuStockList_W8", c.live);
        LoadLadderAuctionThread(0);
        EXPECT_FALSE(EmptyViewNoteShown(auction));  // nothing of the run before while this one runs
        ASSERT_TRUE(Wait([&] { return PendingLadderAuctions() == 0; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(auction->RowCount(), c.rows);
        EXPECT_EQ(EmptyViewNoteShown(auction) ? EmptyViewNote(auction) : std::string(), c.note);
    }
}

// The auction lists the ladder of the day it was asked for. A step of the end day, or a switch of the
// chart's mode, reloads the chart and the ladder for another day (or empties the ladder): the auction of
// the ladder before leaves with it, also when the new loads fail, and 选择夹EX6 goes back to the failed
// promotions as on a pick on the chart. Opening the auction tab again asks it anew.
TEST_F(SentimentPageViewsTest, ADayStepOrModeSwitchTakesTheAuctionOfTheLadderBeforeAway) {
    auto* views = Find<KitTabs>("选择夹EX6");
    SuperList* auction = Find<SuperList>("超级列表框_情绪竞价");
    const CannedAnswer good = OkAnswer(AuctionAnswer({{"600004", "四板甲", "1.0", "10000", "1", "1", "0"}}));
    const CannedAnswer failed{500, "", {}, "error"};
    struct Trigger {
        const char* what;
        std::function<void()> press;
    } triggers[] = {
        {"the end day one day back",
         [&] {
             page_->StartDayButton()->SetCaption("2024-05-08");
             page_->EndDayButton()->SetCaption("2024-05-10");
             emit page_->EndDayButton()->PartClicked(KitMultiButton::kPreviousPart);
         }},
        {"the board-type mode", [&] { page_->MoodTabs()->SetCurrent(1); }},
        {"back to the ladder mode", [&] { page_->MoodTabs()->SetCurrent(0); }},
    };
    tradingDaysText.Set("2024-05-10\r\n2024-05-09\r\n2024-05-08\r\n2024-05-07");
    for (const Trigger& t : triggers) {
        SCOPED_TRACE(t.what);
        // The auction of the ladder of 2024-05-09, shown.
        server_.Reset();
        moodDayList.Set({"2024-05-08", "2024-05-09", "2024-05-10"});
        ShowLadderOf("2024-05-09", {{"四板甲\r\n600004", "4", "机器人", "", "", "", "600004"}});
        server_.Answer("GET", kHistory, "a=ZhiShuStockList_W8", good);
        views->SetCurrent(1);
        LoadLadderAuctionThread(0);
        ASSERT_TRUE(Wait([&] { return PendingLadderAuctions() == 0 && auction->RowCount() == 1; }));

        // The loads after the trigger fail.
        server_.Reset();
        for (const std::string& path : {kMood, kPool, kLive, kHistory}) server_.Answer("GET", path, failed);
        t.press();
        EXPECT_EQ(views->Current(), 0);
        ASSERT_TRUE(Wait([&] { return PendingLadderAuctions() == 0; }));
        QTest::qWait(100);
        EXPECT_EQ(auction->RowCount(), 0);
        EXPECT_FALSE(EmptyViewNoteShown(auction));
        if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty() && &t == triggers) {
            QTest::qWait(200);
            EXPECT_TRUE(page_->grab().save(dir + QStringLiteral("/sentiment_auction_after_step.png")));
        }
    }
}

// The auction is of the ladder shown: its selected day is the day the ladder's own load asked, its next day
// the trading day after that one; the newest trading day has none, and the list says so. The mining page's
// grid column (selectedMoodDayIndex: start-up's 14, a cell pick, a theme button, a chart point) moves
// neither, and the auction writes nothing into it.
TEST_F(SentimentPageViewsTest, TheAuctionIsOfTheLaddersOwnDayAndTheTradingDayAfterIt) {
    server_.Answer("GET", kMood, "date=20240510",
                   OkAnswer(MoodFeedAnswer({"2024-05-10", "2024-05-09", "2024-05-08"})));
    server_.Answer("GET", kMood, "date=20240509", OkAnswer(MoodFeedAnswer({"2024-05-09", "2024-05-08"})));
    server_.Answer("GET", kHistory, "a=ZhiShuStockList_W8",
                   OkAnswer(AuctionAnswer({{"600010", "四板甲", "1.0", "10000", "1", "1", "0"},
                                           {"600011", "四板乙", "2.0", "10000", "1", "1", "0"}})));
    auto* views = Find<KitTabs>("选择夹EX6");
    SuperList* ladder = Find<SuperList>("超级列表框_连板");
    SuperList* auction = Find<SuperList>("超级列表框_情绪竞价");
    // The ladder of `day` (the fixture pool's two four-board stocks) once its load has come.
    const auto ladderShown = [&](const char* day) {
        return Wait(
            [&] { return LadderListDay() == day && ladder->RowCount() == 2 && RunningThreadCount() == 0; });
    };
    // Opens the auction tab (the shell starts the auction on it); the Date= of each auction request.
    const auto openAuction = [&] {
        server_.ForgetRequests();
        views->SetCurrent(1);
        LoadLadderAuctionThread(0);
        EXPECT_TRUE(Wait([&] { return PendingLadderAuctions() == 0; }));
        QCoreApplication::processEvents();
        std::vector<std::string> asked;
        for (const RecordedRequest& r : RequestsWith("a=ZhiShuStockList_W8"))
            asked.push_back(r.query.substr(r.query.find("&st=") + 1, 6) +
                            r.query.substr(r.query.find("Date=")));
        return asked;
    };

    // Start-up: the chart of the newest trading day and its ladder, the grid column at 14.
    LoadMarketMoodChart(0, "20240510", "3");
    selectedMoodDayIndex.store(14);
    StartThread(RefreshIndexAndLadderThread, 0);
    ASSERT_TRUE(ladderShown("2024-05-10"));
    EXPECT_EQ(openAuction(), (Texts{"st=100Date=2024-05-10&"}));
    EXPECT_EQ(auction->RowCount(), 0);
    EXPECT_EQ(EmptyViewNoteShown(auction) ? EmptyViewNote(auction) : std::string(),
              "2024-05-10 为最新交易日，尚无次日竞价");

    // The end day one step back: the ladder of 05-09 and the auction of 05-09 and 05-10.
    page_->StartDayButton()->SetCaption("2024-05-08");
    page_->EndDayButton()->SetCaption("2024-05-10");
    emit page_->EndDayButton()->PartClicked(KitMultiButton::kPreviousPart);
    ASSERT_TRUE(ladderShown("2024-05-09"));
    const Texts stepped = {"st=100Date=2024-05-09&", "st=300Date=2024-05-10&"};
    EXPECT_EQ(openAuction(), stepped);
    EXPECT_EQ(auction->RowCount(), 2);

    // The mining page's picks write their grid column: the auction stays of the ladder's days.
    for (int column : {1, 9, 10, 14}) {
        SCOPED_TRACE(column);
        selectedMoodDayIndex.store(column);
        EXPECT_EQ(openAuction(), stepped);
        EXPECT_EQ(auction->RowCount(), 2);
        EXPECT_EQ(selectedMoodDayIndex.load(), column);
    }

    // The board-type mode shows no ladder: no auction is asked, and the list says it has none.
    page_->MoodTabs()->SetCurrent(1);
    ASSERT_TRUE(Wait([&] { return LadderListDay().empty() && RunningThreadCount() == 0; }));
    EXPECT_TRUE(openAuction().empty());
    EXPECT_EQ(auction->RowCount(), 0);
    EXPECT_EQ(EmptyViewNoteShown(auction) ? EmptyViewNote(auction) : std::string(), "无数据");
}

// The trading days come once, at start-up: their feed may end a day before the chart's (the program started
// before the feed listed the newest day), or fail. The auction of a point picked on the chart takes its next
// day from the trading days and the chart's days together, and says that there is none only of the latest
// trading date.
TEST_F(SentimentPageViewsTest, AChartPointsAuctionTakesTheNextDayTheChartNamesThoughTheTradingDaysLackIt) {
    SetTestClock(MakeDateTime(2023, 9, 28, 15, 0));
    // The start-up load keeps its copy of the trading days in the program folder.
    TempFolder root;
    std::filesystem::create_directories(root.File("数据"));
    SetProgramFolder(root.Path());
    const struct ProgramFolderBack {
        ~ProgramFolderBack() { SetProgramFolder(""); }
    } folderBack;
    const struct {
        const char* what;
        CannedAnswer tradingDayFeed;
        std::string newestTradingDay;
    } cases[] = {
        {"a trading-day feed ending a day before the chart",
         OkAnswer(MoodFeedAnswer({"2023-09-27", "2023-09-26", "2023-09-25"})), "2023-09-27"},
        {"a failed trading-day feed", CannedAnswer{500, "", {}, "error"}, ""},
    };
    auto* views = Find<KitTabs>("选择夹EX6");
    SuperList* ladder = Find<SuperList>("超级列表框_连板");
    SuperList* auction = Find<SuperList>("超级列表框_情绪竞价");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Wait([&] { return RunningThreadCount() == 0 && PendingLadderAuctions() == 0; }));
        tradingDaysText.Set("");
        currentTradingDate.Set("");
        views->SetCurrent(0);
        server_.Answer("GET", kMood, "page_count=500", c.tradingDayFeed);
        server_.Answer("GET", kMood, "page_count=3",
                       OkAnswer(MoodFeedAnswer({"2023-09-28", "2023-09-27", "2023-09-26"})));
        server_.Answer("GET", kHistory, "a=ZhiShuStockList_W8",
                       OkAnswer(AuctionAnswer({{"600010", "四板甲", "1.0", "10000", "1", "1", "0"},
                                               {"600011", "四板乙", "2.0", "10000", "1", "1", "0"}})));
        // Start-up: the trading days, the chart of the newest day and its ladder.
        LoadTradingDays();
        ASSERT_EQ(tradingDaysText.Get().substr(0, 10), c.newestTradingDay);
        LoadMarketMoodChart(0, "20230928", "3");
        StartThread(RefreshIndexAndLadderThread, 0);
        ASSERT_TRUE(Wait([&] { return LadderListDay() == "2023-09-28" && RunningThreadCount() == 0; }));

        // The chart's points 09-27 and 09-28 picked, then the auction tab opened (the shell starts it).
        const struct {
            int point;
            const char* day;
            Texts asked;
            int rows;
            std::string note;
        } picks[] = {
            {1, "2023-09-27", {"st=100Date=2023-09-27&", "st=300Date=2023-09-28&"}, 2, ""},
            {2, "2023-09-28", {"st=100Date=2023-09-28&"}, 0, "2023-09-28 为最新交易日，尚无次日竞价"},
        };
        for (const auto& p : picks) {
            SCOPED_TRACE(p.day);
            emit page_->MoodChart()->PointClicked(0, p.point);
            ASSERT_TRUE(Wait([&] {
                return LadderListDay() == p.day && ladder->RowCount() == 2 && RunningThreadCount() == 0;
            }));
            server_.ForgetRequests();
            views->SetCurrent(1);
            LoadLadderAuctionThread(0);
            ASSERT_TRUE(Wait([&] { return PendingLadderAuctions() == 0; }));
            QCoreApplication::processEvents();
            Texts asked;
            for (const RecordedRequest& r : RequestsWith("a=ZhiShuStockList_W8"))
                asked.push_back(r.query.substr(r.query.find("&st=") + 1, 6) +
                                r.query.substr(r.query.find("Date=")));
            EXPECT_EQ(asked, p.asked);
            EXPECT_EQ(auction->RowCount(), p.rows);
            EXPECT_EQ(EmptyViewNoteShown(auction) ? EmptyViewNote(auction) : std::string(), p.note);
        }
    }
}

// The ladder's pool, ranking and failed promotions are asked live only for the chart's newest day when it
// is the computer's own date; a past end day (which the chart's load makes the trading date) and the
// newest day after its date ask the dated forms, and show that day's rows.
TEST_F(SentimentPageViewsTest, TheLadderIsAskedLiveOnlyOnTheComputersOwnDate) {
    const CannedAnswer failed{500, "", {}, "error"};
    const struct {
        const char* what;
        double clock;
        bool stepBack;
        const char* day;
        bool live;
    } cases[] = {
        {"the newest day on its own date", MakeDateTime(2024, 5, 10, 15, 0), false, "2024-05-10", true},
        {"the end day a step back", MakeDateTime(2024, 5, 10, 15, 0), true, "2024-05-09", false},
        {"the newest day after its date", MakeDateTime(2024, 5, 11, 10, 0), false, "2024-05-10", false},
    };
    SuperList* ladder = Find<SuperList>("超级列表框_连板");
    SuperList* failedList = Find<SuperList>("超级列表框_失败");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetTestClock(c.clock);
        const std::string day = c.day;
        // Only the asked form answers: the other one fails.
        server_.Reset();
        server_.Answer("GET", kMood, "date=20240510",
                       OkAnswer(MoodFeedAnswer({"2024-05-10", "2024-05-09", "2024-05-08"})));
        server_.Answer("GET", kMood, "date=20240509", OkAnswer(MoodFeedAnswer({"2024-05-09", "2024-05-08"})));
        server_.Answer("POST", kLive, "VerSion=5.6.0.2", OkAnswer(ReadFixture("caches/stock_plates.json")));
        const CannedAnswer pool = OkAnswer(ReadFixture("caches/ladder_pool.json"));
        const CannedAnswer ranking = OkAnswer(ReadFixture("caches/ranking.json"));
        const CannedAnswer promotions = OkAnswer(ReadFixture("caches/failed_promotions.json"));
        server_.Answer("GET", kPool, "pool_name=limit_up", c.live ? pool : failed);
        server_.Answer("GET", kPool, "pool_name=limit_up&date=" + day, c.live ? failed : pool);
        server_.Answer("GET", kLive, "a=RealRankingInfo", c.live ? ranking : failed);
        server_.Answer("GET", kHistory, "a=RealRankingInfo", c.live ? failed : ranking);
        server_.Answer("GET", kLive, "a=DailyLimitPerformance2", c.live ? promotions : failed);
        server_.Answer("GET", kHistory, "a=DailyLimitPerformance2", c.live ? failed : promotions);

        ladder->DeleteAllRows();
        failedList->DeleteAllRows();
        LoadMarketMoodChart(0, "20240510", "3");
        if (c.stepBack) {
            page_->StartDayButton()->SetCaption("2024-05-08");
            page_->EndDayButton()->SetCaption("2024-05-10");
            emit page_->EndDayButton()->PartClicked(KitMultiButton::kPreviousPart);
        } else {
            emit page_->LadderReloadRequested();
        }
        ASSERT_TRUE(Wait([&] {
            return LadderListDay() == day && RunningThreadCount() == 0 && ladder->RowCount() == 2 &&
                   failedList->RowCount() == 2;
        }));
        EXPECT_EQ(currentTradingDate.Get(), day);
        EXPECT_EQ(Find<KitLabel>("标签_失败")->Text().substr(0, 6), day.substr(5) + " ");

        std::vector<std::string> pools;
        for (const RecordedRequest& r : RequestsWith("/api/pool/detail")) pools.push_back(r.query);
        EXPECT_EQ(pools.back(), c.live ? "pool_name=limit_up" : "pool_name=limit_up&date=" + day);
        for (const char* form : {"a=RealRankingInfo", "a=DailyLimitPerformance2"}) {
            SCOPED_TRACE(form);
            std::size_t live = 0, dated = 0;
            for (const RecordedRequest& r : RequestsWith(form)) {
                if (r.path == kLive) ++live;
                if (r.path == kHistory && r.query.find(day) != std::string::npos) ++dated;
            }
            EXPECT_EQ(live > 0, c.live);
            EXPECT_EQ(dated > 0, !c.live);
        }
    }
}

// The auction list has three writers: the auction tab opened, a ladder tab change with the auction shown,
// and a new ladder (a step of the end day) that takes it away. An earlier auction whose answer comes last
// leaves the newer trigger's list.
TEST_F(SentimentPageViewsTest, AnEarlierAuctionAnsweringLastLeavesTheNewerTriggersList) {
    auto* views = Find<KitTabs>("选择夹EX6");
    SuperList* auction = Find<SuperList>("超级列表框_情绪竞价");
    const struct {
        const char* what;
        std::function<void()> press;
        std::string change;  // of the row shown at the end, "" for an empty list
    } cases[] = {
        {"the auction tab opened again", [] { LoadLadderAuctionThread(0); }, "1.0\r\n\r\n"},
        {"a ladder tab change",
         [&] { page_->LadderTabs()->SetCurrent(page_->LadderTabs()->Current() == 0 ? 1 : 0); }, ""},
        {"the end day one step back",
         [&] {
             page_->StartDayButton()->SetCaption("2024-05-08");
             page_->EndDayButton()->SetCaption("2024-05-10");
             emit page_->EndDayButton()->PartClicked(KitMultiButton::kPreviousPart);
         },
         ""},
        {"a point of the chart picked", [&] { emit page_->MoodChart()->PointClicked(0, 0); }, ""},
        {"the board-type mode", [&] { page_->MoodTabs()->SetCurrent(1); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server_.Answer("GET", kMood, OkAnswer(MoodFeedAnswer({"2024-05-09", "2024-05-08"})));
        moodDayList.Set({"2024-05-08", "2024-05-09", "2024-05-10"});
        ShowLadderOf("2024-05-09", {{"四板甲\r\n600004", "4", "机器人", "", "", "", "600004"}});
        server_.Answer("GET", kHistory, "a=ZhiShuStockList_W8&st=100",
                       OkAnswer(AuctionAnswer({{"600004", "四板甲", "0.5", "10000", "1", "1", "0"}})));
        HeldAnswer held;
        server_.Handle(
            "GET", kHistory, "a=ZhiShuStockList_W8&st=300",
            held.Handler(OkAnswer(AuctionAnswer({{"600004", "四板甲", "9.9", "10000", "1", "1", "0"}})), 1,
                         OkAnswer(AuctionAnswer({{"600004", "四板甲", "1.0", "10000", "1", "1", "0"}}))));
        views->SetCurrent(1);
        LoadLadderAuctionThread(0);
        ASSERT_TRUE(Wait([&] { return held.Seen() == 1; }));
        c.press();
        QTest::qWait(100);
        held.Release();
        ASSERT_TRUE(Wait([&] { return PendingLadderAuctions() == 0 && RunningThreadCount() == 0; }));
        QTest::qWait(50);
        if (c.change.empty()) {
            EXPECT_EQ(auction->RowCount(), 0);
        } else {
            ASSERT_EQ(auction->RowCount(), 1);
            EXPECT_EQ(auction->Text(0, 2), c.change);
        }
        server_.Reset();
    }
}

// The failed promotions and their caption have two writers: a ladder tab change (its own request form) and
// a new ladder (a day picked on the chart). The tab change's answer, coming last, leaves the picked day's.
TEST_F(SentimentPageViewsTest, AnEarlierTabChangesFailedPromotionsAnsweringLastLeaveThePickedDays) {
    ShowLadderOf("2024-05-10", {});
    HeldAnswer held;
    server_.Handle(
        "GET", kLive, "a=DailyLimitPerformance2&PidType=3",
        held.Handler(OkAnswer(R"({"errcode":"0","info":[[["600300","迟到","x","x","x","x","1.0"]],1]})")));
    page_->LadderTabs()->SetCurrent(1);
    ASSERT_TRUE(Wait([&] { return held.Seen() == 1; }));
    emit page_->MoodChart()->PointClicked(0, 1);
    SuperList* failed = Find<SuperList>("超级列表框_失败");
    ASSERT_TRUE(Wait([&] { return failed->RowCount() == 2; }));
    held.Release();
    ASSERT_TRUE(Wait([&] { return RunningThreadCount() == 0; }));
    QTest::qWait(50);
    ASSERT_EQ(failed->RowCount(), 2);
    EXPECT_EQ(failed->Text(0, 1), "同方股份\r\n600100");
    EXPECT_EQ(Find<KitLabel>("标签_失败")->Text(), "05-09 昨日三板晋级失败的股票(2)");
}

TEST_F(SentimentPageViewsTest, ABoardTabChangeAsksItsOwnFailedPromotionFormOrTheAuction) {
    ladderGroups.Set({Texts{"2\\二板甲&600002|1715304303"}, {}, {}, {}});
    // Tab 1 (PidType 3) with the newest day selected: the live form.
    page_->LadderTabs()->SetCurrent(1);
    ASSERT_TRUE(Wait([&] { return !RequestsWith("PidType=3").empty(); }));
    EXPECT_EQ(RequestsWith("PidType=3")[0].target,
              kLive +
                  "?Order=1&a=DailyLimitPerformance2&st=50&c=HomeDingPan&PhoneOSNew=1"
                  "&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&Index=0&PidType=3&apiv=w30&Type=5&");
    // Tab 0 on an earlier day: the history form.
    selectedMoodDay.Set("2024-05-08");
    page_->LadderTabs()->SetCurrent(0);
    ASSERT_TRUE(Wait([&] { return !RequestsWith("Day=2024-05-08&PidType=2&").empty(); }));
    ASSERT_TRUE(Wait([&] { return Find<SuperList>("超级列表框_连板")->RowCount() == 1; }));

    // With the auction shown a tab change starts the auction instead.
    ShowLadderOf("2024-05-09", {});
    server_.Reset();
    server_.Answer("POST", kLive, "VerSion=5.6.0.2", OkAnswer(ReadFixture("caches/stock_plates.json")));
    Find<KitTabs>("选择夹EX6")->SetCurrent(1);
    page_->LadderTabs()->SetCurrent(1);
    page_->LadderTabs()->SetCurrent(0);
    ASSERT_TRUE(Wait([&] { return RequestsWith("a=ZhiShuStockList_W8").size() >= 2; }));
    ASSERT_TRUE(Wait([&] { return PendingLadderAuctions() == 0; }));
    EXPECT_TRUE(RequestsWith("a=DailyLimitPerformance2").empty());
}

// The newest day on a later computer date (a Saturday, the evening after midnight) asks its failed
// promotions dated: the ladder's first load lists as many as a click on a ladder tab does, past 20.
TEST_F(SentimentPageViewsTest, TheDatedNewestDaysFailedPromotionsListAsManyAtFirstLoadAsOnATabClick) {
    SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));
    std::string answer = R"({"errcode":"0","info":[[)";
    for (int i = 0; i < 30; ++i)
        answer += std::string(i ? "," : "") + R"([")" + std::to_string(600100 + i) +
                  R"(","股","x","x","x","x","1.0"])";
    answer += "],1]}";
    server_.Answer("GET", kHistory, "a=DailyLimitPerformance2", OkAnswer(answer));
    server_.Answer("GET", kLive, "a=DailyLimitPerformance2", CannedAnswer{500, "", {}, "error"});
    SuperList* failed = Find<SuperList>("超级列表框_失败");
    const struct {
        const char* what;
        std::function<void()> press;
    } triggers[] = {
        {"the ladder's first load", [&] { emit page_->LadderReloadRequested(); }},
        {"a ladder tab click",
         [&] { page_->LadderTabs()->SetCurrent(page_->LadderTabs()->Current() == 0 ? 1 : 0); }},
    };
    for (const auto& t : triggers) {
        SCOPED_TRACE(t.what);
        ASSERT_TRUE(Wait([&] { return RunningThreadCount() == 0; }));
        server_.ForgetRequests();
        failed->DeleteAllRows();
        t.press();
        ASSERT_TRUE(Wait([&] { return RunningThreadCount() == 0 && failed->RowCount() > 0; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(failed->RowCount(), 30);
        const std::string caption = Find<KitLabel>("标签_失败")->Text();
        EXPECT_EQ(caption.substr(caption.size() - 4), "(30)") << caption;
        const auto asked = RequestsWith("a=DailyLimitPerformance2");
        ASSERT_FALSE(asked.empty());
        EXPECT_NE(asked.back().query.find("Day=2024-05-10"), std::string::npos);
    }
}

// In the chart's other modes the ladder tabs name other boards (换手板 ...): a tab change loads no ladder
// group into them and asks no failed promotions.
TEST_F(SentimentPageViewsTest, InTheOtherModesALadderTabChangeLoadsNothing) {
    ladderGroups.Set({Texts{"2\\二板甲&600002|1715304303"}, {}, {}, {}});
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        {
            const QSignalBlocker quiet(page_->MoodTabs());
            page_->MoodTabs()->SetCurrent(mode);
        }
        SuperList* ladder = Find<SuperList>("超级列表框_连板");
        ladder->DeleteAllRows();
        ladder->AddRow({"旧"});
        server_.Reset();
        page_->LadderTabs()->SetCurrent(page_->LadderTabs()->Current() == 0 ? 1 : 0);
        QTest::qWait(200);
        EXPECT_EQ(server_.RequestCount(), 0u);
        ASSERT_EQ(ladder->RowCount(), 1);
        EXPECT_EQ(ladder->Text(0, 0), "旧");
    }
}

TEST_F(SentimentPageViewsTest, MoodChartTipsByModeAndTheCountChartsTip) {
    SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));
    CurveChart* mood = page_->MoodChart();
    mood->SetXLabelText("05-08&&05-09&&05-10&&");
    for (const auto& values : {std::vector<double>{3, 4, 5}, {20, 30, 40}, {7, 8, 9}, {1, 2, 3}}) {
        const int s = mood->AddSeries("", 0xffffffffu);
        mood->SetPoints(s, values);
    }
    ShowMoodChartTip(1, true);
    EXPECT_EQ(Tip(), "05-09         星期四\n\n连板数量：30\n连板高度：4板 甲[4]");
    ShowMoodChartTip(-1, false);
    EXPECT_EQ(Tip(), "");

    // Resting on the same point keeps the text it built; once the chart is redrawn (other values,
    // other days) the same point tells what the chart shows now.
    ShowMoodChartTip(1, true);
    EXPECT_EQ(Tip(), "05-09         星期四\n\n连板数量：30\n连板高度：4板 甲[4]");
    mood->SetPoints(1, {0, 99, 0});
    ShowMoodChartTip(1, true);
    EXPECT_EQ(Tip(), "05-09         星期四\n\n连板数量：99\n连板高度：4板 甲[4]");
    mood->SetXLabelText("05-07&&05-08&&05-09&&");
    ShowMoodChartTip(1, true);
    EXPECT_EQ(Tip(), "05-08         星期三\n\n连板数量：99\n连板高度：4板 甲[4]");
    mood->SetXLabelText("05-08&&05-09&&05-10&&");

    // The board-type mode; the date mode shows none.
    {
        const QSignalBlocker quiet(page_->MoodTabs());
        page_->MoodTabs()->SetCurrent(1);
    }
    ShowMoodChartTip(2, true);
    EXPECT_EQ(Tip(), "05-10         星期五\n\n换手板：5\n一字板：0\n炸  扳：9\n跌  停：3");
    HideTip();
    {
        const QSignalBlocker quiet(page_->MoodTabs());
        page_->MoodTabs()->SetCurrent(2);
    }
    ShowMoodChartTip(2, true);
    EXPECT_EQ(Tip(), "");

    // The count chart: point 2 there shows its own text, not the mood chart's of the same point.
    MiningPage mining;
    mining.ThemeNameLabel()->SetText("机器人");
    mining.LimitUpCountChart()->SetPoints(mining.LimitUpCountChart()->AddSeries("", 0xffffffffu), {1, 2, 6});
    mining.LadderHeightChart()->SetPoints(mining.LadderHeightChart()->AddSeries("", 0xffffffffu), {1, 3, 5});
    leaderChartReady.store(0);
    ShowThemeCountCurveTip(2, true);
    EXPECT_EQ(Tip(), "");
    leaderChartReady.store(1);
    ShowThemeCountCurveTip(2, true);
    EXPECT_EQ(Tip(), "机器人\n涨停数量：6\n连板高度：5");
    ShowThemeCountCurveTip(-1, false);
    EXPECT_EQ(Tip(), "");
}

// A day the answer gives no count for is no point of the mood chart: the tip reads each curve at the
// hovered day and leaves out a line the day lacks (the leader stays, without a height); the count chart
// of the mining page reads its curves at the hovered day too.
TEST_F(SentimentPageViewsTest, TipsReadTheHoveredDayAndLeaveOutAValueItLacks) {
    using Values = std::vector<std::optional<double>>;
    const std::nullopt_t none = std::nullopt;
    SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));
    CurveChart* mood = page_->MoodChart();
    mood->SetXLabelText("05-08&&05-09&&05-10&&");
    mood->SetSparsePoints(mood->AddSeries("", 0xffffffffu), Values{3, none, 5});    // 连板高度
    mood->SetSparsePoints(mood->AddSeries("", 0xffffffffu), Values{none, 30, 40});  // 连板数量
    ShowMoodChartTip(1, true);
    EXPECT_EQ(Tip(), "05-09         星期四\n\n连板数量：30\n连板高度：4板 甲");
    ShowMoodChartTip(2, true);
    EXPECT_EQ(Tip(), "05-10         星期五\n\n连板数量：40\n连板高度：5板 甲[5]");
    ShowMoodChartTip(0, true);
    EXPECT_EQ(Tip(), "05-08         星期三\n\n连板高度：3板 甲[3]");
    HideTip();

    mood->ClearSeries();
    for (const Values& values : {Values{5, 6, 7}, Values{1, none, 2}, Values{0, 0, 0}, Values{none, none, 3}})
        mood->SetSparsePoints(mood->AddSeries("", 0xffffffffu), values);
    {
        const QSignalBlocker quiet(page_->MoodTabs());
        page_->MoodTabs()->SetCurrent(1);
    }
    ShowMoodChartTip(1, true);
    EXPECT_EQ(Tip(), "05-09         星期四\n\n换手板：6\n炸  扳：0");
    HideTip();

    MiningPage mining;
    mining.ThemeNameLabel()->SetText("机器人");
    mining.LimitUpCountChart()->SetSparsePoints(mining.LimitUpCountChart()->AddSeries("", 0xffffffffu),
                                                Values{1, none, 6});
    mining.LadderHeightChart()->SetSparsePoints(mining.LadderHeightChart()->AddSeries("", 0xffffffffu),
                                                Values{1, 3, none});
    leaderChartReady.store(1);
    ShowThemeCountCurveTip(2, true);
    EXPECT_EQ(Tip(), "机器人\n涨停数量：6\n连板高度：");
    ShowThemeCountCurveTip(-1, false);
}

// ---- loads that land after a later trigger --------------------------------------------------------------

// The mood chart's load of a step (the end day one day back) runs on the window thread, which keeps working
// while its answer is awaited. A trigger meanwhile has the selected day, 标签EX1 and the ladder when that
// answer comes last: the step's load draws its chart, and neither selects its newest day nor reloads the
// ladder over the later trigger's.
TEST_F(SentimentPageViewsTest, AStepsChartLoadAnsweringLastLeavesTheLaterTriggersDayAndLadder) {
    InitKit();
    server_.Answer("GET", kMood, "date=20240508", OkAnswer(MoodFeedAnswer({"2024-05-08"})));
    server_.Answer("GET", kMood, "date=20240510",
                   OkAnswer(MoodFeedAnswer({"2024-05-10", "2024-05-09", "2024-05-08"})));
    SuperList* ladder = Find<SuperList>("超级列表框_连板");
    const struct {
        const char* what;
        std::function<void()> press;
        std::string ladderDay, label, endDay, firstLadderCaption;
    } cases[] = {
        {"a point of the chart picked", [&] { emit page_->MoodChart()->PointClicked(0, 0); }, "2024-05-08",
         "2024-05-08", "2024-05-09", "二板"},
        {"the end day one more day back",
         [&] { emit page_->EndDayButton()->PartClicked(KitMultiButton::kPreviousPart); }, "2024-05-08",
         "2024-05-08", "2024-05-08", "二板"},
        {"the board-type mode", [&] { page_->MoodTabs()->SetCurrent(1); }, "", "2024-05-10", "2024-05-10",
         "换手板"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Wait([&] { return RunningThreadCount() == 0; }));
        moodDayList.Set({"2024-05-08", "2024-05-09", "2024-05-10"});
        selectedMoodDay.Set("2024-05-10");
        currentTradingDate.Set("2024-05-10");
        page_->StartDayButton()->SetCaption("2024-05-08");
        page_->EndDayButton()->SetCaption("2024-05-10");
        HeldAnswer held;
        server_.Handle("GET", kMood, "date=20240509",
                       held.Handler(OkAnswer(MoodFeedAnswer({"2024-05-09", "2024-05-08"})), 1));
        server_.ForgetRequests();
        bool pressed = false;
        QTimer::singleShot(0, page_.get(), [&] {
            // The step's chart request waits; the trigger and its own loads come and go meanwhile.
            EXPECT_TRUE(Wait([&] { return held.Seen() == 1; }));
            c.press();
            EXPECT_TRUE(Wait([&] { return RunningThreadCount() == 0; }));
            QTest::qWait(50);
            pressed = true;
            held.Release();
        });
        emit page_->EndDayButton()->PartClicked(KitMultiButton::kPreviousPart);
        ASSERT_TRUE(pressed);
        ASSERT_TRUE(Wait([&] { return RunningThreadCount() == 0; }));
        QTest::qWait(100);
        EXPECT_EQ(LadderListDay(), c.ladderDay);
        EXPECT_EQ(ladder->RowCount(), c.ladderDay.empty() ? 0 : 2);
        EXPECT_EQ(status_->Text(), c.label);
        EXPECT_EQ(page_->EndDayButton()->Caption(), c.endDay);
        EXPECT_EQ(page_->LadderTabs()->Caption(0), c.firstLadderCaption);
    }
}

// The ladder's load (start-up, a step, a day picked), its pool held: a trigger meanwhile has the ladder, its
// day, the selected ladder tab and the failed promotions when the held pool comes last.
TEST_F(SentimentPageViewsTest, ALadderLoadAnsweringLastLeavesTheLaterTriggersLadder) {
    server_.Answer("GET", kMood, "date=20240509", OkAnswer(MoodFeedAnswer({"2024-05-09", "2024-05-08"})));
    server_.Answer("GET", kMood, "date=20240510",
                   OkAnswer(MoodFeedAnswer({"2024-05-10", "2024-05-09", "2024-05-08"})));
    server_.Answer("GET", kPool, "pool_name=limit_up&date=2024-05-09",
                   OkAnswer(ReadFixture("caches/ladder_pool.json")));
    // The held pool names its four-board stocks otherwise: none of its rows may show.
    std::string late = ReadFixture("caches/ladder_pool.json");
    for (const std::string name : {"四板甲", "四板乙"}) late.replace(late.find(name), name.size(), "迟到");
    SuperList* ladder = Find<SuperList>("超级列表框_连板");
    SuperList* failed = Find<SuperList>("超级列表框_失败");
    const struct {
        const char* what;
        std::function<void()> press;
        std::string ladderDay;
        int rows, ladderTab;
        std::string failedCaption;
    } cases[] = {
        {"a point of the chart picked", [&] { emit page_->MoodChart()->PointClicked(0, 1); }, "2024-05-09", 2,
         2, "05-09 昨日三板晋级失败的股票(2)"},
        {"the end day one day back",
         [&] { emit page_->EndDayButton()->PartClicked(KitMultiButton::kPreviousPart); }, "2024-05-09", 2, 2,
         "05-09 昨日三板晋级失败的股票(2)"},
        {"a ladder tab click", [&] { page_->LadderTabs()->SetCurrent(1); }, "2024-05-10", 0, 1,
         "05-10 昨日二板晋级失败的股票(2)"},
        {"the board-type mode", [&] { page_->MoodTabs()->SetCurrent(1); }, "", 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Wait([&] { return RunningThreadCount() == 0; }));
        moodDayList.Set({"2024-05-08", "2024-05-09", "2024-05-10"});
        selectedMoodDay.Set("2024-05-10");
        currentTradingDate.Set("2024-05-10");
        page_->StartDayButton()->SetCaption("2024-05-08");
        page_->EndDayButton()->SetCaption("2024-05-10");
        {
            const QSignalBlocker quiet(page_->LadderTabs());
            page_->LadderTabs()->SetCurrent(0);
        }
        Find<KitLabel>("标签_失败")->SetText("");
        HeldAnswer held;
        server_.Handle("GET", kPool, "pool_name=limit_up", held.Handler(OkAnswer(late), 1));
        server_.ForgetRequests();
        emit page_->LadderReloadRequested();
        // The reload has emptied the lists the case before filled (the window thread runs what it posted
        // before any later click) and its pool is held.
        ASSERT_TRUE(Wait([&] {
            return held.Seen() == 1 && LadderListDay() == "2024-05-10" && ladder->RowCount() == 0 &&
                   failed->RowCount() == 0;
        }));
        c.press();
        ASSERT_TRUE(Wait([&] { return RunningThreadCount() == 1; }))
            << RunningThreadCount();  // the held load alone
        QTest::qWait(50);
        held.Release();
        ASSERT_TRUE(Wait([&] { return RunningThreadCount() == 0; }));
        QTest::qWait(100);
        EXPECT_EQ(LadderListDay(), c.ladderDay);
        ASSERT_EQ(ladder->RowCount(), c.rows);
        for (int r = 0; r < ladder->RowCount(); ++r)
            EXPECT_EQ(ladder->Text(r, 0).find("迟到"), std::string::npos);
        EXPECT_EQ(page_->LadderTabs()->Current(), c.ladderTab);
        EXPECT_EQ(Find<KitLabel>("标签_失败")->Text(), c.failedCaption);
        EXPECT_EQ(failed->RowCount(), c.failedCaption.empty() ? 0 : 2);
    }
}

// A ladder tab click with the auction shown lists its group and then starts the auction of those rows. A
// trigger while its rows are asked (a day picked, a step, the board-type mode) takes the auction away: the
// tab's load, coming last, starts none.
TEST_F(SentimentPageViewsTest, ALadderTabsLoadAnsweringLastStartsNoAuctionForTheLaterTrigger) {
    server_.Answer("GET", kMood, "date=20240509", OkAnswer(MoodFeedAnswer({"2024-05-09", "2024-05-08"})));
    server_.Answer("GET", kMood, "date=20240510",
                   OkAnswer(MoodFeedAnswer({"2024-05-10", "2024-05-09", "2024-05-08"})));
    server_.Answer("GET", kHistory, "a=ZhiShuStockList_W8",
                   OkAnswer(AuctionAnswer({{"600003", "三板甲", "1.0", "10000", "1", "1", "0"}})));
    auto* views = Find<KitTabs>("选择夹EX6");
    SuperList* auction = Find<SuperList>("超级列表框_情绪竞价");
    const struct {
        const char* what;
        std::function<void()> press;
    } cases[] = {
        {"a point of the chart picked", [&] { emit page_->MoodChart()->PointClicked(0, 1); }},
        {"the end day one day back",
         [&] { emit page_->EndDayButton()->PartClicked(KitMultiButton::kPreviousPart); }},
        {"the board-type mode", [&] { page_->MoodTabs()->SetCurrent(1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Wait([&] { return RunningThreadCount() == 0 && PendingLadderAuctions() == 0; }));
        {
            const QSignalBlocker quiet(page_->MoodTabs());
            page_->MoodTabs()->SetCurrent(0);
        }
        {
            const QSignalBlocker quiet(page_->LadderTabs());
            page_->LadderTabs()->SetCurrent(0);
        }
        moodDayList.Set({"2024-05-08", "2024-05-09", "2024-05-10"});
        page_->StartDayButton()->SetCaption("2024-05-08");
        page_->EndDayButton()->SetCaption("2024-05-10");
        ShowLadderOf("2024-05-10", {});
        ASSERT_TRUE(Wait([&] { return RunningThreadCount() == 0; }));
        ladderGroups.Set({Texts{}, Texts{"3\\三板甲&600003|1715304303"}, {}, {}});
        views->SetCurrent(1);
        HeldAnswer held;
        server_.Handle("POST", kLive, "VerSion=5.6.0.2",
                       held.Handler(OkAnswer(ReadFixture("caches/stock_plates.json")), 1));
        server_.ForgetRequests();
        page_->LadderTabs()->SetCurrent(1);
        ASSERT_TRUE(Wait([&] { return held.Seen() == 1; }));
        c.press();
        EXPECT_EQ(views->Current(), 0);
        ASSERT_TRUE(Wait([&] { return RunningThreadCount() == 1; }));  // the tab's load alone
        QTest::qWait(50);
        server_.ForgetRequests();
        held.Release();
        ASSERT_TRUE(Wait([&] { return RunningThreadCount() == 0 && PendingLadderAuctions() == 0; }));
        QTest::qWait(100);
        EXPECT_TRUE(RequestsWith("a=ZhiShuStockList_W8").empty());
        EXPECT_EQ(views->Current(), 0);
        EXPECT_EQ(auction->RowCount(), 0);
    }
}

// The ladder of a new day fills its list row by row, each stock's plates asked in turn. The auction tab
// opened meanwhile sets the whole ladder beside the next day's auction once its last row is in, not the
// rows come so far.
TEST_F(SentimentPageViewsTest, TheAuctionOpenedWhileTheLadderFillsListsTheWholeLadder) {
    server_.Answer("GET", kMood, "date=20240509", OkAnswer(MoodFeedAnswer({"2024-05-09", "2024-05-08"})));
    server_.Answer("GET", kHistory, "a=ZhiShuStockList_W8",
                   OkAnswer(AuctionAnswer({{"600010", "四板甲", "1.0", "10000", "1", "1", "0"},
                                           {"600011", "四板乙", "2.0", "10000", "1", "1", "0"}})));
    auto* views = Find<KitTabs>("选择夹EX6");
    SuperList* ladder = Find<SuperList>("超级列表框_连板");
    SuperList* auction = Find<SuperList>("超级列表框_情绪竞价");
    const struct {
        const char* what;
        std::function<void()> press;
    } loads[] = {
        {"a point of the chart picked", [&] { emit page_->MoodChart()->PointClicked(0, 1); }},
        {"the end day one day back",
         [&] { emit page_->EndDayButton()->PartClicked(KitMultiButton::kPreviousPart); }},
    };
    for (const auto& l : loads) {
        SCOPED_TRACE(l.what);
        ASSERT_TRUE(Wait([&] { return RunningThreadCount() == 0 && PendingLadderAuctions() == 0; }));
        moodDayList.Set({"2024-05-08", "2024-05-09", "2024-05-10"});
        selectedMoodDay.Set("2024-05-10");
        currentTradingDate.Set("2024-05-10");
        page_->StartDayButton()->SetCaption("2024-05-08");
        page_->EndDayButton()->SetCaption("2024-05-10");
        // The first stock's plates wait.
        HeldAnswer held;
        server_.Handle("POST", kLive, "VerSion=5.6.0.2",
                       held.Handler(OkAnswer(ReadFixture("caches/stock_plates.json")), 1));
        server_.ForgetRequests();
        l.press();
        ASSERT_TRUE(Wait([&] { return held.Seen() == 1; }));
        views->SetCurrent(1);
        LoadLadderAuctionThread(0);
        QTest::qWait(100);
        held.Release();
        ASSERT_TRUE(Wait([&] {
            return RunningThreadCount() == 0 && PendingLadderAuctions() == 0 && auction->RowCount() == 2;
        }));
        EXPECT_EQ(ladder->RowCount(), 2);
        EXPECT_EQ(views->Current(), 1);
    }
}
