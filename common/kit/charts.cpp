#include "common/kit/charts.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QGraphicsItem>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "common/kit/kit.h"

namespace {
const QColor kBackground(0x14, 0x17, 0x1D);
const QColor kGrid(0x2E, 0x34, 0x3E);
const QColor kLabel(0xB8, 0xBE, 0xC8);
const QColor kUp(0xF0, 0x3C, 0x3C);
const QColor kDown(0x1E, 0xC8, 0x5A);

// The property of a bar set that lists its places without a value.
constexpr const char* kMissingBars = "kitMissingBars";

void StyleChart(QChart* chart) {
    chart->setTheme(QChart::ChartThemeDark);
    chart->setBackgroundBrush(kBackground);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setLabelColor(kLabel);
    chart->setTitleBrush(kLabel);
}

void StyleAxis(QAbstractAxis* axis) {
    axis->setLabelsColor(kLabel);
    axis->setGridLineColor(kGrid);
    axis->setLinePenColor(kGrid);
    QFont f = axis->labelsFont();
    f.setPointSize(8);
    axis->setLabelsFont(f);
}

// A candle with all four prices: one with a missing price is no candle (not drawn, not pointed at).
bool IsDrawnCandle(const CandleChart::Candle& c) {
    return std::isfinite(c.open) && std::isfinite(c.high) && std::isfinite(c.low) && std::isfinite(c.close);
}

// A "nice" range around [lo, hi].
void NiceRange(double& lo, double& hi) {
    if (!std::isfinite(lo) || !std::isfinite(hi)) {
        lo = 0;
        hi = 1;
        return;
    }
    if (hi - lo < 1e-9) {
        double pad = std::max(1.0, std::fabs(hi) * 0.05);
        lo -= pad;
        hi += pad;
        return;
    }
    double pad = (hi - lo) * 0.08;
    lo -= pad;
    hi += pad;
}
}  // namespace

// ================================================================================================
KitChartView::KitChartView(QWidget* parent) : QChartView(parent) {
    auto* chart = new QChart;
    StyleChart(chart);
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    // Point marks and point labels reach beyond the areas the chart marks as changed: only a whole
    // repaint removes the marks of replaced or removed points.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    x_ = new QCategoryAxis(chart);
    y_ = new QValueAxis(chart);
    StyleAxis(x_);
    StyleAxis(y_);
    x_->setTruncateLabels(false);
    x_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x_->setRange(-0.5, 0.5);
    QFont xf = x_->labelsFont();
    xf.setPointSize(7);
    x_->setLabelsFont(xf);
    y_->setLabelFormat(QStringLiteral("%.4g"));
    // Four digits read well for small values; from 10000 up they would show in exponent form
    // ("1.236e+04"), so such axes write their values whole.
    connect(y_, &QValueAxis::rangeChanged, this, [this](qreal lo, qreal hi) {
        y_->setLabelFormat(std::max(std::fabs(lo), std::fabs(hi)) >= 10000 ? QStringLiteral("%.0f")
                                                                           : QStringLiteral("%.4g"));
        // An axis that ClearYRange has hidden shows again with its next range.
        if (hi > lo && !y_->isVisible()) y_->setVisible(true);
    });
    chart->addAxis(x_, Qt::AlignBottom);
    chart->addAxis(y_, Qt::AlignLeft);
}

void KitChartView::SetTitle(const std::string& title) {
    CheckWindowThread("KitChartView::SetTitle");
    chart()->setTitle(ToQ(title));
}

void KitChartView::SetXLabels(const std::vector<std::string>& labels) {
    CheckWindowThread("KitChartView::SetXLabels");
    DataChanged();
    labels_.clear();
    for (const auto& l : labels) labels_.push_back(ToQ(l));
    labelStep_ = 0;
    ApplyLabels();
}

