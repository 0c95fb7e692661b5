#pragma once
// The interface kit: start-up, the hand-over of work to the window thread, message boxes and the
// small conversions every control uses.
//
// The kit's headers:
//   kit.h         InitKit, RunOnWindowThread, LoadGeneration, ShowMessageBox, ToQ/FromQ, Named
//   super_list.h  SuperList (rows and columns, cell colours, slots and pictures, header buttons and
//                 header texts), SortSuperListByColumn
//   widgets.h     KitTable, KitListBox (entries of text fields), KitTabs (badge layer), KitToolBar,
//                 KitMultiButton (calendar/previous/next or up/down parts), KitCalendar
//   controls.h    KitCheckBox, KitRadio, KitComboBox, KitEdit, KitLabel, KitGroupBox, KitButton, KitSlider
//   charts.h      CurveChart, BarChart, PieChart, CandleChart (one shared x axis per chart)
//   popups.h      KitMenu, ShowTip, ShowPopupNote, PickColor
//   dialogs.h     ShowOpenFileDialog, BrowseForFolder, PickFolderPath, ShowShellFileDialog, SetWindowTopmost
// tools/kit-gallery shows all of them.
//
// Threading rule: only the window thread (the thread that called InitKit, the QApplication's thread)
// touches a widget. A worker hands every write over with RunOnWindowThread; the closures run on the
// window thread in the order they were handed over. Every kit control checks the thread on each write:
// a write from another thread is counted (KitThreadViolations) and fails an assertion in debug builds.
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QFontMetrics;
class QWidget;

// Call once, after the QApplication exists, on its thread: installs the event pump of common/pump.h,
// the kit's fonts and look, and the message box used by the trading-client link.
void InitKit();

// ---- window thread -------------------------------------------------------------------------------

// True on the QApplication's thread.
bool IsWindowThread();

// Runs `work` on the window thread, queued behind everything handed over before it (also when called
// on the window thread itself: it never runs inline). With a context object, the closure is dropped
// when the context has been destroyed before it runs.
//
// A worker never hands over a bare pointer to a window or control: the window thread may destroy it
// while the closure is being queued. It passes the QPointer made on the window thread (only copied on
// the worker, checked on the window thread) or an object that lives as long as the program (qApp).
void RunOnWindowThread(std::function<void()> work);
void RunOnWindowThread(QObject* context, std::function<void()> work);
template <class T>
void RunOnWindowThread(const QPointer<T>& context, std::function<void()> work) {
    RunOnWindowThread([context, work = std::move(work)] {
        if (context) work();
    });
}

// Called by every kit control before it changes or reads a widget. Off the window thread it counts a
// violation and, in debug builds, fails an assertion.
void CheckWindowThread(const char* what);
// Number of widget accesses made off the window thread since start (tests expect 0).
int KitThreadViolations();

// A load that can be superseded: each Begin() starts a newer load; closures posted for an older load
// are dropped on the window thread. Typical use in a page:
//
//     auto load = listLoads.Begin();                  // on the window thread or the worker
//     listLoads.Post(list, load, [list] { list->DeleteAllRows(); });
//     ... for each row: listLoads.Post(list, load, [list, row] { list->AddRowTexts(row); });
//
// The first closure of a load empties the control, so two loads' rows never mix.
class LoadGeneration {
  public:
    using Token = std::uint64_t;
    Token Begin() { return ++*current_; }
    bool IsCurrent(Token token) const { return current_->load() == token; }
    // Hands `work` to the window thread; it runs only if `token` is still the newest load and
    // `context` still exists. From a worker the context is a QPointer or qApp (see RunOnWindowThread).
    void Post(QObject* context, Token token, std::function<void()> work);
    template <class T>
    void Post(const QPointer<T>& context, Token token, std::function<void()> work) {
        if (!IsCurrent(token)) return;
        RunOnWindowThread([current = current_, context, token, work = std::move(work)] {
            if (context && current->load() == token) work();
        });
    }

  private:
    // Shared with the queued closures, so they stay safe even if this object goes first.
    std::shared_ptr<std::atomic<Token>> current_ = std::make_shared<std::atomic<Token>>(0);
};

// ---- message box ---------------------------------------------------------------------------------

// The title and the single button of every message box of the programs.
inline constexpr const char* kMessageBoxTitle = "提示";
inline constexpr const char* kMessageBoxButton = "确认";

// Shows `text` in a modal box titled "提示" with the one button "确认". From a worker the box is
// handed to the window thread (the worker does not wait for it).
void ShowMessageBox(const std::string& text, QWidget* parent = nullptr);

// Tests: while a hook is set, message boxes are recorded through it instead of being shown.
// The hook gets the title, the text and the button text.
using MessageBoxHook =
    std::function<void(const std::string& title, const std::string& text, const std::string& button)>;
void SetMessageBoxHook(MessageBoxHook hook);

// ---- conversions ---------------------------------------------------------------------------------

// UTF-8 std::string <-> QString.
inline QString ToQ(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
inline std::string FromQ(const QString& s) {
    QByteArray b = s.toUtf8();
    return std::string(b.constData(), size_t(b.size()));
}
// Whether a line of text is a figure: a number, a time or a date with its sign, percent and unit
// ("1529.88", "-1235万", "11586.5亿", "+3.2%", "09:25:03"). Names, plates and reasons are not. The lists
// widen a place too narrow for a figure: a figure shows whole.
bool IsFigureText(const QString& line);
// `cuttable` followed by `kept`, as drawn in `room` pixels: whole where it fits, else `cuttable` cut with
// "…" before `kept`, which stays whole (a count or a day a name is cut for). Where not even "…" and
// `kept` fit, the whole text is cut at its right end.
QString ElideKeepingEnd(const QString& cuttable, const QString& kept, const QFontMetrics& metrics, int room);
// 0xAARRGGBB as the programs give colours.
inline QColor ArgbColor(std::uint32_t argb) {
    return QColor::fromRgba(argb);
}
inline std::uint32_t ColorArgb(const QColor& c) {
    return c.rgba();
}

// The control named `name` among the children of `window` (at any depth); nullptr when there is none
// or it is of another type. Names repeat across windows, so a control is always looked up in its own.
template <class T>
T* FindControl(const QObject* window, std::string_view name) {
    return window ? window->findChild<T*>(QString::fromUtf8(name.data(), qsizetype(name.size()))) : nullptr;
}

// Draws a list or table on the kit's dark base, for controls whose cell colours are light (the ladder
// lists, the themes page, the add-stock window).
void UseDarkBase(QWidget* control);

// Gives `widget` the control's name (its objectName) and returns it, so controls read like
// `auto* list = Named(new SuperList(page), "超级列表框_涨停");`.
template <class W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromUtf8(name));
    return widget;
}
