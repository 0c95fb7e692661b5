#include "common/kit/dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <optional>

#include "common/kit/kit.h"
#include "kit_test_util.h"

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

// Puts a window's frame at `frameAt` through the window system, not through the widget: as a window
// manager places a new window, or moves a shown one at a user's drag on its title bar (the widget hears of
// it only as a move the window system reports). Offscreen a shown window is exposed again as well.
void DesktopPlaces(QWidget& window, QPoint frameAt) {
    window.winId();
    window.windowHandle()->setFramePosition(frameAt);
}

// A window without a place of its own, as a window of the popularity window's size opens. The available
// geometry of its screen and the extent of a frame are those of `reference`, a plain window shown.
struct PlacingRoom {
    static constexpr QSize kDesigned{420, 720};
    PlacingRoom() {
        reference.resize(kDesigned);
        reference.show();
        QApplication::processEvents();
        room = reference.screen()->availableGeometry();
        frame = reference.frameGeometry().size();
        lowest = room.bottom() + 1 - frame.height();
        rightmost = room.right() + 1 - frame.width();
    }
    QWidget reference{nullptr, Qt::Window};
    QRect room;
    QSize frame;
    int lowest = 0, rightmost = 0;
};

// The desktop places a new window before it shows it on the screen: a window without a place of its own
// is not moved before it is shown, opens where the desktop puts it, and is moved, once it shows, only as
// far as it must be to lie inside the available geometry. A window that the program placed before
// showing it keeps that place.
TEST(WindowPlacing, AWindowWithoutAPlaceKeepsTheDesktopsPlaceMovedOnlyInside) {
    const PlacingRoom r;
    ASSERT_TRUE(r.room.contains(r.reference.frameGeometry()));
    const struct {
        const char* what;
        std::optional<QPoint> placedAt;  // where the desktop puts the frame; none: where it puts any window
        bool byProgram;                  // the program moved the window there before showing it
        QPoint expected;
    } cases[] = {
        {"no place of the desktop's own: where any window opens", std::nullopt, false,
         r.reference.frameGeometry().topLeft()},
        {"inside: kept", r.room.topLeft() + QPoint(30, 40), false, r.room.topLeft() + QPoint(30, 40)},
        {"the bottom 15 px below the screen: moved up those 15 px", QPoint(r.room.left() + 30, r.lowest + 15),
         false, QPoint(r.room.left() + 30, r.lowest)},
        {"20 px past the right edge: moved left those 20 px", QPoint(r.rightmost + 20, r.room.top() + 40),
         false, QPoint(r.rightmost, r.room.top() + 40)},
        {"above and left of the screen: moved to its edges", r.room.topLeft() - QPoint(10, 5), false,
         r.room.topLeft()},
        {"placed by the program 15 px below the screen: kept", QPoint(r.room.left() + 30, r.lowest + 15),
         true, QPoint(r.room.left() + 30, r.lowest + 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window(nullptr, Qt::Window);
        SizeWindowInScreen(window, PlacingRoom::kDesigned);
        EXPECT_EQ(window.size(), PlacingRoom::kDesigned);
        EXPECT_FALSE(window.testAttribute(Qt::WA_Moved));
        if (c.placedAt && c.byProgram) window.move(*c.placedAt);
        if (c.placedAt && !c.byProgram) DesktopPlaces(window, *c.placedAt);
        window.show();
        QApplication::processEvents();
        EXPECT_EQ(window.frameGeometry().topLeft(), c.expected);
        EXPECT_EQ(window.size(), PlacingRoom::kDesigned);
    }
}

// Once a window shows, every move is the user's: a drag that leaves it partly off the screen is not
// pulled back, when the window system reports it or when the window is shown on the screen again; a
// quick maximise and restore brings the window back where it was, at its size.
TEST(WindowPlacing, TheUsersMovesAndWindowStatesAreLeftAlone) {
    const PlacingRoom r;
    const QPoint offTheScreen(r.room.left() + 30, r.lowest + 60);
    const struct {
        const char* what;
        bool drag, maximise;
    } cases[] = {
        {"a drag partly off the screen", true, false},
        {"a quick maximise and restore", false, true},
        {"a drag partly off the screen, then a maximise and restore", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window(nullptr, Qt::Window);
        SizeWindowInScreen(window, PlacingRoom::kDesigned);
        window.show();
        QApplication::processEvents();
        QPoint place = window.frameGeometry().topLeft();
        if (c.drag) {
            DesktopPlaces(window, offTheScreen);
            QApplication::processEvents();
            place = offTheScreen;
        }
        if (c.maximise) {
            window.setWindowState(Qt::WindowMaximized);
            QApplication::processEvents();
            window.setWindowState(Qt::WindowNoState);
            QApplication::processEvents();
        }
        EXPECT_EQ(window.windowState(), Qt::WindowNoState);
        EXPECT_EQ(window.frameGeometry().topLeft(), place);
        EXPECT_EQ(window.size(), PlacingRoom::kDesigned);
    }
}

// A change of window state before the window first shows (the desktop maximises it and restores it, or
// shows it minimised) makes its place no longer the desktop's first one: it is left where it is.
TEST(WindowPlacing, AChangeOfStateBeforeShowingLeavesThePlace) {
    const PlacingRoom r;
    const QPoint offTheScreen(r.room.left() + 30, r.lowest + 15);
    QWidget window(nullptr, Qt::Window);
    SizeWindowInScreen(window, PlacingRoom::kDesigned);
    DesktopPlaces(window, offTheScreen);
    window.show();
    window.setWindowState(Qt::WindowMaximized);
    window.setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    EXPECT_EQ(window.frameGeometry().topLeft(), offTheScreen);
    EXPECT_EQ(window.size(), PlacingRoom::kDesigned);
}

// ---- under a window manager ---------------------------------------------------------------------------
// A window manager places, frames, maximises and moves the windows itself: scripts/test.sh runs these tests
// on X11 (QT_QPA_PLATFORM=xcb) under Xvfb and openbox, and xdotool works the pointer as a user does;
// elsewhere, or without a window manager, they are skipped.
class WindowPlacingOnX11 : public ::testing::Test {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (xcb)";
        if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "needs xdotool";
        // A window manager frames the windows it manages: a window shown once it runs gets a frame (one
        // shown before it started may never learn of its frame).
        static const bool managed = [] {
            QElapsedTimer waited;
            waited.start();
            while (waited.elapsed() < 5000) {
                QWidget probe(nullptr, Qt::Window);
                probe.resize(200, 100);
                probe.show();
                if (PumpUntil([&] { return !probe.windowHandle()->frameMargins().isNull(); }, 500))
                    return true;
            }
            return false;
        }();
        if (!managed) GTEST_SKIP() << "needs a window manager";
    }
    // Opens a window without a place of its own, as SizeWindowInScreen leaves it, and waits until it
    // shows framed on the screen.
    void Open(QWidget& window, QSize designed = QSize(420, 300)) {
        SizeWindowInScreen(window, designed);
        window.show();
        ASSERT_TRUE(PumpUntil([&] {
            return window.windowHandle()->isExposed() && window.frameGeometry() != window.geometry();
        }));
        room = window.screen()->availableGeometry();
    }
    // A point on the window's title bar.
    static QPoint OnTitle(const QWidget& window) {
        const QRect frame = window.frameGeometry();
        return QPoint(frame.left() + 60, (frame.top() + window.geometry().top()) / 2);
    }
    static void Pointer(const QStringList& steps) { ASSERT_EQ(QProcess::execute("xdotool", steps), 0); }
    static QStringList At(QPoint p) {
        return {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())};
    }
    // Events run for a while after the window system has settled: a move the keeper makes shows here.
    static void Settle() {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 400) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QRect room;
};

// The window manager puts the window where it asks to be, its frame past the screen's bottom (a place of
// the window system's, not of the widget): once it shows, it is moved up only as far as it must be.
TEST_F(WindowPlacingOnX11, TheDesktopsPlaceIsMovedInside) {
    QWidget window(nullptr, Qt::Window);
    SizeWindowInScreen(window, QSize(420, 300));
    const QRect screen = window.screen()->availableGeometry();
    const QPoint asked(screen.left() + 100, screen.bottom() + 1 - 300 + 40);
    DesktopPlaces(window, asked);
    window.show();
    ASSERT_TRUE(PumpUntil([&] { return window.windowHandle()->isExposed(); }));
    EXPECT_TRUE(PumpUntil([&] { return window.frameGeometry().bottom() == screen.bottom(); }))
        << window.frameGeometry().bottom() << " against " << screen.bottom();
    Settle();
    EXPECT_NEAR(window.frameGeometry().left(), asked.x(), 1);  // openbox puts it a border's width off
    EXPECT_EQ(window.frameGeometry().bottom(), screen.bottom());
    EXPECT_EQ(window.size(), QSize(420, 300));
}

// Maximised right after it shows and restored at once, by double clicks on its title bar or as a task
// bar asks the window manager (a window-state request, what the program's own call sends too), the window
// comes back where it was, at its size, and is not moved afterwards.
TEST_F(WindowPlacingOnX11, AQuickMaximiseAndRestoreComesBackInPlace) {
    for (const bool byTitleBar : {false, true}) {
        SCOPED_TRACE(byTitleBar ? "double clicks on the title bar" : "window-state requests");
        QWidget window(nullptr, Qt::Window);
        Open(window, QSize(1480, 900));
        const QRect before = window.frameGeometry();
        const QSize size = window.size();
        const auto toggle = [&](Qt::WindowState state) {
            if (byTitleBar)
                Pointer(At(OnTitle(window)) + QStringList{QStringLiteral("click"), QStringLiteral("--repeat"),
                                                          QStringLiteral("2"), QStringLiteral("--delay"),
                                                          QStringLiteral("80"), QStringLiteral("1")});
            else
                window.setWindowState(state);
        };
        toggle(Qt::WindowMaximized);
        ASSERT_TRUE(PumpUntil(
            [&] { return (window.windowState() & Qt::WindowMaximized) && window.width() > size.width(); },
            5000));
        toggle(Qt::WindowNoState);
        EXPECT_TRUE(PumpUntil(
            [&] { return window.windowState() == Qt::WindowNoState && window.frameGeometry() == before; },
            5000))
            << "came back at " << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
            << window.width() << "x" << window.height();
        Settle();
        EXPECT_EQ(window.windowState(), Qt::WindowNoState);
        EXPECT_EQ(window.frameGeometry(), before);
        EXPECT_EQ(window.size(), size);
    }
}

// Dragged by its title bar right after it shows, partly off the screen, the window stays where the user
// left it.
TEST_F(WindowPlacingOnX11, AUsersDragIsNotPulledBack) {
    QWidget window(nullptr, Qt::Window);
    Open(window);
    const QPoint from = OnTitle(window);
    const int by = room.bottom() - window.frameGeometry().bottom() + 80;  // 80 px past the screen's bottom
    QStringList drag = At(from) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")};
    for (int step = 1; step <= 10; ++step)
        drag += At(from + QPoint(0, by * step / 10)) +
                QStringList{QStringLiteral("sleep"), QStringLiteral("0.02")};
    Pointer(drag + QStringList{QStringLiteral("mouseup"), QStringLiteral("1")});
    EXPECT_TRUE(PumpUntil([&] { return window.frameGeometry().bottom() > room.bottom(); }, 5000))
        << "pulled back: the frame's bottom at " << window.frameGeometry().bottom();
    Settle();
    const QRect dragged = window.frameGeometry();
    EXPECT_GT(dragged.bottom(), room.bottom() + 40);
    Settle();
    EXPECT_EQ(window.frameGeometry(), dragged);
}

}  // namespace
