// The next-day auction window: a theme's cached limit-up stocks of a day against KaiPanLa's opening
// auction and close of the next day (recorded-style answers), and the cross-marking of the three lists.
#include "harvane/themes/next_day_auction_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

#include "common/client_link.h"
#include "common/clock.h"
#include "common/data_file.h"
#include "common/json_reader.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "harvane/boards/limit_up_cache.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"
#include "support/ended_workers.h"
#include "support/fake_window_system.h"
#include "support/fixtures.h"
#include "support/held_answer.h"
#include "support/limit_up_records.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace {

using Texts = std::vector<std::string>;

const std::string kLive = "/apphwhq.longhuvip.com/w1/api/index.php";
const std::string kHistory = "/apphis.longhuvip.com/w1/api/index.php";

std::string Fixture(const std::string& name) {
    return ReadFixture("themes/" + name);
}

// The cached stocks of 机器人 on 2024-05-09, in file order (not in limit-up order).
JsonReader AuctionCache() {
    JsonReader cache;
    cache.ParseJsonText(R"({"选股宝":{"2024-05-09":{}}})");
    const JsonPath theme = JsonPath().Key("选股宝").Key("2024-05-09").Key("机器人");
    for (const std::string& record : {CachedStockRecord("000303.SZ", "丙", 1, "1715220000", "300000000"),
                                      CachedStockRecord("600301.SS", "甲", 3, "1715218500", "1234567890"),
                                      CachedStockRecord("600302.SS", "乙", 2, "1715217903", "2000000000"),
                                      CachedStockRecord("300304.SZ", "丁", 1, "1715220600", "450000000"),
                                      CachedStockRecord("600305.SS", "戊", 1, "1715230800", "100000000"),
                                      CachedStockRecord("600306", "己", 1, "1715234400", "100000000")})
        cache.AddArrayItem(record, theme, true);
    return cache;
}

Texts Column(const std::vector<ListRow>& rows, int column) {
    Texts out;
    for (const ListRow& r : rows) out.push_back(r.Text(column));
    return out;
}

Texts Column(SuperList* list, int column) {
    Texts out;
    for (int r = 0; r < list->RowCount(); ++r) out.push_back(list->Text(r, column));
    return out;
}

}  // namespace

TEST(NextDayAuction, RequestsLiveForTheTradingDateAndDatedOtherwise) {
    const NextDayAuctionUrls live = NextDayAuctionRequestUrls("2024-05-10", "2024-05-10");
    EXPECT_EQ(
        live.close,
        "https://apphwhq.longhuvip.com/w1/api/index.php?Order=1&a=ZhiShuStockList_W8&st=100&c=ZhiShuRanking"
        "&RStart=0925&REnd=1500&apiv=w34&Type=-4&PlateID=801900&");
    EXPECT_EQ(
        live.auction,
        "https://apphwhq.longhuvip.com/w1/api/index.php?Order=1&a=ZhiShuStockList_W8&st=100&c=ZhiShuRanking"
        "&PhoneOSNew=1&RStart=0925&old=1&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&IsZZ=0&Token=0&Index=0"
        "&REnd=0930&apiv=w29&Type=1&UserID=0&PlateID=801900&");
    const NextDayAuctionUrls past = NextDayAuctionRequestUrls("2024-05-10", "2024-05-13");
    EXPECT_EQ(
        past.close,
        "https://apphis.longhuvip.com/w1/api/index.php?Order=1&a=ZhiShuStockList_W8&st=150&c=ZhiShuRanking"
        "&Date=2024-05-10&Type=6&PlateID=801900&");
    EXPECT_EQ(
        past.auction,
        "https://apphis.longhuvip.com/w1/api/index.php?Order=1&a=ZhiShuStockList_W8&st=300&c=ZhiShuRanking"
        "&PhoneOSNew=1&RStart=0925&old=1&IsZZ=0&Token=0&Index=0&REnd=0930&apiv=w29&Type=9&UserID=0"
        "&PlateID=801900&Date=2024-05-10&");
}

