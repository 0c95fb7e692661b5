#include "harvane/sectors/stock_list_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QToolTip>
#include <atomic>
#include <thread>

#include "common/client_link.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/platform/window_system.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/sectors/auction_list.h"
#include "harvane/sectors/auction_view.h"
#include "harvane/sectors/plate_stocks.h"
#include "harvane/sectors/sector_playback.h"
#include "harvane/state/settings.h"
#include "sector_answers.h"
#include "sector_test_env.h"
#include "support/fixtures.h"
#include "support/ink.h"

namespace {

// A window system with one TongDaXin window (or none) that records what is posted to it.
class FakeTdx : public WindowSystem {
  public:
    bool running = true;
    std::vector<std::pair<Handle, std::uintptr_t>> posted;  // window, wParam
    std::vector<TopWindow> TopLevelWindows() override {
        return running ? std::vector<TopWindow>{{7, kTdxWindowClass, ""}} : std::vector<TopWindow>{};
    }
    std::vector<Handle> FindWindowsByClass(const std::string& c) override {
        return running && c == kTdxWindowClass ? std::vector<Handle>{7} : std::vector<Handle>{};
    }
    Handle ChildById(Handle, int) override { return 0; }
    unsigned RegisterMessage(const std::string&) override { return 0xC123; }
    bool Post(Handle w, unsigned, std::uintptr_t wParam, std::intptr_t) override {
        posted.push_back({w, wParam});
        return true;
    }
    void SendText(Handle, const std::string&) override {}
    std::optional<std::vector<std::string>> ProcessNames() override { return std::vector<std::string>{}; }
};

class StockListViewTest : public SectorWindowFixture {
  protected:
    void SetUp() override {
        SectorWindowFixture::SetUp();
        AnswerPlateStockRequests(server_);
        sectorWindowOpenMode.store(2);
        window_ = OpenSettledSectorWindow();
        currentPlateCode.Set("801001");
        currentPlateName.Set("机器人");
    }
    void TearDown() override {
        SetWindowSystem(nullptr);
        SetMessageBoxHook({});
        SectorWindowFixture::TearDown();
    }
    SuperList* Stocks() const { return window_->Control<SuperList>("超级列表框_涨停"); }
    // Loads the plate's stocks of `day` (four rows) and waits until the load has hidden its label and
    // the company panels show the first stock.
    // The plate's stocks, the first of which has three hot plates (机器人、人形机器人、减速器).
    void AnswerThreeHotPlatesInTheFirstRow() {
        std::string answer = ReadFixture("sectors/plate_stocks.json");
        const std::string twoPlates = R"(\u673a\u5668\u4eba\u3001\u82af\u7247)";  // 机器人、芯片
        ASSERT_NE(answer.find(twoPlates), std::string::npos);
        answer.replace(answer.find(twoPlates), twoPlates.size(), "机器人、人形机器人、减速器");
        for (KaiPanLaHost host : {KaiPanLaHost::kLive, KaiPanLaHost::kHistory})
            server_.Answer("GET", "/" + KaiPanLaHostName(host) + "/w1/api/index.php", "a=ZhiShuStockList_W8",
                           OkAnswer(answer));
    }

    void LoadAndWait(const std::string& day) {
        auto* label = window_->Control<KitLabel>("标签_板块整理");
        Stocks()->DeleteAllRows();
        ClearCompanyPanels(*window_);
        LoadPlateStocksThread(*window_, "801001", day, "1", "1", "6");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Stocks()->RowCount() == 4 && !label->isVisible() && CompanyPanelsFilled(*window_); },
            5000));
    }

    SectorWindow* window_ = nullptr;
};

TEST_F(StockListViewTest, LoadFillsTheListAndMakesTheFirstStockCurrent) {
    LoadAndWait("2024-02-08");
    SuperList* list = Stocks();
    ASSERT_EQ(list->RowCount(), 4);
    EXPECT_EQ(list->Text(0, 2), "丁\r\n300001\r\n");
    EXPECT_EQ(list->RowHeight(0), 35);
    EXPECT_EQ(list->CellSlotText(0, 5, 0), "13:30:00");
    EXPECT_EQ(list->CellSlotText(1, 2, 0), "破板");
    EXPECT_EQ(list->CellSlotColor(1, 2, 0), 0xFF80E000u);
    EXPECT_EQ(list->TextColor(1, 4), 0xFF80E000u);
    EXPECT_EQ(currentStockName.Get(), "丁");
    EXPECT_EQ(currentStockCode.Get(), "300001") << "the panels' toolbars work on the stock they show";
    EXPECT_EQ(window_->Control<KitLabel>("标签_股票名称")->Text(), "丁");
    EXPECT_EQ(ReadDataFile(PlateStocksCachePath("机器人")).substr(0, 7), "300001@");
    EXPECT_EQ(KitThreadViolations(), 0);
}

