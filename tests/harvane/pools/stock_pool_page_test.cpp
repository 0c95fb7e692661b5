// The stock-pool page's two handlers and how pool rows reach the list.
#include "harvane/pools/stock_pool_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/xuangubao_requests.h"
#include "harvane/pools/stock_pools.h"
#include "harvane/state/globals.h"
#include "support/held_answer.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace {

using Texts = std::vector<std::string>;

const std::string kMood = "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood";
const std::string kPool = "/flash-api.xuangubao.cn/api/pool/detail";
const std::string kLive = "/apphwhq.longhuvip.com/w1/api/index.php";

std::string Seconds(const std::string& day, int hhmmss) {
    const long long base = std::stoll(XuanGuBaoDayKey(day));
    return std::to_string(base + hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100);
}

std::string Pool(const std::string& day, int sealed) {
    return R"({"data":[{"symbol":"600001.SS","stock_chi_name":"甲科技","limit_up_days":1,"last_limit_up":)" +
           Seconds(day, sealed) + R"(,"break_limit_up_times":0}]})";
}

class StockPoolPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitKit();
        SetProgramFolder(folder_.Path());
        InitGlobals();
        SetTestClock(MakeDateTime(2024, 5, 10, 9, 20, 0));
        page_ = std::make_unique<StockPoolPage>();
        page_->resize(1200, 700);
        std::string row = "[\"600001\",\"甲科技\",0,0,\"机器人\",3.5,5.2,0,0.8,0,2500000000";
        for (int k = 11; k <= 28; ++k) row += ",0";
        server_.Answer("GET", kLive, R"({"list":[)" + row + "]]}");
        ASSERT_TRUE(
            WriteDataFile(DataFilePath(kStockPoolHistoryFile),
                          R"({"一进二模式":[{"gpdm":"600001","gpmc":"甲","zt":"1","zhzt":"1715270400"}],)"
                          R"("接力模式":[{"gpdm":"600002","gpmc":"乙","zt":"2","zhzt":"1715270400"}]})"));
    }
    void TearDown() override {
        page_.reset();
        ClearTestClock();
        SetProgramFolder("");
    }
    void Fill() {
        page_->PoolList()->AddRow({"p"});
        page_->HistoryList()->AddRow({"h"});
    }
    int PoolRows() { return page_->PoolList()->RowCount(); }
    // With HV_SCREENSHOT_DIR set, the page as shown, saved there as `name`.png.
    void SaveScreenshot(const char* name) {
        const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        page_->show();
        QTest::qWait(300);
        EXPECT_TRUE(
            page_->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
        page_->hide();
    }
    int HistoryRows() { return page_->HistoryList()->RowCount(); }

    TempFolder folder_;
    TestServer server_;
    ScopedBaseUrl redirect_{server_};
    std::unique_ptr<StockPoolPage> page_;
};

TEST_F(StockPoolPageTest, TabsAndButtonByMode) {
    // 补涨龙: nothing, switched to or refreshed.
    Fill();
    page_->ModeTabs()->SetCurrent(kPoolCatchUpTab);
    EXPECT_EQ(PoolRows(), 1);
    EXPECT_EQ(HistoryRows(), 1);
    page_->RefreshButton()->click();
    EXPECT_EQ(PoolRows(), 1);
    EXPECT_EQ(HistoryRows(), 1);
    // 卡位模式, 龙头模式 and 弱转强涨停 (a failed feed lists nothing): switching empties both lists, the
    // button only the pool list.
    for (int tab : {kPoolPositionTab, kPoolLeaderTab, kPoolWeakToStrongTab}) {
        SCOPED_TRACE(tab);
        page_->SelectModeQuietly(kPoolCatchUpTab);
        Fill();
        page_->ModeTabs()->SetCurrent(tab);
        EXPECT_EQ(PoolRows(), 0);
        EXPECT_EQ(HistoryRows(), 0);
        Fill();
        page_->RefreshButton()->click();
        EXPECT_EQ(PoolRows(), 0);
        EXPECT_EQ(HistoryRows(), 1);
    }
    EXPECT_NE(server_.LastRequest().query.find("page_count=6&"), std::string::npos);
}

