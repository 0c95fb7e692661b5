// The leader grid as plain data: sizes, layout, the carried-over themes and the day loop.
#include "harvane/mining/leader_grid.h"

#include <gtest/gtest.h>

#include <map>

#include "common/clock.h"
#include "common/datetime.h"

namespace {

std::vector<std::string> TenDays() {
    return {"2024-04-26", "2024-04-29", "2024-04-30", "2024-05-06", "2024-05-07",
            "2024-05-08", "2024-05-09", "2024-05-10", "2024-05-13", "2024-05-14"};
}

TEST(LeaderGridSizes, TruncatedShares) {
    struct Case {
        int width, height, dayColumn, themeRow;
    };
    const Case cases[] = {
        {1040, 550, 96, 49},  // 96.5 and 49
        {1100, 561, 102, 50},
        {0, 0, 2, -1},
        {10, 5, 2, 0},  // -0.55 truncates toward zero
    };
    for (const Case& c : cases) {
        const LeaderGridSizes s = LeaderGridSizesFor(c.width, c.height);
        EXPECT_EQ(s.numberColumn, 40);
        EXPECT_EQ(s.headerRow, 25);
        EXPECT_EQ(s.dayColumn, c.dayColumn) << c.width;
        EXPECT_EQ(s.themeRow, c.themeRow) << c.height;
    }
}

TEST(LeaderGridLayout, HeadersRowNumbersAndLabels) {
    const LeaderGridModel m = LayOutLeaderGrid(TenDays());
    EXPECT_EQ(m.Text(0, 0), "序号");
    EXPECT_EQ(m.Text(0, 1), "04-26");
    EXPECT_EQ(m.Text(0, 10), "05-14");
    EXPECT_EQ(m.cells[0][10].color, kGridLabelColor);
    EXPECT_EQ(m.Text(7, 0), "7");
    EXPECT_EQ(m.cells[7][0].color, kGridLabelColor);
    EXPECT_EQ(m.Text(1, 1), "");
    EXPECT_EQ(m.days, TenDays());
    EXPECT_EQ(m.dayLabels, "04-26&&04-29&&04-30&&05-06&&05-07&&05-08&&05-09&&05-10&&05-13&&05-14&&");
    EXPECT_FALSE(m.finished);

    // Fewer days fill the first columns only; none gives "序号" alone.
    const LeaderGridModel three = LayOutLeaderGrid({"2024-05-08", "2024-05-09", "2024-05-10"});
    EXPECT_EQ(three.Text(0, 3), "05-10");
    EXPECT_EQ(three.Text(0, 4), "");
    EXPECT_EQ(three.Text(4, 0), "");
    EXPECT_EQ(three.dayLabels, "05-08&&05-09&&05-10&&");
    const LeaderGridModel none = LayOutLeaderGrid({});
    EXPECT_EQ(none.Text(0, 0), "序号");
    EXPECT_EQ(none.Text(1, 0), "");
    EXPECT_TRUE(none.dayLabels.empty());
}

TEST(LeaderGridLayout, ThemeColumnsAndNames) {
    LeaderGridModel m = LayOutLeaderGrid(TenDays());
    std::vector<std::string> twelve;
    for (int i = 1; i <= 12; ++i) twelve.push_back("T" + std::to_string(i));
    WriteThemeColumn(m, 3, twelve);
    EXPECT_EQ(m.Text(10, 3), "T10");  // two beyond the grid are dropped
    EXPECT_EQ(m.cells[10][3].color, kGridThemeColor);
    WriteThemeColumn(m, 3, {"机器人[3]"});
    EXPECT_EQ(m.Text(1, 3), "机器人[3]");
    // The column is the themes written and nothing else: the rows below are emptied.
    for (int row = 2; row <= 10; ++row) {
        EXPECT_EQ(m.Text(row, 3), "") << row;
        EXPECT_EQ(m.cells[size_t(row)][3].color, 0u) << row;
    }

    EXPECT_EQ(ThemeNameOfCell("机器人[3]"), "机器人");
    EXPECT_EQ(ThemeNameOfCell("机器人"), "机器人");
    EXPECT_EQ(ThemeNameOfCell("A[1][2]"), "A");
    EXPECT_EQ(ThemeNameOfCell(""), "");
}

// Column 10 and column 9 given as row texts (from row 1); the expected buttons.
struct CarryCase {
    const char* name;
    std::vector<std::string> latest;
    std::vector<std::string> before;
    std::vector<std::string> buttons;
};

std::vector<std::string> Full(std::vector<std::string> rows) {
    for (int i = int(rows.size()); i < kLeaderGridThemes; ++i)
        rows.push_back("X" + std::to_string(i) + "[1]");
    return rows;
}

TEST(CarriedOverThemes, Cases) {
    const CarryCase cases[] = {
        // A theme in rows 2 and 5 of the latest column and row 1 of the one before: buttons 0 and 1.
        {"two rows one match",
         Full({"A[1]", "机器人[3]", "B[1]", "C[1]", "机器人"}),
         {"机器人[5]", "E", "F", "G", "H", "I", "J", "K", "L", "M"},
         {"机器人", "机器人"}},
        // Row order of the latest column, every pair counted.
        {"row order",
         {"B[2]", "A[1]", "Z1", "Z2", "Z3", "Z4", "Z5", "Z6", "Z7", "Z8"},
         {"A", "B", "B", "Y1", "Y2", "Y3", "Y4", "Y5", "Y6", "Y7"},
         {"B", "B", "A"}},
        // Six matches: only four buttons.
        {"six matches",
         {"A", "B", "C", "D", "E", "F", "Z1", "Z2", "Z3", "Z4"},
         {"F", "E", "D", "C", "B", "A", "Y1", "Y2", "Y3", "Y4"},
         {"A", "B", "C", "D"}},
        // Empty lower cells match each other after the real matches.
        {"empty cells", {"A", "B"}, {"B", "A"}, {"A", "B", "", ""}},
        {"nothing shared", Full({}), {"Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Q7", "Q8", "Q9", "Q10"}, {}},
    };
    for (const CarryCase& c : cases) {
        SCOPED_TRACE(c.name);
        LeaderGridModel m = LayOutLeaderGrid(TenDays());
        WriteThemeColumn(m, 10, c.latest);
        WriteThemeColumn(m, 9, c.before);
        EXPECT_EQ(CarriedOverThemes(m), c.buttons);
    }
    // A grid without days: every pair of empty cells matches.
    EXPECT_EQ(CarriedOverThemes(LayOutLeaderGrid({})), (std::vector<std::string>{"", "", "", ""}));
}

// A source over maps: the cached days, the answers of the fetches (a missing answer fails).
struct FakeSource {
    std::map<std::string, std::vector<std::string>> cache;
    std::map<std::string, std::vector<std::string>> web;
    std::vector<std::pair<std::string, bool>> fetched;

