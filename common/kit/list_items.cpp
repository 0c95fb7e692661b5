#include "common/kit/list_items.h"

#include <QFont>
#include <QPainter>
#include <QStyleOptionViewItem>

#include "common/kit/super_list.h"
#include "common/kit/widgets.h"

void DefineListElements(KitListBox* list, int itemHeight, const std::vector<ListElement>& elements) {
    if (!list) return;
    list->SetEntryHeight(itemHeight);
    for (const ListElement& e : elements) {
        QFont font(QString::fromUtf8(kTemplateFont));
        font.setPixelSize(e.fontSize);
        list->DefineField(e.element, QRect(e.x, e.y, e.width, e.height), font);
    }
}

void AppendListRows(KitListBox* list, const std::vector<ListRow>& rows) {
    if (!list) return;
    for (const ListRow& row : rows) {
        const int entry = list->AddEntry();
        for (int element = 0; element < row.ColumnCount(); ++element)
            if (!row.Text(element).empty())
                list->SetFieldText(entry, element, row.Text(element), row.Colour(element));
    }
}

int AddListRow(SuperList& list, const ListRow& source) {
    std::vector<std::string> texts;
    texts.reserve(size_t(source.ColumnCount()));
    for (int c = 0; c < source.ColumnCount(); ++c) texts.push_back(source.Text(c));
    const int row = list.AddRow(texts);
    list.SetRowHeight(row, source.height);
    for (int c = 0; c < source.ColumnCount(); ++c)
        if (source.Colour(c)) list.SetTextColor(row, c, source.Colour(c));
    return row;
}

SelectedCellLook PrepareSelectedCell(QPainter* painter, QStyleOptionViewItem& option,
                                     const QModelIndex& index) {
    SelectedCellLook look;
    if (!(option.state & QStyle::State_Selected)) return look;
    look.selected = true;
    look.selection = option.palette.color(QPalette::Active, QPalette::Highlight);
    const QVariant back = index.data(Qt::BackgroundRole);
    look.ownBackground = back.isValid() && back.value<QBrush>().style() != Qt::NoBrush;
    if (!look.ownBackground) {
        // A quarter of the selection colour over the list's base: dark text of any hue stays readable.
        const QColor base = option.palette.color(QPalette::Base);
        const QColor tint = QColor::fromRgbF(base.redF() * 0.75f + look.selection.redF() * 0.25f,
                                             base.greenF() * 0.75f + look.selection.greenF() * 0.25f,
                                             base.blueF() * 0.75f + look.selection.blueF() * 0.25f);
        painter->fillRect(option.rect, tint);
    }
    option.state &= ~QStyle::State_Selected;
    return look;
}

void FinishSelectedCell(QPainter* painter, const QStyleOptionViewItem& option, const SelectedCellLook& look) {
    if (!look.selected || !look.ownBackground) return;
    painter->save();
    painter->setPen(QPen(look.selection, 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    painter->restore();
}
