#include "common/kit/widgets.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTextCharFormat>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <optional>

#include "common/kit/kit.h"
#include "common/kit/list_items.h"

namespace {
QRect PlaceIn(const QRect& area, const QRect& r) {
    int left = r.left() >= 0 ? area.left() + r.left() : area.right() + 1 + r.left() - r.width();
    return QRect(left, area.top() + r.top(), r.width(), r.height());
}
QString DisplayText(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

// The widest figure line (IsFigureText) of `text` in `font`; 0 when it holds none.
int WidestFigure(const QString& text, const QFont& font) {
    int widest = 0;
    std::optional<QFontMetrics> metrics;
    for (const QString& line : DisplayText(text).split(QLatin1Char('\n'))) {
        if (!IsFigureText(line)) continue;
        if (!metrics) metrics.emplace(font);
        widest = std::max(widest, metrics->horizontalAdvance(line));
    }
    return widest;
}

// Whether `other` lies right of `field` on its line: it begins further right and shares some of its
// height.
bool FollowsOnLine(const QRect& field, const QRect& other) {
    return other.left() > field.left() && other.top() <= field.bottom() && other.bottom() >= field.top();
}

// The room a text shows in a field of `rect`: its widest line that is no figure (figures are placed on
// their own), no wider than the field, which cuts what is wider; 0 when every line is a figure.
int ShownTextWidth(const QString& text, const QRect& rect, const QFont& font) {
    int widest = 0;
    std::optional<QFontMetrics> metrics;
    for (const QString& line : DisplayText(text).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || IsFigureText(line)) continue;
        if (!metrics) metrics.emplace(font);
        widest = std::max(widest, metrics->horizontalAdvance(line));
    }
    return std::min(widest, rect.width());
}

// Places text fields laid out at fixed rectangles (each with `rect`, `font`, `defined`, `widest`: its
// widest figure, and `place`, written here) so that a figure shows whole and a digit's width clear of
// the next field of its line. Each figure needing more room than up to that next field pushes the fields
// from the next one's left edge on (on any line) right by the lack, and widens its own field where the
// figure is wider. Fields that also carry `reach` (by following field: the widest text, no figure, shown
// in this field of an entry where that field is the next one of its line showing a text) keep those
// texts a digit's width clear of that field the same way: a rectangle reaching into the next one's
// never lets two texts touch. Moving only fields that lie at or right of a pushed edge keeps the order
// of all edges: fields clear of each other stay clear. A field placed from the right edge (negative left)
// keeps its place. Returns whether a place changed; `right` gets the right edge of the fields moved or
// widened (0 when none is).
template <typename Field>
bool PlaceFigureFields(std::vector<Field>& fields, int& right) {
    const auto placed = [](const Field& f) { return f.defined && f.rect.left() >= 0; };
    struct Push {
        int from, by;
    };
    std::vector<Push> pushes;
    for (const Field& f : fields) {
        if (!placed(f)) continue;
        const int gap = QFontMetrics(f.font).horizontalAdvance(QLatin1Char('0'));
        const auto keepClear = [&](int width, int next) {
            const int lack = width + gap - (next - f.rect.left());
            if (lack > 0) pushes.push_back({next, lack});
        };
        if constexpr (requires { f.reach; }) {
            for (size_t g = 0; g < f.reach.size() && g < fields.size(); ++g)
                if (f.reach[g] > 0 && placed(fields[g])) keepClear(f.reach[g], fields[g].rect.left());
        }
        if (f.widest <= 0) continue;
        int next = -1;
        for (const Field& other : fields)
            if (placed(other) && FollowsOnLine(f.rect, other.rect) && (next < 0 || other.rect.left() < next))
                next = other.rect.left();
        if (next >= 0) keepClear(f.widest, next);
    }
    // Two fields pushing the same edge need the larger of their lacks, not both.
    std::sort(pushes.begin(), pushes.end(), [](const Push& a, const Push& b) {
        return a.from < b.from || (a.from == b.from && a.by > b.by);
    });
    pushes.erase(std::unique(pushes.begin(), pushes.end(),
                             [](const Push& a, const Push& b) { return a.from == b.from; }),
                 pushes.end());
    bool changed = false;
    right = 0;
    for (Field& f : fields) {
        QRect place = f.rect;
        if (placed(f)) {
            for (const Push& push : pushes)
                if (f.rect.left() >= push.from) place.translate(push.by, 0);
            // A figure shows whole (a field one line high would cut it with "…").
            if (f.widest >= place.width()) place.setWidth(f.widest + 1);
            if (place != f.rect) right = std::max(right, place.right() + 1);
        }
        changed = changed || place != f.place;
        f.place = place;
    }
    return changed;
}
}  // namespace

QFont PixelFont(const char* family, int pixelSize) {
    QFont font(QString::fromUtf8(family));
    font.setPixelSize(pixelSize);
    return font;
}

