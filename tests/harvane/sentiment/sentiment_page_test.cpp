#include "harvane/sentiment/sentiment_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QValueAxis>
#include <chrono>
#include <filesystem>
#include <future>

#include "common/clock.h"
#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/program_folder.h"
#include "common/xuangubao_requests.h"
#include "harvane/boards/daily_review_page.h"
#include "harvane/boards/kaipanla_board_lists.h"
#include "harvane/boards/limit_up_rows.h"
#include "harvane/state/globals.h"
#include "support/fixtures.h"
#include "support/mood_feed_answer.h"
#include "support/test_server.h"

namespace {

const char* kMoodPath = "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood";

double AxisMaximum(CurveChart* chart) {
    for (QAbstractAxis* axis : chart->chart()->axes(Qt::Vertical))
        if (auto* v = qobject_cast<QValueAxis*>(axis)) return v->max();
    return -1;
}

// Whether the value axis shows its figures.
bool ValueFiguresShown(CurveChart* chart) {
    for (QAbstractAxis* axis : chart->chart()->axes(Qt::Vertical))
        if (axis->isVisible() && axis->labelsVisible()) return true;
    return false;
}

class SentimentPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitGlobals();
        page_ = std::make_unique<SentimentPage>();
        page_->resize(1200, 800);
        label_ = std::make_unique<QLabel>();
        statusLabelObjects[0].Bind(label_.get());
    }
    void TearDown() override {
        page_.reset();
        InitGlobals();
    }
    template <class T>
    T* Find(const char* name) {
        return page_->findChild<T*>(QString::fromUtf8(name));
    }

    TestServer server_;
    ScopedBaseUrl redirect_{server_};
    std::unique_ptr<SentimentPage> page_;
    std::unique_ptr<QLabel> label_;
};

TEST_F(SentimentPageTest, TwentyTwoDayAnswerDrawsTheLadderChart) {
    server_.Answer("GET", kMoodPath, ReadFixture("sentiment/market_mood_22.json"));
    LoadMarketMoodChart(0, "20230930", "22");

    ASSERT_EQ(server_.RequestCount(), 1u);
    EXPECT_EQ(server_.LastRequest().target,
              std::string(kMoodPath) +
                  "?date=20230930&page=1&is_filter=0&page_count=22&div=ANDH020000&device_id="
                  "Kp7tWm2QxZ9bNr4LfH8cVd3J"
                  "&has_dep=false&device_token=9e2b7d51a4c03f88e61d2ba7054c9f3e1d6b&channel=hsl-app&width=720"
                  "&appversion=2.0.0.0&open_uuid=Kp7tWm2QxZ9bNr4LfH8cVd3J&sdk_int=29&ts=4280289897273");

    const TextList days = moodDayList.Get();
    ASSERT_EQ(days.size(), 22u);
    EXPECT_EQ(days.front(), "2023-08-30");
    EXPECT_EQ(days.back(), "2023-09-28");
    EXPECT_EQ(moodDayLeaderNames.Get().size(), 22u);
    EXPECT_EQ(currentTradingDate.Get(), "2023-09-28");
    EXPECT_EQ(selectedMoodDay.Get(), "2023-09-28");

    auto* chart = Find<CurveChart>("曲线图Ex1");
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->SeriesCount(), 3);
    EXPECT_EQ(chart->Points(1).size(), 22u);
    EXPECT_EQ(chart->Points(1).back(), 38);
    EXPECT_EQ(chart->XLabels().size(), 22u);
    EXPECT_EQ(chart->XLabels().front(), "08-30");
    EXPECT_EQ(AxisMaximum(chart), 44);  // largest 连板数量 is 41

    EXPECT_EQ(Find<KitMultiButton>("多功能按钮_结束时间")->Caption(), "2023-09-28");
    EXPECT_EQ(Find<KitMultiButton>("多功能按钮_开始时间")->Caption(), "2023-08-30");
    EXPECT_EQ(label_->text().toStdString(), "2023-09-28");
    EXPECT_EQ(page_->Calendar()->DateBound(), "2023-09-30");

    const auto legend = page_->LegendEntries();
    ASSERT_EQ(legend.size(), 3u);
    EXPECT_EQ(legend[0], std::make_pair(std::string("连板高度"), 0xff48d1ccu));
    EXPECT_EQ(legend[1], std::make_pair(std::string("连板数量"), 0xf0f98a02u));
    EXPECT_EQ(legend[2], std::make_pair(std::string("三板数量"), 0xffff1493u));
    EXPECT_EQ(Find<KitToolBar>("工具条EX1"), page_->MoodLegend());
}

