#include "harvane/mining/theme_day_view.h"

#include <QPointer>

#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "harvane/boards/daily_review_page.h"
#include "harvane/mining/theme_limit_up_cache.h"

namespace {

LoadGeneration pullbackWrites;
LoadGeneration reasonWrites;

template <class T>
T* FindIn(QWidget* window, const char* name) {
    if (!window) return nullptr;
    if (window->objectName() == QString::fromUtf8(name)) return qobject_cast<T*>(window);
    return window->findChild<T*>(QString::fromUtf8(name));
}

// Runs `write` at once on the window thread, else hands it over as the newest write of `writes`.
void WriteNowOrPost(LoadGeneration& writes, QWidget* window, std::function<void()> write) {
    const auto token = writes.Begin();
    if (IsWindowThread())
        write();
    else
        writes.Post(window, token, std::move(write));
}

}  // namespace

SuperList* CreatePullbackList(QWidget* parent) {
    auto* list = Named(new SuperList(parent), kPullbackListName);
    struct Column {
        const char* title;
        int width;
    };
    static constexpr Column kColumns[kPullbackColumnCount] = {
        {"编号", 40}, {"股票", 90}, {"涨幅", 70}, {"题材", 180}, {"代码", 0}};
    for (const Column& c : kColumns) list->InsertColumn(c.title, c.width);
    list->SetRowHeight(kPullbackRowHeight);
    return list;
}

KitLabel* CreateBoomReasonLabel(QWidget* parent) {
    auto* label = Named(new KitLabel({}, parent), kBoomReasonLabelName);
    label->setWordWrap(true);
    return label;
}

void ShowThemePullbackRows(QWidget* window, std::vector<ListRow> rows, bool failed, std::string day) {
    QPointer<QWidget> target(window);
    WriteNowOrPost(pullbackWrites, window, [target, rows = std::move(rows), failed, day = std::move(day)] {
        auto* list = FindIn<SuperList>(target.data(), kPullbackListName);
        if (!list) return;
        list->DeleteAllRows();
        WriteListRows(list, rows);
        NoteLoadOutcome(list, failed, day);
    });
}

void ShowBoomReason(QWidget* window, std::string reason) {
    QPointer<QWidget> target(window);
    WriteNowOrPost(reasonWrites, window, [target, reason = std::move(reason)] {
        if (auto* label = FindIn<KitLabel>(target.data(), kBoomReasonLabelName)) label->SetText(reason);
    });
}
