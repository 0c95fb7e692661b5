#include "quelline/monitor_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "common/gbk.h"
#include "common/ini.h"
#include "common/kit/controls.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/program_folder.h"
#include "feed_builder.h"
#include "quelline/monitor_globals.h"
#include "quelline/program_entry.h"
#include "quelline/settings_panel.h"
#include "support/fixtures.h"
#include "support/long_texts.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace {

const std::string kFeedPath = "/flash-api.xuangubao.cn/api/event/history";

struct Message {
    std::string title, text, button;
};

// The names on the rows' buttons (element 1), top first.
std::vector<std::string> RowNames(SuperList* list) {
    std::vector<std::string> names;
    for (int r = 0; r < list->RowCount(); ++r) names.push_back(list->CellSlotText(r, 0, 1));
    return names;
}

class MonitorWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitKit();
        SetProgramFolder(folder.Path());
        InitMonitorGlobals();
        SetMessageBoxHook(
            [this](const std::string& title, const std::string& text, const std::string& button) {
                messages.push_back({title, text, button});
            });
        SetReachabilityProbe([this] { return probe; });
        SetMonitorWorkerStarter([this](const char* name, std::function<void()>) { workers.push_back(name); });
        SetSpeechStarter([this] { ++speechStarts; });
        server.Answer("GET", kFeedPath, ReadFixture("quelline/feed_five.json"));
    }
    void TearDown() override {
        window.reset();
        SetMessageBoxHook({});
        SetReachabilityProbe({});
        SetMonitorWorkerStarter({});
        SetSpeechStarter({});
        SetProgramFolder("");
    }
    void WriteSettings(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines) text += l + "\r\n";
        folder.Write("配置.ini", Utf8ToGbk(text));
    }
    MonitorWindow& Make() {
        window = std::make_unique<MonitorWindow>();
        return *window;
    }
    bool Open() { return OpenMonitorWindow(window ? *window : Make()); }
    KitCheckBox* Box(const char* name) { return window->Control<KitCheckBox>(name); }
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const Message& m : messages) texts.push_back(m.title + ":" + m.text);
        return texts;
    }

    TestServer server;
    ScopedBaseUrl redirect{server};
    TempFolder folder;
    std::unique_ptr<MonitorWindow> window;
    std::vector<Message> messages;
    int probe = 1;
    int speechStarts = 0;
    std::vector<std::string> workers;
};

TEST_F(MonitorWindowTest, OpensWithoutASettingsFile) {
    Make();
    window->Control<KitEdit>("编辑框_联动")->SetText("券商版");
    ASSERT_TRUE(Open());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(AlertFeedUrl, "https://flash-api.xuangubao.cn/api/event/history?count=5&types=");
    EXPECT_TRUE(window->Control<KitRadio>("单选框_自定义")->Checked());
    EXPECT_FALSE(window->Control<KitRadio>("单选框_全部")->Checked());
    EXPECT_EQ(linkKeyword, "通达信");
    EXPECT_EQ(window->Control<KitEdit>("编辑框_联动")->Text(), "券商版");
    EXPECT_EQ(StockColourScheme, InitialStockColours());
    EXPECT_EQ(PlateColourScheme, InitialPlateColours());
    EXPECT_EQ(stockColourLabels[8], "热门股票颜色");
    EXPECT_EQ(window->Control<KitSlider>("滑块条EX1")->Position(), 0);
    EXPECT_DOUBLE_EQ(window->windowOpacity(), 1.0);
    // The first poll ran inside the creation: the feed was asked for once, without a code.
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.LastRequest().target, kFeedPath + "?count=5&types=");
    EXPECT_TRUE(window->PollTimer()->isActive());
    EXPECT_EQ(window->PollTimer()->interval(), 2000);
    EXPECT_EQ(window->HotDataTimer()->interval(), 60000);
    EXPECT_EQ(alertListHandle, window->AlertList());
    EXPECT_EQ(workers, (std::vector<std::string>{"RefreshHotData", "RefreshStockLabels"}));
    EXPECT_TRUE(window->Panel()->isHidden());
    EXPECT_EQ(KitThreadViolations(), 0);
}

