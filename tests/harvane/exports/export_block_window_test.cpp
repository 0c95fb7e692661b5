#include "harvane/exports/export_block_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QToolTip>
#include <filesystem>
#include <functional>

#include "common/clock.h"
#include "common/kit/controls.h"
#include "common/kit/dialogs.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/tdx_blocks.h"
#include "harvane/exports/plate_stocks.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"
#include "support/harvane_test.h"
#include "support/held_answer.h"
#include "support/tdx_folder_reader.h"

namespace fs = std::filesystem;

namespace {

const char* kLivePath = "/apphwhq.longhuvip.com/w1/api/index.php";
const char* kHistoryPath = "/apphis.longhuvip.com/w1/api/index.php";

// A stock-list answer with one sealed limit-up stock per code.
std::string StockList(const std::vector<std::string>& codes) {
    std::string s = "{\"list\":[";
    for (size_t i = 0; i < codes.size(); ++i) {
        s += i ? ",[" : "[";
        for (int k = 0; k < 30; ++k) {
            std::string v = k == 0    ? codes[i]
                            : k == 1  ? "股" + codes[i]
                            : k == 23 ? "首板"
                            : k == 24 ? "龙一"
                                      : "1";
            s += (k ? ",\"" : "\"") + v + "\"";
        }
        s += "]";
    }
    return s + "]}";
}

QString VisibleTipText() {
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The selected theme's day as a pick of grid column `index` records it: its column and its date (none for
// a column outside the grid).
void ChooseDay(int index) {
    const TextList days = themeDayList.Get();
    selectedThemeDayIndex.store(index);
    selectedThemeDay.Set(index >= 1 && index <= int(days.size()) ? days[size_t(index - 1)] : std::string());
}

class ExportBlockWindowTest : public HarvaneTest {
  protected:
    void SetUp() override {
        HarvaneTest::SetUp();
        SetTestClock(MakeDateTime(2024, 5, 10, 15, 0));
        currentTradingDate.Set("2024-05-10");
        selectedThemeName.Set("机器人/减速器");
        selectedThemeCode.Set("801235");
        themeDayList.Set({"2024-05-08", "2024-05-09", "2024-05-10"});
        ChooseDay(2);
        source_ = Named(new SuperList(&page_), "超级列表框_Harvane_涨停列表");
        for (const char* t : {"编号", "股票", "连板", "涨停原因", "涨停时间", "代码"})
            source_->InsertColumn(t);
        themeLimitUpListObject.Bind(source_);
        blockFolder_ = folder_.File("T0002") + "/blocknew";
        fs::create_directories(fs::u8path(blockFolder_));
    }
    void TearDown() override {
        window_.reset();
        SetDateDialogHook({});
        SetFileDialogHook(nullptr);
        ClearTestClock();
        HarvaneTest::TearDown();
    }
    ExportBlockWindow& Open(int tab) {
        window_ = std::make_unique<ExportBlockWindow>();
        OpenExportBlockWindow(*window_, tab);
        return *window_;
    }
    template <class T>
    T* Get(const char* name) const {
        return window_->Control<T>(name);
    }
    SuperList* List() const { return Get<SuperList>("超级列表框_个股"); }
    std::string BlockName() const { return Get<KitEdit>("编辑框EX1")->Text(); }
    std::vector<std::string> Codes() const {
        std::vector<std::string> codes;
        for (int r = 0; r < List()->RowCount(); ++r) codes.push_back(List()->Text(r, 6));
        return codes;
    }
    // The KaiPanLa stock-list queries sent so far (the sub-plate requests left out).
    std::vector<std::string> StockQueries() const {
        std::vector<std::string> queries;
        for (const RecordedRequest& r : server_.Requests())
            if ((r.path == kLivePath || r.path == kHistoryPath) &&
                r.query.find("ZhiShuStockList_W8") != std::string::npos)
                queries.push_back(r.query);
        return queries;
    }
    static bool PumpUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 400 && !done(); ++i) QTest::qWait(5);
        return done();
    }
    // Waits until the downloads have answered and the list shows `codes`.
    bool ListShows(const std::vector<std::string>& codes) {
        return PumpUntil([&] { return Codes() == codes && Get<KitLabel>("标签_载入股票")->Text().empty(); });
    }
    // Opens the KaiPanLa tab on plate 801235 and waits until its stock and its two sub-plates show.
    void OpenOnThePlateAndItsSubPlates(KitTable*& table) {
        server_.Answer("GET", kHistoryPath, "Type=21&PlateID=801235", OkAnswer(StockList({"600001"})));
        server_.Answer("GET", kHistoryPath, "a=SonPlate_Info",
                       OkAnswer("{\"List\":[[\"801002\",\"大模型\",3.5],[\"801003\",\"机器视觉\",-1]]}"));
        Open(kExportKaiPanLaTab);
        ASSERT_TRUE(ListShows({"600001"}));
        table = Get<KitTable>("高级表格EX1");
        ASSERT_TRUE(PumpUntil([&] { return table->ColumnCount() == 3; }));
    }
    void AddSourceRow(const std::string& stock, const std::string& boards, const std::string& reason) {
        source_->AddRow({std::to_string(source_->RowCount() + 1), stock, boards, reason, "09:30:00", ""});
    }

