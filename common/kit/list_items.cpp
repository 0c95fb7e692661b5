#include "common/kit/list_items.h"

#include <QFont>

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
            if (!row.Text(element).empty()) list->SetFieldText(entry, element, row.Text(element), row.Colour(element));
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
