// The settings window: what it shows from the settings file and what each control writes.
#include "pennock/settings_window.h"

#include <QFocusEvent>

#include "common/ini.h"
#include "common/kit/controls.h"
#include "strip_test_support.h"

namespace {

class SettingsWindowTest : public StripTest {
  protected:
    BoardSettingsWindow& OpenSettings() {
        settings_ = std::make_unique<BoardSettingsWindow>();
        settings_->setAttribute(Qt::WA_DeleteOnClose, false);
        OpenBoardSettingsWindow(*settings_);
        settings_->show();
        return *settings_;
    }
    void TearDown() override {
        settings_.reset();
        StripTest::TearDown();
    }
    template <class T>
    T* C(const char* name) {
        T* control = settings_->Control<T>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    std::unique_ptr<BoardSettingsWindow> settings_;
};

TEST_F(SettingsWindowTest, WithoutSettingsFileShowsTheDefaults) {
    BoardSettingsWindow& s = OpenSettings();
    EXPECT_EQ(s.y(), 35);
    EXPECT_EQ(s.windowTitle(), QStringLiteral("设置"));
    EXPECT_EQ(C<KitEdit>("编辑框EX1")->Text(), "30");
    for (const char* on : {"单选框_窗口顶部", "单选框EX3", "单选框EX2", "单选框EX6"})
        EXPECT_TRUE(C<KitRadio>(on)->Checked()) << on;
    for (const char* off : {"单选框_自由移动", "单选框EX4", "单选框EX1", "单选框EX5"})
        EXPECT_FALSE(C<KitRadio>(off)->Checked()) << off;
    for (const char* box : {"选择框_通达信", "选择框_同花顺", "选择框_窗口尺寸", "选择框EX3"})
        EXPECT_FALSE(C<KitCheckBox>(box)->Checked()) << box;
    EXPECT_FALSE(folder_.Has("设置.ini"));
}

TEST_F(SettingsWindowTest, ShowsWhatTheFileHolds) {
    WriteSettings(
        "[基础设置]\r\n联动通达信=真\r\n联动同花顺=真\r\n[基础功能]\r\n窗口尺寸选中=真\r\n窗口高度=45\r\n"
        "窗口位置=2\r\n[排序方式]\r\n排序=1\r\n[涨停排序]\r\n排序=1\r\n[涨停]\r\n涨停原因=真\r\n");
    OpenSettings();
    EXPECT_EQ(C<KitEdit>("编辑框EX1")->Text(), "45");
    for (const char* on : {"单选框_自由移动", "单选框EX4", "单选框EX1"})
        EXPECT_TRUE(C<KitRadio>(on)->Checked()) << on;
    for (const char* box : {"选择框_通达信", "选择框_同花顺", "选择框_窗口尺寸", "选择框EX3"})
        EXPECT_TRUE(C<KitCheckBox>(box)->Checked()) << box;
    EXPECT_EQ(themeSortMode.load(), 1);
    EXPECT_EQ(stockSortMode.load(), 1);
    EXPECT_TRUE(showLimitUpReason.load());
}

TEST_F(SettingsWindowTest, EachControlWritesItsKeyAndItsGlobal) {
    using namespace board_settings;
    OpenSettings();
    struct Case {
        const char* control;
        BoardSettingKey key;
        const char* value;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"单选框EX1", kThemeSort, "1"},
             {"单选框EX2", kThemeSort, "2"},
             {"单选框EX4", kStockSort, "1"},
             {"单选框EX3", kStockSort, "2"},
             {"单选框_窗口顶部", kStripPosition, "1"},
             {"单选框_自由移动", kStripPosition, "2"},
             {"选择框_通达信", kLinkTongDaXin, "真"},
             {"选择框_同花顺", kLinkTongHuaShun, "真"},
             {"选择框_窗口尺寸", kRememberWidth, "真"},
             {"选择框EX3", kShowReason, "真"},
         }) {
        settings_->Control<QAbstractButton>(c.control)->click();
        EXPECT_EQ(Setting(c.key), c.value) << c.control;
    }
    EXPECT_EQ(themeSortMode.load(), 2);
    EXPECT_EQ(stockSortMode.load(), 2);
    EXPECT_TRUE(showLimitUpReason.load());
    C<KitRadio>("单选框EX1")->click();
    EXPECT_EQ(themeSortMode.load(), 1);
    C<KitRadio>("单选框EX4")->click();
    EXPECT_EQ(stockSortMode.load(), 1);
    // A second click clears a box and writes "假".
    C<KitCheckBox>("选择框EX3")->click();
    EXPECT_EQ(Setting(kShowReason), "假");
    EXPECT_FALSE(showLimitUpReason.load());
    C<KitCheckBox>("选择框_通达信")->click();
    EXPECT_EQ(Setting(kLinkTongDaXin), "假");
}

