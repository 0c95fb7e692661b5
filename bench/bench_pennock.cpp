// Pennock's idle cost: the 10-second tick against unchanged answers from a local server.
//   BM_RefreshTick    one tick (the probe, then every fetch the tick starts, until they have ended);
//                     CPU time is the whole process's (the in-process server's side included)
//   BM_IdleMemory     resident memory after 10 and after 360 ticks (an hour of refreshes)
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
#include "pennock/strip_window.h"
#include "support/fixtures.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace {

// The answers every request of the strip gets.
void AnswerEverything(TestServer& server) {
    server.Answer("GET", "/www.baidu.com/", ReadFixture("quelline/probe_page.html"));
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
};

long ResidentKb() {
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
        const long after10 = ResidentKb();
        for (int i = 10; i < 360; ++i) strip.Tick();
        const long after360 = ResidentKb();
        state.counters["rss_after_10_kb"] = double(after10);
        state.counters["rss_after_360_kb"] = double(after360);
        state.counters["growth_kb"] = double(after360 - after10);
    }
}
BENCHMARK(BM_IdleMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
