#include "common/kit/kit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMessageBox>
#include <QMetaObject>
#include <QPalette>
#include <QPushButton>
#include <QStyleFactory>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <climits>
#include <mutex>
#include <vector>

#include "common/client_link.h"
#include "common/list_rows.h"
#include "common/pump.h"

namespace {
std::atomic<int> threadViolations{0};
std::mutex hookMutex;
MessageBoxHook messageBoxHook;

// A wait of the window thread in progress: its condition and the event loop that runs it.
struct PumpWait {
    const std::function<bool()>* done;
    QEventLoop* loop;
};
// The waits in progress, outermost first (window thread only): a handler run by one wait may wait in
// turn. An outer wait whose condition came true ends once the waits inside it have ended.
std::vector<PumpWait>& PumpWaits() {
    static std::vector<PumpWait> waits;
    return waits;
}

// Runs window events until done() is true or the deadline passes. The loop sleeps until an event comes:
// done() is looked at again only when WakePumps() says so and at the deadline, never on a timer of its own.
void PumpUntil(const std::function<bool()>& done, PumpClock::time_point deadline) {
    if (done() || PumpClock::now() >= deadline) return;
    QEventLoop loop;
    QTimer deadlineTimer;
    deadlineTimer.setSingleShot(true);
    deadlineTimer.setTimerType(Qt::PreciseTimer);
    const auto armDeadline = [&] {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - PumpClock::now());
        deadlineTimer.start(int(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INT_MAX)));
    };
    QObject::connect(&deadlineTimer, &QTimer::timeout, &loop, [&] {
        if (done() || PumpClock::now() >= deadline)
            loop.quit();
        else
            armDeadline();  // a timer that fired a little early
    });
    if (deadline != PumpClock::time_point::max()) armDeadline();
    std::vector<PumpWait>& waits = PumpWaits();
    waits.push_back({&done, &loop});
    loop.exec();
    waits.erase(std::find_if(waits.begin(), waits.end(), [&](const PumpWait& w) { return w.loop == &loop; }));
}

// From any thread: the waits in progress look at their conditions on the window thread. (A wake-up that
// comes after its wait has ended finds nothing of it.)
void WakePumps() {
    RunOnWindowThread([] {
        for (const PumpWait& wait : PumpWaits())
            if ((*wait.done)()) wait.loop->quit();
    });
}

void ApplyLook() {
    // The item templates are laid out for 微软雅黑, which only Windows has. Elsewhere the system's
    // fallback has far wider digits, so a figure such as "+10.00%" no longer fits the field sized for
    // it and is cut; the look's own font is 微软雅黑's narrow counterpart. (A substitute is used only
    // when the family itself is missing.)
    QFont::insertSubstitution(QString::fromUtf8(kTemplateFont), QStringLiteral("WenQuanYi Micro Hei"));
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPointSize(9);
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // A calm dark trading look.
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x1E, 0x22, 0x2A));
    p.setColor(QPalette::WindowText, QColor(0xE6, 0xE6, 0xE6));
    p.setColor(QPalette::Base, QColor(0x14, 0x17, 0x1D));
    p.setColor(QPalette::AlternateBase, QColor(0x1A, 0x1E, 0x25));
    p.setColor(QPalette::Text, QColor(0xE6, 0xE6, 0xE6));
    p.setColor(QPalette::Button, QColor(0x2B, 0x31, 0x3B));
    p.setColor(QPalette::ButtonText, QColor(0xE6, 0xE6, 0xE6));
    p.setColor(QPalette::Highlight, QColor(0x2F, 0x5D, 0x8C));
    p.setColor(QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
    p.setColor(QPalette::ToolTipBase, QColor(0x2B, 0x31, 0x3B));
    p.setColor(QPalette::ToolTipText, QColor(0xF0, 0xF0, 0xF0));
    p.setColor(QPalette::PlaceholderText, QColor(0x80, 0x86, 0x90));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x70, 0x70, 0x70));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x70, 0x70, 0x70));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x70, 0x70, 0x70));
    QApplication::setPalette(p);
}