// A failed ranking request (an error status whatever its body, an answer without the list) leaves the
// list empty with one line saying so and the day; a day whose ranking holds no stocks says "无数据"; a
// list with stocks shows no line.
TEST_F(StockListViewTest, AFailedLoadSaysSoAnEmptyDaySaysNoData) {
    const struct {
        CannedAnswer answer;
        const char* note;
    } cases[] = {
        {CannedAnswer{500, "", {}, "<html>error</html>"}, "数据获取失败 2024-02-07"},
        {OkAnswer(R"({"list":[],"errcode":"0"})"), "无数据"},
        {CannedAnswer{500, "", {}, ReadFixture("sectors/plate_stocks.json")}, "数据获取失败 2024-02-07"},
        {OkAnswer(R"({"list":{},"errcode":"0"})"), "数据获取失败 2024-02-07"},
        {OkAnswer(R"({"data":{}})"), "数据获取失败 2024-02-07"},
    };
    auto* label = window_->Control<KitLabel>("标签_板块整理");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        for (KaiPanLaHost host : {KaiPanLaHost::kLive, KaiPanLaHost::kHistory})
            server_.Answer("GET", "/" + KaiPanLaHostName(host) + "/w1/api/index.php", "a=ZhiShuStockList_W8",
                           c.answer);
        LoadPlateStocksThread(*window_, "801001", "2024-02-07", "1", "1", "6");
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !label->isVisible() && EmptyViewNoteShown(Stocks()); }, 5000));
        EXPECT_EQ(EmptyViewNote(Stocks()), c.note);
        EXPECT_EQ(Stocks()->RowCount(), 0);
    }
    AnswerPlateStockRequests(server_);
    LoadAndWait("2024-02-08");
    EXPECT_FALSE(EmptyViewNoteShown(Stocks()));
}

// A load for no plate (a hot concept's row has no code) asks nothing, and no row of the plate before stays
// under the new plate.
TEST_F(StockListViewTest, ALoadForNoPlateLeavesNoRowOfThePlateBefore) {
    LoadAndWait("2024-02-08");
    ASSERT_EQ(Stocks()->RowCount(), 4);
    LoadPlateStocksThread(*window_, "", "2024-02-08", "1", "1", "6");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Stocks()->RowCount() == 0 && EmptyViewNoteShown(Stocks()); }, 5000));
    EXPECT_EQ(EmptyViewNote(Stocks()), "无数据");
}

// A stock's hot plates stand one a line in 热门板块: a row holding three grows so that the third shows
// whole (none of its ink at the row's foot), with and without the industry line; a row of fewer plates
// keeps its height.
TEST_F(StockListViewTest, EveryHotPlateLineShowsWhole) {
    ASSERT_NO_FATAL_FAILURE(AnswerThreeHotPlatesInTheFirstRow());
    window_->resize(1600, 920);
    for (bool industry : {false, true}) {
        SCOPED_TRACE(industry ? "with the industry line" : "without it");
        ASSERT_TRUE(WriteSetting(settings::kSectorIndustry, industry ? "真" : "假"));
        LoadAndWait("2024-02-08");
        SuperList* list = Stocks();
        ASSERT_EQ(list->Text(0, 8),
                  std::string("机器人\r\n人形机器人\r\n减速器\r\n") + (industry ? "\r\n" : ""));
        const int lineSpacing = list->fontMetrics().lineSpacing();
        EXPECT_GE(list->RowHeight(0), 3 * lineSpacing + 2);
        EXPECT_EQ(list->RowHeight(1), industry ? 45 : 35);  // one plate
        list->SetCurrentRow(-1);
        QApplication::processEvents();
        const QImage image = list->viewport()->grab().toImage();
        const QRect cell = list->visualRect(list->model()->index(0, 8));
        const QColor back = image.pixelColor(list->visualRect(list->model()->index(0, 0)).topLeft());
        const QColor cyan(0x00, 0xFF, 0xFF);
        const QRect third(cell.left(), cell.top() + 2 * lineSpacing, cell.width(), lineSpacing);
        EXPECT_GT(ink::Count(image, third, cyan, back), 20) << "the third plate shows";
        EXPECT_EQ(ink::Count(image, QRect(cell.left(), cell.bottom() - 1, cell.width(), 2), cyan, back), 0)
            << "the third plate is cut at the row's foot";
        if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty())
            window_->grab().save(dir + (industry ? QStringLiteral("/sector_hot_plates_industry.png")
                                                 : QStringLiteral("/sector_hot_plates.png")));
    }
}

