// The ladder lists on the SentimentPage, filled from recorded answers.
#include "harvane/sentiment/ladder_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "common/clock.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/program_folder.h"
#include "harvane/boards/ladder_rows.h"
#include "harvane/sentiment/sentiment_page.h"
#include "harvane/state/globals.h"
#include "support/ended_workers.h"
#include "support/fixtures.h"
#include "support/held_answer.h"
#include "support/test_server.h"

namespace {

const std::string kLive = "/apphwhq.longhuvip.com/w1/api/index.php";
const std::string kHistory = "/apphis.longhuvip.com/w1/api/index.php";
const std::string kPool = "/flash-api.xuangubao.cn/api/pool/detail";

class LadderViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitGlobals();
        moodDayList.Set({"2024-05-09", "2024-05-10"});
        selectedMoodDay.Set("2024-05-10");
        currentTradingDate.Set("2024-05-10");
        // The newest day is the computer's own date (its ladder is asked live).
        SetTestClock(MakeDateTime(2024, 5, 10, 15, 0));
        page_ = std::make_unique<SentimentPage>();
        page_->resize(1000, 900);
        AddLadderLists(page_.get());
        ladder_ = Find<SuperList>("超级列表框_连板");
        failed_ = Find<SuperList>("超级列表框_失败");
        ASSERT_NE(ladder_, nullptr);
        ASSERT_NE(failed_, nullptr);

        server_.Answer("GET", kPool, "pool_name=limit_up", OkAnswer(ReadFixture("caches/ladder_pool.json")));
        server_.Answer("GET", kPool, "pool_name=limit_up&date=2024-05-09",
                       OkAnswer(ReadFixture("caches/ladder_pool.json")));
        server_.Answer("POST", kLive, "VerSion=5.6.0.2", OkAnswer(ReadFixture("caches/stock_plates.json")));
        server_.Answer("GET", kLive, "a=RealRankingInfo", OkAnswer(ReadFixture("caches/ranking.json")));
        server_.Answer("GET", kHistory, "a=RealRankingInfo", OkAnswer(ReadFixture("caches/ranking.json")));
        server_.Answer("GET", kLive, "a=DailyLimitPerformance2",
                       OkAnswer(ReadFixture("caches/failed_promotions.json")));
        server_.Answer("GET", kHistory, "a=DailyLimitPerformance2",
                       OkAnswer(ReadFixture("caches/failed_promotions.json")));
        server_.Answer("GET", kLive, "a=AllGlobaIndex", OkAnswer(ReadFixture("caches/global_index.json")));
    }
    void TearDown() override {
        // A worker still running would ask the next test's server (every test's server is reached
        // through the same redirect).
        EXPECT_TRUE(WaitForWorkersToEnd()) << "a worker of this test still runs";
        page_.reset();
        ClearTestClock();
        InitGlobals();
    }
    template <class T>
    T* Find(const char* name) {
        return page_->findChild<T*>(QString::fromUtf8(name));
    }
    // Lets the window thread apply what the workers handed over until `done` holds.
    template <class F>
    bool PumpUntil(F done, int ms = 5000) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        return done();
    }
    std::vector<RecordedRequest> Requests(const std::string& path, const std::string& part) {
        std::vector<RecordedRequest> out;
        for (auto& r : server_.Requests())
            if (r.path == path && r.target.find(part) != std::string::npos) out.push_back(r);
        return out;
    }

    TestServer server_;
    ScopedBaseUrl redirect_{server_};
    std::unique_ptr<SentimentPage> page_;
    SuperList* ladder_ = nullptr;
    SuperList* failed_ = nullptr;
};

