// The popularity window: the KaiPanLa ranking, the TongHuaShun hot list with quotes, tabs, refresh
// and links.
#include "harvane/sectors/hot_rank_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <thread>

#include "common/client_link.h"
#include "common/gbk.h"
#include "common/kit/empty_view.h"
#include "common/kit/list_items.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/stock_rankings.h"
#include "harvane/shell/main_window.h"
#include "harvane/shell/navigation.h"
#include "harvane/state/settings.h"
#include "sector_test_env.h"
#include "support/ended_workers.h"
#include "support/fake_window_system.h"
#include "support/fixtures.h"
#include "support/held_answer.h"
#include "support/ink.h"
#include "support/long_texts.h"

namespace {

const std::string kRankPath = "/apphwhq.longhuvip.com/w1/api/index.php";
// The ranking's own requests (the same host answers other lists too).
const std::string kRankingRequest = kRankPath + "?st=100&a=GetHotPHB";
const std::string kHotListPath = "/eq.10jqka.com.cn/open/api/hot_list/v1/hot_stock/a/hour/data.txt";

std::string Quote(const std::string& code, const std::string& change) {
    return Utf8ToGbk("v_s_" + QuoteMarketPrefix(code) + code + "=\"1~名称~" + code + "~10.00~0.1~" + change +
                     "~\";");
}

class HotRankWindowTest : public SectorWindowFixture {
  protected:
    void SetUp() override {
        SectorWindowFixture::SetUp();
        server_.Answer("GET", kRankPath, "a=GetHotPHB",
                       OkAnswer(ReadFixture("rankings/kaipanla_hot_rank.json")));
        server_.Answer("GET", kHotListPath, ReadFixture("rankings/ths_hot_list_12.json"));
        server_.Answer("GET", "/qt.gtimg.cn/q=s_sh600519", Quote("600519", "1.25"));
        server_.Answer("GET", "/qt.gtimg.cn/q=s_sz000001", Quote("000001", "-1.25"));
        server_.Answer("GET", "/qt.gtimg.cn/q=s_sz300750", Quote("300750", "0.00"));
        server_.Answer("GET", "/qt.gtimg.cn/q=s_sh830799", Utf8ToGbk("v_s_sh830799=\"1~艾融软件~830799\";"));
    }
    void TearDown() override {
        if (window_) window_->close();
        QCoreApplication::processEvents();
        SectorWindowFixture::TearDown();
    }
    HotRankWindow& Show() {
        window_ = ShowHotRankWindow();
        return *window_;
    }
    SuperList* Ranking() { return window_->Control<SuperList>("超级列表框_涨停"); }
    KitListBox* HotList() { return window_->Control<KitListBox>("列表框_热股"); }
    // Waits until the hot list holds `items` items and the server has answered every quote asked.
    bool WaitForHotItems(int items) {
        return QTest::qWaitFor([&] { return HotList()->EntryCount() == items; }, 5000);
    }
    std::vector<std::string> Targets(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const RecordedRequest& r : server_.Requests())
            if (r.target.rfind(prefix, 0) == 0) out.push_back(r.target);
        return out;
    }
    QPointer<HotRankWindow> window_;
};

// Long names and texts in the ranking and in the hot list's fields never widen the popularity window.
TEST_F(HotRankWindowTest, LongLoadedTextsKeepTheWindowWidth) {
    HotRankWindow& w = Show();
    long_texts::Settle(w);
    const int width = w.width();
    Ranking()->AddRow({"1", "600519", long_texts::kThemeName, long_texts::kCaption, long_texts::kReason});
    const int entry = HotList()->AddEntry();
    for (int field = 0; field < 12; ++field) HotList()->SetFieldText(entry, field, long_texts::kReason);
    long_texts::FillEmptyLoadedTexts(w);
    auto* tabs = w.Control<KitTabs>("选择夹EX1");
    ASSERT_NE(tabs, nullptr);
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->SetCurrent(tab);
        long_texts::Settle(w);
        long_texts::ExpectKeepsWidth(w, width, w, "tab " + std::to_string(tab));
    }
}

