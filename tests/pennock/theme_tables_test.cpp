// The hot-theme table, the theme button captions and the rows of the theme stock list.
#include "pennock/theme_tables.h"

#include <gtest/gtest.h>

#include "common/json_reader.h"
#include "support/fixtures.h"

namespace {

// 2023-09-28 hh:mm:ss in Shanghai as ten-digit Unix seconds.
std::string At(int h, int m, int s) {
    return std::to_string(1695859200LL + (h - 8) * 3600 + m * 60 + s);
}

struct Stock {
    std::string symbol, name, boards = "1", lastSeal = At(10, 0, 0);
    std::vector<std::string> plates;
    std::string change = "0.1";
};

std::string Pool(const std::vector<Stock>& stocks) {
    std::string text = R"({"data":[)";
    for (size_t i = 0; i < stocks.size(); ++i) {
        const Stock& s = stocks[i];
        if (i) text += ",";
        text += R"({"symbol":")" + s.symbol + R"(","stock_chi_name":")" + s.name + R"(","limit_up_days":)" +
                s.boards + R"(,"first_limit_up":)" + At(9, 30, 0) + R"(,"last_limit_up":)" + s.lastSeal +
                R"(,"price":10.5,"change_percent":)" + s.change +
                R"(,"buy_lock_volume_ratio":0.1234,"turnover_ratio":0.05,"total_capital":1234567890,)"
                R"("break_limit_up_times":0,"surge_reason":{"stock_reason":"理由)" +
                s.name + R"(","related_plates":[)";
        for (size_t k = 0; k < s.plates.size(); ++k)
            text += std::string(k ? "," : "") + R"({"plate_name":")" + s.plates[k] + R"("})";
        text += "]}}";
    }
    return text + "]}";
}

std::string Plates(const std::vector<std::string>& names) {
    std::string text = R"({"data":{"items":[)";
    for (size_t i = 0; i < names.size(); ++i)
        text += std::string(i ? "," : "") + R"({"name":")" + names[i] + R"(","description":"因为)" +
                names[i] + R"("})";
    return text + "]}}";
}

int Count(const std::string& table, const std::string& plate) {
    JsonReader reader;
    reader.ParseJsonText(table);
    return reader.GetCount(JsonPath().Key("选股宝涨停").Key(plate));
}

std::vector<std::string> Column(const std::vector<ListRow>& rows, int element) {
    std::vector<std::string> texts;
    for (const ListRow& r : rows) texts.push_back(r.Text(element));
    return texts;
}

TEST(HotThemes, FixtureFilesStocksUnderTheirPlatesAndButtonsForKeptSurgePlates) {
    const HotThemes themes = BuildHotThemes(ReadFixture("pennock/surge_plates.json"),
                                            ReadFixture("pennock/limit_up_pool.json"), 1);
    // A stock related to 机器人 then 芯片 is filed under both; one whose plates are all ignored nowhere;
    // a name with a quote, a bracket and a point like any other; a plate named only in the pool gets
    // its array but no button.
    EXPECT_EQ(themes.buttons, (TextList{"机器人[2]", "芯片[2]", "A'股]x.y[1]", "光伏[1]", "无涨停题材[0]"}));
    EXPECT_EQ(Count(themes.table, "仅在池中"), 1);
    for (const char* ignored : {"ST股", "公告", "其他"})
        EXPECT_EQ(Count(themes.table, ignored), 0) << ignored;
    JsonReader table;
    ASSERT_TRUE(table.ParseJsonText(themes.table));
    EXPECT_EQ(table.GetText(JsonPath().Key("选股宝涨停").Key("芯片").Index(0).Key("ztly")), "芯片|机器人|");
    EXPECT_EQ(table.GetText(JsonPath().Key("选股宝涨停").Key("芯片").Index(0).Key("gpdm")), "603019.SS");
    EXPECT_EQ(table.GetText(JsonPath().Key("选股宝涨停").Key("芯片").Index(0).Key("ltsz")), "1234567890");
    EXPECT_EQ(table.GetText(JsonPath().Key("选股宝题材").Key("A'股]x.y").Key("tcmc")), "A'股]x.y");
    EXPECT_EQ(ThemeReason(themes.table, "机器人"), "人形机器人量产提速，产业链多股涨停");
    EXPECT_EQ(ThemeReason(themes.table, "ST股"), "");
    // The answer ends with "其他": the last kept plate keeps its caption.
    EXPECT_EQ(themes.captions, themes.buttons);
}

