// The sentiment-index feed and the sentiment page's lower chart 曲线图_短线情绪, against recorded-style
// answers of the two documents, with a made-up upchina host.
#include "harvane/sentiment/sentiment_index.h"

#include <gtest/gtest.h>

#include <QAbstractAxis>
#include <QApplication>
#include <QChart>
#include <QTest>
#include <QToolTip>
#include <filesystem>
#include <functional>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/hosts.h"
#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/popups.h"
#include "common/kit/widgets.h"
#include "common/program_folder.h"
#include "common/text.h"
#include "common/threads.h"
#include "harvane/sentiment/sentiment_page.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"
#include "support/fixtures.h"
#include "support/held_answer.h"
#include "support/sentiment_feed.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace {

using Texts = std::vector<std::string>;
using Values = std::vector<std::optional<double>>;

const std::string kDaily = SentimentFeedWorld::kDailyPath;
const std::string kMonth = SentimentFeedWorld::kMonthPath;

// Whether the chart's value axis shows its figures.
bool ValueFiguresShown(const CurveChart& chart) {
    for (QAbstractAxis* axis : chart.chart()->axes(Qt::Vertical))
        if (axis->isVisible() && axis->labelsVisible()) return true;
    return false;
}

SentimentIndexAnswers FixtureAnswers() {
    return {true, ReadFixture("sentiment/indexdata.json"), ReadFixture("sentiment/indexdata30.json")};
}

}  // namespace

TEST(SentimentIndex, TheLastNEntriesOfEachArrayCountedFromItsOwnEnd) {
    const SentimentChartModel m =
        BuildSentimentChart(FixtureAnswers(), 22, 100, 4, SentimentHistorySeries(), {true, true, true, true});
    EXPECT_EQ(m.axisMaximum, 100);
    EXPECT_EQ(m.seriesCount, 4);
    // date30 holds 30 days: the labels are its entries 8 to 29.
    const Texts labels = SplitText(m.labelText, "&&");
    ASSERT_EQ(labels.size(), 22u);
    EXPECT_EQ(labels[0], "04-11");
    EXPECT_EQ(labels[21], "05-10");
    EXPECT_EQ(m.labelText.substr(m.labelText.size() - 7), "05-10&&");
    ASSERT_EQ(m.series.size(), 4u);
    // 大肉 has 250 entries: points are entries 228 to 249 ("228.8" is drawn as 228).
    EXPECT_EQ(m.series[0].values.front(), 228);
    EXPECT_EQ(m.series[0].values.back(), 249);
    // "56.8" is 56; an array shorter than N has no value before its first entry.
    EXPECT_EQ(m.series[1].values.back(), 56);
    Values shortSeries(17, std::nullopt);
    for (double v : {60, 61, 62, 63, 64}) shortSeries.push_back(v);
    EXPECT_EQ(m.series[3].values, shortSeries);
    EXPECT_FALSE(m.empty);
    EXPECT_EQ(m.series[2].values.back(), 87);  // 短线情绪 from the 30-day document
    const std::uint32_t colours[] = {0xffff4500u, 0xff00ff7fu, 0xff00bfffu, 0xffffff00u};
    for (int s = 0; s < 4; ++s) EXPECT_EQ(m.series[std::size_t(s)].colour, colours[s]);

    // No box ticked: the labels alone.
    const SentimentChartModel none = BuildSentimentChart(
        FixtureAnswers(), 22, 100, 4, SentimentHistorySeries(), {false, false, false, false});
    EXPECT_EQ(none.labelText, m.labelText);
    for (const auto& s : none.series) EXPECT_FALSE(s.drawn);
    // Nothing asked (no host): cleared.
    EXPECT_TRUE(
        BuildSentimentChart({}, 22, 100, 4, SentimentHistorySeries(), {true, true, true, true}).cleared);
    EXPECT_FALSE(m.failed);
    // Failed requests: no dates and no points (never a flat line at 0), and the chart says so; a series
    // of the document that came keeps its points.
    const SentimentChartModel failed =
        BuildSentimentChart({true, "", ""}, 3, 100, 4, SentimentHistorySeries(), {true, false, false, false});
    EXPECT_EQ(failed.labelText, "&&&&&&");
    EXPECT_TRUE(failed.failed);
    EXPECT_TRUE(failed.series[0].values.empty());
    const SentimentChartModel half =
        BuildSentimentChart({true, "<html>502</html>", FixtureAnswers().month}, 22, 100, 4,
                            SentimentHistorySeries(), {true, false, true, false});
    EXPECT_TRUE(half.failed);
    EXPECT_TRUE(half.series[0].values.empty());
    EXPECT_EQ(half.series[2].values.size(), 22u);
}