    QWidget page_;
    SuperList* source_;
    std::string blockFolder_;
    std::unique_ptr<ExportBlockWindow> window_;
};

TEST_F(ExportBlockWindowTest, BlockNamesBySourceTab) {
    const std::pair<int, const char*> cases[] = {
        {kExportKaiPanLaTab, "开盘啦-机器人减速器"},
        {kExportNewHighsTab, "新高-机器人减速器"},
        {kExportXuanGuBaoTab, "选股宝-机器人减速器"},
    };
    ChooseDay(0);  // no grid cell chosen: the KaiPanLa tab downloads nothing
    for (auto [tab, name] : cases) {
        selectedThemeName.Set("机器人/减速器");
        Open(tab);
        EXPECT_EQ(BlockName(), name);
        EXPECT_EQ(selectedThemeName.Get(), "机器人减速器");
        EXPECT_EQ(window_->objectName(), QStringLiteral("窗口_导出自定义"));
        EXPECT_EQ(window_->parent(), nullptr);
    }
    EXPECT_EQ(Get<KitEdit>("编辑框EX1")->placeholderText(), QStringLiteral("请输入文字"));
    QTest::qWait(20);
    EXPECT_EQ(server_.RequestCount(), 0u);
}

TEST_F(ExportBlockWindowTest, KaiPanLaTabWithoutAChosenDayStartsNothing) {
    for (int index : {0, 4}) {
        ChooseDay(index);
        Open(kExportKaiPanLaTab);
        EXPECT_FALSE(Get<QWidget>("高级表格EX1")->isHidden());
        EXPECT_EQ(Get<KitMultiButton>("多功能按钮_时间")->Caption(), "");
        EXPECT_EQ(Get<KitLabel>("标签_载入股票")->Text(), "");
        EXPECT_EQ(List()->RowCount(), 0);
        // Nor does a radio click without a day.
        Get<KitRadio>("单选框_所有股票")->click();
    }
    QTest::qWait(20);
    EXPECT_EQ(server_.RequestCount(), 0u);
}

TEST_F(ExportBlockWindowTest, XuanGuBaoAndNewHighsCopyTheThemeList) {
    AddSourceRow("贵州茅台\r\n600519", "3", "白酒");
    AddSourceRow("无代码", "1", "其他");
    const std::pair<int, int> cases[] = {{kExportXuanGuBaoTab, 3}, {kExportNewHighsTab, 4}};
    for (auto [tab, boardsColumn] : cases) {
        SCOPED_TRACE(tab);
        Open(tab);
        for (const char* name :
             {"单选框_所有股票", "单选框_涨停数量", "分组框EX2", "高级表格EX1", "标签_载入股票"})
            EXPECT_TRUE(Get<QWidget>(name)->isHidden()) << name;
        SuperList* list = List();
        ASSERT_EQ(list->RowCount(), 2);
        EXPECT_EQ(list->Text(0, 0), "1");
        EXPECT_EQ(list->Text(0, 1), "贵州茅台\r\n600519");
        EXPECT_EQ(list->Text(0, boardsColumn), "3");
        EXPECT_EQ(list->Text(0, 7 - boardsColumn), "");  // the other of columns 3 and 4 stays empty
        EXPECT_EQ(list->Text(0, 2), "");
        EXPECT_EQ(list->Text(0, 5), "白酒");
        EXPECT_EQ(Codes(), (std::vector<std::string>{"600519", ""}));
        EXPECT_EQ(list->RowHeight(1), 30);
        EXPECT_EQ(list->TextColor(0, 0), 0xFFF5F5F5u);
        EXPECT_EQ(list->TextColor(0, 1), 0xFFF5F5F5u);
        EXPECT_EQ(list->TextColor(0, boardsColumn), 0xFFFF0000u);
        EXPECT_EQ(list->TextColor(0, 5), 0xFF00FFFFu);
    }
    EXPECT_EQ(server_.RequestCount(), 0u);
}

