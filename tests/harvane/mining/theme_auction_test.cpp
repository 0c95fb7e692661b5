// The theme auction list: the next day's auction of the theme day's stocks, cached per theme day.
#include "harvane/mining/theme_auction.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <thread>

#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/super_list.h"
#include "harvane/boards/daily_review_page.h"
#include "harvane/mining/auctions.h"
#include "mining_page_fixture.h"
#include "support/ink.h"

using namespace mining_test;

namespace {

// An auction answer row: code, name, opening change (6), amount (7), turnover (8), circulating value (10).
std::string AuctionItem(const std::string& code, const std::string& name, const std::string& zf,
                        const std::string& jjje, const std::string& hsz, const std::string& ltsz) {
    return "[\"" + code + "\",\"" + name + "\",\"\",\"\",\"\",\"\",\"" + zf + "\",\"" + jjje + "\",\"" + hsz +
           "\",\"\",\"" + ltsz + "\"]";
}

std::string AuctionAnswer(const std::vector<std::string>& items) {
    std::string s = "{\"list\":[";
    for (std::size_t i = 0; i < items.size(); ++i) s += (i ? "," : "") + items[i];
    return s + "]}";
}

ThemeAuctionInput Input() {
    ThemeAuctionInput in;
    in.theme = "机器人";
    in.themeCaption = "机器人";
    in.pickedDay = "2024-05-09";
    in.tradingDays = "2024-05-10\r\n2024-05-09\r\n2024-05-08\r\n";
    in.hasCurrentRow = true;
    in.plateAuctionDay = "2024-05-09";
    in.plateAuction = AuctionAnswer({
        AuctionItem("600001", "甲", "5.5", "123456789", "1.2", "3001000000"),
        AuctionItem("600002", "乙", "-2.1", "1234567890", "0.8", "3000000000"),
        AuctionItem("600003", "丙", "5.5", "99", "3.0", "100000000"),
        AuctionItem("600001", "甲又", "9.9", "1", "1", "1"),  // a second row of a code: not taken
    });
    in.dayAuctionRecords = {"600002*乙$3.5|250000000|0.6", "600003*丙$-1.0|120000|0.9"};
    in.themeRows = {{"1", "甲\r\n600001", "2", "机器人、芯片", "600001"},
                    {"2", "乙\r\n600002", "1", "减速器", "600002"},
                    {"3", "丙\r\n600003", "3", "灵巧手", "600003"},
                    {"4", "丁\r\n600004", "1", "传感器", "600004"}};
    return in;
}

TEST(AuctionAmountText, IntegerPartsOfWanAndYi) {
    const std::pair<const char*, const char*> cases[] = {
        {"123456789", "12345万"}, {"1234567890", "12亿"}, {"99", "0万"}, {"0", "0万"}, {"", ""},
        {"250000000.5", "2亿"}};
    for (auto [amount, text] : cases) EXPECT_EQ(AuctionAmountText(amount), text) << amount;
}

class ThemeAuctionTest : public MiningPageTest {
  protected:
    JsonPath Cached() { return JsonPath().Key("2024-05-09").Key("集合竞价").Key("机器人"); }
};

TEST_F(ThemeAuctionTest, BuildsSortsFormatsAndCaches) {
    const ThemeAuctionView view = BuildThemeAuction(Input());
    EXPECT_EQ(view.caption, "机器人板块  05-10 股票集合竞价情况");
    ASSERT_EQ(view.rows.size(), 3u);
    // Highest opening change first; 甲 and 丙 tie at 5.5 and keep the list's order.
    const ListRow& jia = view.rows[0].row;
    const ListRow& bing = view.rows[1].row;
    const ListRow& yi = view.rows[2].row;
    EXPECT_EQ(jia.Text(5), "600001");
    EXPECT_EQ(bing.Text(5), "600003");
    EXPECT_EQ(yi.Text(5), "600002");

    // 甲: two boards, no record of the picked day.
    EXPECT_EQ(jia.Text(0), "甲\r\n600001\r\n1");
    EXPECT_EQ(jia.Colour(0), 0xffffff00u);  // more than one board
    EXPECT_EQ(view.rows[0].boards, "2");
    EXPECT_EQ(jia.Text(1), "1.2");
    EXPECT_EQ(jia.Text(2), "5.5");
    EXPECT_EQ(jia.Colour(2), 0xffff0000u);
    EXPECT_EQ(jia.Text(3), "12345万");
    EXPECT_EQ(jia.Colour(3), 0xff00ffffu);
    EXPECT_EQ(jia.Text(4), "30.01亿");
    EXPECT_EQ(jia.Colour(4), 0xffff0000u);
    EXPECT_EQ(jia.Text(6), "机器人、芯片");
    EXPECT_EQ(jia.Colour(6), 0xff00ffffu);
    EXPECT_EQ(view.rows[0].pickedChange, "");

    // 丙: three boards with the picked day's figures; a "-" there makes its element green.
    EXPECT_EQ(bing.Text(1), "3.0\r\n0.9");
    EXPECT_EQ(bing.Text(2), "5.5\r\n\r\n");
    EXPECT_EQ(view.rows[1].pickedChange, "-1.0");
    EXPECT_EQ(view.rows[1].pickedChangeColour, 0xff00ff00u);
    EXPECT_EQ(bing.Text(3), "0万\r\n12万");
    EXPECT_EQ(bing.Colour(3), 0xff00ffffu);

    // 乙: one board: one line in columns 1-3 and no element, although the picked day holds it; its "-"
    // turns column 2 green and column 3 turquoise; 30 亿 exactly stays white.
    EXPECT_EQ(yi.Text(1), "0.8");
    EXPECT_EQ(yi.Text(2), "-2.1");
    EXPECT_EQ(yi.Colour(2), 0xff00ff00u);
    EXPECT_EQ(yi.Text(3), "12亿");
    EXPECT_EQ(yi.Colour(3), 0xff40e0d0u);
    EXPECT_EQ(view.rows[2].pickedChange, "");
    EXPECT_EQ(yi.Colour(0), 0xffffffffu);
    EXPECT_EQ(yi.Text(4), "30亿");
    EXPECT_EQ(yi.Colour(4), 0xffffffffu);

    // Cached in the list's order, one object each.
    const JsonReader cache = ReadCache("题材涨停.json");
    ASSERT_EQ(cache.GetCount(Cached()), 3);
    EXPECT_EQ(
        cache.GetJsonText(JsonPath(Cached()).Index(0)),
        R"({"gpdm":"600001","gpmc":"甲","lb":"2","hsz":"1.2","zf":"5.5","jjje":"123456789","ltsz":"3001000000"})");

    // The second show reads the cache, whatever the auction answer is now; a cached row shows only
    // while some list row holds its name.
    ThemeAuctionInput again = Input();
    again.plateAuction = AuctionAnswer({AuctionItem("600001", "甲", "-9", "1", "1", "1")});
    again.themeRows.erase(again.themeRows.begin() + 1);  // 乙 is no longer listed
    const ThemeAuctionView cached = BuildThemeAuction(again);
    ASSERT_EQ(cached.rows.size(), 2u);
    EXPECT_EQ(cached.rows[0].row.Text(2), "5.5");
    EXPECT_EQ(cached.rows[1].row.Text(5), "600003");
}

// A stock the theme list holds twice is one row and one cached object; an auction row past the rows its
// request asks for is not read.
TEST_F(ThemeAuctionTest, RepeatedListRowsAndSurplusAuctionRowsAreNoNewStocks) {
    ThemeAuctionInput in = Input();
    in.themeRows.push_back(in.themeRows[0]);
    std::vector<std::string> items;
    for (int i = 0; i < kPlateAuctionHistoryRows; ++i)
        items.push_back(AuctionItem(std::to_string(600100 + i), "其他", "1", "1", "1", "1"));
    items.push_back(AuctionItem("600004", "丁", "5", "1", "1", "1"));  // past the request
    std::string answer = AuctionAnswer(items);
    in.plateAuction = in.plateAuction.substr(0, in.plateAuction.size() - 2) + "," + answer.substr(9);
    const ThemeAuctionView view = BuildThemeAuction(in);
    std::vector<std::string> codes;
    for (const ThemeAuctionRow& r : view.rows) codes.push_back(r.row.Text(5));
    EXPECT_EQ(codes, (std::vector<std::string>{"600001", "600003", "600002"}));
    EXPECT_EQ(ReadCache("题材涨停.json").GetCount(Cached()), 3);
}

TEST_F(ThemeAuctionTest, NothingBuiltOrWrittenWithoutDayRowOrAnswer) {
    struct Case {
        const char* what;
        std::function<void(ThemeAuctionInput&)> change;
        const char* caption;
        const char* note;  // what the empty list says: a failed answer is no empty day
    };
    const Case cases[] = {
        {"no current grid row", [](ThemeAuctionInput& in) { in.hasCurrentRow = false; },
         "机器人板块  05-10 股票集合竞价情况", ""},
        {"answer not JSON", [](ThemeAuctionInput& in) { in.plateAuction = "<html>"; },
         "机器人板块  05-10 股票集合竞价情况", "数据获取失败 05-10"},
        {"no answer (the request failed)", [](ThemeAuctionInput& in) { in.plateAuction.clear(); },
         "机器人板块  05-10 股票集合竞价情况", "数据获取失败 05-10"},
        {"day not among the trading days", [](ThemeAuctionInput& in) { in.pickedDay = "2024-05-01"; },
         "机器人板块   股票集合竞价情况", ""},
        {"no theme rows", [](ThemeAuctionInput& in) { in.themeRows.clear(); },
         "机器人板块  05-10 股票集合竞价情况", "无数据"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThemeAuctionInput in = Input();
        c.change(in);
        const ThemeAuctionView view = BuildThemeAuction(in);
        EXPECT_EQ(view.caption, c.caption);
        EXPECT_TRUE(view.rows.empty());
        EXPECT_EQ(view.note, c.note);
    }
    // Only the case with an answer but no rows wrote: an empty day member, rebuilt next time.
    const JsonReader cache = ReadCache("题材涨停.json");
    EXPECT_EQ(cache.GetJsonText(JsonPath().Key("2024-05-09").Key("集合竞价")), "{}");
    EXPECT_FALSE(cache.HasPath(JsonPath().Key("")));
    EXPECT_EQ(BuildThemeAuction(Input()).rows.size(), 3u);

    // The latest trading day as the picked day: no caption day.
    ThemeAuctionInput latest = Input();
    latest.pickedDay = "2024-05-10";
    EXPECT_EQ(BuildThemeAuction(latest).caption, "机器人板块   股票集合竞价情况");
}

TEST_F(ThemeAuctionTest, WithoutAThemeTheRowsShowButAreNeverCached) {
    WriteCache("题材涨停.json", R"({"2024-05-09":{"集合竞价":{"":[{"gpdm":"600001","gpmc":"甲","lb":"2",)"
                                R"("hsz":"9","zf":"9","jjje":"9","ltsz":"9"}]}}})");
    for (const char* theme : {"", " "}) {
        ThemeAuctionInput in = Input();
        in.theme = theme;
        const ThemeAuctionView view = BuildThemeAuction(in);
        ASSERT_EQ(view.rows.size(), 3u) << "from the answer, not from rows kept under no name";
        EXPECT_EQ(view.rows[0].row.Text(2), "5.5");
    }
    const JsonReader cache = ReadCache("题材涨停.json");
    EXPECT_EQ(cache.GetCount(JsonPath().Key("2024-05-09").Key("集合竞价").Key("")), 1);
    std::vector<std::string> names;
    EXPECT_EQ(cache.GetMemberNames(names, JsonPath().Key("2024-05-09").Key("集合竞价")), 1);
}

TEST_F(ThemeAuctionTest, ShownOnThePageFromTheGlobalsAndTheLists) {
    themeDayList.Set({"2024-05-08", "2024-05-09", "2024-05-10"});
    PickDayColumn(2);
    selectedThemeName.Set("机器人");
    tradingDaysText.Set(Input().tradingDays);
    plateAuctionText.Set({"2024-05-09", Input().plateAuction});
    themeAuctionRows.Set(Input().dayAuctionRecords);
    page_->ThemeNameLabel()->SetText("机器人");
    page_->ApplyLeaderGrid(LayOutLeaderGrid({"2024-05-08", "2024-05-09", "2024-05-10"}));
    page_->Grid()->setCurrentCell(3, 2);
    FillThemeLimitUpList({"机器人、芯片@600001$2|甲|1715218000", "灵巧手@600003$3|丙|1715218100"}, 0);

    ShowThemeAuction();
    EXPECT_EQ(page_->findChild<KitLabel*>(QStringLiteral("标签_竞价"))->Text(),
              "机器人板块  05-10 股票集合竞价情况");
    SuperList* list = page_->AuctionList();
    ASSERT_EQ(list->RowCount(), 2);
    EXPECT_EQ(list->RowHeight(0), 40);
    EXPECT_EQ(list->Text(0, 0), "甲\r\n600001\r\n1");
    EXPECT_EQ(list->CellSlotText(0, 0, 1), "2");
    EXPECT_EQ(list->CellSlotColor(0, 0, 1), 0xffff0000u);
    EXPECT_EQ(list->CellSlotText(1, 2, 1), "-1.0");
    EXPECT_EQ(list->CellSlotColor(1, 2, 1), 0xff00ff00u);
    EXPECT_EQ(list->TextColor(0, 0), 0xffffff00u);
    EXPECT_EQ(list->Text(1, 6), "灵巧手");

    EXPECT_FALSE(EmptyViewNoteShown(list));
    // A failed auction request says so over the empty list; the page's clearing takes the line away.
    plateAuctionText.Set({"2024-05-09", ""});
    selectedThemeName.Set("算力");
    page_->ThemeNameLabel()->SetText("算力");
    ShowThemeAuction();
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_EQ(EmptyViewNote(list), "数据获取失败 05-10");
    EXPECT_TRUE(EmptyViewNoteShown(list));
    ClearThemeAuction();
    EXPECT_EQ(EmptyViewNote(list), "");
    EXPECT_EQ(page_->findChild<KitLabel*>(QStringLiteral("标签_竞价"))->Text(), "");
    plateAuctionText.Set({"2024-05-09", Input().plateAuction});
    page_->ThemeNameLabel()->SetText("机器人");

    // The worker form hands the same rows over.
    list->DeleteAllRows();
    ShowThemeAuctionThread(0);
    for (int i = 0; i < 500 && list->RowCount() == 0; ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(list->RowCount(), 2);
    EXPECT_EQ(KitThreadViolations(), 0);
}

// The red board count stands on the code's line of the stock cell: its ink keeps a digit's width clear of
// the code's digits, and it shows whole inside the cell.
TEST_F(ThemeAuctionTest, TheBoardCountKeepsClearOfTheCode) {
    themeDayList.Set({"2024-05-08", "2024-05-09", "2024-05-10"});
    PickDayColumn(2);
    tradingDaysText.Set(Input().tradingDays);
    plateAuctionText.Set({"2024-05-09", Input().plateAuction});
    page_->ThemeNameLabel()->SetText("机器人");
    page_->ApplyLeaderGrid(LayOutLeaderGrid({"2024-05-08", "2024-05-09", "2024-05-10"}));
    page_->Grid()->setCurrentCell(3, 2);
    FillThemeLimitUpList({"机器人、芯片@600001$2|甲|1715218000", "灵巧手@600003$3|丙|1715218100",
                          "减速器@600002$1|乙|1715218200"},
                         0);
    page_->ShowAsCurrentPage();
    page_->Grid()->setFixedHeight(250);  // room for the rows below the grid
    page_->CompareTabs()->SetCurrent(1);
    ShowThemeAuction();
    SuperList* list = page_->AuctionList();
    ASSERT_EQ(list->RowCount(), 3);
    list->SetCurrentRow(-1);
    QApplication::processEvents();
    ASSERT_GE(list->viewport()->height(), 3 * 40);
    const QImage image = list->viewport()->grab().toImage();
    const QColor red(0xFF, 0, 0);
    const int gap = QFontMetrics(list->font()).horizontalAdvance(QLatin1Char('0'));
    for (int row = 0; row < list->RowCount(); ++row) {
        SCOPED_TRACE(list->Text(row, 0));
        const QRect cell = list->visualRect(list->Model()->index(row, 0));
        const QColor back = image.pixelColor(cell.bottomRight() - QPoint(1, 1));
        const QColor text = QColor::fromRgba(list->TextColor(row, 0) ? list->TextColor(row, 0) : 0xffffffffu);
        // The board count's ink, and the code's on the lines the count takes.
        const ink::Span boards = ink::Columns(image, cell, red, back);
        ASSERT_FALSE(boards.Empty());
        int top = cell.bottom(), bottom = cell.top();
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = boards.left; x <= boards.right; ++x)
                if (ink::Inked(image.pixelColor(x, y), red, back)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        const ink::Span code =
            ink::Columns(image, QRect(cell.left(), top, cell.width(), bottom - top + 1), text, back);
        ASSERT_FALSE(code.Empty());
        EXPECT_GE(boards.left - code.right, gap - 2) << "the board count covers the code";
        // One digit, whole: no "…" in its place.
        EXPECT_LE(boards.right, cell.right());
        EXPECT_LT(boards.right - boards.left, 2 * gap);
    }
}

}  // namespace
