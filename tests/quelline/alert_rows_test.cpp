#include "quelline/alert_rows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QToolTip>

#include "common/gbk.h"
#include "common/kit/controls.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/program_folder.h"
#include "feed_builder.h"
#include "quelline/monitor_globals.h"
#include "quelline/monitor_window.h"
#include "support/ended_workers.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace {

StockAlert Alert(const std::string& change, const std::string& type = "10001",
                 const std::string& topics = "") {
    StockAlert a;
    a.timeOfDay = "10:30:42";
    a.type = type;
    a.name = "浦发银行";
    a.symbol = "600000.SS";
    a.change = change;
    a.topics = topics;
    return a;
}

TEST(StockAlertRow, ChangeAndKind) {
    const StockColours c = InitialStockColours();
    struct Case {
        const char* change;
        const char* text;
        StockColour colour;
    };
    // A change the answer lacks stays empty; a 0 it holds shows.
    for (const Case& k : {Case{"0", "+0%", kStockChangeUp}, Case{"", "", kStockChangeUp},
                          Case{"-0.0512", "-5.12%", kStockChangeDown}, Case{"0.1", "+10%", kStockChangeUp},
                          Case{"abc", "", kStockChangeUp}}) {
        const AlertRowTexts row = BuildStockAlertRow(Alert(k.change), c, "", "", false);
        EXPECT_EQ(row[2].text, k.text) << k.change;
        EXPECT_EQ(row[2].argb, c[k.colour]) << k.change;
    }
    AlertRowTexts row = BuildStockAlertRow(Alert("0.1", "10001"), c, "", "", false);
    EXPECT_EQ(row[3].text, "封涨停板");
    EXPECT_EQ(row[3].argb, c[kStockAlertUp]);
    EXPECT_EQ(row[0].text, "10:30:42");
    EXPECT_EQ(row[0].argb, 0xFFCECEDAu);
    EXPECT_EQ(row[7].text, "600000.SS");
    EXPECT_EQ(row[7].argb, 0xFFCECEDAu);
    EXPECT_EQ(row[1].text, "浦发银行");
    EXPECT_EQ(row[1].argb, c[kStockNameNormal]);
    row = BuildStockAlertRow(Alert("-0.09", "10006"), c, "", "", false);
    EXPECT_EQ(row[3].text, "逼近跌停");
    EXPECT_EQ(row[3].argb, c[kStockAlertDown]);
    EXPECT_EQ(BuildStockAlertRow(Alert("0", "99999"), c, "", "", false)[3].text, "");
}

TEST(StockAlertRow, LimitUpStatusFromTheFirstLineHoldingTheName) {
    const std::string concepts =
        "600036.SS|招商银行fg银行fg|rqrq|gn浦发银行同业gn|zt首板zt\r\n600000.SS|浦发银行fg银行fg|rq融rq|"
        "gn银行gn|zt2连板zt\r\n";
    const AlertRowTexts row = BuildStockAlertRow(Alert("0.1"), InitialStockColours(), concepts, "", false);
    EXPECT_EQ(row[12].text, "首板");  // the name stands inside the earlier line
    EXPECT_EQ(row[12].argb, 0xF307D6EDu);
}

TEST(StockAlertRow, HotTopicPieces) {
    const StockColours c = InitialStockColours();
    AlertRowTexts row = BuildStockAlertRow(Alert("0", "10001", "银行-降准落地^"), c, "", "", false);
    EXPECT_EQ(row[5].text, "银行-降准落地...");
    EXPECT_EQ(row[5].argb, c[kStockTopicNormal]);
    EXPECT_EQ(row[4].text, "");
    row = BuildStockAlertRow(Alert("0", "10001", "a-1^b-2^c-3^d-4^"), c, "", "", false);
    EXPECT_EQ(row[4].text, "a-1...");
    EXPECT_EQ(row[5].text, "b-2...");
    EXPECT_EQ(row[6].text, "c-3...");
    // Thirty Chinese characters: the first twenty (40 bytes) fit in 41 bytes.
    std::string thirty;
    for (int i = 0; i < 30; ++i) thirty += "涨";
    std::string twenty;
    for (int i = 0; i < 20; ++i) twenty += "涨";
    EXPECT_EQ(BuildStockAlertRow(Alert("0", "10001", thirty + "^"), c, "", "", false)[5].text,
              twenty + "...");
    // No "^": the whole text; a "|" in it marks a hot stock.
    row = BuildStockAlertRow(Alert("0", "10001", "银行|上海"), c, "", "", false);
    EXPECT_EQ(row[5].text, "银行|上海");
    EXPECT_EQ(row[1].argb, c[kStockHotTheme]);
}

