#include "harvane/exports/toast.h"

#include <QBuffer>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>

#include "common/gbk.h"
#include "common/kit/kit.h"
#include "harvane/state/globals.h"

namespace {

constexpr int kStartTop = 10;
constexpr int kNoteHeight = 60;

ToastTimings& Timings() {
    static ToastTimings timings;
    return timings;
}

// The check-mark icon as PNG bytes: a white check mark in a white circle, transparent around.
std::string DrawCheckIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.drawEllipse(QRectF(2.5, 2.5, 27, 27));
        QPainterPath tick;
        tick.moveTo(9.5, 16.5);
        tick.lineTo(14, 21);
        tick.lineTo(23, 11.5);
        p.drawPath(tick);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "PNG");
    return std::string(bytes.constData(), size_t(bytes.size()));
}

QPixmap CheckIcon() {
    std::string png = toastIcons.Update([](std::array<std::string, 2>& icons) {
        if (icons[0].empty()) icons[0] = DrawCheckIcon();
        return icons[0];
    });
    QPixmap pixmap;
    pixmap.loadFromData(reinterpret_cast<const uchar*>(png.data()), uint(png.size()), "PNG");
    return pixmap;
}

// The note's look comes from the template; a template without a style of its own gives the usual
// dark rounded note with white text.
void CopyLook(QWidget* note, QWidget* templateControl, QLabel* textLabel) {
    note->setObjectName(QStringLiteral("弹出提示"));
    if (templateControl) {
        note->setFont(templateControl->font());
        note->setPalette(templateControl->palette());
        note->setStyleSheet(templateControl->styleSheet());
    }
    if (note->styleSheet().isEmpty()) {
        note->setStyleSheet(
            QStringLiteral("#弹出提示 { background: rgba(40, 40, 40, 220); border-radius: 8px; }"
                           "QLabel { color: white; background: transparent; }"));
        QFont font = note->font();
        font.setPixelSize(14);
        textLabel->setFont(font);
    }
}

void CloseNote(QPointer<QWidget> note);

void OpenNote(QPointer<QWidget> note, int slotTop) {
    auto* open = new QVariantAnimation(note);
    open->setStartValue(kStartTop);
    open->setEndValue(slotTop);
    open->setDuration(std::max(1, Timings().openMs));
    open->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(open, &QVariantAnimation::valueChanged, note, [note](const QVariant& v) {
        if (note) note->move(note->x(), v.toInt());
    });
    QObject::connect(open, &QVariantAnimation::finished, note, [note, slotTop] {
        if (!note) return;
        note->move(note->x(), slotTop);
        // Wait on the window's timer: the window keeps handling input while the note stays.
        QTimer::singleShot(std::max(0, Timings().waitMs), note, [note] { CloseNote(note); });
    });
    open->start(QAbstractAnimation::DeleteWhenStopped);
}

void CloseNote(QPointer<QWidget> note) {
    if (!note) return;
    const int top = note->y();
    FindToastSlot(top, true);
    auto* effect = new QGraphicsOpacityEffect(note);
    effect->setOpacity(1.0);
    note->setGraphicsEffect(effect);
    auto* close = new QVariantAnimation(note);
    close->setStartValue(top);
    close->setEndValue(kStartTop);
    close->setDuration(std::max(1, Timings().closeMs));
    QObject::connect(close, &QVariantAnimation::valueChanged, note, [note, effect, top](const QVariant& v) {
        if (!note) return;
        const int y = v.toInt();
        note->move(note->x(), y);
        // The opacity follows the top: full at the slot, none back at the start.
        effect->setOpacity(top > kStartTop ? double(y - kStartTop) / double(top - kStartTop) : 0.0);
    });
    QObject::connect(close, &QVariantAnimation::finished, note, [note] {
        if (note) note->deleteLater();
    });
    close->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace

int ToastWidth(const std::string& text) {
    return 8 * int(GbkWidth(text)) + 50;
}

bool FindToastSlot(int top, bool remove) {
    return toastControls.Update([&](NumberList& tops) {
        auto it = std::find(tops.begin(), tops.end(), top);
        if (it == tops.end()) return false;
        if (remove) tops.erase(it);
        return true;
    });
}

int TakeToastSlot() {
    return toastControls.Update([](NumberList& tops) {
        int top = 20;
        while (std::find(tops.begin(), tops.end(), top) != tops.end()) top += 10;
        tops.push_back(top);
        return top;
    });
}

QWidget* ShowToast(const std::string& text, QWidget* templateControl, QWidget* anchor) {
    CheckWindowThread("ShowToast");
    if (!anchor) anchor = templateControl ? templateControl->window() : nullptr;
    if (!anchor) return nullptr;

    auto* note = new QFrame(anchor);
    note->setAttribute(Qt::WA_StyledBackground, true);
    auto* iconLabel = new QLabel(note);
    iconLabel->setObjectName(QStringLiteral("弹出提示_图标"));
    iconLabel->setPixmap(CheckIcon());
    iconLabel->setFixedSize(32, 32);
    auto* textLabel = new QLabel(ToQ(text), note);
    textLabel->setObjectName(QStringLiteral("弹出提示_文本"));
    auto* layout = new QHBoxLayout(note);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(6);
    layout->addWidget(iconLabel);
    layout->addWidget(textLabel, 1);
    CopyLook(note, templateControl, textLabel);

    // Takes no mouse input or focus: clicks go through to the window below. (Disabling the widget
    // would grey out the icon and the text.)
    note->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    note->setFocusPolicy(Qt::NoFocus);

    const int width = ToastWidth(text);
    note->setGeometry((anchor->width() - width) / 2, kStartTop, width, kNoteHeight);
    note->show();
    note->raise();

    OpenNote(QPointer<QWidget>(note), TakeToastSlot());
    return note;
}

void SetToastTimings(const ToastTimings& timings) {
    Timings() = timings;
}
ToastTimings CurrentToastTimings() {
    return Timings();
}
