#include "harvane/sectors/keyboard_wizard.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <unordered_set>

#include "common/kit/controls.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/pinyin.h"  // ToUpperText
#include "harvane/boards/cache_days.h"
#include "harvane/sectors/plate_views.h"
#include "harvane/sectors/sector_setup.h"
#include "harvane/sectors/sector_state.h"
#include "harvane/sectors/sector_window.h"
#include "harvane/sectors/stock_list_view.h"
#include "harvane/sectors/window_companion.h"
#include "harvane/state/globals.h"

namespace {

constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kSpace = 32;
constexpr int kUp = 38;
constexpr int kDown = 40;
constexpr int kRowHeight = 25;
constexpr std::uint32_t kRowText = 0xFFC0C0C0u;

QWidget* Panel(SectorWindow& window) {
    return window.Control<QWidget>("分组框EX1");
}
KitEdit* Box(SectorWindow& window) {
    return window.Control<KitEdit>("编辑框EX1");
}
SuperList* Results(SectorWindow& window) {
    return window.Control<SuperList>("超级列表框_键盘精灵");
}

// The panel sits at the window's lower right corner.
void ShowPanel(SectorWindow& window) {
    QWidget* panel = Panel(window);
    if (!panel) return;
    panel->move(std::max(0, window.width() - panel->width() - 8),
                std::max(0, window.height() - panel->height() - 8));
    panel->raise();
    panel->show();
}

void HidePanel(SectorWindow& window) {
    if (QWidget* panel = Panel(window)) panel->hide();
}

void FocusBox(SectorWindow& window) {
    if (KitEdit* box = Box(window)) box->setFocus(Qt::OtherFocusReason);
}

// The plate of a result row becomes the current plate; its sub-plates, its stocks of the trading date
// and its chart load (unless `needsFullCode` and the code is not six characters long).
void PickPlate(SectorWindow& window, const std::string& codeAndName, bool needsFullCode) {
    const std::string code = codeAndName.substr(0, codeAndName.find('|'));
    const std::size_t bar = codeAndName.rfind('|');
    const std::string name = bar == std::string::npos ? codeAndName : codeAndName.substr(bar + 1);
    window.NotePlatePick();
    currentPlateCode.Set(code);
    currentPlateName.Set(name);
    if (!needsFullCode || code.size() == 6) {
        const std::string tradingDate = LatestTradingDate();
        // A one-day list of the trading date: its titles, as a plate row's pick gives them.
        stockListMode.store(1);
        SetupSectorLimitUpColumns(window);
        LoadSubPlatesThread(window, code, tradingDate);
        LoadPlateStocksThread(window, code, tradingDate, "1", "1", "6");
        DrawPlateKLineThread(window);
    }
    if (KitEdit* box = Box(window)) box->clear();
    ShowBoomReasonPlateName(window, name);
}

// Watches the whole application for the window's key, input-method and mouse events.
class WizardEvents : public QObject {
  public:
    explicit WizardEvents(QObject* window)
        : QObject(window),
          window_(dynamic_cast<SectorWindow*>(window) ? static_cast<QWidget*>(window) : nullptr) {
        qApp->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!window_ || !widget || !widget->isWidgetType() || widget->window() != window_) return false;
        switch (event->type()) {
            case QEvent::KeyPress:
                return KeyPressed(widget, static_cast<QKeyEvent*>(event));
            case QEvent::KeyRelease: {
                auto* key = static_cast<QKeyEvent*>(event);
                if (!key->isAutoRepeat())
                    OnSectorWindowKeyUp(Window(), WizardKeyCode(*key), WizardModifierState(*key));
                return false;
            }
            case QEvent::InputMethod:
                return InputMethod(widget, static_cast<QInputMethodEvent*>(event));
            case QEvent::MouseButtonPress:
                if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                    HideKeyboardWizard(Window());
                return false;
            default:
                return false;
        }
    }

  private:
    // Other edit boxes keep their keys.
    bool TypesElsewhere(QWidget* widget) const {
        return qobject_cast<QLineEdit*>(widget) && widget != Box(Window());
    }

