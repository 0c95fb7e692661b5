#include "quelline/settings_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QTest>
#include <QToolTip>

#include "common/gbk.h"
#include "common/ini.h"
#include "common/kit/controls.h"
#include "common/kit/dialogs.h"
#include "common/kit/kit.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/program_folder.h"
#include "feed_builder.h"
#include "quelline/monitor_globals.h"
#include "quelline/monitor_window.h"
#include "support/ended_workers.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace {

const std::string kFeedPath = "/flash-api.xuangubao.cn/api/event/history";

class SettingsPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitKit();
        SetProgramFolder(folder.Path());
        InitMonitorGlobals();
        savedWindowWidth = savedWindowHeight = 0;
        SetReachabilityProbe([] { return 1; });
        SetMonitorWorkerStarter([](const char*, std::function<void()>) {});
        SetMessageBoxHook([this](const std::string&, const std::string& text, const std::string&) {
            messages.push_back(text);
        });
        server.Answer("GET", kFeedPath, R"({"data":[]})");
        folder.Write("配置.ini", Utf8ToGbk("[板块监控]\r\n单选框=真\r\n[Quelline]\r\n异动提醒=真\r\n"));
        window = std::make_unique<MonitorWindow>();
        window->show();
        ASSERT_TRUE(OpenMonitorWindow(*window));
    }
    void TearDown() override {
        window.reset();
        EXPECT_TRUE(WaitForWorkersToEnd());  // a speech worker a poll started ends within the test
        SetReachabilityProbe({});
        SetMonitorWorkerStarter({});
        SetMessageBoxHook({});
        SetColorPickerHook({});
        SetFileDialogHook({});
        SetProgramFolder("");
    }
    template <class T>
    T* C(const char* name) {
        return window->Control<T>(name);
    }
    SuperList* Colours() { return C<SuperList>("超级列表框_外观"); }
    SuperList* Files() { return C<SuperList>("超级列表框_板块"); }
    std::string Ini(const char* section, const char* key) {
        return IniRead(MonitorSettingsFile(), section, key);
    }
    std::vector<std::string> Column(SuperList* list, int column) {
        std::vector<std::string> texts;
        for (int r = 0; r < list->RowCount(); ++r) texts.push_back(list->Text(r, column));
        return texts;
    }

    TempFolder folder;
    TestServer server;
    ScopedBaseUrl redirect{server};
    std::unique_ptr<MonitorWindow> window;
    std::vector<std::string> messages;
};

TEST_F(SettingsPanelTest, CaptionsAsDesigned) {
    struct Case {
        const char* control;
        const char* caption;
    };
    for (const Case& c :
         {Case{"标签EX1", "个股异动提醒"}, Case{"标签EX3", "板块异动提醒"},
          Case{"标签EX5", "券商版填写相应的标题名"},
          Case{"标签EX4",
               "当选择自定义板块的时候单击添加按钮选择通达信根目录T0002\\blocknew 存放的通达信板块"},
          Case{"标签EX2", "调节透明度"}})
        EXPECT_EQ(C<KitLabel>(c.control)->Text(), c.caption) << c.control;
    for (const Case& c :
         {Case{"选择框_注册热键", "启用快捷键ALT+"}, Case{"选择框_朗读", "启用语音朗读功能"},
          Case{"选择框_声音", "启用声音提醒功能"}, Case{"选择框_热点", "启用实时热点题材"},
          Case{"选择框_题材理由", "显示题材上涨理由"}, Case{"选择框_融资", "显示解禁 减持  业绩等标签"},
          Case{"选择框_联动通达信", "联动通达信"}})
        EXPECT_EQ(FromQ(C<KitCheckBox>(c.control)->text()), c.caption) << c.control;
    EXPECT_EQ(FromQ(C<KitRadio>("单选框_全部")->text()), "所有A股");
    EXPECT_EQ(FromQ(C<KitRadio>("单选框_自定义")->text()), "自定义板块");
    EXPECT_EQ(C<KitEdit>("编辑框_联动")->Text(), "通达信");
    EXPECT_EQ(C<KitComboBox>("组合框_外观")->ItemText(0), "个股配色");
    EXPECT_EQ(C<KitComboBox>("组合框_外观")->ItemText(1), "板块配色");
}