// Long texts in the monitor's labels (its own and its settings panel's) never widen the window.
TEST_F(MonitorWindowTest, LongLoadedTextsKeepTheWindowWidth) {
    ASSERT_TRUE(Open());
    window->show();
    long_texts::Settle(*window);
    const int width = window->width();
    for (bool panelShown : {false, true}) {
        window->Panel()->setVisible(panelShown);
        long_texts::FillEmptyLoadedTexts(*window);
        long_texts::Settle(*window);
        long_texts::ExpectKeepsWidth(*window, width, *window, panelShown ? "with settings" : "alerts");
    }
}

TEST_F(MonitorWindowTest, NoNetworkEndsBeforeAnythingElse) {
    probe = 0;
    WriteSettings({"[基本设置]", "朗读=真", "[板块监控]", "单选框=真"});
    Make();
    EXPECT_FALSE(Open());
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"提示:网络没有链接，请先链接网络"}));
    EXPECT_EQ(messages[0].button, "确认");
    // No setting was read and no request was made.
    EXPECT_FALSE(Box("选择框_朗读")->Checked());
    EXPECT_TRUE(window->Control<KitRadio>("单选框_全部")->Checked());
    EXPECT_EQ(AlertFeedUrl, "");
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_TRUE(workers.empty());
    EXPECT_FALSE(window->PollTimer()->isActive());
}

TEST(MonitorProgram, EndsWithZeroWhenTheNetworkCheckFails) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SetMessageBoxHook([](const std::string&, const std::string&, const std::string&) {});
            SetReachabilityProbe([] { return 0; });
            RunMonitorProgram();
            std::exit(3);  // not reached
        },
        ::testing::ExitedWithCode(0), "");
}