TEST_F(StockPoolPageTest, FirstModesListTheirPicksAndTheirHistory) {
    server_.Answer("GET", kMood, R"({"data":{"infoList":[["2024-05-10"],["2024-05-09"]]}})");
    server_.Answer("GET", kPool, Pool("2024-05-09", 133000));
    QSignalSpy finished(page_.get(), &StockPoolPage::AuctionPoolFinished);
    page_->SelectModeQuietly(kPoolCatchUpTab);
    page_->ModeTabs()->SetCurrent(kPoolFirstToSecondTab);
    ASSERT_EQ(HistoryRows(), 1);
    EXPECT_EQ(page_->HistoryList()->Text(0, 1), "甲");
    ASSERT_TRUE(finished.wait(5000));
    QApplication::processEvents();
    ASSERT_EQ(PoolRows(), 1);
    EXPECT_EQ(page_->PoolList()->Text(0, 1), "一进二模式");
    EXPECT_EQ(page_->PoolList()->Text(0, 8), "600001");
    EXPECT_EQ(page_->PoolList()->TextColor(0, 4), 0xFFDC143Cu);

    page_->ModeTabs()->SetCurrent(kPoolRelayTab);
    ASSERT_EQ(HistoryRows(), 1);
    EXPECT_EQ(page_->HistoryList()->Text(0, 1), "乙");
    ASSERT_TRUE(finished.wait(5000));
    QApplication::processEvents();
    EXPECT_EQ(PoolRows(), 0);  // a first-board stock is no relay pick
}

TEST_F(StockPoolPageTest, RowsOfARunStartedBeforeAClearNeverAppear) {
    server_.Answer("GET", kMood, R"({"data":{"infoList":[["2024-05-10"],["2024-05-09"]]}})");
    server_.Answer("GET", kPool, Pool("2024-05-09", 133000));
    QSignalSpy finished(page_.get(), &StockPoolPage::AuctionPoolFinished);
    FirstToSecondPoolThread(*page_);
    page_->ClearPoolList();  // before the window thread runs anything the worker hands over
    ASSERT_TRUE(finished.wait(5000));
    QApplication::processEvents();
    EXPECT_EQ(PoolRows(), 0);
    EXPECT_EQ(KitThreadViolations(), 0);
}