void KitChartView::ApplyLabels() {
    // Show every step-th label so they never overlap. Point i sits at x = i on a value axis; only the
    // shown labels become categories, each ending at its point, so the axis holds at most as many
    // texts as fit on it, however many points there are.
    const int n = int(labels_.size());
    int widest = 1;
    QFontMetrics fm(x_->labelsFont());
    for (const QString& l : labels_) widest = std::max(widest, fm.horizontalAdvance(l) + 8);
    double plotWidth = chart()->plotArea().width() > 10 ? chart()->plotArea().width() : width() * 0.85;
    int fit = std::max(1, int(plotWidth / widest));
    int step = n > fit ? (n + fit - 1) / fit : 1;
    if (step == labelStep_ && appliedCount_ == labels_.size()) return;
    labelStep_ = step;
    appliedCount_ = labels_.size();
    for (const QString& old : x_->categoriesLabels()) x_->remove(old);
    x_->setStartValue(-0.5);
    // The axis keys its categories by text: a label shown again gets as many invisible marks as it
    // was shown before (at most the few shown labels, never the point count). An empty label gets one
    // more: the axis takes a category without text as one starting at its minimum and lays the
    // categories after it out from there, moving every label.
    std::unordered_map<QString, int> shown;
    for (int i = 0; i < n; i += step) {
        int& seen = shown[labels_[i]];
        x_->append(labels_[i] + QString(seen + (labels_[i].isEmpty() ? 1 : 0), QChar(0x200B)), i);
        ++seen;
    }
    x_->setRange(-0.5, std::max(0.5, n - 0.5));
}

void KitChartView::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    if (!labels_.empty()) ApplyLabels();
}

std::vector<std::string> KitChartView::XLabels() const {
    CheckWindowThread("KitChartView::XLabels");
    std::vector<std::string> out;
    for (const QString& s : labels_) out.push_back(FromQ(s));
    return out;
}

void KitChartView::SetXLabelText(const std::string& text) {
    std::vector<std::string> labels;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t next = text.find("&&", pos);
        if (next == std::string::npos) next = text.size();
        labels.push_back(text.substr(pos, next - pos));
        pos = next + 2;
    }
    SetXLabels(labels);
}

std::string KitChartView::XLabelText() const {
    std::string text;
    for (const std::string& label : XLabels()) text += label + "&&";
    return text;
}

std::vector<std::string> KitChartView::ShownXLabels() const {
    CheckWindowThread("KitChartView::ShownXLabels");
    std::vector<std::string> out;
    for (QString label : x_->categoriesLabels()) {
        label.remove(QChar(0x200B));
        out.push_back(FromQ(label));
    }
    return out;
}

void KitChartView::SetYRange(double minimum, double maximum) {
    CheckWindowThread("KitChartView::SetYRange");
    fixedY_ = true;
    y_->setRange(minimum, maximum);
}

void KitChartView::AutoYRange() {
    CheckWindowThread("KitChartView::AutoYRange");
    fixedY_ = false;
    FitY();
}

void KitChartView::ClearYRange() {
    CheckWindowThread("KitChartView::ClearYRange");
    fixedY_ = false;
    y_->setRange(0, 0);
    // The chart keeps drawing the axis of its last range: it is hidden until it has a range again.
    y_->setVisible(false);
}

void KitChartView::SetDisplayStyle(int style) {
    CheckWindowThread("KitChartView::SetDisplayStyle");
    style_ = style;
    ApplyStyle();
}

KitChartView::StyleLook KitChartView::Look() const {
    struct Entry {
        int style;
        StyleLook look;
    };
    static constexpr Entry kLooks[] = {
        {8, {false, false, 2}},   {15, {true, false, 2}},   {16431, {false, false, 1}},
        {49152, {true, true, 2}}, {49159, {true, true, 3}},
    };
    for (const Entry& e : kLooks)
        if (e.style == style_) return e.look;
    return StyleLook{};
}

void KitChartView::SetLegendVisible(bool visible) {
    CheckWindowThread("KitChartView::SetLegendVisible");
    chart()->legend()->setVisible(visible);
}

void KitChartView::Attach(QAbstractSeries* series, QValueAxis* y) {
    chart()->addSeries(series);
    series->attachAxis(x_);
    series->attachAxis(y ? y : y_);
}

int KitChartView::XIndexAt(QPointF viewPos) const {
    QPointF scene = mapToScene(viewPos.toPoint());
    QPointF chartPos = chart()->mapFromScene(scene);
    if (!chart()->plotArea().contains(chartPos)) return -1;
    int n = int(labels_.size());
    if (n == 0) return -1;
    double fraction = (chartPos.x() - chart()->plotArea().left()) / chart()->plotArea().width();
    int index = int(std::floor(fraction * n));
    return index >= 0 && index < n ? index : -1;
}

