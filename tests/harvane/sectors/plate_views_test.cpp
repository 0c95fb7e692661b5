#include "harvane/sectors/plate_views.h"

#include <gtest/gtest.h>

#include <QAbstractAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "harvane/boards/cache_days.h"
#include "harvane/sectors/auction_view.h"
#include "harvane/sectors/date_views.h"
#include "harvane/sectors/keyboard_wizard.h"
#include "harvane/sectors/plate_kline.h"
#include "harvane/sectors/plate_list_view.h"
#include "harvane/sectors/sector_menus.h"
#include "harvane/sectors/stock_changes.h"
#include "harvane/sectors/stock_list_view.h"
#include "harvane/sectors/theme_list.h"
#include "harvane/sectors/theme_list_view.h"
#include "sector_answers.h"
#include "sector_test_env.h"
#include "support/held_answer.h"

namespace {

// Whether the chart's value axis shows figures.
bool ShowsValueFigures(CandleChart* chart) {
    for (QAbstractAxis* axis : chart->chart()->axes(Qt::Vertical))
        if (axis->isVisible() && axis->labelsVisible() && axis->labelsColor().alpha() > 0) return true;
    return false;
}

class PlateViewsTest : public SectorWindowFixture {
  protected:
    void SetUp() override {
        SectorWindowFixture::SetUp();
        AnswerPlateStockRequests(server_);
        const std::string live = "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php";
        const std::string history = "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php";
        server_.Answer("GET", history, "a=GetPlateKLineDay",
                       OkAnswer(ReadFixture("sectors/kline_history.json")));
        server_.Answer("GET", live, "a=GetKLineToday", OkAnswer(ReadFixture("sectors/kline_today.json")));
        for (const std::string& path : {live, history}) {
            server_.Answer("GET", path, "a=SonPlate_Info", OkAnswer(ReadFixture("sectors/sub_plates.json")));
            server_.Answer("GET", path, "a=InterviewsByDate_SonPlate",
                           OkAnswer(ReadFixture("sectors/sub_plate_figures.json")));
        }
        server_.Answer("GET", history, "a=GetDayBaseFaceListZDEvnArt",
                       OkAnswer(ReadFixture("sectors/boom_reason_history.json")));
        server_.Answer("GET", live, "a=GetBaseFaceListZDEvnArtNew", OkAnswer(R"({"BoomReason":"今日"})"));
        sectorWindowOpenMode.store(2);
        window_ = OpenSettledSectorWindow();
        currentPlateCode.Set("801001");
        currentPlateName.Set("机器人");
        tradingDaysText.Set("2024-02-07\r\n2024-02-06\r\n");
    }
    std::vector<std::string> Queries() const {
        std::vector<std::string> queries;
        for (const RecordedRequest& r : server_.Requests()) queries.push_back(r.query);
        return queries;
    }
    bool Asked(const std::string& part) const {
        for (const std::string& q : Queries())
            if (q.find(part) != std::string::npos) return true;
        return false;
    }
    SuperList* List(const char* name) const { return window_->Control<SuperList>(name); }
    KitLabel* Label(const char* name) const { return window_->Control<KitLabel>(name); }
    std::string Caption(const char* name) const { return window_->Control<KitMultiButton>(name)->Caption(); }
    void DrawAndWait() {
        kLineTipLines.Set("");
        DrawPlateKLineThread(*window_);
        ASSERT_TRUE(QTest::qWaitFor([] { return !kLineTipLines.Get().empty(); }, 5000));
    }

    SectorWindow* window_ = nullptr;
};

TEST_F(PlateViewsTest, ChartDrawsHistoryAndTodayAndAddsTodayToTheTradingDaysOnce) {
    DrawAndWait();
    auto* chart = window_->Control<CandleChart>("烛线图Ex1");
    EXPECT_EQ(chart->CandleCount(), 40);
    EXPECT_EQ(chart->XLabels().back(), "02-08");
    EXPECT_EQ(chart->VolumeBars(true)[39], 25) << "today rose: crimson set";
    EXPECT_EQ(tradingDaysText.Get(), "2024-02-08\r\n2024-02-07\r\n2024-02-06\r\n");
    EXPECT_TRUE(Asked("a=GetKLineToday&c=ZhiShuKLine&StockID=801001&"));
    DrawAndWait();
    EXPECT_EQ(tradingDaysText.Get(), "2024-02-08\r\n2024-02-07\r\n2024-02-06\r\n");
    EXPECT_EQ(KitThreadViolations(), 0);
}

// Today's candle naming a day after the clock's date, or a text that is no date, is drawn, but names no
// trading day: nothing goes in front of the trading days, and the latest trading date, which the live
// lists of the other pages ask, stays.
TEST_F(PlateViewsTest, TodayNamingNoTradingDayPutsNothingInFrontOfTheTradingDays) {
    const std::string live = "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php";
    for (const std::string day : {"2099-12-31", "abc", "2024-02-09"}) {
        SCOPED_TRACE(day);
        tradingDaysText.Set("2024-02-07\r\n2024-02-06\r\n");
        server_.Answer("GET", live, "a=GetKLineToday",
                       OkAnswer(R"({"x":[")" + day +
                                R"("],"y":[[1140,1160,1170,1130]],"vol":["2500000"],"bal":["260000000"]})"));
        DrawAndWait();
        EXPECT_TRUE(window_->Control<CandleChart>("烛线图Ex1")->HasCandleAt(39));
        EXPECT_EQ(tradingDaysText.Get(), "2024-02-07\r\n2024-02-06\r\n");
        EXPECT_EQ(LatestTradingDate(), "2024-02-08");
    }
}

// The mood chart's end stepped back to a day before the history's newest: the history holds the latest
// trading date, so no live candle of today is drawn after it under the stepped-back day.
TEST_F(PlateViewsTest, AStepBackOfTheTradingDateDrawsNoLiveCandleAfterTheHistory) {
    SetTestClock(MakeDateTime(2024, 2, 1, 15, 30, 0));  // the history's newest day is today
    currentTradingDate.Set("2024-01-31");
    tradingDaysText.Set("2024-02-01\r\n2024-01-31\r\n2024-01-30");
    DrawAndWait();
    auto* chart = window_->Control<CandleChart>("烛线图Ex1");
    EXPECT_EQ(chart->CandleCount(), 40);
    EXPECT_EQ(chart->XLabels().back(), "02-01");
    EXPECT_EQ(KLineDayOfLine(KLineTipLineOfSlot(kLineTipLines.Get(), 39, false)), "2024-02-01");
    EXPECT_EQ(tradingDaysText.Get(), "2024-02-01\r\n2024-01-31\r\n2024-01-30");
}

