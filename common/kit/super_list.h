#pragma once
// The super list: a table of rows and columns with header titles, cell texts and colours, cell skins,
// one 64-bit data value per row, element slots drawn inside the cells (colour blocks, text slots in a
// given font, tick boxes), header buttons, a current row and item events.
//
// It is a QTableView over its own model, so filling thousands of rows stays cheap: rows are appended
// to the model, no column is resized per row. Rows and columns are 0-based. Colours are 0xAARRGGBB;
// the colour 0 means "the list's default". Texts are UTF-8; a CR LF or LF in a cell starts a new line.
//
// Every call belongs on the window thread (see kit.h); workers hand rows over with RunOnWindowThread.
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QTableView>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class SuperListModel;

class SuperList : public QTableView {
    Q_OBJECT
  public:
    // Click codes of ItemEvent.
    static constexpr int kRightClick = 1;
    static constexpr int kDoubleClick = 2;
    static constexpr int kLeftClick = 3;
    // Events of HeaderButtonEvent and SlotEvent.
    static constexpr int kButtonHover = 65537;
    static constexpr int kButtonClicked = 65538;
    static constexpr int kSlotClicked = 0x10000;
    static constexpr int kSlotEntered = 0x10008;  // the pointer moved onto a slot
    static constexpr int kSlotLeft = 0x10009;     // the pointer left it

    enum class SlotKind { ColorBlock, Text, Check, Picture, Button };

    explicit SuperList(QWidget* parent = nullptr);
    ~SuperList() override;

    // ---- columns
    // Appends a column (or inserts it before `index`); returns its index. A column's width is its least
    // width: a figure in a cell (a price, amount, market value, percent or time) that needs more widens
    // the column so that it shows whole; names and reasons never widen it (a hidden column and a column
    // of width 0 stay as they are).
    int InsertColumn(const std::string& title, int width = 80, int index = -1);
    int ColumnCount() const;
    void DeleteColumn(int column);
    void DeleteAllColumns();
    void SetColumnTitle(int column, const std::string& title);
    std::string ColumnTitle(int column) const;
    void SetColumnWidth(int column, int width);
    int ColumnWidth(int column) const;
    // Whether a row grows to show every line of its cell in `column` whole: the height it was given (or the
    // list's default) is then its least height. Off by default, where lines past the row's foot are cut.
    void SetColumnLinesWhole(int column, bool whole);
    // Horizontal alignment of a column's cells and title: Qt::AlignLeft, AlignHCenter or AlignRight.
    void SetColumnAlignment(int column, Qt::Alignment alignment);
    // Colour (0: the header's default) and font of a column's title.
    void SetColumnTitleColor(int column, std::uint32_t argb);
    std::uint32_t ColumnTitleColor(int column) const;
    void SetColumnTitleFont(int column, const QFont& font);

    // ---- rows
    // Appends a row with the given cell texts (missing cells stay empty); returns its index.
    int AddRow(const std::vector<std::string>& texts = {}, std::int64_t data = 0);
    // Inserts a row before `row` (at the end when row is out of range); returns its index.
    int InsertRow(int row, const std::vector<std::string>& texts = {}, std::int64_t data = 0);
    // Appends many rows at once (one model change).
    void AddRows(const std::vector<std::vector<std::string>>& rows);
    void DeleteRow(int row);
    void DeleteAllRows();
    int RowCount() const;

    // ---- cells
    void SetText(int row, int column, const std::string& text);
    std::string Text(int row, int column) const;
    void SetTextColor(int row, int column, std::uint32_t argb);
    std::uint32_t TextColor(int row, int column) const;
    // Background skin of one cell / a whole row; ClearSkins removes all of them.
    void SetCellSkin(int row, int column, std::uint32_t argb);
    std::uint32_t CellSkin(int row, int column) const;
    void SetRowSkin(int row, std::uint32_t argb);
    void ClearSkins();
    // Font of one cell (default: the list's font).
    void SetCellFont(int row, int column, const QFont& font);

