// KaiPanLa board lists and the theme limit-up list, from recorded-like answers and records.
#include <gtest/gtest.h>

#include "harvane/boards/kaipanla_board_lists.h"
#include "harvane/boards/limit_up_rows.h"
#include "harvane/boards/theme_limit_up_rows.h"
#include "row_columns.h"
#include "support/fixtures.h"

TEST(BoardLists, ButtonsAndQueries) {
    EXPECT_STREQ(BoardOverlayButtonAt(0).caption, "一字板");
    EXPECT_EQ(BoardOverlayButtonAt(0).width, 50);
    EXPECT_STREQ(BoardOverlayButtonAt(2).caption, "炸扳");
    EXPECT_STREQ(BoardOverlayButtonAt(7).caption, "成交额前20名");
    EXPECT_EQ(BoardOverlayButtonAt(7).width, 90);
    EXPECT_STREQ(BoardOverlayButtonAt(11).caption, "市场核心");
    EXPECT_EQ(BoardOverlayButtonAt(11).width, 70);
    EXPECT_STREQ(BoardOverlayButtonAt(12).caption, "");

    for (int b : {1, 5, 7, 8, 9, 10, 11, -1, 12}) {
        EXPECT_FALSE(IsBoardListButton(b)) << b;
        EXPECT_EQ(BoardListQuery(b), "") << b;
        EXPECT_TRUE(BuildBoardListRows(b, ReadFixture("boards/daily_review/kaipanla_one_word.json")).empty())
            << b;
    }
    EXPECT_EQ(
        BoardListQuery(4),
        "/w1/api/index.php?Order=1&a=DaBanList&st=60&c=HomeDingPan&PhoneOSNew=1&&Index=0&Is_st=1&PidType=3&"
        "apiv=w34&Type=6&FilterMotherboard=0&Filter=0&FilterTIB=0&FilterGem=0&");
    EXPECT_EQ(
        BoardListQuery(6),
        "/w1/api/index.php?Order=0&a=SharpWithdrawalList&st=60&apiv=w34&Type=5&c=HomeDingPan&PhoneOSNew=1&"
        "Index=0&");
}

TEST(BoardLists, OneWordBoardsStopAtTheFirstRowAfterTheAuction) {
    // Rows timed 09:25:00, 09:25:40, 09:30:00, 09:25:10: the third stops the list.
    std::vector<ListRow> rows =
        BuildBoardListRows(kButtonOneWord, ReadFixture("boards/daily_review/kaipanla_one_word.json"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Column(rows, 0), (Texts{"1", "2"}));
    EXPECT_EQ(Column(rows, 1), (Texts{"603666", "002527"}));
    EXPECT_EQ(Column(rows, 2), (Texts{"亿嘉和", "新时达"}));
    EXPECT_EQ(Column(rows, 8), (Texts{"09:25:00", "09:25:40"}));
    EXPECT_EQ(Column(rows, 9), (Texts{"09:25:00", "09:25:40"}));
    EXPECT_EQ(Column(rows, 10), (Texts{"09:25:00", "09:25:40"}));
    EXPECT_EQ(Column(rows, 11), (Texts{"1.23亿", "1234.57万"}));
    EXPECT_EQ(Column(rows, 12), (Texts{"4.52亿", "0.99亿"}));
    EXPECT_EQ(Column(rows, 6), (Texts{"机器人", "机器人"}));
    for (int c : {0, 1, 2, 8, 10, 11, 12, 13}) EXPECT_EQ(rows[0].Colour(c), kCellWhite) << c;
    EXPECT_EQ(rows[0].Colour(4), kCellRed);
    EXPECT_EQ(rows[0].Colour(6), kCellCyan);
    EXPECT_EQ(rows[0].Colour(9), kCellDefault);
    EXPECT_EQ(rows[0].height, 25);

    // A first row timed 09:31:00 gives an empty list.
    std::string late = R"({"list":[["1","a",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1796952660],)"
                       R"(["2","b",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1796952300]]})";
    EXPECT_TRUE(BuildBoardListRows(kButtonOneWord, late).empty());
}

TEST(BoardLists, BrokenAuctionAndLimitDown) {
    std::vector<ListRow> broken =
        BuildBoardListRows(kButtonBroken, ReadFixture("boards/daily_review/kaipanla_broken.json"));
    ASSERT_EQ(broken.size(), 2u);
    EXPECT_EQ(broken[0].Text(8), "09:45:00");
    EXPECT_EQ(broken[0].Text(9), "1796955150");  // field 7 as received
    EXPECT_EQ(broken[0].Text(10), "10:12:30");
    EXPECT_EQ(broken[0].Text(11), "");
    EXPECT_EQ(broken[0].Text(12), "13.2亿");
    EXPECT_EQ(broken[1].Text(4), "-1.2");
    EXPECT_EQ(broken[1].Colour(4), kCellGreen);
    EXPECT_EQ(broken[0].Colour(4), kCellRed);
    EXPECT_EQ(broken[0].Colour(11), kCellDefault);

    std::vector<ListRow> auction =
        BuildBoardListRows(kButtonAuction, ReadFixture("boards/daily_review/kaipanla_auction.json"));
    ASSERT_EQ(auction.size(), 2u);
    EXPECT_EQ(Column(auction, 4), (Texts{"5.68%", "-1.23%"}));
    EXPECT_EQ(auction[0].Colour(4), kCellRed);
    EXPECT_EQ(auction[1].Colour(4), kCellGreen);
    EXPECT_EQ(Column(auction, 11), (Texts{"1.23亿", "1234.57万"}));
    EXPECT_EQ(Column(auction, 8), (Texts{"", ""}));

    std::vector<ListRow> down =
        BuildBoardListRows(kButtonLimitDown, ReadFixture("boards/daily_review/kaipanla_limit_down.json"));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].Text(1), "600289");
    EXPECT_EQ(down[0].Text(9), "09:25:00");
    EXPECT_EQ(down[0].Text(10), "09:25:00");
    EXPECT_EQ(down[0].Text(8), "");
    EXPECT_EQ(down[0].Text(11), "4560万");
    EXPECT_EQ(down[0].Colour(4), kCellGreen);
    EXPECT_EQ(down[0].Colour(8), kCellDefault);
}