TEST_F(LadderViewTest, FourBoardDayListsItsGroupAndTheThreeBoardFailures) {
    LoadLimitUpLadder();
    ASSERT_TRUE(PumpUntil([&] { return ladder_->RowCount() == 2 && failed_->RowCount() == 2; }));

    // Groups: two four-board stocks (ST never joins), one two-board stock.
    const auto groups = ladderGroups.Get();
    EXPECT_EQ(groups[2].size(), 2u);
    EXPECT_EQ(groups[0].size(), 1u);

    KitTabs* tabs = page_->LadderTabs();
    EXPECT_EQ(tabs->Current(), 2);
    EXPECT_EQ(tabs->ElementText(6), "2");
    EXPECT_EQ(tabs->ElementColor(2), 0xffff69b4u);
    EXPECT_EQ(tabs->ElementText(4), "1");
    EXPECT_EQ(tabs->ElementText(5), "");
    EXPECT_EQ(tabs->ElementColor(1), 0u);

    // Earliest last limit-up first; sealed in the auction: red time.
    EXPECT_EQ(ladder_->Text(0, 0), "四板乙\r\n600011");
    EXPECT_EQ(ladder_->Text(0, 1), "4");
    EXPECT_EQ(ladder_->Text(0, 2), "军工\r\n黄金\r\n芯片");
    EXPECT_EQ(ladder_->Text(0, 3), "09:25:03");
    EXPECT_EQ(ladder_->TextColor(0, 3), 0xffff0000u);
    EXPECT_EQ(ladder_->Text(0, 6), "600011");
    EXPECT_EQ(ladder_->RowHeight(0), 51);
    EXPECT_EQ(ladder_->Text(1, 3), "10:00:00");
    EXPECT_EQ(ladder_->TextColor(1, 3), 0xb2ffffffu);

    auto* label = Find<KitLabel>("标签_失败");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text(), "05-10 昨日三板晋级失败的股票(2)");
    EXPECT_EQ(failed_->Text(0, 0), "0");
    EXPECT_EQ(failed_->Text(1, 0), "1");
    EXPECT_EQ(failed_->Text(0, 1), "同方股份\r\n600100");
    EXPECT_EQ(failed_->TextColor(0, 3), 0xff00ffffu);
    EXPECT_EQ(failed_->RowHeight(0), 40);

    // The live pool, the live failed list of height 4, and the stock-plates form POST.
    const auto failedReqs = Requests(kLive, "DailyLimitPerformance2");
    ASSERT_EQ(failedReqs.size(), 1u);
    EXPECT_NE(failedReqs[0].query.find("PidType=4&"), std::string::npos);
    EXPECT_EQ(Requests(kPool, "pool_name")[0].query, "pool_name=limit_up");
    const auto posts = Requests(kLive, "VerSion=5.6.0.2");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].method, "POST");
    EXPECT_EQ(posts[0].body,
              "a=GetStockIDPlate&apiv=w30&Type=2&c=StockL2Data&StockID=600011&PhoneOSNew=1&UserID=0"
              "&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&Token=0&");
    EXPECT_EQ(posts[0].Header("Content-Type"), "application/x-www-form-urlencoded; charset=UTF-8");
    EXPECT_EQ(KitThreadViolations(), 0);

    if (const char* shot = std::getenv("HV_LADDER_SHOT")) {
        page_->show();
        PumpUntil([] { return false; }, 300);
        page_->grab().save(QString::fromUtf8(shot));
    }
}

TEST_F(LadderViewTest, AnEarlierDayAsksTheHistoryForms) {
    selectedMoodDay.Set("2024-05-09");
    LoadLimitUpLadder();
    ASSERT_TRUE(PumpUntil([&] { return ladder_->RowCount() == 2 && failed_->RowCount() == 2; }));
    EXPECT_EQ(Requests(kPool, "pool_name")[0].query, "pool_name=limit_up&date=2024-05-09");
    const auto failedReqs = Requests(kHistory, "DailyLimitPerformance2");
    ASSERT_EQ(failedReqs.size(), 1u);
    EXPECT_EQ(failedReqs[0].query,
              "Order=1&a=DailyLimitPerformance2&st=50&apiv=w30&Type=5&c=HisHomeDingPan&PhoneOSNew=1"
              "&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&Index=0&Day=2024-05-09&PidType=4&");
    const auto ranking = Requests(kHistory, "RealRankingInfo");
    ASSERT_EQ(ranking.size(), 1u);
    EXPECT_NE(ranking[0].query.find("Date=2024-05-09"), std::string::npos);
    EXPECT_EQ(Find<KitLabel>("标签_失败")->Text(), "05-09 昨日三板晋级失败的股票(2)");
}

TEST_F(LadderViewTest, NoMoodDaysMeansNoLadderAndNoCrash) {
    moodDayList.Set({});
    LoadLimitUpLadder();
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(server_.RequestCount(), 0u);
    EXPECT_EQ(ladder_->RowCount(), 0);
    EXPECT_EQ(failed_->RowCount(), 0);
}

