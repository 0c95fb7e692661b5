#pragma once
// Rows built as plain data (ListRow, common/list_rows.h) written into the kit's lists, and the item
// templates of list boxes. For a list box a row holds one text and colour per element of the item
// and its height is the item's; for a super list one text and colour per column.
#include <QColor>
#include <vector>

#include "common/list_rows.h"

class KitListBox;
class QModelIndex;
class QPainter;
class QStyleOptionViewItem;
class SuperList;

// A selected cell keeps its own colours: its text colour (up red, down green) and its mark (a coloured
// background) carry meaning and must stay readable under the selection. The kit's lists and tables
// paint a selected cell as an unselected one on a light tint of the selection colour, or on its own
// background with a frame in the selection colour. PrepareSelectedCell fills the cell's background and
// clears the selected state in `option`; after painting the cell, FinishSelectedCell draws the frame.
struct SelectedCellLook {
    bool selected = false;
    bool ownBackground = false;
    QColor selection;
};
SelectedCellLook PrepareSelectedCell(QPainter* painter, QStyleOptionViewItem& option,
                                     const QModelIndex& index);
void FinishSelectedCell(QPainter* painter, const QStyleOptionViewItem& option, const SelectedCellLook& look);

// Lays out the elements (ListElement, common/list_rows.h) of every item of the list, each text in
// the font kTemplateFont.
void DefineListElements(KitListBox* list, int itemHeight, const std::vector<ListElement>& elements);

// Appends one item per row and writes the row's elements that hold a text (with their colours).
void AppendListRows(KitListBox* list, const std::vector<ListRow>& rows);

// Appends the row to the super list (texts, colours of the cells that have one, height); returns its
// index.
int AddListRow(SuperList& list, const ListRow& row);
