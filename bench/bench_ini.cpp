// Reading settings as the start-up does: 34 values from a settings file that this process has not
// read yet (its time stamp moves before each round), for a normal file (8 KB) and a grown one
// (54 MB of sections nobody reads, the real ones at the end).
//   BM_StartupSettingReads/KB   time of the 34 reads
//   BM_SettingReadAfterWrite    one write then one read (the write goes to disk at once)
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "common/gbk.h"
#include "common/ini.h"
#include "support/temp_folder.h"

namespace {

std::string SettingsText(std::size_t fillerBytes) {
    std::string text;
    text.reserve(fillerBytes + 4096);
    for (int s = 0; text.size() < fillerBytes; ++s) {
        text += "[旧记录" + std::to_string(s) + "]\r\n";
        for (int k = 0; k < 40; ++k)
            text += "键" + std::to_string(k) + "=值" + std::to_string(s * 40 + k) + "\r\n";
    }
    for (int s = 0; s < 9; ++s) {
        text += "[设置" + std::to_string(s) + "]\r\n";
        for (int k = 0; k < 4; ++k) text += "名" + std::to_string(k) + "=真\r\n";
    }
    return Utf8ToGbk(text);
}

void BM_StartupSettingReads(benchmark::State& state) {
    TempFolder folder;
    const std::string path = folder.File("通达信配置.ini");
    std::ofstream(std::filesystem::path(path), std::ios::binary)
        << SettingsText(std::size_t(state.range(0)) * 1024);
    const auto stamp = std::filesystem::last_write_time(path);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::last_write_time(path, stamp + std::chrono::seconds(++round));
        state.ResumeTiming();
        for (int i = 0; i < 34; ++i)
            benchmark::DoNotOptimize(
                IniRead(path, "设置" + std::to_string(i % 9), "名" + std::to_string(i % 4)));
    }
}

void BM_SettingReadAfterWrite(benchmark::State& state) {
    TempFolder folder;
    const std::string path = folder.File("通达信配置.ini");
    std::ofstream(std::filesystem::path(path), std::ios::binary) << SettingsText(8 * 1024);
    int n = 0;
    for (auto _ : state) {
        IniWrite(path, "设置0", "名0", std::to_string(++n));
        benchmark::DoNotOptimize(IniRead(path, "设置0", "名0"));
    }
}

BENCHMARK(BM_StartupSettingReads)->Arg(8)->Arg(54 * 1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingReadAfterWrite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
