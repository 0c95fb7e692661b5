#include "harvane/sectors/plate_lists.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/data_file.h"
#include "common/program_folder.h"
#include "harvane/boards/kaipanla_form.h"
#include "sector_answers.h"
#include "sector_clock.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

TEST(PlateListsTest, TitlesOfTheTabs) {
    struct Case {
        int tab;
        std::string c2;
        int w2;
        std::string c4;
        int w4;
    } cases[] = {{0, "强度", 65, "主力净额", 70},
                 {1, "成交额", 65, "主力净额", 70},
                 {2, "强度", 55, "加入日期", 80},
                 {3, "倍数", 55, "加入日期", 80},
                 {4, "涨幅", 55, "加入日期", 80}};
    for (const Case& c : cases) {
        const PlateListTitles t = PlateListTitlesOfTab(c.tab);
        EXPECT_EQ(t.column2, c.c2);
        EXPECT_EQ(t.width2, c.w2);
        EXPECT_EQ(t.column4, c.c4);
        EXPECT_EQ(t.width4, c.w4);
    }
}

TEST(PlateListsTest, ChangeRankingRows) {
    ScopedTestClock clock(MakeDateTime(2024, 2, 8, 10, 0));  // 2024-02-08 is being traded
    EXPECT_EQ(
        PlateChangeRankingUrl("2024-02-08", "2024-02-08", 21),
        "https://" + KaiPanLaHostName(KaiPanLaHost::kLive) +
            "/w1/api/index.php?Order=1&a=GetInterviewsByDateZS&st=21&c=StockLineData&DEnd=2024-02-08&DStart="
            "2024-02-08&Type=1&");
    EXPECT_EQ(
        PlateChangeRankingUrl("2024-02-07", "2024-02-08", 30),
        "https://" + KaiPanLaHostName(KaiPanLaHost::kHistory) +
            "/w1/api/index.php?Order=1&a=GetInterviewsByDateZS&st=30&c=StockLineData&DEnd=2024-02-07&DStart="
            "2024-02-07&Type=1&");
    // After midnight the trading date is a day the clock has left: asked with its date.
    SetTestClock(MakeDateTime(2024, 2, 9, 0, 30));
    EXPECT_EQ(
        PlateChangeRankingUrl("2024-02-08", "2024-02-08", 30),
        "https://" + KaiPanLaHostName(KaiPanLaHost::kHistory) +
            "/w1/api/index.php?Order=1&a=GetInterviewsByDateZS&st=30&c=StockLineData&DEnd=2024-02-08&DStart="
            "2024-02-08&Type=1&");
    struct Case {
        const char* change;
        const char* shown;
        std::uint32_t colour;
    } changes[] = {{"10", "10.00%", 0xFFFF0000u},   {"0.5", "0.50%", 0xFFFF0000u},
                   {"-1.2", "-1.20%", 0xFF00FF00u}, {"3.45", "3.45%", 0xFFFF0000u},
                   {"", "", 0xFFFF0000u},  // a change the answer does not hold: no ".00%"
                   {"-", "", 0xFF00FF00u}};
    for (const Case& c : changes) {
        const ThemeListRow r =
            BuildRankingRow({"801001", "机器人", c.change, "12345678", "35000000"}, 3, true);
        EXPECT_EQ(r.row.Text(3), c.shown);
        EXPECT_EQ(r.row.Colour(3), c.colour);
    }
    const ThemeListRow r = BuildRankingRow({"801001", "机器人", "1", "-123456789", "35000000"}, 3, true);
    EXPECT_EQ(r.row.height, 40);
    EXPECT_EQ(r.row.Text(0), "3");
    EXPECT_EQ(r.row.Text(1), "机器人\r\n\r\n");
    EXPECT_EQ(r.row.Text(2), "0.35亿");
    EXPECT_EQ(r.row.Text(4), "-1.23亿");
    EXPECT_EQ(r.row.Colour(4), 0xFF00FF00u);
    EXPECT_EQ(BuildRankingRow({"1", "a", "1", "12345678", "0"}, 1, false).row.Text(4), "1234.57万");
    EXPECT_TRUE(r.hasSubPlates);
    for (const char* name : {"腾讯概念", "百日新高", "昨日涨停", "创业板综"})
        EXPECT_TRUE(IsHiddenRankingPlate(name));
    EXPECT_FALSE(IsHiddenRankingPlate("机器人"));
}

