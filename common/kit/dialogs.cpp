#include "common/kit/dialogs.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QDate>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTime>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <mutex>

#include "common/kit/kit.h"
#include "common/platform/window_system.h"

namespace {
std::mutex hookMutex;
FileDialogHook fileDialogHook;

DateDialogHook dateDialogHook;
QuestionHook questionHook;
LocalFileOpenerHook localFileOpenerHook;

FileDialogHook CurrentHook() {
    std::lock_guard lock(hookMutex);
    return fileDialogHook;
}

// Where a window's frame lies inside `room` when moved only as far as it must be: its left and top edges
// stay inside where the room cannot hold it whole.
QPoint PlaceInside(const QRect& frame, const QRect& room) {
    return QPoint(std::max(room.left(), std::min(frame.left(), room.right() + 1 - frame.width())),
                  std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - frame.height())));
}

// Keeps a window that the desktop places inside the available geometry of its screen, moving it only as
// far as it must be. The desktop places a new window before it shows it on the screen, so the place the
// window has when it is first exposed is the desktop's: the keeper looks then, once, and retires. Every
// move after that is the user's or the program's (on X11 a drag on a window manager's title bar never
// reaches the window as a press, so only the first exposure tells the two apart), and the keeper has
// gone. It retires without moving anything at a change of window state before that (maximised,
// minimised, full screen or restored: the window's place is no longer the desktop's first one) and at
// the showing of a window that the program placed.
class DesktopPlaceKeeper : public QObject {
  public:
    static constexpr const char* kName = "kit_desktop_place_keeper";

    explicit DesktopPlaceKeeper(QWidget& window) : QObject(&window), window_(window) {
        setObjectName(QString::fromLatin1(kName));
        window.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_) {
            if (event->type() == QEvent::WindowStateChange) {
                Retire();
            } else if (event->type() == QEvent::Show) {
                if (window_.testAttribute(Qt::WA_Moved))
                    Retire();
                else if (QWindow* shown = window_.windowHandle())
                    shown->installEventFilter(this);  // once: a filter installed again only moves up
            }
        } else if (event->type() == QEvent::Expose && watched == window_.windowHandle() &&
                   window_.windowHandle()->isExposed()) {
            MoveInside();
            Retire();
        }
        return false;
    }

  private:
    // The frame as the window system has it: the widget's own idea of its frame can lag behind on X11.
    void MoveInside() {
        QWindow* shown = window_.windowHandle();
        const QScreen* screen = window_.screen();
        if (!shown || !screen) return;
        const QRect frame = shown->frameGeometry();
        const QPoint inside = PlaceInside(frame, screen->availableGeometry());
        if (inside != frame.topLeft()) shown->setFramePosition(inside);
    }
    void Retire() {
        window_.removeEventFilter(this);
        if (QWindow* shown = window_.windowHandle()) shown->removeEventFilter(this);
        deleteLater();
    }

    QWidget& window_;
};
}  // namespace

void SetDateDialogHook(DateDialogHook hook) {
    std::lock_guard lock(hookMutex);
    dateDialogHook = std::move(hook);
}

void SetQuestionHook(QuestionHook hook) {
    std::lock_guard lock(hookMutex);
    questionHook = std::move(hook);
}

void SetLocalFileOpenerHook(LocalFileOpenerHook hook) {
    std::lock_guard lock(hookMutex);
    localFileOpenerHook = std::move(hook);
}

