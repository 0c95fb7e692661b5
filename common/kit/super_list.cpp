#include "common/kit/super_list.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "common/kit/kit.h"
#include "common/kit/list_items.h"
#include "common/kit/super_list_run_on.h"
#include "common/sorting.h"

namespace {

struct SlotDef {
    SuperList::SlotKind kind = SuperList::SlotKind::Text;
    QRect rect;
    QFont font;
    bool defined = false;
    QPixmap picture;
    int textFlags = SuperList::kSlotTextFlags;
    bool runsOn = false;         // also drawn over the later cells of its row
    bool selectsRow = true;      // a press on it makes its row current
    bool clearsFigures = false;  // moves right past a figure of its cell's text on its line
    bool textAfter = false;      // the cell's text starts after it
};

struct SlotValue {
    QString text;
    std::uint32_t argb = 0;
    bool checked = false;
    bool visible = true;
};

struct CellExtra {
    std::vector<SlotValue> elements;
    std::optional<QFont> font;
};

struct Cell {
    QString text;
    std::uint32_t color = 0;
    std::uint32_t skin = 0;
    std::unique_ptr<CellExtra> extra;
};

struct Row {
    std::vector<Cell> cells;
    std::int64_t data = 0;
    std::uint32_t skin = 0;
    int height = 0;  // the height given to the row (0: the list's default); its least height
};

struct HeaderButton {
    bool present = false;
    QString caption;
    QRect rect;
    std::uint32_t text = 0;
    std::uint32_t back = 0;
    QPixmap picture;
};

struct HeaderTextElement {
    bool defined = false;
    QRect rect;
    QFont font;
    QString text;
    std::uint32_t argb = 0;
};

struct Column {
    QString title;
    Qt::Alignment alignment = Qt::AlignLeft;
    std::uint32_t titleColor = 0;
    std::optional<QFont> titleFont;
    std::vector<SlotDef> elements;
    HeaderButton button;
    std::vector<HeaderTextElement> headerTexts;
    int designedWidth = 0;    // the width the column was given: its least width
    int fittedWidth = 0;      // the width a figure widened it to (0: never widened since)
    bool linesWhole = false;  // a row grows to show every line of its cell here
};

// Rectangle of an element inside `cell`; a negative left counts from the right edge.
QRect PlaceIn(const QRect& cell, const QRect& r) {
    int left = r.left() >= 0 ? cell.left() + r.left() : cell.right() + 1 + r.left() - r.width();
    return QRect(left, cell.top() + r.top(), r.width(), r.height());
}

// Whether an item spanning `item` vertically lies on the text line `line`: the middle of either lies
// within the other.
bool OnLine(const QRect& item, const QRect& line) {
    return (item.center().y() >= line.top() && item.center().y() <= line.bottom()) ||
           (line.center().y() >= item.top() && line.center().y() <= item.bottom());
}

// Whether a slot shows anything in its cell.
bool SlotShown(const SlotDef& d, const SlotValue& v) {
    if (!d.defined || !v.visible) return false;
    switch (d.kind) {
        case SuperList::SlotKind::Text:
            return !v.text.isEmpty();
        case SuperList::SlotKind::ColorBlock:
            return v.argb != 0;
        case SuperList::SlotKind::Picture:
            return !d.picture.isNull();
        default:
            return true;
    }
}

// The text as drawn: CR LF and CR become line breaks, and the blank lines at the end (room left for
// the cell's elements) are not drawn.
QString DisplayText(const QString& text) {
    if (!text.contains(QLatin1Char('\r')) && !text.endsWith(QLatin1Char('\n'))) return text;
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (t.endsWith(QLatin1Char('\n'))) t.chop(1);
    return t;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
class SuperListModel : public QAbstractTableModel {
    friend class SuperList;

  public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(rows.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(columns.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const Cell* c = CellAt(index.row(), index.column());
        switch (role) {
            case Qt::DisplayRole:
                return c ? DisplayText(c->text) : QString();
            case Qt::ForegroundRole:
                if (c && c->color) return QBrush(ArgbColor(c->color));
                return {};
            case Qt::BackgroundRole: {
                std::uint32_t skin = c ? c->skin : 0;
                if (!skin && index.row() >= 0 && index.row() < int(rows.size()))
                    skin = rows[index.row()].skin;
                if (skin) return QBrush(ArgbColor(skin));
                return {};
            }
            case Qt::FontRole:
                if (c && c->extra && c->extra->font) return *c->extra->font;
                return {};
            case Qt::TextAlignmentRole:
                // A cell of several lines starts at the top, where its elements are laid out.
                if (index.column() < int(columns.size()))
                    return QVariant::fromValue(
                        columns[index.column()].alignment |
                        (c && c->text.contains(QLatin1Char('\n')) ? Qt::AlignTop : Qt::AlignVCenter));
                return {};
            default:
                return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= int(columns.size())) return {};
        if (role == Qt::DisplayRole) return columns[section].title;
        if (role == Qt::ForegroundRole && columns[section].titleColor)
            return QBrush(ArgbColor(columns[section].titleColor));
        if (role == Qt::FontRole && columns[section].titleFont) return *columns[section].titleFont;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(columns[section].alignment | Qt::AlignVCenter);
        return {};
    }

    const Cell* CellAt(int row, int column) const {
        if (row < 0 || row >= int(rows.size()) || column < 0) return nullptr;
        const Row& r = rows[row];
        return column < int(r.cells.size()) ? &r.cells[column] : nullptr;
    }
    // The cell for writing (created on demand); nullptr when out of range.
    Cell* MutableCell(int row, int column) {
        if (row < 0 || row >= int(rows.size()) || column < 0 || column >= int(columns.size())) return nullptr;
        Row& r = rows[row];
        if (column >= int(r.cells.size())) r.cells.resize(columns.size());
        return &r.cells[column];
    }
    SlotValue* MutableSlot(int row, int column, int slot) {
        if (slot < 0 || slot > 64) return nullptr;
        Cell* c = MutableCell(row, column);
        if (!c) return nullptr;
        if (!c->extra) c->extra = std::make_unique<CellExtra>();
        if (slot >= int(c->extra->elements.size())) c->extra->elements.resize(size_t(slot) + 1);
        return &c->extra->elements[slot];
    }
    const SlotValue* SlotAt(int row, int column, int slot) const {
        const Cell* c = CellAt(row, column);
        if (!c || !c->extra || slot < 0 || slot >= int(c->extra->elements.size())) return nullptr;
        return &c->extra->elements[slot];
    }
    void CellChanged(int row, int column) {
        QModelIndex i = index(row, column);
        emit dataChanged(i, i);
    }
    Row MakeRow(const std::vector<std::string>& texts, std::int64_t data) const {
        Row r;
        r.data = data;
        r.cells.resize(columns.size());
        for (size_t c = 0; c < texts.size() && c < columns.size(); ++c) r.cells[c].text = ToQ(texts[c]);
        return r;
    }

    std::vector<Row> rows;
    std::vector<Column> columns;
};

// ---------------------------------------------------------------------------------------------------
// Draws the cells, then the element elements laid out for their column.
class SuperListDelegate : public QStyledItemDelegate {
  public:
    SuperListDelegate(SuperList* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        // A selected cell keeps its own text colour and skin: the colours carry meaning (up red, down green).
        const SelectedCellLook look = PrepareSelectedCell(p, opt, index);
        QStyledItemDelegate::paint(p, opt, index);
        FinishSelectedCell(p, opt, look);
        PaintSlots(p, option, index);
        PaintRunOnSlots(p, option, index);
    }

    // The whole text of the cell at `index` when it is shown cut before one of its slots, else "".
    QString CutCellText(const QModelIndex& index) const {
        QStyleOptionViewItem option = TextOption(index);
        if (TextClearOfSlots(option, index).isNull()) return {};
        return option.text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    }

    // What is shown cut under `pos` in the cell at `index`: a slot of the cell, a slot running on into it
    // from the cell or an earlier one of its row, or else the cell's own text. Its whole text and the
    // rectangle where it shows; an empty text when nothing there is cut.
    std::pair<QString, QRect> CutTextAt(const QModelIndex& index, QPoint pos) const {
        const SuperListModel* m = list_->model_;
        for (int k = 0; k <= index.column() && k < int(m->columns.size()); ++k) {
            if (list_->isColumnHidden(k)) continue;
            const std::vector<SlotDef>& defs = m->columns[k].elements;
            for (size_t s = 0; s < defs.size(); ++s) {
                if (!defs[s].defined || !defs[s].runsOn) continue;
                const PlacedSlot placed = PlaceRunOn(index.sibling(index.row(), k), s);
                const QRect shown(
                    placed.rect.topLeft(),
                    QSize(QFontMetrics(defs[s].font).horizontalAdvance(placed.text), placed.rect.height()));
                if (placed.cut && shown.contains(pos)) return {placed.whole, shown};
            }
        }
        if (index.column() < int(m->columns.size())) {
            const std::vector<SlotDef>& defs = m->columns[index.column()].elements;
            if (std::any_of(defs.begin(), defs.end(), [](const SlotDef& d) { return d.clearsFigures; })) {
                const QStyleOptionViewItem option = TextOption(index);
                for (size_t s = 0; s < defs.size(); ++s) {
                    if (!defs[s].clearsFigures) continue;
                    const PlacedSlot placed = PlaceSlot(option, index, s);
                    const QRect shown = placed.rect & option.rect;
                    if (placed.cut && shown.contains(pos)) return {placed.whole, shown};
                }
            }
        }
        return {CutCellText(index), list_->visualRect(index)};
    }

    // Where slot `slot` of the cell at `index` lies in the view.
    QRect SlotRect(const QModelIndex& index, int slot) const {
        const SlotDef& d = list_->model_->columns[index.column()].elements[slot];
        if (!d.clearsFigures) return PlaceIn(list_->visualRect(index), d.rect);
        return PlaceSlot(TextOption(index), index, size_t(slot)).rect;
    }

    static void SetRunsOn(SuperList& list, int column, int slot, bool runsOn) {
        if (column < 0 || column >= int(list.model_->columns.size()) || slot < 0) return;
        auto& defs = list.model_->columns[column].elements;
        if (slot >= int(defs.size()) || defs[slot].kind != SuperList::SlotKind::Text) return;
        defs[slot].runsOn = runsOn;
        list.viewport()->update();
    }

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        StartTextAfterSlots(option, index);
        if (const QString clear = TextClearOfSlots(*option, index); !clear.isNull()) option->text = clear;
    }

  private:
    // A slot as shown: where it lies, its text as drawn and as a whole, and whether that is cut.
    struct PlacedSlot {
        QRect rect;
        QString text, whole;
        bool cut = false;
    };

    // Where the style draws the lines of a cell's text (an option the delegate has filled).
    struct TextLines {
        QStringList lines;  // as the delegate hands them
        int left = 0, right = 0, top = 0, width = 0, lineHeight = 0;
        Qt::Alignment alignment;
        QRect Box(int i) const { return QRect(left, top + i * lineHeight, width, lineHeight); }
        // The first column of line `i`'s ink.
        int InkLeft(int i, const QFontMetrics& metrics) const {
            const Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask;
            if (h == Qt::AlignRight) return right + 1 - metrics.horizontalAdvance(lines[i]);
            if (h == Qt::AlignHCenter) return (left + right + 1 - metrics.horizontalAdvance(lines[i])) / 2;
            return left;
        }
    };

    // The cell at `index` as the delegate fills it, with its text as the model holds it.
    QStyleOptionViewItem TextOption(const QModelIndex& index) const {
        QStyleOptionViewItem option;
        list_->initViewItemOption(&option);
        option.rect = list_->visualRect(index);
        QStyledItemDelegate::initStyleOption(&option, index);
        StartTextAfterSlots(&option, index);
        return option;
    }

    // The slots of the cell at `index` that its text starts after, as shown: the right end of the
    // rightmost (one past its last column), or nothing.
    std::optional<int> TextStartSlotsEnd(const QStyleOptionViewItem& option, const QModelIndex& index) const {
        const SuperListModel* m = list_->model_;
        if (index.column() >= int(m->columns.size())) return {};
        const std::vector<SlotDef>& defs = m->columns[index.column()].elements;
        const Cell* cell = m->CellAt(index.row(), index.column());
        if (!cell || !cell->extra) return {};
        std::optional<int> end;
        for (size_t s = 0; s < defs.size() && s < cell->extra->elements.size(); ++s)
            if (defs[s].textAfter && SlotShown(defs[s], cell->extra->elements[s]))
                end = std::max(end.value_or(option.rect.left()),
                               PlaceIn(option.rect, defs[s].rect).right() + 1);
        return end;
    }

    // A left-aligned cell text whose column asks so starts with its ink a digit's width after the slots
    // it starts after: the style places it past an empty decoration that wide.
    void StartTextAfterSlots(QStyleOptionViewItem* option, const QModelIndex& index) const {
        if (option->text.isEmpty() || !option->rect.isValid()) return;
        if ((option->displayAlignment & Qt::AlignHorizontal_Mask) != Qt::AlignLeft) return;
        if (option->features & QStyleOptionViewItem::HasDecoration) return;
        const std::optional<int> end = TextStartSlotsEnd(*option, index);
        if (!end) return;
        const QFontMetrics metrics(option->font);
        qsizetype lead = 0;  // the blanks the text begins with are part of the gap
        while (lead < option->text.size() && option->text[lead] == QLatin1Char(' ')) ++lead;
        const int want = *end + metrics.horizontalAdvance(QLatin1Char('0')) -
                         metrics.horizontalAdvance(option->text.left(lead));
        const int start = LayOutText(*option).left;
        if (want <= start) return;
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationPosition = QStyleOptionViewItem::Left;
        option->icon = QIcon();
        option->decorationSize = QSize(want - start, 1);
        // The style keeps margins around a decoration: take them off where they allow.
        const int over = LayOutText(*option).left - want;
        if (over > 0) option->decorationSize.setWidth(std::max(1, want - start - over));
    }

    TextLines LayOutText(const QStyleOptionViewItem& option) const {
        const QWidget* widget = option.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        // The style draws the text inside its text rectangle, a focus-frame margin and a pixel in.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget);
        TextLines t;
        // The delegate has turned the text's line breaks into line separators.
        t.lines = option.text.split(QChar::LineSeparator);
        t.lineHeight = QFontMetrics(option.font).lineSpacing();
        t.top = (option.displayAlignment & Qt::AlignTop)
                    ? area.top()
                    : area.center().y() - int(t.lines.size()) * t.lineHeight / 2;
        t.left = area.left() + margin;
        t.right = area.right() - margin;
        t.width = area.width();
        t.alignment = option.displayAlignment;
        return t;
    }

    // Where slot `s` of the cell at `index` lies (`option` as TextOption gives it) and the text it shows.
    // A text slot that keeps clear of figures starts, on a line of the cell's left-aligned text that is a
    // figure, a digit's width after the figure's ink; its text is cut with "…" where the rest of its
    // rectangle in the cell is too narrow.
    // Where a placed slot shows: its rectangle, reaching further left where its text runs on past the
    // rectangle's left edge (a right-aligned text that is not clipped).
    static QRect ShownRect(const PlacedSlot& placed, const SlotDef& d) {
        QRect r = placed.rect;
        if (d.kind == SuperList::SlotKind::Text && !placed.text.isEmpty())
            r.setLeft(
                std::min(r.left(), QFontMetrics(d.font).boundingRect(r, d.textFlags, placed.text).left()));
        return r;
    }

    PlacedSlot PlaceSlot(const QStyleOptionViewItem& option, const QModelIndex& index, size_t s) const {
        const SlotDef& d = list_->model_->columns[index.column()].elements[s];
        const SlotValue* v = list_->model_->SlotAt(index.row(), index.column(), int(s));
        PlacedSlot placed{PlaceIn(option.rect, d.rect), v ? DisplayText(v->text) : QString(), {}, false};
        placed.whole = placed.text;
        if (!d.clearsFigures || d.kind != SuperList::SlotKind::Text || placed.text.isEmpty()) return placed;
        if (!option.text.isEmpty() && (option.displayAlignment & Qt::AlignHorizontal_Mask) == Qt::AlignLeft) {
            const TextLines t = LayOutText(option);
            const QFontMetrics metrics(option.font);
            const int gap = metrics.horizontalAdvance(QLatin1Char('0'));
            for (int i = 0; i < int(t.lines.size()); ++i) {
                const QString& line = t.lines[i];
                if (!IsFigureText(line) || !OnLine(placed.rect, t.Box(i))) continue;
                const int clear = t.left + metrics.horizontalAdvance(line) + gap;
                if (placed.rect.left() < clear && placed.rect.right() >= t.left) placed.rect.moveLeft(clear);
            }
        }
        if ((d.textFlags & Qt::TextWordWrap) || placed.text.contains(QLatin1Char('\n'))) return placed;
        const QFontMetrics metrics(d.font);
        const int room = std::min(placed.rect.right(), option.rect.right()) + 1 - placed.rect.left();
        if (metrics.horizontalAdvance(placed.text) > room) {
            placed.text = metrics.elidedText(placed.text, Qt::ElideRight, std::max(0, room));
            placed.cut = true;
        }
        return placed;
    }

    // A text slot of the cell at `from` that runs on across the later cells of its row: its text ends a
    // digit's width before the first text or slot a later cell shows on its line, cut with "…" where it
    // needs more.
    PlacedSlot PlaceRunOn(const QModelIndex& from, size_t s) const {
        const SuperListModel* m = list_->model_;
        const SlotDef& d = m->columns[from.column()].elements[s];
        const SlotValue* v = m->SlotAt(from.row(), from.column(), int(s));
        PlacedSlot placed{PlaceIn(list_->visualRect(from), d.rect),
                          v && v->visible ? DisplayText(v->text) : QString(),
                          {},
                          false};
        placed.whole = placed.text;
        if (placed.text.isEmpty()) return placed;
        const QFontMetrics metrics(d.font);
        const int gap = metrics.horizontalAdvance(QLatin1Char('0'));
        const int start = placed.rect.left();
        const int width = metrics.horizontalAdvance(placed.text);
        int room = std::numeric_limits<int>::max();
        const auto narrow = [&](int left) {
            if (left > start) room = std::min(room, left - gap - start);
        };
        for (int c = from.column() + 1; c < int(m->columns.size()); ++c) {
            if (list_->isColumnHidden(c)) continue;
            const QModelIndex index = from.sibling(from.row(), c);
            const QRect cell = list_->visualRect(index);
            // Only cells the text reaches, up to a gap before them, can be in its way.
            if (cell.right() < start || cell.left() >= start + std::min(width, room) + gap) continue;
            const QStyleOptionViewItem option = TextOption(index);
            if (!option.text.isEmpty()) {
                const TextLines t = LayOutText(option);
                const QFontMetrics cellMetrics(option.font);
                for (int i = 0; i < int(t.lines.size()); ++i)
                    if (!t.lines[i].isEmpty() && OnLine(placed.rect, t.Box(i)))
                        narrow(t.InkLeft(i, cellMetrics));
            }
            const Cell* cellData = m->CellAt(index.row(), c);
            if (!cellData || !cellData->extra) continue;
            const std::vector<SlotDef>& defs = m->columns[c].elements;
            for (size_t k = 0; k < defs.size() && k < cellData->extra->elements.size(); ++k) {
                if (!SlotShown(defs[k], cellData->extra->elements[k])) continue;
                const QRect r = ShownRect(PlaceSlot(option, index, k), defs[k]);
                if (OnLine(placed.rect, r)) narrow(r.left());
            }
        }
        if (width > room) {
            placed.text = metrics.elidedText(placed.text, Qt::ElideRight, std::max(0, room));
            placed.cut = true;
        }
        return placed;
    }

    // A cell's text and its slots share the cell: each line of a left-aligned text ends a digit's width
    // before the first slot shown on that line right of where the text begins (a slot lies on a line when
    // its middle lies within the line or the line's middle within the slot). A line that needs more is cut
    // with "…"; a figure is never cut. Returns the text as shown when a line is cut, else a null text.
    QString TextClearOfSlots(const QStyleOptionViewItem& option, const QModelIndex& index) const {
        const SuperListModel* m = list_->model_;
        if (option.text.isEmpty() || index.column() >= int(m->columns.size())) return {};
        const std::vector<SlotDef>& defs = m->columns[index.column()].elements;
        const Cell* cell = m->CellAt(index.row(), index.column());
        if (defs.empty() || !cell || !cell->extra) return {};
        if ((option.displayAlignment & Qt::AlignHorizontal_Mask) != Qt::AlignLeft) return {};
        std::vector<QRect> shown;
        for (size_t s = 0; s < defs.size() && s < cell->extra->elements.size(); ++s)
            if (SlotShown(defs[s], cell->extra->elements[s]))
                shown.push_back(ShownRect(PlaceSlot(option, index, s), defs[s]));
        if (shown.empty()) return {};
        TextLines t = LayOutText(option);
        const QFontMetrics metrics(option.font);
        const int gap = metrics.horizontalAdvance(QLatin1Char('0'));
        // A text that starts after a slot is cut here at the cell's end too, so that it shows whole as a tip.
        const bool startsAfter = TextStartSlotsEnd(option, index).has_value();
        bool cut = false;
        for (int i = 0; i < int(t.lines.size()); ++i) {
            QString& line = t.lines[i];
            if (line.isEmpty() || IsFigureText(line)) continue;
            int room = startsAfter ? t.right + 1 - t.left : std::numeric_limits<int>::max();
            for (const QRect& r : shown)
                if (OnLine(r, t.Box(i)) && r.left() > t.left) room = std::min(room, r.left() - gap - t.left);
            if (room == std::numeric_limits<int>::max() || metrics.horizontalAdvance(line) <= room) continue;
            line = metrics.elidedText(line, Qt::ElideRight, std::max(0, room));
            cut = true;
        }
        return cut ? t.lines.join(QChar::LineSeparator) : QString();
    }

    // The text slots of the cells left of this one in its row that run on into it, drawn over it.
    void PaintRunOnSlots(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
        const SuperListModel* m = list_->model_;
        for (int k = 0; k < index.column() && k < int(m->columns.size()); ++k) {
            const std::vector<SlotDef>& defs = m->columns[k].elements;
            if (list_->isColumnHidden(k) || std::none_of(defs.begin(), defs.end(), [](const SlotDef& d) {
                    return d.defined && d.runsOn;
                }))
                continue;
            const Cell* cell = m->CellAt(index.row(), k);
            if (!cell || !cell->extra) continue;
            const QRect from = list_->visualRect(index.sibling(index.row(), k));
            p->save();
            p->setClipRect(option.rect, Qt::IntersectClip);
            for (size_t s = 0; s < defs.size() && s < cell->extra->elements.size(); ++s) {
                const SlotDef& d = defs[s];
                const SlotValue& v = cell->extra->elements[s];
                if (!d.defined || !d.runsOn || !v.visible || v.text.isEmpty()) continue;
                // A text that does not reach this cell, even whole, has nothing to draw here.
                if (from.left() + d.rect.left() +
                        QFontMetrics(d.font).horizontalAdvance(DisplayText(v.text)) <
                    option.rect.left())
                    continue;
                const PlacedSlot placed = PlaceRunOn(index.sibling(index.row(), k), s);
                p->setFont(d.font);
                p->setPen(v.argb ? ArgbColor(v.argb) : option.palette.color(QPalette::Text));
                p->drawText(placed.rect, d.textFlags, placed.text);
            }
            p->restore();
        }
    }

    void PaintSlots(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
        const SuperListModel* m = list_->model_;
        if (index.column() >= int(m->columns.size())) return;
        const std::vector<SlotDef>& defs = m->columns[index.column()].elements;
        if (defs.empty()) return;
        const Cell* cell = m->CellAt(index.row(), index.column());
        if (!cell || !cell->extra) return;
        // The cell's text, for the slots that keep clear of its figures.
        std::optional<QStyleOptionViewItem> textOption;
        p->save();
        // A slot never draws out of its cell (a text that may run past its own rectangle included).
        p->setClipRect(option.rect, Qt::IntersectClip);
        for (size_t s = 0; s < defs.size() && s < cell->extra->elements.size(); ++s) {
            const SlotDef& d = defs[s];
            const SlotValue& v = cell->extra->elements[s];
            if (!d.defined || !v.visible) continue;
            QRect r = PlaceIn(option.rect, d.rect);
            switch (d.kind) {
                case SuperList::SlotKind::ColorBlock:
                    if (v.argb) p->fillRect(r, ArgbColor(v.argb));
                    break;
                case SuperList::SlotKind::Text: {
                    if (v.text.isEmpty()) break;
                    PlacedSlot placed{r, DisplayText(v.text), {}, false};
                    if (d.runsOn) {
                        placed = PlaceRunOn(index, s);
                    } else if (d.clearsFigures) {
                        if (!textOption) {
                            textOption = option;
                            QStyledItemDelegate::initStyleOption(&*textOption, index);
                            StartTextAfterSlots(&*textOption, index);
                        }
                        placed = PlaceSlot(*textOption, index, s);
                    }
                    p->setFont(d.font);
                    p->setPen(v.argb ? ArgbColor(v.argb) : option.palette.color(QPalette::Text));
                    p->drawText(placed.rect, d.textFlags, placed.text);
                    break;
                }
                case SuperList::SlotKind::Picture:
                    if (!d.picture.isNull()) p->drawPixmap(r, d.picture);
                    break;
                case SuperList::SlotKind::Button: {
                    p->setRenderHint(QPainter::Antialiasing);
                    p->setPen(option.palette.color(QPalette::Mid));
                    p->setBrush(option.palette.color(QPalette::Button));
                    p->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
                    p->setFont(d.font);
                    p->setPen(v.argb ? ArgbColor(v.argb) : option.palette.color(QPalette::ButtonText));
                    p->drawText(r, Qt::AlignCenter | Qt::TextSingleLine, DisplayText(v.text));
                    break;
                }
                case SuperList::SlotKind::Check: {
                    QStyleOptionButton box;
                    box.rect = r;
                    box.state = QStyle::State_Enabled | (v.checked ? QStyle::State_On : QStyle::State_Off);
                    if (v.argb) box.palette.setColor(QPalette::Base, ArgbColor(v.argb));
                    list_->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p, list_);
                    break;
                }
            }
        }
        p->restore();
    }

    SuperList* list_;
};

// ---------------------------------------------------------------------------------------------------
// Header with optional buttons inside its cells.
class SuperListHeader : public QHeaderView {
  public:
    SuperListHeader(SuperList* list) : QHeaderView(Qt::Horizontal, list), list_(list) {
        setMouseTracking(true);
        setSectionsClickable(true);
        setHighlightSections(false);
    }

