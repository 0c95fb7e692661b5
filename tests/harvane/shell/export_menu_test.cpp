// The block export window opened from the main window: the theme menu's "导入通达信" and the header
// button of the theme limit-up list, on each source tab of the mining page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "common/clock.h"
#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/dialogs.h"
#include "common/kit/empty_view.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "harvane/exports/export_block_window.h"
#include "harvane/mining/leader_grid.h"
#include "harvane/mining/mining_page.h"
#include "harvane/mining/plate_list_answers.h"
#include "harvane/shell/export_window_reads.h"
#include "harvane/shell/main_window.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"
#include "support/harvane_test.h"
#include "support/held_answer.h"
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
    Seen OpenAndRead(const std::function<void()>& open) {
        Seen seen;
        ReadExportWindow(open, [&](ExportBlockWindow& w) {
            seen.blockName = w.Control<KitEdit>("编辑框EX1")->Text();
            seen.rows = w.Control<SuperList>("超级列表框_个股")->RowCount();
        });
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
        ReadExportWindow(
            [&] { OnImportTdxToolButton(*window_); },
            [&](ExportBlockWindow& window) {
                ExportBlockWindow* w = &window;
                auto* list = w->Control<SuperList>("超级列表框_个股");
                auto* plates = w->Control<KitTable>("高级表格EX1");
                const bool kaiPanLa = GetParam().source == 1;
                const auto ready = [&] {
                    return list->RowCount() > 0 &&
                           (!kaiPanLa || (w->Control<KitLabel>("标签_载入股票")->Text().empty() &&
                                          plates->ColumnCount() > 1));
                };
                for (int i = 0; i < 400 && !ready(); ++i) QTest::qWait(5);
                seen.block = w->Control<KitEdit>("编辑框EX1")->Text();
                seen.plate = plates->RowCount() > 0 && plates->ColumnCount() > 0 ? plates->Text(0, 0) : "";
                seen.day = w->Control<KitMultiButton>("多功能按钮_时间")->Caption();
                w->Control<KitButton>("按钮_开始导入")->click();
            });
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

// ---- a pick's day, after the grid moved on ---------------------------------------------------------------

// The KaiPanLa tab at 2023-09-28 16:00 (09-28 still being traded). The feed ends on the day asked: the
// calendar's 09-27 gives the grid 09-14 .. 09-27, 刷新列表 the grid 09-15 .. 09-28, each column one day
// on. 机器人 (801001) has seven limit-up stocks on 09-27, asked dated, and four today, asked live.
class PickedDayTest : public HarvaneTest {
  protected:
    static constexpr const char* kMood = "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood";
    static constexpr const char* kLivePath = "/apphwhq.longhuvip.com/w1/api/index.php";
    static constexpr const char* kHistoryPath = "/apphis.longhuvip.com/w1/api/index.php";
    static std::string MoodAnswer(const std::vector<std::string>& newestFirst) {
        std::string s = R"({"data":{"infoList":[)";
        for (size_t i = 0; i < newestFirst.size(); ++i) s += (i ? ",[\"" : "[\"") + newestFirst[i] + "\",0]";
        return s + "]}}";
    }
    static std::vector<PlateRow> Stocks(const std::vector<std::string>& codes, const char* theme = "机器人") {
        std::vector<PlateRow> rows;
        for (const std::string& code : codes) rows.push_back({code, "股" + code, theme});
        return rows;
    }

    void SetUp() override {
        HarvaneTest::SetUp();
        SetTestClock(MakeDateTime(2023, 9, 28, 16, 0));
        const std::vector<std::string>& days = kFeedDays;
        std::string trading;  // as the start-up load keeps them, newest first
        for (const std::string& day : days) trading += day + "\r\n";
        tradingDaysText.Set(trading);
        currentTradingDate.Set("2023-09-28");
        server_.Answer("GET", kMood, OkAnswer(MoodAnswer(days)));
        server_.Answer("GET", kMood, "date=20230927",
                       OkAnswer(MoodAnswer(std::vector<std::string>(days.begin() + 1, days.end()))));
        // Every past day's ranking is stored whole; 09-28's comes live. 机器人's curves are known for every
        // day: a pick draws them without asking.
        std::string ranking = R"({"开盘啦精选":{)", info = R"({"机器人":{)";
        for (size_t i = 1; i < days.size(); ++i) {
            ranking +=
                (i > 1 ? "," : "") + ("\"" + days[i] + "\"") +
                R"(:[{"tcmc":"机器人","tcdm":"801001","zdxz":"真"},{"tcmc":"芯片","tcdm":"801002","zdxz":"真"}])";
        }
        for (size_t i = 0; i < days.size(); ++i)
            info += (i ? "," : "") + ("\"" + days[i] + "\"") + ":\"7|2\"";
        ASSERT_TRUE(WriteDataFile(DataFilePath("题材列表.json"), ranking + "}}"));
        ASSERT_TRUE(WriteDataFile(DataFilePath("题材信息.json"), info + "}}"));
        server_.Answer("GET", "/flash-api.xuangubao.cn/api/pool/detail", R"({"code":20000,"data":[]})");
        server_.Answer("GET", kLivePath, "a=RealRankingInfo",
                       OkAnswer(R"({"list":[["801001","机器人","5.5"],["801002","芯片","3.1"]]})"));
        server_.Answer("GET", kHistoryPath, "Type=21&PlateID=801001&Date=2023-09-27",
                       OkAnswer(PlateList(Stocks(kSeven))));
        server_.Answer("GET", kHistoryPath, "Type=21&PlateID=801001&Date=2023-09-26",
                       OkAnswer(PlateList(Stocks({"600301", "600302", "600303"}))));
        server_.Answer("GET", kHistoryPath, "Type=21&PlateID=801001&Date=2023-09-12",
                       OkAnswer(PlateList(Stocks({"600201", "600202"}))));
        server_.Answer("GET", kLivePath, "Type=21&PlateID=801001",
                       OkAnswer(PlateList(Stocks({"002527", "300024", "603728", "688165"}))));
        for (const char* host : {kLivePath, kHistoryPath}) {
            server_.Answer("GET", host, "Type=6", OkAnswer(PlateList({})));  // no pullbacks
            server_.Answer("GET", host, "a=SonPlate_Info&PlateID=801001",
                           OkAnswer(R"({"List":[["801003","减速器",1.5]]})"));
            // The plate auction: two of the seven opened.
            server_.Answer("GET", host, "PlateID=801900", OkAnswer(PlateList(Stocks({"600101", "600102"}))));
        }
        blockFolder_ = folder_.File("T0002") + "/blocknew";
        std::filesystem::create_directories(std::filesystem::u8path(blockFolder_));
        WriteSetting(settings::kTdxBlockFolder, blockFolder_);

        window_ = std::make_unique<MainWindow>();
        window_->resize(1400, 860);
        InitToolbarDropMenu(*window_);
        themeLimitUpListObject.Bind(window_->Control<SuperList>("超级列表框_Harvane_涨停列表"));
        page_ = MiningPage::Current();
        auto* tabs = window_->Control<KitTabs>("选择夹_题材切换");
        const QSignalBlocker quiet(tabs);  // no grid load
        tabs->SetCurrent(1);
    }
    void TearDown() override {
        SetDateDialogHook(nullptr);
        SetMenuPopHook({});
        window_.reset();
        ClearTestClock();
        HarvaneTest::TearDown();
    }

    KitTable* Grid() { return page_->Grid(); }
    SuperList* ThemeList() { return window_->Control<SuperList>("超级列表框_Harvane_涨停列表"); }
    int RobotRow(int column) {
        for (int r = 1; r <= kLeaderGridThemes && r < Grid()->RowCount(); ++r)
            if (ThemeNameOfCell(Grid()->Text(r, column)) == "机器人") return r;
        return 0;
    }
    // The date button's calendar → 27 → 确定: the grid ends on 09-27.
    void PickTheCalendarDay() {
        SetDateDialogHook([](const DateDialogRequest&) { return std::string("2023-09-27 09:30:00"); });
        emit page_->DateButton()->PartClicked(0);
        ASSERT_TRUE(WaitForWorkersToEnd());
        ASSERT_EQ(Grid()->Text(0, 10), "09-27");
    }
    // The 09-27 机器人 cell: its list holds the day's seven stocks.
    void PickTheRobotsOf0927() {
        QSignalSpy shown(page_, &MiningPage::ThemeDetailShown);
        const int row = RobotRow(10);
        ASSERT_GT(row, 0);
        emit Grid()->CellEvent(row, 10, KitTable::kLeftClick);
        ASSERT_TRUE(shown.count() > 0 || shown.wait(10000));
        ASSERT_TRUE(WaitForWorkersToEnd());
        ASSERT_EQ(ThemeList()->RowCount(), 7) << window_->Control<KitLabel>("标签_股票涨停")->Text() << [&] {
            std::string t;
            for (const RecordedRequest& r : server_.Requests()) t += r.path + "?" + r.query + "\n";
            return t;
        }();
    }
    // 刷新列表: the grid ends on 09-28, the list keeps 09-27's theme.
    void Refresh() {
        RefreshTheGrid(*window_);
        ASSERT_EQ(Grid()->Text(0, 10), "09-28");
        ASSERT_EQ(ThemeList()->RowCount(), 7);
    }

    struct Exported {
        std::string day;                   // 多功能按钮_时间
        std::vector<std::string> listed;   // the codes of 超级列表框_个股
        std::vector<std::string> written;  // the block's lines, sorted
    };
    // `open` shows the export window; once its stocks have come (those of `calendarDay` when given, picked
    // with the window's own calendar), 开始导入 writes the block.
    Exported Export(const std::function<void()>& open, const char* calendarDay = nullptr) {
        Exported seen;
        ReadExportWindow(open, [&](ExportBlockWindow& window) {
            ExportBlockWindow* w = &window;
            auto* list = w->Control<SuperList>("超级列表框_个股");
            const auto settled = [&] {
                return (list->RowCount() > 0 || !EmptyViewNote(list).empty()) &&
                       w->Control<KitLabel>("标签_载入股票")->Text().empty();
            };
            EXPECT_TRUE(QTest::qWaitFor(settled, 10000));
            if (calendarDay) {
                SetDateDialogHook([calendarDay](const DateDialogRequest&) {
                    return std::string(calendarDay) + " 10:00:00";
                });
                emit w->Control<KitMultiButton>("多功能按钮_时间")
                    ->PartClicked(KitMultiButton::kCalendarPart);
                EXPECT_TRUE(QTest::qWaitFor(settled, 10000));
            }
            seen.day = w->Control<KitMultiButton>("多功能按钮_时间")->Caption();
            for (int r = 0; r < list->RowCount(); ++r) seen.listed.push_back(list->Text(r, 6));
            std::sort(seen.listed.begin(), seen.listed.end());
            w->Control<KitButton>("按钮_开始导入")->click();
        });
        for (const TdxFolderBlock& block : ReadTdxBlockFolder(blockFolder_).blocks)
            if (block.name == "开盘啦-机器人") seen.written = block.lines;
        std::sort(seen.written.begin(), seen.written.end());
        return seen;
    }
    // A right click on `theme`'s cell of day column `column`, then the theme menu's 导入通达信, whose window
    // is closed at once.
    void ChooseTheMenusImportFor(const char* theme, int column) {
        int menus = 0;
        SetMenuPopHook([&](KitMenu*, QPoint) { ++menus; });
        int row = 0;
        for (int r = 1; r <= kLeaderGridThemes && r < Grid()->RowCount() && !row; ++r)
            if (ThemeNameOfCell(Grid()->Text(r, column)) == theme) row = r;
        ASSERT_GT(row, 0) << theme;
        emit Grid()->CellEvent(row, column, KitTable::kRightClick);
        SetMenuPopHook({});
        ASSERT_EQ(menus, 1);
        const QObject call;
        QTimer::singleShot(0, &call, [] {
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
        });
        window_->ThemeCellMenu()->Choose(0);
        ASSERT_EQ(selectedThemeName.Get(), theme);  // the menu's command took it
    }
    std::vector<std::string> ButtonCaptions() {
        std::vector<std::string> captions;
        for (int b = 0; b < page_->ThemeButtons()->ButtonCount(); ++b)
            captions.push_back(page_->ThemeButtons()->Caption(b));
        return captions;
    }
    // The 机器人 cell of `date` in day column `column`, with its stock list (seven stocks) and the mood feed
    // held, and 刷新列表 once the cell's loads ask and before anything of them lands: the stocks then come
    // while the reload still waits for the feed (the grid empty, no day in themeDayList), then the feed.
    // `pickLanded` runs in between.
    void PickThenRefreshBeforeItsAnswers(int column, const std::string& date,
                                         const std::function<void()>& pickLanded) {
        HeldAnswer stocks;
        HeldAnswer feed;
        server_.Handle("GET", kHistoryPath, "Type=21&PlateID=801001&Date=" + date,
                       stocks.Handler(OkAnswer(PlateList(Stocks(kSeven)))));
        server_.Handle("GET", kMood, feed.Handler(OkAnswer(MoodAnswer(kFeedDays))));
        QSignalSpy shown(page_, &MiningPage::ThemeDetailShown);
        QSignalSpy finished(page_, &MiningPage::LeaderGridFinished);
        const int row = RobotRow(column);
        ASSERT_GT(row, 0);
        // The cell's list is asked on the window thread, which runs other events while it waits: once its
        // stocks are asked, 刷新列表; once the reload has begun, the stocks come.
        bool refreshed = false;
        QTimer steps;
        QObject::connect(&steps, &QTimer::timeout, [&] {
            if (stocks.Seen() == 0) return;
            if (!steps.property("clicked").toBool()) {
                steps.setProperty("clicked", true);
                window_->Control<KitButton>("按钮_刷新")->click();
            } else if (feed.Seen() > 0 && themeDayList.Get().empty() && Grid()->Text(0, 10).empty()) {
                refreshed = true;
                stocks.Release();
                steps.stop();
            }
        });
        steps.start(1);
        emit Grid()->CellEvent(row, column, KitTable::kLeftClick);
        steps.stop();
        ASSERT_TRUE(refreshed);
        ASSERT_TRUE(shown.count() > 0 || shown.wait(10000));
        ASSERT_TRUE(finished.isEmpty());  // the feed is still held
        pickLanded();
        feed.Release();
        ASSERT_TRUE(!finished.isEmpty() || finished.wait(10000));
        ASSERT_TRUE(WaitForWorkersToEnd());
        QApplication::processEvents();
        ASSERT_EQ(Grid()->Text(0, 10), "09-28");
    }
    // The list's own 导入通达信, the button in its header.
    void PressTheListsImport() { OnImportTdxToolButton(*window_); }
    // 801001's stocks asked live: today's, never the list's day.
    size_t LiveStockRequests() const {
        size_t n = 0;
        for (const RecordedRequest& r : server_.Requests())
            if (r.path == kLivePath && r.query.find("Type=21") != std::string::npos &&
                r.query.find("PlateID=801001") != std::string::npos)
                ++n;
        return n;
    }

    // The trading days the mood feed lists, newest first.
    const std::vector<std::string> kFeedDays = {"2023-09-28", "2023-09-27", "2023-09-26", "2023-09-25",
                                                "2023-09-22", "2023-09-21", "2023-09-20", "2023-09-19",
                                                "2023-09-18", "2023-09-15", "2023-09-14", "2023-09-13"};
    const std::vector<std::string> kSeven = {"600101", "600102", "600103", "600104",
                                             "600105", "600106", "600107"};
    const std::vector<std::string> kSevenLines = {"1600101", "1600102", "1600103", "1600104",
                                                  "1600105", "1600106", "1600107"};
    std::unique_ptr<MainWindow> window_;
    MiningPage* page_ = nullptr;
    std::string blockFolder_;
};

// The list's 导入通达信 after 刷新列表 exports the list's theme of the list's day: its seven stocks, asked
// dated, never the four of the day now in that column.
TEST_F(PickedDayTest, TheListsExportAfterARefreshWritesTheListsDay) {
    PickTheCalendarDay();
    PickTheRobotsOf0927();
    Refresh();
    const Exported seen = Export([this] { PressTheListsImport(); });
    EXPECT_EQ(seen.day, "2023-09-27");
    EXPECT_EQ(seen.listed, kSeven);
    EXPECT_EQ(seen.written, kSevenLines);
    EXPECT_EQ(LiveStockRequests(), 0u);
    EXPECT_TRUE(messages_.empty());
}

// The export window's calendar after 刷新列表 downloads the picked plate for a day no cache holds, as it
// does without the refresh.
TEST_F(PickedDayTest, TheExportsCalendarAfterARefreshTakesThePickedPlate) {
    PickTheCalendarDay();
    PickTheRobotsOf0927();
    Refresh();
    const Exported seen = Export([this] { PressTheListsImport(); }, "2023-09-12");
    EXPECT_EQ(seen.day, "2023-09-12");
    EXPECT_EQ(seen.listed, (std::vector<std::string>{"600201", "600202"}));
    EXPECT_EQ(seen.written, (std::vector<std::string>{"1600201", "1600202"}));
}

// The auction tab on the same list after 刷新列表: 09-27's next day's auction, not a refusal as if the
// list were of the day now in its column.
TEST_F(PickedDayTest, TheAuctionTabAfterARefreshShowsTheListsNextDay) {
    PickTheCalendarDay();
    PickTheRobotsOf0927();
    Refresh();
    window_->Control<KitTabs>("选择夹_对比")->SetCurrent(1);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    SuperList* auction = page_->AuctionList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return auction->RowCount() > 0; }, 10000))
        << EmptyViewNote(auction) << window_->Control<KitLabel>("标签_竞价")->Text()
        << plateAuctionText.Get().day << plateAuctionText.Get().text.size();
    EXPECT_EQ(window_->Control<KitLabel>("标签_竞价")->Text(), "机器人板块  09-28 股票集合竞价情况");
    std::vector<std::string> codes;
    for (int r = 0; r < auction->RowCount(); ++r) codes.push_back(auction->Text(r, 0));
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_NE(codes[0].find("60010"), std::string::npos) << codes[0];
    ASSERT_TRUE(WaitForWorkersToEnd());
}