// A chart given a failed model draws no line for its series and says in one line that its request
// failed; the next good model removes the line.
TEST(SentimentIndex, AFailedChartDrawsNoLineAndSaysSo) {
    CurveChart chart;
    chart.resize(600, 300);
    ApplySentimentChart(chart, BuildSentimentChart({true, "", ""}, 22, 100, 4, SentimentHistorySeries(),
                                                   {true, true, true, true}));
    ASSERT_EQ(chart.SeriesCount(), 4);
    for (int s = 0; s < 4; ++s) EXPECT_TRUE(chart.Points(s).empty()) << s;
    EXPECT_EQ(EmptyViewNote(&chart), "数据获取失败");
    EXPECT_TRUE(EmptyViewNoteShown(&chart));
    ApplySentimentChart(chart, BuildSentimentChart(FixtureAnswers(), 22, 100, 4, SentimentHistorySeries(),
                                                   {true, true, true, true}));
    EXPECT_EQ(chart.Points(0).size(), 22u);
    EXPECT_FALSE(EmptyViewNoteShown(&chart));
}

// A day without a value in the answer is no point: before an array's first entry, or where the entry is
// null, empty or no number. An array of another shape (an object where the list stands), or a 30-day
// document without its list of days, is a failed answer; documents that came without a value for any
// drawn series are a real answer that holds nothing.
TEST(SentimentIndex, AMissingValueIsNoPointAndAnAnswerOfAnotherShapeFailed) {
    const std::string month = FixtureAnswers().month;
    auto daily = [](const std::string& ratio) {
        return R"({"code":0,"data":{"stMSFPData":{"DaRouObj":{"data":["1","2","3","4"]},"RatioOj":{"data":)" +
               ratio + "}}}}";
    };
    const std::nullopt_t none = std::nullopt;
    struct Case {
        const char* what;
        std::string daily, month;
        Values ratio;  // 指数情绪 of four days
        bool failed, empty;
    } cases[] = {
        {"two entries for four days", daily(R"(["7","8.9"])"), month, {none, none, 7, 8}, false, false},
        {"null, empty and text entries",
         daily(R"(["5",null,"","无"])"),
         month,
         {5, none, none, none},
         false,
         false},
        {"numbers as numbers", daily("[1,2.5,3,4]"), month, {1, 2, 3, 4}, false, false},
        {"an empty array", daily("[]"), month, {none, none, none, none}, false, false},
        {"an object where the array stands", daily(R"({"0":"1"})"), month, {}, true, false},
        {"no array",
         R"({"code":0,"data":{"stMSFPData":{"DaRouObj":{"data":["1"]}}}})",
         month,
         {},
         true,
         false},
        {"days of another shape",
         daily(R"(["1","2","3","4"])"),
         R"({"data":{"date30":{"a":"2024-05-10"}}})",
         {1, 2, 3, 4},
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 大肉 (with a value every day) and 指数情绪 drawn.
        const SentimentChartModel m = BuildSentimentChart(
            {true, c.daily, c.month}, 4, 100, 4, SentimentHistorySeries(), {true, false, false, true});
        EXPECT_EQ(m.series[3].values, c.ratio);
        EXPECT_EQ(m.failed, c.failed);
        EXPECT_EQ(m.empty, c.empty);
    }
    // Only 指数情绪 drawn, and it has no value: the answer holds nothing.
    const SentimentChartModel empty = BuildSentimentChart(
        {true, daily("[]"), month}, 4, 100, 4, SentimentHistorySeries(), {false, false, false, true});
    EXPECT_FALSE(empty.failed);
    EXPECT_TRUE(empty.empty);
    // An undrawn series of another shape is no failure.
    EXPECT_FALSE(BuildSentimentChart({true, daily("{}"), month}, 4, 100, 4, SentimentHistorySeries(),
                                     {true, false, false, false})
                     .failed);
}

// A chart draws a day without a value as no point: the series' points stand at their own days and the
// chart's value there is none. A chart without a point shows no value figures; the note says why.
TEST(SentimentIndex, TheChartDrawsNoPointForAMissingDayAndNoFiguresWithoutData) {
    CurveChart chart;
    chart.resize(600, 300);
    ApplySentimentChart(chart, BuildSentimentChart(FixtureAnswers(), 22, 100, 4, SentimentHistorySeries(),
                                                   {false, false, false, true}));
    EXPECT_EQ(chart.Points(3), (std::vector<double>{60, 61, 62, 63, 64}));
    EXPECT_EQ(SentimentPointValue(chart, 3, 16), std::nullopt);
    EXPECT_EQ(SentimentPointValue(chart, 3, 17), 60);
    EXPECT_EQ(SentimentPointValue(chart, 3, 21), 64);
    EXPECT_TRUE(ValueFiguresShown(chart));
    EXPECT_FALSE(EmptyViewNoteShown(&chart));

    struct Case {
        const char* what;
        SentimentIndexAnswers answers;
        std::vector<bool> ticked;
        std::string note;
    } cases[] = {
        {"failed", {true, "", ""}, {true, true, true, true}, "数据获取失败"},
        {"another shape",
         {true, R"({"data":{"stMSFPData":{"DaRouObj":{"data":{}}}}})", FixtureAnswers().month},
         {true, false, false, false},
         "数据获取失败"},
        {"nothing held",
         {true, R"({"data":{"stMSFPData":{"DaRouObj":{"data":[]}}}})", FixtureAnswers().month},
         {true, false, false, false},
         "无数据"},
        {"no box ticked", FixtureAnswers(), {false, false, false, false}, ""},
        {"nothing asked", {}, {true, true, true, true}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ApplySentimentChart(chart, BuildSentimentChart(FixtureAnswers(), 22, 100, 4, SentimentHistorySeries(),
                                                       {true, true, true, true}));
        ASSERT_TRUE(ValueFiguresShown(chart));
        ApplySentimentChart(chart,
                            BuildSentimentChart(c.answers, 22, 100, 4, SentimentHistorySeries(), c.ticked));
        for (int s = 0; s < chart.SeriesCount(); ++s) EXPECT_TRUE(chart.Points(s).empty()) << s;
        EXPECT_FALSE(ValueFiguresShown(chart));
        EXPECT_EQ(EmptyViewNote(&chart), c.note);
    }
}

TEST(SentimentIndex, TipTextsAndPointLabels) {
    EXPECT_EQ(SentimentTipText("12-31", "星期二", {{"大肉情绪：   ", 56}, {"指数情绪 ：  ", 7, false}}),
              "12-31     星期二\r\n\r\n大肉情绪：   56\r\n\r\n指数情绪 ：  7");
    EXPECT_EQ(SentimentTipText("05-10", "星期五", {}), "05-10     星期五\r\n\r\n");
    EXPECT_EQ(SentimentPointLabel("05-09&&05-10&&", 1), "05-10");
    EXPECT_EQ(SentimentPointLabel("05-09&&05-10&&", 2), "");
    EXPECT_EQ(SentimentPointLabel("", 0), "");
}

namespace {

class SentimentChartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        page_ = std::make_unique<SentimentPage>();
        page_->resize(1200, 900);
        page_->show();
    }
    void TearDown() override {
        WaitIdle();
        HideTip();
        page_.reset();
        EXPECT_EQ(KitThreadViolations(), 0);
    }
    void WaitIdle() {
        ASSERT_TRUE(QTest::qWaitFor([] { return PendingSentimentLoads() == 0; }, 10000));
    }
    KitCheckBox* Box(const char* name) { return page_->findChild<KitCheckBox*>(QString::fromUtf8(name)); }
    CurveChart* Chart() { return page_->SentimentChart(); }
    std::size_t RequestsTo(const std::string& path) {
        std::size_t n = 0;
        for (const auto& r : server_.Requests()) n += r.path == path;
        return n;
    }
    std::string Tip() { return QToolTip::isVisible() ? FromQ(QToolTip::text()) : std::string(); }

    SentimentFeedWorld world_;
    TempFolder& folder_ = world_.folder;
    TestServer& server_ = world_.server;
    std::unique_ptr<SentimentPage> page_;
};

}  // namespace

