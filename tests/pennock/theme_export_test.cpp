// The theme export window: hot themes written as TongDaXin custom blocks.
#include "pennock/theme_export.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "common/clock.h"
#include "common/file_bytes.h"
#include "common/gbk.h"
#include "common/json_reader.h"
#include "common/kit/controls.h"
#include "common/kit/dialogs.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/program_folder.h"
#include "common/text.h"
#include "pennock/globals.h"
#include "pennock/settings_file.h"
#include "pennock/settings_menu.h"
#include "pennock/strip_window.h"
#include "support/ended_workers.h"
#include "support/held_answer.h"
#include "support/tdx_folder_reader.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace fs = std::filesystem;

namespace {

const std::string kSurgePath = "/flash-api.xuangubao.cn/api/surge_stock/stocks";

// A surge-stocks answer: each stock's symbol, name and plates (column 8).
std::string SurgeStocks(const std::vector<std::pair<std::string, std::vector<std::string>>>& stocks) {
    std::string text = R"({"code":20000,"data":{"items":[)";
    for (size_t i = 0; i < stocks.size(); ++i) {
        text += std::string(i ? "," : "") + R"([")" + stocks[i].first + R"(","名)" + std::to_string(i) +
                R"(",0,0,0,0,0,0,[)";
        for (size_t k = 0; k < stocks[i].second.size(); ++k)
            text += std::string(k ? "," : "") + R"({"id":)" + std::to_string(k) + R"(,"name":")" +
                    stocks[i].second[k] + R"("})";
        text += "]]";
    }
    return text + "]}}";
}

std::string Broken(const std::vector<std::pair<std::string, std::string>>& symbolPlate) {
    JsonReader table;
    table.SetExpression(JsonPath().Key("选股宝炸扳"), "{}");
    for (const auto& [symbol, plate] : symbolPlate)
        table.AddArrayItem(R"({"gpdm":")" + symbol + R"("})", JsonPath().Key("选股宝炸扳").Key(plate), true);
    return table.ToJsonText();
}

class ThemeExportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitKit();
        SetProgramFolder(folder_.Path());
        InitBoardGlobals();
        SetTestClock(MakeDateTime(2024, 2, 8, 10, 0, 0));
        SetMessageBoxHook([this](const std::string& title, const std::string& text, const std::string&) {
            EXPECT_EQ(title, "提示");
            messages_.push_back(text);
        });
        fs::create_directories(fs::u8path(blocks_.Path()));
        SetExportNoteMs(20);
    }
    void TearDown() override {
        if (window_) delete window_.data();
        // The surge-stock fetches of the windows a test opened end within it.
        EXPECT_TRUE(WaitForWorkersToEnd());
        SetMessageBoxHook({});
        SetFileDialogHook({});
        SetAtomicWriteHook({});
        SetExportNoteMs(kExportNoteMs);
        ClearTestClock();
        SetProgramFolder("");
    }
    // Opens the window and waits for the table of its own surge-stock fetch.
    ThemeExportWindow& Open() {
        window_ = new ThemeExportWindow;
        const size_t before = server_.RequestCount();
        OpenThemeExportWindow(*window_);
        window_->show();
        EXPECT_TRUE(server_.WaitForRequests(before + 1));
        EXPECT_TRUE(WaitForTableOf(*window_));
        return *window_;
    }
    static bool WaitForTableOf(const ThemeExportWindow& window) {
        const std::uint64_t opening = window.opening;
        return QTest::qWaitFor([opening] { return exportThemeTable.Get().opening == opening; }, 5000);
    }
    // Moves the themes of the left list with these names to the right list.
    void Choose(std::initializer_list<std::string> names) {
        for (const std::string& name : names) {
            SuperList* left = window_->ThemeList();
            for (int r = 0; r < left->RowCount(); ++r)
                if (left->Text(r, 0) == name) left->SetCurrentRow(r);
            window_->Control<QPushButton>("按钮_增加")->click();
        }
    }
    void Export() { window_->Control<QPushButton>("按钮_导入通达信")->click(); }
    std::vector<std::string> Column0(SuperList* list) const {
        std::vector<std::string> names;
        for (int r = 0; r < list->RowCount(); ++r) names.push_back(list->Text(r, 0));
        return names;
    }
    std::string Blk(const std::string& stem) const {
        std::string bytes;
        ReadFileBytes(blocks_.File(stem + ".blk"), bytes);
        return bytes;
    }
    void UseFolder() { ASSERT_TRUE(WriteBoardSetting(board_settings::kBlockFolder, blocks_.Path())); }

    TempFolder folder_;
    TempFolder blocks_;
    TestServer server_;
    ScopedBaseUrl redirect_{server_};
    QPointer<ThemeExportWindow> window_;
    std::vector<std::string> messages_;
};

