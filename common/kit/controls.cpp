#include "common/kit/controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "common/kit/kit.h"

namespace {
void SetTextColorOf(QWidget* w, std::uint32_t argb) {
    QPalette p = w->palette();
    QColor c = ArgbColor(argb);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}
}  // namespace

// ---- KitCheckBox
KitCheckBox::KitCheckBox(const std::string& caption, QWidget* parent) : QCheckBox(ToQ(caption), parent) {}
bool KitCheckBox::Checked() const {
    CheckWindowThread("KitCheckBox::Checked");
    return isChecked();
}
void KitCheckBox::SetChecked(bool checked) {
    CheckWindowThread("KitCheckBox::SetChecked");
    setChecked(checked);
}
void KitCheckBox::SetTextColor(std::uint32_t argb) {
    CheckWindowThread("KitCheckBox::SetTextColor");
    SetTextColorOf(this, argb);
}

// ---- KitRadio
KitRadio::KitRadio(const std::string& caption, QWidget* parent) : QRadioButton(ToQ(caption), parent) {}
bool KitRadio::Checked() const {
    CheckWindowThread("KitRadio::Checked");
    return isChecked();
}
void KitRadio::SetChecked(bool checked) {
    CheckWindowThread("KitRadio::SetChecked");
    setChecked(checked);
}
void KitRadio::SetTextColor(std::uint32_t argb) {
    CheckWindowThread("KitRadio::SetTextColor");
    SetTextColorOf(this, argb);
}

// ---- KitComboBox
KitComboBox::KitComboBox(QWidget* parent) : QComboBox(parent) {}
int KitComboBox::AddItem(const std::string& text, std::int64_t data) {
    CheckWindowThread("KitComboBox::AddItem");
    addItem(ToQ(text), QVariant::fromValue<qlonglong>(data));
    return count() - 1;
}
void KitComboBox::SetItems(const std::vector<std::string>& texts) {
    CheckWindowThread("KitComboBox::SetItems");
    QStringList list;
    list.reserve(qsizetype(texts.size()));
    for (const auto& t : texts) list << ToQ(t);
    clear();
    addItems(list);
}
void KitComboBox::Clear() {
    CheckWindowThread("KitComboBox::Clear");
    clear();
}
int KitComboBox::Count() const {
    CheckWindowThread("KitComboBox::Count");
    return count();
}
std::string KitComboBox::ItemText(int index) const {
    CheckWindowThread("KitComboBox::ItemText");
    return FromQ(itemText(index));
}
std::int64_t KitComboBox::ItemData(int index) const {
    CheckWindowThread("KitComboBox::ItemData");
    return itemData(index).toLongLong();
}
int KitComboBox::CurrentIndex() const {
    CheckWindowThread("KitComboBox::CurrentIndex");
    return currentIndex();
}
void KitComboBox::SetCurrentIndex(int index) {
    CheckWindowThread("KitComboBox::SetCurrentIndex");
    setCurrentIndex(index);
}
std::string KitComboBox::CurrentText() const {
    CheckWindowThread("KitComboBox::CurrentText");
    return FromQ(currentText());
}
int KitComboBox::Find(const std::string& text) const {
    CheckWindowThread("KitComboBox::Find");
    return findText(ToQ(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// ---- KitEdit
KitEdit::KitEdit(const std::string& text, QWidget* parent) : QLineEdit(ToQ(text), parent) {}
std::string KitEdit::Text() const {
    CheckWindowThread("KitEdit::Text");
    return FromQ(text());
}
void KitEdit::SetText(const std::string& text) {
    CheckWindowThread("KitEdit::SetText");
    setText(ToQ(text));
}
void KitEdit::SetTextColor(std::uint32_t argb) {
    CheckWindowThread("KitEdit::SetTextColor");
    SetTextColorOf(this, argb);
}
void KitEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (event->reason() != Qt::PopupFocusReason) emit FocusChanged(1);
}
void KitEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason) emit FocusChanged(0);
}

