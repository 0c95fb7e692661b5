// The consecutive-board ladder as plain data: grouping, badges, plates, rows and captions.
#include "harvane/boards/ladder_rows.h"

#include <gtest/gtest.h>

#include "common/xuangubao_requests.h"
#include "harvane/boards/kaipanla_form.h"
#include "support/fixtures.h"

namespace {

XuanGuBaoPoolStock Stock(std::string days, std::string name, std::string symbol = "600000.SS",
                         std::string last = "1715304303") {
    XuanGuBaoPoolStock s;
    s.limitUpDays = std::move(days);
    s.name = std::move(name);
    s.symbol = std::move(symbol);
    s.lastLimitUp = std::move(last);
    return s;
}

TEST(LadderGroups, BoardCountsPickTheGroupAndStNeverJoins) {
    struct Case {
        const char* days;
        const char* name;
        int group;  // -1: none
    } cases[] = {
        {"2", "甲", 0},    {"3", "乙", 1},    {"4", "丙", 2},     {"5", "丁", 3},    {"12", "戊", 3},
        {"1", "己", -1},   {"", "庚", -1},    {"0", "辛", -1},    {"abc", "壬", -1}, {"3", "*ST癸", -1},
        {"2", "ST甲", -1}, {"5", "中ST", -1}, {"2", "st小写", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.days) + " " + c.name);
        const LadderGroups g = GroupLadderStocks({Stock(c.days, c.name, "600001.SS", "1715304303")});
        for (int k = 0; k < 4; ++k) EXPECT_EQ(g[k].size(), k == c.group ? 1u : 0u) << k;
        if (c.group >= 0) {
            EXPECT_EQ(g[c.group][0], std::string(c.days) + "\\" + c.name + "&600001|1715304303");
        }
    }
}

TEST(LadderGroups, FourBoardDaySelectsTabTwoSortedByLastLimitUp) {
    const auto pool = ParseXuanGuBaoPool(ReadFixture("caches/ladder_pool.json"));
    const LadderGroups g = GroupLadderStocks(pool);
    EXPECT_EQ(g[2], (std::vector<std::string>{"4\\四板乙&600011|1715304303", "4\\四板甲&600010|1715306400"}));
    EXPECT_EQ(g[0].size(), 1u);
    EXPECT_TRUE(g[1].empty());
    EXPECT_TRUE(g[3].empty());
    EXPECT_EQ(LadderTabToLoad(g), 2);
    EXPECT_EQ(LadderTabToLoad(LadderGroups{}), -1);

    const auto badges = LadderBadges(g);
    EXPECT_EQ(badges[0].text, "1");
    EXPECT_EQ(badges[0].markColor, 0xffff69b4u);
    EXPECT_EQ(badges[1].text, "");
    EXPECT_EQ(badges[1].markColor, 0u);
    EXPECT_EQ(badges[2].text, "2");
    for (const auto& b : badges) EXPECT_EQ(b.textColor, 0xff0000ffu);

    const LadderRecordParts p = SplitLadderRecord(g[2][1]);
    EXPECT_EQ(p.boards, "4");
    EXPECT_EQ(p.name, "四板甲");
    EXPECT_EQ(p.code, "600010");
    EXPECT_EQ(p.last, "1715306400");
}

TEST(LadderGroups, AStockListedAgainIsOneRow) {
    // The same code under another symbol or another board count joins no second group; a stock without
    // its name joins none.
    const LadderGroups g = GroupLadderStocks(
        {Stock("3", "甲", "600001.SS", "1715304400"), Stock("3", "甲", "600001", "1715304300"),
         Stock("4", "甲", "600001.SS", "1715304200"), Stock("3", "乙", "600002.SS", "1715304500"),
         Stock("3", "", "600003.SS", "1715304600")});
    EXPECT_EQ(g[1], (std::vector<std::string>{"3\\甲&600001|1715304400", "3\\乙&600002|1715304500"}));
    EXPECT_TRUE(g[2].empty());
    EXPECT_EQ(LadderBadges(g)[1].text, "2");
}

TEST(LadderPlates, FirstPlateAlwaysLaterOnlyAmongTheLeadingThemes) {
    const auto leading = ParseLeadingThemes(ReadFixture("caches/ranking.json"));
    ASSERT_TRUE(leading);
    EXPECT_EQ(leading->size(), 12u);  // rows 0 to 11: 黄金 is the twelfth, 有色 the thirteenth
    const auto stockPlates = ParseStockPlates(ReadFixture("caches/stock_plates.json"));
    EXPECT_EQ(stockPlates, (std::vector<std::string>{"军工", "机器人", "黄金", "芯片"}));
    EXPECT_EQ(ConceptPlatesText(stockPlates, leading), "\r\n军工\r\n黄金\r\n芯片");
    // A first plate outside the ranking still shows, on the first line; the ranking row " 机器人 "
    // has blanks and so does not equal "机器人".
    EXPECT_EQ(ConceptPlatesText({"冷门", "机器人", "芯片", "有色"}, leading), "冷门\r\n芯片");
    EXPECT_EQ(ConceptPlatesText({"冷门", "更冷"}, leading), "冷门");
    EXPECT_EQ(ConceptPlatesText(stockPlates, std::nullopt), "");
    EXPECT_TRUE(ParseStockPlates("").empty());
}

