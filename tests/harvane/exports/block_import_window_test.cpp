#include "harvane/exports/block_import_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>

#include "common/file_bytes.h"
#include "common/gbk.h"
#include "common/ini.h"
#include "common/kit/controls.h"
#include "common/kit/dialogs.h"
#include "common/kit/kit.h"
#include "common/kit/popups.h"
#include "common/kit/widgets.h"
#include "harvane/exports/toast.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"
#include "support/harvane_test.h"
#include "support/tdx_folder_reader.h"

namespace fs = std::filesystem;

namespace {

// The sector window's plate as the import reads it.
class StandInPlate : public SectorPlateSource {
  public:
    struct Row {
        std::string code, tag;
    };
    std::vector<Row> rows;
    std::string plate = "机器人";
    std::string rowsPlate = "801001";    // the plate whose stocks the rows are
    std::string rowsDay = "2024-05-10";  // and their day
    int RowCount() const override { return int(rows.size()); }
    std::string Code(int row) const override { return rows.at(size_t(row)).code; }
    std::string Tag(int row) const override { return rows.at(size_t(row)).tag; }
    std::string PlateName() const override { return plate; }
    void SetPlateName(const std::string& name) override { plate = name; }
    std::string RowsPlate() const override { return rowsPlate; }
    std::string RowsDay() const override { return rowsDay; }
};

class BlockImportWindowTest : public HarvaneTest {
  protected:
    void SetUp() override {
        HarvaneTest::SetUp();
        SetToastTimings({1, 1, 1});
        currentTradingDate.Set("2024-05-10");
        blockFolder_ = folder_.File("T0002") + "/blocknew";
        fs::create_directories(fs::u8path(blockFolder_));
        markFile_ = folder_.File("mark.dat");
        WriteSetting(settings::kTdxBlockFolder, blockFolder_);
        WriteSetting(settings::kTdxMarkFilePath, markFile_);
    }
    void TearDown() override {
        window_.reset();
        SetColorPickerHook({});
        SetFileDialogHook(nullptr);
        SetToastTimings({});
        HarvaneTest::TearDown();
    }
    BlockImportWindow& Open() {
        window_ = std::make_unique<BlockImportWindow>(plate_);
        OpenBlockImportWindow(*window_);
        return *window_;
    }
    template <class T>
    T* Get(const char* name) const {
        return window_->Control<T>(name);
    }
    KitMultiButton* Count() const { return Get<KitMultiButton>("多功能按钮_数量"); }
    void Import() { Get<KitButton>("按钮_开始导入")->click(); }
    void WriteMarkFile(const std::string& utf8) { folder_.Write("mark.dat", Utf8ToGbk(utf8)); }
    std::string Mark(const char* section, const char* name) const {
        return IniRead(markFile_, section, name);
    }
    std::vector<TdxFolderBlock> Blocks() const {
        const TdxFolderReport report = ReadTdxBlockFolder(blockFolder_);
        EXPECT_TRUE(report.complaints.empty());
        return report.blocks;
    }
    void AddRows(int n) {
        for (int i = 0; i < n; ++i) {
            const std::string number = std::to_string(600000 + i);
            plate_.rows.push_back({number, ""});
        }
    }

