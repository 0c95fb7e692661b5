// The market panel: turnover of five days on one scale, the time axis and the board statistics.
#include "pennock/market_panel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QToolButton>

#include "common/clock.h"
#include "common/kit/controls.h"
#include "common/kit/widgets.h"
#include "common/list_rows.h"
#include "strip_test_support.h"
#include "support/held_answer.h"
#include "support/test_server.h"

namespace {

const std::string kLive = "/apphwhq.longhuvip.com/w1/api/index.php";
const std::string kHistory = "/apphis.longhuvip.com/w1/api/index.php";
const std::string kMoodPath = "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood";

// A turnover answer: one [time, turnover, previous day's turnover] entry per minute.
std::string Turnover(const std::vector<std::tuple<std::string, double, double>>& minutes) {
    std::string text = R"({"info":{"trends":[)";
    for (size_t i = 0; i < minutes.size(); ++i) {
        const auto& [time, a, b] = minutes[i];
        text += std::string(i ? "," : "") + "[\"" + time + "\"," + std::to_string(a) + "," +
                std::to_string(b) + "]";
    }
    return text + "]},\"errcode\":\"0\"}";
}

TEST(MarketPanel, TurnoverLine) {
    struct Case {
        double a, b;
        const char* text;
        std::uint32_t colour;
    };
    for (const Case& c : std::initializer_list<Case>{
             {1234567, 1111111, "今日量能：123亿(10% 增量12亿）", 0xFFFF00FF},
             {1111111, 1234567, "今日量能：111亿(-11.11% 缩量-12亿）", 0xFF00FF00},
             {0, 0, "今日量能：0亿(0% 增量0亿）", 0xFFFF00FF},
             {0, 50000, "今日量能：0亿(0% 缩量-5亿）", 0xFF00FF00},  // today 0: no division
         }) {
        const TurnoverLine line = MakeTurnoverLine(c.a, c.b);
        EXPECT_EQ(line.text, c.text) << c.a << " " << c.b;
        EXPECT_EQ(line.colour, c.colour) << c.a << " " << c.b;
    }
    EXPECT_EQ(TurnoverYi(1234567), 123);
    EXPECT_EQ(TurnoverYi(15000), 2);  // halves away from zero
    EXPECT_EQ(TurnoverYi(-15000), -2);
}

TEST(MarketPanel, BarsOnOneScale) {
    const std::string today = Turnover({{"09:30", 200000, 180000}, {"09:31", 1234567, 1111111}});
    // Oldest first: four days before ... one day before; the third day's total is the largest.
    const std::vector<std::string> history = {
        Turnover({{"09:30", 100000, 0}, {"09:31", 900000, 0}, {"15:00", 9000000, 0}}),
        Turnover({{"09:30", 110000, 0}}),  // a day that ended after its first entry
        Turnover({{"09:30", 120000, 0}, {"09:31", 700000, 0}, {"15:00", 12345678, 0}}),
        Turnover({{"09:30", 130000, 0}, {"09:31", 600000, 0}, {"15:00", 7000000, 0}}),
    };
    const VolumePanel panel = BuildVolumePanel(today, history);
    EXPECT_EQ(panel.time, "09:31");
    EXPECT_EQ(panel.axisLast, 1);
    EXPECT_EQ(panel.axisPosition, 1);
    EXPECT_EQ(panel.bars[0].totalText, "123亿");
    EXPECT_EQ(panel.bars[0].minuteText, "123");
    EXPECT_EQ(panel.bars[0].position, 123);
    EXPECT_EQ(panel.bars[0].second, 123);
    EXPECT_EQ(panel.line.text, "今日量能：123亿(10% 增量12亿）");
    EXPECT_EQ(panel.bars[4].totalText, "900亿");  // four days before
    EXPECT_EQ(panel.bars[4].minuteText, "90");
    EXPECT_EQ(panel.bars[3].minuteText, "");  // a day without entry 1 shows nothing there
    EXPECT_EQ(panel.bars[3].position, 0);
    EXPECT_EQ(panel.bars[3].totalText, "11亿");
    EXPECT_EQ(panel.bars[2].second, 1235);
    EXPECT_EQ(panel.bars[1].position, 60);
    EXPECT_EQ(panel.maximum, 1235);
    EXPECT_EQ(panel.maxText, "MAX 1235亿");

    // The axis at minute 0: every day's first entry; totals and scale stay.
    const VolumePanel first = BuildVolumePanel(today, history, 0);
    EXPECT_EQ(first.time, "09:30");
    EXPECT_EQ(first.bars[0].position, 20);
    EXPECT_EQ(first.bars[0].totalText, "123亿");
    EXPECT_EQ(first.bars[4].position, 10);
    EXPECT_EQ(first.bars[2].minuteText, "12");
    EXPECT_EQ(first.maximum, 1235);
    EXPECT_EQ(BuildVolumePanel(today, history, 99).time, "09:31");  // past the latest entry: the latest

    // Three earlier days: the bar of one day before stays 0 and empty. No today curve: no time, no
    // turnover of today, and the line says that it failed.
    const VolumePanel three = BuildVolumePanel("", {history[0], history[1], history[2]});
    EXPECT_EQ(three.bars[1].second, 0);
    EXPECT_EQ(three.bars[1].totalText, "");
    EXPECT_EQ(three.time, "");
    EXPECT_EQ(three.bars[0].totalText, "");
    EXPECT_EQ(three.bars[0].minuteText, "");
    EXPECT_EQ(three.line.text, "今日量能：数据获取失败");
    EXPECT_EQ(three.maximum, 1235);
    EXPECT_EQ(three.maxText, "MAX 1235亿");
}

// A day whose answer failed, held no minute or lacks a figure shows no turnover for it: never a 0.
TEST(MarketPanel, AFailedOrMissingTurnoverIsNoFigure) {
    const std::string good = Turnover({{"09:30", 100000, 0}, {"09:31", 900000, 0}, {"15:00", 9000000, 0}});
    struct Case {
        const char* what;
        std::string today;
        const char* line;
    };
    for (const Case& c : std::vector<Case>{
             {"a failed request", "", "今日量能：数据获取失败"},
             {"an error page", "<html>502 Bad Gateway</html>", "今日量能：数据获取失败"},
             {"another answer", R"({"info":{"trends":{"09:30":1}},"errcode":"0"})", "今日量能：数据获取失败"},
             {"no minute yet", R"({"info":{"trends":[]},"errcode":"0"})", "今日量能：无数据"},
             {"minutes without their turnover", R"({"info":{"trends":[["09:30",null,1],["09:31"]]}})",
              "今日量能：无数据"},
         }) {
        SCOPED_TRACE(c.what);
        // The earlier days: one failed, one without a minute, one whole.
        const VolumePanel panel = BuildVolumePanel(c.today, {"", Turnover({}), good});
        EXPECT_EQ(panel.line.text, c.line);
        EXPECT_EQ(panel.time, "");
        for (int b : {0, 3, 4}) {
            EXPECT_EQ(panel.bars[b].minuteText, "") << b;
            EXPECT_EQ(panel.bars[b].second, 0) << b;
        }
        // Today's failure is told by the turnover line, an earlier day's by its total.
        EXPECT_EQ(panel.bars[0].totalText, "");
        EXPECT_EQ(panel.bars[3].totalText, "无数据");
        EXPECT_EQ(panel.bars[4].totalText, "数据获取失败");
        EXPECT_EQ(panel.bars[2].totalText, "900亿");
        EXPECT_EQ(panel.maxText, "MAX 900亿");
        // Nothing came at all: not even a scale.
        EXPECT_EQ(BuildVolumePanel(c.today, {"", ""}).maxText, "");
        // A minute asked (where the time axis stands) finds none either.
        const VolumePanel atMinute = BuildVolumePanel(c.today, {"", Turnover({}), good}, 0);
        EXPECT_EQ(atMinute.line.text, c.line);
        EXPECT_EQ(atMinute.time, "");
        for (int b = 0; b < kVolumeBars; ++b) {
            EXPECT_EQ(atMinute.bars[b].minuteText, panel.bars[b].minuteText) << b;
            EXPECT_EQ(atMinute.bars[b].totalText, panel.bars[b].totalText) << b;
        }
    }
    // A minute without the previous day's turnover tells today's turnover without a change.
    const VolumePanel noPrevious = BuildVolumePanel(R"({"info":{"trends":[["09:30",1234567]]}})", {});
    EXPECT_EQ(noPrevious.line.text, "今日量能：123亿");
    EXPECT_EQ(noPrevious.bars[0].totalText, "123亿");
}

// A turnover minute is a row with its time: past a day's 1440 minutes, without a time or with the time
// of an earlier entry it is no new minute.
TEST(MarketPanel, TurnoverMinutesEachOnce) {
    std::vector<std::tuple<std::string, double, double>> long_;
    for (int m = 0; m < 2000; ++m) long_.push_back({"t" + std::to_string(m), m, 0});
    struct Case {
        const char* what;
        std::string answer;
        std::vector<std::string> times;
    };
    std::vector<std::string> first1440;
    for (int m = 0; m < 1440; ++m) first1440.push_back("t" + std::to_string(m));
    for (const Case& c : std::vector<Case>{
             {"2000 entries", Turnover(long_), first1440},
             {"a repeated time",
              Turnover({{"09:30", 1, 0}, {"09:31", 2, 0}, {"09:31", 3, 0}}),
              {"09:30", "09:31"}},
             {"no time", Turnover({{"09:30", 1, 0}, {"", 2, 0}, {"09:31", 3, 0}}), {"09:30", "09:31"}},
         }) {
        std::vector<std::string> times;
        for (const TurnoverEntry& e : ParseTurnover(c.answer)) times.push_back(e.time);
        EXPECT_EQ(times, c.times) << c.what;
    }
    // The repeated minute keeps its first figures.
    EXPECT_EQ(ParseTurnover(Turnover({{"09:31", 2, 0}, {"09:31", 3, 0}}))[0].today, 2);
}

// The bars' days: the newest five dated rows, oldest first, each day once.
TEST(MarketPanel, MoodDaysEachOnceOldestFirst) {
    const auto answer = [](const std::vector<std::string>& days) {
        std::string rows;
        for (const std::string& d : days) rows += (rows.empty() ? "" : ",") + ("[" + d + ",1,2]");
        return R"({"data":{"infoList":[)" + rows + "]}}";
    };
    struct Case {
        const char* what;
        std::vector<std::string> rows;  // newest first, as the feed gives them
        std::vector<std::string> days;
    };
    for (const Case& c : std::vector<Case>{
             {"five days",
              {"20240520", "20240517", "20240516", "20240515", "20240514"},
              {"2024-05-14", "2024-05-15", "2024-05-16", "2024-05-17", "2024-05-20"}},
             {"a repeated day", {"20240520", "20240520", "20240517"}, {"2024-05-17", "2024-05-20"}},
             {"rows without a date", {"20240520", "null", "\"\"", "20240517"}, {"2024-05-17", "2024-05-20"}},
         }) {
        EXPECT_EQ(MoodHistoryDays(answer(c.rows)), c.days) << c.what;
    }
    EXPECT_TRUE(MoodHistoryDays("").empty());
}

TEST(MarketPanel, Summary) {
    const auto find = [](const std::vector<SummaryElement>& all, int item, int element) {
        for (const SummaryElement& e : all)
            if (e.item == item && e.element == element) return e;
        return SummaryElement{item, element, "<none>", 0};
    };
    const auto s = BuildMarketSummary("58|45", "3|7", "78.6|65.2", "3120|1880", "32%", "-12.3亿");
    struct Case {
        int item, element;
        const char* text;
        std::uint32_t colour;
    };
    for (const Case& c : std::initializer_list<Case>{
             {0, 0, "涨停板", 0xFFFFFFFF},
             {0, 1, "58 ", 0xFFFF0000},
             {0, 2, "/   45", 0xFFC0C0C0},
             {0, 3, "今日", 0xFFC0C0C0},
             {0, 4, "昨日", 0xFFC0C0C0},
             {1, 0, "跌停板", 0xFFFFFFFF},
             {1, 1, "3 ", 0xFF00FF00},
             {1, 2, "/   7", 0xFFC0C0C0},
             {2, 0, "封板率", 0xFFFFFFFF},
             {2, 1, "79% ", 0xFFFF0000},
             {2, 2, "/   65%", 0xFFC0C0C0},
             {3, 0, "涨跌家数", 0xFFFFFFFF},
             {3, 1, "3120 ", 0xFFFF0000},
             {3, 2, "/   1880", 0xFF00FF00},
             {3, 3, "上涨", 0xFFC0C0C0},
             {3, 4, "下跌", 0xFFC0C0C0},
             {4, 5, "炸 板 率：32%", 0xFFC0C0C0},
             {4, 6, "北向资金：-12.3亿", 0xFF00FF00},
         }) {
        const SummaryElement e = find(s, c.item, c.element);
        EXPECT_EQ(e.text, c.text) << c.item << "/" << c.element;
        EXPECT_EQ(e.colour, c.colour) << c.item << "/" << c.element;
    }
    EXPECT_EQ(find(BuildMarketSummary("", "", "", "", "", "9.9亿"), 4, 6).colour, 0xFFFF0000u);
    EXPECT_EQ(find(BuildMarketSummary("", "", "", "", "", ""), 4, 6).colour, 0xFFFF0000u);  // empty: red
    // A seal rate the answer lacks stays empty; one of 0 shows.
    EXPECT_EQ(find(BuildMarketSummary("", "", "", "", "", ""), 2, 1).text, " ");
    EXPECT_EQ(find(BuildMarketSummary("", "", "|", "", "", ""), 2, 2).text, "/   ");
    EXPECT_EQ(find(BuildMarketSummary("", "", "0|0", "", "", ""), 2, 1).text, "0% ");
    EXPECT_EQ(find(BuildMarketSummary("", "", "0|0", "", "", ""), 2, 2).text, "/   0%");
}

TEST(MarketPanel, BrokenRateAndNorthboundFundsOnlyFromTheirNumbers) {
    struct Case {
        const char* answer;
        const char* broken;
        const char* northbound;
    };
    for (const Case& c : std::initializer_list<Case>{
             {R"({"info":[0,0,0,0,0,0,0,31.6],"x":1})", "32%", ""},
             {R"({"info":[0,0,0,0,0,0,0,0]})", "0%", ""},
             {R"({"info":[0,0,0,0,0,0,0,"27.2"]})", "27%", ""},
             {R"({"info":[0,0,0,0,0,0,0,null]})", "", ""},
             {R"({"info":[0,0,0]})", "", ""},
             {R"({"info":{"trend":[["09:30",0,0,5e8],["09:31",0,0,-1234567890]]}})", "", "-12.3亿"},
             {R"({"info":{"trend":[["09:30",0,0,0]]}})", "", "0亿"},
             {R"({"info":{"trend":[["09:30",0,0,5e8],["09:31",0,0,null]]}})", "", ""},
             {R"({"info":{"trend":[["09:30",0,0]]}})", "", ""},
             {R"({"info":{"trend":[]}})", "", ""},
             {R"({"info":null})", "", ""},
             {"", "", ""},
             {"<html>", "", ""},
         }) {
        EXPECT_EQ(BrokenRateText(c.answer), c.broken) << c.answer;
        EXPECT_EQ(NorthboundText(c.answer), c.northbound) << c.answer;
    }
}

class MarketPanelTest : public StripTest {
  protected:
    void SetUp() override {
        StripTest::SetUp();
        SetTestClock(MakeDateTime(2024, 5, 20, 10, 0, 0));
        for (BoardFetch f :
             {BoardFetch::MarketCapacity, BoardFetch::MarketStatistics, BoardFetch::MarketMoodHistory})
            routines_.fetch[int(f)] = DefaultBoardRoutines().fetch[int(f)];
        server_.Answer("GET", kLive, "a=MarketCapacity",
                       OkAnswer(Turnover({{"09:30", 300000, 280000}, {"09:31", 1234567, 1111111}})));
        server_.Answer(
            "POST", kLive, "apiv=w31",
            OkAnswer(R"({"DaBanList":{"tZhangTing":58,"lZhangTing":45,"tFengBan":78.6,"lFengBan":65.2,)"
                     R"("tDieTing":3,"lDieTing":7,"SZJS":3120,"XDJS":1880},"errcode":"0"})"));
        server_.Answer("POST", kLive, "a=ZhangTingExpression",
                       OkAnswer(R"({"info":[1,2,3,4,5,6,7,31.6,9]})"));
        server_.Answer("POST", kLive, "a=NorthboundFundsB",
                       OkAnswer(R"({"info":{"trend":[["09:30",0,0,100000000],["09:31",0,0,-1234567890]]}})"));
        server_.Answer(
            "GET", kMoodPath,
            R"({"data":{"infoList":[["2024-05-20"],["2024-05-17"],["2024-05-16"],["2024-05-15"],["2024-05-14"]]}})");
        const std::vector<std::pair<std::string, double>> days = {{"2024-05-14", 9000000},
                                                                  {"2024-05-15", 8000000},
                                                                  {"2024-05-16", 12345678},
                                                                  {"2024-05-17", 7000000}};
        for (const auto& [day, total] : days)
            server_.Answer("GET", kHistory, "Date=" + day,
                           OkAnswer(Turnover(
                               {{"09:30", total / 90, 0}, {"09:31", total / 20, 0}, {"15:00", total, 0}})));
    }
    void TearDown() override {
        ClearTestClock();
        StripTest::TearDown();
    }
    BoardStripWindow& OpenAndFetch() {
        BoardStripWindow& w = Open();
        for (BoardFetch f : kStartFetchOrder) ReleaseFetch(f);
        QCoreApplication::processEvents();
        return w;
    }
    void Hover(int button) {
        QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
        QCoreApplication::sendEvent(window_->NavBar()->Button(button), &enter);
    }
    std::string LabelText(const char* name) { return window_->Control<KitLabel>(name)->Text(); }
    KitSlider* Slider(const char* name) { return window_->Control<KitSlider>(name); }
    std::vector<std::string> Targets(const std::string& method) const {
        std::vector<std::string> out;
        for (const RecordedRequest& r : server_.Requests())
            if (r.method == method) out.push_back(r.target + (r.body.empty() ? "" : " " + r.body));
        return out;
    }
    TestServer server_;
    ScopedBaseUrl redirect_{server_};
};

TEST_F(MarketPanelTest, FetchesAskTheirAddressesAndFillTheTexts) {
    OpenAndFetch();
    // Today's turnover on its own worker; the earlier days one after another, oldest first, after the feed.
    std::vector<std::string> gets = Targets("GET");
    const auto live =
        std::find(gets.begin(), gets.end(),
                  kLive + "?a=MarketCapacity&apiv=w32&Type=0&c=HomeDingPan&PhoneOSNew=1&Token=0&");
    ASSERT_NE(live, gets.end());
    gets.erase(live);
    EXPECT_EQ(
        gets,
        (std::vector<std::string>{
            kMoodPath +
                "?date=20240520&page=1&is_filter=0&page_count=5&div=ANDH020000&device_id="
                "Kp7tWm2QxZ9bNr4LfH8cVd3J&has_dep=false&device_token=9e2b7d51a4c03f88e61d2ba7054c9f3e1d6b"
                "&channel=hsl-app&width=720&appversion=2.0.0.0&open_uuid=Kp7tWm2QxZ9bNr4LfH8cVd3J&sdk_int="
                "29&ts=4280289897273",
            kHistory + "?a=MarketCapacity&c=HisHomeDingPan&Date=2024-05-14&",
            kHistory + "?a=MarketCapacity&c=HisHomeDingPan&Date=2024-05-15&",
            kHistory + "?a=MarketCapacity&c=HisHomeDingPan&Date=2024-05-16&",
            kHistory + "?a=MarketCapacity&c=HisHomeDingPan&Date=2024-05-17&",
        }));
    EXPECT_EQ(Targets("POST"), (std::vector<std::string>{
                                   kLive + "?apiv=w31&PhoneOSNew=1&VerSion=5.7.0.14 "
                                           "c=Index&a=GetInfo&View=2%2C3%2C4%2C5%2C7%2C8%2C9%2C10"
                                           "&UserID=73418&Token=4d7e19c2f05ab8e3716c9d2e0fa5b184",
                                   kLive + "?a=ZhangTingExpression&c=HomeDingPan&",
                                   kLive + "?a=NorthboundFundsB&c=HomeDingPan&",
                               }));
    EXPECT_EQ(limitUpCountsText.Get(), "58|45");
    EXPECT_EQ(sealRateText.Get(), "78.6|65.2");
    EXPECT_EQ(limitDownCountsText.Get(), "3|7");
    EXPECT_EQ(advanceDeclineText.Get(), "3120|1880");
    EXPECT_EQ(brokenRateText.Get(), "32%");
    EXPECT_EQ(northboundText.Get(), "-12.3亿");
    ASSERT_EQ(MoodVolumeHistory.Get().size(), 4u);
    EXPECT_NE(MoodVolumeHistory.Get()[0].find("90000"), std::string::npos);  // 2024-05-14 first
    // The date labels of a showing, the oldest in 标签EX5 and the newest in 标签EX1.
    Hover(kMarketPanelView);
    EXPECT_EQ(LabelText("标签EX5"), "2024-05-14");
    EXPECT_EQ(LabelText("标签EX2"), "2024-05-17");
    EXPECT_EQ(LabelText("标签EX1"), "2024-05-20");
    // A tick asks today's turnover and the statistics again, never the earlier days.
    server_.Reset();
    RefreshBoardData(*window_);
    for (BoardFetch f : kTickFetchOrder) ReleaseFetch(f);
    EXPECT_EQ(Targets("GET").size(), 1u);
    EXPECT_EQ(Targets("POST").size(), 3u);
}

// Each earlier bar the panel draws stands under its day. Shown before the earlier days come, the panel
// labels today's bar and no other; as each earlier day's answer comes while it stays shown, that day's
// label goes up together with its bar or its failure note, never a label over an empty bar nor a bar
// without its label, and at the minute the time axis stands on.
TEST_F(MarketPanelTest, EachEarlierDayIsDrawnWithItsLabelAsItsAnswerComes) {
    struct Day {
        const char* day;
        CannedAnswer answer;
        const char* dateLabel;
        const char* totalLabel;
        const char* slider;
        const char* total;  // its total or its failure note
        int second;         // its bar's total, 亿
    };
    const std::vector<Day> days = {
        {"2024-05-14",
         OkAnswer(Turnover({{"09:30", 100000, 0}, {"09:31", 450000, 0}, {"15:00", 9000000, 0}})), "标签EX5",
         "标签EX10", "滑块条_第五天", "900亿", 900},
        {"2024-05-15", OkAnswer(Turnover({{"09:30", 10000, 0}, {"15:00", 5000000, 0}})), "标签EX4", "标签EX9",
         "滑块条_第四天", "500亿", 500},
        {"2024-05-16", OkAnswer("<html>502 Bad Gateway</html>"), "标签EX3", "标签EX8", "滑块条_第三天",
         "数据获取失败", 0},
        {"2024-05-17", OkAnswer(Turnover({{"09:30", 80000, 0}, {"09:31", 300000, 0}, {"15:00", 7000000, 0}})),
         "标签EX2", "标签EX7", "滑块条_昨日成交量", "700亿", 700},
    };
    std::vector<std::unique_ptr<HeldAnswer>> held;
    for (const Day& d : days) {
        held.push_back(std::make_unique<HeldAnswer>());
        server_.Handle("GET", kHistory, std::string("Date=") + d.day, held.back()->Handler(d.answer));
    }
    const auto asked = [this](const std::string& day) {
        return QTest::qWaitFor(
            [&] {
                for (const RecordedRequest& r : server_.Requests())
                    if (r.target.find("Date=" + day) != std::string::npos) return true;
                return false;
            },
            5000);
    };
    Open();
    ASSERT_TRUE(asked(days[0].day));
    for (BoardFetch f : kStartFetchOrder)
        if (f != BoardFetch::MarketMoodHistory) ReleaseFetch(f);
    Hover(kMarketPanelView);
    // Today's bar under its day from the start.
    EXPECT_EQ(LabelText("标签EX1"), "2024-05-20");
    EXPECT_EQ(LabelText("标签EX6"), "123亿");
    const auto expectEmpty = [&](const Day& d) {
        EXPECT_EQ(LabelText(d.dateLabel), "") << d.day;
        EXPECT_EQ(LabelText(d.totalLabel), "") << d.day;
        EXPECT_EQ(Slider(d.slider)->SecondPosition(), 0) << d.day;
    };
    for (const Day& d : days) expectEmpty(d);
    if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty())
        window_->grab().save(dir + QStringLiteral("/pennock_panel_days_loading.png"));