    bool KeyPressed(QWidget* widget, QKeyEvent* key) {
        if (TypesElsewhere(widget)) return false;
        const bool focused = OnSectorWindowKeyDown(Window(), WizardKeyCode(*key), WizardModifierState(*key));
        KitEdit* box = Box(Window());
        // The key that opened the panel is the input's first character.
        if (!focused || !box || widget == box || key->text().isEmpty() || !key->text().at(0).isPrint())
            return false;
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                       key->count());
        QApplication::sendEvent(box, &copy);
        return true;
    }

    bool InputMethod(QWidget* widget, QInputMethodEvent* input) {
        if (TypesElsewhere(widget)) return false;
        if (!input->preeditString().isEmpty() && input->commitString().isEmpty()) {
            OnSectorWindowKeyDown(Window(), kImeKeyCode, 0);
        } else if (!input->commitString().isEmpty() && imeKeyCode.load() == kImeKeyCode) {
            // The composition ends (by a space or an Enter): the panel shows, and nothing is picked.
            OnSectorWindowKeyUp(Window(), kSpace, 0);
            KitEdit* box = Box(Window());
            if (box && widget != box) {
                QInputMethodEvent copy(input->preeditString(), input->attributes());
                copy.setCommitString(input->commitString(), input->replacementStart(),
                                     input->replacementLength());
                QApplication::sendEvent(box, &copy);
                return true;
            }
        }
        return false;
    }

    // Held as a plain widget: events still come while the window is being destroyed, when it is no
    // SectorWindow any more; only the handlers of live input events treat it as one.
    QPointer<QWidget> window_;
    SectorWindow& Window() const { return *static_cast<SectorWindow*>(window_.data()); }
};

}  // namespace

// ---- plain parts ---------------------------------------------------------------------------------------

std::vector<WizardRow> FindWizardPlates(std::string_view directory, std::string_view input) {
    std::vector<WizardRow> rows;
    if (input.empty()) return rows;
    std::unordered_set<std::size_t> taken;  // line starts
    std::size_t hit = directory.find(input);
    while (hit != std::string_view::npos && int(rows.size()) < kWizardRows) {
        const std::size_t before = directory.rfind("\r\n", hit);
        const std::size_t start = before == std::string_view::npos ? 0 : before + 2;
        std::size_t end = directory.find("\r\n", hit + input.size());
        if (end == std::string_view::npos) end = directory.size();
        if (taken.insert(start).second) {
            const std::string_view line = directory.substr(start, end - start);
            const std::size_t hash = line.find('#');
            const std::size_t at =
                hash == std::string_view::npos ? std::string_view::npos : line.find('@', hash + 1);
            WizardRow row;
            row.codeAndName = std::string(line.substr(0, hash));
            if (at != std::string_view::npos)
                row.initials = std::string(line.substr(hash + 1, at - hash - 1));
            const std::size_t lastAt = line.rfind('@');
            if (lastAt != std::string_view::npos) row.parent = std::string(line.substr(lastAt + 1));
            rows.push_back(std::move(row));
        }
        hit = directory.find(input, hit + 1);
    }
    return rows;
}

int WizardKeyCode(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return keypad ? 96 + (key - Qt::Key_0) : 48 + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 65 + (key - Qt::Key_A);
    switch (key) {
        case Qt::Key_Backspace:
            return kBackspace;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kEnter;
        case Qt::Key_Space:
            return kSpace;
        case Qt::Key_Up:
            return kUp;
        case Qt::Key_Down:
            return kDown;
        default:
            return 0;
    }
}

