#pragma once
// Charts over Qt Charts: curves, bars, pie and candlesticks. Every chart has one x axis that all its
// series share: point i of every series sits at x = i, under label i (labels such as "05-06").
// The axis carries only the labels it shows, so the cost of a chart grows linearly with its points
// whatever its labels are (repeated or empty ones included). Colours are 0xAARRGGBB.
#include <QChartView>
#include <cstdint>
#include <string>
#include <vector>

class QCategoryAxis;
class QValueAxis;
class QLineSeries;
class QScatterSeries;
class QBarSeries;
class QPieSeries;
class QStackedBarSeries;
class CandleItem;

// Shared frame of the charts: the look, the title, the x labels, the y axis.
class KitChartView : public QChartView {
    Q_OBJECT
  public:
    explicit KitChartView(QWidget* parent = nullptr);
    void SetTitle(const std::string& title);
    void SetXLabels(const std::vector<std::string>& labels);
    std::vector<std::string> XLabels() const;
    // The labels as one text, each followed by "&&" ("05-09&&05-10&&"); "" removes them.
    void SetXLabelText(const std::string& text);
    std::string XLabelText() const;
    // Fixed y range; AutoYRange goes back to fitting the data.
    void SetYRange(double minimum, double maximum);
    void AutoYRange();
    void SetLegendVisible(bool visible);
    // The labels the axis shows now (every step-th one, so that they do not overlap).
    std::vector<std::string> ShownXLabels() const;

  signals:
    // A click in the plot area: the x label index under the pointer (-1 outside the labels).
    void XClicked(int index);

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void ApplyLabels();
    int XIndexAt(QPointF viewPos) const;
    // Recomputes the y range from the data unless it is fixed.
    virtual void FitY() = 0;
    void Attach(QAbstractSeries* series, QValueAxis* y = nullptr);

    QCategoryAxis* x_;
    QValueAxis* y_;
    bool fixedY_ = false;
    std::vector<QString> labels_;
    int labelStep_ = 0;
    std::size_t appliedCount_ = 0;  // labels_ size when the axis was last set up
};

// Curves: several series of values over the x labels; clicking or hovering a point reports it.
class CurveChart : public KitChartView {
    Q_OBJECT
  public:
    explicit CurveChart(QWidget* parent = nullptr);
    int AddSeries(const std::string& name, std::uint32_t argb, int width = 2);
    int SeriesCount() const;
    void SetPoints(int series, const std::vector<double>& values);
    std::vector<double> Points(int series) const;
    void SetSeriesVisible(int series, bool visible);
    void SetSeriesName(int series, const std::string& name);
    // Shows each point as a dot with its value above it.
    void SetPointLabelsVisible(int series, bool visible);
    void ClearSeries();

  signals:
    void PointClicked(int series, int index);
    // entered false when the pointer leaves the point.
    void PointHovered(int series, int index, bool entered);

  protected:
    void FitY() override;

  private:
    std::vector<QLineSeries*> series_;
};

// Bars: one or more value sets over the x labels, side by side.
class BarChart : public KitChartView {
    Q_OBJECT
  public:
    explicit BarChart(QWidget* parent = nullptr);
    int AddSet(const std::string& name, std::uint32_t argb);
    void SetValues(int set, const std::vector<double>& values);
    std::vector<double> Values(int set) const;
    int SetCount() const;
    void ClearSets();
    void SetValueLabelsVisible(bool visible);

  signals:
    void BarClicked(int set, int index);

  protected:
    void FitY() override;

  private:
    QBarSeries* bars_;
};

// Pie: labelled slices.
class PieChart : public QChartView {
    Q_OBJECT
  public:
    explicit PieChart(QWidget* parent = nullptr);
    void SetTitle(const std::string& title);
    int AddSlice(const std::string& label, double value, std::uint32_t argb = 0);
    int SliceCount() const;
    double SliceValue(int slice) const;
    void ClearSlices();
    void SetHole(double fraction);  // 0: a full pie

  signals:
    void SliceClicked(int slice);

  private:
    QPieSeries* pie_;
};

// Candlesticks with volume bars below them and moving averages over them, all on one x axis.
// Rising days are red, falling days green. The candles are drawn by the chart itself over an
// invisible line of the closes, which puts them on the shared axis like every other series.
class CandleChart : public KitChartView {
    Q_OBJECT
  public:
    struct Candle {
        double open = 0, high = 0, low = 0, close = 0, volume = 0;
    };
    explicit CandleChart(QWidget* parent = nullptr);
    // Replaces the candles and their labels; the averages are recomputed.
    void SetCandles(const std::vector<Candle>& candles, const std::vector<std::string>& labels);
    int CandleCount() const;
    // Adds a moving average of the closes over `period` days; returns its index.
    int AddAverage(int period, std::uint32_t argb);
    // The average's values (NaN where fewer than `period` candles precede).
    std::vector<double> Average(int average) const;
    void Clear();

  signals:
    void CandleClicked(int index);

  protected:
    void FitY() override;

  private:
    friend class CandleItem;
    void RebuildAverages();
    std::vector<Candle> candles_;
    QLineSeries* closes_;
    CandleItem* candleItem_;
    QStackedBarSeries* volume_;
    QValueAxis* volumeAxis_;
    struct Avg {
        int period;
        QLineSeries* line;
    };
    std::vector<Avg> averages_;
};
