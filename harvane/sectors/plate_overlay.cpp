#include "harvane/sectors/plate_overlay.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <unordered_set>

#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/text.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/sectors/sector_state.h"
#include "harvane/sectors/sector_window.h"

namespace {

constexpr std::uint32_t kFound = 0xFFFFA500u;
constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;
constexpr int kRowHeight = 25;
const QPoint kOverlayBarPlace(520, 300);

KitToolBar* Bar(SectorWindow& window) {
    return window.Control<KitToolBar>("工具条_板块叠加");
}
KitEdit* SearchBox(SectorWindow& window) {
    return window.Control<KitEdit>("搜索框");
}
SuperList* HotPlates(SectorWindow& window) {
    return window.Control<SuperList>("超级列表框_热门题材");
}

void SetPopupVisible(SectorWindow& window, bool visible) {
    for (QWidget* part : {static_cast<QWidget*>(SearchBox(window)), static_cast<QWidget*>(HotPlates(window))})
        if (part) {
            part->setVisible(visible);
            if (visible) part->raise();
        }
}

// The popup closes once the focus has settled outside it (a move from the box to the list keeps it).
void ClosePopupUnlessFocused(SectorWindow& window) {
    QTimer::singleShot(0, &window, [w = QPointer<SectorWindow>(&window)] {
        if (!w) return;
        QWidget* focus = QApplication::focusWidget();
        if (focus && (focus == SearchBox(*w) || focus == HotPlates(*w))) return;
        SetPopupVisible(*w, false);
    });
}

// Takes the widget out of the layout that holds it, in the tree of layouts under `layout`.
void TakeOutOfLayouts(QLayout* layout, QWidget* widget) {
    if (!layout) return;
    layout->removeWidget(widget);
    for (int i = 0; i < layout->count(); ++i) TakeOutOfLayouts(layout->itemAt(i)->layout(), widget);
}

// The bar's buttons report losing the focus.
class BarFocus : public QObject {
  public:
    BarFocus(SectorWindow& window, QObject* parent) : QObject(parent), window_(&window) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut && window_) HideSearchPopupFromOverlayBar(*window_, 0);
        return false;
    }

  private:
    QPointer<SectorWindow> window_;
};

}  // namespace

// ---- plain parts ---------------------------------------------------------------------------------------

std::string HotPlatePicksUrl() {
    return KaiPanLaUrl(KaiPanLaHost::kList,
                       "a=TodayTopList&apiv=w32&Type=3&c=Search&PhoneOSNew=1&UserID=0&DeviceID="
                       "7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&VerSion=5.8.0.2&Token=0&");
}

std::vector<ListRow> BuildHotPlateRows(std::string_view answer, std::string_view plateDirectory,
                                       bool* failed) {
    std::vector<ListRow> rows;
    JsonReader reader;
    const JsonPath list = JsonPath().Key("list");
    const bool came = ReadListAnswer(reader, answer, list);
    if (failed) *failed = !came;
    if (!came) return rows;
    const int n = std::min(reader.GetCount(list), kHotPlatePickRows);
    std::unordered_set<std::string> codes;
    for (int k = 0; k < n; ++k) {
        const std::string code = reader.GetText(JsonPath(list).Index(std::size_t(k)).Key("ID"));
        if (code.empty() || !codes.insert(code).second) continue;  // no plate, or the same one again
        const int line = FindLineIndex(plateDirectory, code);
        ListRow row;
        row.height = kRowHeight;
        if (line > 0) {
            const std::string text = GetLineAt(plateDirectory, line);
            row.Set(0, text.substr(text.rfind('|') + 1), kFound);
        } else {
            row.Set(0, code, kUnknown);
        }
        row.Set(1, code);
        rows.push_back(std::move(row));
    }
    return rows;
}

// ---- the window ----------------------------------------------------------------------------------------

void LoadHotPlatePicksThread(SectorWindow& window) {
    CheckWindowThread("LoadHotPlatePicksThread");
    // Its own load: nothing else fills the list, and a window opened again starts a new one.
    static LoadGeneration loads;
    StartSectorLoad(window, loads, [](const SectorPost& post) {
        bool failed = false;
        std::vector<ListRow> rows =
            BuildHotPlateRows(DownloadText(HotPlatePicksUrl()), plateListLines.Get(), &failed);
        // An empty pick list says why: the day's hot plates did not come, or there are none.
        post([rows = std::move(rows), failed](SectorWindow& w) {
            SuperList* list = HotPlates(w);
            if (!list) return;
            list->DeleteAllRows();
            for (const ListRow& row : rows) AddListRow(*list, row);
            NoteLoadOutcome(list, failed);
        });
    });
}

