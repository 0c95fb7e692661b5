#include "common/kit/popups.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <limits>
#include <mutex>
#include <utility>

#include "common/kit/kit.h"

namespace {
std::mutex pickerMutex;
ColorPickerHook pickerHook;
ColorPickerPlace lastPickerPlace;

// The two buttons of a picker, right-aligned under its content: captions given as "first&&second"
// (a missing one: "确定" and `secondDefault`).
std::pair<QPushButton*, QPushButton*> AddPickerButtons(QDialog& dialog, QVBoxLayout* layout,
                                                       const std::string& buttons,
                                                       const char* secondDefault) {
    const QStringList captions = ToQ(buttons).split(QStringLiteral("&&"));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* first = new QPushButton(captions.value(0, QStringLiteral("确定")), &dialog);
    auto* second = new QPushButton(captions.value(1, QString::fromUtf8(secondDefault)), &dialog);
    row->addWidget(first);
    row->addWidget(second);
    layout->addLayout(row);
    return {first, second};
}

// The widget of one menu item: its text in its own colours.
class MenuItemLabel : public QLabel {
  public:
    MenuItemLabel(const QString& text, std::uint32_t normal, std::uint32_t hot, QSize size, QWidget* parent)
        : QLabel(text, parent), normal_(normal), hot_(hot) {
        setContentsMargins(10, 0, 10, 0);
        if (size.width() > 0) setMinimumWidth(size.width());
        if (size.height() > 0) setMinimumHeight(size.height());
        setAutoFillBackground(true);
        Paint(false);
    }
    void Paint(bool hot) {
        QPalette p = palette();
        std::uint32_t c = hot && hot_ ? hot_ : normal_;
        if (c) p.setColor(QPalette::WindowText, ArgbColor(c));
        QColor back = hot ? p.color(QPalette::Highlight) : p.color(QPalette::Base);
        // Items given a dark text (black, as the programs' menus are) would vanish on a dark ground:
        // they get a light one.
        if (normal_ && qGray(ArgbColor(normal_).rgb()) < 128 && qGray(back.rgb()) < 128)
            back = hot ? QColor(0xE5, 0xEC, 0xF5) : QColor(0xF5, 0xF5, 0xF5);
        p.setColor(QPalette::Window, back);
        setPalette(p);
    }

  protected:
    void enterEvent(QEnterEvent*) override { Paint(true); }
    void leaveEvent(QEvent*) override { Paint(false); }

  private:
    std::uint32_t normal_, hot_;
};

// The item widget does not trigger its action by itself: a click on it does. A menu popped up by a
// button press lies under the pointer, so the release of that button is no click: an item chooses only
// when the press came down on it too.
class MenuItemAction : public QWidgetAction {
  public:
    MenuItemAction(QMenu* menu, const QString& text, std::uint32_t normal, std::uint32_t hot, QSize size)
        : QWidgetAction(menu), text_(text), normal_(normal), hot_(hot), size_(size) {
        setText(text);
    }

  protected:
    QWidget* createWidget(QWidget* parent) override {
        auto* label = new MenuItemLabel(text_, normal_, hot_, size_, parent);
        label->installEventFilter(this);
        return label;
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) pressed_ = true;
        if (event->type() == QEvent::Hide) pressed_ = false;
        if (event->type() == QEvent::MouseButtonRelease && !std::exchange(pressed_, false)) return true;
        if (event->type() == QEvent::MouseButtonRelease && isEnabled()) {
            trigger();
            if (auto* menu = qobject_cast<QMenu*>(parent())) menu->close();
            return true;
        }
        return QWidgetAction::eventFilter(watched, event);
    }

  private:
    QString text_;
    std::uint32_t normal_, hot_;
    QSize size_;
    bool pressed_ = false;
};
}  // namespace

// ---- KitMenu
KitMenu::KitMenu(QWidget* parent) : QMenu(parent) {}