    QRect ButtonRect(int section) const {
        QRect cell(sectionViewportPosition(section), 0, sectionSize(section), height());
        return PlaceIn(cell, list_->model_->columns[section].button.rect);
    }
    int ButtonAt(QPoint pos) const {
        int s = logicalIndexAt(pos);
        if (s < 0 || s >= int(list_->model_->columns.size())) return -1;
        if (!list_->model_->columns[s].button.present) return -1;
        return ButtonRect(s).contains(pos) ? s : -1;
    }

  protected:
    void paintSection(QPainter* p, const QRect& rect, int section) const override {
        p->save();
        QHeaderView::paintSection(p, rect, section);
        p->restore();
        if (section < 0 || section >= int(list_->model_->columns.size())) return;
        const Column& column = list_->model_->columns[section];
        for (const HeaderTextElement& t : column.headerTexts) {
            if (!t.defined || t.text.isEmpty()) continue;
            p->save();
            p->setClipRect(rect);
            p->setFont(t.font);
            p->setPen(t.argb ? ArgbColor(t.argb) : palette().color(QPalette::ButtonText));
            p->drawText(PlaceIn(rect, t.rect), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, t.text);
            p->restore();
        }
        const HeaderButton& b = column.button;
        if (!b.present) return;
        QRect r = PlaceIn(rect, b.rect);
        if (!b.picture.isNull()) {
            p->save();
            if (section == hover_) p->fillRect(r, palette().color(QPalette::Button).lighter(150));
            p->drawPixmap(r, b.picture);
            p->restore();
            return;
        }
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        QColor back = b.back ? ArgbColor(b.back)
                             : palette().color(QPalette::Button).lighter(section == hover_ ? 150 : 125);
        p->setBrush(back);
        p->setPen(palette().color(QPalette::Mid));
        p->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        p->setPen(b.text ? ArgbColor(b.text) : palette().color(QPalette::ButtonText));
        p->drawText(r, Qt::AlignCenter, b.caption);
        p->restore();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        int b = ButtonAt(e->position().toPoint());
        if (b != hover_) {
            hover_ = b;
            viewport()->update();
            if (b >= 0) emit list_->HeaderButtonEvent(SuperList::kButtonHover, b);
        }
        QHeaderView::mouseMoveEvent(e);
    }
    void leaveEvent(QEvent* e) override {
        hover_ = -1;
        viewport()->update();
        QHeaderView::leaveEvent(e);
    }
    void mousePressEvent(QMouseEvent* e) override {
        pressedButton_ = e->button() == Qt::LeftButton ? ButtonAt(e->position().toPoint()) : -1;
        if (pressedButton_ >= 0) return;  // a button press is not a header click
        QHeaderView::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (pressedButton_ >= 0) {
            int b = pressedButton_;
            pressedButton_ = -1;
            if (ButtonAt(e->position().toPoint()) == b)
                emit list_->HeaderButtonEvent(SuperList::kButtonClicked, b);
            return;
        }
        QHeaderView::mouseReleaseEvent(e);
    }