// With the industry line on, a stock's main businesses run along the foot of its row across the later
// cells. A long list of them ends a digit's width before the third hot plate on that line (which shows
// whole), cut with "…", and shows whole as a tip where the pointer rests on it; in a row whose single
// plate leaves the line free it runs on past the plates' column whole, with no tip.
TEST_F(StockListViewTest, TheBusinessLineKeepsItsGapBeforeTheHotPlates) {
    ASSERT_NO_FATAL_FAILURE(AnswerThreeHotPlatesInTheFirstRow());
    std::string businesses, entries;
    for (const char* name : {"减速器", "伺服系统", "工业机器人本体", "控制器", "精密传动部件", "运动控制卡",
                             "视觉检测设备", "系统集成服务", "智能物流装备"}) {
        businesses += std::string(name) + "、";
        entries += std::string(entries.empty() ? "" : ",") + R"({"name":")" + name + R"(","id":"1"})";
    }
    server_.Answer("GET", ServerPath(CompanyBusinessListUrl("x")),
                   OkAnswer(R"({"status_code":0,"data":{"business_name_list":[)" + entries + "]}}"));
    ASSERT_TRUE(WriteSetting(settings::kSectorIndustry, "真"));
    window_->resize(1600, 920);
    LoadAndWait("2024-02-08");
    SuperList* list = Stocks();
    ASSERT_EQ(list->CellSlotText(0, 2, 3), businesses);
    ASSERT_EQ(list->Text(0, 8), "机器人\r\n人形机器人\r\n减速器\r\n\r\n");
    ASSERT_EQ(list->Text(1, 8), "芯片\r\n\r\n");
    list->SetCurrentRow(-1);
    QApplication::processEvents();
    const QImage image = list->viewport()->grab().toImage();
    const QColor back = image.pixelColor(list->visualRect(list->model()->index(0, 0)).topLeft());
    const QColor orange(0xFF, 0x8C, 0x00), cyan(0x00, 0xFF, 0xFF);  // the businesses, the plates
    const int lineSpacing = list->fontMetrics().lineSpacing();
    const int gap = list->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int row : {0, 1}) {
        SCOPED_TRACE(row == 0 ? "three plates" : "one plate");
        const QRect plates = list->visualRect(list->model()->index(row, 8));
        // The third line of the row, where the businesses run from the price column on.
        const int price = list->visualRect(list->model()->index(row, 3)).left();
        const QRect line(price, plates.top() + 2 * lineSpacing + 1, list->viewport()->width() - price,
                         lineSpacing);
        const ink::Span business = ink::Columns(image, line, orange, back);
        ASSERT_FALSE(business.Empty());
        if (row == 0) {
            const ink::Span third = ink::Columns(image, line & plates, cyan, back);
            ASSERT_FALSE(third.Empty()) << "the third plate shows";
            EXPECT_GE(third.left - business.right, gap - 2) << "the businesses run into the third plate";
        } else {
            EXPECT_GT(business.right, plates.right()) << "a free line keeps the businesses whole";
        }
        const QPoint onBusinesses(business.left + 5, line.center().y());
        HideTip();
        QHelpEvent help(QEvent::ToolTip, onBusinesses, list->viewport()->mapToGlobal(onBusinesses));
        QApplication::sendEvent(list->viewport(), &help);
        EXPECT_EQ(QToolTip::isVisible() && QToolTip::text() == QString::fromStdString(businesses), row == 0);
    }
    if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty())
        window_->grab().save(dir + QStringLiteral("/sector_business_line.png"));
}

