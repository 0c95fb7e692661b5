// The hot-theme buttons, the theme stock list, the newsflash view, the settings menu and the stock
// links on a real strip window, with the fetches asking a local server.
#include "pennock/theme_views.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QToolButton>
#include <QToolTip>

#include "common/client_link.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/list_items.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "pennock/newsflash.h"
#include "pennock/settings_menu.h"
#include "pennock/settings_window.h"
#include "pennock/theme_tables.h"
#include "strip_test_support.h"
#include "support/fake_window_system.h"
#include "support/fixtures.h"
#include "support/ink.h"
#include "support/test_server.h"

namespace {

const std::string kPlatesPath = "/flash-api.xuangubao.cn/api/surge_stock/plates";
const std::string kPoolPath = "/flash-api.xuangubao.cn/api/pool/detail";
const std::string kNewsPath = "/baoer-api.xuangubao.cn/api/v6/message/newsflash";

class ThemeViewsTest : public StripTest {
  protected:
    void SetUp() override {
        StripTest::SetUp();
        server_.Answer("GET", kPlatesPath, ReadFixture("pennock/surge_plates.json"));
        server_.Answer("GET", kPoolPath, "pool_name=limit_up",
                       OkAnswer(ReadFixture("pennock/limit_up_pool.json")));
        server_.Answer("GET", kPoolPath, "pool_name=limit_up_broken",
                       OkAnswer(ReadFixture("pennock/broken_pool.json")));
        server_.Answer("GET", kNewsPath, ReadFixture("pennock/newsflash.json"));
        for (BoardFetch f :
             {BoardFetch::LimitUpThemes, BoardFetch::BrokenLimitPool, BoardFetch::SectorNewsflash})
            routines_.fetch[int(f)] = DefaultBoardRoutines().fetch[int(f)];
    }
    // Opens the strip and waits until its start-up fetches ended and their captions arrived.
    BoardStripWindow& OpenAndFetch() {
        BoardStripWindow& w = Open();
        EndFetches();
        return w;
    }
    void EndFetches() {
        for (BoardFetch f : kStartFetchOrder) ReleaseFetch(f);
        QCoreApplication::processEvents();
    }
    void Hover(int button) {
        QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
        QCoreApplication::sendEvent(window_->NavBar()->Button(button), &enter);
    }
    TextList Captions() const {
        TextList captions;
        for (int b = 5; b < 15; ++b) captions.push_back(window_->NavBar()->Caption(b));
        return captions;
    }
    TextList Names() const {
        TextList names;
        for (int e = 0; e < themeStockListObject->EntryCount(); ++e)
            names.push_back(themeStockListObject->FieldText(e, kThemeStockName));
        return names;
    }

