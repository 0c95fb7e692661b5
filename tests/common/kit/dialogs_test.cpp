#include "common/kit/dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QWindow>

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

// Presses the button captioned `caption` of the modal dialog once it is open.
void PressWhenOpen(const QString& caption, std::function<void(QWidget*)> look = {}) {
    QTimer::singleShot(0, [caption, look] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        if (look) look(dialog);
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text().remove(QLatin1Char('&')) == caption) return b->click();
        ADD_FAILURE() << "no button " << caption.toStdString();
    });
}

TEST_F(DialogsTest, DateDialogAnswersTheDayAndTimeOrNothing) {
    QStringList captions;
    QString title;
    PressWhenOpen(QString::fromUtf8("确定"), [&](QWidget* dialog) {
        title = dialog->windowTitle();
        for (QPushButton* b : dialog->findChildren<QPushButton*>()) captions << b->text();
        EXPECT_EQ(dialog->findChild<QCalendarWidget*>()->selectedDate(), QDate(2024, 3, 15));
    });
    const std::string picked = ShowDateDialog("选择起始时间", "确定&&取消", "2024-03-15");
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^2024-03-15 \\d\\d:\\d\\d:\\d\\d$")).match(ToQ(picked)).hasMatch())
        << picked;
    EXPECT_EQ(title, QString::fromUtf8("选择起始时间"));
    EXPECT_EQ(captions, (QStringList{QString::fromUtf8("确定"), QString::fromUtf8("取消")}));

    PressWhenOpen(QString::fromUtf8("取消"));
    EXPECT_EQ(ShowDateDialog("选择起始时间", "确定&&取消", "not a day"), "");

    DateDialogRequest seen;
    SetDateDialogHook([&](const DateDialogRequest& r) {
        seen = r;
        return std::string("2024-05-09 10:00:00");
    });
    EXPECT_EQ(ShowDateDialog("选择起始时间", "确定&&取消", "2024-05-10"), "2024-05-09 10:00:00");
    EXPECT_EQ(seen.buttons, "确定&&取消");
    EXPECT_EQ(seen.startDate, "2024-05-10");
    SetDateDialogHook(nullptr);
}

TEST_F(DialogsTest, QuestionTellsWhichButtonWasPressed) {
    QString text;
    PressWhenOpen(QStringLiteral("OK"), [&](QWidget* dialog) {
        text = static_cast<QMessageBox*>(dialog)->text();
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("提示"));
    });
    EXPECT_TRUE(AskOkCancel("提示", "是否要清除本地缓存数据"));
    EXPECT_EQ(text, QString::fromUtf8("是否要清除本地缓存数据"));
    PressWhenOpen(QStringLiteral("Cancel"));
    EXPECT_FALSE(AskOkCancel("提示", "是否要清除本地缓存数据"));

    SetQuestionHook([](const std::string& title, const std::string&) { return title == "提示"; });
    EXPECT_TRUE(AskOkCancel("提示", "x"));
    EXPECT_FALSE(AskOkCancel("别的", "x"));
    SetQuestionHook(nullptr);
}

// A window opens at its designed size where the screen holds it, else at what the screen holds, and
// always inside the screen's available geometry (a 1280x720 screen with a 40-px task bar here).
TEST(WindowPlacing, WindowsLieInsideTheAvailableGeometry) {
    const QRect room(0, 0, 1280, 680);
    const QMargins frame(8, 31, 8, 8);
    const struct {
        const char* what;
        QSize size;
        std::optional<QPoint> at;
        QRect expected;
    } cases[] = {
        {"main window, too large: as large as the room, centred",
         {1480, 900},
         std::nullopt,
         {8, 31, 1264, 641}},
        {"sector window, too large", {1600, 920}, std::nullopt, {8, 31, 1264, 641}},
        {"too wide only: the height kept", {1600, 400}, std::nullopt, {8, 151, 1264, 400}},
        {"fits, placed inside: kept", {460, 260}, QPoint(100, 100), {100, 100, 460, 260}},
        {"fits, placed past the right bottom: moved just inside",
         {460, 260},
         QPoint(1000, 600),
         {812, 412, 460, 260}},
        {"fits, placed above the left top: moved just inside",
         {460, 260},
         QPoint(-50, -10),
         {8, 31, 460, 260}},
        {"fits, no place of its own: centred", {460, 260}, std::nullopt, {410, 221, 460, 260}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect placed = WindowRectInside(c.size, c.at, room, frame);
        EXPECT_EQ(placed, c.expected);
        EXPECT_TRUE(room.contains(placed.marginsAdded(frame)));
    }
    // A frameless window may take the whole room.
    EXPECT_EQ(WindowRectInside({1600, 920}, std::nullopt, room, QMargins()), room);
}

// A window without a place of its own is not moved before it is shown: it opens where the desktop puts
// it, as a window that was never sized would, and once the desktop has placed it, it is moved only as far
// as it must be to lie inside the available geometry (the popularity window's size here).
TEST(WindowPlacing, AWindowWithoutAPlaceKeepsTheDesktopsPlaceMovedOnlyInside) {
    const QSize designed(420, 720);
    QWidget reference(nullptr, Qt::Window);
    reference.resize(designed);
    reference.show();
    QApplication::processEvents();
    const QPoint desktopsPlace = reference.frameGeometry().topLeft();
    const QRect room = reference.screen()->availableGeometry();
    const QSize frame = reference.frameGeometry().size();
    ASSERT_TRUE(room.contains(reference.frameGeometry()));
    const int lowest = room.bottom() + 1 - frame.height();
    const int rightmost = room.right() + 1 - frame.width();
    const struct {
        const char* what;
        QPoint placedAt;  // where the desktop puts the frame
        QPoint expected;
    } cases[] = {
        {"inside: kept", room.topLeft() + QPoint(30, 40), room.topLeft() + QPoint(30, 40)},
        {"the bottom 15 px below the screen: moved up those 15 px", QPoint(room.left() + 30, lowest + 15),
         QPoint(room.left() + 30, lowest)},
        {"20 px past the right edge: moved left those 20 px", QPoint(rightmost + 20, room.top() + 40),
         QPoint(rightmost, room.top() + 40)},
        {"above and left of the screen: moved to its edges", room.topLeft() - QPoint(10, 5), room.topLeft()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window(nullptr, Qt::Window);
        SizeWindowInScreen(window, designed);
        EXPECT_EQ(window.size(), designed);
        EXPECT_FALSE(window.testAttribute(Qt::WA_Moved));
        window.show();
        QApplication::processEvents();
        EXPECT_EQ(window.frameGeometry().topLeft(), desktopsPlace);
        // The desktop places the shown window, as a window manager does.
        window.windowHandle()->setFramePosition(c.placedAt);
        QApplication::processEvents();
        EXPECT_EQ(window.frameGeometry().topLeft(), c.expected);
        EXPECT_EQ(window.size(), designed);
    }
}

}  // namespace
