// The leader charts: option boxes and styles, the rise-reason copy, and the theme history drawings of
// both sources.
#include "harvane/mining/leader_charts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineSeries>
#include <QSignalSpy>
#include <QValueAxis>
#include <future>
#include <thread>

#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/super_list.h"
#include "harvane/mining/theme_day_view.h"
#include "harvane/mining/theme_limit_up_cache.h"
#include "harvane/state/settings.h"
#include "mining_page_fixture.h"
#include "plate_list_answers.h"

using namespace mining_test;

namespace {

// ---- plain drawings -------------------------------------------------------------------------------------

JsonReader Parse(const std::string& json) {
    JsonReader doc;
    EXPECT_TRUE(doc.ParseJsonText(json));
    return doc;
}

std::vector<std::optional<double>> Values(std::initializer_list<double> values) {
    return std::vector<std::optional<double>>(values.begin(), values.end());
}

const std::vector<std::string> kThreeDays = {"2024-05-08", "2024-05-09", "2024-05-10"};

TEST(XuanGuBaoCurves, CountsHeightsAndTheAxis) {
    const JsonReader cache = Parse(R"({"选股宝":{
        "2024-05-08":{"机器人":[{"zt":"1"},{"zt":"2"},{"zt":"1"}]},
        "2024-05-09":{"芯片":[{"zt":"3"}]},
        "2024-05-10":{"机器人":[{"zt":"2"},{"zt":"5"},{"zt":"1"},{"zt":"龙头"},{}]}}})");
    const auto all = [](int) { return true; };
    const LeaderCurvesModel m = ComputeXuanGuBaoCurves(cache, "机器人", kThreeDays, all);
    EXPECT_FALSE(m.kaiPanLa);
    EXPECT_EQ(m.points[kLimitUpCountChart], Values({3, 0, 5}));
    EXPECT_EQ(m.points[kLadderHeightChart], Values({2, 0, 5}));  // a zt that is no number counts 0
    EXPECT_TRUE(m.points[kBrokenCountChart].empty());
    EXPECT_EQ(m.axisMaximum, 8);
    EXPECT_TRUE(m.axis[kLimitUpCountChart] && m.axis[kLadderHeightChart] && !m.axis[kBrokenCountChart]);
    EXPECT_TRUE(m.styled[kLadderHeightChart]);
    EXPECT_FALSE(m.styled[kLimitUpCountChart]);
    EXPECT_TRUE(m.readyAfter);
    // The same theme twice: the same points.
    EXPECT_EQ(ComputeXuanGuBaoCurves(cache, "机器人", kThreeDays, all).points, m.points);

    // Only ticked boxes: set up at the start, points while ticked.
    int asked = 0;
    const LeaderCurvesModel unticked = ComputeXuanGuBaoCurves(cache, "机器人", kThreeDays, [&](int row) {
        if (row != kLimitUpCountChart) return row == kBrokenCountChart;
        return ++asked <= 2;  // ticked at the start and for the first day, then unticked
    });
    EXPECT_EQ(unticked.points[kLimitUpCountChart],
              (std::vector<std::optional<double>>{3, std::nullopt, std::nullopt}));
    EXPECT_TRUE(unticked.points[kLadderHeightChart].empty());
    EXPECT_TRUE(unticked.setUp[kBrokenCountChart]);
    EXPECT_FALSE(unticked.setUp[kLimitDownCountChart]);
    EXPECT_EQ(unticked.axisMaximum, 8);

    // No days: nothing drawn, the axes at 3.
    const LeaderCurvesModel none = ComputeXuanGuBaoCurves(cache, "机器人", {}, all);
    EXPECT_TRUE(none.points[kLimitUpCountChart].empty());
    EXPECT_EQ(none.axisMaximum, 3);
}

TEST(XuanGuBaoCurves, ADayTheCacheLacksOrABoardCountNoStockGivesIsNoPoint) {
    // 05-09 is not in the cache (its download failed): no point, no part of the axis. On 05-10 no
    // stock gives its board count: a count but no height. 05-08 holds the day without the theme: 0.
    const JsonReader cache = Parse(R"({"选股宝":{
        "2024-05-08":{"芯片":[{"zt":"3"}],"zdxz":"真"},
        "2024-05-10":{"机器人":[{"zt":null},{}]}}})");
    const LeaderCurvesModel m = ComputeXuanGuBaoCurves(cache, "机器人", kThreeDays, [](int) { return true; });
    using Points = std::vector<std::optional<double>>;
    EXPECT_EQ(m.points[kLimitUpCountChart], (Points{0, std::nullopt, 2}));
    EXPECT_EQ(m.points[kLadderHeightChart], (Points{0, std::nullopt, std::nullopt}));
    EXPECT_EQ(m.axisMaximum, 5);
}