// ================================================================================================
// KitTable
namespace {
// The length of a text's count ("[12]" of "算力[12]"), 0 when it ends in none.
qsizetype CountEndLength(const QString& text) {
    if (!text.endsWith(QLatin1Char(']'))) return 0;
    const qsizetype open = text.lastIndexOf(QLatin1Char('['));
    if (open < 0 || open + 2 >= text.size()) return 0;
    for (qsizetype i = open + 1; i + 1 < text.size(); ++i)
        if (!text.at(i).isDigit()) return 0;
    return text.size() - open;
}

// The note an empty cell shows (KitTable::SetCellNote).
constexpr int kCellNoteRole = Qt::UserRole + 2;

// A selected cell keeps its text colour and its mark (see PrepareSelectedCell). A counted text too long
// for its cell is drawn with its name cut and its count whole.
class KitTableDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        const SelectedCellLook look = PrepareSelectedCell(p, opt, index);
        QStyledItemDelegate::paint(p, opt, index);
        FinishSelectedCell(p, opt, look);
    }
    // The cell's text as drawn in `option` (laid out by initStyleOption).
    static QString CutText(const QStyleOptionViewItem& option) {
        const QString& text = option.text;
        const qsizetype kept = CountEndLength(text);
        if (kept == 0) return text;
        const QWidget* widget = option.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        // The style draws the text within these margins of its text rectangle.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget)
                               .adjusted(margin, 0, -margin, 0);
        const QFontMetrics metrics(option.font);
        if (metrics.horizontalAdvance(text) <= room.width()) return text;
        if ((option.features & QStyleOptionViewItem::WrapText) &&
            metrics.boundingRect(room, int(option.displayAlignment) | Qt::TextWordWrap, text).height() <=
                room.height())
            return text;
        return ElideKeepingEnd(text.left(text.size() - kept), text.right(kept), metrics, room.width());
    }
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        auto* table = qobject_cast<KitTable*>(view);
        if (!event || event->type() != QEvent::ToolTip || !table || !table->CutCellTips())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QStyleOptionViewItem opt = option;
        QStyledItemDelegate::initStyleOption(&opt, index);
        const QString whole = opt.text;
        if (!whole.isEmpty() && CutText(opt) != whole) {
            QToolTip::showText(event->globalPos(), whole, view->viewport(), view->visualRect(index));
            return true;
        }
        QToolTip::hideText();
        event->ignore();
        return false;
    }

    // The text the cell at `index` draws with `option`.
    QString Shown(const QStyleOptionViewItem& option, const QModelIndex& index) const {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        return opt.text;
    }

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // An empty cell with a note shows the note, grey.
        if (option->text.isEmpty()) {
            const QString note = index.data(kCellNoteRole).toString();
            if (!note.isEmpty()) {
                option->text = note;
                option->features |= QStyleOptionViewItem::HasDisplay;
                option->palette.setColor(QPalette::Text, QColor(0x80, 0x80, 0x80));
            }
        }
        option->text = CutText(*option);
    }
};
}  // namespace

KitTable::KitTable(QWidget* parent) : QTableWidget(parent) {
    setItemDelegate(new KitTableDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMouseTracking(true);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(1);
    setWordWrap(true);
}

QTableWidgetItem* KitTable::Item(int row, int column) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
    QTableWidgetItem* it = item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
        it->setTextAlignment(Qt::AlignCenter);
        setItem(row, column, it);
    }
    return it;
}

void KitTable::SetSize(int rows, int columns) {
    CheckWindowThread("KitTable::SetSize");
    setRowCount(std::max(0, rows));
    setColumnCount(std::max(0, columns));
}
int KitTable::AddRow() {
    CheckWindowThread("KitTable::AddRow");
    insertRow(rowCount());
    return rowCount() - 1;
}
int KitTable::AddColumn(int width) {
    CheckWindowThread("KitTable::AddColumn");
    insertColumn(columnCount());
    setColumnWidth(columnCount() - 1, width);
    return columnCount() - 1;
}
void KitTable::DeleteAllRows() {
    CheckWindowThread("KitTable::DeleteAllRows");
    setRowCount(0);
}
void KitTable::DeleteAllColumns() {
    CheckWindowThread("KitTable::DeleteAllColumns");
    setColumnCount(0);
}
int KitTable::RowCount() const {
    CheckWindowThread("KitTable::RowCount");
    return rowCount();
}
int KitTable::ColumnCount() const {
    CheckWindowThread("KitTable::ColumnCount");
    return columnCount();
}
// The text as the program gave it (line breaks included as given); the item shows DisplayText of it.
constexpr int kTableTextRole = Qt::UserRole + 1;
void KitTable::SetText(int row, int column, const std::string& text) {
    CheckWindowThread("KitTable::SetText");
    if (QTableWidgetItem* it = Item(row, column)) {
        it->setText(DisplayText(ToQ(text)));
        it->setData(kTableTextRole, ToQ(text));
    }
}
std::string KitTable::Text(int row, int column) const {
    CheckWindowThread("KitTable::Text");
    QTableWidgetItem* it = item(row, column);
    if (!it) return std::string();
    const QVariant given = it->data(kTableTextRole);
    return FromQ(given.isValid() ? given.toString() : it->text());
}
void KitTable::SetTextColor(int row, int column, std::uint32_t argb) {
    CheckWindowThread("KitTable::SetTextColor");
    if (QTableWidgetItem* it = Item(row, column)) {
        if (argb)
            it->setForeground(ArgbColor(argb));
        else
            it->setData(Qt::ForegroundRole, QVariant());
    }
}
std::uint32_t KitTable::TextColor(int row, int column) const {
    CheckWindowThread("KitTable::TextColor");
    QTableWidgetItem* it = item(row, column);
    if (!it || !it->data(Qt::ForegroundRole).isValid()) return 0;
    return it->foreground().color().rgba();
}
void KitTable::SetCellColor(int row, int column, std::uint32_t argb) {
    CheckWindowThread("KitTable::SetCellColor");
    if (QTableWidgetItem* it = Item(row, column)) {
        if (argb)
            it->setBackground(ArgbColor(argb));
        else
            it->setData(Qt::BackgroundRole, QVariant());
    }
}
std::uint32_t KitTable::CellColor(int row, int column) const {
    CheckWindowThread("KitTable::CellColor");
    QTableWidgetItem* it = item(row, column);
    if (!it || !it->data(Qt::BackgroundRole).isValid()) return 0;
    return it->background().color().rgba();
}
void KitTable::ClearCellColors() {
    CheckWindowThread("KitTable::ClearCellColors");
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem* it = item(r, c)) it->setData(Qt::BackgroundRole, QVariant());
}
void KitTable::SetColumnWidth(int column, int width) {
    CheckWindowThread("KitTable::SetColumnWidth");
    setColumnWidth(column, std::max(0, width));
}
void KitTable::SetColumnFont(int column, const QFont& font) {
    CheckWindowThread("KitTable::SetColumnFont");
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* it = Item(r, column)) it->setFont(font);
}
void KitTable::SetRowHeight(int row, int height) {
    CheckWindowThread("KitTable::SetRowHeight");
    setRowHeight(row, std::max(1, height));
}
void KitTable::SetCellAlignment(int row, int column, Qt::Alignment alignment) {
    CheckWindowThread("KitTable::SetCellAlignment");
    if (QTableWidgetItem* it = Item(row, column)) it->setTextAlignment(alignment);
}
void KitTable::SetCellNote(int row, int column, const std::string& note) {
    CheckWindowThread("KitTable::SetCellNote");
    QTableWidgetItem* it = note.empty() ? item(row, column) : Item(row, column);
    if (it) it->setData(kCellNoteRole, note.empty() ? QVariant() : QVariant(ToQ(note)));
}
std::string KitTable::CellNote(int row, int column) const {
    CheckWindowThread("KitTable::CellNote");
    QTableWidgetItem* it = item(row, column);
    return it ? FromQ(it->data(kCellNoteRole).toString()) : std::string();
}
QString KitTable::ShownText(int row, int column) const {
    CheckWindowThread("KitTable::ShownText");
    const QModelIndex index = model()->index(row, column);
    auto* delegate = dynamic_cast<KitTableDelegate*>(itemDelegate());
    if (!index.isValid() || !delegate) return {};
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    return delegate->Shown(option, index);
}
void KitTable::SetCutCellTips(bool on) {
    CheckWindowThread("KitTable::SetCutCellTips");
    cutCellTips_ = on;
}
void KitTable::mouseReleaseEvent(QMouseEvent* event) {
    QTableWidget::mouseReleaseEvent(event);
    QModelIndex i = indexAt(event->position().toPoint());
    if (!i.isValid()) return;
    if (event->button() == Qt::LeftButton) emit CellEvent(i.row(), i.column(), kLeftClick);
    if (event->button() == Qt::RightButton) emit CellEvent(i.row(), i.column(), kRightClick);
}
void KitTable::mouseMoveEvent(QMouseEvent* event) {
    QTableWidget::mouseMoveEvent(event);
    QModelIndex i = indexAt(event->position().toPoint());
    int r = i.isValid() ? i.row() : -1, c = i.isValid() ? i.column() : -1;
    if (r == hoverRow_ && c == hoverColumn_) return;
    hoverRow_ = r;
    hoverColumn_ = c;
    if (i.isValid()) emit CellHovered(r, c);
}
void KitTable::leaveEvent(QEvent* event) {
    hoverRow_ = hoverColumn_ = -1;
    QTableWidget::leaveEvent(event);
    emit PointerLeft();
}