    // ---- row data
    void SetRowData(int row, std::int64_t data);
    std::int64_t RowData(int row) const;

    // ---- current row, scrolling, heights, drawing
    int CurrentRow() const;  // -1 when none
    void SetCurrentRow(int row);
    void ScrollToRow(int row);
    void SetRowHeight(int height);           // every row, also rows added later
    void SetRowHeight(int row, int height);  // one row
    int RowHeight(int row) const;
    void SetHeaderHeight(int height);
    // Suspends drawing while a long fill runs (calls nest).
    void LockDrawing();
    void UnlockDrawing();

    // ---- element slots inside cells
    // Lays out slot `slot` in every cell of `column`: a rectangle relative to the cell (a negative left
    // counts from the cell's right edge), drawn as a colour block, a text in `font`, a tick box, or a
    // button face with its text centred in `font` (clicks on it come as SlotEvent like any slot's).
    // A left-aligned cell text keeps a digit's width before the slots its cell shows on each of its
    // lines: a line that needs more is cut with "…" (a figure never is), and the whole text shows as a
    // tip where the pointer rests on the cell.
    // `textFlags` place a text slot's text in its rectangle (Qt::AlignmentFlag and Qt::TextFlag values:
    // one line, vertically centred by default; Qt::AlignTop | Qt::TextWordWrap fills a taller slot; with
    // Qt::TextDontClip the text may run on past its rectangle, never out of its cell).
    static constexpr int kSlotTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    void DefineCellSlot(int column, int slot, SlotKind kind, QRect rect, const QFont& font = QFont(),
                        int textFlags = kSlotTextFlags);
    // Whether a press on slot `slot` of `column` also makes its row current and selected (the default).
    // A slot whose click is its own (a marker with a meaning of its own) leaves the current row and the
    // selection as they are; its click still comes as SlotEvent and ItemEvent.
    void SetCellSlotSelectsRow(int column, int slot, bool selects);
    // Whether text slot `slot` of `column` keeps clear of a figure its cell's left-aligned text shows on
    // the slot's line (off by default): the slot then starts a digit's width after the figure's ink, as
    // far right as its cell allows, and its text is cut with "…" where the rest of its rectangle in the
    // cell is too narrow; the whole text shows as a tip where the pointer rests on it. A figure is never
    // cut or covered.
    void SetCellSlotClearsFigures(int column, int slot, bool clears);
    // Whether the left-aligned text of a cell of `column` starts after slot `slot` where the slot shows in
    // the cell (off by default): its ink then begins a digit's width right of the slot, and a line that
    // needs more room than the rest of the cell is cut with "…" and shows whole as a tip where the pointer
    // rests on the cell.
    void SetCellTextStartsAfterSlot(int column, int slot, bool after);
    // Whether any slot is laid out in `column`.
    bool HasCellSlots(int column) const;
    void SetCellSlotText(int row, int column, int slot, const std::string& text, std::uint32_t argb = 0);
    std::string CellSlotText(int row, int column, int slot) const;
    void SetCellSlotColor(int row, int column, int slot, std::uint32_t argb);
    std::uint32_t CellSlotColor(int row, int column, int slot) const;
    void SetCellSlotChecked(int row, int column, int slot, bool checked);
    bool CellSlotChecked(int row, int column, int slot) const;
    void SetCellSlotVisible(int row, int column, int slot, bool visible);
    bool CellSlotVisible(int row, int column, int slot) const;
    // A picture slot: `picture` drawn at `rect` in the cells of `column` whose slot was switched on
    // with SetCellSlotVisible (cells without a value for the slot show nothing). A click on it emits
    // SlotEvent like any slot.
    void DefineCellPicture(int column, int slot, QRect rect, const QPixmap& picture);

