// The 竞争成龙 chart drawn from the sentiment-index feed: a day without an entry in the answer, and an
// answer of another shape.
#include "harvane/mining/competition_chart.h"

#include <gtest/gtest.h>

#include <QAbstractAxis>
#include <QApplication>
#include <QChart>
#include <QTest>
#include <QToolTip>

#include "common/clock.h"
#include "common/kit/charts.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/popups.h"
#include "common/text.h"
#include "support/sentiment_feed.h"

namespace {

bool ValueFiguresShown(const CurveChart& chart) {
    for (QAbstractAxis* axis : chart.chart()->axes(Qt::Vertical))
        if (axis->isVisible() && axis->labelsVisible()) return true;
    return false;
}

class CompetitionChartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        chart_.resize(900, 300);
        chart_.show();
        SetCompetitionChartSource([this] { return &chart_; });
        for (auto& tick : CompetitionTicks()) tick = false;
    }
    void TearDown() override {
        EXPECT_TRUE(QTest::qWaitFor([] { return PendingCompetitionLoads() == 0; }, 10000));
        HideTip();
        SetCompetitionChartSource(nullptr);
        for (auto& tick : CompetitionTicks()) tick = false;
        EXPECT_EQ(KitThreadViolations(), 0);
    }
    void Load() {
        LoadCompetitionSentiment(kCompetitionDays);
        ASSERT_TRUE(QTest::qWaitFor([] { return PendingCompetitionLoads() == 0; }, 10000));
        QCoreApplication::processEvents();
    }
    std::string Tip() { return QToolTip::isVisible() ? FromQ(QToolTip::text()) : std::string(); }

    SentimentFeedWorld world_;
    CurveChart chart_;
};

}  // namespace

// 指数情绪 has 5 entries for the 10 days: the five days before its first entry are no point and no line of
// the tip.
TEST_F(CompetitionChartTest, ADayWithoutAnEntryIsNoPointAndNoTipValue) {
    SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));
    CompetitionTicks()[1] = true;  // 大面情绪
    CompetitionTicks()[3] = true;  // 指数情绪
    Load();
    ASSERT_EQ(chart_.XLabels().size(), 10u);
    EXPECT_EQ(chart_.Points(1).size(), 10u);
    EXPECT_EQ(chart_.Points(3), (std::vector<double>{60, 61, 62, 63, 64}));
    EXPECT_EQ(chart_.PointAt(3, 4), std::nullopt);
    EXPECT_EQ(chart_.PointAt(3, 5), 60.0);
    EXPECT_TRUE(ValueFiguresShown(chart_));

    ShowCompetitionChartTip(4, true);
    EXPECT_EQ(Tip(), "05-03     星期五\n\n大面情绪：   26\n\n");
    ShowCompetitionChartTip(5, true);
    EXPECT_EQ(Tip(), "05-06     星期一\n\n大面情绪：   27\n\n指数情绪 ：  60\n\n");
}

// A failed answer, or one whose array is an object where the list stands, draws no point and no value
// figures, and the chart says it failed; the next answer that comes draws again.
TEST_F(CompetitionChartTest, AFailedAnswerOrOneOfAnotherShapeSaysSoWithoutFigures) {
    CompetitionTicks()[3] = true;
    for (const CannedAnswer& failure :
         {CannedAnswer{500, "", {}, "error"},
          OkAnswer(R"({"code":0,"data":{"stMSFPData":{"RatioOj":{"data":{"0":"60"}}}}})")}) {
        SCOPED_TRACE(failure.body);
        world_.server.Answer("GET", SentimentFeedWorld::kDailyPath, ReadFixture("sentiment/indexdata.json"));
        Load();
        ASSERT_EQ(chart_.Points(3).size(), 5u);
        ASSERT_TRUE(ValueFiguresShown(chart_));
        EXPECT_FALSE(EmptyViewNoteShown(&chart_));

        world_.server.Answer("GET", SentimentFeedWorld::kDailyPath, failure);
        Load();
        EXPECT_TRUE(chart_.Points(3).empty());
        EXPECT_FALSE(ValueFiguresShown(chart_));
        EXPECT_EQ(EmptyViewNote(&chart_), "数据获取失败");
        EXPECT_TRUE(EmptyViewNoteShown(&chart_));
    }
}