// ================================================================================================
// KitListBox
class FieldListModel : public QAbstractListModel {
    friend class KitListBox;

  public:
    using QAbstractListModel::QAbstractListModel;
    struct Field {
        QString text;
        std::uint32_t argb = 0;
        int shown = 0;  // ShownTextWidth of the text in its field's rectangle
    };
    struct Entry {
        std::vector<Field> fields;
        std::uint32_t back = 0;
    };
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(entries.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::SizeHintRole) return QSize(10, entryHeight);
        if (role == Qt::BackgroundRole && index.row() < int(entries.size()) && entries[index.row()].back)
            return QBrush(ArgbColor(entries[index.row()].back));
        return {};
    }
    struct Layout {
        QRect rect;  // as defined
        QFont font;
        bool defined = false;
        int widest = 0;  // the widest figure line the entries show in the field
        QRect place;     // where it is drawn: `rect`, moved and widened for the figures
        // By field: the widest text (no figure) shown in this field of an entry where that field is the
        // next one of its line showing a text (PlaceFigureFields).
        std::vector<int> reach;
    };
    std::vector<Entry> entries;
    std::vector<Layout> layout;
    int entryHeight = 100;
    // The right edge of the fields a figure moved or widened (the entries' least width, so that the list
    // scrolls where it is narrower); 1 while every field is at its rectangle.
    int placedWidth = 1;
    bool textsKeepClear = false;  // SetTextsKeepClear
};

FieldTextLayout LayoutFieldText(const QString& text, const QRect& rect, const QFontMetrics& metrics) {
    if (text.contains(QLatin1Char('\n'))) return {text, int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap)};
    // Wrapped into a field one line high, a long text would show the halves of two lines.
    if (rect.height() >= 2 * metrics.height())
        return {text, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap)};
    return {metrics.elidedText(text, Qt::ElideRight, rect.width()),
            int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine)};
}

class FieldListDelegate : public QStyledItemDelegate {
  public:
    FieldListDelegate(KitListBox* box) : QStyledItemDelegate(box), box_(box) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text.clear();
        // The fields keep their colours when the entry is selected.
        const SelectedCellLook look = PrepareSelectedCell(p, opt, index);
        box_->style()->drawControl(QStyle::CE_ItemViewItem, &opt, p, box_);
        FinishSelectedCell(p, opt, look);
        const FieldListModel* m = box_->model_;
        if (index.row() >= int(m->entries.size())) return;
        const auto& fields = m->entries[index.row()].fields;
        p->save();
        for (size_t f = 0; f < fields.size() && f < m->layout.size(); ++f) {
            if (!m->layout[f].defined || fields[f].text.isEmpty()) continue;
            p->setFont(m->layout[f].font);
            p->setPen(fields[f].argb ? ArgbColor(fields[f].argb) : option.palette.color(QPalette::Text));
            const QRect place = PlaceIn(option.rect, m->layout[f].place);
            const FieldTextLayout laid =
                LayoutFieldText(DisplayText(fields[f].text), place, p->fontMetrics());
            p->setClipRect(place);
            p->drawText(place, laid.flags, laid.text);
            p->setClipping(false);
        }
        // A thin separator between the cards.
        p->setPen(option.palette.color(QPalette::Mid));
        p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        p->restore();
    }
    // An entry is as wide as the list's viewport (the view stretches its items across it), whatever the
    // viewport's width: a vertical scroll bar coming or going never makes the entries wider than the view.
    // Only fields moved right for their figures past the viewport's edge make it scroll.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(box_->model_->placedWidth, box_->model_->entryHeight);
    }

  private:
    KitListBox* box_;
};