    TestServer server_;
    ScopedBaseUrl redirect_{server_};
};

TEST_F(ThemeViewsTest, FetchesAskTheirAddressesAndFillTheButtons) {
    WriteSettings("[排序方式]\r\n排序=2\r\n");
    OpenAndFetch();
    std::vector<std::string> targets;
    for (const RecordedRequest& r : server_.Requests()) targets.push_back(r.method + " " + r.target);
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(targets, (std::vector<std::string>{
                           "GET " + kNewsPath + "?limit=20&subj_ids=35&has_explain=false&platform=pcweb",
                           "GET " + kPoolPath + "?pool_name=limit_up",
                           "GET " + kPoolPath + "?pool_name=limit_up_broken",
                           "GET " + kPlatesPath + "?date=",
                       }));
    EXPECT_EQ(Captions(), (TextList{"机器人[2]", "芯片[2]", "A'股]x.y[1]", "光伏[1]", "无涨停题材[0]", "", "",
                                    "", "", ""}));
    EXPECT_EQ(ThemeButtonList.Get(),
              (TextList{"机器人[2]", "芯片[2]", "A'股]x.y[1]", "光伏[1]", "无涨停题材[0]"}));
    EXPECT_EQ(limitUpPoolText.Get(), ReadFixture("pennock/limit_up_pool.json"));
    EXPECT_NE(newsflashText.Get().find("机器人板块异动拉升"), std::string::npos);
}

TEST_F(ThemeViewsTest, TwelvePlatesFillTheTenThemeButtonsAndLaterRunsOverwriteWhatTheyReach) {
    std::string twelve = R"({"data":{"items":[)";
    for (int i = 1; i <= 12; ++i)
        twelve += std::string(i > 1 ? "," : "") + R"({"name":"题材)" + std::to_string(i) + R"("})";
    server_.Answer("GET", kPlatesPath, twelve + "]}}");
    WriteSettings("[排序方式]\r\n排序=1\r\n");
    BoardStripWindow& w = OpenAndFetch();
    EXPECT_EQ(Captions(), (TextList{"题材1[0]", "题材2[0]", "题材3[0]", "题材4[0]", "题材5[0]", "题材6[0]",
                                    "题材7[0]", "题材8[0]", "题材9[0]", "题材10[0]"}));
    EXPECT_EQ(ThemeButtonList.Get().size(), 12u);
    // A later run with two plates writes buttons 5 and 6 (the last plate's caption empty) and empties the
    // rest: no button keeps a theme and a count of the run before.
    server_.Answer("GET", kPlatesPath, R"({"data":{"items":[{"name":"甲"},{"name":"乙"}]}})");
    RefreshBoardData(w);
    EndFetches();
    EXPECT_EQ(Captions(), (TextList{"甲[0]", "", "", "", "", "", "", "", "", ""}));
    // A failed plates request leaves no theme either.
    server_.Answer("GET", kPlatesPath, R"({"data":{"items":[{"name":"甲"},{"name":"乙"},{"name":"丙"}]}})");
    RefreshBoardData(w);
    EndFetches();
    EXPECT_EQ(Captions()[1], "乙[0]");
    server_.Answer("GET", kPlatesPath, "");
    RefreshBoardData(w);
    EndFetches();
    EXPECT_EQ(Captions(), TextList(10, ""));
    EXPECT_TRUE(ThemeButtonList.Get().empty());
}

// A run whose pool failed shows no theme count (never "机器人[0]"), and a theme page opened then says
// that the data failed; the next good run brings the themes back.
TEST_F(ThemeViewsTest, AFailedPoolShowsNoCountAndTheThemePageSaysSo) {
    WriteSettings("[排序方式]\r\n排序=2\r\n");
    BoardStripWindow& w = OpenAndFetch();
    EXPECT_EQ(Captions()[0], "机器人[2]");
    server_.Answer("GET", kPoolPath, "pool_name=limit_up", OkAnswer("<html>502 Bad Gateway</html>"));
    server_.Answer("GET", kPoolPath, "pool_name=limit_up_broken", OkAnswer(""));
    RefreshBoardData(w);
    EndFetches();
    EXPECT_EQ(Captions(), TextList(10, ""));
    EXPECT_TRUE(ThemeButtonList.Get().empty());
    Hover(5);
    EXPECT_EQ(window_->Pages()->Current(), kThemeStockPage);
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(EmptyViewNote(themeStockListObject), "数据获取失败");
    EXPECT_TRUE(EmptyViewNoteShown(themeStockListObject));
    if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty())
        window_->grab().save(dir + QStringLiteral("/pennock_failed_pool.png"));

    server_.Answer("GET", kPoolPath, "pool_name=limit_up",
                   OkAnswer(ReadFixture("pennock/limit_up_pool.json")));
    server_.Answer("GET", kPoolPath, "pool_name=limit_up_broken",
                   OkAnswer(ReadFixture("pennock/broken_pool.json")));
    RefreshBoardData(w);
    EndFetches();
    EXPECT_EQ(Captions()[0], "机器人[2]");
    Hover(5);
    EXPECT_EQ(Names(), (TextList{"机器人", "中科曙光", "埃斯顿"}));
    EXPECT_FALSE(EmptyViewNoteShown(themeStockListObject));
    // A theme without a stock says that it has none.
    Hover(9);  // 无涨停题材[0]
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(EmptyViewNote(themeStockListObject), "无数据");
}