TEST(HotThemes, CaptionsBySortMode) {
    const std::string pool = Pool({
        {"600001.SS", "甲", "1", At(10, 0, 0), {"A", "B"}},
        {"600002.SS", "乙", "1", At(10, 0, 0), {"B"}},
    });
    std::vector<Stock> many;
    for (int i = 0; i < 10; ++i)
        many.push_back({"60001" + std::to_string(i) + ".SS", "多", "1", At(10, 0, 0), {"十"}});
    for (int i = 0; i < 9; ++i)
        many.push_back({"60002" + std::to_string(i) + ".SS", "九", "1", At(10, 0, 0), {"九"}});
    struct Case {
        const char* what;
        std::vector<std::string> plates;
        std::string pool;
        int mode;
        TextList captions;
    };
    for (const Case& c : std::vector<Case>{
             {"source order, the last plate's caption empty", {"A", "B", "C"}, pool, 1, {"A[1]", "B[2]", ""}},
             {"source order, an ignored last plate", {"A", "B", "公告"}, pool, 1, {"A[1]", "B[2]"}},
             {"by count, equal counts in answer order",
              {"C", "A", "B", "D"},
              pool,
              2,
              {"B[2]", "A[1]", "C[0]", "D[0]"}},
             {"by count, 10 before 9", {"九", "十"}, Pool(many), 2, {"十[10]", "九[9]"}},
             {"no sort mode: no caption", {"A", "B"}, pool, 0, {}},
             {"unknown sort mode", {"A", "B"}, pool, 3, {}},
         }) {
        EXPECT_EQ(BuildHotThemes(Plates(c.plates), c.pool, c.mode).captions, c.captions) << c.what;
    }
}

TEST(HotThemes, EmptyAnswers) {
    const std::string pool = Pool({{"600001.SS", "甲", "1", At(10, 0, 0), {"A"}}});
    // No plates: no button, no caption, no reasons; the pool is filed anyway.
    HotThemes noPlates = BuildHotThemes("", pool, 2);
    EXPECT_TRUE(noPlates.buttons.empty());
    EXPECT_TRUE(noPlates.captions.empty());
    EXPECT_EQ(Count(noPlates.table, "A"), 1);
    EXPECT_EQ(ThemeReason(noPlates.table, "A"), "");
    EXPECT_EQ(BuildHotThemes("", "", 1).table, R"({"选股宝涨停":{},"选股宝题材":{}})");
}

// A run whose plates or pool did not come fails: it gives no button and no caption, so no theme shows
// a count the pool never gave ("A[0]"); answers that came but list nothing are no failure.
TEST(HotThemes, AFailedAnswerGivesNoButtonAndNoCount) {
    const std::string pool = Pool({{"600001.SS", "甲", "1", At(10, 0, 0), {"A"}}});
    const std::string plates = Plates({"A", "B"});
    struct Case {
        const char* what;
        std::string plates, pool;
        bool failed;
        TextList buttons;
    };
    for (const Case& c : std::vector<Case>{
             {"both came", plates, pool, false, {"A[1]", "B[0]"}},
             {"the pool failed", plates, "", true, {}},
             {"the pool is an error page", plates, "<html>502</html>", true, {}},
             {"the pool is of another shape", plates, R"({"code":20000,"data":{}})", true, {}},
             {"the plates failed", "", pool, true, {}},
             {"the plates are of another shape", R"({"data":{"items":{"name":"A"}}})", pool, true, {}},
             {"an empty pool", plates, R"({"code":20000,"data":[]})", false, {"A[0]", "B[0]"}},
             {"no plate", R"({"data":{"items":[]}})", pool, false, {}},
         }) {
        for (int mode : {1, 2}) {
            const HotThemes themes = BuildHotThemes(c.plates, c.pool, mode);
            EXPECT_EQ(themes.failed, c.failed) << c.what;
            EXPECT_EQ(themes.buttons, c.buttons) << c.what;
            if (c.failed) {
                EXPECT_TRUE(themes.captions.empty()) << c.what;
            }
        }
    }
}

