// One drawing of the leader charts from cache files of 10 and of 500 trading days.
//
// A drawing of a cached theme reads its cache files whole and looks up the ten grid days: the
// KaiPanLa drawing "数据/题材信息.json" and "数据/题材涨停.json", the XuanGuBao drawing
// "数据/选股宝涨停.json". Each seeded day holds 30 themes (KaiPanLa: 6 limit-up, 2 broken-board and 3
// pullback records each; XuanGuBao: 6 stock records each). The time should grow no faster than the
// files. Counters: bytes_read (the files' size) and bytes_per_second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/datetime.h"
#include "common/json_reader.h"
#include "common/program_folder.h"
#include "harvane/boards/limit_up_cache.h"
#include "harvane/mining/leader_charts.h"
#include "harvane/mining/theme_limit_up_cache.h"
#include "support/temp_folder.h"

namespace {

constexpr int kThemesPerDay = 30;
constexpr int kGridDays = 10;

std::string DayText(int index) {
    return FormatDateTime(MakeDateTime(2022, 1, 3, 0, 0, 0) + index, 1, 1);
}

std::string ThemeName(int t) {
    return "题材板块" + std::to_string(t);
}

std::vector<std::string> LastDays(int days) {
    std::vector<std::string> out;
    for (int d = days - kGridDays; d < days; ++d) out.push_back(DayText(d));
    return out;
}

double FileBytes(const char* name) {
    std::error_code ec;
    return double(std::filesystem::file_size(std::filesystem::u8path(DataFilePath(name)), ec));
}

void SeedKaiPanLa(int days) {
    JsonReader info;
    JsonReader limitUps;
    for (int d = 0; d < days; ++d) {
        const std::string day = DayText(d);
        for (int t = 0; t < kThemesPerDay; ++t) {
            if (info.GetType(JsonPath().Key(ThemeName(t))) != kJsonObject)
                info.SetExpression(JsonPath().Key(ThemeName(t)), "{}");
            info.SetText(JsonPath().Key(ThemeName(t)).Key(day), ThemeInfoText(6, 1 + t % 5));
            ThemeDayChange limitUp{ThemeDayChange::Kind::kLimitUp, day, ThemeName(t), {}, {}};
            ThemeDayChange pullbacks{ThemeDayChange::Kind::kPullback, day, ThemeName(t), {}, {}};
            for (int s = 0; s < 6; ++s)
                limitUp.records.push_back(ThemeLimitUpRecordJson(
                    {std::to_string(600000 + t * 50 + s), "测试股份", std::to_string(1 + s % 4),
                     "机器人、芯片", "龙一", "首板", "1715218200"}));
            for (int s = 0; s < 2; ++s)
                limitUp.broken.push_back(R"({"gpdm":"300010","gpmc":"炸板","lb":"1","gptc":"芯片"})");
            for (int s = 0; s < 3; ++s)
                pullbacks.records.push_back(R"({"gpdm":"002010","gpmc":"大面","lb":"-9.5","gptc":"芯片"})");
            ApplyThemeDayChange(limitUps, limitUp);
            ApplyThemeDayChange(limitUps, pullbacks);
        }
    }
    SaveJsonDataFile(DataFilePath(kThemeInfoCacheFile), info);
    SaveJsonDataFile(DataFilePath(kThemeLimitUpCacheFile), limitUps);
}

void SeedXuanGuBao(int days) {
    JsonReader cache;
    cache.SetExpression(JsonPath().Key(kLimitUpCacheMember), "{}");
    for (int d = 0; d < days; ++d) {
        const JsonPath day = JsonPath().Key(kLimitUpCacheMember).Key(DayText(d));
        cache.SetExpression(day, "{}");
        for (int t = 0; t < kThemesPerDay; ++t)
            for (int s = 0; s < 6; ++s)
                cache.AddArrayItem(
                    R"({"gpdm":"600001.SS","gpmc":"测试股份","zt":")" + std::to_string(1 + s % 4) +
                        R"(","sczt":"1715218200","zhzt":"1715218200","gptc":"机器人","ltsz":"1"})",
                    JsonPath(day).Key(ThemeName(t)), true);
    }
    SaveJsonDataFile(DataFilePath(kLimitUpCacheFile), cache);
}

void BM_ThemeHistoryDrawing(benchmark::State& state) {
    TempFolder temp;
    SetProgramFolder(temp.Path());
    const int days = static_cast<int>(state.range(0));
    SeedKaiPanLa(days);
    const std::vector<std::string> grid = LastDays(days);
    for (auto _ : state) {
        JsonReader info;
        JsonReader limitUps;
        LoadJsonDataFile(DataFilePath(kThemeInfoCacheFile), info);
        LoadJsonDataFile(DataFilePath(kThemeLimitUpCacheFile), limitUps);
        benchmark::DoNotOptimize(ComputeThemeHistoryCurves(
            info, limitUps, ThemeName(7), grid, [](int) { return true; },
            [](int) -> std::optional<ThemeHistoryDay> { return std::nullopt; }));
    }
    const double bytes = FileBytes(kThemeInfoCacheFile) + FileBytes(kThemeLimitUpCacheFile);
    state.counters["bytes_read"] = bytes;
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    SetProgramFolder("");
}
BENCHMARK(BM_ThemeHistoryDrawing)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_XuanGuBaoDrawing(benchmark::State& state) {
    TempFolder temp;
    SetProgramFolder(temp.Path());
    const int days = static_cast<int>(state.range(0));
    SeedXuanGuBao(days);
    const std::vector<std::string> grid = LastDays(days);
    for (auto _ : state) {
        JsonReader cache;
        LoadJsonDataFile(DataFilePath(kLimitUpCacheFile), cache);
        benchmark::DoNotOptimize(ComputeXuanGuBaoCurves(cache, ThemeName(7), grid, [](int) { return true; }));
    }
    const double bytes = FileBytes(kLimitUpCacheFile);
    state.counters["bytes_read"] = bytes;
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    SetProgramFolder("");
}
BENCHMARK(BM_XuanGuBaoDrawing)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