// ---- KitLabel
KitLabel::KitLabel(const std::string& text, QWidget* parent) : QLabel(ToQ(text), parent) {}
void KitLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Clicked();
}
std::string KitLabel::Text() const {
    CheckWindowThread("KitLabel::Text");
    return FromQ(text());
}
void KitLabel::SetText(const std::string& text) {
    CheckWindowThread("KitLabel::SetText");
    SetTextKeepingEnd(text, {});
}
void KitLabel::SetTextKeepingEnd(const std::string& cuttable, const std::string& kept) {
    CheckWindowThread("KitLabel::SetTextKeepingEnd");
    if (!loaded_) {
        loaded_ = true;
        // A loaded text is shown as it is, never read as markup.
        setTextFormat(Qt::PlainText);
    }
    const QString end = ToQ(kept);
    const QString whole = ToQ(cuttable) + end;
    // The least width follows the end; QLabel asks its layout again only for another text.
    const bool sameText = whole == text();
    const bool otherEnd = end.size() != kept_;
    kept_ = end.size();
    setText(whole);
    if (sameText && otherEnd) updateGeometry();
    UpdateCut();
}
QSize KitLabel::minimumSizeHint() const {
    QSize least = QLabel::minimumSizeHint();
    if (!loaded_ || !pixmap().isNull()) return least;
    // Room for "…" and a character before it, and for the end that is never cut; the rest of a loaded
    // text never widens the row.
    const QString kept = kept_ > 0 ? text().right(kept_) : QString();
    const QMargins m = contentsMargins();
    const int room =
        fontMetrics().horizontalAdvance(QStringLiteral("国…") + kept) + 2 * margin() + m.left() + m.right();
    least.setWidth(std::min(least.width(), room));
    return least;
}
QRect KitLabel::TextRect() const {
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}
QString KitLabel::ShownText() const {
    const QString whole = text();
    if (!loaded_ || wordWrap()) return whole;
    const int room = TextRect().width();
    const QFontMetrics metrics = fontMetrics();
    if (kept_ > 0 && kept_ <= whole.size())
        return ElideKeepingEnd(whole.left(whole.size() - kept_), whole.right(kept_), metrics, room);
    QStringList lines = whole.split(QLatin1Char('\n'));
    for (QString& line : lines) line = metrics.elidedText(line, Qt::ElideRight, room);
    return lines.join(QLatin1Char('\n'));
}
void KitLabel::UpdateCut() {
    cut_ = loaded_ && !wordWrap() && ShownText() != text();
    if (cut_) {
        if (toolTip() != text()) setToolTip(text());
        tipIsText_ = true;
    } else if (tipIsText_) {
        setToolTip({});
        tipIsText_ = false;
    }
}
void KitLabel::paintEvent(QPaintEvent* event) {
    if (!cut_) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    style()->drawItemText(&painter, TextRect(), int(align), palette(), isEnabled(), ShownText(),
                          foregroundRole());
}
void KitLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    UpdateCut();
}
void KitLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) UpdateCut();
}
void KitLabel::SetTextColor(std::uint32_t argb) {
    CheckWindowThread("KitLabel::SetTextColor");
    text_ = argb;
    Restyle();
}
void KitLabel::SetBackColor(std::uint32_t argb) {
    CheckWindowThread("KitLabel::SetBackColor");
    back_ = argb;
    Restyle();
}
void KitLabel::Restyle() {
    QPalette p = palette();
    if (text_) p.setColor(QPalette::WindowText, ArgbColor(text_));
    p.setColor(QPalette::Window, back_ ? ArgbColor(back_) : QColor(Qt::transparent));
    setAutoFillBackground(back_ != 0);
    setPalette(p);
}