// The pressed theme button names the theme whose stocks its page lists. A tick that writes another
// caption on it while the page is open lists the stocks of the new caption; a tick whose themes failed
// leaves it without a caption and the page without rows, saying why: never the earlier theme's rows
// under another theme's button.
TEST_F(ThemeViewsTest, ATickThatRewritesTheShownThemesButtonListsWhatItNowNames) {
    WriteSettings("[排序方式]\r\n排序=2\r\n");
    BoardStripWindow& w = OpenAndFetch();
    Hover(5);
    ASSERT_EQ(window_->NavBar()->Caption(5), "机器人[2]");
    EXPECT_EQ(Names(), (TextList{"机器人", "中科曙光", "埃斯顿"}));
    // The same captions again: the page keeps its rows.
    RefreshBoardData(w);
    EndFetches();
    EXPECT_EQ(Names(), (TextList{"机器人", "中科曙光", "埃斯顿"}));
    EXPECT_EQ(reasonLabelObject->Text(), "人形机器人量产提速，产业链多股涨停");

    server_.Answer("GET", kPlatesPath,
                   R"({"data":{"items":[{"name":"光伏","description":"光伏装机超预期"},)"
                   R"({"name":"芯片","description":"国产替代加速"}]}})");
    RefreshBoardData(w);
    EndFetches();
    EXPECT_EQ(window_->NavBar()->Caption(5), "芯片[2]");
    EXPECT_EQ(window_->NavBar()->Pressed(), 5);
    EXPECT_EQ(Names(), (TextList{"寒武纪", "中科曙光"}));
    EXPECT_EQ(reasonLabelObject->Text(), "国产替代加速");

    server_.Answer("GET", kPlatesPath, "");
    RefreshBoardData(w);
    EndFetches();
    EXPECT_EQ(window_->NavBar()->Caption(5), "");
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(reasonLabelObject->Text(), "");
    EXPECT_EQ(EmptyViewNote(themeStockListObject), "数据获取失败");
    EXPECT_TRUE(EmptyViewNoteShown(themeStockListObject));
    if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty())
        window_->grab().save(dir + QStringLiteral("/pennock_theme_tick_failed.png"));
}

// A theme whose limit-up stocks came while the broken-limit pool failed lists its limit-up rows and says
// under them that the broken-limit ones failed; the next good pool lists them again without the line.
TEST_F(ThemeViewsTest, AFailedBrokenPoolIsSaidUnderTheLimitUpRows) {
    WriteSettings("[排序方式]\r\n排序=2\r\n[涨停排序]\r\n排序=1\r\n");
    BoardStripWindow& w = OpenAndFetch();
    server_.Answer("GET", kPoolPath, "pool_name=limit_up_broken", OkAnswer("<html>502 Bad Gateway</html>"));
    RefreshBoardData(w);
    EndFetches();
    Hover(5);
    EXPECT_EQ(Names(), (TextList{"机器人", "中科曙光"}));
    EXPECT_EQ(reasonLabelObject->Text(), "人形机器人量产提速，产业链多股涨停\n炸扳 数据获取失败");
    if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty())
        window_->grab().save(dir + QStringLiteral("/pennock_theme_broken_failed.png"));

    server_.Answer("GET", kPoolPath, "pool_name=limit_up_broken",
                   OkAnswer(ReadFixture("pennock/broken_pool.json")));
    RefreshBoardData(w);
    EndFetches();
    Hover(6);
    Hover(5);
    EXPECT_EQ(Names(), (TextList{"机器人", "中科曙光", "埃斯顿"}));
    EXPECT_EQ(reasonLabelObject->Text(), "人形机器人量产提速，产业链多股涨停");
}

