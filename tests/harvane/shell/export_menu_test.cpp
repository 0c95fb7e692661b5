// The block export window opened from the main window: the theme menu's "导入通达信" and the header
// button of the theme limit-up list, on each source tab of the mining page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "common/clock.h"
#include "common/kit/controls.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "harvane/exports/export_block_window.h"
#include "harvane/mining/leader_grid.h"
#include "harvane/mining/mining_page.h"
#include "harvane/mining/plate_list_answers.h"
#include "harvane/shell/main_window.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"
#include "support/harvane_test.h"
#include "support/tdx_folder_reader.h"

namespace {

class ExportMenuTest : public HarvaneTest {
  protected:
    void SetUp() override {
        HarvaneTest::SetUp();
        window_ = std::make_unique<MainWindow>();
        InitToolbarDropMenu(*window_);
        auto* themeList = window_->Control<SuperList>("超级列表框_Harvane_涨停列表");
        themeLimitUpListObject.Bind(themeList);
        themeList->AddRow({"1", "贵州茅台\r\n600519", "3", "白酒", "09:30:00", "600519"});
        selectedThemeName.Set("白酒/食品");
        selectedThemeDayIndex.store(0);
    }
    void TearDown() override {
        window_.reset();
        HarvaneTest::TearDown();
    }
    void SelectSource(int tab) {
        auto* tabs = window_->Control<KitTabs>("选择夹_题材切换");
        const QSignalBlocker quiet(tabs);  // no grid load
        tabs->SetCurrent(tab);
    }
    struct Seen {
        std::string blockName;
        int rows = -1;
    };
    // Runs `open`, which shows the export window modally, and reads the window before closing it.
    // The reading is bound to this call: when `open` shows no window, it is dropped on return instead
    // of firing in a later test's window and writing into `seen` after it is gone.
    Seen OpenAndRead(const std::function<void()>& open) {
        Seen seen;
        const QObject call;
        QTimer::singleShot(0, &call, [&] {
            auto* w = qobject_cast<ExportBlockWindow*>(QApplication::activeModalWidget());
            if (!w) return;
            seen.blockName = w->Control<KitEdit>("编辑框EX1")->Text();
            seen.rows = w->Control<SuperList>("超级列表框_个股")->RowCount();
            w->close();
        });
        open();
        return seen;
    }

