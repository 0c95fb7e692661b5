// Speed of the conversions every web answer goes through and of the record-cutting routines.
#include <benchmark/benchmark.h>

#include <string>

#include "common/encoding.h"
#include "common/regex_matcher.h"
#include "common/text.h"

namespace {

// A JSON answer of about 1 MB: Chinese names, codes and numbers.
std::string Answer() {
    std::string s = "{\"list\":[";
    while (s.size() < 1024 * 1024) s.append("[\"600000\",\"浦发银行\",\"银行\",10.25,\"涨停\"],");
    s.append("[]]}");
    return s;
}

// Ten thousand CRLF records "code|name$theme" with blank lines between some of them.
std::string Records() {
    std::string s;
    for (int i = 0; i < 10000; ++i) {
        s.append("600000|浦发银行$银行\r\n");
        if (i % 10 == 0) s.append("  \r\n");
    }
    return s;
}

void BM_Utf8ToAnsi(benchmark::State& state) {
    const std::string answer = Answer();
    for (auto _ : state) benchmark::DoNotOptimize(Utf8ToAnsi(answer));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.size()));
}
BENCHMARK(BM_Utf8ToAnsi);

void BM_TextToWideBytes(benchmark::State& state) {
    const std::string answer = Answer();
    for (auto _ : state) benchmark::DoNotOptimize(WideBytesToText(TextToWideBytes(answer)));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.size()));
}
BENCHMARK(BM_TextToWideBytes);

void BM_CutRecords(benchmark::State& state) {
    const std::vector<std::string> lines = SplitLines(Records());
    for (auto _ : state) {
        for (const std::string& line : lines) {
            benchmark::DoNotOptimize(TextLeftOfSeparator(line, "|"));
            benchmark::DoNotOptimize(TextBetweenMarkers(line, "|", "$"));
            benchmark::DoNotOptimize(TextRightOfSeparator(line, "$"));
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(BM_CutRecords);

void BM_FindLineIndex(benchmark::State& state) {
    const std::string records = Records() + "600001|x$y";
    for (auto _ : state) benchmark::DoNotOptimize(FindLineIndex(records, "600001"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * records.size()));
}
BENCHMARK(BM_FindLineIndex);

void BM_RemoveBlankLines(benchmark::State& state) {
    const std::string records = Records();
    for (auto _ : state) benchmark::DoNotOptimize(RemoveBlankLines(records));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * records.size()));
}
BENCHMARK(BM_RemoveBlankLines);

}  // namespace
BENCHMARK_MAIN();