    for (size_t k = 0; k < days.size(); ++k) {
        const Day& d = days[k];
        SCOPED_TRACE(d.day);
        ASSERT_TRUE(asked(d.day));
        // The axis moved back to 09:30 before the last day comes: it stays there.
        if (k + 1 == days.size()) Slider("滑块条_时间轴")->SetPosition(0);
        held[k]->Release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !LabelText(d.dateLabel).empty(); }, 5000));
        EXPECT_EQ(LabelText(d.dateLabel), d.day);
        EXPECT_EQ(LabelText(d.totalLabel), d.total);
        EXPECT_EQ(Slider(d.slider)->SecondPosition(), d.second);
        for (size_t later = k + 1; later < days.size(); ++later) expectEmpty(days[later]);
    }
    ReleaseFetch(BoardFetch::MarketMoodHistory);
    EXPECT_EQ(Slider("滑块条_时间轴")->Position(), 0);
    EXPECT_EQ(LabelText("标签_时间"), "09:30");
    EXPECT_EQ(LabelText("标签_时间6"), "8");   // 2024-05-17 at 09:30
    EXPECT_EQ(LabelText("标签_时间1"), "10");  // 2024-05-14 at 09:30
    EXPECT_EQ(LabelText("标签EX12"), "MAX 900亿");
    EXPECT_EQ(Slider("滑块条_当天成交量")->Maximum(), 900);

    // A later showing draws the same days, at today's latest minute.
    Hover(kMarketPanelView);
    for (const Day& d : days) {
        EXPECT_EQ(LabelText(d.dateLabel), d.day);
        EXPECT_EQ(LabelText(d.totalLabel), d.total);
    }
    EXPECT_EQ(LabelText("标签_时间1"), "45");
}

