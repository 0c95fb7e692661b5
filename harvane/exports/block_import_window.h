#pragma once
// The block import window: the stocks of the sector window's current plate into a TongDaXin custom
// block (its code list replaced), and optionally their tags into the TongDaXin mark file.
//
// The window reads the sector window through SectorPlateSource, which the sector window implements;
// it is a top-level dialog, no child of the sector window, so its controls never stand in for the
// sector window's (both have a 编辑框EX1).
#include <QDialog>
#include <string>
#include <string_view>

// What the import reads of the sector window.
class SectorPlateSource {
  public:
    virtual ~SectorPlateSource() = default;
    // Rows of the plate's stock list (超级列表框_涨停).
    virtual int RowCount() const = 0;
    // The six-digit code of a row (column 1).
    virtual std::string Code(int row) const = 0;
    // The tag of a row: the text shown before the stock's name (element 0 of column 2), "" for none.
    virtual std::string Tag(int row) const = 0;
    // The current plate's name, and the name written back.
    virtual std::string PlateName() const = 0;
    virtual void SetPlateName(const std::string& name) = 0;
    // The plate (its code) whose stocks the rows are; a loader of the list may turn it to another plate.
    virtual std::string RowsPlate() const = 0;
    // The day ("yyyy-MM-dd") the rows are of, named by the same load as their plate: the marks' day.
    virtual std::string RowsDay() const = 0;
};

class BlockImportWindow : public QDialog {
    Q_OBJECT
  public:
    explicit BlockImportWindow(SectorPlateSource& source, QWidget* owner = nullptr);

    // A control of this window by its name; nullptr when there is none (or of another type).
    template <class T>
    T* Control(std::string_view name) const {
        return findChild<T*>(QString::fromUtf8(name.data(), qsizetype(name.size())));
    }
    SectorPlateSource& Source() const { return source_; }
    // The plate the block is named after, taken at the opening: the import writes only its rows.
    const std::string& NamedPlate() const { return namedPlate_; }
    void SetNamedPlate(const std::string& plate) { namedPlate_ = plate; }

  private:
    SectorPlateSource& source_;
    std::string namedPlate_;
};

// The window's creation: the plate name with every "/" turned into "-" (also the sector window's),
// the block name "<plate>_KPL", the plate of the rows as the block's own, and the number of rows to
// import.
void OpenBlockImportWindow(BlockImportWindow& window);
// 按钮_开始导入: the block first (replacing its code list), then the marks (dated the day of the rows,
// RowsDay), then the note. Rows that a
// load of the list brought after the opening are read as they are, while they are of the block's plate;
// when the list has turned to another plate, nothing is written and the window says so.
void ImportToTdxBlock(BlockImportWindow& window);
// 按钮_通达信路径: the folder picker; its answer is stored, also an empty one (cancelled).
void ChooseImportBlockFolder(BlockImportWindow& window);
// 多功能按钮_颜色: the colour picker under the button; its colour goes to the button only.
void ChooseImportMarkColor(BlockImportWindow& window);
// 多功能按钮_数量: part 2 adds 5 while the count is below the row count, part 3 takes 5 away while it
// is above 5; other parts change nothing.
void StepImportCount(BlockImportWindow& window, int part);
// 选择框_叠加以前标记: the two placement radios follow its tick.
void ToggleKeepOldMarks(BlockImportWindow& window);

// Opens a new window for `source`, modal, and returns when it is closed. The sector window calls it
// from its tools menu ("导入通达信").
void ShowBlockImportWindow(SectorPlateSource& source);
