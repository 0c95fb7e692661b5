#include "common/kit/charts.h"

#include <gtest/gtest.h>

#include <QAbstractAxis>
#include <QApplication>
#include <QBarSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>
#include <QValueAxis>
#include <cmath>

#include "common/kit/kit.h"

namespace {

class ChartsTest : public ::testing::Test {
  protected:
    void SetUp() override { InitKit(); }
    // The chart shown on the screen over four day labels.
    static void ShowOnFourDays(CurveChart& chart) {
        chart.resize(300, 200);
        chart.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
        chart.SetXLabelText("09-15&&09-18&&09-19&&09-20&&");
    }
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

TEST_F(ChartsTest, LabelTextDisplayStylesAndCurveAttributes) {
    CurveChart curve;
    curve.SetXLabelText("05-08&&05-09&&05-10&&");
    EXPECT_EQ(curve.XLabels(), (std::vector<std::string>{"05-08", "05-09", "05-10"}));
    EXPECT_EQ(curve.XLabelText(), "05-08&&05-09&&05-10&&");
    curve.SetXLabelText("");
    EXPECT_TRUE(curve.XLabels().empty());

    curve.AddSeries("a", 0xff1e90ffu);
    auto* line = qobject_cast<QLineSeries*>(curve.chart()->series().at(0));
    struct Look {
        int style;
        bool marks, values;
        int width;
    };
    // Each style looks different; an unknown number keeps the default look.
    const Look looks[] = {{8, false, false, 2},   {15, true, false, 2},   {16431, false, false, 1},
                          {49152, true, true, 2}, {49159, true, true, 3}, {12345, true, false, 2}};
    for (const Look& l : looks) {
        curve.SetDisplayStyle(l.style);
        EXPECT_EQ(curve.DisplayStyle(), l.style);
        EXPECT_EQ(line->pointsVisible(), l.marks) << l.style;
        EXPECT_EQ(line->pointLabelsVisible(), l.values) << l.style;
        EXPECT_EQ(line->pen().width(), l.width) << l.style;
    }
    // A series added later takes the chart's style.
    curve.SetDisplayStyle(49159);
    curve.AddSeries("b", 0);
    EXPECT_TRUE(qobject_cast<QLineSeries*>(curve.chart()->series().at(1))->pointLabelsVisible());

    curve.SetCurveAttributes(0, 0xff48d1ccu, CurveAttributes{45, 0, 1, 10, 13});
    EXPECT_EQ(curve.SeriesColor(0), 0xff48d1ccu);
    EXPECT_EQ(curve.SeriesAttributes(0), (CurveAttributes{45, 0, 1, 10, 13}));
    EXPECT_EQ(line->markerSize(), 10);
    EXPECT_EQ(line->pointLabelsFont().pixelSize(), 13);

    // Sparse points sit at their own places.
    curve.SetSparsePoints(0, {3.0, std::nullopt, 5.0});
    ASSERT_EQ(line->points().size(), 2);
    EXPECT_EQ(line->points()[1], QPointF(2, 5));
    // A point is found by its label, not by its place among the points.
    EXPECT_EQ(curve.PointAt(0, 2), 5.0);
    EXPECT_EQ(curve.PointAt(0, 0), 3.0);
    EXPECT_EQ(curve.PointAt(0, 1), std::nullopt);
    EXPECT_EQ(curve.PointAt(0, 3), std::nullopt);
    EXPECT_EQ(curve.PointAt(7, 0), std::nullopt);
    // They are read back by their places.
    EXPECT_EQ(curve.SparsePoints(0), (std::vector<std::optional<double>>{3.0, std::nullopt, 5.0}));
    curve.SetSparsePoints(0, {std::nullopt, 4.0, std::nullopt});
    EXPECT_EQ(curve.SparsePoints(0), (std::vector<std::optional<double>>{std::nullopt, 4.0}));
    EXPECT_TRUE(curve.SparsePoints(7).empty());

    BarChart bars;
    bars.AddSet("a", 0);
    bars.SetSetColor(2, 0xffff00ffu);  // sets up to the index are added
    EXPECT_EQ(bars.SetCount(), 3);
    EXPECT_EQ(bars.SetColor(2), 0xffff00ffu);
    auto* barSeries = qobject_cast<QBarSeries*>(bars.chart()->series().at(0));
    bars.SetDisplayStyle(49159);
    EXPECT_TRUE(barSeries->isLabelsVisible());
    bars.SetDisplayStyle(16431);
    EXPECT_FALSE(barSeries->isLabelsVisible());
}

// The value axis writes its labels as plain numbers: large values (a theme strength of 12355) never
// in exponent form, small ones with their decimals.
TEST_F(ChartsTest, ValueAxisLabelsArePlainNumbers) {
    CurveChart chart;
    auto* axis = qobject_cast<QValueAxis*>(chart.chart()->axes(Qt::Vertical).at(0));
    ASSERT_NE(axis, nullptr);
    const auto label = [&](double v) {
        return QString::asprintf(axis->labelFormat().toLatin1().constData(), v);
    };
    chart.SetYRange(1000, 12355.6);
    EXPECT_EQ(label(12355.6), "12356");
    EXPECT_EQ(label(1000), "1000");
    chart.SetYRange(-250000, 10);
    EXPECT_EQ(label(-250000), "-250000");
    chart.SetYRange(0, 7.5);
    EXPECT_EQ(label(7.5), "7.5");
    EXPECT_EQ(label(2.587), "2.587");
    // A range the chart fits to its points follows the same rule.
    chart.AutoYRange();
    chart.AddSeries({}, 0);
    chart.SetPoints(0, {20000, 30000});
    EXPECT_FALSE(label(axis->max()).contains('e'));
}

// Records the regions painted on a widget.
class PaintRecorder : public QObject {
  public:
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

// A chart redrawn for another theme (series cleared, new points, another axis) repaints where the old
// point marks were: big marks reach beyond the line's own area and must not stay on the screen.
TEST_F(ChartsTest, RedrawnCurveRepaintsWhereTheOldMarksWere) {
    CurveChart chart;
    ShowOnFourDays(chart);
    chart.SetDisplayStyle(49159);
    chart.AddSeries({}, 0);
    chart.SetCurveAttributes(0, 0xff48d1ccu, CurveAttributes{45, 0, 1, 10, 13});
    chart.SetYRange(0, 10);
    chart.SetPoints(0, {4, 6, 4, 6});
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    std::vector<QRect> marks;
    for (const QPointF& p : qobject_cast<QLineSeries*>(chart.chart()->series().at(0))->points()) {
        const QPoint at = chart.mapFromScene(chart.chart()->mapToScene(chart.chart()->mapToPosition(p)));
        marks.push_back(QRect(at - QPoint(6, 6), QSize(13, 13)));
    }

    PaintRecorder recorder;
    chart.viewport()->installEventFilter(&recorder);
    chart.ClearSeries();
    chart.AddSeries({}, 0);
    chart.SetYRange(0, 6);
    chart.SetPoints(0, {1, 1, 1, 1});
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    // Every pixel of every old mark is painted again.
    for (const QRect& mark : marks)
        EXPECT_TRUE(QRegion(mark).subtracted(recorder.painted).isEmpty()) << mark.x() << "," << mark.y();
}

// A curve of one point shows its mark also in the styles without marks (a line needs two points); a
// curve of more points keeps the style's look.
TEST_F(ChartsTest, ALonePointShowsItsMarkInEveryStyle) {
    CurveChart chart;
    ShowOnFourDays(chart);
    chart.AddSeries({}, 0xffff4500u);
    chart.SetYRange(0, 4);
    const QColor orange(0xff, 0x45, 0x00);
    const auto inked = [&] {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        const QImage image = chart.grab().toImage();
        // Inside the plot area: the legend's swatch is no point.
        const QRect plot = chart.mapFromScene(chart.chart()->mapToScene(chart.chart()->plotArea()))
                               .boundingRect()
                               .intersected(image.rect());
        int n = 0;
        for (int y = plot.top(); y <= plot.bottom(); ++y)
            for (int x = plot.left(); x <= plot.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - orange.red()) < 40 && std::abs(c.green() - orange.green()) < 40 &&
                    std::abs(c.blue() - orange.blue()) < 40)
                    ++n;
            }
        return n;
    };
    auto* line = qobject_cast<QLineSeries*>(chart.chart()->series().at(0));
    for (int style : {8, 16431, 15, 49159}) {
        SCOPED_TRACE(style);
        chart.SetDisplayStyle(style);
        chart.SetSparsePoints(0, {std::nullopt, 2.0});
        EXPECT_TRUE(line->pointsVisible());
        const int ink = inked();
        EXPECT_GT(ink, 6) << "the lone point shows";
        chart.SetSparsePoints(0, {1.0, 2.0, std::nullopt, 3.0});
        const bool marks = style == 15 || style == 49159;
        EXPECT_EQ(line->pointsVisible(), marks) << "the style's look";
    }
    // A style set after the points keeps the lone point's mark.
    chart.SetSparsePoints(0, {2.0});
    chart.SetDisplayStyle(8);
    EXPECT_TRUE(line->pointsVisible());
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

// A chart emptied of its drawing (no series, no labels, no value range) shows no figure of its earlier
// range on its value axis, as a new chart shows none; its next data gets a range and figures again.
TEST_F(ChartsTest, AClearedValueRangeShowsNoFiguresUntilTheNextData) {
    // The strip left of the plot, where the value axis writes its figures.
    const auto figures = [](KitChartView& chart) {
        chart.resize(320, 200);
        QApplication::processEvents();
        return chart.grab().toImage().copy(0, 40, 30, 140);
    };
    const auto axisShown = [](KitChartView& chart) {
        return chart.chart()->axes(Qt::Vertical).at(0)->isVisible();
    };
    CurveChart fresh, curves;
    BarChart bars;
    for (KitChartView* chart : std::initializer_list<KitChartView*>{&fresh, &curves, &bars})
        chart->SetTitle("数量");
    const QImage none = figures(fresh);
    curves.SetXLabelText("09-26&&09-27&&");
    curves.SetCurveAttributes(curves.AddSeries({}, 0), 0xff1e90ffu, CurveAttributes{0, 0, 0, 5, 13});
    curves.SetPoints(0, {4, 9});
    curves.SetYRange(0, 12);
    bars.SetXLabelText("09-26&&09-27&&");
    bars.SetValues(bars.AddSet({}, 0xfef79902u), {2, 3});
    EXPECT_NE(figures(curves), none);
    EXPECT_NE(figures(bars), none);

    curves.ClearSeries();
    bars.ClearSets();
    for (KitChartView* chart : std::initializer_list<KitChartView*>{&curves, &bars}) {
        chart->SetXLabelText({});
        chart->ClearYRange();
        EXPECT_EQ(figures(*chart), none);
        EXPECT_FALSE(axisShown(*chart));
    }

    // Not fixed any more: the next points set the range, and the axis shows it.
    curves.AddSeries({}, 0);
    curves.SetPoints(0, {20, 30});
    bars.SetValues(bars.AddSet({}, 0), {5, 8});
    for (KitChartView* chart : std::initializer_list<KitChartView*>{&curves, &bars}) {
        auto* axis = qobject_cast<QValueAxis*>(chart->chart()->axes(Qt::Vertical).at(0));
        EXPECT_GE(axis->max(), 8);
        EXPECT_LT(axis->min(), axis->max());
        EXPECT_TRUE(axisShown(*chart));
        EXPECT_NE(figures(*chart), none);
    }
    // A fixed range shows too.
    curves.ClearYRange();
    curves.SetYRange(0, 6);
    EXPECT_TRUE(axisShown(curves));
}

TEST_F(ChartsTest, BarsAndPie) {
    BarChart bars;
    bars.SetXLabels({"1板", "2板", "3板"});
    int s = bars.AddSet("数量", 0xFFFF4500);
    bars.SetValues(s, {40, 12, 5});
    EXPECT_EQ(bars.Values(s), (std::vector<double>{40, 12, 5}));
    ExpectOneSharedXAxis(bars.chart());
    bars.grab();
    EXPECT_EQ(bars.SparseValues(s), (std::vector<std::optional<double>>{40, 12, 5}));
    EXPECT_TRUE(bars.SparseValues(s + 1).empty());

    PieChart pie;
    pie.AddSlice("上涨", 3200, 0xFFFF0000);
    pie.AddSlice("下跌", 1800, 0xFF00FF00);
    EXPECT_EQ(pie.SliceCount(), 2);
    EXPECT_EQ(pie.SliceValue(1), 1800);
    pie.grab();
}

// A place without a value has no bar and no value label, where a value beside it has both.
TEST_F(ChartsTest, APlaceWithoutAValueIsNoBar) {
    BarChart bars;
    bars.resize(400, 300);
    bars.SetXLabels({"05-08", "05-09", "05-10"});
    bars.AddSet({}, 0);
    const int s = bars.AddSet({}, 0);
    bars.SetSetColor(s, 0xffff00ffu);
    bars.SetDisplayStyle(49159);  // with value labels
    bars.SetSparseValues(s, {3, std::nullopt, 2});
    EXPECT_EQ(bars.SparseValues(s), (std::vector<std::optional<double>>{3, std::nullopt, 2}));
    EXPECT_EQ(bars.Values(s), (std::vector<double>{3, 0, 2}));
    EXPECT_EQ(bars.SparseValues(0), (std::vector<std::optional<double>>{}));
    bars.show();
    QApplication::processEvents();
    const QImage image = bars.grab().toImage();
    const QRectF plot = bars.chart()->plotArea();
    // What the column of place i, above the axis, shows besides the background and its grid lines.
    const auto drawn = [&](int i) {
        const int centre = int(plot.left() + (i + 0.5) * plot.width() / 3);
        const QColor back = image.pixelColor(int(plot.left()) + 2, int(plot.top()) + 2);
        int marks = 0;
        for (int x = centre - 12; x <= centre + 12; ++x)
            for (int y = int(plot.top()) - 20; y < int(plot.bottom()) - 1; ++y) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - back.red()) + std::abs(c.green() - back.green()) +
                        std::abs(c.blue() - back.blue()) >
                    150)
                    ++marks;
            }
        return marks;
    };
    EXPECT_GT(drawn(0), 50);
    EXPECT_GT(drawn(2), 50);
    EXPECT_EQ(drawn(1), 0);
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