TEST_F(ThemeViewsTest, WithoutSortModeTheDesignCaptionsStay) {
    Open();
    window_->NavBar()->SetCaption(5, "设计");
    EndFetches();
    EXPECT_EQ(window_->NavBar()->Caption(5), "设计");
    EXPECT_EQ(ThemeButtonList.Get().size(), 5u);  // built all the same
}

TEST_F(ThemeViewsTest, ThemeButtonShowsLimitUpAndBrokenStocksWithTheReason) {
    WriteSettings("[排序方式]\r\n排序=2\r\n[涨停排序]\r\n排序=1\r\n");
    OpenAndFetch();
    Hover(5);  // 机器人[2]
    EXPECT_EQ(window_->Pages()->Current(), kThemeStockPage);
    // 10 boards, 2 boards, broken (related to 机器人 twice, listed once)
    EXPECT_EQ(Names(), (TextList{"机器人", "中科曙光", "埃斯顿"}));
    EXPECT_EQ(reasonLabelObject->Text(), "人形机器人量产提速，产业链多股涨停");
    EXPECT_EQ(themeStockListObject->FieldText(0, kThemeStockLastSeal), "09:25:03");
    EXPECT_EQ(themeStockListObject->FieldColor(0, kThemeStockLastSeal), 0xFFFF0000u);
    EXPECT_EQ(themeStockListObject->FieldText(1, kThemeStockPlates), "芯片\r\n机器人");
    EXPECT_EQ(themeStockListObject->FieldText(1, kThemeStockReason), "");  // reason line off
    EXPECT_EQ(themeStockListObject->FieldText(2, kThemeStockBrokenMark), "炸扳");
    EXPECT_EQ(themeStockListObject->FieldText(2, kThemeStockReason), "工业机器人");

    // The stock order follows the setting read at each showing.
    WriteSettings("[排序方式]\r\n排序=2\r\n[涨停排序]\r\n排序=2\r\n");
    Hover(6);  // 芯片[2]: 寒武纪 sealed last at 09:26, 中科曙光 at 10:12
    EXPECT_EQ(stockSortMode.load(), 2);
    EXPECT_EQ(Names(), (TextList{"寒武纪", "中科曙光"}));
    Hover(7);  // A'股]x.y[1]
    EXPECT_EQ(Names(), TextList{"科大讯飞"});
    EXPECT_EQ(reasonLabelObject->Text(), "名字带引号和括号的题材");

    // A blank button: no rows (a plate without its name files no broken stock either).
    Hover(12);
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(reasonLabelObject->Text(), "");
}