TEST(ExportThemeTable, StocksUnderTheirPlatesAndTheBlockNames) {
    const std::string table = BuildExportThemeTable(SurgeStocks({{"600000.SS", {"锂电池", "储能", "公告"}},
                                                                 {"000001.SZ", {"ST股", "其他"}},
                                                                 {"300001.SZ", {"锂电池"}}}));
    JsonReader reader;
    ASSERT_TRUE(reader.ParseJsonText(table));
    EXPECT_EQ(reader.GetCount(JsonPath().Key("选股宝涨停").Key("锂电池")), 2);
    EXPECT_EQ(reader.GetText(JsonPath().Key("选股宝涨停").Key("锂电池").Index(0).Key("ztly")),
              "储能|锂电池|");
    EXPECT_EQ(reader.GetText(JsonPath().Key("选股宝涨停").Key("储能").Index(0).Key("gpmc")), "名0");
    std::vector<std::string> plates;
    reader.GetMemberNames(plates, JsonPath().Key("选股宝涨停"));
    EXPECT_EQ(plates, (std::vector<std::string>{"储能", "锂电池"}));  // 000001 is filed nowhere
    EXPECT_EQ(BuildExportThemeTable("502 Bad Gateway"), R"({"选股宝涨停":{}})");
    EXPECT_EQ(ThemeBlockCodes(table, Broken({{"830001.BJ", "锂电池"}}), "锂电池"),
              (std::vector<std::string>{"600000", "300001", "830001"}));
    EXPECT_EQ(ThemeBlockName("A/B"), "AB_XGB");
    EXPECT_EQ(ThemeBlockName("锂电池"), "锂电池_XGB");
}

// A stock listed again, a plate a stock names again and a stock without its symbol or name give no
// new record.
TEST(ExportThemeTable, RepeatedAndNamelessStocksAreNoRows) {
    std::string answer = SurgeStocks({{"600000.SS", {"锂电池", "储能", "锂电池"}},
                                      {"", {"锂电池"}},
                                      {"300001.SZ", {"锂电池"}},
                                      {"600000.SS", {"锂电池"}}});
    // The third stock loses its name.
    answer = ReplaceTextChain(answer, R"("名2")", "null");
    const std::string table = BuildExportThemeTable(answer);
    JsonReader reader;
    ASSERT_TRUE(reader.ParseJsonText(table));
    EXPECT_EQ(ThemeBlockCodes(table, "", "锂电池"), (std::vector<std::string>{"600000"}));
    EXPECT_EQ(reader.GetText(JsonPath().Key("选股宝涨停").Key("锂电池").Index(0).Key("ztly")),
              "储能|锂电池|");
}