void ShowMessageBoxNow(const QString& text, QWidget* parent) {
    QMessageBox box(parent);
    box.setWindowTitle(QString::fromUtf8(kMessageBoxTitle));
    box.setText(text);
    box.setIcon(QMessageBox::NoIcon);
    QPushButton* ok = box.addButton(QString::fromUtf8(kMessageBoxButton), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}
}  // namespace

void InitKit() {
    Q_ASSERT(QApplication::instance());
    InstallEventPump(PumpUntil, WakePumps);
    ApplyLook();
    SetClientLinkNotifier([](const std::string& text) { ShowMessageBox(text); });
}

bool IsWindowThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void RunOnWindowThread(std::function<void()> work) {
    RunOnWindowThread(QCoreApplication::instance(), std::move(work));
}

void RunOnWindowThread(QObject* context, std::function<void()> work) {
    if (!context || !work) return;
    // A queued call is posted as an event to the context's thread; Qt drops it when the context is
    // destroyed first, and events posted from one thread are delivered in order.
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}

void CheckWindowThread(const char* what) {
    if (IsWindowThread()) return;
    if (threadViolations.fetch_add(1) < 20) qWarning("kit: %s called off the window thread", what);
    Q_ASSERT_X(false, what, "widget touched off the window thread");
}

int KitThreadViolations() {
    return threadViolations.load();
}

void LoadGeneration::Post(QObject* context, Token token, std::function<void()> work) {
    if (!IsCurrent(token)) return;  // already superseded: not even worth queueing
    QPointer<QObject> guard(context);
    RunOnWindowThread(context, [current = current_, guard, token, work = std::move(work)] {
        if (guard && current->load() == token) work();
    });
}

void ShowMessageBox(const std::string& text, QWidget* parent) {
    {
        std::lock_guard lock(hookMutex);
        if (messageBoxHook) {
            messageBoxHook(kMessageBoxTitle, text, kMessageBoxButton);
            return;
        }
    }
    QString qtext = ToQ(text);
    if (IsWindowThread()) {
        ShowMessageBoxNow(qtext, parent);
        return;
    }
    QPointer<QWidget> owner(parent);
    RunOnWindowThread([qtext, owner, hadOwner = parent != nullptr] {
        if (hadOwner && !owner) return;
        ShowMessageBoxNow(qtext, owner);
    });
}

void SetMessageBoxHook(MessageBoxHook hook) {
    std::lock_guard lock(hookMutex);
    messageBoxHook = std::move(hook);
}

void UseDarkBase(QWidget* control) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, QColor(0x16, 0x1a, 0x22));
    palette.setColor(QPalette::AlternateBase, QColor(0x1c, 0x21, 0x2b));
    palette.setColor(QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
    control->setPalette(palette);
}

bool IsFigureText(const QString& line) {
    static const QString kMarks = QStringLiteral("+-.,:/% 万亿元手股倍");
    bool digit = false;
    for (const QChar ch : line) {
        if (ch.isDigit()) {
            digit = true;
        } else if (!kMarks.contains(ch)) {
            return false;
        }
    }
    return digit;
}

QString ElideKeepingEnd(const QString& cuttable, const QString& kept, const QFontMetrics& metrics, int room) {
    const QString whole = cuttable + kept;
    if (metrics.horizontalAdvance(whole) <= room) return whole;
    const QString ellipsis(QChar(0x2026));
    const int left = room - metrics.horizontalAdvance(kept) - metrics.horizontalAdvance(ellipsis);
    if (cuttable.isEmpty() || left < 0) return metrics.elidedText(whole, Qt::ElideRight, room);
    // The longest start of `cuttable` that leaves room for "…" and `kept` (none: "…" alone).
    int shown = 0;
    for (int end = 1; end <= cuttable.size(); ++end) {
        if (cuttable.at(end - 1).isHighSurrogate() && end < cuttable.size()) continue;
        if (metrics.horizontalAdvance(cuttable.left(end)) > left) break;
        shown = end;
    }
    return cuttable.left(shown) + ellipsis + kept;
}