TEST_F(SettingsWindowTest, HeightIsWrittenPerKeystrokeAndTakenWhenTheBoxLosesTheFocus) {
    BoardStripWindow& strip = Open();
    OpenSettings();
    auto* edit = C<KitEdit>("编辑框EX1");
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_4);
    EXPECT_EQ(Setting(board_settings::kStripHeight), "4");
    QTest::keyClick(edit, Qt::Key_5);
    EXPECT_EQ(Setting(board_settings::kStripHeight), "45");
    EXPECT_EQ(stripHeightText.Get(), "30");
    strip.SetStripHeight(450);
    CollapseBoardStrip(strip, 0);
    EXPECT_EQ(strip.height(), 30);  // not yet
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(edit, &out);
    EXPECT_EQ(stripHeightText.Get(), "45");
    strip.SetStripHeight(450);
    CollapseBoardStrip(strip, 0);
    EXPECT_EQ(strip.height(), 45);

    edit->selectAll();
    QTest::keyClicks(edit, "abc");
    EXPECT_EQ(Setting(board_settings::kStripHeight), "abc");  // written as typed
    QCoreApplication::sendEvent(edit, &out);
    CollapseBoardStrip(strip, 0);
    EXPECT_EQ(strip.height(), 20);
}

TEST_F(SettingsWindowTest, DataSourceOnlySwitchesTheSortOptions) {
    OpenSettings();
    C<KitRadio>("单选框EX5")->click();  // 开盘啦
    for (const char* name : {"分组框EX1", "分组框EX2", "选择框EX3"})
        EXPECT_FALSE(settings_->Control<QWidget>(name)->isEnabled()) << name;
    EXPECT_TRUE(C<QWidget>("分组框EX4")->isEnabled());
    C<KitRadio>("单选框EX6")->click();  // 选股宝
    for (const char* name : {"分组框EX1", "分组框EX2", "选择框EX3"})
        EXPECT_TRUE(settings_->Control<QWidget>(name)->isEnabled()) << name;
    EXPECT_FALSE(folder_.Has("设置.ini"));
}

TEST_F(SettingsWindowTest, AWriteChangesOnlyItsKey) {
    const std::string before =
        Utf8ToGbk("; 迷你行情\r\n[排序方式]\r\n排序=2\r\n[其他]\r\n名字=值 ; 备注\n[涨停排序]\r\n排序=2\r\n");
    folder_.Write("设置.ini", before);
    OpenSettings();
    C<KitRadio>("单选框EX1")->click();
    EXPECT_EQ(folder_.Read("设置.ini"),
              Utf8ToGbk("; 迷你行情\r\n[排序方式]\r\n排序=1\r\n[其他]\r\n名字=值 ; 备注\n"
                        "[涨停排序]\r\n排序=2\r\n"));
}

TEST_F(SettingsWindowTest, AFailedWriteShowsNothingAndKeepsTheNewState) {
    std::vector<std::string> messages;
    SetMessageBoxHook(
        [&](const std::string&, const std::string& text, const std::string&) { messages.push_back(text); });
    SetProgramFolder(folder_.File("没有这个文件夹"));
    OpenSettings();
    C<KitCheckBox>("选择框EX3")->click();
    EXPECT_TRUE(C<KitCheckBox>("选择框EX3")->Checked());
    EXPECT_TRUE(showLimitUpReason.load());
    EXPECT_EQ(Setting(board_settings::kShowReason), "");
    EXPECT_TRUE(messages.empty());
    SetMessageBoxHook({});
}

}  // namespace
