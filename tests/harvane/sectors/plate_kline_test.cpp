#include "harvane/sectors/plate_kline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "common/clock.h"
#include "common/datetime.h"
#include "common/list_rows.h"
#include "common/text.h"
#include "harvane/boards/kaipanla_form.h"

namespace {

struct Day {
    double open, close, high, low;
    std::string volume = "1000000", amount = "200000000";
};

// The day `i` trading days after 2023-12-01 (weekends included; only the order matters here).
std::string DayText(int i) {
    return FormatDateTime(MakeDateTime(2023, 12, 1) + i, 1, 1);
}

// A history answer of the days (oldest first), dated from DayText(first); the prices and the volumes
// of only the first `pricedRows` and `volumeRows` days when those are given.
std::string HistoryAnswer(const std::vector<Day>& days, int first = 0, int pricedRows = -1,
                          int volumeRows = -1) {
    std::string x, y, vol, bal;
    for (size_t i = 0; i < days.size(); ++i) {
        const Day& d = days[i];
        const char* sep = i ? "," : "";
        x += sep + ("\"" + DayText(first + int(i)) + "\"");
        if (pricedRows < 0 || int(i) < pricedRows)
            y += sep + ("[" + ShortNumberText(d.open) + "," + ShortNumberText(d.close) + "," +
                        ShortNumberText(d.high) + "," + ShortNumberText(d.low) + "]");
        if (volumeRows < 0 || int(i) < volumeRows) vol += sep + d.volume;
        bal += sep + d.amount;
    }
    return "{\"x\":[" + x + "],\"y\":[" + y + "],\"vol\":[" + vol + "],\"bal\":[" + bal + "]}";
}

// Equal figures, or both none (NaN).
bool Same(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

std::vector<Day> Flat(int n, double price = 1000) {
    std::vector<Day> days;
    for (int i = 0; i < n; ++i) days.push_back({price, price + 5, price + 20, price - 20});
    return days;
}

TEST(PlateKLineTest, Requests) {
    EXPECT_EQ(KLineHistoryUrl("801001"),
              "https://" + KaiPanLaHostName(KaiPanLaHost::kHistory) +
                  "/w1/api/index.php?a=GetPlateKLineDay&st=630&c=ZhiShuKLine&StockID=801001&");
    EXPECT_EQ(KLineTodayUrl("801001"), "https://" + KaiPanLaHostName(KaiPanLaHost::kLive) +
                                           "/w1/api/index.php?a=GetKLineToday&c=ZhiShuKLine&StockID=801001&");
}

TEST(PlateKLineTest, HistoryHoldingTodayFillsEverySlot) {
    std::vector<Day> days = Flat(45);
    for (int i = 0; i < 45; ++i) days[i].close = days[i].open + i;  // rising, but the first (close == open)
    const std::string trading = DayText(44);
    const PlateKLineModel m = BuildPlateKLine(HistoryAnswer(days), "", trading);
    EXPECT_FALSE(m.todaySeparate);
    EXPECT_EQ(m.newestHistoryDay, trading);
    EXPECT_EQ(SplitText(m.tipLines, "\r\n").size(), 40u);
    EXPECT_TRUE(m.tipLines.ends_with("\r\n"));
    for (int s : {0, 17, 39}) {
        EXPECT_EQ(m.candles[s].close, 1000 + 5 + s);
        EXPECT_EQ(KLineDayOfLine(KLineTipLineOfSlot(m.tipLines, s, false)), DayText(5 + s)) << s;
        EXPECT_EQ(m.labels[s], DayText(5 + s).substr(5));
    }
    EXPECT_EQ(m.risingVolume[39], 10);
    EXPECT_EQ(m.fallingVolume[39], 0);
    // 5-day average of the close at slot 39: rows 40..44.
    EXPECT_EQ(m.priceAverages[0][39], std::trunc((1040 + 1041 + 1042 + 1043 + 1044) / 5.0));
    EXPECT_EQ(m.volumeAverages[2][39], 10);
}

TEST(PlateKLineTest, HistoryLackingTodayPutsTodayLast) {
    const std::vector<Day> days = Flat(65);  // every row read has 19 earlier rows
    const std::string today =
        R"({"x":["2024-02-08"],"y":[[900,2000,5000,100]],"vol":["99999999999"],"bal":["1"]})";
    const PlateKLineModel m = BuildPlateKLine(HistoryAnswer(days), today, "2024-02-08");
    EXPECT_TRUE(m.todaySeparate);
    EXPECT_EQ(m.today, "2024-02-08");
    EXPECT_EQ(m.candles[39].high, 5000);
    EXPECT_EQ(m.risingVolume[39], 999999);
    EXPECT_EQ(KLineDayOfLine(KLineTipLineOfSlot(m.tipLines, 38, true)), DayText(64));
    EXPECT_EQ(KLineDayOfLine(KLineTipLineOfSlot(m.tipLines, 0, true)), DayText(26));
    EXPECT_EQ(KLineDayOfLine(KLineTipLineOfSlot(m.tipLines, 39, true)), "2024-02-08");
    EXPECT_EQ(SplitText(m.tipLines, "\r\n").size(), 41u) << "40 history lines and today's";
    // Today's day as the answer writes it, and none when its text is no date.
    for (const auto& [written, day] :
         {std::pair<const char*, const char*>{"20240208", "2024-02-08"}, {"abc", ""}, {"", ""}}) {
        const std::string other =
            R"({"x":[")" + std::string(written) + R"("],"y":[[900,2000,5000,100]],"vol":["1"]})";
        EXPECT_EQ(BuildPlateKLine(HistoryAnswer(days), other, "2024-02-08").today, day) << written;
    }
    // Today's candle widens no axis; the 40th history row (undrawn) counts for it.
    EXPECT_EQ(m.priceMax, 1020 + 30);
    EXPECT_EQ(m.priceMin, 980 - 30);
    EXPECT_EQ(m.volumeMax, 20);
}

TEST(PlateKLineTest, AxesAveragesAndVolumeSets) {
    // 25 days holding today: slots 15..39, the newest day's 20-day period whole.
    std::vector<Day> days = Flat(25, 1000);
    days[23] = {1000, 1000, 1100, 900, "12345678", "123456789"};  // close == open: the falling set
    const PlateKLineModel m = BuildPlateKLine(HistoryAnswer(days), "", DayText(24));
    EXPECT_EQ(m.fallingVolume[38], 123);
    EXPECT_EQ(m.risingVolume[38], 0);
    EXPECT_EQ(m.risingVolume[39], 10);
    // The averages of the newest day: its own row and the rows before it.
    EXPECT_EQ(m.priceAverages[0][39], std::trunc((4 * 1005 + 1000) / 5.0));
    EXPECT_EQ(m.priceAverages[2][39], std::trunc((19 * 1005 + 1000) / 20.0));
    EXPECT_EQ(m.volumeAverages[0][39], std::trunc((4 * 10 + 123) / 5.0));
    EXPECT_EQ(m.volumeAverages[2][39], std::trunc((19 * 10 + 123) / 20.0));
    // The axes from the highs and lows; the averages lie above the minimum: they do not lower it.
    EXPECT_EQ(m.priceMax, 1100 + 10);
    EXPECT_EQ(m.priceMin, 900 - 10);
    EXPECT_EQ(m.volumeMax, 123 + 10);
    // Empty slots read 0.
    EXPECT_EQ(m.firstDaySlot, 15);
    EXPECT_EQ(m.candles[0].high, 0);
    EXPECT_EQ(m.candles[14].high, 0);

    const std::string line = KLineTipLineOfSlot(m.tipLines, 38, false);
    EXPECT_EQ(
        line,
        DayText(23) + "\\" + GetWeekdayName(MakeDateTime(2023, 12, 24)) +
            "|开盘价:1000|收盘价:1000|最高价:1100|最低价:900|成交量:1234.57万|涨幅:-0.5%|成交额:1.23亿");
    // The oldest row has no previous close: no change, and no 涨幅 part at all.
    const std::string oldest = KLineTipLineOfSlot(m.tipLines, 15, false);
    EXPECT_EQ(KLineDayOfLine(oldest), DayText(0));
    EXPECT_EQ(oldest.find("涨幅"), std::string::npos) << oldest;
    EXPECT_TRUE(oldest.ends_with("|最低价:980|成交量:100万|成交额:2亿")) << oldest;
}

// The 40 days drawn, the 19 days before them counted only in the averages: the 20-day averages of the
// oldest days drawn take in those earlier days. Within 100 of a day's low, such an average lowers the
// price axis; more than 100 below it, it does not.
TEST(PlateKLineTest, AnAverageLowersTheAxisOnlyWhenItIsWithin100OfTheLow) {
    const auto history = [](double earlier) {
        std::vector<Day> days;
        for (int i = 0; i < 19; ++i) days.push_back({earlier, earlier, earlier + 10, earlier - 10});
        for (int i = 0; i < 40; ++i) days.push_back({3000, 3000, 3010, 2990});
        return HistoryAnswer(days);
    };
    // Earlier days at 2000: the oldest days' averages 2950 and 2900 lie within 100 of the low 2990 and
    // below the minimum 2960 in turn; the one of 2850 lies further.
    const PlateKLineModel near = BuildPlateKLine(history(2000), "", DayText(58));
    EXPECT_EQ(near.priceMin, 2900 - 10);
    // Earlier days at 500: the oldest day drawn has one of them in its 20 days, its average 2875.
    const PlateKLineModel far = BuildPlateKLine(history(500), "", DayText(58));
    EXPECT_EQ(far.priceMin, 2990 - 30);
    EXPECT_EQ(far.priceMax, 3010 + 30);
}

// A history of 5 or 15 days, holding today or followed by today's candle: an average has a point only
// at a day whose whole period of days is in the history (today's: today and the newest history days);
// where it has one it is the plain average of those days. The same for the volume averages.
TEST(PlateKLineTest, AnAverageOfAShortHistoryHasAPointOnlyWhereItsPeriodIsWhole) {
    const std::string today =
        R"({"x":["2024-02-08"],"y":[[1140,1160,1170,1130]],"vol":["2500000"],"bal":["260000000"]})";
    const struct {
        int days;
        bool withToday;
    } cases[] = {{5, false}, {5, true}, {15, false}, {15, true}};
    const int periods[] = {5, 10, 20};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.days) + (c.withToday ? " days and today" : " days holding today"));
        std::vector<Day> days;
        for (int i = 0; i < c.days; ++i) {
            const double close = 1000 + 10 * i;
            days.push_back({close - 5, close, close + 20, close - 20, std::to_string(1000000 + 100000 * i)});
        }
        if (c.withToday) days.push_back({1140, 1160, 1170, 1130, "2500000"});
        const PlateKLineModel m =
            BuildPlateKLine(HistoryAnswer(std::vector<Day>(days.begin(), days.begin() + c.days)), today,
                            c.withToday ? "2024-02-08" : DayText(c.days - 1));
        ASSERT_EQ(m.todaySeparate, c.withToday);
        const int count = int(days.size());
        const int first = kKLineSlots - count;
        EXPECT_EQ(m.firstDaySlot, first);
        for (int s = 0; s < kKLineSlots; ++s) {
            const int r = s - first;  // the day of the slot, 0 the oldest
            for (int p = 0; p < 3; ++p) {
                const double price = m.priceAverages[p][s], volume = m.volumeAverages[p][s];
                if (r < periods[p] - 1) {
                    EXPECT_TRUE(std::isnan(price)) << s << " " << p << " " << price;
                    EXPECT_TRUE(std::isnan(volume)) << s << " " << p << " " << volume;
                    continue;
                }
                double closes = 0, volumes = 0;
                for (int k = r - periods[p] + 1; k <= r; ++k) {
                    closes += days[size_t(k)].close;
                    volumes += std::trunc(TextToNumber(days[size_t(k)].volume) / 100000);
                }
                EXPECT_EQ(price, std::trunc(closes / periods[p])) << s << " " << p;
                EXPECT_EQ(volume, std::trunc(volumes / periods[p])) << s << " " << p;
            }
        }
    }
}

