#include "harvane/exports/tdx_panel.h"

#include "common/color.h"
#include "common/kit/controls.h"
#include "common/kit/dialogs.h"
#include "common/kit/kit.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/tdx_blocks.h"
#include "common/tdx_marks.h"
#include "harvane/boards/cache_days.h"
#include "harvane/exports/toast.h"
#include "harvane/state/settings.h"

namespace {

template <class T>
T* Find(QWidget* window, const char* name) {
    return window ? window->findChild<T*>(QString::fromUtf8(name)) : nullptr;
}

// The tip colour sits on 多功能按钮_颜色: the colour of a colour-style multi-function button, or the
// face colour of a plain button.
QWidget* ColorButton(QWidget* window) {
    return Find<QWidget>(window, "多功能按钮_颜色");
}

std::uint32_t ColorOf(QWidget* button) {
    if (auto* multi = qobject_cast<KitMultiButton*>(button)) return multi->Color();
    if (auto* plain = qobject_cast<KitButton*>(button)) return plain->BackColor();
    return 0xFFFF0000u;
}

void SetColorOf(QWidget* button, std::uint32_t argb) {
    if (auto* multi = qobject_cast<KitMultiButton*>(button)) multi->SetColor(argb);
    if (auto* plain = qobject_cast<KitButton*>(button)) plain->SetColors(0, argb);
}

bool RadioOn(QWidget* window, const char* name) {
    auto* radio = Find<KitRadio>(window, name);
    return radio && radio->Checked();
}

// The day of the rows of 超级列表框_涨停: each load of the list names it on 多功能按钮_涨停时间 as it
// empties the list for its rows. A window without that button lists the live rows of the latest
// trading date.
std::string LimitUpRowsDay(QWidget* window) {
    auto* day = Find<KitMultiButton>(window, "多功能按钮_涨停时间");
    return day ? day->Caption() : LatestTradingDate();
}

}  // namespace

std::vector<std::string> BoardListNameCodeCells(const SuperList* list) {
    std::vector<std::string> cells;
    if (list) {
        for (int row = 0; row < list->RowCount(); ++row) cells.push_back(list->Text(row, 0));
    }
    return cells;
}

std::vector<std::string> BoardListNameCodeCells(QWidget* window) {
    return BoardListNameCodeCells(Find<SuperList>(window, "超级列表框_连板"));
}

void ExportBoardListToBlk(QWidget* window, const SuperList* list) {
    // The dialog's folder stays where the user left it, for the next export.
    const std::string path =
        ShowOpenFileDialog(window, {}, "打开通达信自定义板块", "自定义板块(.blk)|*.blk", true);
    if (path.empty()) return;
    TdxBlockWriteResult r = WriteBoardListBlk(path, BoardListNameCodeCells(list));
    if (!r.ok) ShowMessageBox(r.error, window);
}

void ExportBoardListToBlk(QWidget* window) {
    ExportBoardListToBlk(window, Find<SuperList>(window, "超级列表框_连板"));
}

std::vector<TdxMarkRow> LimitUpRowsForMarks(QWidget* window) {
    std::vector<TdxMarkRow> rows;
    auto* list = Find<SuperList>(window, "超级列表框_涨停");
    if (!list) return rows;
    for (int row = 0; row < list->RowCount(); ++row) {
        rows.push_back(TdxMarkRow{list->Text(row, 1), list->Text(row, 5), list->Text(row, 6),
                                  list->Text(row, 8), list->Text(row, 14)});
    }
    return rows;
}

TdxMarkOptions MarkOptionsOfPanel(QWidget* window) {
    TdxMarkOptions o;
    // The last selected source wins.
    if (RadioOn(window, "单选框_开盘啦")) o.sourceTag = "[开盘啦]";
    if (RadioOn(window, "单选框_选股宝")) o.sourceTag = "[选股宝]";
    if (RadioOn(window, "单选框_同花顺")) o.sourceTag = "[同花顺]";
    auto* board = Find<KitCheckBox>(window, "选择框_连板高度");
    o.boardCountInFront = board && board->Checked();
    o.overlay = RadioOn(window, "单选框_叠加标记");
    o.colorArgb = ColorOf(ColorButton(window));
    // The marks are of the day of the rows they mark, not of the day the mood chart ends on.
    o.tradingDate = LimitUpRowsDay(window);
    return o;
}

void MarkLimitUpStocksInTdx(QWidget* window) {
    const TdxMarkOptions options = MarkOptionsOfPanel(window);
    const std::string path = ReadSetting(settings::kTdxMarkFilePath);
    TdxMarkFileResult r = MarkStocksInTdxFile(path, LimitUpRowsForMarks(window), options);
    if (!r.ok) {
        ShowMessageBox(r.message, window);
        return;
    }
    // The note is centred in the whole window.
    ShowToast(kMarkDoneNote, Find<QWidget>(window, "分组框_弹出提示1"), window->window());
}

void ChooseTdxMarkFile(QWidget* window) {
    const std::string path = ShowOpenFileDialog(window, {}, "选择mark文件路径", "mark文件|*.dat");
    if (!path.empty()) WriteSetting(settings::kTdxMarkFilePath, path);
}

void ChooseMarkColor(QWidget* window) {
    QWidget* button = ColorButton(window);
    if (!button) return;
    // Red, blue and green stand ready; "清空" gives 0, closing the picker keeps the colour.
    const std::vector<std::uint32_t> presets = {ColorToArgb(0x0000FF), ColorToArgb(0xFF0000),
                                                ColorToArgb(0x00FF00)};
    std::optional<std::uint32_t> chosen = PickColor(button, ColorOf(button), presets, "确定&&清空", 260);
    if (!chosen) return;
    SetColorOf(button, *chosen);
    if (ReadSettingFlag(settings::kReviewKeepMarkColor))
        WriteSettingColor(settings::kReviewMarkColor, *chosen);
}

void ClearTdxMarks(QWidget* window) {
    const std::string path = ReadSetting(settings::kTdxMarkFilePath);
    TdxMarkAge age;
    if (RadioOn(window, "单选框_5天")) {
        age = TdxMarkAge::Days5;
    } else if (RadioOn(window, "单选框_3天")) {
        age = TdxMarkAge::Days3;
    } else if (RadioOn(window, "单选框_10天")) {
        age = TdxMarkAge::Days10;
    } else if (RadioOn(window, "单选框_全部")) {
        age = TdxMarkAge::All;
    } else if (RadioOn(window, "单选框_今天")) {
        age = TdxMarkAge::Today;
    } else {
        if (!FileExists(path)) ShowMessageBox(kNoMarkFileMessage, window);
        return;
    }
    // Ages count from the latest trading date, which a step back of the mood chart's end leaves alone.
    TdxMarkFileResult r = ClearTdxMarksInFile(path, age, LatestTradingDate());
    if (!r.ok) ShowMessageBox(r.message, window);
}

void ClearMarksTipAll(bool entering, QWidget* radio) {
    if (!entering) {
        HideTip();
        return;
    }
    ShowTip("清除全部的简字", 3000, std::nullopt, radio);
}

void InstallClearMarksTipAll(QWidget* radio) {
    WatchHover(radio, [radio](bool entering) { ClearMarksTipAll(entering, radio); });
}