TEST_F(SentimentChartTest, TheChartSitsUnderTheMoodChartAndLoadsTheTickedSeries) {
    for (const char* name : {"选择框_大肉情绪", "选择框_大面情绪", "选择框_短线情绪", "选择框_指数情绪"})
        ASSERT_NE(Box(name), nullptr) << name;
    EXPECT_GT(Chart()->y(), page_->MoodChart()->y());

    Box("选择框_大肉情绪")->SetChecked(true);  // as the start-up does from the settings: no write
    LoadSentimentHistory(22);
    WaitIdle();
    EXPECT_EQ(RequestsTo(kDaily), 1u);
    EXPECT_EQ(RequestsTo(kMonth), 1u);
    EXPECT_EQ(server_.Requests()[0].path, kDaily);  // the daily document first
    EXPECT_FALSE(folder_.Has("数据/通达信配置.ini"));
    ASSERT_EQ(Chart()->SeriesCount(), 4);
    EXPECT_EQ(Chart()->XLabels().size(), 22u);
    EXPECT_EQ(Chart()->Points(0).size(), 22u);
    EXPECT_TRUE(Chart()->Points(1).empty());
    EXPECT_EQ(Chart()->SeriesColor(3), 0xffffff00u);
    EXPECT_EQ(Chart()->SeriesAttributes(0).markSize, 5);
    EXPECT_EQ(Chart()->SeriesAttributes(0).labelSize, 10);

    // A click on 短线情绪 writes its key and reloads with 默认天数.
    WriteSetting(settings::kMoodDayCount, "5");
    Box("选择框_短线情绪")->click();
    WaitIdle();
    EXPECT_EQ(ReadSetting(settings::kMoodShortTerm), "真");
    EXPECT_EQ(RequestsTo(kDaily), 2u);
    EXPECT_EQ(Chart()->XLabels().size(), 5u);
    EXPECT_EQ(Chart()->Points(2), (std::vector<double>{75, 78, 81, 84, 87}));
    // Unticking removes the series from the next load; an empty 默认天数 counts 22.
    WriteSetting(settings::kMoodDayCount, "");
    Box("选择框_短线情绪")->click();
    WaitIdle();
    EXPECT_EQ(ReadSetting(settings::kMoodShortTerm), "假");
    EXPECT_TRUE(Chart()->Points(2).empty());
    EXPECT_EQ(Chart()->XLabels().size(), 22u);
}