void KitChartView::mouseReleaseEvent(QMouseEvent* event) {
    QChartView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    int index = XIndexAt(event->position());
    if (index >= 0) emit XClicked(index);
}

// ================================================================================================
CurveChart::CurveChart(QWidget* parent) : KitChartView(parent) {}

int CurveChart::AddSeries(const std::string& name, std::uint32_t argb, int width) {
    CheckWindowThread("CurveChart::AddSeries");
    DataChanged();
    auto* s = new QLineSeries(chart());
    s->setName(ToQ(name));
    QPen pen(argb ? ArgbColor(argb) : QColor(0x4A, 0x9E, 0xFF));
    pen.setWidth(width);
    s->setPen(pen);
    Attach(s);
    int index = int(series_.size());
    series_.push_back(s);
    attributes_.push_back(CurveAttributes{});
    StyleSeries(s);
    connect(s, &QLineSeries::clicked, this,
            [this, index](const QPointF& p) { emit PointClicked(index, int(std::lround(p.x()))); });
    connect(s, &QLineSeries::hovered, this, [this, index](const QPointF& p, bool state) {
        emit PointHovered(index, int(std::lround(p.x())), state);
    });
    return index;
}

int CurveChart::SeriesCount() const {
    CheckWindowThread("CurveChart::SeriesCount");
    return int(series_.size());
}

void CurveChart::SetPoints(int series, const std::vector<double>& values) {
    SetSparsePoints(series, std::vector<std::optional<double>>(values.begin(), values.end()));
}

void CurveChart::SetSparsePoints(int series, const std::vector<std::optional<double>>& values) {
    CheckWindowThread("CurveChart::SetPoints");
    DataChanged();
    if (series < 0 || series >= int(series_.size())) return;
    QList<QPointF> points;
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i]) points.append(QPointF(double(i), *values[i]));
    series_[series]->replace(points);
    StyleSeries(series_[series]);  // a lone point's mark
    FitY();
}

void CurveChart::SetCurveAttributes(int series, std::uint32_t argb, const CurveAttributes& attributes) {
    CheckWindowThread("CurveChart::SetCurveAttributes");
    if (series < 0 || series >= int(series_.size())) return;
    QPen pen = series_[series]->pen();
    if (argb) pen.setColor(ArgbColor(argb));
    series_[series]->setPen(pen);
    attributes_[size_t(series)] = attributes;
    StyleSeries(series_[series]);
}

std::uint32_t CurveChart::SeriesColor(int series) const {
    CheckWindowThread("CurveChart::SeriesColor");
    if (series < 0 || series >= int(series_.size())) return 0;
    return ColorArgb(series_[series]->pen().color());
}

CurveAttributes CurveChart::SeriesAttributes(int series) const {
    CheckWindowThread("CurveChart::SeriesAttributes");
    if (series < 0 || series >= int(series_.size())) return {};
    return attributes_[size_t(series)];
}

void CurveChart::StyleSeries(QLineSeries* s) {
    const auto at = std::find(series_.begin(), series_.end(), s);
    if (at == series_.end()) return;
    const CurveAttributes& a = attributes_[size_t(at - series_.begin())];
    const StyleLook look = Look();
    QPen pen = s->pen();
    pen.setWidth(look.width);
    s->setPen(pen);
    // A line needs two points: a lone point is drawn as its mark, also in the styles without marks.
    s->setPointsVisible(look.marks || s->count() == 1);
    s->setMarkerSize(a.markSize > 0 ? a.markSize : 5);
    s->setPointLabelsVisible(look.values);
    s->setPointLabelsFormat(QStringLiteral("@yPoint"));
    s->setPointLabelsColor(pen.color());
    QFont font = s->pointLabelsFont();
    if (a.labelSize > 0) font.setPixelSize(a.labelSize);
    s->setPointLabelsFont(font);
}

void CurveChart::ApplyStyle() {
    for (QLineSeries* s : series_) StyleSeries(s);
}

std::vector<double> CurveChart::Points(int series) const {
    CheckWindowThread("CurveChart::Points");
    std::vector<double> out;
    if (series < 0 || series >= int(series_.size())) return out;
    for (const QPointF& p : series_[series]->points()) out.push_back(p.y());
    return out;
}

std::optional<double> CurveChart::PointAt(int series, int index) const {
    CheckWindowThread("CurveChart::PointAt");
    if (series < 0 || series >= int(series_.size())) return std::nullopt;
    for (const QPointF& p : series_[series]->points())
        if (std::lround(p.x()) == index) return p.y();
    return std::nullopt;
}

