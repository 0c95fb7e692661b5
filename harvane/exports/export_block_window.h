#pragma once
// The block export window (frame 窗口_导出自定义): the stocks of the theme selected on the mining
// page into a TongDaXin custom block. It proposes a block name, fills its stock list (copied from the
// theme's limit-up list, or downloaded for a KaiPanLa plate, a day and a sub-plate) and writes the
// codes of column 6 into the block folder of the settings.
//
// The window is a top-level dialog, no child of the main window, so its controls (高级表格EX1 among
// them) never stand in for the main window's.
#include <QDialog>
#include <optional>
#include <string>
#include <string_view>

class KitButton;
class KitEdit;
class KitRadio;
class KitTable;
class KitMultiButton;
class SuperList;

// Tabs of the mining page's 选择夹_题材切换 that the window knows.
inline constexpr int kExportXuanGuBaoTab = 0;
inline constexpr int kExportKaiPanLaTab = 1;
inline constexpr int kExportNewHighsTab = 2;

class ExportBlockWindow : public QDialog {
    Q_OBJECT
  public:
    explicit ExportBlockWindow(QWidget* owner = nullptr);

    // A control of this window by its name; nullptr when there is none (or of another type).
    template <class T>
    T* Control(std::string_view name) const {
        return findChild<T*>(QString::fromUtf8(name.data(), qsizetype(name.size())));
    }

    // The plate whose stocks the list shows and the block is named after: the selected plate (nullopt),
    // or the sub-plate last clicked in 高级表格EX1, by its KaiPanLa id ("" when the table had none for it).
    // The radios and a picked day download this plate again.
    const std::optional<std::string>& ShownSubPlate() const { return shownSubPlate_; }
    void SetShownSubPlate(std::optional<std::string> id) { shownSubPlate_ = std::move(id); }

  private:
    std::optional<std::string> shownSubPlate_;
};

// The window's creation: the block name from selectedThemeName (every "/" removed, also from the
// global), then by the mining page's source tab `sourceTab`: on the KaiPanLa tab the day of
// selectedThemeDay (a date), the top-100 limit-up download and the sub-plate table; on the XuanGuBao and
// new-highs tabs a copy of the rows of 超级列表框_Harvane_涨停列表 (themeLimitUpListObject).
void OpenExportBlockWindow(ExportBlockWindow& window, int sourceTab);

// 多功能按钮_时间: the date picker, then a download of the picked day (cancelled: nothing).
void PickExportDate(ExportBlockWindow& window);
// 单选框_涨停数量 / 单选框_所有股票: a download of the shown day, of the plate or sub-plate shown.
void StartExportDownload(ExportBlockWindow& window);
void ReloadAllPlateStocks(ExportBlockWindow& window);
// A click on the plate table: the plate cell downloads the plate, a sub-plate cell that sub-plate.
void DownloadClickedPlate(ExportBlockWindow& window, int row, int column, int clickCode);

// 按钮_开始导入: the codes of column 6 into the block named in 编辑框EX1, in the folder of
// [通达信] 自定义板块路径, appended (板块叠加) or replacing the block's list (板块覆盖).
void ExportToTdxBlock(ExportBlockWindow& window);
// 按钮_通达信路径: the folder picker; its answer is stored, also an empty one (cancelled).
void ChooseTdxBlockFolder(ExportBlockWindow& window);
// True when the text after the folder's last separator ("\" on Windows, "/" elsewhere) is exactly
// "blocknew".
bool IsBlockNewFolder(std::string_view folder);

// Opens a new window, modal, for the source tab `sourceTab`, and returns when it is closed.
void ShowExportBlockWindow(int sourceTab);
