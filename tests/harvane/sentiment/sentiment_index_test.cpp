// The sentiment-index feed and the sentiment page's lower chart 曲线图_短线情绪, against recorded-style
// answers of the two documents, with a made-up upchina host.
#include "harvane/sentiment/sentiment_index.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QToolTip>
#include <condition_variable>
#include <filesystem>
#include <mutex>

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
#include "support/sentiment_feed.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace {

using Texts = std::vector<std::string>;

const std::string kDaily = SentimentFeedWorld::kDailyPath;
const std::string kMonth = SentimentFeedWorld::kMonthPath;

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
    // "56.8" is 56; an array shorter than N gives 0 before its first entry.
    EXPECT_EQ(m.series[1].values.back(), 56);
    EXPECT_EQ(m.series[3].values,
              (std::vector<double>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 60, 61, 62, 63, 64}));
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
    std::mutex m;
    std::condition_variable cv;
    bool released = false;
    int asked = 0;
    server_.Handle("GET", kDaily, [&](const RecordedRequest&, TestConnection& c) {
        std::unique_lock lock(m);
        if (asked++ == 0) cv.wait_for(lock, std::chrono::seconds(10), [&] { return released; });
        lock.unlock();  // before answering: the test may end as soon as the answer is in
        c.Send(OkAnswer(ReadFixture("sentiment/indexdata.json")));
    });
    StartThread(LoadSentimentHistoryThread, 22);
    ASSERT_TRUE(server_.WaitForRequests(1));
    LoadSentimentHistory(5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Chart()->XLabels().size() == 5u; }, 10000));
    {
        std::lock_guard lock(m);
        released = true;
    }
    cv.notify_all();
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
