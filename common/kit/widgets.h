#pragma once
// The larger controls: the table (grid), the list box whose entries hold positioned text fields, the
// tab control with an element layer for badges, the toolbar, the multi-function button and the
// calendar. Rows, columns, tabs and buttons are 0-based; colours are 0xAARRGGBB (0 = default).
#include <QCalendarWidget>
#include <QFont>
#include <QFontMetrics>
#include <QListView>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QToolButton;

// ---- table ------------------------------------------------------------------------------------------
// A small grid of text cells (a QTableWidget): a few dozen rows and columns of themes and days.
// A font of `family` ("微软雅黑"...) whose size is given in pixels, as the windows give their fonts.
QFont PixelFont(const char* family, int pixelSize);

class KitTable : public QTableWidget {
    Q_OBJECT
  public:
    static constexpr int kLeftClick = 3;
    static constexpr int kRightClick = 1;

    explicit KitTable(QWidget* parent = nullptr);
    void SetSize(int rows, int columns);  // keeps the cells that still fit
    int AddRow();                         // returns its index
    int AddColumn(int width = 80);
    void DeleteAllRows();
    void DeleteAllColumns();
    int RowCount() const;
    int ColumnCount() const;
    void SetText(int row, int column, const std::string& text);
    std::string Text(int row, int column) const;
    void SetTextColor(int row, int column, std::uint32_t argb);
    std::uint32_t TextColor(int row, int column) const;
    void SetCellColor(int row, int column, std::uint32_t argb);  // background
    std::uint32_t CellColor(int row, int column) const;
    void ClearCellColors();
    void SetColumnWidth(int column, int width);
    void SetColumnFont(int column, const QFont& font);
    void SetRowHeight(int row, int height);
    void SetCellAlignment(int row, int column, Qt::Alignment alignment);
    // A note the cell shows in grey while it holds no text (why it is empty); "" removes it. The cell's
    // text stays what SetText gave it.
    void SetCellNote(int row, int column, const std::string& note);
    std::string CellNote(int row, int column) const;
    // A counted text ("{name}[{count}]") too long for its cell keeps its count: the name is cut.
    // The text as the cell draws it.
    QString ShownText(int row, int column) const;
    // Whether a cell drawn cut shows its whole text as its tip (off: the program shows its own tips).
    void SetCutCellTips(bool on);
    bool CutCellTips() const { return cutCellTips_; }

  signals:
    // A click on a cell with its click code (kLeftClick, kRightClick).
    void CellEvent(int row, int column, int clickCode);
    // The pointer moved onto another cell.
    void CellHovered(int row, int column);
    // The pointer left the table.
    void PointerLeft();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    QTableWidgetItem* Item(int row, int column);
    int hoverRow_ = -1, hoverColumn_ = -1;
    bool cutCellTips_ = false;
};

// ---- list box with text fields -----------------------------------------------------------------------
class FieldListModel;

// How a list-box field draws `text` (line breaks as "\n") in `rect`: the text and the drawText flags.
// Lines break at "\n" and start at the top; a single line is centred vertically and wraps where the
// field holds two lines or more; in a field one line high it is cut at the right edge with "…".
struct FieldTextLayout {
    QString text;
    int flags = 0;
};
FieldTextLayout LayoutFieldText(const QString& text, const QRect& rect, const QFontMetrics& metrics);

// Each entry is a card of text fields placed at given rectangles in given fonts. A field's text may
// hold line breaks ("\r\n" or "\n"): its lines start at the top of its rectangle; a single line is
// centred vertically (LayoutFieldText). Text stays inside its field's rectangle.
// A figure (IsFigureText) shows whole and a digit's width clear of the next field of its line: where the
// widest figure an entry shows in a field needs more, the field widens and every field from that next
// one on (rightwards, on any line) moves right by as much; the list then scrolls where it is too narrow.
// With SetTextsKeepClear, any other text keeps the same gap before the next field of its line that shows
// a text in its entry (rectangles may reach into each other): where the text, cut at its own field's
// edge, needs more, that field and every one from it on move right alike. A text cut at its field's edge
// shows whole as a tip while the pointer rests on it.
// Fields never move back while entries stay; deleting them all returns every field to its rectangle.
class KitListBox : public QListView {
    Q_OBJECT
  public:
    explicit KitListBox(QWidget* parent = nullptr);
    // Lays out field `field` of every entry.
    void DefineField(int field, QRect rect, const QFont& font);
    // Where field `field` is drawn within an entry (empty for a field never defined): its rectangle,
    // moved and widened for the figures shown.
    QRect FieldRect(int field) const;
    // Whether texts that are no figures keep their gap before the next shown text of their line (off by
    // default: a list whose fields are designed to stand inside another's text, such as a figure set in
    // the gap of a sentence, keeps its places). Set it before the entries are written.
    void SetTextsKeepClear(bool keepClear);
    void SetEntryHeight(int height);
    int AddEntry();  // returns its index
    void DeleteAllEntries();
    int EntryCount() const;
    void SetFieldText(int entry, int field, const std::string& text, std::uint32_t argb = 0);
    std::string FieldText(int entry, int field) const;
    std::uint32_t FieldColor(int entry, int field) const;
    void SetEntryBackColor(int entry, std::uint32_t argb);
    int CurrentEntry() const;
    void SetCurrentEntry(int entry);

