#include "harvane/mining/theme_strength.h"

#include <algorithm>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/datetime.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/widgets.h"
#include "harvane/boards/cache_days.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/boards/plate_directory.h"
#include "harvane/boards/theme_cache.h"
#include "harvane/mining/leader_charts.h"
#include "harvane/mining/leader_grid.h"
#include "harvane/mining/leader_loads.h"
#include "harvane/mining/mining_page.h"
#include "harvane/mining/theme_limit_up_cache.h"
#include "harvane/mining/theme_selection.h"
#include "harvane/state/globals.h"

namespace {

constexpr int kStrengthStyle = 15;

JsonPath DayList(std::string_view day) {
    return JsonPath().Key(kThemeRankingMember).Key(day);
}

// What a fetched day changes in the cache: the list of a day still being traded removed first, or the
// list of a day over replaced by its final ranking (`finalList`), then the theme's entry appended (any other
// day only when the file holds a list for it).
struct StrengthChange {
    std::string day;
    bool inProgress = false;
    std::optional<std::string> entry;
    std::optional<std::vector<ThemeRecord>> finalList;
};

// The theme's entry; marked like the day's other entries where the day has a mark of its own here.
std::string EntryJson(std::string_view theme, const RankedTheme& ranked, std::string_view mark = {}) {
    JsonReader item;
    item.SetText("tcmc", theme);
    item.SetText("tcdm", ranked.code);
    item.SetText("tcqd", ranked.strength);
    if (!mark.empty()) item.SetText("zdxz", mark);
    return item.ToJsonText();
}

void ApplyStrengthChanges(JsonReader& doc, const std::vector<StrengthChange>& changes) {
    for (const StrengthChange& c : changes) {
        if (c.finalList) {
            StoreThemeDay(doc, c.day, *c.finalList, "真");
            if (!c.entry) continue;
        } else if (c.inProgress) {
            doc.DeleteMember(DayList(c.day));
            if (!c.entry) continue;
            if (doc.GetType(JsonPath().Key(kThemeRankingMember)) != kJsonObject)
                doc.SetExpression(JsonPath().Key(kThemeRankingMember), "{}");
        } else if (!c.entry || doc.GetType(DayList(c.day)) != kJsonArray) {
            continue;  // a day without a list gets none from here
        }
        doc.AddArrayItem(*c.entry, DayList(c.day), true);
    }
}

}  // namespace

std::string ThemeStrengthUrl(bool live, std::string_view day) {
    if (live) return PlateDirectoryRankingUrl();
    return KaiPanLaUrl(KaiPanLaHost::kHistory, std::string(kStrengthHistoryQuery) + std::string(day));
}

std::optional<std::string> CachedThemeStrength(const JsonReader& cache, std::string_view day,
                                               std::string_view theme) {
    const JsonPath list = DayList(day);
    const int n = cache.GetCount(list);
    for (int i = 0; i < n; ++i) {
        const JsonPath entry = JsonPath(list).Index(size_t(i));
        if (cache.GetText(JsonPath(entry).Key("tcmc")) != theme) continue;
        std::string strength = cache.GetText(JsonPath(entry).Key("tcqd"));
        if (strength.empty()) return std::nullopt;
        return strength;
    }
    return std::nullopt;
}

std::optional<RankedTheme> FindRankedTheme(std::string_view answer, std::string_view theme) {
    JsonReader reader;
    if (!reader.ParseJsonText(answer)) return std::nullopt;
    const int n = std::min(reader.GetCount("list"), int(kPlateDirectoryRankingRows));
    for (int i = 0; i < n; ++i) {
        const JsonPath item = JsonPath().Key("list").Index(size_t(i));
        if (reader.GetText(JsonPath(item).Index(1)) != theme) continue;
        return RankedTheme{reader.GetText(JsonPath(item).Index(0)), reader.GetText(JsonPath(item).Index(2))};
    }
    return std::nullopt;
}

StrengthCurve StrengthCurveOf(const std::vector<std::optional<std::string>>& strengths) {
    StrengthCurve curve;
    std::vector<double> values;
    for (const std::optional<std::string>& s : strengths) {
        if (s && !s->empty()) values.push_back(double(BoardCountValue(*s)));
        curve.points.push_back(s && !s->empty() ? std::optional<double>(values.back()) : std::nullopt);
    }
    if (values.empty()) return curve;
    curve.axisMinimum = *std::min_element(values.begin(), values.end());
    curve.axisMaximum = *std::max_element(values.begin(), values.end()) + 10;
    return curve;
}

