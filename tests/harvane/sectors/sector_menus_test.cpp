#include "harvane/sectors/sector_menus.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "common/ini.h"
#include "common/kit/dialogs.h"
#include "common/kit/popups.h"
#include "harvane/exports/block_import_window.h"
#include "harvane/sectors/custom_sector_edit.h"
#include "harvane/sectors/date_views.h"
#include "harvane/sectors/plate_lists.h"
#include "harvane/sectors/stock_list_view.h"
#include "harvane/sectors/theme_list_view.h"
#include "harvane/sentiment/sentiment_page.h"
#include "harvane/state/settings.h"
#include "sector_answers.h"
#include "sector_test_env.h"
#include "support/held_answer.h"
#include "support/mood_feed_answer.h"
#include "support/tdx_folder_reader.h"

namespace fs = std::filesystem;

namespace {

class SectorMenusTest : public SectorWindowFixture {
  protected:
    void SetUp() override {
        SectorWindowFixture::SetUp();
        AnswerPlateStockRequests(server_);
        sectorWindowOpenMode.store(2);
        window_ = OpenSectorWindow();
        currentPlateCode.Set("801001");
        currentPlateName.Set("机器人");
        SetLocalFileOpenerHook([this](const std::string& path) {
            opened_.push_back(path);
            return true;
        });
    }
    void TearDown() override {
        SetLocalFileOpenerHook({});
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<KitMenu*>(w)) menu->close();
        SectorWindowFixture::TearDown();
    }
    const SectorMenus& Menus() const { return SectorMenusOf(*window_); }
    SuperList* Stocks() const { return window_->Control<SuperList>("超级列表框_涨停"); }
    std::string Caption(const char* name) const { return window_->Control<KitMultiButton>(name)->Caption(); }
    // Chooses item `index` of the view filter and waits for the list's load to end with `rows` rows.
    void Filter(int index, int rows) {
        Stocks()->DeleteAllRows();
        Menus().viewFilter->Choose(index);
        auto* label = window_->Control<KitLabel>("标签_板块整理");
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return Stocks()->RowCount() == rows && !label->isVisible(); }, 5000));
    }
    std::size_t RankingRequests() const {
        std::size_t n = 0;
        for (const RecordedRequest& r : server_.Requests())
            n += r.query.find("a=ZhiShuStockList_W8") != std::string::npos;
        return n;
    }
    std::string LastRankingQuery() const {
        std::string query;
        for (const RecordedRequest& r : server_.Requests())
            if (r.query.find("a=ZhiShuStockList_W8") != std::string::npos) query = r.query;
        return query;
    }

    SectorWindow* window_ = nullptr;
    std::vector<std::string> opened_;
};

TEST_F(SectorMenusTest, EachWindowBuildsItsFourMenus) {
    const SectorMenus& menus = Menus();
    const struct {
        KitMenu* menu;
        std::vector<std::string> texts;
        int width;
    } expected[] = {
        {menus.viewFilter,
         {"查看全部股票", "查看20CM股票", "查看10CM股票", "查看涨停股票", "查看跌幅股票 "},
         100},
        {menus.tools, {"导入通达信", "区间涨幅统计", "板块叠加选股", "打开竞价", "板块回放", "产业链"}, 112},
        {menus.customAdd, {"加入自选"}, 112},
        {menus.customRemove, {"删除自选"}, 112},
    };
    for (const auto& e : expected) {
        ASSERT_NE(e.menu, nullptr);
        ASSERT_EQ(e.menu->ItemCount(), int(e.texts.size()));
        for (int i = 0; i < e.menu->ItemCount(); ++i) {
            EXPECT_EQ(e.menu->ItemText(i), e.texts[std::size_t(i)]);
            EXPECT_EQ(e.menu->ItemSize(i), QSize(e.width, 22));
            EXPECT_EQ(e.menu->ItemColor(i), 0xFF000000u);
            EXPECT_EQ(e.menu->ItemHotColor(i), 0xFF808080u);
        }
    }

    // A second window has menus of its own whose items answer to new ids only.
    const std::vector<int> oldFilterIds = menus.viewFilterItems;
    SectorWindow* second = OpenSectorWindow();
    const SectorMenus& fresh = SectorMenusOf(*second);
    ASSERT_NE(fresh.viewFilter, nullptr);
    EXPECT_EQ(fresh.viewFilter->parent(), second);
    for (int id : fresh.viewFilterItems)
        EXPECT_EQ(std::count(oldFilterIds.begin(), oldFilterIds.end(), id), 0) << id;
    stockListPage.store(1);
    FilterSectorStockList(*second, oldFilterIds[1]);
    EXPECT_EQ(stockListPage.load(), 1) << "an item of the closed window's menu";
}