TEST_F(LadderViewTest, ANewerLoadSupersedesAnOlderOne) {
    // The first load's pool answer waits until the second load has finished.
    HeldAnswer held;
    server_.Handle("GET", kPool, "pool_name=limit_up",
                   held.Handler(OkAnswer(ReadFixture("caches/ladder_pool.json")), 1));
    std::thread first([] { LoadLimitUpLadder(); });
    ASSERT_TRUE(PumpUntil([&] { return held.Seen() == 1; }));
    LoadLimitUpLadder();
    ASSERT_TRUE(PumpUntil([&] { return ladder_->RowCount() == 2 && failed_->RowCount() == 2; }));
    held.Release();
    first.join();
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(ladder_->RowCount(), 2);
    EXPECT_EQ(failed_->RowCount(), 2);
}

TEST_F(LadderViewTest, IndexStripAndATabChangeListsThatGroup) {
    std::thread refresh([] { RefreshIndexAndLadder(); });
    refresh.join();
    auto* index = Find<SuperList>("超级列表框_指数");
    ASSERT_NE(index, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return index->Text(0, 1) != ""; }));
    EXPECT_EQ(index->Text(0, 0), "39512.84\r\n125.08  0.32%");
    EXPECT_EQ(index->TextColor(0, 0), 0xffff0000u);
    EXPECT_EQ(index->Text(0, 1), "16340.87\r\n-5.40  -0.03%");
    EXPECT_EQ(index->TextColor(0, 1), 0xff00fa9au);
    ASSERT_TRUE(PumpUntil([&] { return ladder_->RowCount() == 2 && failed_->RowCount() == 2; }));

    // The user picks the two-board tab: its one stock and the failures of height 2.
    page_->LadderTabs()->SetCurrent(0);
    ASSERT_TRUE(PumpUntil([&] { return ladder_->RowCount() == 1 && ladder_->Text(0, 1) == "2"; }));
    ASSERT_TRUE(
        PumpUntil([&] { return Find<KitLabel>("标签_失败")->Text().find("首板") != std::string::npos; }));
    const auto failedReqs = Requests(kLive, "DailyLimitPerformance2");
    ASSERT_EQ(failedReqs.size(), 2u);
    EXPECT_NE(failedReqs[1].query.find("PidType=2&"), std::string::npos);
}

TEST_F(LadderViewTest, ATabHandlerEmptiesOnceAndAddsAGroupAndItsFailures) {
    BeginLadderLoad();
    LoadStockConceptPlates({"5\\五板&600020|1715304303", "6\\六板&600021|1715306400"}, 5);
    LoadFailedPromotions(LimitPerformanceUrl(5, true, "2024-05-10"));
    ASSERT_TRUE(PumpUntil([&] { return ladder_->RowCount() == 2 && failed_->RowCount() == 2; }));
    EXPECT_EQ(ladder_->Text(0, 0), "五板\r\n600020");
    EXPECT_EQ(ladder_->Text(1, 1), "6");
}

// A pool that lists its stocks again and again (the ordinary pool's six stocks over 50,000 rows) is the
// ordinary pool: each stock one ladder row and one stock-plates request.
TEST_F(LadderViewTest, ARepeatingPoolAsksNoMoreThanTheOrdinaryOne) {
    LoadLimitUpLadder();
    ASSERT_TRUE(PumpUntil([&] { return ladder_->RowCount() == 2 && failed_->RowCount() == 2; }));
    const std::size_t ordinary = Requests(kLive, "VerSion=5.6.0.2").size();
    ASSERT_EQ(ordinary, 2u);

    const std::string fixture = ReadFixture("caches/ladder_pool.json");
    const std::size_t open = fixture.find('[') + 1;
    const std::string stocks = fixture.substr(open, fixture.rfind(']') - open);
    std::string rows;
    for (int i = 0; i < 50000 / 6 + 1; ++i) rows += (i ? "," : "") + stocks;
    server_.Answer("GET", kPool, "pool_name=limit_up", OkAnswer("{\"code\":20000,\"data\":[" + rows + "]}"));
    LoadLimitUpLadder();
    EXPECT_EQ(Requests(kLive, "VerSion=5.6.0.2").size(), 2 * ordinary);
    QCoreApplication::processEvents();  // the new load's emptying first
    ASSERT_TRUE(PumpUntil([&] { return ladder_->RowCount() == 2 && failed_->RowCount() == 2; }));
    EXPECT_EQ(ladder_->Text(0, 0), "四板乙\r\n600011");
    EXPECT_EQ(ladder_->Text(1, 0), "四板甲\r\n600010");
    EXPECT_EQ(page_->LadderTabs()->ElementText(6), "2");
    EXPECT_EQ(page_->LadderTabs()->ElementText(4), "1");
}

