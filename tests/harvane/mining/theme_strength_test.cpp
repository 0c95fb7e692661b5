// The curve tabs: the theme's strength over the grid days, and the return to its history.
#include "harvane/mining/theme_strength.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QValueAxis>

#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "harvane/boards/theme_cache.h"
#include "harvane/mining/leader_charts.h"
#include "mining_page_fixture.h"
#include "support/chart_reads.h"

using namespace mining_test;

namespace {

const std::vector<std::string> kDays = {"2024-05-08", "2024-05-09", "2024-05-10"};

std::string Ranking(const std::vector<std::pair<std::string, std::string>>& themes) {
    std::string s = "{\"list\":[";
    for (std::size_t i = 0; i < themes.size(); ++i)
        s += (i ? "," : "") + std::string("[\"80") + std::to_string(1000 + i) + "\",\"" + themes[i].first +
             "\",\"" + themes[i].second + "\"]";
    return s + "]}";
}

// A ranking cache day list: `n` other themes, then the given entries.
std::string DayList(int n, const std::vector<std::pair<std::string, std::string>>& entries = {}) {
    std::string s = "[";
    for (int i = 0; i < n; ++i)
        s += (i ? "," : "") + std::string(R"({"tcmc":"其他)") + std::to_string(i) +
             R"(","tcdm":"8","tcqd":"1"})";
    for (std::size_t i = 0; i < entries.size(); ++i)
        s += (n + int(i) ? "," : "") + std::string(R"({"tcmc":")") + entries[i].first +
             R"(","tcdm":"801235","tcqd":")" + entries[i].second + "\"}";
    return s + "]";
}

TEST(ThemeStrength, RequestsPointsAndAxis) {
    ScopedBaseUrl none("");
    EXPECT_EQ(
        ThemeStrengthUrl(true, "2024-05-10"),
        "https://apphwhq.longhuvip.com/w1/api/index.php?Order=1&a=RealRankingInfo&st=1000&apiv=w29&Type=1&"
        "c=ZhiShuRanking&PhoneOSNew=1&DeviceID=3b81d6e2-5a07-4c9f-b2e4-71c05d9a8e63&Index=0&ZSType=7&");
    EXPECT_EQ(
        ThemeStrengthUrl(false, "2024-05-09"),
        "https://apphis.longhuvip.com/w1/api/index.php?Order=1&a=RealRankingInfo&st=1000&apiv=w28&Type=1&"
        "c=ZhiShuRanking&PhoneOSNew=1&Index=0&ZSType=7&Date=2024-05-09");

    using Points = std::vector<std::optional<double>>;
    const StrengthCurve curve = StrengthCurveOf({"1234.5", "0.9", "-3.7"});
    EXPECT_EQ(curve.points, (Points{1234, 0, -3}));
    EXPECT_EQ(curve.axisMinimum, -3);
    EXPECT_EQ(curve.axisMaximum, 1244);
    const StrengthCurve zeros = StrengthCurveOf({"0", "0", "0"});
    EXPECT_EQ(zeros.axisMinimum, 0);
    EXPECT_EQ(zeros.axisMaximum, 10);
    // A day without a strength (failed, not ranked, or ranked without one) is no point and no part of
    // the axis; none at all leaves the axis at 0 to 10.
    const StrengthCurve gaps = StrengthCurveOf({"50", std::nullopt, "", "20.5"});
    EXPECT_EQ(gaps.points, (Points{50, std::nullopt, std::nullopt, 20}));
    EXPECT_EQ(gaps.axisMinimum, 20);
    EXPECT_EQ(gaps.axisMaximum, 60);
    const StrengthCurve nothing = StrengthCurveOf({std::nullopt, std::nullopt});
    EXPECT_EQ(nothing.points, (Points{std::nullopt, std::nullopt}));
    EXPECT_EQ(nothing.axisMinimum, 0);
    EXPECT_EQ(nothing.axisMaximum, 10);

    EXPECT_EQ(
        FindRankedTheme(Ranking({{"芯片", "9"}, {"机器人", "77.5"}, {"机器人", "1"}}), "机器人")->strength,
        "77.5");
    EXPECT_FALSE(FindRankedTheme(Ranking({{"芯片", "9"}}), "机器人"));
    EXPECT_FALSE(FindRankedTheme("<html>", "机器人"));
    // Only the rows the request asks for (st=1000) are looked at.
    std::vector<std::pair<std::string, std::string>> surplus(1000, {"芯片", "9"});
    surplus.push_back({"机器人", "77.5"});
    EXPECT_FALSE(FindRankedTheme(Ranking(surplus), "机器人"));
}

