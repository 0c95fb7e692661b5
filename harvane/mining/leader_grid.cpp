#include "harvane/mining/leader_grid.h"

#include <algorithm>
#include <cmath>

#include "common/clock.h"
#include "common/datetime.h"
#include "harvane/sentiment/mood_feed.h"

namespace {

bool InGrid(int row, int column) {
    return row >= 0 && row <= kLeaderGridThemes && column >= 0 && column <= kLeaderGridDays;
}

}  // namespace

LeaderGridSizes LeaderGridSizesFor(int width, int height) {
    LeaderGridSizes sizes;
    sizes.dayColumn = int(std::trunc(double(width) / 11.0 + 2.0));
    sizes.themeRow = int(std::trunc(double(height) / 11.0 - 1.0));
    return sizes;
}

const std::string& LeaderGridModel::Text(int row, int column) const {
    static const std::string kNone;
    return InGrid(row, column) ? cells[size_t(row)][size_t(column)].text : kNone;
}

bool LeaderGridModel::SaysFailed(int column) const {
    if (column < 1 || column > kLeaderGridDays || !failed[size_t(column)]) return false;
    bool shown = false, anyTheme = false;
    for (int row = 1; row <= kLeaderGridThemes; ++row)
        for (int c = 1; c <= kLeaderGridDays; ++c) {
            const bool theme = !Text(row, c).empty();
            anyTheme = anyTheme || theme;
            if (c == column) shown = shown || theme;
        }
    return anyTheme && !shown;
}

void LeaderGridModel::SetCell(int row, int column, std::string text, std::uint32_t color) {
    if (!InGrid(row, column)) return;
    cells[size_t(row)][size_t(column)] = GridCell{std::move(text), color};
}

std::string ThemeNameOfCell(std::string_view text) {
    return std::string(text.substr(0, text.find('[')));
}

std::string DayMonthText(std::string_view day) {
    return std::string(day.size() == 10 ? day.substr(5) : day);
}

LeaderGridModel LayOutLeaderGrid(const std::vector<std::string>& daysOldestFirst) {
    LeaderGridModel model;
    model.SetCell(0, 0, kGridCornerText, 0);
    const std::size_t n = std::min<std::size_t>(daysOldestFirst.size(), kLeaderGridDays);
    for (std::size_t k = 0; k < n; ++k) {
        const int i = int(k) + 1;
        const std::string& day = daysOldestFirst[k];
        model.days.push_back(day);
        const std::string monthDay = DayMonthText(day);
        model.SetCell(0, i, monthDay, kGridLabelColor);
        model.SetCell(i, 0, std::to_string(i), kGridLabelColor);
        model.dayLabels += monthDay + "&&";
    }
    return model;
}

void WriteThemeColumn(LeaderGridModel& model, int column, const std::vector<std::string>& themes) {
    for (std::size_t j = 0; j < std::size_t(kLeaderGridThemes); ++j)
        model.SetCell(int(j) + 1, column, j < themes.size() ? themes[j] : std::string(),
                      j < themes.size() ? kGridThemeColor : 0);
}

std::vector<std::string> CarriedOverThemes(const LeaderGridModel& model, int column, std::size_t limit) {
    std::vector<std::string> found;
    for (int m = 1; m <= kLeaderGridThemes; ++m) {
        const std::string theme = ThemeNameOfCell(model.Text(m, column));
        for (int r = 1; r <= kLeaderGridThemes; ++r) {
            if (found.size() >= limit) return found;
            if (theme == ThemeNameOfCell(model.Text(r, column - 1))) found.push_back(theme);
        }
    }
    return found;
}

LeaderGridModel RunLeaderGridLoad(const std::optional<std::vector<std::string>>& days,
                                  const LeaderDaySource& source,
                                  const std::function<bool(const std::string&)>& isLive,
                                  const std::function<void(const LeaderGridModel&)>& publish,
                                  const std::function<bool()>& superseded) {
    LeaderGridModel model = LayOutLeaderGrid(days ? *days : std::vector<std::string>{});
    model.style = source.style;

    // Cached days first: they show at once, before any request.
    struct Fetch {
        int column;
        bool live;
    };
    std::vector<Fetch> fetches;
    for (std::size_t k = 0; k < model.days.size(); ++k) {
        const int column = int(k) + 1;
        const std::string& day = model.days[k];
        const bool live = isLive && isLive(day);
        if (const auto cached = source.cached ? source.cached(day) : std::nullopt) {
            WriteThemeColumn(model, column, *cached);
            const bool again = source.refetchCached ? source.refetchCached(day, live) : live;
            if (again) fetches.push_back({column, live});
        } else {
            fetches.push_back({column, live});
        }
    }
    if (publish && !model.days.empty()) publish(model);

    // Then the days to fetch, in column order: each answer replaces its whole column, rows past it emptied
    // (what the cache showed of the day is not the day).
    for (const Fetch& f : fetches) {
        if (superseded && superseded()) return model;
        if (!source.fetch) break;
        const FetchedLeaderDay fetched = source.fetch(model.days[size_t(f.column - 1)], f.live);
        model.failed[size_t(f.column)] = !fetched.cells || fetched.failed;
        if (!fetched.cells) continue;
        WriteThemeColumn(model, f.column, *fetched.cells);
        if (publish) publish(model);
    }
    if (superseded && superseded()) return model;

    // Carried over into the latest day from the day before: with fewer than ten days the latest day
    // is the last column that has one.
    const int latest = model.days.size() >= 2 ? int(model.days.size()) : kLeaderGridDays;
    if (model.style.carriesOver) {
        model.carriedOver = CarriedOverThemes(model, latest);
        model.carriedOverColumn = latest;
    }
    model.finished = true;
    if (publish) publish(model);
    return model;
}

std::optional<std::vector<std::string>> LeaderGridDays(std::string_view moodFeedAnswer) {
    const auto parsed = ParseMarketMoodFeed(moodFeedAnswer);
    if (!parsed) return std::nullopt;
    // A day the feed repeats is one day: one column, asked once. A day after the clock's date is no
    // trading day.
    const std::string today = FormatDateTime(Now(), 1, 1);
    std::vector<std::string> all;
    for (const auto& row : *parsed)
        if (row.day <= today && std::find(all.begin(), all.end(), row.day) == all.end())
            all.push_back(row.day);
    const std::size_t first = all.size() > kLeaderGridDays ? all.size() - kLeaderGridDays : 0;
    return std::vector<std::string>(all.begin() + std::ptrdiff_t(first), all.end());
}