TEST_F(SentimentPageTest, BoardTypeModeWritesTheBadges) {
    server_.Answer("GET", kMoodPath, ReadFixture("sentiment/market_mood_22.json"));
    LoadMarketMoodChart(1, "20230930", "22");
    auto* chart = Find<CurveChart>("曲线图Ex1");
    ASSERT_EQ(chart->SeriesCount(), 4);
    EXPECT_EQ(AxisMaximum(chart), 72);  // largest 换手板 is 69
    // Newest day: 换手板 35, 一字板 3, 炸板 12, 跌停板 3.
    EXPECT_EQ(page_->LadderBadge(0).text, "35");
    EXPECT_EQ(page_->LadderBadge(2).text, "12");
    EXPECT_EQ(page_->LadderBadge(2).textColor, 0xff0000ffu);
    EXPECT_EQ(page_->LadderBadge(2).boxColor, 0xffff69b4u);
    auto* tabs = Find<KitTabs>("选择夹_连板标识");
    EXPECT_EQ(tabs->ElementText(6), "12");
    EXPECT_EQ(tabs->ElementColor(2), 0xffff69b4u);
    EXPECT_EQ(page_->LegendEntries().size(), 4u);
    EXPECT_EQ(ladderTabObject.Get(), tabs);
}

TEST_F(SentimentPageTest, ZeroBrokenCountLeavesItsBadgeEmpty) {
    server_.Answer("GET", kMoodPath,
                   "{\"data\":{\"infoList\":[[\"2024-05-10\",0,0,0,0,0,0,1,0,0,0,0,\"\",0,0,0,2,3]]}}");
    page_->SetLadderBadge(2, {"9", 0xff0000ffu, 0xffff69b4u});
    LoadMarketMoodChart(1, "20240510", "1");
    EXPECT_EQ(page_->LadderBadge(2).text, "");
    EXPECT_EQ(page_->LadderBadge(2).boxColor, 0u);
    EXPECT_EQ(page_->LadderBadge(1).text, "2");
}

