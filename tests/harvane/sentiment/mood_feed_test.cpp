#include "harvane/sentiment/mood_feed.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "common/json_reader.h"
#include "support/fixtures.h"
#include "support/test_server.h"

namespace {

std::string Row(const std::string& day, int c4, int c6, int c7, int c9, const std::string& c12, int c15,
                int c16, int c17) {
    auto n = [](int v) { return std::to_string(v); };
    return "[\"" + day + "\",0,0,0," + n(c4) + ",0," + n(c6) + "," + n(c7) + ",0," + n(c9) + ",0,0,\"" + c12 +
           "\",0,0," + n(c15) + "," + n(c16) + "," + n(c17) + "]";
}

std::string Answer(const std::vector<std::string>& rowsNewestFirst) {
    std::string s = "{\"data\":{\"infoList\":[";
    for (size_t i = 0; i < rowsNewestFirst.size(); ++i) s += (i ? "," : "") + rowsNewestFirst[i];
    return s + "]}}";
}

TEST(MarketMoodFeed, RequestIsByteForByte) {
    EXPECT_EQ(
        MarketMoodFeedPath("20230930", "22"),
        "/aimapp/surgeLimit/marketMood?date=20230930&page=1&is_filter=0&page_count=22&div=ANDH020000"
        "&device_id=Kp7tWm2QxZ9bNr4LfH8cVd3J&has_dep=false&device_token=9e2b7d51a4c03f88e61d2ba7054c9f3e1d6b"
        "&channel=hsl-app&width=720&appversion=2.0.0.0&open_uuid=Kp7tWm2QxZ9bNr4LfH8cVd3J&sdk_int=29"
        "&ts=4280289897273");
    EXPECT_EQ(MarketMoodFeedUrl("20230930", "22"),
              "https://goserver.huanshoulv.com" + MarketMoodFeedPath("20230930", "22"));
}

// A day count from the settings file stays one value of the query, whatever it holds.
TEST(MarketMoodFeed, SettingsGoInAsOneValue) {
    const std::string path = MarketMoodFeedPath("20230930", "22&x=1 #");
    EXPECT_NE(path.find("&page_count=22%26x%3D1%20%23&div="), std::string::npos) << path;
    EXPECT_EQ(path.find("&x="), std::string::npos);
}

// The feed is cut to the days asked for, however many rows an answer holds; an error status is no
// answer at all.
TEST(MarketMoodFeed, AnAnswerIsCutToTheAskedDays) {
    TestServer server;
    ScopedBaseUrl redirect(server);
    std::string rows;
    rows.reserve(14u << 20);
    // A thousand distinct days (a day listed again is no new day), then the same day to a million rows.
    int listed = 0;
    for (int y = 2023; y > 2000 && listed < 1000; --y)
        for (int m = 12; m >= 1 && listed < 1000; --m)
            for (int d = 28; d >= 1 && listed < 1000; --d, ++listed) {
                char day[16];
                std::snprintf(day, sizeof day, "%04d%02d%02d", y, m, d);
                rows += std::string(listed ? "," : "") + "[\"" + day + "\"]";
            }
    for (int i = listed; i < 1000000; ++i) rows += ",[\"20230928\"]";
    const std::string path = "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood";
    server.Answer("GET", path, "{\"data\":{\"infoList\":[" + rows + "]}}");
    for (const auto& [count, expected] :
         std::initializer_list<std::pair<const char*, std::size_t>>{{"22", 22u}, {"500", 500u}}) {
        const auto days = ParseMarketMoodFeed(FetchMarketMoodFeed("20230930", count));
        ASSERT_TRUE(days.has_value()) << count;
        EXPECT_EQ(days->size(), expected) << count;
    }
    server.Answer("GET", path, CannedAnswer{500, "", {}, ReadFixture("sentiment/market_mood_22.json")});
    EXPECT_EQ(FetchMarketMoodFeed("20230930", "22"), "");
    EXPECT_TRUE(MarketMoodFeedDays(FetchMarketMoodFeed("20230930", "22")).empty());
}

TEST(MarketMoodFeed, TwentyTwoDaysOldestFirst) {
    const auto days = ParseMarketMoodFeed(ReadFixture("sentiment/market_mood_22.json"));
    ASSERT_TRUE(days.has_value());
    ASSERT_EQ(days->size(), 22u);
    EXPECT_EQ(days->front().day, "2023-08-30");
    EXPECT_EQ(days->back().day, "2023-09-28");
    const MoodDay& newest = days->back();
    EXPECT_EQ(newest.threeBoards, 3);
    EXPECT_EQ(newest.ladderCount, 38);
    EXPECT_EQ(newest.limitDowns, 3);
    EXPECT_EQ(newest.ladderHeight, 9);
    EXPECT_EQ(newest.heightText, "9板 众源新材");
    EXPECT_EQ(newest.broken, 12);
    EXPECT_EQ(newest.oneWord, 3);
    EXPECT_EQ(newest.turnover, 35);

    const auto dates = MarketMoodFeedDays(ReadFixture("sentiment/market_mood_22.json"));
    ASSERT_EQ(dates.size(), 22u);
    EXPECT_EQ(dates.front(), "2023-09-28");
    EXPECT_EQ(dates.back(), "2023-08-30");
}

// A cell that is missing, null, empty or no number holds no count (it is none, never 0).
TEST(MarketMoodFeed, CellsAndDatesInOtherForms) {
    const std::string answer =
        "{\"data\":{\"infoList\":[[\"20240510\",0,0,0,\"7\",0,\"12abc\",null,0,\"\"],"
        "[\"2024/5/9\"],[\"not a day\",1,1,1,1,1,1,1,1,1],[]]}}";
    const auto days = ParseMarketMoodFeed(answer);
    ASSERT_TRUE(days.has_value());
    ASSERT_EQ(days->size(), 2u);
    EXPECT_EQ((*days)[0].day, "2024-05-09");
    EXPECT_EQ((*days)[0].ladderCount, std::nullopt);
    EXPECT_EQ((*days)[1].day, "2024-05-10");
    EXPECT_EQ((*days)[1].threeBoards, 7);
    EXPECT_EQ((*days)[1].ladderCount, 12);
    EXPECT_EQ((*days)[1].limitDowns, std::nullopt);
    EXPECT_EQ((*days)[1].ladderHeight, std::nullopt);
    EXPECT_EQ((*days)[1].turnover, std::nullopt);
    EXPECT_EQ((*days)[1].broken, std::nullopt);
    const auto zeros = ParseMarketMoodFeed(R"({"data":{"infoList":[["2024-05-10",0,0,0,"0",0,0,"-1"]]}})");
    EXPECT_EQ((*zeros)[0].threeBoards, 0);
    EXPECT_EQ((*zeros)[0].limitDowns, -1);
}

// An answer of another shape (an object where the day list stands, no list, a list of no day rows)
// is a failed answer; a list without rows, or with rows none of which names a day, is a real answer
// without days.
TEST(MarketMoodFeed, AnAnswerOfAnotherShapeIsNoAnswer) {
    auto read = [](const std::string& answer) {
        JsonReader reader;
        EXPECT_TRUE(reader.ParseJsonText(answer)) << answer;
        return ReadMarketMoodAnswer(reader);
    };
    for (const char* other : {R"({"data":{"infoList":{}}})", R"({"data":{"infoList":{"0":["2024-05-10"]}}})",
                              "{}", "[]", R"({"data":[]})", R"({"data":{"infoList":null}})",
                              R"({"data":{"infoList":[{"day":"2024-05-10"},"2024-05-09"]}})"}) {
        EXPECT_FALSE(read(other).has_value()) << other;
    }
    for (const char* empty : {R"({"data":{"infoList":[]}})", R"({"data":{"infoList":[[],["not a day"]]}})"}) {
        const auto days = read(empty);
        ASSERT_TRUE(days.has_value()) << empty;
        EXPECT_TRUE(days->empty()) << empty;
    }
    EXPECT_EQ(read(ReadFixture("sentiment/market_mood_22.json"))->size(), 22u);
}

// A day without a count is no point of its series; it takes no part in the value axis and gives no
// badge.
TEST(MoodChart, ADayWithoutACountIsNoPoint) {
    const auto days = ParseMarketMoodFeed(
        R"({"data":{"infoList":[["2024-05-10",0,0,0,null,0,null,"",0,"6",0,0,"x",0,0,null,"",null],)"
        R"(["2024-05-09",0,0,0,"3",0,"50",2,0,"5",0,0,"y",0,0,1,2,"80"]]}})");
    ASSERT_TRUE(days.has_value());
    const MoodChartModel ladder = BuildMoodChart(0, *days);
    EXPECT_EQ(ladder.series[0].values, (std::vector<MoodCount>{5, 6}));
    EXPECT_EQ(ladder.series[1].values, (std::vector<MoodCount>{50, std::nullopt}));
    EXPECT_EQ(ladder.series[2].values, (std::vector<MoodCount>{3, std::nullopt}));
    EXPECT_EQ(ladder.axisMaximum, 53);
    EXPECT_TRUE(ladder.anyPoint);
    const MoodChartModel types = BuildMoodChart(1, *days);
    EXPECT_EQ(types.series[0].values, (std::vector<MoodCount>{80, std::nullopt}));
    EXPECT_EQ(types.series[3].values, (std::vector<MoodCount>{2, std::nullopt}));
    for (const MoodBadge& b : types.badges) {
        EXPECT_EQ(b.text, "");
        EXPECT_EQ(b.boxColor, 0u);
    }
    // Only days without counts: no point at all, and the axis of no count.
    const auto bare = ParseMarketMoodFeed(R"({"data":{"infoList":[["2024-05-10"],["2024-05-09"]]}})");
    const MoodChartModel none = BuildMoodChart(0, *bare);
    EXPECT_FALSE(none.anyPoint);
    EXPECT_EQ(none.series[1].values, (std::vector<MoodCount>{std::nullopt, std::nullopt}));
}

// A day listed again is one point of the chart: its first row (the newest first) holds, in any form.
TEST(MarketMoodFeed, ADayListedAgainIsOneDay) {
    const auto days = ParseMarketMoodFeed(
        R"({"data":{"infoList":[["2024-05-10",0,0,0,7],["2024-05-09",0,0,0,5],["20240510",0,0,0,1],)"
        R"(["2024-05-09",0,0,0,2]]}})");
    ASSERT_TRUE(days.has_value());
    ASSERT_EQ(days->size(), 2u);
    EXPECT_EQ((*days)[0].day, "2024-05-09");
    EXPECT_EQ((*days)[0].threeBoards, 5);
    EXPECT_EQ((*days)[1].day, "2024-05-10");
    EXPECT_EQ((*days)[1].threeBoards, 7);
    EXPECT_EQ(BuildMoodChart(0, *days).xLabels, "05-09&&05-10&&");
}

TEST(MarketMoodFeed, BrokenAnswers) {
    // An answer of another shape (no list of day rows where the days stand) failed as well.
    for (const char* bad : {"", "{", "<html>502 Bad Gateway</html>", "null", "{\"data\":", "{}",
                            "{\"data\":{\"infoList\":{}}}", "[]", "{\"data\":{\"infoList\":[{\"a\":1}]}}"})
        EXPECT_FALSE(ParseMarketMoodFeed(bad).has_value()) << bad;
    for (const char* empty : {"{\"data\":{\"infoList\":[]}}"}) {
        auto days = ParseMarketMoodFeed(empty);
        ASSERT_TRUE(days.has_value()) << empty;
        EXPECT_TRUE(days->empty()) << empty;
    }
    EXPECT_TRUE(MarketMoodFeedDays("garbage").empty());
}

TEST(MoodChart, LadderModeAxisFollowsLadderCountOnly) {
    const auto days = ParseMarketMoodFeed(
        Answer({Row("2024-05-10", 5, 38, 2, 60, "x", 1, 2, 3), Row("2024-05-09", 4, 41, 2, 7, "y", 1, 2, 3),
                Row("2024-05-08", 3, 30, 2, 6, "z", 1, 2, 3)}));
    ASSERT_TRUE(days.has_value());
    const MoodChartModel m = BuildMoodChart(0, *days);
    EXPECT_TRUE(m.drawsSeries);
    ASSERT_EQ(m.series.size(), 3u);
    EXPECT_EQ(m.series[0].name, "连板高度");
    EXPECT_EQ(m.series[0].color, 0xff48d1ccu);
    EXPECT_EQ(m.series[1].name, "连板数量");
    EXPECT_EQ(m.series[1].color, 0xf0f98a02u);
    EXPECT_EQ(m.series[2].name, "三板数量");
    EXPECT_EQ(m.series[2].color, 0xffff1493u);
    EXPECT_EQ(m.series[1].values, (std::vector<MoodCount>{30, 41, 38}));
    EXPECT_EQ(m.series[0].values, (std::vector<MoodCount>{6, 7, 60}));  // drawn beyond the axis
    EXPECT_EQ(m.axisMaximum, 44);
    EXPECT_EQ(m.legendButtonColor, 0xb2ffffffu);
    EXPECT_FALSE(m.setsBadges);
    EXPECT_EQ(m.days, (std::vector<std::string>{"2024-05-08", "2024-05-09", "2024-05-10"}));
    EXPECT_EQ(m.heightTexts, (std::vector<std::string>{"z", "y", "x"}));
    EXPECT_EQ(m.xLabels, "05-08&&05-09&&05-10&&");
    EXPECT_EQ(m.firstDay, "2024-05-08");
    EXPECT_EQ(m.newestDay, "2024-05-10");
}

TEST(MoodChart, BoardTypeModeBadges) {
    // Newest day: 换手板 25, 一字板 0, 炸板 12, 跌停板 4.
    const auto days = ParseMarketMoodFeed(
        Answer({Row("2024-05-10", 0, 0, 4, 0, "", 12, 0, 25), Row("2024-05-09", 0, 0, 1, 0, "", 0, 3, 31)}));
    const MoodChartModel m = BuildMoodChart(1, *days);
    ASSERT_EQ(m.series.size(), 4u);
    EXPECT_EQ(m.series[0].name, "换手板");
    EXPECT_EQ(m.series[0].color, 0xffff0000u);
    EXPECT_EQ(m.series[1].name, "一字板");
    EXPECT_EQ(m.series[1].color, 0xffffff00u);
    EXPECT_EQ(m.series[2].name, "炸板");
    EXPECT_EQ(m.series[2].color, 0xff9370dbu);
    EXPECT_EQ(m.series[3].name, "跌停板");
    EXPECT_EQ(m.series[3].color, 0xff008000u);
    EXPECT_EQ(m.series[0].values, (std::vector<MoodCount>{31, 25}));
    EXPECT_EQ(m.axisMaximum, 34);
    EXPECT_EQ(m.legendButtonColor, 0xffffffffu);
    ASSERT_TRUE(m.setsBadges);
    EXPECT_EQ(m.badges[0].text, "25");
    EXPECT_EQ(m.badges[1].text, "");
    EXPECT_EQ(m.badges[1].boxColor, 0u);
    EXPECT_EQ(m.badges[2].text, "12");
    EXPECT_EQ(m.badges[2].textColor, 0xff0000ffu);
    EXPECT_EQ(m.badges[2].boxColor, 0xffff69b4u);
    EXPECT_EQ(m.badges[3].text, "4");

    const auto zero = ParseMarketMoodFeed(Answer({Row("2024-05-10", 0, 0, 0, 0, "", 0, 0, 0)}));
    const MoodChartModel z = BuildMoodChart(1, *zero);
    EXPECT_EQ(z.badges[2].text, "");
    EXPECT_EQ(z.badges[2].boxColor, 0u);
}

TEST(MoodChart, OtherModesAndEmptyAnswers) {
    const auto days = ParseMarketMoodFeed(ReadFixture("sentiment/market_mood_22.json"));
    const MoodChartModel m2 = BuildMoodChart(2, *days);
    EXPECT_FALSE(m2.drawsSeries);
    EXPECT_TRUE(m2.series.empty());
    EXPECT_EQ(m2.days.size(), 22u);
    EXPECT_EQ(m2.newestDay, "2023-09-28");

    const MoodChartModel e0 = BuildMoodChart(0, {});
    EXPECT_TRUE(e0.drawsSeries);
    EXPECT_EQ(e0.series.size(), 3u);
    EXPECT_TRUE(e0.series[0].values.empty());
    EXPECT_EQ(e0.axisMaximum, 3);
    EXPECT_EQ(e0.xLabels, "");
    EXPECT_EQ(e0.newestDay, "");
    const MoodChartModel e1 = BuildMoodChart(1, {});
    EXPECT_TRUE(e1.setsBadges);
    for (const auto& b : e1.badges) EXPECT_EQ(b.text, "");
}

TEST(MoodChart, TabTitlesAndMonthEnd) {
    EXPECT_EQ(LadderTabTitles(0), (std::vector<std::string>{"二板", "三板", "四板", "更高"}));
    EXPECT_EQ(LadderTabTitles(1), (std::vector<std::string>{"换手板", "一字板", "炸板", "跌停板"}));
    EXPECT_TRUE(LadderTabTitles(2).empty());
    EXPECT_EQ(LastDayOfMonthText("2024-02-10"), "2024-02-29");
    EXPECT_EQ(LastDayOfMonthText("2023-09-28"), "2023-09-30");
    EXPECT_EQ(LastDayOfMonthText(""), "");
}

}  // namespace