class ThemeStrengthTest : public MiningPageTest {
  protected:
    void SetUp() override {
        MiningPageTest::SetUp();
        SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));
        currentTradingDate.Set("2024-05-10");
        themeDayList.Set(kDays);
        page_->ThemeNameLabel()->SetText("机器人");
        page_->LimitUpCountChart()->AddSeries({}, 0xff1e90ffu);
    }
    double Axis(bool maximum) {
        for (QAbstractAxis* axis : page_->LimitUpCountChart()->chart()->axes(Qt::Vertical))
            if (auto* v = qobject_cast<QValueAxis*>(axis)) return maximum ? v->max() : v->min();
        return -1;
    }
    void WriteRanking(const std::vector<std::pair<std::string, std::string>>& days) {
        std::string s = R"({"开盘啦精选":{)";
        for (std::size_t i = 0; i < days.size(); ++i)
            s += (i ? "," : "") + ("\"" + days[i].first + "\":") + days[i].second;
        WriteCache("题材列表.json", s + "}}");
    }
    JsonPath Day(const std::string& day) { return JsonPath().Key("开盘啦精选").Key(day); }
};

TEST_F(ThemeStrengthTest, CachedEveryDayAsksNothingAndStillWritesTheFile) {
    WriteRanking({{"2024-05-08", DayList(0, {{"机器人", "1234.5"}})},
                  {"2024-05-09", DayList(20, {{"机器人", "0.9"}})},  // found beyond the first fifteen
                  {"2024-05-10", DayList(1, {{"机器人", "12"}})}});
    int writes = 0;
    SetDataFileWriteHook([&](const std::string&) {
        ++writes;
        return true;
    });
    leaderChartReady.store(1);  // an earlier drawing's tip
    // The history drawing before found no day of its theme: its note is not of the strengths.
    SetEmptyViewNote(page_->LimitUpCountChart(), FailedLoadNote());
    SwitchThemeCurveTab(1);  // 题材强度
    SetDataFileWriteHook({});
    EXPECT_FALSE(EmptyViewNoteShown(page_->LimitUpCountChart()));
    // The count chart holds strengths now: its tip, which tells counts, stays off.
    EXPECT_EQ(leaderChartReady.load(), 0);
    EXPECT_EQ(server_.RequestCount(), 0u);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(page_->LimitUpCountChart()->Points(0), (std::vector<double>{1234, 0, 12}));
    EXPECT_EQ(Axis(false), 0);
    EXPECT_EQ(Axis(true), 1244);
    // The other charts take style 15, the five boxes hide.
    for (int chart : {kLadderHeightChart, kBrokenCountChart, kLimitDownCountChart, kLimitDownHeightChart})
        EXPECT_EQ(page_->LeaderChartAt(chart)->DisplayStyle(), 15);
    for (const LeaderOption& option : kLeaderOptions)
        EXPECT_TRUE(page_->findChild<QWidget*>(QString::fromUtf8(option.box))->isHidden()) << option.box;
}

TEST_F(ThemeStrengthTest, MissingDaysAreAskedAndKeptOnlyWhereTheDayHasAList) {
    WriteRanking({{"2024-05-08", DayList(16)}, {"2024-05-10", DayList(2, {{"机器人", "3"}})}});
    server_.Answer("GET", kHistory, "a=RealRankingInfo&st=1000",
                   OkAnswer(Ranking({{"芯片", "5"}, {"机器人", "88.8"}})));
    LoadThemeStrengthCurves();
    const auto asked = RequestsTo(kHistory, "st=1000");
    ASSERT_EQ(asked.size(), 2u);  // 05-08 (its list lacks the theme) and 05-09 (no list)
    EXPECT_EQ(asked[0].query.substr(asked[0].query.size() - 15), "Date=2024-05-08");
    EXPECT_EQ(page_->LimitUpCountChart()->Points(0), (std::vector<double>{88, 88, 3}));
    JsonReader cache = ReadCache("题材列表.json");
    ASSERT_EQ(cache.GetCount(Day("2024-05-08")), 17);  // appended once
    EXPECT_EQ(cache.GetJsonText(JsonPath(Day("2024-05-08")).Index(16)),
              R"({"tcmc":"机器人","tcdm":"801001","tcqd":"88.8"})");
    EXPECT_FALSE(cache.HasPath(Day("2024-05-09")));  // drawn, not stored

    // The next run finds 05-08 in the cache; 05-09 is asked again. A ranking without the theme, a
    // failed one, or the theme without its strength gives the day no point.
    for (const CannedAnswer& answer :
         {OkAnswer(Ranking({})), CannedAnswer{500, "", {}, "error"}, OkAnswer(Ranking({{"机器人", ""}}))}) {
        server_.Reset();
        server_.Answer("GET", kHistory, "a=RealRankingInfo&st=1000", answer);
        LoadThemeStrengthCurves();
        ASSERT_EQ(RequestsTo(kHistory, "st=1000").size(), 1u);
        EXPECT_EQ(page_->LimitUpCountChart()->Points(0), (std::vector<double>{88, 3})) << answer.body;
        EXPECT_FALSE(page_->LimitUpCountChart()->PointAt(0, 1)) << answer.body;
        EXPECT_EQ(Axis(false), 3);
        EXPECT_EQ(ReadCache("题材列表.json").GetCount(Day("2024-05-08")), 17);
    }
}