// The window answers while a poll waits for an answer that drips in: closing it ends the program at once
// with exit code 0, by its own ✕ and by the window manager (a close event from outside) alike; the answer,
// which drips for 30 s (well within the request's deadline), is never read.
TEST(MonitorProgram, CloseWhileAPollWaitsEndsWithZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* what;
        void (*close)(MonitorWindow&);
    } closings[] = {
        {"its close button", [](MonitorWindow& w) { w.Control<KitButton>("图片按钮_关闭")->click(); }},
        {"the window manager", [](MonitorWindow& w) { w.close(); }},
    };
    for (const auto& closing : closings) {
        SCOPED_TRACE(closing.what);
        EXPECT_EXIT(
            {
                InitKit();
                static TempFolder folder;
                SetProgramFolder(folder.Path());
                InitMonitorGlobals();
                SetMessageBoxHook(
                    [](const std::string&, const std::string&, const std::string&) { std::exit(4); });
                SetReachabilityProbe([] { return 1; });
                SetMonitorWorkerStarter([](const char*, std::function<void()>) {});
                auto* server = new TestServer;
                new ScopedBaseUrl(*server);
                server->Answer("GET", kFeedPath, R"({"data":[]})");
                auto* window = new MonitorWindow;
                window->show();
                if (!OpenMonitorWindow(*window)) std::exit(3);
                server->Handle("GET", kFeedPath, [](const RecordedRequest&, TestConnection& c) {
                    c.Write("HTTP/1.1 200 OK\r\nContent-Length: 300\r\n\r\n");
                    for (int i = 0; i < 300 && c.Write(" "); ++i)
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                });
                const auto close = closing.close;
                QTimer::singleShot(50, window, [window, close] { close(*window); });
                PollAlertFeed(*window);
                std::exit(5);  // the poll came back: not reached
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// The kind boxes show the file's choice, and a confirmation without a change keeps it: the same keys
// and the same three codes asked of the feed. Without the file the boxes keep their designed ticks.
TEST_F(MonitorWindowTest, TheAlertKindBoxesShowTheFileAndAConfirmationKeepsThem) {
    Make();
    ASSERT_TRUE(Open());
    for (const AlertKind& kind : AlertKindTable) EXPECT_TRUE(Box(kind.checkBox)->Checked()) << kind.checkBox;
    for (const char* box : {"选择框_热点", "选择框_题材理由", "选择框_融资"})
        EXPECT_TRUE(Box(box)->Checked()) << box;
    window.reset();

    WriteSettings({"[基本设置]", "热点=假", "题材理由=真", "[板块监控]", "单选框=真", "[Quelline]",
                   "异动提醒=真", "个股异动=真", "封涨停=真", "大幅拉升=真", "快速跳水=真", "封跌停板=假"});
    const std::string types = "count=5&types=11000,11001,10009,10010,10001";
    Make();
    ASSERT_TRUE(Open());
    std::vector<std::string> ticked;
    for (const AlertKind& kind : AlertKindTable)
        if (Box(kind.checkBox)->Checked()) ticked.push_back(kind.key);
    EXPECT_EQ(ticked, (std::vector<std::string>{"封涨停", "大幅拉升", "快速跳水"}));
    EXPECT_FALSE(Box("选择框_热点")->Checked());
    EXPECT_TRUE(Box("选择框_题材理由")->Checked());
    EXPECT_FALSE(Box("选择框_融资")->Checked()) << "a missing key";
    EXPECT_EQ(AlertFeedUrl, "https://flash-api.xuangubao.cn/api/event/history?" + types);

    ShowMonitorSettingsPanel(*window);
    ConfirmMonitorSettings(*window);
    EXPECT_TRUE(MessageTexts().empty());
    for (const AlertKind& kind : AlertKindTable) {
        const bool on = kind.key == std::string("封涨停") || kind.key == std::string("大幅拉升") ||
                        kind.key == std::string("快速跳水");
        EXPECT_EQ(IniRead(MonitorSettingsFile(), "Quelline", kind.key), on ? "真" : "假") << kind.key;
        EXPECT_EQ(Box(kind.checkBox)->Checked(), on) << kind.key;
    }
    EXPECT_EQ(IniRead(MonitorSettingsFile(), "基本设置", "热点"), "假");
    EXPECT_EQ(IniRead(MonitorSettingsFile(), "基本设置", "融资"), "假");
    const std::size_t before = server.RequestCount();
    PollAlertFeed(*window);
    ASSERT_EQ(server.RequestCount(), before + 1);
    EXPECT_EQ(server.LastRequest().query, types);
}

TEST_F(MonitorWindowTest, SettingsGoIntoTheControls) {
    WriteSettings({"[基本设置]",
                   "热键=真",
                   "热键内容=Q键",
                   "联动=真",
                   "联动内容=海通证券",
                   "题材理由=真",
                   "融资=假",
                   "热点=真",
                   "朗读=真",
                   "滑块条位置=51",
                   "[板块监控]",
                   "数量=2",
                   "单选框=假",
                   "1=/tdx/T0002/blocknew/ZXG.blk",
                   "2=C:\\new_tdx\\T0002\\blocknew\\AI.blk",
                   "[Quelline]",
                   "异动提醒=真",
                   "个股异动=假",
                   "封涨停=真",
                   "逼近跌停=假"});
    Make();
    // The kind boxes and 融资 show their keys: "假" unticks a ticked box, a missing key too.
    Box("选择框__逼近跌停")->SetChecked(true);
    Box("选择框_融资")->SetChecked(true);
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Box("选择框_注册热键")->Checked());
    EXPECT_EQ(window->Control<KitEdit>("编辑框__热键")->Text(), "Q键");
    EXPECT_EQ(hotKeySetting, "真");
    EXPECT_EQ(hotKeyName, "Q键");
    EXPECT_TRUE(Box("选择框_联动通达信")->Checked());
    EXPECT_EQ(window->Control<KitEdit>("编辑框_联动")->Text(), "海通证券");
    EXPECT_EQ(linkSetting, "真");
    EXPECT_EQ(linkKeyword, "海通证券");
    EXPECT_TRUE(Box("选择框_朗读")->Checked());
    EXPECT_FALSE(Box("选择框_融资")->Checked());
    EXPECT_TRUE(Box("选择框_题材理由")->Checked());
    EXPECT_TRUE(Box("选择框_热点")->Checked());
    EXPECT_TRUE(Box("选择框_板块异动")->Checked());
    EXPECT_EQ(window->Control<KitSlider>("滑块条EX1")->Position(), 51);
    EXPECT_DOUBLE_EQ(window->windowOpacity(), 0.8);
    EXPECT_TRUE(window->Control<KitRadio>("单选框_自定义")->Checked());
    // 个股异动 "假": the twelve boxes show their keys but cannot be changed; no stock code is asked for.
    EXPECT_FALSE(Box("选择框_个股异动")->Checked());
    for (const AlertKind& kind : AlertKindTable) {
        EXPECT_FALSE(Box(kind.checkBox)->isEnabled()) << kind.checkBox;
        EXPECT_EQ(Box(kind.checkBox)->Checked(), std::string(kind.key) == "封涨停") << kind.checkBox;
    }
    EXPECT_EQ(AlertFeedUrl, "https://flash-api.xuangubao.cn/api/event/history?count=5&types=11000,11001");
    auto* files = window->Control<SuperList>("超级列表框_板块");
    ASSERT_EQ(files->RowCount(), 2);
    EXPECT_EQ(files->Text(0, 0), "1");
    EXPECT_EQ(files->Text(0, 1), "ZXG.blk");
    EXPECT_EQ(files->Text(1, 1), "AI.blk");
    EXPECT_EQ(files->Text(1, 2), "C:\\new_tdx\\T0002\\blocknew\\AI.blk");
    EXPECT_EQ(files->RowHeight(1), 30);
    EXPECT_EQ(files->TextColor(1, 2), 0xB4FFFFFFu);
}

TEST_F(MonitorWindowTest, OpacityNeverDropsBelowAFifth) {
    WriteSettings({"[基本设置]", "滑块条位置=255"});
    ASSERT_TRUE(Open());
    EXPECT_DOUBLE_EQ(window->windowOpacity(), 0.2);
}

TEST_F(MonitorWindowTest, PollPutsEachNewAlertOnTop) {
    WriteSettings({"[板块监控]", "单选框=真"});
    ASSERT_TRUE(Open());
    SuperList* list = window->AlertList();
    // The first member on top; the Beijing stock is left out.
    EXPECT_EQ(RowNames(list), (std::vector<std::string>{"机器人", "浦发银行", "光伏", "平安银行"}));
    EXPECT_EQ(list->CellSlotText(0, 0, 0), "10:31:05");
    EXPECT_EQ(list->CellSlotColor(0, 0, 0), 0xFFCECEDAu);
    EXPECT_EQ(list->CellSlotText(0, 0, 2), "3.12%");
    EXPECT_EQ(list->CellSlotText(0, 0, 9), "+1.1%");
    EXPECT_EQ(list->CellSlotText(2, 0, 2), "-3.12%");
    EXPECT_EQ(list->CellSlotText(2, 0, 6), "()");
    EXPECT_EQ(list->CellSlotText(2, 0, 10), "");  // a missing related stock has no change
    EXPECT_EQ(list->CellSlotText(1, 0, 7), "600000.SS");
    EXPECT_EQ(list->RowHeight(0), 125);
    EXPECT_EQ(window->HandledIds().Count(), 5u);

    // The same answer again: nothing new. A newer event goes on top.
    PollAlertFeed(*window);
    EXPECT_EQ(list->RowCount(), 4);
    server.Answer("GET", kFeedPath, feed::Answer({feed::Plate("123", "11000", "芯片", "0.02", {}, 90)}));
    OnAlertPollTimer(*window);
    ASSERT_EQ(list->RowCount(), 5);
    EXPECT_EQ(list->CellSlotText(0, 0, 1), "芯片");
    EXPECT_EQ(list->CellSlotText(0, 0, 0), "10:31:30");
    EXPECT_TRUE(messages.empty());
}

TEST_F(MonitorWindowTest, FailedAnswerStopsThePollOnce) {
    ASSERT_TRUE(Open());
    ASSERT_EQ(window->AlertList()->RowCount(), 2);  // custom mode without block files: plates only
    for (const CannedAnswer& bad :
         {CannedAnswer{502, "", {}, "<html>bad gateway</html>"}, CannedAnswer{200, "", {}, ""}}) {
        messages.clear();
        window->PollTimer()->start();
        server.Answer("GET", kFeedPath, bad);
        PollAlertFeed(*window);
        EXPECT_FALSE(window->PollTimer()->isActive());
        EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"提示:选股宝数据获取失败，请联系作者"}));
        EXPECT_EQ(window->AlertList()->RowCount(), 2);  // the rows stay
    }
    // JSON without "data": nothing added, no message, the poll goes on.
    messages.clear();
    window->PollTimer()->start();
    server.Answer("GET", kFeedPath, R"({"code":40000})");
    PollAlertFeed(*window);
    EXPECT_TRUE(window->PollTimer()->isActive());
    EXPECT_TRUE(messages.empty());
}

