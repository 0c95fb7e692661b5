#include "harvane/sectors/sector_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/kit/controls.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/program_folder.h"
#include "harvane/boards/plate_directory.h"
#include "harvane/boards/trading_date_check.h"
#include "harvane/mining/leader_loads.h"
#include "harvane/sectors/sector_setup.h"
#include "harvane/sectors/sector_state.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"
#include "sector_test_env.h"
#include "support/long_texts.h"
#include "support/mood_feed_answer.h"

namespace fs = std::filesystem;

namespace {

class SectorWindowTest : public SectorWindowFixture {
  protected:
    SectorWindow& Open() {
        SectorWindow* w = OpenSectorWindow();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    std::string PlateListText() const { return plateListText.Get().Bytes(); }
    void WriteDirectory(const std::string& text) {
        ASSERT_TRUE(WriteDataFile(DataFilePath(kPlateDirectoryFile), text));
    }
};

int OpenSectorWindows() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<SectorWindow*>(w) && w->isVisible()) ++n;
    return n;
}

TEST_F(SectorWindowTest, RememberedPlaceMaximisesOnlyForTrue) {
    EXPECT_FALSE(Open().isMaximized()) << "no settings file";
    for (const char* value : {"假", "", "真"}) {
        ASSERT_TRUE(WriteSetting(settings::kSectorRememberPlace, value));
        SectorWindow& w = Open();
        EXPECT_EQ(w.isMaximized(), std::string(value) == "真") << value;
        EXPECT_EQ(OpenSectorWindows(), 1);
    }
}

TEST_F(SectorWindowTest, DateButtonsShowTheDayOfTheOpenMode) {
    selectedThemeDate.Set("2024-01-05");
    struct Case {
        int mode;
        const char* caption;
    } cases[] = {{2, "2024-02-08"}, {1, "2024-01-05"}, {0, "2024-01-05"}};
    for (const Case& c : cases) {
        sectorWindowOpenMode.store(c.mode);
        SectorWindow& w = Open();
        for (const char* name : {"多功能按钮_时间", "多功能按钮_开始时间", "多功能按钮_结束时间"})
            EXPECT_EQ(w.Control<KitMultiButton>(name)->Caption(), c.caption) << c.mode << name;
    }
    selectedThemeDate.Set("");
    sectorWindowOpenMode.store(0);
    EXPECT_EQ(Open().Control<KitMultiButton>("多功能按钮_时间")->Caption(), "");
}

// A day learned while the window is closed, by the 开盘啦精选 grid (its newest feed day) or by the
// trading-date check of another load (which leaves the mood chart's end where it is): the window opens on
// it, and ▶ reaches it again after ◀.
TEST_F(SectorWindowTest, TheWindowOpensOnADayLearnedElsewhereAndTheDayButtonReachesIt) {
    server_.Answer("GET", "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood",
                   OkAnswer(MoodFeedAnswer({"2024-02-08", "2024-02-07", "2024-02-06"})));
    const struct {
        const char* what;
        std::function<void()> learn;
    } cases[] = {
        {"the grid", [] { LoadMiningKaiPanLa("2024-02-08"); }},
        {"the check", [] { EXPECT_EQ(CheckedLatestTradingDate(), "2024-02-08"); }},
    };
    sectorWindowOpenMode.store(kSectorOpenedFromNavigation);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The clock's day (Thursday 02-08, 10:00) is not known yet.
        currentTradingDate.Set("2024-02-07");
        tradingDaysText.Set("2024-02-07\r\n2024-02-06\r\n2024-02-05");
        tradingDateCheckTime.store(0);
        c.learn();
        ASSERT_TRUE(WaitForWorkersToEnd());
        SectorWindow& w = Open();
        ASSERT_TRUE(WaitForWorkersToEnd());
        KitMultiButton* day = w.Control<KitMultiButton>("多功能按钮_时间");
        for (const char* name : {"多功能按钮_时间", "多功能按钮_开始时间", "多功能按钮_结束时间"})
            EXPECT_EQ(w.Control<KitMultiButton>(name)->Caption(), "2024-02-08") << name;
        emit day->PartClicked(KitMultiButton::kPreviousPart);
        EXPECT_EQ(day->Caption(), "2024-02-07");
        emit day->PartClicked(KitMultiButton::kNextPart);
        EXPECT_EQ(day->Caption(), "2024-02-08");
        delete SectorWindow::Current();
        ASSERT_TRUE(WaitForWorkersToEnd());
    }
}