TEST_F(SectorMenusTest, TheHeaderButtonOfColumnFourPopsTheFilter) {
    emit Stocks()->HeaderButtonEvent(SuperList::kButtonHover, 4);
    emit Stocks()->HeaderButtonEvent(SuperList::kButtonClicked, 3);
    EXPECT_FALSE(Menus().viewFilter->PoppedAt().has_value());
    emit Stocks()->HeaderButtonEvent(SuperList::kButtonClicked, 4);
    ASSERT_TRUE(Menus().viewFilter->PoppedAt().has_value());
    EXPECT_EQ(*Menus().viewFilter->PoppedAt(), Stocks()->mapToGlobal(QPoint(150, 32)));
    EXPECT_TRUE(Menus().viewFilter->isVisible());
}

TEST_F(SectorMenusTest, FiltersOfAOneDayList) {
    window_->Control<KitMultiButton>("多功能按钮_开始时间")->SetCaption("2024-02-07");
    const struct {
        int index;
        std::vector<std::string> codes;
        const char* order;
        const char* title;
    } cases[] = {
        {1, {"300001", "688001"}, "Order=1", "20CM"},
        {2, {"600001", "002001"}, "Order=1", "10CM"},
        {3, {"300001", "688001"}, "Order=1", "涨停"},
        {4, {"300001", "600001", "688001", "002001"}, "Order=0", "跌幅"},
        {0, {"300001", "600001", "688001", "002001"}, "Order=1", "涨幅"},
    };
    for (const auto& c : cases) {
        Filter(c.index, int(c.codes.size()));
        for (std::size_t r = 0; r < c.codes.size(); ++r)
            EXPECT_EQ(Stocks()->Text(int(r), 1), c.codes[r]) << c.title;
        const std::string query = LastRankingQuery();
        EXPECT_NE(query.find(c.order), std::string::npos) << c.title;
        EXPECT_NE(query.find("Type=6"), std::string::npos) << c.title;
        EXPECT_NE(query.find("Date=2024-02-07"), std::string::npos) << "the start caption's day";
        EXPECT_EQ(stockListPage.load(), c.index + 1);
        EXPECT_EQ(Stocks()->ColumnTitle(4), c.title);
        EXPECT_EQ(Stocks()->ColumnWidth(4), 65);
        EXPECT_EQ(Stocks()->ColumnTitleColor(4), 0xFFC0C0C0u);
    }
}

TEST_F(SectorMenusTest, FiltersAfterARangeReview) {
    stockListMode.store(2);
    Stocks()->AddRow({"1", "999999", "x"});
    const std::size_t before = RankingRequests();
    Menus().viewFilter->Choose(3);
    ASSERT_TRUE(WaitForWorkersToEnd());
    EXPECT_EQ(RankingRequests(), before) << "查看涨停股票 reloads nothing";
    EXPECT_EQ(Stocks()->RowCount(), 1);
    EXPECT_EQ(stockListPage.load(), 4);
    EXPECT_EQ(Stocks()->ColumnTitle(4), "涨停");

    // 查看跌幅股票: the one-day list of the start day, lowest change first.
    Filter(4, 4);
    EXPECT_NE(LastRankingQuery().find("Order=0"), std::string::npos);
    EXPECT_EQ(Stocks()->ColumnTitle(4), "跌幅");
    EXPECT_EQ(stockListPage.load(), 5);
}