// An auction pool run that lists nothing says why over the pool list: the run failed (the feed, the pool
// or the auction did not come: a status other than 2xx, not JSON, an object where a list stands) with
// its day, the clock's when the feed named none; or it found no pick. Another tab, or a run that lists
// picks, shows no note of it.
TEST_F(StockPoolPageTest, AnAuctionPoolThatListsNothingSaysWhy) {
    const std::string feed = R"({"data":{"infoList":[["2024-05-10"],["2024-05-09"]]}})";
    const std::string pool = Pool("2024-05-09", 133000);
    std::string row = "[\"600001\",\"甲科技\",0,0,\"机器人\",3.5,5.2,0,0.8,0,2500000000";
    for (int k = 11; k <= 28; ++k) row += ",0";
    const std::string auction = R"({"list":[)" + row + "]]}";
    const std::string failed = "数据获取失败 2024-05-10";
    struct Case {
        const char* what;
        CannedAnswer feed, pool, auction;
        int tab;
        std::string note;
    } cases[] = {
        {"feed 500", CannedAnswer{500, "", {}, "error"}, OkAnswer(pool), OkAnswer(auction),
         kPoolFirstToSecondTab, failed},
        {"pool 500", OkAnswer(feed), CannedAnswer{500, "", {}, "error"}, OkAnswer(auction),
         kPoolFirstToSecondTab, failed},
        {"pool not JSON", OkAnswer(feed), OkAnswer("<html>busy</html>"), OkAnswer(auction), kPoolRelayTab,
         failed},
        {"pool an object for the list", OkAnswer(feed), OkAnswer(R"({"code":20000,"data":{}})"),
         OkAnswer(auction), kPoolFirstToSecondTab, failed},
        {"auction an object for the list", OkAnswer(feed), OkAnswer(pool), OkAnswer(R"({"list":{}})"),
         kPoolFirstToSecondTab, failed},
        {"auction 502", OkAnswer(feed), OkAnswer(pool), CannedAnswer{502, "", {}, "bad gateway"},
         kPoolRelayTab, failed},
        {"no pick", OkAnswer(feed), OkAnswer(pool), OkAnswer(auction), kPoolRelayTab, "无数据"},
        {"no stock", OkAnswer(feed), OkAnswer(R"({"code":20000,"data":[]})"), OkAnswer(auction),
         kPoolFirstToSecondTab, "无数据"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_.Reset();
        server_.Answer("GET", kMood, c.feed);
        server_.Answer("GET", kPool, c.pool);
        server_.Answer("GET", kLive, c.auction);
        QSignalSpy finished(page_.get(), &StockPoolPage::AuctionPoolFinished);
        page_->SelectModeQuietly(kPoolCatchUpTab);
        page_->ModeTabs()->SetCurrent(c.tab);
        ASSERT_TRUE(finished.wait(5000));
        QApplication::processEvents();
        EXPECT_EQ(PoolRows(), 0);
        EXPECT_EQ(EmptyViewNote(page_->PoolList()), c.note);
        EXPECT_TRUE(EmptyViewNoteShown(page_->PoolList()));
        if (&c == cases) SaveScreenshot("stock_pool_failed");

        // Another tab takes the note away.
        page_->ModeTabs()->SetCurrent(kPoolPositionTab);
        EXPECT_FALSE(EmptyViewNoteShown(page_->PoolList()));
        EXPECT_EQ(EmptyViewNote(page_->PoolList()), "");
    }

    // A run that lists its picks after a failed one shows them and no note.
    server_.Reset();
    server_.Answer("GET", kMood, CannedAnswer{500, "", {}, "error"});
    QSignalSpy finished(page_.get(), &StockPoolPage::AuctionPoolFinished);
    page_->RefreshButton()->click();
    page_->ModeTabs()->SetCurrent(kPoolFirstToSecondTab);
    ASSERT_TRUE(finished.wait(5000));
    QApplication::processEvents();
    ASSERT_EQ(EmptyViewNote(page_->PoolList()), failed);
    server_.Reset();
    server_.Answer("GET", kMood, feed);
    server_.Answer("GET", kPool, pool);
    server_.Answer("GET", kLive, auction);
    page_->RefreshButton()->click();
    ASSERT_TRUE(finished.wait(5000));
    QApplication::processEvents();
    EXPECT_EQ(PoolRows(), 1);
    EXPECT_FALSE(EmptyViewNoteShown(page_->PoolList()));
}

// The weak-to-strong pool that lists nothing says why: the feed or a pool did not come, with the newest
// day (the clock's when the feed named none), or no stock turned from weak to strong.
TEST_F(StockPoolPageTest, AWeakToStrongPoolThatListsNothingSaysWhy) {
    const std::string feed = R"({"data":{"infoList":[["2024-05-10"],["2024-05-09"],["2024-05-08"]]}})";
    struct Case {
        const char* what;
        CannedAnswer feed, pool;
        std::string note;
    } cases[] = {
        {"feed 500", CannedAnswer{500, "", {}, "error"}, OkAnswer(R"({"data":[]})"),
         "数据获取失败 2024-05-11"},
        {"feed not JSON", OkAnswer("<html>busy</html>"), OkAnswer(R"({"data":[]})"),
         "数据获取失败 2024-05-11"},
        {"pools 500", OkAnswer(feed), CannedAnswer{500, "", {}, "error"}, "数据获取失败 2024-05-10"},
        {"pools an object for the list", OkAnswer(feed), OkAnswer(R"({"code":20000,"data":{}})"),
         "数据获取失败 2024-05-10"},
        {"no stock", OkAnswer(feed), OkAnswer(R"({"code":20000,"data":[]})"), "无数据"},
    };
    SetTestClock(MakeDateTime(2024, 5, 11, 9, 20, 0));  // a Saturday: the newest day is the feed's
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_.Reset();
        server_.Answer("GET", kMood, c.feed);
        server_.Answer("GET", kPool, c.pool);
        page_->SelectModeQuietly(kPoolCatchUpTab);
        page_->ModeTabs()->SetCurrent(kPoolWeakToStrongTab);
        EXPECT_EQ(PoolRows(), 0);
        EXPECT_EQ(EmptyViewNote(page_->PoolList()), c.note);
        EXPECT_TRUE(EmptyViewNoteShown(page_->PoolList()));
        page_->ModeTabs()->SetCurrent(kPoolLeaderTab);
        EXPECT_EQ(EmptyViewNote(page_->PoolList()), "");
    }
}