TEST_F(ChartsTest, CandlesWithTheCallersVolumesAveragesRangesAndPointerAreas) {
    CandleChart chart;
    chart.resize(700, 400);
    chart.show();
    std::vector<CandleChart::Candle> candles(4, {10, 12, 9, 10, 0});  // close == open
    chart.SetCandles(candles, {"a", "b", "c", "d"});
    chart.SetVolumeBars({0, 5, 0, 7}, {3, 0, 4, 0});
    EXPECT_EQ(chart.VolumeBars(true), (std::vector<double>{0, 5, 0, 7}));
    EXPECT_EQ(chart.VolumeBars(false), (std::vector<double>{3, 0, 4, 0}));
    const int priceLine = chart.AddAverageLine(0xFFFFFFFF, false);
    const int volumeLine = chart.AddAverageLine(0xFFFF00FF, true);
    const double none = std::nan("");
    chart.SetAverageValues(priceLine, {none, 10, 11, 12});
    chart.SetAverageValues(volumeLine, {1, 2, 3, 4});
    chart.SetCandles(candles, {"a", "b", "c", "d"});  // given values stay through a redraw
    EXPECT_EQ(chart.Average(volumeLine), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_TRUE(std::isnan(chart.Average(priceLine)[0]));
    chart.SetPriceRange(100, 130);
    chart.SetVolumeRange(50);
    EXPECT_EQ(chart.PriceRange(), (std::pair<double, double>{100, 130}));
    EXPECT_EQ(chart.VolumeRangeMaximum(), 50);
    chart.SetCandles(candles, {"a", "b", "c", "d"});
    EXPECT_EQ(chart.VolumeRangeMaximum(), 50) << "fixed ranges survive new candles";
    ExpectOneSharedXAxis(chart.chart());

    QSignalSpy hovered(&chart, &CandleChart::CandleHovered);
    QSignalSpy areas(&chart, &CandleChart::PointerOverArea);
    QSignalSpy moves(&chart, &CandleChart::PointerMovedInArea);
    const QRectF plot = chart.chart()->plotArea();
    const QPoint top =
        chart.mapFromScene(chart.chart()->mapToScene(QPointF(plot.center().x(), plot.top() + 5)));
    const QPoint bottom =
        chart.mapFromScene(chart.chart()->mapToScene(QPointF(plot.center().x(), plot.bottom() - 5)));
    QTest::mouseMove(chart.viewport(), top);
    QTest::mouseMove(chart.viewport(), bottom);
    ASSERT_GE(areas.count(), 3);
    EXPECT_EQ(areas[0][0].toInt(), CandleChart::kCandleArea);
    EXPECT_TRUE(areas[0][1].toBool());
    EXPECT_EQ(areas[1][0].toInt(), CandleChart::kCandleArea);
    EXPECT_FALSE(areas[1][1].toBool());
    EXPECT_EQ(areas[2][0].toInt(), CandleChart::kVolumeArea);
    EXPECT_TRUE(areas[2][1].toBool());
    ASSERT_GE(moves.count(), 2);
    EXPECT_EQ(moves.last()[1].toPoint(), bottom);
    // Over the candle area the pointer is on a candle; in the volume area it has left it.
    ASSERT_EQ(hovered.count(), 2);
    EXPECT_TRUE(hovered[0][0].toBool());
    const int slot = hovered[0][1].toInt();
    EXPECT_TRUE(slot == 1 || slot == 2) << slot;
    EXPECT_FALSE(hovered[1][0].toBool());
    EXPECT_EQ(hovered[1][1].toInt(), slot);
}

// Whether the chart's value axis shows figures.
bool ShowsValueFigures(const CandleChart& chart) {
    for (QAbstractAxis* axis : chart.chart()->axes(Qt::Vertical))
        if (axis->isVisible() && axis->labelsVisible() && axis->labelsColor().alpha() > 0) return true;
    return false;
}

// A chart without a candle (none yet, none given, none drawable) shows no value figures: none of an
// empty range and none of an earlier one.
TEST_F(ChartsTest, ACandleChartWithoutCandlesShowsNoValueFigures) {
    CandleChart chart;
    chart.resize(700, 400);
    chart.show();
    EXPECT_FALSE(ShowsValueFigures(chart)) << "no candle yet";
    const std::vector<CandleChart::Candle> candles(4, {10, 12, 9, 11, 0});
    chart.SetCandles(candles, {"a", "b", "c", "d"});
    EXPECT_TRUE(ShowsValueFigures(chart));
    chart.SetPriceRange(100, 130);
    chart.Clear();
    EXPECT_FALSE(ShowsValueFigures(chart)) << "no figures of the earlier range";
    chart.SetCandles(candles, {"a", "b", "c", "d"});
    EXPECT_TRUE(ShowsValueFigures(chart));
}

// A slot whose prices are NaN holds no candle: the pointer finds none there and a click names none.
TEST_F(ChartsTest, ASlotWithoutPricesIsNoCandle) {
    CandleChart chart;
    chart.resize(700, 400);
    chart.show();
    const double none = std::nan("");
    std::vector<CandleChart::Candle> candles(4, {10, 12, 9, 11, 0});
    candles[2] = {none, none, none, none, 0};
    chart.SetCandles(candles, {"a", "b", "c", "d"});
    EXPECT_EQ(chart.CandleCount(), 4);
    EXPECT_EQ(std::vector<bool>({chart.HasCandleAt(0), chart.HasCandleAt(1), chart.HasCandleAt(2),
                                 chart.HasCandleAt(3), chart.HasCandleAt(4)}),
              std::vector<bool>({true, true, false, true, false}));
    EXPECT_TRUE(ShowsValueFigures(chart));
    chart.grab();

    QSignalSpy clicked(&chart, &CandleChart::CandleClicked);
    QSignalSpy hovered(&chart, &CandleChart::CandleHovered);
    const auto at = [&](int slot) {
        const QPointF p = chart.chart()->mapToPosition(QPointF(slot, 11), chart.chart()->series().at(1));
        return chart.mapFromScene(chart.chart()->mapToScene(p));
    };
    QTest::mouseMove(chart.viewport(), at(2));
    QTest::mouseClick(chart.viewport(), Qt::LeftButton, {}, at(2));
    EXPECT_EQ(hovered.count(), 0);
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(chart.viewport(), Qt::LeftButton, {}, at(3));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].toInt(), 3);

    chart.SetCandles(std::vector<CandleChart::Candle>(4, {none, none, none, none, 0}), {"a", "b", "c", "d"});
    EXPECT_FALSE(ShowsValueFigures(chart)) << "no drawable candle";
}

// Pixels of the colour of a rising candle.
int RisingCandleInk(const QImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(0xF0, 0x3C, 0x3C)) ++ink;
    return ink;
}

// A value range without a span (empty, min == max) has no place for a price: the chart paints no
// candle (none at the plot's corner) and paints without fault. A range of no number is not taken: the
// candles stay on the range they had.
TEST_F(ChartsTest, ACandleChartOnARangeWithoutASpanPaintsNoCandle) {
    const std::vector<CandleChart::Candle> candles(4, {10, 12, 9, 11, 5});
    const double none = std::nan("");
    const struct {
        double minimum, maximum;
        bool drawn;
    } ranges[] = {{0, 0, false}, {11, 11, false}, {none, none, true}, {none, 30, true}, {8, 13, true}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(std::to_string(r.minimum) + " " + std::to_string(r.maximum));
        CandleChart chart;
        chart.resize(700, 400);
        chart.show();
        chart.SetCandles(candles, {"a", "b", "c", "d"});
        chart.SetVolumeRange(0);
        chart.SetPriceRange(r.minimum, r.maximum);
        EXPECT_EQ(RisingCandleInk(chart.grab().toImage()) > 0, r.drawn);
    }
}

}  // namespace
