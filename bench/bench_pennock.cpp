// Pennock's idle cost: the 10-second tick against unchanged answers from a local server (every fetch
// of the strip answered: themes, pools, newsflash, rankings, market panel).
//   BM_RefreshTick    one tick (the probe, then the seven fetches the tick starts, until they have ended);
//                     CPU time is the whole process's (the in-process server's side included)
//   BM_IdleMemory     resident memory after 10 and after 360 ticks (an hour of refreshes)
//   BM_BuildHotThemes          the hot-theme table of a 300-stock pool and 60 plates, built and swapped
//   BM_FetchHotThemes/changed  a whole FetchLimitUpThemes run (two requests) whose answers changed
//   BM_FetchHotThemes/same     ... whose answers equal the last run's
// Run with MARKET_DATA_BASE_URL unset: the benchmark points the program at its own server.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "bench_support.h"
#include "common/kit/kit.h"
#include "common/program_folder.h"
#include "pennock/board_routines.h"
#include "pennock/globals.h"
#include "pennock/program_entry.h"
#include "pennock/strip_window.h"
#include "pennock/theme_tables.h"
#include "pennock/theme_views.h"
#include "support/fixtures.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace {

// A pool of `stocks` limit-up stocks, each related to three of `plates` plates, and the plates answer.
std::string BigPool(int stocks, int plates, int seed = 0) {
    std::string text = R"({"data":[)";
    for (int i = 0; i < stocks; ++i) {
        if (i) text += ",";
        text +=
            R"({"symbol":")" + std::to_string(600000 + i) + R"(.SS","stock_chi_name":"股票)" +
            std::to_string(i) + R"(","limit_up_days":)" + std::to_string(1 + i % 7) +
            R"(,"first_limit_up":1695864600,"last_limit_up":)" + std::to_string(1695864600 + i * 7 + seed) +
            R"(,"price":12.34,"change_percent":0.1001,"buy_lock_volume_ratio":0.0523,"turnover_ratio":0.0876,)"
            R"("total_capital":12345678901,"break_limit_up_times":1,"surge_reason":{"stock_reason":)"
            R"("公司是人形机器人核心零部件供应商，订单饱满","related_plates":[)";
        for (int k = 0; k < 3; ++k)
            text += std::string(k ? "," : "") + R"({"plate_name":"题材)" +
                    std::to_string((i * 7 + k * 13) % plates) + R"("})";
        text += "]}}";
    }
    return text + "]}";
}

std::string BigPlates(int plates) {
    std::string text = R"({"data":{"items":[)";
    for (int k = 0; k < plates; ++k)
        text += std::string(k ? "," : "") + R"({"name":"题材)" + std::to_string(k) +
                R"(","description":"政策催化叠加业绩超预期，板块集体走强"})";
    return text + "]}}";
}

// The answers every request of the strip gets.
void AnswerEverything(TestServer& server) {
    server.Answer("GET", "/www.baidu.com/", ReadFixture("quelline/probe_page.html"));
    server.Answer("GET", "/flash-api.xuangubao.cn/api/surge_stock/plates", BigPlates(60));
    server.Answer("GET", "/flash-api.xuangubao.cn/api/pool/detail", "pool_name=limit_up",
                  OkAnswer(BigPool(300, 60)));
    server.Answer("GET", "/flash-api.xuangubao.cn/api/pool/detail", "pool_name=limit_up_broken",
                  OkAnswer(BigPool(40, 60)));
    server.Answer("GET", "/baoer-api.xuangubao.cn/api/v6/message/newsflash",
                  ReadFixture("pennock/newsflash.json"));
    const std::string live = "/apphwhq.longhuvip.com/w1/api/index.php";
    server.Answer("GET", live, "a=RealRankingInfo_W8", OkAnswer(ReadFixture("rankings/real_ranking.json")));
    server.Answer("GET", "/eq.10jqka.com.cn/open/api/hot_list/v1/hot_stock/a/hour/data.txt",
                  ReadFixture("rankings/ths_hot_list_12.json"));
    server.Answer("GET", live, "a=MarketCapacity",
                  OkAnswer(ReadFixture("pennock/market_capacity_today.json")));
    server.Answer("GET", "/apphis.longhuvip.com/w1/api/index.php", "a=MarketCapacity",
                  OkAnswer(ReadFixture("pennock/market_capacity_2023-09-27.json")));
    server.Answer("POST", live, "apiv=w31", OkAnswer(ReadFixture("pennock/market_info.json")));
    server.Answer("POST", live, "a=ZhangTingExpression", OkAnswer(ReadFixture("pennock/broken_rate.json")));
    server.Answer("POST", live, "a=NorthboundFundsB", OkAnswer(ReadFixture("pennock/northbound.json")));
    server.Answer("GET", "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood",
                  ReadFixture("sentiment/market_mood_22.json"));
}

