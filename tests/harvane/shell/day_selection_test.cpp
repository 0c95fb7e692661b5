#include "harvane/shell/day_selection.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "common/clock.h"
#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "harvane/boards/daily_review_page.h"
#include "harvane/boards/kaipanla_board_lists.h"
#include "harvane/boards/limit_up_rows.h"
#include "harvane/sentiment/sentiment_page.h"
#include "harvane/shell/main_window.h"
#include "harvane/state/globals.h"
#include "support/fixtures.h"
#include "support/harvane_test.h"
#include "support/held_answer.h"
#include "support/mood_feed_answer.h"
#include "support/test_server.h"

namespace {

const char* kMoodPath = "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood";

// A mood-feed answer listing `days`, newest first, each with the same counts.
std::string MoodAnswer(const std::vector<std::string>& days) {
    std::string rows;
    for (const std::string& day : days)
        rows += (rows.empty() ? "" : ",") + std::string("[\"") + day +
                "\",2663,1108,75,3,12,38,3,41,9,74,7,\"9板 甲\",64,27,12,3,35]";
    return R"({"code":0,"msg":"success","data":{"page":1,"infoList":[)" + rows + "]}}";
}

// A main window (not started) with four trading days; the range runs from 05-08 to 05-10. The mood
// feed answers 404, so a chart load leaves the captions as the handlers set them.
class DaySelectionTest : public HarvaneTest {
  protected:
    void SetUp() override {
        HarvaneTest::SetUp();
        window_ = std::make_unique<MainWindow>();
        window_->resize(1400, 860);
        window_->show();
        tradingDaysText.Set("2024-05-10\r\n2024-05-09\r\n2024-05-08\r\n2024-05-07");
        currentTradingDate.Set("2024-05-10");
        Button("多功能按钮_开始时间")->SetCaption("2024-05-08");
        Button("多功能按钮_结束时间")->SetCaption("2024-05-10");
        QObject::connect(window_->findChild<SentimentPage*>(), &SentimentPage::LadderReloadRequested,
                         [this] { ++ladderReloads_; });
    }
    void TearDown() override {
        window_.reset();
        ClearTestClock();
        HarvaneTest::TearDown();
    }
    KitMultiButton* Button(const char* name) const { return window_->Control<KitMultiButton>(name); }
    KitCalendar* Calendar() const { return DayCalendar(*window_); }
    // The queries of the mood-chart requests sent since the last call.
    std::vector<std::string> MoodQueries() {
        std::vector<std::string> queries;
        for (const RecordedRequest& r : server_.Requests())
            if (r.path == kMoodPath) queries.push_back(r.query.substr(0, r.query.find("&div=")));
        server_.ForgetRequests();
        return queries;
    }
    void FillLadderLists() {
        window_->Control<SuperList>("超级列表框_连板")->AddRow({"甲\r\n600001"});
        window_->Control<SuperList>("超级列表框_失败")->AddRow({"1", "乙"});
    }
    // Whether both ladder lists are empty once the ladder worker has handed its first step over.
    bool LadderListsEmpty() {
        const auto empty = [this] {
            return window_->Control<SuperList>("超级列表框_连板")->RowCount() == 0 &&
                   window_->Control<SuperList>("超级列表框_失败")->RowCount() == 0;
        };
        for (int i = 0; i < 200 && !empty(); ++i) QTest::qWait(10);
        return empty();
    }
    // Opens the calendar from `button` and picks `day` on it.
    void Pick(const char* button, const std::string& day) {
        KitCalendar* calendar = Calendar();
        calendar->hide();
        emit Button(button)->PartClicked(KitMultiButton::kCalendarPart);
        ASSERT_TRUE(calendar->isVisible());
        emit calendar->DayPicked(QString::fromStdString(day));
        EXPECT_FALSE(calendar->isVisible());
    }

