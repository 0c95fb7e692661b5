// Marking and clearing a well-used TongDaXin mark file (5000 marked stocks) on the window thread.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "common/gbk.h"
#include "common/tdx_marks.h"

namespace {

std::string Code(int i) {
    std::string digits = std::to_string(100000 + i).substr(1);
    return (i % 2 ? "6" : "0") + digits;
}

// A mark file of n stocks, each marked some day in March 2024.
std::string MarkFile(int n) {
    std::vector<TdxMarkRow> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({Code(i), "2连板", "机器人+AI", "09:31:00", "公司主营工业机器人\r\n\r\n订单增长"});
    TdxMarkOptions o;
    o.sourceTag = "[开盘啦]";
    std::string text;
    for (int day = 1; day <= 10; ++day) {
        o.tradingDate = "2024-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
        std::vector<TdxMarkRow> part(rows.begin() + (day - 1) * n / 10, rows.begin() + day * n / 10);
        text = ApplyTdxMarks(text, part, o);
    }
    return text;
}

void BM_MarkDayInBigFile(benchmark::State& state) {
    const std::string file = MarkFile(5000);
    std::vector<TdxMarkRow> today;
    for (int i = 0; i < state.range(0); ++i)
        today.push_back({Code(i * 7), "3连板", "机器人+AI", "09:30:00", "说明"});
    TdxMarkOptions o;
    o.sourceTag = "[选股宝]";
    o.overlay = true;
    o.tradingDate = "2024-03-15";
    for (auto _ : state) benchmark::DoNotOptimize(ApplyTdxMarks(file, today, o));
}
BENCHMARK(BM_MarkDayInBigFile)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_ClearBigFile(benchmark::State& state) {
    const std::string file = MarkFile(5000);
    for (auto _ : state) benchmark::DoNotOptimize(ClearTdxMarksInText(file, TdxMarkAge::Days5, "2024-03-15"));
}
BENCHMARK(BM_ClearBigFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