TEST(HotRankRows, KaiPanLaRankingRows) {
    const std::vector<ListRow> rows = HotRankKaiPanLaRows(ReadFixture("rankings/kaipanla_hot_rank.json"));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].height, 25);
    EXPECT_EQ(rows[0].Text(0), "1");
    EXPECT_EQ(rows[0].Text(1), "600519");
    EXPECT_EQ(rows[0].Text(2), "贵州茅台");
    for (int c : {0, 1, 2}) EXPECT_EQ(rows[1].Colour(c), 0xFFFFFFFFu);
    EXPECT_EQ(rows[0].Text(3), "");  // field 3 "0"
    EXPECT_EQ(rows[1].Text(3), "-2");
    EXPECT_EQ(rows[1].Colour(3), 0xFF00FF00u);
    EXPECT_EQ(rows[2].Text(3), "5");
    EXPECT_EQ(rows[2].Colour(3), 0xFFFF0000u);
    EXPECT_EQ(rows[0].Text(4), "1.25%");
    EXPECT_EQ(rows[0].Colour(4), 0xFFFF0000u);
    EXPECT_EQ(rows[1].Text(4), "-0.5%");
    EXPECT_EQ(rows[1].Colour(4), 0xFF00FF00u);
    // At most 100 rows.
    std::string many = R"({"List":[)";
    for (int i = 0; i < 130; ++i)
        many += std::string(i ? "," : "") + R"([")" + std::to_string(600000 + i) + R"(","甲",1,0])";
    EXPECT_EQ(HotRankKaiPanLaRows(many + "]}").size(), 100u);
    EXPECT_TRUE(HotRankKaiPanLaRows("").empty());
}

TEST(HotRankRows, BlankAndRepeatedEntriesAreNoRows) {
    const std::vector<ListRow> rows = HotRankKaiPanLaRows(
        R"({"List":[["600001","甲","1.5","2"],[null,null,null,null],["600002","乙",null,"0"],)"
        R"(["","丙","1","1"],["600003",null,"1","1"],["600001","甲","1.5","2"],["600004","丁"],)"
        R"(["600005","戊","",null]]})");
    ASSERT_EQ(rows.size(), 4u);
    const std::vector<std::vector<std::string>> texts = {{"1", "600001", "甲", "2", "1.5%"},
                                                         {"2", "600002", "乙", "", ""},
                                                         {"3", "600004", "丁", "", ""},
                                                         {"4", "600005", "戊", "", ""}};
    for (std::size_t r = 0; r < texts.size(); ++r)
        for (int c = 0; c < 5; ++c) EXPECT_EQ(rows[r].Text(c), texts[r][std::size_t(c)]) << r << "," << c;
}

// A place without a stock (no code or name, or a stock listed at an earlier place) is no item and asks
// no quote; a list without any stock says so.
TEST_F(HotRankWindowTest, TheHotListShowsEachStockOnceAtItsPlace) {
    server_.Answer("GET", kHotListPath, ReadFixture("rankings/ths_hot_list_repeating.json"));
    Show();
    ASSERT_TRUE(WaitForHotItems(2));
    ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
    EXPECT_EQ(HotList()->EntryCount(), 2);
    EXPECT_EQ(HotList()->FieldText(0, kHotCode), "600519");
    EXPECT_EQ(HotList()->FieldText(0, kHotPosition), "1");
    EXPECT_EQ(HotList()->FieldText(1, kHotCode), "000001");
    EXPECT_EQ(HotList()->FieldText(1, kHotPosition), "3");
    EXPECT_EQ(Targets("/qt.gtimg.cn/"),
              (std::vector<std::string>{"/qt.gtimg.cn/q=s_sh600519", "/qt.gtimg.cn/q=s_sz000001"}));

    server_.Answer("GET", kHotListPath,
                   OkAnswer(R"({"data":{"stock_list":[{"code":"","name":"无码"},{}]}})"));
    window_->close();
    QCoreApplication::processEvents();
    Show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return EmptyViewNote(HotList()) == "无数据"; }, 5000));
    EXPECT_TRUE(EmptyViewNoteShown(HotList()));
    EXPECT_EQ(HotList()->EntryCount(), 0);
}