KitListBox::KitListBox(QWidget* parent) : QListView(parent), model_(new FieldListModel(this)) {
    setModel(model_);
    setItemDelegate(new FieldListDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
}
void KitListBox::DefineField(int field, QRect rect, const QFont& font) {
    CheckWindowThread("KitListBox::DefineField");
    if (field < 0 || field > 64) return;
    if (field >= int(model_->layout.size())) model_->layout.resize(size_t(field) + 1);
    model_->layout[field] = {rect, font, true, 0, rect, {}};
    for (FieldListModel::Layout& l : model_->layout) l.reach.clear();
    for (int entry = 0; entry < int(model_->entries.size()); ++entry) {
        auto& fields = model_->entries[size_t(entry)].fields;
        if (field < int(fields.size())) {
            MeasureFigures(field, fields[field].text);
            fields[field].shown = ShownTextWidth(fields[field].text, rect, font);
        }
        MeasureTexts(entry);
    }
    PlaceFields();
    viewport()->update();
}
QRect KitListBox::FieldRect(int field) const {
    CheckWindowThread("KitListBox::FieldRect");
    if (field < 0 || field >= int(model_->layout.size()) || !model_->layout[field].defined) return {};
    return model_->layout[field].place;
}
void KitListBox::SetEntryHeight(int height) {
    CheckWindowThread("KitListBox::SetEntryHeight");
    model_->entryHeight = std::max(1, height);
    model_->layoutChanged();
}
int KitListBox::AddEntry() {
    CheckWindowThread("KitListBox::AddEntry");
    int n = int(model_->entries.size());
    model_->beginInsertRows(QModelIndex(), n, n);
    model_->entries.emplace_back();
    model_->endInsertRows();
    return n;
}
void KitListBox::DeleteAllEntries() {
    CheckWindowThread("KitListBox::DeleteAllEntries");
    hovered_ = -1;
    model_->beginResetModel();
    model_->entries.clear();
    model_->endResetModel();
    for (FieldListModel::Layout& l : model_->layout) {
        l.widest = 0;
        l.reach.clear();
    }
    PlaceFields();
}
int KitListBox::EntryCount() const {
    CheckWindowThread("KitListBox::EntryCount");
    return int(model_->entries.size());
}
void KitListBox::SetFieldText(int entry, int field, const std::string& text, std::uint32_t argb) {
    CheckWindowThread("KitListBox::SetFieldText");
    if (entry < 0 || entry >= int(model_->entries.size()) || field < 0 || field > 64) return;
    auto& fields = model_->entries[entry].fields;
    if (field >= int(fields.size())) fields.resize(size_t(field) + 1);
    fields[field].text = ToQ(text);
    if (argb) fields[field].argb = argb;
    MeasureFigures(field, fields[field].text);
    const FieldListModel::Layout* l = field < int(model_->layout.size()) ? &model_->layout[field] : nullptr;
    fields[field].shown = l && l->defined ? ShownTextWidth(fields[field].text, l->rect, l->font) : 0;
    MeasureTexts(entry);
    QModelIndex i = model_->index(entry);
    emit model_->dataChanged(i, i);
}
void KitListBox::MeasureFigures(int field, const QString& text) {
    if (field >= int(model_->layout.size())) return;
    FieldListModel::Layout& l = model_->layout[field];
    if (!l.defined || text.isEmpty()) return;
    const int widest = WidestFigure(text, l.font);
    if (widest <= l.widest) return;
    l.widest = widest;
    PlaceFields();
}
void KitListBox::SetTextsKeepClear(bool keepClear) {
    CheckWindowThread("KitListBox::SetTextsKeepClear");
    model_->textsKeepClear = keepClear;
}
void KitListBox::MeasureTexts(int entry) {
    if (!model_->textsKeepClear) return;
    const auto& fields = model_->entries[size_t(entry)].fields;
    auto& layout = model_->layout;
    const auto shows = [&](size_t f) {
        return f < fields.size() && f < layout.size() && layout[f].defined && layout[f].rect.left() >= 0 &&
               !fields[f].text.isEmpty();
    };
    bool wider = false;
    for (size_t f = 0; f < fields.size(); ++f) {
        if (!shows(f) || fields[f].shown <= 0) continue;
        int next = -1;
        for (size_t g = 0; g < fields.size(); ++g)
            if (g != f && shows(g) && FollowsOnLine(layout[f].rect, layout[g].rect) &&
                (next < 0 || layout[g].rect.left() < layout[size_t(next)].rect.left()))
                next = int(g);
        if (next < 0) continue;
        std::vector<int>& reach = layout[f].reach;
        if (next >= int(reach.size())) reach.resize(size_t(next) + 1);
        if (fields[f].shown <= reach[size_t(next)]) continue;
        reach[size_t(next)] = fields[f].shown;
        wider = true;
    }
    if (wider) PlaceFields();
}
void KitListBox::PlaceFields() {
    int right = 0;
    const bool changed = PlaceFigureFields(model_->layout, right);
    right = std::max(1, right);
    if (!changed && right == model_->placedWidth) return;
    model_->placedWidth = right;
    emit model_->layoutChanged();
    viewport()->update();
    emit FieldsPlaced();
}
std::string KitListBox::FieldText(int entry, int field) const {
    CheckWindowThread("KitListBox::FieldText");
    if (entry < 0 || entry >= int(model_->entries.size()) || field < 0) return {};
    const auto& fields = model_->entries[entry].fields;
    return field < int(fields.size()) ? FromQ(fields[field].text) : std::string();
}
std::uint32_t KitListBox::FieldColor(int entry, int field) const {
    CheckWindowThread("KitListBox::FieldColor");
    if (entry < 0 || entry >= int(model_->entries.size()) || field < 0) return 0;
    const auto& fields = model_->entries[entry].fields;
    return field < int(fields.size()) ? fields[field].argb : 0;
}
void KitListBox::SetEntryBackColor(int entry, std::uint32_t argb) {
    CheckWindowThread("KitListBox::SetEntryBackColor");
    if (entry < 0 || entry >= int(model_->entries.size())) return;
    model_->entries[entry].back = argb;
    QModelIndex i = model_->index(entry);
    emit model_->dataChanged(i, i);
}
int KitListBox::CurrentEntry() const {
    CheckWindowThread("KitListBox::CurrentEntry");
    return currentIndex().isValid() ? currentIndex().row() : -1;
}
void KitListBox::SetCurrentEntry(int entry) {
    CheckWindowThread("KitListBox::SetCurrentEntry");
    setCurrentIndex(model_->index(entry));
}
void KitListBox::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    QModelIndex i = indexAt(event->position().toPoint());
    if (i.isValid() && event->button() == Qt::LeftButton) emit EntryClicked(i.row());
}
void KitListBox::mouseMoveEvent(QMouseEvent* event) {
    QListView::mouseMoveEvent(event);
    const QModelIndex i = indexAt(event->position().toPoint());
    Hover(i.isValid() ? i.row() : -1);
}
QString KitListBox::CutTextAt(QPoint pos) const {
    const QModelIndex index = indexAt(pos);
    if (!index.isValid() || index.row() >= int(model_->entries.size())) return {};
    const QRect entry = visualRect(index);
    const auto& fields = model_->entries[size_t(index.row())].fields;
    for (size_t f = 0; f < fields.size() && f < model_->layout.size(); ++f) {
        const FieldListModel::Layout& l = model_->layout[f];
        if (!l.defined || fields[f].text.isEmpty()) continue;
        const QRect place = PlaceIn(entry, l.place);
        if (!place.contains(pos)) continue;
        const QString text = DisplayText(fields[f].text);
        const QFontMetrics metrics(l.font);
        const FieldTextLayout laid = LayoutFieldText(text, place, metrics);
        const bool cut = (laid.flags & Qt::TextSingleLine)
                             ? laid.text != text
                             : !place.contains(metrics.boundingRect(place, laid.flags, laid.text));
        if (cut) return text;
    }
    return {};
}
bool KitListBox::viewportEvent(QEvent* event) {
    // A text cut at its field's edge shows whole as a tip where the pointer rests on it.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const QString whole = CutTextAt(help->pos()); !whole.isEmpty()) {
            QToolTip::showText(help->globalPos(), whole, viewport());
            return true;
        }
    }
    if (event->type() == QEvent::Leave) {
        hovered_ = -1;
        emit PointerLeft();
    }
    return QListView::viewportEvent(event);
}
void KitListBox::Hover(int entry) {
    if (entry == hovered_) return;
    hovered_ = entry;
    emit EntryHovered(entry);
}