TEST_F(ThemeExportTest, OpeningFillsTheLeftListAndAsksTheDaysSurgeStocksOnce) {
    ThemeButtonList.Set({"锂电池[12]", "储能[3]", "光伏[0]"});
    server_.Answer("GET", kSurgePath, SurgeStocks({}));
    ThemeExportWindow& w = Open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("导入通达信"));
    EXPECT_EQ(w.objectName(), QStringLiteral("窗口_板块"));
    ASSERT_EQ(server_.RequestCount(), 1u);
    EXPECT_EQ(server_.LastRequest().target, kSurgePath + "?date=20240208&normal=true&uplimit=true");
    SuperList* left = w.ThemeList();
    ASSERT_EQ(left->RowCount(), 3);
    EXPECT_EQ(left->Text(0, 0), "锂电池");
    EXPECT_EQ(left->Text(0, 1), "12");
    EXPECT_EQ(left->RowHeight(0), 30);
    EXPECT_EQ(left->TextColor(2, 1), 0xFFFFFFFFu);
    EXPECT_EQ(left->ColumnTitle(0), "题材名称");
    EXPECT_EQ(left->ColumnWidth(1), 80);
    EXPECT_FALSE(w.Control<QWidget>("标签EX1")->isVisible());
    // A theme on the right stays off the left list when it is rebuilt.
    Choose({"储能"});
    EXPECT_EQ(Column0(w.ExportList()), std::vector<std::string>{"储能"});
    FillThemeExportLists(w);
    EXPECT_EQ(Column0(left), (std::vector<std::string>{"锂电池", "光伏"}));
    // Removing it puts it back.
    w.ExportList()->SetCurrentRow(0);
    w.Control<QPushButton>("按钮_删除")->click();
    EXPECT_EQ(Column0(left), (std::vector<std::string>{"锂电池", "储能", "光伏"}));
    EXPECT_TRUE(messages_.empty());
}

// Without a hot theme the left list says whether the hot themes failed or the day has none.
TEST_F(ThemeExportTest, AnEmptyThemeListSaysWhetherTheHotThemesFailed) {
    server_.Answer("GET", kSurgePath, SurgeStocks({}));
    hotThemesFailed = true;
    ThemeExportWindow& w = Open();
    EXPECT_EQ(w.ThemeList()->RowCount(), 0);
    EXPECT_EQ(EmptyViewNote(w.ThemeList()), "数据获取失败");
    EXPECT_TRUE(EmptyViewNoteShown(w.ThemeList()));
    hotThemesFailed = false;
    FillThemeExportLists(w);
    EXPECT_EQ(EmptyViewNote(w.ThemeList()), "无数据");
    // With themes, none of them on the left (all chosen) is no lack of data.
    ThemeButtonList.Set({"锂电池[12]"});
    FillThemeExportLists(w);
    Choose({"锂电池"});
    FillThemeExportLists(w);
    EXPECT_EQ(w.ThemeList()->RowCount(), 0);
    EXPECT_FALSE(EmptyViewNoteShown(w.ThemeList()));
}

TEST_F(ThemeExportTest, ExportWritesRecordsAndBlkFilesAndAppendsLater) {
    ThemeButtonList.Set({"锂电池[2]", "A/B[1]", "A_B[1]"});
    server_.Answer("GET", kSurgePath,
                   SurgeStocks({{"600000.SS", {"锂电池"}},
                                {"000001.SZ", {"锂电池"}},
                                {"600100.SS", {"A/B"}},
                                {"600200.SS", {"A_B"}},
                                {"600300.SS", {"A"}}}));
    BrokenLimitThemeTable.Set(Broken({{"830001.BJ", "锂电池"}}));
    UseFolder();
    ThemeExportWindow& w = Open();
    Choose({"锂电池", "A/B", "A_B"});
    Export();
    EXPECT_TRUE(messages_.empty());

    std::string cfg;
    ASSERT_TRUE(ReadFileBytes(blocks_.File("blocknew.cfg"), cfg));
    ASSERT_EQ(cfg.size(), 3 * 120u);
    const std::string name = Utf8ToGbk("锂电池_XGB");
    EXPECT_EQ(cfg.substr(0, 50), name + std::string(50 - name.size(), '\0'));
    EXPECT_EQ(cfg.substr(50, 70), "LDC_XGB" + std::string(63, '\0'));
    // Limit-up lines first, then the broken ones; each after a CRLF.
    EXPECT_EQ(Blk("LDC_XGB"), "\r\n1600000\r\n0000001\r\n2830001");
    EXPECT_EQ(Blk("AB_XGB"), "\r\n1600100");  // "/" left out of the name, stocks of "A/B"
    const TdxFolderReport report = ReadTdxBlockFolder(blocks_.Path());
    EXPECT_TRUE(report.complaints.empty());
    ASSERT_EQ(report.blocks.size(), 3u);
    EXPECT_EQ(report.blocks[1].name, "AB_XGB");
    EXPECT_EQ(report.blocks[2].name, "A_B_XGB");
    EXPECT_EQ(report.blocks[2].lines, std::vector<std::string>{"1600200"});  // the stocks of "A_B"

    // Exported themes are in neither list until the next rebuild.
    EXPECT_TRUE(Column0(w.ExportList()).empty());
    EXPECT_TRUE(Column0(w.ThemeList()).empty());

    // Again, with one more stock: no second record, no repeated line, the new stock appended.
    server_.Answer(
        "GET", kSurgePath,
        SurgeStocks({{"600000.SS", {"锂电池"}}, {"300001.SZ", {"锂电池"}}, {"000001.SZ", {"锂电池"}}}));
    delete window_.data();
    ThemeExportWindow& again = Open();
    EXPECT_EQ(Column0(again.ThemeList()), (std::vector<std::string>{"锂电池", "A/B", "A_B"}));
    Choose({"锂电池"});
    Export();
    ASSERT_TRUE(ReadFileBytes(blocks_.File("blocknew.cfg"), cfg));
    EXPECT_EQ(cfg.size(), 3 * 120u);
    EXPECT_EQ(Blk("LDC_XGB"), "\r\n1600000\r\n0000001\r\n2830001\r\n0300001");
}

