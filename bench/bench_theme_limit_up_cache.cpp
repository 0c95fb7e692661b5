// Storing one theme day into the theme limit-up cache of 10 and of 500 trading days.
//
// The file is read, changed and written whole under its lock, so a store costs in proportion to the
// file. Each seeded day holds 30 themes with 6 limit-up, 2 broken-board and 3 pullback records each.
// Counters: bytes_written (the file's size after the store) and bytes_per_second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/datetime.h"
#include "common/json_reader.h"
#include "common/program_folder.h"
#include "harvane/mining/theme_limit_up_cache.h"
#include "support/temp_folder.h"

namespace {

constexpr int kThemesPerDay = 30;

std::string DayText(int index) {
    return FormatDateTime(MakeDateTime(2022, 1, 3, 0, 0, 0) + index, 1, 1);
}

std::string ThemeName(int t) {
    return "题材板块" + std::to_string(t);
}

// The two changes that building and loading one theme day make.
std::vector<ThemeDayChange> ThemeDay(const std::string& day, int t) {
    ThemeDayChange limitUp{ThemeDayChange::Kind::kLimitUp, day, ThemeName(t), {}, {}};
    ThemeDayChange pullbacks{ThemeDayChange::Kind::kPullback, day, ThemeName(t), {}, {}};
    for (int s = 0; s < 6; ++s) {
        const std::string code = std::to_string(600000 + t * 50 + s);
        limitUp.records.push_back(ThemeLimitUpRecordJson(
            {code, "测试股份" + std::to_string(s), std::to_string(1 + s % 4), "机器人、芯片、算力",
             s < 3 ? "龙" + std::string(s == 0   ? "一"
                                        : s == 1 ? "二"
                                                 : "三")
                   : "",
             s % 2 ? "首板" : "", std::to_string(1715218200 + s * 61)}));
    }
    for (int s = 0; s < 2; ++s)
        limitUp.broken.push_back(R"({"gpdm":"3000)" + std::to_string(10 + s) +
                                 R"(","gpmc":"炸板股份","lb":"1","gptc":"机器人、芯片"})");
    for (int s = 0; s < 3; ++s)
        pullbacks.records.push_back(R"({"gpdm":"0020)" + std::to_string(10 + s) +
                                    R"(","gpmc":"大面股份","lb":"-9.5","gptc":"机器人、芯片"})");
    return {limitUp, pullbacks};
}

void BM_ThemeLimitUpCacheStore(benchmark::State& state) {
    TempFolder temp;
    SetProgramFolder(temp.Path());
    const int days = static_cast<int>(state.range(0));
    {
        JsonReader seed;
        for (int d = 0; d < days; ++d)
            for (int t = 0; t < kThemesPerDay; ++t)
                for (const ThemeDayChange& c : ThemeDay(DayText(d), t)) ApplyThemeDayChange(seed, c);
        SaveJsonDataFile(DataFilePath(kThemeLimitUpCacheFile), seed);
    }
    // The newest day of one theme, rebuilt as a pick of the theme detail stores it.
    const std::vector<ThemeDayChange> changes = ThemeDay(DayText(days - 1), 7);
    for (auto _ : state) benchmark::DoNotOptimize(StoreThemeDayChanges(changes));
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(DataFilePath(kThemeLimitUpCacheFile), ec);
    state.counters["bytes_written"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    SetProgramFolder("");
}
BENCHMARK(BM_ThemeLimitUpCacheStore)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