  signals:
    void EntryClicked(int entry);
    // The pointer moved onto another entry (-1: onto no entry).
    void EntryHovered(int entry);
    // The pointer left the list.
    void PointerLeft();
    // A field moved or widened (FieldRect), or went back to its rectangle.
    void FieldsPlaced();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

  private:
    void Hover(int entry);
    // Measures the figures of `text` shown in field `field`; places the fields again when they widen it.
    void MeasureFigures(int field, const QString& text);
    // Measures the texts of entry `entry` against the next field of their lines that shows a text;
    // places the fields again when one needs more room than before.
    void MeasureTexts(int entry);
    // The whole text of the field under `pos` (viewport coordinates) when it is shown cut, else "".
    QString CutTextAt(QPoint pos) const;
    void PlaceFields();
    FieldListModel* model_;
    int hovered_ = -1;
    friend class FieldListDelegate;
};

// ---- tab control ----------------------------------------------------------------------------------------
// Tabs, optionally with pages, and an element layer drawn over the tab strip (colour marks and text
// labels that count things per tab).
class KitTabs : public QTabWidget {
    Q_OBJECT
  public:
    enum class ElementKind { ColorBlock, Text };
    explicit KitTabs(QWidget* parent = nullptr);
    // Adds a tab; without a page the tab only switches (an empty page is used).
    int AddTab(const std::string& caption, QWidget* page = nullptr);
    int Current() const;
    void SetCurrent(int tab);
    std::string Caption(int tab) const;
    void SetCaption(int tab, const std::string& caption);
    // Element `element` at `rect` relative to the tab strip.
    void DefineElement(int element, ElementKind kind, QRect rect, const QFont& font = QFont());
    void SetElementText(int element, const std::string& text, std::uint32_t argb = 0);
    std::string ElementText(int element) const;
    void SetElementColor(int element, std::uint32_t argb);
    std::uint32_t ElementColor(int element) const;
    QRect ElementRect(int element) const;  // empty for an element never defined
    // A hidden tab strip takes no room: the pages then fill the control, and its least size is theirs.
    QSize minimumSizeHint() const override;

  signals:
    void TabChanged(int tab);

  private:
    struct Element {
        ElementKind kind = ElementKind::Text;
        QRect rect;
        QFont font;
        QString text;
        std::uint32_t argb = 0;
        bool defined = false;
    };
    Element* At(int element);
    std::vector<Element> elements_;
    QWidget* layer_;
    friend class TabElementLayer;
};

// ---- toolbar -------------------------------------------------------------------------------------------
// A row of buttons; at most one is shown pressed. A button can carry a colour swatch. Besides clicks it
// reports the pointer moving onto a button (ButtonHovered) and leaving the toolbar (PointerLeft).
class KitToolBar : public QWidget {
    Q_OBJECT
  public:
    explicit KitToolBar(QWidget* parent = nullptr);
    int AddButton(const std::string& caption, int width = 0, std::uint32_t swatchArgb = 0);
    int ButtonCount() const;
    std::string Caption(int button) const;
    void SetCaption(int button, const std::string& caption);
    // -1: none pressed.
    void SetPressed(int button);
    int Pressed() const;
    // A button that shows selected on its own, apart from the pressed one (a switch beside a choice).
    void SetSelected(int button, bool selected);
    bool Selected(int button) const;
    void SetSwatch(int button, std::uint32_t argb);  // 0 removes it
    std::uint32_t Swatch(int button) const;
    // Width and height 0 hide the button.
    void SetButtonSize(int button, int width, int height);
    QToolButton* Button(int button) const;
    // Whether clicking a button also shows it pressed (navigation bars) or not (action bars).
    void SetPressOnClick(bool press) { pressOnClick_ = press; }
    // Text elements drawn on every button, placed by a template (rectangles relative to the button):
    // a button then shows several small texts in their own colours instead of one caption.
    void DefineItemElement(int element, QRect rect, const QFont& font);
    void SetItemElementText(int button, int element, const std::string& text, std::uint32_t argb = 0);
    std::string ItemElementText(int button, int element) const;
    std::uint32_t ItemElementColor(int button, int element) const;
    // Where element `element` is drawn on every button (empty for an element never defined): a figure
    // shows whole and a digit's width clear of the next element of its line, as in a list box's entries
    // (KitListBox), following the figures the buttons show now.
    QRect ItemElementRect(int element) const;