TEST(ThemeHistoryCurves, CachedDaysAreReadAndMissingDaysBuilt) {
    const JsonReader info = Parse(R"({"机器人":{"2024-05-08":"4|3","2024-05-10":"0|0"}})");
    const JsonReader limitUps =
        Parse(R"({"2024-05-08":{"炸扳股票":{"机器人":[{},{}]},"大幅回撤":{"机器人":[{}],"芯片":[{},{}]}}})");
    std::vector<int> built;
    const LeaderCurvesModel m = ComputeThemeHistoryCurves(
        info, limitUps, "机器人", kThreeDays, [](int row) { return row == kLimitUpCountChart; },
        [&](int dayIndex) -> std::optional<ThemeHistoryDay> {
            built.push_back(dayIndex);
            return ThemeHistoryDay{6, 5, 1, 2};
        });
    EXPECT_EQ(built, std::vector<int>{2});
    EXPECT_EQ(m.points[kLimitUpCountChart], Values({4, 6, 0}));
    EXPECT_EQ(m.points[kLadderHeightChart], Values({3, 5, 0}));
    EXPECT_EQ(m.points[kBrokenCountChart], Values({2, 1, 0}));
    EXPECT_EQ(m.points[kLimitDownCountChart], Values({1, 2, 0}));
    EXPECT_TRUE(m.points[kLimitDownHeightChart].empty());
    EXPECT_EQ(m.axisMaximum, 9);
    EXPECT_TRUE(m.axis[kBrokenCountChart]);
    EXPECT_FALSE(m.axis[kLimitDownCountChart]);
    EXPECT_TRUE(m.showBoxes);
    EXPECT_EQ(m.setUp, (std::array<bool, 5>{true, true, true, true, true}));
    EXPECT_EQ(m.styled, (std::array<bool, 5>{true, false, false, false, false}));
    EXPECT_FALSE(m.readyAfter);

    // A day whose stocks failed is no point on any chart and no bar, and no part of the axis; a day
    // without its pullbacks has no bar; a real day without stocks is 0 everywhere.
    const auto none = std::nullopt;
    const LeaderCurvesModel failed = ComputeThemeHistoryCurves(
        JsonReader(), JsonReader(), "机器人", kThreeDays, [](int) { return false; },
        [](int dayIndex) -> std::optional<ThemeHistoryDay> {
            if (dayIndex == 1) return ThemeHistoryDay{9, 4, 2, std::nullopt};
            if (dayIndex == 2) return std::nullopt;
            return ThemeHistoryDay{};
        });
    using Points = std::vector<std::optional<double>>;
    EXPECT_EQ(failed.points[kLimitUpCountChart], (Points{9, none, 0}));
    EXPECT_EQ(failed.points[kLadderHeightChart], (Points{4, none, 0}));
    EXPECT_EQ(failed.points[kBrokenCountChart], (Points{2, none, 0}));
    EXPECT_EQ(failed.points[kLimitDownCountChart], (Points{none, none, 0}));
    EXPECT_EQ(failed.axisMaximum, 12);
    const LeaderCurvesModel allFailed = ComputeThemeHistoryCurves(
        JsonReader(), JsonReader(), "机器人", kThreeDays, [](int) { return false; },
        [](int) -> std::optional<ThemeHistoryDay> { return std::nullopt; });
    EXPECT_EQ(allFailed.points[kLimitUpCountChart], (Points{none, none, none}));
    EXPECT_EQ(allFailed.axisMaximum, 3);
}