TEST_F(SectorMenusTest, ToolsSetTheSplitButtonAndTheirPanels) {
    auto* bar = window_->Control<QWidget>("工具条_板块叠加");
    auto* range = window_->Control<QWidget>("分组框EX4");
    const std::vector<int>& tools = Menus().toolItems;

    RunSectorToolCommand(*window_, tools[1]);
    EXPECT_EQ(Caption("多功能按钮_下拉列表"), "开始统计");
    EXPECT_TRUE(bar->isHidden());
    EXPECT_FALSE(range->isHidden());

    RunSectorToolCommand(*window_, tools[2]);
    EXPECT_EQ(Caption("多功能按钮_下拉列表"), "开始查询");
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->pos(), QPoint(520, 300));
    EXPECT_TRUE(range->isHidden());
    window_->resize(1500, 900);
    QApplication::processEvents();
    EXPECT_EQ(bar->pos(), QPoint(520, 300)) << "the bar floats at its place";

    Menus().tools->Choose(3);
    EXPECT_EQ(Caption("多功能按钮_下拉列表"), "打开竞价");
    RunSectorToolCommand(*window_, Menus().viewFilterItems[1]);
    EXPECT_EQ(Caption("多功能按钮_下拉列表"), "打开竞价") << "not a tool item";
}

TEST_F(SectorMenusTest, ImportTdxOpensTheBlockImportOverThePlatesStocks) {
    currentPlateName.Set("半导体/芯片");
    Stocks()->AddRow({"1", "600519", "甲\r\n600519\r\n"});
    Stocks()->SetCellSlotText(0, 2, 0, "破板");
    Stocks()->AddRow({"2", "300750", "乙\r\n300750\r\n"});
    std::string blockName, count;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<BlockImportWindow*>(w)) {
                blockName = dialog->Control<KitEdit>("编辑框EX1")->Text();
                count = dialog->Control<KitMultiButton>("多功能按钮_数量")->Caption();
                EXPECT_EQ(dialog->Source().Code(0), "600519");
                EXPECT_EQ(dialog->Source().Tag(0), "破板");
                EXPECT_EQ(dialog->Source().Tag(1), "");
                dialog->reject();
            }
    });
    Menus().tools->Choose(0);
    EXPECT_EQ(blockName, "半导体-芯片_KPL");
    EXPECT_EQ(count, "2");
    EXPECT_EQ(currentPlateName.Get(), "半导体-芯片");
}