// Without the day's limit-up stocks the export writes no block of the broken-limit stocks alone and no
// note of success: it says that the data failed, and the chosen themes stay for a later try.
TEST_F(ThemeExportTest, AFailedSurgeRequestExportsNothingAndSaysSo) {
    ThemeButtonList.Set({"锂电池[2]"});
    BrokenLimitThemeTable.Set(Broken({{"830001.BJ", "锂电池"}}));
    UseFolder();
    for (const CannedAnswer& failed :
         {CannedAnswer{502, "", {}, "bad gateway"}, OkAnswer(R"({"data":{}})")}) {
        messages_.clear();
        server_.Answer("GET", kSurgePath, failed);
        ThemeExportWindow& w = Open();
        Choose({"锂电池"});
        Export();
        EXPECT_EQ(messages_, std::vector<std::string>{"数据获取失败"});
        EXPECT_FALSE(fs::exists(fs::u8path(blocks_.File("blocknew.cfg"))));
        EXPECT_FALSE(fs::exists(fs::u8path(blocks_.File("LDC_XGB.blk"))));
        EXPECT_TRUE(w.Control<KitLabel>("标签EX1")->isHidden());
        EXPECT_EQ(Column0(w.ExportList()), std::vector<std::string>{"锂电池"});
        delete window_.data();
    }
}

// Pressed before the window's own surge stocks have come, 导入通达信 writes nothing and says that the
// data is still loading, whether an earlier opening's table is there or none yet; the chosen themes stay.
// Pressed again once the answer is in, it writes this opening's stocks.
TEST_F(ThemeExportTest, AnExportBeforeItsOwnAnswerWritesNothingAndSaysToWait) {
    ThemeButtonList.Set({"锂电池[1]"});
    BrokenLimitThemeTable.Set(Broken({{"830001.BJ", "锂电池"}}));
    UseFolder();
    for (const bool earlierOpening : {false, true}) {
        SCOPED_TRACE(earlierOpening ? "an earlier opening's table" : "no table yet");
        exportThemeTable.Set({});
        fs::remove(fs::u8path(blocks_.File("blocknew.cfg")));
        fs::remove(fs::u8path(blocks_.File("LDC_XGB.blk")));
        messages_.clear();
        if (earlierOpening) {  // the day before, answered: its table is there
            SetTestClock(MakeDateTime(2024, 2, 7, 15, 0, 0));
            server_.Answer("GET", kSurgePath, "date=20240207",
                           OkAnswer(SurgeStocks({{"600000.SS", {"锂电池"}}})));
            Open();
            delete window_.data();
            ASSERT_FALSE(exportThemeTable.Get().json.empty());
        }
        SetTestClock(MakeDateTime(2024, 2, 8, 10, 0, 0));
        HeldAnswer held;
        server_.Handle("GET", kSurgePath, "date=20240208",
                       held.Handler(OkAnswer(SurgeStocks({{"000001.SZ", {"锂电池"}}}))));
        const size_t before = server_.RequestCount();
        window_ = new ThemeExportWindow;
        OpenThemeExportWindow(*window_);
        window_->show();
        ASSERT_TRUE(server_.WaitForRequests(before + 1));
        Choose({"锂电池"});
        Export();
        EXPECT_EQ(messages_, std::vector<std::string>{kExportTableLoading});
        EXPECT_FALSE(fs::exists(fs::u8path(blocks_.File("blocknew.cfg"))));
        EXPECT_FALSE(fs::exists(fs::u8path(blocks_.File("LDC_XGB.blk"))));
        EXPECT_TRUE(window_->Control<KitLabel>("标签EX1")->isHidden());
        EXPECT_EQ(Column0(window_->ExportList()), std::vector<std::string>{"锂电池"});

        held.Release();
        ASSERT_TRUE(WaitForTableOf(*window_));
        messages_.clear();
        Export();
        EXPECT_TRUE(messages_.empty());
        EXPECT_EQ(Blk("LDC_XGB"), "\r\n0000001\r\n2830001");
        EXPECT_TRUE(Column0(window_->ExportList()).empty());
        delete window_.data();
    }
}