// The hot list asks its quotes one after another on a worker; once the window is closed it asks no more.
TEST_F(HotRankWindowTest, AClosedWindowAsksNoMoreQuotes) {
    HeldAnswer held;
    server_.Handle("GET", "/qt.gtimg.cn/q=s_sh600519", held.Handler(OkAnswer(Quote("600519", "1.25"))));
    Show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Targets("/qt.gtimg.cn/").empty(); }, 5000));
    window_->close();
    QCoreApplication::processEvents();
    held.Release();
    // The quote worker has had its answer and ended: a quote it went on to would have been asked.
    ASSERT_TRUE(WaitForWorkersToEnd());
    EXPECT_EQ(Targets("/qt.gtimg.cn/"), std::vector<std::string>{"/qt.gtimg.cn/q=s_sh600519"});
}

TEST_F(HotRankWindowTest, OpeningLoadsBothLists) {
    HotRankWindow& w = Show();
    EXPECT_EQ(w.objectName(), QStringLiteral("窗口_人气排行榜"));
    EXPECT_EQ(w.parent(), nullptr);
    EXPECT_FALSE(w.isModal());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ranking()->RowCount() == 5; }, 5000));
    EXPECT_EQ(Targets(kRankingRequest),
              std::vector<std::string>{kRankPath +
                                       "?st=100&a=GetHotPHB&UserID=0&apiv=w29&Type=13&Index=0&c="
                                       "StockBidYiDong&Order=1&PhoneOSNew=1&DeviceID=3b81d6e2-5a07-4c9f-"
                                       "b2e4-71c05d9a8e63&Token=0&"});
    EXPECT_EQ(Ranking()->Text(3, 2), "寒武纪");
    EXPECT_EQ(Ranking()->TextColor(1, 4), 0xFF00FF00u);

    // The twelve stocks of the list's twenty places, at their positions; the quotes go out in ranking order.
    ASSERT_TRUE(WaitForHotItems(12));
    KitListBox* list = HotList();
    const std::vector<std::string> quotes = Targets("/qt.gtimg.cn/");
    ASSERT_EQ(quotes.size(), 12u);  // one a stock: the eight empty places are no items and ask nothing
    EXPECT_EQ(std::vector<std::string>(quotes.begin(), quotes.begin() + 4),
              (std::vector<std::string>{"/qt.gtimg.cn/q=s_sh600519", "/qt.gtimg.cn/q=s_sz000001",
                                        "/qt.gtimg.cn/q=s_sz300750", "/qt.gtimg.cn/q=s_sh830799"}));
    for (const std::string& q : quotes) EXPECT_NE(q, "/qt.gtimg.cn/q=s_sh");  // never a bare prefix
    EXPECT_EQ(list->FieldText(0, kHotPosition), "1");
    EXPECT_EQ(list->FieldText(0, kHotName), "贵州茅台");
    EXPECT_EQ(list->FieldText(0, kHotCode), "600519");
    EXPECT_EQ(list->FieldText(0, kHotPopularity), "连续3天上榜");
    EXPECT_EQ(list->FieldColor(0, kHotPopularity), 0xFFFF00FFu);
    EXPECT_EQ(list->FieldText(0, kHotFirstConcept), "白酒");
    EXPECT_EQ(list->FieldText(0, kHotSecondConcept), "消费");
    EXPECT_EQ(list->FieldText(0, kHotAnalysis), "白酒龙头：三季报超预期，北向资金持续加仓");
    EXPECT_EQ(list->FieldColor(0, kHotAnalysis), 0xFFD3D3D3u);
    EXPECT_EQ(list->FieldText(0, kHotChange), "+1.25%");
    EXPECT_EQ(list->FieldColor(0, kHotChange), 0xFFFF0000u);
    EXPECT_EQ(list->FieldText(1, kHotChange), "-1.25%");
    EXPECT_EQ(list->FieldColor(1, kHotChange), 0xFF80E000u);
    EXPECT_EQ(list->FieldText(1, kHotSecondConcept), "");
    EXPECT_EQ(list->FieldText(2, kHotChange), "+0.00%");
    EXPECT_EQ(list->FieldColor(2, kHotChange), 0xFFFF0000u);
    EXPECT_EQ(list->FieldText(3, kHotChange), "");  // fewer than five quote fields
    QTest::qWait(100);
    EXPECT_EQ(list->EntryCount(), 12);  // the places past the answer's entries are no items
    EXPECT_EQ(list->FieldText(11, kHotPosition), "12");
}