TEST(StockAlertRow, LabelChipsByEffect) {
    const std::string labels =
        "000001.SZ=x^y^1\r\n600000.SS=解禁^三日后解禁^-1|减持^股东减持^1|业绩^预增^0|其他^说明^2|融资^可融资^"
        "0\r\n";
    AlertRowTexts row = BuildStockAlertRow(Alert("0"), InitialStockColours(), "", labels, true);
    EXPECT_EQ(row[14].text, "解禁");
    EXPECT_EQ(row[14].argb, 0xDC1CEF3Cu);
    EXPECT_EQ(row[15].text, "减持");
    EXPECT_EQ(row[15].argb, 0xDCE81212u);
    EXPECT_EQ(row[16].text, "业绩");
    EXPECT_EQ(row[16].argb, 0xC40E6BC9u);
    EXPECT_EQ(row[17].text, "");  // three chips at most
    EXPECT_EQ(BuildStockAlertRow(Alert("0"), InitialStockColours(), "", labels, false)[14].text, "");
}

TEST(TongDaXinNumber, MarketDigitAndCode) {
    EXPECT_EQ(TongDaXinStockNumber("600000"), 7600000u);
    EXPECT_EQ(TongDaXinStockNumber("000001"), 6000001u);
    EXPECT_EQ(TongDaXinStockNumber("300750"), 6300750u);
    EXPECT_EQ(TongDaXinStockNumber("830799"), 6830799u);
    EXPECT_EQ(TongDaXinStockNumber("430047"), 6430047u);
    EXPECT_EQ(TongDaXinStockNumber(""), 0u);
    EXPECT_EQ(TongDaXinStockNumber("60000"), 0u);
    EXPECT_EQ(TongDaXinStockNumber("abcdef"), 0u);
}

// A desktop with the windows the test lists; every post is recorded.
class FakeWindows : public WindowSystem {
  public:
    std::vector<TopWindow> TopLevelWindows() override { return windows; }
    std::vector<Handle> FindWindowsByClass(const std::string&) override { return {}; }
    Handle ChildById(Handle, int) override { return 0; }
    unsigned RegisterMessage(const std::string& name) override { return name == "Stock" ? 0xC123 : 0; }
    bool Post(Handle window, unsigned message, std::uintptr_t wParam, std::intptr_t) override {
        posts.push_back({window, message, wParam});
        return true;
    }
    void SendText(Handle, const std::string&) override {}
    std::optional<std::vector<std::string>> ProcessNames() override { return std::vector<std::string>{}; }
    struct Posted {
        Handle window;
        unsigned message;
        std::uintptr_t number;
    };
    std::vector<TopWindow> windows;
    std::vector<Posted> posts;
};

class AlertRowWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitKit();
        SetProgramFolder(folder.Path());
        InitMonitorGlobals();
        SetWindowSystem(&desktop);
        SetReachabilityProbe([] { return 1; });
        SetMonitorWorkerStarter([](const char*, std::function<void()>) {});
        SetMessageBoxHook([this](const std::string&, const std::string& text, const std::string&) {
            messages.push_back(text);
        });
        folder.Write("配置.ini",
                     Utf8ToGbk("[板块监控]\r\n单选框=真\r\n[基本设置]\r\n联动=真\r\n融资=真\r\n"));
        folder.Write("个股标签.txt", Utf8ToGbk("600000.SS=解禁^三日后解禁^-1|解禁^另一批^0\r\n"));
        folder.Write("题材上涨理由.txt", Utf8ToGbk("银行-降准落地\r\n"));
        server.Answer("GET", "/flash-api.xuangubao.cn/api/event/history",
                      feed::Answer({feed::StockEvent("2", "10001", "浦发银行", "600000.SS", "0.1", {"银行"}),
                                    feed::Plate("1", "11000", "银行", "0.02",
                                                {{"平安银行", "000001.SZ", "0.03"},
                                                 {"浦发银行", "600000.SS", "0.1"}})}));
        window = std::make_unique<MonitorWindow>();
        window->show();
        ASSERT_TRUE(OpenMonitorWindow(*window));
        window->Control<KitCheckBox>("选择框_热点")->SetChecked(true);
    }
    void TearDown() override {
        window.reset();
        EXPECT_TRUE(WaitForWorkersToEnd());  // a speech worker a poll started ends within the test
        SetWindowSystem(nullptr);
        SetReachabilityProbe({});
        SetMonitorWorkerStarter({});
        SetMessageBoxHook({});
        SetProgramFolder("");
    }
    SuperList* List() { return window->AlertList(); }
    void Event(int event, int row, int element) { emit List()->SlotEvent(event, row, 0, element); }

    TempFolder folder;
    TestServer server;
    ScopedBaseUrl redirect{server};
    FakeWindows desktop;
    std::unique_ptr<MonitorWindow> window;
    std::vector<std::string> messages;
};