// ================================================================================================
// KitTabs
class TabElementLayer : public QWidget {
  public:
    TabElementLayer(KitTabs* tabs) : QWidget(tabs->tabBar()), tabs_(tabs) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        tabs->tabBar()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show) {
            setGeometry(tabs_->tabBar()->rect());
            raise();
        }
        return false;
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        for (const auto& e : tabs_->elements_) {
            if (!e.defined) continue;
            if (e.kind == KitTabs::ElementKind::ColorBlock) {
                if (e.argb) p.fillRect(e.rect, ArgbColor(e.argb));
            } else if (!e.text.isEmpty()) {
                p.setFont(e.font);
                p.setPen(e.argb ? ArgbColor(e.argb) : palette().color(QPalette::WindowText));
                p.drawText(e.rect, Qt::AlignCenter | Qt::TextDontClip, e.text);
            }
        }
    }

  private:
    KitTabs* tabs_;
};

KitTabs::KitTabs(QWidget* parent) : QTabWidget(parent) {
    layer_ = new TabElementLayer(this);
    connect(this, &QTabWidget::currentChanged, this, [this](int tab) { emit TabChanged(tab); });
}
int KitTabs::AddTab(const std::string& caption, QWidget* page) {
    CheckWindowThread("KitTabs::AddTab");
    int i = addTab(page ? page : new QWidget, ToQ(caption));
    layer_->setGeometry(tabBar()->rect());
    layer_->raise();
    return i;
}
QSize KitTabs::minimumSizeHint() const {
    QSize least = QTabWidget::minimumSizeHint();
    // QTabWidget counts the strip's least size even while the strip is hidden (as it bounds it).
    if (!tabBar()->isVisibleTo(this) && !tabBarAutoHide()) {
        QSize strip = tabBar()->minimumSizeHint();
        if (usesScrollButtons()) strip = strip.boundedTo(QSize(200, 200));
        if (tabPosition() == North || tabPosition() == South)
            least.rheight() -= strip.height();
        else
            least.rwidth() -= strip.width();
    }
    return least;
}
int KitTabs::Current() const {
    CheckWindowThread("KitTabs::Current");
    return currentIndex();
}
void KitTabs::SetCurrent(int tab) {
    CheckWindowThread("KitTabs::SetCurrent");
    setCurrentIndex(tab);
}
std::string KitTabs::Caption(int tab) const {
    CheckWindowThread("KitTabs::Caption");
    return FromQ(tabText(tab));
}
void KitTabs::SetCaption(int tab, const std::string& caption) {
    CheckWindowThread("KitTabs::SetCaption");
    setTabText(tab, ToQ(caption));
}
KitTabs::Element* KitTabs::At(int element) {
    if (element < 0 || element > 64) return nullptr;
    if (element >= int(elements_.size())) elements_.resize(size_t(element) + 1);
    return &elements_[element];
}
void KitTabs::DefineElement(int element, ElementKind kind, QRect rect, const QFont& font) {
    CheckWindowThread("KitTabs::DefineElement");
    if (Element* e = At(element)) {
        e->kind = kind;
        e->rect = rect;
        e->font = font;
        e->defined = true;
        layer_->update();
    }
}
void KitTabs::SetElementText(int element, const std::string& text, std::uint32_t argb) {
    CheckWindowThread("KitTabs::SetElementText");
    if (Element* e = At(element)) {
        e->text = ToQ(text);
        if (argb) e->argb = argb;
        layer_->update();
    }
}
std::string KitTabs::ElementText(int element) const {
    CheckWindowThread("KitTabs::ElementText");
    return element >= 0 && element < int(elements_.size()) ? FromQ(elements_[element].text) : std::string();
}
void KitTabs::SetElementColor(int element, std::uint32_t argb) {
    CheckWindowThread("KitTabs::SetElementColor");
    if (Element* e = At(element)) {
        e->argb = argb;
        layer_->update();
    }
}
std::uint32_t KitTabs::ElementColor(int element) const {
    CheckWindowThread("KitTabs::ElementColor");
    return element >= 0 && element < int(elements_.size()) ? elements_[element].argb : 0;
}
QRect KitTabs::ElementRect(int element) const {
    CheckWindowThread("KitTabs::ElementRect");
    return element >= 0 && element < int(elements_.size()) ? elements_[element].rect : QRect();
}