TEST_F(ThemeStrengthTest, LiveDayListIsReplacedOnlyByARealAnswer) {
    SetTestClock(MakeDateTime(2024, 5, 10, 10, 0));
    WriteRanking({{"2024-05-08", DayList(0, {{"机器人", "1"}})},
                  {"2024-05-09", DayList(0, {{"机器人", "2"}})},
                  {"2024-05-10", DayList(3)}});
    server_.Answer("GET", kLive, "a=RealRankingInfo&st=1000", CannedAnswer{502, "", {}, "busy"});
    LoadThemeStrengthCurves();
    ASSERT_EQ(RequestsTo(kLive, "st=1000").size(), 1u);
    EXPECT_EQ(RequestsTo(kLive, "st=1000")[0].query,
              "Order=1&a=RealRankingInfo&st=1000&apiv=w29&Type=1&c=ZhiShuRanking&PhoneOSNew=1&"
              "DeviceID=3b81d6e2-5a07-4c9f-b2e4-71c05d9a8e63&Index=0&ZSType=7&");
    EXPECT_EQ(ReadCache("题材列表.json").GetCount(Day("2024-05-10")), 3);  // a failed request keeps it

    server_.Answer("GET", kLive, "a=RealRankingInfo&st=1000", OkAnswer(Ranking({{"机器人", "66"}})));
    LoadThemeStrengthCurves();
    JsonReader cache = ReadCache("题材列表.json");
    ASSERT_EQ(cache.GetCount(Day("2024-05-10")), 1);
    EXPECT_EQ(cache.GetText(JsonPath(Day("2024-05-10")).Index(0).Key("tcqd")), "66");
    EXPECT_EQ(page_->LimitUpCountChart()->Points(0), (std::vector<double>{1, 2, 66}));
}

