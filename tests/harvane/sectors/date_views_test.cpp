#include "harvane/sectors/date_views.h"

#include <gtest/gtest.h>

#include <QTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "harvane/sectors/auction_view.h"
#include "harvane/sectors/keyboard_wizard.h"
#include "harvane/sectors/plate_list_view.h"
#include "harvane/sectors/plate_views.h"
#include "harvane/sectors/sector_dates.h"
#include "harvane/sectors/sector_playback.h"
#include "harvane/sectors/stock_list_view.h"
#include "harvane/sectors/theme_list_view.h"
#include "sector_answers.h"
#include "sector_test_env.h"

namespace {

class DateViewsTest : public SectorWindowFixture {
  protected:
    void SetUp() override {
        SectorWindowFixture::SetUp();
        AnswerPlateStockRequests(server_);
        tradingDaysText.Set("2024-02-08\r\n2024-02-07\r\n2024-02-06\r\n2024-02-05\r\n");
        sectorWindowOpenMode.store(2);
        window_ = OpenSettledSectorWindow();
        currentPlateCode.Set("801001");
        currentPlateName.Set("机器人");
    }
    KitMultiButton* Button(const char* name) const { return window_->Control<KitMultiButton>(name); }
    std::string Caption(const char* name) const { return Button(name)->Caption(); }
    void SetRange(const std::string& start, const std::string& end) {
        Button("多功能按钮_开始时间")->SetCaption(start);
        Button("多功能按钮_结束时间")->SetCaption(end);
    }
    // The queries received from index `from` on that hold `part`.
    int Count(const std::string& part, std::size_t from = 0) const {
        int n = 0;
        const auto requests = server_.Requests();
        for (std::size_t i = from; i < requests.size(); ++i)
            if (requests[i].query.find(part) != std::string::npos) ++n;
        return n;
    }
    bool WaitFor(const std::string& part, std::size_t from = 0) const {
        return QTest::qWaitFor([&] { return Count(part, from) > 0; }, 5000);
    }