// On the XuanGuBao and new-highs tabs the list holds the theme's copied rows, of no day picked here: the
// window offers no day to pick, whose download would put a KaiPanLa plate's stocks (an earlier KaiPanLa
// pick's plate, or none) under the theme's name.
TEST_F(ExportBlockWindowTest, TheCopiedThemeListsOfferNoDayToPick) {
    WriteSetting(settings::kTdxBlockFolder, blockFolder_);
    selectedThemeName.Set("芯片");  // a XuanGuBao pick names its theme; the plate code is an earlier pick's
    AddSourceRow("贵州茅台\r\n600519", "3", "白酒");
    server_.Answer("GET", kHistoryPath, "Type=21&PlateID=801235", OkAnswer(StockList({"600001"})));
    SetDateDialogHook([](const DateDialogRequest&) { return std::string("2024-05-08 10:20:30"); });
    const std::pair<int, const char*> cases[] = {{kExportXuanGuBaoTab, "选股宝-芯片"},
                                                 {kExportNewHighsTab, "新高-芯片"}};
    for (auto [tab, name] : cases) {
        SCOPED_TRACE(name);
        Open(tab);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        auto* day = Get<KitMultiButton>("多功能按钮_时间");
        EXPECT_FALSE(day->isVisible());
        // Where the button stands on the KaiPanLa tab, clicked as a user clicks: through the window.
        QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {},
                          day->mapTo(window_.get(), day->rect().center()));
        EXPECT_TRUE(WaitForWorkersToEnd());
        Get<KitButton>("按钮_开始导入")->click();
        const std::vector<TdxFolderBlock> blocks = ReadTdxBlockFolder(blockFolder_).blocks;
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0].name, name);
        EXPECT_EQ(blocks[0].lines, std::vector<std::string>{"1600519"});
        fs::remove_all(fs::u8path(blockFolder_));
        fs::create_directories(fs::u8path(blockFolder_));
    }
    EXPECT_EQ(server_.RequestCount(), 0u);
}

TEST_F(ExportBlockWindowTest, KaiPanLaTabDownloadsThePlateAndItsSubPlates) {
    server_.Answer("GET", kHistoryPath, "Type=21&PlateID=801235", OkAnswer(StockList({"600001"})));
    server_.Answer("GET", kHistoryPath, "Type=6&PlateID=801235", OkAnswer(StockList({"600001", "600002"})));
    server_.Answer("GET", kHistoryPath, "Type=21&PlateID=801003", OkAnswer(StockList({"600003"})));
    server_.Answer("GET", kHistoryPath, "Type=6&PlateID=801003", OkAnswer(StockList({"600003", "600004"})));
    server_.Answer("GET", kHistoryPath, "a=SonPlate_Info",
                   OkAnswer("{\"List\":[[\"801002\",\"大模型\",3.5],[\"801003\",\"机器视觉\",-1]]}"));
    Open(kExportKaiPanLaTab);
    for (const char* name :
         {"单选框_所有股票", "单选框_涨停数量", "分组框EX2", "高级表格EX1", "标签_载入股票"})
        EXPECT_FALSE(Get<QWidget>(name)->isHidden()) << name;
    EXPECT_EQ(Get<KitMultiButton>("多功能按钮_时间")->Caption(), "2024-05-09");
    EXPECT_TRUE(Get<KitRadio>("单选框_涨停数量")->Checked());
    ASSERT_TRUE(ListShows({"600001"}));
    auto* table = Get<KitTable>("高级表格EX1");
    ASSERT_TRUE(PumpUntil([&] { return table->ColumnCount() == 3; }));
    EXPECT_EQ(table->Text(0, 0), "机器人减速器");
    EXPECT_EQ(StockQueries().size(), 1u);
    EXPECT_NE(StockQueries()[0].find("st=100&"), std::string::npos);

    // The radios download the shown day again, also the one already chosen.
    Get<KitRadio>("单选框_所有股票")->click();
    ASSERT_TRUE(ListShows({"600001", "600002"}));
    Get<KitRadio>("单选框_涨停数量")->click();
    ASSERT_TRUE(ListShows({"600001"}));
    Get<KitRadio>("单选框_涨停数量")->click();
    ASSERT_TRUE(PumpUntil([&] { return StockQueries().size() == 4; }));

    // A sub-plate cell: its name, its id, limit-ups (150) or all (the wide list).
    emit table->CellEvent(0, 2, KitTable::kLeftClick);
    EXPECT_EQ(BlockName(), "开盘啦-机器视觉");
    EXPECT_EQ(clickedSubPlateColumn.load(), 2);
    ASSERT_TRUE(ListShows({"600003"}));
    EXPECT_NE(StockQueries().back().find("st=150&"), std::string::npos);
    Get<KitRadio>("单选框_所有股票")->click();
    ASSERT_TRUE(ListShows({"600003", "600004"}));  // the radio downloads the sub-plate shown again
    EXPECT_EQ(StockQueries().back().rfind("st=1000&", 0), 0u);
    emit table->CellEvent(0, 2, KitTable::kLeftClick);
    ASSERT_TRUE(PumpUntil([&] { return StockQueries().size() == 7; }));
    ASSERT_TRUE(ListShows({"600003", "600004"}));
    emit table->CellEvent(0, 2, KitTable::kRightClick);  // only the left click
    // The plate cell: its whole text.
    emit table->CellEvent(0, 0, KitTable::kLeftClick);
    EXPECT_EQ(BlockName(), "开盘啦-机器人减速器");
    ASSERT_TRUE(ListShows({"600001", "600002"}));
    EXPECT_EQ(StockQueries().size(), 8u);

    // A picked day downloads that day and asks the sub-plates of that day; a cancelled pick changes
    // nothing.
    std::vector<std::pair<std::string, std::string>> asked;
    std::string answer = "2024-05-08 10:20:30";
    SetDateDialogHook([&](const DateDialogRequest& request) {
        EXPECT_EQ(request.buttons, "确定&&取消");
        asked.emplace_back(request.title, request.startDate);
        return answer;
    });
    Get<KitRadio>("单选框_涨停数量")->click();
    ASSERT_TRUE(ListShows({"600001"}));
    emit Get<KitMultiButton>("多功能按钮_时间")->PartClicked(KitMultiButton::kBody);
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, std::string>>{{"选择起始时间", "2024-05-09"}}));
    EXPECT_EQ(Get<KitMultiButton>("多功能按钮_时间")->Caption(), "2024-05-08");
    ASSERT_TRUE(
        PumpUntil([&] { return StockQueries().back().find("Date=2024-05-08&") != std::string::npos; }));
    // Both loads of the picked day have asked (the sub-plates of the day too) before the count is taken.
    const auto subPlateQueries = [&] {
        std::vector<std::string> queries;
        for (const RecordedRequest& r : server_.Requests())
            if (r.query.find("SonPlate_Info") != std::string::npos) queries.push_back(r.query);
        return queries;
    };
    ASSERT_TRUE(PumpUntil([&] { return subPlateQueries().size() == 2 && table->ColumnCount() == 3; }));
    ASSERT_TRUE(WaitForWorkersToEnd());
    answer.clear();
    const std::size_t sent = server_.RequestCount();
    emit Get<KitMultiButton>("多功能按钮_时间")->PartClicked(KitMultiButton::kCalendarPart);
    EXPECT_EQ(Get<KitMultiButton>("多功能按钮_时间")->Caption(), "2024-05-08");
    ASSERT_TRUE(ListShows({"600001"}));
    QTest::qWait(20);
    EXPECT_EQ(server_.RequestCount(), sent);
    const std::vector<std::string> subPlatesAsked = subPlateQueries();
    ASSERT_EQ(subPlatesAsked.size(), 2u);
    EXPECT_NE(subPlatesAsked[1].find("2024-05-08"), std::string::npos) << subPlatesAsked[1];
    EXPECT_EQ(table->ColumnCount(), 3);
}

