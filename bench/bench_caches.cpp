// One day's update of the limit-up, ladder and theme caches, on caches of 10 and 500 trading days, and
// the themes page's reads of them: ten cached days of the theme grid, and the market ladder view.
//
// The caches grow by one day each trading day and are read, changed and written whole, so an update
// costs in proportion to the file: read, parse, replace the day, write through a temporary file.
// Counters: bytes_written (the file's size after the update) and bytes_per_second; the page loads
// give bytes_read (the file they read) instead.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/datetime.h"
#include "common/json_reader.h"
#include "common/program_folder.h"
#include "common/xuangubao_requests.h"
#include "harvane/boards/limit_up_cache.h"
#include "harvane/boards/theme_cache.h"
#include "harvane/state/globals.h"
#include "harvane/themes/themes_page_load.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace {

const char* const kNameChars[] = {"中", "国", "卫", "星", "科", "技", "电", "子", "新", "能",
                                  "源", "汽", "车", "医", "药", "材", "料", "股", "份", "通"};
const char* const kThemes[] = {
    "机器人", "芯片",     "算力",   "华为",     "低空经济", "军工", "医药", "固态电池", "光伏", "储能",
    "汽车",   "消费电子", "半导体", "人工智能", "数据要素", "传媒", "游戏", "稀土",     "黄金", "有色",
    "地产",   "银行",     "券商",   "白酒",     "旅游",     "农业", "化工", "钢铁",     "煤炭", "电力"};
constexpr int kThemeCount = sizeof(kThemes) / sizeof(kThemes[0]);

std::string Name(int seed) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += kNameChars[(seed * 7 + i * 3) % 20];
    return s;
}

std::string Day(int index) {
    // Consecutive calendar days from 2022-01-01 (weekends do not matter here).
    return FormatDateTime(MakeDateTime(2022, 1, 1) + index, 1, 1);
}

// A day of about 100 limit-up stocks, each under two themes, with its theme list and ladder.
LimitUpDay MakeDay(int seed) {
    LimitUpDay day;
    day.poolOk = day.surgeOk = day.boardOk = true;
    std::vector<std::vector<std::string>> byTheme(kThemeCount);
    for (int s = 0; s < 100; ++s) {
        XuanGuBaoPoolStock stock;
        stock.symbol = std::to_string(600000 + (seed * 131 + s * 17) % 5000) + (s % 2 ? ".SS" : ".SZ");
        stock.name = Name(seed + s);
        stock.limitUpDays = std::to_string(1 + s % 5);
        stock.firstLimitUp = std::to_string(1715304303 + s * 37);
        stock.lastLimitUp = std::to_string(1715306400 + s * 41);
        const std::string record =
            LimitUpStockRecord(stock, s % 3 ? "换手板" : "一字板", std::to_string(1000000000 + s * 7919));
        byTheme[(seed + s) % kThemeCount].push_back(record);
        byTheme[(seed + s * 7 + 3) % kThemeCount].push_back(record);
        if (s % 5 >= 1) day.ladder.push_back(record);
    }
    for (int t = 0; t < kThemeCount; ++t) {
        if (byTheme[t].empty()) continue;
        day.themeCells.push_back(std::string(kThemes[t]) + "[" + std::to_string(byTheme[t].size()) + "]");
        day.themes.emplace_back(kThemes[t], std::move(byTheme[t]));
    }
    return day;
}

std::vector<ThemeRecord> MakeThemeDay(int seed) {
    std::vector<ThemeRecord> records;
    for (int j = 0; j < 10; ++j)
        records.push_back(
            {kThemes[(seed + j) % kThemeCount], std::to_string(801000 + j), std::to_string(9000 - j * 37)});
    return records;
}

// A program folder of its own for one benchmark run.
class Folder {
  public:
    Folder() { SetProgramFolder(temp_.Path()); }
    ~Folder() { SetProgramFolder(""); }

  private:
    TempFolder temp_;
};

// Writes caches of `days` days: limit-up, ladder and theme ranking.
void SeedCaches(int days) {
    JsonReader cache, ladder, themes;
    for (int i = 0; i < days; ++i) {
        const LimitUpDay day = MakeDay(i);
        StoreLimitUpDay(cache, Day(i), day, "真");
        StoreLadderDay(ladder, Day(i), day);
        StoreThemeDay(themes, Day(i), MakeThemeDay(i), "真");
    }
    SaveJsonDataFile(DataFilePath(kLimitUpCacheFile), cache);
    SaveJsonDataFile(DataFilePath(kMarketLadderCacheFile), ladder);
    SaveJsonDataFile(DataFilePath(kThemeRankingCacheFile), themes);
}

std::uintmax_t FileSize(const char* name) {
    std::error_code ec;
    return std::filesystem::file_size(DataFilePath(name), ec);
}