TEST(HotThemes, ButtonCountsAndTheirSort) {
    EXPECT_EQ(ThemeButtonCount("机器人[12]"), 12);
    EXPECT_EQ(ThemeButtonCount("机器人"), 0);
    EXPECT_EQ(ThemeButtonCount("A[x]"), 0);
    TextList entries = {"a[1]", "b[10]", "c[9]", "d[10]", "e"};
    SortThemesByLimitUpCount(entries, 1);
    EXPECT_EQ(entries, (TextList{"b[10]", "d[10]", "c[9]", "a[1]", "e"}));
    SortThemesByLimitUpCount(entries, 0);
    EXPECT_EQ(entries, (TextList{"e", "a[1]", "c[9]", "b[10]", "d[10]"}));
}

TEST(ThemeStockRows, SortByBoardsAsNumbersOrByLastSeal) {
    const HotThemes themes = BuildHotThemes(Plates({"T"}),
                                            Pool({{"600001.SS", "二板", "2", At(9, 40, 0), {"T"}},
                                                  {"600002.SS", "十板", "10", At(10, 30, 0), {"T"}},
                                                  {"600003.SS", "五板", "5", At(9, 31, 0), {"T"}},
                                                  {"600004.SS", "九板", "9", At(14, 0, 0), {"T"}}}),
                                            1);
    EXPECT_EQ(Column(ThemeLimitUpRows(themes.table, "T", 1, false), kThemeStockName),
              (TextList{"十板", "九板", "五板", "二板"}));
    for (int other : {0, 2, 7})
        EXPECT_EQ(Column(ThemeLimitUpRows(themes.table, "T", other, false), kThemeStockName),
                  (TextList{"五板", "二板", "十板", "九板"}))
            << other;
    EXPECT_TRUE(ThemeLimitUpRows(themes.table, "无", 1, false).empty());
    EXPECT_TRUE(ThemeLimitUpRows("", "T", 1, false).empty());
}

TEST(ThemeStockRows, LimitUpRowTextsAndColours) {
    const HotThemes themes =
        BuildHotThemes(Plates({"T"}),
                       Pool({{"300001.SZ", "创业", "1", At(9, 25, 3), {"T", "U", "公告"}, "-0.0312"},
                             {"688001.SS", "科创", "1", At(9, 26, 0), {"T"}},
                             {"600001.SS", "主板", "1", At(10, 25, 0), {"T"}}}),
                       1);
    const std::vector<ListRow> rows = ThemeLimitUpRows(themes.table, "T", 2, true);
    ASSERT_EQ(rows.size(), 3u);
    const ListRow& a = rows[0];
    EXPECT_EQ(a.height, 40);
    EXPECT_EQ(a.Colour(kThemeStockName), 0xFFFF4500u);
    EXPECT_EQ(rows[1].Colour(kThemeStockName), 0xFFFF8C00u);
    EXPECT_EQ(rows[2].Colour(kThemeStockName), 0xFFFFFFFFu);
    EXPECT_EQ(a.Text(kThemeStockLastSeal), "09:25:03");
    EXPECT_EQ(a.Colour(kThemeStockLastSeal), 0xFFFF0000u);  // sealed in the auction
    EXPECT_EQ(rows[1].Text(kThemeStockLastSeal), "09:26:00");
    EXPECT_EQ(rows[1].Colour(kThemeStockLastSeal), 0xFFFFFFFFu);
    EXPECT_EQ(rows[2].Colour(kThemeStockLastSeal), 0xFFFFFFFFu);  // 10:25 is no auction
    EXPECT_EQ(a.Text(kThemeStockFirstSeal), "09:30:00");
    EXPECT_EQ(a.Text(kThemeStockChange), "-3.12%");
    EXPECT_EQ(a.Colour(kThemeStockChange), 0xFFFF0000u);  // red on a limit-up row
    EXPECT_EQ(a.Text(kThemeStockSealRatio), "12.34%");
    EXPECT_EQ(a.Text(kThemeStockTurnover), "5%");
    EXPECT_EQ(a.Text(kThemeStockValue), "12.35亿");
    EXPECT_EQ(a.Text(kThemeStockPrice), "10.5");
    EXPECT_EQ(a.Colour(kThemeStockPrice), 0xFFFF0000u);
    EXPECT_EQ(a.Text(kThemeStockBoards), "1");
    EXPECT_EQ(a.Text(kThemeStockBreaks), "0");
    EXPECT_EQ(a.Text(kThemeStockSymbol), "300001.SZ");
    EXPECT_EQ(a.Colour(kThemeStockSymbol), 0xFFC0C0C0u);
    EXPECT_EQ(a.Text(kThemeStockReason), "理由创业");
    EXPECT_EQ(a.Text(kThemeStockPlates), "U\r\nT");  // one plate a line, the last related plate first
    EXPECT_EQ(a.Colour(kThemeStockPlates), 0xFF00FFFFu);
    EXPECT_EQ(a.Text(kThemeStockBrokenMark), "");
    // The reason line only when it is switched on.
    EXPECT_EQ(ThemeLimitUpRows(themes.table, "T", 2, false)[0].Text(kThemeStockReason), "");
}