// The theme shown has no KaiPanLa plate on the day (none came with the pick, and the day's ranking, stored
// whole, lacks its name; another day's ranking holding it does not count): the KaiPanLa tab asks nothing,
// on opening, for a picked day or by a radio, and its list says that the theme has no KaiPanLa plate that
// day.
TEST_F(ExportBlockWindowTest, KaiPanLaTabWithoutAPlateAsksNothingAndSaysSo) {
    selectedThemeCode.Set({});
    ASSERT_TRUE(WriteDataFile(DataFilePath("题材列表.json"), R"({"开盘啦精选":{
        "2024-05-08":[{"tcmc":"芯片","tcdm":"801002","zdxz":"真"}],
        "2024-05-09":[{"tcmc":"芯片","tcdm":"801002","zdxz":"真"}],
        "2024-05-10":[{"tcmc":"机器人减速器","tcdm":"801235","zdxz":"真"}]}})"));
    SetDateDialogHook([](const DateDialogRequest&) { return std::string("2024-05-08 10:20:30"); });
    Open(kExportKaiPanLaTab);
    const struct {
        const char* what;
        std::function<void()> trigger;
    } triggers[] = {
        {"the opening", [] {}},
        {"a picked day",
         [&] { emit Get<KitMultiButton>("多功能按钮_时间")->PartClicked(KitMultiButton::kBody); }},
        {"all stocks", [&] { Get<KitRadio>("单选框_所有股票")->click(); }},
        {"limit-up stocks", [&] { Get<KitRadio>("单选框_涨停数量")->click(); }},
    };
    for (const auto& t : triggers) {
        SCOPED_TRACE(t.what);
        SetEmptyViewNote(List(), "");
        t.trigger();
        // The day's ranking is looked up on a worker, which says so when it ends.
        ASSERT_TRUE(WaitForWorkersToEnd());
        QApplication::processEvents();
        EXPECT_EQ(server_.RequestCount(), 0u);
        EXPECT_EQ(List()->RowCount(), 0);
        EXPECT_TRUE(EmptyViewNoteShown(List()));
        EXPECT_EQ(EmptyViewNote(List()), "机器人减速器 当日无开盘啦板块");
        EXPECT_EQ(Get<KitLabel>("标签_载入股票")->Text(), "");
        EXPECT_EQ(Get<KitTable>("高级表格EX1")->ColumnCount(), 0);
    }
    EXPECT_EQ(Get<KitMultiButton>("多功能按钮_时间")->Caption(), "2024-05-08");
    EXPECT_EQ(BlockName(), "开盘啦-机器人减速器");
}