    std::unique_ptr<MainWindow> window_;
};

TEST_F(ExportMenuTest, ThemeMenuOpensTheWindowForEachSourceTab) {
    const struct {
        int tab;
        const char* name;
        int rows;
    } cases[] = {{0, "选股宝-白酒食品", 1}, {2, "新高-白酒食品", 1}, {1, "开盘啦-白酒食品", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        SelectSource(c.tab);
        const Seen seen = OpenAndRead([&] { window_->ThemeCellMenu()->Choose(0); });
        EXPECT_EQ(seen.blockName, c.name);
        EXPECT_EQ(seen.rows, c.rows);
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(ExportMenuTest, HeaderButtonOpensItOnlyWithRows) {
    SelectSource(0);
    const Seen seen = OpenAndRead([&] { OnImportTdxToolButton(*window_); });
    EXPECT_EQ(seen.blockName, "选股宝-白酒食品");
    window_->Control<SuperList>("超级列表框_Harvane_涨停列表")->DeleteAllRows();
    EXPECT_EQ(OpenAndRead([&] { OnImportTdxToolButton(*window_); }).rows, -1);
    EXPECT_EQ(messages_, std::vector<std::string>{"请先选择要导入的题材"});
}

// ---- the theme opened last on the mining page, exported -----------------------------------------------

// Picks on the mining page of the main window, then the theme list's header button 导入通达信 and 开始导入:
// the block's name, its plate and its stocks are of the theme opened last, whichever pick opened it.
struct PickCase {
    const char* what;
    int source;
    std::function<void(MainWindow&)> picks;
    const char* block;
    const char* day;  // the day the KaiPanLa stocks are of
    std::vector<std::string> lines;
};

void PrintTo(const PickCase& c, std::ostream* os) {
    *os << c.what;
}

class PickedThemeExportTest : public HarvaneTest, public ::testing::WithParamInterface<PickCase> {
  protected:
    void SetUp() override {
        HarvaneTest::SetUp();
        SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));  // no day is live
        const TextList days = {"2024-05-08", "2024-05-09", "2024-05-10"};
        themeDayList.Set(days);
        currentTradingDate.Set("2024-05-10");
        tradingDaysText.Set("2024-05-10\r\n2024-05-09\r\n2024-05-08\r\n");
        window_ = std::make_unique<MainWindow>();
        window_->resize(1400, 860);
        themeLimitUpListObject.Bind(window_->Control<SuperList>("超级列表框_Harvane_涨停列表"));
        {
            auto* tabs = window_->Control<KitTabs>("选择夹_题材切换");
            const QSignalBlocker quiet(tabs);  // no grid load
            tabs->SetCurrent(GetParam().source);
        }
        LeaderGridModel grid = LayOutLeaderGrid(days);
        // 芯片 of 05-09 not yet counted; the new highs count every cell.
        WriteThemeColumn(grid, 2, {"机器人[1]", GetParam().source == 2 ? "芯片[1]" : "芯片"});
        MiningPage::Current()->ApplyLeaderGrid(grid);

        const auto write = [](const char* name, const std::string& json) {
            ASSERT_TRUE(WriteDataFile(DataFilePath(name), json));
        };
        // Every day of the grid built whole: a refresh of the grid asks no ranking.
        write("题材列表.json", R"({"开盘啦精选":{
            "2024-05-08":[{"tcmc":"机器人","tcdm":"801235","zdxz":"真"}],
            "2024-05-09":[{"tcmc":"机器人","tcdm":"801235","zdxz":"真"},{"tcmc":"芯片","tcdm":"801002","zdxz":"真"}],
            "2024-05-10":[{"tcmc":"芯片","tcdm":"801002","zdxz":"真"}]}})");
        write("题材涨停.json", R"({"2024-05-09":{"机器人":[{"gpdm":"600001","gpmc":"甲","lb":"1",
            "gptc":"机器人","gpdw":"龙一","xfhy":"","ztsj":""}]}})");
        write("题材信息.json", R"({"机器人":{"2024-05-08":"1|1","2024-05-09":"1|1","2024-05-10":"1|1"},
            "芯片":{"2024-05-08":"1|1","2024-05-09":"2|1","2024-05-10":"2|1"}})");
        write("选股宝涨停.json", R"({"选股宝":{"2024-05-09":{
            "机器人":[{"gpdm":"600001.SS","gpmc":"甲","zt":"1","zhzt":"1715218000","gptc":"机器人"}],
            "芯片":[{"gpdm":"600002.SS","gpmc":"乙","zt":"1","zhzt":"1715218000","gptc":"芯片"}]}}})");
        write("百日新高.json", R"({"百日数量":{"2024-05-09":{
            "机器人":[{"gpdm":"600001","gpmc":"甲","lb":"5.21","gptc":"机器人"}],
            "芯片":[{"gpdm":"600002","gpmc":"乙","lb":"3.10","gptc":"芯片"}]}},
            "百日列表":{"2024-05-09":[{"tcmc":"机器人[1]"},{"tcmc":"芯片[1]"}]}})");
        server_.Answer("GET", "/flash-api.xuangubao.cn/api/pool/detail", R"({"code":20000,"data":[]})");
        // The mood feed a refresh of the grid takes its days from, newest first.
        server_.Answer("GET", "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood",
                       R"({"data":{"infoList":[["2024-05-10",0],["2024-05-09",0],["2024-05-08",0]]}})");
        // The plates' limit-up stocks and sub-plates, in the live and the dated forms alike.
        for (const char* host :
             {"/apphis.longhuvip.com/w1/api/index.php", "/apphwhq.longhuvip.com/w1/api/index.php"}) {
            for (const std::string type : {"Type=20", "Type=21"}) {
                server_.Answer("GET", host, type + "&PlateID=801235",
                               OkAnswer(PlateList({{"600001", "甲", "机器人"}})));
                server_.Answer("GET", host, type + "&PlateID=801002",
                               OkAnswer(PlateList({{"600002", "乙", "芯片"}, {"000003", "丙", "芯片"}})));
            }
            server_.Answer("GET", host, "a=SonPlate_Info&PlateID=801002",
                           OkAnswer(R"({"List":[["801003","存储",1.5]]})"));
        }

        blockFolder_ = folder_.File("T0002") + "/blocknew";
        std::filesystem::create_directories(std::filesystem::u8path(blockFolder_));
        WriteSetting(settings::kTdxBlockFolder, blockFolder_);
    }
    void TearDown() override {
        window_.reset();
        ClearTestClock();
        HarvaneTest::TearDown();
    }

    struct Exported {
        std::string block, plate, day;
        std::vector<TdxFolderBlock> written;
    };
    // The header button opens the window; once its stocks have come, 开始导入 writes the block.
    Exported ExportWithTheHeaderButton() {
        Exported seen;
        const QObject call;
        QTimer::singleShot(0, &call, [&] {
            auto* w = qobject_cast<ExportBlockWindow*>(QApplication::activeModalWidget());
            if (!w) return;
            auto* list = w->Control<SuperList>("超级列表框_个股");
            auto* plates = w->Control<KitTable>("高级表格EX1");
            const bool kaiPanLa = GetParam().source == 1;
            const auto ready = [&] {
                return list->RowCount() > 0 &&
                       (!kaiPanLa ||
                        (w->Control<KitLabel>("标签_载入股票")->Text().empty() && plates->ColumnCount() > 1));
            };
            for (int i = 0; i < 400 && !ready(); ++i) QTest::qWait(5);
            seen.block = w->Control<KitEdit>("编辑框EX1")->Text();
            seen.plate = plates->RowCount() > 0 && plates->ColumnCount() > 0 ? plates->Text(0, 0) : "";
            seen.day = w->Control<KitMultiButton>("多功能按钮_时间")->Caption();
            w->Control<KitButton>("按钮_开始导入")->click();
            w->close();
        });
        OnImportTdxToolButton(*window_);
        seen.written = ReadTdxBlockFolder(blockFolder_).blocks;
        return seen;
    }

    std::unique_ptr<MainWindow> window_;
    std::string blockFolder_;
};