  private:
    SuperList* list_;
    int hover_ = -1;
    int pressedButton_ = -1;
};

// ---------------------------------------------------------------------------------------------------
SuperList::SuperList(QWidget* parent) : QTableView(parent), model_(new SuperListModel(this)) {
    auto* header = new SuperListHeader(this);
    setHorizontalHeader(header);
    setModel(model_);
    setItemDelegate(new SuperListDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setShowGrid(false);
    setAlternatingRowColors(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(defaultRowHeight_);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(1);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) { emit HeaderClicked(column); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                emit CurrentRowChanged(current.isValid() ? current.row() : -1);
            });
}

SuperList::~SuperList() = default;

// ---- columns
int SuperList::InsertColumn(const std::string& title, int width, int index) {
    CheckWindowThread("SuperList::InsertColumn");
    int n = int(model_->columns.size());
    if (index < 0 || index > n) index = n;
    model_->beginInsertColumns(QModelIndex(), index, index);
    Column c;
    c.title = ToQ(title);
    c.designedWidth = width;
    model_->columns.insert(model_->columns.begin() + index, std::move(c));
    for (Row& r : model_->rows)
        if (index <= int(r.cells.size())) r.cells.insert(r.cells.begin() + index, Cell());
    model_->endInsertColumns();
    horizontalHeader()->resizeSection(index, width);
    return index;
}

int SuperList::ColumnCount() const {
    CheckWindowThread("SuperList::ColumnCount");
    return int(model_->columns.size());
}

void SuperList::DeleteColumn(int column) {
    CheckWindowThread("SuperList::DeleteColumn");
    if (column < 0 || column >= int(model_->columns.size())) return;
    model_->beginRemoveColumns(QModelIndex(), column, column);
    model_->columns.erase(model_->columns.begin() + column);
    for (Row& r : model_->rows)
        if (column < int(r.cells.size())) r.cells.erase(r.cells.begin() + column);
    model_->endRemoveColumns();
}

void SuperList::DeleteAllColumns() {
    CheckWindowThread("SuperList::DeleteAllColumns");
    model_->beginResetModel();
    model_->columns.clear();
    for (Row& r : model_->rows) r.cells.clear();
    model_->endResetModel();
}

void SuperList::SetColumnTitle(int column, const std::string& title) {
    CheckWindowThread("SuperList::SetColumnTitle");
    if (column < 0 || column >= int(model_->columns.size())) return;
    model_->columns[column].title = ToQ(title);
    emit model_->headerDataChanged(Qt::Horizontal, column, column);
}

std::string SuperList::ColumnTitle(int column) const {
    CheckWindowThread("SuperList::ColumnTitle");
    if (column < 0 || column >= int(model_->columns.size())) return {};
    return FromQ(model_->columns[column].title);
}

void SuperList::SetColumnWidth(int column, int width) {
    CheckWindowThread("SuperList::SetColumnWidth");
    if (column < 0 || column >= int(model_->columns.size())) return;
    model_->columns[column].designedWidth = width;
    model_->columns[column].fittedWidth = 0;
    horizontalHeader()->resizeSection(column, width);
}

int SuperList::ColumnWidth(int column) const {
    CheckWindowThread("SuperList::ColumnWidth");
    return horizontalHeader()->sectionSize(column);
}

void SuperList::SetColumnAlignment(int column, Qt::Alignment alignment) {
    CheckWindowThread("SuperList::SetColumnAlignment");
    if (column < 0 || column >= int(model_->columns.size())) return;
    model_->columns[column].alignment = alignment & Qt::AlignHorizontal_Mask;
    emit model_->headerDataChanged(Qt::Horizontal, column, column);
    if (!model_->rows.empty())
        emit model_->dataChanged(model_->index(0, column),
                                 model_->index(int(model_->rows.size()) - 1, column));
}

void SuperList::SetColumnTitleColor(int column, std::uint32_t argb) {
    CheckWindowThread("SuperList::SetColumnTitleColor");
    if (column < 0 || column >= int(model_->columns.size())) return;
    model_->columns[column].titleColor = argb;
    emit model_->headerDataChanged(Qt::Horizontal, column, column);
}

std::uint32_t SuperList::ColumnTitleColor(int column) const {
    CheckWindowThread("SuperList::ColumnTitleColor");
    if (column < 0 || column >= int(model_->columns.size())) return 0;
    return model_->columns[column].titleColor;
}

void SuperList::SetColumnTitleFont(int column, const QFont& font) {
    CheckWindowThread("SuperList::SetColumnTitleFont");
    if (column < 0 || column >= int(model_->columns.size())) return;
    model_->columns[column].titleFont = font;
    emit model_->headerDataChanged(Qt::Horizontal, column, column);
}

// ---- rows
int SuperList::AddRow(const std::vector<std::string>& texts, std::int64_t data) {
    return InsertRow(-1, texts, data);
}

int SuperList::InsertRow(int row, const std::vector<std::string>& texts, std::int64_t data) {
    CheckWindowThread("SuperList::InsertRow");
    int n = int(model_->rows.size());
    if (row < 0 || row > n) row = n;
    model_->beginInsertRows(QModelIndex(), row, row);
    model_->rows.insert(model_->rows.begin() + row, model_->MakeRow(texts, data));
    model_->endInsertRows();
    FitColumnsToRow(row);
    FitRowToLines(row);
    return row;
}

void SuperList::AddRows(const std::vector<std::vector<std::string>>& rows) {
    CheckWindowThread("SuperList::AddRows");
    if (rows.empty()) return;
    int n = int(model_->rows.size());
    model_->beginInsertRows(QModelIndex(), n, n + int(rows.size()) - 1);
    model_->rows.reserve(model_->rows.size() + rows.size());
    for (const auto& texts : rows) model_->rows.push_back(model_->MakeRow(texts, 0));
    model_->endInsertRows();
    for (int r = n; r < int(model_->rows.size()); ++r) {
        FitColumnsToRow(r);
        FitRowToLines(r);
    }
}

void SuperList::DeleteRow(int row) {
    CheckWindowThread("SuperList::DeleteRow");
    if (row < 0 || row >= int(model_->rows.size())) return;
    model_->beginRemoveRows(QModelIndex(), row, row);
    model_->rows.erase(model_->rows.begin() + row);
    model_->endRemoveRows();
}

void SuperList::DeleteAllRows() {
    CheckWindowThread("SuperList::DeleteAllRows");
    model_->beginResetModel();
    model_->rows.clear();
    model_->rows.shrink_to_fit();
    model_->endResetModel();
    // The figures that widened a column are gone: it is back at its designed width, unless the user has
    // resized it since.
    for (int c = 0; c < int(model_->columns.size()); ++c) {
        Column& column = model_->columns[c];
        if (column.fittedWidth > 0 && horizontalHeader()->sectionSize(c) == column.fittedWidth)
            horizontalHeader()->resizeSection(c, column.designedWidth);
        column.fittedWidth = 0;
    }
}

int SuperList::RowCount() const {
    CheckWindowThread("SuperList::RowCount");
    return int(model_->rows.size());
}

// ---- cells
void SuperList::SetText(int row, int column, const std::string& text) {
    CheckWindowThread("SuperList::SetText");
    if (Cell* c = model_->MutableCell(row, column)) {
        c->text = ToQ(text);
        model_->CellChanged(row, column);
        FitColumnToCell(row, column);
        if (model_->columns[column].linesWhole) FitRowToLines(row);
    }
}

std::string SuperList::Text(int row, int column) const {
    CheckWindowThread("SuperList::Text");
    const Cell* c = model_->CellAt(row, column);
    return c ? FromQ(c->text) : std::string();
}

void SuperList::SetTextColor(int row, int column, std::uint32_t argb) {
    CheckWindowThread("SuperList::SetTextColor");
    if (Cell* c = model_->MutableCell(row, column)) {
        c->color = argb;
        model_->CellChanged(row, column);
    }
}

std::uint32_t SuperList::TextColor(int row, int column) const {
    CheckWindowThread("SuperList::TextColor");
    const Cell* c = model_->CellAt(row, column);
    return c ? c->color : 0;
}

void SuperList::SetCellSkin(int row, int column, std::uint32_t argb) {
    CheckWindowThread("SuperList::SetCellSkin");
    if (Cell* c = model_->MutableCell(row, column)) {
        c->skin = argb;
        model_->CellChanged(row, column);
    }
}

std::uint32_t SuperList::CellSkin(int row, int column) const {
    CheckWindowThread("SuperList::CellSkin");
    const Cell* c = model_->CellAt(row, column);
    return c ? c->skin : 0;
}

void SuperList::SetRowSkin(int row, std::uint32_t argb) {
    CheckWindowThread("SuperList::SetRowSkin");
    if (row < 0 || row >= int(model_->rows.size())) return;
    model_->rows[row].skin = argb;
    if (!model_->columns.empty())
        emit model_->dataChanged(model_->index(row, 0), model_->index(row, int(model_->columns.size()) - 1));
}

void SuperList::ClearSkins() {
    CheckWindowThread("SuperList::ClearSkins");
    for (Row& r : model_->rows) {
        r.skin = 0;
        for (Cell& c : r.cells) c.skin = 0;
    }
    viewport()->update();
}

void SuperList::SetCellFont(int row, int column, const QFont& font) {
    CheckWindowThread("SuperList::SetCellFont");
    if (Cell* c = model_->MutableCell(row, column)) {
        if (!c->extra) c->extra = std::make_unique<CellExtra>();
        c->extra->font = font;
        model_->CellChanged(row, column);
        FitColumnToCell(row, column);
        if (model_->columns[column].linesWhole) FitRowToLines(row);
    }
}

void SuperList::SetColumnLinesWhole(int column, bool whole) {
    CheckWindowThread("SuperList::SetColumnLinesWhole");
    if (column < 0 || column >= int(model_->columns.size())) return;
    model_->columns[column].linesWhole = whole;
    for (int r = 0; r < int(model_->rows.size()); ++r) FitRowToLines(r);
}

void SuperList::FitRowToLines(int row) {
    if (row < 0 || row >= int(model_->rows.size())) return;
    // Lists without such a column keep every height as given.
    if (std::none_of(model_->columns.begin(), model_->columns.end(),
                     [](const Column& c) { return c.linesWhole; }))
        return;
    const Row& r = model_->rows[row];
    int height = r.height > 0 ? r.height : defaultRowHeight_;
    for (int c = 0; c < int(model_->columns.size()) && c < int(r.cells.size()); ++c) {
        const Cell& cell = r.cells[c];
        if (!model_->columns[c].linesWhole || cell.text.isEmpty() || isColumnHidden(c)) continue;
        const QFontMetrics metrics(cell.extra && cell.extra->font ? *cell.extra->font : font());
        // The lines start at the top of the cell, a pixel in; one more below keeps the last off the edge.
        const int lines = int(DisplayText(cell.text).count(QLatin1Char('\n'))) + 1;
        height = std::max(height, lines * metrics.lineSpacing() + 2);
    }
    if (verticalHeader()->sectionSize(row) != height) verticalHeader()->resizeSection(row, height);
}

void SuperList::FitColumnsToRow(int row) {
    for (int c = 0; c < int(model_->columns.size()); ++c) FitColumnToCell(row, c);
}

void SuperList::FitColumnToCell(int row, int column) {
    const Cell* cell = model_->CellAt(row, column);
    if (!cell || cell->text.isEmpty() || isColumnHidden(column)) return;
    const int width = horizontalHeader()->sectionSize(column);
    if (width <= 0) return;
    // The cell draws its text between two margins of the style; a text wider than that is elided.
    if (textMargin_ < 0 || font() != advanceFont_) {
        advanceFont_ = font();
        charAdvances_.clear();
        textMargin_ = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    }
    const int room = width - 2 * textMargin_ - 1;
    const bool ownFont = cell->extra && cell->extra->font;
    const QFontMetrics metrics(ownFont ? *cell->extra->font : advanceFont_);
    int widest = 0;
    for (const QString& line : DisplayText(cell->text).split(QLatin1Char('\n'))) {
        if (!IsFigureText(line)) continue;
        // Filling thousands of rows measures every text: the sum of the characters' own advances, with
        // room for their rounding (up to half a pixel each) and a little more, settles most of them
        // without laying the text out.
        if (!ownFont) {
            int sum = 0;
            bool plain = true;
            for (const QChar ch : line) {
                if (ch.isSurrogate() || ch.isMark()) {
                    plain = false;
                    break;
                }
                auto [it, added] = charAdvances_.try_emplace(ch.unicode(), 0);
                if (added) it->second = metrics.horizontalAdvance(ch);
                sum += it->second;
            }
            if (plain && sum + int(line.size()) / 2 + kAdvanceSlack <= room) continue;
        }
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    if (widest <= room) return;
    // A widened column keeps the designed columns' gap between its figure and the next column's text: a
    // digit's width beyond the margins.
    const int fitted = widest + 2 * textMargin_ + 1 + metrics.horizontalAdvance(QLatin1Char('0'));
    model_->columns[column].fittedWidth = fitted;
    horizontalHeader()->resizeSection(column, fitted);
}

// ---- row data
void SuperList::SetRowData(int row, std::int64_t data) {
    CheckWindowThread("SuperList::SetRowData");
    if (row >= 0 && row < int(model_->rows.size())) model_->rows[row].data = data;
}

std::int64_t SuperList::RowData(int row) const {
    CheckWindowThread("SuperList::RowData");
    return row >= 0 && row < int(model_->rows.size()) ? model_->rows[row].data : 0;
}

// ---- current row, scrolling, heights
int SuperList::CurrentRow() const {
    CheckWindowThread("SuperList::CurrentRow");
    QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void SuperList::SetCurrentRow(int row) {
    CheckWindowThread("SuperList::SetCurrentRow");
    if (row < 0 || row >= int(model_->rows.size())) {
        selectionModel()->clearCurrentIndex();
        selectionModel()->clearSelection();
        return;
    }
    int column = currentIndex().isValid() ? currentIndex().column() : 0;
    selectionModel()->setCurrentIndex(model_->index(row, std::max(0, column)),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void SuperList::ScrollToRow(int row) {
    CheckWindowThread("SuperList::ScrollToRow");
    if (row < 0 || row >= int(model_->rows.size()) || model_->columns.empty()) return;
    int column = std::max(0, columnAt(0));
    scrollTo(model_->index(row, column), QAbstractItemView::EnsureVisible);
}

void SuperList::SetRowHeight(int height) {
    CheckWindowThread("SuperList::SetRowHeight");
    defaultRowHeight_ = std::max(1, height);
    verticalHeader()->setDefaultSectionSize(defaultRowHeight_);
}

void SuperList::SetRowHeight(int row, int height) {
    CheckWindowThread("SuperList::SetRowHeight");
    if (row < 0 || row >= int(model_->rows.size())) return;
    model_->rows[row].height = std::max(1, height);
    verticalHeader()->resizeSection(row, model_->rows[row].height);
    FitRowToLines(row);
}

int SuperList::RowHeight(int row) const {
    CheckWindowThread("SuperList::RowHeight");
    return rowHeight(row);
}

void SuperList::SetHeaderHeight(int height) {
    CheckWindowThread("SuperList::SetHeaderHeight");
    horizontalHeader()->setFixedHeight(std::max(1, height));
}

void SuperList::LockDrawing() {
    CheckWindowThread("SuperList::LockDrawing");
    if (lockDepth_++ == 0) setUpdatesEnabled(false);
}

void SuperList::UnlockDrawing() {
    CheckWindowThread("SuperList::UnlockDrawing");
    if (lockDepth_ > 0 && --lockDepth_ == 0) setUpdatesEnabled(true);
}

// ---- element elements
void SuperList::DefineCellSlot(int column, int slot, SlotKind kind, QRect rect, const QFont& font,
                               int textFlags) {
    CheckWindowThread("SuperList::DefineCellSlot");
    if (column < 0 || column >= int(model_->columns.size()) || slot < 0 || slot > 64) return;
    auto& defs = model_->columns[column].elements;
    if (slot >= int(defs.size())) defs.resize(size_t(slot) + 1);
    defs[slot] = SlotDef{kind, rect, font, true, QPixmap(), textFlags};
    viewport()->update();
}

void SetCellSlotRunsOn(SuperList& list, int column, int slot, bool runsOn) {
    CheckWindowThread("SetCellSlotRunsOn");
    SuperListDelegate::SetRunsOn(list, column, slot, runsOn);
}

void SuperList::DefineCellPicture(int column, int slot, QRect rect, const QPixmap& picture) {
    CheckWindowThread("SuperList::DefineCellPicture");
    if (column < 0 || column >= int(model_->columns.size()) || slot < 0 || slot > 64) return;
    auto& defs = model_->columns[column].elements;
    if (slot >= int(defs.size())) defs.resize(size_t(slot) + 1);
    defs[slot] = SlotDef{SlotKind::Picture, rect, QFont(), true, picture};
    viewport()->update();
}

void SuperList::SetCellSlotSelectsRow(int column, int slot, bool selects) {
    CheckWindowThread("SuperList::SetCellSlotSelectsRow");
    if (column < 0 || column >= int(model_->columns.size()) || slot < 0) return;
    auto& defs = model_->columns[column].elements;
    if (slot < int(defs.size())) defs[slot].selectsRow = selects;
}

void SuperList::SetCellSlotClearsFigures(int column, int slot, bool clears) {
    CheckWindowThread("SuperList::SetCellSlotClearsFigures");
    if (column < 0 || column >= int(model_->columns.size()) || slot < 0) return;
    auto& defs = model_->columns[column].elements;
    if (slot >= int(defs.size()) || defs[slot].kind != SlotKind::Text) return;
    defs[slot].clearsFigures = clears;
    viewport()->update();
}

void SuperList::SetCellTextStartsAfterSlot(int column, int slot, bool after) {
    CheckWindowThread("SuperList::SetCellTextStartsAfterSlot");
    if (column < 0 || column >= int(model_->columns.size()) || slot < 0) return;
    auto& defs = model_->columns[column].elements;
    if (slot >= int(defs.size())) return;
    defs[slot].textAfter = after;
    viewport()->update();
}

bool SuperList::HasCellSlots(int column) const {
    CheckWindowThread("SuperList::HasCellSlots");
    if (column < 0 || column >= int(model_->columns.size())) return false;
    const auto& defs = model_->columns[column].elements;
    return std::any_of(defs.begin(), defs.end(), [](const SlotDef& d) { return d.defined; });
}

void SuperList::SetCellSlotText(int row, int column, int slot, const std::string& text, std::uint32_t argb) {
    CheckWindowThread("SuperList::SetCellSlotText");
    if (SlotValue* v = model_->MutableSlot(row, column, slot)) {
        v->text = ToQ(text);
        if (argb) v->argb = argb;
        model_->CellChanged(row, column);
    }
}

std::string SuperList::CellSlotText(int row, int column, int slot) const {
    CheckWindowThread("SuperList::CellSlotText");
    const SlotValue* v = model_->SlotAt(row, column, slot);
    return v ? FromQ(v->text) : std::string();
}

void SuperList::SetCellSlotColor(int row, int column, int slot, std::uint32_t argb) {
    CheckWindowThread("SuperList::SetCellSlotColor");
    if (SlotValue* v = model_->MutableSlot(row, column, slot)) {
        v->argb = argb;
        model_->CellChanged(row, column);
    }
}

std::uint32_t SuperList::CellSlotColor(int row, int column, int slot) const {
    CheckWindowThread("SuperList::CellSlotColor");
    const SlotValue* v = model_->SlotAt(row, column, slot);
    return v ? v->argb : 0;
}

void SuperList::SetCellSlotChecked(int row, int column, int slot, bool checked) {
    CheckWindowThread("SuperList::SetCellSlotChecked");
    if (SlotValue* v = model_->MutableSlot(row, column, slot)) {
        v->checked = checked;
        model_->CellChanged(row, column);
    }
}

bool SuperList::CellSlotChecked(int row, int column, int slot) const {
    CheckWindowThread("SuperList::CellSlotChecked");
    const SlotValue* v = model_->SlotAt(row, column, slot);
    return v && v->checked;
}

void SuperList::SetCellSlotVisible(int row, int column, int slot, bool visible) {
    CheckWindowThread("SuperList::SetCellSlotVisible");
    if (SlotValue* v = model_->MutableSlot(row, column, slot)) {
        v->visible = visible;
        model_->CellChanged(row, column);
    }
}

bool SuperList::CellSlotVisible(int row, int column, int slot) const {
    CheckWindowThread("SuperList::CellSlotVisible");
    const SlotValue* v = model_->SlotAt(row, column, slot);
    return v && v->visible;
}

// ---- header buttons
void SuperList::SetHeaderButton(int column, const std::string& caption, QRect rect, std::uint32_t textArgb,
                                std::uint32_t backArgb) {
    CheckWindowThread("SuperList::SetHeaderButton");
    if (column < 0 || column >= int(model_->columns.size())) return;
    model_->columns[column].button = HeaderButton{true, ToQ(caption), rect, textArgb, backArgb, QPixmap()};
    horizontalHeader()->viewport()->update();
}

void SuperList::SetHeaderPictureButton(int column, const QPixmap& picture, QRect rect) {
    CheckWindowThread("SuperList::SetHeaderPictureButton");
    if (column < 0 || column >= int(model_->columns.size())) return;
    model_->columns[column].button = HeaderButton{true, QString(), rect, 0, 0, picture};
    horizontalHeader()->viewport()->update();
}

bool SuperList::HasHeaderButton(int column) const {
    CheckWindowThread("SuperList::HasHeaderButton");
    return column >= 0 && column < int(model_->columns.size()) && model_->columns[column].button.present;
}

// ---- header text elements
void SuperList::DefineHeaderText(int column, int element, QRect rect, const QFont& font) {
    CheckWindowThread("SuperList::DefineHeaderText");
    if (column < 0 || column >= int(model_->columns.size()) || element < 0 || element > 64) return;
    auto& texts = model_->columns[column].headerTexts;
    if (element >= int(texts.size())) texts.resize(size_t(element) + 1);
    HeaderTextElement& t = texts[element];
    t.defined = true;
    t.rect = rect;
    t.font = font;
    horizontalHeader()->viewport()->update();
}

void SuperList::SetHeaderText(int column, int element, const std::string& text, std::uint32_t argb) {
    CheckWindowThread("SuperList::SetHeaderText");
    if (column < 0 || column >= int(model_->columns.size()) || element < 0 || element > 64) return;
    auto& texts = model_->columns[column].headerTexts;
    if (element >= int(texts.size())) texts.resize(size_t(element) + 1);
    texts[element].text = ToQ(text);
    if (argb) texts[element].argb = argb;
    horizontalHeader()->viewport()->update();
}

std::string SuperList::HeaderText(int column, int element) const {
    CheckWindowThread("SuperList::HeaderText");
    if (column < 0 || column >= int(model_->columns.size())) return {};
    const auto& texts = model_->columns[column].headerTexts;
    return element >= 0 && element < int(texts.size()) ? FromQ(texts[element].text) : std::string();
}

std::uint32_t SuperList::HeaderTextColor(int column, int element) const {
    CheckWindowThread("SuperList::HeaderTextColor");
    if (column < 0 || column >= int(model_->columns.size())) return 0;
    const auto& texts = model_->columns[column].headerTexts;
    return element >= 0 && element < int(texts.size()) ? texts[element].argb : 0;
}

void SuperList::RemoveHeaderButton(int column) {
    CheckWindowThread("SuperList::RemoveHeaderButton");
    if (column < 0 || column >= int(model_->columns.size())) return;
    model_->columns[column].button = HeaderButton{};
    horizontalHeader()->viewport()->update();
}

// ---- mouse
bool SuperList::SlotHit(const QModelIndex& index, QPoint pos, int* slot) const {
    if (!index.isValid() || index.column() >= int(model_->columns.size())) return false;
    const auto& defs = model_->columns[index.column()].elements;
    QRect cell = visualRect(index);
    for (int s = 0; s < int(defs.size()); ++s) {
        if (!defs[s].defined) continue;
        const SlotValue* v = model_->SlotAt(index.row(), index.column(), s);
        if (!v || !v->visible) continue;
        const QRect r = defs[s].clearsFigures
                            ? static_cast<const SuperListDelegate*>(itemDelegate())->SlotRect(index, s)
                            : PlaceIn(cell, defs[s].rect);
        if (r.contains(pos)) {
            *slot = s;
            return true;
        }
    }
    return false;
}

void SuperList::mousePressEvent(QMouseEvent* event) {
    QModelIndex index = indexAt(event->position().toPoint());
    int slot = -1;
    // A press on a slot whose click is its own moves neither the current row nor the selection.
    ownSlotPress_ = event->button() == Qt::LeftButton && SlotHit(index, event->position().toPoint(), &slot) &&
                    !model_->columns[index.column()].elements[slot].selectsRow;
    if (!ownSlotPress_) QTableView::mousePressEvent(event);
    pressed_ = index;
    if (event->button() == Qt::RightButton && index.isValid())
        emit ItemEvent(index.row(), index.column(), kRightClick);
}

void SuperList::mouseReleaseEvent(QMouseEvent* event) {
    if (!std::exchange(ownSlotPress_, false)) QTableView::mouseReleaseEvent(event);
    QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !index.isValid() || index != QModelIndex(pressed_)) return;
    int slot = -1;
    if (SlotHit(index, event->position().toPoint(), &slot)) {
        const auto& defs = model_->columns[index.column()].elements;
        if (defs[slot].kind == SlotKind::Check) {
            SlotValue* v = model_->MutableSlot(index.row(), index.column(), slot);
            v->checked = !v->checked;
            model_->CellChanged(index.row(), index.column());
        }
        emit SlotEvent(kSlotClicked, index.row(), index.column(), slot);
    }
    emit ItemEvent(index.row(), index.column(), kLeftClick);
}

void SuperList::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && event->button() == Qt::LeftButton)
        emit ItemEvent(index.row(), index.column(), kDoubleClick);
}

void SuperList::mouseMoveEvent(QMouseEvent* event) {
    // Dragging from a slot that selects no row selects none either.
    if (!ownSlotPress_ || !(event->buttons() & Qt::LeftButton)) QTableView::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    int slot = -1;
    if (SlotHit(index, event->position().toPoint(), &slot))
        HoverSlot(index.row(), index.column(), slot);
    else
        HoverSlot(-1, -1, -1);
    const int row = index.isValid() ? index.row() : -1, column = index.isValid() ? index.column() : -1;
    if (row == hoverRow_ && column == hoverColumn_) return;
    hoverRow_ = row;
    hoverColumn_ = column;
    emit CellHovered(row, column);
}

void SuperList::leaveEvent(QEvent* event) {
    QTableView::leaveEvent(event);
    HoverSlot(-1, -1, -1);
    hoverRow_ = hoverColumn_ = -1;
    emit PointerLeft();
}

void SuperList::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    if (event->reason() != Qt::PopupFocusReason) emit FocusChanged(1);
}

void SuperList::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason) emit FocusChanged(0);
}

