#include "harvane/exports/tdx_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QToolTip>
#include <filesystem>

#include "common/gbk.h"
#include "common/ini.h"
#include "common/kit/controls.h"
#include "common/kit/dialogs.h"
#include "common/kit/kit.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/program_folder.h"
#include "common/tdx_marks.h"
#include "harvane/exports/toast.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"
#include "support/temp_folder.h"

namespace {

QString VisibleTipText() {
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

struct Box {
    std::string title, text;
};

// A window with the controls of the ladder list and the marks panel, and a program folder of its own.
class TdxPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitGlobals();
        currentTradingDate.Set("2024-03-15");
        std::filesystem::create_directories(root_.File("数据"));
        SetProgramFolder(root_.Path());
        SetMessageBoxHook([this](const std::string& title, const std::string& text, const std::string&) {
            boxes_.push_back({title, text});
        });
        SetToastTimings({10, 50, 10});

        window_.resize(900, 600);
        ladder_ = Named(new SuperList(&window_), "超级列表框_连板");
        for (const char* t : {"股票", "连板", "涨停原因", "涨停时间", "流通市值", "成交额", "代码"})
            ladder_->InsertColumn(t);
        limitUp_ = Named(new SuperList(&window_), "超级列表框_涨停");
        for (int c = 0; c < 15; ++c) limitUp_->InsertColumn("c" + std::to_string(c));
        // Radios of one group box exclude each other: sources, mark modes and ages each get their own.
        auto* sources = new QWidget(&window_);
        kaipanla_ = Named(new KitRadio("开盘啦", sources), "单选框_开盘啦");
        xuangubao_ = Named(new KitRadio("选股宝", sources), "单选框_选股宝");
        auto* modes = new QWidget(&window_);
        Named(new KitRadio("覆盖标记", modes), "单选框_覆盖标记")->SetChecked(true);
        board_ = Named(new KitCheckBox("连板高度", &window_), "选择框_连板高度");
        overlay_ = Named(new KitRadio("叠加标记", modes), "单选框_叠加标记");
        color_ = Named(new KitMultiButton(KitMultiButton::Style::Color, &window_), "多功能按钮_颜色");
        color_->SetColor(0xFFFF0000);
        auto* tmpl = Named(new KitGroupBox({}, &window_), "分组框_弹出提示1");
        tmpl->hide();
        window_.show();
    }
    void TearDown() override {
        SetMessageBoxHook(nullptr);
        SetFileDialogHook(nullptr);
        SetColorPickerHook(nullptr);
        SetToastTimings({});
        SetProgramFolder("");
    }

    void AddLimitUp(const std::string& code, const std::string& board, const std::string& reason) {
        std::vector<std::string> row(15);
        row[1] = code, row[5] = board, row[6] = reason, row[8] = "09:31:00", row[14] = "说明";
        limitUp_->AddRow(row);
    }
    std::string Mark(const char* section, const char* name) {
        return IniRead(root_.File("mark.dat"), section, name);
    }

    TempFolder root_;
    QWidget window_;
    SuperList* ladder_ = nullptr;
    SuperList* limitUp_ = nullptr;
    KitRadio* kaipanla_ = nullptr;
    KitRadio* xuangubao_ = nullptr;
    KitCheckBox* board_ = nullptr;
    KitRadio* overlay_ = nullptr;
    KitMultiButton* color_ = nullptr;
    std::vector<Box> boxes_;
};

}  // namespace

TEST_F(TdxPanelTest, BoardListExportWritesTheChosenFile) {
    ladder_->AddRow({"贵州茅台\r\n600519"});
    ladder_->AddRow({"北证\r\n830799"});
    FileDialogRequest asked;
    SetFileDialogHook([&](const FileDialogRequest& request) {
        asked = request;
        return root_.File("连板.blk");
    });
    ExportBoardListToBlk(&window_);
    EXPECT_EQ(asked.title, "打开通达信自定义板块");
    EXPECT_EQ(asked.filters, FileDialogFilters("自定义板块(.blk)|*.blk"));
    EXPECT_EQ(root_.Read("连板.blk"), "1600519\r\n2830799\r\n");
    EXPECT_TRUE(boxes_.empty());

    SetFileDialogHook([&](const FileDialogRequest&) { return std::string(); });
    ladder_->DeleteAllRows();
    ExportBoardListToBlk(&window_);  // cancelled: nothing written
    EXPECT_EQ(root_.Read("连板.blk"), "1600519\r\n2830799\r\n");

    SetFileDialogHook([&](const FileDialogRequest&) { return root_.File("gone/x.blk"); });
    ExportBoardListToBlk(&window_);
    ASSERT_EQ(boxes_.size(), 1u);  // a failed write is said, not passed over
    EXPECT_EQ(boxes_[0].title, "提示");
}

TEST_F(TdxPanelTest, MarkingWithoutAMarkFileSaysSo) {
    AddLimitUp("600519", "2连板", "白酒");
    MarkLimitUpStocksInTdx(&window_);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "请先设置通达信mark文件路径");
    WriteSetting(settings::kTdxMarkFilePath, root_.Path());  // a folder is no mark file
    MarkLimitUpStocksInTdx(&window_);
    EXPECT_EQ(boxes_.size(), 2u);
    EXPECT_FALSE(root_.Has("mark.dat"));
}