TEST(ThemeInfoText, CountAndHeight) {
    EXPECT_EQ(ThemeInfoText(3, 5), "3|5");
    const std::pair<const char*, std::pair<int, int>> cases[] = {
        {"3|5", {3, 5}}, {"0|0", {0, 0}}, {"12|", {12, 0}}, {"x|y", {0, 0}}, {"", {0, 0}}, {"7|1|4", {7, 4}}};
    for (auto [text, expected] : cases) {
        const ThemeHistoryDay d = ReadThemeInfoText(text);
        EXPECT_EQ(std::make_pair(d.count, d.height), expected) << text;
    }
}

// ---- on the page ---------------------------------------------------------------------------------------

class LeaderChartsTest : public MiningPageTest {
  protected:
    void SetUp() override {
        MiningPageTest::SetUp();
        leaderChartReady.store(5);
    }
    KitCheckBox* Box(int row) {
        return page_->findChild<KitCheckBox*>(QString::fromUtf8(kLeaderOptions[size_t(row)].box));
    }
    CurveChart* Curve(int chart) { return qobject_cast<CurveChart*>(page_->LeaderChartAt(chart)); }
    BarChart* Bars(int chart) { return qobject_cast<BarChart*>(page_->LeaderChartAt(chart)); }
    double AxisMax(int chart) {
        for (QAbstractAxis* axis : page_->LeaderChartAt(chart)->chart()->axes(Qt::Vertical))
            if (auto* v = qobject_cast<QValueAxis*>(axis)) return v->max();
        return -1;
    }
};

TEST_F(LeaderChartsTest, OptionBoxesStoreTheSourcesChoiceAndSetTheLook) {
    struct Case {
        int tab;
        int row;
        bool tick;
        const char* section;  // nullptr: nothing written
        int style;            // the chart's style afterwards
    };
    const Case cases[] = {
        {0, kLimitDownCountChart, true, "选股宝", 0},  // written, look unchanged
        {1, kLimitUpCountChart, true, "开盘啦", 49152},    {1, kLimitUpCountChart, false, "开盘啦", 8},
        {1, kLimitDownHeightChart, true, "开盘啦", 49159}, {1, kLimitDownHeightChart, false, "开盘啦", 16431},
        {0, kBrokenCountChart, true, "选股宝", 49159},     {0, kLadderHeightChart, false, "选股宝", 16431},
        {2, kLadderHeightChart, true, nullptr, 0},         {3, kLimitUpCountChart, true, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tab) + " " + std::to_string(c.row));
        fs::remove(fs::u8path(MainSettingsFile()));
        page_->SourceTabs()->SetCurrent(c.tab);
        page_->LeaderChartAt(c.row)->SetDisplayStyle(0);
        KitCheckBox* box = Box(c.row);
        box->SetChecked(!c.tick);
        box->click();
        EXPECT_EQ(box->Checked(), c.tick);
        EXPECT_EQ(IsLeaderOptionTicked(c.row), c.tick);
        const std::string_view key = kLeaderOptions[size_t(c.row)].key;
        for (std::string_view section : {settings::kKaiPanLaSection, settings::kXuanGuBaoSection}) {
            const bool written = c.section && section == c.section;
            EXPECT_EQ(ReadSetting(settings::MiningOption(section, key)),
                      written ? (c.tick ? "真" : "假") : "");
        }
        EXPECT_EQ(page_->LeaderChartAt(c.row)->DisplayStyle(), c.style);
    }
    // The keys of the two boxes whose names differ.
    EXPECT_EQ(kLeaderOptions[kLimitDownCountChart].key, "跌停数量");
    EXPECT_EQ(kLeaderOptions[kLadderHeightChart].key, "连板高度");
}

TEST_F(LeaderChartsTest, ReasonLabelClickCopiesItsCaption) {
    auto* label = page_->findChild<KitLabel*>(QString::fromUtf8(kBoomReasonLabelName));
    QGuiApplication::clipboard()->setText(QStringLiteral("旧的"));
    emit label->Clicked();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
    label->SetText("机器人概念持续发酵");
    emit label->Clicked();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("机器人概念持续发酵"));
}

