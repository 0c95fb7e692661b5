#pragma once
// The small controls: check box, radio button, combo box, edit box, label, group box, button, slider.
// Each is the Qt widget plus UTF-8 text helpers and ARGB colours; everything else is plain Qt.
// Give each the control's name: `Named(new KitCheckBox("过滤ST", page), "选择框_过滤ST")`.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <cstdint>
#include <string>
#include <vector>

class KitCheckBox : public QCheckBox {
    Q_OBJECT
  public:
    explicit KitCheckBox(const std::string& caption = {}, QWidget* parent = nullptr);
    bool Checked() const;
    void SetChecked(bool checked);
    // The "真"/"假" form used by the settings files.
    std::string CheckedText() const { return Checked() ? "真" : "假"; }
    void SetCheckedText(const std::string& value) { SetChecked(value == "真"); }
    void SetTextColor(std::uint32_t argb);
};

class KitRadio : public QRadioButton {
    Q_OBJECT
  public:
    explicit KitRadio(const std::string& caption = {}, QWidget* parent = nullptr);
    bool Checked() const;
    void SetChecked(bool checked);
    void SetTextColor(std::uint32_t argb);
};

class KitComboBox : public QComboBox {
    Q_OBJECT
  public:
    explicit KitComboBox(QWidget* parent = nullptr);
    int AddItem(const std::string& text, std::int64_t data = 0);  // returns its index
    void SetItems(const std::vector<std::string>& texts);         // replaces every entry
    void Clear();
    int Count() const;
    std::string ItemText(int index) const;
    std::int64_t ItemData(int index) const;
    int CurrentIndex() const;  // -1 when none
    void SetCurrentIndex(int index);
    std::string CurrentText() const;
    // Index of the first entry with exactly this text, or -1.
    int Find(const std::string& text) const;
};

class KitEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit KitEdit(const std::string& text = {}, QWidget* parent = nullptr);
    std::string Text() const;
    void SetText(const std::string& text);
    void SetTextColor(std::uint32_t argb);

  signals:
    // The box gained (1) or lost (0) the keyboard focus. A menu popping up over it and closing again
    // leaves the focus where it was: that is no change.
    void FocusChanged(int state);

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// A label's own text (given when it is made) is drawn whole and sets its least size, as a QLabel's.
// A text set later (SetText: what a load writes) is plain text that never widens the label's row or
// window: the label takes the room the layout gives it, a line too long for that room is cut with
// "…" and the whole text becomes the label's tip; a wrapping label wraps within its room.
// SetTextKeepingEnd writes a one-line text whose end always shows: only its start is cut, and the
// label's least width holds the end after one character and "…".
class KitLabel : public QLabel {
    Q_OBJECT
  public:
    explicit KitLabel(const std::string& text = {}, QWidget* parent = nullptr);
    std::string Text() const;
    void SetText(const std::string& text);
    // Shows `cuttable` + `kept`; where the room is short `cuttable` is cut, `kept` never.
    void SetTextKeepingEnd(const std::string& cuttable, const std::string& kept);
    void SetTextColor(std::uint32_t argb);
    void SetBackColor(std::uint32_t argb);  // 0: transparent
    // Whether the text is drawn cut for want of room.
    bool IsCut() const { return cut_; }
    // The text as drawn: each line cut to the room.
    QString ShownText() const;
    QSize minimumSizeHint() const override;

  signals:
    // A left click on the label.
    void Clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void Restyle();
    QRect TextRect() const;
    void UpdateCut();
    std::uint32_t text_ = 0, back_ = 0;
    bool loaded_ = false;  // the text came from SetText
    qsizetype kept_ = 0;   // the length of the end that is never cut (SetTextKeepingEnd)
    bool cut_ = false;
    bool tipIsText_ = false;  // the tip is the whole text, set because it is cut
};

class KitGroupBox : public QGroupBox {
    Q_OBJECT
  public:
    explicit KitGroupBox(const std::string& title = {}, QWidget* parent = nullptr);
    void SetTitle(const std::string& title);
};

class KitButton : public QPushButton {
    Q_OBJECT
  public:
    explicit KitButton(const std::string& caption = {}, QWidget* parent = nullptr);
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    // Colours of the face and caption (0: the kit's default).
    void SetColors(std::uint32_t textArgb, std::uint32_t backArgb = 0);
    std::uint32_t BackColor() const { return back_; }

  private:
    std::uint32_t text_ = 0, back_ = 0;
};

class KitSlider : public QSlider {
    Q_OBJECT
  public:
    explicit KitSlider(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);
    int Position() const;
    void SetPosition(int value);
    void SetRange(int minimum, int maximum);
    int Maximum() const;
    // A second position shown beside the position on the same scale (a bar's whole amount behind the
    // part reached so far). Kept within the range like the position.
    void SetSecondPosition(int value);
    int SecondPosition() const;
    // A read-only slider is a bar: drawn as two fills from the left (the second position lighter,
    // the position in front of it), and neither the pointer nor the keyboard moves it.
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return readOnly_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    int second_ = 0;
    bool readOnly_ = false;
};