TEST_F(SectorWindowTest, PlateDirectoryIsReadIntoBothFormsAndReplacedOnReopen) {
    Open();
    EXPECT_EQ(PlateListText(), "\r\n\r\n") << "missing file";
    EXPECT_EQ(plateListLines.Get(), "");

    WriteDirectory("");
    Open();
    EXPECT_EQ(PlateListText(), "\r\n\r\n") << "empty file";

    const std::string directory = "801001|机器人#JQR@机器人\r\n\r\n801002|芯片#XP@芯片\r\n";
    WriteDirectory(directory);
    Open();
    EXPECT_EQ(PlateListText(), "\r\n" + directory + "\r\n");
    EXPECT_EQ(plateListLines.Get(), "801001|机器人#JQR@机器人\r\n801002|芯片#XP@芯片");
    Open();
    EXPECT_EQ(PlateListText(), "\r\n" + directory + "\r\n") << "a second opening replaces the buffer";
}

TEST_F(SectorWindowTest, SetUpGivesStateTitlesElementsAndDates) {
    for (std::atomic<int>* n : {&stockListMode, &stockListPage, &timeAxisSlotIndex, &wizardFocusLeft})
        n->store(3);
    mainBusinessToolbarIndex.store(2);
    businessToolbarIndex.store(1);
    SectorWindow& w = Open();
    for (std::atomic<int>* n : {&stockListMode, &stockListPage, &timeAxisSlotIndex, &wizardFocusLeft})
        EXPECT_EQ(n->load(), 1);
    EXPECT_EQ(mainBusinessToolbarIndex.load(), 0);
    EXPECT_EQ(businessToolbarIndex.load(), 0);

    auto* stocks = w.Control<SuperList>("超级列表框_涨停");
    ASSERT_NE(stocks, nullptr);
    struct Title {
        int column;
        const char* title;
        int width;
    } titles[] = {{3, "价格", 50}, {6, "换手Z", 60}, {4, "涨幅", 70}};
    for (const Title& t : titles) {
        EXPECT_EQ(stocks->ColumnTitle(t.column), t.title);
        EXPECT_EQ(stocks->ColumnWidth(t.column), t.width);
        EXPECT_EQ(stocks->ColumnTitleColor(t.column), 0xFFC0C0C0u);
    }
    for (int c = 0; c < stocks->ColumnCount(); ++c) EXPECT_EQ(stocks->HasHeaderButton(c), c == 4) << c;

    EXPECT_EQ(w.Control<KitCalendar>("日历框EX1")->DateBound(), "2024-02-29");
    EXPECT_EQ(stocks->HeaderText(2, 1), "02-08");
    EXPECT_EQ(stocks->HeaderTextColor(2, 1), 0xFFFF0000u);

    EXPECT_EQ(sectorStockListObject.Get(), stocks);
    EXPECT_EQ(themeListObject.Get(), w.Control<SuperList>("超级列表框_题材列表"));
    EXPECT_EQ(auctionListObject[0].Get(), w.Control<SuperList>("超级列表框_竞价"));
    EXPECT_EQ(auctionListObject[1].Get(), w.Control<SuperList>("超级列表框_竞价"));
    EXPECT_EQ(mainBusinessListObject.Get(), w.Control<SuperList>("超级列表框_主营结构"));
    EXPECT_EQ(subPlateListObject.Get(), w.Control<SuperList>("超级列表框_子版块"));
    EXPECT_EQ(KitThreadViolations(), 0);
}