// The theme menu's 导入通达信, chosen after a grid reload shifted the right-clicked cell's column, exports
// the right-clicked theme of its own day.
TEST_F(PickedDayTest, TheMenusExportAfterAGridReloadWritesTheRightClickedDay) {
    PickTheCalendarDay();
    int menus = 0;
    SetMenuPopHook([&](KitMenu*, QPoint) { ++menus; });
    const int row = RobotRow(10);
    ASSERT_GT(row, 0);
    emit Grid()->CellEvent(row, 10, KitTable::kRightClick);
    ASSERT_EQ(menus, 1);
    RefreshTheGrid(*window_);
    ASSERT_EQ(Grid()->Text(0, 10), "09-28");
    const Exported seen = Export([this] { window_->ThemeCellMenu()->Choose(0); });
    EXPECT_EQ(seen.day, "2023-09-27");
    EXPECT_EQ(seen.listed, kSeven);
    EXPECT_EQ(seen.written, kSevenLines);
    EXPECT_EQ(LiveStockRequests(), 0u);
}

// A point of the count chart, after the theme menu's command took another theme: the picked theme's day of
// that point is listed, its plate asked, and the list's export takes that day.
TEST_F(PickedDayTest, AChartPointAfterAMenuCommandListsAndExportsThePickedThemesPointDay) {
    PickTheCalendarDay();
    PickTheRobotsOf0927();
    ChooseTheMenusImportFor("芯片", 10);
    QSignalSpy shown(page_, &MiningPage::ThemeDetailShown);
    emit window_->Control<CurveChart>("曲线图_涨停数量")->PointClicked(0, 8);  // 09-26
    ASSERT_TRUE(shown.count() > 0 || shown.wait(10000));
    ASSERT_TRUE(WaitForWorkersToEnd());
    EXPECT_EQ(window_->Control<KitLabel>("标签_股票涨停")->Text(), "机器人板块 09-26  股票涨停数量:3只");
    ASSERT_EQ(ThemeList()->RowCount(), 3);
    const Exported seen = Export([this] { PressTheListsImport(); });
    EXPECT_EQ(seen.day, "2023-09-26");
    EXPECT_EQ(seen.written, (std::vector<std::string>{"1600301", "1600302", "1600303"}));
}