// Only the newest trigger's answer lands in 超级列表框_竞价股票池: the first tab's answer is held back until
// the second tab's run has shown its own. The weak-to-strong pool runs on the window thread, so a tab
// pressed while it waits for the feed is pressed from the window's events.
TEST_F(StockPoolPageTest, ALaterTabsRunShowsItsOwnOutcomeWhateverTheEarlierOneBringsLate) {
    const std::string feed = R"({"data":{"infoList":[["2024-05-10"],["2024-05-09"]]}})";
    const CannedAnswer feedFails{500, "", {}, "error"};
    struct Case {
        const char* what;
        int first;          // its feed held back
        CannedAnswer late;  // the first run's feed, when it comes
        int second;         // its answers at once
        std::string note;   // over the list, which shows no row
    } cases[] = {
        {"weak-to-strong failing late, then 卡位模式", kPoolWeakToStrongTab, feedFails, kPoolPositionTab, ""},
        {"weak-to-strong failing late, then a relay run without a pick", kPoolWeakToStrongTab, feedFails,
         kPoolRelayTab, "无数据"},
        {"first-to-second picking late, then a relay run without a pick", kPoolFirstToSecondTab,
         OkAnswer(feed), kPoolRelayTab, "无数据"},
        {"first-to-second picking late, then weak-to-strong failing", kPoolFirstToSecondTab, OkAnswer(feed),
         kPoolWeakToStrongTab, "数据获取失败 2024-05-10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_.Reset();
        HeldAnswer held;
        // The first run's feed (the weak-to-strong pool asks six days, the auction pools two) waits; the
        // second run's comes at once.
        const bool weakFirst = c.first == kPoolWeakToStrongTab;
        server_.Answer("GET", kMood, "page_count=2", OkAnswer(feed));
        server_.Answer("GET", kMood, "page_count=6", feedFails);
        server_.Handle("GET", kMood, weakFirst ? "page_count=6" : "page_count=2", held.Handler(c.late, 1));
        server_.Answer("GET", kPool, Pool("2024-05-09", 133000));
        std::string row = "[\"600001\",\"甲科技\",0,0,\"机器人\",3.5,5.2,0,0.8,0,2500000000";
        for (int k = 11; k <= 28; ++k) row += ",0";
        server_.Answer("GET", kLive, R"({"list":[)" + row + "]]}");
        QSignalSpy finished(page_.get(), &StockPoolPage::AuctionPoolFinished);
        // The second tab, once the first run asked its feed; its outcome is shown before the first's feed
        // comes.
        const auto pressSecond = [&] {
            ASSERT_TRUE(QTest::qWaitFor([&] { return held.Seen() == 1; }, 5000));
            const int before = finished.count();
            page_->ModeTabs()->SetCurrent(c.second);
            if (c.second == kPoolFirstToSecondTab || c.second == kPoolRelayTab) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() > before; }, 5000));
            }
            QApplication::processEvents();
            ASSERT_EQ(EmptyViewNote(page_->PoolList()), c.note);
            held.Release();
        };
        page_->SelectModeQuietly(kPoolCatchUpTab);
        if (weakFirst) {
            QTimer::singleShot(0, page_.get(), pressSecond);
            page_->ModeTabs()->SetCurrent(c.first);  // returns once the run ended
        } else {
            page_->ModeTabs()->SetCurrent(c.first);
            pressSecond();
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return finished.count() >= (c.second == kPoolRelayTab ? 2 : 1); }, 5000));
        }
        QApplication::processEvents();
        EXPECT_EQ(page_->ModeTabs()->Current(), c.second);
        EXPECT_EQ(PoolRows(), 0);
        EXPECT_EQ(EmptyViewNote(page_->PoolList()), c.note);
        EXPECT_EQ(EmptyViewNoteShown(page_->PoolList()), !c.note.empty());
    }
}

