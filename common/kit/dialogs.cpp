#include "common/kit/dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>
#include <mutex>

#include "common/kit/kit.h"

namespace {
std::mutex hookMutex;
FileDialogHook fileDialogHook;

FileDialogHook CurrentHook() {
    std::lock_guard lock(hookMutex);
    return fileDialogHook;
}
}  // namespace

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

std::string ShowOpenFileDialog(QWidget* owner, const std::string& initialFolder, const std::string& title,
                               const std::string& filter, bool keepDirectory) {
    CheckWindowThread("ShowOpenFileDialog");
    QString remembered = QDir::currentPath();
    FileDialogRequest request;
    request.kind = FileDialogRequest::OpenFile;
    request.title = title;
    request.folder = initialFolder.empty() ? FromQ(remembered) : initialFolder;
    request.filters = FileDialogFilters(filter);

    QString chosen;
    if (FileDialogHook hook = CurrentHook()) {
        chosen = ToQ(hook(request));
    } else {
        QFileDialog dialog(owner, ToQ(request.title), ToQ(request.folder));
        dialog.setFileMode(QFileDialog::AnyFile);  // no existence check, like the classic dialog
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setNameFilters(request.filters);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().first();
    }
    if (!keepDirectory)
        QDir::setCurrent(remembered);
    else if (!chosen.isEmpty())
        QDir::setCurrent(QFileInfo(chosen).absolutePath());
    return chosen.isEmpty() ? std::string()
                            : FromQ(QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath()));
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

bool SetWindowTopmost(QWidget* window, bool topmost, bool activate) {
    CheckWindowThread("SetWindowTopmost");
    if (!window) return false;
    QWidget* top = window->window();
    bool visible = top->isVisible();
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