TEST_F(SentimentPageTest, BrokenAnswerDrawsNoLineOfTheEarlierLoadAndSaysSo) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        server_.Answer("GET", kMoodPath, ReadFixture("sentiment/market_mood_22.json"));
        LoadMarketMoodChart(mode, "20230930", "22");
        auto* chart = Find<CurveChart>("曲线图Ex1");
        ASSERT_EQ(chart->SeriesCount(), mode == 0 ? 3 : 4);
        EXPECT_FALSE(EmptyViewNoteShown(chart));
        EXPECT_TRUE(ValueFiguresShown(chart));
        // In the ladder mode the ladder's counts stand on the tabs ("二板 1", "更高 1").
        if (mode == 0) {
            page_->SetLadderBadge(0, {"1", kMoodBadgeTextColor, kMoodBadgeBoxColor});
            page_->SetLadderBadge(3, {"1", kMoodBadgeTextColor, kMoodBadgeBoxColor});
        }
        bool boxShown = false;
        SetMessageBoxHook(
            [&](const std::string&, const std::string&, const std::string&) { boxShown = true; });

        server_.Answer("GET", kMoodPath, CannedAnswer{502, "", {}, "<html>Bad Gateway</html>"});
        LoadMarketMoodChart(mode, "20231010", "22");
        SetMessageBoxHook(nullptr);
        EXPECT_FALSE(boxShown);
        EXPECT_EQ(currentTradingDate.Get(), "2023-09-28");
        EXPECT_EQ(selectedMoodDay.Get(), "2023-09-28");
        EXPECT_EQ(Find<KitMultiButton>("多功能按钮_结束时间")->Caption(), "2023-09-28");
        // No line or value range of the earlier load, no days, no legend, no badge: one line says the
        // load failed.
        EXPECT_EQ(chart->SeriesCount(), 0);
        EXPECT_FALSE(ValueFiguresShown(chart));
        EXPECT_TRUE(moodDayList.Get().empty());
        EXPECT_TRUE(page_->LegendEntries().empty());
        EXPECT_TRUE(chart->XLabels().empty());
        if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty() && mode == 0) {
            page_->show();
            QTest::qWait(300);
            EXPECT_TRUE(page_->grab().save(dir + QStringLiteral("/sentiment_mood_failed.png")));
        }
        EXPECT_EQ(EmptyViewNote(chart), "数据获取失败 2023-10-10");
        EXPECT_TRUE(EmptyViewNoteShown(chart));
        auto* tabs = Find<KitTabs>("选择夹_连板标识");
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(page_->LadderBadge(k).text, "") << k;
            EXPECT_EQ(tabs->ElementText(4 + k), "") << k;
            EXPECT_EQ(tabs->ElementColor(k), 0u) << k;
        }

        // The next answer that comes is drawn without the note; one without days says it has none.
        server_.Answer("GET", kMoodPath, MoodFeedAnswer({"2023-10-10", "2023-10-09"}));
        LoadMarketMoodChart(mode, "20231010", "2");
        EXPECT_EQ(chart->Points(0).size(), 2u);
        EXPECT_FALSE(EmptyViewNoteShown(chart));
        EXPECT_TRUE(ValueFiguresShown(chart));
        EXPECT_EQ(AxisMaximum(chart), 3 + (mode == 0 ? 2 : 6));
        server_.Answer("GET", kMoodPath, R"({"data":{"infoList":[]}})");
        LoadMarketMoodChart(mode, "20231011", "2");
        EXPECT_EQ(EmptyViewNote(chart), "无数据");
        // A chart without data shows no value figures beside its note.
        EXPECT_FALSE(ValueFiguresShown(chart));
    }
}

// An answer of another shape (an object where the day list stands, no day list, a list of no day rows)
// failed like an answer that does not parse: it says so with the day asked, draws no line, no value
// figures and no badge, and keeps the trading date.
TEST_F(SentimentPageTest, AnAnswerOfAnotherShapeSaysItFailed) {
    auto* chart = Find<CurveChart>("曲线图Ex1");
    const char* const kOthers[] = {R"({"data":{"infoList":{}}})",
                                   R"({"data":{"infoList":{"0":["2023-10-10"]}}})", R"({"code":0})",
                                   R"({"data":{"infoList":[{"day":"2023-10-10"}]}})"};
    for (const char* other : kOthers) {
        for (int mode : {0, 1}) {
            SCOPED_TRACE(std::string(other) + " mode " + std::to_string(mode));
            server_.Answer("GET", kMoodPath, ReadFixture("sentiment/market_mood_22.json"));
            LoadMarketMoodChart(mode, "20230930", "22");
            ASSERT_EQ(chart->Points(0).size(), 22u);
            ASSERT_EQ(page_->LadderBadge(0).text, mode == 1 ? "35" : "");

            server_.Answer("GET", kMoodPath, other);
            LoadMarketMoodChart(mode, "20231010", "22");
            if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR");
                !dir.isEmpty() && mode == 1 && other == kOthers[0]) {
                page_->show();
                QTest::qWait(300);
                EXPECT_TRUE(page_->grab().save(dir + QStringLiteral("/sentiment_mood_wrong_shape.png")));
            }
            EXPECT_EQ(EmptyViewNote(chart), "数据获取失败 2023-10-10");
            EXPECT_TRUE(EmptyViewNoteShown(chart));
            EXPECT_EQ(chart->SeriesCount(), 0);
            EXPECT_FALSE(ValueFiguresShown(chart));
            EXPECT_TRUE(chart->XLabels().empty());
            EXPECT_TRUE(moodDayList.Get().empty());
            EXPECT_EQ(currentTradingDate.Get(), "2023-09-28");
            for (int k = 0; k < 4; ++k) EXPECT_EQ(page_->LadderBadge(k).text, "") << k;
        }
    }
}