// An answer that fails leaves each list empty with one line that says so, for the day asked; a caption
// never names an earlier day over another day's list, nor a badge an earlier load's count; a real answer
// without rows says it has none.
TEST_F(LadderViewTest, AFailedOrEmptyAnswerSaysSoAndNoCaptionOfAnEarlierDayStays) {
    const CannedAnswer failedAnswer{500, "", {}, "error"};
    // A 500 whose body reads as JSON is a failure all the same.
    const CannedAnswer failedJson{500, "", {}, R"({"code":20000,"data":[],"info":[[]]})"};
    // The badges (elements 4 to 7 of the ladder tabs) of the fixture's day: one two-board stock and two
    // four-board ones.
    const std::vector<std::string> noBadges(4), dayBadges{"1", "", "2", ""};
    struct Case {
        const char* what;
        CannedAnswer pool, failures;
        int ladderRows;
        std::string ladderNote, failedNote, caption;
        std::vector<std::string> badges;
    } cases[] = {
        {"both fail", failedAnswer, failedAnswer, 0, "数据获取失败 2024-05-09", "数据获取失败 2024-05-09", "",
         noBadges},
        {"both fail with JSON", failedJson, failedJson, 0, "数据获取失败 2024-05-09",
         "数据获取失败 2024-05-09", "", noBadges},
        {"failures fail", OkAnswer(ReadFixture("caches/ladder_pool.json")), failedAnswer, 2, "",
         "数据获取失败 2024-05-09", "", dayBadges},
        {"both empty", OkAnswer(R"({"code":20000,"data":[]})"), OkAnswer(R"({"info":[[]]})"), 0, "无数据",
         "无数据", "05-09 昨日三板晋级失败的股票(0)", noBadges},
        // An object where the list stands, or no list: a failed answer, never a day without rows.
        {"both of another shape", OkAnswer(R"({"code":20000,"data":{}})"), OkAnswer(R"({"info":[{}]})"), 0,
         "数据获取失败 2024-05-09", "数据获取失败 2024-05-09", "", noBadges},
        {"both without their list", OkAnswer(R"({"code":20000,"message":"OK"})"),
         OkAnswer(R"({"errcode":"0"})"), 0, "数据获取失败 2024-05-09", "数据获取失败 2024-05-09", "",
         noBadges},
    };
    auto* label = Find<KitLabel>("标签_失败");
    KitTabs* tabs = page_->LadderTabs();
    auto badges = [&] {
        std::vector<std::string> texts;
        for (int k = 0; k < 4; ++k) texts.push_back(tabs->ElementText(4 + k));
        return texts;
    };
    auto marked = [&] {
        int count = 0;
        for (int k = 0; k < 4; ++k) count += tabs->ElementColor(k) != 0;
        return count;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_.Answer("GET", kPool, "pool_name=limit_up&date=2024-05-09",
                       OkAnswer(ReadFixture("caches/ladder_pool.json")));
        server_.Answer("GET", kHistory, "a=DailyLimitPerformance2",
                       OkAnswer(ReadFixture("caches/failed_promotions.json")));
        selectedMoodDay.Set("2024-05-10");
        LoadLimitUpLadder();
        ASSERT_TRUE(PumpUntil([&] { return ladder_->RowCount() == 2 && failed_->RowCount() == 2; }));
        ASSERT_EQ(label->Text(), "05-10 昨日三板晋级失败的股票(2)");
        EXPECT_FALSE(EmptyViewNoteShown(ladder_));
        EXPECT_FALSE(EmptyViewNoteShown(failed_));
        ASSERT_EQ(badges(), dayBadges);

        server_.Answer("GET", kPool, "pool_name=limit_up&date=2024-05-09", c.pool);
        server_.Answer("GET", kHistory, "a=DailyLimitPerformance2", c.failures);
        selectedMoodDay.Set("2024-05-09");
        LoadLimitUpLadder();
        QCoreApplication::processEvents();
        if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty() && &c == cases) {
            page_->show();
            PumpUntil([] { return false; }, 300);
            EXPECT_TRUE(page_->grab().save(dir + QStringLiteral("/sentiment_ladder_failed.png")));
        }
        EXPECT_EQ(ladder_->RowCount(), c.ladderRows);
        EXPECT_EQ(failed_->RowCount(), 0);
        EXPECT_EQ(label->Text(), c.caption);
        EXPECT_EQ(EmptyViewNoteShown(ladder_), !c.ladderNote.empty());
        if (!c.ladderNote.empty()) {
            EXPECT_EQ(EmptyViewNote(ladder_), c.ladderNote);
        }
        EXPECT_TRUE(EmptyViewNoteShown(failed_));
        EXPECT_EQ(EmptyViewNote(failed_), c.failedNote);
        EXPECT_EQ(badges(), c.badges);
        EXPECT_EQ(marked(), c.ladderRows ? 2 : 0);
    }

    // No mood days (the feed has not answered): nothing is asked, both lists say the load failed and no
    // badge of the load before stays.
    server_.Answer("GET", kPool, "pool_name=limit_up&date=2024-05-09",
                   OkAnswer(ReadFixture("caches/ladder_pool.json")));
    LoadLimitUpLadder();
    ASSERT_TRUE(PumpUntil([&] { return ladder_->RowCount() == 2; }));
    ASSERT_EQ(badges(), dayBadges);
    moodDayList.Set({});
    const std::size_t asked = server_.RequestCount();
    LoadLimitUpLadder();
    QCoreApplication::processEvents();
    EXPECT_EQ(server_.RequestCount(), asked);
    EXPECT_EQ(EmptyViewNote(ladder_), "数据获取失败");
    EXPECT_EQ(EmptyViewNote(failed_), "数据获取失败");
    EXPECT_EQ(label->Text(), "");
    EXPECT_EQ(badges(), noBadges);
    EXPECT_EQ(marked(), 0);
}

