// Speed of the sector playback without the web: the changes of a plate's stocks collected from the
// day's change text, sorted latest first and made into rows.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "harvane/sectors/sector_playback.h"
#include "harvane/sectors/stock_changes.h"

namespace {

// Six-digit codes 600000, 600001, ... (i below 10,000).
std::string Code(int i) {
    const std::string digits = std::to_string(i);
    return "60" + std::string(4 - digits.size(), '0') + digits;
}

// A plate of `stocks` stocks: "code^hot plates" lines.
std::string Ranking(int stocks) {
    std::string text;
    for (int i = 0; i < stocks; ++i) text += Code(i) + "^机器人、芯片、减速器\r\n";
    return text;
}

// The change text after the feed ran twice: two copies of `records` records of 3,000 stocks (two
// thirds of them in the plate), as stockChangesText holds them.
std::string Changes(int records) {
    std::mt19937 random(7);
    std::string run;
    for (int r = 0; r < records; ++r) {
        const int stock = int(random() % 3000);
        const int second = 93000 + int(random() % 50000);
        run += "4!!" + Code(stock) + "@" + StockChangeLabel("4") + "#名称&+10.01|" + std::to_string(second) +
               "\r\n";
    }
    return "\r\n\r\n" + run + run;
}

void BM_Playback(benchmark::State& state) {
    const std::string ranking = Ranking(2000);
    const std::string changes = Changes(int(state.range(0)));
    std::size_t rows = 0;
    for (auto _ : state) {
        Playback playback = BuildPlayback(changes, ranking, PlaybackLook{});
        rows = playback.rows.size();
        benchmark::DoNotOptimize(playback);
    }
    state.counters["rows"] = double(rows);
    state.counters["change_bytes"] = double(changes.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * 2 * state.range(0));
}
BENCHMARK(BM_Playback)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