void ShowOverlayBar(SectorWindow& window) {
    KitToolBar* bar = Bar(window);
    if (!bar) return;
    TakeOutOfLayouts(window.layout(), bar);
    bar->resize(bar->sizeHint());
    bar->move(kOverlayBarPlace);
    bar->raise();
    bar->show();
}

void HideOverlayBar(SectorWindow& window) {
    if (KitToolBar* bar = Bar(window)) bar->hide();
    SetPopupVisible(window, false);
}

void ShowSearchPopupForOverlay(SectorWindow& window, int button) {
    KitToolBar* bar = Bar(window);
    KitEdit* box = SearchBox(window);
    SuperList* list = HotPlates(window);
    if (!bar || !box || !list || button < 0 || button >= bar->ButtonCount()) return;
    overlayButtonIndex.store(button);
    const int left = bar->x() + kOverlayButtonWidth * button;
    box->move(left, bar->y() + bar->height());
    list->move(left, box->y() + box->height());
    SetPopupVisible(window, true);
}

void ResetOverlayButtonText(SectorWindow& window, int button) {
    KitToolBar* bar = Bar(window);
    if (!bar || button < 0 || button >= bar->ButtonCount()) return;
    bar->SetSelected(button, false);
    bar->SetCaption(button, kEmptyOverlayCaption);
}

void HideSearchPopupFromOverlayBar(SectorWindow& window, int argument) {
    if (argument == 0) ClosePopupUnlessFocused(window);
}

void SetSearchPopupVisibleFromList(SectorWindow& window, int argument) {
    if (argument != 0)
        SetPopupVisible(window, true);
    else
        ClosePopupUnlessFocused(window);
}

void SetSearchPopupVisibleFromBox(SectorWindow& window, int argument) {
    SetSearchPopupVisibleFromList(window, argument);
}

void PickOverlayPlate(SectorWindow& window, int row) {
    KitToolBar* bar = Bar(window);
    SuperList* list = HotPlates(window);
    if (!bar || !list || row < 0 || row >= list->RowCount()) return;
    const std::string name = list->Text(row, 0);
    // A plate is placed at most once.
    for (int b = 0; b < bar->ButtonCount(); ++b)
        if (bar->Caption(b) == name) return;
    const int button = overlayButtonIndex.load();
    bar->SetCaption(button, name);
    bar->SetSelected(button, true);
    overlayPlatesText.Update([&](std::string& text) { text += name + "|" + list->Text(row, 1) + "\r\n"; });
    list->hide();
}

void ConnectPlateOverlay(SectorWindow& window) {
    SectorWindow* w = &window;
    if (KitToolBar* bar = Bar(window)) {
        bar->setAutoFillBackground(true);
        bar->SetPressOnClick(false);
        for (int b = bar->ButtonCount(); b < kOverlayButtons; ++b)
            bar->AddButton(kEmptyOverlayCaption, kOverlayButtonWidth);
        auto* focus = new BarFocus(window, bar);
        for (int b = 0; b < bar->ButtonCount(); ++b) {
            bar->Button(b)->setFocusPolicy(Qt::ClickFocus);
            bar->Button(b)->installEventFilter(focus);
        }
        QObject::connect(bar, &KitToolBar::ButtonClicked, w, [w, bar](int button) {
            if (bar->Selected(button))
                ResetOverlayButtonText(*w, button);
            else
                ShowSearchPopupForOverlay(*w, button);
        });
    }
    if (KitEdit* box = SearchBox(window))
        QObject::connect(box, &KitEdit::FocusChanged, w,
                         [w](int state) { SetSearchPopupVisibleFromBox(*w, state); });
    if (SuperList* list = HotPlates(window)) {
        list->SetColumnTitle(0, "热门板块");
        list->SetColumnWidth(0, 150);
        QObject::connect(list, &SuperList::FocusChanged, w,
                         [w](int state) { SetSearchPopupVisibleFromList(*w, state); });
        QObject::connect(list, &SuperList::ItemEvent, w, [w](int row, int, int click) {
            if (click == SuperList::kLeftClick) PickOverlayPlate(*w, row);
        });
    }
}