    std::unique_ptr<MainWindow> window_;
    int ladderReloads_ = 0;
};

TEST_F(DaySelectionTest, StartStepsRedrawTheRangeAndTheLadder) {
    auto* start = Button("多功能按钮_开始时间");
    FillLadderLists();
    emit start->PartClicked(KitMultiButton::kPreviousPart);
    EXPECT_EQ(start->Caption(), "2024-05-07");
    EXPECT_EQ(MoodQueries(), std::vector<std::string>{"date=20240510&page=1&is_filter=0&page_count=4"});
    EXPECT_TRUE(LadderListsEmpty());
    EXPECT_EQ(ladderReloads_, 1);

    // The oldest line: no step, the caption stays.
    emit start->PartClicked(KitMultiButton::kPreviousPart);
    EXPECT_EQ(start->Caption(), "2024-05-07");
    EXPECT_TRUE(MoodQueries().empty());

    start->SetCaption("2024-05-08");
    emit start->PartClicked(KitMultiButton::kNextPart);
    EXPECT_EQ(start->Caption(), "2024-05-09");
    EXPECT_EQ(MoodQueries(), std::vector<std::string>{"date=20240510&page=1&is_filter=0&page_count=2"});
    EXPECT_EQ(ladderReloads_, 2);

    // The start cannot pass the end, nor step on from the trading date.
    emit start->PartClicked(KitMultiButton::kNextPart);
    EXPECT_EQ(start->Caption(), "2024-05-10");
    MoodQueries();
    emit start->PartClicked(KitMultiButton::kNextPart);
    EXPECT_EQ(start->Caption(), "2024-05-10");
    Button("多功能按钮_结束时间")->SetCaption("2024-05-09");
    start->SetCaption("2024-05-09");
    emit start->PartClicked(KitMultiButton::kNextPart);
    EXPECT_EQ(start->Caption(), "2024-05-09");
    EXPECT_TRUE(MoodQueries().empty());
    EXPECT_EQ(ladderReloads_, 3);
}

TEST_F(DaySelectionTest, PickedStartAndEndDays) {
    auto* start = Button("多功能按钮_开始时间");
    auto* end = Button("多功能按钮_结束时间");
    // A Saturday is no trading day: the calendar closes, nothing else happens.
    Pick("多功能按钮_开始时间", "2024-05-11");
    Pick("多功能按钮_结束时间", "2024-05-11");
    EXPECT_EQ(start->Caption(), "2024-05-08");
    EXPECT_EQ(end->Caption(), "2024-05-10");
    EXPECT_TRUE(MoodQueries().empty());

    Pick("多功能按钮_开始时间", "2024-05-09");
    EXPECT_EQ(start->Caption(), "2024-05-09");
    EXPECT_EQ(MoodQueries(), std::vector<std::string>{"date=20240510&page=1&is_filter=0&page_count=2"});
    EXPECT_EQ(ladderReloads_, 1);

    FillLadderLists();
    Pick("多功能按钮_结束时间", "2024-05-09");
    EXPECT_EQ(end->Caption(), "2024-05-09");
    EXPECT_EQ(selectedMoodDay.Get(), "2024-05-09");
    EXPECT_EQ(window_->Control<KitLabel>("标签EX1")->Text(), "2024-05-09");
    EXPECT_EQ(MoodQueries(), std::vector<std::string>{"date=20240509&page=1&is_filter=0&page_count=1"});
    EXPECT_TRUE(LadderListsEmpty());
    EXPECT_EQ(ladderReloads_, 2);

    // A start after the end would leave no day: nothing changes.
    Pick("多功能按钮_开始时间", "2024-05-10");
    EXPECT_EQ(start->Caption(), "2024-05-09");
    Pick("多功能按钮_结束时间", "2024-05-08");
    EXPECT_EQ(end->Caption(), "2024-05-09");
    EXPECT_TRUE(MoodQueries().empty());
    EXPECT_EQ(ladderReloads_, 2);
}

// The trading days loaded at start-up may lack the mood chart's newest day (the feed listed it later): a
// day picked for the range that ends on it still counts the range's days over the chart's days.
TEST_F(DaySelectionTest, ARangeEndingOnTheChartsNewestDayIsCountedThoughTheStartUpListLacksIt) {
    tradingDaysText.Set("2024-05-09\r\n2024-05-08\r\n2024-05-07");
    moodDayList.Set({"2024-05-07", "2024-05-08", "2024-05-09", "2024-05-10"});  // drawn up to 05-10
    Pick("多功能按钮_开始时间", "2024-05-07");
    EXPECT_EQ(Button("多功能按钮_开始时间")->Caption(), "2024-05-07");
    EXPECT_EQ(MoodQueries(), std::vector<std::string>{"date=20240510&page=1&is_filter=0&page_count=4"});
}

// The start day steps over the same days a picked day is counted over: the trading days loaded at
// start-up (which may end a day before the chart, or be missing when their feed failed) together with the
// chart's days.
TEST_F(DaySelectionTest, StartStepsCountOverTheChartsDaysThoughTheStartUpListLacksThem) {
    struct Case {
        const char* name;
        const char* tradingDays;
    };
    for (const Case& c :
         {Case{"the list ends a day before the chart", "2024-05-09\r\n2024-05-08\r\n2024-05-07"},
          Case{"the list failed to load", ""}}) {
        SCOPED_TRACE(c.name);
        server_.Answer("GET", kMoodPath, "date=20240510",
                       OkAnswer(MoodAnswer({"2024-05-10", "2024-05-09", "2024-05-08", "2024-05-07"})));
        tradingDaysText.Set(c.tradingDays);
        moodDayList.Set({"2024-05-07", "2024-05-08", "2024-05-09", "2024-05-10"});  // drawn up to 05-10
        auto* start = Button("多功能按钮_开始时间");
        start->SetCaption("2024-05-08");
        Button("多功能按钮_结束时间")->SetCaption("2024-05-10");
        MoodQueries();
        emit start->PartClicked(KitMultiButton::kPreviousPart);
        EXPECT_EQ(start->Caption(), "2024-05-07");
        EXPECT_EQ(MoodQueries(), std::vector<std::string>{"date=20240510&page=1&is_filter=0&page_count=4"});
        emit start->PartClicked(KitMultiButton::kNextPart);
        emit start->PartClicked(KitMultiButton::kNextPart);
        EXPECT_EQ(start->Caption(), "2024-05-09");
        EXPECT_EQ(MoodQueries(), (std::vector<std::string>{"date=20240510&page=1&is_filter=0&page_count=3",
                                                           "date=20240510&page=1&is_filter=0&page_count=2"}));
    }
}

// The daily-review list always holds the current trading day's limit-up stocks (no request of it names
// a day): its day button names the day of those rows. A step, a picked day and a mood chart drawn up to
// an earlier day leave the caption there; only a new load of the list moves it, to the day that load
// is of, the day its failure note names.
TEST_F(DaySelectionTest, LimitUpDayButtonStaysOnTheDayOfTheListRows) {
    const std::string listPath = RedirectedPath(LimitUpPlatesQueryUrl());
    server_.Answer("GET", listPath, "a=GetPlateInfo",
                   OkAnswer(ReadFixture("boards/daily_review/kaipanla_limit_up.json")));
    server_.Answer("GET", kMoodPath, "date=20240508", OkAnswer(MoodAnswer({"2024-05-08", "2024-05-07"})));
    server_.Answer("GET", kMoodPath, "date=20240513", OkAnswer(MoodAnswer({"2024-05-13", "2024-05-10"})));
    server_.Answer("GET", kMoodPath, "date=20240514", OkAnswer(MoodAnswer({"2024-05-14", "2024-05-13"})));
    auto* page = window_->findChild<DailyReviewPage*>();
    auto* list = window_->Control<SuperList>("超级列表框_涨停");
    auto* day = Button("多功能按钮_涨停时间");
    const auto waitForList = [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return page->PendingLoads() == 0; }, 10000));
        QApplication::processEvents();
    };
    emit window_->Control<KitToolBar>("工具条_导航")->ButtonClicked(kDailyReviewPage);
    waitForList();
    const int rows = list->RowCount();
    ASSERT_GT(rows, 0);
    ASSERT_EQ(day->Caption(), "2024-05-10");
    MoodQueries();

    const struct {
        const char* press;
        std::function<void()> run;
    } presses[] = {
        {"◀", [&] { emit day->PartClicked(KitMultiButton::kPreviousPart); }},
        {"◀ again", [&] { emit day->PartClicked(KitMultiButton::kPreviousPart); }},
        {"▶", [&] { emit day->PartClicked(KitMultiButton::kNextPart); }},
        {"a trading day picked", [&] { Pick("多功能按钮_涨停时间", "2024-05-08"); }},
        {"a Saturday picked", [&] { Pick("多功能按钮_涨停时间", "2024-05-11"); }},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.press);
        p.run();
        EXPECT_EQ(day->Caption(), "2024-05-10");
        EXPECT_EQ(list->RowCount(), rows);
    }
    EXPECT_EQ(server_.RequestCount(), 0u);
    EXPECT_EQ(ladderReloads_, 0);

    // The mood chart's end day picked back to 05-08: the chart and the captions it sets go there, the
    // list's button stays on the list's day.
    Pick("多功能按钮_结束时间", "2024-05-08");
    ASSERT_EQ(selectedMoodDay.Get(), "2024-05-08");
    EXPECT_EQ(window_->Control<KitMultiButton>("多功能按钮EX2")->Caption(), "2024-05-08");
    EXPECT_EQ(day->Caption(), "2024-05-10");

    // A new trading day reaches the chart (a switch of its tab): the list keeps what its last load
    // brought under that load's day. The list's next load is of the new day, and when that load fails
    // the list says so under it.
    server_.Answer("GET", listPath, "a=GetPlateInfo", CannedAnswer{500, "", {}, "busy"});
    const struct {
        int tab;
        int date;
        const char* day;
        const char* load;
        std::function<void()> press;
    } loads[] = {
        {1, 13, "2024-05-13", "source radio", [&] { window_->Control<KitRadio>("单选框_开盘啦")->click(); }},
        {0, 14, "2024-05-14", "炸板 board list",
         [&] { emit window_->Control<KitToolBar>("工具条_板块叠加")->ButtonClicked(kButtonBroken); }},
    };
    for (const auto& l : loads) {
        SCOPED_TRACE(l.load);
        const std::string shown = day->Caption();  // the day of the list's last load
        SetTestClock(MakeDateTime(2024, 5, l.date, 16, 0));
        window_->Control<KitTabs>("选择夹EX1")->SetCurrent(l.tab);
        ASSERT_EQ(currentTradingDate.Get(), l.day);
        EXPECT_EQ(day->Caption(), shown);
        l.press();
        EXPECT_EQ(day->Caption(), l.day);
        waitForList();
        EXPECT_EQ(list->RowCount(), 0);
        EXPECT_EQ(EmptyViewNote(list), std::string("数据获取失败 ") + l.day);
        EXPECT_EQ(day->Caption(), l.day);
    }
}