TEST_F(SettingsPanelTest, SettingsButtonTipsAndOpensThePanel) {
    auto* button = C<KitButton>("图片按钮_设置");
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(FromQ(QToolTip::text()), "设置");
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(0, 0, 0));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    QElapsedTimer wait;  // a tip fades out
    wait.start();
    while (QToolTip::isVisible() && wait.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(QToolTip::isVisible());

    window->resize(400, 700);
    button->click();
    EXPECT_TRUE(window->Panel()->isVisible());
    EXPECT_EQ(window->size(), QSize(381, 450));
    EXPECT_EQ(savedWindowWidth, 400);
    EXPECT_EQ(savedWindowHeight, 700);
    SuperList* list = Colours();
    ASSERT_EQ(list->RowCount(), 9);
    EXPECT_EQ(Column(list, 0).front(), "1");
    EXPECT_EQ(Column(list, 0).back(), "9");
    EXPECT_EQ(list->Text(8, 1), "热门股票颜色");
    for (int r = 0; r < 9; ++r) {
        EXPECT_EQ(list->TextColor(r, 1), StockColourScheme[size_t(r)]) << r;  // drawn in the colour it names
        EXPECT_EQ(list->TextColor(r, 0), 0xFFF8F9FAu);
        EXPECT_EQ(list->CellSlotText(r, 2, 0), "...");
        EXPECT_EQ(list->RowHeight(r), 30);
    }
    C<KitComboBox>("组合框_外观")->SetCurrentIndex(1);
    ASSERT_EQ(list->RowCount(), 10);
    EXPECT_EQ(list->Text(9, 1), "板块股票下跌色");
    EXPECT_EQ(list->TextColor(9, 1), PlateColourScheme[9]);
    C<KitComboBox>("组合框_外观")->SetCurrentIndex(0);
    EXPECT_EQ(list->RowCount(), 9);

    // Cancelling hides the panel and gives the window its size back.
    C<KitButton>("按钮_取消")->click();
    EXPECT_FALSE(window->Panel()->isVisible());
    EXPECT_EQ(window->size(), QSize(400, 700));
}

TEST_F(SettingsPanelTest, InitialColoursAreSavedOnlyOnConfirm) {
    StockColourScheme.fill(0xFF101010u);
    ShowMonitorSettingsPanel(*window);
    C<KitButton>("按钮__初始颜色")->click();
    const std::vector<std::uint32_t> stock = {0xFFCECEDA, 0xFFFF1493, 0xEEFF0000, 0xF500FF00, 0xEEFF0000,
                                              0xF500FF00, 0xFFCECEDA, 0xFFFF1493, 0xF0F7D602};
    for (int r = 0; r < 9; ++r) {
        EXPECT_EQ(Colours()->TextColor(r, 1), stock[size_t(r)]) << r;
        EXPECT_EQ(editStockColours[size_t(r)], stock[size_t(r)]);
    }
    EXPECT_EQ(StockColourScheme[0], 0xFF101010u);
    EXPECT_EQ(Ini("个股外观", "股票名称正常色"), "");
    C<KitComboBox>("组合框_外观")->SetCurrentIndex(1);
    editPlateColours.fill(0);
    C<KitButton>("按钮__初始颜色")->click();
    EXPECT_EQ(editPlateColours, InitialPlateColours());
    EXPECT_EQ(Colours()->TextColor(8, 1), 0xFFFF1493u);
    C<KitButton>("按钮_确认")->click();
    EXPECT_EQ(Ini("个股外观", "股票名称正常色"), "-3223846");
    EXPECT_EQ(StockColourScheme, InitialStockColours());
}