// A broken-limit row's "炸扳" mark lies in the rooms of the name before it and of the board count after
// it: each of the three keeps a digit's width from the next, in the places and on screen, whether the
// name is the pool's short one or a name of four characters.
TEST_F(ThemeViewsTest, BrokenLimitMarkKeepsItsGapFromTheNameAndTheBoardCount) {
    WriteSettings("[排序方式]\r\n排序=2\r\n");
    OpenAndFetch();
    Hover(5);  // 机器人: two limit-up rows, then 埃斯顿 broken
    KitListBox* list = themeStockListObject;
    ASSERT_TRUE(list);
    ASSERT_EQ(list->EntryCount(), 3);
    ListRow longer;
    longer.height = kThemeStockItemHeight;
    for (const auto& [element, text] : std::initializer_list<std::pair<int, const char*>>{
             {kThemeStockName, "贵州茅台"}, {kThemeStockBoards, "0"}, {kThemeStockSymbol, "600519.SH"}})
        longer.Set(element, text, kCellWhite);
    longer.Set(kThemeStockBrokenMark, "炸扳", kCellGreen);
    AppendListRows(list, {longer});
    window_->resize(std::max(window_->width(), 900), window_->height());
    QCoreApplication::processEvents();
    QFont font(QString::fromUtf8(kTemplateFont));
    font.setPixelSize(12);  // every element of the card
    const QFontMetrics metrics(font);
    const int gap = metrics.horizontalAdvance(QLatin1Char('0'));
    const QRect name = list->FieldRect(kThemeStockName), mark = list->FieldRect(kThemeStockBrokenMark),
                boards = list->FieldRect(kThemeStockBoards), price = list->FieldRect(kThemeStockPrice);
    const QImage image = list->viewport()->grab().toImage();
    for (int entry : {2, 3}) {
        const QString shownName = QString::fromUtf8(list->FieldText(entry, kThemeStockName));
        SCOPED_TRACE(shownName.toStdString());
        ASSERT_EQ(list->FieldText(entry, kThemeStockBrokenMark), "炸扳");
        EXPECT_LE(name.x() + std::min(metrics.horizontalAdvance(shownName), name.width()) + gap, mark.x());
        EXPECT_LE(mark.x() + metrics.horizontalAdvance(QStringLiteral("炸扳")) + gap, boards.x());
        // On screen: the green mark between the white name and the white board count, clear of both.
        const QRect card = list->visualRect(list->model()->index(entry, 0));
        const QRect line(card.left(), card.top(), price.x(), mark.height());
        const ink::Span green = ink::Columns(image, line, QColor(0x00, 0xFF, 0x00));
        ASSERT_FALSE(green.Empty());
        const QColor back = image.pixelColor(line.topLeft());
        const ink::Span before = ink::Columns(
            image, QRect(line.left(), line.top(), green.left - line.left(), line.height()), Qt::white, back);
        const ink::Span after =
            ink::Columns(image, QRect(green.right + 1, line.top(), line.right() - green.right, line.height()),
                         Qt::white, back);
        ASSERT_FALSE(before.Empty());
        ASSERT_FALSE(after.Empty());
        EXPECT_GE(green.left - before.right, gap - 2) << "the name runs into the mark";
        EXPECT_GE(after.left - green.right, gap - 2) << "the mark runs into the board count";
    }
    if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty())
        window_->grab().save(dir + QStringLiteral("/pennock_broken_limit_mark.png"));
}

TEST_F(ThemeViewsTest, NewsflashView) {
    OpenAndFetch();
    Hover(kNewsflashView);
    ASSERT_EQ(newsflashListObject->EntryCount(), 17);
    EXPECT_EQ(newsflashListObject->FieldText(0, kNewsflashTime), "14:59:00");
    EXPECT_EQ(newsflashListObject->FieldText(16, kNewsflashTitle), "数据要素概念拉升");
    EXPECT_FALSE(EmptyViewNoteShown(newsflashListObject));
    // An empty list says whether the answer failed or held no message.
    for (const auto& [answer, note] : std::initializer_list<std::pair<std::string, std::string>>{
             {"", "数据获取失败"},
             {"<html>502</html>", "数据获取失败"},
             {R"({"data":{"messages":{}}})", "数据获取失败"},
             {R"({"data":{"messages":[]}})", "无数据"}}) {
        newsflashText.Set(answer);
        Hover(kNewsflashView);
        EXPECT_EQ(newsflashListObject->EntryCount(), 0) << answer;
        EXPECT_EQ(EmptyViewNote(newsflashListObject), note) << answer;
        EXPECT_TRUE(EmptyViewNoteShown(newsflashListObject)) << answer;
    }
}

