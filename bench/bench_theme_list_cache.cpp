// The sector window's theme-list cache on files of 10 and 500 days (21 themes a day): showing a cached
// day (read and parse the whole file, take the day) and adding a day (read, add, write through a
// temporary file under the file's lock). Both grow with the file; counter file_bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/data_file.h"
#include "common/json_reader.h"
#include "common/program_folder.h"
#include "harvane/sectors/theme_list.h"
#include "support/temp_folder.h"

namespace {

const char* const kNames[] = {"机器人", "芯片", "算力", "低空经济", "固态电池", "人工智能", "数据要素"};

std::string Day(int index) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", 2020 + index / 360, 1 + (index / 30) % 12,
                  1 + index % 30);
    return buf;
}

std::vector<ThemeListRecord> MakeDay(int seed) {
    std::vector<ThemeListRecord> records;
    for (int j = 0; j < 21; ++j)
        records.push_back({kNames[(seed + j) % 7], std::to_string(801000 + j), std::to_string(12000 - j * 97),
                           "", std::to_string(j % 4), "+1.50", "-1234.57万"});
    return records;
}

class Folder {
  public:
    explicit Folder(int days) {
        SetProgramFolder(temp_.Path());
        JsonReader cache;
        cache.SetExpression(JsonPath().Key(kThemeListCacheRoot), "{}");
        SaveJsonDataFile(ThemeListCachePath(), cache);
        for (int i = 0; i < days; ++i) AddThemeDayToCache(Day(i), MakeDay(i));
    }
    ~Folder() { SetProgramFolder(""); }

  private:
    TempFolder temp_;
};

void SetFileCounter(benchmark::State& state) {
    std::error_code ec;
    state.counters["file_bytes"] =
        double(std::filesystem::file_size(std::filesystem::u8path(ThemeListCachePath()), ec));
}

void BM_ShowCachedThemeDay(benchmark::State& state) {
    const int days = int(state.range(0));
    Folder folder(days);
    const std::string day = Day(days / 2);
    for (auto _ : state) benchmark::DoNotOptimize(ReadCachedThemeDay(day));
    SetFileCounter(state);
}
BENCHMARK(BM_ShowCachedThemeDay)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_AddThemeDay(benchmark::State& state) {
    const int days = int(state.range(0));
    Folder folder(days);
    const std::vector<ThemeListRecord> records = MakeDay(days);
    int next = days;
    for (auto _ : state) benchmark::DoNotOptimize(AddThemeDayToCache(Day(next++), records));
    SetFileCounter(state);
}
BENCHMARK(BM_AddThemeDay)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