// 导入通达信 opened while a step of day still loads the new day's themes; they come while the window is
// open, the first of them becomes the plate and its stocks fill the list, then 开始导入. A block named
// after the plate of the opening takes no stock of another plate (the window says why and writes
// nothing); the same plate's new rows go into it.
TEST_F(SectorMenusTest, ImportTdxWritesNoStockOfAnotherPlateIntoTheBlock) {
    window_->PlateListLoads().Begin();  // the set-up's own theme load is not this test's
    ASSERT_TRUE(WaitForWorkersToEnd());
    tradingDaysText.Set("2024-02-08\r\n2024-02-07\r\n2024-02-06\r\n2024-02-05\r\n");
    const std::string history = "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php";
    server_.Answer("GET", history, "a=RealRankingInfo", OkAnswer(ReadFixture("sectors/theme_ranking.json")));
    // The stocks of 2024-02-06, whatever the plate, can be told from those of 2024-02-07.
    server_.Answer("GET", history, "a=ZhiShuStockList_W8&Date=2024-02-06",
                   OkAnswer(PlateStocksOfOtherCodes()));
    std::ofstream(fs::u8path(folder_.File("mark.dat")));
    WriteSetting(settings::kTdxMarkFilePath, folder_.File("mark.dat"));

    const struct {
        const char* ranking;  // the themes of 2024-02-06
        const char* plate;    // their first
        std::vector<std::string> lines;
        std::vector<std::string> messages;
    } cases[] = {
        {"sectors/theme_ranking_other.json", "801009", {}, {"板块已切换，请重新导入"}},
        {"sectors/theme_ranking.json", "801001", {"0300011", "1600011", "1688011", "0002011"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plate);
        messages_.clear();
        const std::string blockFolder = folder_.File(std::string("blocknew") + c.plate);
        fs::create_directories(fs::u8path(blockFolder));
        WriteSetting(settings::kTdxBlockFolder, blockFolder);
        // 2024-02-07 shown: its first theme 机器人 and its four stocks.
        window_->Control<KitMultiButton>("多功能按钮_时间")->SetCaption("2024-02-07");
        LoadThemeListThread(*window_);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return currentPlateCode.Get() == "801001" && Stocks()->RowCount() == 4; }, 5000));
        ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
        ASSERT_EQ(Stocks()->Text(0, 1), "300001");

        HeldAnswer held;
        server_.Handle("GET", history, "a=RealRankingInfo&Date=2024-02-06",
                       held.Handler(OkAnswer(ReadFixture(c.ranking))));
        const std::size_t before = server_.RequestCount();
        StepSectorDate(*window_, KitMultiButton::kPreviousPart);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto requests = server_.Requests();
                for (std::size_t i = before; i < requests.size(); ++i)
                    if (requests[i].query.find("Date=2024-02-06") != std::string::npos) return true;
                return false;
            },
            5000));

        std::string blockName;
        bool filled = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<BlockImportWindow*>(w)) {
                    blockName = dialog->Control<KitEdit>("编辑框EX1")->Text();
                    held.Release();
                    auto* loading = window_->Control<KitLabel>("标签_板块整理");
                    filled = QTest::qWaitFor(
                        [&] {
                            return currentPlateCode.Get() == c.plate && Stocks()->RowCount() == 4 &&
                                   Stocks()->Text(0, 1) == "300011" && !loading->isVisible();
                        },
                        5000);
                    dialog->Control<KitButton>("按钮_开始导入")->click();
                    dialog->reject();
                }
        });
        Menus().tools->Choose(0);
        EXPECT_TRUE(filled) << "the new day's plate and stocks came while the window was open";
        EXPECT_EQ(blockName, "机器人_KPL");
        ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
        if (c.lines.empty()) {
            EXPECT_TRUE(fs::is_empty(fs::u8path(blockFolder))) << "no block written";
        } else {
            const TdxFolderReport report = ReadTdxBlockFolder(blockFolder);
            EXPECT_TRUE(report.complaints.empty());
            ASSERT_EQ(report.blocks.size(), 1u);
            EXPECT_EQ(report.blocks[0].name, "机器人_KPL");
            EXPECT_EQ(report.blocks[0].lines, c.lines);
        }
        EXPECT_EQ(messages_, c.messages);
    }
}