// ================================================================================================
// KitToolBar
namespace {
QIcon SwatchIcon(std::uint32_t argb) {
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(ArgbColor(argb));
    p.setPen(QColor(0, 0, 0, 120));
    p.drawRoundedRect(QRectF(0.5, 0.5, 13, 13), 2, 2);
    return QIcon(pm);
}
}  // namespace

// A toolbar button that also draws the toolbar's item elements over its face.
class ElementToolButton : public QToolButton {
  public:
    ElementToolButton(KitToolBar* bar, int index) : QToolButton(bar), bar_(bar), index_(index) {}

  protected:
    void paintEvent(QPaintEvent* event) override {
        QToolButton::paintEvent(event);
        if (index_ >= int(bar_->elementTexts_.size())) return;
        const auto& texts = bar_->elementTexts_[size_t(index_)];
        QPainter p(this);
        for (size_t e = 0; e < texts.size() && e < bar_->itemElements_.size(); ++e) {
            const auto& layout = bar_->itemElements_[e];
            if (!layout.defined || texts[e].text.isEmpty()) continue;
            p.setFont(layout.font);
            p.setPen(texts[e].argb ? ArgbColor(texts[e].argb) : palette().color(QPalette::ButtonText));
            p.drawText(layout.place, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, texts[e].text);
        }
    }

  private:
    KitToolBar* bar_;
    int index_;
};

KitToolBar::KitToolBar(QWidget* parent) : QWidget(parent), layout_(new QHBoxLayout(this)) {
    layout_->setContentsMargins(2, 2, 2, 2);
    layout_->setSpacing(2);
    layout_->addStretch(1);
}
int KitToolBar::AddButton(const std::string& caption, int width, std::uint32_t swatchArgb) {
    CheckWindowThread("KitToolBar::AddButton");
    auto* b = new ElementToolButton(this, int(buttons_.size()));
    b->setText(ToQ(caption));
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    if (width > 0) b->setFixedWidth(width);
    b->setMinimumHeight(26);
    int index = int(buttons_.size());
    buttons_.push_back(b);
    swatches_.push_back(0);
    selected_.push_back(false);
    layout_->insertWidget(index, b);
    b->installEventFilter(this);
    if (swatchArgb) SetSwatch(index, swatchArgb);
    connect(b, &QToolButton::clicked, this, [this, index] {
        if (pressOnClick_)
            SetPressed(index);
        else
            buttons_[index]->setChecked(index == pressed_ || selected_[index]);
        emit ButtonClicked(index);
    });
    return index;
}
int KitToolBar::ButtonCount() const {
    CheckWindowThread("KitToolBar::ButtonCount");
    return int(buttons_.size());
}
std::string KitToolBar::Caption(int button) const {
    CheckWindowThread("KitToolBar::Caption");
    return button >= 0 && button < int(buttons_.size()) ? FromQ(buttons_[button]->text()) : std::string();
}
void KitToolBar::SetCaption(int button, const std::string& caption) {
    CheckWindowThread("KitToolBar::SetCaption");
    if (button >= 0 && button < int(buttons_.size())) buttons_[button]->setText(ToQ(caption));
}
void KitToolBar::SetPressed(int button) {
    CheckWindowThread("KitToolBar::SetPressed");
    pressed_ = button >= 0 && button < int(buttons_.size()) ? button : -1;
    for (int i = 0; i < int(buttons_.size()); ++i) buttons_[i]->setChecked(i == pressed_ || selected_[i]);
}
int KitToolBar::Pressed() const {
    CheckWindowThread("KitToolBar::Pressed");
    return pressed_;
}
void KitToolBar::SetSelected(int button, bool selected) {
    CheckWindowThread("KitToolBar::SetSelected");
    if (button < 0 || button >= int(buttons_.size())) return;
    selected_[button] = selected;
    buttons_[button]->setChecked(button == pressed_ || selected);
}
bool KitToolBar::Selected(int button) const {
    CheckWindowThread("KitToolBar::Selected");
    return button >= 0 && button < int(selected_.size()) && selected_[button];
}
void KitToolBar::SetSwatch(int button, std::uint32_t argb) {
    CheckWindowThread("KitToolBar::SetSwatch");
    if (button < 0 || button >= int(buttons_.size())) return;
    swatches_[button] = argb;
    buttons_[button]->setIcon(argb ? SwatchIcon(argb) : QIcon());
}
std::uint32_t KitToolBar::Swatch(int button) const {
    CheckWindowThread("KitToolBar::Swatch");
    return button >= 0 && button < int(swatches_.size()) ? swatches_[button] : 0;
}
void KitToolBar::SetButtonSize(int button, int width, int height) {
    CheckWindowThread("KitToolBar::SetButtonSize");
    if (button < 0 || button >= int(buttons_.size())) return;
    QToolButton* b = buttons_[button];
    b->setVisible(width > 0 && height > 0);
    if (width > 0) b->setFixedWidth(width);
    if (height > 0) b->setFixedHeight(height);
}
QToolButton* KitToolBar::Button(int button) const {
    return button >= 0 && button < int(buttons_.size()) ? buttons_[button] : nullptr;
}
void KitToolBar::DefineItemElement(int element, QRect rect, const QFont& font) {
    CheckWindowThread("KitToolBar::DefineItemElement");
    if (element < 0 || element > 64) return;
    if (element >= int(itemElements_.size())) itemElements_.resize(size_t(element) + 1);
    itemElements_[size_t(element)] = {rect, font, true, 0, rect};
    PlaceItemElements();
    for (QToolButton* b : buttons_) b->update();
}
void KitToolBar::PlaceItemElements() {
    // The figures the buttons show now: a shorter one moves the elements back.
    for (size_t e = 0; e < itemElements_.size(); ++e) {
        ItemElement& element = itemElements_[e];
        element.widest = 0;
        if (!element.defined) continue;
        for (const auto& texts : elementTexts_)
            if (e < texts.size())
                element.widest = std::max(element.widest, WidestFigure(texts[e].text, element.font));
    }
    int right = 0;
    if (PlaceFigureFields(itemElements_, right))
        for (QToolButton* b : buttons_) b->update();
}
void KitToolBar::SetItemElementText(int button, int element, const std::string& text, std::uint32_t argb) {
    CheckWindowThread("KitToolBar::SetItemElementText");
    if (button < 0 || button >= int(buttons_.size()) || element < 0 || element > 64) return;
    if (button >= int(elementTexts_.size())) elementTexts_.resize(size_t(button) + 1);
    auto& texts = elementTexts_[size_t(button)];
    if (element >= int(texts.size())) texts.resize(size_t(element) + 1);
    texts[size_t(element)].text = ToQ(text);
    if (argb) texts[size_t(element)].argb = argb;
    PlaceItemElements();
    buttons_[size_t(button)]->update();
}
std::string KitToolBar::ItemElementText(int button, int element) const {
    CheckWindowThread("KitToolBar::ItemElementText");
    if (button < 0 || button >= int(elementTexts_.size()) || element < 0) return {};
    const auto& texts = elementTexts_[size_t(button)];
    return element < int(texts.size()) ? FromQ(texts[size_t(element)].text) : std::string();
}
std::uint32_t KitToolBar::ItemElementColor(int button, int element) const {
    CheckWindowThread("KitToolBar::ItemElementColor");
    if (button < 0 || button >= int(elementTexts_.size()) || element < 0) return 0;
    const auto& texts = elementTexts_[size_t(button)];
    return element < int(texts.size()) ? texts[size_t(element)].argb : 0;
}
QRect KitToolBar::ItemElementRect(int element) const {
    CheckWindowThread("KitToolBar::ItemElementRect");
    if (element < 0 || element >= int(itemElements_.size()) || !itemElements_[size_t(element)].defined)
        return {};
    return itemElements_[size_t(element)].place;
}
bool KitToolBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) {
        const auto it = std::find(buttons_.begin(), buttons_.end(), watched);
        if (it != buttons_.end()) emit ButtonHovered(int(it - buttons_.begin()));
    }
    return QWidget::eventFilter(watched, event);
}
void KitToolBar::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    emit PointerLeft();
}