// The theme shown came without a plate and the cache has no ranking of its day: the day's ranking is asked
// on a worker, in the form the day takes (live while it is being traded), and the plate it names for the
// theme is downloaded with its sub-plates.
TEST_F(ExportBlockWindowTest, KaiPanLaTabWithoutAPlateAsksTheDaysRanking) {
    const struct {
        int index;
        const char* day;
        const char* path;  // where the ranking and the stocks are asked
        const char* date;  // the date they are asked with ("" live)
    } cases[] = {
        {2, "2024-05-09", kHistoryPath, "Date=2024-05-09"},
        {3, "2024-05-10", kLivePath, ""},  // 15:00 of the trading day: still being traded
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        server_.Reset();
        selectedThemeCode.Set({});
        server_.Answer("GET", c.path, "a=RealRankingInfo",
                       OkAnswer(R"({"list":[["801002","芯片","3.1"],["801235","机器人减速器","2.5"]]})"));
        server_.Answer("GET", c.path, "Type=21&PlateID=801235", OkAnswer(StockList({"600001"})));
        server_.Answer("GET", c.path, "a=SonPlate_Info&PlateID=801235",
                       OkAnswer("{\"List\":[[\"801002\",\"大模型\",3.5]]}"));
        ChooseDay(c.index);
        Open(kExportKaiPanLaTab);
        ASSERT_TRUE(ListShows({"600001"}));
        KitTable* table = Get<KitTable>("高级表格EX1");
        ASSERT_TRUE(PumpUntil([&] { return table->ColumnCount() == 2; }));
        for (const RecordedRequest& r : server_.Requests()) {
            if (r.query.find("a=RealRankingInfo") == std::string::npos &&
                r.query.find("PlateID=801235") == std::string::npos)
                continue;
            EXPECT_EQ(r.path, c.path) << r.query;
            const std::string date = *c.date ? c.date : "Date=";
            EXPECT_EQ(r.query.find(date) != std::string::npos, *c.date != '\0') << r.query;
        }
        ASSERT_TRUE(WaitForWorkersToEnd());
        window_.reset();
    }
}

// The stock list and the sub-plate table show the day on 多功能按钮_时间. A picked day takes the rows and
// strengths of the day before away at once; when its loads fail both say so with the picked day, and a
// day whose plate has no sub-plate says 无数据.
TEST_F(ExportBlockWindowTest, APickedDayShowsNothingOfTheDayBefore) {
    KitTable* table = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenOnThePlateAndItsSubPlates(table));
    SetDateDialogHook([](const DateDialogRequest&) { return std::string("2024-05-08 10:20:30"); });

    struct Case {
        const char* what;
        CannedAnswer subPlates;
        std::string tableNote;
    } cases[] = {
        {"both fail", CannedAnswer{500, "", {}, "error"}, "数据获取失败 2024-05-08"},
        {"an object for the sub-plates", OkAnswer(R"({"List":{"a":1}})"), "数据获取失败 2024-05-08"},
        {"no sub-plate", OkAnswer(R"({"List":[]})"), "无数据"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_.Reset();
        server_.Answer("GET", kHistoryPath, "Type=21&PlateID=801235", CannedAnswer{500, "", {}, "error"});
        server_.Answer("GET", kHistoryPath, "a=SonPlate_Info", c.subPlates);
        emit Get<KitMultiButton>("多功能按钮_时间")->PartClicked(KitMultiButton::kBody);
        EXPECT_EQ(List()->RowCount(), 0);
        EXPECT_EQ(table->ColumnCount(), 0);
        ASSERT_TRUE(PumpUntil([&] { return EmptyViewNoteShown(List()) && EmptyViewNoteShown(table); }));
        EXPECT_EQ(EmptyViewNote(List()), "数据获取失败 2024-05-08");
        EXPECT_EQ(EmptyViewNote(table), c.tableNote);
        EXPECT_EQ(table->ColumnCount(), 0);
        EXPECT_TRUE(subPlateCodes.Get().empty());
        if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty() && &c == cases) {
            window_->show();
            QTest::qWait(300);
            EXPECT_TRUE(window_->grab().save(dir + QStringLiteral("/export_picked_day_failed.png")));
            window_->hide();
        }
    }
}