TEST_F(SentimentChartTest, WithoutTheHostNothingIsAskedAndTheChartIsCleared) {
    Box("选择框_大肉情绪")->SetChecked(true);
    LoadSentimentHistory(22);
    WaitIdle();
    ASSERT_EQ(Chart()->Points(0).size(), 22u);

    SetServiceSetting(ServiceKey::UpChinaHost, "");
    server_.Reset();
    LoadSentimentHistory(22);
    WaitIdle();
    EXPECT_EQ(server_.RequestCount(), 0u);
    EXPECT_TRUE(Chart()->XLabels().empty());
    EXPECT_EQ(Chart()->SeriesCount(), 0);
    ShowSentimentChartTip(0, true);
    EXPECT_EQ(Tip(), "");
}

TEST_F(SentimentChartTest, TwoLoadsTogetherEndWithTheNewerLoadsLabelsAndValues) {
    Box("选择框_大肉情绪")->SetChecked(true);
    // The older load's daily answer waits until the newer load has been drawn.
    HeldAnswer held;
    server_.Handle("GET", kDaily, held.Handler(OkAnswer(ReadFixture("sentiment/indexdata.json")), 1));
    StartThread(LoadSentimentHistoryThread, 22);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.Seen() == 1; }, 5000));
    LoadSentimentHistory(5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Chart()->XLabels().size() == 5u; }, 10000));
    held.Release();
    WaitIdle();
    EXPECT_EQ(Chart()->XLabels().size(), 5u);
    EXPECT_EQ(Chart()->Points(0), (std::vector<double>{245, 246, 247, 248, 249}));
}

TEST_F(SentimentChartTest, TheTipListsTheTickedSeriesOnTheFirstModeTabOnly) {
    SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));
    Box("选择框_大肉情绪")->SetChecked(true);
    Box("选择框_指数情绪")->SetChecked(true);
    LoadSentimentHistory(22);
    WaitIdle();
    ShowSentimentChartTip(21, true);
    EXPECT_EQ(Tip(), "05-10     星期五\n\n大肉情绪：   249\n\n指数情绪 ：  64");
    ShowSentimentChartTip(-1, false);
    EXPECT_EQ(Tip(), "");

    // Unticking a box drops it from the tip at once.
    Box("选择框_指数情绪")->SetChecked(false);
    ShowSentimentChartTip(20, true);
    EXPECT_EQ(Tip(), "05-09     星期四\n\n大肉情绪：   248\n\n");

    // Another mode tab: no tip.
    HideTip();
    page_->MoodTabs()->SetCurrent(1);
    ShowSentimentChartTip(20, true);
    EXPECT_EQ(Tip(), "");
}

