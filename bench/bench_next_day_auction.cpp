// The next-day auction window's lists: a theme's cached stocks of a day against KaiPanLa answers of 300
// auction rows and 150 close rows, for 5, 50 and 500 cached stocks.
//
// Each stock is matched to its rows of both answers through an index by code, so beyond reading the two
// answers (the same for every case) the time grows with the stocks alone: the marginal time per stock
// stays flat. Counter: stocks.
#include <benchmark/benchmark.h>

#include <string>

#include "common/json_reader.h"
#include "harvane/themes/next_day_auction_window.h"

namespace {

std::string Code(int i) {
    return std::to_string(600000 + i * 7);
}

// A KaiPanLa stock list of `rows` rows (fields 0 to 28), every third row sealed.
std::string StockList(int rows) {
    std::string out = R"({"errcode":"0","list":[)";
    for (int j = 0; j < rows; ++j) {
        if (j) out += ',';
        out += "[\"" + Code(j) + "\",\"股票" + std::to_string(j) + "\"";
        for (int f = 2; f <= 28; ++f) {
            std::string value = std::to_string((j * 31 + f * 17) % 1000);
            if (f == 6) value = std::to_string(j % 21 - 10) + ".5";
            if (f == 28) value = j % 3 ? "0" : std::to_string(1000000 + j * 12345);
            out += ",\"" + value + "\"";
        }
        out += ']';
    }
    return out + "]}";
}

// The theme's stocks of the day in the limit-up cache; most of them stand in both answers.
JsonReader Cache(int stocks) {
    JsonReader cache;
    cache.ParseJsonText(R"({"选股宝":{"2024-05-09":{}}})");
    const JsonPath theme = JsonPath().Key("选股宝").Key("2024-05-09").Key("机器人");
    for (int i = 0; i < stocks; ++i) {
        JsonReader r;
        r.SetText("gpdm", Code(i % 320) + ".SS");
        r.SetText("gpmc", "股票" + std::to_string(i));
        r.SetText("zt", std::to_string(1 + i % 4));
        r.SetText("zhzt", std::to_string(1715218500 + i * 37));
        r.SetText("ltsz", std::to_string(1000000000 + i * 7919));
        cache.AddArrayItem(r.ToJsonText(), theme, true);
    }
    return cache;
}

void BM_NextDayAuctionLists(benchmark::State& state) {
    const int stocks = static_cast<int>(state.range(0));
    const JsonReader cache = Cache(stocks);
    const std::string auction = StockList(300), close = StockList(150);
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildNextDayAuction(cache, "2024-05-09", "机器人", close, auction));
    state.counters["stocks"] = stocks;
}
BENCHMARK(BM_NextDayAuctionLists)->Arg(5)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
