#include "harvane/sectors/sector_dates.h"

#include <gtest/gtest.h>

#include "harvane/boards/kaipanla_form.h"
#include "harvane/sectors/auction_list.h"
#include "harvane/sectors/sector_review.h"
#include "sector_clock.h"

namespace {

const char* const kDays = "2024-02-08\r\n2024-02-07\r\n\r\n2024-02-05\r\n2024-02-02\r\n";

TEST(SectorDatesTest, StepsThroughTheTradingDays) {
    struct Case {
        const char* day;
        const char* before;
        const char* after;
    } cases[] = {
        {"2024-02-07", "2024-02-05", "2024-02-08"},
        {"2024-02-02", "2024-02-02", "2024-02-05"},  // the oldest listed day: back stays
        {"2024-02-08", "2024-02-07", "2024-02-08"},  // the newest: forward stays
        {"2024-02-06", "2024-02-05", "2024-02-07"},  // a holiday: the nearest trading days
        {"2024-01-01", "2024-01-01", "2024-02-02"},  // older than the list
        {"2024-02-10", "2024-02-08", "2024-02-10"},  // newer than the list
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TradingDayBefore(kDays, c.day), c.before) << c.day;
        EXPECT_EQ(TradingDayAfter(kDays, c.day), c.after) << c.day;
    }
    EXPECT_EQ(AuctionDayOf(kDays, "2024-02-08", "2024-02-08"), "2024-02-08");
    EXPECT_EQ(AuctionDayOf(kDays, "2024-02-05", "2024-02-08"), "2024-02-07");
    EXPECT_EQ(AuctionDayOf(kDays, "2024-02-06", "2024-02-08"), "")
        << "no auction for a day that is no trading day";
    EXPECT_EQ(SlotLoadDay("2024-02-09", "2024-02-08"), "2024-02-08");
    EXPECT_EQ(SlotLoadDay("2024-02-07", "2024-02-08"), "2024-02-07");
    EXPECT_TRUE(DayIsAfter("2024-02-08", "2024-02-07"));
    EXPECT_FALSE(DayIsAfter("2024-02-07", "2024-02-07"));
    EXPECT_TRUE(IsWeekend("2024-02-10"));
    EXPECT_TRUE(IsWeekend("2024-02-11"));
    EXPECT_FALSE(IsWeekend("2024-02-09"));
}

TEST(SectorDatesTest, TimeAxisSkipsTheMiddayBreak) {
    struct Case {
        int slot;
        const char* time;
    } cases[] = {{1, "0930"}, {2, "0935"}, {25, "1130"}, {26, "1300"}, {50, "1500"}, {0, ""}, {51, ""}};
    for (const Case& c : cases) EXPECT_EQ(TimeAxisSlot(c.slot), c.time) << c.slot;
    EXPECT_EQ(SlotWithColon("0935"), "09:35");
}

TEST(AuctionListTest, QueriesAndRows) {
    ScopedTestClock clock(MakeDateTime(2024, 2, 8, 10, 0));  // 2024-02-08 is being traded
    EXPECT_EQ(
        AuctionStockListUrl("801001", "2024-02-08", "0935", "6", "2024-02-08"),
        "https://" + KaiPanLaHostName(KaiPanLaHost::kLive) +
            "/w1/api/"
            "index.php?Order=1&a=ZhiShuStockList_W8&st=100&c=ZhiShuRanking&PhoneOSNew=1&RStart=0925&old=1&"
            "DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&IsZZ=0&Token=0&Index=0&REnd=0935&apiv=w28&Type=6&"
            "UserID=0&"
            "PlateID=801001&");
    EXPECT_EQ(
        AuctionStockListUrl("801001", "2024-02-07", "1500", "8", "2024-02-08"),
        "https://" + KaiPanLaHostName(KaiPanLaHost::kHistory) +
            "/w1/api/index.php?st=100&Index=0&old=1&Order=1&REnd=1500&PhoneOSNew=1&PlateID=801001&Token=0&"
            "a=ZhiShuStockList_W8&UserID=0&apiv=w28&Type=8&RStart=0925&c=ZhiShuRanking&Date=2024-02-07&"
            "DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&IsZZ=0&");
    PlateStock s;
    s.code = "300001";
    s.name = "丁";
    s.change = "-2.5";
    s.sealAmount = "150000000";
    s.amount = "1200000000";
    s.turnoverRate = "1.234";
    struct Case {
        const char* value;
        const char* shown;
        std::uint32_t colour;
    } values[] = {{"6000000000", "60亿", 0xFFFF8C00u},
                  {"3000000000", "30亿", 0xFFFF69B4u},
                  {"80000000", "8000万", 0xFFFF69B4u}};
    for (const Case& c : values) {
        s.circulatingValue = c.value;
        const StockListRow r = BuildAuctionRow(s, 0);
        EXPECT_EQ(r.elements[3], (CellElement{5, 0, c.shown, c.colour}));
        EXPECT_EQ(r.row.Text(8), c.shown);
    }
    const StockListRow r = BuildAuctionRow(s, 4);
    EXPECT_EQ(r.row.height, 35);
    EXPECT_EQ(r.row.Text(0), "5");
    EXPECT_EQ(r.row.Text(2), "丁\r\n300001");
    EXPECT_EQ(r.row.Colour(1), 0xFFECECECu);
    EXPECT_EQ(r.row.Text(4), "-2.5%\r\n\r\n");
    EXPECT_EQ(r.row.Colour(4), 0xFF80E000u);
    EXPECT_EQ(r.row.Text(6), "1亿");
    EXPECT_EQ(r.row.Text(9), "1.23%");
    EXPECT_EQ(WholeAmountText("12345678"), "1234万");
}

