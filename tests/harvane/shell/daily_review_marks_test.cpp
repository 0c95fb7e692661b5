// The marks panel of the daily-review page, wired by the shell to the TongDaXin mark commands.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "common/ini.h"
#include "common/kit/controls.h"
#include "common/kit/dialogs.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/program_folder.h"
#include "harvane/boards/daily_review_page.h"
#include "harvane/exports/toast.h"
#include "harvane/shell/page_handlers.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"
#include "support/temp_folder.h"

namespace {

class DailyReviewMarksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitGlobals();
        InitMainWindowGlobals();
        currentTradingDate.Set("2024-03-15");
        std::filesystem::create_directories(root_.File("数据"));
        SetProgramFolder(root_.Path());
        SetMessageBoxHook([this](const std::string&, const std::string& text, const std::string&) {
            boxes_.push_back(text);
        });
        SetToastTimings({10, 50, 10});
        page_ = std::make_unique<DailyReviewPage>();
        ConnectTdxCommands(*page_);
        page_->resize(1400, 800);
        page_->show();
    }
    void TearDown() override {
        page_.reset();
        SetMessageBoxHook(nullptr);
        SetFileDialogHook(nullptr);
        SetToastTimings({});
        SetProgramFolder("");
    }
    template <class T>
    T* Find(const char* name) {
        T* w = page_->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void Click(const char* name) { QTest::mouseClick(Find<QPushButton>(name), Qt::LeftButton); }

    TempFolder root_;
    std::unique_ptr<DailyReviewPage> page_;
    std::vector<std::string> boxes_;
};

}  // namespace

TEST_F(DailyReviewMarksTest, ButtonsRunTheMarkCommands) {
    Click("按钮_开始标记");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], "请先设置通达信mark文件路径");

    root_.Write("mark.dat", "");
    SetFileDialogHook([&](const FileDialogRequest&) { return root_.File("mark.dat"); });
    Click("按钮_通达信路径");
    EXPECT_EQ(ReadSetting(settings::kTdxMarkFilePath), root_.File("mark.dat"));

    std::vector<std::string> row(15);
    row[1] = "600519", row[5] = "2连板", row[6] = "白酒+消费", row[8] = "09:30:00";
    Find<SuperList>("超级列表框_涨停")->AddRow(row);
    Click("按钮_开始标记");
    EXPECT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(IniRead(root_.File("mark.dat"), "TIPWORD", "01600519"), "白酒消费");
    EXPECT_EQ(IniRead(root_.File("mark.dat"), "TIPCOLOR", "01600519"), "255");  // the panel's red
    EXPECT_EQ(IniRead(root_.File("mark.dat"), "TIME", "01600519"), "20240315");
    auto notes = page_->findChildren<QWidget*>(QStringLiteral("弹出提示"));
    ASSERT_EQ(notes.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(page_->findChildren<QWidget*>(QStringLiteral("弹出提示")).size(), 0, 2000);

    // 今天 is the clearing choice the page starts with.
    Click("按钮_清除标记");
    EXPECT_EQ(IniRead(root_.File("mark.dat"), "TIME", "01600519"), "");
    EXPECT_EQ(boxes_.size(), 1u);
}