// While the pool of another day is asked, the tabs carry no count of the day before; under the board
// types' captions (the mood chart's board-type mode) a ladder load leaves the tabs' counts alone.
TEST_F(LadderViewTest, TheBadgesCountOnlyTheDayAskedAndOnlyUnderTheLadderCaptions) {
    KitTabs* tabs = page_->LadderTabs();
    auto badges = [&] {
        std::vector<std::string> texts;
        for (int k = 0; k < 4; ++k) texts.push_back(tabs->ElementText(4 + k));
        return texts;
    };
    const std::vector<std::string> dayBadges{"1", "", "2", ""};
    LoadLimitUpLadder();
    ASSERT_TRUE(PumpUntil([&] { return badges() == dayBadges; }));

    HeldAnswer held;
    server_.Handle("GET", kPool, "pool_name=limit_up&date=2024-05-09",
                   held.Handler(OkAnswer(ReadFixture("caches/ladder_pool.json"))));
    selectedMoodDay.Set("2024-05-09");
    std::thread load([] { LoadLimitUpLadder(); });
    EXPECT_TRUE(PumpUntil([&] { return badges() == std::vector<std::string>(4); }, 3000));
    held.Release();
    load.join();
    EXPECT_TRUE(PumpUntil([&] { return badges() == dayBadges; }));

    // The board-type mode: the tabs show the mood chart's counts, which a ladder load keeps.
    server_.Answer("GET", "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood",
                   ReadFixture("sentiment/market_mood_22.json"));
    SetProgramFolder((std::filesystem::temp_directory_path() / "ladder_view_no_settings").string());
    page_->MoodTabs()->SetCurrent(1);
    SetProgramFolder("");
    const std::vector<std::string> typeBadges{"35", "3", "12", "3"};
    ASSERT_EQ(badges(), typeBadges);
    moodDayList.Set({"2024-05-09", "2024-05-10"});
    selectedMoodDay.Set("2024-05-10");
    LoadLimitUpLadder();
    PumpUntil([&] { return ladder_->RowCount() > 0; });
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(badges(), typeBadges);
}

