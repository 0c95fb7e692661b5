// Rows of the daily-review limit-up list from recorded-like answers of the three providers.
#include "harvane/boards/limit_up_rows.h"

#include <gtest/gtest.h>

#include "row_columns.h"
#include "support/fixtures.h"

namespace {

std::string Col(const ListRow& row, int c) {
    return row.Text(c);
}

}  // namespace

TEST(LimitUpRows, AmountsAndTimes) {
    EXPECT_EQ(YiAmountText("123456789"), "1.23亿");
    EXPECT_EQ(YiAmountText("100000000"), "1亿");
    EXPECT_EQ(YiAmountText("150000000"), "1.5亿");
    // A missing amount (a null reads as "") is no 0; a 0 the answer holds is.
    EXPECT_EQ(YiAmountText(""), "");
    EXPECT_EQ(YiAmountText("abc"), "");
    EXPECT_EQ(YiAmountText("0"), "0亿");
    EXPECT_EQ(YiAmountText("-250000000"), "-2.5亿");
    EXPECT_EQ(WanOrYiAmountText("12345678"), "1234.57万");
    EXPECT_EQ(WanOrYiAmountText("123456789"), "1.23亿");
    EXPECT_EQ(WanOrYiAmountText("12345678", 0), "1235万");
    EXPECT_EQ(WanOrYiAmountText("123456789", 0), "1.23亿");
    EXPECT_EQ(WanOrYiAmountText("123456789", 0, 0, 10), "12346万");
    EXPECT_EQ(WanOrYiAmountText("1234567890", 0, 0, 10), "12亿");
    EXPECT_EQ(WanOrYiAmountText("100000000"), "1亿");
    EXPECT_EQ(WanOrYiAmountText(""), "");
    EXPECT_EQ(WanOrYiAmountText(" "), "");
    EXPECT_EQ(WanOrYiAmountText("0"), "0万");
    EXPECT_EQ(RoundedPercentText("12.345", 2), "12.35%");
    EXPECT_EQ(RoundedPercentText("0", 2), "0%");
    EXPECT_EQ(RoundedPercentText("", 2), "");
    EXPECT_EQ(RoundedText(5.678, 2), "5.68");
    EXPECT_EQ(RoundedText(-1.234, 2), "-1.23");
    EXPECT_EQ(RoundedText(12.0, 2), "12");
    EXPECT_EQ(RoundedText(-0.001, 2), "0");
    EXPECT_EQ(ShortNumberText(1.5), "1.5");
    EXPECT_EQ(ShortNumberText(150000000000.0), "150000000000");
    EXPECT_EQ(ShortNumberText(1234567890123456.0), "1234567890123000");
    EXPECT_EQ(ShortNumberText(0.00001234), "0.00001234");

    EXPECT_EQ(TimeOfDayText("1796952303"), "09:25:03");  // 2026-12-11 09:25:03 +08:00
    EXPECT_EQ(TimeOfDayText("1796952303000"), "09:25:03");
    EXPECT_EQ(TimeOfDayText(""), "");

    EXPECT_EQ(SignColour("-1.2"), kCellGreen);
    EXPECT_EQ(SignColour("1.2"), kCellRed);
    EXPECT_EQ(SignColour(""), kCellRed);
}

TEST(LimitUpRows, AddLimitUpListRowCutsTheSymbolAndColoursTheRow) {
    ListRow row =
        AddLimitUpListRow("603666.SS", "亿嘉和", "1", "机器人", "09:25:03", 3, "解读", "1796952303");
    EXPECT_EQ(row.height, 25);
    EXPECT_EQ(Col(row, kColNumber), "3");
    EXPECT_EQ(Col(row, kColCode), "603666");
    EXPECT_EQ(Col(row, kColName), "亿嘉和");
    EXPECT_EQ(Col(row, kColBoards), "1");
    EXPECT_EQ(Col(row, kColReason), "机器人");
    EXPECT_EQ(Col(row, kColFirstRaw), "1796952303");
    EXPECT_EQ(Col(row, kColFirstTime), "09:25:03");
    EXPECT_EQ(Col(row, kColExplain), "解读");
    for (int c : {0, 1, 2, 5, 8, 14}) EXPECT_EQ(row.Colour(c), kCellWhite) << c;
    EXPECT_EQ(row.Colour(kColReason), kCellCyan);
    EXPECT_EQ(row.Colour(kColFirstRaw), kCellDefault);
    EXPECT_EQ(Col(AddLimitUpListRow("601012", "", "", "", "", 1, "", ""), kColCode), "601012");
    EXPECT_EQ(Col(AddLimitUpListRow("a.b.c", "", "", "", "", 1, "", ""), kColCode), "a");
}

