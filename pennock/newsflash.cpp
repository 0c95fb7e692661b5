#include "pennock/newsflash.h"

#include <algorithm>
#include <set>

#include "common/hosts.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/kit/empty_view.h"
#include "common/kit/list_items.h"
#include "common/kit/widgets.h"
#include "common/text.h"
#include "pennock/globals.h"

std::string NewsflashUrl() {
    return ServiceUrl(ServiceKey::XuanGuBaoNewsHost,
                      "/api/v6/message/newsflash?limit=20&subj_ids=35&has_explain=false&platform=pcweb");
}

std::vector<ListRow> NewsflashRows(std::string_view answer) {
    std::vector<ListRow> rows;
    JsonReader reader;
    if (!reader.ParseJsonText(answer)) return rows;
    const int count = std::min(reader.GetCount("data.messages"), kNewsflashMessagesAsked);
    std::set<std::string> ids;
    for (int i = 0; i < count; ++i) {
        const JsonReader message = reader.GetItemReader(i, "data.messages");
        const std::string id = message.GetText("id"), title = message.GetText("title");
        // A message without its id or title is no message, and an id seen before is no new one.
        if (id.empty() || title.empty() || !ids.insert(id).second) continue;
        if (ContainsText(title, "资金流向") || ContainsText(title, "上午复盘")) continue;
        ListRow row;
        row.height = kNewsflashItemHeight;
        row.Set(kNewsflashTime, TimeOfDayText(message.GetText("created_at")), kCellWhite);
        row.Set(kNewsflashTitle, title, kCellWhite);
        rows.push_back(std::move(row));
    }
    return rows;
}

void FetchSectorNewsflash() {
    newsflashText.Set(HttpRequest(NewsflashUrl()));
}

void LayoutNewsflashList(QWidget&) {
    DefineListElements(newsflashListObject, kNewsflashItemHeight,
                       {{kNewsflashTime, 10, 5, 80, 20, 12}, {kNewsflashTitle, 70, 5, 500, 60, 15}});
}

void ShowSectorNewsflash(QWidget&) {
    KitListBox* list = newsflashListObject;
    if (!list) return;
    list->DeleteAllEntries();
    const std::string answer = newsflashText.Get();
    AppendListRows(list, NewsflashRows(answer));
    NoteLoadOutcome(list, !AnswerHoldsArray(answer, "data.messages"));
}