// A mood row that repeats a newer row's day or has no day asks for no turnover and labels no bar.
TEST_F(MarketPanelTest, ARepeatedOrUndatedMoodRowIsNoDay) {
    server_.Answer(
        "GET", kMoodPath,
        R"({"data":{"infoList":[["2024-05-20"],["2024-05-17"],["2024-05-17"],[null],["2024-05-16"]]}})");
    OpenAndFetch();
    std::vector<std::string> history;
    for (const std::string& target : Targets("GET"))
        if (target.rfind(kHistory, 0) == 0) history.push_back(target);
    EXPECT_EQ(history,
              (std::vector<std::string>{kHistory + "?a=MarketCapacity&c=HisHomeDingPan&Date=2024-05-16&",
                                        kHistory + "?a=MarketCapacity&c=HisHomeDingPan&Date=2024-05-17&",
                                        kHistory + "?a=MarketCapacity&c=HisHomeDingPan&Date=2024-05-20&"}));
    Hover(kMarketPanelView);
    EXPECT_EQ(LabelText("标签EX5"), "2024-05-16");
    EXPECT_EQ(LabelText("标签EX4"), "2024-05-17");
    EXPECT_EQ(LabelText("标签EX3"), "2024-05-20");
}

TEST_F(MarketPanelTest, PanelViewAndTimeAxis) {
    OpenAndFetch();
    Hover(kMarketPanelView);
    EXPECT_EQ(window_->Pages()->Current(), kMarketPanelPage);
    EXPECT_EQ(LabelText("标签_时间"), "09:31");
    EXPECT_EQ(LabelText("标签EX6"), "123亿");
    EXPECT_EQ(LabelText("标签_时间5"), "123");
    EXPECT_EQ(LabelText("标签_时间4"), "今日量能：123亿(10% 增量12亿）");
    EXPECT_EQ(window_->Control<KitLabel>("标签_时间4")->palette().color(QPalette::WindowText),
              QColor(255, 0, 255));
    EXPECT_EQ(LabelText("标签EX12"), "MAX 1235亿");  // 2024-05-16 has the largest total
    for (const char* bar :
         {"滑块条_当天成交量", "滑块条_昨日成交量", "滑块条_第三天", "滑块条_第四天", "滑块条_第五天"}) {
        EXPECT_EQ(Slider(bar)->Maximum(), 1235) << bar;
        EXPECT_TRUE(Slider(bar)->IsReadOnly()) << bar;
    }
    EXPECT_EQ(Slider("滑块条_当天成交量")->Position(), 123);
    EXPECT_EQ(Slider("滑块条_当天成交量")->SecondPosition(), 123);
    EXPECT_EQ(Slider("滑块条_第三天")->SecondPosition(), 1235);
    EXPECT_EQ(Slider("滑块条_第三天")->Position(), 62);  // 12345678 / 20 at 09:31
    EXPECT_EQ(LabelText("标签EX8"), "1235亿");
    EXPECT_EQ(LabelText("标签_时间3"), "62");
    EXPECT_EQ(Slider("滑块条_时间轴")->Position(), 1);
    EXPECT_EQ(Slider("滑块条_时间轴")->Maximum(), 1);
    auto* summary = window_->Control<KitToolBar>("工具条EX4");
    ASSERT_EQ(summary->ButtonCount(), 5);
    EXPECT_EQ(summary->ItemElementText(2, 1), "79% ");
    EXPECT_EQ(summary->ItemElementText(4, 6), "北向资金：-12.3亿");
    EXPECT_EQ(summary->ItemElementColor(4, 6), 0xFF00FF00u);

    // The axis at minute 0: the first entries on the bars; totals, second positions and scale stay.
    Slider("滑块条_时间轴")->SetPosition(0);
    EXPECT_EQ(LabelText("标签_时间"), "09:30");
    EXPECT_EQ(Slider("滑块条_当天成交量")->Position(), 30);
    EXPECT_EQ(LabelText("标签_时间5"), "30");
    EXPECT_EQ(LabelText("标签EX6"), "123亿");
    EXPECT_EQ(Slider("滑块条_第三天")->Position(), 14);  // 12345678 / 90
    EXPECT_EQ(LabelText("标签_时间3"), "14");
    EXPECT_EQ(Slider("滑块条_第三天")->SecondPosition(), 1235);
    EXPECT_EQ(LabelText("标签EX8"), "1235亿");
    EXPECT_EQ(LabelText("标签EX12"), "MAX 1235亿");
    EXPECT_EQ(LabelText("标签_时间4"), "今日量能：30亿(6.67% 增量2亿）");
}

