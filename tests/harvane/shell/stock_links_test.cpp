#include "harvane/shell/stock_links.h"

#include <gtest/gtest.h>

#include <QTest>

#include "common/client_link.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "harvane/shell/main_window.h"
#include "harvane/state/settings.h"
#include "support/fake_window_system.h"
#include "support/harvane_test.h"

namespace {

constexpr WindowSystem::Handle kTdxWindow = 11;
constexpr WindowSystem::Handle kThsWindow = 100;
constexpr WindowSystem::Handle kThsInput = 265;

// A main window (not started) over a fresh program folder, linked to a fake TongDaXin and a fake
// TongHuaShun; the message boxes are recorded.
class StockLinksTest : public HarvaneTest {
  protected:
    void SetUp() override {
        HarvaneTest::SetUp();
        SetWindowSystem(&fake_);
        fake_.windows = {{kTdxWindow, kTdxWindowClass, ""}, {kThsWindow, kThsWindowClass, ""}};
        fake_.children[{kThsWindow, kThsCodeInputId}] = kThsInput;
        fake_.children[{kThsWindow, kThsClickTargetId}] = 101;
        fake_.processes = std::vector<std::string>{"explorer.exe", "hexin.exe"};
        window_ = std::make_unique<MainWindow>();
        // Lists that no page holds yet.
        Named(new SuperList(window_->Page(kSentimentPage)), "超级列表框_大面");
        Named(new SuperList(window_->Page(kSentimentPage)), "超级列表框_情绪竞价");
        ConnectStockLinks(*window_);
    }
    void TearDown() override {
        window_.reset();
        SetWindowSystem(nullptr);
        HarvaneTest::TearDown();
    }
    void Link(bool tongDaXin, bool tongHuaShun) {
        WriteSettingFlag(settings::kLinkTongDaXin, tongDaXin);
        WriteSettingFlag(settings::kLinkTongHuaShun, tongHuaShun);
    }
    void ClearSent() {
        fake_.posted.clear();
        fake_.texts.clear();
        messages_.clear();
    }
    // The codes TongDaXin was sent (the prefixed number of each "Stock" message).
    std::vector<std::uintptr_t> TdxCodes() const {
        std::vector<std::uintptr_t> codes;
        for (const auto& m : fake_.posted)
            if (m.window == kTdxWindow) codes.push_back(m.wParam);
        return codes;
    }
    std::vector<std::string> ThsCodes() const {
        std::vector<std::string> codes;
        for (const auto& [window, text] : fake_.texts)
            if (window == kThsInput) codes.push_back(text);
        return codes;
    }
    SuperList* List(const char* name) const { return window_->Control<SuperList>(name); }

    // Puts `code` where member `h` reads it, in row 1 of its list (row 0 holds another stock), and
    // returns the column to click.
    int PlaceCode(const StockLinkHandler& h, const std::string& code) {
        if (h.from == CodeFrom::EntryField) {
            auto* box = window_->Control<KitListBox>(h.list);
            for (int e = 0; e < 2; ++e) box->AddEntry();
            box->SetFieldText(0, h.index, "000001");
            box->SetFieldText(1, h.index, code);
            return 0;
        }
        SuperList* list = List(h.list);
        while (list->ColumnCount() <= std::max(h.index, 1)) list->InsertColumn("", 40);
        list->AddRow();
        list->AddRow();
        switch (h.from) {
            case CodeFrom::Column:
                list->SetText(0, h.index, "000001");
                list->SetText(1, h.index, code);
                return 0;
            case CodeFrom::AfterLastCrlf:
                list->SetText(0, h.index, "平安银行\r\n000001");
                list->SetText(1, h.index, "贵州茅台\r\n" + code);
                return 0;
            default:  // a cell's text slot: the stock's name shows, the code is in the slot
                list->DefineCellSlot(1, h.index, SuperList::SlotKind::Text, QRect(2, 20, 60, 15));
                list->SetText(1, 1, "贵州茅台");
                list->SetCellSlotText(1, 1, h.index, code);
                return 1;
        }
    }
    // A super list reports its click codes; a list box is clicked with the mouse: a left click for
    // kLeftClick, a right click for kRightClick, a left double click for kDoubleClick, the middle button
    // for any other code.
    void Click(const StockLinkHandler& h, int row, int column, int code = SuperList::kLeftClick) {
        if (h.from != CodeFrom::EntryField) {
            emit List(h.list)->ItemEvent(row, column, code);
            return;
        }
        auto* box = window_->Control<KitListBox>(h.list);
        const QPoint at = box->visualRect(box->model()->index(row, 0)).center();
        ASSERT_TRUE(box->indexAt(at).isValid());
        if (code == SuperList::kDoubleClick) {
            // As the window system sends it: a click, then the second press as a double click and its
            // release.
            QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(box->viewport(), Qt::LeftButton, {}, at);
        } else {
            QTest::mouseClick(box->viewport(),
                              code == SuperList::kLeftClick    ? Qt::LeftButton
                              : code == SuperList::kRightClick ? Qt::RightButton
                                                               : Qt::MiddleButton,
                              {}, at);
        }
    }