// Rows the dates list without their figures: the newest rows' prices cut off, a volume cut off, a
// price or a volume that is null. Such a row is no candle, no bar, no average point and no tip, and it
// moves no axis; an average over it is none; everything else is drawn as from the whole answer.
TEST(PlateKLineTest, ARowListedWithoutItsPricesOrVolumeIsNoCandleBarOrTip) {
    std::vector<Day> days = Flat(45);  // rows 5..44 fill slots 0..39
    days[30].high = 1021;              // a row that can be told apart
    const std::string whole = HistoryAnswer(days);
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string answer = whole;
        const std::size_t at = answer.rfind(from);
        return answer.replace(at, from.size(), to);
    };
    std::vector<Day> nullVolume = days;
    nullVolume[30].volume = "null";
    const struct {
        const char* what;
        std::string answer;
        std::set<int> withoutPrices, withoutVolume;  // rows
    } cases[] = {
        {"prices of the two newest rows cut", HistoryAnswer(days, 0, 43), {43, 44}, {}},
        {"volume of the newest row cut", HistoryAnswer(days, 0, 45, 44), {}, {44}},
        {"a null high", replaced("[1000,1005,1020,980]]", "[1000,1005,null,980]]"), {44}, {}},
        {"a null high in the middle", replaced("[1000,1005,1021,980]", "[1000,1005,null,980]"), {30}, {}},
        {"a null volume in the middle", HistoryAnswer(nullVolume), {}, {30}},
    };
    const PlateKLineModel all = BuildPlateKLine(whole, "", DayText(44));
    const int periods[] = {5, 10, 20};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PlateKLineModel m = BuildPlateKLine(c.answer, "", DayText(44));
        ASSERT_FALSE(m.failed);
        EXPECT_FALSE(m.todaySeparate);
        EXPECT_EQ(SplitText(m.tipLines, "\r\n").size(), 40u) << "every slot keeps its line";
        // Whether one of the `period` rows up to `r` lacks a figure.
        const auto over = [](const std::set<int>& rows, int r, int period) {
            for (int k = 0; k < period; ++k)
                if (rows.count(r - k)) return true;
            return false;
        };
        for (int s = 0; s < kKLineSlots; ++s) {
            const int r = 5 + s;
            const std::string line = KLineTipLineOfSlot(m.tipLines, s, false);
            EXPECT_EQ(m.labels[s], DayText(r).substr(5)) << s;
            if (c.withoutPrices.count(r) || c.withoutVolume.count(r)) {
                EXPECT_TRUE(std::isnan(m.candles[s].open) && std::isnan(m.candles[s].high) &&
                            std::isnan(m.candles[s].low) && std::isnan(m.candles[s].close))
                    << s;
                EXPECT_EQ(m.risingVolume[s] + m.fallingVolume[s], 0) << s;
                EXPECT_EQ(line, "") << s;
            } else {
                EXPECT_EQ(m.candles[s].high, all.candles[s].high) << s;
                EXPECT_EQ(m.candles[s].close, all.candles[s].close) << s;
                EXPECT_EQ(m.risingVolume[s], all.risingVolume[s]) << s;
                EXPECT_EQ(line, KLineTipLineOfSlot(all.tipLines, s, false)) << s;
            }
            for (int p = 0; p < 3; ++p) {
                if (over(c.withoutPrices, r, periods[p]) || over(c.withoutVolume, r, 1) ||
                    c.withoutPrices.count(r))
                    EXPECT_TRUE(std::isnan(m.priceAverages[p][s])) << s << " " << p;
                else
                    EXPECT_TRUE(Same(m.priceAverages[p][s], all.priceAverages[p][s])) << s << " " << p;
                if (over(c.withoutVolume, r, periods[p]) || c.withoutPrices.count(r))
                    EXPECT_TRUE(std::isnan(m.volumeAverages[p][s])) << s << " " << p;
                else
                    EXPECT_TRUE(Same(m.volumeAverages[p][s], all.volumeAverages[p][s])) << s << " " << p;
            }
        }
        // The axes come from the rows with figures only: here as if every row had them.
        EXPECT_EQ(m.priceMax, all.priceMax);
        EXPECT_EQ(m.priceMin, all.priceMin);
        EXPECT_EQ(m.volumeMax, all.volumeMax);
    }

    // Today's answer without its prices, or today's request failed: no candle, bar or tip in slot 39;
    // the history stays, its axes too.
    for (const char* answer : {R"({"x":["2024-02-08"],"y":[],"vol":["500000"],"bal":["1"]})", ""}) {
        SCOPED_TRACE(answer);
        const PlateKLineModel today = BuildPlateKLine(HistoryAnswer(Flat(65)), answer, "2024-02-08");
        EXPECT_TRUE(today.todaySeparate);
        EXPECT_TRUE(std::isnan(today.candles[39].close));
        EXPECT_EQ(today.risingVolume[39] + today.fallingVolume[39], 0);
        EXPECT_TRUE(std::isnan(today.priceAverages[0][39]));
        EXPECT_EQ(KLineTipLineOfSlot(today.tipLines, 39, true), "");
        EXPECT_EQ(KLineDayOfLine(KLineTipLineOfSlot(today.tipLines, 38, true)), DayText(64));
        EXPECT_EQ(today.candles[38].close, 1005);
        EXPECT_EQ(today.priceMax, 1020 + 30);
        EXPECT_EQ(today.volumeMax, 20);
    }
}