// A theme button's loads (its list and its curves, whose answers come late), with the theme menu's
// command taking another theme before they end: the list and the curves are the button's theme's.
TEST_F(PickedDayTest, AMenuCommandWhileAPicksLoadsRunLeavesThemToThePick) {
    PickTheCalendarDay();
    HeldAnswer held;  // 芯片's stocks, of 09-27 and of every day its curves build
    server_.Handle("GET", kHistoryPath, "Type=21&PlateID=801002",
                   held.Handler(OkAnswer(PlateList(Stocks({"300001", "300002"}, "芯片")))));
    auto* buttons = window_->Control<KitToolBar>("工具条EX3");
    buttons->SetCaption(0, "芯片");
    QSignalSpy shown(page_, &MiningPage::ThemeDetailShown);
    QSignalSpy drawn(page_, &MiningPage::LeaderChartsDrawn);
    emit buttons->ButtonClicked(0);
    ChooseTheMenusImportFor("机器人", 10);
    held.Release();
    ASSERT_TRUE(shown.count() > 0 || shown.wait(10000));
    ASSERT_TRUE(drawn.count() > 0 || drawn.wait(10000));
    ASSERT_TRUE(WaitForWorkersToEnd());
    EXPECT_EQ(window_->Control<KitLabel>("标签_股票涨停")->Text(), "芯片板块 09-27  股票涨停数量:2只");
    EXPECT_EQ(ThemeList()->RowCount(), 2);
    EXPECT_FALSE(page_->HistoryLacksDays());
}