// Both lists say in one line that their request failed; the ranking says when the answer held no stocks.
TEST_F(HotRankWindowTest, FailedListsSaySoEmptyListsSayNoData) {
    server_.Answer("GET", kRankPath, "a=GetHotPHB", CannedAnswer{500, "", {}, "<html>error</html>"});
    server_.Answer("GET", kHotListPath, CannedAnswer{404, "", {}, "gone"});
    Show();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return EmptyViewNoteShown(Ranking()) && EmptyViewNoteShown(HotList()); }, 5000));
    EXPECT_EQ(EmptyViewNote(Ranking()), "数据获取失败 2024-02-08");
    EXPECT_EQ(EmptyViewNote(HotList()), "数据获取失败 2024-02-08");
    EXPECT_EQ(Ranking()->RowCount(), 0);
    EXPECT_EQ(HotList()->EntryCount(), 0);

    // A ranking without stocks.
    server_.Answer("GET", kRankPath, "a=GetHotPHB", OkAnswer(R"({"List":[],"errcode":"0"})"));
    window_->close();
    QCoreApplication::processEvents();
    Show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return EmptyViewNote(Ranking()) == "无数据"; }, 5000));
    EXPECT_TRUE(EmptyViewNoteShown(Ranking()));
}

// A reload that fails, by the refresh button or a change of tab, keeps no row of the load before and
// says so; the next good load takes the word away.
TEST_F(HotRankWindowTest, AFailedReloadKeepsNoRowOfTheLoadBefore) {
    HotRankWindow& w = Show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ranking()->RowCount() == 5; }, 5000));
    ASSERT_TRUE(WaitForHotItems(12));
    // Answers of another shape: an object where the list stands.
    server_.Answer("GET", kRankPath, "a=GetHotPHB",
                   OkAnswer(R"({"List":{"0":["600519","贵州茅台",1.25,0]}})"));
    server_.Answer("GET", kHotListPath, OkAnswer(R"({"data":{"stock_list":{"code":"600519"}}})"));
    RefreshHotRank(w);  // tab 0
    ASSERT_TRUE(QTest::qWaitFor([&] { return EmptyViewNoteShown(Ranking()); }, 5000));
    EXPECT_EQ(EmptyViewNote(Ranking()), "数据获取失败 2024-02-08");
    EXPECT_EQ(Ranking()->RowCount(), 0);
    w.Tabs()->SetCurrent(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return EmptyViewNoteShown(HotList()); }, 5000));
    EXPECT_EQ(EmptyViewNote(HotList()), "数据获取失败 2024-02-08");
    EXPECT_EQ(HotList()->EntryCount(), 0);
    const std::size_t loads = Targets(kRankingRequest).size();
    w.Tabs()->SetCurrent(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.PendingRankingLoads() == 0; }, 5000));
    EXPECT_GT(Targets(kRankingRequest).size(), loads);
    EXPECT_EQ(Ranking()->RowCount(), 0);
    EXPECT_TRUE(EmptyViewNoteShown(Ranking()));

    server_.Answer("GET", kRankPath, "a=GetHotPHB", OkAnswer(ReadFixture("rankings/kaipanla_hot_rank.json")));
    server_.Answer("GET", kHotListPath, ReadFixture("rankings/ths_hot_list_12.json"));
    RefreshHotRank(w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ranking()->RowCount() == 5; }, 5000));
    EXPECT_FALSE(EmptyViewNoteShown(Ranking()));
    w.Tabs()->SetCurrent(1);
    ASSERT_TRUE(WaitForHotItems(12));
    EXPECT_FALSE(EmptyViewNoteShown(HotList()));
}

