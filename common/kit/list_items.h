#pragma once
// Rows built as plain data (ListRow, common/list_rows.h) written into the kit's lists, and the item
// templates of list boxes. For a list box a row holds one text and colour per element of the item
// and its height is the item's; for a super list one text and colour per column.
#include <vector>

#include "common/list_rows.h"

class KitListBox;
class SuperList;

// Lays out the elements (ListElement, common/list_rows.h) of every item of the list, each text in
// the font kTemplateFont.
void DefineListElements(KitListBox* list, int itemHeight, const std::vector<ListElement>& elements);

// Appends one item per row and writes the row's elements that hold a text (with their colours).
void AppendListRows(KitListBox* list, const std::vector<ListRow>& rows);

// Appends the row to the super list (texts, colours of the cells that have one, height); returns its
// index.
int AddListRow(SuperList& list, const ListRow& row);