TEST(PlateListsTest, CustomSectorLinesAndRows) {
    struct Case {
        const char* line;
        CustomSector sector;
    } cases[] = {{"机器人##2024-02-07|801001", {"机器人", "2024-02-07", "801001"}},
                 {"A##B##2024-02-07|x|801002", {"A", "B##2024-02-07", "801002"}},
                 {"没有标记|801003", {"", "", "801003"}},
                 {"名称##2024-02-07", {"名称", "", ""}},
                 {"", {"", "", ""}}};
    for (const Case& c : cases) EXPECT_EQ(ParseCustomSectorLine(c.line), c.sector) << c.line;

    const auto rows = BuildCustomSectorRows(
        "机器人##2024-02-07|801001\r\n\r\n  \r\n机器人##2024-02-08|801001\r\n无标记\r\n");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].row.Text(0), "2");
    EXPECT_EQ(rows[1].row.Text(4), "2024-02-08");
    EXPECT_EQ(rows[1].row.Text(5), "801001");
    EXPECT_EQ(rows[1].row.height, 35);
    EXPECT_FALSE(rows[0].hasSubPlates);
    EXPECT_EQ(rows[2].row.Text(1), "\r\n\r\n");
    EXPECT_TRUE(BuildCustomSectorRows("").empty());
}

class PlateListsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetProgramFolder(folder_.Path());
        fs::create_directories(fs::u8path(DataFolder()));
    }
    void TearDown() override { SetProgramFolder(""); }
    TempFolder folder_;
    TestServer server_;
    ScopedBaseUrl redirect_{server_};
};

TEST_F(PlateListsFileTest, CustomSectorFileKeepsExactlyTheTextAndAnUnreadableFile) {
    EXPECT_EQ(ReadCustomSectorText(), std::string());
    const std::string text = "A##2024-02-07|1\r\n\r\nB##2024-02-08|2\r\n";
    EXPECT_TRUE(WriteCustomSectorText(text));
    EXPECT_EQ(ReadDataFile(DataFilePath(kCustomSectorFile)), text);
    // A file that is neither UTF-8 nor GBK is never replaced.
    const std::string path = DataFilePath(kCustomSectorFile);
    { std::ofstream(fs::u8path(path), std::ios::binary) << std::string("A\x80\x80\x80|1"); }
    EXPECT_FALSE(ReadCustomSectorText());
    EXPECT_FALSE(WriteCustomSectorText("C##2024-02-09|3\r\n"));
    std::ifstream in(fs::u8path(path), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("A\x80\x80\x80|1"));
}

TEST_F(PlateListsFileTest, TheChangeRankingIsCutToTheRowsAskedForAndBlankRowsAreNoPlates) {
    // Three entries that are no plate, then far more plates than any request asks for.
    std::string list = R"([null,null,null,null,null,null,null],["","x","1",0,0,"1","1"],"801009")";
    for (int i = 0; i < 500; ++i)
        list += R"(,[")" + std::to_string(900000 + i) + R"(","板块)" + std::to_string(i) +
                R"(","1",0,0,"1","1"])";
    for (KaiPanLaHost host : {KaiPanLaHost::kLive, KaiPanLaHost::kHistory})
        server_.Answer("GET", "/" + KaiPanLaHostName(host) + "/w1/api/index.php", "a=GetInterviewsByDateZS",
                       OkAnswer(R"({"List":[)" + list + "]}"));
    struct Case {
        const char* day;
        std::size_t rows;  // st= less the three entries that are no plate
    } cases[] = {{"2024-02-08", 18}, {"2024-02-07", 27}};
    ScopedTestClock clock(MakeDateTime(2024, 2, 8, 10, 0));  // 2024-02-08 is being traded
    for (const Case& c : cases) {
        server_.ForgetRequests();
        const std::vector<ThemeListRow> rows = LoadPlatesByDateRange(c.day, "2024-02-08");
        ASSERT_EQ(rows.size(), c.rows) << c.day;
        EXPECT_EQ(rows[0].code, "900000");
        EXPECT_EQ(rows[0].row.Text(0), "1");
        EXPECT_EQ(server_.RequestCount(), c.rows + 1) << c.day << ": one sub-plate request per shown row";
        for (const RecordedRequest& r : server_.Requests())
            EXPECT_EQ(r.query.find("PlateID=&"), std::string::npos);
    }
}

