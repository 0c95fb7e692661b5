#pragma once
// The abnormal-movement watch page (page 5 of the main window): the close-watch list
// 超级列表框_异动监管_重点监控 under the label 标签_异动监管_重点监管, and the severe-movement entries
// 列表框_异动监管_严重异动 under 标签_异动监管_严重异动. Each opening clears both lists and starts the two
// loaders on workers; their rows and entries are written on the window thread in answer order. Clearing
// starts a new load generation: rows of loaders started before never appear.
#include <QWidget>
#include <vector>

#include "common/kit/kit.h"
#include "common/threads.h"
#include "harvane/pools/watch_lists.h"

class KitListBox;
class SuperList;

class WatchPage : public QWidget {
    Q_OBJECT
  public:
    explicit WatchPage(QWidget* parent = nullptr);

    SuperList* KeyWatchList() const { return keyWatch_; }     // 超级列表框_异动监管_重点监控
    KitListBox* SeriousMoveList() const { return serious_; }  // 列表框_异动监管_严重异动

    // Empties both lists; loaders started before write nothing more.
    void ClearLists();
    // Start the two loaders on workers.
    ThreadHandle StartYiDongWatch();
    ThreadHandle StartDeviationWatch();

  signals:
    // A loader ended (its rows or entries, if still current, are written by then).
    void WatchLoadFinished();

  private:
    SuperList* keyWatch_ = nullptr;
    KitListBox* serious_ = nullptr;
    LoadGeneration loads_;
    LoadGeneration::Token token_ = 0;
};

// The fields of a severe-movement entry, one per part (0-9), and one more that draws the rest of the
// trigger sentence after its gap: part 4's field shows the sentence up to the gap and this field, laid out
// where the rest stands in the whole sentence, shows the rest. The trigger figure (part 5) set in the gap
// then keeps a digit's width before the rest: where it is wider than the gap, the list moves the rest.
inline constexpr int kTriggerSentenceRestField = kWatchEntryParts;
// Lays out those fields and the entry height (the page does it when it makes the list).
void DefineDeviationWatchFields(KitListBox& list);

// Window thread: append one close-watch row / one severe-movement entry.
void AddYiDongWatchRow(SuperList& list, const ListRow& row);
void AddDeviationWatchEntry(KitListBox& list, const WatchEntry& entry);

// The loaders under the names the rest of the program uses: each starts its load on a worker.
ThreadHandle LoadYiDongWatchThread(WatchPage& page);
ThreadHandle LoadDeviationWatchThread(WatchPage& page);