TEST(NextDayAuction, BuildsTheThreeListsFromTheCacheAndBothAnswers) {
    const NextDayAuctionLists lists = BuildNextDayAuction(
        AuctionCache(), "2024-05-09", "机器人", Fixture("auction_close.json"), Fixture("auction_open.json"));
    // Yesterday: earliest limit-up first; a code without "." is listed and matches nothing.
    EXPECT_EQ(Column(lists.yesterday, 1), (Texts{"乙\r\n600302", "甲\r\n600301", "丙\r\n000303",
                                                 "丁\r\n300304", "戊\r\n600305", "己\r\n"}));
    EXPECT_EQ(Column(lists.yesterday, 0), (Texts{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(lists.yesterday[1].Text(3), "09:35:00");
    EXPECT_EQ(lists.yesterday[1].Text(4), "12.35亿");
    EXPECT_EQ(lists.yesterday[1].Text(2), "3");
    EXPECT_EQ(lists.yesterday[1].height, 30);
    for (int c = 0; c < 5; ++c) EXPECT_EQ(lists.yesterday[0].Colour(c), kAuctionSoftWhite) << c;

    // The auction: three sealed by seal amount, then the open ones by change, numbered on; 戊 stands
    // twice in the answer and is listed once, from its first row.
    struct Row {
        const char *number, *name, *change, *price, *seal, *amount;
        std::uint32_t nameColour, changeColour;
    };
    const Row expected[] = {
        {"1", "乙\r\n600302", "9.99%", "5.5", "1235万", "1.23亿", kCellRed, kCellRed},
        {"2", "丙\r\n000303", "10%", "7", "3000万", "10万", kCellRed, kCellRed},
        {"3", "甲\r\n600301", "10.01%", "12.35", "5000万", "1235万", kCellRed, kCellRed},
        {"4", "丁\r\n300304", "-2.5%", "8.1", "", "235万", kAuctionSoftWhite, kCellGreen},
        {"5", "戊\r\n600305", "3.1%", "6", "", "3万", kAuctionSoftWhite, kCellRed},
    };
    ASSERT_EQ(lists.auction.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const ListRow& r = lists.auction[i];
        const Row& e = expected[i];
        EXPECT_EQ(r.Text(0), e.number);
        EXPECT_EQ(r.Text(1), e.name);
        EXPECT_EQ(r.Text(2), e.change);
        EXPECT_EQ(r.Text(3), e.price);
        EXPECT_EQ(r.Text(4), e.seal);
        EXPECT_EQ(r.Text(5), e.amount);
        EXPECT_EQ(r.Colour(1), e.nameColour);
        EXPECT_EQ(r.Colour(2), e.changeColour);
        for (int c : {0, 3, 4, 5}) EXPECT_EQ(r.Colour(c), kAuctionSoftWhite) << c;
    }

    // The close: largest change first, numbered by the place above; a seal of "0" stays "0".
    EXPECT_EQ(Column(lists.close, 1),
              (Texts{"甲\r\n600301", "丙\r\n000303", "丁\r\n300304", "乙\r\n600302"}));
    EXPECT_EQ(Column(lists.close, 0), (Texts{"2", "3", "4", "1"}));
    EXPECT_EQ(Column(lists.close, 3), (Texts{"0", "1.23亿", "1235万", "0"}));
    EXPECT_EQ(Column(lists.close, 4), (Texts{"12.35亿", "3亿", "4.5亿", "20亿"}));
    EXPECT_EQ(lists.close[0].Colour(2), kCellRed);
    EXPECT_EQ(lists.close[3].Colour(2), kCellGreen);

    // A failed request leaves its list empty; a theme the cache lacks leaves all three empty.
    const NextDayAuctionLists noClose =
        BuildNextDayAuction(AuctionCache(), "2024-05-09", "机器人", "", Fixture("auction_open.json"));
    EXPECT_TRUE(noClose.close.empty());
    EXPECT_EQ(noClose.auction.size(), 5u);
    const NextDayAuctionLists noTheme = BuildNextDayAuction(
        AuctionCache(), "2024-05-09", "芯片", Fixture("auction_close.json"), Fixture("auction_open.json"));
    EXPECT_TRUE(noTheme.yesterday.empty() && noTheme.auction.empty() && noTheme.close.empty());
}

namespace {

constexpr WindowSystem::Handle kTdxWindow = 11;

class NextDayAuctionWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetProgramFolder(folder_.Path());
        InitGlobals();
        SetWindowSystem(&fake_);
        fake_.windows = {{kTdxWindow, kTdxWindowClass}};
        // The feature switch, which nothing in the program turns on.
        extraFeaturesFlag.store(1);
        themeDayList.Set({"2024-05-08", "2024-05-09", "2024-05-10"});
        limitUpListDayColumn.store(3);
        limitUpListTheme.Set("机器人");
        currentTradingDate.Set("2024-05-13");
        JsonReader cache = AuctionCache();
        ASSERT_TRUE(SaveJsonDataFile(DataFilePath(kLimitUpCacheFile), cache));
        server_.Answer("GET", kHistory, "Type=6", OkAnswer(Fixture("auction_close.json")));
        server_.Answer("GET", kHistory, "Type=9", OkAnswer(Fixture("auction_open.json")));
    }
    void TearDown() override {
        if (window_) delete window_.data();
        // The test's workers end while its server and folder are still there: one still running would ask
        // the next test's server.
        EXPECT_TRUE(WaitForWorkersToEnd()) << "a worker of this test still runs";
        EXPECT_EQ(KitThreadViolations(), 0);
        SetWindowSystem(nullptr);
        ClearTestClock();
        SetProgramFolder("");
        InitGlobals();
    }
    void Click(SuperList* list, int row) {
        list->ScrollToRow(row);
        const QRect cell = list->visualRect(list->Model()->index(row, 2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }
    static Texts Marked(SuperList* list) {
        Texts out;
        for (int r = 0; r < list->RowCount(); ++r)
            if (list->CellSkin(r, 1) == kAuctionHighlightSkin ||
                list->Model()->index(r, 1).data(Qt::BackgroundRole).value<QBrush>().color().rgba() ==
                    kAuctionHighlightSkin)
                out.push_back(AuctionRowCode(list->Text(r, 1)) + "@" + std::to_string(r));
        return out;
    }
    std::vector<std::uintptr_t> TdxCodes() const {
        std::vector<std::uintptr_t> codes;
        for (const auto& m : fake_.posted)
            if (m.window == kTdxWindow) codes.push_back(m.wParam);
        return codes;
    }

    TempFolder folder_;
    TestServer server_;
    ScopedBaseUrl redirect_{server_};
    FakeWindowSystem fake_;
    QPointer<NextDayAuctionWindow> window_;
};

}  // namespace

// An answer row past the rows its request asks for, or without its code or name, matches no stock.
TEST(NextDayAuction, RowsPastTheRequestOrWithoutTheirStockMatchNothing) {
    const auto answer = [](int fillers, const std::string& last) {
        std::string out = R"({"list":[)";
        for (int i = 0; i < fillers; ++i) out += "[\"" + std::to_string(600500 + i) + "\",\"股\"],";
        return out + last + "]}";
    };
    const std::string jia =
        R"(["600301","甲","","","","","5","","8","","100","7","","","","","","","","","",)"
        R"("","","","","","","","0"])";
    const std::string nameless =
        R"(["600301","","","","","","5","","8","","100","7","","","","","","","","",)"
        R"("","","","","","","","","0"])";
    struct Case {
        const char* what;
        std::string close, auction;
        std::size_t closeRows, auctionRows;
    };
    for (const Case& c : std::vector<Case>{
             {"within the requests", answer(0, jia), answer(0, jia), 1, 1},
             {"past the requests", answer(kNextDayCloseRows, jia), answer(kNextDayAuctionRows, jia), 0, 0},
             {"without a name", answer(0, nameless), answer(0, nameless), 0, 0},
         }) {
        SCOPED_TRACE(c.what);
        const NextDayAuctionLists lists =
            BuildNextDayAuction(AuctionCache(), "2024-05-09", "机器人", c.close, c.auction);
        EXPECT_EQ(lists.close.size(), c.closeRows);
        EXPECT_EQ(lists.auction.size(), c.auctionRows);
    }
}

// The close and the auction lists left without rows say why: their answer did not come (a status other
// than 2xx, not JSON, an object where its list stands) with the column's day, or it lists none of the
// theme's stocks. Filled lists show no note; the list from the cache never has one.
TEST_F(NextDayAuctionWindowTest, AnEmptyAuctionOrCloseListSaysWhy) {
    const std::string failed = "数据获取失败 2024-05-10";
    struct Case {
        const char* what;
        CannedAnswer close, auction;
        std::string closeNote, auctionNote;
    } cases[] = {
        {"both 500", CannedAnswer{500, "", {}, "error"}, CannedAnswer{502, "", {}, "error"}, failed, failed},
        {"close not JSON", OkAnswer("<html>busy</html>"), OkAnswer(Fixture("auction_open.json")), failed, ""},
        {"auction an object for the list", OkAnswer(Fixture("auction_close.json")),
         OkAnswer(R"({"list":{}})"), "", failed},
        {"none of the stocks", OkAnswer(R"({"list":[["600999","别的"]]})"), OkAnswer(R"({"list":[]})"),
         "无数据", "无数据"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_.Answer("GET", kHistory, "Type=6", c.close);
        server_.Answer("GET", kHistory, "Type=9", c.auction);
        window_ = OpenNextDayAuctionWindow();
        ASSERT_TRUE(window_);
        EXPECT_EQ(window_->YesterdayList()->RowCount(), 6);
        EXPECT_EQ(EmptyViewNote(window_->YesterdayList()), "");
        EXPECT_EQ(EmptyViewNote(window_->CloseList()), c.closeNote);
        EXPECT_EQ(EmptyViewNote(window_->AuctionList()), c.auctionNote);
        EXPECT_EQ(window_->CloseList()->RowCount() == 0, !c.closeNote.empty());
        EXPECT_EQ(window_->AuctionList()->RowCount() == 0, !c.auctionNote.empty());
        if (&c == cases) {
            if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty()) {
                QTest::qWait(200);
                EXPECT_TRUE(window_->grab().save(dir + QStringLiteral("/next_day_auction_failed.png")));
            }
        }
        delete window_.data();
    }
}

// A change or a price the auction answer lacks shows nothing: no lone "%", no 0.
TEST(NextDayAuction, AFigureTheAuctionLacksShowsNothing) {
    const std::string row = R"({"list":[["600301","甲",null,null,null,null,null,null,null,null,null,null]]})";
    const NextDayAuctionLists lists = BuildNextDayAuction(AuctionCache(), "2024-05-09", "机器人", row, row);
    ASSERT_EQ(lists.auction.size(), 1u);
    EXPECT_EQ(lists.auction[0].Text(2), "");
    EXPECT_EQ(lists.auction[0].Text(3), "");
    EXPECT_EQ(lists.auction[0].Text(5), "");
    ASSERT_EQ(lists.close.size(), 1u);
    for (int c : {2, 3, 4}) EXPECT_EQ(lists.close[0].Text(c), "") << c;
    EXPECT_FALSE(lists.auctionFailed);
    EXPECT_FALSE(lists.closeFailed);
}

TEST_F(NextDayAuctionWindowTest, OpensOnlyWithTheExtraFeaturesAndFillsItsThreeLists) {
    extraFeaturesFlag.store(0);
    EXPECT_EQ(OpenNextDayAuctionWindow(), nullptr);
    EXPECT_EQ(server_.RequestCount(), 0u);

    extraFeaturesFlag.store(1);
    window_ = OpenNextDayAuctionWindow();
    ASSERT_TRUE(window_);
    NextDayAuctionWindow* w = window_;
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("昨日涨停今日表现"));
    EXPECT_EQ(w->objectName(), QStringLiteral("窗口EX2"));
    EXPECT_EQ(w->Control<KitLabel>("标签EX2")->Text(), "今日早盘竞价");
    // The close first, then the auction, both dated for the column's day.
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0].query.find("&Type=6&"), std::string::npos);
    EXPECT_NE(requests[1].query.find("&Type=9&"), std::string::npos);
    EXPECT_NE(requests[1].query.find("Date=2024-05-10&"), std::string::npos);

    EXPECT_EQ(w->YesterdayList()->RowCount(), 6);
    EXPECT_EQ(w->AuctionList()->RowCount(), 5);  // 戊 once, though its answer repeats it
    EXPECT_EQ(Column(w->CloseList(), 0), (Texts{"2", "3", "4", "1"}));
    EXPECT_EQ(w->AuctionList()->TextColor(0, 1), kCellRed);
    EXPECT_EQ(w->CloseList()->TextColor(3, 2), kCellGreen);
    EXPECT_TRUE(w->YesterdayList()->isColumnHidden(5));
    EXPECT_EQ(w->AuctionList()->ColumnTitle(4), "封单额");
}

