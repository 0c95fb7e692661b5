#include "common/kit/dialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

#include "common/kit/kit.h"

namespace {

class DialogsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitKit();
        start = QDir::currentPath();
    }
    void TearDown() override {
        SetFileDialogHook(nullptr);
        QDir::setCurrent(start);
    }
    QString start;
};

TEST_F(DialogsTest, FilterTextBecomesTheDialogsFileTypes) {
    EXPECT_EQ(FileDialogFilters("mark文件|*.dat"), QStringList{QString::fromUtf8("mark文件 (*.dat)")});
    EXPECT_EQ(FileDialogFilters("自定义板块(.blk)|*.blk"),
              QStringList{QString::fromUtf8("自定义板块(.blk) (*.blk)")});
    EXPECT_EQ(FileDialogFilters("所有文件(*.*)|*.*|文本|*.txt;*.ini").size(), 2);
    EXPECT_EQ(FileDialogFilters("文本|*.txt;*.ini")[0], QString::fromUtf8("文本 (*.txt *.ini)"));
}

TEST_F(DialogsTest, OpenFileDialogReturnsTheWholePathAndKeepsTheCurrentDirectory) {
    QTemporaryDir dir;
    QString chinese = dir.path() + QString::fromUtf8("/通达信/T0002/mark.dat");
    FileDialogRequest seen;
    SetFileDialogHook([&](const FileDialogRequest& r) {
        seen = r;
        QDir::setCurrent(dir.path());  // the user browsed elsewhere
        return FromQ(chinese);
    });
    std::string path = ShowOpenFileDialog(nullptr, {}, "选择mark文件路径", "mark文件|*.dat");
    EXPECT_EQ(path, FromQ(chinese));
    EXPECT_EQ(seen.title, "选择mark文件路径");
    EXPECT_EQ(seen.folder, FromQ(start));  // opens in the current directory
    EXPECT_EQ(seen.filters.size(), 1);
    EXPECT_EQ(QDir::currentPath(), start);

    // Keeping the directory: the chosen file's folder becomes current.
    QDir().mkpath(dir.path() + QString::fromUtf8("/通达信/T0002"));
    ShowOpenFileDialog(nullptr, {}, "打开通达信自定义板块", "自定义板块(.blk)|*.blk", true);
    EXPECT_EQ(QDir::currentPath(), QDir(dir.path() + QString::fromUtf8("/通达信/T0002")).absolutePath());

    SetFileDialogHook([](const FileDialogRequest&) { return std::string(); });
    EXPECT_EQ(ShowOpenFileDialog(), "");  // cancelled
}

TEST_F(DialogsTest, MultiFileDialogJoinsThePathsWithCrLf) {
    QTemporaryDir dir;
    FileDialogRequest seen;
    SetFileDialogHook([&](const FileDialogRequest& r) {
        seen = r;
        return FromQ(dir.path() + "/a.blk\r\n" + dir.path() + QString::fromUtf8("/自选.blk"));
    });
    EXPECT_EQ(ChooseFilesDialog(nullptr, "打开", "板块文件（*.blk）|*.blk", {}, true),
              FromQ(dir.path() + "/a.blk\r\n" + dir.path() + QString::fromUtf8("/自选.blk")));
    EXPECT_EQ(seen.kind, FileDialogRequest::OpenFiles);
    EXPECT_EQ(seen.title, "打开");
    EXPECT_EQ(seen.filters, QStringList{QString::fromUtf8("板块文件（*.blk） (*.blk)")});
    EXPECT_EQ(QDir::currentPath(), QDir(dir.path()).absolutePath());  // keepFolder: the files' folder

    SetFileDialogHook([](const FileDialogRequest&) { return std::string(); });
    EXPECT_EQ(ChooseFilesDialog(), "");  // cancelled
}

TEST_F(DialogsTest, FolderPickerGivesThePathOrNothing) {
    SetFileDialogHook([](const FileDialogRequest& r) {
        EXPECT_EQ(r.kind, FileDialogRequest::Folder);
        EXPECT_EQ(r.title, "选择自定义板块路径");
        return std::string("/home/交易/blocknew");
    });
    EXPECT_EQ(BrowseForFolder("选择自定义板块路径"), "/home/交易/blocknew");
    std::vector<std::u16string> results{u"old"};
    EXPECT_EQ(ShowShellFileDialog(u"选择自定义板块路径", nullptr, results), 1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], u"/home/交易/blocknew");
    SetFileDialogHook([](const FileDialogRequest&) { return std::string(); });
    EXPECT_EQ(BrowseForFolder("选择自定义板块路径"), "");
    EXPECT_EQ(ShowShellFileDialog(u"x", nullptr, results), 0);
    EXPECT_TRUE(results.empty());
}

TEST_F(DialogsTest, TopmostSwitchKeepsThePlace) {
    QWidget window;
    window.setGeometry(100, 120, 300, 200);
    window.show();
    QRect before = window.geometry();
    EXPECT_TRUE(SetWindowTopmost(&window, true));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(SetWindowTopmost(&window, false));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window.geometry().size(), before.size());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(SetWindowTopmost(nullptr, true));
}

}  // namespace