// The index strip shows no quote of an earlier refresh once a refresh failed: its cells are empty and
// it says so, until a refresh comes again.
TEST_F(LadderViewTest, AFailedIndexRefreshLeavesNoEarlierQuote) {
    auto* index = Find<SuperList>("超级列表框_指数");
    ASSERT_NE(index, nullptr);
    for (const CannedAnswer& failure : {CannedAnswer{500, "", {}, "error"},
                                        CannedAnswer{503, "", {}, ReadFixture("caches/global_index.json")},
                                        OkAnswer(R"({"errcode":"0","info":{"americas":{}}})")}) {
        server_.Answer("GET", kLive, "a=AllGlobaIndex", OkAnswer(ReadFixture("caches/global_index.json")));
        std::thread([] { RefreshIndexAndLadder(); }).join();
        ASSERT_TRUE(PumpUntil([&] { return index->Text(0, 0) == "39512.84\r\n125.08  0.32%"; }));
        EXPECT_FALSE(EmptyViewNoteShown(index));

        server_.Answer("GET", kLive, "a=AllGlobaIndex", failure);
        std::thread([] { RefreshIndexAndLadder(); }).join();
        PumpUntil([&] { return index->Text(0, 0).empty(); }, 2000);
        if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty()) {
            page_->show();
            PumpUntil([] { return false; }, 300);
            EXPECT_TRUE(page_->grab().save(dir + QStringLiteral("/sentiment_index_failed.png")));
        }
        EXPECT_EQ(index->RowCount(), 1);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(index->Text(0, i), "") << i;
        EXPECT_TRUE(EmptyViewNoteShown(index));
        EXPECT_EQ(EmptyViewNote(index), "数据获取失败");
    }
}

// Two refreshes of the index strip (start-up, then the mining page's 刷新列表): the answer of the first,
// coming last (and failing), leaves the second's quotes standing.
TEST_F(LadderViewTest, AnEarlierIndexRefreshAnsweringLastLeavesTheNewerQuotes) {
    auto* index = Find<SuperList>("超级列表框_指数");
    HeldAnswer held;
    server_.Handle("GET", kLive, "a=AllGlobaIndex",
                   held.Handler(CannedAnswer{500, "", {}, "error"}, 1,
                                OkAnswer(ReadFixture("caches/global_index.json"))));
    std::thread first([] { RefreshIndexAndLadder(); });
    ASSERT_TRUE(PumpUntil([&] { return held.Seen() == 1; }));
    std::thread([] { RefreshIndexAndLadder(); }).join();
    ASSERT_TRUE(PumpUntil([&] { return index->Text(0, 0) == "39512.84\r\n125.08  0.32%"; }));
    held.Release();
    first.join();
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(index->Text(0, 0), "39512.84\r\n125.08  0.32%");
    EXPECT_FALSE(EmptyViewNoteShown(index));
}
}  // namespace

namespace {

// A pool answer of a hundred thousand stocks: the pool is read no further than every listed stock
// could fill, a ladder group holds the rows its list shows, and one stock-plates request goes out per
// row shown, never more.
TEST_F(LadderViewTest, AHugePoolAsksNoMoreThanTheRowsShown) {
    std::string rows;
    rows.reserve(8u << 20);
    for (int i = 0; i < 100000; ++i)
        rows += (i ? "," : "") + std::string(R"({"symbol":")") + std::to_string(600000 + i) +
                R"(","stock_chi_name":"股","limit_up_days":5})";
    server_.Answer("GET", kPool, "pool_name=limit_up", OkAnswer("{\"code\":20000,\"data\":[" + rows + "]}"));
    LoadLimitUpLadder();
    ASSERT_TRUE(
        PumpUntil([&] { return ladder_->RowCount() == static_cast<int>(kLadderRowsPerGroup); }, 30000));
    EXPECT_EQ(ladderGroups.Get()[3].size(), kLadderRowsPerGroup);
    EXPECT_EQ(Requests(kLive, "VerSion=5.6.0.2").size(), kLadderRowsPerGroup);
    EXPECT_EQ(page_->LadderTabs()->ElementText(7), std::to_string(kLadderRowsPerGroup));
}

}  // namespace