int KitMenu::AddItem(const std::string& text, int id, std::uint32_t textArgb, std::uint32_t hotArgb,
                     int width, int height) {
    CheckWindowThread("KitMenu::AddItem");
    auto* action = new MenuItemAction(this, ToQ(text), textArgb, hotArgb, QSize(width, height));
    addAction(action);
    int index = int(items_.size());
    items_.push_back({action, id, textArgb, hotArgb, QSize(width, height)});
    connect(action, &QAction::triggered, this, [this, id] { emit Command(id); });
    return index;
}

int KitMenu::ItemCount() const {
    CheckWindowThread("KitMenu::ItemCount");
    return int(items_.size());
}

std::string KitMenu::ItemText(int index) const {
    CheckWindowThread("KitMenu::ItemText");
    return index >= 0 && index < int(items_.size()) ? FromQ(items_[index].action->text()) : std::string();
}

std::uint32_t KitMenu::ItemColor(int index) const {
    CheckWindowThread("KitMenu::ItemColor");
    return index >= 0 && index < int(items_.size()) ? items_[index].text : 0;
}

std::uint32_t KitMenu::ItemHotColor(int index) const {
    CheckWindowThread("KitMenu::ItemHotColor");
    return index >= 0 && index < int(items_.size()) ? items_[index].hot : 0;
}

QSize KitMenu::ItemSize(int index) const {
    CheckWindowThread("KitMenu::ItemSize");
    return index >= 0 && index < int(items_.size()) ? items_[index].size : QSize();
}

void KitMenu::SetItemEnabled(int index, bool enabled) {
    CheckWindowThread("KitMenu::SetItemEnabled");
    if (index >= 0 && index < int(items_.size())) items_[index].action->setEnabled(enabled);
}

void KitMenu::PopUp(std::optional<QPoint> globalPos) {
    CheckWindowThread("KitMenu::PopUp");
    poppedAt_ = globalPos ? *globalPos : QCursor::pos();
    popup(*poppedAt_);
}

void KitMenu::Choose(int index) {
    CheckWindowThread("KitMenu::Choose");
    if (index >= 0 && index < int(items_.size()) && items_[index].action->isEnabled())
        items_[index].action->trigger();
}

// ---- tips
namespace {

// The label Qt shows a tip in (one at a time); nullptr when no tip is up.
QLabel* ShownTipLabel() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible())
            return qobject_cast<QLabel*>(w);
    return nullptr;
}

// Gives the shown tip its width. Qt reuses a visible tip's label for the next tip, so a tip without a
// width of its own is set back to its text's width.
void ApplyTipWidth(QLabel* label, int width) {
    if (width <= 0) {
        label->setMinimumWidth(0);
        label->setMaximumWidth(QWIDGETSIZE_MAX);
        label->adjustSize();
        return;
    }
    label->setWordWrap(true);
    label->setFixedWidth(width);
    label->resize(width, label->heightForWidth(width));
    // Keep the reshaped tip on its screen.
    if (QScreen* screen = label->screen()) {
        const QRect room = screen->availableGeometry();
        QPoint at = label->pos();
        at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - label->width())));
        at.setY(std::max(room.top(), std::min(at.y(), room.bottom() + 1 - label->height())));
        label->move(at);
    }
}

// Item views and charts answer Qt's own tool-tip event (the pointer resting in an active window) by
// closing the tip shown, as they have none of their own. While a kit tip's time runs, that event is
// withheld from controls without a tip of their own, so the kit tip stays for its time.
class TipKeeper : public QObject {
  public:
    static TipKeeper& Instance() {
        static TipKeeper* keeper = [] {
            auto* k = new TipKeeper(qApp);
            qApp->installEventFilter(k);
            return k;
        }();
        return *keeper;
    }
    void Keep(const QString& text, int ms) {
        text_ = text;
        until_ = ms == std::numeric_limits<int>::max() ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                       : QDeadlineTimer(ms);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType() || until_.hasExpired()) return false;
        if (!QToolTip::isVisible() || QToolTip::text() != text_) return false;
        for (auto* w = static_cast<QWidget*>(watched); w; w = w->isWindow() ? nullptr : w->parentWidget())
            if (!w->toolTip().isEmpty()) return false;
        return true;
    }

  private:
    using QObject::QObject;
    QString text_;
    QDeadlineTimer until_{0};
};

}  // namespace