TEST_F(MonitorWindowTest, RefusedConnectionStopsThePoll) {
    ASSERT_TRUE(Open());
    ScopedBaseUrl nowhere("http://127.0.0.1:" + std::to_string(UnusedLocalPort()));
    PollAlertFeed(*window);
    EXPECT_FALSE(window->PollTimer()->isActive());
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"提示:选股宝数据获取失败，请联系作者"}));
}

TEST_F(MonitorWindowTest, ATickWhileAPollWaitsPollsNothing) {
    ASSERT_TRUE(Open());
    auto tickDone = std::make_shared<std::atomic<bool>>(false);
    server.Handle("GET", kFeedPath, [tickDone](const RecordedRequest&, TestConnection& c) {
        // Answers once the tick that came during the wait has run.
        for (int i = 0; i < 500 && !*tickDone; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        c.Send(OkAnswer(feed::Answer({feed::Plate("9", "11000", "芯片", "0.02")})));
    });
    const std::size_t before = server.RequestCount();
    QTimer::singleShot(0, window.get(), [&] {
        OnAlertPollTimer(*window);
        *tickDone = true;
    });
    PollAlertFeed(*window);
    EXPECT_TRUE(*tickDone);
    EXPECT_EQ(server.RequestCount(), before + 1);
    EXPECT_EQ(window->AlertList()->RowCount(), 3);
}

// Settings confirmed while a poll waits for its answer ask for other kinds: the answer to the earlier
// address adds no row (of a kind the user no longer asks for), and the next tick asks the new address,
// whose events then come in.
TEST_F(MonitorWindowTest, AnAnswerToAnAddressReplacedWhileThePollWaitedAddsNoRow) {
    WriteSettings({"[板块监控]", "单选框=真", "[Quelline]", "异动提醒=真", "个股异动=真", "封涨停=真"});
    ASSERT_TRUE(Open());
    const int rows = window->AlertList()->RowCount();
    auto confirmed = std::make_shared<std::atomic<bool>>(false);
    server.Handle(
        "GET", kFeedPath, "types=11000,11001,10001", [confirmed](const RecordedRequest&, TestConnection& c) {
            // Answers once the settings have been confirmed.
            for (int i = 0; i < 500 && !*confirmed; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            c.Send(OkAnswer(
                feed::Answer({feed::StockEvent("91", "10001", "中国平安", "601318.SS", "0.1", {})})));
        });
    server.Answer("GET", kFeedPath, "types=11000,11001",
                  OkAnswer(feed::Answer({feed::Plate("92", "11000", "芯片", "0.02")})));
    QTimer::singleShot(0, window.get(), [&] {
        ShowMonitorSettingsPanel(*window);
        Box("选择框_个股异动")->SetChecked(false);
        ConfirmMonitorSettings(*window);
        *confirmed = true;
    });
    PollAlertFeed(*window);
    ASSERT_TRUE(*confirmed);
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(window->AlertList()->RowCount(), rows);
    EXPECT_EQ(window->HandledIds().Text().find("91"), std::string::npos);
    OnAlertPollTimer(*window);
    EXPECT_EQ(server.LastRequest().query, "count=5&types=11000,11001");
    ASSERT_EQ(window->AlertList()->RowCount(), rows + 1);
    EXPECT_EQ(RowNames(window->AlertList())[0], "芯片");
}

TEST_F(MonitorWindowTest, CustomModeReadsTheListedBlockFiles) {
    folder.Write("ZXG.blk", "1600000\r\n");
    WriteSettings(
        {"[板块监控]", "数量=2", "单选框=假", "1=" + folder.File("ZXG.blk"), "2=" + folder.File("gone.blk")});
    ASSERT_TRUE(Open());
    EXPECT_EQ(RowNames(window->AlertList()), (std::vector<std::string>{"机器人", "浦发银行", "光伏"}));
    EXPECT_EQ(watchedBlockText, "1600000\r\n\r\n\r\n");
}

TEST_F(MonitorWindowTest, SpeechStartsAtTheFifthEvent) {
    WriteSettings({"[基本设置]", "朗读=真", "[板块监控]", "单选框=真"});
    ASSERT_TRUE(Open());
    EXPECT_EQ(speechStarts, 1);
    const std::string queued = "平安银行逼近跌停\r\n光伏板块跳水\r\n浦发银行封涨停板\r\n机器人板块拉升\r\n";
    EXPECT_EQ(SpeechQueue.Get(), queued);
    EXPECT_EQ(window->SpokenTexts().Text(), queued + "\r\n");
    // Nothing new: the same queue is not handed over again.
    PollAlertFeed(*window);
    EXPECT_EQ(speechStarts, 1);
}

TEST_F(MonitorWindowTest, ConfirmRefusesCustomModeWithoutBlockFiles) {
    ASSERT_TRUE(Open());
    window->Panel()->show();
    window->Control<KitRadio>("单选框_自定义")->SetChecked(true);
    window->Control<KitButton>("按钮_确认")->click();
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"提示:自定义板块后，请添加要监控的板块"}));
    EXPECT_FALSE(folder.Has("配置.ini"));
    EXPECT_FALSE(window->Panel()->isHidden());
}

