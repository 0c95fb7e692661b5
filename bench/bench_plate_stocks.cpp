// The stock list of a 50-stock plate against a local test server, to the last row: warm (every
// industry already in the plate's cache file: the pool and the ranking only) and cold (an empty cache:
// also two company requests per stock, 100 in all, and the file written at the end).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "common/data_file.h"
#include "common/program_folder.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/sectors/plate_stocks.h"
#include "harvane/state/globals.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace {

std::string ServerPath(const std::string& url) {
    const std::size_t start = url.find("://") + 2;
    return url.substr(start, url.find('?') - start);
}

std::string Ranking() {
    std::string body = R"({"list":[)";
    for (int i = 0; i < 50; ++i) {
        if (i) body += ",";
        body +=
            "[\"" + std::to_string(600000 + i) +
            R"(","\u673a\u5668\u4eba","\u82af\u7247\u3001\u7b97\u529b",0,0,"12.3","3.45","123456789","1.2",0,"6000000000",0,0,"-1234567",0,0,0,0,0,0,0,0,0,"\u9996\u677f","",0,0,0,")" +
            (i < 10 ? "150000000" : "0") + R"(",0,0,0,0,0,0,0,"1.2",0,0,"tag"])";
    }
    return body + "]}";
}

struct Env {
    TempFolder folder;
    TestServer server;
    ScopedBaseUrl redirect{server};
    Env() {
        SetProgramFolder(folder.Path());
        std::filesystem::create_directories(std::filesystem::u8path(DataFolder()));
        currentTradingDate.Set("2024-02-08");
        server.Answer("GET", ServerPath(ThsSectorLimitUpPoolUrl("2024-02-08")),
                      R"({"data":{"info":[{"code":"600001","last_limit_up_time":"1707370200"}]}})");
        server.Answer("GET", "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php", Ranking());
        server.Answer("GET", ServerPath(CompanyBaseInfoUrl("x")),
                      R"({"data":{"industry":{"hy2":"a","hy3":"b"}}})");
        server.Answer("GET", ServerPath(CompanyBusinessListUrl("x")),
                      R"({"data":{"business_name_list":[{"name":"c"}]}})");
    }
    ~Env() { SetProgramFolder(""); }
};

const PlateStocksRequest kRequest{"801001", "机器人", "2024-02-08", "1", "1", "6", "2024-02-08"};

void BM_PlateStocksWarm(benchmark::State& state) {
    Env env;
    LoadPlateStocks(kRequest);  // fills the cache file
    for (auto _ : state) benchmark::DoNotOptimize(LoadPlateStocks(kRequest));
}
BENCHMARK(BM_PlateStocksWarm)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlateStocksCold(benchmark::State& state) {
    Env env;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(std::filesystem::u8path(PlateStocksCachePath("机器人")));
        state.ResumeTiming();
        benchmark::DoNotOptimize(LoadPlateStocks(kRequest));
    }
}
BENCHMARK(BM_PlateStocksCold)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
