// Quelline's 2-second alert poll against a local server (offscreen window).
//   BM_ReadUnchangedAnswer   the poll's own work on an answer it has seen: parse, skip five known ids
//   BM_PollUnchangedAnswer   a whole poll (request, answer, nothing new); process CPU time, so the
//                            in-process server's share is counted too
//   BM_PollMemory            heap growth between poll 10 and poll 1,800 of an unchanged answer
//                            (a minute is 30 polls: 1,800 polls are an hour)
//   BM_PollNewRows           five new events a poll: heap per added row
#include <benchmark/benchmark.h>

#include <QApplication>
#include <atomic>

#include "common/json_reader.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "bench_support.h"
#include "common/program_folder.h"
#include "quelline/alert_poll.h"
#include "quelline/monitor_globals.h"
#include "quelline/monitor_window.h"
#include "support/fixtures.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace {

const std::string kFeedPath = "/flash-api.xuangubao.cn/api/event/history";

// A window opened against a local server that answers the feed with `answer` (or the handler).
struct OpenMonitor {
    explicit OpenMonitor(const std::string& answer) {
        SetProgramFolder(folder.Path());
        folder.Write("配置.ini", "[Quelline]\r\n\xD2\xEC\xB6\xAF\xCC\xE1\xD0\xD1=\xD5\xE6\r\n");  // 异动提醒=真
        InitMonitorGlobals();
        SetReachabilityProbe([] { return 1; });
        SetMonitorWorkerStarter([](const char*, std::function<void()>) {});
        SetMessageBoxHook([](const std::string&, const std::string&, const std::string&) {});
        server.Answer("GET", kFeedPath, answer);
    }
    bool Open() {
        window.resize(381, 680);
        window.show();
        return OpenMonitorWindow(window);
    }
    ~OpenMonitor() {
        SetReachabilityProbe({});
        SetMonitorWorkerStarter({});
        SetMessageBoxHook({});
        SetProgramFolder("");
    }
    TempFolder folder;
    TestServer server;
    ScopedBaseUrl redirect{server};
    MonitorWindow window;
};

void BM_ReadUnchangedAnswer(benchmark::State& state) {
    const std::string answer = ReadFixture("quelline/feed_five.json");
    AlertPollInput input;
    JsonReader reader;
    EntryList ids, spoken;
    Guarded<std::string> queue;
    RunAlertPoll(answer, input, reader, ids, spoken, queue);
    for (auto _ : state) benchmark::DoNotOptimize(RunAlertPoll(answer, input, reader, ids, spoken, queue));
}

void BM_PollUnchangedAnswer(benchmark::State& state) {
    OpenMonitor monitor(ReadFixture("quelline/feed_five.json"));
    if (!monitor.Open()) return state.SkipWithError("the window did not open");
    for (auto _ : state) PollAlertFeed(monitor.window);
    if (monitor.window.AlertList()->RowCount() != 2) state.SkipWithError("rows changed");
}

void BM_PollMemory(benchmark::State& state) {
    for (auto _ : state) {
        OpenMonitor monitor(ReadFixture("quelline/feed_five.json"));
        monitor.Open();
        // The server's record of the requests is dropped before each reading: only the program counts.
        for (int i = 1; i < 10; ++i) PollAlertFeed(monitor.window);
        monitor.server.ForgetRequests();
        const size_t after10 = HeapInUse();
        for (int i = 10; i < 1800; ++i) PollAlertFeed(monitor.window);
        monitor.server.ForgetRequests();
        const double growth = double(HeapInUse()) - double(after10);
        state.counters["heap_growth_bytes"] = growth;
    }
}

void BM_PollNewRows(benchmark::State& state) {
    constexpr int kPolls = 200;
    for (auto _ : state) {
        OpenMonitor monitor("{}");
        std::atomic<int> next{1000};
        monitor.server.Handle("GET", kFeedPath, [&next](const RecordedRequest&, TestConnection& c) {
            std::string data;
            const int first = next.fetch_add(5);
            for (int i = 4; i >= 0; --i)
                data += std::string(data.empty() ? "" : ",") + R"({"id":)" + std::to_string(first + i) +
                        R"(,"event_type":11000,"event_timestamp":1695868265,"plate_abnormal_event_data":)"
                        R"({"plate_name":"机器人","pcp":0.0312,"related_stocks":[)"
                        R"({"name":"埃斯顿","symbol":"002747.SZ","pcp":0.1001},)"
                        R"({"name":"拓斯达","symbol":"300607.SZ","pcp":0.011},)"
                        R"({"name":"三花智控","symbol":"002050.SZ","pcp":-0.011}]}})";
            c.Send(OkAnswer(R"({"data":[)" + data + "]}"));
        });
        monitor.Open();
        const int rowsBefore = monitor.window.AlertList()->RowCount();
        monitor.server.ForgetRequests();
        const size_t before = HeapInUse();
        for (int i = 0; i < kPolls; ++i) PollAlertFeed(monitor.window);
        monitor.server.ForgetRequests();
        const int added = monitor.window.AlertList()->RowCount() - rowsBefore;
        state.counters["rows_added"] = added;
        state.counters["bytes_per_row"] = added ? (double(HeapInUse()) - double(before)) / added : 0;
    }
}

BENCHMARK(BM_ReadUnchangedAnswer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PollUnchangedAnswer)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PollMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PollNewRows)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