int WizardModifierState(const QKeyEvent& event) {
    const Qt::KeyboardModifiers m = event.modifiers();
    return (m & Qt::ControlModifier ? 1 : 0) | (m & Qt::ShiftModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

// ---- handlers ----------------------------------------------------------------------------------------

bool OnSectorWindowKeyDown(SectorWindow& window, int key, int modifiers) {
    bool focused = false;
    if (key == kImeKeyCode) {
        imeKeyCode.store(kImeKeyCode);
        FocusBox(window);
        focused = true;
    }
    QWidget* panel = Panel(window);
    if (key >= 48 && key <= 105 && panel && panel->isHidden()) {
        ShowPanel(window);
        FocusBox(window);
        focused = true;
    }
    if (modifiers != 0 && modifiers != 5) {
        ShowPanel(window);
        FocusBox(window);
        imeKeyCode.store(0);
        focused = true;
    }
    return focused;
}

void OnSectorWindowKeyUp(SectorWindow& window, int key, int) {
    if (imeKeyCode.load() != kImeKeyCode || (key != kSpace && key != kEnter)) return;
    if (key == kSpace) imeKeyCode.store(0);
    ShowPanel(window);
}

void HideKeyboardWizard(SectorWindow& window) {
    if (wizardFocusLeft.load() != 1) return;
    HidePanel(window);
    if (KitEdit* box = Box(window)) box->clear();
}

void TrackWizardEditFocus(SectorWindow&, int state) {
    wizardFocusLeft.store(state == 0 ? 1 : 0);
}

void TrackWizardListFocus(SectorWindow&, int state) {
    wizardFocusLeft.store(state == 0 ? 1 : 0);
}

void SearchWizardInput(SectorWindow& window) {
    KitEdit* box = Box(window);
    if (!box) return;
    const std::string text = box->Text();
    if (text.empty()) {
        HidePanel(window);
        return;
    }
    const std::string upper = ToUpperText(text);
    if (upper != text) {
        const QSignalBlocker quiet(box);
        box->SetText(upper);
    }
    box->end(false);
    if (SuperList* results = Results(window)) results->DeleteAllRows();
    FillKeyboardWizard(window);
}

void FillKeyboardWizard(SectorWindow& window) {
    SuperList* results = Results(window);
    KitEdit* box = Box(window);
    if (!results || !box) return;
    const std::string input = box->Text();
    const std::vector<WizardRow> rows = plateListText.Read(
        [&](const GrowableByteBuffer& directory) { return FindWizardPlates(directory.Bytes(), input); });
    for (const WizardRow& r : rows) {
        const int row = results->AddRow({r.initials, r.codeAndName, "", r.parent});
        results->SetRowHeight(row, kRowHeight);
        for (int column : {0, 1, 3}) results->SetTextColor(row, column, kRowText);
    }
    results->SetCurrentRow(0);
}

void PickWizardStockOnEnter(SectorWindow& window, int key) {
    SuperList* results = Results(window);
    KitEdit* box = Box(window);
    if (key == kEnter) {
        stockListPage.store(1);
        if (imeKeyCode.load() == kImeKeyCode) {
            imeKeyCode.store(0);
            return;
        }
        HidePanel(window);
        const int row = results ? results->CurrentRow() : -1;
        // No row found: the current plate stays.
        if (!results || row < 0 || row >= results->RowCount()) {
            if (box) box->clear();
            return;
        }
        PickPlate(window, results->Text(row, 1), true);
        return;
    }
    if (key == kBackspace && box && box->Text().empty()) HidePanel(window);
    if (!results || results->RowCount() == 0 || (key != kUp && key != kDown)) return;
    const int current = std::max(results->CurrentRow(), 0);
    const int next =
        key == kUp ? std::max(current - 1, 0) : (current + 1 < results->RowCount() ? current + 1 : 0);
    results->SetCurrentRow(next);
    results->ScrollToRow(next);
}

void PickWizardStock(SectorWindow& window, int row) {
    SuperList* results = Results(window);
    if (!results || row < 0 || row >= results->RowCount()) return;
    stockListPage.store(1);
    HidePanel(window);
    PickPlate(window, results->Text(row, 1), false);
}

// ---- wiring ------------------------------------------------------------------------------------------

namespace {

// The box's released keys go to PickWizardStockOnEnter.
class BoxKeys : public QObject {
  public:
    BoxKeys(SectorWindow& window, QObject* box) : QObject(box), window_(&window) {
        box->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease && window_) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat()) PickWizardStockOnEnter(*window_, WizardKeyCode(*key));
        }
        return false;
    }

  private:
    QPointer<SectorWindow> window_;
};

}  // namespace

void ConnectKeyboardWizard(SectorWindow& window) {
    WindowCompanion<WizardEvents>(window);
    SectorWindow* w = &window;
    // The panel covers what lies under it.
    if (QWidget* panel = Panel(window)) panel->setAutoFillBackground(true);
    if (SuperList* results = Results(window)) {
        const std::pair<const char*, int> columns[] = {{"简拼", 70}, {"板块", 150}, {"", 10}, {"所属", 110}};
        for (int c = 0; c < 4; ++c) {
            results->SetColumnTitle(c, columns[c].first);
            results->SetColumnWidth(c, columns[c].second);
        }
        QObject::connect(results, &SuperList::FocusChanged, w,
                         [w](int state) { TrackWizardListFocus(*w, state); });
        QObject::connect(results, &SuperList::ItemEvent, w, [w](int row, int, int click) {
            if (click == SuperList::kLeftClick) PickWizardStock(*w, row);
        });
    }
    if (KitEdit* box = Box(window)) {
        new BoxKeys(window, box);
        QObject::connect(box, &KitEdit::FocusChanged, w, [w](int state) { TrackWizardEditFocus(*w, state); });
        QObject::connect(box, &QLineEdit::textChanged, w, [w] { SearchWizardInput(*w); });
    }
}