// 按钮_刷新股票池 pressed while the tab's run is out starts the run anew: the earlier run, its feed held
// back and answering only after the refreshed run's outcome shows, adds no row, no note and no history to
// it. (A change of tab while a run is out is the test above.)
TEST_F(StockPoolPageTest, ARefreshWhileARunIsOutShowsOnlyTheRefreshedRun) {
    const std::vector<std::string> days{"2024-05-10", "2024-05-09", "2024-05-08",
                                        "2024-05-07", "2024-05-06", "2024-04-30"};
    const auto feedOf = [](const std::vector<std::string>& ds) {
        std::string feed = R"({"data":{"infoList":[)";
        for (std::size_t i = 0; i < ds.size(); ++i) feed += (i ? ",[\"" : "[\"") + ds[i] + "\"]";
        return feed + "]}}";
    };
    const CannedAnswer feedFails{500, "", {}, "error"};
    const std::string failed = "数据获取失败 2024-05-10";
    struct Case {
        const char* what;
        int tab;
        CannedAnswer late;  // the earlier run's feed, when it comes
        CannedAnswer now;   // the refreshed run's feed, at once
        Texts names;        // the pool list's 股票名称 after the refresh
        std::string note;
        int history;  // rows of the history list
    } cases[] = {
        {"一进二模式 failing late, the refresh picking",
         kPoolFirstToSecondTab,
         feedFails,
         OkAnswer(feedOf({days[0], days[1]})),
         {"甲科技"},
         "",
         1},
        {"一进二模式 picking late, the refresh failing",
         kPoolFirstToSecondTab,
         OkAnswer(feedOf({days[0], days[1]})),
         feedFails,
         {},
         failed,
         1},
        {"接力模式 failing late, the refresh finding no pick",
         kPoolRelayTab,
         feedFails,
         OkAnswer(feedOf({days[0], days[1]})),
         {},
         "无数据",
         1},
        {"弱转强涨停 listing late, the refresh failing",
         kPoolWeakToStrongTab,
         OkAnswer(feedOf(days)),
         feedFails,
         {},
         failed,
         0},
    };
    // The weak-to-strong pairs of the six days: two rows when the whole run goes through.
    const int seals[] = {93000, 140000, 95000, 113000, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_.Reset();
        HeldAnswer held;
        server_.Handle("GET", kMood, held.Handler(c.late, 1, c.now));
        server_.Answer("GET", kPool, Pool("2024-05-09", 133000));
        for (std::size_t i = 0; i < days.size(); ++i)
            server_.Answer("GET", kPool, "date=" + days[i],
                           OkAnswer(seals[i] ? Pool(days[i], seals[i]) : R"({"data":[]})"));
        std::string row = "[\"600001\",\"甲科技\",0,0,\"机器人\",3.5,5.2,0,0.8,0,2500000000";
        for (int k = 11; k <= 28; ++k) row += ",0";
        server_.Answer("GET", kLive, R"({"list":[)" + row + "]]}");
        QSignalSpy finished(page_.get(), &StockPoolPage::AuctionPoolFinished);
        const bool weak = c.tab == kPoolWeakToStrongTab;
        const auto names = [&] {
            Texts out;
            for (int r = 0; r < PoolRows(); ++r) out.push_back(page_->PoolList()->Text(r, 2));
            return out;
        };
        // Once the earlier run asked its feed: the refresh, its outcome shown, then the earlier feed.
        Texts shownNames;
        std::string shownNote;
        const auto refresh = [&] {
            ASSERT_TRUE(QTest::qWaitFor([&] { return held.Seen() == 1; }, 5000));
            page_->RefreshButton()->click();
            if (!weak) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() >= 1; }, 5000));
            }
            QApplication::processEvents();
            shownNames = names();
            shownNote = EmptyViewNote(page_->PoolList());
            held.Release();
        };
        page_->SelectModeQuietly(kPoolCatchUpTab);
        if (weak) {
            QTimer::singleShot(0, page_.get(), refresh);
            page_->ModeTabs()->SetCurrent(c.tab);  // returns once the earlier run ended
        } else {
            page_->ModeTabs()->SetCurrent(c.tab);
            refresh();
            ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() >= 2; }, 5000));
        }
        QApplication::processEvents();
        EXPECT_EQ(shownNames, c.names);
        EXPECT_EQ(shownNote, c.note);
        EXPECT_EQ(names(), c.names);
        EXPECT_EQ(EmptyViewNote(page_->PoolList()), c.note);
        EXPECT_EQ(HistoryRows(), c.history);
    }
}

TEST_F(StockPoolPageTest, WeakToStrongListsEachPairNewestFirst) {
    // Six days; the stock is weak on day 3, strong on day 2, weak on day 1 and strong on day 0.
    const std::vector<std::string> days{"2024-05-10", "2024-05-09", "2024-05-08",
                                        "2024-05-07", "2024-05-06", "2024-04-30"};
    std::string feed = R"({"data":{"infoList":[)";
    for (std::size_t i = 0; i < days.size(); ++i) feed += (i ? ",[\"" : "[\"") + days[i] + "\"]";
    server_.Answer("GET", kMood, feed + "]}}");
    const int seals[] = {93000, 140000, 95000, 113000, 0, 0};
    for (std::size_t i = 0; i < days.size(); ++i)
        server_.Answer("GET", kPool, "date=" + days[i],
                       OkAnswer(seals[i] ? Pool(days[i], seals[i]) : R"({"data":[]})"));
    page_->SelectModeQuietly(kPoolCatchUpTab);
    page_->ModeTabs()->SetCurrent(kPoolWeakToStrongTab);
    ASSERT_EQ(PoolRows(), 2);
    EXPECT_EQ(page_->PoolList()->Text(0, 0), "2024-05-10");
    EXPECT_EQ(page_->PoolList()->Text(1, 0), "2024-05-08");
    EXPECT_EQ(page_->PoolList()->Text(0, 1), "弱转强");
    // The feed, then pair by pair the older pool and the newer one.
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 11u);
    EXPECT_EQ(requests[1].query, "pool_name=limit_up&date=2024-05-09");
    EXPECT_EQ(requests[2].query, "pool_name=limit_up&date=2024-05-10");
    EXPECT_EQ(requests[10].query, "pool_name=limit_up&date=2024-05-06");
}

}  // namespace