TEST_F(LeaderChartsTest, XuanGuBaoDrawingFromTheCache) {
    themeDayList.Set(kThreeDays);
    WriteCache("选股宝涨停.json", R"({"选股宝":{"2024-05-08":{"机器人":[{"zt":"2"},{"zt":"1"},{"zt":"1"}]},
        "2024-05-10":{"机器人":[{"zt":"2"},{"zt":"5"},{"zt":"1"},{"zt":"1"},{"zt":"1"}]}}})");
    for (int row = 0; row < kLeaderOptionCount; ++row) Box(row)->SetChecked(true);
    QSignalSpy drawn(page_, &MiningPage::LeaderChartsDrawn);
    DrawXuanGuBaoThemeCurves("机器人");
    ASSERT_EQ(drawn.count(), 1);
    // 05-09, which the cache lacks, is no point.
    EXPECT_EQ(Curve(kLimitUpCountChart)->Points(0), (std::vector<double>{3, 5}));
    EXPECT_EQ(Curve(kLadderHeightChart)->Points(0), (std::vector<double>{2, 5}));
    EXPECT_FALSE(Curve(kLimitUpCountChart)->PointAt(0, 1));
    EXPECT_EQ(Curve(kLimitUpCountChart)->PointAt(0, 2), 5);
    EXPECT_EQ(AxisMax(kLimitUpCountChart), 8);
    EXPECT_EQ(AxisMax(kLadderHeightChart), 8);
    EXPECT_EQ(Curve(kLadderHeightChart)->DisplayStyle(), 49159);
    EXPECT_EQ(Curve(kBrokenCountChart)->SeriesColor(0), 0xff4b0082u);
    EXPECT_TRUE(Curve(kBrokenCountChart)->Points(0).empty());
    EXPECT_EQ(Bars(kLimitDownCountChart)->SetColor(2), 0xffff00ffu);
    EXPECT_EQ(Bars(kLimitDownHeightChart)->SetColor(0), 0xff3cb371u);
    EXPECT_EQ(leaderChartReady.load(), 1);
    EXPECT_EQ(KitThreadViolations(), 0);

    // The tip of a point tells that point's own figures, though a day before it has none.
    page_->ThemeNameLabel()->SetText("机器人");
    lastTipText.Set({});
    ShowThemeCountCurveTip(2, true);
    EXPECT_EQ(lastTipText.Get(), "机器人\r\n涨停数量：5\r\n连板高度：5");
    ShowThemeCountCurveTip(0, true);
    EXPECT_EQ(lastTipText.Get(), "机器人\r\n涨停数量：3\r\n连板高度：2");
    ShowThemeCountCurveTip(-1, false);
}

// The plate lists of the KaiPanLa drawing: 05-09 from the history host, 05-10 (today) live.
class ThemeHistoryTest : public LeaderChartsTest {
  protected:
    void SetUp() override {
        LeaderChartsTest::SetUp();
        SetTestClock(MakeDateTime(2024, 5, 10, 14, 0));
        currentTradingDate.Set("2024-05-10");
        themeDayList.Set(kThreeDays);
        selectedThemeCode.Set("801235");
        pickedTheme.Set({"机器人", "801235", 3});  // the theme picked, whose plate the curves ask
        WriteCache("题材信息.json", R"({"机器人":{"2024-05-08":"4|3"}})");
        WriteCache("题材涨停.json",
                   R"({"2024-05-08":{"炸扳股票":{"机器人":[{},{}]},"大幅回撤":{"机器人":[{}]}}})");
        server_.Answer("GET", kPool, R"({"code":20000,"data":[]})");
        server_.Answer("GET", kHistory, "a=ZhiShuStockList_W8&Order=1&Date=2024-05-09",
                       OkAnswer(PlateList({{"600001", "甲", "机器人", "\"1\"", "\"2\""},
                                           {"600002", "乙", "机器人", "\"1\"", "\"5\""},
                                           {"600003", "丙", "机器人", "\"1\"", "\"3\""}})));
        server_.Answer("GET", kHistory, "a=ZhiShuStockList_W8&Order=0&Date=2024-05-09",
                       OkAnswer(PlateList(
                           {{"600009", "庚", "机器人", "\"-9.5\""}, {"600010", "辛", "机器人", "\"-2\""}})));
        server_.Answer("GET", kLive, "a=ZhiShuStockList_W8&Order=1",
                       OkAnswer(PlateList({{"600004", "丁", "机器人", "\"1\"", "\"1\""}})));
        server_.Answer("GET", kLive, "a=ZhiShuStockList_W8&Order=0", OkAnswer(PlateList({})));
    }
    std::vector<RecordedRequest> PlateRequests() { return RequestsTo(kHistory, "ZhiShuStockList_W8"); }
};