void ShowTip(const std::string& text, int ms, std::optional<QPoint> globalPos, QWidget* owner,
             std::uint32_t textArgb, std::uint32_t backArgb, int width) {
    CheckWindowThread("ShowTip");
    // Tips share one palette: each tip sets its own colours, or the kit's again.
    static const QPalette kitTipPalette = QToolTip::palette();
    QPalette palette = kitTipPalette;
    if (textArgb) palette.setColor(QPalette::ToolTipText, ArgbColor(textArgb));
    if (backArgb) palette.setColor(QPalette::ToolTipBase, ArgbColor(backArgb));
    QToolTip::setPalette(palette);
    const int shown = ms == 0 ? std::numeric_limits<int>::max() : std::max(1, ms);
    TipKeeper::Instance().Keep(ToQ(text), shown);
    QToolTip::showText(globalPos ? *globalPos : QCursor::pos(), ToQ(text), owner, QRect(), shown);
    if (QLabel* label = ShownTipLabel()) ApplyTipWidth(label, width);
}

int ShownTipWidth() {
    CheckWindowThread("ShownTipWidth");
    QLabel* label = ShownTipLabel();
    return label && label->minimumWidth() == label->maximumWidth() ? label->width() : 0;
}

void HideTip() {
    CheckWindowThread("HideTip");
    QToolTip::hideText();
    // Qt lets a tip linger for a moment; the kit's tip goes at once.
    if (QLabel* label = ShownTipLabel()) label->hide();
}

namespace {

class HoverWatch : public QObject {
  public:
    HoverWatch(QObject* parent, std::function<void(bool)> onHover)
        : QObject(parent), onHover_(std::move(onHover)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Enter) onHover_(true);
        if (event->type() == QEvent::Leave) onHover_(false);
        return false;
    }

  private:
    std::function<void(bool)> onHover_;
};

}  // namespace

void WatchHover(QWidget* control, std::function<void(bool entering)> onHover) {
    if (control && onHover) control->installEventFilter(new HoverWatch(control, std::move(onHover)));
}

void SetHoverTip(QWidget* control, const std::string& text, int ms) {
    WatchHover(control, [control, text, ms](bool entering) {
        if (entering)
            ShowTip(text, ms, std::nullopt, control);
        else
            HideTip();
    });
}

// ---- popup notes
QWidget* ShowPopupNote(QWidget* control, const std::string& text, int ms, std::uint32_t textArgb,
                       std::uint32_t backArgb) {
    CheckWindowThread("ShowPopupNote");
    if (!control) return nullptr;
    QWidget* top = control->window();
    auto* note = new QLabel(ToQ(text), top);
    note->setObjectName(QStringLiteral("popupNote"));
    note->setAttribute(Qt::WA_TransparentForMouseEvents);
    note->setContentsMargins(10, 6, 10, 6);
    note->setAutoFillBackground(true);
    QPalette p = note->palette();
    p.setColor(QPalette::Window, backArgb ? ArgbColor(backArgb) : QColor(0x2F, 0x5D, 0x8C));
    p.setColor(QPalette::WindowText, textArgb ? ArgbColor(textArgb) : QColor(Qt::white));
    note->setPalette(p);
    note->adjustSize();

    QRect c(control->mapTo(top, QPoint(0, 0)), control->size());
    int y = c.top() + (c.height() - note->height()) / 2;
    y = std::clamp(y, 0, std::max(0, top->height() - note->height()));
    bool right = c.right() + 6 + note->width() <= top->width();
    QPoint end(right ? c.right() + 6 : std::max(0, c.left() - 6 - note->width()), y);
    QPoint start(end.x() + (right ? -20 : 20), y);
    note->move(start);
    auto* effect = new QGraphicsOpacityEffect(note);
    effect->setOpacity(0.0);
    note->setGraphicsEffect(effect);
    note->show();
    note->raise();

    auto* slide = new QPropertyAnimation(note, "pos", note);
    slide->setDuration(180);
    slide->setStartValue(start);
    slide->setEndValue(end);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    auto* fade = new QPropertyAnimation(effect, "opacity", note);
    fade->setDuration(180);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    slide->start();
    fade->start();
    QPointer<QLabel> guard(note);
    QTimer::singleShot(std::max(1, ms), note, [guard] {
        if (guard) guard->deleteLater();
    });
    return note;
}