// A cell the answer lacks (missing, null, empty) is no point of its line and no line of the tip: the
// chart's other points stand at their own days.
TEST_F(SentimentPageTest, ADayWithoutACountIsNoPointOfItsLine) {
    server_.Answer("GET", kMoodPath,
                   R"({"data":{"infoList":[["2023-10-10",0,0,0,"4",0,null,0,0,"6"],)"
                   R"(["2023-10-09",0,0,0,"",0,"30",0,0,"5"],["2023-10-08",0,0,0,"2",0,"20",0,0]]}})");
    LoadMarketMoodChart(0, "20231010", "3");
    auto* chart = Find<CurveChart>("曲线图Ex1");
    ASSERT_EQ(chart->SeriesCount(), 3);
    EXPECT_EQ(chart->Points(0), (std::vector<double>{5, 6}));  // 连板高度 of 10-09 and 10-10
    EXPECT_EQ(chart->PointAt(0, 0), std::nullopt);
    EXPECT_EQ(chart->PointAt(0, 2), 6.0);
    EXPECT_EQ(chart->PointAt(1, 2), std::nullopt);  // 连板数量 of 10-10
    EXPECT_EQ(chart->PointAt(2, 1), std::nullopt);  // 三板数量 of 10-09
    EXPECT_EQ(AxisMaximum(chart), 33);
    EXPECT_TRUE(ValueFiguresShown(chart));
}

// The date mode keeps the lines of the mode before, without their legend, while the days stay the same;
// lines of other days never stand over its days' labels.
TEST_F(SentimentPageTest, ModeTwoKeepsTheSeriesOfTheSameDaysButSetsTheDays) {
    auto* chart = Find<CurveChart>("曲线图Ex1");
    server_.Answer("GET", kMoodPath, ReadFixture("sentiment/market_mood_22.json"));
    LoadMarketMoodChart(0, "20230930", "22");
    LoadMarketMoodChart(2, "20230930", "22");
    EXPECT_EQ(chart->SeriesCount(), 3);
    EXPECT_EQ(chart->Points(0).size(), 22u);
    EXPECT_TRUE(ValueFiguresShown(chart));
    EXPECT_TRUE(page_->LegendEntries().empty());
    EXPECT_EQ(chart->XLabels().size(), 22u);

    server_.Answer("GET", kMoodPath, MoodFeedAnswer({"2023-10-09", "2023-09-28"}));
    LoadMarketMoodChart(2, "20231009", "2");
    EXPECT_EQ(currentTradingDate.Get(), "2023-10-09");
    EXPECT_EQ(chart->SeriesCount(), 0);
    EXPECT_FALSE(ValueFiguresShown(chart));
    EXPECT_TRUE(page_->LegendEntries().empty());
    EXPECT_EQ(chart->XLabels(), (std::vector<std::string>{"09-28", "10-09"}));
}