TEST(LimitUpRows, KaiPanLaUnfiltered) {
    LimitUpListResult r =
        BuildKaiPanLaLimitUpList(ReadFixture("boards/daily_review/kaipanla_limit_up.json"), "", false);
    EXPECT_FALSE(r.showNotUpdatedMessage);
    ASSERT_EQ(r.rows.size(), 5u);
    EXPECT_EQ(Column(r.rows, kColNumber), (Texts{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(Column(r.rows, kColCode), (Texts{"603666", "002527", "300474", "600654", "601012"}));
    const ListRow& first = r.rows[0];
    EXPECT_EQ(Col(first, kColName), "亿嘉和");
    EXPECT_EQ(Col(first, kColChange), "10.01");
    EXPECT_EQ(Col(first, kColBoards), "首板");
    EXPECT_EQ(Col(first, kColReason), "人形机器人");
    EXPECT_EQ(Col(first, kColExplain), "人形机器人\r\n公司为巡检机器人龙头");
    EXPECT_EQ(Col(first, kColFirstRaw), "1796952303");
    EXPECT_EQ(Col(first, kColFirstTime), "09:25:03");
    EXPECT_EQ(Col(first, kColSealAmount), "1.23亿");
    EXPECT_EQ(Col(first, kColTurnover), "4.52亿");
    EXPECT_EQ(Col(first, kColFloatValue), "60.21亿");
    for (int c : {0, 1, 2, 5, 8, 11, 12, 13}) EXPECT_EQ(first.Colour(c), kCellWhite) << c;
    EXPECT_EQ(first.Colour(kColChange), kCellRed);
    EXPECT_EQ(first.Colour(kColReason), kCellCyan);
    EXPECT_EQ(first.Colour(kColFirstRaw), kCellDefault);
    EXPECT_EQ(first.Colour(kColExplain), kCellDefault);
    // A reason without "；" leaves column 6 empty and shows whole in column 14.
    EXPECT_EQ(Col(r.rows[1], kColReason), "");
    EXPECT_EQ(Col(r.rows[1], kColExplain), "机器人");
    EXPECT_EQ(Col(r.rows[1], kColSealAmount), "1亿");
    EXPECT_EQ(Col(r.rows[2], kColExplain), "国产GPU\r\n显控芯片\r\n算力");

    EXPECT_TRUE(r.replaceThemeItems);
    EXPECT_EQ(r.themeItems, (Texts{"标记全部", "机器人", "芯片", "ST板块", "光伏"}));
    ASSERT_EQ(r.themeRows.size(), 4u);
    EXPECT_EQ(Col(r.themeRows[0], 0), "机器人");
    EXPECT_EQ(Col(r.themeRows[0], 1), "2");
    EXPECT_EQ(r.themeRows[0].height, 30);
    EXPECT_EQ(r.themeRows[0].Colour(0), kCellLightGrey);
    EXPECT_EQ(r.themeRows[0].Colour(1), kCellLightGrey);
}

TEST(LimitUpRows, KaiPanLaStFilterStopsAtTheStPlate) {
    // "ST板块" is the third of four plates: the plates from there on give nothing.
    LimitUpListResult r =
        BuildKaiPanLaLimitUpList(ReadFixture("boards/daily_review/kaipanla_limit_up.json"), "", true);
    EXPECT_EQ(Column(r.rows, kColCode), (Texts{"603666", "002527", "300474"}));
    EXPECT_EQ(r.themeItems, (Texts{"标记全部", "机器人", "芯片"}));
    EXPECT_EQ(Column(r.themeRows, 0), (Texts{"机器人", "芯片"}));
}

TEST(LimitUpRows, KaiPanLaThemeFilter) {
    for (bool filterSt : {false, true}) {
        LimitUpListResult r = BuildKaiPanLaLimitUpList(
            ReadFixture("boards/daily_review/kaipanla_limit_up.json"), "机器人", filterSt);
        ASSERT_EQ(r.rows.size(), 2u);
        EXPECT_EQ(Column(r.rows, kColNumber), (Texts{"1", "2"}));
        EXPECT_EQ(Column(r.rows, kColReason), (Texts{"人形机器人", ""}));
        EXPECT_EQ(Column(r.rows, kColExplain), (Texts{"", ""}));
        EXPECT_EQ(Col(r.rows[0], kColChange), "");  // filtered rows are written like the other sources'
        EXPECT_EQ(r.rows[0].Colour(kColExplain), kCellWhite);
        // Every load rebuilds the picker with the plates read.
        EXPECT_TRUE(r.replaceThemeItems);
        EXPECT_EQ(r.themeItems.front(), "标记全部");
    }
    LimitUpListResult chips =
        BuildKaiPanLaLimitUpList(ReadFixture("boards/daily_review/kaipanla_limit_up.json"), "芯片", false);
    EXPECT_EQ(Column(chips.rows, kColCode), (Texts{"300474"}));
    EXPECT_EQ(Column(chips.rows, kColNumber), (Texts{"1"}));
}

TEST(LimitUpRows, KaiPanLaEmptyOrFailedAnswer) {
    for (const std::string& answer :
         {ReadFixture("boards/daily_review/kaipanla_limit_up_empty.json"), std::string(),
          std::string("<html>busy</html>"), std::string(R"({"list":null,"errcode":"0"})")}) {
        LimitUpListResult r = BuildKaiPanLaLimitUpList(answer, "", false);
        EXPECT_TRUE(r.showNotUpdatedMessage);
        EXPECT_TRUE(r.rows.empty());
        EXPECT_TRUE(r.themeRows.empty());
        EXPECT_TRUE(r.replaceThemeItems);
        EXPECT_EQ(r.themeItems, (Texts{"标记全部"}));
    }
}

TEST(LimitUpRows, KaiPanLaOddMembersReadAsEmpty) {
    // Short rows, nulls, numbers where texts are expected and a plate without StockList; a plate or a
    // stock without its name is none.
    std::string answer =
        R"({"list":[{"ZSName":"题材","StockList":[["000001","甲"],[1,"乙",true,{},[],false,null,7,"x"],)"
        R"([2,null]]},{"ZSName":5},{"ZSName":null,"StockList":[["000003","丙"]]},"junk"]})";
    LimitUpListResult r = BuildKaiPanLaLimitUpList(answer, "", false);
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(Col(r.rows[0], kColCode), "000001");
    EXPECT_EQ(Col(r.rows[0], kColName), "甲");
    EXPECT_EQ(Col(r.rows[0], kColFirstTime), "");
    EXPECT_EQ(Col(r.rows[0], kColSealAmount), "");  // no amount: no "0亿"
    EXPECT_EQ(Col(r.rows[1], kColCode), "1");
    EXPECT_EQ(Col(r.rows[1], kColName), "乙");
    EXPECT_EQ(Col(r.rows[1], kColSealAmount), "");
    EXPECT_EQ(r.themeItems, (Texts{"标记全部", "题材", "5"}));
    EXPECT_EQ(Column(r.themeRows, 1), (Texts{"2", "0"}));
}

TEST(LimitUpRows, XuanGuBaoUnfiltered) {
    const std::string pool = ReadFixture("boards/daily_review/xuangubao_pool.json");
    const std::string plates = ReadFixture("boards/daily_review/xuangubao_plates.json");
    LimitUpListResult r = BuildXuanGuBaoLimitUpList(pool, plates, "", false);
    EXPECT_EQ(Column(r.rows, kColNumber), (Texts{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(Column(r.rows, kColCode), (Texts{"603666", "600654", "002527", "300474", "601012"}));
    // Related plates A then B show as "BA".
    EXPECT_EQ(Col(r.rows[0], kColReason), "人工智能机器人");
    EXPECT_EQ(Col(r.rows[0], kColExplain), "公司为电力巡检机器人龙头，布局人形机器人");
    EXPECT_EQ(Col(r.rows[0], kColBoards), "1");
    EXPECT_EQ(Col(r.rows[0], kColFirstTime), "09:25:03");
    EXPECT_EQ(Col(r.rows[2], kColReason), "ST股机器人");
    // A null surge_reason leaves its cells empty.
    EXPECT_EQ(Col(r.rows[3], kColReason), "");
    EXPECT_EQ(Col(r.rows[3], kColExplain), "");
    EXPECT_FALSE(r.showNotUpdatedMessage);

    EXPECT_TRUE(r.replaceThemeItems);
    EXPECT_EQ(r.themeItems, (Texts{"标记全部", "机器人", "光伏", "公告", "其他"}));
    EXPECT_EQ(Column(r.themeRows, 0), (Texts{"机器人", "光伏", "公告", "其他"}));
    EXPECT_EQ(Column(r.themeRows, 1), (Texts{"", "", "", ""}));
    EXPECT_EQ(r.themeRows[0].Colour(0), kCellLightGrey);

    // "标记全部" gives the same rows but leaves the picker alone.
    LimitUpListResult all = BuildXuanGuBaoLimitUpList(pool, plates, "标记全部", false);
    EXPECT_EQ(Column(all.rows, kColCode), Column(r.rows, kColCode));
    EXPECT_FALSE(all.replaceThemeItems);
    EXPECT_TRUE(all.themeRows.empty());
}

TEST(LimitUpRows, XuanGuBaoStFilterHidesOnlyTheSingleStPlate) {
    LimitUpListResult r =
        BuildXuanGuBaoLimitUpList(ReadFixture("boards/daily_review/xuangubao_pool.json"),
                                  ReadFixture("boards/daily_review/xuangubao_plates.json"), "", true);
    EXPECT_EQ(Column(r.rows, kColCode), (Texts{"603666", "002527", "300474", "601012"}));
    EXPECT_EQ(Column(r.rows, kColNumber), (Texts{"1", "2", "3", "4"}));
}

TEST(LimitUpRows, XuanGuBaoThemeFilter) {
    LimitUpListResult r =
        BuildXuanGuBaoLimitUpList(ReadFixture("boards/daily_review/xuangubao_pool.json"),
                                  ReadFixture("boards/daily_review/xuangubao_plates.json"), "机器人", true);
    EXPECT_EQ(Column(r.rows, kColCode), (Texts{"603666", "002527"}));
    EXPECT_EQ(Column(r.rows, kColNumber), (Texts{"1", "2"}));
    EXPECT_FALSE(r.replaceThemeItems);
    // The theme filter does not look at the ST box: "ST股" as a theme finds the ST stocks.
    LimitUpListResult st =
        BuildXuanGuBaoLimitUpList(ReadFixture("boards/daily_review/xuangubao_pool.json"), "", "ST股", true);
    EXPECT_EQ(Column(st.rows, kColCode), (Texts{"600654", "002527"}));
    EXPECT_EQ(Column(st.rows, kColNumber), (Texts{"1", "2"}));
}

TEST(LimitUpRows, XuanGuBaoFailedAnswers) {
    LimitUpListResult r = BuildXuanGuBaoLimitUpList("", "", "", false);
    EXPECT_TRUE(r.rows.empty());
    EXPECT_TRUE(r.replaceThemeItems);
    EXPECT_EQ(r.themeItems, (Texts{"标记全部"}));
    EXPECT_FALSE(r.showNotUpdatedMessage);
}

// What an empty list says: XuanGuBao and TongHuaShun tell a stock answer that did not come (none, not
// JSON, or another shape: an object, a null or nothing where the list stands) from one that held no
// stock; KaiPanLa says a real answer without a plate with its message alone, and notes one that did not
// come.
TEST(LimitUpRows, AnEmptyListKnowsWhetherItsAnswerFailed) {
    struct Case {
        const char* what;
        LimitUpListResult result;
        bool notes, failed;
    } cases[] = {
        {"XuanGuBao no answer", BuildXuanGuBaoLimitUpList("", "", "", false), true, true},
        {"XuanGuBao not JSON", BuildXuanGuBaoLimitUpList("<html>busy</html>", "", "", false), true, true},
        {"XuanGuBao no stock", BuildXuanGuBaoLimitUpList(R"({"data":[]})", "", "", false), true, false},
        {"XuanGuBao no named stock",
         BuildXuanGuBaoLimitUpList(R"({"data":[{"symbol":"600001.SS"}]})", "", "", false), true, false},
        {"XuanGuBao stocks",
         BuildXuanGuBaoLimitUpList(ReadFixture("boards/daily_review/xuangubao_pool.json"), "", "", false),
         true, false},
        {"TongHuaShun no answer", BuildTongHuaShunLimitUpList("", "", false), true, true},
        {"TongHuaShun no stock", BuildTongHuaShunLimitUpList(R"({"data":{"info":[]}})", "", false), true,
         false},
        {"XuanGuBao an object for the list", BuildXuanGuBaoLimitUpList(R"({"data":{}})", "", "", false), true,
         true},
        {"XuanGuBao a null list", BuildXuanGuBaoLimitUpList(R"({"code":20000,"data":null})", "", "", false),
         true, true},
        {"XuanGuBao no list", BuildXuanGuBaoLimitUpList(R"({"code":20000})", "", "", false), true, true},
        {"TongHuaShun an object for the list",
         BuildTongHuaShunLimitUpList(R"({"data":{"info":{"code":"600001"}}})", "", false), true, true},
        {"TongHuaShun no list", BuildTongHuaShunLimitUpList(R"({"data":{}})", "", false), true, true},
        {"TongHuaShun a list for the data", BuildTongHuaShunLimitUpList(R"({"data":[]})", "", false), true,
         true},
        {"KaiPanLa no answer", BuildKaiPanLaLimitUpList("", "", false), true, true},
        {"KaiPanLa not JSON", BuildKaiPanLaLimitUpList("<html>busy</html>", "", false), true, true},
        {"KaiPanLa an object for the list", BuildKaiPanLaLimitUpList(R"({"list":{}})", "", false), true,
         true},
        {"KaiPanLa a null list", BuildKaiPanLaLimitUpList(R"({"list":null,"errcode":"0"})", "", false), true,
         true},
        {"KaiPanLa no plate",
         BuildKaiPanLaLimitUpList(ReadFixture("boards/daily_review/kaipanla_limit_up_empty.json"), "", false),
         false, false},
        {"KaiPanLa plates",
         BuildKaiPanLaLimitUpList(ReadFixture("boards/daily_review/kaipanla_limit_up.json"), "", false),
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result.notesOutcome, c.notes);
        EXPECT_EQ(c.result.answerFailed, c.failed);
    }
}

// The XuanGuBao theme list, filled from the surge-theme answer when the theme is empty, tells that
// answer not coming (none, not JSON, another shape) from one without a theme; a load of one theme writes
// no theme rows and says nothing. The KaiPanLa theme list notes the answer that did not come.
TEST(LimitUpRows, AnEmptyThemeListKnowsWhetherItsAnswerFailed) {
    const std::string pool = ReadFixture("boards/daily_review/xuangubao_pool.json");
    struct Case {
        const char* what;
        LimitUpListResult result;
        bool notes, failed;
        std::size_t rows;
    } cases[] = {
        {"no answer", BuildXuanGuBaoLimitUpList(pool, "", "", false), true, true, 0},
        {"not JSON", BuildXuanGuBaoLimitUpList(pool, "<html>busy</html>", "", false), true, true, 0},
        {"no theme", BuildXuanGuBaoLimitUpList(pool, R"({"data":{"items":[]}})", "", false), true, false, 0},
        {"no named theme",
         BuildXuanGuBaoLimitUpList(pool, R"({"data":{"items":[{"id":1},{"id":2,"name":null}]}})", "", false),
         true, false, 0},
        {"themes",
         BuildXuanGuBaoLimitUpList(pool, ReadFixture("boards/daily_review/xuangubao_plates.json"), "", false),
         true, false, 4},
        {"an object for the list", BuildXuanGuBaoLimitUpList(pool, R"({"data":{"items":{}}})", "", false),
         true, true, 0},
        {"no list", BuildXuanGuBaoLimitUpList(pool, R"({"code":20000,"data":{}})", "", false), true, true, 0},
        {"one theme", BuildXuanGuBaoLimitUpList(pool, "", "机器人", false), false, false, 0},
        {"TongHuaShun", BuildTongHuaShunLimitUpList("", "", false), false, false, 0},
        {"KaiPanLa no answer", BuildKaiPanLaLimitUpList("", "", false), true, true, 0},
        {"KaiPanLa an object for the list", BuildKaiPanLaLimitUpList(R"({"list":{}})", "", false), true, true,
         0},
        {"KaiPanLa no plate",
         BuildKaiPanLaLimitUpList(ReadFixture("boards/daily_review/kaipanla_limit_up_empty.json"), "", false),
         false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result.themesNoteOutcome, c.notes);
        EXPECT_EQ(c.result.themesAnswerFailed, c.failed);
        EXPECT_EQ(c.result.themeRows.size(), c.rows);
    }
}

TEST(LimitUpRows, TongHuaShunBoards) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"首板", "1"},        {"2天2板", "2"},    {"3天3板", "3"}, {"4天2板", "1"},
                 {"5天3板", "5天3板"}, {"10天10板", "10"}, {"", ""},        {"2天", "2天"}};
    for (const Case& c : cases) EXPECT_EQ(NormaliseThsBoards(c.in), c.out) << c.in;
}

TEST(LimitUpRows, TongHuaShunList) {
    const std::string answer = ReadFixture("boards/daily_review/ths_limit_up_pool.json");
    LimitUpListResult r = BuildTongHuaShunLimitUpList(answer, "", false);
    EXPECT_EQ(Column(r.rows, kColBoards), (Texts{"1", "2", "3", "1", "5天3板", ""}));
    EXPECT_EQ(Column(r.rows, kColCode), (Texts{"603666", "002527", "300474", "600654", "601012", "000001"}));
    EXPECT_EQ(Col(r.rows[0], kColReason), "机器人+电力巡检");
    EXPECT_EQ(Col(r.rows[0], kColFirstRaw), "1796952303");
    EXPECT_EQ(Col(r.rows[0], kColFirstTime), "09:25:03");
    EXPECT_EQ(Col(r.rows[0], kColExplain), "");
    EXPECT_EQ(Col(r.rows[5], kColReason), "");
    EXPECT_TRUE(r.replaceThemeItems);
    EXPECT_EQ(r.themeItems, (Texts{"标记全部"}));
    EXPECT_TRUE(r.themeRows.empty());

    LimitUpListResult st = BuildTongHuaShunLimitUpList(answer, "", true);
    EXPECT_EQ(Column(st.rows, kColCode), (Texts{"603666", "002527", "300474", "601012", "000001"}));
    EXPECT_EQ(Column(st.rows, kColNumber), (Texts{"1", "2", "3", "4", "5"}));

    // A theme load (and "标记全部") empties the picker.
    LimitUpListResult theme = BuildTongHuaShunLimitUpList(answer, "机器人", false);
    EXPECT_EQ(Column(theme.rows, kColCode), (Texts{"603666", "002527"}));
    EXPECT_TRUE(theme.replaceThemeItems);
    EXPECT_TRUE(theme.themeItems.empty());
    LimitUpListResult all = BuildTongHuaShunLimitUpList(answer, "标记全部", false);
    EXPECT_EQ(all.rows.size(), 6u);
    EXPECT_TRUE(all.themeItems.empty());
}

// Answers far longer than their request asked for give the asked rows only: 500 TongHuaShun stocks
// (limit=500), 50 KaiPanLa plates (st=50).
TEST(LimitUpRows, AnswersAreReadNoFurtherThanAsked) {
    std::string ths = R"({"data":{"info":[)";
    for (int i = 0; i < 1000000; ++i)
        ths += (i ? "," : "") + std::string(R"({"name":"股","code":")") + std::to_string(100000 + i) + "\"}";
    ths += "]}}";
    EXPECT_EQ(BuildTongHuaShunLimitUpList(ths, "", false).rows.size(), std::size_t(kThsLimitUpPoolRows));

    std::string kpl = R"({"list":[)";
    for (int i = 0; i < 100000; ++i)
        kpl += (i ? "," : "") + std::string(R"({"ZSName":"题材)") + std::to_string(i) +
               R"(","StockList":[[")" + std::to_string(100000 + i) + R"(","股"]]})";
    kpl += "]}";
    const LimitUpListResult r = BuildKaiPanLaLimitUpList(kpl, "", false);
    EXPECT_EQ(r.themeRows.size(), std::size_t(kKaiPanLaLimitUpPlates));
    EXPECT_EQ(r.rows.size(), std::size_t(kKaiPanLaLimitUpPlates));
}

// In every source's answer a stock listed again is one row and a row without its code or name is none;
// a theme or a plate listed again is one theme.
TEST(LimitUpRows, RepeatedAndKeylessRowsAreNoNewRows) {
    const std::string pool =
        R"({"data":[{"symbol":"600001.SS","stock_chi_name":"甲","limit_up_days":2},)"
        R"({"symbol":"600001.SS","stock_chi_name":"甲","limit_up_days":2},{"symbol":"600002.SS"},)"
        R"({"stock_chi_name":"丙"},{"symbol":"600003.SS","stock_chi_name":"丁","limit_up_days":1}]})";
    const std::string surge =
        R"({"data":{"items":[{"name":"芯片"},{"name":"芯片"},{"name":""},{},{"name":"算力"}]}})";
    const std::string kpl =
        R"({"list":[{"ZSName":"芯片","StockList":[["600001","甲"],["600001","甲"],["600002",""],["","乙"],)"
        R"(["600003","丁"]]},{"ZSName":"芯片","StockList":[["600009","重"]]},{"ZSName":"","StockList":[["600008","空"]]},)"
        R"({"ZSName":"算力","StockList":[["600003","丁"],["600004","戊"]]}]})";
    const std::string ths =
        R"({"data":{"info":[{"name":"甲","code":"600001"},{"name":"甲","code":"600001"},{"name":"乙"},)"
        R"({"code":"600002"},{"name":"丁","code":"600003"}]}})";
    struct Case {
        const char* source;
        LimitUpListResult result;
        std::vector<std::string> codes;        // column 1 of the rows
        std::vector<std::string> themeItems;   // the picker's items
        std::vector<std::string> themeCounts;  // column 1 of the theme rows (KaiPanLa)
    } cases[] = {
        {"XuanGuBao",
         BuildXuanGuBaoLimitUpList(pool, surge, "", false),
         {"600001", "600003"},
         {kAllThemes, "芯片", "算力"},
         {}},
        {"KaiPanLa",
         BuildKaiPanLaLimitUpList(kpl, "", false),
         {"600001", "600003", "600004"},
         {kAllThemes, "芯片", "算力"},
         {"2", "2"}},
        {"TongHuaShun", BuildTongHuaShunLimitUpList(ths, "", false), {"600001", "600003"}, {kAllThemes}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        std::vector<std::string> codes, numbers, counts;
        for (const ListRow& row : c.result.rows)
            codes.push_back(Col(row, kColCode)), numbers.push_back(Col(row, kColNumber));
        for (const ListRow& row : c.result.themeRows)
            if (!c.themeCounts.empty()) counts.push_back(Col(row, 1));
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(c.result.themeItems, c.themeItems);
        EXPECT_EQ(counts, c.themeCounts);
        for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], std::to_string(i + 1));
    }
}