TEST_F(ThemeExportTest, ChecksAndTheirMessages) {
    ThemeButtonList.Set({"锂电池[2]"});
    server_.Answer("GET", kSurgePath, SurgeStocks({{"600000.SS", {"锂电池"}}}));
    ThemeExportWindow& w = Open();
    Export();  // no folder and nothing chosen: the folder comes first
    w.ThemeList()->SetCurrentRow(-1);
    w.Control<QPushButton>("按钮_增加")->click();  // nothing selected
    w.Control<QPushButton>("按钮_删除")->click();  // nothing selected
    UseFolder();
    Export();  // the folder is set, nothing chosen
    ASSERT_TRUE(WriteBoardSetting(board_settings::kBlockFolder, blocks_.File("不存在")));
    Choose({"锂电池"});
    Export();  // a folder that does not exist
    EXPECT_EQ(messages_,
              (std::vector<std::string>{kChooseFolderFirst, kSelectThemeToAdd, kSelectThemeToRemove,
                                        kChooseThemesFirst, kChooseFolderFirst}));
    EXPECT_EQ(blockFolderPath.Get(), blocks_.File("不存在"));
    EXPECT_FALSE(fs::exists(fs::u8path(blocks_.File("blocknew.cfg"))));
    EXPECT_EQ(Column0(w.ExportList()), std::vector<std::string>{"锂电池"});  // nothing changed
}

TEST_F(ThemeExportTest, SuccessNoteShowsWhileTheWindowKeepsAnswering) {
    ThemeButtonList.Set({"锂电池[2]"});
    server_.Answer("GET", kSurgePath, SurgeStocks({{"600000.SS", {"锂电池"}}}));
    UseFolder();
    ThemeExportWindow& w = Open();
    Choose({"锂电池"});
    auto* note = w.Control<KitLabel>("标签EX1");
    SetExportNoteMs(300);
    bool shownDuringTheWait = false;
    QTimer::singleShot(100, note,
                       [&] { shownDuringTheWait = note->isVisible() && note->Text() == kExportDone; });
    QElapsedTimer clock;
    clock.start();
    Export();  // the timer above runs while the note shows
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_TRUE(shownDuringTheWait);
    EXPECT_FALSE(note->isVisible());
}

TEST_F(ThemeExportTest, FolderPickerStoresItsChoice) {
    std::vector<std::string> titles;
    std::string answer = blocks_.Path();
    SetFileDialogHook([&](const FileDialogRequest& request) {
        titles.push_back(request.title);
        return answer;
    });
    server_.Answer("GET", kSurgePath, SurgeStocks({}));
    ThemeExportWindow& w = Open();
    w.Control<QPushButton>("按钮_自定义")->click();
    EXPECT_EQ(titles, std::vector<std::string>{kFolderPickerTitle});
    EXPECT_EQ(ReadBoardSetting(board_settings::kBlockFolder), blocks_.Path());
    EXPECT_EQ(blockFolderPath.Get(), blocks_.Path());
    answer = "";  // cancelled
    w.Control<QPushButton>("按钮_自定义")->click();
    EXPECT_EQ(ReadBoardSetting(board_settings::kBlockFolder), "");
}