  signals:
    void ButtonClicked(int button);
    // The pointer moved onto a button (again after it had left it).
    void ButtonHovered(int button);
    // The pointer left the toolbar.
    void PointerLeft();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    friend class ElementToolButton;
    struct ItemElement {
        QRect rect;  // as defined
        QFont font;
        bool defined = false;
        int widest = 0;  // the widest figure line the buttons show in the element
        QRect place;     // where it is drawn: `rect`, moved and widened for the figures
    };
    void PlaceItemElements();
    struct ElementText {
        QString text;
        std::uint32_t argb = 0;
    };
    std::vector<QToolButton*> buttons_;
    std::vector<std::uint32_t> swatches_;
    std::vector<ItemElement> itemElements_;
    std::vector<std::vector<ElementText>> elementTexts_;  // by button, then element
    std::vector<bool> selected_;
    QHBoxLayout* layout_;
    int pressed_ = -1;
    bool pressOnClick_ = true;
};

// ---- multi-function button ----------------------------------------------------------------------------
// A caption with small parts beside it: a date button (calendar, previous day, next day), a number
// button (up, down) or a colour button (its face shows the colour).
class KitMultiButton : public QWidget {
    Q_OBJECT
  public:
    // Split: a main part with the caption and a drop part beside it.
    enum class Style { Plain, Date, Number, Color, Split };
    // Parts reported by PartClicked.
    static constexpr int kBody = 0;
    static constexpr int kCalendarPart = 1;
    static constexpr int kPreviousPart = 2;
    static constexpr int kNextPart = 3;
    static constexpr int kUpPart = 2;
    static constexpr int kDownPart = 3;
    static constexpr int kMainPart = 1;
    static constexpr int kDropPart = 3;

    explicit KitMultiButton(Style style = Style::Plain, QWidget* parent = nullptr);
    Style GetStyle() const { return style_; }
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    std::uint32_t Color() const { return color_; }
    void SetColor(std::uint32_t argb);
    // The caption and the parts; a date button always has room for a whole "yyyy-MM-dd". A caption
    // change asks the layout for a new size.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    void PartClicked(int part);
    // The left button went down on a part; a right click on a part.
    void PartPressed(int part);
    void PartRightClicked(int part);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    std::vector<std::pair<int, QRect>> PartRects() const;
    int PartAt(QPoint pos) const;
    Style style_;
    QString caption_;
    std::uint32_t color_ = 0;
    int pressed_ = -1, hover_ = -1, rightPressed_ = -1;
};

// ---- calendar --------------------------------------------------------------------------------------------
// A month calendar with an upper date bound; days are "yyyy-MM-dd" texts.
class KitCalendar : public QCalendarWidget {
    Q_OBJECT
  public:
    explicit KitCalendar(QWidget* parent = nullptr);
    std::string DateText() const;
    void SetDateText(const std::string& day);  // ignored unless a valid "yyyy-MM-dd"
    // Days after the bound cannot be picked ("" removes the bound).
    void SetDateBound(const std::string& day);
    // With `keep` the bound leaves the month arrows usable: later days are shown disabled and do not
    // report a pick, but the months after the bound can still be turned to.
    void SetBoundKeepsNavigation(bool keep);
    std::string DateBound() const;

  signals:
    // The user clicked a day.
    void DayPicked(const QString& day);
    // The calendar turned to another month or year, other than by SetDateText or SetDateBound.
    void PageTurned(int year, int month);

  protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;

  private:
    bool settingByProgram_ = false;
    bool softBound_ = false;
    QDate bound_;
};
