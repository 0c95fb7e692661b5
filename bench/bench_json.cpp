// JSON reader costs on answers and cache files shaped like the real ones.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/data_file.h"
#include "common/json_reader.h"
#include "support/temp_folder.h"

namespace {

// "\uXXXX" escapes of some Chinese characters, as the services send them.
std::string EscapedChinese(int seed, int chars) {
    static const char* kChars[] = {"82af", "7247", "673a", "5668", "4eba", "65b0", "80fd", "6e90",
                                   "6c7d", "8f66", "533b", "836f", "519b", "5de5", "7535", "529b"};
    std::string s;
    for (int i = 0; i < chars; ++i) s += std::string("\\u") + kChars[(seed * 7 + i * 3) % 16];
    return s;
}

// A KaiPanLa-like answer: {"list":[[40 fields] x rows], ...}.
std::string MakeAnswer(int rows) {
    std::string s = R"({"errcode":"0","ttag":0.0123,"Count":)" + std::to_string(rows) + R"(,"list":[)";
    for (int r = 0; r < rows; ++r) {
        if (r) s += ',';
        s += '[';
        for (int f = 0; f < 40; ++f) {
            if (f) s += ',';
            if (f == 0) {
                s += '"' + std::to_string(600000 + r) + '"';
            } else if (f % 4 == 1) {
                s += '"' + EscapedChinese(r + f, 2 + (r + f) % 4) + '"';
            } else if (f % 4 == 2) {
                s += std::to_string((r * 37 + f * 11) % 100000) + "." + std::to_string((r + f) % 100);
            } else {
                s += std::to_string(1600000000 + r * 13 + f);
            }
        }
        s += ']';
    }
    s += "]}";
    return s;
}

const std::string& Answer() {
    static const std::string text = MakeAnswer(5000);
    return text;
}

void BM_ParseAnswer(benchmark::State& state) {
    const std::string& text = Answer();
    for (auto _ : state) {
        JsonReader r;
        benchmark::DoNotOptimize(r.ParseJsonText(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["answer_MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_ParseAnswer)->Unit(benchmark::kMillisecond);

// Every row's first 10 fields by indexed path, as the loaders read them.
void BM_IndexedRead(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    JsonReader r;
    r.ParseJsonText(MakeAnswer(rows));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const int n = r.GetCount("list");
        for (int i = 0; i < n; ++i) {
            const std::string row = "list[" + std::to_string(i) + "][";
            for (int f = 0; f < 10; ++f) {
                const std::string text = r.GetText(row + std::to_string(f) + "]");
                bytes += text.size();
            }
        }
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * rows * 10);
}
BENCHMARK(BM_IndexedRead)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The reader alone: the same reads with the path texts made beforehand.
void BM_IndexedReadOnly(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    JsonReader r;
    r.ParseJsonText(MakeAnswer(rows));
    std::vector<std::string> paths;
    for (int i = 0; i < rows; ++i)
        for (int f = 0; f < 10; ++f)
            paths.push_back("list[" + std::to_string(i) + "][" + std::to_string(f) + "]");
    std::size_t bytes = 0;
    for (auto _ : state)
        for (const auto& p : paths) bytes += r.GetText(p).size();
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * rows * 10);
}
BENCHMARK(BM_IndexedReadOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A ten-day cache file of about 1 MB: read, add a day and drop the oldest, write back.
void BM_CacheFileUpdate(benchmark::State& state) {
    const TempFolder dir;
    const std::string path = dir.File("cache.json");
    JsonReader cache;
    std::string dayValue;
    {
        JsonReader day;
        day.ParseJsonText("[]");
        for (int i = 0; i < 900; ++i)
            day.AddArrayItem(R"({"code":")" + std::to_string(600000 + i) +
                                 R"(","name":"芯片机器人","reason":")" + "人工智能算力新能源汽车" +
                                 R"(","time":1700000000,"amount":123456789.5})",
                             "", true);
        dayValue = day.ToJsonText();
    }
    for (int d = 1; d <= 10; ++d)
        cache.SetText(JsonPath().Key("2024-01-" + std::to_string(10 + d)), dayValue, true);
    SaveJsonDataFile(path, cache);
    const auto fileSize = std::filesystem::file_size(path);
    int next = 21;
    for (auto _ : state) {
        UpdateDataFile(path, [&](JsonReader& doc) {
            std::vector<std::string> days;
            doc.GetMemberNames(days, "");
            doc.DeleteMember(JsonPath().Key(days.front()));
            doc.SetText(JsonPath().Key("2024-01-" + std::to_string(next++)), dayValue, true);
        });
    }
    state.counters["file_MB"] = static_cast<double>(fileSize) / 1e6;
}
BENCHMARK(BM_CacheFileUpdate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