// The demo answers hold 指数情绪 for 5 of the 22 days drawn: the days before its first entry are no
// point of its curve and no line of the tip; the days with an entry are. An answer of another shape
// says it failed, with no line and no value figures, and the next answer that comes draws again.
TEST_F(SentimentChartTest, ADayWithoutAnEntryIsNoPointAndNoTipValue) {
    SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));
    Box("选择框_大面情绪")->SetChecked(true);
    Box("选择框_指数情绪")->SetChecked(true);
    LoadSentimentHistory(22);
    WaitIdle();
    ASSERT_EQ(Chart()->XLabels().size(), 22u);
    EXPECT_EQ(Chart()->Points(1).size(), 22u);
    EXPECT_EQ(Chart()->Points(3), (std::vector<double>{60, 61, 62, 63, 64}));
    EXPECT_EQ(Chart()->PointAt(3, 16), std::nullopt);
    EXPECT_EQ(Chart()->PointAt(3, 17), 60.0);
    EXPECT_TRUE(ValueFiguresShown(*Chart()));
    if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty()) {
        QTest::qWait(300);
        EXPECT_TRUE(Chart()->grab().save(dir + QStringLiteral("/sentiment_lower_chart.png")));
    }
    // 04-11 is the first day drawn (大面 has a value, 指数情绪 none); 05-06 the first with 指数情绪.
    ShowSentimentChartTip(0, true);
    EXPECT_EQ(Tip(), "04-11     星期四\n\n大面情绪：   10\n\n");
    ShowSentimentChartTip(17, true);
    EXPECT_EQ(Tip(), "05-06     星期一\n\n大面情绪：   27\n\n指数情绪 ：  60");
    HideTip();

    server_.Answer("GET", kDaily,
                   R"({"code":0,"data":{"stMSFPData":{"DaMianObj":{"data":{"0":"1"}},)"
                   R"("RatioOj":{"data":["1","2"]}}}})");
    LoadSentimentHistory(22);
    WaitIdle();
    if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty()) {
        QTest::qWait(300);
        EXPECT_TRUE(Chart()->grab().save(dir + QStringLiteral("/sentiment_lower_chart_wrong_shape.png")));
    }
    EXPECT_TRUE(Chart()->Points(1).empty());
    EXPECT_EQ(Chart()->Points(3), (std::vector<double>{1, 2}));
    EXPECT_EQ(EmptyViewNote(Chart()), "数据获取失败");
    EXPECT_TRUE(EmptyViewNoteShown(Chart()));

    server_.Answer("GET", kDaily,
                   R"({"code":0,"data":{"stMSFPData":{"DaMianObj":{"data":{}},"RatioOj":{}}}})");
    LoadSentimentHistory(22);
    WaitIdle();
    EXPECT_TRUE(Chart()->Points(1).empty());
    EXPECT_TRUE(Chart()->Points(3).empty());
    EXPECT_FALSE(ValueFiguresShown(*Chart()));
    EXPECT_EQ(EmptyViewNote(Chart()), "数据获取失败");

    server_.Answer("GET", kDaily, ReadFixture("sentiment/indexdata.json"));
    LoadSentimentHistory(22);
    WaitIdle();
    EXPECT_EQ(Chart()->Points(1).size(), 22u);
    EXPECT_TRUE(ValueFiguresShown(*Chart()));
    EXPECT_FALSE(EmptyViewNoteShown(Chart()));
}

// The history chart's load (start-up, navigation button 0) asks on a worker. A later trigger of its own
// load while the earlier answer waits (a series box clicked, navigation button 0 again) draws its chart,
// and the earlier answer, coming last, leaves it: its day count and its series.
TEST_F(SentimentChartTest, AnEarlierHistoryLoadAnsweringLastLeavesTheLaterTriggersChart) {
    WriteSetting(settings::kMoodDayCount, "5");
    const struct {
        const char* what;
        std::function<void()> press;
        bool secondSeries;  // 大面情绪 drawn
    } cases[] = {
        {"a series box clicked", [&] { Box("选择框_大面情绪")->click(); }, true},
        {"navigation button 0's load", [] { StartThread(LoadSentimentHistoryThread, MoodDayCount()); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WaitIdle();
        Box("选择框_大肉情绪")->SetChecked(true);
        Box("选择框_大面情绪")->SetChecked(false);
        HeldAnswer held;
        server_.Handle("GET", kDaily, held.Handler(OkAnswer(ReadFixture("sentiment/indexdata.json")), 1));
        server_.ForgetRequests();
        StartThread(LoadSentimentHistoryThread, 22);
        ASSERT_TRUE(QTest::qWaitFor([&] { return held.Seen() == 1; }, 5000));
        c.press();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Chart()->XLabels().size() == 5u; }, 10000));
        held.Release();
        WaitIdle();
        QTest::qWait(50);
        EXPECT_EQ(Chart()->XLabels().size(), 5u);
        EXPECT_EQ(Chart()->Points(0), (std::vector<double>{245, 246, 247, 248, 249}));
        EXPECT_EQ(Chart()->Points(1).empty(), !c.secondSeries);
    }
}