struct Strip {
    TempFolder folder;
    TestServer server;
    std::unique_ptr<ScopedBaseUrl> redirect;
    std::unique_ptr<BoardStripWindow> window;

    Strip() {
        AnswerEverything(server);
        redirect = std::make_unique<ScopedBaseUrl>(server);
        SetProgramFolder(folder.Path());
        InitBoardGlobals();
        window = std::make_unique<BoardStripWindow>();
        OpenBoardStripWindow(*window);
        window->RefreshTimer()->stop();  // the benchmark ticks by itself
        WaitForFetches();
    }
    ~Strip() {
        window.reset();
        SetProgramFolder("");
    }
    static void WaitForFetches() {
        for (int i = 0; i < kBoardFetchCount; ++i)
            while (BoardFetchRunning(static_cast<BoardFetch>(i)))
                std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    void Tick() {
        RefreshBoardData(*window);
        WaitForFetches();
        QCoreApplication::processEvents();
    }
    // The server keeps every request it got: forget them, so that only the program's memory counts.
    void ForgetRequests() {
        server.Reset();
        AnswerEverything(server);
    }
};

// Resident memory after handing the free memory of every heap arena back to the system (what stays
// resident is what the program holds, not what the allocator keeps for later).
long ResidentKb() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

void BM_RefreshTick(benchmark::State& state) {
    Strip strip;
    for (auto _ : state) strip.Tick();
    state.counters["requests"] = double(strip.server.RequestCount());
}
BENCHMARK(BM_RefreshTick)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_IdleMemory(benchmark::State& state) {
    for (auto _ : state) {
        Strip strip;
        for (int i = 0; i < 10; ++i) strip.Tick();
        strip.ForgetRequests();
        const long after10 = ResidentKb();
        const size_t heap10 = HeapInUse();
        for (int i = 10; i < 360; ++i) strip.Tick();
        strip.ForgetRequests();
        const long after360 = ResidentKb();
        state.counters["rss_after_10_kb"] = double(after10);
        state.counters["rss_after_360_kb"] = double(after360);
        state.counters["rss_growth_kb"] = double(after360 - after10);
        state.counters["heap_growth_kb"] = (double(HeapInUse()) - double(heap10)) / 1024;
    }
}
BENCHMARK(BM_IdleMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BuildHotThemes(benchmark::State& state) {
    const std::string plates = BigPlates(60), pool = BigPool(300, 60);
    for (auto _ : state) {
        HotThemes themes = BuildHotThemes(plates, pool, 2);
        LimitUpThemeTable.Set(std::move(themes.table));
        ThemeButtonList.Set(std::move(themes.buttons));
    }
    state.counters["table_kb"] = double(LimitUpThemeTable.Get().size()) / 1024;
}
BENCHMARK(BM_BuildHotThemes)->Unit(benchmark::kMillisecond);

void BM_FetchHotThemes(benchmark::State& state) {
    const bool changing = state.range(0) == 1;
    TestServer server;
    ScopedBaseUrl redirect(server);
    const std::string plates = BigPlates(60), pools[2] = {BigPool(300, 60, 0), BigPool(300, 60, 1)};
    server.Answer("GET", "/flash-api.xuangubao.cn/api/surge_stock/plates", plates);
    server.Answer("GET", "/flash-api.xuangubao.cn/api/pool/detail", pools[0]);
    InitBoardGlobals();
    themeSortMode = 2;
    FetchLimitUpThemes();
    int run = 0;
    for (auto _ : state) {
        if (changing) {
            state.PauseTiming();
            server.Answer("GET", "/flash-api.xuangubao.cn/api/pool/detail", pools[++run % 2]);
            state.ResumeTiming();
        }
        FetchLimitUpThemes();
    }
    QCoreApplication::processEvents();  // the captions handed to the window thread
    state.SetLabel(changing ? "changed" : "same");
}
BENCHMARK(BM_FetchHotThemes)
    ->Arg(1)
    ->Arg(0)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    KeepFewHeapArenas();  // as the program does
    return RunWidgetBenchmarks(argc, argv);
}
