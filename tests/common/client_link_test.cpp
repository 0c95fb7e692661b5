#include "common/client_link.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "common/color.h"
#include "support/fake_window_system.h"

namespace {

class ClientLinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetWindowSystem(&fake);
        SetClientLinkNotifier([this](const std::string& text) { notes.push_back(text); });
    }
    void TearDown() override {
        SetWindowSystem(nullptr);
        SetClientLinkNotifier(nullptr);
    }
    FakeWindowSystem fake;
    std::vector<std::string> notes;
};

TEST_F(ClientLinkTest, TongDaXinGetsTheCodeBehindItsMarketPrefix) {
    fake.windows = {{11, "TdxW_MainFrame_Class"}};
    const std::vector<std::pair<std::string, std::uintptr_t>> cases = {
        {"600519", 7600519}, {"000001", 6000001}, {"300750", 6300750}, {"830799", 4830799},
        {"430047", 4430047}, {"920118", 4920118}, {"900901", 0},       {"910001", 0},
    };
    for (const auto& [code, expected] : cases) {
        fake.posted.clear();
        SendCodeToTongDaXin(code);
        ASSERT_EQ(fake.posted.size(), 1u) << code;
        EXPECT_EQ(fake.posted[0],
                  (FakeWindowSystem::Message{11, FakeWindowSystem::kStockMessage, expected, 0}))
            << code;
    }
    EXPECT_TRUE(notes.empty());
}

TEST_F(ClientLinkTest, EveryTongDaXinWindowGetsTheMessageInEnumerationOrder) {
    fake.windows = {{5, "Shell_TrayWnd"},
                    {21, "TdxW_MainFrame_Class"},
                    {7, "Notepad"},
                    {9, "Afx:TdxW_MainFrame_Class_X"},
                    {30, "tdxw_mainframe_class"}};
    SendCodeToTongDaXin("600519");
    ASSERT_EQ(fake.posted.size(), 2u);
    EXPECT_EQ(fake.posted[0].window, 21u);
    EXPECT_EQ(fake.posted[1].window, 9u);  // the class name only has to contain the text (exact case)
    EXPECT_EQ(LastTdxWindows(), (std::vector<WindowSystem::Handle>{21, 9}));
}

TEST_F(ClientLinkTest, NoTongDaXinWindowTellsTheUserOncePerCall) {
    fake.windows = {{5, "Shell_TrayWnd"}};
    SendCodeToTongDaXin("600519");
    EXPECT_EQ(notes, std::vector<std::string>{"请打开通达信！"});
    SendCodeToTongDaXin("000001");
    EXPECT_EQ(notes.size(), 2u);
    EXPECT_TRUE(fake.posted.empty());
    EXPECT_TRUE(LastTdxWindows().empty());
}

TEST_F(ClientLinkTest, TongHuaShunCodeGoesToTheFirstInputAndTheClickToTheFirstTarget) {
    fake.windows = {{100, "Afx:00180000:0"}, {3, "Other"}, {200, "Afx:00180000:0"}};
    fake.children[{100, 100}] = 101;    // first window: click target only
    fake.children[{200, 62565}] = 265;  // second window: the code input
    fake.children[{200, 100}] = 201;
    SendCodeToTongHuaShun("600519");
    ASSERT_EQ(fake.texts.size(), 1u);
    EXPECT_EQ(fake.texts[0], (std::pair<WindowSystem::Handle, std::string>{265, "600519"}));
    const std::vector<FakeWindowSystem::Message> expected = {
        {101, 0x200, 2, 65537}, {101, 0x201, 1, 65537}, {101, 0x202, 0, 65537}, {101, 0x203, 0, 65537}};
    EXPECT_EQ(fake.posted, expected);
    EXPECT_TRUE(notes.empty());
}

TEST_F(ClientLinkTest, TongHuaShunMissingIsSilent) {
    SendCodeToTongHuaShun("600519");
    fake.windows = {{100, "Afx:00180000:0"}};  // a window without input or click target
    SendCodeToTongHuaShun("600519");
    EXPECT_TRUE(fake.posted.empty());
    EXPECT_TRUE(fake.texts.empty());
    EXPECT_TRUE(notes.empty());
}

TEST_F(ClientLinkTest, ProcessCheckComparesNamesWithoutCaseUnlessAsked) {
    fake.processes = std::vector<std::string>{"explorer.exe", "hexin.exe"};
    EXPECT_TRUE(IsProcessRunning("HEXIN.EXE"));
    EXPECT_TRUE(IsProcessRunning("hexin.exe", true));
    EXPECT_FALSE(IsProcessRunning("HEXIN.EXE", true));
    EXPECT_FALSE(IsProcessRunning("hexin"));
    fake.processes = std::nullopt;  // the process list cannot be read
    EXPECT_FALSE(IsProcessRunning("hexin.exe"));
}

TEST(PlatformWindowSystem, FindsNoTradingClientHereButSeesItsOwnProcess) {
#ifndef _WIN32
    std::vector<std::string> notes;
    SetClientLinkNotifier([&](const std::string& text) { notes.push_back(text); });
    SendCodeToTongDaXin("600519");
    SendCodeToTongHuaShun("600519");
    SetClientLinkNotifier(nullptr);
    EXPECT_EQ(notes, std::vector<std::string>{"请打开通达信！"});
    EXPECT_TRUE(IsProcessRunning("test_common"));
    EXPECT_FALSE(IsProcessRunning("no-such-program.exe"));
#endif
}

TEST(ColorToArgb, SwapsRedAndBlueAndAddsAlpha) {
    EXPECT_EQ(ColorToArgb(0), 0xFF000000u);
    EXPECT_EQ(ColorToArgb(0x808080), 0xFF808080u);
    EXPECT_EQ(ColorToArgb(0xFF), 0xFFFF0000u);
    EXPECT_EQ(ColorToArgb(0xFF0000), 0xFF0000FFu);
    EXPECT_EQ(ColorToArgb(0xFF00), 0xFF00FF00u);
    EXPECT_EQ(ColorToArgb(0x123456, 0x80), 0x80563412u);
}

}  // namespace
