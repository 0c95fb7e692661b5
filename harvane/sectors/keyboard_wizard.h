#pragma once
// The sector window's keyboard wizard: typing anywhere in the window opens the panel 分组框EX1 with the
// edit box 编辑框EX1 and the result list 超级列表框_键盘精灵; every input lists up to 30 plates of the
// plate directory (plateListText) whose line holds it (code, name, pinyin initials or parent plate);
// Enter or a click on a row makes that plate the window's current plate and loads its views.
//
// Keys are given as the desktop's key codes: 8 Backspace, 13 Enter, 32 space, 38 Up, 40 Down, 48-57
// digits, 65-90 letters, 96-105 the keypad's digits, 229 a key an input method took over. Modifier
// states add 1 for Ctrl, 2 for Shift and 4 for Alt.
#include <string>
#include <string_view>
#include <vector>

class QKeyEvent;
class SectorWindow;

// ---- plain parts ---------------------------------------------------------------------------------------

inline constexpr int kWizardRows = 30;
inline constexpr int kImeKeyCode = 229;

struct WizardRow {
    std::string initials;     // between the line's first "#" and the following "@"
    std::string codeAndName;  // before the first "#": code "|" name
    std::string parent;       // after the last "@"
    bool operator==(const WizardRow&) const = default;
};
// The directory lines that hold `input` (a plain byte search from the start), each line once, at most
// kWizardRows, in the order of their first hit.
std::vector<WizardRow> FindWizardPlates(std::string_view directory, std::string_view input);

// The desktop key code and modifier state of a Qt key event (0 for keys the wizard does not know).
int WizardKeyCode(const QKeyEvent& event);
int WizardModifierState(const QKeyEvent& event);

// ---- handlers (window thread) --------------------------------------------------------------------------

// Connects the window's key, input-method and left-button events and the panel's controls. Called once
// by the window as it is made.
void ConnectKeyboardWizard(SectorWindow& window);

// A key pressed anywhere in the window: shows the panel and puts the focus into its box for a digit,
// a letter or a keypad digit (when hidden), or any key with Ctrl, Shift or Alt held (not Ctrl+Alt);
// an input method's key (229) only puts the focus there. True when the box got the focus now.
bool OnSectorWindowKeyDown(SectorWindow& window, int key, int modifiers);
// A key released: the space or Enter that ends an input method's composition shows the panel.
void OnSectorWindowKeyUp(SectorWindow& window, int key, int modifiers);
// The left button pressed in the window: once the panel has lost the focus it is hidden and emptied.
void HideKeyboardWizard(SectorWindow& window);
// The box's and the list's focus: state 0 when lost.
void TrackWizardEditFocus(SectorWindow& window, int state);
void TrackWizardListFocus(SectorWindow& window, int state);
// The box's text changed: an empty box hides the panel, any other input is written in upper case and
// searched.
void SearchWizardInput(SectorWindow& window);
void FillKeyboardWizard(SectorWindow& window);
// A key released in the box: Enter picks the current row, Backspace in an empty box hides the panel,
// Up and Down move the current row (Down wraps to the first row, Up stops at it).
void PickWizardStockOnEnter(SectorWindow& window, int key);
// A row of the result list chosen.
void PickWizardStock(SectorWindow& window, int row);