TEST_F(SentimentPageTest, EndDaySteppingBackAndForward) {
    tradingDaysText.Set("2024-05-10\r\n2024-05-09\r\n2024-05-08\r\n2024-05-07");
    server_.Answer("GET", kMoodPath,
                   MoodFeedAnswer({"2024-05-10", "2024-05-09", "2024-05-08", "2024-05-07"}));
    LoadMarketMoodChart(0, "20240510", "4");
    ASSERT_EQ(Find<KitMultiButton>("多功能按钮_开始时间")->Caption(), "2024-05-07");
    ASSERT_EQ(currentTradingDate.Get(), "2024-05-10");
    int reloads = 0;
    QObject::connect(page_.get(), &SentimentPage::LadderReloadRequested, [&] { ++reloads; });

    // Forward when the end is the trading date: nothing.
    page_->StepMoodChartDay(KitMultiButton::kNextPart);
    EXPECT_EQ(server_.RequestCount(), 1u);
    EXPECT_EQ(reloads, 0);

    server_.Answer("GET", kMoodPath, MoodFeedAnswer({"2024-05-09", "2024-05-08", "2024-05-07"}));
    page_->StepMoodChartDay(KitMultiButton::kPreviousPart);
    ASSERT_EQ(server_.RequestCount(), 2u);
    const std::string query = server_.LastRequest().query;
    EXPECT_EQ(query.rfind("date=20240509&page=1&is_filter=0&page_count=3&", 0), 0u) << query;
    EXPECT_EQ(Find<KitMultiButton>("多功能按钮_结束时间")->Caption(), "2024-05-09");
    EXPECT_EQ(label_->text().toStdString(), "2024-05-09");
    EXPECT_EQ(reloads, 1);

    // The chart made 05-09 the trading date; another loader moves it on to 05-10.
    currentTradingDate.Set("2024-05-10");
    server_.Answer("GET", kMoodPath,
                   MoodFeedAnswer({"2024-05-10", "2024-05-09", "2024-05-08", "2024-05-07"}));
    page_->StepMoodChartDay(KitMultiButton::kNextPart);
    ASSERT_EQ(server_.RequestCount(), 3u);
    EXPECT_EQ(server_.LastRequest().query.rfind("date=20240510&page=1&is_filter=0&page_count=4&", 0), 0u);
    EXPECT_EQ(Find<KitMultiButton>("多功能按钮_结束时间")->Caption(), "2024-05-10");
    EXPECT_EQ(reloads, 2);
}

// The chart's load makes the end it draws the trading date, also a day stepped back to: ▶ after ◀ still
// steps forward, up to the latest trading date and no further, with no other loader in between.
TEST_F(SentimentPageTest, AStepForwardAfterAStepBackReturnsToTheLatestTradingDate) {
    tradingDaysText.Set("2024-05-10\r\n2024-05-09\r\n2024-05-08\r\n2024-05-07");
    server_.Answer("GET", kMoodPath, "date=20240510",
                   OkAnswer(MoodFeedAnswer({"2024-05-10", "2024-05-09", "2024-05-08", "2024-05-07"})));
    server_.Answer("GET", kMoodPath, "date=20240509",
                   OkAnswer(MoodFeedAnswer({"2024-05-09", "2024-05-08", "2024-05-07"})));
    server_.Answer("GET", kMoodPath, "date=20240508", OkAnswer(MoodFeedAnswer({"2024-05-08", "2024-05-07"})));
    LoadMarketMoodChart(0, "20240510", "4");
    KitMultiButton* end = page_->EndDayButton();
    const struct {
        int part;
        const char* end;
        const char* asked;  // the chart request's date and count, "" when nothing is asked
    } presses[] = {
        {KitMultiButton::kPreviousPart, "2024-05-09", "date=20240509&page=1&is_filter=0&page_count=3&"},
        {KitMultiButton::kPreviousPart, "2024-05-08", "date=20240508&page=1&is_filter=0&page_count=2&"},
        {KitMultiButton::kNextPart, "2024-05-09", "date=20240509&page=1&is_filter=0&page_count=3&"},
        {KitMultiButton::kNextPart, "2024-05-10", "date=20240510&page=1&is_filter=0&page_count=4&"},
        {KitMultiButton::kNextPart, "2024-05-10", ""},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(std::string(p.part == KitMultiButton::kNextPart ? "▶ to " : "◀ to ") + p.end);
        const std::size_t before = server_.RequestCount();
        emit end->PartClicked(p.part);
        EXPECT_EQ(end->Caption(), p.end);
        if (*p.asked) {
            ASSERT_EQ(server_.RequestCount(), before + 1);
            EXPECT_EQ(server_.LastRequest().query.rfind(p.asked, 0), 0u) << server_.LastRequest().query;
            EXPECT_EQ(currentTradingDate.Get(), p.end);
        } else {
            EXPECT_EQ(server_.RequestCount(), before);
        }
    }
    EXPECT_EQ(tradingDaysText.Get(), "2024-05-10\r\n2024-05-09\r\n2024-05-08\r\n2024-05-07");
}

