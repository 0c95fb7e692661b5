#include "pennock/list_items.h"

#include <QFont>

#include "common/kit/widgets.h"

void DefineListElements(KitListBox* list, int itemHeight, std::initializer_list<ListElement> elements) {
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
            if (!row.Text(element).empty()) list->SetFieldText(entry, element, row.Text(element), row.Colour(element));
    }
}