// 刷新列表 on the hot list appends the new load to the items shown; when that load fails, the list
// keeps its items and says so over them, until a load that comes takes the word away.
// HV_SCREENSHOT_DIR set: the window is saved there as hot_list_refresh_failed.png.
TEST_F(HotRankWindowTest, AFailedRefreshOfTheHotListSaysSoOverTheItemsItKeeps) {
    HotRankWindow& w = Show();
    ASSERT_TRUE(WaitForHotItems(12));
    w.Tabs()->SetCurrent(1);
    ASSERT_TRUE(WaitForHotItems(12));
    ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
    auto* refresh = w.Control<KitButton>("按钮_刷新列表");
    for (const CannedAnswer& failed : {CannedAnswer{500, "", {}, "<html>error</html>"},
                                       OkAnswer(R"({"data":{"stock_list":{"code":"600519"}}})")}) {
        SCOPED_TRACE(failed.body);
        server_.Answer("GET", kHotListPath, failed);
        refresh->click();
        const bool said = QTest::qWaitFor([&] { return EmptyViewNoteShown(HotList()); }, 5000);
        if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR");
            !dir.isEmpty() && failed.status == 500) {
            ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
            w.grab().save(dir + QStringLiteral("/hot_list_refresh_failed.png"));
        }
        ASSERT_TRUE(said);
        EXPECT_EQ(EmptyViewNote(HotList()), "数据获取失败 2024-02-08");
        EXPECT_EQ(HotList()->EntryCount(), 12);
    }
    server_.Answer("GET", kHotListPath, ReadFixture("rankings/ths_hot_list_12.json"));
    refresh->click();
    EXPECT_FALSE(EmptyViewNoteShown(HotList())) << "the word goes when the next load starts";
    ASSERT_TRUE(WaitForHotItems(24));
    EXPECT_FALSE(EmptyViewNoteShown(HotList()));
}

TEST_F(HotRankWindowTest, TabsAndRefresh) {
    HotRankWindow& w = Show();
    ASSERT_TRUE(WaitForHotItems(12));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ranking()->RowCount() == 5; }, 5000));
    const size_t rankingLoads = Targets(kRankingRequest).size();
    w.Tabs()->SetCurrent(1);  // empties and reloads
    EXPECT_LT(HotList()->EntryCount(), 12);
    ASSERT_TRUE(WaitForHotItems(12));
    RefreshHotRank(w);  // on tab 1: twelve more, appended
    ASSERT_TRUE(WaitForHotItems(24));
    EXPECT_EQ(HotList()->FieldText(12, kHotPosition), "1");
    EXPECT_EQ(Targets(kRankingRequest).size(), rankingLoads);
    w.Tabs()->SetCurrent(0);  // reloads the ranking
    ASSERT_TRUE(QTest::qWaitFor([&] { return Targets(kRankingRequest).size() == rankingLoads + 1; }, 5000));
    RefreshHotRank(w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Targets(kRankingRequest).size() == rankingLoads + 2; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ranking()->RowCount() == 5; }, 5000));
    EXPECT_EQ(HotList()->EntryCount(), 24);
}