TEST_F(ThemeViewsTest, SettingsMenuPopsUnderTheButtonAndOpensOneSettingsWindow) {
    BoardStripWindow& w = OpenAndFetch();
    ASSERT_TRUE(settingsMenu);
    ASSERT_EQ(settingsMenu->ItemCount(), 2);
    EXPECT_EQ(settingsMenu->ItemText(0), "设置中心");
    EXPECT_EQ(settingsMenu->ItemText(1), "导入通达信");
    EXPECT_EQ(settingsMenu->ItemColor(0), 0xFF000000u);
    // A strip no wider than its least toolbar keeps the button at its designed place, where the menu
    // fits on the test screen.
    w.resize(629, w.height());
    auto* button = w.Control<KitButton>("超级按钮EX_设置");
    EXPECT_EQ(button->geometry(), QRect(572, -1, 25, 25));
    button->click();
    EXPECT_TRUE(settingsMenu->isVisible());
    EXPECT_EQ(settingsMenu->pos(), button->mapToGlobal(QPoint(0, button->height())));
    settingsMenu->hide();

    settingsMenu->Choose(0);
    auto windows = w.findChildren<BoardSettingsWindow*>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_FALSE(windows[0]->isModal());
    EXPECT_EQ(windows[0]->y(), 35);
    settingsMenu->Choose(0);
    EXPECT_EQ(w.findChildren<BoardSettingsWindow*>().size(), 1);
    OnSettingsMenuItem(w, 651, settingsCenterMenuItem.load());  // not the item-chosen event: nothing
    settingsMenu->Choose(1);                                    // the theme export comes with its own window
    EXPECT_EQ(w.findChildren<BoardSettingsWindow*>().size(), 1);
}

TEST_F(ThemeViewsTest, StockLinksFollowBothKeysAtEveryClick) {
    FakeWindowSystem fake;
    fake.windows = {{11, "TdxW_MainFrame_Class"}, {100, "Afx:00180000:0"}};
    fake.children[{100, kThsCodeInputId}] = 165;
    SetWindowSystem(&fake);
    WriteSettings("[排序方式]\r\n排序=2\r\n");
    OpenAndFetch();
    Hover(5);
    ASSERT_GT(themeStockListObject->EntryCount(), 0);
    const std::string symbol = themeStockListObject->FieldText(0, kThemeStockSymbol);
    ASSERT_EQ(symbol, "300024.SZ");

    struct Case {
        const char* settings;
        std::vector<std::string> sent;  // "tdx:<message code>" or "ths:<text>", in order
    };
    for (const Case& c : std::initializer_list<Case>{
             {"", {}},
             {"[基础设置]\r\n联动通达信=假\r\n联动同花顺=假\r\n", {}},
             {"[基础设置]\r\n联动通达信=真\r\n", {"tdx:6300024"}},
             {"[基础设置]\r\n联动同花顺=真\r\n", {"ths:300024"}},
             {"[基础设置]\r\n联动同花顺=真\r\n联动通达信=真\r\n", {"tdx:6300024", "ths:300024"}},
         }) {
        WriteSettings(std::string("[排序方式]\r\n排序=2\r\n") + c.settings);
        fake.posted.clear();
        fake.texts.clear();
        std::vector<std::string> sent;
        emit themeStockListObject->EntryClicked(0);
        for (const auto& m : fake.posted)
            if (m.message == FakeWindowSystem::kStockMessage)
                sent.push_back("tdx:" + std::to_string(m.wParam));
        for (const auto& t : fake.texts) sent.push_back("ths:" + t.second);
        EXPECT_EQ(sent, c.sent) << c.settings;
        if (sent.size() == 2) {
            EXPECT_EQ(fake.posted.front().window, 11u);  // TongDaXin first
        }
    }
    SetWindowSystem(nullptr);
}

TEST_F(ThemeViewsTest, HoveringAThemeStockTipsItsReason) {
    WriteSettings("[排序方式]\r\n排序=2\r\n[涨停]\r\n涨停原因=真\r\n");
    OpenAndFetch();
    Hover(5);
    emit themeStockListObject->EntryHovered(1);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(FromQ(QToolTip::text()), "算力服务器龙头");
    emit themeStockListObject->PointerLeft();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1500));
    // A stock without a reason line gives an empty tip.
    showLimitUpReason = false;
    Hover(5);
    emit themeStockListObject->EntryHovered(0);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1500));
}