// Seeds caches of state.range(0) days, then times rewriting the newest day of `fileName` (as the live
// day is at every start) through store(doc, dayKey).
template <class Store>
void TimeCacheUpdate(benchmark::State& state, const char* fileName, Store store) {
    Folder folder;
    const int days = static_cast<int>(state.range(0));
    SeedCaches(days);
    const std::string key = Day(days - 1);
    for (auto _ : state) {
        const bool ok = UpdateDataFile(DataFilePath(fileName), [&](JsonReader& doc) { store(doc, key); });
        benchmark::DoNotOptimize(ok);
    }
    const auto bytes = FileSize(fileName);
    state.counters["bytes_written"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}

void BM_LimitUpCacheUpdate(benchmark::State& state) {
    const LimitUpDay day = MakeDay(static_cast<int>(state.range(0)));
    TimeCacheUpdate(state, kLimitUpCacheFile,
                    [&](JsonReader& doc, const std::string& key) { StoreLimitUpDay(doc, key, day, "真"); });
}
BENCHMARK(BM_LimitUpCacheUpdate)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_MarketLadderCacheUpdate(benchmark::State& state) {
    const LimitUpDay day = MakeDay(static_cast<int>(state.range(0)));
    TimeCacheUpdate(state, kMarketLadderCacheFile,
                    [&](JsonReader& doc, const std::string& key) { StoreLadderDay(doc, key, day); });
}
BENCHMARK(BM_MarketLadderCacheUpdate)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_ThemeCacheUpdate(benchmark::State& state) {
    const std::vector<ThemeRecord> records = MakeThemeDay(static_cast<int>(state.range(0)));
    TimeCacheUpdate(state, kThemeRankingCacheFile,
                    [&](JsonReader& doc, const std::string& key) { StoreThemeDay(doc, key, records, "真"); });
}
BENCHMARK(BM_ThemeCacheUpdate)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond);

// Building a day from its three answers (no file): the part of an update that does not grow.
void BM_ComposeLimitUpDay(benchmark::State& state) {
    std::string pool = R"({"code":20000,"data":[)";
    for (int s = 0; s < 100; ++s) {
        if (s) pool += ',';
        pool += R"({"symbol":")" + std::to_string(600000 + s) + R"(.SS","stock_chi_name":")" + Name(s) +
                R"(","first_limit_up":1715304303,"last_limit_up":1715306400,"limit_up_days":)" +
                std::to_string(1 + s % 5) + R"(,"surge_reason":{"related_plates":[{"plate_name":")" +
                kThemes[s % kThemeCount] + R"("},{"plate_name":")" + kThemes[(s * 7 + 3) % kThemeCount] +
                R"("}]}})";
    }
    pool += "]}";
    std::string surge = R"({"data":{"items":[)";
    for (int t = 0; t < kThemeCount; ++t)
        surge += (t ? "," : "") + std::string(R"({"name":")") + kThemes[t] + "\"}";
    surge += "]}}";
    LimitUpDayAnswers answers{pool, surge, R"({"list":[]})"};
    for (auto _ : state) benchmark::DoNotOptimize(ComposeLimitUpDay(answers));
}
BENCHMARK(BM_ComposeLimitUpDay)->Unit(benchmark::kMicrosecond);

// The themes page over caches of state.range(0) days, its ten days all cached (nothing is built): the
// feed request to a local server, the limit-up file read and each day's theme cells looked up.
void BM_ThemesPageLoad(benchmark::State& state) {
    Folder folder;
    const int days = static_cast<int>(state.range(0));
    SeedCaches(days);
    std::string feed = R"({"data":{"infoList":[)";
    for (int i = days - 1; i >= days - 10; --i) feed += (i == days - 1 ? "[\"" : ",[\"") + Day(i) + "\"]";
    feed += "]}}";
    TestServer server;
    server.Answer("GET", "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood", feed);
    ScopedBaseUrl redirect(server);
    currentTradingDate.Set(Day(days - 1));
    int cells = 0;
    LimitUpPageOutput output;
    output.showThemes = [&](int, const std::vector<std::string>& column) { cells += int(column.size()); };
    for (auto _ : state) {
        const LimitUpPageLoad load = LoadLimitUpPage(Day(days - 1), output);
        if (load.days.size() != 10 || !load.built.empty()) state.SkipWithError("days were not all cached");
    }
    benchmark::DoNotOptimize(cells);
    currentTradingDate.Set("");
    const auto bytes = FileSize(kLimitUpCacheFile);
    state.counters["bytes_read"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_ThemesPageLoad)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond);

// The market ladder view's read: the ladder file and the stocks of ten days, most boards first.
void BM_MarketLadderView(benchmark::State& state) {
    Folder folder;
    const int days = static_cast<int>(state.range(0));
    SeedCaches(days);
    std::vector<std::string> tenDays;
    for (int i = days - 10; i < days; ++i) tenDays.push_back(Day(i));
    for (auto _ : state) {
        JsonReader ladder;
        LoadJsonDataFile(DataFilePath(kMarketLadderCacheFile), ladder);
        benchmark::DoNotOptimize(MarketLadderViewColumns(ladder, tenDays));
    }
    const auto bytes = FileSize(kMarketLadderCacheFile);
    state.counters["bytes_read"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_MarketLadderView)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