// The trading days come once, at start-up: their feed may end a day before the chart's (the program started
// before it listed the newest day), or fail. The end day steps back from the chart's newest day all the
// same, and forward again.
TEST_F(SentimentPageTest, TheEndDayStepsThoughTheTradingDaysLackTheChartsNewestDay) {
    server_.Answer("GET", kMoodPath, "date=20240510",
                   OkAnswer(MoodFeedAnswer({"2024-05-10", "2024-05-09", "2024-05-08"})));
    server_.Answer("GET", kMoodPath, "date=20240509", OkAnswer(MoodFeedAnswer({"2024-05-09", "2024-05-08"})));
    const struct {
        const char* what;
        std::string tradingDays;
    } cases[] = {
        {"a trading-day list ending a day before the chart", "2024-05-09\r\n2024-05-08\r\n2024-05-07"},
        {"no trading days", ""},
    };
    KitMultiButton* end = page_->EndDayButton();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tradingDaysText.Set(c.tradingDays);
        LoadMarketMoodChart(0, "20240510", "3");
        ASSERT_EQ(end->Caption(), "2024-05-10");
        server_.ForgetRequests();
        emit end->PartClicked(KitMultiButton::kPreviousPart);
        EXPECT_EQ(end->Caption(), "2024-05-09");
        ASSERT_EQ(server_.RequestCount(), 1u);
        EXPECT_EQ(server_.LastRequest().query.rfind("date=20240509&page=1&is_filter=0&page_count=2&", 0), 0u);
        emit end->PartClicked(KitMultiButton::kNextPart);
        EXPECT_EQ(end->Caption(), "2024-05-10");
        ASSERT_EQ(server_.RequestCount(), 2u);
        EXPECT_EQ(server_.LastRequest().query.rfind("date=20240510&page=1&is_filter=0&page_count=3&", 0), 0u);
        EXPECT_EQ(tradingDaysText.Get().substr(0, 24), "2024-05-10\r\n2024-05-09\r\n");
    }
}