std::vector<std::optional<double>> CurveChart::SparsePoints(int series) const {
    CheckWindowThread("CurveChart::SparsePoints");
    std::vector<std::optional<double>> out;
    if (series < 0 || series >= int(series_.size())) return out;
    for (const QPointF& p : series_[series]->points()) {
        const long place = std::lround(p.x());
        if (place < 0) continue;
        if (std::size_t(place) >= out.size()) out.resize(std::size_t(place) + 1);
        out[std::size_t(place)] = p.y();
    }
    return out;
}

void CurveChart::SetSeriesVisible(int series, bool visible) {
    CheckWindowThread("CurveChart::SetSeriesVisible");
    if (series >= 0 && series < int(series_.size())) series_[series]->setVisible(visible);
}

void CurveChart::SetSeriesName(int series, const std::string& name) {
    CheckWindowThread("CurveChart::SetSeriesName");
    if (series >= 0 && series < int(series_.size())) series_[series]->setName(ToQ(name));
}

void CurveChart::SetPointLabelsVisible(int series, bool visible) {
    CheckWindowThread("CurveChart::SetPointLabelsVisible");
    if (series < 0 || series >= int(series_.size())) return;
    series_[series]->setPointLabelsVisible(visible);
    series_[series]->setPointLabelsFormat(QStringLiteral("@yPoint"));
    series_[series]->setPointLabelsColor(series_[series]->pen().color());
}

void CurveChart::ClearSeries() {
    CheckWindowThread("CurveChart::ClearSeries");
    DataChanged();
    for (QLineSeries* s : series_) {
        chart()->removeSeries(s);
        delete s;
    }
    series_.clear();
    attributes_.clear();
}

void CurveChart::FitY() {
    if (fixedY_) return;
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (QLineSeries* s : series_)
        for (const QPointF& p : s->points()) {
            lo = std::min(lo, p.y());
            hi = std::max(hi, p.y());
        }
    NiceRange(lo, hi);
    y_->setRange(lo, hi);
}

// ================================================================================================
BarChart::BarChart(QWidget* parent) : KitChartView(parent), bars_(new QBarSeries(this)) {
    Attach(bars_);
    connect(bars_, &QBarSeries::clicked, this,
            [this](int index, QBarSet* set) { emit BarClicked(int(bars_->barSets().indexOf(set)), index); });
}

int BarChart::AddSet(const std::string& name, std::uint32_t argb) {
    CheckWindowThread("BarChart::AddSet");
    auto* set = new QBarSet(ToQ(name));
    if (argb) {
        set->setColor(ArgbColor(argb));
        set->setBorderColor(ArgbColor(argb));
    }
    set->setLabelColor(kLabel);
    bars_->append(set);
    return int(bars_->count()) - 1;
}

void BarChart::SetSetColor(int set, std::uint32_t argb) {
    CheckWindowThread("BarChart::SetSetColor");
    if (set < 0 || set > 63) return;
    while (bars_->count() <= set) AddSet({}, 0);
    QBarSet* s = bars_->barSets().at(set);
    s->setColor(ArgbColor(argb));
    s->setBorderColor(ArgbColor(argb));
}

std::uint32_t BarChart::SetColor(int set) const {
    CheckWindowThread("BarChart::SetColor");
    if (set < 0 || set >= bars_->count()) return 0;
    return ColorArgb(bars_->barSets().at(set)->color());
}

void BarChart::ApplyStyle() {
    const StyleLook look = Look();
    bars_->setLabelsVisible(look.values);
    bars_->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
}

void BarChart::SetValues(int set, const std::vector<double>& values) {
    SetSparseValues(set, std::vector<std::optional<double>>(values.begin(), values.end()));
}

void BarChart::SetSparseValues(int set, const std::vector<std::optional<double>>& values) {
    CheckWindowThread("BarChart::SetSparseValues");
    if (set < 0 || set >= bars_->count()) return;
    QBarSet* s = bars_->barSets().at(set);
    s->remove(0, s->count());
    // A place without a value holds a bar of no height, which draws neither a bar nor a value label; the
    // set remembers which places those are.
    QList<qreal> list;
    QList<int> missing;
    for (std::size_t i = 0; i < values.size(); ++i) {
        list.append(values[i].value_or(0));
        if (!values[i]) missing.append(int(i));
    }
    s->setProperty(kMissingBars, QVariant::fromValue(missing));
    s->append(list);
    FitY();
}

