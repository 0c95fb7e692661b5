#pragma once
// The hot themes on the strip: the fetches of the limit-up and broken-limit pools, the captions of the
// theme buttons, and the theme stock list 列表框EX1 with the reason label 标签_上涨理由.
#include <string>

class BoardStripWindow;

// Worker: the surge plates and the limit-up pool into limitUpPoolText, ThemeButtonList and
// LimitUpThemeTable; the captions (sort mode 1 or 2) go to the window thread as one batch.
void FetchLimitUpThemes();
// Worker: the broken-limit pool into BrokenLimitThemeTable.
void FetchBrokenLimitPool();

// Window thread: the caption of toolbar button `button` (a button that does not exist changes nothing).
void SetNavButtonText(BoardStripWindow& window, const std::string& caption, int button);

// Window creation: the item template of 列表框EX1 and its pointer and click handlers.
void LayoutThemeStockList(BoardStripWindow& window);

// Window thread, on a theme button: the list emptied and filled with the theme's limit-up stocks
// (sorted by [涨停排序] 排序, read again here), the label set to the theme's reason.
void ShowThemeLimitUpStocks(BoardStripWindow& window, const std::string& theme);
// Right after it: the theme's broken-limit stocks appended.
void ShowThemeBrokenStocks(BoardStripWindow& window, const std::string& theme);