TEST_F(NextDayAuctionWindowTest, AClickMarksTheStockInEveryListAndLinksTongDaXinWhenAsked) {
    window_ = OpenNextDayAuctionWindow();
    NextDayAuctionWindow* w = window_;
    w->resize(1200, 700);
    w->show();
    QApplication::processEvents();

    // HV_SCREENSHOT_DIR set: the window as drawn is saved there as next_day_auction.png.
    if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty()) {
        EXPECT_TRUE(w->grab().save(dir + QStringLiteral("/next_day_auction.png")));
    }
    // 戊 stands once in the auction list (its answer repeats it), once in yesterday's, not in the close.
    Click(w->YesterdayList(), 4);
    EXPECT_EQ(Marked(w->YesterdayList()), Texts{"600305@4"});
    EXPECT_EQ(Marked(w->AuctionList()), Texts{"600305@4"});
    EXPECT_TRUE(Marked(w->CloseList()).empty());
    EXPECT_TRUE(TdxCodes().empty());  // 联动通达信 is not "真"

    // A click on 甲 in the close list moves the marks; TongDaXin gets the code when linked.
    WriteSettingFlag(settings::kLinkTongDaXin, true);
    Click(w->CloseList(), 0);
    EXPECT_EQ(Marked(w->CloseList()), Texts{"600301@0"});
    EXPECT_EQ(Marked(w->YesterdayList()), Texts{"600301@1"});
    EXPECT_EQ(Marked(w->AuctionList()), Texts{"600301@2"});
    EXPECT_EQ(TdxCodes(), std::vector<std::uintptr_t>{7600301});

    // Other click codes: nothing in the auction and yesterday lists, the close list acts on any.
    w->OnMorningAuctionListClick(0, SuperList::kRightClick);
    w->OnYesterdayLimitUpListClick(0, SuperList::kDoubleClick);
    EXPECT_EQ(Marked(w->CloseList()), Texts{"600301@0"});
    w->OnTodayCloseListClick(3, SuperList::kRightClick);
    EXPECT_EQ(Marked(w->YesterdayList()), Texts{"600302@0"});
    EXPECT_EQ(Marked(w->AuctionList()), Texts{"600302@0"});
}