    SectorWindow* window_ = nullptr;
};

TEST_F(DateViewsTest, TheDayButtonStepsThroughTradingDaysAndReloadsTheTab) {
    const std::size_t before = server_.RequestCount();
    for (const char* name : {"多功能按钮_时间", "多功能按钮_开始时间", "多功能按钮_结束时间"}) {
        if (std::string(name) == "多功能按钮_时间") StepSectorDate(*window_, KitMultiButton::kNextPart);
        if (std::string(name) == "多功能按钮_开始时间") PickStartDate(*window_, KitMultiButton::kNextPart);
        if (std::string(name) == "多功能按钮_结束时间") PickEndDate(*window_, KitMultiButton::kNextPart);
        EXPECT_EQ(Caption(name), "2024-02-08") << name;
    }
    QTest::qWait(30);
    EXPECT_EQ(sectorChosenDay.Get(), "") << "the day after the trading date does nothing";
    EXPECT_EQ(Count("a=InterviewsByDate&", before), 0);

    // Tab 2: a step goes back to tab 0 and loads its themes once.
    window_->Control<KitTabs>("选择夹_连板标识")->SetCurrent(2);
    const std::size_t stepped = server_.RequestCount();
    StepSectorDate(*window_, KitMultiButton::kPreviousPart);
    EXPECT_EQ(Caption("多功能按钮_时间"), "2024-02-07");
    EXPECT_EQ(Caption("多功能按钮_开始时间"), "2024-02-07");
    EXPECT_EQ(Caption("多功能按钮_结束时间"), "2024-02-07");
    EXPECT_EQ(sectorChosenDay.Get(), "2024-02-07");
    // The stock list keeps the day of its rows until the new day's themes bring a plate.
    EXPECT_EQ(window_->Control<SuperList>("超级列表框_涨停")->HeaderText(2, 1), "02-08");
    EXPECT_EQ(window_->Control<KitTabs>("选择夹_连板标识")->Current(), 0);
    ASSERT_TRUE(WaitFor("a=RealRankingInfo", stepped));
    ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
    EXPECT_EQ(
        Count("a=RealRankingInfo&st=21&apiv=w28&Type=1&c=ZhiShuRanking&ZSType=7&Date=2024-02-07", stepped),
        1);

    // A picked day on tab 2 switches to tab 0: its themes load once as well.
    window_->Control<KitTabs>("选择夹_连板标识")->SetCurrent(2);
    calendarOwner.store(kDayButtonOwner);
    const std::size_t picked = server_.RequestCount();
    ApplyCalendarDate(*window_, "2024-02-06");
    EXPECT_EQ(Caption("多功能按钮_时间"), "2024-02-06");
    ASSERT_TRUE(WaitFor("ZSType=7&Date=2024-02-06", picked));
    ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
    EXPECT_EQ(Count("ZSType=7&Date=2024-02-06", picked), 1);
}

// The day button steps to a day whose themes do not come or hold none, on the theme tab and on the change
// ranking tab (which loads no stocks): no plate of the new day, so the stock list and the sub-plates keep
// their rows under the header of their day (no day stands over a list that was not asked for it).
// HV_SCREENSHOT_DIR set: the window after the failed step is saved there as sector_step_failed.png.
TEST_F(DateViewsTest, AStepToADayWithoutAPlateKeepsTheStocksUnderTheirDay) {
    const std::string history = "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php";
    server_.Answer("GET", history, "a=RealRankingInfo", OkAnswer(ReadFixture("sectors/theme_ranking.json")));
    server_.Answer("GET", history, "a=SonPlate_Info", OkAnswer(ReadFixture("sectors/sub_plates.json")));
    auto* tabs = window_->Control<KitTabs>("选择夹_连板标识");
    auto* themes = window_->Control<SuperList>("超级列表框_题材列表");
    auto* stocks = window_->Control<SuperList>("超级列表框_涨停");
    auto* subs = window_->Control<SuperList>("超级列表框_子版块");
    const struct {
        int tab;
        CannedAnswer ranking;
        std::string note;
    } cases[] = {
        {0, CannedAnswer{500, "", {}, "<html>error</html>"}, "数据获取失败 2024-02-06"},
        {0, OkAnswer(R"({"list":[]})"), "无数据"},
        {0, OkAnswer(R"({"list":{"a":1}})"), "数据获取失败 2024-02-06"},
        {1, CannedAnswer{500, "", {}, "<html>error</html>"}, "数据获取失败 2024-02-06"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        SCOPED_TRACE(c.ranking.body);
        // 2024-02-07 shown whole: its themes, the first theme's stocks and sub-plates.
        server_.Answer("GET", history, "a=RealRankingInfo&Date=2024-02-06",
                       OkAnswer(ReadFixture("sectors/theme_ranking.json")));
        Button("多功能按钮_时间")->SetCaption("2024-02-07");
        if (tabs->Current() != 0)
            tabs->SetCurrent(0);
        else
            LoadThemeListThread(*window_);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return themes->RowCount() == 3 && stocks->RowCount() == 4 && subs->RowCount() == 2 &&
                       stocks->HeaderText(2, 1) == "02-07";
            },
            5000));
        ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
        if (c.tab == 1) {
            server_.Answer("GET", history, "a=GetInterviewsByDateZS", OkAnswer(R"({"List":[]})"));
            tabs->SetCurrent(1);
            ASSERT_TRUE(QTest::qWaitFor([&] { return EmptyViewNoteShown(themes); }, 5000));
            ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
            server_.Answer("GET", history, "a=GetInterviewsByDateZS&DEnd=2024-02-06", c.ranking);
        } else {
            server_.Answer("GET", history, "a=RealRankingInfo&Date=2024-02-06", c.ranking);
        }

        StepSectorDate(*window_, KitMultiButton::kPreviousPart);
        EXPECT_EQ(Caption("多功能按钮_时间"), "2024-02-06");
        EXPECT_EQ(stocks->HeaderText(2, 1), "02-07") << "the header stays on the day of its rows";
        ASSERT_TRUE(QTest::qWaitFor([&] { return EmptyViewNote(themes) == c.note; }, 5000));
        ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
        EXPECT_TRUE(EmptyViewNoteShown(themes));
        EXPECT_EQ(stocks->HeaderText(2, 1), "02-07");
        EXPECT_EQ(stocks->RowCount(), 4);
        EXPECT_FALSE(EmptyViewNoteShown(stocks));
        EXPECT_EQ(subs->HeaderText(0, 0), "02-07");
        EXPECT_EQ(subs->RowCount(), 2);
        EXPECT_FALSE(EmptyViewNoteShown(subs));
        if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR");
            !dir.isEmpty() && c.tab == 0 && c.ranking.status == 500) {
            window_->resize(1600, 920);
            QTest::qWait(300);
            window_->grab().save(dir + QStringLiteral("/sector_step_failed.png"));
        }
    }
}

