#pragma once
// Rows of the theme limit-up list `超级列表框_Harvane_涨停列表` from `ThemeStockRecord` texts.
//
// A `ThemeStockRecord` is one limit-up stock of a theme, its fields joined by separators that depend
// on the source shown (the tab of `选择夹_题材切换`):
//   tab 0, XuanGuBao:  gptc "@" gpdm "$" zt "|" gpmc "|" zhzt
//   tab 1, KaiPanLa:   standing "*" gpdw "#" gpdm "$" lb "|" gpmc "%" gptc "@" xfhy "^" ztsj
// (gptc themes or reasons, gpdm code, zt/lb boards, gpmc name, zhzt/ztsj limit-up time as a Unix
// timestamp text, gpdw standing in the theme, xfhy a short tag that may be empty.)
#include <string>
#include <vector>

#include "common/list_rows.h"

// Tabs of `选择夹_题材切换`.
inline constexpr int kThemeTabXuanGuBao = 0;
inline constexpr int kThemeTabKaiPanLa = 1;

// Columns of `超级列表框_Harvane_涨停列表`: 0 编号, 1 股票, 2 连板, 3 涨停原因, 4 涨停时间, 5 代码.
inline constexpr int kThemeListColumnCount = 6;
inline constexpr int kThemeListRowHeight = 40;

struct ThemeStockFields {
    std::string standing;  // gpdw (KaiPanLa)
    std::string code;      // gpdm
    std::string boards;    // zt / lb
    std::string name;      // gpmc
    std::string reasons;   // gptc
    std::string tag;       // xfhy (KaiPanLa)
    std::string time;      // zhzt / ztsj, raw timestamp text
};

// The fields of one record in the layout of `tab` (all empty for another tab).
ThemeStockFields ParseThemeStockRecord(const std::string& record, int tab);

// The rows for the records in their order, numbered from 1; a record without its code or name is no
// row, nor is one whose code came before. None on a tab other than 0 and 1.
std::vector<ListRow> BuildThemeLimitUpRows(const std::vector<std::string>& records, int tab);