TEST_F(DaySelectionTest, DateButtonsOpenTheCalendarJustUnderThem) {
    KitCalendar* calendar = Calendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->parentWidget(), window_.get());
    EXPECT_EQ(window_->findChild<SentimentPage*>()->Calendar(), calendar);
    const struct {
        const char* button;
        int owner;
        bool setsDay;
    } cases[] = {
        {"多功能按钮_开始时间", kMoodStartOwner, true},
        {"多功能按钮_结束时间", kMoodEndOwner, true},
        {"多功能按钮_时间选择", kThemeDayOwner, true},
        {"多功能按钮_涨停时间", kLimitUpDayOwner, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        window_->Container()->SetCurrent(c.owner == kLimitUpDayOwner ? 2 : c.owner == kThemeDayOwner ? 3 : 0);
        KitMultiButton* button = Button(c.button);
        button->SetCaption("2024-02-10");
        calendar->SetDateBound("2024-05-31");
        calendar->SetDateText("2024-05-06");
        mainCalendarOwner.store(0);

        emit button->PartClicked(KitMultiButton::kCalendarPart);
        ASSERT_TRUE(calendar->isVisible());
        EXPECT_EQ(calendar->pos(), button->mapTo(window_.get(), QPoint(0, button->height())));
        EXPECT_EQ(mainCalendarOwner.load(), c.owner);
        EXPECT_EQ(calendar->DateBound(), c.setsDay ? "2024-02-29" : "2024-05-31");
        EXPECT_EQ(calendar->DateText(), c.setsDay ? "2024-02-10" : "2024-05-06");

        // Turning to another month lifts the bound.
        calendar->showPreviousMonth();
        EXPECT_EQ(calendar->DateBound(), kOpenCalendarBound);

        // The calendar part again closes it.
        emit button->PartClicked(KitMultiButton::kCalendarPart);
        EXPECT_FALSE(calendar->isVisible());
    }

    // The pointer entering any date button closes it; leaving one does not.
    for (const char* name :
         {"多功能按钮_开始时间", "多功能按钮_结束时间", "多功能按钮_涨停时间", "多功能按钮_时间选择"}) {
        calendar->show();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(Button(name), &leave);
        EXPECT_TRUE(calendar->isVisible()) << name;
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(Button(name), &enter);
        EXPECT_FALSE(calendar->isVisible()) << name;
    }
}

