#include "common/kit/charts.h"

#include <gtest/gtest.h>

#include <QCategoryAxis>
#include <QChart>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include "common/kit/kit.h"

namespace {

class ChartsTest : public ::testing::Test {
  protected:
    void SetUp() override { InitKit(); }
};

// Every series of a chart must sit on the one category x axis.
void ExpectOneSharedXAxis(QChart* chart) {
    QList<QAbstractAxis*> xs = chart->axes(Qt::Horizontal);
    ASSERT_EQ(xs.size(), 1);
    for (QAbstractSeries* s : chart->series()) {
        QList<QAbstractAxis*> attached = s->attachedAxes();
        int horizontal = 0;
        for (QAbstractAxis* a : attached)
            if (a->orientation() == Qt::Horizontal) {
                ++horizontal;
                EXPECT_EQ(a, xs[0]);
            }
        EXPECT_EQ(horizontal, 1);
    }
}

TEST_F(ChartsTest, CurvesShareTheXLabelsAndReportClicks) {
    CurveChart chart;
    chart.resize(600, 300);
    chart.show();
    chart.SetXLabels({"12-07", "12-08", "12-09", "12-10", "12-11"});
    int up = chart.AddSeries("涨停", 0xFFFF0000);
    int down = chart.AddSeries("跌停", 0xFF00FF00);
    chart.SetPoints(up, {50, 62, 48, 71, 80});
    chart.SetPoints(down, {3, 5, 12, 2, 1});
    EXPECT_EQ(chart.SeriesCount(), 2);
    EXPECT_EQ(chart.Points(up)[3], 71);
    EXPECT_EQ(chart.XLabels()[4], "12-11");
    ExpectOneSharedXAxis(chart.chart());

    QSignalSpy xs(&chart, &KitChartView::XClicked);
    QRectF plot = chart.chart()->plotArea();
    QPointF inPlot(plot.left() + plot.width() * 0.9, plot.center().y());
    QTest::mouseClick(chart.viewport(), Qt::LeftButton, {},
                      chart.mapFromScene(chart.chart()->mapToScene(inPlot)));
    ASSERT_GE(xs.count(), 1);
    EXPECT_EQ(xs.last()[0].toInt(), 4);
    chart.ClearSeries();
    EXPECT_EQ(chart.SeriesCount(), 0);
}

// Many points with repeated labels (a long mood feed): the axis holds only the labels it shows, each
// kept apart from a repeat by at most a few invisible marks, so nothing grows with the square of the
// point count; the click still finds the right point.
TEST_F(ChartsTest, ManyRepeatedLabelsStayLinear) {
    CurveChart chart;
    chart.resize(800, 300);
    chart.show();
    std::vector<std::string> labels;
    for (int i = 0; i < 20000; ++i) labels.push_back(i % 2 ? "09-28" : "");
    chart.SetXLabels(labels);
    chart.SetPoints(chart.AddSeries("连板数量", 0xFFFF8C00), std::vector<double>(20000, 3));
    QCoreApplication::processEvents();
    EXPECT_EQ(chart.XLabels().size(), 20000u);
    auto* axis = qobject_cast<QCategoryAxis*>(chart.chart()->axes(Qt::Horizontal).at(0));
    ASSERT_NE(axis, nullptr);
    const QStringList categories = axis->categoriesLabels();
    ASSERT_GE(categories.size(), 2);
    EXPECT_LE(categories.size(), 200);
    qsizetype text = 0;
    for (const QString& c : categories) text += c.size();
    EXPECT_LE(text, 200 * 200);
    const std::vector<std::string> shown = chart.ShownXLabels();
    const std::size_t step = 20000 / shown.size() + (20000 % shown.size() ? 1 : 0);
    for (std::size_t k = 0; k < shown.size(); ++k) EXPECT_EQ(shown[k], labels[k * step]) << k;
    EXPECT_DOUBLE_EQ(axis->min(), -0.5);
    EXPECT_DOUBLE_EQ(axis->max(), 19999.5);

    QSignalSpy xs(&chart, &KitChartView::XClicked);
    const QRectF plot = chart.chart()->plotArea();
    QTest::mouseClick(
        chart.viewport(), Qt::LeftButton, {},
        chart.mapFromScene(chart.chart()->mapToScene(QPointF(plot.right() - 0.01, plot.center().y()))));
    ASSERT_GE(xs.count(), 1);
    EXPECT_NEAR(xs.last()[0].toInt(), 19999, 20000 / plot.width() + 1);  // one pixel holds many points

    // Fewer labels again: the axis follows.
    chart.SetXLabels({"12-10", "12-11"});
    QCoreApplication::processEvents();
    EXPECT_EQ(chart.ShownXLabels(), (std::vector<std::string>{"12-10", "12-11"}));
    EXPECT_DOUBLE_EQ(axis->max(), 1.5);
}

TEST_F(ChartsTest, BarsAndPie) {
    BarChart bars;
    bars.SetXLabels({"1板", "2板", "3板"});
    int s = bars.AddSet("数量", 0xFFFF4500);
    bars.SetValues(s, {40, 12, 5});
    EXPECT_EQ(bars.Values(s), (std::vector<double>{40, 12, 5}));
    ExpectOneSharedXAxis(bars.chart());
    bars.grab();

    PieChart pie;
    pie.AddSlice("上涨", 3200, 0xFFFF0000);
    pie.AddSlice("下跌", 1800, 0xFF00FF00);
    EXPECT_EQ(pie.SliceCount(), 2);
    EXPECT_EQ(pie.SliceValue(1), 1800);
    pie.grab();
}

TEST_F(ChartsTest, CandlesVolumeAndAveragesOverlayOnOneAxis) {
    CandleChart chart;
    chart.resize(700, 400);
    std::vector<CandleChart::Candle> candles;
    std::vector<std::string> labels;
    for (int i = 0; i < 30; ++i) {
        double base = 10 + std::sin(i / 3.0);
        candles.push_back({base, base + 0.4, base - 0.3, base + (i % 2 ? 0.2 : -0.2), 1000.0 + i * 10});
        labels.push_back("09:" + std::to_string(30 + i));
    }
    chart.SetCandles(candles, labels);
    int ma5 = chart.AddAverage(5, 0xFFFFFF00);
    EXPECT_EQ(chart.CandleCount(), 30);
    std::vector<double> avg = chart.Average(ma5);
    EXPECT_TRUE(std::isnan(avg[3]));
    double expected = 0;
    for (int i = 0; i < 5; ++i) expected += candles[i].close;
    EXPECT_NEAR(avg[4], expected / 5, 1e-9);
    ExpectOneSharedXAxis(chart.chart());
    chart.show();
    chart.grab();
    // A click over a candle names it.
    QSignalSpy clicked(&chart, &CandleChart::CandleClicked);
    const QPointF candle =
        chart.chart()->mapToPosition(QPointF(7, candles[7].close), chart.chart()->series().at(1));
    QTest::mouseClick(chart.viewport(), Qt::LeftButton, {},
                      chart.mapFromScene(chart.chart()->mapToScene(candle)));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].toInt(), 7);
    chart.Clear();
    EXPECT_EQ(chart.CandleCount(), 0);
}

}  // namespace