// Today's candle is of the latest trading date, checked first for a day begun since the program learned
// its trading days: on the next trading day from 09:15 a day the mood feed lists becomes the latest
// trading date and its live candle is drawn after the history (its day in front of the trading days); a
// feed that does not list it (on the Saturday after, too: Friday's session was due) or a clock before
// 09:15 leave the history's newest day the last.
TEST_F(PlateViewsTest, TodaysCandleIsOfADayBegunSinceTheStartWhenTheFeedListsIt) {
    const std::string mood = "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood";
    server_.Answer("GET", "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php",
                   "a=GetKLineToday",
                   OkAnswer(R"({"x":["2024-02-02"],"y":[[1140,1160,1170,1130]],"vol":["2500000"],)"
                            R"("bal":["260000000"]})"));
    server_.Answer("GET", mood, "date=20240202", OkAnswer(R"({"data":{"infoList":[["2024-02-02",1]]}})"));
    server_.Answer("GET", mood, "date=20240203", OkAnswer(R"({"data":{"infoList":[["2024-02-01",1]]}})"));
    server_.Answer("GET", mood, "date=20240205", OkAnswer(R"({"data":{"infoList":[["2024-02-01",1]]}})"));
    const struct {
        const char* what;
        double clock;
        bool feedAsked;
        const char* last;  // the day under the last candle
    } cases[] = {
        // 2024-02-01, the history's newest day, is a Thursday.
        {"the newest day at 16:00", MakeDateTime(2024, 2, 1, 16, 0), false, "02-01"},
        {"00:30 after midnight", MakeDateTime(2024, 2, 2, 0, 30), false, "02-01"},
        {"the next trading day at 10:00, listed", MakeDateTime(2024, 2, 2, 10, 0), true, "02-02"},
        {"the Saturday after, not listed", MakeDateTime(2024, 2, 3, 12, 0), true, "02-01"},
        {"the next Monday at 10:00, not listed", MakeDateTime(2024, 2, 5, 10, 0), true, "02-01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetTestClock(c.clock);
        currentTradingDate.Set("2024-02-01");
        tradingDaysText.Set("2024-02-01\r\n2024-01-31");
        tradingDateCheckTime.store(0);
        const std::size_t before = server_.RequestCount();
        DrawAndWait();
        ASSERT_TRUE(WaitForWorkersToEnd());
        const auto requests = server_.Requests();
        bool feedAsked = false, todayAsked = false;
        for (std::size_t i = before; i < requests.size(); ++i) {
            feedAsked = feedAsked || requests[i].path == mood;
            todayAsked = todayAsked || requests[i].query.find("a=GetKLineToday") != std::string::npos;
        }
        EXPECT_EQ(feedAsked, c.feedAsked);
        EXPECT_EQ(todayAsked, std::string(c.last) == "02-02");
        EXPECT_EQ(window_->Control<CandleChart>("烛线图Ex1")->XLabels().back(), c.last);
        EXPECT_EQ(LatestTradingDate(), "2024-" + std::string(c.last));
        EXPECT_EQ(currentTradingDate.Get(), "2024-02-01") << "the mood chart's end stays";
    }
}

// A history request that fails draws no candle and no line (none at 0, none at the axis' foot) and the
// chart says so in one line; the next good history draws again without the line.
TEST_F(PlateViewsTest, AFailedHistoryDrawsNothingAndSaysSo) {
    DrawAndWait();
    auto* chart = window_->Control<CandleChart>("烛线图Ex1");
    const std::string history = "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php";
    // An answer with objects where its lists stand is no history either.
    for (const CannedAnswer& failed :
         {CannedAnswer{500, "", {}, "<html>error</html>"},
          OkAnswer(R"({"x":{"0":"2024-02-01"},"y":{"0":[1000,1005,1020,980]},"vol":{"0":"100"}})")}) {
        SCOPED_TRACE(failed.body);
        DrawAndWait();
        server_.Answer("GET", history, "a=GetPlateKLineDay", failed);
        DrawPlateKLineThread(*window_);
        ASSERT_TRUE(QTest::qWaitFor([&] { return EmptyViewNoteShown(chart); }, 5000));
        EXPECT_EQ(EmptyViewNote(chart), "数据获取失败");
        EXPECT_EQ(chart->CandleCount(), 0);
        for (int line = 0; line < 6; ++line) {
            for (double v : chart->Average(line)) EXPECT_TRUE(std::isnan(v)) << line;
        }
        EXPECT_TRUE(chart->VolumeBars(true).empty());
        EXPECT_TRUE(chart->VolumeBars(false).empty());
        EXPECT_TRUE(kLineTipLines.Get().empty());
        EXPECT_FALSE(ShowsValueFigures(chart)) << "no figures of the earlier plate's range under the note";
        server_.Answer("GET", history, "a=GetPlateKLineDay",
                       OkAnswer(ReadFixture("sectors/kline_history.json")));
    }

    server_.Answer("GET", history, "a=GetPlateKLineDay", OkAnswer(ReadFixture("sectors/kline_history.json")));
    DrawAndWait();
    EXPECT_EQ(chart->CandleCount(), 40);
    EXPECT_FALSE(EmptyViewNoteShown(chart));
    EXPECT_TRUE(ShowsValueFigures(chart));
}

// A chart that has drawn nothing yet shows no value figures either (no "0.333" of an empty range).
TEST_F(PlateViewsTest, AChartWithoutCandlesShowsNoValueFigures) {
    auto* chart = window_->Control<CandleChart>("烛线图Ex1");
    window_->show();
    EXPECT_EQ(chart->CandleCount(), 0);
    EXPECT_FALSE(ShowsValueFigures(chart));
}

// A history whose prices and volumes end before its dates: the two newest days are no candles (and have
// no tip), the days before them and today's candle are drawn.
TEST_F(PlateViewsTest, DaysListedWithoutTheirFiguresAreNoCandles) {
    const std::string history = "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php";
    server_.Answer("GET", history, "a=GetPlateKLineDay",
                   OkAnswer(ReadFixture("sectors/kline_history_short.json")));
    DrawAndWait();
    auto* chart = window_->Control<CandleChart>("烛线图Ex1");
    EXPECT_EQ(chart->CandleCount(), 40);
    EXPECT_TRUE(chart->HasCandleAt(36));
    EXPECT_FALSE(chart->HasCandleAt(37));
    EXPECT_FALSE(chart->HasCandleAt(38));
    EXPECT_TRUE(chart->HasCandleAt(39)) << "today";
    EXPECT_EQ(chart->VolumeBars(true)[38] + chart->VolumeBars(false)[38], 0);
    EXPECT_TRUE(std::isnan(chart->Average(0)[38]));
    EXPECT_TRUE(std::isnan(chart->Average(0)[39])) << "today's 5-day average would count two missing closes";
    EXPECT_FALSE(std::isnan(chart->Average(0)[36]));
    EXPECT_EQ(KLineTipLineOfSlot(kLineTipLines.Get(), 38, true), "");
    EXPECT_EQ(KLineDayOfLine(KLineTipLineOfSlot(kLineTipLines.Get(), 36, true)), "2024-01-30");
    EXPECT_TRUE(ShowsValueFigures(chart));
}

// The pixels of a colour in the painted chart's column of a slot (of 40), at their top (-1 when none)
// and in number.
struct ColumnInk {
    int top = -1, count = 0;
};
// Where a point of the chart's plot lies in the chart's grab.
QPoint InGrab(CandleChart* chart, QPointF p) {
    return chart->viewport()->mapTo(chart, chart->mapFromScene(chart->chart()->mapToScene(p)));
}
ColumnInk InkOfSlot(CandleChart* chart, const QImage& image, int slot, const QColor& colour) {
    const QRectF plot = chart->chart()->plotArea();
    const QPoint top = InGrab(chart, {plot.left() + (slot + 0.5) * plot.width() / kKLineSlots, plot.top()});
    const QPoint bottom = InGrab(chart, plot.bottomLeft());
    ColumnInk ink;
    for (int y = top.y(); y <= bottom.y(); ++y)
        for (int x = top.x() - 1; x <= top.x() + 1; ++x)
            if (image.pixelColor(x, y) == colour) {
                if (ink.top < 0) ink.top = y;
                ++ink.count;
            }
    return ink;
}

// A history none of whose days drawn has its prices ("y" empty beside 60 dates, every price null),
// after a plate whose history had them: today's candle is drawn inside the price range the window
// gives the chart, its volume bar in the volume part of the plot (not the whole height), with value
// figures. Today without its prices too: nothing is drawn, and the chart paints without fault on a
// range of no price.
TEST_F(PlateViewsTest, AHistoryWithoutPricesDrawsTodaysCandleInsideItsRange) {
    window_->resize(1600, 920);
    window_->show();
    auto* chart = window_->Control<CandleChart>("烛线图Ex1");
    const std::string live = "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php";
    const std::string history = "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php";
    const std::string today = ReadFixture("sectors/kline_today.json");
    const struct {
        const char* what;
        const char* history;
        std::string today;
        bool drawn;
        const char* shot;
    } cases[] = {
        {"\"y\": [] beside 60 dates", "sectors/kline_history_no_prices.json", today, true,
         "kline_no_prices.png"},
        {"null prices", "sectors/kline_history_null_prices.json", today, true, "kline_null_prices.png"},
        {"today without its prices too", "sectors/kline_history_no_prices.json",
         R"({"x":["2024-02-08"],"y":[],"vol":["2500000"],"bal":["260000000"]})", false,
         "kline_no_price_at_all.png"},
    };
    const QColor candle(0xF0, 0x3C, 0x3C), risingVolume(0xDC, 0x14, 0x3C);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server_.Answer("GET", history, "a=GetPlateKLineDay",
                       OkAnswer(ReadFixture("sectors/kline_history.json")));
        server_.Answer("GET", live, "a=GetKLineToday", OkAnswer(today));
        DrawAndWait();
        server_.Answer("GET", history, "a=GetPlateKLineDay", OkAnswer(ReadFixture(c.history)));
        server_.Answer("GET", live, "a=GetKLineToday", OkAnswer(c.today));
        DrawAndWait();
        const QImage image = chart->grab().toImage();
        // HV_SCREENSHOT_DIR set: the chart as drawn is saved there.
        if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty()) {
            EXPECT_TRUE(image.save(dir + "/" + c.shot));
        }
        EXPECT_EQ(chart->HasCandleAt(39), c.drawn);
        EXPECT_EQ(InkOfSlot(chart, image, 39, candle).count > 0, c.drawn) << "today's candle";
        const ColumnInk bar = InkOfSlot(chart, image, 39, risingVolume);
        const QRectF plot = chart->chart()->plotArea();
        if (c.drawn) {
            // The volume bars keep the lowest quarter of the plot.
            ASSERT_GE(bar.top, 0) << "today's volume bar";
            EXPECT_GT(bar.top, InkOfSlot(chart, image, 39, candle).top);
            EXPECT_GE(bar.top + 2, InGrab(chart, {plot.left(), plot.bottom() - plot.height() / 4}).y());
        } else {
            EXPECT_EQ(bar.count, 0);
        }
        EXPECT_EQ(ShowsValueFigures(chart), c.drawn);
        for (int slot = 0; slot < 39; ++slot) EXPECT_FALSE(chart->HasCandleAt(slot)) << slot;
    }
}