// A stock the pool lists again, a plate a stock names again and a surge plate named again are no new
// rows; a plate without its name is no plate.
TEST(HotThemes, RepeatedAndNamelessRowsAreNoRows) {
    const std::string pool = Pool({
        {"600001.SS", "甲", "1", At(10, 0, 0), {"A", "B", "A", ""}},
        {"600002.SS", "乙", "1", At(10, 0, 0), {"B"}},
        {"600001.SS", "甲", "1", At(10, 0, 0), {"A", "B"}},
    });
    const HotThemes themes = BuildHotThemes(Plates({"A", "B", "", "A", "C"}), pool, 1);
    EXPECT_EQ(themes.buttons, (TextList{"A[1]", "B[2]", "C[0]"}));
    EXPECT_EQ(themes.captions, (TextList{"A[1]", "B[2]", ""}));
    EXPECT_EQ(Column(ThemeLimitUpRows(themes.table, "A", 1, false), kThemeStockName), TextList{"甲"});
    EXPECT_EQ(Column(ThemeLimitUpRows(themes.table, "A", 1, false), kThemeStockPlates), TextList{"B\r\nA"});
    EXPECT_EQ(Count(themes.table, ""), 0);

    const std::string broken = BuildBrokenLimitThemeTable(pool);
    struct Case {
        const char* theme;
        TextList names;
    };
    for (const Case& c : {Case{"A", {"甲"}}, Case{"B", {"甲", "乙"}}, Case{"", {}}})
        EXPECT_EQ(Column(ThemeBrokenRows(broken, c.theme), kThemeStockName), c.names) << c.theme;
}

TEST(ThemeStockRows, BrokenRows) {
    const std::string table = BuildBrokenLimitThemeTable(ReadFixture("pennock/broken_pool.json"));
    const std::vector<ListRow> robots = ThemeBrokenRows(table, "机器人");
    ASSERT_EQ(robots.size(), 1u);  // related to 机器人 twice: listed once
    EXPECT_EQ(Column(robots, kThemeStockName), (TextList{"埃斯顿"}));
    const ListRow& r = robots[0];
    EXPECT_EQ(r.Text(kThemeStockChange), "-3.12%");
    EXPECT_EQ(r.Colour(kThemeStockChange), 0xFF00FF00u);  // green on a broken row
    EXPECT_EQ(r.Text(kThemeStockBrokenMark), "炸扳");
    EXPECT_EQ(r.Colour(kThemeStockBrokenMark), 0xFF00FF00u);
    EXPECT_EQ(r.Text(kThemeStockReason), "工业机器人");  // always on broken rows
    EXPECT_EQ(r.Text(kThemeStockPlates), "");
    EXPECT_EQ(r.Text(kThemeStockLastSeal), "10:01:00");
    EXPECT_EQ(r.Colour(kThemeStockLastSeal), 0xFFFFFFFFu);
    // A plate without its name files nothing, so the empty theme name finds no row.
    EXPECT_TRUE(ThemeBrokenRows(table, "").empty());
    EXPECT_EQ(ThemeBrokenRows(table, "宁德时代").size(), 0u);
    EXPECT_EQ(BuildBrokenLimitThemeTable("not json"), R"({"选股宝炸扳":{}})");
}

}  // namespace