TEST(BoardLists, SharpWithdrawalsColourPriceAndChangeByTheChange) {
    std::vector<ListRow> rows = BuildBoardListRows(
        kButtonSharpDrop, ReadFixture("boards/daily_review/kaipanla_sharp_withdrawal.json"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Column(rows, 3), (Texts{"23.45", "301.2"}));
    EXPECT_EQ(Column(rows, 4), (Texts{"-3.21", "1.5"}));
    EXPECT_EQ(Column(rows, 6), (Texts{"-15.68%", "-12%"}));
    EXPECT_EQ(rows[0].Colour(3), kCellGreen);
    EXPECT_EQ(rows[0].Colour(4), kCellGreen);
    EXPECT_EQ(rows[1].Colour(3), kCellRed);
    EXPECT_EQ(rows[1].Colour(4), kCellRed);
    EXPECT_EQ(rows[1].Colour(6), kCellGreen);
    EXPECT_EQ(rows[0].Colour(0), kCellWhite);
    EXPECT_EQ(rows[0].Colour(11), kCellDefault);
}

// A figure a board-list row lacks (null or missing) leaves its cell empty: no "0亿", "0万", lone "%" or
// time; the stock itself still shows.
TEST(BoardLists, AFigureTheRowLacksLeavesItsCellEmpty) {
    const std::string row = R"(["600001","甲",null,null,null,null,null,null,null,null,null,null,null,null])";
    for (int b : {kButtonBroken, kButtonAuction, kButtonLimitDown, kButtonSharpDrop}) {
        SCOPED_TRACE(b);
        const std::vector<ListRow> rows =
            BuildBoardListRows(b, std::string(R"({"list":[)") + row + R"(],"info":[)" + row + "]}");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].Text(kColCode), "600001");
        EXPECT_EQ(rows[0].Text(kColName), "甲");
        for (int c = kColPrice; c < kLimitUpColumnCount; ++c) EXPECT_EQ(rows[0].Text(c), "") << c;
    }
}

// A board list that did not come (no answer, not JSON, another shape where its list stands) gives no rows
// and says it failed; a real answer without a stock gives none and did not fail.
TEST(BoardLists, FailedAnswersGiveNoRows) {
    struct Case {
        const char* what;
        std::string answer;
        bool failed;
    } cases[] = {
        {"no answer", "", true},
        {"not JSON", "<html>busy</html>", true},
        {"a number and a null", R"({"list":5,"info":null})", true},
        {"objects for the lists", R"({"list":{},"info":{}})", true},
        {"no list", R"({"errcode":"0"})", true},
        {"empty lists", R"({"list":[],"info":[]})", false},
    };
    for (const Case& c : cases)
        for (int b : {0, 2, 3, 4, 6}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(b));
            bool failed = !c.failed;
            EXPECT_TRUE(BuildBoardListRows(b, c.answer, &failed).empty());
            EXPECT_EQ(failed, c.failed);
        }
    bool failed = true;
    EXPECT_EQ(
        BuildBoardListRows(kButtonOneWord, ReadFixture("boards/daily_review/kaipanla_one_word.json"), &failed)
            .size(),
        2u);
    EXPECT_FALSE(failed);
}