// The first slot a day fills: a history shorter than the slots leaves the slots before it without a
// day, with or without today's candle after it.
TEST(PlateKLineTest, AShortHistoryLeavesTheSlotsBeforeItsFirstDayWithoutADay) {
    const std::string today =
        R"({"x":["2024-02-08"],"y":[[1140,1160,1170,1130]],"vol":["2500000"],"bal":["260000000"]})";
    const struct {
        const char* what;
        std::string history, tradingDate;
        int firstDaySlot;
    } cases[] = {
        {"3 days holding today", HistoryAnswer(Flat(3)), DayText(2), 37},
        {"5 days and today", HistoryAnswer(Flat(5)), "2024-02-08", 34},
        {"39 days and today", HistoryAnswer(Flat(39)), "2024-02-08", 0},
        {"45 days holding today", HistoryAnswer(Flat(45)), DayText(44), 0},
        {"no day, today alone", R"({"x":[],"y":[],"vol":[],"bal":[]})", "2024-02-08", 39},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PlateKLineModel m = BuildPlateKLine(c.history, today, c.tradingDate);
        EXPECT_EQ(m.firstDaySlot, c.firstDaySlot);
        EXPECT_FALSE(m.labels[size_t(c.firstDaySlot)].empty());
        if (c.firstDaySlot > 0) {
            EXPECT_TRUE(m.labels[size_t(c.firstDaySlot - 1)].empty());
        }
    }
}