TEST_F(PlateListsFileTest, ActivePlatesAreRecordedOnlyOnTheTradingDayAndOnlyFromARealAnswer) {
    EXPECT_EQ(ActivePlatesRecord({{"机器人", "3.2", "801001"}}), "801001!机器人@3.2|!@|!@|!@|");
    EXPECT_EQ(WithActivePlatesLine("2024-02-08=old|\r\n2024-02-07=x|\r\n", "2024-02-08", "new|"),
              "2024-02-08=new|\r\n2024-02-07=x|\r\n");
    EXPECT_EQ(WithActivePlatesLine("", "2024-02-08", "new|"), "2024-02-08=new|\r\n");

    const std::string path = DataFilePath(kActiveSectorsFile);
    ASSERT_TRUE(WriteDataFile(path, "2024-02-08=old|\r\n2024-02-07=801009!算力@1.1|!@|!@|!@|\r\n"));
    // A failed answer, and one of another shape (no list of plates), is no record of the day.
    for (const CannedAnswer& failed : {CannedAnswer{500, "", {}, ""}, OkAnswer(R"({"BaceFaceList":{}})"),
                                       OkAnswer(R"({"errcode":"1"})")}) {
        server_.Answer("POST", ServerPath(MarketInfoUrl()), failed);
        EXPECT_FALSE(LoadActivePlatesHistory("2024-02-08", "2024-02-08")) << failed.body;
        EXPECT_EQ(ReadDataFile(path), "2024-02-08=old|\r\n2024-02-07=801009!算力@1.1|!@|!@|!@|\r\n");
    }
    server_.ForgetRequests();

    server_.Answer("POST", ServerPath(MarketInfoUrl()),
                   OkAnswer(R"({"BaceFaceList":[["机器人","3.2","801001"],["芯片","-1.5","801002"]]})"));
    // On a Saturday the query is sent all the same; only the file stays as it was.
    EXPECT_FALSE(LoadActivePlatesHistory("2024-02-08", "2024-02-10")) << "a Saturday";
    EXPECT_EQ(server_.RequestCount(), 1u);
    EXPECT_EQ(ReadDataFile(path), "2024-02-08=old|\r\n2024-02-07=801009!算力@1.1|!@|!@|!@|\r\n");
    EXPECT_TRUE(LoadActivePlatesHistory("2024-02-08", "2024-02-08"));
    EXPECT_EQ(ReadDataFile(path),
              "2024-02-08=801001!机器人@3.2|801002!芯片@-1.5|!@|!@|\r\n"
              "2024-02-07=801009!算力@1.1|!@|!@|!@|\r\n");

    const auto rows = ActiveSectorRows(ReadDataFile(path), "2024-02-08");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 4u);
    EXPECT_EQ((*rows)[0].row.Text(0), "0");
    EXPECT_EQ((*rows)[1].row.Text(1), "芯片\r\n\r\n");
    EXPECT_EQ((*rows)[1].row.Text(3), "-1.5");
    EXPECT_EQ((*rows)[1].row.Colour(3), 0xFF80E000u);
    EXPECT_EQ((*rows)[0].row.Colour(3), 0xFFFF0000u);
    EXPECT_EQ((*rows)[0].row.Text(4), "2024-02-08");
    EXPECT_EQ((*rows)[0].code, "801001");
    EXPECT_EQ((*rows)[3].row.Text(5), "");
    EXPECT_FALSE(ActiveSectorRows(ReadDataFile(path), "2024-01-01"));
    EXPECT_FALSE(ActiveSectorRows("2024-02-08=\r\n", "2024-02-08"));
}

TEST(PlateListsTest, ARepeatedPlateOfTheChangeRankingIsNoNewRow) {
    const auto items = ParsePlateChangeRanking(
        R"({"List":[["801001","机器人","1",0,0,"1","1"],["801002","芯片",null,0,0,"1","1"],)"
        R"(["801001","机器人","1",0,0,"1","1"],["801002","芯片",null,0,0,"1","1"]]})",
        30);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);
    EXPECT_EQ((*items)[0].code, "801001");
    EXPECT_EQ((*items)[1].code, "801002");
    EXPECT_EQ(BuildRankingRow((*items)[1], 2, false).row.Text(3), "");
}

// The hot concepts of the first twenty entries: an entry without a name is no row, a name listed before
// no new one, and the rows are numbered on from the rows already listed.
TEST(PlateListsTest, HotConceptsAreTheNamedConceptsOfTheFirstTwentyEntries) {
    EXPECT_EQ(HotConceptsUrl(), "https://eq.10jqka.com.cn/open/api/hot_list/v1/hot_plate/concept/data.txt");
    const auto rows = BuildHotConceptRows(
        R"({"data":{"plate_list":[{"name":"人工智能概念股票","hot_tag":"连续3天上榜"},{"name":null},{},)"
        R"({"name":"芯片概念","hot_tag":""},{"name":"人工智能","hot_tag":"热"}]}})",
        4);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].row.Text(0), "6");
    EXPECT_EQ(rows[0].row.Text(1), "人工智能");
    EXPECT_EQ(rows[0].row.Text(4), "连续3天上榜");
    EXPECT_EQ(rows[0].row.Colour(4), 0xFF00FFFFu);
    EXPECT_EQ(rows[0].row.height, 30);
    EXPECT_EQ(rows[0].row.Text(5), "");
    EXPECT_EQ(rows[1].row.Text(0), "7");
    EXPECT_EQ(rows[1].row.Text(1), "芯片");
    EXPECT_TRUE(BuildHotConceptRows("", 0).empty());  // a failed request gives no row

    std::string many = R"({"data":{"plate_list":[)";
    for (int i = 0; i < 30; ++i)
        many += std::string(i ? "," : "") + R"({"name":"概念)" + std::to_string(i) + R"("})";
    const auto first = BuildHotConceptRows(many + "]}}", 0);
    ASSERT_EQ(first.size(), std::size_t(kHotConceptRows));
    EXPECT_EQ(first.back().row.Text(1), "19");
    EXPECT_EQ(first.back().row.Text(0), "21");
}

}  // namespace