TEST_F(MonitorWindowTest, ConfirmSavesAndReloads) {
    WriteSettings({"[Quelline]", "置顶=假"});
    ASSERT_TRUE(Open());
    window->Panel()->show();
    window->Control<KitRadio>("单选框_全部")->SetChecked(true);
    Box("选择框_板块异动")->SetChecked(true);
    Box("选择框_个股异动")->SetChecked(true);
    // The file names no kind: the boxes show none until the user ticks them.
    for (const AlertKind& kind : AlertKindTable) {
        EXPECT_FALSE(Box(kind.checkBox)->Checked()) << kind.checkBox;
        Box(kind.checkBox)->SetChecked(true);
    }
    Box("选择框_置顶")->SetChecked(true);
    window->Control<KitSlider>("滑块条EX1")->SetPosition(102);
    editStockColours = InitialStockColours();
    editStockColours[kStockNameNormal] = 0xFF112233u;
    editPlateColours = InitialPlateColours();
    window->Control<KitButton>("按钮_确认")->click();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(window->Panel()->isHidden());
    const std::string path = MonitorSettingsFile();
    EXPECT_EQ(IniRead(path, "板块监控", "数量"), "0");
    EXPECT_EQ(IniRead(path, "板块监控", "单选框"), "真");
    EXPECT_EQ(IniRead(path, "Quelline", "异动提醒"), "真");
    EXPECT_EQ(IniRead(path, "Quelline", "置顶"), "假");  // never written by a confirmation
    EXPECT_EQ(IniRead(path, "基本设置", "滑块条位置"), "102");
    EXPECT_EQ(IniRead(path, "个股外观", "股票名称正常色"), IniColorText(0xFF112233u));
    // Reloaded: the live colours and the address follow at once.
    EXPECT_EQ(StockColourScheme[kStockNameNormal], 0xFF112233u);
    EXPECT_EQ(AlertFeedUrl.substr(AlertFeedUrl.find("types=")),
              "types=11000,11001,10006,10003,10002,10005,10004,10012,10009,10010,10008,10014,10001,10007");
    EXPECT_DOUBLE_EQ(window->windowOpacity(), 0.6);
    PollAlertFeed(*window);
    EXPECT_EQ(
        server.LastRequest().query,
        "count=5&types=11000,11001,10006,10003,10002,10005,10004,10012,10009,10010,10008,10014,10001,10007");
}