// Today's request fails: the history is drawn without a candle, bar or tip for today, and no day is
// put in front of the trading days. The history's days stay under their slots, as with today drawn:
// the day axis lays its labels out in order, the empty slot of today moving none of them.
TEST_F(PlateViewsTest, AFailedRequestForTodayDrawsTheHistoryAlone) {
    window_->resize(1600, 920);
    window_->show();
    auto* chart = window_->Control<CandleChart>("烛线图Ex1");
    DrawAndWait();
    const std::vector<std::string> withToday = chart->XLabels();
    tradingDaysText.Set("2024-02-07\r\n2024-02-06\r\n");
    const std::string live = "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php";
    // An answer with objects where its lists stand is no candle either.
    server_.Answer(
        "GET", live, "a=GetKLineToday",
        OkAnswer(R"({"x":{"0":"2024-02-08"},"y":{"0":[1140,1160,1170,1130]},"vol":{"0":"2500000"}})"));
    DrawAndWait();
    EXPECT_FALSE(chart->HasCandleAt(39));
    EXPECT_EQ(KLineTipLineOfSlot(kLineTipLines.Get(), 39, true), "");
    server_.Answer("GET", live, "a=GetKLineToday", CannedAnswer{500, "", {}, "<html>error</html>"});
    DrawAndWait();
    // HV_SCREENSHOT_DIR set: the chart as drawn is saved there as kline_today_failed.png.
    if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty()) {
        EXPECT_TRUE(chart->grab().save(dir + "/kline_today_failed.png"));
    }
    std::vector<std::string> labels = withToday;
    labels.back().clear();
    EXPECT_EQ(chart->XLabels(), labels);
    auto* days = qobject_cast<QCategoryAxis*>(chart->chart()->axes(Qt::Horizontal).value(0));
    ASSERT_NE(days, nullptr);
    ASSERT_FALSE(days->categoriesLabels().isEmpty());
    double end = days->startValue();
    for (const QString& day : days->categoriesLabels()) {
        EXPECT_EQ(days->startValue(day), end) << day.toStdString();
        EXPECT_GT(days->endValue(day), end) << day.toStdString();
        end = days->endValue(day);
    }
    EXPECT_EQ(end, 39);
    EXPECT_TRUE(chart->HasCandleAt(38));
    EXPECT_FALSE(chart->HasCandleAt(39));
    EXPECT_EQ(chart->VolumeBars(true)[39] + chart->VolumeBars(false)[39], 0);
    EXPECT_EQ(KLineTipLineOfSlot(kLineTipLines.Get(), 39, true), "");
    EXPECT_EQ(tradingDaysText.Get(), "2024-02-07\r\n2024-02-06\r\n");
    EXPECT_TRUE(ShowsValueFigures(chart));
}

// Another plate chosen while the earlier plate's history is on its way: the earlier answer, coming
// after the newer plate's chart is drawn, changes nothing of it (candles, range, tips).
TEST_F(PlateViewsTest, TheEarlierPlatesLateHistoryDrawsNothing) {
    const std::string history = "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php";
    std::atomic<bool> newerDrawn{false};
    server_.Handle("GET", history, "a=GetPlateKLineDay&StockID=801001",
                   [&](const RecordedRequest&, TestConnection& c) {
                       for (int i = 0; i < 500 && !newerDrawn.load(); ++i)
                           std::this_thread::sleep_for(std::chrono::milliseconds(10));
                       c.Send(OkAnswer(ReadFixture("sectors/kline_history.json")));
                   });
    server_.Answer("GET", history, "a=GetPlateKLineDay&StockID=801002",
                   OkAnswer(ReadFixture("sectors/kline_history_no_prices.json")));
    auto* chart = window_->Control<CandleChart>("烛线图Ex1");
    const std::size_t before = server_.RequestCount();
    DrawPlateKLineThread(*window_);
    ASSERT_TRUE(server_.WaitForRequests(before + 1));
    currentPlateCode.Set("801002");
    DrawAndWait();
    const std::string tips = kLineTipLines.Get();
    newerDrawn.store(true);
    // The earlier load ends with its request for today.
    ASSERT_TRUE(server_.WaitForRequests(before + 4));
    ASSERT_TRUE(WaitForWorkersToEnd());
    EXPECT_FALSE(chart->HasCandleAt(38));
    EXPECT_TRUE(chart->HasCandleAt(39));
    EXPECT_EQ(chart->PriceRange(), (std::pair<double, double>{1130 - 30, 1170 + 30}));
    EXPECT_EQ(kLineTipLines.Get(), tips);
}

// Another plate picked (a sub-plate here): while its history comes the chart holds nothing of the plate
// before (no candle, bar, average or tip), and when that history fails it stays empty and says so.
TEST_F(PlateViewsTest, APickedPlateShowsNoCandleOfThePlateBeforeWhileItsHistoryComesOrWhenItFails) {
    DrawAndWait();
    auto* chart = window_->Control<CandleChart>("烛线图Ex1");
    ASSERT_TRUE(chart->HasCandleAt(39));
    LoadSubPlatesThread(*window_, "801001", "2024-02-07");
    SuperList* subs = List("超级列表框_子版块");
    ASSERT_TRUE(QTest::qWaitFor([&] { return subs->RowCount() == 2; }, 5000));

    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    server_.Handle("GET", "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php",
                   "a=GetPlateKLineDay&StockID=801102",
                   [released](const RecordedRequest&, TestConnection& c) {
                       released.wait_for(std::chrono::seconds(10));
                       c.Send(CannedAnswer{500, "", {}, "<html>error</html>"});
                   });
    OpenSubPlate(*window_, 1);
    ASSERT_EQ(currentPlateCode.Get(), "801102");
    for (int slot = 0; slot < 40; ++slot) EXPECT_FALSE(chart->HasCandleAt(slot)) << "while loading, " << slot;
    EXPECT_EQ(kLineTipLines.Get(), "");
    EXPECT_EQ(EmptyViewNote(chart), "");
    EXPECT_FALSE(chart->grab().isNull());  // the emptied chart paints (also under the sanitizers)
    release.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return EmptyViewNote(chart) == "数据获取失败"; }, 5000));
    // A load's last rows can start the next worker (the first stock's panels): wait until none runs.
    ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
    for (int slot = 0; slot < 40; ++slot) EXPECT_FALSE(chart->HasCandleAt(slot)) << "failed, " << slot;
}