// ================================================================================================
// KitMultiButton
KitMultiButton::KitMultiButton(Style style, QWidget* parent) : QWidget(parent), style_(style) {
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(24);
    // A date button is at least as wide as its date and its three parts, whatever room the row has.
    if (style_ == Style::Date) setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
}
std::string KitMultiButton::Caption() const {
    CheckWindowThread("KitMultiButton::Caption");
    return FromQ(caption_);
}
void KitMultiButton::SetCaption(const std::string& caption) {
    CheckWindowThread("KitMultiButton::SetCaption");
    caption_ = ToQ(caption);
    updateGeometry();  // the layout asks for the new size hint
    update();
}
void KitMultiButton::SetColor(std::uint32_t argb) {
    CheckWindowThread("KitMultiButton::SetColor");
    color_ = argb;
    update();
}
QSize KitMultiButton::sizeHint() const {
    int parts = style_ == Style::Date ? 3 : style_ == Style::Number ? 2 : style_ == Style::Split ? 1 : 0;
    int text = fontMetrics().horizontalAdvance(caption_);
    // A date button keeps room for a whole "yyyy-MM-dd", also while its caption is still empty.
    if (style_ == Style::Date)
        text = std::max(text, fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")));
    return QSize(text + 24 + parts * 20, 26);
}
QSize KitMultiButton::minimumSizeHint() const {
    return style_ == Style::Date ? sizeHint() : QWidget::minimumSizeHint();
}
std::vector<std::pair<int, QRect>> KitMultiButton::PartRects() const {
    std::vector<std::pair<int, QRect>> parts;
    QRect r = rect();
    int w = std::min(20, r.width() / 5);
    switch (style_) {
        case Style::Date:
            parts.push_back({kNextPart, QRect(r.right() - w + 1, 0, w, r.height())});
            parts.push_back({kPreviousPart, QRect(r.right() - 2 * w + 1, 0, w, r.height())});
            parts.push_back({kCalendarPart, QRect(r.right() - 3 * w + 1, 0, w, r.height())});
            parts.push_back({kBody, QRect(0, 0, r.width() - 3 * w, r.height())});
            break;
        case Style::Number:
            parts.push_back({kUpPart, QRect(r.right() - w + 1, 0, w, r.height() / 2)});
            parts.push_back(
                {kDownPart, QRect(r.right() - w + 1, r.height() / 2, w, r.height() - r.height() / 2)});
            parts.push_back({kBody, QRect(0, 0, r.width() - w, r.height())});
            break;
        case Style::Split:
            parts.push_back({kDropPart, QRect(r.right() - w + 1, 0, w, r.height())});
            parts.push_back({kMainPart, QRect(0, 0, r.width() - w, r.height())});
            break;
        default:
            parts.push_back({kBody, r});
            break;
    }
    return parts;
}
int KitMultiButton::PartAt(QPoint pos) const {
    for (const auto& [part, r] : PartRects())
        if (r.contains(pos)) return part;
    return -1;
}
void KitMultiButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPalette pal = palette();
    QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor face = pal.color(QPalette::Button);
    if (style_ == Style::Color && color_) face = ArgbColor(color_);
    p.setPen(pal.color(QPalette::Mid));
    p.setBrush(face);
    p.drawRoundedRect(frame, 3, 3);
    for (const auto& [part, r] : PartRects()) {
        if (part == hover_ || part == pressed_)
            p.fillRect(r.adjusted(1, 1, -1, -1),
                       pal.color(QPalette::Highlight).darker(part == pressed_ ? 130 : 100));
        p.setPen(style_ == Style::Color && color_ ? (face.lightness() > 128 ? Qt::black : Qt::white)
                                                  : pal.color(QPalette::ButtonText));
        if (part == kBody || (style_ == Style::Split && part == kMainPart)) {
            p.setPen(style_ != Style::Color && color_ ? ArgbColor(color_) : p.pen().color());
            p.drawText(r, Qt::AlignCenter, caption_);
            continue;
        }
        // Small drawn glyphs: a calendar sheet, or triangles pointing the way the part steps.
        QColor ink = p.pen().color();
        QPointF c = QRectF(r).center();
        double u = std::min(r.width(), r.height()) / 5.0;
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        QPolygonF tri;
        if (style_ == Style::Date && part == kCalendarPart) {
            p.setPen(QPen(ink, 1.2));
            p.setBrush(Qt::NoBrush);
            QRectF sheet(c.x() - 1.6 * u, c.y() - 1.4 * u, 3.2 * u, 2.9 * u);
            p.drawRect(sheet);
            p.fillRect(QRectF(sheet.left(), sheet.top(), sheet.width(), 0.8 * u), ink);
        } else if ((style_ == Style::Date && part == kPreviousPart)) {
            tri << QPointF(c.x() - u, c.y()) << QPointF(c.x() + u, c.y() - 1.3 * u)
                << QPointF(c.x() + u, c.y() + 1.3 * u);
        } else if (style_ == Style::Date) {
            tri << QPointF(c.x() + u, c.y()) << QPointF(c.x() - u, c.y() - 1.3 * u)
                << QPointF(c.x() - u, c.y() + 1.3 * u);
        } else if (part == kUpPart) {
            tri << QPointF(c.x(), c.y() - 0.8 * u) << QPointF(c.x() - 1.3 * u, c.y() + 0.8 * u)
                << QPointF(c.x() + 1.3 * u, c.y() + 0.8 * u);
        } else {
            tri << QPointF(c.x(), c.y() + 0.8 * u) << QPointF(c.x() - 1.3 * u, c.y() - 0.8 * u)
                << QPointF(c.x() + 1.3 * u, c.y() - 0.8 * u);
        }
        if (!tri.isEmpty()) p.drawPolygon(tri);
        p.setFont(font());
        p.setPen(pal.color(QPalette::Mid));
        p.drawLine(r.topLeft(), r.bottomLeft());
    }
}
void KitMultiButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        pressed_ = PartAt(e->position().toPoint());
        if (pressed_ >= 0) emit PartPressed(pressed_);
    }
    if (e->button() == Qt::RightButton) rightPressed_ = PartAt(e->position().toPoint());
    update();
}
void KitMultiButton::mouseReleaseEvent(QMouseEvent* e) {
    int part = pressed_;
    pressed_ = -1;
    update();
    if (e->button() == Qt::LeftButton && part >= 0 && PartAt(e->position().toPoint()) == part)
        emit PartClicked(part);
    if (e->button() == Qt::RightButton) {
        const int right = rightPressed_;
        rightPressed_ = -1;
        if (right >= 0 && PartAt(e->position().toPoint()) == right) emit PartRightClicked(right);
    }
}
void KitMultiButton::mouseMoveEvent(QMouseEvent* e) {
    int h = PartAt(e->position().toPoint());
    if (h != hover_) {
        hover_ = h;
        update();
    }
}
void KitMultiButton::leaveEvent(QEvent*) {
    hover_ = -1;
    update();
}

