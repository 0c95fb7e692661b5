#pragma once
// What a test reads of a kit chart: the series it draws and whether its value axis shows.
#include <QAbstractAxis>
#include <QChart>

#include "common/kit/charts.h"

// The series of a curve chart, the value sets of a bar chart (0 for any other chart).
inline int DrawnSeries(KitChartView* view) {
    if (auto* curve = qobject_cast<CurveChart*>(view)) return curve->SeriesCount();
    if (auto* bars = qobject_cast<BarChart*>(view)) return bars->SetCount();
    return 0;
}

// Whether the value axis shows, and with it its figures.
inline bool ShowsValueAxis(KitChartView* view) {
    return view->chart()->axes(Qt::Vertical).at(0)->isVisible();
}