// ---- KitGroupBox
KitGroupBox::KitGroupBox(const std::string& title, QWidget* parent) : QGroupBox(ToQ(title), parent) {}
void KitGroupBox::SetTitle(const std::string& title) {
    CheckWindowThread("KitGroupBox::SetTitle");
    setTitle(ToQ(title));
}

// ---- KitButton
KitButton::KitButton(const std::string& caption, QWidget* parent) : QPushButton(ToQ(caption), parent) {}
std::string KitButton::Caption() const {
    CheckWindowThread("KitButton::Caption");
    return FromQ(text());
}
void KitButton::SetCaption(const std::string& caption) {
    CheckWindowThread("KitButton::SetCaption");
    setText(ToQ(caption));
}
void KitButton::SetColors(std::uint32_t textArgb, std::uint32_t backArgb) {
    CheckWindowThread("KitButton::SetColors");
    text_ = textArgb;
    back_ = backArgb;
    QPalette p = QPalette();
    if (text_) p.setColor(QPalette::ButtonText, ArgbColor(text_));
    if (back_) p.setColor(QPalette::Button, ArgbColor(back_));
    setPalette(p);
}

// ---- KitSlider
KitSlider::KitSlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {}
int KitSlider::Position() const {
    CheckWindowThread("KitSlider::Position");
    return value();
}
void KitSlider::SetPosition(int value) {
    CheckWindowThread("KitSlider::SetPosition");
    setValue(value);
}
void KitSlider::SetRange(int minimum, int maximum) {
    CheckWindowThread("KitSlider::SetRange");
    setRange(minimum, maximum);
}
int KitSlider::Maximum() const {
    CheckWindowThread("KitSlider::Maximum");
    return maximum();
}
void KitSlider::SetSecondPosition(int value) {
    CheckWindowThread("KitSlider::SetSecondPosition");
    second_ = value;
    update();
}
int KitSlider::SecondPosition() const {
    CheckWindowThread("KitSlider::SecondPosition");
    return std::clamp(second_, minimum(), std::max(minimum(), maximum()));
}
void KitSlider::SetReadOnly(bool readOnly) {
    CheckWindowThread("KitSlider::SetReadOnly");
    readOnly_ = readOnly;
    setFocusPolicy(readOnly ? Qt::NoFocus : Qt::StrongFocus);
    update();
}
void KitSlider::paintEvent(QPaintEvent* event) {
    if (!readOnly_) {
        QSlider::paintEvent(event);
        return;
    }
    QPainter p(this);
    const QRect bar = rect().adjusted(0, 2, -1, -3);
    p.fillRect(bar, QColor(0x2A, 0x2F, 0x3A));
    const double span = double(maximum() - minimum());
    const auto fill = [&](int value) {
        if (span <= 0) return 0;
        return int(std::lround(bar.width() * std::clamp((value - minimum()) / span, 0.0, 1.0)));
    };
    p.fillRect(QRect(bar.left(), bar.top(), fill(SecondPosition()), bar.height()), QColor(0x4F, 0x6D, 0x8F));
    p.fillRect(QRect(bar.left(), bar.top(), fill(value()), bar.height()), QColor(0xE0, 0x6C, 0x3C));
    p.setPen(QColor(0x55, 0x5C, 0x6A));
    p.drawRect(bar);
}
void KitSlider::mousePressEvent(QMouseEvent* event) {
    if (readOnly_) return event->ignore();
    QSlider::mousePressEvent(event);
}
void KitSlider::mouseMoveEvent(QMouseEvent* event) {
    if (readOnly_) return event->ignore();
    QSlider::mouseMoveEvent(event);
}
void KitSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (readOnly_) return event->ignore();
    QSlider::mouseReleaseEvent(event);
}
void KitSlider::keyPressEvent(QKeyEvent* event) {
    if (readOnly_) return event->ignore();
    QSlider::keyPressEvent(event);
}
void KitSlider::wheelEvent(QWheelEvent* event) {
    if (readOnly_) return event->ignore();
    QSlider::wheelEvent(event);
}