// The plate shown asked again (a step of day whose themes keep it first, a click on its row): while its
// history comes the chart keeps its candles and tips, so a candle clicked meanwhile picks its day; the
// new history then replaces them, and a reload that fails empties the chart and says so.
TEST_F(PlateViewsTest, ThePlateShownKeepsItsChartWhileItsHistoryComesAgain) {
    const std::string live = "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php";
    const std::string history = "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php";
    for (const std::string& path : {live, history})
        server_.Answer("GET", path, "a=RealRankingInfo", OkAnswer(ReadFixture("sectors/theme_ranking.json")));
    auto* chart = window_->Control<CandleChart>("烛线图Ex1");
    auto* themes = List("超级列表框_题材列表");
    const struct {
        const char* what;
        std::function<void()> trigger;
        CannedAnswer reload;
    } cases[] = {
        {"a step of day", [&] { StepSectorDate(*window_, KitMultiButton::kPreviousPart); },
         OkAnswer(ReadFixture("sectors/kline_history_5_days.json"))},
        {"a click on its row", [&] { SelectThemeRow(*window_, 0); },
         OkAnswer(ReadFixture("sectors/kline_history_5_days.json"))},
        {"a step of day, failing", [&] { StepSectorDate(*window_, KitMultiButton::kPreviousPart); },
         CannedAnswer{500, "", {}, "<html>error</html>"}},
        {"a click on its row, failing", [&] { SelectThemeRow(*window_, 0); },
         CannedAnswer{500, "", {}, "<html>error</html>"}},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The day's themes, 机器人 (801001) first, with its whole chart.
        server_.Answer("GET", history, "a=GetPlateKLineDay&StockID=801001",
                       OkAnswer(ReadFixture("sectors/kline_history.json")));
        window_->Control<KitMultiButton>("多功能按钮_时间")->SetCaption("2024-02-08");
        kLineTipLines.Set("");
        LoadThemeListThread(*window_);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return themes->RowCount() == 3 && chart->HasCandleAt(0) && !kLineTipLines.Get().empty(); },
            5000));
        ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
        ASSERT_EQ(currentPlateCode.Get(), "801001");
        const std::string tips = kLineTipLines.Get();

        // Its history asked again is held until the test has looked.
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        auto asked = std::make_shared<std::atomic<bool>>(false);
        server_.Handle("GET", history, "a=GetPlateKLineDay&StockID=801001",
                       [released, asked, answer = c.reload](const RecordedRequest&, TestConnection& conn) {
                           asked->store(true);
                           released.wait_for(std::chrono::seconds(10));
                           conn.Send(answer);
                       });
        c.trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return asked->load(); }, 5000));
        ASSERT_EQ(currentPlateCode.Get(), "801001");
        for (int slot = 0; slot < 40; ++slot)
            EXPECT_TRUE(chart->HasCandleAt(slot)) << "while loading, " << slot;
        EXPECT_EQ(kLineTipLines.Get(), tips);
        EXPECT_FALSE(EmptyViewNoteShown(chart));
        kLineHoverIndex.store(38);
        SelectKLineDay(*window_);
        EXPECT_EQ(sectorChosenDay.Get(), "2024-02-01") << "the candle clicked while loading";
        release.set_value();
        if (c.reload.status == 200) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !chart->HasCandleAt(0); }, 5000));
            EXPECT_TRUE(chart->HasCandleAt(34));
            EXPECT_EQ(KLineDayOfLine(KLineTipLineOfSlot(kLineTipLines.Get(), 34, true)), "2024-01-26");
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return EmptyViewNote(chart) == "数据获取失败"; }, 5000));
            for (int slot = 0; slot < 40; ++slot)
                EXPECT_FALSE(chart->HasCandleAt(slot)) << "failed, " << slot;
            EXPECT_EQ(kLineTipLines.Get(), "");
        }
        ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
        ++round;
    }
    EXPECT_EQ(round, 4);
}

// A history of five days: the slots before its first day hold no candle (the pointer finds none, so
// no tip of zeros and no click on a day of none) and no point of any average (no line along the foot
// of the plot), nor does a day whose average would reach back before the history; the five days and
// today are drawn.
TEST_F(PlateViewsTest, SlotsBeforeAShortHistoryHoldNothing) {
    window_->resize(1600, 920);
    window_->show();
    const std::string history = "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php";
    server_.Answer("GET", history, "a=GetPlateKLineDay",
                   OkAnswer(ReadFixture("sectors/kline_history_5_days.json")));
    DrawAndWait();
    auto* chart = window_->Control<CandleChart>("烛线图Ex1");
    // HV_SCREENSHOT_DIR set: the chart as drawn is saved there as kline_5_days.png.
    if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty()) {
        EXPECT_TRUE(chart->grab().save(dir + "/kline_5_days.png"));
    }
    ASSERT_EQ(chart->CandleCount(), 40);
    // Of the averages only the 5-day ones of the newest day (the five days) and of today (today and the
    // four newest days) have their whole period: no line rises from the foot of the plot over days
    // before the history.
    for (int slot = 0; slot < 40; ++slot) {
        EXPECT_EQ(chart->HasCandleAt(slot), slot >= 34) << slot;
        for (int line = 0; line < 6; ++line)
            EXPECT_EQ(std::isnan(chart->Average(line)[size_t(slot)]), slot < 38 || (line != 0 && line != 3))
                << slot << " " << line;
    }
    EXPECT_EQ(chart->Average(0)[38], std::trunc((1130 + 1121 + 1136 + 1139 + 1130) / 5.0));
    EXPECT_EQ(chart->Average(0)[39], std::trunc((1121 + 1136 + 1139 + 1130 + 1160) / 5.0));
    EXPECT_EQ(chart->Average(3)[39], std::trunc((31 + 32 + 32 + 33 + 25) / 5.0));
    EXPECT_EQ(KLineDayOfLine(KLineTipLineOfSlot(kLineTipLines.Get(), 34, true)), "2024-01-26");
    EXPECT_TRUE(ShowsValueFigures(chart));

    // The oldest day has no previous close: its tip tells no change (no bare "涨幅:%"); the day after
    // it does.
    emit chart->CandleHovered(true, 34);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("成交额:"))) << QToolTip::text().toStdString();
    EXPECT_FALSE(QToolTip::text().contains(QStringLiteral("涨幅"))) << QToolTip::text().toStdString();
    emit chart->CandleHovered(true, 35);
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("涨幅:"))) << QToolTip::text().toStdString();
    emit chart->CandleHovered(false, 35);

    // The pointer over an empty slot finds no candle and gives no tip.
    QSignalSpy hovered(chart, &CandleChart::CandleHovered);
    const QRectF plot = chart->chart()->plotArea();
    const QPointF over10(plot.left() + 10.5 * plot.width() / kKLineSlots, plot.top() + plot.height() / 3);
    QTest::mouseMove(chart->viewport(), chart->mapFromScene(chart->chart()->mapToScene(over10)));
    EXPECT_EQ(hovered.count(), 0);
}

// The pointer on a candle: the day's figures, black on white like the window's panel tips.
TEST_F(PlateViewsTest, ACandleTipIsBlackOnWhite) {
    DrawAndWait();
    window_->show();
    auto* chart = window_->Control<CandleChart>("烛线图Ex1");
    emit chart->CandleHovered(true, 39);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(kLineHoverIndex.load(), 39);
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("2024-02-08"))) << QToolTip::text().toStdString();
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipText), QColor(0, 0, 0));
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(0xFF, 0xFF, 0xFF));
    emit chart->CandleHovered(false, 39);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1500));
}

TEST_F(PlateViewsTest, ACandleClickMakesItsDayTheReviewDay) {
    DrawAndWait();
    stockListMode.store(2);
    stockListPage.store(5);
    const std::size_t before = server_.RequestCount();
    kLineHoverIndex.store(38);  // the newest history day
    SelectKLineDay(*window_);
    EXPECT_EQ(stockListMode.load(), 1);
    EXPECT_EQ(sectorChosenDay.Get(), "2024-02-01");
    EXPECT_EQ(Caption("多功能按钮_开始时间"), "2024-02-01");
    EXPECT_EQ(Caption("多功能按钮_结束时间"), "2024-02-01");
    SuperList* stocks = List("超级列表框_涨停");
    EXPECT_EQ(stocks->HeaderText(2, 1), "02-01");
    EXPECT_EQ(stocks->ColumnTitle(4), "跌幅");
    EXPECT_EQ(stocks->ColumnTitle(2), "股票名称");
    ASSERT_TRUE(server_.WaitForRequests(before + 5));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Asked("Order=0&a=ZhiShuStockList_W8") && List("超级列表框_子版块")->RowCount() == 2; },
        5000));
    EXPECT_TRUE(Asked("a=SonPlate_Info&c=ZhiShuRanking&IsShow=1&Date=2024-02-01&PlateID=801001&"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Label("标签_爆发原因")->Text() == "机器人  "; }, 5000))
        << "a day older than the plate's boom days: the name alone";

    stockListPage.store(2);
    SelectKLineDay(*window_);
    EXPECT_EQ(stocks->ColumnTitle(4), "20CM");
}