TEST_F(SettingsPanelTest, PickedColoursGoLiveOnlyOnConfirm) {
    std::optional<std::uint32_t> answer = 0xFF123456u;
    SetColorPickerHook([&](std::uint32_t, const std::vector<std::uint32_t>&) { return answer; });
    const PlateColours live = PlateColourScheme;
    ShowMonitorSettingsPanel(*window);
    C<KitComboBox>("组合框_外观")->SetCurrentIndex(1);
    PickAppearanceColour(*window, 0x10008, 0);  // not a click: nothing
    EXPECT_EQ(editPlateColours, live);
    PickAppearanceColour(*window, SuperList::kSlotClicked, 0);
    EXPECT_EQ(Colours()->TextColor(0, 1), 0xFF123456u);
    EXPECT_EQ(editPlateColours[kPlateNameNormal], 0xFF123456u);
    EXPECT_EQ(LastColorPickerPlace().topLeft, window->geometry().topLeft() + QPoint(50, 50));
    EXPECT_EQ(LastColorPickerPlace().size, 300);
    EXPECT_EQ(LastColorPickerPlace().buttons, "确定&&取消");
    // A picker closed without a choice changes nothing.
    answer = std::nullopt;
    PickAppearanceColour(*window, SuperList::kSlotClicked, 1);
    EXPECT_EQ(editPlateColours[kPlateNameHot], live[kPlateNameHot]);

    // Cancelled: the live scheme stays, and the next opening shows it (on the stock colours).
    CancelMonitorSettings(*window);
    EXPECT_EQ(PlateColourScheme, live);
    ShowMonitorSettingsPanel(*window);
    EXPECT_EQ(C<KitComboBox>("组合框_外观")->CurrentText(), "个股配色");
    EXPECT_EQ(editPlateColours, live);

    // Picked and confirmed: stored under its key and used by new alert rows.
    answer = 0xFF123456u;
    C<KitComboBox>("组合框_外观")->SetCurrentIndex(1);
    PickAppearanceColour(*window, SuperList::kSlotClicked, 0);
    C<KitButton>("按钮_确认")->click();
    EXPECT_EQ(Ini("板块外观", "板块名称正常色"), IniColorText(0xFF123456u));
    server.Answer("GET", kFeedPath, feed::Answer({feed::Plate("7", "11000", "机器人", "0.02")}));
    PollAlertFeed(*window);
    EXPECT_EQ(window->AlertList()->CellSlotColor(0, 0, 1), 0xFF123456u);
}

TEST_F(SettingsPanelTest, ControlsThatActAtOnce) {
    ShowMonitorSettingsPanel(*window);
    // The stock-alert switch greys the twelve boxes at once and keeps their ticks; the address waits.
    const std::string address = AlertFeedUrl;
    auto* master = C<KitCheckBox>("选择框_个股异动");
    C<KitCheckBox>("选择框_封涨停")->SetChecked(true);
    master->SetChecked(true);
    OnStockAlertsCheckbox(*window);
    EXPECT_TRUE(C<KitCheckBox>("选择框_封涨停")->isEnabled());
    master->click();
    EXPECT_FALSE(master->Checked());
    EXPECT_FALSE(C<KitCheckBox>("选择框_封涨停")->isEnabled());
    EXPECT_TRUE(C<KitCheckBox>("选择框_封涨停")->Checked());
    EXPECT_EQ(AlertFeedUrl, address);

    // 置顶 is written at once, also when the panel is then cancelled.
    C<KitCheckBox>("选择框_置顶")->click();
    EXPECT_EQ(Ini("Quelline", "置顶"), "真");
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    C<KitCheckBox>("选择框_置顶")->click();
    CancelMonitorSettings(*window);
    EXPECT_EQ(Ini("Quelline", "置顶"), "假");
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(SettingsPanelTest, SliderShowsItsPositionAboveTheMouse) {
    ShowMonitorSettingsPanel(*window);
    C<KitTabs>("选择夹EX1")->SetCurrent(1);
    auto* slider = C<KitSlider>("滑块条EX1");
    auto* label = C<KitLabel>("标签_滑块条位置");
    QCursor::setPos(window->mapToGlobal(QPoint(200, 120)));
    if (CursorPosInWindow(window.get()) != QPoint(200, 120))
        GTEST_SKIP() << "the platform does not move the mouse";
    emit slider->sliderPressed();
    slider->SetPosition(51);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->Text(), "51");
    EXPECT_EQ(label->mapTo(window.get(), QPoint(0, 0)).x(), 165);
    EXPECT_DOUBLE_EQ(window->windowOpacity(), 0.8);
    emit slider->sliderReleased();
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(Ini("基本设置", "滑块条位置"), "");  // stored only on confirm
    C<KitButton>("按钮_确认")->click();
    EXPECT_EQ(Ini("基本设置", "滑块条位置"), "51");
}