// ---- colour picker
void SetColorPickerHook(ColorPickerHook hook) {
    std::lock_guard lock(pickerMutex);
    pickerHook = std::move(hook);
}

std::optional<std::uint32_t> PickColor(QWidget* at, std::uint32_t current,
                                       const std::vector<std::uint32_t>& presets, const std::string& buttons,
                                       int size, std::optional<QPoint> topLeft) {
    return PickColor(at, current, presets, buttons, size, size, topLeft);
}

std::optional<std::uint32_t> PickColor(QWidget* at, std::uint32_t current,
                                       const std::vector<std::uint32_t>& presets, const std::string& buttons,
                                       int width, int height, std::optional<QPoint> topLeft) {
    CheckWindowThread("PickColor");
    ColorPickerHook hook;
    {
        std::lock_guard lock(pickerMutex);
        hook = pickerHook;
        lastPickerPlace = ColorPickerPlace{topLeft, width, buttons, height};
    }
    if (hook) return hook(current, presets);

    QDialog dialog(at ? at->window() : nullptr);
    dialog.setWindowTitle(QStringLiteral("颜色"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* picker = new QColorDialog(&dialog);
    picker->setWindowFlags(Qt::Widget);
    picker->setOptions(QColorDialog::NoButtons | QColorDialog::ShowAlphaChannel |
                       QColorDialog::DontUseNativeDialog);
    for (int i = 0; i < int(presets.size()) && i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, ArgbColor(presets[i]));
    picker->setCurrentColor(ArgbColor(current));
    // The picker keeps the alpha it opened with when a well or a hue is chosen. A button without a
    // colour yet (0) would so give every chosen colour alpha 0: drawn as nothing. A new hue chosen
    // while the alpha is 0 becomes opaque; a change of the alpha alone stays as the user set it.
    QObject::connect(picker, &QColorDialog::currentColorChanged, picker,
                     [picker, last = ArgbColor(current)](const QColor& chosen) mutable {
                         const bool newHue = chosen.rgb() != last.rgb();
                         last = chosen;
                         if (chosen.alpha() != 0 || !newHue) return;
                         QColor opaque = chosen;
                         opaque.setAlpha(255);
                         picker->setCurrentColor(opaque);
                     });
    layout->addWidget(picker);
    auto [ok, clear] = AddPickerButtons(dialog, layout, buttons, "清空");
    bool cleared = false;
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    if (clear->text() == QStringLiteral("取消")) {
        QObject::connect(clear, &QPushButton::clicked, &dialog, &QDialog::reject);
    } else {
        QObject::connect(clear, &QPushButton::clicked, &dialog, [&] {
            cleared = true;
            dialog.accept();
        });
    }
    dialog.resize(std::max(width, dialog.sizeHint().width()), std::max(height, dialog.sizeHint().height()));
    if (topLeft)
        dialog.move(*topLeft);
    else if (at)
        dialog.move(at->mapToGlobal(QPoint(0, at->height())));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    if (cleared) return 0u;
    return ColorArgb(picker->currentColor());
}

ColorPickerPlace LastColorPickerPlace() {
    std::lock_guard lock(pickerMutex);
    return lastPickerPlace;
}