// A hot stock's popularity tag (magenta) reaches into the room of its first concept (cyan): the
// concepts move right so that the tag, cut at its own field's edge, keeps a digit's width before them,
// on screen too; a cut tag shows whole as a tip where the pointer rests on it, a whole one gives none.
TEST_F(HotRankWindowTest, PopularityTagsKeepTheirGapBeforeTheConcepts) {
    HotRankWindow& w = Show();
    ASSERT_TRUE(WaitForHotItems(12));
    w.Tabs()->SetCurrent(1);  // the hot list on screen: emptied and loaded again
    ASSERT_TRUE(WaitForHotItems(12));
    KitListBox* list = HotList();
    QApplication::processEvents();
    QFont font(QString::fromUtf8(kTemplateFont));
    font.setPixelSize(12);  // the tags and the concepts
    const QFontMetrics metrics(font);
    const int gap = metrics.horizontalAdvance(QLatin1Char('0'));
    const QRect tag = list->FieldRect(kHotPopularity);
    const QImage image = list->viewport()->grab().toImage();
    struct Case {
        int item;
        const char* tag;
        const char* firstConcept;
        bool cut;  // wider than the tag's field
    };
    for (const Case& c : {Case{0, "连续3天上榜", "白酒", true}, Case{1, "新上榜", "银行", false},
                          Case{2, "人气飙升", "锂电池", false}}) {
        SCOPED_TRACE(c.tag);
        ASSERT_EQ(list->FieldText(c.item, kHotPopularity), c.tag);
        ASSERT_EQ(list->FieldText(c.item, kHotFirstConcept), c.firstConcept);
        const int shown = std::min(metrics.horizontalAdvance(QString::fromUtf8(c.tag)), tag.width());
        EXPECT_LE(tag.x() + shown + gap, list->FieldRect(kHotFirstConcept).x());
        // On screen: the tag's ink ends clear of the concept's.
        const QRect entry = list->visualRect(list->model()->index(c.item, 0));
        const QRect line(entry.left(), entry.top() + tag.top(), entry.width(), tag.height());
        const ink::Span magenta = ink::Columns(image, line, QColor(0xFF, 0x00, 0xFF));
        const ink::Span cyan = ink::Columns(image, line, QColor(0x00, 0xFF, 0xFF));
        ASSERT_FALSE(magenta.Empty());
        ASSERT_FALSE(cyan.Empty());
        EXPECT_GE(cyan.left - magenta.right, gap - 2) << "the tag's ink runs into the concept's";

        const QPoint onTag = entry.topLeft() + tag.topLeft() + QPoint(8, tag.height() / 2);
        HideTip();
        QHelpEvent help(QEvent::ToolTip, onTag, list->viewport()->mapToGlobal(onTag));
        QApplication::sendEvent(list->viewport(), &help);
        EXPECT_EQ(QToolTip::isVisible() && QToolTip::text() == QString::fromUtf8(c.tag), c.cut);
    }
    if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty())
        w.grab().save(dir + QStringLiteral("/hot_rank_popularity_tags.png"));
}

TEST_F(HotRankWindowTest, ANewerHotListLoadDropsTheOlderOnesItems) {
    // The first load's quote of its first stock hangs until released, the newer load's is answered at
    // once: the older load's item, though it comes last, must never reach the newer load's list.
    HeldAnswer held;
    server_.Handle("GET", "/qt.gtimg.cn/q=s_sh600519", held.Handler(OkAnswer(Quote("600519", "1.25")), 1));
    HotRankWindow& w = Show();
    // The older load has gone past its last check before the quote and waits for the answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.Seen() == 1; }, 5000));
    w.Tabs()->SetCurrent(1);  // a newer load, emptied first
    ASSERT_TRUE(WaitForHotItems(12));
    held.Release();
    ASSERT_TRUE(WaitForWorkersToEnd());
    EXPECT_EQ(HotList()->EntryCount(), 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(HotList()->FieldText(i, kHotPosition), std::to_string(i + 1));
}

TEST_F(HotRankWindowTest, ClicksLinkTheStockToTheLinkedClients) {
    FakeWindowSystem fake;
    fake.windows = {{11, "TdxW_MainFrame_Class"}, {100, "Afx:00180000:0"}};
    fake.children[{100, kThsCodeInputId}] = 165;
    SetWindowSystem(&fake);
    HotRankWindow& w = Show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ranking()->RowCount() == 5; }, 5000));
    ASSERT_TRUE(WaitForHotItems(12));
    const auto sent = [&] {
        std::vector<std::string> out;
        for (const auto& m : fake.posted)
            if (m.message == FakeWindowSystem::kStockMessage)
                out.push_back("tdx:" + std::to_string(m.wParam));
        for (const auto& t : fake.texts) out.push_back("ths:" + t.second);
        fake.posted.clear();
        fake.texts.clear();
        return out;
    };
    LinkHotRankStockToClients(w, 1, SuperList::kLeftClick);
    LinkHotStockToClients(w, 2);
    EXPECT_TRUE(sent().empty());  // both links off
    ASSERT_TRUE(WriteSetting(settings::kLinkTongDaXin, "真"));
    LinkHotRankStockToClients(w, 1, SuperList::kRightClick);  // not a row click
    EXPECT_TRUE(sent().empty());
    emit Ranking()->ItemEvent(1, 2, SuperList::kLeftClick);
    EXPECT_EQ(sent(), std::vector<std::string>{"tdx:6000001"});
    ASSERT_TRUE(WriteSetting(settings::kLinkTongHuaShun, "真"));
    emit HotList()->EntryClicked(2);
    EXPECT_EQ(sent(), (std::vector<std::string>{"tdx:6300750", "ths:300750"}));
    SetWindowSystem(nullptr);
}