TEST_F(PlateViewsTest, SubPlatesAreRankedAndOpenOnAClick) {
    LoadSubPlatesThread(*window_, "801001", "2024-02-07");
    SuperList* subs = List("超级列表框_子版块");
    ASSERT_TRUE(QTest::qWaitFor([&] { return subs->RowCount() == 2; }, 5000));
    EXPECT_EQ(subs->HeaderText(0, 0), "02-07");
    EXPECT_EQ(subs->Text(0, 1), "801101");  // rank 88 before 66
    EXPECT_EQ(subs->CellSlotText(0, 0, 3), "2.35%");
    EXPECT_EQ(subs->CellSlotText(1, 0, 1), "-1.23亿");
    EXPECT_EQ(subs->RowHeight(0), 35);

    window_->Control<KitMultiButton>("多功能按钮_时间")->SetCaption("2024-02-07");
    window_->Control<KitMultiButton>("多功能按钮_开始时间")->SetCaption("2024-02-06");
    sectorChosenDay.Set("");
    // The sub-plate's stocks of the start day fail: the list says so under the header of that day.
    server_.Answer("GET", "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php",
                   "a=ZhiShuStockList_W8&PlateID=801102", CannedAnswer{500, "", {}, "<html>error</html>"});
    SuperList* stocks = List("超级列表框_涨停");
    OpenSubPlate(*window_, 1);
    EXPECT_EQ(stocks->HeaderText(2, 1), "02-06");
    EXPECT_EQ(stocks->RowCount(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return EmptyViewNote(stocks) == "数据获取失败 2024-02-06"; }, 5000));
    EXPECT_EQ(stocks->HeaderText(2, 1), "02-06");
    EXPECT_EQ(currentPlateCode.Get(), "801102");
    EXPECT_EQ(currentPlateName.Get(), "减速器");
    EXPECT_EQ(sectorChosenDay.Get(), "2024-02-07");
    EXPECT_EQ(Caption("多功能按钮_开始时间"), "2024-02-07");
    EXPECT_EQ(Caption("多功能按钮_结束时间"), "2024-02-07");
    EXPECT_EQ(Label("标签_爆发原因")->Text(), "减速器");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Asked("PlateID=801102&Date=2024-02-06") && Asked("StockID=801102"); }, 5000));

    ShowSubPlateMenu(*window_, 0);
    EXPECT_EQ(pendingCustomSectorLine.Get(), "人形机器人##2024-02-07|801101");
    EXPECT_EQ(customSectorSource.load(), 1);

    // A plate without sub-plates: an empty list that says so under the day it asked.
    server_.Answer("GET", "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php",
                   "a=SonPlate_Info", OkAnswer(R"({"List":[]})"));
    LoadSubPlatesThread(*window_, "801102", "2024-02-05");
    EXPECT_EQ(subs->RowCount(), 0) << "no sub-plate of another day under the new header";
    EXPECT_EQ(subs->HeaderText(0, 0), "02-05");
    ASSERT_TRUE(QTest::qWaitFor([&] { return EmptyViewNote(subs) == kNoDataNote; }, 5000));
    EXPECT_EQ(subs->HeaderText(0, 0), "02-05");
}

// A sub-plate list whose request failed stays empty and says so with its day; a plate without
// sub-plates says it has none; figures an answer does not hold are empty, not a lone "%".
TEST_F(PlateViewsTest, AFailedSubPlateListSaysSoAndMissingFiguresShowNothing) {
    SuperList* subs = List("超级列表框_子版块");
    const std::string history = "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php";
    server_.Answer("GET", history, "a=SonPlate_Info", CannedAnswer{500, "", {}, "<html>error</html>"});
    LoadSubPlatesThread(*window_, "801001", "2024-02-05");
    const bool said = QTest::qWaitFor([&] { return EmptyViewNoteShown(subs); }, 5000);
    // HV_SCREENSHOT_DIR set: the window as drawn is saved there as sub_plates_failed.png.
    if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty()) {
        EXPECT_TRUE(window_->grab().save(dir + QStringLiteral("/sub_plates_failed.png")));
    }
    ASSERT_TRUE(said);
    EXPECT_EQ(EmptyViewNote(subs), "数据获取失败 2024-02-05");
    EXPECT_EQ(subs->RowCount(), 0);

    server_.Answer("GET", history, "a=SonPlate_Info", OkAnswer(R"({"List":[]})"));
    LoadSubPlatesThread(*window_, "801001", "2024-02-05");
    ASSERT_TRUE(QTest::qWaitFor([&] { return EmptyViewNote(subs) == kNoDataNote; }, 5000));

    // The list came, its figures did not.
    server_.Answer("GET", history, "a=SonPlate_Info", OkAnswer(ReadFixture("sectors/sub_plates.json")));
    server_.Answer("GET", history, "a=InterviewsByDate_SonPlate",
                   CannedAnswer{500, "", {}, "<html>error</html>"});
    LoadSubPlatesThread(*window_, "801001", "2024-02-05");
    ASSERT_TRUE(QTest::qWaitFor([&] { return subs->RowCount() == 2; }, 5000));
    EXPECT_FALSE(EmptyViewNoteShown(subs));
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(subs->CellSlotText(row, 0, 1), "") << row;
        EXPECT_EQ(subs->CellSlotText(row, 0, 3), "") << row;
    }
}

// The auction view open on the current trading date, the start on an older candle: the auction of the
// trading day after the start, the stock list of the trading day before the start (not before the day
// button).
TEST_F(PlateViewsTest, ASubPlateOpenedWithTheAuctionViewListsTheDayBeforeTheStart) {
    tradingDaysText.Set("2024-02-08\r\n2024-02-07\r\n2024-02-06\r\n2024-02-05\r\n");
    LoadSubPlatesThread(*window_, "801001", "2024-02-06");
    SuperList* subs = List("超级列表框_子版块");
    ASSERT_TRUE(QTest::qWaitFor([&] { return subs->RowCount() == 2; }, 5000));
    window_->Control<KitMultiButton>("多功能按钮_时间")->SetCaption("2024-02-08");
    window_->Control<KitMultiButton>("多功能按钮_开始时间")->SetCaption("2024-02-06");
    window_->Control<KitMultiButton>("多功能按钮_下拉列表")->SetCaption("关闭竞价");
    sectorChosenDay.Set("2024-02-06");
    stockListBaseDay.Set("");
    const std::size_t before = server_.RequestCount();
    OpenSubPlate(*window_, 1);
    EXPECT_EQ(currentPlateCode.Get(), "801102");
    EXPECT_EQ(auctionDay.Get(), "2024-02-07");
    EXPECT_EQ(stockListBaseDay.Get(), "2024-02-05");
    EXPECT_EQ(List("超级列表框_涨停")->HeaderText(2, 1), "02-05");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Asked("PlateID=801102&Date=2024-02-05"); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Asked("RStart=0925&c=ZhiShuRanking&Date=2024-02-07"); }, 5000));
    // No stock list of the day before the day button.
    const auto requests = server_.Requests();
    for (std::size_t i = before; i < requests.size(); ++i)
        EXPECT_EQ(requests[i].query.find("apiv=w26&Type=6&c=ZhiShuRanking&PlateID=801102&Date=2024-02-07"),
                  std::string::npos)
            << requests[i].query;

    // Another day on the day button: the stocks of that day.
    window_->Control<KitMultiButton>("多功能按钮_时间")->SetCaption("2024-02-07");
    window_->Control<KitMultiButton>("多功能按钮_开始时间")->SetCaption("2024-02-06");
    OpenSubPlate(*window_, 0);
    EXPECT_EQ(stockListBaseDay.Get(), "2024-02-05");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Asked("PlateID=801101&Date=2024-02-07"); }, 5000));
    EXPECT_EQ(KitThreadViolations(), 0);
}

TEST_F(PlateViewsTest, BoomReasonOfTheDayAndItsCopy) {
    auto* label = Label("标签_爆发原因");
    LoadBoomReasonThread(*window_, "801001", "机器人", "2024-02-07");
    ASSERT_TRUE(QTest::qWaitFor([&] { return label->Text() == "机器人  政策利好"; }, 5000));
    EXPECT_TRUE(
        Asked("a=GetDayBaseFaceListZDEvnArt&st=10&apiv=w28&Type=0&c=ZhiShuKLine&StockID=801001&IsBoom=0&"
              "PhoneOSNew=1&Index=0&"));
    LoadBoomReasonThread(*window_, "801001", "机器人", "2024-02-08");
    ASSERT_TRUE(QTest::qWaitFor([&] { return label->Text() == "机器人  今日"; }, 5000));
    EXPECT_TRUE(
        Asked("a=GetBaseFaceListZDEvnArtNew&apiv=w29&c=ZhiShuL2Data&StockID=801001&PhoneOSNew=1&"
              "DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&"));
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("机器人  今日"));
}

// A candle clicked: while its day's reason comes the label names the plate alone (no reason of the day
// before), and a request that fails, or an answer without its list, says so beside the name.
TEST_F(PlateViewsTest, ACandleClickShowsNoReasonOfTheDayBeforeAndSaysAFailedReason) {
    DrawAndWait();
    auto* label = Label("标签_爆发原因");
    label->SetText("机器人  今日");
    const std::string history = "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php";
    for (const CannedAnswer& answer :
         {CannedAnswer{502, "", {}, "<html>Bad Gateway</html>"}, OkAnswer(R"({"List":{"0":{}}})")}) {
        SCOPED_TRACE(answer.body);
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        server_.Handle("GET", history, "a=GetDayBaseFaceListZDEvnArt",
                       [released, answer](const RecordedRequest&, TestConnection& c) {
                           released.wait_for(std::chrono::seconds(10));
                           c.Send(answer);
                       });
        kLineHoverIndex.store(38);  // the newest history day
        SelectKLineDay(*window_);
        EXPECT_EQ(label->Text(), "机器人");
        release.set_value();
        EXPECT_TRUE(QTest::qWaitFor([&] { return label->Text() == "机器人  数据获取失败"; }, 5000))
            << label->Text();
        ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
        label->SetText("机器人  今日");
    }
}