// A step to a day whose themes come: the day's stocks load under the new day's header, and no row of the
// day before stays under it while they load; when they fail, the list says so with the day.
TEST_F(DateViewsTest, AStepShowsNoStockOfTheDayBeforeUnderTheNewDay) {
    const std::string history = "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php";
    server_.Answer("GET", history, "a=RealRankingInfo", OkAnswer(ReadFixture("sectors/theme_ranking.json")));
    server_.Answer("GET", history, "a=SonPlate_Info", OkAnswer(ReadFixture("sectors/sub_plates.json")));
    auto* stocks = window_->Control<SuperList>("超级列表框_涨停");
    Button("多功能按钮_时间")->SetCaption("2024-02-07");
    LoadThemeListThread(*window_);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stocks->RowCount() == 4; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));

    // The new day's limit-up pool is held until the test has looked; then its stocks fail.
    std::atomic<bool> looked{false};
    server_.Handle("GET", ServerPath(ThsSectorLimitUpPoolUrl("2024-02-06")), "date=20240206",
                   [&](const RecordedRequest&, TestConnection& connection) {
                       for (int i = 0; i < 500 && !looked.load(); ++i)
                           std::this_thread::sleep_for(std::chrono::milliseconds(10));
                       connection.Send(CannedAnswer{500, "", {}, "<html>error</html>"});
                   });
    server_.Answer("GET", history, "a=ZhiShuStockList_W8&Date=2024-02-06",
                   CannedAnswer{500, "", {}, "<html>error</html>"});
    StepSectorDate(*window_, KitMultiButton::kPreviousPart);
    const bool headed = QTest::qWaitFor([&] { return stocks->HeaderText(2, 1) == "02-06"; }, 5000);
    const int rowsWhileLoading = stocks->RowCount();
    looked.store(true);
    ASSERT_TRUE(headed);
    EXPECT_EQ(rowsWhileLoading, 0) << "no stock of 2024-02-07 under the header 02-06";
    ASSERT_TRUE(QTest::qWaitFor([&] { return EmptyViewNoteShown(stocks); }, 5000));
    EXPECT_EQ(EmptyViewNote(stocks), "数据获取失败 2024-02-06");
    EXPECT_EQ(stocks->HeaderText(2, 1), "02-06");
}