TEST_F(TdxPanelTest, MarkingWritesRowsAndShowsTheNote) {
    root_.Write("mark.dat", "");
    WriteSetting(settings::kTdxMarkFilePath, root_.File("mark.dat"));
    AddLimitUp("600519", "3连板", "机器人+AI");
    AddLimitUp("300750", "首板", "锂电");
    kaipanla_->SetChecked(true);
    board_->SetChecked(true);
    MarkLimitUpStocksInTdx(&window_);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(Mark("MARK", "01600519"), "7");
    EXPECT_EQ(Mark("TIPWORD", "01600519"), "3连板-机器人AI");
    EXPECT_EQ(Mark("TIPCOLOR", "00300750"), "255");
    EXPECT_EQ(Mark("TIME", "00300750"), "20240315");
    EXPECT_EQ(Mark("TIP", "00300750"), "[开盘啦] 2024-03-15 09:31:00 首板-锂电 说明");

    auto notes = window_.findChildren<QWidget*>(QStringLiteral("弹出提示"));
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0]->width(), 306);
    QTRY_COMPARE_WITH_TIMEOUT(notes[0]->y(), 20, 1000);  // slides in ...
    QTRY_COMPARE_WITH_TIMEOUT(window_.findChildren<QWidget*>(QStringLiteral("弹出提示")).size(), 0,
                              2000);  // ... and out

    // Overlay mode adds an entry for another source, and none twice for the same source and day.
    overlay_->SetChecked(true);
    ASSERT_TRUE(kaipanla_->Checked());
    board_->SetChecked(false);
    MarkLimitUpStocksInTdx(&window_);
    const std::string first = "[开盘啦] 2024-03-15 09:31:00 首板-锂电 说明";
    EXPECT_EQ(Mark("TIP", "00300750"), first);
    xuangubao_->SetChecked(true);
    MarkLimitUpStocksInTdx(&window_);
    EXPECT_EQ(Mark("TIP", "00300750"), first + "#$[选股宝] 2024-03-15 09:31:00  锂电  说明");
}

TEST_F(TdxPanelTest, ChoosingTheMarkFileKeepsThePathOnCancel) {
    SetFileDialogHook([&](const FileDialogRequest& request) {
        EXPECT_EQ(request.title, "选择mark文件路径");
        EXPECT_EQ(request.filters, FileDialogFilters("mark文件|*.dat"));
        return root_.File("mark.dat");
    });
    ChooseTdxMarkFile(&window_);
    EXPECT_EQ(ReadSetting(settings::kTdxMarkFilePath), root_.File("mark.dat"));
    SetFileDialogHook([&](const FileDialogRequest&) { return std::string(); });
    ChooseTdxMarkFile(&window_);
    EXPECT_EQ(ReadSetting(settings::kTdxMarkFilePath), root_.File("mark.dat"));
}

TEST_F(TdxPanelTest, ChoosingTheColourRemembersItWhenAsked) {
    std::uint32_t offered = 0;
    std::vector<std::uint32_t> presets;
    SetColorPickerHook([&](std::uint32_t current, const std::vector<std::uint32_t>& given) {
        offered = current, presets = given;
        return std::optional<std::uint32_t>(0xFF0000FF);
    });
    ChooseMarkColor(&window_);
    EXPECT_EQ(offered, 0xFFFF0000u);
    EXPECT_EQ(presets, (std::vector<std::uint32_t>{0xFFFF0000, 0xFF0000FF, 0xFF00FF00}));
    EXPECT_EQ(color_->Color(), 0xFF0000FFu);
    EXPECT_EQ(ReadSetting(settings::kReviewMarkColor), "");  // 标注颜色 is off
    WriteSettingFlag(settings::kReviewKeepMarkColor, true);
    SetColorPickerHook([&](std::uint32_t, const std::vector<std::uint32_t>&) {
        return std::optional<std::uint32_t>(0xFFFF0000);
    });
    ChooseMarkColor(&window_);
    EXPECT_EQ(ReadSetting(settings::kReviewMarkColor), "-65536");
    SetColorPickerHook(
        [&](std::uint32_t, const std::vector<std::uint32_t>&) { return std::optional<std::uint32_t>(); });
    ChooseMarkColor(&window_);  // closed: the colour stays
    EXPECT_EQ(color_->Color(), 0xFFFF0000u);
}

TEST_F(TdxPanelTest, ClearingFollowsTheSelectedRadio) {
    auto* ages = new QWidget(&window_);
    auto* today = Named(new KitRadio("今天", ages), "单选框_今天");
    Named(new KitRadio("3天", ages), "单选框_3天");
    today->SetChecked(true);
    const std::string text =
        "[TIME]\r\n01600519=20240315\r\n00300750=20240301\r\n[MARK]\r\n01600519=7\r\n00300750=7\r\n";
    root_.Write("mark.dat", text);
    ClearTdxMarks(&window_);
    EXPECT_EQ(boxes_.size(), 1u);  // no path set yet
    WriteSetting(settings::kTdxMarkFilePath, root_.File("mark.dat"));
    ClearTdxMarks(&window_);
    EXPECT_EQ(root_.Read("mark.dat"),
              "[TIME]\r\n00300750=20240301\r\n[MARK]\r\n00300750=7\r\n[TIPCOLOR]\r\n[TIPWORD]\r\n[TIP]\r\n");
    EXPECT_EQ(boxes_.size(), 1u);  // no message on success

    auto* all = Named(new KitRadio("全部", ages), "单选框_全部");
    InstallClearMarksTipAll(all);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(all, &enter);
    QTRY_VERIFY_WITH_TIMEOUT(VisibleTipText() == QStringLiteral("清除全部的简字"), 1000);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(all, &leave);
    QTRY_VERIFY_WITH_TIMEOUT(VisibleTipText().isEmpty(), 1000);
    all->SetChecked(true);
    ClearTdxMarks(&window_);
    EXPECT_EQ(root_.Read("mark.dat"), "");
}