// A candle clicked starts its day's reason; before that reason comes, a step of day, a sub-plate or a
// plate picked in the keyboard wizard writes its plate's name into the label: the late reason, and a
// late failure, write nothing beside the new plate.
TEST_F(PlateViewsTest, ALateReasonOfAnEarlierCandleWritesNothingOverTheNextPlate) {
    DrawAndWait();
    auto* label = Label("标签_爆发原因");
    const std::string live = "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php";
    const std::string history = "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php";
    // The step's day brings 芯片 (801002) first.
    server_.Answer("GET", history, "a=RealRankingInfo",
                   OkAnswer(R"({"list":[["801002","芯片","9876",0,0,0,"-12000000",0,0,0,0,"-0.3"]]})"));
    {
        GrowableByteBuffer directory;
        directory.Append("\r\n801005|传感器#CGQ@传感器\r\n");
        plateListText.Set(std::move(directory));
    }
    const struct {
        const char* what;
        std::function<void()> trigger;
        const char* name;
    } triggers[] = {
        {"a step of day", [&] { StepSectorDate(*window_, KitMultiButton::kPreviousPart); }, "芯片"},
        {"a sub-plate pick", [&] { OpenSubPlate(*window_, 1); }, "减速器"},
        {"a wizard pick",
         [&] {
             window_->Control<KitEdit>("编辑框EX1")->SetText("CGQ");
             PickWizardStock(*window_, 0);
         },
         "传感器"},
    };
    for (const auto& t : triggers) {
        for (const CannedAnswer& late :
             {OkAnswer(R"({"List":[{"Date":"2024-02-01","BoomReason":"迟到的原因"}]})"),
              CannedAnswer{502, "", {}, "<html>Bad Gateway</html>"}}) {
            SCOPED_TRACE(t.what);
            SCOPED_TRACE(late.body);
            window_->Control<KitMultiButton>("多功能按钮_时间")->SetCaption("2024-02-08");
            currentPlateCode.Set("801001");
            currentPlateName.Set("机器人");
            DrawAndWait();
            std::promise<void> release;
            std::shared_future<void> released = release.get_future().share();
            server_.Handle("GET", history, "a=GetDayBaseFaceListZDEvnArt",
                           [released, late](const RecordedRequest&, TestConnection& c) {
                               released.wait_for(std::chrono::seconds(10));
                               c.Send(late);
                           });
            kLineHoverIndex.store(38);  // 2024-02-01
            SelectKLineDay(*window_);
            EXPECT_EQ(label->Text(), "机器人");
            // The candle's sub-plates are there to pick from.
            ASSERT_TRUE(QTest::qWaitFor([&] { return List("超级列表框_子版块")->RowCount() == 2; }, 5000));
            t.trigger();
            ASSERT_TRUE(QTest::qWaitFor([&] { return label->Text() == t.name; }, 5000)) << label->Text();
            release.set_value();
            ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
            QTest::qWait(50);
            EXPECT_EQ(label->Text(), t.name);
        }
    }
}

// A candle clicked loads its day's stocks and sub-plates; before they come, a later trigger asks the
// stock list again: another plate picked in the keyboard wizard (its stocks of the trading date and its
// sub-plates), or the candle's day in another order by a click on the list's 成交额 header. The candle's
// late lists write nothing over the later trigger's (its rows with their header and first stock, the
// wizard plate's sub-plates), and the load's status stays hidden.
TEST_F(PlateViewsTest, TheLateListsOfAnEarlierCandleWriteNothingOverALaterTrigger) {
    const std::string live = "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php";
    const std::string history = "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php";
    server_.Answer("GET", live, "a=SonPlate_Info&PlateID=801005",
                   OkAnswer(R"({"List":[["801201","传感芯片",50]]})"));
    {
        GrowableByteBuffer directory;
        directory.Append("\r\n801005|传感器#CGQ@传感器\r\n");
        plateListText.Set(std::move(directory));
    }
    SuperList* stocks = List("超级列表框_涨停");
    SuperList* subs = List("超级列表框_子版块");
    const struct {
        const char* what;
        std::function<void()> trigger;
        const char* day;    // of the stock list
        bool newSubPlates;  // the trigger lists sub-plates of its own
    } triggers[] = {
        {"the 成交额 header", [&] { emit stocks->HeaderClicked(10); }, "02-01", false},
        {"a wizard plate",
         [&] {
             window_->Control<KitEdit>("编辑框EX1")->SetText("CGQ");
             PickWizardStock(*window_, 0);
         },
         "02-08", true},
    };
    for (const auto& t : triggers) {
        SCOPED_TRACE(t.what);
        currentPlateCode.Set("801001");
        currentPlateName.Set("机器人");
        DrawAndWait();
        // Only the candle's own requests are held; the later trigger's of the same day answer at once.
        HeldAnswer heldStocks, heldSubPlates;
        server_.Handle("GET", history, "a=ZhiShuStockList_W8&Date=2024-02-01",
                       heldStocks.Handler(OkAnswer(PlateStocksOfOtherCodes()), 1,
                                          OkAnswer(ReadFixture("sectors/plate_stocks.json"))));
        server_.Handle("GET", history, "a=SonPlate_Info&Date=2024-02-01",
                       heldSubPlates.Handler(OkAnswer(ReadFixture("sectors/sub_plates.json")), 1));
        kLineHoverIndex.store(38);  // 2024-02-01
        SelectKLineDay(*window_);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return heldStocks.Seen() == 1 && heldSubPlates.Seen() == 1; }, 5000));
        t.trigger();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return stocks->RowCount() == 4 && (!t.newSubPlates || subs->RowCount() == 1); }, 5000));
        heldStocks.Release();
        heldSubPlates.Release();
        ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
        QTest::qWait(50);
        ASSERT_EQ(stocks->RowCount(), 4);
        EXPECT_EQ(stocks->Text(0, 1), "300001");
        EXPECT_EQ(stocks->HeaderText(2, 1), t.day);
        EXPECT_EQ(currentStockCode.Get(), "300001") << "the first stock of the later trigger's list";
        EXPECT_EQ(window_->Control<KitLabel>("标签_股票名称")->Text(), "丁");
        EXPECT_FALSE(Label("标签_板块整理")->isVisible());
        if (t.newSubPlates) {
            ASSERT_EQ(subs->RowCount(), 1);
            EXPECT_EQ(subs->Text(0, 1), "801201");
            EXPECT_EQ(subs->HeaderText(0, 0), "02-08");
        }
    }
}