std::vector<double> BarChart::Values(int set) const {
    CheckWindowThread("BarChart::Values");
    std::vector<double> out;
    for (const std::optional<double>& v : SparseValues(set)) out.push_back(v.value_or(0));
    return out;
}

std::vector<std::optional<double>> BarChart::SparseValues(int set) const {
    CheckWindowThread("BarChart::SparseValues");
    std::vector<std::optional<double>> out;
    if (set < 0 || set >= bars_->count()) return out;
    QBarSet* s = bars_->barSets().at(set);
    const QList<int> missing = s->property(kMissingBars).value<QList<int>>();
    for (int i = 0; i < s->count(); ++i)
        out.push_back(missing.contains(i) ? std::nullopt : std::optional<double>(s->at(i)));
    return out;
}

int BarChart::SetCount() const {
    CheckWindowThread("BarChart::SetCount");
    return int(bars_->count());
}

void BarChart::ClearSets() {
    CheckWindowThread("BarChart::ClearSets");
    bars_->clear();
}

void BarChart::SetValueLabelsVisible(bool visible) {
    CheckWindowThread("BarChart::SetValueLabelsVisible");
    bars_->setLabelsVisible(visible);
    bars_->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
}

void BarChart::FitY() {
    if (fixedY_) return;
    double lo = 0, hi = 0;
    for (QBarSet* s : bars_->barSets())
        for (int i = 0; i < s->count(); ++i) {
            lo = std::min(lo, s->at(i));
            hi = std::max(hi, s->at(i));
        }
    if (hi - lo < 1e-9) hi = lo + 1;
    y_->setRange(lo < 0 ? lo * 1.1 : 0, hi > 0 ? hi * 1.15 : 0);
}

// ================================================================================================
PieChart::PieChart(QWidget* parent) : QChartView(parent), pie_(new QPieSeries(this)) {
    auto* chart = new QChart;
    StyleChart(chart);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->addSeries(pie_);
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    connect(pie_, &QPieSeries::clicked, this,
            [this](QPieSlice* slice) { emit SliceClicked(int(pie_->slices().indexOf(slice))); });
    connect(pie_, &QPieSeries::hovered, this, [this](QPieSlice* slice, bool entering) {
        emit SliceHovered(int(pie_->slices().indexOf(slice)), entering);
    });
}

void PieChart::SetTitle(const std::string& title) {
    CheckWindowThread("PieChart::SetTitle");
    chart()->setTitle(ToQ(title));
}

int PieChart::AddSlice(const std::string& label, double value, std::uint32_t argb) {
    CheckWindowThread("PieChart::AddSlice");
    QPieSlice* s = pie_->append(ToQ(label), value);
    if (argb) s->setColor(ArgbColor(argb));
    s->setLabelColor(kLabel);
    s->setLabelVisible(labelsVisible_);
    s->setBorderColor(kBackground);
    return int(pie_->count()) - 1;
}

int PieChart::SliceCount() const {
    CheckWindowThread("PieChart::SliceCount");
    return int(pie_->count());
}

double PieChart::SliceValue(int slice) const {
    CheckWindowThread("PieChart::SliceValue");
    return slice >= 0 && slice < pie_->count() ? pie_->slices().at(slice)->value() : 0;
}

std::uint32_t PieChart::SliceColor(int slice) const {
    CheckWindowThread("PieChart::SliceColor");
    return slice >= 0 && slice < pie_->count() ? pie_->slices().at(slice)->color().rgba() : 0;
}

void PieChart::SetLabelsVisible(bool visible) {
    CheckWindowThread("PieChart::SetLabelsVisible");
    labelsVisible_ = visible;
    for (QPieSlice* s : pie_->slices()) s->setLabelVisible(visible);
}

void PieChart::SetLegendVisible(bool visible) {
    CheckWindowThread("PieChart::SetLegendVisible");
    chart()->legend()->setVisible(visible);
}

void PieChart::ClearSlices() {
    CheckWindowThread("PieChart::ClearSlices");
    pie_->clear();
}

void PieChart::SetHole(double fraction) {
    CheckWindowThread("PieChart::SetHole");
    pie_->setHoleSize(std::clamp(fraction, 0.0, 0.9));
}