TEST(LadderRows, HeightsColoursAndCells) {
    struct Case {
        const char* plates;
        const char* last;
        int height;
        const char* time;
        bool red;
    } cases[] = {
        {"\r\n军工\r\n黄金\r\n芯片", "1715304303", 51, "09:25:03", true},
        {"军工", "1715304360", 35, "09:26:00", false},
        {"", "1715304303", 35, "09:25:03", true},
        {"军工\r\n\r\n芯片\r\n", "1715306400", 34, "10:00:00", false},
        {"a\r\nb\r\nc\r\nd", "1715337000", 68, "18:30:00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plates);
        const LadderRow row = MakeLadderRow(std::string("3\\中国卫星&600118|") + c.last, c.plates);
        EXPECT_EQ(row.time, c.time);
        const ListRowView v = LadderRowView(row);
        EXPECT_EQ(v.height, c.height);
        ASSERT_EQ(v.cells.size(), 7u);
        EXPECT_EQ(v.cells[0], "中国卫星\r\n600118");
        EXPECT_EQ(v.cells[1], "3");
        EXPECT_EQ(v.cells[3], c.time);
        EXPECT_EQ(v.cells[6], "600118");
        EXPECT_EQ(v.cells[2].starts_with("\r\n"), false);
        EXPECT_EQ(v.colors[3], c.red ? 0xffff0000u : 0xb2ffffffu);
        for (int col : {0, 1, 2, 4}) EXPECT_EQ(v.colors[col], 0xb2ffffffu);
    }
}

TEST(FailedPromotions, RowsCaptionAndUrls) {
    const auto rows = ParseFailedPromotions(ReadFixture("caches/failed_promotions.json"));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    const ListRowView first = FailedPromotionRowView((*rows)[0], 0);
    EXPECT_EQ(first.height, 40);
    EXPECT_EQ(first.cells, (std::vector<std::string>{"0", "同方股份\r\n600100", "机器人", "-3.2", "600100"}));
    EXPECT_EQ(first.colors[3], 0xff00ffffu);
    EXPECT_EQ(first.colors[0], 0xffffffffu);
    EXPECT_FALSE(ParseFailedPromotions("<html>"));
    // An answer without its list of stocks is of another shape: it failed. An empty list holds no stock.
    EXPECT_FALSE(ParseFailedPromotions(R"({"info":[]})"));
    const auto none = ParseFailedPromotions(R"({"info":[[]]})");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());

    EXPECT_EQ(FailedPromotionCaption("2024-05-10", 2, 2), "05-10 昨日三板晋级失败的股票(2)");
    EXPECT_EQ(FailedPromotionCaption("2024-05-10", 0, 0), "05-10 昨日首板晋级失败的股票(0)");
    EXPECT_EQ(FailedPromotionCaption("2024-05-10", 3, 7), "05-10 昨日四板晋级失败的股票(7)");
    EXPECT_FALSE(FailedPromotionCaption("2024-05-10", 4, 1));

    EXPECT_EQ(LimitPerformanceUrl(4, true, "2024-05-10"),
              "https://apphwhq.longhuvip.com/w1/api/index.php?st=50&Index=0&PidType=4&Order=1&PhoneOSNew=1"
              "&a=DailyLimitPerformance2&apiv=w30&Type=5&c=HomeDingPan&DeviceID=7a3e5c10-91bd-4f62-8c07-"
              "e5d2b4a1f936&");
    EXPECT_EQ(LimitPerformanceUrl(2, false, "2024-05-08"),
              "https://apphis.longhuvip.com/w1/api/index.php?Order=1&a=DailyLimitPerformance2&st=50&apiv=w30"
              "&Type=5&c=HisHomeDingPan&PhoneOSNew=1&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&Index=0"
              "&Day=2024-05-08&PidType=2&");
    EXPECT_EQ(StockPlatesBody("600118"),
              "a=GetStockIDPlate&apiv=w30&Type=2&c=StockL2Data&StockID=600118&PhoneOSNew=1&UserID=0"
              "&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&Token=0&");
    EXPECT_TRUE(LadderPoolIsLive("2024-05-10", "2024-05-10", "2024-05-10", "2024-05-10"));
    EXPECT_FALSE(LadderPoolIsLive("2024-05-10", "2024-05-10", "2024-05-09", "2024-05-10"));
    EXPECT_FALSE(LadderPoolIsLive("2024-05-09", "2024-05-10", "2024-05-10", "2024-05-10"));
    // A past end day made the chart's last day and the trading date: not the computer's date.
    EXPECT_FALSE(LadderPoolIsLive("2024-05-09", "2024-05-09", "2024-05-09", "2024-05-10"));
    EXPECT_TRUE(IsPlainCode("600118"));
    EXPECT_FALSE(IsPlainCode("600118&a=x"));
    EXPECT_FALSE(IsPlainCode(""));
}