// ================================================================================================
// KitCalendar
KitCalendar::KitCalendar(QWidget* parent) : QCalendarWidget(parent) {
    setGridVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setLocale(QLocale(QLocale::Chinese, QLocale::China));
    setFirstDayOfWeek(Qt::Monday);
    connect(this, &QCalendarWidget::clicked, this, [this](QDate d) {
        if (softBound_ && bound_.isValid() && d > bound_) return;
        emit DayPicked(d.toString(QStringLiteral("yyyy-MM-dd")));
    });
    connect(this, &QCalendarWidget::currentPageChanged, this, [this](int year, int month) {
        if (!settingByProgram_) emit PageTurned(year, month);
    });
}
std::string KitCalendar::DateText() const {
    CheckWindowThread("KitCalendar::DateText");
    return FromQ(selectedDate().toString(QStringLiteral("yyyy-MM-dd")));
}
void KitCalendar::SetDateText(const std::string& day) {
    CheckWindowThread("KitCalendar::SetDateText");
    QDate d = QDate::fromString(ToQ(day).left(10), QStringLiteral("yyyy-MM-dd"));
    const QScopedValueRollback byProgram(settingByProgram_, true);
    if (d.isValid()) setSelectedDate(d);
}
void KitCalendar::SetDateBound(const std::string& day) {
    CheckWindowThread("KitCalendar::SetDateBound");
    QDate d = QDate::fromString(ToQ(day).left(10), QStringLiteral("yyyy-MM-dd"));
    const QScopedValueRollback byProgram(settingByProgram_, true);
    bound_ = d;
    if (softBound_) {
        updateCells();
        return;
    }
    setMaximumDate(d.isValid() ? d : QDate(7999, 12, 31));
}

void KitCalendar::SetBoundKeepsNavigation(bool keep) {
    CheckWindowThread("KitCalendar::SetBoundKeepsNavigation");
    softBound_ = keep;
    const QScopedValueRollback byProgram(settingByProgram_, true);
    setMaximumDate(keep || !bound_.isValid() ? QDate(7999, 12, 31) : bound_);
    updateCells();
}

void KitCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const {
    QCalendarWidget::paintCell(painter, rect, date);
    if (softBound_ && bound_.isValid() && date > bound_) painter->fillRect(rect, QColor(0, 0, 0, 150));
}
std::string KitCalendar::DateBound() const {
    CheckWindowThread("KitCalendar::DateBound");
    if (softBound_) return FromQ(bound_.toString(QStringLiteral("yyyy-MM-dd")));
    return FromQ(maximumDate().toString(QStringLiteral("yyyy-MM-dd")));
}