// The theme buttons keep the day they were captioned for: after the 09-27 机器人 cell and 刷新列表, the 芯片
// button opens 芯片 of 09-27, and every button still names a theme carried into 09-27, none one of 09-28.
TEST_F(PickedDayTest, AThemeButtonAfterARefreshOpensTheDayOfItsCaptions) {
    PickTheCalendarDay();
    PickTheRobotsOf0927();
    const std::vector<std::string> captions = ButtonCaptions();
    ASSERT_EQ(captions[1], "芯片");
    Refresh();
    EXPECT_EQ(ButtonCaptions(), captions);
    EXPECT_EQ(page_->ThemeButtonsDay(), "2023-09-27");
    server_.Answer("GET", kHistoryPath, "Type=21&PlateID=801002&Date=2023-09-27",
                   OkAnswer(PlateList(Stocks({"300001", "300002"}, "芯片"))));
    QSignalSpy shown(page_, &MiningPage::ThemeDetailShown);
    emit page_->ThemeButtons()->ButtonClicked(1);
    ASSERT_TRUE(shown.count() > 0 || shown.wait(10000));
    ASSERT_TRUE(WaitForWorkersToEnd());
    EXPECT_EQ(window_->Control<KitLabel>("标签_股票涨停")->Text(), "芯片板块 09-27  股票涨停数量:2只");
    EXPECT_EQ(ThemeList()->RowCount(), 2);
    EXPECT_EQ(pickedTheme.Get().day, "2023-09-27");
    EXPECT_EQ(ButtonCaptions(), captions);
}

