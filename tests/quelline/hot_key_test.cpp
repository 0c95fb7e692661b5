#include "quelline/hot_key.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <map>

#include "common/gbk.h"
#include "common/kit/controls.h"
#include "common/kit/kit.h"
#include "common/program_folder.h"
#include "quelline/monitor_globals.h"
#include "quelline/monitor_window.h"
#include "quelline/platform/hot_key_backend.h"
#include "quelline/settings_panel.h"
#include "support/ended_workers.h"
#include "support/fixtures.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace {

TEST(KeyNames, NamesToCodes) {
    struct Case {
        const char* name;
        unsigned code;
    };
    for (const Case& c : {Case{"Q键", 0x51}, Case{"q键", 0x51}, Case{"tab键", 0}, Case{"Tab键", 0x09},
                          Case{"CAPSLOCK键", 0x14}, Case{"capsLock键", 0x14}, Case{"F16键", 0x7F},
                          Case{"f1键", 0x70}, Case{"左CTRL键", 0xA2}, Case{"左ctrl键", 0xA2}, Case{"~", 0xC0},
                          Case{"反撇号键", 0xC0}, Case{"回车键", 0x0D}, Case{"0键", 0x30}, Case{"9键", 0x39},
                          Case{"加号键", 0x6B}, Case{"未知键", 0}, Case{"", 0}, Case{"Q", 0}})
        EXPECT_EQ(KeyNameToCode(c.name), c.code) << c.name;
    EXPECT_EQ(KeyCodeToName(0x41), "A键");
    EXPECT_EQ(KeyCodeToName(0x5A), "Z键");
    EXPECT_EQ(KeyCodeToName(0x30), "");
}

TEST(KeyNames, TheHotKeyBoxTakesLetterKeysOnly) {
    InitKit();
    KitEdit edit("Q键");
    KeepHotKeyEdit(&edit);
    edit.show();
    QTest::keyClick(&edit, Qt::Key_A);
    EXPECT_EQ(edit.Text(), "A键");
    for (Qt::Key key : {Qt::Key_5, Qt::Key_F5, Qt::Key_Control, Qt::Key_Space, Qt::Key_Backspace})
        QTest::keyClick(&edit, key);
    EXPECT_EQ(edit.Text(), "A键");
    QTest::keyClicks(&edit, "w1");
    EXPECT_EQ(edit.Text(), "W键");
}

// Grabs in memory; a key listed in `refused` is refused as another program's.
class FakeHotKeys : public HotKeyBackend {
  public:
    bool Grab(QWidget* window, int id, unsigned modifiers, unsigned keyCode) override {
        log.push_back("grab " + std::to_string(id));
        if (keyCode == refused) return false;
        grabs[{window, id}] = {modifiers, keyCode};
        return true;
    }
    bool Release(QWidget* window, int id) override {
        log.push_back("release " + std::to_string(id));
        return grabs.erase({window, id}) == 1;
    }
    std::map<std::pair<QWidget*, int>, std::pair<unsigned, unsigned>> grabs;
    std::vector<std::string> log;
    unsigned refused = 0;
};

class HotKeyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitKit();
        SetHotKeyBackend(&fake);
    }
    void TearDown() override { SetHotKeyBackend(nullptr); }
    FakeHotKeys fake;
    QWidget window;
};

TEST_F(HotKeyTest, RegistersAndReleasesById) {
    int pressed = 0;
    auto handler = [&](QWidget*, int id) { pressed = id; };
    EXPECT_EQ(RegisterWindowHotKey(&window, kModAlt, 0x51, handler, 0), 0);
    EXPECT_EQ(RegisterWindowHotKey(&window, kModAlt, 0x51, handler, 23), 1);
    EXPECT_EQ(RegisterWindowHotKey(&window, kModAlt, 0x51, handler, 23), 1);
    EXPECT_EQ(HotKeyTable(&window).size(), 1u);
    EXPECT_EQ(fake.grabs.size(), 1u);
    EXPECT_EQ(UnregisterWindowHotKey(&window, 23), 1);
    EXPECT_TRUE(HotKeyTable(&window).empty());
    EXPECT_TRUE(fake.grabs.empty());

    EXPECT_EQ(RegisterWindowHotKey(&window, kModAlt, 0x51, handler, 22), 1);
    EXPECT_EQ(RegisterWindowHotKey(&window, kModAlt, 0x52, handler, 23), 1);
    EXPECT_EQ(UnregisterWindowHotKey(&window, 22), 1);
    EXPECT_TRUE(DispatchHotKey(&window, 23));
    EXPECT_EQ(pressed, 23);
    EXPECT_FALSE(DispatchHotKey(&window, 22));  // goes on as it came
    EXPECT_EQ(UnregisterWindowHotKey(&window, 99), 0);
    EXPECT_EQ(UnregisterWindowHotKey(&window, 0), 0);

    // A key that another program holds: nothing is recorded.
    fake.refused = 0x53;
    EXPECT_EQ(RegisterWindowHotKey(&window, kModAlt, 0x53, handler, 24), 0);
    EXPECT_EQ(HotKeyTable(&window).size(), 1u);
    EXPECT_EQ(UnregisterWindowHotKey(&window, 24), 0);
}