// The bound at the end of the button's month greys the later days but leaves the arrow to the next
// month: from the last day of August the calendar turns straight to September, where every day picks.
TEST_F(DaySelectionTest, BoundedCalendarStillTurnsToTheNextMonth) {
    KitCalendar* calendar = Calendar();
    ASSERT_NE(calendar, nullptr);
    for (const char* name : {"多功能按钮_开始时间", "多功能按钮_结束时间", "多功能按钮_时间选择"}) {
        SCOPED_TRACE(name);
        window_->Container()->SetCurrent(std::string(name) == "多功能按钮_时间选择" ? 3 : 0);
        calendar->hide();
        Button(name)->SetCaption("2023-08-31");
        emit Button(name)->PartClicked(KitMultiButton::kCalendarPart);
        ASSERT_TRUE(calendar->isVisible());
        EXPECT_EQ(calendar->DateBound(), "2023-08-31");
        QSignalSpy picks(calendar, &KitCalendar::DayPicked);
        // A September day on August's page is past the bound: no pick.
        emit calendar->clicked(QDate(2023, 9, 2));
        EXPECT_EQ(picks.count(), 0);

        // The arrow a user clicks.
        auto* next = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth"));
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(next->isEnabled());
        next->click();
        EXPECT_EQ(calendar->yearShown(), 2023);
        EXPECT_EQ(calendar->monthShown(), 9);
        EXPECT_EQ(calendar->DateBound(), kOpenCalendarBound);
        emit calendar->clicked(QDate(2023, 9, 4));
        ASSERT_EQ(picks.count(), 1);
        EXPECT_EQ(picks[0][0].toString(), QStringLiteral("2023-09-04"));
        calendar->hide();
    }
}