// A history none of whose rows read has its prices ("y" empty beside its dates, every price null, a
// few dates without prices, no row at all): today's candle is drawn, and the price axis, which no
// history row started, starts from it as from the newest history row; so does a volume axis no history
// volume started. A history with its prices keeps its own price axis.
TEST(PlateKLineTest, TodayStartsTheAxesNoHistoryRowStarted) {
    const std::string today =
        R"({"x":["2024-02-08"],"y":[[1140,1160,1170,1130]],"vol":["2500000"],"bal":["260000000"]})";
    const std::string noPrices = HistoryAnswer(Flat(60), 0, 0);
    std::string nullPrices = noPrices;
    std::string nulls;
    for (int i = 0; i < 60; ++i) nulls += std::string(i ? "," : "") + "[null,null,null,null]";
    nullPrices.replace(nullPrices.find("\"y\":[]"), 6, "\"y\":[" + nulls + "]");
    std::vector<Day> silent = Flat(60);
    for (Day& d : silent) d.volume = "0";
    const struct {
        const char* what;
        std::string history;
        double priceMin, priceMax, volumeMax;
    } cases[] = {
        {"\"y\": [] beside 60 dates", noPrices, 1130 - 30, 1170 + 30, 25 + 10},
        {"null prices", nullPrices, 1130 - 30, 1170 + 30, 25 + 10},
        {"prices and volumes of none of 60 dates", HistoryAnswer(Flat(60), 0, 0, 0), 1130 - 30, 1170 + 30,
         25 + 10},
        {"5 dates without prices", HistoryAnswer(Flat(5), 0, 0), 1130 - 30, 1170 + 30, 25 + 10},
        {"no date", R"({"x":[],"y":[],"vol":[],"bal":[]})", 1130 - 30, 1170 + 30, 25 + 10},
        // The history's own price axis (today's candle lies above it); only the volume is today's.
        {"history volumes of 0", HistoryAnswer(silent), 980 - 30, 1020 + 30, 25 + 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PlateKLineModel m = BuildPlateKLine(c.history, today, "2024-02-08");
        ASSERT_TRUE(m.todaySeparate);
        EXPECT_EQ(m.candles[39].open, 1140);
        EXPECT_EQ(m.candles[39].high, 1170);
        EXPECT_EQ(m.candles[39].low, 1130);
        EXPECT_EQ(m.candles[39].close, 1160);
        EXPECT_EQ(m.risingVolume[39], 25);
        EXPECT_EQ(m.priceMin, c.priceMin);
        EXPECT_EQ(m.priceMax, c.priceMax);
        EXPECT_EQ(m.volumeMax, c.volumeMax);
        EXPECT_EQ(KLineDayOfLine(KLineTipLineOfSlot(m.tipLines, 39, true)), "2024-02-08");
    }
}

}  // namespace
