#pragma once
// Charts over Qt Charts: curves, bars, pie and candlesticks. Every chart has one x axis that all its
// series share: point i of every series sits at x = i, under label i (labels such as "05-06").
// The axis carries only the labels it shows, so the cost of a chart grows linearly with its points
// whatever its labels are (repeated or empty ones included). Colours are 0xAARRGGBB.
#include <QChartView>
#include <cstdint>
#include <optional>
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
    // No value range, as a new chart has: the value axis shows no figures until data or SetYRange give
    // it a range again, and fits the data it gets next.
    void ClearYRange();
    void SetLegendVisible(bool visible);
    // The display style, in the numbers the programs use: 8 a plain line; 15 a line with point
    // marks; 16431 a thin plain line (bars without values); 49152 point marks with their values;
    // 49159 a thicker line with point marks and values (bars with values). Any other number is kept
    // but changes nothing. It applies to the series there are and to those added later. A curve of one
    // point shows its mark in every style (a line needs two).
    void SetDisplayStyle(int style);
    int DisplayStyle() const { return style_; }
    // The labels the axis shows now (every step-th one, so that they do not overlap).
    std::vector<std::string> ShownXLabels() const;
    // Counts the changes of what the chart shows (labels, series, points): a text built from the
    // chart at one count is still right while the count stays.
    std::uint64_t DataRevision() const { return dataRevision_; }

  signals:
    // A click in the plot area: the x label index under the pointer (-1 outside the labels).
    void XClicked(int index);

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void ApplyLabels();
    void DataChanged() { ++dataRevision_; }
    int XIndexAt(QPointF viewPos) const;
    // Recomputes the y range from the data unless it is fixed.
    virtual void FitY() = 0;
    void Attach(QAbstractSeries* series, QValueAxis* y = nullptr);

    // How a display style looks.
    struct StyleLook {
        bool marks = true;    // point marks
        bool values = false;  // value labels
        int width = 2;        // line width
    };
    StyleLook Look() const;
    virtual void ApplyStyle() {}

    QCategoryAxis* x_;
    QValueAxis* y_;
    int style_ = 0;
    bool fixedY_ = false;
    std::vector<QString> labels_;
    int labelStep_ = 0;
    std::size_t appliedCount_ = 0;  // labels_ size when the axis was last set up
    std::uint64_t dataRevision_ = 0;
};

// The further attributes of a curve: the angle of its value labels, a reserved value, its mark shape
// (0 round, 1 square), the size of its point marks and the pixel size of its value labels.
struct CurveAttributes {
    int labelAngle = 0;
    int reserved = 0;
    int markShape = 0;
    int markSize = 5;
    int labelSize = 13;
    bool operator==(const CurveAttributes&) const = default;
};

// Curves: several series of values over the x labels; clicking or hovering a point reports it.
class CurveChart : public KitChartView {
    Q_OBJECT
  public:
    explicit CurveChart(QWidget* parent = nullptr);
    int AddSeries(const std::string& name, std::uint32_t argb, int width = 2);
    int SeriesCount() const;
    void SetPoints(int series, const std::vector<double>& values);
    // Point i at label i for every value there is; a missing value leaves its place without a point.
    void SetSparsePoints(int series, const std::vector<std::optional<double>>& values);
    // The series' colour and further attributes.
    void SetCurveAttributes(int series, std::uint32_t argb, const CurveAttributes& attributes);
    std::uint32_t SeriesColor(int series) const;
    CurveAttributes SeriesAttributes(int series) const;
    std::vector<double> Points(int series) const;
    // The value of the series' point at label `index`; none where the series has no point there.
    std::optional<double> PointAt(int series, int index) const;
    // The points by their places, as SetSparsePoints takes them: up to the last point, a place without
    // a point is none.
    std::vector<std::optional<double>> SparsePoints(int series) const;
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
    void ApplyStyle() override;

  private:
    void StyleSeries(QLineSeries* series);
    std::vector<QLineSeries*> series_;
    std::vector<CurveAttributes> attributes_;
};

