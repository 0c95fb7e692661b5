#include "harvane/themes/themes_page_load.h"

#include <algorithm>
#include <cmath>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/datetime.h"
#include "common/json_reader.h"
#include "common/list_rows.h"
#include "common/sorting.h"
#include "common/xuangubao_requests.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/boards/limit_up_cache.h"
#include "harvane/mining/leader_loads.h"
#include "harvane/state/globals.h"

// ---- sizes --------------------------------------------------------------------------------------------

int ThemeGridDayColumnWidth(int gridWidth) {
    return static_cast<int>(std::trunc((gridWidth - 40.0) / 10.0 - 1.0));
}

int ThemeGridThemeRowHeight(int gridHeight) {
    return static_cast<int>(std::trunc(gridHeight / 11.0 - 1.0));
}

int ThemeListDayColumnWidth(int gridWidth) {
    return static_cast<int>(std::trunc((gridWidth - 40.0) / 10.0 - 2.0));
}

// ---- days ---------------------------------------------------------------------------------------------

namespace {

// The first ten cells, padded with empty texts so that every theme row of the column is written.
std::vector<std::string> GridColumn(const std::vector<std::string>& cells) {
    std::vector<std::string> column(kThemeGridRows);
    for (std::size_t r = 0; r < column.size() && r < cells.size(); ++r) column[r] = cells[r];
    return column;
}

bool StillCurrent(const LimitUpPageOutput& output) {
    return !output.isCurrent || output.isCurrent();
}

}  // namespace

bool BuildLimitUpDay(int column, std::string_view day, const CacheDates& dates,
                     const LimitUpPageOutput& output, bool* themesFailed) {
    // A load that a newer one has overtaken stores nothing more (the newer one may be writing the day).
    const LimitUpDayResult result = UpdateLimitUpDay(day, dates, output.isCurrent, kThemesPageDayBuild);
    if (themesFailed) *themesFailed = !result.poolOk || !result.surgeOk;
    if (!result.poolOk) return false;
    // The day shows what was built even when the limit-up file refused the write (it is not JSON); themes
    // that did not come are no empty day.
    if (result.surgeOk && output.showThemes && StillCurrent(output))
        output.showThemes(column, GridColumn(result.themeCells));
    return result.built;
}

LimitUpPageLoad LoadLimitUpPage(std::string_view dateText, const LimitUpPageOutput& output) {
    LimitUpPageLoad load;
    // A load that a newer one has overtaken leaves the day list to the newer one.
    if (StillCurrent(output)) themeDayList.Set({});
    double when = 0;
    if (!ReadDateText(dateText, when)) return load;  // not a date: nothing to ask
    // The same ten days as the leader grid's: the feed asked for twenty days up to the date.
    const auto days = FetchLeaderGridDays(dateText);
    if (!days) return load;
    load.feedOk = true;
    load.days = *days;
    if (!StillCurrent(output)) return load;
    themeDayList.Set(*days);

    // The cache as it is now; a file that is not JSON counts as empty (every day is built, and the
    // data-file layer keeps the file as it is).
    JsonReader cache;
    if (!LoadJsonDataFile(DataFilePath(kLimitUpCacheFile), cache)) cache.ClearDocument();
    const CacheDates dates = CurrentCacheDates(*days);

    for (int i = 1; i <= kThemeDayColumns; ++i) {
        if (!StillCurrent(output)) return load;
        const std::string day =
            i <= static_cast<int>(days->size()) ? (*days)[std::size_t(i - 1)] : std::string();
        if (output.showDay) output.showDay(i, day);
        if (day.empty()) continue;
        const auto cached = CachedXuanGuBaoCells(cache, day);
        if (cached && output.showThemes) output.showThemes(i, GridColumn(*cached));
        // A cached day is built again while it is still being traded (its cache is not final), and once it
        // is over while the cache holds the snapshot taken of it live.
        if (cached && !IsCachedDayAskedAgain(day, LimitUpDayMark(cache, day), dates)) continue;
        bool themesFailed = false;
        const bool stored = BuildLimitUpDay(i, day, dates, output, &themesFailed);
        (stored ? load.built : load.failed).push_back(day);
        // A column left without a theme because its themes did not come says so: a day stored without them
        // (the themes the cache showed left the file with it), or one left as it was with none cached.
        const bool cachedThemes = cached && std::any_of(cached->begin(), cached->end(),
                                                        [](const std::string& c) { return !c.empty(); });
        if (themesFailed && (stored || !cachedThemes) && output.showFailedDay && StillCurrent(output))
            output.showFailedDay(i, day);
    }
    return load;
}

// ---- market ladder view -------------------------------------------------------------------------------

std::vector<std::vector<LadderViewStock>> MarketLadderViewColumns(const JsonReader& ladderCache,
                                                                  const std::vector<std::string>& days) {
    std::vector<std::vector<LadderViewStock>> columns;
    columns.reserve(days.size());
    for (const std::string& day : days) {
        const JsonPath path = JsonPath().Key(kMarketLadderMember).Key(day);
        const int count = ladderCache.GetCount(path);
        std::vector<std::pair<double, LadderViewStock>> stocks;
        stocks.reserve(static_cast<std::size_t>(count));
        for (int j = 0; j < count; ++j) {
            const JsonPath record = JsonPath(path).Index(std::size_t(j));
            LadderViewStock s;
            s.name = ladderCache.GetText(JsonPath(record).Key("gpmc"));
            s.boards = ladderCache.GetText(JsonPath(record).Key("zt"));
            s.code = StockCodeOfSymbol(ladderCache.GetText(JsonPath(record).Key("gpdm")));
            s.time = TimeOfDayText(ladderCache.GetText(JsonPath(record).Key("zhzt")));
            stocks.emplace_back(ReadLeadingNumber(s.boards), std::move(s));
        }
        std::stable_sort(stocks.begin(), stocks.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<LadderViewStock>& column = columns.emplace_back();
        column.reserve(stocks.size());
        for (auto& entry : stocks) column.push_back(std::move(entry.second));
    }
    return columns;
}