TEST_F(NextDayAuctionWindowTest, NoDayBeforeAsksNothingAndAMissingDayStillAsks) {
    limitUpListDayColumn.store(1);
    window_ = OpenNextDayAuctionWindow();
    EXPECT_EQ(window_->YesterdayList()->RowCount(), 0);
    EXPECT_EQ(server_.RequestCount(), 0u);
    delete window_.data();

    // The newest trading day known as the column's day, on its own date (still being traded): the live
    // requests, also while the trading date lags it (the program started before the feed listed it); a
    // day the cache lacks lists nothing of its own but still asks both.
    SetTestClock(MakeDateTime(2024, 5, 9, 14, 0));
    limitUpListDayColumn.store(2);
    themeDayList.Set({"2024-05-08", "2024-05-09"});
    server_.Answer("GET", kLive, "Type=-4", OkAnswer(Fixture("auction_close.json")));
    server_.Answer("GET", kLive, "Type=1", OkAnswer(Fixture("auction_open.json")));
    for (const char* tradingDate : {"2024-05-09", "2024-05-08"}) {
        SCOPED_TRACE(tradingDate);
        currentTradingDate.Set(tradingDate);
        tradingDaysText.Set(std::string(tradingDate) + "\r\n2024-05-07");
        server_.ForgetRequests();
        window_ = OpenNextDayAuctionWindow();
        const auto requests = server_.Requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].path, kLive);
        EXPECT_EQ(requests[1].path, kLive);
        EXPECT_EQ(window_->YesterdayList()->RowCount(), 0);
        EXPECT_EQ(window_->AuctionList()->RowCount(), 0);
        delete window_.data();
    }
    currentTradingDate.Set("2024-05-09");

    // Once the clock has left that day (after midnight, the Saturday, the next trading day before the
    // program knows it) it is over: asked with its date.
    server_.Reset();
    server_.Answer("GET", kHistory, "Type=6", OkAnswer(Fixture("auction_close.json")));
    server_.Answer("GET", kHistory, "Type=9", OkAnswer(Fixture("auction_open.json")));
    for (const double now : {MakeDateTime(2024, 5, 10, 0, 30), MakeDateTime(2024, 5, 11, 12, 0),
                             MakeDateTime(2024, 5, 13, 10, 0)}) {
        SetTestClock(now);
        server_.ForgetRequests();
        window_ = OpenNextDayAuctionWindow();
        const auto requests = server_.Requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].path, kHistory);
        EXPECT_EQ(requests[1].path, kHistory);
        EXPECT_NE(requests[1].query.find("Date=2024-05-09&"), std::string::npos);
        delete window_.data();
    }
    SetTestClock(MakeDateTime(2024, 5, 9, 14, 0));

    // The mood chart's end stepped back to that day made it the trading date, but a later trading day
    // is known: the day is asked with its date, never today's live lists.
    tradingDaysText.Set("2024-05-10\r\n2024-05-09\r\n2024-05-08");
    server_.Reset();
    server_.Answer("GET", kHistory, "Type=6", OkAnswer(Fixture("auction_close.json")));
    server_.Answer("GET", kHistory, "Type=9", OkAnswer(Fixture("auction_open.json")));
    window_ = OpenNextDayAuctionWindow();
    const auto dated = server_.Requests();
    ASSERT_EQ(dated.size(), 2u);
    EXPECT_EQ(dated[0].path, kHistory);
    EXPECT_EQ(dated[1].path, kHistory);
    EXPECT_NE(dated[1].query.find("Date=2024-05-09&"), std::string::npos);
}