// Bars: one or more value sets over the x labels, side by side.
class BarChart : public KitChartView {
    Q_OBJECT
  public:
    explicit BarChart(QWidget* parent = nullptr);
    int AddSet(const std::string& name, std::uint32_t argb);
    // Colours set `set`; a set beyond the last is added first (with the empty sets before it).
    void SetSetColor(int set, std::uint32_t argb);
    std::uint32_t SetColor(int set) const;
    void SetValues(int set, const std::vector<double>& values);
    // Bar i at label i for every value there is; a missing value leaves its place without a bar (and
    // without a value label).
    void SetSparseValues(int set, const std::vector<std::optional<double>>& values);
    // The values of the set's places (a place without a bar counts 0), and with the places that have none.
    std::vector<double> Values(int set) const;
    std::vector<std::optional<double>> SparseValues(int set) const;
    int SetCount() const;
    void ClearSets();
    void SetValueLabelsVisible(bool visible);

  signals:
    void BarClicked(int set, int index);

  protected:
    void FitY() override;
    void ApplyStyle() override;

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
    std::uint32_t SliceColor(int slice) const;
    void ClearSlices();
    void SetHole(double fraction);  // 0: a full pie
    // Whether slices show their labels beside them and the chart its legend (both shown by default).
    void SetLabelsVisible(bool visible);
    void SetLegendVisible(bool visible);

  signals:
    void SliceClicked(int slice);
    // The pointer moved onto a slice (entering) or off it.
    void SliceHovered(int slice, bool entering);

  private:
    QPieSeries* pie_;
    bool labelsVisible_ = true;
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
    // Replaces the candles and their labels; the averages are recomputed. A slot whose prices are not
    // all numbers (NaN) holds no candle: nothing is drawn there and the pointer finds none. While no
    // slot holds a candle the value axis shows no figures.
    void SetCandles(const std::vector<Candle>& candles, const std::vector<std::string>& labels);
    int CandleCount() const;  // slots, with or without a candle
    bool HasCandleAt(int index) const;
    // Adds a moving average of the closes over `period` days; returns its index.
    int AddAverage(int period, std::uint32_t argb);
    // The average's values (NaN where fewer than `period` candles precede; for a line of given values,
    // those values).
    std::vector<double> Average(int average) const;
    void Clear();

    // ---- charts whose figures the caller works out
    // Adds a line of given values, over the prices or over the volume bars; returns its index (an
    // average index). SetAverageValues gives its points (NaN: no point in that slot).
    int AddAverageLine(std::uint32_t argb, bool overVolume);
    void SetAverageValues(int average, const std::vector<double>& values);
    // Puts each slot's volume into one of the two bar sets (after SetCandles, which splits them by
    // close >= open), and colours the sets.
    void SetVolumeBars(const std::vector<double>& rising, const std::vector<double>& falling);
    std::vector<double> VolumeBars(bool rising) const;
    void SetVolumeColors(std::uint32_t risingArgb, std::uint32_t fallingArgb);
    // Fixed ranges: the prices (the volume bars keep the lowest part of the plot below them) and the
    // largest volume (kept until the next SetVolumeRange). AutoYRange goes back to fitting the prices.
    void SetPriceRange(double minimum, double maximum);
    void SetVolumeRange(double maximum);
    std::pair<double, double> PriceRange() const;
    double VolumeRangeMaximum() const;

    // Areas of the plot reported to the pointer signals.
    static constexpr int kCandleArea = 0;
    static constexpr int kVolumeArea = 1;

  signals:
    void CandleClicked(int index);
    // The pointer moved onto (entered) or off a candle.
    void CandleHovered(bool entered, int index);
    // The pointer entered or left an area of the plot, or moved inside one (position in the view).
    void PointerOverArea(int area, bool entered);
    void PointerMovedInArea(int area, QPoint position);

  protected:
    void FitY() override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    friend class CandleItem;
    void RebuildAverages();
    int AreaAt(QPointF position) const;
    std::vector<Candle> candles_;
    QLineSeries* closes_;
    CandleItem* candleItem_;
    QStackedBarSeries* volume_;
    QValueAxis* volumeAxis_;
    struct Avg {
        int period;  // 0: values given by the caller
        QLineSeries* line;
        std::vector<double> values;
    };
    std::vector<Avg> averages_;
    bool fixedVolume_ = false;
    double volumeMaximum_ = 0;
    int pointerArea_ = -1;
    int hoverIndex_ = -1;
};