TEST_F(ThemeHistoryTest, MissingDaysAreBuiltStoredAndDrawn) {
    Box(kLimitUpCountChart)->SetChecked(true);
    for (int row = 0; row < kLeaderOptionCount; ++row) Box(row)->hide();
    QSignalSpy drawn(page_, &MiningPage::LeaderChartsDrawn);
    DrawThemeHistoryCurves(" 机器人 ");
    ASSERT_EQ(drawn.count(), 1);

    EXPECT_EQ(Curve(kLimitUpCountChart)->Points(0), (std::vector<double>{4, 3, 1}));
    EXPECT_EQ(Curve(kLadderHeightChart)->Points(0),
              (std::vector<double>{3, 5, 1}));  // the largest board count
    EXPECT_EQ(Curve(kBrokenCountChart)->Points(0), (std::vector<double>{2, 0, 0}));
    EXPECT_EQ(Bars(kLimitDownCountChart)->Values(1), (std::vector<double>{1, 1, 0}));
    for (int chart : {kLimitUpCountChart, kLadderHeightChart, kBrokenCountChart})
        EXPECT_EQ(AxisMax(chart), 7);
    EXPECT_EQ(leaderChartReady.load(), 0);
    EXPECT_EQ(page_->LoadHintLabel()->Text(), "");

    // Set-up: the boxes shown, every chart's colour, the style only where the box is ticked.
    for (int row = 0; row < kLeaderOptionCount; ++row) EXPECT_FALSE(Box(row)->isHidden());
    EXPECT_EQ(Curve(kLimitUpCountChart)->SeriesColor(0), 0xff1e90ffu);
    EXPECT_EQ(Curve(kLadderHeightChart)->SeriesColor(0), 0xff48d1ccu);
    EXPECT_EQ(Curve(kLadderHeightChart)->SeriesAttributes(0), (CurveAttributes{45, 0, 1, 10, 13}));
    EXPECT_EQ(Curve(kBrokenCountChart)->SeriesColor(0), 0xffff4500u);
    EXPECT_EQ(Bars(kLimitDownCountChart)->SetColor(1), 0xfef79902u);
    EXPECT_EQ(Bars(kLimitDownHeightChart)->SetColor(0), 0xff3cb371u);
    EXPECT_TRUE(Bars(kLimitDownHeightChart)->Values(0).empty());
    EXPECT_EQ(Curve(kLimitUpCountChart)->DisplayStyle(), 49152);
    EXPECT_EQ(Curve(kLadderHeightChart)->DisplayStyle(), 0);

    // 05-09 stored "3|5"; today, the clock's day, built but not stored; 05-08 never asked.
    const JsonReader info = ReadCache("题材信息.json");
    EXPECT_EQ(info.GetText(JsonPath().Key("机器人").Key("2024-05-09")), "3|5");
    EXPECT_EQ(info.GetText(JsonPath().Key("机器人").Key("2024-05-08")), "4|3");
    EXPECT_FALSE(info.HasPath(JsonPath().Key("机器人").Key("2024-05-10")));
    for (const RecordedRequest& r : server_.Requests())
        EXPECT_EQ(r.query.find("2024-05-08"), std::string::npos);
    const JsonReader limitUps = ReadCache("题材涨停.json");
    EXPECT_EQ(limitUps.GetCount(JsonPath().Key("2024-05-09").Key("机器人")), 3);
    EXPECT_EQ(limitUps.GetCount(JsonPath().Key("2024-05-09").Key("大幅回撤").Key("机器人")), 1);

    // The next run asks for today only.
    server_.Reset();
    server_.Answer("GET", kPool, R"({"code":20000,"data":[]})");
    server_.Answer("GET", kLive, "a=ZhiShuStockList_W8", OkAnswer(PlateList({})));
    DrawThemeHistoryCurves("机器人");
    EXPECT_TRUE(PlateRequests().empty());
    EXPECT_EQ(RequestsTo(kLive, "ZhiShuStockList_W8").size(), 2u);
    EXPECT_EQ(Curve(kLadderHeightChart)->Points(0), (std::vector<double>{3, 5, 0}));
    EXPECT_EQ(AxisMax(kLimitUpCountChart), 7);
}