// The summary items show their largest counts and rates whole, each figure a digit's width clear of the
// figure after it, and inside its button.
TEST_F(MarketPanelTest, SummaryFiguresKeepTheirGap) {
    server_.Answer(
        "POST", kLive, "apiv=w31",
        OkAnswer(R"({"DaBanList":{"tZhangTing":158,"lZhangTing":145,"tFengBan":100,"lFengBan":100,)"
                 R"("tDieTing":1235,"lDieTing":1107,"SZJS":4987,"XDJS":4321},"errcode":"0"})"));
    OpenAndFetch();
    Hover(kMarketPanelView);
    auto* summary = window_->Control<KitToolBar>("工具条EX4");
    ASSERT_EQ(summary->ButtonCount(), 5);
    EXPECT_EQ(summary->ItemElementText(3, 1), "4987 ");
    EXPECT_EQ(summary->ItemElementText(2, 2), "/   100%");
    QFont font(QString::fromUtf8(kTemplateFont));
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const int gap = metrics.horizontalAdvance(QLatin1Char('0'));
    for (int item = 0; item < 4; ++item) {
        const QString first = QString::fromUtf8(summary->ItemElementText(item, 1));
        const QString second = QString::fromUtf8(summary->ItemElementText(item, 2));
        EXPECT_LE(summary->ItemElementRect(1).x() + metrics.horizontalAdvance(first.trimmed()) + gap,
                  summary->ItemElementRect(2).x())
            << item << ": " << first.toStdString() << " runs into " << second.toStdString();
        EXPECT_LE(summary->ItemElementRect(2).x() + metrics.horizontalAdvance(second),
                  summary->Button(item)->width())
            << item << ": " << second.toStdString();
    }
    if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty()) {
        QCoreApplication::processEvents();
        window_->grab().save(dir + QStringLiteral("/pennock_summary_large_figures.png"));
    }
}

