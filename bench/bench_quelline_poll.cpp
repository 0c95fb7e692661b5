// Quelline's 2-second alert poll against a local server (offscreen window).
//   BM_ReadUnchangedAnswer   the poll's own work on an answer it has seen: parse, skip five known ids
//   BM_PollUnchangedAnswer   a whole poll (request, answer, nothing new); process CPU time, so the
//                            in-process server's share is counted too
//   BM_PollMemory            heap growth between poll 10 and poll 1,800 of an unchanged answer
//                            (a minute is 30 polls: 1,800 polls are an hour)
//   BM_PollNewRows           five new events a poll: heap per added row
//   BM_RefreshHotData        a 5,000-row ranking answer into 热门概念.txt and 股票代码.txt (and the surge
//                            plates into 题材上涨理由.txt), process CPU; counter: bytes written
//   BM_AddStockAlertRow      one stock row against a 5,000-line hot-concept text (the stock on the last line)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <atomic>

#include "bench_support.h"
#include "common/json_reader.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/program_folder.h"
#include "quelline/alert_poll.h"
#include "quelline/alert_rows.h"
#include "quelline/hot_data.h"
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
        folder.Write("配置.ini",
                     "[Quelline]\r\n\xD2\xEC\xB6\xAF\xCC\xE1\xD0\xD1=\xD5\xE6\r\n");  // 异动提醒=真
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

// Reads `answer` once, then again on every turn of the benchmark (its events are known by then); gives
// the number of events it read.
int ReadAnswerRepeatedly(benchmark::State& state, const std::string& answer) {
    AlertPollInput input;
    JsonReader reader;
    EntryList ids, spoken;
    Guarded<std::string> queue;
    RunAlertPoll(answer, input, reader, ids, spoken, queue);
    for (auto _ : state) benchmark::DoNotOptimize(RunAlertPoll(answer, input, reader, ids, spoken, queue));
    return ids.Count();
}

void BM_ReadUnchangedAnswer(benchmark::State& state) {
    ReadAnswerRepeatedly(state, ReadFixture("quelline/feed_five.json"));
}

// An answer far longer than the five events the feed is asked for: the poll reads its first five.
void BM_ReadOversizedAnswer(benchmark::State& state) {
    std::string answer = R"({"data":[)";
    for (int i = 0; i < 50000; ++i)
        answer += std::string(i ? "," : "") + R"({"id":)" + std::to_string(100000 - i) +
                  R"(,"event_type":11000,"event_timestamp":1695868265,"plate_abnormal_event_data":)"
                  R"({"plate_name":"机器人","pcp":0.0312,"related_stocks":[]}})";
    answer += "]}";
    if (ReadAnswerRepeatedly(state, answer) != 5)
        state.SkipWithError("more than the five events asked for were read");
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

// A ranking answer of `rows` rows with every column the hot data reads.
std::string RankingAnswer(int rows) {
    std::string list;
    for (int r = 0; r < rows; ++r) {
        const std::string code = std::to_string((r % 3 == 0 ? 600000 : r % 3 == 1 ? 1 : 300000) + r);
        std::string padded = std::string(6 - std::min<size_t>(6, code.size()), '0') + code;
        std::string row =
            "[\"" + padded + "\",\"股票" + std::to_string(r) + "\",\"龙头\",\"1\",\"机器人、芯片、算力\"";
        for (int c = 5; c < 23; ++c) row += ",1.5";
        row += ",\"首板\",0,0]";
        list += (r ? "," : "") + row;
    }
    return R"({"errcode":"0","list":[)" + list + "]}";
}

void BM_RefreshHotData(benchmark::State& state) {
    TempFolder folder;
    SetProgramFolder(folder.Path());
    TestServer server;
    ScopedBaseUrl redirect(server);
    server.Answer("POST", "/apphwhq.longhuvip.com/w1/api/index.php", RankingAnswer(5000));
    server.Answer("GET", "/flash-api.xuangubao.cn/api/surge_stock/plates", ReadFixture("caches/surge.json"));
    double bytes = 0;
    for (auto _ : state) {
        hotDataFirstRun = 1;
        RefreshHotData();
        bytes = double(folder.Read("热门概念.txt").size() + folder.Read("股票代码.txt").size() +
                       folder.Read("题材上涨理由.txt").size());
        server.ForgetRequests();
    }
    state.counters["bytes_written"] = bytes;
    SetProgramFolder("");
}

void BM_AddStockAlertRow(benchmark::State& state) {
    OpenMonitor monitor("{}");
    monitor.Open();
    std::string concepts;
    for (int r = 0; r < 5000; ++r)
        concepts += std::to_string(600000 + r) + ".SS|股票" + std::to_string(r) +
                    "fg龙头fg|rq融rq|gn机器人、芯片gn|zt首板zt\r\n";
    hotConceptText.Set(concepts);
    StockAlert alert;
    alert.timeOfDay = "10:30:42";
    alert.type = "10001";
    alert.name = "股票4999";
    alert.symbol = "604999.SS";
    alert.change = "0.1";
    alert.topics = "机器人、芯片";
    int rows = 0;
    for (auto _ : state) {
        AddStockAlertRow(monitor.window, alert);
        if (++rows == 500) {
            state.PauseTiming();
            monitor.window.AlertList()->DeleteAllRows();
            rows = 0;
            state.ResumeTiming();
        }
    }
}

BENCHMARK(BM_ReadUnchangedAnswer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadOversizedAnswer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PollUnchangedAnswer)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PollMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PollNewRows)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RefreshHotData)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_AddStockAlertRow)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