// The 题材强度 tab at the clocks around a trading day, also while the trading date lags the grid's newest
// day (the program started before the feed listed it): only a day still being traded (the newest day
// known, on the clock's own date) is asked live and has its cached list replaced; any other day, the
// newest one included once the clock has left it or a later trading day has begun that the grid does not
// know yet, is asked with its date and the theme's entry added to its list.
TEST_F(ThemeStrengthTest, OnlyADayStillBeingTradedIsAskedLiveAndHasItsListReplaced) {
    server_.Answer("GET", kLive, "a=RealRankingInfo&st=1000", OkAnswer(Ranking({{"机器人", "66"}})));
    server_.Answer("GET", kHistory, "a=RealRankingInfo&st=1000", OkAnswer(Ranking({{"机器人", "55"}})));
    const std::vector<std::string> withMonday = {"2024-05-09", "2024-05-10", "2024-05-13"};
    const struct {
        const char* what;
        double now;
        const char* tradingDate;
        const std::vector<std::string>& days;  // the grid's
        const char* day;                       // the day whose cached list of three lacks the theme
        bool live;
        int entries;  // the day's list afterwards
    } cases[] = {
        {"the newest day at 10:00", MakeDateTime(2024, 5, 10, 10, 0), "2024-05-10", kDays, "2024-05-10", true,
         1},
        {"the newest day at 10:00, lagging", MakeDateTime(2024, 5, 10, 10, 0), "2024-05-09", kDays,
         "2024-05-10", true, 1},
        {"the newest day at 16:00", MakeDateTime(2024, 5, 10, 16, 0), "2024-05-10", kDays, "2024-05-10", true,
         1},
        {"the Saturday after", MakeDateTime(2024, 5, 11, 12, 0), "2024-05-10", kDays, "2024-05-10", false, 4},
        {"the Saturday after, lagging", MakeDateTime(2024, 5, 11, 10, 0), "2024-05-09", kDays, "2024-05-10",
         false, 4},
        {"00:30 after midnight", MakeDateTime(2024, 5, 11, 0, 30), "2024-05-10", kDays, "2024-05-10", false,
         4},
        {"the next trading day at 10:00, not known yet", MakeDateTime(2024, 5, 13, 10, 0), "2024-05-10",
         kDays, "2024-05-10", false, 4},
        {"the next trading day at 10:00, on the grid", MakeDateTime(2024, 5, 13, 10, 0), "2024-05-10",
         withMonday, "2024-05-13", true, 1},
        {"a past day while lagging", MakeDateTime(2024, 5, 10, 10, 0), "2024-05-09", kDays, "2024-05-09",
         false, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetTestClock(c.now);
        currentTradingDate.Set(c.tradingDate);
        tradingDaysText.Set(std::string(c.tradingDate) + "\r\n2024-05-08");
        themeDayList.Set(c.days);
        std::vector<std::pair<std::string, std::string>> lists;
        for (const std::string& day : c.days)
            lists.emplace_back(day, day == c.day ? DayList(3) : DayList(0, {{"机器人", "1"}}));
        WriteRanking(lists);
        server_.ForgetRequests();

        SwitchThemeCurveTab(1);  // 题材强度

        const auto live = RequestsTo(kLive, "st=1000"), history = RequestsTo(kHistory, "st=1000");
        ASSERT_EQ(live.size() + history.size(), 1u);
        ASSERT_EQ(live.size(), c.live ? 1u : 0u);
        if (!c.live) {
            EXPECT_NE(history[0].query.find(std::string("Date=") + c.day), std::string::npos);
        }
        const JsonReader cache = ReadCache("题材列表.json");
        EXPECT_EQ(cache.GetCount(Day(c.day)), c.entries);
        EXPECT_EQ(CachedThemeStrength(cache, c.day, "机器人"), c.live ? "66" : "55");
        // The list of the day still being traded is its snapshot: asked again once the day is over.
        EXPECT_EQ(ThemeDayMark(cache, c.day), c.live ? "假" : "");
    }
}

// 题材强度 in a program left running past the end of a trading day: the day's list that a load stored as
// its live snapshot ("假") is asked with its date, once a drawing, and its ranking, when whole, replaces the
// snapshot as the final day ("真"; the theme's entry added where the ranking's first rows lack it), the
// point taken from it. While the dated answer fails or has not come (no plate), the snapshot stays and gives
// the point it holds. While the day is still being traded, or once it is stored final or without a mark, a
// list that holds the theme is asked nothing.
TEST_F(ThemeStrengthTest, ASnapshotIsAskedWithItsDateOnceItsDayIsOver) {
    std::vector<std::pair<std::string, std::string>> lateTheme(20, {"芯片", "9"});
    for (std::size_t i = 0; i < lateTheme.size(); ++i) lateTheme[i].first += std::to_string(i);
    lateTheme.push_back({"机器人", "55"});
    const struct {
        const char* what;
        const char* mark;  // of the 05-10 list, which holds the theme at 66
        double now;
        CannedAnswer dated;
        bool asked;
        std::optional<double> point;
        const char* markAfter;
        int entries;  // of the 05-10 list afterwards
    } cases[] = {
        {"the snapshot after midnight", "假", MakeDateTime(2024, 5, 11, 0, 30),
         OkAnswer(Ranking({{"芯片", "9"}, {"机器人", "55"}})), true, 55, "真", 2},
        {"the snapshot, the theme past the ranking's first rows", "假", MakeDateTime(2024, 5, 11, 0, 30),
         OkAnswer(Ranking(lateTheme)), true, 55, "真", 16},
        {"the snapshot, its dated answer failing", "假", MakeDateTime(2024, 5, 11, 0, 30),
         CannedAnswer{502, "", {}, "busy"}, true, 66, "假", 2},
        {"the snapshot, its dated ranking not come", "假", MakeDateTime(2024, 5, 11, 0, 30),
         OkAnswer(Ranking({})), true, 66, "假", 2},
        {"the snapshot while the day is traded", "假", MakeDateTime(2024, 5, 10, 16, 0),
         CannedAnswer{502, "", {}, "busy"}, false, 66, "假", 2},
        {"a list stored final", "真", MakeDateTime(2024, 5, 11, 0, 30), CannedAnswer{502, "", {}, "busy"},
         false, 66, "真", 2},
        {"a list without a mark", "", MakeDateTime(2024, 5, 11, 0, 30), CannedAnswer{502, "", {}, "busy"},
         false, 66, "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetTestClock(c.now);
        currentTradingDate.Set("2024-05-10");
        tradingDaysText.Set("2024-05-10\r\n2024-05-09");
        themeDayList.Set(kDays);
        const std::string mark = *c.mark ? std::string(R"(,"zdxz":")") + c.mark + "\"" : std::string();
        WriteRanking({{"2024-05-08", DayList(0, {{"机器人", "1"}})},
                      {"2024-05-09", DayList(0, {{"机器人", "2"}})},
                      {"2024-05-10", R"([{"tcmc":"机器人","tcdm":"801235","tcqd":"66")" + mark +
                                         R"(},{"tcmc":"其他","tcdm":"8","tcqd":"1")" + mark + "}]"}});
        server_.Reset();
        server_.Answer("GET", kHistory, "a=RealRankingInfo&st=1000", c.dated);
        server_.Answer("GET", kLive, "a=RealRankingInfo&st=1000", CannedAnswer{502, "", {}, "busy"});

        SwitchThemeCurveTab(1);  // 题材强度

        const auto dated = RequestsTo(kHistory, "st=1000");
        ASSERT_EQ(dated.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_NE(dated[0].query.find("Date=2024-05-10"), std::string::npos);
        }
        EXPECT_TRUE(RequestsTo(kLive).empty());
        EXPECT_EQ(page_->LimitUpCountChart()->PointAt(0, 2), c.point);
        EXPECT_EQ(page_->LimitUpCountChart()->PointAt(0, 1), 2);
        const JsonReader cache = ReadCache("题材列表.json");
        EXPECT_EQ(ThemeDayMark(cache, "2024-05-10"), c.markAfter);
        EXPECT_EQ(cache.GetCount(Day("2024-05-10")), c.entries);
        EXPECT_EQ(CachedThemeStrength(cache, "2024-05-10", "机器人"), c.point == 55 ? "55" : "66");
        if (std::string(c.markAfter) == "真") {
            const int n = cache.GetCount(Day("2024-05-10"));
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(cache.GetText(JsonPath(Day("2024-05-10")).Index(size_t(i)).Key("zdxz")), "真") << i;
        }
    }
}

TEST_F(ThemeStrengthTest, HistoryTabRestartsTheCurvesOfTheSource) {
    WriteCache("题材信息.json", R"({"机器人":{"2024-05-08":"4|1","2024-05-09":"5|2","2024-05-10":"6|3"}})");
    QSignalSpy drawn(page_, &MiningPage::LeaderChartsDrawn);
    for (int tab : {kNewHighsSource, kMoneyFlowSource}) {
        page_->SourceTabs()->SetCurrent(tab);
        SwitchThemeCurveTab(0);
    }
    QApplication::processEvents();
    EXPECT_EQ(drawn.count(), 0);
    // The strength curve does not stay under the history tab while the history is drawn.
    CurveChart* counts = page_->LimitUpCountChart();
    counts->SetTitle("题材强度");
    counts->SetPoints(counts->AddSeries({}, 0xff1e90ffu), {1234, 0, 7});
    page_->SourceTabs()->SetCurrent(kKaiPanLaSource);
    SwitchThemeCurveTab(0);
    EXPECT_EQ(DrawnSeries(counts), 0);
    EXPECT_EQ(counts->chart()->title(), "涨停数量");
    ASSERT_TRUE(drawn.wait(5000));
    EXPECT_EQ(page_->LimitUpCountChart()->Points(0), (std::vector<double>{4, 5, 6}));
    EXPECT_FALSE(
        page_->findChild<QWidget*>(QString::fromUtf8(kLeaderOptions[kBrokenCountChart].box))->isHidden());
    page_->SourceTabs()->SetCurrent(kXuanGuBaoSource);
    SwitchThemeCurveTab(0);
    ASSERT_TRUE(drawn.wait(5000));
    EXPECT_TRUE(
        page_->findChild<QWidget*>(QString::fromUtf8(kLeaderOptions[kBrokenCountChart].box))->isHidden());
    EXPECT_FALSE(
        page_->findChild<QWidget*>(QString::fromUtf8(kLeaderOptions[kLadderHeightChart].box))->isHidden());
}

}  // namespace