QAbstractItemModel* SuperList::Model() const {
    return model_;
}

// ---- column sort
std::int64_t SortSuperListByColumn(SuperList* list, int column, int mode, bool caseSensitive,
                                   bool ascending) {
    CheckWindowThread("SortSuperListByColumn");
    QElapsedTimer timer;
    timer.start();
    if (!list) return 0;
    SuperListModel* m = list->model_;
    const int rowCount = int(m->rows.size());
    if (column < 0 || column >= int(m->columns.size()) || rowCount < 2) return timer.elapsed();
    if (mode < 0 || mode > 3) mode = kSortText;
    const int current = list->CurrentRow();

    // Build the order by inserting each row where its key goes.
    std::vector<std::string> keys;
    std::vector<int> order;
    keys.reserve(size_t(rowCount));
    order.reserve(size_t(rowCount));
    for (int r = 0; r < rowCount; ++r) {
        const Cell* c = m->CellAt(r, column);
        std::string text = c ? FromQ(c->text.trimmed()) : std::string();
        if (mode == 3) {
            int p = text == "假" ? r + 1 : 1;
            order.insert(order.begin() + (p - 1), r);
            continue;
        }
        int p = SortedInsertPosition(keys, text, mode, caseSensitive);
        keys.insert(keys.begin() + (p - 1), std::move(text));
        order.insert(order.begin() + (p - 1), r);
    }
    if (!ascending) std::reverse(order.begin(), order.end());

    // Move the texts and data; every other cell attribute stays with its place.
    std::vector<std::vector<QString>> texts(static_cast<size_t>(rowCount));
    std::vector<std::int64_t> data(static_cast<size_t>(rowCount));
    for (int r = 0; r < rowCount; ++r) {
        Row& row = m->rows[r];
        texts[r].reserve(row.cells.size());
        for (Cell& c : row.cells) texts[r].push_back(std::move(c.text));
        data[r] = row.data;
    }
    int newCurrent = -1;
    for (int k = 0; k < rowCount; ++k) {
        int source = order[k];
        Row& row = m->rows[k];
        std::vector<QString>& from = texts[source];
        if (row.cells.size() < from.size()) row.cells.resize(from.size());
        for (size_t c = 0; c < row.cells.size(); ++c)
            row.cells[c].text = c < from.size() ? std::move(from[c]) : QString();
        row.data = data[source];
        if (source == current) newCurrent = k;
    }
    emit m->dataChanged(m->index(0, 0), m->index(rowCount - 1, int(m->columns.size()) - 1));
    // The heights stay with the places; a row whose lines must show whole fits its new texts.
    if (std::any_of(m->columns.begin(), m->columns.end(), [](const Column& c) { return c.linesWhole; }))
        for (int r = 0; r < rowCount; ++r) list->FitRowToLines(r);
    if (newCurrent >= 0) {
        list->SetCurrentRow(newCurrent);
        list->ScrollToRow(newCurrent);
    }
    return timer.elapsed();
}

bool SuperList::viewportEvent(QEvent* event) {
    // A cut slot text shows whole as a tip where the pointer rests on it; a cell text cut before one of
    // its slots where the pointer rests on the cell.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid()) {
            const auto [whole, where] =
                static_cast<SuperListDelegate*>(itemDelegate())->CutTextAt(index, help->pos());
            if (!whole.isEmpty()) {
                QToolTip::showText(help->globalPos(), whole, viewport(), where);
                return true;
            }
        }
    }
    return QTableView::viewportEvent(event);
}

void SuperList::HoverSlot(int row, int column, int slot) {
    if (row == slotRow_ && column == slotColumn_ && slot == hoverSlot_) return;
    if (hoverSlot_ >= 0) emit SlotEvent(kSlotLeft, slotRow_, slotColumn_, hoverSlot_);
    slotRow_ = row;
    slotColumn_ = column;
    hoverSlot_ = slot;
    if (slot >= 0) emit SlotEvent(kSlotEntered, row, column, slot);
}