// With the auction view open, a step whose day brings another plate brings that plate's auction too: no
// auction of the plate before stays beside it, and an auction that fails says so with its day.
TEST_F(DateViewsTest, AStepToAnotherPlateWithTheAuctionOpenShowsNoAuctionOfThePlateBefore) {
    const std::string history = "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php";
    server_.Answer("GET", history, "a=RealRankingInfo", OkAnswer(ReadFixture("sectors/theme_ranking.json")));
    server_.Answer("GET", history, "a=RealRankingInfo&Date=2024-02-06",
                   OkAnswer(ReadFixture("sectors/theme_ranking_other.json")));
    auto* auction = window_->Control<SuperList>("超级列表框_竞价");
    Button("多功能按钮_时间")->SetCaption("2024-02-07");
    SetRange("2024-02-07", "2024-02-07");
    LoadThemeListThread(*window_);
    ASSERT_TRUE(QTest::qWaitFor([&] { return currentPlateCode.Get() == "801001"; }, 5000));
    ToggleAuctionView(*window_, KitMultiButton::kMainPart);
    ASSERT_TRUE(QTest::qWaitFor([&] { return auction->RowCount() == 4; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));

    for (KaiPanLaHost host : {KaiPanLaHost::kLive, KaiPanLaHost::kHistory})
        server_.Answer("GET", "/" + KaiPanLaHostName(host) + "/w1/api/index.php",
                       "a=ZhiShuStockList_W8&RStart=0925&PlateID=801009",
                       CannedAnswer{500, "", {}, "<html>error</html>"});
    StepSectorDate(*window_, KitMultiButton::kPreviousPart);
    ASSERT_TRUE(QTest::qWaitFor([&] { return currentPlateCode.Get() == "801009"; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return EmptyViewNoteShown(auction); }, 5000));
    EXPECT_EQ(EmptyViewNote(auction), "数据获取失败 2024-02-07");
    EXPECT_EQ(auction->RowCount(), 0);
    EXPECT_EQ(auction->HeaderText(2, 0), "02-07");
}

TEST_F(DateViewsTest, CalendarChecksThePickedDay) {
    window_->show();
    Button("多功能按钮_时间")->SetCaption("2024-02-08");
    ToggleDateCalendar(*window_, kDayButtonOwner);
    auto* calendar = window_->Control<KitCalendar>("日历框EX1");
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->DateBound(), "2024-02-29");
    EXPECT_EQ(calendar->DateText(), "2024-02-08");
    ClearCalendarDateLimit(*window_);
    EXPECT_EQ(calendar->DateBound(), "3000-03-31");

    ApplyCalendarDate(*window_, "2024-02-03");  // a Saturday
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(Caption("多功能按钮_时间"), "2024-02-08");
    ApplyCalendarDate(*window_, "2024-02-09");
    EXPECT_EQ(messages_, std::vector<std::string>{"选取的时间不能大于最后一个交易日"});
    EXPECT_TRUE(calendar->isVisible());

    SetRange("2024-02-06", "2024-02-07");
    calendarOwner.store(kStartButtonOwner);
    ApplyCalendarDate(*window_, "2024-02-08");
    EXPECT_EQ(messages_.back(), "区间统计开始时间不能大于结束时间");
    EXPECT_EQ(Caption("多功能按钮_开始时间"), "2024-02-06");
    calendarOwner.store(kEndButtonOwner);
    ApplyCalendarDate(*window_, "2024-02-05");
    EXPECT_EQ(messages_.back(), "区间统计结束时间不能小于开始时间");
    EXPECT_EQ(Caption("多功能按钮_结束时间"), "2024-02-07");

    // Equal start and end are accepted and reviewed.
    const std::size_t before = server_.RequestCount();
    calendarOwner.store(kStartButtonOwner);
    ApplyCalendarDate(*window_, "2024-02-07");
    EXPECT_EQ(Caption("多功能按钮_开始时间"), "2024-02-07");
    EXPECT_FALSE(calendar->isVisible());
    ASSERT_TRUE(WaitFor("a=InterviewsByDate&", before));
    EXPECT_EQ(stockListMode.load(), 2);
    auto* stocks = window_->Control<SuperList>("超级列表框_涨停");
    EXPECT_EQ(stocks->ColumnTitle(6), "实际换手");
    EXPECT_EQ(stocks->ColumnWidth(3), 0);
    EXPECT_EQ(stocks->ColumnTitle(7), "领涨天数");

    // A weekday holiday is accepted.
    calendarOwner.store(kDayButtonOwner);
    ApplyCalendarDate(*window_, "2024-02-02");
    EXPECT_EQ(Caption("多功能按钮_时间"), "2024-02-02");
}

// A step of the range reviews it: the list shows the range's stocks under no one day's date, and says
// when the review failed.
TEST_F(DateViewsTest, StepsOfTheRangeSwapAndReview) {
    SetRange("2024-02-07", "2024-02-07");
    auto* stocks = window_->Control<SuperList>("超级列表框_涨停");
    ASSERT_EQ(stocks->HeaderText(2, 1), "02-08");
    server_.Answer("GET", "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php",
                   "a=InterviewsByDate", CannedAnswer{500, "", {}, "<html>error</html>"});
    const std::size_t before = server_.RequestCount();
    PickEndDate(*window_, KitMultiButton::kPreviousPart);
    EXPECT_EQ(Caption("多功能按钮_开始时间"), "2024-02-06");
    EXPECT_EQ(Caption("多功能按钮_结束时间"), "2024-02-07");
    EXPECT_EQ(stocks->HeaderText(2, 1), "") << "no one day over a range";
    ASSERT_TRUE(WaitFor("DEnd=2024-02-07&Token=0&Index=0&DStart=2024-02-06&apiv=w28&Type=2", before));
    ASSERT_TRUE(QTest::qWaitFor([&] { return EmptyViewNoteShown(stocks); }, 5000));
    EXPECT_EQ(EmptyViewNote(stocks), "数据获取失败");

    // After a review the turnover header reruns it by turnover amount.
    const std::size_t rerun = server_.RequestCount();
    SelectSectorStock(*window_, -1, 10, kStockHeaderClick);
    ASSERT_TRUE(WaitFor("a=InterviewsByDate&", rerun));
    EXPECT_EQ(Count("&Type=8&", rerun), 1);
}