TEST_F(MarketPanelTest, FailedRequestsShowNoTurnoverFundsOrRates) {
    server_.Reset();  // every request answers 404
    std::vector<std::string> messages;
    SetMessageBoxHook(
        [&](const std::string&, const std::string& text, const std::string&) { messages.push_back(text); });
    OpenAndFetch();
    Hover(kMarketPanelView);
    EXPECT_EQ(LabelText("标签EX6"), "");
    EXPECT_EQ(LabelText("标签_时间5"), "");
    EXPECT_EQ(LabelText("标签_时间"), "");
    EXPECT_EQ(LabelText("标签_时间4"), "今日量能：数据获取失败");
    EXPECT_EQ(LabelText("标签EX12"), "");
    if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty())
        window_->grab().save(dir + QStringLiteral("/pennock_panel_failed_requests.png"));
    // No earlier day came: no date, no turnover, and each earlier bar says that the days failed.
    for (const char* total : {"标签EX7", "标签EX8", "标签EX9", "标签EX10"})
        EXPECT_EQ(LabelText(total), "数据获取失败") << total;
    for (const char* date : {"标签EX1", "标签EX2", "标签EX5"}) EXPECT_EQ(LabelText(date), "") << date;
    EXPECT_EQ(Slider("滑块条_昨日成交量")->Position(), 0);
    EXPECT_EQ(window_->Control<KitToolBar>("工具条EX4")->ItemElementText(4, 6), "北向资金：");
    EXPECT_EQ(window_->Control<KitToolBar>("工具条EX4")->ItemElementText(4, 5), "炸 板 率：");
    EXPECT_EQ(window_->Control<KitToolBar>("工具条EX4")->ItemElementText(2, 1), " ");
    EXPECT_TRUE(messages.empty());
    SetMessageBoxHook({});
}

}  // namespace
