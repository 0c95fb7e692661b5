#pragma once
// ThemeExportWindow (caption "导入通达信", frame 窗口_板块): today's hot themes written as TongDaXin custom
// blocks. The left list holds the strip's hot themes not yet chosen, the right list the chosen ones;
// 导入通达信 writes each chosen theme as the block theme + "_XGB" (a record in the folder's blocknew.cfg
// and a .blk file of the theme's limit-up stocks, then its broken-limit stocks) into the folder
// chosen with 自定义路径 ([通达信] 自定义板块路径 of the settings file).
#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/kit/kit.h"  // FindControl

class SuperList;

class ThemeExportWindow : public QWidget {
    Q_OBJECT
  public:
    explicit ThemeExportWindow(QWidget* parent = nullptr);

    template <class T>
    T* Control(std::string_view name) const {
        return FindControl<T>(this, name);
    }
    SuperList* ThemeList() const;   // 超级列表框_题材列表
    SuperList* ExportList() const;  // 超级列表框_导入列表

    // This window's opening (OpenThemeExportWindow): the table its surge-stock fetch stores carries it.
    std::uint64_t opening = 0;
};

// The creation: a new opening, its surge-stock fetch on a worker, then the left list.
void OpenThemeExportWindow(ThemeExportWindow& window);
// Worker: the day's surge stocks into exportThemeTable (replaced whole) as the table of `opening`, unless
// the table of a later opening is there already.
void FetchThemeListForExport(std::uint64_t opening);
// The left list rebuilt from ThemeButtonList without the themes on the right.
void FillThemeExportLists(ThemeExportWindow& window);
// 按钮_增加, 按钮_删除, 按钮_自定义, 按钮_导入通达信, 按钮_取消.
void AddThemeToExport(ThemeExportWindow& window);
void RemoveThemeFromExport(ThemeExportWindow& window);
void ChooseBlockFolder(ThemeExportWindow& window);
void ExportThemesToTdxBlocks(ThemeExportWindow& window);
void CloseThemeExportWindow(ThemeExportWindow& window);

// ---- as plain data ----------------------------------------------------------------------------------------

// GET of the XuanGuBao API host: "/api/surge_stock/stocks?date=" + day ("yyyyMMdd") +
// "&normal=true&uplimit=true".
std::string SurgeStocksUrl(std::string_view day);
// The surge stocks filed under each of their plates (plates "ST股", "公告", "其他" left out):
// {"选股宝涨停": {plate: [{"gpdm": symbol, "gpmc": name, "ztly": plates}, ...]}}. At most the first
// 6000 stocks are read (every listed stock), each symbol once; a stock without its symbol or name is
// left out.
std::string BuildExportThemeTable(std::string_view surgeStocksAnswer);
// The codes of a theme's block: its stocks in the export table, then its broken-limit stocks, each the
// record's symbol up to its ".".
std::vector<std::string> ThemeBlockCodes(std::string_view exportTable, std::string_view brokenTable,
                                         std::string_view theme);
// The block of a theme: theme + "_XGB" with every "/" removed.
std::string ThemeBlockName(std::string_view theme);

// The texts the window shows.
inline constexpr const char* kChooseFolderFirst = "请先选择通达信存放自定义板块blocknew文件夹路径";
inline constexpr const char* kChooseThemesFirst = "请先选择要导入通达信的题材";
inline constexpr const char* kSelectThemeToAdd = "请先选中要导入通达信中的题材";
inline constexpr const char* kSelectThemeToRemove = "请先选中要取消的题材";
inline constexpr const char* kExportDone = "导入通达信成功，重启通达信查看自定义板块";
// Pressed before this opening's surge stocks have come.
inline constexpr const char* kExportTableLoading = "数据加载中，请稍后再导出";
inline constexpr const char* kFolderPickerTitle = "选择自定义板块路径";
inline constexpr int kExportNoteMs = 1000;
// Tests: how long the success note shows (kExportNoteMs unless set).
void SetExportNoteMs(int ms);
