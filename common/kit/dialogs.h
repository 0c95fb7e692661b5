#pragma once
// File and folder dialogs and window routines (keeping a window on top, sizing it to its screen) that the
// settings and export windows call. They run on the window thread and are modal. Tests install a hook that
// answers instead of a dialog.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

// Opens the file-open dialog. Defaults: the current directory, title "打开文件", filter
// "所有文件(*.*)|*.*". The filter text is pairs of display name and pattern joined by "|"
// ("自定义板块(.blk)|*.blk"; several patterns in one pair are separated by ";").
// Returns the chosen file's full path, or "" when the user cancels. Unless keepDirectory is true,
// the current directory is the same afterwards; with keepDirectory, a successful choice makes the
// chosen file's folder the current directory, so the next dialog opens there.
std::string ShowOpenFileDialog(QWidget* owner = nullptr, const std::string& initialFolder = {},
                               const std::string& title = "打开文件",
                               const std::string& filter = "所有文件(*.*)|*.*", bool keepDirectory = false);

// Opens the file-open dialog with several files allowed (explorer style): the full paths of the chosen
// files joined with CR LF (none after the last), or "" when the user cancels. The filter text as for
// ShowOpenFileDialog. Unless keepFolder is true the current directory is the same afterwards; with it,
// a choice makes the chosen files' folder the current directory. A test hook answers with the paths
// joined by CR LF.
std::string ChooseFilesDialog(QWidget* owner = nullptr, const std::string& title = "打开",
                              const std::string& filter = "所有文件(*.*)|*.*",
                              const std::string& initialFolder = {}, bool keepFolder = false);

// Opens the folder picker; the chosen folder, or "" when cancelled.
std::string BrowseForFolder(const std::string& title, QWidget* owner = nullptr);
// The folder picker with UTF-16 title and result (empty when cancelled).
std::u16string PickFolderPath(const std::u16string& title, QWidget* owner = nullptr);
// The folder picker filling `results` (emptied first) with the chosen path; returns 0 or 1.
int ShowShellFileDialog(const std::u16string& title, QWidget* owner, std::vector<std::u16string>& results);

// Keeps a window above all others (or makes it an ordinary one again) without moving or resizing it.
// A shown window is raised and, unless `activate` is false, activated. Returns false when `window` is
// null.
bool SetWindowTopmost(QWidget* window, bool topmost = false, bool activate = true);

// Where a top-level window of `size` (its inside, without the frame) lies in `room`, a screen's
// available geometry, with `frame` around it: at its size where the room holds it, else shrunk to what
// the room holds; kept at `at` where it lies inside the room there, else moved just inside; centred in
// the room when it has no place of its own or had to shrink.
QRect WindowRectInside(QSize size, std::optional<QPoint> at, const QRect& room, const QMargins& frame);

// Gives a top-level window its designed size where the available geometry of its screen holds it, else
// as much as that geometry holds, and keeps it inside that geometry. A window with a place of its own
// (moved, or shown) is moved only as far as it must be to lie inside. A window without one is not
// moved before it is shown: it opens where the desktop puts it (or where the program puts it before
// showing it), and when it first shows on the screen it is moved only as far as it must be to lie inside;
// the moves after that are the user's and are left alone, and so is a window whose state (maximised,
// minimised, full screen) changed before it first showed. Windows call this instead of resize() with
// their designed size.
void SizeWindowInScreen(QWidget& window, QSize designed);

// Opens the date dialog: a month calendar starting at `startDate` ("yyyy-MM-dd"; today when it is not
// a date) and two buttons captioned from `buttons` ("确定&&取消": accept, then cancel). Returns the
// picked day and the current time as "yyyy-MM-dd hh:mm:ss", or "" when cancelled.
std::string ShowDateDialog(const std::string& title, const std::string& buttons, const std::string& startDate,
                           QWidget* owner = nullptr);

// Opens a local file with the program the desktop associates with its type (a picture in the picture
// viewer). The file is opened as a document, never run. False when it does not exist or the desktop
// cannot open it.
bool OpenLocalFile(const std::string& path);

// Asks a question in a box with the buttons OK and Cancel; true when OK was pressed.
bool AskOkCancel(const std::string& title, const std::string& text, QWidget* owner = nullptr);

// The dialog's file types from a filter text: "mark文件|*.dat" -> {"mark文件 (*.dat)"}.
QStringList FileDialogFilters(const std::string& filter);

// Tests: while a hook is set, dialogs are not shown; the hook gets what the dialog would have shown
// and returns the path the user "chose" ("" = cancel).
struct FileDialogRequest {
    enum Kind { OpenFile, Folder, OpenFiles } kind = OpenFile;
    std::string title;
    std::string folder;   // the folder the dialog opens in
    QStringList filters;  // OpenFile and OpenFiles
};
using FileDialogHook = std::function<std::string(const FileDialogRequest&)>;
void SetFileDialogHook(FileDialogHook hook);

// Tests: while a hook is set, the date dialog is not shown; the hook gets its title, buttons and start
// date and returns what the dialog would have returned ("" = cancelled).
struct DateDialogRequest {
    std::string title;
    std::string buttons;
    std::string startDate;
};
using DateDialogHook = std::function<std::string(const DateDialogRequest&)>;
void SetDateDialogHook(DateDialogHook hook);

// Tests: while a hook is set, OpenLocalFile hands the path to it instead of the desktop and returns
// what it returns.
using LocalFileOpenerHook = std::function<bool(const std::string& path)>;
void SetLocalFileOpenerHook(LocalFileOpenerHook hook);

// Tests: while a hook is set, the OK/Cancel question is not shown; the hook gets title and text and
// returns whether OK was pressed.
using QuestionHook = std::function<bool(const std::string& title, const std::string& text)>;
void SetQuestionHook(QuestionHook hook);