// The code under a stock's name is a figure and the tag slot (at x 42 of the name cell) lies on its line:
// in the stock list and in the auction list the tag starts a digit's width after the code's ink, inside
// the cell; a tag too long for the rest of the cell is cut there, never the code, and shows whole as a
// tip where the pointer rests on it.
TEST_F(StockListViewTest, TheTagKeepsItsGapAfterTheCode) {
    window_->resize(1600, 920);
    auto* auction = window_->Control<SuperList>("超级列表框_竞价");
    auction->show();
    const struct {
        SuperList* list;
        QColor code;
    } lists[] = {{Stocks(), QColor(0xC0, 0xC0, 0xC0)}, {auction, QColor(0xEC, 0xEC, 0xEC)}};
    const QColor yellow(0xFF, 0xFF, 0x00);  // the tag
    for (const auto& l : lists) {
        for (const char* tag : {"龙头", "人形机器人龙头"}) {
            SCOPED_TRACE(l.list->objectName().toStdString() + " " + tag);
            PlateStock stock;
            stock.code = "300001";
            stock.name = "丁";
            stock.tag = tag;
            l.list->DeleteAllRows();
            AddStockListRow(*l.list, l.list == Stocks() ? BuildPlateStockRow(stock, 0, "", "", StockRowLook{})
                                                        : BuildAuctionRow(stock, 0));
            l.list->SetCurrentRow(-1);
            QApplication::processEvents();
            const QImage image = l.list->viewport()->grab().toImage();
            const QRect cell = l.list->visualRect(l.list->model()->index(0, 2));
            const int lineSpacing = l.list->fontMetrics().lineSpacing();
            const QRect codeLine(cell.left(), cell.top() + lineSpacing + 1, cell.width(), cell.height());
            const QColor back = image.pixelColor(cell.bottomRight() - QPoint(1, 1));
            const ink::Span code = ink::Columns(image, codeLine, l.code, back);
            const ink::Span shown = ink::Columns(image, codeLine, yellow, back);
            ASSERT_FALSE(code.Empty());
            ASSERT_FALSE(shown.Empty());
            const int gap = l.list->fontMetrics().horizontalAdvance(QLatin1Char('0'));
            EXPECT_GE(code.right - code.left + 5, l.list->fontMetrics().horizontalAdvance("300001"))
                << "the code shows whole";
            EXPECT_GE(shown.left - code.right, gap - 2) << "the tag's ink runs into the code's";
            EXPECT_LE(shown.right, cell.right());

            const QPoint onTag(shown.left + 3, cell.top() + 25);
            HideTip();
            QHelpEvent help(QEvent::ToolTip, onTag, l.list->viewport()->mapToGlobal(onTag));
            QApplication::sendEvent(l.list->viewport(), &help);
            EXPECT_EQ(QToolTip::isVisible() && QToolTip::text() == QString::fromUtf8(tag),
                      std::string(tag) != "龙头")
                << "a cut tag, and only that, tells its whole text";
        }
    }
}