TEST_F(AlertRowWindowTest, StockRowsAndTheirHandlers) {
    ASSERT_EQ(List()->RowCount(), 2);
    // Row 0: the stock (the first member); row 1: the plate.
    EXPECT_EQ(List()->CellSlotText(0, 0, 1), "浦发银行");
    EXPECT_EQ(List()->CellSlotText(0, 0, 14), "解禁");
    EXPECT_EQ(AlertRow.kindLabel, "+|封涨停板");
    EXPECT_EQ(AlertRow.rowIndex, 0);

    // Hover on the name: the hot colour, back to the normal one when left.
    Event(SuperList::kSlotEntered, 0, 1);
    EXPECT_EQ(List()->CellSlotColor(0, 0, 1), StockColourScheme[kStockNameHot]);
    Event(SuperList::kSlotLeft, 0, 1);
    EXPECT_EQ(List()->CellSlotColor(0, 0, 1), StockColourScheme[kStockNameNormal]);

    // A chip tips its description; two entries of one name both tip, the later last.
    Event(SuperList::kSlotEntered, 0, 14);
    EXPECT_EQ(FromQ(QToolTip::text()), "解禁\r\n另一批");

    // Clicks: no TongDaXin window with linking ticked: the message; then the last matching window gets it.
    Event(SuperList::kSlotClicked, 0, 1);
    EXPECT_EQ(messages, (std::vector<std::string>{"请打开通达信！"}));
    EXPECT_TRUE(desktop.posts.empty());
    desktop.windows = {{11, "TdxW_MainFrame_Class", "通达信金融终端"},
                       {12, "Notepad", "通达信.txt"},
                       {13, "TdxW_MainFrame_Class", "通达信 V7"}};
    window->Control<KitCheckBox>("选择框_联动通达信")->SetChecked(true);
    Event(SuperList::kSlotClicked, 0, 1);
    ASSERT_EQ(desktop.posts.size(), 1u);
    EXPECT_EQ(desktop.posts[0].window, 13u);
    EXPECT_EQ(desktop.posts[0].message, 0xC123u);
    EXPECT_EQ(desktop.posts[0].number, 7600000u);

    // The related stocks of the plate row link; its name, changes and the stock's topics do not.
    Event(SuperList::kSlotClicked, 1, 4);
    EXPECT_EQ(desktop.posts.back().number, 6000001u);
    Event(SuperList::kSlotClicked, 1, 5);
    EXPECT_EQ(desktop.posts.back().number, 7600000u);
    const std::size_t posts = desktop.posts.size();
    for (int element : {1, 8, 9}) Event(SuperList::kSlotClicked, 1, element);
    Event(SuperList::kSlotClicked, 0, 5);
    Event(SuperList::kSlotClicked, 0, 14);
    EXPECT_EQ(desktop.posts.size(), posts);
}

TEST_F(AlertRowWindowTest, TopicHoverTipsTheThemeReason) {
    // Hot topics and theme reasons on: the stock's topic line is the reason line of its plate.
    window->Control<KitCheckBox>("选择框_题材理由")->SetChecked(true);
    server.Answer("GET", "/flash-api.xuangubao.cn/api/event/history",
                  feed::Answer({feed::StockEvent("3", "10005", "招商银行", "600036.SS", "0.09", {"银行"})}));
    PollAlertFeed(*window);
    ASSERT_EQ(List()->CellSlotText(0, 0, 5), "银行-降准落地...");
    Event(SuperList::kSlotEntered, 0, 5);
    EXPECT_EQ(List()->CellSlotColor(0, 0, 5), StockColourScheme[kStockTopicHot]);
    EXPECT_EQ(FromQ(QToolTip::text()), "银行-降准落地");
    Event(SuperList::kSlotLeft, 0, 5);
    EXPECT_EQ(List()->CellSlotColor(0, 0, 5), StockColourScheme[kStockTopicNormal]);
}

TEST_F(AlertRowWindowTest, LinkingNeedsTheSavedSetting) {
    // Linking ticked on the panel but not confirmed: linkSetting still "假", no window matches.
    linkSetting = "假";
    desktop.windows = {{11, "TdxW_MainFrame_Class", "通达信金融终端"}};
    window->Control<KitCheckBox>("选择框_联动通达信")->SetChecked(true);
    Event(SuperList::kSlotClicked, 0, 1);
    EXPECT_TRUE(desktop.posts.empty());
    EXPECT_EQ(messages, (std::vector<std::string>{"请打开通达信！"}));
    // Unticked: no message either.
    messages.clear();
    window->Control<KitCheckBox>("选择框_联动通达信")->SetChecked(false);
    Event(SuperList::kSlotClicked, 0, 1);
    EXPECT_TRUE(messages.empty());
}

}  // namespace