TEST_F(SettingsPanelTest, BlockFilesFromTheDialog) {
    std::vector<FileDialogRequest> requests;
    std::vector<std::string> answers = {folder.File("自选.blk"), "/tdx/a.blk\r\n/tdx/b.blk\r\n/tdx/c.blk",
                                        "/x.blk\r\n/tdx/d.blk", ""};
    SetFileDialogHook([&](const FileDialogRequest& r) {
        requests.push_back(r);
        std::string a = answers.front();
        answers.erase(answers.begin());
        return a;
    });
    auto* add = C<KitButton>("按钮_添加板块");
    add->click();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, FileDialogRequest::OpenFiles);
    EXPECT_EQ(requests[0].title, "打开");
    EXPECT_EQ(requests[0].filters, QStringList{QString::fromUtf8("板块文件（*.blk） (*.blk)")});
    EXPECT_EQ(Column(Files(), 1), (std::vector<std::string>{"自选.blk"}));
    EXPECT_EQ(Column(Files(), 2), (std::vector<std::string>{folder.File("自选.blk")}));
    add->click();
    add->click();
    EXPECT_EQ(Column(Files(), 0), (std::vector<std::string>{"1", "1", "2", "3", "1", "2"}));
    EXPECT_EQ(Files()->Text(4, 1), "x.blk");
    EXPECT_EQ(Files()->Text(4, 2), "/x.blk");
    EXPECT_EQ(Files()->RowHeight(5), 30);
    EXPECT_EQ(Files()->TextColor(5, 1), 0xB4FFFFFFu);
    add->click();  // cancelled
    EXPECT_EQ(Files()->RowCount(), 6);

    // Removing: without a selection a message; row 1 of the batch of three leaves 2 and 3.
    Files()->SetCurrentRow(-1);
    C<KitButton>("按钮_删除板块")->click();
    EXPECT_EQ(messages, (std::vector<std::string>{"请先选中要删除的板块"}));
    Files()->SetCurrentRow(1);
    C<KitButton>("按钮_删除板块")->click();
    EXPECT_EQ(Column(Files(), 0), (std::vector<std::string>{"1", "2", "3", "1", "2"}));

    // Confirmed in custom mode: saved in row order, and a stock of a listed file passes.
    folder.Write("自选.blk", "1600000\r\n");
    C<KitRadio>("单选框_自定义")->SetChecked(true);
    C<KitButton>("按钮_确认")->click();
    EXPECT_EQ(Ini("板块监控", "数量"), "5");
    EXPECT_EQ(Ini("板块监控", "1"), folder.File("自选.blk"));
    EXPECT_EQ(Ini("板块监控", "3"), "/tdx/c.blk");
    EXPECT_EQ(Ini("板块监控", "单选框"), "假");
    server.Answer("GET", kFeedPath,
                  feed::Answer({feed::StockEvent("8", "10001", "浦发银行", "600000.SS", "0.1"),
                                feed::StockEvent("9", "10001", "平安银行", "000001.SZ", "0.1")}));
    PollAlertFeed(*window);
    ASSERT_EQ(window->AlertList()->RowCount(), 1);
    EXPECT_EQ(window->AlertList()->CellSlotText(0, 0, 1), "浦发银行");
}

}  // namespace