// A theme with a count on one day only (the other days failed): its count and height curves are one
// point each, which shows as its mark also when their boxes are unticked (plain lines draw no marks, and
// one point makes no line); curves of more points keep the plain look.
TEST_F(ThemeHistoryTest, AThemeOfOneDayShowsItsPointWithTheBoxesUnticked) {
    const CannedAnswer busy{502, "", {}, "busy"};
    for (const char* order : {"a=ZhiShuStockList_W8&Order=1", "a=ZhiShuStockList_W8&Order=0"}) {
        server_.Answer("GET", kHistory, std::string(order) + "&Date=2024-05-09", busy);
        server_.Answer("GET", kLive, order, busy);
    }
    DrawThemeHistoryCurves("机器人");
    for (int chart : {kLimitUpCountChart, kLadderHeightChart}) {
        SCOPED_TRACE(chart);
        Box(chart)->SetChecked(true);
        Box(chart)->click();  // unticked: the plain line of its style
        ASSERT_EQ(Curve(chart)->DisplayStyle(), chart == kLimitUpCountChart ? 8 : 16431);
        ASSERT_EQ(Curve(chart)->Points(0).size(), 1u);
        auto* line = qobject_cast<QLineSeries*>(Curve(chart)->chart()->series().at(0));
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->pointsVisible());
        Curve(chart)->SetSparsePoints(0, {1.0, 2.0});
        EXPECT_FALSE(line->pointsVisible());
    }
}

TEST_F(ThemeHistoryTest, CachedThemeAsksNothingAndAFailedDayIsNotStored) {
    WriteCache("题材信息.json", R"({"机器人":{"2024-05-08":"1|1","2024-05-09":"2|2","2024-05-10":"0|0"}})");
    DrawThemeHistoryCurves("机器人");
    EXPECT_EQ(server_.RequestCount(), 0u);
    EXPECT_EQ(Curve(kLimitUpCountChart)->Points(0), (std::vector<double>{1, 2, 0}));
    EXPECT_EQ(AxisMax(kLimitUpCountChart), 5);

    // 05-09's stocks fail: no point on the three curves and no bar, nothing stored; the axis holds the
    // other days only.
    WriteCache("题材信息.json", R"({"机器人":{"2024-05-08":"1|1"}})");
    server_.Answer("GET", kHistory, "a=ZhiShuStockList_W8&Order=1&Date=2024-05-09",
                   CannedAnswer{502, "", {}, "busy"});
    DrawThemeHistoryCurves("机器人");
    for (int chart : {kLimitUpCountChart, kLadderHeightChart, kBrokenCountChart}) {
        EXPECT_EQ(Curve(chart)->Points(0).size(), 2u) << chart;
        EXPECT_FALSE(Curve(chart)->PointAt(0, 1)) << chart;
    }
    EXPECT_EQ(Curve(kLimitUpCountChart)->PointAt(0, 0), 1);
    EXPECT_EQ(Curve(kLimitUpCountChart)->PointAt(0, 2), 1);
    EXPECT_EQ(Bars(kLimitDownCountChart)->SparseValues(1),
              (std::vector<std::optional<double>>{1, std::nullopt, 0}));
    EXPECT_EQ(AxisMax(kLimitUpCountChart), 4);
    EXPECT_FALSE(ReadCache("题材信息.json").HasPath(JsonPath().Key("机器人").Key("2024-05-09")));
    EXPECT_FALSE(ReadCache("题材涨停.json").HasPath(JsonPath().Key("2024-05-09")));
}