bool OpenLocalFile(const std::string& path) {
    CheckWindowThread("OpenLocalFile");
    LocalFileOpenerHook hook;
    {
        std::lock_guard lock(hookMutex);
        hook = localFileOpenerHook;
    }
    if (hook) return hook(path);
    const QFileInfo file(ToQ(path));
    if (!file.isFile()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

std::string ShowDateDialog(const std::string& title, const std::string& buttons, const std::string& startDate,
                           QWidget* owner) {
    CheckWindowThread("ShowDateDialog");
    DateDialogHook hook;
    {
        std::lock_guard lock(hookMutex);
        hook = dateDialogHook;
    }
    if (hook) return hook(DateDialogRequest{title, buttons, startDate});

    QDialog dialog(owner);
    dialog.setWindowTitle(ToQ(title));
    auto* column = new QVBoxLayout(&dialog);
    auto* calendar = new QCalendarWidget(&dialog);
    const QDate start = QDate::fromString(ToQ(startDate), QStringLiteral("yyyy-MM-dd"));
    calendar->setSelectedDate(start.isValid() ? start : QDate::currentDate());
    column->addWidget(calendar);
    const QStringList captions = ToQ(buttons).split(QStringLiteral("&&"));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* ok = new QPushButton(captions.value(0, QStringLiteral("确定")), &dialog);
    auto* cancel = new QPushButton(captions.value(1, QStringLiteral("取消")), &dialog);
    ok->setDefault(true);
    row->addWidget(ok);
    row->addWidget(cancel);
    column->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted) return {};
    return FromQ(calendar->selectedDate().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
                 QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
}

bool AskOkCancel(const std::string& title, const std::string& text, QWidget* owner) {
    CheckWindowThread("AskOkCancel");
    QuestionHook hook;
    {
        std::lock_guard lock(hookMutex);
        hook = questionHook;
    }
    if (hook) return hook(title, text);
    QMessageBox box(QMessageBox::Question, ToQ(title), ToQ(text), QMessageBox::Ok | QMessageBox::Cancel,
                    owner);
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

void SetFileDialogHook(FileDialogHook hook) {
    std::lock_guard lock(hookMutex);
    fileDialogHook = std::move(hook);
}

QStringList FileDialogFilters(const std::string& filter) {
    QStringList pieces = ToQ(filter).split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) {
        QStringList patterns = pieces[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) p = p.trimmed();
        out << pieces[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    if (out.isEmpty()) out << QStringLiteral("* (*)");
    return out;
}

namespace {

// The open-file dialog for one file (OpenFile, no existence check, like the classic dialog) or several
// (OpenFiles): the chosen paths, whole and with the platform's separators; none when cancelled. A test
// hook answers with the paths joined by CR LF. Unless keepDirectory, the current directory is kept; with
// it, the chosen files' folder becomes current.
QStringList OpenFilesDialog(QWidget* owner, FileDialogRequest::Kind kind, const std::string& initialFolder,
                            const std::string& title, const std::string& filter, bool keepDirectory) {
    QString remembered = QDir::currentPath();
    FileDialogRequest request;
    request.kind = kind;
    request.title = title;
    request.folder = initialFolder.empty() ? FromQ(remembered) : initialFolder;
    request.filters = FileDialogFilters(filter);

    QStringList chosen;
    if (FileDialogHook hook = CurrentHook()) {
        const QString answer = ToQ(hook(request));
        if (!answer.isEmpty()) chosen = answer.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    } else {
        QFileDialog dialog(owner, ToQ(request.title), ToQ(request.folder));
        dialog.setFileMode(kind == FileDialogRequest::OpenFiles ? QFileDialog::ExistingFiles
                                                                : QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setNameFilters(request.filters);
        if (dialog.exec() == QDialog::Accepted) chosen = dialog.selectedFiles();
        if (kind == FileDialogRequest::OpenFile && chosen.size() > 1) chosen = chosen.mid(0, 1);
    }
    if (!keepDirectory)
        QDir::setCurrent(remembered);
    else if (!chosen.isEmpty())
        QDir::setCurrent(QFileInfo(chosen.first()).absolutePath());
    QStringList paths;
    for (const QString& path : chosen) paths << QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    return paths;
}

}  // namespace

std::string ShowOpenFileDialog(QWidget* owner, const std::string& initialFolder, const std::string& title,
                               const std::string& filter, bool keepDirectory) {
    CheckWindowThread("ShowOpenFileDialog");
    const QStringList paths =
        OpenFilesDialog(owner, FileDialogRequest::OpenFile, initialFolder, title, filter, keepDirectory);
    return paths.isEmpty() ? std::string() : FromQ(paths.first());
}

std::string ChooseFilesDialog(QWidget* owner, const std::string& title, const std::string& filter,
                              const std::string& initialFolder, bool keepFolder) {
    CheckWindowThread("ChooseFilesDialog");
    return FromQ(
        OpenFilesDialog(owner, FileDialogRequest::OpenFiles, initialFolder, title, filter, keepFolder)
            .join(QStringLiteral("\r\n")));
}

int ShowShellFileDialog(const std::u16string& title, QWidget* owner, std::vector<std::u16string>& results) {
    CheckWindowThread("ShowShellFileDialog");
    results.clear();
    QString qtitle = QString::fromStdU16String(title);
    FileDialogRequest request;
    request.kind = FileDialogRequest::Folder;
    request.title = FromQ(qtitle);
    request.folder = FromQ(QDir::currentPath());
    QString chosen;
    if (FileDialogHook hook = CurrentHook()) {
        chosen = ToQ(hook(request));
    } else {
        chosen =
            QFileDialog::getExistingDirectory(owner, qtitle, ToQ(request.folder), QFileDialog::ShowDirsOnly);
    }
    if (chosen.isEmpty()) return 0;
    results.push_back(QDir::toNativeSeparators(chosen).toStdU16String());
    return 1;
}

std::u16string PickFolderPath(const std::u16string& title, QWidget* owner) {
    std::vector<std::u16string> results;
    ShowShellFileDialog(title, owner, results);
    return results.empty() ? std::u16string() : results.front();
}

std::string BrowseForFolder(const std::string& title, QWidget* owner) {
    return FromQ(QString::fromStdU16String(PickFolderPath(ToQ(title).toStdU16String(), owner)));
}

QRect WindowRectInside(QSize size, std::optional<QPoint> at, const QRect& room, const QMargins& frame) {
    const QRect inside = room.marginsRemoved(frame);
    const QSize fitted = size.boundedTo(inside.size()).expandedTo(QSize(1, 1));
    if (!at || fitted != size)
        return QRect(inside.topLeft() + QPoint((inside.width() - fitted.width()) / 2,
                                               (inside.height() - fitted.height()) / 2),
                     fitted);
    return QRect(PlaceInside(QRect(*at, fitted), inside), fitted);
}

void SizeWindowInScreen(QWidget& window, QSize designed) {
    CheckWindowThread("SizeWindowInScreen");
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window.resize(designed);
        return;
    }
    // The frame is known once the window has been shown; before that a title bar and borders as a
    // desktop draws them are kept free.
    QMargins frame;
    if (window.isVisible())
        frame = QMargins(window.geometry().left() - window.frameGeometry().left(),
                         window.geometry().top() - window.frameGeometry().top(),
                         window.frameGeometry().right() - window.geometry().right(),
                         window.frameGeometry().bottom() - window.geometry().bottom());
    else if (!(window.windowFlags() & Qt::FramelessWindowHint))
        frame = QMargins(8, 31, 8, 8);
    // pos() and move() place a window by its frame. A shown window has its place, be it the desktop's.
    const std::optional<QPoint> at =
        window.testAttribute(Qt::WA_Moved) || window.isVisible()
            ? std::optional<QPoint>(window.pos() + QPoint(frame.left(), frame.top()))
            : std::nullopt;
    const QRect placed = WindowRectInside(designed, at, screen->availableGeometry(), frame);
    window.resize(placed.size());
    if (at) {
        window.move(placed.topLeft() - QPoint(frame.left(), frame.top()));
        return;
    }
    // No place of its own: it opens where the desktop puts it (or the program, before showing it), and
    // is then moved only as far as it must be to lie inside the screen.
    if (!window.findChild<QObject*>(QString::fromLatin1(DesktopPlaceKeeper::kName),
                                    Qt::FindDirectChildrenOnly))
        new DesktopPlaceKeeper(window);
}

bool SetWindowTopmost(QWidget* window, bool topmost, bool activate) {
    CheckWindowThread("SetWindowTopmost");
    if (!window) return false;
    QWidget* top = window->window();
    bool visible = top->isVisible();
    // Windows keeps a window on top by a call of its own, without re-creating the window (no flicker);
    // elsewhere the toolkit's flag does it.
    if (QGuiApplication::platformName() == QLatin1String("windows") &&
        top->testAttribute(Qt::WA_WState_Created) &&
        CurrentWindowSystem().SetTopmost(static_cast<WindowSystem::Handle>(top->winId()), topmost,
                                         activate && visible))
        return true;
    if (top->testAttribute(Qt::WA_WState_Created) &&
        top->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost) {
        if (topmost && visible) {
            top->raise();
            if (activate) top->activateWindow();
        }
        return true;
    }
    QRect geometry = top->geometry();
    top->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);  // hides the window when it was shown
    top->setGeometry(geometry);
    if (visible) top->show();
    if (topmost && visible) {
        top->raise();
        if (activate) top->activateWindow();
    }
    return true;
}