// Tab 0 steps back a day whose themes come late; meanwhile a pick is made in the window: a candle, a
// sub-plate or a plate of the keyboard wizard while the ranking comes, or a row while the list fills.
// The themes, coming last, fill the list, but the pick's plate, its lists with their day, its boom
// reason and the highlight stand.
TEST_F(PlateViewsTest, APickMadeWhileADaysThemesComeStandsWhenTheyLand) {
    const std::string live = "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php";
    const std::string history = "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php";
    server_.Answer("GET", live, "a=RealRankingInfo", OkAnswer(ReadFixture("sectors/theme_ranking.json")));
    // The day stepped to: 芯片 first, then 光伏 and 电池.
    const std::string stepped = R"({"list":[["801002","芯片","9876",0,0,0,"-12000000",0,0,0,0,"-0.3"],
        ["801004","光伏","800",0,0,0,"1000000",0,0,0,0,"1.2"],["801003","电池","500",0,0,0,"2000000",0,0,0,0,"0.5"]]})";
    {
        GrowableByteBuffer directory;
        directory.Append("\r\n801005|传感器#CGQ@传感器\r\n");
        plateListText.Set(std::move(directory));
    }
    SuperList* themes = List("超级列表框_题材列表");
    SuperList* stocks = List("超级列表框_涨停");
    SuperList* subs = List("超级列表框_子版块");
    KitLabel* label = Label("标签_爆发原因");
    auto* chart = window_->Control<CandleChart>("烛线图Ex1");
    const char* const ranking = "a=RealRankingInfo&Date=2024-02-07";
    const char* const lastSubPlates = "a=SonPlate_Info&Date=2024-02-07&PlateID=801003";
    const struct {
        const char* what;
        const char* held;             // the theme-list load's request held back
        std::function<void()> pick;   // the pick, made while it is held
        std::function<bool()> shown;  // the pick's views have come
        const char* plate;
        const char* day;     // of the stock list
        const char* subDay;  // of the sub-plates
        int row;             // the highlighted row; -1: none of the landing's
    } cases[] = {
        {"a candle", ranking, [&] { emit chart->CandleClicked(38); },  // 2024-02-01
         [&] { return label->Text() != "机器人" && subs->RowCount() == 2; }, "801001", "02-01", "02-01", -1},
        {"a sub-plate", ranking, [&] { emit subs->ItemEvent(1, 0, SuperList::kLeftClick); },  // 减速器
         [&] { return label->Text() == "减速器"; }, "801102", "02-07", "02-08", -1},
        {"a wizard plate", ranking,
         [&] {
             window_->Control<KitEdit>("编辑框EX1")->SetText("CGQ");
             emit List("超级列表框_键盘精灵")->ItemEvent(0, 1, SuperList::kLeftClick);
         },
         [&] { return label->Text() == "传感器" && subs->HeaderText(0, 0) == "02-08"; }, "801005", "02-08",
         "02-08", -1},
        {"a row while the list fills", lastSubPlates,
         [&] {
             ASSERT_TRUE(QTest::qWaitFor([&] { return themes->RowCount() == 2; }, 5000));
             window_->show();
             const QRect cell = themes->visualRect(themes->Model()->index(1, 1));
             QTest::mouseClick(themes->viewport(), Qt::LeftButton, {},
                               cell.topLeft() + QPoint(40, 8));  // 光伏
         },
         [&] { return label->Text() == "光伏  政策利好"; }, "801004", "02-07", "02-07", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Tab 0 on 2024-02-08 with its first theme, 机器人, its chart and its sub-plates; the day before
        // is asked of the web again.
        std::filesystem::remove(std::filesystem::u8path(ThemeListCachePath()));
        server_.Answer("GET", history, "a=RealRankingInfo", OkAnswer(stepped));
        window_->Control<KitMultiButton>("多功能按钮_时间")->SetCaption("2024-02-08");
        kLineTipLines.Set("");
        themes->SetCurrentRow(-1);
        LoadThemeListThread(*window_);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return themes->RowCount() == 3 && themes->CurrentRow() == 0 && subs->RowCount() == 2 &&
                       !kLineTipLines.Get().empty();
            },
            5000));
        ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
        ASSERT_EQ(currentPlateCode.Get(), "801001");

        HeldAnswer held;
        server_.Handle(
            "GET", history, c.held,
            held.Handler(OkAnswer(c.held == ranking ? stepped : ReadFixture("sectors/sub_plates.json"))));
        const std::size_t before = server_.RequestCount();
        StepSectorDate(*window_, KitMultiButton::kPreviousPart);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto requests = server_.Requests();
                for (std::size_t i = before; i < requests.size(); ++i)
                    if (requests[i].query.find(c.held == ranking ? "a=RealRankingInfo" : "PlateID=801003&") !=
                        std::string::npos)
                        return true;
                return false;
            },
            5000));
        c.pick();
        ASSERT_TRUE(QTest::qWaitFor(c.shown, 5000)) << label->Text();
        QTest::qWait(200);  // the pick's lists come in
        const std::string reason = label->Text();
        ASSERT_EQ(currentPlateCode.Get(), c.plate);

        held.Release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return themes->RowCount() == 3; }, 5000));
        ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
        QTest::qWait(50);
        EXPECT_EQ(themes->Text(0, 5), "801002") << "the stepped day's themes are listed";
        EXPECT_EQ(currentPlateCode.Get(), c.plate);
        EXPECT_EQ(label->Text(), reason);
        EXPECT_EQ(stocks->HeaderText(2, 1), c.day);
        EXPECT_EQ(subs->HeaderText(0, 0), c.subDay);
        if (c.row >= 0) {
            EXPECT_EQ(themes->CurrentRow(), c.row);
        } else {
            EXPECT_NE(themes->CurrentRow(), 0);
        }
    }
}

// 刷新 lists the trading date's themes, their ranking late; meanwhile a trigger writes the stock list: the
// playback, a view filter, the turnover header over a day list or over a range review, the auction view's
// opening and its closing. The themes, coming last, fill the plate list, but the trigger's stock list, the
// window's plate and the highlight stand: nothing is asked for the stocks of the list's first theme.
TEST_F(PlateViewsTest, AStockListTriggerMadeWhileTheThemesComeStandsWhenTheyLand) {
    const std::string live = "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php";
    const std::string history = "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php";
    // The trading date's themes: 芯片 first, then 光伏 and 电池.
    const std::string ranking = R"({"list":[["801002","芯片","9876",0,0,0,"-12000000",0,0,0,0,"-0.3"],
        ["801004","光伏","800",0,0,0,"1000000",0,0,0,0,"1.2"],["801003","电池","500",0,0,0,"2000000",0,0,0,0,"0.5"]]})";
    server_.Answer("GET", history, "a=InterviewsByDate",
                   OkAnswer(R"({"List":[["300001","丁","",null,"","","1","2","3","4","a","","","1"]]})"));
    tradingDaysText.Set("2024-02-08\r\n2024-02-07\r\n2024-02-06\r\n");
    KeepRecordedStockChanges("2024-02-08");
    SuperList* themes = List("超级列表框_题材列表");
    SuperList* stocks = List("超级列表框_涨停");
    KitLabel* status = Label("标签_板块整理");
    auto* auction = window_->Control<KitMultiButton>("多功能按钮_下拉列表");
    const SectorMenus& menus = SectorMenusOf(*window_);
    const auto stockQueries = [this](std::size_t from, const char* part) {
        std::vector<std::string> found;
        const auto requests = server_.Requests();
        for (std::size_t i = from; i < requests.size(); ++i)
            if (requests[i].query.find("a=ZhiShuStockList_W8") != std::string::npos &&
                requests[i].query.find(part) != std::string::npos)
                found.push_back(requests[i].query);
        return found;
    };
    const struct {
        const char* what;
        int mode;  // stockListMode before the trigger
        std::function<void()> trigger;
        std::function<bool()> shown;  // the trigger's list has come
        bool auctionOpen = false;     // the auction view is open before 刷新
    } cases[] = {
        {"板块回放", 1, [&] { menus.tools->Choose(int(SectorTool::kPlayback)); },
         [&] {
             return stocks->ColumnTitle(2) == "异动时间" && stocks->RowCount() > 0 && !status->isVisible();
         }},
        {"查看跌幅股票", 1, [&] { menus.viewFilter->Choose(4); },
         [&] { return stocks->ColumnTitle(4) == "跌幅" && stocks->RowCount() == 4 && !status->isVisible(); }},
        {"the turnover header over a day list", 1, [&] { emit stocks->HeaderClicked(10); },
         [&] { return stocks->RowCount() == 4 && !status->isVisible(); }},
        {"the turnover header over a range review", 2, [&] { emit stocks->HeaderClicked(10); },
         [&] { return stocks->RowCount() == 1 && stockListMode.load() == 2; }},
        {"the auction view's opening", 1, [&] { emit auction->PartClicked(KitMultiButton::kMainPart); },
         [&] {
             return stocks->HeaderText(2, 1) == "02-07" && stocks->RowCount() == 4 && !status->isVisible();
         }},
        {"the auction view's closing", 1, [&] { emit auction->PartClicked(KitMultiButton::kMainPart); },
         [&] {
             return stocks->HeaderText(2, 1) == "02-08" && stocks->RowCount() == 4 && !status->isVisible();
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (AuctionViewOpen(*window_) != c.auctionOpen) {
            emit auction->PartClicked(KitMultiButton::kMainPart);
            ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
        }
        ASSERT_EQ(auction->Caption(), c.auctionOpen ? kAuctionOpenCaption : kAuctionClosedCaption);
        currentPlateCode.Set("801001");
        currentPlateName.Set("机器人");
        stockListMode.store(c.mode);
        stockListPage.store(1);
        SetupSectorLimitUpColumns(*window_);
        stocks->DeleteAllRows();
        themes->SetCurrentRow(-1);
        std::filesystem::remove(std::filesystem::u8path(ThemeListCachePath()));
        HeldAnswer held;
        for (const std::string& path : {live, history})
            server_.Handle("GET", path, "a=RealRankingInfo", held.Handler(OkAnswer(ranking)));
        window_->Control<KitButton>("按钮_刷新列表")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return held.Seen() == 1; }, 5000));
        c.trigger();
        ASSERT_TRUE(QTest::qWaitFor(c.shown, 5000));  // the trigger's load has ended
        const std::string header = stocks->HeaderText(2, 1);
        const std::string title = stocks->ColumnTitle(4);
        const std::string firstCode = stocks->Text(0, 1);
        const int rows = stocks->RowCount();
        const std::size_t landing = server_.RequestCount();

        held.Release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return themes->RowCount() == 3; }, 5000));
        ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
        QTest::qWait(50);
        EXPECT_EQ(themes->Text(0, 5), "801002") << "the trading date's themes are listed";
        EXPECT_NE(themes->CurrentRow(), 0);
        EXPECT_EQ(currentPlateCode.Get(), "801001");
        EXPECT_EQ(stockQueries(landing, "PlateID=801002"), std::vector<std::string>{});
        EXPECT_EQ(stockListMode.load(), c.mode);
        EXPECT_EQ(stocks->RowCount(), rows);
        EXPECT_EQ(stocks->Text(0, 1), firstCode);
        EXPECT_EQ(stocks->HeaderText(2, 1), header);
        EXPECT_EQ(stocks->ColumnTitle(4), title);
    }
}