    LeaderDaySource Source() {
        LeaderDaySource s;
        s.cached = [this](const std::string& day) -> std::optional<std::vector<std::string>> {
            auto it = cache.find(day);
            if (it == cache.end()) return std::nullopt;
            return it->second;
        };
        s.fetch = [this](const std::string& day, bool live) -> std::optional<std::vector<std::string>> {
            fetched.emplace_back(day, live);
            auto it = web.find(day);
            if (it == web.end()) return std::nullopt;
            return it->second;
        };
        return s;
    }
};

TEST(LeaderGridLoad, CachedDaysFirstThenMissingAndLiveDays) {
    const std::vector<std::string> days = TenDays();
    FakeSource f;
    for (const std::string& d : days) f.cache[d] = {"C1", "C2", "C3"};
    f.cache.erase("2024-05-07");
    f.cache["2024-05-14"] = {"old1", "old2", "old3"};
    f.web["2024-05-07"] = {"W1"};
    f.web["2024-05-14"] = {"new1", "new2"};

    std::vector<LeaderGridModel> published;
    const LeaderGridModel m = RunLeaderGridLoad(
        days, f.Source(), [](const std::string& d) { return d == "2024-05-14"; },
        [&](const LeaderGridModel& model) { published.push_back(model); });

    // Only the missing day and the live day are asked, in column order, each with its live flag.
    EXPECT_EQ(f.fetched,
              (std::vector<std::pair<std::string, bool>>{{"2024-05-07", false}, {"2024-05-14", true}}));
    // Cached days, then each fetched day, then the end.
    ASSERT_EQ(published.size(), 4u);
    EXPECT_EQ(published[0].Text(1, 5), "");
    EXPECT_EQ(published[0].Text(1, 10), "old1");
    EXPECT_EQ(published[1].Text(1, 5), "W1");
    EXPECT_FALSE(published[2].finished);
    EXPECT_TRUE(published[3].finished);
    // The live day's answer replaces its whole cached column: the row past it is emptied.
    EXPECT_EQ(m.Text(1, 10), "new1");
    EXPECT_EQ(m.Text(2, 10), "new2");
    EXPECT_EQ(m.Text(3, 10), "");
    EXPECT_EQ(published[2].Text(3, 10), "");
    EXPECT_EQ(m.carriedOver, (std::vector<std::string>{"", "", "", ""}));  // rows 4 down are empty in both
}

TEST(LeaderGridLoad, ShortFeedCarriesOverIntoItsLatestDay) {
    // Three days fill columns 1 to 3: the buttons take the themes of 05-10 that 05-09 held too.
    FakeSource f;
    f.web["2024-05-08"] = {"X"};
    f.web["2024-05-09"] = {"B", "A", "Y"};
    f.web["2024-05-10"] = {"A", "Z", "B"};
    const LeaderGridModel m = RunLeaderGridLoad(
        std::vector<std::string>{"2024-05-08", "2024-05-09", "2024-05-10"}, f.Source(), {}, {});
    EXPECT_EQ(m.Text(1, 3), "A");
    // Rows 4 down are empty in both columns and match each other after the real matches.
    EXPECT_EQ(m.carriedOver, (std::vector<std::string>{"A", "B", "", ""}));

    // One day has no day before it: the empty columns 9 and 10 match as on a grid without days.
    FakeSource g;
    g.web["2024-05-10"] = {"A"};
    EXPECT_EQ(RunLeaderGridLoad(std::vector<std::string>{"2024-05-10"}, g.Source(), {}, {}).carriedOver,
              (std::vector<std::string>{"", "", "", ""}));
}

TEST(LeaderGridLoad, FailedFetchKeepsTheColumnFailedFeedGivesTheLayout) {
    FakeSource f;
    f.cache["2024-05-14"] = {"A", "B"};
    const LeaderGridModel m =
        RunLeaderGridLoad(TenDays(), f.Source(), [](const std::string& d) { return d == "2024-05-14"; }, {});
    EXPECT_EQ(f.fetched.size(), 10u);  // nine missing days and the live one
    EXPECT_EQ(m.Text(1, 10), "A");
    EXPECT_EQ(m.Text(1, 1), "");
    EXPECT_TRUE(m.finished);
    // Every fetch failed: each column is marked; those without a theme say so, the live one keeps its
    // cached themes.
    for (int column = 1; column <= 10; ++column) EXPECT_TRUE(m.failed[size_t(column)]) << column;
    EXPECT_TRUE(m.SaysFailed(1));
    EXPECT_FALSE(m.SaysFailed(10));
    f.web["2024-05-13"] = {"C"};
    const LeaderGridModel again = RunLeaderGridLoad(TenDays(), f.Source(), {}, {});
    EXPECT_FALSE(again.failed[9]);
    EXPECT_FALSE(again.SaysFailed(9));
    EXPECT_TRUE(again.SaysFailed(8));
    // A grid without any theme says nothing per column (its one line over the grid says why).
    FakeSource nothing;
    const LeaderGridModel empty = RunLeaderGridLoad(TenDays(), nothing.Source(), {}, {});
    EXPECT_TRUE(empty.failed[1]);
    EXPECT_FALSE(empty.SaysFailed(1));

    FakeSource g;
    int publishes = 0;
    const LeaderGridModel none =
        RunLeaderGridLoad(std::nullopt, g.Source(), {}, [&](const LeaderGridModel&) { ++publishes; });
    EXPECT_TRUE(g.fetched.empty());
    EXPECT_EQ(publishes, 1);
    EXPECT_EQ(none.Text(0, 0), "序号");
    EXPECT_TRUE(none.days.empty());
    EXPECT_EQ(none.carriedOver.size(), 4u);
    EXPECT_TRUE(none.finished);
}

TEST(LeaderGridLoad, SupersededLoadStopsAskingAndPublishesNothingMore) {
    FakeSource f;
    for (const std::string& d : TenDays()) f.web[d] = {"T"};
    int publishes = 0;
    RunLeaderGridLoad(
        TenDays(), f.Source(), {}, [&](const LeaderGridModel&) { ++publishes; },
        [&] { return f.fetched.size() >= 3; });
    EXPECT_EQ(f.fetched.size(), 3u);
    EXPECT_EQ(publishes, 1 + 3);  // the layout, then the three fetched days; no end
}

TEST(LeaderGridLoad, RefetchRuleOfTheSource) {
    FakeSource f;
    for (const std::string& d : TenDays()) f.cache[d] = {"T"};
    LeaderDaySource s = f.Source();
    s.refetchCached = [](const std::string& day, bool) { return day == "2024-04-30"; };
    RunLeaderGridLoad(TenDays(), s, [](const std::string&) { return true; }, {});
    EXPECT_EQ(f.fetched, (std::vector<std::pair<std::string, bool>>{{"2024-04-30", true}}));
}

TEST(LeaderGridDays, LastTenOldestFirst) {
    std::string answer = "{\"data\":{\"infoList\":[";
    for (int d = 20; d >= 1; --d) {
        char day[16];
        std::snprintf(day, sizeof day, "2024-03-%02d", d);
        answer += std::string(d == 20 ? "" : ",") + "[\"" + day + "\",0]";
    }
    answer += "]}}";
    const auto days = LeaderGridDays(answer);
    ASSERT_TRUE(days);
    ASSERT_EQ(days->size(), 10u);
    EXPECT_EQ(days->front(), "2024-03-11");
    EXPECT_EQ(days->back(), "2024-03-20");

    const auto two = LeaderGridDays(R"({"data":{"infoList":[["2024-05-10",1],["2024-05-09",1]]}})");
    ASSERT_TRUE(two);
    EXPECT_EQ(*two, (std::vector<std::string>{"2024-05-09", "2024-05-10"}));
    EXPECT_FALSE(LeaderGridDays("<html>502</html>"));
    EXPECT_FALSE(LeaderGridDays(""));
    // An answer of another shape failed like an error page; an empty list is a feed without days.
    EXPECT_FALSE(LeaderGridDays(R"({"data":{"infoList":{}}})"));
    EXPECT_FALSE(LeaderGridDays(R"({"code":500,"msg":"busy"})"));
    EXPECT_FALSE(LeaderGridDays(R"({"data":{"infoList":[{"day":"2024-05-10"}]}})"));
    const auto none = LeaderGridDays(R"({"data":{"infoList":[]}})");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

// A day after the clock's date is no trading day: it is left out, and the days end on the clock's date.
TEST(LeaderGridDays, ADayAfterTheClocksDateIsLeftOut) {
    SetTestClock(MakeDateTime(2024, 5, 10, 10, 0));
    const auto days = LeaderGridDays(
        R"({"data":{"infoList":[["2099-12-31",1],["2024-05-13",1],["2024-05-10",1],["2024-05-09",1]]}})");
    ClearTestClock();
    ASSERT_TRUE(days);
    EXPECT_EQ(*days, (std::vector<std::string>{"2024-05-09", "2024-05-10"}));
}

}  // namespace