// A click on a plate or sub-plate cell names the block after it at once: the stocks of the plate listed
// before leave the list at once too (an export meanwhile would write them under the new name), and a
// download that fails says so with the day.
TEST_F(ExportBlockWindowTest, APlateClickedShowsNothingOfThePlateBefore) {
    KitTable* table = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenOnThePlateAndItsSubPlates(table));
    for (int column : {2, 0}) {
        SCOPED_TRACE(column);
        server_.Reset();
        // The plate shown (the plate, then the sub-plate clicked before) lists a stock again.
        server_.Answer("GET", kHistoryPath, "Type=21", OkAnswer(StockList({"600001"})));
        Get<KitRadio>("单选框_涨停数量")->click();
        ASSERT_TRUE(PumpUntil([&] { return server_.RequestCount() >= 2; }));
        ASSERT_TRUE(ListShows({"600001"}));
        server_.Reset();
        server_.Answer("GET", kHistoryPath, CannedAnswer{500, "", {}, "error"});
        emit table->CellEvent(0, column, KitTable::kLeftClick);
        EXPECT_EQ(List()->RowCount(), 0);
        ASSERT_TRUE(PumpUntil([&] { return EmptyViewNoteShown(List()); }));
        EXPECT_EQ(EmptyViewNote(List()), "数据获取失败 2024-05-09");
    }
}

// The block is named after the plate whose stocks the list shows, so 开始导入 writes that plate's stocks
// under its name: after a sub-plate click the radios and a picked day download that sub-plate again (by
// its id: the picked day's table lists the sub-plates in another order), until the plate cell is
// clicked. A name typed over the proposed one stays.
TEST_F(ExportBlockWindowTest, TheBlockHoldsTheStocksOfThePlateItIsNamedAfter) {
    WriteSetting(settings::kTdxBlockFolder, blockFolder_);
    KitTable* table = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenOnThePlateAndItsSubPlates(table));
    server_.Answer("GET", kHistoryPath, "Type=6&PlateID=801235", OkAnswer(StockList({"600001", "600002"})));
    server_.Answer("GET", kHistoryPath, "Type=21&PlateID=801003", OkAnswer(StockList({"600003"})));
    server_.Answer("GET", kHistoryPath, "Type=6&PlateID=801003", OkAnswer(StockList({"600003", "600004"})));
    server_.Answer("GET", kHistoryPath, "Type=21&PlateID=801002", OkAnswer(StockList({"600005"})));
    server_.Answer("GET", kHistoryPath, "a=SonPlate_Info&Date=2024-05-08",
                   OkAnswer("{\"List\":[[\"801002\",\"大模型\",1],[\"801003\",\"机器视觉\",9]]}"));
    SetDateDialogHook([](const DateDialogRequest&) { return std::string("2024-05-08 10:20:30"); });
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    const auto clickCell = [&](int column) {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(0, column)).center());
    };
    // What 开始导入 writes into the block of the name shown, once the downloads are in.
    const auto exported = [&]() -> std::vector<std::string> {
        EXPECT_TRUE(WaitForWorkersToEnd());
        Get<KitButton>("按钮_开始导入")->click();
        for (const TdxFolderBlock& block : ReadTdxBlockFolder(blockFolder_).blocks)
            if (block.name == BlockName()) return block.lines;
        return {"no block " + BlockName()};
    };
    Get<KitRadio>("单选框_板块覆盖")->click();

    clickCell(2);
    EXPECT_EQ(BlockName(), "开盘啦-机器视觉");
    EXPECT_EQ(exported(), (std::vector<std::string>{"1600003"}));
    Get<KitRadio>("单选框_所有股票")->click();
    EXPECT_EQ(exported(), (std::vector<std::string>{"1600003", "1600004"}));
    Get<KitRadio>("单选框_涨停数量")->click();
    EXPECT_EQ(exported(), (std::vector<std::string>{"1600003"}));

    // A picked day: 机器视觉 is the first sub-plate of that day's table, and still the one downloaded.
    emit Get<KitMultiButton>("多功能按钮_时间")->PartClicked(KitMultiButton::kBody);
    ASSERT_TRUE(PumpUntil([&] { return table->ColumnCount() == 3 && table->Text(0, 1) == "机器视觉\r\n9"; }));
    EXPECT_EQ(BlockName(), "开盘啦-机器视觉");
    EXPECT_EQ(exported(), (std::vector<std::string>{"1600003"}));
    EXPECT_NE(StockQueries().back().find("Date=2024-05-08&"), std::string::npos);
    EXPECT_NE(StockQueries().back().find("PlateID=801003&"), std::string::npos);
    // A name typed by hand stays over the sub-plate's stocks.
    Get<KitEdit>("编辑框EX1")->SetText("我的视觉");
    Get<KitRadio>("单选框_所有股票")->click();
    EXPECT_EQ(BlockName(), "我的视觉");
    EXPECT_EQ(exported(), (std::vector<std::string>{"1600003", "1600004"}));

    // The plate cell: the plate from then on, by the radios too.
    clickCell(0);
    EXPECT_EQ(BlockName(), "开盘啦-机器人减速器");
    EXPECT_EQ(exported(), (std::vector<std::string>{"1600001", "1600002"}));
    Get<KitRadio>("单选框_涨停数量")->click();
    EXPECT_EQ(exported(), (std::vector<std::string>{"1600001"}));
    EXPECT_TRUE(messages_.empty());
}