TEST_F(DaySelectionTest, ThemeDayPickLoadsTheThemesPageForThatDay) {
    Pick("多功能按钮_时间选择", "2024-03-15");
    EXPECT_EQ(Button("多功能按钮_时间选择")->Caption(), "2024-03-15");
    EXPECT_EQ(ladderReloads_, 0);
    // The grid is laid out anew and the page's load asks for the ten days up to the picked one.
    EXPECT_EQ(window_->Control<KitTable>("高级表格_题材列表")->ColumnCount(), 11);
    ASSERT_TRUE(server_.WaitForRequests(1));
    const std::vector<std::string> asked = MoodQueries();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked[0].rfind("date=20240315&", 0), 0u);
    // Another owner picks nothing.
    mainCalendarOwner.store(3);
    emit Calendar()->DayPicked(QStringLiteral("2024-03-18"));
    EXPECT_EQ(Button("多功能按钮_时间选择")->Caption(), "2024-03-15");
}

TEST_F(DaySelectionTest, ModeTabsRetitleTheLadderTabs) {
    SetTestClock(MakeDateTime(2024, 5, 10, 16, 0));
    auto* modes = window_->Control<KitTabs>("选择夹EX1");
    auto* ladderTabs = window_->Control<KitTabs>("选择夹_连板标识");
    window_->Control<SuperList>("超级列表框_连板")->AddRow({"甲\r\n600001"});
    modes->SetCurrent(1);
    EXPECT_EQ(MoodQueries(), std::vector<std::string>{"date=20240510&page=1&is_filter=0&page_count=22"});
    const std::vector<std::string> boardTypes = {"换手板", "一字板", "炸板", "跌停板"};
    for (int t = 0; t < 4; ++t) EXPECT_EQ(ladderTabs->Caption(t), boardTypes[size_t(t)]);
    QApplication::processEvents();
    EXPECT_EQ(window_->Control<SuperList>("超级列表框_连板")->RowCount(), 0);
    EXPECT_EQ(ladderReloads_, 0);
    modes->SetCurrent(0);
    const std::vector<std::string> ladder = {"二板", "三板", "四板", "更高"};
    for (int t = 0; t < 4; ++t) EXPECT_EQ(ladderTabs->Caption(t), ladder[size_t(t)]);
    EXPECT_EQ(ladderReloads_, 1);
}