TEST(IndexStrip, CellsAndColours) {
    const auto cells = IndexStripCells(ReadFixture("caches/global_index.json"));
    ASSERT_TRUE(cells);
    EXPECT_EQ((*cells)[0].text, "39512.84\r\n125.08  0.32%");
    EXPECT_EQ((*cells)[0].color, 0xffff0000u);
    EXPECT_EQ((*cells)[1].text, "16340.87\r\n-5.40  -0.03%");
    EXPECT_EQ((*cells)[1].color, 0xff00fa9au);
    EXPECT_EQ((*cells)[2].color, 0xffff0000u);
    EXPECT_FALSE(IndexStripCells(""));
    // Missing entries read as empty texts; an answer without the list of indexes failed.
    EXPECT_FALSE(IndexStripCells(R"({"info":{}})"));
    const auto empty = IndexStripCells(R"({"info":{"americas":[]}})");
    ASSERT_TRUE(empty);
    EXPECT_EQ((*empty)[2].text, "\r\n  ");
}

}  // namespace

namespace {

// A failed-promotion list is read no further than its request's st= asks for (50 in both forms); a
// code listed again is one stock and a row without its code or name none.
TEST(FailedPromotions, RowsAreTheAskedDistinctStocks) {
    std::string answer =
        R"({"info":[[["600001","甲"],["600001","甲"],["","乙"],["600002",""],["600003","丙"])";
    for (int i = 0; i < 100; ++i) answer += R"(,[")" + std::to_string(700000 + i) + R"(","股"])";
    answer += "]]}";
    struct Case {
        std::string url;
        std::size_t rows;
    } cases[] = {
        {LimitPerformanceUrl(4, true, "2024-05-10"), 50 - 3},
        {LimitPerformanceUrl(4, false, "2024-05-09"), 50 - 3},
        {"https://apphis.longhuvip.com/w1/api/index.php?a=DailyLimitPerformance2&st=20&", 20 - 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const auto rows = ParseFailedPromotions(answer, KaiPanLaRowsAsked(c.url, kFailedPromotionRows));
        ASSERT_TRUE(rows);
        ASSERT_EQ(rows->size(), c.rows);
        EXPECT_EQ((*rows)[0].code, "600001");
        EXPECT_EQ((*rows)[1].code, "600003");
        EXPECT_EQ((*rows)[2].code, "700000");
    }
}

TEST(KaiPanLaRows, TheRowsARequestAsksFor) {
    struct Case {
        const char* text;
        int rows;
    } cases[] = {
        {"https://h/w1/api/index.php?Order=1&st=20&Day=2024-05-09&", 20},
        {"https://h/w1/api/index.php?st=50&Index=0&", 50},
        {"st=150&c=HisHomeDingPan", 150},
        {"/w1/api/index.php?Order=1&a=DaBanList&st=60&c=HomeDingPan&", 60},
        {"https://h/w1/api/index.php?Order=1&Fst=30&", -1},
        {"https://h/w1/api/index.php?st=&", -1},
        {"https://h/w1/api/index.php?st=0&", -1},
        {"https://h/w1/api/index.php?st=12a&", -1},
        {"https://h/w1/api/index.php?st=99999999&", -1},
        {"", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(KaiPanLaRowsAsked(c.text, -1), c.rows) << c.text;
}

// A stock's plates: each name once, none without a name, no more than kStockPlateRows read; the
// leading themes leave out rows without a name.
TEST(LadderPlates, RepeatedAndNamelessPlatesAreNoPlates) {
    std::string answer = R"({"ListJX":[["1","军工"],["2","军工"],["3",""],["4"],["5","芯片"])";
    for (int i = 0; i < 5000; ++i)
        answer += R"(,[")" + std::to_string(i) + R"(","板)" + std::to_string(i) + "\"]";
    answer += "]}";
    const std::vector<std::string> plates = ParseStockPlates(answer);
    ASSERT_EQ(plates.size(), std::size_t(kStockPlateRows) - 3);
    EXPECT_EQ(plates[0], "军工");
    EXPECT_EQ(plates[1], "芯片");
    EXPECT_EQ(plates[2], "板0");

    const auto leading = ParseLeadingThemes(R"({"list":[["1","军工"],["2",""],["3"],["4","芯片"]]})");
    ASSERT_TRUE(leading);
    EXPECT_EQ(*leading, (std::vector<std::string>{"军工", "芯片"}));
    // A nameless plate of the stock is never taken for a leading theme.
    EXPECT_EQ(
        ConceptPlatesText(ParseStockPlates(R"({"ListJX":[["1","冷门"],["2",""],["3","芯片"]]})"), leading),
        "冷门\r\n芯片");
}

}  // namespace