// A pick's loads are replaced only by a newer pick: the 09-27 机器人 cell, then 刷新列表 before its answers
// land (the reload empties the grid and its days while it waits for the feed). The list with its caption,
// the theme's curves (09-27 built from the web) and the cell's count all come, and the list's 导入通达信
// writes its seven stocks of 09-27.
TEST_F(PickedDayTest, APicksListCurvesAndCellComeThroughARefreshBeforeTheirAnswers) {
    RefreshTheGrid(*window_);
    ASSERT_EQ(Grid()->Text(0, 9), "09-27");
    // 09-27's figures of 机器人 are not stored: its curves build the day from the late answer.
    std::string info = R"({"机器人":{)";
    for (size_t i = 0; i < kFeedDays.size(); ++i)
        if (kFeedDays[i] != "2023-09-27")
            info += (info.back() == '{' ? "\"" : ",\"") + kFeedDays[i] + "\":\"7|2\"";
    ASSERT_TRUE(WriteDataFile(DataFilePath("题材信息.json"), info + "}}"));
    QSignalSpy drawn(page_, &MiningPage::LeaderChartsDrawn);
    PickThenRefreshBeforeItsAnswers(9, "2023-09-27", [&] {
        EXPECT_EQ(window_->Control<KitLabel>("标签_股票涨停")->Text(), "机器人板块 09-27  股票涨停数量:7只");
        EXPECT_EQ(ThemeList()->RowCount(), 7);
        ASSERT_TRUE(drawn.count() > 0 || drawn.wait(10000));
    });
    EXPECT_EQ(window_->Control<KitLabel>("标签_股票涨停")->Text(), "机器人板块 09-27  股票涨停数量:7只");
    EXPECT_EQ(ThemeList()->RowCount(), 7);
    // The curves stand over the same days: 7 stocks on 09-27 (point 8), as built.
    EXPECT_FALSE(page_->HistoryLacksDays());
    EXPECT_EQ(window_->Control<CurveChart>("曲线图_涨停数量")->PointAt(0, 8), 7);
    const int row = RobotRow(9);
    ASSERT_GT(row, 0);
    EXPECT_EQ(Grid()->Text(row, 9), "机器人[7]");
    const Exported seen = Export([this] { PressTheListsImport(); });
    EXPECT_EQ(seen.day, "2023-09-27");
    EXPECT_EQ(seen.written, kSevenLines);
    EXPECT_TRUE(messages_.empty());
}