TEST_F(DateViewsTest, AuctionViewOpensOnTheNextTradingDayAndStepsItsAxis) {
    SetRange("2024-02-08", "2024-02-08");
    const std::size_t before = server_.RequestCount();
    ToggleAuctionView(*window_, KitMultiButton::kMainPart);
    EXPECT_EQ(Caption("多功能按钮_下拉列表"), "关闭竞价");
    EXPECT_FALSE(window_->Control<QWidget>("超级列表框_竞价")->isHidden());
    EXPECT_FALSE(window_->Control<QWidget>("滑块条_时间轴")->isHidden());
    EXPECT_EQ(window_->Control<QWidget>("超级列表框_涨停")->maximumWidth(), 350);
    EXPECT_EQ(timeAxisSlotIndex.load(), 1);
    EXPECT_EQ(stockListBaseDay.Get(), "2024-02-07") << "the newest start: the day before in the stock list";
    EXPECT_EQ(auctionDay.Get(), "2024-02-08");
    ASSERT_TRUE(WaitFor("RStart=0925", before));
    EXPECT_EQ(Count("REnd=0930&apiv=w28&Type=6", before), 1);

    StepTimeAxis(*window_, 2);
    EXPECT_EQ(timeAxisSlotIndex.load(), 1);
    EXPECT_EQ(window_->Control<KitLabel>("标签_时间")->Text(), "0930");
    UpdateTimeAxisLabel(*window_, 2);
    ShowTimeAxisSlot(*window_);
    EXPECT_EQ(window_->Control<KitLabel>("标签_时间")->Text(), "09:35");
    timeAxisSlotIndex.store(50);
    StepTimeAxis(*window_, 3);
    EXPECT_EQ(timeAxisSlotIndex.load(), 50);
    EXPECT_EQ(window_->Control<KitLabel>("标签_时间")->Text(), "1500");

    // An older start: the start day's stocks stay, the auction of the next trading day; the right click
    // on the back part steps the start.
    ToggleAuctionView(*window_, KitMultiButton::kMainPart);
    EXPECT_EQ(Caption("多功能按钮_下拉列表"), "打开竞价");
    EXPECT_TRUE(window_->Control<QWidget>("超级列表框_竞价")->isHidden());
    SetRange("2024-02-06", "2024-02-06");
    ToggleAuctionView(*window_, KitMultiButton::kMainPart);
    EXPECT_EQ(auctionDay.Get(), "2024-02-07");
    const std::size_t stepped = server_.RequestCount();
    StepStartDate(*window_, KitMultiButton::kPreviousPart);
    EXPECT_EQ(Caption("多功能按钮_开始时间"), "2024-02-05");
    EXPECT_EQ(auctionDay.Get(), "2024-02-06");
    ASSERT_TRUE(WaitFor("Date=2024-02-06&DeviceID", stepped));

    // Any other caption closes the view.
    Button("多功能按钮_下拉列表")->SetCaption("开始统计");
    ToggleAuctionView(*window_, KitMultiButton::kMainPart);
    EXPECT_EQ(Caption("多功能按钮_下拉列表"), "打开竞价");
}