// A cell click as the grid sends it; a theme button as the toolbar sends it, waiting for the detail that
// a button loads on a worker.
void ClickCell(MainWindow& window, int row, int column) {
    emit window.Control<KitTable>("高级表格EX1")->CellEvent(row, column, KitTable::kLeftClick);
    QApplication::processEvents();
}
void PressThemeButton(MainWindow& window) {
    QSignalSpy shown(MiningPage::Current(), &MiningPage::ThemeDetailShown);
    auto* buttons = window.Control<KitToolBar>("工具条EX3");
    buttons->SetCaption(0, "芯片");  // as a cell pick or the grid load lists it
    emit buttons->ButtonClicked(0);
    // The new highs list the button's theme from their file at once.
    if (shown.count() == 0 && window.Control<KitTabs>("选择夹_题材切换")->Current() != 2) shown.wait(5000);
    QApplication::processEvents();
}

// 刷新列表 on the mining page: the grid loads again (which takes the picked plate's code away) while the
// theme list keeps the theme opened before it.
void RefreshTheGrid(MainWindow& window) {
    QSignalSpy finished(MiningPage::Current(), &MiningPage::LeaderGridFinished);
    window.Control<KitButton>("按钮_刷新")->click();
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(10000));
    ASSERT_TRUE(WaitForWorkersToEnd());
    QApplication::processEvents();
}

TEST_P(PickedThemeExportTest, BlockHoldsTheThemeOpenedLast) {
    const PickCase& c = GetParam();
    c.picks(*window_);
    const Exported seen = ExportWithTheHeaderButton();
    EXPECT_EQ(seen.block, c.block);
    if (c.source == 1) {
        EXPECT_EQ(seen.plate, "芯片");
        EXPECT_EQ(seen.day, c.day);
    }
    ASSERT_EQ(seen.written.size(), 1u);
    EXPECT_EQ(seen.written[0].name, c.block);
    EXPECT_EQ(seen.written[0].lines, c.lines);
    EXPECT_EQ(selectedThemeName.Get(), "芯片");
    EXPECT_TRUE(messages_.empty());
}

const std::vector<std::string> kChipsKaiPanLa = {"0000003", "1600002"};

INSTANTIATE_TEST_SUITE_P(
    Picks, PickedThemeExportTest,
    ::testing::Values(PickCase{"KaiPanLaCountedAgainThenUncounted", 1,
                               [](MainWindow& w) {
                                   ClickCell(w, 1, 2);  // 机器人[1]
                                   ClickCell(w, 1, 2);
                                   ClickCell(w, 2, 2);  // 芯片, not yet counted
                               },
                               "开盘啦-芯片", "2024-05-09", kChipsKaiPanLa},
                      PickCase{"KaiPanLaButtonAfterACountedPick", 1,
                               [](MainWindow& w) {
                                   ClickCell(w, 1, 2);
                                   PressThemeButton(w);
                               },
                               "开盘啦-芯片", "2024-05-09", kChipsKaiPanLa},
                      PickCase{"KaiPanLaButtonRightAfterStart", 1, [](MainWindow& w) { PressThemeButton(w); },
                               "开盘啦-芯片", "2024-05-10", kChipsKaiPanLa},
                      PickCase{"KaiPanLaPickThenRefresh", 1,
                               [](MainWindow& w) {
                                   ClickCell(w, 2, 2);  // 芯片 of 05-09
                                   RefreshTheGrid(w);
                               },
                               "开盘啦-芯片", "2024-05-09", kChipsKaiPanLa},
                      PickCase{"XuanGuBaoButtonAfterACountedPick",
                               0,
                               [](MainWindow& w) {
                                   ClickCell(w, 1, 2);
                                   PressThemeButton(w);
                               },
                               "选股宝-芯片",
                               "",
                               {"1600002"}},
                      PickCase{"NewHighsButtonAfterACountedPick",
                               2,
                               [](MainWindow& w) {
                                   ClickCell(w, 1, 2);
                                   PressThemeButton(w);
                               },
                               "新高-芯片",
                               "",
                               {"1600002"}},
                      PickCase{"XuanGuBaoUncountedAfterACountedPick",
                               0,
                               [](MainWindow& w) {
                                   ClickCell(w, 1, 2);
                                   ClickCell(w, 2, 2);
                               },
                               "选股宝-芯片",
                               "",
                               {"1600002"}}),
    [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.what); });

}  // namespace