// A step back of the end day makes that day the trading date, but the daily-review lists stay live: they
// are of the latest trading date, and the list names that day and asks its themes (XuanGuBao) and its pool
// (TongHuaShun) for it, never the stepped-back day over today's rows.
TEST_F(SentimentPageTest, AnEndDaySteppedBackLeavesTheDailyReviewListsOfTheLatestTradingDate) {
    tradingDaysText.Set("2026-12-11\r\n2026-12-10\r\n2026-12-09");
    server_.Answer("GET", kMoodPath, "date=20261211",
                   OkAnswer(MoodFeedAnswer({"2026-12-11", "2026-12-10", "2026-12-09"})));
    LoadMarketMoodChart(0, "20261211", "3");
    server_.Answer("GET", kMoodPath, "date=20261210", OkAnswer(MoodFeedAnswer({"2026-12-10", "2026-12-09"})));
    emit page_->EndDayButton()->PartClicked(KitMultiButton::kPreviousPart);
    ASSERT_EQ(currentTradingDate.Get(), "2026-12-10");

    const auto body = [](const char* fixture) { return OkAnswer(ReadFixture(fixture)); };
    server_.Answer("GET", RedirectedPath(XuanGuBaoLimitUpPoolUrl()), "pool_name=limit_up",
                   body("boards/daily_review/xuangubao_pool.json"));
    server_.Answer("GET", RedirectedPath(XuanGuBaoSurgePlatesUrl("2026-12-11")),
                   body("boards/daily_review/xuangubao_plates.json"));
    server_.Answer("GET", RedirectedPath(ThsLimitUpPoolQueryUrl("2026-12-11")),
                   body("boards/daily_review/ths_limit_up_pool.json"));
    server_.Answer("GET", RedirectedPath(LimitUpPlatesQueryUrl()), "a=GetPlateInfo",
                   body("boards/daily_review/kaipanla_limit_up.json"));
    server_.Answer("GET", RedirectedPath(LimitUpPlatesQueryUrl()), "Type=25",
                   body("boards/daily_review/kaipanla_one_word.json"));
    DailyReviewPage review;
    const auto find = [&](const char* name) { return review.findChild<QWidget*>(QString::fromUtf8(name)); };
    auto* dayButton = qobject_cast<KitMultiButton*>(find("多功能按钮_涨停时间"));
    auto* list = qobject_cast<SuperList*>(find("超级列表框_涨停"));
    ASSERT_NE(dayButton, nullptr);
    ASSERT_NE(list, nullptr);

    struct Case {
        const char* trigger;
        std::function<void()> press;
        std::string dayRequest;  // the request that names the day ("" for the live-only lists)
        int rows;
    };
    const std::vector<Case> cases = {
        {"单选框_选股宝", [&] { qobject_cast<KitRadio*>(find("单选框_选股宝"))->click(); },
         "/api/surge_stock/plates?date=1796918400", 5},  // 2026-12-11
        {"单选框_同花顺", [&] { qobject_cast<KitRadio*>(find("单选框_同花顺"))->click(); },
         "order_type=0&date=20261211&", 6},
        {"一字板",
         [&] {
             qobject_cast<KitRadio*>(find("单选框_开盘啦"))->click();
             EXPECT_TRUE(QTest::qWaitFor([&] { return review.PendingLoads() == 0; }, 10000));
             emit qobject_cast<KitToolBar*>(find("工具条_板块叠加"))->ButtonClicked(kButtonOneWord);
         },
         "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        dayButton->SetCaption("");
        c.press();
        ASSERT_TRUE(QTest::qWaitFor([&] { return review.PendingLoads() == 0; }, 10000));
        QCoreApplication::processEvents();
        EXPECT_EQ(dayButton->Caption(), "2026-12-11");
        EXPECT_EQ(list->RowCount(), c.rows);
        if (!c.dayRequest.empty()) {
            bool asked = false;
            for (const RecordedRequest& r : server_.Requests())
                asked = asked || r.target.find(c.dayRequest) != std::string::npos;
            EXPECT_TRUE(asked) << c.dayRequest;
        }
    }
}

// The mood chart has several writers (start-up, navigation button 0, the mode tabs, the end day's steps and
// calendar): while one load's answer waits the window keeps working, and a newer load may begin and end.
// The older load's answer, coming last, draws nothing: the chart, its days and the trading date stay the
// newer load's.
TEST_F(SentimentPageTest, AnEarlierChartLoadAnsweringLastLeavesTheNewerChart) {
    InitKit();  // the window thread's event pump: it keeps working while a request waits
    tradingDaysText.Set("2024-05-10\r\n2024-05-09\r\n2024-05-08\r\n2024-05-07");
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    server_.Handle("GET", kMoodPath, "date=20240510", [released](const RecordedRequest&, TestConnection& c) {
        released.wait_for(std::chrono::seconds(10));
        c.Send(OkAnswer(MoodFeedAnswer({"2024-05-10", "2024-05-09", "2024-05-08", "2024-05-07"})));
    });
    server_.Answer("GET", kMoodPath, "date=20240509",
                   OkAnswer(MoodFeedAnswer({"2024-05-09", "2024-05-08", "2024-05-07"})));
    page_->StartDayButton()->SetCaption("2024-05-07");
    page_->EndDayButton()->SetCaption("2024-05-10");
    // While the first load waits, the end day is stepped back: that load begins and ends.
    QTimer::singleShot(0, page_.get(), [&] {
        emit page_->EndDayButton()->PartClicked(KitMultiButton::kPreviousPart);
        release.set_value();
    });
    LoadMarketMoodChart(0, "20240510", "4");
    ASSERT_EQ(server_.RequestCount(), 2u);
    EXPECT_EQ(moodDayList.Get(), (std::vector<std::string>{"2024-05-07", "2024-05-08", "2024-05-09"}));
    EXPECT_EQ(currentTradingDate.Get(), "2024-05-09");
    EXPECT_EQ(selectedMoodDay.Get(), "2024-05-09");
    EXPECT_EQ(page_->MoodChart()->XLabels(), (std::vector<std::string>{"05-07", "05-08", "05-09"}));
}

TEST_F(SentimentPageTest, CalendarPartAsksForTheSharedCalendar) {
    page_->show();
    int asked = 0;
    QObject::connect(page_.get(), &SentimentPage::EndDayCalendarRequested, [&] { ++asked; });
    emit Find<KitMultiButton>("多功能按钮_结束时间")->PartClicked(KitMultiButton::kCalendarPart);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(server_.RequestCount(), 0u);  // no step, no chart
    EXPECT_FALSE(page_->Calendar()->isVisible());

    // A calendar handed over by the main window takes the page's own place.
    QWidget window;
    auto* shared = new KitCalendar(&window);
    page_->SetCalendar(shared);
    EXPECT_EQ(page_->Calendar(), shared);
    EXPECT_EQ(page_->findChildren<KitCalendar*>().size(), 0);
}

TEST_F(SentimentPageTest, SwitchingTheModeTabRedrawsForTodayAndRetitlesTheLadderTabs) {
    SetProgramFolder((std::filesystem::temp_directory_path() / "sentiment_page_no_settings").string());
    SetTestClock(MakeDateTime(2023, 9, 30, 10, 0));
    server_.Answer("GET", kMoodPath, ReadFixture("sentiment/market_mood_22.json"));
    int cleared = 0, reloads = 0;
    QObject::connect(page_.get(), &SentimentPage::LadderListClearRequested, [&] { ++cleared; });
    QObject::connect(page_.get(), &SentimentPage::LadderReloadRequested, [&] { ++reloads; });

    page_->MoodTabs()->SetCurrent(1);
    ASSERT_GE(server_.RequestCount(), 1u);
    EXPECT_EQ(server_.LastRequest().query.rfind("date=20230930&page=1&is_filter=0&page_count=22&", 0), 0u);
    auto* tabs = Find<KitTabs>("选择夹_连板标识");
    EXPECT_EQ(tabs->Caption(0), "换手板");
    EXPECT_EQ(tabs->Caption(3), "跌停板");
    EXPECT_EQ(Find<CurveChart>("曲线图Ex1")->SeriesCount(), 4);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(reloads, 0);

    page_->MoodTabs()->SetCurrent(0);
    EXPECT_EQ(tabs->Caption(0), "二板");
    EXPECT_EQ(reloads, 1);
    ClearTestClock();
    SetProgramFolder("");
}

// The ladder tabs' counts belong to their captions: a switch between the ladder mode and the board-type
// mode takes the other mode's counts away at once, and the date mode keeps them with the captions.
TEST_F(SentimentPageTest, ASwitchOfModeLeavesNoCountUnderTheOtherCaptions) {
    SetProgramFolder((std::filesystem::temp_directory_path() / "sentiment_page_no_settings").string());
    SetTestClock(MakeDateTime(2023, 9, 30, 10, 0));
    server_.Answer("GET", kMoodPath, ReadFixture("sentiment/market_mood_22.json"));
    page_->MoodTabs()->SetCurrent(1);
    ASSERT_EQ(page_->LadderBadge(0).text, "35");
    EXPECT_FALSE(page_->LadderTabsShowLadder());
    page_->MoodTabs()->SetCurrent(2);
    EXPECT_EQ(page_->LadderBadge(0).text, "35");
    page_->MoodTabs()->SetCurrent(0);
    EXPECT_TRUE(page_->LadderTabsShowLadder());
    for (int k = 0; k < 4; ++k) EXPECT_EQ(page_->LadderBadge(k).text, "") << k;
    ClearTestClock();
    SetProgramFolder("");
}

}  // namespace