// Tab 0 on 2024-02-08 steps back a day (◀) whose themes come late; meanwhile a stock-list trigger is
// pressed. 查看涨停股票 lists 2024-02-07's limit-ups of the window's plate: the themes, coming last, keep
// that plate and its list, and give the plate its sub-plates of 2024-02-07 under that day (row 0, another
// plate, is not highlighted). 打开竞价 lists the window's plate's auction of 2024-02-08, the day after the
// start: the themes keep that plate and its auction, and give the plate its stocks and sub-plates of
// 2024-02-07 beside it. 板块回放 is refused on a day that is not the trading date: it leaves the list, its
// rows and titles, as they were, and the themes then bring the day's first theme with its stocks and
// sub-plates of 2024-02-07, as a day step does.
TEST_F(PlateViewsTest, AStockListTriggerDuringADayStepKeepsItsOwnListsOnly) {
    const std::string live = "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php";
    const std::string history = "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php";
    server_.Answer("GET", live, "a=RealRankingInfo", OkAnswer(ReadFixture("sectors/theme_ranking.json")));
    // The day stepped to: 芯片 first, then 光伏 and 电池; its stocks of other codes, 机器人's one sub-plate.
    const std::string stepped = R"({"list":[["801002","芯片","9876",0,0,0,"-12000000",0,0,0,0,"-0.3"],
        ["801004","光伏","800",0,0,0,"1000000",0,0,0,0,"1.2"],["801003","电池","500",0,0,0,"2000000",0,0,0,0,"0.5"]]})";
    server_.Answer("GET", history, "a=ZhiShuStockList_W8&Date=2024-02-07",
                   OkAnswer(PlateStocksOfOtherCodes()));
    server_.Answer("GET", history, "a=SonPlate_Info&Date=2024-02-07&PlateID=801001",
                   OkAnswer(R"({"List":[["801201","传感芯片",50]]})"));
    tradingDaysText.Set("2024-02-08\r\n2024-02-07\r\n2024-02-06\r\n");
    SuperList* themes = List("超级列表框_题材列表");
    SuperList* stocks = List("超级列表框_涨停");
    SuperList* subs = List("超级列表框_子版块");
    KitLabel* status = Label("标签_板块整理");
    SuperList* auctionList = List("超级列表框_竞价");
    auto* day = window_->Control<KitMultiButton>("多功能按钮_时间");
    auto* auction = window_->Control<KitMultiButton>("多功能按钮_下拉列表");
    const SectorMenus& menus = SectorMenusOf(*window_);
    const struct {
        const char* what;
        std::function<void()> trigger;
        std::function<bool()> done;     // the trigger has had its effect
        std::vector<std::string> said;  // by the trigger
        const char* plate;              // the window's plate after the landing
        const char* firstStock;         // of the stock list after the landing
        const char* title4;             // of the stock list's column 4
        const char* firstSubPlate;      // of the sub-plate list after the landing
        bool highlighted;               // row 0 of the plate list is the current row
        const char* auctionDay = "";    // of the auction list after the landing ("": the view is closed)
    } cases[] = {
        {"查看涨停股票",
         [&] { menus.viewFilter->Choose(3); },
         [&] {
             return stocks->HeaderText(2, 1) == "02-07" && stocks->Text(0, 1) == "300011" &&
                    !status->isVisible();
         },
         {},
         "801001",
         "300011",
         "涨停",
         "801201",
         false},
        {"打开竞价",
         [&] { emit auction->PartClicked(KitMultiButton::kMainPart); },
         [&] { return auctionList->HeaderText(2, 0) == "02-08" && auctionList->RowCount() == 4; },
         {},
         "801001",
         "300011",
         "涨幅",
         "801201",
         false,
         "02-08"},
        {"板块回放",
         [&] { menus.tools->Choose(int(SectorTool::kPlayback)); },
         [] { return true; },
         {"板块回放功能暂时只能查询最后一天的信息"},
         "801002",
         "300011",
         "涨幅",
         "801101",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages_.clear();
        // Tab 0 on 2024-02-08 with its first theme, 机器人, its stocks and its sub-plates of that day, the
        // auction view closed.
        if (AuctionViewOpen(*window_)) {
            emit auction->PartClicked(KitMultiButton::kMainPart);
            ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
        }
        auctionList->DeleteAllRows();
        std::filesystem::remove(std::filesystem::u8path(ThemeListCachePath()));
        day->SetCaption("2024-02-08");
        stockListMode.store(1);
        stockListPage.store(1);
        SetupSectorLimitUpColumns(*window_);
        themes->SetCurrentRow(-1);
        LoadThemeListThread(*window_);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return themes->RowCount() == 3 && themes->CurrentRow() == 0 && subs->RowCount() == 2 &&
                       stocks->RowCount() == 4 && stocks->HeaderText(2, 1) == "02-08" && !status->isVisible();
            },
            5000));
        ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
        ASSERT_EQ(currentPlateCode.Get(), "801001");
        ASSERT_EQ(subs->HeaderText(0, 0), "02-08");

        HeldAnswer held;
        server_.Handle("GET", history, "a=RealRankingInfo&Date=2024-02-07", held.Handler(OkAnswer(stepped)));
        emit day->PartClicked(KitMultiButton::kPreviousPart);
        ASSERT_EQ(day->Caption(), "2024-02-07");
        ASSERT_TRUE(QTest::qWaitFor([&] { return held.Seen() == 1; }, 5000));
        const std::string before = stocks->Text(0, 1), title2 = stocks->ColumnTitle(2);
        c.trigger();
        ASSERT_TRUE(QTest::qWaitFor(c.done, 5000));
        EXPECT_EQ(messages_, c.said);
        if (!c.said.empty()) {
            EXPECT_EQ(stocks->RowCount(), 4) << "a refused playback leaves the rows";
            EXPECT_EQ(stocks->Text(0, 1), before);
            EXPECT_EQ(stocks->ColumnTitle(2), title2);
            EXPECT_FALSE(status->isVisible());
        }

        held.Release();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return themes->RowCount() == 3 && themes->Text(0, 5) == "801002"; }, 5000));
        ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
        EXPECT_EQ(currentPlateCode.Get(), c.plate);
        EXPECT_EQ(stocks->HeaderText(2, 1), "02-07");
        EXPECT_EQ(stocks->Text(0, 1), c.firstStock);
        EXPECT_EQ(stocks->ColumnTitle(2), "股票名称");
        EXPECT_EQ(stocks->ColumnTitle(4), c.title4);
        EXPECT_EQ(subs->HeaderText(0, 0), "02-07");
        ASSERT_GT(subs->RowCount(), 0);
        EXPECT_EQ(subs->Text(0, 1), c.firstSubPlate);
        EXPECT_EQ(themes->CurrentRow() == 0, c.highlighted);
        EXPECT_EQ(AuctionViewOpen(*window_), *c.auctionDay != '\0');
        if (*c.auctionDay) {
            EXPECT_EQ(auctionList->HeaderText(2, 0), c.auctionDay);
            EXPECT_EQ(auctionList->RowCount(), 4);
            for (const std::string& q : Queries())
                EXPECT_FALSE(q.find("RStart=0925") != std::string::npos &&
                             q.find("PlateID=801002&") != std::string::npos)
                    << "no auction of the stepped day's first theme: " << q;
        }
    }
}

}  // namespace
