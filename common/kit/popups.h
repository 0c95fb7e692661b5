#pragma once
// Popup menus with coloured item texts, timed tips, popup notes that slide in beside a control, and
// the colour picker.
#include <QMenu>
#include <QPoint>
#include <QSize>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

// A popup menu whose items have their own text colour (and a second colour while the pointer is on
// them). Choosing an item emits Command with the item's id.
class KitMenu : public QMenu {
    Q_OBJECT
  public:
    explicit KitMenu(QWidget* parent = nullptr);
    // Adds an item; returns its index. width/height 0 take the text's size.
    int AddItem(const std::string& text, int id, std::uint32_t textArgb = 0, std::uint32_t hotArgb = 0,
                int width = 100, int height = 22);
    int ItemCount() const;
    std::string ItemText(int index) const;
    std::uint32_t ItemColor(int index) const;
    std::uint32_t ItemHotColor(int index) const;
    QSize ItemSize(int index) const;  // as given to AddItem
    void SetItemEnabled(int index, bool enabled);
    // Pops the menu up at a global position (the mouse position when none is given).
    void PopUp(std::optional<QPoint> globalPos = std::nullopt);
    // Where the menu was last asked to pop up (nullopt before its first PopUp).
    std::optional<QPoint> PoppedAt() const { return poppedAt_; }
    // Chooses an item as the user would (tests, keyboard shortcuts).
    void Choose(int index);

  signals:
    void Command(int id);

  private:
    struct Item {
        QAction* action;
        int id;
        std::uint32_t text, hot;
        QSize size;
    };
    std::vector<Item> items_;
    std::optional<QPoint> poppedAt_;
};

// Shows a tip with `text` at a global position (the mouse position when none is given) for `ms`
// milliseconds (0: until HideTip or the next tip). A new tip replaces the one shown. textArgb/backArgb
// colour the tip's text and face (0: the kit's tip colours); a width above 0 makes the tip that wide, its
// lines wrapping inside it (0: as wide as its longest line).
void ShowTip(const std::string& text, int ms = 3000, std::optional<QPoint> globalPos = std::nullopt,
             QWidget* owner = nullptr, std::uint32_t textArgb = 0, std::uint32_t backArgb = 0, int width = 0);
// The fixed width of the tip shown (0: none, or no tip shown; tests).
int ShownTipWidth();
// Closes the tip at once.
void HideTip();

// Calls onHover(true) each time the pointer enters `control` and onHover(false) each time it leaves
// (hover tips, things to hide when the pointer arrives). The watch lives as long as the control.
void WatchHover(QWidget* control, std::function<void(bool entering)> onHover);
// A tip over `control` while the pointer is on it: shown for `ms` milliseconds as the pointer enters,
// closed as it leaves.
void SetHoverTip(QWidget* control, const std::string& text, int ms = 3000);

// A short note that slides in beside `control` (to its right, or to its left when there is no room)
// and goes away after `ms` milliseconds. Returns the note widget (owned by the control's window).
QWidget* ShowPopupNote(QWidget* control, const std::string& text, int ms = 3000, std::uint32_t textArgb = 0,
                       std::uint32_t backArgb = 0);

// Opens the colour picker below `at` (or with its top left at `topLeft`, a global position),
// `current` selected, with preset colours and two buttons whose captions are given as "确定&&清空" (the
// first accepts, the second clears; a second button captioned "取消" cancels instead). Returns the
// chosen colour (0xAARRGGBB), 0 when cleared, or nullopt when the picker was closed or cancelled.
std::optional<std::uint32_t> PickColor(QWidget* at, std::uint32_t current,
                                       const std::vector<std::uint32_t>& presets,
                                       const std::string& buttons = "确定&&清空", int size = 250,
                                       std::optional<QPoint> topLeft = std::nullopt);

// The same picker `height` pixels high instead of square (`width` wide).
std::optional<std::uint32_t> PickColor(QWidget* at, std::uint32_t current,
                                       const std::vector<std::uint32_t>& presets, const std::string& buttons,
                                       int width, int height, std::optional<QPoint> topLeft);

// Where and how the last PickColor asked for its picker (also when a test hook answered it).
struct ColorPickerPlace {
    std::optional<QPoint> topLeft;
    int size = 0;  // the width (and the height of a square picker)
    std::string buttons;
    int height = 0;
};
ColorPickerPlace LastColorPickerPlace();

// Tests: while a hook is set, PickColor returns what the hook returns instead of showing the picker.
using ColorPickerHook = std::function<std::optional<std::uint32_t>(
    std::uint32_t current, const std::vector<std::uint32_t>& presets)>;
void SetColorPickerHook(ColorPickerHook hook);