TEST_F(StockListViewTest, RowClicksFollowTheLinkSettings) {
    LoadAndWait("2024-02-08");
    FakeTdx tdx;
    SetWindowSystem(&tdx);
    SelectSectorStock(*window_, 2, 4, kStockRowClick);
    EXPECT_EQ(currentStockCode.Get(), "688001");
    EXPECT_EQ(currentStockName.Get(), "乙");
    EXPECT_EQ(window_->Control<KitLabel>("标签_股票名称")->Text(), "乙");
    EXPECT_TRUE(tdx.posted.empty()) << "links off";

    ASSERT_TRUE(WriteSetting(settings::kLinkTongDaXin, "真"));
    SelectSectorStock(*window_, 1, 2, kStockRowClick);
    ASSERT_EQ(tdx.posted.size(), 1u);
    EXPECT_EQ(tdx.posted[0].second, 7600001u);
    tdx.running = false;
    SelectSectorStock(*window_, 1, 2, kStockRowClick);
    EXPECT_EQ(messages_, std::vector<std::string>{"请打开通达信！"});

    // A real click on a row goes the same way.
    const QRect cell = Stocks()->visualRect(Stocks()->Model()->index(3, 1));
    QTest::mouseClick(Stocks()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(currentStockCode.Get(), "002001");
}

TEST_F(StockListViewTest, OnlyTheTurnoverHeaderReloadsRankedByAmount) {
    LoadAndWait("2024-02-08");
    window_->Control<KitMultiButton>("多功能按钮_开始时间")->SetCaption("2024-02-07");
    const std::size_t before = server_.RequestCount();
    SelectSectorStock(*window_, -1, 4, kStockHeaderClick);
    QTest::qWait(20);
    EXPECT_EQ(server_.RequestCount(), before);
    SelectSectorStock(*window_, -1, 10, kStockHeaderClick);
    ASSERT_TRUE(server_.WaitForRequests(before + 2));
    const RecordedRequest ranking = server_.Requests()[before + 1];
    EXPECT_NE(ranking.query.find("&Type=8&"), std::string::npos);
    EXPECT_NE(ranking.query.find("&Date=2024-02-07"), std::string::npos);
}

// A day list loaded after the playback or a range review comes with the day list's columns (column 4
// titled by the filter the load asks for) and makes the list a day list again; a day list that already
// shows keeps its filter's title.
TEST_F(StockListViewTest, ADayListBringsItsColumnsBack) {
    SuperList* list = Stocks();
    struct Case {
        const char* before;
        const char* order;
        const char* viewMode;
        const char* title;
        int page;
        int rows;
    } cases[] = {{"playback", "1", "1", "涨幅", 1, 4},
                 {"review", "0", "1", "跌幅", 5, 4},
                 {"20CM", "1", "2", "20CM", 2, 2}};
    for (const Case& c : cases) {
        const std::string before = c.before;
        stockListMode.store(1);
        if (before == "playback") SetupPlaybackColumns(*window_);
        if (before == "review") SectorReviewThread(*window_, "2", "1");
        if (before == "20CM") {
            SetupSectorLimitUpColumns(*window_);
            SetSectorColumnTitle(*list, 4, "20CM", 65, true);
            stockListPage.store(2);
        }
        LoadPlateStocksThread(*window_, "801001", "2024-02-08", c.order, c.viewMode, "6");
        EXPECT_EQ(list->ColumnTitle(2), "股票名称") << c.before;
        EXPECT_EQ(list->ColumnTitle(3), "价格") << c.before;
        EXPECT_EQ(list->ColumnWidth(3), 50) << c.before;
        EXPECT_EQ(list->ColumnTitle(4), c.title) << c.before;
        EXPECT_EQ(list->ColumnTitle(6), "换手Z") << c.before;
        EXPECT_EQ(list->ColumnTitle(7), "涨停封单") << c.before;
        EXPECT_EQ(stockListMode.load(), 1) << c.before;
        EXPECT_EQ(stockListPage.load(), c.page) << c.before;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !window_->Control<KitLabel>("标签_板块整理")->isVisible() &&
                       list->RowCount() == c.rows;
            },
            5000))
            << c.before;
    }
}

TEST_F(StockListViewTest, LeavingTheListClosesTheTipAndThePicture) {
    auto* picture = window_->Control<QLabel>("图片框EX1");
    picture->show();
    ShowTip("tip", 5000);
    ASSERT_TRUE(QToolTip::isVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Stocks(), &leave);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1500));
    EXPECT_FALSE(picture->isVisible());
}

TEST_F(StockListViewTest, ANewerLoadSupersedesTheOlderOneAndTheFileKeepsBoth) {
    // The older load (2024-02-07) gets its ranking only after the newer one has finished.
    std::atomic<bool> newerDone{false};
    const std::string history = "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php";
    server_.Handle("GET", history, "a=ZhiShuStockList_W8&Date=2024-02-07",
                   [&](const RecordedRequest&, TestConnection& c) {
                       for (int i = 0; i < 500 && !newerDone.load(); ++i)
                           std::this_thread::sleep_for(std::chrono::milliseconds(10));
                       c.Send(OkAnswer(PlateStocksOfOtherCodes()));
                   });
    const std::size_t before = server_.RequestCount();
    LoadPlateStocksThread(*window_, "801001", "2024-02-07", "1", "1", "6");
    ASSERT_TRUE(server_.WaitForRequests(before + 2));
    LoadAndWait("2024-02-08");
    newerDone.store(true);
    // The older load finishes its company lookups and its file lines.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return ReadDataFile(PlateStocksCachePath("机器人")).find("002011@") != std::string::npos; },
        5000));
    ASSERT_TRUE(WaitForWorkersToEnd());
    ASSERT_EQ(Stocks()->RowCount(), 4);
    EXPECT_EQ(Stocks()->Text(0, 1), "300001");
    const std::string file = ReadDataFile(PlateStocksCachePath("机器人"));
    for (const char* code :
         {"300001@", "600001@", "688001@", "002001@", "300011@", "600011@", "688011@", "002011@"})
        EXPECT_NE(file.find(code), std::string::npos) << code;
}

}  // namespace