    // ---- header buttons
    // Puts a button into the header cell of `column` (rect relative to the header cell, negative left
    // from its right edge). Clicking it emits HeaderButtonEvent(kButtonClicked, column); moving onto
    // it emits kButtonHover.
    void SetHeaderButton(int column, const std::string& caption, QRect rect, std::uint32_t textArgb = 0,
                         std::uint32_t backArgb = 0);
    // The same button showing a picture instead of a caption.
    void SetHeaderPictureButton(int column, const QPixmap& picture, QRect rect);
    void RemoveHeaderButton(int column);
    bool HasHeaderButton(int column) const;

    // ---- text elements inside column headers
    // Lays out text element `element` of the header cell of `column` (rect relative to the header
    // cell, negative left from its right edge); it shows nothing until a text is set.
    void DefineHeaderText(int column, int element, QRect rect, const QFont& font = QFont());
    void SetHeaderText(int column, int element, const std::string& text, std::uint32_t argb = 0);
    std::string HeaderText(int column, int element) const;
    std::uint32_t HeaderTextColor(int column, int element) const;

    // The model behind the view (for tests and for views that want the same rows).
    QAbstractItemModel* Model() const;

  signals:
    // A click on a cell: the row, the column and the click code (kLeftClick, kRightClick, kDoubleClick).
    void ItemEvent(int row, int column, int clickCode);
    // The current row changed (-1: none).
    void CurrentRowChanged(int row);
    // A click on a header title (outside a header button).
    void HeaderClicked(int column);
    void HeaderButtonEvent(int event, int column);
    // A click on a cell slot (kSlotClicked; tick boxes have already flipped), the pointer moving onto a
    // slot (kSlotEntered) or leaving it (kSlotLeft, also when it leaves the list).
    void SlotEvent(int event, int row, int column, int slot);
    // The pointer moved onto another cell (-1, -1: onto no cell).
    void CellHovered(int row, int column);
    // The pointer left the list.
    void PointerLeft();
    // The list gained (1) or lost (0) the keyboard focus. A menu popping up over it and closing again
    // leaves the focus where it was: that is no change.
    void FocusChanged(int state);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;

  private:
    bool SlotHit(const QModelIndex& index, QPoint pos, int* slot) const;

    SuperListModel* model_;
    friend std::int64_t SortSuperListByColumn(SuperList* list, int column, int mode, bool caseSensitive,
                                              bool ascending);
    QPersistentModelIndex pressed_;
    bool ownSlotPress_ = false;  // the last press was on a slot that selects no row
    // The slot under the pointer (row, column, slot), for the enter and leave events.
    int slotRow_ = -1, slotColumn_ = -1, hoverSlot_ = -1;
    void HoverSlot(int row, int column, int slot);
    // Widens the columns of `row` whose cell texts need more than their width.
    void FitColumnsToRow(int row);
    void FitColumnToCell(int row, int column);
    // Makes `row` as high as it was given, or higher where a column that shows its lines whole needs.
    void FitRowToLines(int row);
    int lockDepth_ = 0;
    int hoverRow_ = -1, hoverColumn_ = -1;
    int defaultRowHeight_ = 24;
    // The list font's character advances and the style's text margin, for the column widths.
    static constexpr int kAdvanceSlack = 2;
    QFont advanceFont_;
    std::unordered_map<char16_t, int> charAdvances_;
    int textMargin_ = -1;
    friend class SuperListDelegate;
    friend class SuperListHeader;
};

// Sorts the rows of `list` by the texts of `column` (blanks around them ignored). Modes: 0 numeric
// (the leading number of the text), 1 text (GBK order; case matters unless caseSensitive is false),
// 2 date, 3 "假" last (rows not "假" first, in reverse list order, then the "假" rows in list order);
// any other mode counts as 1. Only the cell texts and row data move; colours, skins and slots stay
// where they are. The row that was current is current again and scrolled into view.
// Returns the milliseconds the sort took.
std::int64_t SortSuperListByColumn(SuperList* list, int column, int mode = 0, bool caseSensitive = true,
                                   bool ascending = true);