TEST_F(ThemeHistoryTest, FailedPullbacksLeaveTheDayUnstoredAndTodaysBarCountsItsPullbacks) {
    // 05-09's stocks come, its pullbacks fail: its points stand, it has no bar, and neither cache takes
    // the day (stored without its pullbacks it would show none for good). 05-09 is the shown day: its
    // pullback list says why it is empty. Today's pullbacks, never stored, still make its bar.
    PickDayColumn(2);
    server_.Answer("GET", kHistory, "a=ZhiShuStockList_W8&Order=0&Date=2024-05-09",
                   CannedAnswer{500, "", {}, "error"});
    server_.Answer("GET", kLive, "a=ZhiShuStockList_W8&Order=0",
                   OkAnswer(PlateList(
                       {{"600007", "己", "机器人", "\"-9.5\""}, {"600008", "戊", "机器人", "\"-8.2\""}})));
    QSignalSpy drawn(page_, &MiningPage::LeaderChartsDrawn);
    DrawThemeHistoryCurves("机器人");
    ASSERT_EQ(drawn.count(), 1);
    EXPECT_EQ(Curve(kLimitUpCountChart)->Points(0), (std::vector<double>{4, 3, 1}));
    EXPECT_EQ(Bars(kLimitDownCountChart)->SparseValues(1),
              (std::vector<std::optional<double>>{1, std::nullopt, 2}));
    EXPECT_FALSE(ReadCache("题材信息.json").HasPath(JsonPath().Key("机器人").Key("2024-05-09")));
    EXPECT_FALSE(ReadCache("题材涨停.json").HasPath(JsonPath().Key("2024-05-09")));
    QApplication::processEvents();
    auto* pullbacks = page_->findChild<SuperList*>(QString::fromUtf8(kPullbackListName));
    EXPECT_EQ(pullbacks->RowCount(), 0);
    EXPECT_EQ(EmptyViewNote(pullbacks), "数据获取失败 05-09");
    EXPECT_TRUE(EmptyViewNoteShown(pullbacks));
}

TEST_F(ThemeHistoryTest, LoadingHintAndAConcurrentWriterOfTheThemeCache) {
    // The 05-09 list answers only once the test has seen the hint and written another theme's day.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    server_.Handle("GET", kHistory, "a=ZhiShuStockList_W8&Order=1&Date=2024-05-09",
                   [released](const RecordedRequest&, TestConnection& c) {
                       released.wait_for(std::chrono::seconds(10));
                       c.Send(OkAnswer(PlateList({{"600001", "甲", "机器人", "\"1\"", "\"2\""}})));
                   });
    QSignalSpy drawn(page_, &MiningPage::LeaderChartsDrawn);
    const LoadGeneration::Token token = LeaderChartDrawings().Begin();
    std::thread worker([token] { DrawThemeHistoryCurves("机器人", token); });
    std::string hint;
    for (int i = 0; i < 2000 && hint.empty(); ++i) {
        QApplication::processEvents();
        hint = page_->LoadHintLabel()->Text();
        if (hint.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(hint, "正在载入 2024-05-09 数据请耐心等候");
    ThemeDayChange other;
    other.kind = ThemeDayChange::Kind::kLimitUp;
    other.day = "2024-05-09";
    other.theme = "芯片";
    other.records = {R"({"gpdm":"688001"})"};
    ASSERT_TRUE(StoreThemeDayChanges({other}));
    release.set_value();
    worker.join();
    ASSERT_TRUE(drawn.count() == 1 || drawn.wait(5000));
    EXPECT_EQ(page_->LoadHintLabel()->Text(), "");
    const JsonReader limitUps = ReadCache("题材涨停.json");
    EXPECT_EQ(limitUps.GetCount(JsonPath().Key("2024-05-09").Key("芯片")), 1);
    EXPECT_EQ(limitUps.GetCount(JsonPath().Key("2024-05-09").Key("机器人")), 1);
}

TEST_F(ThemeHistoryTest, SecondPickSupersedesTheFirst) {
    WriteCache("题材信息.json", R"({"芯片":{"2024-05-08":"9|9","2024-05-09":"8|8","2024-05-10":"7|7"}})");
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    server_.Handle("GET", kHistory, "a=ZhiShuStockList_W8&Order=1&Date=2024-05-09",
                   [released](const RecordedRequest&, TestConnection& c) {
                       released.wait_for(std::chrono::seconds(10));
                       c.Send(OkAnswer(PlateList({})));
                   });
    const LoadGeneration::Token first = LeaderChartDrawings().Begin();
    std::thread worker([first] { DrawThemeHistoryCurves("机器人", first); });
    ASSERT_TRUE(server_.WaitForRequests(1));
    DrawThemeHistoryCurves("芯片");  // the second pick, all cached
    release.set_value();
    worker.join();
    QApplication::processEvents();
    EXPECT_EQ(Curve(kLimitUpCountChart)->Points(0), (std::vector<double>{9, 8, 7}));
    EXPECT_EQ(AxisMax(kLimitUpCountChart), 12);
}

}  // namespace