// The auction list says why it is empty: a list that did not come (an error status whatever its body,
// an answer without the list) gives the failed-load note with the auction's day. A start without an
// auction day (no listed trading day) asks nothing and keeps no row of the auction shown before.
TEST_F(DateViewsTest, TheAuctionListSaysWhyItIsEmptyAndKeepsNoEarlierAuction) {
    auto* auction = window_->Control<SuperList>("超级列表框_竞价");
    const auto reopen = [&](const std::string& start) {
        if (AuctionViewOpen(*window_)) ToggleAuctionView(*window_, KitMultiButton::kMainPart);
        SetRange(start, start);
        ToggleAuctionView(*window_, KitMultiButton::kMainPart);
    };
    reopen("2024-02-06");
    ASSERT_TRUE(QTest::qWaitFor([&] { return auction->RowCount() == 4; }, 5000));
    EXPECT_FALSE(EmptyViewNoteShown(auction));

    const std::size_t before = server_.RequestCount();
    reopen("2024-02-03");  // a Saturday: no trading day, so no auction goes with it
    EXPECT_EQ(auctionDay.Get(), "");
    EXPECT_EQ(auction->RowCount(), 0) << "no row of the auction of 2024-02-07 stays";
    QTest::qWait(100);
    EXPECT_EQ(auction->RowCount(), 0);
    EXPECT_EQ(Count("RStart=0925", before), 0) << "nothing asked for an empty day";
    StepTimeAxis(*window_, 3);
    QTest::qWait(100);
    EXPECT_EQ(Count("RStart=0925", before), 0) << "nor for a slot of it";
    EXPECT_EQ(auction->RowCount(), 0);

    const std::string history = "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php";
    for (const CannedAnswer& failed : {CannedAnswer{500, "", {}, "<html>error</html>"},
                                       CannedAnswer{500, "", {}, ReadFixture("sectors/plate_stocks.json")},
                                       OkAnswer(R"({"list":{},"errcode":"0"})")}) {
        SCOPED_TRACE(failed.body);
        server_.Answer("GET", history, "a=ZhiShuStockList_W8&RStart=0925", failed);
        reopen("2024-02-06");
        const bool said = QTest::qWaitFor([&] { return EmptyViewNoteShown(auction); }, 5000);
        // HV_SCREENSHOT_DIR set: the window as drawn is saved there as sector_auction_failed.png.
        if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR");
            !dir.isEmpty() && failed.status == 500) {
            QTest::qWait(300);
            window_->grab().save(dir + QStringLiteral("/sector_auction_failed.png"));
        }
        ASSERT_TRUE(said);
        EXPECT_EQ(EmptyViewNote(auction), "数据获取失败 2024-02-07");
        EXPECT_EQ(auction->RowCount(), 0);
    }
    server_.Answer("GET", history, "a=ZhiShuStockList_W8&RStart=0925", OkAnswer(R"({"list":[]})"));
    reopen("2024-02-06");
    ASSERT_TRUE(QTest::qWaitFor([&] { return EmptyViewNote(auction) == kNoDataNote; }, 5000));
}