TEST_F(ThemeExportTest, AFailedWriteShowsTheReasonAndLeavesBothFiles) {
    ThemeButtonList.Set({"锂电池[1]", "储能[1]"});
    server_.Answer("GET", kSurgePath, SurgeStocks({{"600000.SS", {"锂电池", "储能"}}}));
    UseFolder();
    // An earlier block in the folder.
    blocks_.Write("blocknew.cfg", std::string(120, 'x'));
    ThemeExportWindow& w = Open();
    Choose({"锂电池"});
    for (int failAt : {1, 2}) {  // the register's write, then the code list's write
        int writes = 0;
        SetAtomicWriteHook([&](const std::string&) { return ++writes != failAt; });
        messages_.clear();
        Export();
        ASSERT_EQ(messages_.size(), 1u) << failAt;
        EXPECT_NE(messages_[0], kExportDone);
        EXPECT_FALSE(w.Control<QWidget>("标签EX1")->isVisible());
        std::string cfg;
        ReadFileBytes(blocks_.File("blocknew.cfg"), cfg);
        EXPECT_EQ(cfg, std::string(120, 'x')) << failAt;
        EXPECT_FALSE(fs::exists(fs::u8path(blocks_.File("LDC_XGB.blk")))) << failAt;
        EXPECT_EQ(Column0(w.ExportList()), std::vector<std::string>{"锂电池"});
    }
}

TEST_F(ThemeExportTest, CancelClosesTheWindowAndTheMenuOpensIt) {
    server_.Answer("GET", kSurgePath, SurgeStocks({}));
    ThemeExportWindow& w = Open();
    w.Control<QPushButton>("按钮_取消")->click();
    EXPECT_TRUE(w.isVisible());  // the close is posted
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_.isNull(); }, 2000));

    BoardStripWindow strip;
    BuildSettingsMenu(strip);
    settingsMenu->Choose(1);
    ASSERT_TRUE(server_.WaitForRequests(2));
    auto opened = strip.findChildren<ThemeExportWindow*>();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0]->isVisible());
    EXPECT_FALSE(opened[0]->isModal());
    settingsMenu->Choose(1);
    EXPECT_EQ(strip.findChildren<ThemeExportWindow*>().size(), 1);
    // The window the menu opened ends its fetch before the test does.
    EXPECT_TRUE(WaitForTableOf(*opened[0]));
}

// Each opening asks the day's surge stocks anew, and the export reads the newest opening's: the answer
// of an earlier opening that comes after it replaces nothing.
TEST_F(ThemeExportTest, AnEarlierOpeningsLateAnswerReplacesNoLaterOnes) {
    ThemeButtonList.Set({"锂电池[1]"});
    UseFolder();
    auto release = std::make_shared<std::atomic<bool>>(false);
    // The first opening (the day before) gets its answer last.
    server_.Handle("GET", kSurgePath, "date=20240207", [release](const RecordedRequest&, TestConnection& c) {
        for (int i = 0; i < 5000 && !release->load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        c.Send(OkAnswer(SurgeStocks({{"600000.SS", {"锂电池"}}})));
    });
    server_.Answer("GET", kSurgePath, "date=20240208", OkAnswer(SurgeStocks({{"000001.SZ", {"锂电池"}}})));
    SetTestClock(MakeDateTime(2024, 2, 7, 23, 59, 0));
    auto* first = new ThemeExportWindow;
    OpenThemeExportWindow(*first);
    ASSERT_TRUE(server_.WaitForRequests(1));
    delete first;
    SetTestClock(MakeDateTime(2024, 2, 8, 10, 0, 0));
    ThemeExportWindow& w = Open();
    *release = true;
    ASSERT_TRUE(WaitForWorkersToEnd());
    EXPECT_EQ(exportThemeTable.Get().opening, w.opening);
    Choose({"锂电池"});
    Export();
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(Blk("LDC_XGB"), "\r\n0000001");
}

}  // namespace