// A window opened while the downloads of the one before still run shows only what it opened with: the
// copied theme list, or nothing without a day; the earlier plate's stocks, load label and sub-plates,
// answering late, change none of its controls.
// The opening's download of the plate's limit-up stocks comes last, after a later trigger's download:
// a picked day, the 所有股票 radio or a sub-plate cell. The list shows the later trigger's stocks, under
// the block name that trigger gave, and the label says nothing more is loading.
TEST_F(ExportBlockWindowTest, TheOpeningsLateDownloadWritesNothingOverALaterTrigger) {
    SetDateDialogHook([](const DateDialogRequest&) { return std::string("2024-05-08 10:20:30"); });
    const struct {
        const char* what;
        std::function<void()> trigger;
        std::vector<std::string> codes;
        const char* block;
    } triggers[] = {
        {"a picked day",
         [&] { emit Get<KitMultiButton>("多功能按钮_时间")->PartClicked(KitMultiButton::kBody); },
         {"600008"},
         "开盘啦-机器人减速器"},
        {"the 所有股票 radio",
         [&] { Get<KitRadio>("单选框_所有股票")->click(); },
         {"600006"},
         "开盘啦-机器人减速器"},
        {"a sub-plate cell",
         [&] { emit Get<KitTable>("高级表格EX1")->CellEvent(0, 2, KitTable::kLeftClick); },
         {"600003"},
         "开盘啦-机器视觉"},
    };
    for (const auto& t : triggers) {
        SCOPED_TRACE(t.what);
        server_.Reset();
        HeldAnswer held;
        server_.Handle("GET", kHistoryPath, "Type=21&PlateID=801235&Date=2024-05-09",
                       held.Handler(OkAnswer(StockList({"600001"}))));
        server_.Answer("GET", kHistoryPath, "Type=21&PlateID=801235&Date=2024-05-08",
                       OkAnswer(StockList({"600008"})));
        server_.Answer("GET", kHistoryPath, "Type=6&PlateID=801235", OkAnswer(StockList({"600006"})));
        server_.Answer("GET", kHistoryPath, "Type=21&PlateID=801003", OkAnswer(StockList({"600003"})));
        server_.Answer("GET", kHistoryPath, "a=SonPlate_Info",
                       OkAnswer("{\"List\":[[\"801002\",\"大模型\",3.5],[\"801003\",\"机器视觉\",-1]]}"));
        Open(kExportKaiPanLaTab);
        ASSERT_TRUE(PumpUntil(
            [&] { return StockQueries().size() == 1 && Get<KitTable>("高级表格EX1")->ColumnCount() == 3; }));
        t.trigger();
        ASSERT_TRUE(ListShows(t.codes));
        held.Release();
        ASSERT_TRUE(WaitForWorkersToEnd());
        QTest::qWait(20);
        EXPECT_EQ(Codes(), t.codes);
        EXPECT_EQ(BlockName(), t.block);
        EXPECT_EQ(Get<KitLabel>("标签_载入股票")->Text(), "");
        window_.reset();
    }
}