// A date button redraws the chart and then reloads the ladder; while the chart's answer is awaited the
// window keeps working. A later trigger meanwhile (the board-type mode, a day picked on the chart) has the
// ladder: the earlier chart load, answering last, reloads none over it.
TEST_F(DaySelectionTest, ADateButtonsChartLoadAnsweringLastReloadsNoLadderOverALaterTrigger) {
    SetTestClock(MakeDateTime(2024, 5, 10, 16, 0));
    server_.Answer("GET", kMoodPath, "page_count=22",
                   OkAnswer(MoodFeedAnswer({"2024-05-10", "2024-05-09", "2024-05-08"})));
    auto* modes = window_->Control<KitTabs>("选择夹EX1");
    auto* page = window_->findChild<SentimentPage*>();
    const struct {
        const char* what;
        std::function<void()> press;
        int reloads;  // of the trigger itself
    } cases[] = {
        {"a point of the chart picked", [&] { emit page->MoodChart()->PointClicked(0, 0); }, 0},
        {"the board-type mode", [&] { modes->SetCurrent(1); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            const QSignalBlocker quiet(modes);
            modes->SetCurrent(0);
        }
        moodDayList.Set({"2024-05-08", "2024-05-09", "2024-05-10"});
        Button("多功能按钮_开始时间")->SetCaption("2024-05-08");
        Button("多功能按钮_结束时间")->SetCaption("2024-05-10");
        HeldAnswer held;
        server_.Handle(
            "GET", kMoodPath, "page_count=4",
            held.Handler(OkAnswer(MoodFeedAnswer({"2024-05-10", "2024-05-09", "2024-05-08", "2024-05-07"})),
                         1));
        ladderReloads_ = 0;
        bool pressed = false;
        QTimer::singleShot(0, window_.get(), [&] {
            EXPECT_TRUE(QTest::qWaitFor([&] { return held.Seen() == 1; }, 5000));
            c.press();
            pressed = true;
            held.Release();
        });
        server_.ForgetRequests();
        emit Button("多功能按钮_开始时间")->PartClicked(KitMultiButton::kPreviousPart);
        ASSERT_TRUE(pressed);
        EXPECT_TRUE(WaitForWorkersToEnd());
        EXPECT_EQ(ladderReloads_, c.reloads);
    }
}

}  // namespace
