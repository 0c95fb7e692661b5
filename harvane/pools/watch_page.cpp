#include "harvane/pools/watch_page.h"

#include <QBoxLayout>
#include <QPointer>
#include <memory>

#include "common/clock.h"
#include "common/datetime.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "harvane/boards/daily_review_page.h"  // WriteListRows

WatchPage::WatchPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("WatchPage"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(10);

    auto* left = new QVBoxLayout;
    left->addWidget(Named(new KitLabel("重点监控", this), "标签_异动监管_重点监管"));
    keyWatch_ = Named(new SuperList(this), "超级列表框_异动监管_重点监控");
    struct Column {
        const char* title;
        int width;
    };
    for (const Column& c : {Column{"序号", 50}, Column{"股票名称", 110}, Column{"监控开始日期", 110},
                            Column{"监控结束日期", 110}, Column{"类别", 90}})
        keyWatch_->InsertColumn(c.title, c.width);
    keyWatch_->SetRowHeight(kWatchRowHeight);
    left->addWidget(keyWatch_, 1);
    row->addLayout(left, 3);

    auto* right = new QVBoxLayout;
    right->addWidget(Named(new KitLabel("严重异动", this), "标签_异动监管_严重异动"));
    serious_ = Named(new KitListBox(this), "列表框_异动监管_严重异动");
    serious_->setMinimumWidth(360);
    right->addWidget(serious_, 1);
    row->addLayout(right, 2);
}

void WatchPage::ClearLists() {
    token_ = loads_.Begin();
    keyWatch_->DeleteAllRows();
    serious_->DeleteAllEntries();
    SetEmptyViewNote(keyWatch_, "");
    SetEmptyViewNote(serious_, "");
}

namespace {

// Runs `load` on a worker and hands its result to `apply` on the window thread, unless the page's lists
// were cleared since the start.
template <class Load, class Apply>
ThreadHandle StartWatchLoad(WatchPage* page, LoadGeneration loads, LoadGeneration::Token token, Load load,
                            Apply apply) {
    QPointer<WatchPage> self(page);
    return StartThread([=](int) mutable {
        auto result = std::make_shared<decltype(load())>(load());
        loads.Post(self, token, [self, result, apply] {
            if (self) apply(*self, *result);
        });
        RunOnWindowThread(self, [self] {
            if (self) emit self->WatchLoadFinished();
        });
    });
}

}  // namespace

ThreadHandle WatchPage::StartYiDongWatch() {
    return StartWatchLoad(this, loads_, token_, LoadYiDongWatch,
                          [](WatchPage& page, const std::optional<std::vector<ListRow>>& rows) {
                              NoteLoadOutcome(page.KeyWatchList(), !rows, FormatDateTime(Now(), 1, 1));
                              for (const ListRow& row : rows.value_or(std::vector<ListRow>{}))
                                  AddYiDongWatchRow(*page.KeyWatchList(), row);
                          });
}

ThreadHandle WatchPage::StartDeviationWatch() {
    return StartWatchLoad(this, loads_, token_, LoadDeviationWatch,
                          [](WatchPage& page, const std::optional<std::vector<WatchEntry>>& entries) {
                              NoteLoadOutcome(page.SeriousMoveList(), !entries, FormatDateTime(Now(), 1, 1));
                              for (const WatchEntry& e : entries.value_or(std::vector<WatchEntry>{}))
                                  AddDeviationWatchEntry(*page.SeriousMoveList(), e);
                          });
}

void AddYiDongWatchRow(SuperList& list, const ListRow& row) {
    WriteListRows(&list, {row});
}

void AddDeviationWatchEntry(KitListBox& list, const WatchEntry& entry) {
    const int e = list.AddEntry();
    for (int part = 0; part < kWatchEntryParts; ++part)
        list.SetFieldText(e, part, entry[std::size_t(part)].text, entry[std::size_t(part)].colour);
}

ThreadHandle LoadYiDongWatchThread(WatchPage& page) {
    return page.StartYiDongWatch();
}

ThreadHandle LoadDeviationWatchThread(WatchPage& page) {
    return page.StartDeviationWatch();
}
