#pragma once
// The kit list boxes of the strip's views: their item templates and rows written into them.
// A row (ListRow) holds one text and colour per element of the item; its height is the item's.
#include <initializer_list>
#include <vector>

#include "common/list_rows.h"

class KitListBox;

// One text element of an item template: its rectangle within the item and its font size (微软雅黑).
struct ListElement {
    int element;
    int x, y, width, height;
    int fontSize;
};

// The font of every template text.
inline constexpr const char* kTemplateFont = "微软雅黑";

// Lays out the elements of every item of the list.
void DefineListElements(KitListBox* list, int itemHeight, std::initializer_list<ListElement> elements);

// Appends one item per row and writes the row's elements that hold a text (with their colours).
void AppendListRows(KitListBox* list, const std::vector<ListRow>& rows);