TEST_F(ExportBlockWindowTest, TheDownloadsOfTheWindowBeforeLandInNoControlOfTheNext) {
    AddSourceRow("贵州茅台\r\n600519", "3", "白酒");
    struct Case {
        const char* what;
        int tab;
        int dayIndex;
        std::vector<std::string> codes;
    } cases[] = {
        {"the XuanGuBao tab's copy", kExportXuanGuBaoTab, 2, {"600519"}},
        {"the KaiPanLa tab without a day", kExportKaiPanLaTab, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_.Reset();
        HeldAnswer held;
        server_.Handle("GET", kHistoryPath, "Type=21&PlateID=801235",
                       held.Handler(OkAnswer(StockList({"600001"}))));
        server_.Handle("GET", kHistoryPath, "a=SonPlate_Info",
                       held.Handler(OkAnswer("{\"List\":[[\"801002\",\"大模型\",3.5]]}")));
        ChooseDay(2);
        Open(kExportKaiPanLaTab);
        // Both held, TongHuaShun's list asked before the stocks, and the label saying that they load.
        ASSERT_TRUE(PumpUntil([&] {
            return server_.RequestCount() >= 3 &&
                   Get<KitLabel>("标签_载入股票")->Text() == kPlateStockLoading;
        }));
        window_.reset();

        ChooseDay(c.dayIndex);
        Open(c.tab);
        const std::string label = Get<KitLabel>("标签_载入股票")->Text();
        held.Release();
        ASSERT_TRUE(WaitForWorkersToEnd());
        EXPECT_EQ(Codes(), c.codes);
        EXPECT_FALSE(EmptyViewNoteShown(List()));
        EXPECT_EQ(Get<KitLabel>("标签_载入股票")->Text(), label);
        EXPECT_EQ(Get<KitTable>("高级表格EX1")->ColumnCount(), 0);
        EXPECT_TRUE(subPlateCodes.Get().empty());
    }
}

TEST_F(ExportBlockWindowTest, ExportWantsABlockNewFolder) {
    AddSourceRow("贵州茅台\r\n600519", "3", "白酒");
    Open(kExportXuanGuBaoTab);
    for (const std::string& folder :
         {folder_.File("T0002") + "/blocknew/", folder_.File("T0002") + "/BLOCKNEW", std::string(),
          folder_.File("blocknewer")}) {
        messages_.clear();
        WriteSetting(settings::kTdxBlockFolder, folder);
        Get<KitButton>("按钮_开始导入")->click();
        EXPECT_EQ(messages_, std::vector<std::string>{"请先设置通达信blocknew文件夹路径"}) << folder;
    }
    EXPECT_TRUE(ReadTdxBlockFolder(blockFolder_).blocks.empty());
    EXPECT_TRUE(IsBlockNewFolder("/x/T0002/blocknew"));
    EXPECT_FALSE(IsBlockNewFolder("blocknew"));

    // Cancelling the folder picker clears the setting.
    std::string chosen;
    std::string title;
    SetFileDialogHook([&](const FileDialogRequest& request) {
        title = request.title;
        return chosen;
    });
    chosen = blockFolder_;
    Get<KitButton>("按钮_通达信路径")->click();
    EXPECT_EQ(title, "选择自定义板块路径");
    EXPECT_EQ(ReadSetting(settings::kTdxBlockFolder), blockFolder_);
    chosen.clear();
    Get<KitButton>("按钮_通达信路径")->click();
    EXPECT_EQ(ReadSetting(settings::kTdxBlockFolder), "");
}

TEST_F(ExportBlockWindowTest, ExportReplacesOrAppendsTheBlock) {
    WriteSetting(settings::kTdxBlockFolder, blockFolder_);
    AddSourceRow("贵州茅台\r\n600519", "3", "白酒");
    AddSourceRow("平安银行\r\n000001", "1", "银行");
    Open(kExportXuanGuBaoTab);
    const auto blocks = [this] {
        const TdxFolderReport report = ReadTdxBlockFolder(blockFolder_);
        EXPECT_TRUE(report.complaints.empty());
        return report.blocks;
    };
    auto* start = Get<KitButton>("按钮_开始导入");
    Get<KitRadio>("单选框_板块覆盖")->click();
    start->click();
    List()->DeleteRow(0);
    start->click();
    auto written = blocks();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].name, "选股宝-机器人减速器");
    EXPECT_EQ(written[0].lines, std::vector<std::string>{"0000001"});

    // Append: only the new lines.
    Get<KitRadio>("单选框_板块叠加")->click();
    List()->AddRow({"2", "贵州茅台\r\n600519", "", "3", "", "", "600519"});
    start->click();
    start->click();
    EXPECT_EQ(blocks()[0].lines, (std::vector<std::string>{"0000001", "1600519"}));

    // Another name: its own record and file.
    Get<KitEdit>("编辑框EX1")->SetText("我的板块");
    start->click();
    EXPECT_EQ(blocks().size(), 2u);

    EXPECT_TRUE(messages_.empty());  // success says nothing

    // An empty list, or one of blank rows, replaces no block: nothing is written, and the export says so.
    Get<KitRadio>("单选框_板块覆盖")->click();
    List()->DeleteAllRows();
    Get<KitEdit>("编辑框EX1")->SetText("选股宝-机器人减速器");
    start->click();
    List()->AddRow({"1", "", "", "", "", "", ""});
    List()->AddRow({"2", "", "", "", "", "", " "});
    start->click();
    EXPECT_EQ(blocks()[0].lines, (std::vector<std::string>{"0000001", "1600519"}));
    EXPECT_EQ(messages_, (std::vector<std::string>{kTdxNoCodesMessage, kTdxNoCodesMessage}));
    messages_.clear();

    // A folder that is named blocknew but cannot be written: the writer's reason.
    WriteSetting(settings::kTdxBlockFolder, folder_.File("missing") + "/blocknew");
    start->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_FALSE(messages_[0].empty());
}

TEST_F(ExportBlockWindowTest, HoverTips) {
    Open(kExportXuanGuBaoTab);
    window_->show();
    const std::pair<const char*, const char*> tips[] = {
        {"按钮_通达信路径", "选择通达信存放自定义板块的文件夹 比如：E:\\通达信金融终端\\T0002\\blocknew"},
        {"单选框_板块叠加", "保留已有自定义板块中的股票后添加新的股票"},
        {"单选框_板块覆盖", "直接删除自定义板块股票后添加新的股票"},
    };
    for (auto [control, text] : tips) {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(Get<QWidget>(control), &enter);
        QTRY_VERIFY_WITH_TIMEOUT(VisibleTipText() == QString::fromUtf8(text), 1000);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(Get<QWidget>(control), &leave);
        QTRY_VERIFY_WITH_TIMEOUT(VisibleTipText().isEmpty(), 1000);
    }
}

}  // namespace
