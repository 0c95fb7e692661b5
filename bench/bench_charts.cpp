// Applying a chart of N points (the mood chart's shape: three curves over one label per day, many
// labels repeated) and drawing it once, offscreen. Time and heap per point should stay flat from
// 22 to 20,000 points.
//   BM_CurveChart/N   three curves of N points over N labels
//   BM_BarChart/N     two bar sets of N values over N labels
//   BM_CandleChart/N  N candles with their volume bars and a 5-day average
// Counters: us_per_point (wall time of one apply and draw, per point), bytes_per_point (heap the
// filled chart holds beyond the empty one, per point).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <cmath>
#include <memory>

#include "bench_support.h"
#include "common/kit/charts.h"

namespace {

std::vector<std::string> DayLabels(int n) {
    std::vector<std::string> labels;
    labels.reserve(n);
    // Month-day labels repeat every year: repeated labels are the case that once grew the texts.
    for (int i = 0; i < n; ++i)
        labels.push_back((i % 365 < 300 ? "09-" : "10-") + std::to_string(10 + i % 20));
    return labels;
}

std::vector<double> Wave(int n, double scale, double phase) {
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i) v[i] = scale * (1.5 + std::sin(i / 7.0 + phase));
    return v;
}

template <class Chart, class Fill>
void Apply(benchmark::State& state, Fill fill) {
    const int n = int(state.range(0));
    const std::vector<std::string> labels = DayLabels(n);
    double usPerPoint = 0, bytesPerPoint = 0;
    for (auto _ : state) {
        auto chart = std::make_unique<Chart>();
        chart->resize(1000, 400);
        chart->show();
        QCoreApplication::processEvents();
        const size_t before = HeapInUse();
        QElapsedTimer timer;
        timer.start();
        fill(*chart, labels, n);
        chart->grab();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        usPerPoint = seconds * 1e6 / n;
        bytesPerPoint = double(HeapInUse() - before) / n;
    }
    state.counters["us_per_point"] = usPerPoint;
    state.counters["bytes_per_point"] = bytesPerPoint;
}

void BM_CurveChart(benchmark::State& state) {
    Apply<CurveChart>(state, [](CurveChart& c, const std::vector<std::string>& labels, int n) {
        c.SetXLabels(labels);
        for (int s = 0; s < 3; ++s)
            c.SetPoints(c.AddSeries("曲线" + std::to_string(s), 0xFFFF0000u >> s), Wave(n, 10 * (s + 1), s));
    });
}

void BM_BarChart(benchmark::State& state) {
    Apply<BarChart>(state, [](BarChart& c, const std::vector<std::string>& labels, int n) {
        c.SetXLabels(labels);
        for (int s = 0; s < 2; ++s)
            c.SetValues(c.AddSet("数量" + std::to_string(s), 0xFF00FF00u), Wave(n, 5, s));
    });
}

void BM_CandleChart(benchmark::State& state) {
    Apply<CandleChart>(state, [](CandleChart& c, const std::vector<std::string>& labels, int n) {
        std::vector<CandleChart::Candle> candles(n);
        for (int i = 0; i < n; ++i) {
            const double base = 10 + std::sin(i / 5.0);
            candles[i] = {base, base + 0.4, base - 0.3, base + (i % 2 ? 0.2 : -0.2), 1000.0 + i % 100};
        }
        c.SetCandles(candles, labels);
        c.AddAverage(5, 0xFFFFFF00u);
    });
}

BENCHMARK(BM_CurveChart)
    ->Arg(22)
    ->Arg(2000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_BarChart)
    ->Arg(22)
    ->Arg(2000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_CandleChart)
    ->Arg(22)
    ->Arg(2000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