// While an opening's requests run, the user may pick another theme or day column in the themes grid, or
// open the window again from the day menu. The opening, its close answer held back until the later trigger
// is done, shows the theme and days it was opened for, as an opening alone shows them; a later window shows
// its own.
TEST_F(NextDayAuctionWindowTest, AnOpeningAnsweringLastShowsTheThemeAndDayItWasOpenedFor) {
    InitKit();  // the requests pump window events while they wait
    JsonReader cache = AuctionCache();
    cache.AddArrayItem(CachedStockRecord("600307.SS", "庚", 1, "1715221000"),
                       JsonPath().Key("选股宝").Key("2024-05-09").Key("芯片"), true);
    ASSERT_TRUE(SaveJsonDataFile(DataFilePath(kLimitUpCacheFile), cache));
    struct Lists {
        Texts yesterday, auction, close;
        std::string auctionNote, closeNote;
    };
    const auto lists = [](NextDayAuctionWindow* w) {
        return Lists{Column(w->YesterdayList(), 1), Column(w->AuctionList(), 1), Column(w->CloseList(), 1),
                     EmptyViewNote(w->AuctionList()), EmptyViewNote(w->CloseList())};
    };
    const auto expectSame = [](const Lists& a, const Lists& b) {
        EXPECT_EQ(a.yesterday, b.yesterday);
        EXPECT_EQ(a.auction, b.auction);
        EXPECT_EQ(a.close, b.close);
        EXPECT_EQ(a.auctionNote, b.auctionNote);
        EXPECT_EQ(a.closeNote, b.closeNote);
    };
    // The opening alone.
    window_ = OpenNextDayAuctionWindow();
    ASSERT_TRUE(window_);
    const Lists alone = lists(window_);
    ASSERT_EQ(alone.yesterday.size(), 6u);
    delete window_.data();

    struct Case {
        const char* what;
        std::function<void()> pick;  // as a click in the grid sets them
        bool reopen;
        Texts laterYesterday;  // the later window's cached stocks
        const char* laterDay;  // the day its requests ask
    } cases[] = {
        {"another theme picked", [] { limitUpListTheme.Set("芯片"); }, false, {}, ""},
        {"another day column picked", [] { limitUpListDayColumn.store(2); }, false, {}, ""},
        {"the window opened for another theme",
         [] { limitUpListTheme.Set("芯片"); },
         true,
         {"庚\r\n600307"},
         "Date=2024-05-10&"},
        {"the window opened for another day",
         [] { limitUpListDayColumn.store(2); },
         true,
         {},
         "Date=2024-05-09&"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        limitUpListTheme.Set("机器人");
        limitUpListDayColumn.store(3);
        server_.Reset();
        HeldAnswer held;
        server_.Handle("GET", kHistory, "Type=6", held.Handler(OkAnswer(Fixture("auction_close.json")), 1));
        server_.Answer("GET", kHistory, "Type=9", OkAnswer(Fixture("auction_open.json")));
        QPointer<NextDayAuctionWindow> later;
        // Once the opening asked its close: the later trigger, then the held answer.
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(QTest::qWaitFor([&] { return held.Seen() == 1; }, 5000));
            c.pick();
            if (c.reopen) {
                later = OpenNextDayAuctionWindow();
                ASSERT_TRUE(later);
                EXPECT_EQ(Column(later->YesterdayList(), 1), c.laterYesterday);
                EXPECT_NE(server_.LastRequest().query.find(c.laterDay), std::string::npos);
            }
            held.Release();
        });
        window_ = OpenNextDayAuctionWindow();  // returns once its lists are written
        ASSERT_TRUE(window_);
        expectSame(lists(window_), alone);
        EXPECT_NE(server_.Requests()[0].query.find("Date=2024-05-10&"), std::string::npos);
        if (later) {
            EXPECT_EQ(Column(later->YesterdayList(), 1), c.laterYesterday);
            delete later.data();
        }
        delete window_.data();
    }
}
