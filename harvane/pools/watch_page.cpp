#include "harvane/pools/watch_page.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QPointer>
#include <algorithm>
#include <memory>

#include "common/clock.h"
#include "common/datetime.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "harvane/boards/daily_review_page.h"  // WriteListRows

namespace {

constexpr const char* kFieldFont = "微软雅黑";

// The fields of the ten parts of a severe-movement entry: place and font size.
struct Field {
    int left, top, width, height, size;
};
constexpr Field kFields[kWatchEntryParts] = {
    {10, 3, 80, 18, 12},    {70, 5, 60, 18, 12},    {150, 5, 140, 20, 12}, {250, 5, 70, 20, 12},
    {40, 25, 300, 20, 14},  {125, 25, 200, 20, 14}, {30, 50, 200, 20, 12}, {10, 75, 300, 20, 12},
    {220, 50, 300, 20, 12}, {1, 25, 50, 20, 14},
};
constexpr int kSentencePart = 4;
constexpr int kTriggerFigureField = 5;
constexpr const Field& kSentenceField = kFields[kSentencePart];

// Where the trigger sentence's gap begins (its first blank) and where the rest after it begins, in bytes.
std::pair<std::size_t, std::size_t> SentenceGap(const std::string& sentence) {
    const std::size_t gap = std::min(sentence.find(' '), sentence.size());
    return {gap, std::min(sentence.find_first_not_of(' ', gap), sentence.size())};
}

// The rest of the trigger sentence in its place: where it stands in the whole sentence, up to the end of
// the sentence's field.
void DefineTriggerRestField(KitListBox& list) {
    const Field& f = kSentenceField;
    const std::string whole = kTriggerSentence;
    const int rest = f.left + QFontMetrics(PixelFont(kFieldFont, f.size))
                                  .horizontalAdvance(ToQ(whole.substr(0, SentenceGap(whole).second)));
    list.DefineField(kTriggerSentenceRestField,
                     QRect(rest, f.top, std::max(1, f.left + f.width - rest), f.height),
                     PixelFont(kFieldFont, f.size));
}

// Where `figure`, shown in the sentence's gap, needs more room than the gap gives, the rest of the sentence
// moves right (for every entry, not back while they stay) until it stands a digit's width clear of the
// figure, as the list keeps a figure clear of the next field of its line. Only the rest moves: the
// fields beside and below it keep their places.
void MakeRoomForTriggerFigure(KitListBox& list, const std::string& figure) {
    const QFont font = PixelFont(kFieldFont, kSentenceField.size);
    const QFontMetrics metrics(font);
    const QRect rest = list.FieldRect(kTriggerSentenceRestField);
    const int clear = list.FieldRect(kTriggerFigureField).left() + metrics.horizontalAdvance(ToQ(figure)) +
                      metrics.horizontalAdvance(QLatin1Char('0'));
    if (clear > rest.left())
        list.DefineField(kTriggerSentenceRestField, rest.translated(clear - rest.left(), 0), font);
}

}  // namespace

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
    DefineDeviationWatchFields(*serious_);
    right->addWidget(serious_, 1);
    row->addLayout(right, 2);
}

void WatchPage::ClearLists() {
    token_ = loads_.Begin();
    keyWatch_->DeleteAllRows();
    serious_->DeleteAllEntries();
    DefineTriggerRestField(*serious_);  // back in its place, as the list's other fields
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

void DefineDeviationWatchFields(KitListBox& list) {
    for (int i = 0; i < kWatchEntryParts; ++i) {
        const Field& f = kFields[i];
        list.DefineField(i, QRect(f.left, f.top, f.width, f.height), PixelFont(kFieldFont, f.size));
    }
    DefineTriggerRestField(list);
    list.SetEntryHeight(100);
}

void AddYiDongWatchRow(SuperList& list, const ListRow& row) {
    WriteListRows(&list, {row});
}

void AddDeviationWatchEntry(KitListBox& list, const WatchEntry& entry) {
    MakeRoomForTriggerFigure(list, entry[kTriggerFigureField].text);
    const int e = list.AddEntry();
    for (int part = 0; part < kWatchEntryParts; ++part)
        if (part != kSentencePart)
            list.SetFieldText(e, part, entry[std::size_t(part)].text, entry[std::size_t(part)].colour);
    // The trigger sentence in its two fields, either side of the gap that holds part 5.
    const ListCell& sentence = entry[kSentencePart];
    const auto [gap, rest] = SentenceGap(sentence.text);
    list.SetFieldText(e, kSentencePart, sentence.text.substr(0, gap), sentence.colour);
    list.SetFieldText(e, kTriggerSentenceRestField, sentence.text.substr(rest), sentence.colour);
}

ThreadHandle LoadYiDongWatchThread(WatchPage& page) {
    return page.StartYiDongWatch();
}

ThreadHandle LoadDeviationWatchThread(WatchPage& page) {
    return page.StartDeviationWatch();
}