    StandInPlate plate_;
    std::string blockFolder_, markFile_;
    std::unique_ptr<BlockImportWindow> window_;
};

TEST_F(BlockImportWindowTest, OpeningNamesTheBlockAfterThePlate) {
    plate_.plate = "半导体/芯片";
    AddRows(3);
    Open();
    EXPECT_EQ(Get<KitEdit>("编辑框EX1")->Text(), "半导体-芯片_KPL");
    EXPECT_EQ(plate_.plate, "半导体-芯片");
    EXPECT_EQ(Count()->Caption(), "3");
    EXPECT_TRUE(Get<KitCheckBox>("选择框_标记")->Checked());
    EXPECT_FALSE(Get<KitCheckBox>("选择框_叠加以前标记")->Checked());
    EXPECT_TRUE(Get<KitRadio>("单选框_标记前")->Checked());
    EXPECT_FALSE(Get<KitRadio>("单选框_标记前")->isEnabled());
    EXPECT_TRUE(Get<QWidget>("分组框_弹出提示1")->isHidden());
    Get<KitCheckBox>("选择框_叠加以前标记")->click();
    EXPECT_TRUE(Get<KitRadio>("单选框_标记前")->isEnabled());
    EXPECT_TRUE(Get<KitRadio>("单选框_标记后")->isEnabled());
    EXPECT_EQ(window_->parent(), nullptr);
}

TEST_F(BlockImportWindowTest, CountStepsByFive) {
    AddRows(50);
    Open();
    const struct {
        const char* from;
        int part;
        const char* to;
    } cases[] = {
        {"5", KitMultiButton::kDownPart, "5"}, {"6", KitMultiButton::kDownPart, "1"},
        {"48", KitMultiButton::kUpPart, "53"}, {"50", KitMultiButton::kUpPart, "50"},
        {"20", KitMultiButton::kBody, "20"},   {"20", KitMultiButton::kDownPart, "15"},
    };
    for (const auto& c : cases) {
        Count()->SetCaption(c.from);
        emit Count()->PartClicked(c.part);
        EXPECT_EQ(Count()->Caption(), c.to) << c.from << " part " << c.part;
    }
    // 53 of 50 rows imports the 50 there are.
    Count()->SetCaption("53");
    WriteMarkFile("");
    Import();
    ASSERT_EQ(Blocks().size(), 1u);
    EXPECT_EQ(Blocks()[0].lines.size(), 50u);
}

TEST_F(BlockImportWindowTest, ImportWantsAnExistingFolder) {
    AddRows(2);
    WriteMarkFile("[MARK]\r\n");
    Open();
    WriteSetting(settings::kTdxBlockFolder, folder_.File("missing"));
    Import();
    EXPECT_EQ(messages_, std::vector<std::string>{"请先设置通达信自定义文件夹blocknew文件夹路径"});
    EXPECT_EQ(folder_.Read("mark.dat"), Utf8ToGbk("[MARK]\r\n"));
    EXPECT_EQ(window_->findChild<QWidget*>(QStringLiteral("弹出提示")), nullptr);

    // The folder's name is not tested; the picker stores its answer, an empty one too.
    std::string chosen = folder_.File("T0002");
    SetFileDialogHook([&](const FileDialogRequest& request) {
        EXPECT_EQ(request.title, "选择自定义板块路径");
        return chosen;
    });
    Get<KitButton>("按钮_通达信路径")->click();
    EXPECT_EQ(ReadSetting(settings::kTdxBlockFolder), folder_.File("T0002"));
    chosen.clear();
    Get<KitButton>("按钮_通达信路径")->click();
    EXPECT_EQ(ReadSetting(settings::kTdxBlockFolder), "");
}

TEST_F(BlockImportWindowTest, MarksFollowTheOptions) {
    plate_.rows = {{"600519", "破板"}, {"300750", ""}, {"830799", "首板"}};
    WriteMarkFile("[MARK]\r\n; 注释\r\n[TIPWORD]\r\n01600519=机器人\r\n[TIP]\r\n01600519=旧的提示\r\n");
    Open();
    Import();
    EXPECT_TRUE(messages_.empty());
    for (const char* name : {"01600519", "00300750", "02830799"}) EXPECT_EQ(Mark("MARK", name), "7") << name;
    EXPECT_EQ(Mark("TIPWORD", "01600519"), "破板");
    EXPECT_EQ(Mark("TIPCOLOR", "01600519"), "255");  // red 0xFFFF0000 as TongDaXin's BGR
    EXPECT_EQ(Mark("TIME", "01600519"), "20240510");
    EXPECT_EQ(Mark("TIPWORD", "00300750"), "");  // no tag: MARK only
    EXPECT_EQ(Mark("TIME", "00300750"), "");
    EXPECT_EQ(Mark("TIPWORD", "02830799"), "首板");
    EXPECT_EQ(Mark("TIP", "01600519"), "旧的提示");  // no TIP entry is written
    EXPECT_NE(GbkToUtf8(folder_.Read("mark.dat")).find("; 注释\r\n"), std::string::npos);

    // Joined to the old word: after, before; an empty old word gives the tag alone.
    const struct {
        const char* radio;
        const char* old;
        const char* word;
    } cases[] = {{"单选框_标记后", "机器人", "机器人_破板"},
                 {"单选框_标记前", "机器人", "破板_机器人"},
                 {"单选框_标记前", "", "破板"}};
    Get<KitCheckBox>("选择框_叠加以前标记")->click();
    for (const auto& c : cases) {
        WriteMarkFile(std::string("[TIPWORD]\r\n01600519=") + c.old + "\r\n");
        Get<KitRadio>(c.radio)->click();
        Import();
        EXPECT_EQ(Mark("TIPWORD", "01600519"), c.word) << c.radio << " " << c.old;
    }

    // Without 选择框_标记 only MARK entries.
    WriteMarkFile("");
    Get<KitCheckBox>("选择框_标记")->click();
    Import();
    EXPECT_EQ(Mark("MARK", "01600519"), "7");
    EXPECT_EQ(Mark("TIPWORD", "01600519"), "");
    EXPECT_EQ(Mark("TIPCOLOR", "01600519"), "");
}

TEST_F(BlockImportWindowTest, WithoutAMarkFileTheBlockIsStillWritten) {
    plate_.rows = {{"600519", "破板"}};
    for (const std::string& setting : {std::string(), folder_.File("none.dat")}) {
        messages_.clear();
        WriteSetting(settings::kTdxMarkFilePath, setting);
        Open();
        Import();
        EXPECT_EQ(messages_, std::vector<std::string>{"请先设置通达信mark文件路径"});
        EXPECT_EQ(Blocks().size(), 1u);
    }
    EXPECT_FALSE(folder_.Has("none.dat"));
}

TEST_F(BlockImportWindowTest, ImportReplacesTheListAndNotesOnlyAfterWriting) {
    plate_.rows = {{"600519", ""}, {"000001", ""}};
    WriteMarkFile("");
    Open();
    Import();
    ASSERT_NE(window_->findChild<QWidget*>(QStringLiteral("弹出提示")), nullptr);
    plate_.rows = {{"300750", ""}};
    Count()->SetCaption("1");
    Import();
    const auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].name, "机器人_KPL");
    EXPECT_EQ(blocks[0].lines, std::vector<std::string>{"0300750"});
    EXPECT_TRUE(messages_.empty());

    // A block that cannot be written: the writer's reason and no note.
    for (QWidget* note : window_->findChildren<QWidget*>(QStringLiteral("弹出提示"))) delete note;
    Get<KitEdit>("编辑框EX1")->SetText("");
    Import();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_FALSE(messages_[0].empty());
    EXPECT_EQ(window_->findChild<QWidget*>(QStringLiteral("弹出提示")), nullptr);
}