// A range review says why it is empty (a range names no one day), and a stock whose change the answer
// lacks shows no "0.00%".
TEST_F(DateViewsTest, TheReviewSaysWhyItIsEmptyAndShowsNoMissingChange) {
    auto* stocks = window_->Control<SuperList>("超级列表框_涨停");
    const std::string history = "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php";
    SetRange("2024-02-05", "2024-02-07");
    const struct {
        CannedAnswer answer;
        const char* note;
    } cases[] = {
        {CannedAnswer{500, "", {}, "<html>error</html>"}, "数据获取失败"},
        {OkAnswer(R"({"List":[],"errcode":"0"})"), "无数据"},
        {OkAnswer(R"({"List":{},"errcode":"0"})"), "数据获取失败"},
        {OkAnswer(R"({"List":[],"errcode":"0"})"), "无数据"},
        {CannedAnswer{500, "", {}, R"({"List":[["300001","丁","",null]]})"}, "数据获取失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.body);
        server_.Answer("GET", history, "a=InterviewsByDate", c.answer);
        SectorReviewThread(*window_, "2", "1");
        ASSERT_TRUE(QTest::qWaitFor([&] { return EmptyViewNoteShown(stocks); }, 5000));
        EXPECT_EQ(EmptyViewNote(stocks), c.note);
        EXPECT_EQ(stocks->RowCount(), 0);
    }
    server_.Answer("GET", history, "a=InterviewsByDate",
                   OkAnswer(R"({"List":[["300001","丁","",null,"","","1","2","3","4","a","","","1"]]})"));
    SectorReviewThread(*window_, "2", "1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return stocks->RowCount() == 1; }, 5000));
    // HV_SCREENSHOT_DIR set: the window as drawn is saved there as sector_review_missing_change.png.
    if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty())
        window_->grab().save(dir + QStringLiteral("/sector_review_missing_change.png"));
    EXPECT_EQ(stocks->Text(0, 4), "\r\n\r\n") << "no \"0%\" for a change the answer lacks";
    EXPECT_FALSE(EmptyViewNoteShown(stocks));
}

TEST_F(DateViewsTest, ClosingAfterTheToolsMenuReloadsTheRangeStartDay) {
    // 板块叠加选股 leaves "开始查询" on the button; the auction view was never opened, so no base day.
    ASSERT_EQ(currentTradingDate.Get(), "2024-02-08");
    SetRange("2024-02-08", "2024-02-08");
    stockListBaseDay.Set({});
    Button("多功能按钮_下拉列表")->SetCaption("开始查询");
    const std::size_t before = server_.RequestCount();
    ToggleAuctionView(*window_, KitMultiButton::kMainPart);
    EXPECT_EQ(Caption("多功能按钮_下拉列表"), "打开竞价");
    ASSERT_TRUE(WaitFor("a=ZhiShuStockList_W8", before));
    ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
    EXPECT_EQ(Count("UserID=0&PlateID=801001&", before), 1) << "the start day is today's: the live form";
    for (const RecordedRequest& r : server_.Requests()) {
        const std::string& q = r.query;
        EXPECT_EQ(q.find("Date=&"), std::string::npos) << q;
        EXPECT_FALSE(q.size() >= 5 && q.compare(q.size() - 5, 5, "Date=") == 0) << q;
        EXPECT_EQ(q.find("date=&"), std::string::npos) << q;
    }
}

// The auction view opened (its first slot's answer held back), then a step of its time axis: the
// opening's late answer writes nothing over the step's rows.
TEST_F(DateViewsTest, TheLateAuctionOfAnEarlierSlotWritesNothing) {
    auto* auction = window_->Control<SuperList>("超级列表框_竞价");
    const std::string live = "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php";
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const std::string older = PlateStocksOfOtherCodes();
    server_.Handle("GET", live, "a=ZhiShuStockList_W8&RStart=0925&REnd=0930",
                   [released, older](const RecordedRequest&, TestConnection& c) {
                       released.wait_for(std::chrono::seconds(10));
                       c.Send(OkAnswer(older));
                   });
    SetRange("2024-02-08", "2024-02-08");
    const std::size_t before = server_.RequestCount();
    ToggleAuctionView(*window_, KitMultiButton::kMainPart);
    ASSERT_TRUE(WaitFor("REnd=0930", before));
    StepTimeAxis(*window_, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return auction->RowCount() == 4; }, 5000));
    release.set_value();
    ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
    QTest::qWait(50);
    ASSERT_EQ(auction->RowCount(), 4);
    EXPECT_EQ(auction->Text(0, 1), "300001");
    EXPECT_EQ(Count("REnd=0935", before), 1);
}