    FakeWindowSystem fake_;
    std::unique_ptr<MainWindow> window_;
};

// Every member, linked to both clients with TongHuaShun running: TongDaXin gets the code of the
// clicked row; TongHuaShun only from the members that serve it.
TEST_F(StockLinksTest, EveryMemberSendsTheClickedRowsCode) {
    Link(true, true);
    const struct {
        const char* member;
        bool tongHuaShun;
    } cases[] = {
        {"LinkMoodAuctionListToTdx", false},    {"LinkKeyWatchListToBroker", true},
        {"LinkSeriousMoveListToBroker", true},  {"LinkPoolHistoryListToBroker", true},
        {"LinkFailedListToBroker", true},       {"LinkLimitUpListToTdx", false},
        {"LinkBoardListToBroker", true},        {"LinkAuctionPoolListToBroker", true},
        {"LinkBigLossListToBroker", true},      {"LinkMiningAuctionListToBroker", true},
        {"LinkThemeLimitUpListToBroker", true}, {"LinkDailyLimitUpListToBroker", true},
    };
    ASSERT_EQ(std::size(cases), kStockLinkHandlers.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        const StockLinkHandler* h = FindStockLinkHandler(c.member);
        ASSERT_NE(h, nullptr);
        ASSERT_NE(window_->Control<QWidget>(h->list), nullptr) << h->list;
        const int column = PlaceCode(*h, "600519");
        ClearSent();
        Click(*h, 1, column);
        EXPECT_EQ(TdxCodes(), std::vector<std::uintptr_t>{7600519});
        EXPECT_EQ(ThsCodes(),
                  c.tongHuaShun ? std::vector<std::string>{"600519"} : std::vector<std::string>{});
        EXPECT_TRUE(messages_.empty());
    }
}

TEST_F(StockLinksTest, TongDaXinOnlyWhenOnlyItIsLinked) {
    Link(true, false);
    const StockLinkHandler& board = *FindStockLinkHandler("LinkBoardListToBroker");
    PlaceCode(board, "300750");
    Click(board, 1, 0);
    EXPECT_EQ(TdxCodes(), std::vector<std::uintptr_t>{6300750});
    EXPECT_TRUE(ThsCodes().empty());
    EXPECT_TRUE(messages_.empty());

    // Neither linked: nothing at all.
    Link(false, false);
    ClearSent();
    Click(board, 1, 0);
    EXPECT_TRUE(fake_.posted.empty());
    EXPECT_TRUE(fake_.texts.empty());
}

TEST_F(StockLinksTest, TongHuaShunClosedIsReportedByTheCheckedMembersOnly) {
    Link(true, true);
    fake_.processes = std::vector<std::string>{"explorer.exe"};
    const struct {
        const char* member;
        bool message;  // "请打开同花顺！" after the TongDaXin step
        bool sent;     // the code still reaches the TongHuaShun link
    } cases[] = {
        {"LinkFailedListToBroker", true, false},       {"LinkBoardListToBroker", true, false},
        {"LinkDailyLimitUpListToBroker", false, true}, {"LinkMoodAuctionListToTdx", false, false},
        {"LinkLimitUpListToTdx", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        const StockLinkHandler& h = *FindStockLinkHandler(c.member);
        const int column = PlaceCode(h, "600519");
        ClearSent();
        Click(h, 1, column);
        EXPECT_EQ(TdxCodes(), std::vector<std::uintptr_t>{7600519});
        EXPECT_EQ(messages_,
                  c.message ? std::vector<std::string>{"请打开同花顺！"} : std::vector<std::string>{});
        EXPECT_EQ(ThsCodes().size(), c.sent ? 1u : 0u);
    }
}

TEST_F(StockLinksTest, OnlyALeftClickLinksButAnyClickOnTheSeriousMoveList) {
    Link(true, true);
    for (const StockLinkHandler& h : kStockLinkHandlers) {
        SCOPED_TRACE(h.member);
        const int column = PlaceCode(h, "600519");
        for (int code : {SuperList::kRightClick, SuperList::kDoubleClick, 0, 7}) {
            ClearSent();
            Click(h, 1, column, code);
            EXPECT_EQ(fake_.posted.empty(), h.leftClickOnly) << code;
        }
    }
    EXPECT_FALSE(FindStockLinkHandler("LinkSeriousMoveListToBroker")->leftClickOnly);
}

TEST_F(StockLinksTest, KeyWatchCodeIsTheTextAfterTheLastLineBreak) {
    Link(true, false);
    const StockLinkHandler& h = *FindStockLinkHandler("LinkKeyWatchListToBroker");
    SuperList* list = List(h.list);
    list->AddRow({"1", "贵州茅台\r\n600519"});
    list->AddRow({"2", "平安银行000001"});
    Click(h, 0, 3);
    Click(h, 1, 3);
    // The second cell has no line break: an empty code, which TongDaXin gets as 0.
    EXPECT_EQ(TdxCodes(), (std::vector<std::uintptr_t>{7600519, 0}));
}

TEST_F(StockLinksTest, LimitUpListHighlightsTheStockOnEveryDay) {
    Link(true, false);
    const StockLinkHandler& h = *FindStockLinkHandler("LinkLimitUpListToTdx");
    SuperList* list = List(h.list);
    ASSERT_GE(list->ColumnCount(), 11);
    list->DefineCellSlot(1, 1, SuperList::SlotKind::Text, QRect(2, 20, 60, 15));
    for (int r = 0; r < 3; ++r) list->AddRow({std::to_string(r + 1)});
    // 贵州茅台 on days 1, 4 and 10; 平安银行 on day 2.
    list->SetText(0, 1, "贵州茅台");
    list->SetCellSlotText(0, 1, 1, "600519");
    list->SetText(2, 4, "贵州茅台");
    list->SetText(1, 10, "贵州茅台");
    list->SetText(1, 2, "平安银行");
    list->SetCellSlotText(1, 2, 1, "000001");
    list->SetCellSlotText(2, 3, 1, "300750");  // an empty cell that still has a code

    Click(h, 0, 1);
    EXPECT_EQ(TdxCodes(), std::vector<std::uintptr_t>{7600519});
    const auto skins = [list] {
        std::vector<std::tuple<int, int, std::uint32_t>> marked;
        for (int r = 0; r < list->RowCount(); ++r)
            for (int c = 0; c < list->ColumnCount(); ++c)
                if (list->CellSkin(r, c)) marked.emplace_back(r, c, list->CellSkin(r, c));
        return marked;
    };
    using Marks = std::vector<std::tuple<int, int, std::uint32_t>>;
    EXPECT_EQ(
        skins(),
        (Marks{{0, 0, rowMarkSkin}, {0, 1, highlightSkin}, {1, 10, highlightSkin}, {2, 4, highlightSkin}}));

    // Another stock: the old marks go first.
    Click(h, 1, 2);
    EXPECT_EQ(skins(), (Marks{{1, 0, rowMarkSkin}, {1, 2, highlightSkin}}));

    // An empty cell sends its slot's code and keeps the marks.
    ClearSent();
    Click(h, 2, 3);
    EXPECT_EQ(TdxCodes(), std::vector<std::uintptr_t>{6300750});
    EXPECT_EQ(skins(), (Marks{{1, 0, rowMarkSkin}, {1, 2, highlightSkin}}));
}

TEST_F(StockLinksTest, MiningAuctionSelectsTheStockInTheThemeList) {
    Link(false, false);
    const StockLinkHandler& h = *FindStockLinkHandler("LinkMiningAuctionListToBroker");
    SuperList* auction = List(h.list);
    SuperList* theme = List("超级列表框_Harvane_涨停列表");
    auction->AddRow({"1", "贵州茅台", "", "", "", "600519"});
    auction->AddRow({"2", "无此股", "", "", "", "688001"});
    auction->AddRow({"3", "", "", "", "", ""});
    for (const char* code : {"000001", "sh600519", "600519"}) theme->AddRow({"", "", "", "", "", code});
    theme->SetCurrentRow(0);

    Click(h, 0, 1);
    EXPECT_EQ(theme->CurrentRow(), 1);  // the first row whose code column holds the code
    theme->SetCurrentRow(2);
    Click(h, 1, 1);
    EXPECT_EQ(theme->CurrentRow(), 2);  // in no row: the current row stays
    Click(h, 2, 1);
    EXPECT_EQ(theme->CurrentRow(), 2);  // an empty code selects nothing
    Click(h, 0, 1, SuperList::kRightClick);
    EXPECT_EQ(theme->CurrentRow(), 2);
}

}  // namespace
