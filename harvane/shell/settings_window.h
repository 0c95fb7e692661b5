#pragma once
// The settings window (frame 窗口EX2, "软件设置"): six pages of user options of the settings file,
// chosen by the buttons on its left. Every option control writes its key the moment the user changes
// it; filling the window writes nothing, and there is no OK or Cancel.
//
// The window is a top-level dialog, never a child of the main window, although several of its
// controls share names with main-window controls (标签EX1, 标签EX2, 选择夹_连板标识): look them up
// through SettingsWindow::Control, never through MainWindow::Control.
#include <QDialog>
#include <cstdint>
#include <string>
#include <string_view>

class KitTabs;

// Pages of 选择夹_连板标识 and the buttons that choose them.
enum SettingsPage {
    kBasicSettingsPage = 0,
    kMoodSettingsPage = 1,
    kHarvaneSettingsPage = 2,
    kReviewSettingsPage = 3,
    kSectorSettingsPage = 4,
    kSectorMovesSettingsPage = 5,
};
inline constexpr int kSettingsPageCount = 6;

class SettingsWindow : public QDialog {
    Q_OBJECT
  public:
    explicit SettingsWindow(QWidget* owner = nullptr);

    // A control of this window by its name; nullptr when there is none (or of another type).
    template <class T>
    T* Control(std::string_view name) const {
        return findChild<T*>(QString::fromUtf8(name.data(), qsizetype(name.size())));
    }
    KitTabs* Pages() const { return pages_; }  // 选择夹_连板标识

  private:
    KitTabs* pages_ = nullptr;
};

// Fills the window from the settings file: ticks, colours and texts, each with its empty default.
// Writes nothing.
void InitSettingsWindow(SettingsWindow& window);

// Handler of the page buttons: shows page `page` (0-5) and its title in 标签EX1.
void ShowSettingsPage(SettingsWindow& window, int page);
// The title of a page ("板块强度" for page 4, whose button reads "板块梳理"); "" outside 0-5.
std::string SettingsPageTitle(int page);

// The number buttons: the caption after a press on `part` (KitMultiButton::kUpPart adds `step`,
// kDownPart takes it away, anything else keeps the value). A result above `upperLimit` (when it is
// above 0) shows as the limit, one of 0 or less as "1"; a caption that is not a number counts as 0.
std::string StepNumberCaption(std::string_view caption, int part, int step, int upperLimit = 0);

// Opens a new settings window, modal, filled from the file, and returns when the user closes it.
// `owner`: the window it belongs to (the sector window); none for the main window's 按钮EX1.
void ShowSettingsWindow(QWidget* owner = nullptr);