// ================================================================================================
// The candles of a CandleChart, drawn in the plot area at the positions the closes' line maps them to.
class CandleItem : public QGraphicsItem {
  public:
    explicit CandleItem(CandleChart* owner) : QGraphicsItem(owner->chart()), owner_(owner) {
        setZValue(10);  // over the volume bars and the averages' lines
    }
    QRectF boundingRect() const override { return owner_->chart()->plotArea(); }
    void Relayout() {
        prepareGeometryChange();
        update();
    }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        const std::vector<CandleChart::Candle>& candles = owner_->candles_;
        if (candles.empty()) return;
        QChart* chart = owner_->chart();
        const QRectF plot = chart->plotArea();
        p->setClipRect(plot);
        auto at = [&](double x, double y) { return chart->mapToPosition(QPointF(x, y), owner_->closes_); };
        const double step = at(1, 0).x() - at(0, 0).x();
        // A value axis without a span (an empty range, min == max) or a plot without room maps every
        // slot to one place: there is no slot to put a candle in, so none is drawn.
        if (!std::isfinite(step) || step <= 0) return;
        const double body = std::max(1.0, step * 0.7);
        const double firstShown = std::floor((plot.left() - at(0, 0).x()) / step) - 1;
        const int first = int(std::clamp(firstShown, 0.0, double(candles.size())));
        for (int i = first; i < int(candles.size()); ++i) {
            const CandleChart::Candle& c = candles[size_t(i)];
            if (!IsDrawnCandle(c)) continue;
            const double x = at(i, c.close).x();
            if (x - body > plot.right()) break;
            const QColor color = c.close >= c.open ? kUp : kDown;
            p->setPen(QPen(color, 1));
            p->drawLine(QPointF(x, at(i, c.high).y()), QPointF(x, at(i, c.low).y()));
            const double top = at(i, std::max(c.open, c.close)).y(),
                         bottom = at(i, std::min(c.open, c.close)).y();
            p->fillRect(QRectF(x - body / 2, top, body, std::max(1.0, bottom - top)), color);
        }
    }

  private:
    CandleChart* owner_;
};

CandleChart::CandleChart(QWidget* parent)
    : KitChartView(parent),
      closes_(new QLineSeries(this)),
      candleItem_(nullptr),
      volume_(new QStackedBarSeries(this)),
      volumeAxis_(new QValueAxis(this)) {
    volumeAxis_->setVisible(false);
    chart()->addAxis(volumeAxis_, Qt::AlignRight);
    y_->setLabelsColor(Qt::transparent);  // no candle yet
    // Volume first, so the candles and averages are drawn over it.
    auto* up = new QBarSet(QStringLiteral("量"));
    auto* down = new QBarSet(QString());
    up->setColor(QColor(kUp.red(), kUp.green(), kUp.blue(), 150));
    up->setBorderColor(Qt::transparent);
    down->setColor(QColor(kDown.red(), kDown.green(), kDown.blue(), 150));
    down->setBorderColor(Qt::transparent);
    volume_->append(up);
    volume_->append(down);
    volume_->setBarWidth(0.7);
    Attach(volume_, volumeAxis_);
    closes_->setName(QStringLiteral("K线"));
    closes_->setPen(Qt::NoPen);
    Attach(closes_);
    chart()->legend()->setVisible(false);
    candleItem_ = new CandleItem(this);
    connect(chart(), &QChart::plotAreaChanged, this, [this] { candleItem_->Relayout(); });
    connect(y_, &QValueAxis::rangeChanged, this, [this] { candleItem_->Relayout(); });
    connect(this, &KitChartView::XClicked, this, [this](int index) {
        if (HasCandleAt(index)) emit CandleClicked(index);
    });
    setMouseTracking(true);
}

