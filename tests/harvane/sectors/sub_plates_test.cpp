#include "harvane/sectors/sub_plates.h"

#include <gtest/gtest.h>

#include <QTest>

#include "common/kit/empty_view.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/boards/plate_directory.h"
#include "harvane/sectors/plate_views.h"
#include "sector_clock.h"
#include "sector_test_env.h"

namespace {

TEST(SubPlatesTest, Requests) {
    ScopedTestClock clock(MakeDateTime(2024, 2, 8, 10, 0));  // 2024-02-08 is being traded
    const std::string live = "https://" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php?";
    const std::string history = "https://" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php?";
    EXPECT_EQ(SubPlateListUrl("801001", "2024-02-08", "2024-02-08"),
              live + "a=SonPlate_Info&c=ZhiShuRanking&PlateID=801001&");
    EXPECT_EQ(SubPlateListUrl("801001", "2024-02-07", "2024-02-08"),
              history + "a=SonPlate_Info&c=ZhiShuRanking&IsShow=1&Date=2024-02-07&PlateID=801001&");
    EXPECT_EQ(
        SubPlateFiguresUrl("801001", "2024-02-07", "2024-02-08"),
        history +
            "a=InterviewsByDate_SonPlate&c=ZhiShuRanking&DEnd=2024-02-07&DStart=2024-02-07&PlateID=801001&");
    EXPECT_EQ(
        SubPlateFiguresUrl("801001", "2024-02-08", "2024-02-08"),
        live +
            "a=InterviewsByDate_SonPlate&c=ZhiShuRanking&DEnd=2024-02-08&DStart=2024-02-08&PlateID=801001&");
}

TEST(SubPlatesTest, RecordsAreRankedAndMissingFiguresStayEmpty) {
    const std::string subs =
        R"({"List":[["1","甲","3"],["2","乙","12.6"],["3","丙","3.00000001"],["4","丁","-7.2"]]})";
    const std::string figures = R"({"List":[["2",0,"1.5",0,0,"56789"],["1",0,"-1.5",0,0,"-56789"]]})";
    const std::vector<SubPlateRecord> records = BuildSubPlateRecords(subs, figures);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0], (SubPlateRecord{"2", "乙", "1.5", "56789", "12.6"}));
    EXPECT_EQ(records[1].id, "1") << "equal within 1e-7: answer order";
    EXPECT_EQ(records[2], (SubPlateRecord{"3", "丙", "", "", "3.00000001"})) << "not in the figures";
    EXPECT_EQ(records[3].id, "4");
    EXPECT_TRUE(BuildSubPlateRecords(R"({"List":[]})", figures).empty());
    EXPECT_TRUE(BuildSubPlateRecords("", "").empty());
}

TEST(SubPlatesTest, RecordsAreReadUpToTheRowsAnyPlateHasWithoutBlankPlates) {
    std::string subs = R"({"List":[[null,null,"9"],["","空","9"],["809999","","9"])";
    for (int i = 0; i < 3000; ++i) subs += R"(,[")" + std::to_string(800000 + i) + R"(","子","1"])";
    const std::vector<SubPlateRecord> records = BuildSubPlateRecords(subs + "]}", "");
    ASSERT_EQ(records.size(), kSubPlateRows - 3);
    EXPECT_EQ(records[0].id, "800000");
}

TEST(SubPlatesTest, RowTextsAndColours) {
    struct Case {
        const char* amount;
        const char* shown;
    } amounts[] = {
        {"-56789", "-6万"}, {"56789", "5.68万"}, {"123456789", "1.23亿"}, {"-123456789", "-1.23亿"},
        {"", ""},           {"0", "0万"}};
    for (const Case& c : amounts) EXPECT_EQ(SubPlateAmountText(c.amount), c.shown) << c.amount;

    const SubPlateRow up = BuildSubPlateRow({"801101", "人形机器人", "1.5", "56789", "12.6"});
    EXPECT_EQ(up.row.height, 35);
    EXPECT_EQ(up.row.Text(0), "人形机器人\r\n\r\n");
    EXPECT_EQ(up.row.Colour(0), 0xFFFF8C00u);
    EXPECT_EQ(up.row.Text(1), "801101");
    EXPECT_EQ(up.elements, (std::vector<CellElement>{{0, 0, "13", 0xFFFF0000u},
                                                     {0, 1, "5.68万", 0xFFFF00FFu},
                                                     {0, 2, "801101", 0xFFD3D3D3u},
                                                     {0, 3, "1.5%", 0xFFFF0000u}}));
    const SubPlateRow down = BuildSubPlateRow({"801102", "减速器", "-1.5", "-56789", "-7.2"});
    EXPECT_EQ(down.elements[0], (CellElement{0, 0, "-7", 0xFF00FF00u}));
    EXPECT_EQ(down.elements[1], (CellElement{0, 1, "-6万", 0xFF00FF00u}));
    EXPECT_EQ(down.elements[3], (CellElement{0, 3, "-1.5%", 0xFF80E000u}));
    const SubPlateRow none = BuildSubPlateRow({"801103", "无", "", "", "1"});
    EXPECT_EQ(none.elements[1].text, "");  // no amount in the answer: no "0万"
    EXPECT_EQ(none.elements[3].text, "");  // no change in the answer: no lone "%"
    const SubPlateRow unranked = BuildSubPlateRow({"801104", "无", "", "", ""});
    EXPECT_EQ(unranked.elements[0].text, "");  // no rank in the answer: no "0"
}

TEST(SubPlatesTest, ARepeatedSubPlateIsNoNewRow) {
    const std::vector<SubPlateRecord> records =
        BuildSubPlateRecords(R"({"List":[["1","甲","3"],["2","乙","5"],["1","甲","3"],["2","乙","5"]]})",
                             R"({"List":[["1",0,"1.5",0,0,"56789"]]})");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].id, "2");
    EXPECT_EQ(records[1], (SubPlateRecord{"1", "甲", "1.5", "56789", "3"}));
}

class SubPlatesWindowTest : public SectorWindowFixture {
  protected:
    void SetUp() override {
        SectorWindowFixture::SetUp();
        sectorWindowOpenMode.store(2);
        window_ = OpenSettledSectorWindow();
    }
    SectorWindow* window_ = nullptr;
};

// A sub-plate list of another shape (an object, a null or nothing where the list stands) did not come:
// the list says so with its day, and never "无数据", which only a plate without sub-plates says.
TEST_F(SubPlatesWindowTest, AListOfAnotherShapeSaysItFailed) {
    SuperList* subs = window_->Control<SuperList>("超级列表框_子版块");
    const std::string history = "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php";
    for (const char* other : {R"({"List":{}})", R"({"errcode":"0"})", R"({"List":null})"}) {
        SCOPED_TRACE(other);
        server_.Answer("GET", history, "a=SonPlate_Info", OkAnswer(R"({"List":[]})"));
        LoadSubPlatesThread(*window_, "801001", "2024-02-05");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return EmptyViewNoteShown(subs) && EmptyViewNote(subs) == kNoDataNote; }, 5000));
        server_.Answer("GET", history, "a=SonPlate_Info", OkAnswer(other));
        LoadSubPlatesThread(*window_, "801001", "2024-02-05");
        EXPECT_FALSE(EmptyViewNoteShown(subs)) << "no note of the load before";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !EmptyViewNote(subs).empty(); }, 5000));
        EXPECT_EQ(EmptyViewNote(subs), "数据获取失败 2024-02-05");
        EXPECT_TRUE(EmptyViewNoteShown(subs));
        EXPECT_EQ(subs->RowCount(), 0);
    }
}

}  // namespace