// 导入通达信 and 开始导入 over the stocks of 2024-02-08's first theme: the tags are marked with the day of
// the list's rows, which a day step in the window moves and a step back of the sentiment page's end day (the
// trading date follows it) does not.
TEST_F(SectorMenusTest, ImportTdxMarksTheTagsWithTheDayOfTheListsRows) {
    window_->PlateListLoads().Begin();  // the set-up's own theme load is not this test's
    ASSERT_TRUE(WaitForWorkersToEnd());
    tradingDaysText.Set("2024-02-08\r\n2024-02-07\r\n2024-02-06\r\n");
    for (KaiPanLaHost host : {KaiPanLaHost::kLive, KaiPanLaHost::kHistory})
        server_.Answer("GET", "/" + KaiPanLaHostName(host) + "/w1/api/index.php", "a=RealRankingInfo",
                       OkAnswer(ReadFixture("sectors/theme_ranking.json")));
    const char* mood = "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood";
    server_.Answer("GET", mood, "date=20240208",
                   OkAnswer(MoodFeedAnswer({"2024-02-08", "2024-02-07", "2024-02-06"})));
    server_.Answer("GET", mood, "date=20240207", OkAnswer(MoodFeedAnswer({"2024-02-07", "2024-02-06"})));
    QLabel status;
    statusLabelObjects[0].Bind(&status);
    SentimentPage sentiment;
    const std::string blockFolder = folder_.File("blocknew");
    fs::create_directories(fs::u8path(blockFolder));
    WriteSetting(settings::kTdxBlockFolder, blockFolder);
    WriteSetting(settings::kTdxMarkFilePath, folder_.File("mark.dat"));
    auto* loading = window_->Control<KitLabel>("标签_板块整理");
    // The list of `day` has come: its header names that day (a load sets it as it empties the list, so
    // the rows of the list before, of another day, never pass for it) over its four rows.
    const auto listLoaded = [&](const std::string& day) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return currentPlateCode.Get() == "801001" && Stocks()->HeaderText(2, 1) == day.substr(5) &&
                       Stocks()->RowCount() == 4 && !loading->isVisible();
            },
            10000));
        ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
        ASSERT_EQ(Stocks()->Text(1, 1), "600001");  // tagged 破板
    };

    const struct {
        const char* what;
        std::function<void()> step;
        const char* time;  // TIME of the tagged stock
    } cases[] = {
        {"a day step in the window",
         [&] {
             StepSectorDate(*window_, KitMultiButton::kPreviousPart);
             ASSERT_NO_FATAL_FAILURE(listLoaded("2024-02-07"));
         },
         "20240207"},
        {"a step back of the mood chart's end day",
         [&] {
             LoadMarketMoodChart(0, "20240208", "3");
             emit sentiment.EndDayButton()->PartClicked(KitMultiButton::kPreviousPart);
             ASSERT_EQ(currentTradingDate.Get(), "2024-02-07");
         },
         "20240208"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(fs::u8path(folder_.File("mark.dat")), std::ios::trunc);
        currentTradingDate.Set("2024-02-08");
        window_->Control<KitMultiButton>("多功能按钮_时间")->SetCaption("2024-02-08");
        LoadThemeListThread(*window_);
        ASSERT_NO_FATAL_FAILURE(listLoaded("2024-02-08"));
        ASSERT_NO_FATAL_FAILURE(c.step());

        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<BlockImportWindow*>(w)) {
                    dialog->Control<KitButton>("按钮_开始导入")->click();
                    dialog->reject();
                }
        });
        Menus().tools->Choose(0);
        EXPECT_EQ(IniRead(folder_.File("mark.dat"), "TIPWORD", "01600001"), "破板");
        EXPECT_EQ(IniRead(folder_.File("mark.dat"), "TIME", "01600001"), c.time);
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(SectorMenusTest, TheIndustryChainOpensOnlyAPictureInItsFolder) {
    const fs::path folder = fs::u8path(DataFilePath("产业链"));
    fs::create_directories(folder);
    std::ofstream(folder / fs::u8path("芯片.png")) << "png";
    std::ofstream(fs::u8path(DataFilePath("x.png"))) << "png";
    fs::create_directories(folder / fs::u8path("目录.png"));

    currentPlateName.Set("芯片");
    Menus().tools->Choose(5);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(fs::u8path(opened_[0]), folder / fs::u8path("芯片.png"));

    for (const char* name : {"机器人", "../x", "..\\x", "..", "目录", ""}) {
        currentPlateName.Set(name);
        Menus().tools->Choose(5);
    }
    EXPECT_EQ(opened_.size(), 1u) << "missing pictures, names leading out and folders open nothing";
    EXPECT_EQ(fs::u8path(IndustryChainPicturePath("../x")).parent_path(), folder);
}