// The header texts (the lists' date elements) lie 5 or 7 pixels down and are 20 high: each header is
// tall enough to show them whole, above the first row.
TEST_F(SectorWindowTest, HeadersHoldTheirDateElements) {
    SectorWindow& w = Open();
    const std::pair<const char*, int> lists[] = {
        {"超级列表框_涨停", 25}, {"超级列表框_竞价", 27}, {"超级列表框_子版块", 25}};
    for (const auto& [name, bottom] : lists) {
        auto* list = w.Control<SuperList>(name);
        ASSERT_NE(list, nullptr) << name;
        EXPECT_GE(list->horizontalHeader()->height(), bottom) << name;
    }
}

TEST_F(SectorWindowTest, EveryControlIsThereUnderItsName) {
    SectorWindow& w = Open();
    for (const char* name : {"选择夹_连板标识",
                             "超级列表框_题材列表",
                             "按钮_刷新列表",
                             "多功能按钮_时间",
                             "多功能按钮_开始时间",
                             "多功能按钮_结束时间",
                             "日历框EX1",
                             "分组框EX4",
                             "标签_开始时间",
                             "标签_结束时间",
                             "标签EX1",
                             "超级列表框_涨停",
                             "标签_板块整理",
                             "超级列表框_竞价",
                             "滑块条_时间轴",
                             "多功能按钮_时间轴",
                             "标签_时间",
                             "多功能按钮_下拉列表",
                             "标签_爆发原因",
                             "烛线图Ex1",
                             "标签_光标横",
                             "标签_光标竖",
                             "标签_光标横1",
                             "标签_光标竖1",
                             "标签_股票名称",
                             "超级列表框_公司资料",
                             "工具条_主营结构",
                             "超级列表框_主营结构",
                             "饼型图_主营结构",
                             "标签_主营收入",
                             "高级表格EX1",
                             "工具条_业务竞争力",
                             "标签_业务竞争力",
                             "超级列表框_业务竞争力",
                             "图片框EX1",
                             "超级列表框_子版块",
                             "分组框EX1",
                             "编辑框EX1",
                             "超级列表框_键盘精灵",
                             "标签EX2",
                             "工具条_板块叠加",
                             "搜索框",
                             "超级列表框_热门题材",
                             "按钮EX1",
                             "按钮EX2",
                             "按钮EX3"})
        EXPECT_EQ(w.findChildren<QWidget*>(QString::fromUtf8(name)).size(), 1) << name;
    EXPECT_EQ(w.objectName(), QStringLiteral("窗口_板块"));
}

// The window opens at its designed 1600 x 920 only where its screen holds that (the test screen is
// smaller): else as large as the screen, or as its layout needs at the least, which a 1280 x 720
// screen holds.
TEST_F(SectorWindowTest, OpensNoLargerThanItsScreen) {
    SectorWindow& w = Open();
    QApplication::processEvents();
    const QRect room = w.screen()->availableGeometry();
    const QSize least = w.minimumSizeHint();
    EXPECT_LE(least.width(), 1280);
    EXPECT_LE(least.height(), 720);
    EXPECT_LE(w.width(), std::max(room.width(), least.width()));
    EXPECT_LE(w.height(), std::max(room.height(), least.height()));
}

// The plate's name and reason, the stock's name, the business total and the notes the loads write
// never widen the window beyond a 1280 x 720 screen: they are cut or wrapped within their room.
TEST_F(SectorWindowTest, LongLoadedTextsKeepTheWindowWidth) {
    SectorWindow& w = Open();
    constexpr int kWidth = 1264;
    w.resize(kWidth, 680);
    long_texts::Settle(w);
    ASSERT_EQ(w.width(), kWidth);
    const std::vector<std::string> filled = long_texts::FillEmptyLoadedTexts(w);
    for (const char* name : {"标签_爆发原因", "标签_股票名称", "标签_主营收入"})
        EXPECT_NE(std::find(filled.begin(), filled.end(), name), filled.end()) << name;
    for (KitLabel* label : w.findChildren<KitLabel*>()) label->show();
    long_texts::Settle(w);
    long_texts::ExpectKeepsWidth(w, kWidth, w, "sector window");
    if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty())
        w.grab().save(dir + QStringLiteral("/sector_window_long_texts.png"));
}