void CandleChart::SetCandles(const std::vector<Candle>& candles, const std::vector<std::string>& labels) {
    CheckWindowThread("CandleChart::SetCandles");
    candles_ = candles;
    QList<QPointF> closes;
    QList<qreal> up, down;
    closes.reserve(qsizetype(candles.size()));
    bool anyDrawn = false;
    for (size_t i = 0; i < candles.size(); ++i) {
        const Candle& c = candles[i];
        if (IsDrawnCandle(c)) {
            closes.append(QPointF(double(i), c.close));
            anyDrawn = true;
        }
        bool rising = c.close >= c.open;
        up.append(rising ? c.volume : 0);
        down.append(rising ? 0 : c.volume);
    }
    closes_->replace(closes);
    QBarSet* upSet = volume_->barSets().at(0);
    QBarSet* downSet = volume_->barSets().at(1);
    upSet->remove(0, upSet->count());
    downSet->remove(0, downSet->count());
    upSet->append(up);
    downSet->append(down);
    std::vector<std::string> names = labels;
    names.resize(candles.size());
    SetXLabels(names);
    RebuildAverages();
    FitY();
    // Without a candle the value axis has no prices to show: no figures of an empty or earlier range.
    // The figures turn see-through rather than go, so that the plot keeps its place.
    y_->setLabelsColor(anyDrawn ? kLabel : QColor(Qt::transparent));
    candleItem_->Relayout();
}

bool CandleChart::HasCandleAt(int index) const {
    CheckWindowThread("CandleChart::HasCandleAt");
    if (index < 0 || index >= int(candles_.size())) return false;
    const Candle& c = candles_[size_t(index)];
    return IsDrawnCandle(c);
}

int CandleChart::CandleCount() const {
    CheckWindowThread("CandleChart::CandleCount");
    return int(candles_.size());
}

int CandleChart::AddAverage(int period, std::uint32_t argb) {
    CheckWindowThread("CandleChart::AddAverage");
    auto* line = new QLineSeries(this);
    line->setName(QStringLiteral("MA%1").arg(period));
    QPen pen(argb ? ArgbColor(argb) : QColor(Qt::white));
    pen.setWidthF(1.2);
    line->setPen(pen);
    Attach(line);
    averages_.push_back({std::max(1, period), line, {}});
    RebuildAverages();
    return int(averages_.size()) - 1;
}

int CandleChart::AddAverageLine(std::uint32_t argb, bool overVolume) {
    CheckWindowThread("CandleChart::AddAverageLine");
    auto* line = new QLineSeries(this);
    QPen pen(argb ? ArgbColor(argb) : QColor(Qt::white));
    pen.setWidthF(1.2);
    line->setPen(pen);
    Attach(line, overVolume ? volumeAxis_ : nullptr);
    averages_.push_back({0, line, {}});
    return int(averages_.size()) - 1;
}

void CandleChart::SetAverageValues(int average, const std::vector<double>& values) {
    CheckWindowThread("CandleChart::SetAverageValues");
    if (average < 0 || average >= int(averages_.size()) || averages_[average].period != 0) return;
    averages_[average].values = values;
    QList<QPointF> points;
    for (size_t i = 0; i < values.size(); ++i)
        if (!std::isnan(values[i])) points.append(QPointF(double(i), values[i]));
    averages_[average].line->replace(points);
}

void CandleChart::SetVolumeBars(const std::vector<double>& rising, const std::vector<double>& falling) {
    CheckWindowThread("CandleChart::SetVolumeBars");
    const auto fill = [](QBarSet* set, const std::vector<double>& values) {
        set->remove(0, set->count());
        QList<qreal> list;
        for (double v : values) list.append(v);
        set->append(list);
    };
    fill(volume_->barSets().at(0), rising);
    fill(volume_->barSets().at(1), falling);
    for (size_t i = 0; i < candles_.size(); ++i)
        candles_[i].volume = (i < rising.size() ? rising[i] : 0) + (i < falling.size() ? falling[i] : 0);
    FitY();
}

std::vector<double> CandleChart::VolumeBars(bool rising) const {
    CheckWindowThread("CandleChart::VolumeBars");
    const QBarSet* set = volume_->barSets().at(rising ? 0 : 1);
    std::vector<double> out;
    for (int i = 0; i < set->count(); ++i) out.push_back(set->at(i));
    return out;
}

void CandleChart::SetVolumeColors(std::uint32_t risingArgb, std::uint32_t fallingArgb) {
    CheckWindowThread("CandleChart::SetVolumeColors");
    volume_->barSets().at(0)->setColor(ArgbColor(risingArgb));
    volume_->barSets().at(1)->setColor(ArgbColor(fallingArgb));
}

void CandleChart::SetPriceRange(double minimum, double maximum) {
    CheckWindowThread("CandleChart::SetPriceRange");
    fixedY_ = true;
    y_->setRange(minimum - (maximum - minimum) / 3, maximum);
}