TEST_F(HotRankWindowTest, NavigationButtonSixOpensOneWindowAtATime) {
    // The hot list is answered once the second window is open: the first one, closed by then, asks no
    // quote, whatever it had come to before.
    auto open = std::make_shared<std::atomic<bool>>(false);
    server_.Handle("GET", kHotListPath, [open](const RecordedRequest&, TestConnection& c) {
        for (int k = 0; k < 500 && !open->load(); ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        c.Send(OkAnswer(ReadFixture("rankings/ths_hot_list_12.json")));
    });
    MainWindow main;  // not opened: its start-up loads are not this test's
    OnNavToolbar(main, kNavHotRank);
    auto windows = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("窗口_人气排行榜") && w->isVisible()) ++n;
        return n;
    };
    EXPECT_EQ(windows(), 1);
    OnNavToolbar(main, kNavHotRank);
    QCoreApplication::processEvents();
    EXPECT_EQ(windows(), 1);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("窗口_人气排行榜")) window_ = qobject_cast<HotRankWindow*>(w);
    *open = true;
    // The open window asks the quotes of its twelve coded items, each once.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return HotList()->EntryCount() == 12 && Targets("/qt.gtimg.cn/").size() >= 12; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
    const std::vector<std::string> quotes = Targets("/qt.gtimg.cn/");
    EXPECT_EQ(quotes.size(), 12u);
    EXPECT_EQ(std::set<std::string>(quotes.begin(), quotes.end()).size(), quotes.size());
}

// The window opened (its ranking held back), then 刷新列表: the opening's late ranking writes nothing
// over the refresh's rows.
TEST_F(HotRankWindowTest, TheLateRankingOfAnEarlierLoadWritesNothing) {
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto asked = std::make_shared<std::atomic<bool>>(false);
    server_.Handle("GET", kRankPath, "a=GetHotPHB",
                   [release, asked](const RecordedRequest&, TestConnection& c) {
                       asked->store(true);
                       for (int i = 0; i < 5000 && !release->load(); ++i)
                           std::this_thread::sleep_for(std::chrono::milliseconds(2));
                       c.Send(OkAnswer(R"({"List":[["000002","万科A",1.25,0]]})"));
                   });
    HotRankWindow& w = Show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked->load(); }, 5000));
    server_.Answer("GET", kRankPath, "a=GetHotPHB", OkAnswer(ReadFixture("rankings/kaipanla_hot_rank.json")));
    RefreshHotRank(w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ranking()->RowCount() == 5; }, 5000));
    *release = true;
    ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
    QTest::qWait(50);
    ASSERT_EQ(Ranking()->RowCount(), 5);
    for (int row = 0; row < 5; ++row) EXPECT_NE(Ranking()->Text(row, 1), "000002") << row;
}

}  // namespace