TEST(ThemeLimitUpRows, XuanGuBaoLayout) {
    std::vector<std::string> records = {"机器人@603666$1|亿嘉和|1796952303",
                                        "芯片+AI@300474$2|景嘉微|1796952360",
                                        "光伏@601012$3|隆基绿能|1796955900"};
    std::vector<ListRow> rows = BuildThemeLimitUpRows(records, kThemeTabXuanGuBao);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Column(rows, 0), (Texts{"1", "2", "3"}));
    EXPECT_EQ(rows[0].Text(1), "亿嘉和\r\n603666");
    EXPECT_EQ(Column(rows, 2), (Texts{"1", "2", "3"}));
    EXPECT_EQ(Column(rows, 3), (Texts{"机器人", "芯片+AI", "光伏"}));
    EXPECT_EQ(Column(rows, 4), (Texts{"09:25:03", "09:26:00", "10:25:00"}));
    EXPECT_EQ(Column(rows, 5), (Texts{"603666", "300474", "601012"}));
    EXPECT_EQ(rows[0].Colour(4), kCellRed);
    EXPECT_EQ(rows[1].Colour(4), kCellWhite);
    EXPECT_EQ(rows[2].Colour(4), kCellWhite);
    EXPECT_EQ(rows[0].Colour(0), kCellWhite);
    EXPECT_EQ(rows[0].Colour(1), kCellWhite);
    EXPECT_EQ(rows[0].Colour(2), kCellWhite);
    EXPECT_EQ(rows[0].Colour(3), kCellCyan);
    EXPECT_EQ(rows[0].Colour(5), kCellDefault);
    EXPECT_EQ(rows[0].height, 40);
    EXPECT_TRUE(rows[0].tag.empty());
}

TEST(ThemeLimitUpRows, KaiPanLaLayout) {
    std::vector<std::string> records = {"1*龙1#603666$首板|亿嘉和%机器人、芯片@情绪龙^1796952303",
                                        "99*#002527$2连板|新时达%机器人@^1796952360"};
    std::vector<ListRow> rows = BuildThemeLimitUpRows(records, kThemeTabKaiPanLa);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Text(0), "龙1\r\n  ");
    EXPECT_EQ(rows[0].tag, "情绪龙");
    EXPECT_EQ(rows[0].tagColour, kCellDarkOrange);
    EXPECT_EQ(rows[0].Text(1), "亿嘉和\r\n603666");
    EXPECT_EQ(rows[0].Text(2), "首板");
    EXPECT_EQ(rows[0].Text(3), "机器人\r\n芯片");
    EXPECT_EQ(rows[0].Text(4), "09:25:03");
    EXPECT_EQ(rows[0].Text(5), "603666");
    EXPECT_EQ(rows[0].Colour(0), kCellCornsilk);
    EXPECT_EQ(rows[0].Colour(4), kCellRed);
    EXPECT_EQ(rows[1].Colour(4), kCellWhite);
    EXPECT_EQ(rows[1].Text(0), "\r\n  ");
    EXPECT_TRUE(rows[1].tag.empty());
}

TEST(ThemeLimitUpRows, OtherTabsAndEmptyInput) {
    EXPECT_TRUE(BuildThemeLimitUpRows({"机器人@603666$1|亿嘉和|1796952303"}, 2).empty());
    EXPECT_TRUE(BuildThemeLimitUpRows({}, 0).empty());
    // A record missing its separators has no code and no name: no row, never a crash.
    EXPECT_TRUE(BuildThemeLimitUpRows({"", "garbage"}, 1).empty());
}

TEST(ThemeLimitUpRows, AStockListedAgainOrWithoutCodeOrNameIsNoRow) {
    const std::vector<ListRow> rows = BuildThemeLimitUpRows(
        {"机器人@603666$1|亿嘉和|1796952303", "机器人@603666$1|亿嘉和|1796952303", "芯片@$2|无码|1796952303",
         "芯片@600001$2||1796952303", "算力@600002$3|乙|1796952303"},
        0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Text(5), "603666");
    EXPECT_EQ(rows[1].Text(0), "2");
    EXPECT_EQ(rows[1].Text(5), "600002");
}

// Each board list reads no more rows than its st= asks for (60, 30, 60, 60, 60); a code listed again is
// one row and a row without its code or name is none; the rows are numbered as shown.
TEST(BoardLists, RowsAreTheAskedDistinctStocks) {
    for (int button : {kButtonOneWord, kButtonBroken, kButtonAuction, kButtonLimitDown, kButtonSharpDrop}) {
        SCOPED_TRACE(button);
        const std::string array = button == kButtonSharpDrop ? "info" : "list";
        // 09:25 seals, so that the one-word list reads every row.
        auto row = [](const std::string& code, const std::string& name) {
            std::string r = "[\"" + code + "\",\"" + name + "\"";
            for (int f = 2; f < 26; ++f) r += f == 25 ? ",1715304300" : ",\"1\"";
            return r + "]";
        };
        std::string answer = "{\"" + array + "\":[" + row("600001", "甲") + "," + row("600001", "甲") + "," +
                             row("", "乙") + "," + row("600002", "") + "," + row("600003", "丙");
        for (int i = 0; i < 1000; ++i) answer += "," + row(std::to_string(700000 + i), "股");
        answer += "]}";
        const std::vector<ListRow> rows = BuildBoardListRows(button, answer);
        const std::size_t asked = button == kButtonBroken ? 30 : 60;
        ASSERT_EQ(rows.size(), asked - 3);
        EXPECT_EQ(rows[0].Text(kColCode), "600001");
        EXPECT_EQ(rows[1].Text(kColCode), "600003");
        EXPECT_EQ(rows[1].Text(kColNumber), "2");
        EXPECT_EQ(rows[2].Text(kColCode), "700000");
    }
}