void LoadThemeStrengthCurves() {
    MiningPage* page = MiningPage::Current();
    if (!page) return;
    const LoadGeneration::Token token = LeaderChartDrawings().Begin();
    leaderChartReady.store(0);
    for (int chart : {kBrokenCountChart, kLadderHeightChart, kLimitDownHeightChart, kLimitDownCountChart})
        page->LeaderChartAt(chart)->SetDisplayStyle(kStrengthStyle);
    for (const LeaderOption& option : kLeaderOptions)
        if (auto* box = page->findChild<QWidget*>(QString::fromUtf8(option.box))) box->hide();

    const std::string theme = page->ThemeNameLabel()->Text();
    TextList days = themeDayList.Get();
    if (days.size() > size_t(kLeaderGridDays)) days.resize(size_t(kLeaderGridDays));
    const std::string path = DataFilePath(kThemeRankingCacheFile);
    JsonReader cache;
    LoadJsonDataFile(path, cache);
    const CacheDates dates = CurrentCacheDates(days);

    std::vector<std::optional<std::string>> strengths;
    std::vector<StrengthChange> changes;
    for (const std::string& day : days) {
        // Only a day still being traded is asked live.
        const bool inProgress = IsCacheDayInProgress(day, dates);
        // A day over whose list is the snapshot taken of it live is asked with its date, once a drawing.
        const bool snapshotOver = !inProgress && ThemeDayMark(cache, day) == "假";
        const std::optional<std::string> cached = CachedThemeStrength(cache, day, theme);
        if (cached && !snapshotOver) {
            strengths.push_back(*cached);
            continue;
        }
        const std::string answer = HttpRequest(ThemeStrengthUrl(inProgress, day));
        const std::optional<RankedTheme> ranked = FindRankedTheme(answer, theme);
        if (snapshotOver) {
            // Its ranking, when whole, replaces the snapshot as the final day; else the snapshot stays, and
            // gives the point it holds.
            auto records = ReadThemeRanking(answer, kLeaderRankingRows, false);
            if (!records || records->empty()) {
                strengths.push_back(cached);
                continue;
            }
            strengths.push_back(ranked ? std::optional<std::string>(ranked->strength) : std::nullopt);
            const bool listed = ranked && std::any_of(records->begin(), records->end(),
                                                      [&](const ThemeRecord& r) { return r.name == theme; });
            changes.push_back({day, false,
                               ranked && !listed ? std::optional<std::string>(EntryJson(theme, *ranked, "真"))
                                                 : std::nullopt,
                               std::move(*records)});
            continue;
        }
        JsonReader parsed;
        const bool answered = parsed.ParseJsonText(answer);
        // A failed answer, or one without the theme's strength, gives the day no point.
        strengths.push_back(ranked ? std::optional<std::string>(ranked->strength) : std::nullopt);
        // A failed request keeps the cached list of a day still being traded; a real answer replaces it.
        // The entry of the day still being traded is marked "假": the list is a snapshot of the day, asked
        // again once the day is over.
        if ((inProgress && answered) || (!inProgress && ranked))
            changes.push_back(
                {day, inProgress,
                 ranked ? std::optional<std::string>(EntryJson(theme, *ranked, inProgress ? "假" : ""))
                        : std::nullopt,
                 std::nullopt});
    }
    if (!LeaderChartDrawings().IsCurrent(token)) return;  // a newer drawing has begun meanwhile

    // The file is written also when nothing changed; the days are merged into it as it is now.
    UpdateDataFile(path, [&](JsonReader& doc) { ApplyStrengthChanges(doc, changes); });
    const StrengthCurve curve = StrengthCurveOf(strengths);
    CurveChart* chart = page->LimitUpCountChart();
    chart->SetTitle("题材强度");
    SetEmptyViewNote(chart, "");  // a note of the history drawing is not of this curve
    if (chart->SeriesCount() == 0) chart->AddSeries({}, 0xff1e90ffu);
    chart->SetSparsePoints(0, curve.points);
    chart->SetYRange(curve.axisMinimum, curve.axisMaximum);
}

void SwitchThemeCurveTab(int tab) {
    MiningPage* page = MiningPage::Current();
    if (!page) return;
    if (tab == 1) {
        LoadThemeStrengthCurves();
        return;
    }
    if (tab != 0) return;
    const std::string theme = page->ThemeNameLabel()->Text();
    switch (page->SourceTabs()->Current()) {
        case kXuanGuBaoSource:
            StartXuanGuBaoCurvesWithBoxes(theme);
            break;
        case kKaiPanLaSource:
            StartThemeHistoryCurves(theme);
            break;
        default:
            break;
    }
}