// A theme stock's card shows every figure whole, each a digit's width clear of the next text of its line,
// with the largest figures the pool gives and with a real day's; the header's columns stay over their
// elements, the card stays inside the list, and a cleared list returns to the designed places.
TEST_F(ThemeViewsTest, LargeFiguresKeepTheirGapAndTheHeaderFollows) {
    WriteSettings("[排序方式]\r\n排序=2\r\n");
    OpenAndFetch();
    Hover(5);
    KitListBox* list = themeStockListObject;
    ASSERT_TRUE(list);
    auto* header = window_->Control<SuperList>("超级列表框_连板");
    ASSERT_TRUE(header);
    // The elements of the card's first line in their order, each under its header column.
    const std::vector<int> line = {kThemeStockName,   kThemeStockBoards,    kThemeStockPrice,
                                   kThemeStockChange, kThemeStockSealRatio, kThemeStockTurnover,
                                   kThemeStockValue,  kThemeStockFirstSeal, kThemeStockLastSeal,
                                   kThemeStockBreaks, kThemeStockPlates};
    const auto expectHeaderOverElements = [&](const char* when) {
        int left = 0;
        for (size_t c = 1; c < line.size(); ++c) {
            left += header->ColumnWidth(int(c) - 1);
            EXPECT_EQ(left, list->FieldRect(line[c]).x()) << when << ": column " << c;
        }
    };
    expectHeaderOverElements("shown");

    struct Card {
        const char* what;
        std::vector<const char*> texts;  // by element of `line`
    };
    const std::vector<Card> cards = {
        {"largest",
         {"中科曙光", "12", "1529.88", "-10.01%", "100.00%", "100.00%", "23456.79亿", "09:35:11", "09:35:11",
          "12", "机器人"}},
        {"real day",
         {"寒武纪", "2", "595.2", "20%", "3.27%", "12.84%", "1367.22亿", "09:35:11", "14:56:59", "3",
          "芯片"}},
    };
    // The places without entries (the theme's broken-limit row moves its later fields).
    list->DeleteAllEntries();
    std::vector<QRect> designed;
    for (int e = 0; e <= kThemeStockPlates; ++e) designed.push_back(list->FieldRect(e));
    expectHeaderOverElements("designed");
    std::vector<ListRow> rows;
    for (const Card& card : cards) {
        ListRow row;
        row.height = kThemeStockItemHeight;
        for (size_t i = 0; i < line.size(); ++i) row.Set(line[i], card.texts[i], kCellWhite);
        rows.push_back(row);
    }
    AppendListRows(list, rows);
    QFont font(QString::fromUtf8(kTemplateFont));
    font.setPixelSize(12);  // every element of the card
    const QFontMetrics metrics(font);
    const int gap = metrics.horizontalAdvance(QLatin1Char('0'));
    for (const Card& card : cards) {
        for (size_t i = 1; i + 1 < line.size(); ++i) {  // the figures, from the boards to the breaks
            const QRect place = list->FieldRect(line[i]);
            const int width = metrics.horizontalAdvance(QString::fromUtf8(card.texts[i]));
            EXPECT_LE(width, place.width()) << card.what << ": " << card.texts[i] << " cut";
            EXPECT_LE(place.x() + width + gap, list->FieldRect(line[i + 1]).x())
                << card.what << ": " << card.texts[i] << " runs into " << card.texts[i + 1];
        }
    }
    EXPECT_LE(list->FieldRect(kThemeStockPlates).right(), list->viewport()->width());
    expectHeaderOverElements("widened");
    if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty()) {
        QCoreApplication::processEvents();
        window_->grab().save(dir + QStringLiteral("/pennock_theme_large_figures.png"));
    }

    list->DeleteAllEntries();
    for (int e = 0; e <= kThemeStockPlates; ++e) EXPECT_EQ(list->FieldRect(e), designed[size_t(e)]) << e;
    expectHeaderOverElements("cleared");
}

}  // namespace