class MonitorHotKeyTest : public HotKeyTest {
  protected:
    void SetUp() override {
        HotKeyTest::SetUp();
        SetProgramFolder(folder.Path());
        InitMonitorGlobals();
        SetReachabilityProbe([] { return 1; });
        SetMonitorWorkerStarter([](const char*, std::function<void()>) {});
        SetMessageBoxHook([this](const std::string&, const std::string& text, const std::string&) {
            messages.push_back(text);
        });
        SetMonitorEndHook([this](int code) {
            ends.push_back(code);
            endLog = fake.log;
        });
        server.Answer("GET", "/flash-api.xuangubao.cn/api/event/history", R"({"data":[]})");
        folder.Write("配置.ini",
                     Utf8ToGbk("[基本设置]\r\n热键=真\r\n热键内容= q键 \r\n[板块监控]\r\n单选框=真\r\n"));
    }
    void TearDown() override {
        monitor.reset();
        EXPECT_TRUE(WaitForWorkersToEnd());  // a speech worker a poll started ends within the test
        SetReachabilityProbe({});
        SetMonitorWorkerStarter({});
        SetMessageBoxHook({});
        SetMonitorEndHook({});
        SetProgramFolder("");
        HotKeyTest::TearDown();
    }
    MonitorWindow& Open() {
        monitor = std::make_unique<MonitorWindow>();
        monitor->show();
        EXPECT_TRUE(OpenMonitorWindow(*monitor));
        return *monitor;
    }
    TempFolder folder;
    TestServer server;
    ScopedBaseUrl redirect{server};
    std::unique_ptr<MonitorWindow> monitor;
    std::vector<std::string> messages;
    std::vector<int> ends;
    std::vector<std::string> endLog;
};

TEST_F(MonitorHotKeyTest, StartConfirmAndClose) {
    MonitorWindow& window = Open();
    ASSERT_EQ(fake.grabs.size(), 1u);
    const auto start = fake.grabs.begin();
    EXPECT_EQ(start->first.second, 22);
    EXPECT_EQ(start->second, std::make_pair(kModAlt, 0x51u));

    // The hot key toggles: normal -> minimised -> normal; a maximised window becomes normal.
    ASSERT_TRUE(DispatchHotKey(&window, 22));
    EXPECT_TRUE(window.windowState() & Qt::WindowMinimized);
    DispatchHotKey(&window, 22);
    EXPECT_EQ(window.windowState(), Qt::WindowNoState);
    window.showMaximized();
    DispatchHotKey(&window, 22);
    EXPECT_EQ(window.windowState(), Qt::WindowNoState);

    // A confirmation releases 22 and 23 and registers 23; twice leaves one registration.
    ConfirmMonitorSettings(window);
    ConfirmMonitorSettings(window);
    ASSERT_EQ(fake.grabs.size(), 1u);
    EXPECT_EQ(fake.grabs.begin()->first.second, 23);
    EXPECT_EQ(HotKeyTable(&window).size(), 1u);

    // Unticked and confirmed: no hot key.
    window.Control<KitCheckBox>("选择框_注册热键")->SetChecked(false);
    ConfirmMonitorSettings(window);
    EXPECT_TRUE(fake.grabs.empty());
    EXPECT_TRUE(HotKeyTable(&window).empty());

    window.Control<KitCheckBox>("选择框_注册热键")->SetChecked(true);
    ConfirmMonitorSettings(window);
    fake.log.clear();
    window.Control<KitButton>("图片按钮_关闭")->click();
    EXPECT_EQ(ends, (std::vector<int>{0}));
    EXPECT_EQ(endLog, (std::vector<std::string>{"release 23"}));  // 22 was not registered any more
    EXPECT_FALSE(window.PollTimer()->isActive());
    EXPECT_TRUE(fake.grabs.empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(MonitorHotKeyTest, CloseReleasesBothIds) {
    MonitorWindow& window = Open();
    RegisterToggleHotKey(window, kConfirmHotKeyId);
    fake.log.clear();
    OnMonitorCloseButton(window);
    EXPECT_EQ(endLog, (std::vector<std::string>{"release 22", "release 23"}));
}

TEST_F(MonitorHotKeyTest, ADesktopWithoutGlobalKeysSaysSoOnce) {
    SetHotKeyBackend(nullptr);  // offscreen: no backend, as on Wayland
    if (PlatformHotKeyBackend()) GTEST_SKIP() << "this desktop grabs keys";
    MonitorWindow& window = Open();
    ConfirmMonitorSettings(window);
    EXPECT_EQ(messages, (std::vector<std::string>{"当前桌面不支持全局快捷键"}));
    EXPECT_TRUE(HotKeyTable(&window).empty());
}

// The real X11 backend under Xvfb: scripts/test.sh runs this with QT_QPA_PLATFORM=xcb; everywhere else
// it is skipped.
TEST_F(MonitorHotKeyTest, AltQFromXdotoolTogglesTheWindowOnX11) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server (xcb)";
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "needs xdotool";
    SetHotKeyBackend(nullptr);
    ASSERT_NE(PlatformHotKeyBackend(), nullptr);
    MonitorWindow& window = Open();
    ASSERT_EQ(HotKeyTable(&window).size(), 1u);
    auto press = [] { return QProcess::execute("xdotool", {"key", "alt+q"}) == 0; };
    auto waitFor = [&](bool minimised) {
        QElapsedTimer t;
        t.start();
        while (bool(window.windowState() & Qt::WindowMinimized) != minimised && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return bool(window.windowState() & Qt::WindowMinimized) == minimised;
    };
    ASSERT_TRUE(press());
    EXPECT_TRUE(waitFor(true));
    ASSERT_TRUE(press());
    EXPECT_TRUE(waitFor(false));

    // Unticked and confirmed: Alt+Q does nothing.
    window.Control<KitCheckBox>("选择框_注册热键")->SetChecked(false);
    ConfirmMonitorSettings(window);
    ASSERT_TRUE(press());
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(window.windowState(), Qt::WindowNoState);
    EXPECT_TRUE(messages.empty());
}

}  // namespace