void CandleChart::SetVolumeRange(double maximum) {
    CheckWindowThread("CandleChart::SetVolumeRange");
    fixedVolume_ = true;
    volumeMaximum_ = maximum;
    FitY();
}

std::pair<double, double> CandleChart::PriceRange() const {
    CheckWindowThread("CandleChart::PriceRange");
    const double lo = y_->min(), hi = y_->max();
    // Undo the room left for the volume bars: lo = min - (max - min) / 3.
    return {(3 * lo + hi) / 4, hi};
}

double CandleChart::VolumeRangeMaximum() const {
    CheckWindowThread("CandleChart::VolumeRangeMaximum");
    return volumeAxis_->max() / 4;
}

int CandleChart::AreaAt(QPointF position) const {
    const QRectF plot = chart()->plotArea();
    const QPointF p = chart()->mapFromScene(mapToScene(position.toPoint()));
    if (!plot.contains(p)) return -1;
    // The volume bars take the lowest quarter of the plot.
    return p.y() >= plot.bottom() - plot.height() / 4 ? kVolumeArea : kCandleArea;
}

void CandleChart::mouseMoveEvent(QMouseEvent* event) {
    KitChartView::mouseMoveEvent(event);
    const int area = AreaAt(event->position());
    // The candle under the pointer: its slot while the pointer is over the candle area.
    int index = area == kCandleArea ? XIndexAt(event->position()) : -1;
    if (!HasCandleAt(index)) index = -1;
    if (index != hoverIndex_) {
        if (hoverIndex_ >= 0) emit CandleHovered(false, hoverIndex_);
        hoverIndex_ = index;
        if (index >= 0) emit CandleHovered(true, index);
    }
    if (area != pointerArea_) {
        if (pointerArea_ >= 0) emit PointerOverArea(pointerArea_, false);
        pointerArea_ = area;
        if (area >= 0) emit PointerOverArea(area, true);
    }
    if (area >= 0) emit PointerMovedInArea(area, event->position().toPoint());
}

void CandleChart::leaveEvent(QEvent* event) {
    KitChartView::leaveEvent(event);
    if (hoverIndex_ >= 0) emit CandleHovered(false, hoverIndex_);
    hoverIndex_ = -1;
    if (pointerArea_ >= 0) emit PointerOverArea(pointerArea_, false);
    pointerArea_ = -1;
}

std::vector<double> CandleChart::Average(int average) const {
    CheckWindowThread("CandleChart::Average");
    std::vector<double> out(candles_.size(), std::numeric_limits<double>::quiet_NaN());
    if (average < 0 || average >= int(averages_.size())) return out;
    if (averages_[average].period == 0) return averages_[average].values;
    int period = averages_[average].period;
    double sum = 0;
    for (size_t i = 0; i < candles_.size(); ++i) {
        sum += candles_[i].close;
        if (i >= size_t(period)) sum -= candles_[i - period].close;
        if (i + 1 >= size_t(period)) out[i] = sum / period;
    }
    return out;
}

void CandleChart::RebuildAverages() {
    for (int a = 0; a < int(averages_.size()); ++a) {
        if (averages_[a].period == 0) continue;  // given values stay
        std::vector<double> values = Average(a);
        QList<QPointF> points;
        for (size_t i = 0; i < values.size(); ++i)
            if (!std::isnan(values[i])) points.append(QPointF(double(i), values[i]));
        averages_[a].line->replace(points);
    }
}

void CandleChart::Clear() {
    CheckWindowThread("CandleChart::Clear");
    SetCandles({}, {});
}

void CandleChart::FitY() {
    double maxVolume = 0;
    for (const Candle& c : candles_) maxVolume = std::max(maxVolume, c.volume);
    if (fixedVolume_) maxVolume = volumeMaximum_;
    // Volume bars take the lowest quarter of the plot.
    volumeAxis_->setRange(0, maxVolume > 0 ? maxVolume * 4 : 1);
    if (fixedY_) return;
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (const Candle& c : candles_) {
        if (!IsDrawnCandle(c)) continue;
        lo = std::min(lo, c.low);
        hi = std::max(hi, c.high);
    }
    NiceRange(lo, hi);
    // Leave the lowest quarter to the volume bars.
    y_->setRange(lo - (hi - lo) / 3, hi);
}