// The same when the picked day leaves the grid: calendar 27, the 09-14 机器人 cell, 刷新列表 (the grid then
// ends on 09-28 and starts on 09-15). The list of 09-14 comes with its caption, and its export writes it.
TEST_F(PickedDayTest, APicksListComesThroughARefreshThatDropsItsDay) {
    PickTheCalendarDay();
    ASSERT_EQ(Grid()->Text(0, 1), "09-14");
    PickThenRefreshBeforeItsAnswers(1, "2023-09-14", [&] {
        EXPECT_EQ(window_->Control<KitLabel>("标签_股票涨停")->Text(), "机器人板块 09-14  股票涨停数量:7只");
    });
    EXPECT_EQ(Grid()->Text(0, 1), "09-15");
    EXPECT_EQ(window_->Control<KitLabel>("标签_股票涨停")->Text(), "机器人板块 09-14  股票涨停数量:7只");
    EXPECT_EQ(ThemeList()->RowCount(), 7);
    // The curves, drawn over the days before, stand over none of the new days; the next pick draws them.
    EXPECT_TRUE(window_->Control<CurveChart>("曲线图_涨停数量")->SparsePoints(0).empty());
    EXPECT_TRUE(page_->HistoryLacksDays());
    const Exported seen = Export([this] { PressTheListsImport(); });
    EXPECT_EQ(seen.day, "2023-09-14");
    EXPECT_EQ(seen.written, kSevenLines);
    EXPECT_EQ(LiveStockRequests(), 0u);
}

}  // namespace