// The list turned to another plate after the opening: the block named after the first keeps its codes,
// no mark is written and the window says why; the list back on the block's plate imports again.
TEST_F(BlockImportWindowTest, RowsOfAnotherPlateGoIntoNoBlock) {
    plate_.rows = {{"600519", "破板"}, {"000001", ""}};
    WriteMarkFile("");
    Open();
    Import();
    plate_.rows = {{"300750", "首板"}, {"688001", ""}};
    plate_.rowsPlate = "801009";
    Import();
    auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].name, "机器人_KPL");
    EXPECT_EQ(blocks[0].lines, (std::vector<std::string>{"1600519", "0000001"}));
    EXPECT_EQ(Mark("MARK", "00300750"), "");
    EXPECT_EQ(messages_, std::vector<std::string>{"板块已切换，请重新导入"});

    plate_.rowsPlate = "801001";
    Import();
    blocks = Blocks();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].lines, (std::vector<std::string>{"0300750", "1688001"}));
    EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(BlockImportWindowTest, ColourPickerOpensUnderTheButtonAndStoresNothing) {
    Open();
    window_->show();
    std::optional<std::uint32_t> answer = 0xFF0000FFu;
    std::vector<std::uint32_t> presets;
    SetColorPickerHook([&](std::uint32_t, const std::vector<std::uint32_t>& p) {
        presets = p;
        return answer;
    });
    auto* color = Get<KitMultiButton>("多功能按钮_颜色");
    emit color->PartClicked(KitMultiButton::kBody);
    EXPECT_EQ(color->Color(), 0xFF0000FFu);
    EXPECT_EQ(presets, (std::vector<std::uint32_t>{0xFFFF0000u, 0xFF0000FFu, 0xFF00FF00u}));
    const ColorPickerPlace place = LastColorPickerPlace();
    EXPECT_EQ(place.topLeft, std::optional<QPoint>(color->mapToGlobal(QPoint(0, color->height()))));
    EXPECT_EQ(place.size, color->width());
    EXPECT_EQ(place.height, 150);
    EXPECT_EQ(place.buttons, "确定&&取消");
    answer = std::nullopt;  // cancelled
    emit color->PartClicked(KitMultiButton::kBody);
    EXPECT_EQ(color->Color(), 0xFF0000FFu);
    EXPECT_EQ(ReadSetting(settings::kReviewMarkColor), "");
}

}  // namespace