#ifdef QUELLINE_BIN
// Harvane starts Quelline as program folder + "/小工具/Quelline/Quelline": the built program runs from
// there, asks for the feed and keeps running.
TEST(MonitorProgram, TheBuiltProgramStartsFromTheToolsFolder) {
    // A copy under a program folder of its own: its hot-data files stay there.
    TempFolder harvane;
    const std::string program = harvane.Path() + "/小工具/Quelline/Quelline";
    std::filesystem::create_directories(harvane.Path() + "/小工具/Quelline");
    std::filesystem::copy_file(QUELLINE_BIN, program);
    TestServer server;
    server.Answer("GET", "/www.baidu.com/", "<html><title>百度一下，你就知道</title></html>");
    server.Answer("GET", kFeedPath, ReadFixture("quelline/feed_five.json"));
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MARKET_DATA_BASE_URL", QString::fromStdString(server.BaseUrl()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(QString::fromUtf8(program.c_str()), {});
    ASSERT_TRUE(process.waitForStarted(10000));
    bool asked = false;
    for (int i = 0; i < 1000 && !asked; ++i) {
        for (const RecordedRequest& r : server.Requests()) asked |= r.path == kFeedPath;
        if (!asked) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(asked);
    EXPECT_EQ(process.state(), QProcess::Running);
    process.kill();
    process.waitForFinished(10000);
}
#endif

}  // namespace