class CustomSectorEditTest : public SectorMenusTest {
  protected:
    static std::string File() { return ReadDataFile(DataFilePath(kCustomSectorFile)); }
    static void SetFile(const std::string& text) {
        ASSERT_TRUE(WriteDataFile(DataFilePath(kCustomSectorFile), text));
    }
    SuperList* Plates() const { return window_->Control<SuperList>("超级列表框_题材列表"); }
    KitTabs* Tabs() const { return window_->Control<KitTabs>("选择夹_连板标识"); }
    // A right click on a sub-plate row and 加入自选.
    void AddSubPlate(const std::string& name, const std::string& code, const std::string& day) {
        window_->Control<KitMultiButton>("多功能按钮_时间")->SetCaption(day);
        auto* subs = window_->Control<SuperList>("超级列表框_子版块");
        subs->DeleteAllRows();
        subs->AddRow({name + "\r\n\r\n", code});
        emit subs->ItemEvent(0, 0, SuperList::kRightClick);
        ASSERT_TRUE(Menus().customAdd->PoppedAt().has_value());
        Menus().customAdd->Choose(0);
    }
};

TEST_F(CustomSectorEditTest, AddingPutsTheEntryFirstOnce) {
    SetFile("旧##2024-02-01|801000\r\n\r\n");
    AddSubPlate("芯片", "801001", "2024-02-07");
    EXPECT_EQ(File(), "芯片##2024-02-07|801001\r\n旧##2024-02-01|801000");
    AddSubPlate("芯片", "801001", "2024-02-08");
    EXPECT_EQ(File(), "芯片##2024-02-08|801001\r\n芯片##2024-02-07|801001\r\n旧##2024-02-01|801000");
    AddSubPlate("芯片", "801001", "2024-02-07");
    EXPECT_EQ(File(), "芯片##2024-02-08|801001\r\n芯片##2024-02-07|801001\r\n旧##2024-02-01|801000")
        << "an entry already there changes nothing";
    EXPECT_EQ(Plates()->RowCount(), 0) << "tab 0 is showing: the plate list stays";

    // With tab 2 showing the list shows the new entry at once.
    Tabs()->SetCurrent(2);
    ASSERT_EQ(Plates()->RowCount(), 3);
    AddSubPlate("减速器", "801102", "2024-02-08");
    ASSERT_EQ(Plates()->RowCount(), 4);
    EXPECT_EQ(Plates()->Text(0, 5), "801102");
    EXPECT_EQ(File().find("减速器##2024-02-08|801102\r\n"), 0u);
}

TEST_F(CustomSectorEditTest, RemovingTakesTheHoveredRowsEntry) {
    SetFile("汽车芯片##2024-02-08|801002\r\n芯片##2024-02-08|801001\r\n芯片##2024-02-08|801009\r\n");
    Tabs()->SetCurrent(2);
    ASSERT_EQ(Plates()->RowCount(), 3);

    // The right click on tab 2 offers 删除自选; the row under the pointer names the entry.
    emit Plates()->CellHovered(2, 1);
    emit Plates()->ItemEvent(2, 1, SuperList::kRightClick);
    ASSERT_TRUE(Menus().customRemove->PoppedAt().has_value());
    EXPECT_FALSE(Menus().customAdd->PoppedAt().has_value());
    Menus().customRemove->Choose(0);
    EXPECT_EQ(File(), "汽车芯片##2024-02-08|801002\r\n芯片##2024-02-08|801009")
        << "the first of the two goes";
    ASSERT_EQ(Plates()->RowCount(), 2);

    emit Plates()->CellHovered(1, 1);
    EditCustomSectors(*window_, CustomSectorEdit::kRemove);
    EXPECT_EQ(File(), "汽车芯片##2024-02-08|801002");

    // A row whose entry is gone keeps every entry.
    Plates()->AddRow({"9", "芯片\r\n\r\n", "", "", "2024-02-08", "801001"});
    emit Plates()->CellHovered(1, 1);
    EditCustomSectors(*window_, CustomSectorEdit::kRemove);
    EXPECT_EQ(File(), "汽车芯片##2024-02-08|801002");
    EXPECT_EQ(Plates()->RowCount(), 1);

    // Other tabs offer 加入自选.
    Tabs()->SetCurrent(0);
    Plates()->AddRow({"1", "机器人\r\n\r\n", "", "", "", "801003"});
    emit Plates()->ItemEvent(0, 1, SuperList::kRightClick);
    EXPECT_TRUE(Menus().customAdd->PoppedAt().has_value());
}

