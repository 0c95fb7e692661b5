#include "common/kit/empty_view.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLabel>
#include <QPointer>

#include "common/kit/kit.h"

namespace {

constexpr const char* kEmptyNoteName = "kit_empty_view_note";

// The note's label: a child of the view's viewport (a list, a table) or of the view (a chart), a box
// of the view's base colour centred over it, shown while the view holds no rows (or, for a grid that
// keeps its layout and a chart, until it is removed).
class EmptyViewNoteLabel : public QLabel {
  public:
    EmptyViewNoteLabel(QWidget* view, QWidget* host) : QLabel(host), view_(view) {
        setObjectName(QString::fromLatin1(kEmptyNoteName));
        setAlignment(Qt::AlignCenter);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, host->palette().color(QPalette::Base));
        p.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
        setPalette(p);
        host->installEventFilter(this);
    }
    void Update(bool whileEmpty) {
        whileEmpty_ = whileEmpty;
        Update();
    }
    void Update() {
        bool empty = true;
        if (auto* items = qobject_cast<QAbstractItemView*>(view_.data()))
            if (QAbstractItemModel* model = items->model()) {
                empty = !whileEmpty_ || model->rowCount() == 0;
                Watch(model);
            }
        Centre();
        setVisible(!text().isEmpty() && empty);
        if (!isHidden()) raise();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            Centre();
        return QLabel::eventFilter(watched, event);
    }

  private:
    void Centre() {
        const QRect area = parentWidget()->rect();
        const QSize size = (sizeHint() + QSize(24, 12)).boundedTo(area.size());
        setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
    }
    void Watch(QAbstractItemModel* model) {
        if (watched_ == model) return;
        if (watched_) QObject::disconnect(watched_, nullptr, this, nullptr);
        watched_ = model;
        const auto update = [this] { Update(); };
        connect(model, &QAbstractItemModel::rowsInserted, this, update);
        connect(model, &QAbstractItemModel::rowsRemoved, this, update);
        connect(model, &QAbstractItemModel::modelReset, this, update);
        connect(model, &QAbstractItemModel::layoutChanged, this, update);
    }
    QPointer<QWidget> view_;
    QPointer<QAbstractItemModel> watched_;
    bool whileEmpty_ = true;
};

EmptyViewNoteLabel* NoteOf(const QWidget* view) {
    if (!view) return nullptr;
    const auto* items = qobject_cast<const QAbstractItemView*>(view);
    const QWidget* host = items ? items->viewport() : view;
    // The name is the kit's own: the label found is the note.
    return static_cast<EmptyViewNoteLabel*>(
        host->findChild<QLabel*>(QString::fromLatin1(kEmptyNoteName), Qt::FindDirectChildrenOnly));
}

}  // namespace

std::string FailedLoadNote(std::string_view day) {
    std::string note = "数据获取失败";
    if (!day.empty()) note.append(" ").append(day);
    return note;
}

void SetEmptyViewNote(QWidget* view, const std::string& note, bool whileEmpty) {
    CheckWindowThread("SetEmptyViewNote");
    if (!view) return;
    EmptyViewNoteLabel* label = NoteOf(view);
    if (!label) {
        if (note.empty()) return;
        auto* items = qobject_cast<QAbstractItemView*>(view);
        label = new EmptyViewNoteLabel(view, items ? items->viewport() : view);
    }
    label->setText(ToQ(note));
    label->Update(whileEmpty);
}

void NoteLoadOutcome(QWidget* view, bool failed, std::string_view day, bool whileEmpty) {
    SetEmptyViewNote(view, failed ? FailedLoadNote(day) : std::string(kNoDataNote), whileEmpty);
}

std::string EmptyViewNote(const QWidget* view) {
    const EmptyViewNoteLabel* label = NoteOf(view);
    return label ? FromQ(label->text()) : std::string();
}

bool EmptyViewNoteShown(const QWidget* view) {
    const EmptyViewNoteLabel* label = NoteOf(view);
    return label && !label->isHidden();
}