// The industry line along the foot of a stock's row (the industry, and the main businesses from x
// 140) shows past the 105-px name column, over the foot of the later cells.
TEST_F(SectorWindowTest, IndustryLineShowsPastTheNameColumn) {
    SectorWindow& w = Open();
    w.resize(1400, 800);
    auto* stocks = w.Control<SuperList>("超级列表框_涨停");
    ASSERT_NE(stocks, nullptr);
    stocks->DeleteAllRows();
    const int row = stocks->AddRow({"1", "600001", "甲乙股份\r\n\r\n", "10.00\r\n"});
    stocks->SetRowHeight(row, 45);
    stocks->SetCellSlotText(row, 2, 2, "机械设备-工程机械零部件", 0xFF00FF00u);
    stocks->SetCellSlotText(row, 2, 3, "芯片设计、封装测试、", 0xFFFF8C00u);
    QApplication::processEvents();
    const QImage image = stocks->viewport()->grab().toImage();
    const QRect cell = stocks->visualRect(stocks->model()->index(row, 2));
    ASSERT_LT(cell.width(), 140);
    // Pixels near `colour` (the text's edges are smoothed).
    const auto countColour = [&](QRect area, QColor colour) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
                    std::abs(c.blue() - colour.blue()) < 40)
                    ++n;
            }
        return n;
    };
    // The businesses, in their orange, right of x 140 in the row's foot; the industry past the cell's
    // edge too.
    const QRect businesses(cell.left() + 140, cell.top() + 27, 200, 18);
    EXPECT_GT(countColour(businesses, QColor(0xFF, 0x8C, 0x00)), 20);
    const QRect industryRest(cell.right() + 1, cell.top() + 27, 35, 18);
    EXPECT_GT(countColour(industryRest, QColor(0x00, 0xFF, 0x00)), 5);
    // HV_SCREENSHOT_DIR set: the list as drawn is saved there as sector_industry_line.png.
    if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty()) {
        EXPECT_TRUE(image.save(dir + QStringLiteral("/sector_industry_line.png")));
    }
}

TEST_F(SectorWindowTest, RefreshButtonTipShowsAndCloses) {
    SectorWindow& w = Open();
    ShowRefreshButtonTip(w, 1);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("只刷新盘中行情列表"));
    ShowRefreshButtonTip(w, 0);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1500));
}

TEST_F(SectorWindowTest, DoubleClickCopiesTheTextBeforeTheFirstLineBreak) {
    SectorWindow& w = Open();
    auto* stocks = w.Control<SuperList>("超级列表框_涨停");
    stocks->SetRowHeight(50);
    stocks->AddRow({"1", "300004", "丁\r\n300004\r\n"});
    stocks->AddRow({"2", "300005"});
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    const QRect name = stocks->visualRect(stocks->Model()->index(0, 2));
    QTest::mouseDClick(stocks->viewport(), Qt::LeftButton, {}, name.center());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("丁"));
    const QRect code = stocks->visualRect(stocks->Model()->index(1, 1));
    QTest::mouseDClick(stocks->viewport(), Qt::LeftButton, {}, code.center());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
}

TEST_F(SectorWindowTest, SettingsButtonOpensTheSettingsOverThisWindow) {
    SectorWindow& w = Open();
    QTest::mouseClick(w.Control<KitButton>("按钮EX3"), Qt::LeftButton);  // no opener: nothing happens
    QWidget* owner = nullptr;
    SetSectorSettingsOpener([&owner](QWidget* o) { owner = o; });
    QTest::mouseClick(w.Control<KitButton>("按钮EX3"), Qt::LeftButton);
    EXPECT_EQ(owner, &w);
}

}  // namespace