// The mood chart's end stepped back to 2024-02-07 takes currentTradingDate back with it, while the
// trading days name 2024-02-08: the window's latest trading date stays 2024-02-08. The day and range
// buttons step forward to it, the calendar takes it, a wizard plate lists its stocks of it (asked live),
// the refresh goes to it, the playback runs on it, and the auction view opened on it lists the day
// before beside its own auction, as does a sub-plate picked with that view open; the view's time-axis
// slots are of its auction day.
TEST_F(DateViewsTest, TheLatestTradingDateStaysWhileTheMoodChartsEndStandsBack) {
    currentTradingDate.Set("2024-02-07");
    {
        GrowableByteBuffer directory;
        directory.Append("\r\n801005|传感器#CGQ@传感器\r\n");
        plateListText.Set(std::move(directory));
    }
    SuperList* stocks = window_->Control<SuperList>("超级列表框_涨停");
    SuperList* auction = window_->Control<SuperList>("超级列表框_竞价");
    SuperList* subs = window_->Control<SuperList>("超级列表框_子版块");
    const std::string live = "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php";
    const auto lastStockQuery = [&] {
        std::string query;
        for (const RecordedRequest& r : server_.Requests())
            if (r.query.find("a=ZhiShuStockList_W8") != std::string::npos) query = r.path + "?" + r.query;
        return query;
    };
    const struct {
        const char* what;
        std::function<void()> trigger;
        std::function<bool()> done;
    } cases[] = {
        {"the day button steps forward", [&] { StepSectorDate(*window_, KitMultiButton::kNextPart); },
         [&] { return Caption("多功能按钮_时间") == "2024-02-08"; }},
        {"the range's end steps forward", [&] { PickEndDate(*window_, KitMultiButton::kNextPart); },
         [&] { return Caption("多功能按钮_结束时间") == "2024-02-08"; }},
        {"the range's start steps forward", [&] { StepStartDate(*window_, KitMultiButton::kNextPart); },
         [&] { return Caption("多功能按钮_开始时间") == "2024-02-08"; }},
        {"the calendar's day",
         [&] {
             calendarOwner.store(kDayButtonOwner);
             ApplyCalendarDate(*window_, "2024-02-08");
         },
         [&] { return Caption("多功能按钮_时间") == "2024-02-08" && messages_.empty(); }},
        {"a wizard plate",
         [&] {
             window_->Control<KitEdit>("编辑框EX1")->SetText("CGQ");
             PickWizardStock(*window_, 0);
         },
         [&] {
             const std::string q = lastStockQuery();
             return q.find("PlateID=801005&") != std::string::npos && q.rfind(live, 0) == 0 &&
                    q.find("Date=") == std::string::npos;
         }},
        {"the refresh", [&] { RefreshSectorLists(*window_); },
         [&] {
             return Caption("多功能按钮_时间") == "2024-02-08" &&
                    Caption("多功能按钮_开始时间") == "2024-02-08";
         }},
        {"the playback",
         [&] {
             SetRange("2024-02-08", "2024-02-08");
             RunSectorPlayback(*window_);
         },
         [&] { return messages_.empty() && stocks->HeaderText(2, 1) == "02-08"; }},
        {"the auction view",
         [&] {
             SetRange("2024-02-08", "2024-02-08");
             ToggleAuctionView(*window_, KitMultiButton::kMainPart);
         },
         [&] { return stocks->HeaderText(2, 1) == "02-07" && auction->HeaderText(2, 0) == "02-08"; }},
        {"a sub-plate with the auction view open",
         [&] {
             for (KaiPanLaHost host : {KaiPanLaHost::kLive, KaiPanLaHost::kHistory})
                 server_.Answer("GET", "/" + KaiPanLaHostName(host) + "/w1/api/index.php", "a=SonPlate_Info",
                                OkAnswer(ReadFixture("sectors/sub_plates.json")));
             for (const char* name : {"多功能按钮_时间", "多功能按钮_开始时间", "多功能按钮_结束时间"})
                 Button(name)->SetCaption("2024-02-08");
             LoadSubPlatesThread(*window_, "801001", "2024-02-08");
             ASSERT_TRUE(QTest::qWaitFor([&] { return subs->RowCount() == 2; }, 5000));
             ToggleAuctionView(*window_, KitMultiButton::kMainPart);
             ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
             stocks->SetHeaderText(2, 1, "");
             auction->SetHeaderText(2, 0, "");
             emit subs->ItemEvent(0, 0, SuperList::kLeftClick);
         },
         [&] {
             return currentPlateCode.Get() == "801101" && stocks->HeaderText(2, 1) == "02-07" &&
                    auction->HeaderText(2, 0) == "02-08";
         }},
        {"a time-axis slot of the auction view",
         [&] {
             SetRange("2024-02-08", "2024-02-08");
             ToggleAuctionView(*window_, KitMultiButton::kMainPart);
             ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
             auction->SetHeaderText(2, 0, "");
             emit auction->HeaderClicked(4);
         },
         [&] { return auction->HeaderText(2, 0) == "02-08"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages_.clear();
        for (const char* name : {"多功能按钮_时间", "多功能按钮_开始时间", "多功能按钮_结束时间"})
            Button(name)->SetCaption("2024-02-07");
        stocks->SetHeaderText(2, 1, "");
        c.trigger();
        EXPECT_TRUE(QTest::qWaitFor(c.done, 5000));
        ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
        if (AuctionViewOpen(*window_)) ToggleAuctionView(*window_, KitMultiButton::kMainPart);
        ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
    }
}

}  // namespace