TEST_F(CustomSectorEditTest, AnUnreadableListIsNeverReplaced) {
    const std::string foreign = "\xFF\xFE\xFF\x80 not a list";
    {
        std::ofstream out(fs::u8path(DataFilePath(kCustomSectorFile)), std::ios::binary);
        out << foreign;
    }
    AddSubPlate("芯片", "801001", "2024-02-08");
    std::ifstream in(fs::u8path(DataFilePath(kCustomSectorFile)), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), foreign);
}

TEST(CustomSectorEntriesTest, AddingPutsANewEntryFirst) {
    const struct {
        const char* list;
        const char* entry;
        const char* result;
        bool added;
    } cases[] = {
        {"", "芯片##2024-02-08|801001", "芯片##2024-02-08|801001", true},
        {"芯片##2024-02-07|801001\r\n", "芯片##2024-02-08|801001",
         "芯片##2024-02-08|801001\r\n芯片##2024-02-07|801001", true},
        {"A##D|1\r\n\r\n  \r\nB##D|2\r\n", "C##D|3", "C##D|3\r\nA##D|1\r\nB##D|2", true},
        {"芯片##2024-02-08|801001\r\n", "芯片##2024-02-08|801001", "芯片##2024-02-08|801001\r\n", false},
        // A whole line, not a part of one.
        {"X##D|80101", "X##D|8010", "X##D|8010\r\nX##D|80101", true},
    };
    for (const auto& c : cases) {
        bool added = !c.added;
        EXPECT_EQ(AddCustomSectorEntry(c.list, c.entry, &added), c.result) << c.entry;
        EXPECT_EQ(added, c.added) << c.entry;
    }
}

TEST(CustomSectorEntriesTest, RemovingTakesTheFirstEntryOfNameAndDay) {
    const std::string list =
        "汽车芯片##2024-02-08|801002\r\n芯片##2024-02-08|801001\r\n芯片##2024-02-08|801009\r\n"
        "芯片##2024-02-07|801001\r\n";
    const struct {
        const char* name;
        const char* day;
        const char* result;
    } cases[] = {
        {"芯片", "2024-02-08",
         "汽车芯片##2024-02-08|801002\r\n芯片##2024-02-08|801009\r\n芯片##2024-02-07|801001"},
        {"汽车芯片", "2024-02-08",
         "芯片##2024-02-08|801001\r\n芯片##2024-02-08|801009\r\n芯片##2024-02-07|801001"},
        {"芯片", "2024-02",
         "汽车芯片##2024-02-08|801002\r\n芯片##2024-02-08|801001\r\n芯片##2024-02-08|801009\r\n"
         "芯片##2024-02-07|801001"},
        {"车芯片", "2024-02-08",
         "汽车芯片##2024-02-08|801002\r\n芯片##2024-02-08|801001\r\n芯片##2024-02-08|801009\r\n"
         "芯片##2024-02-07|801001"},
    };
    for (const auto& c : cases) {
        bool removed = false;
        EXPECT_EQ(RemoveCustomSectorEntry(list, c.name, c.day, &removed), c.result) << c.name << " " << c.day;
        EXPECT_EQ(removed, std::string(c.result).size() + 2 < list.size()) << c.name << " " << c.day;
    }
}

}  // namespace