TEST(SectorReviewTest, QueryTextsAndRows) {
    EXPECT_EQ(
        RangeReviewQuery("801001", "2024-02-01", "2024-02-08", "50", "2"),
        "Order=1&a=InterviewsByDate&st=50&c=ZhiShuRanking&PhoneOSNew=1&DeviceID=7a3e5c10-91bd-4f62-8c07-"
        "e5d2b4a1f936&DEnd=2024-02-08&Token=0&Index=0&DStart=2024-02-01&apiv=w28&Type=2&UserID=0&PlateID="
        "801001&");
    struct Change {
        const char* change;
        const char* shown;
    } changes[] = {{"5.5", "5.50"},   {"10", "10.00"},   {"-10", "-10.00"},
                   {"3.456", "3.46"}, {"-1.5", "-1.50"}, {"123.4", "123.4"}};
    for (const Change& c : changes) EXPECT_EQ(ReviewChangeText(c.change), c.shown) << c.change;
    EXPECT_EQ(SignedAmountText("-12345678"), "-1234.57万");
    EXPECT_EQ(SignedAmountText("-123456789"), "-1.23亿");
    EXPECT_EQ(SignedAmountText("123456789"), "1.23亿");

    const ReviewStock s{"688001",     "乙",         "-10",        "-12345678", "3.5",
                        "1200000000", "6000000000", "芯片、算力", "3"};
    const StockListRow off = BuildReviewRow(s, 0, "电子-元件|电容、", false, 0, 0xFF445566u);
    EXPECT_EQ(off.row.height, 35);
    EXPECT_TRUE(off.elements.empty());
    EXPECT_EQ(off.row.Text(2), "乙\r\n688001\r\n\r\n");
    EXPECT_EQ(off.row.Colour(2), 0xFF445566u);
    EXPECT_EQ(off.row.Text(4), "-10.00%\r\n\r\n");
    EXPECT_EQ(off.row.Colour(4), 0xFF80E000u);
    EXPECT_EQ(off.row.Text(5), "-1234.57万\r\n\r\n");
    EXPECT_EQ(off.row.Colour(5), 0xFF80E000u);
    EXPECT_EQ(off.row.Text(7), "3\r\n\r\n");
    EXPECT_EQ(off.row.Text(8), "芯片\r\n算力\r\n\r\n");
    EXPECT_EQ(off.row.Colour(9), 0xFFFF8C00u);
    EXPECT_EQ(off.row.Colour(10), 0xFFFF00FFu);
    EXPECT_EQ(off.row.Text(3), "");
    const StockListRow on = BuildReviewRow(s, 0, "电子-元件|电容、", true, 0, 0);
    EXPECT_EQ(on.row.height, 45);
    EXPECT_EQ(on.elements,
              (std::vector<CellElement>{{2, 2, "电子-元件", 0xFF00FF00u}, {2, 3, "电容、", 0xFFFF8C00u}}));
    EXPECT_TRUE(ReviewModeAdmits("2", "688001"));
    EXPECT_FALSE(ReviewModeAdmits("3", "688001"));
    EXPECT_FALSE(ReviewModeAdmits("4", "600001"));
}

}  // namespace
