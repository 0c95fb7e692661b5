#pragma once
// The hot themes on the strip: the fetches of the limit-up and broken-limit pools, the captions of the
// theme buttons, and the theme stock list 列表框EX1 with the reason label 标签_上涨理由.
#include <functional>
#include <string>
#include <vector>

class QWidget;

// Worker: the surge plates and the limit-up pool into limitUpPoolText, ThemeButtonList and
// LimitUpThemeTable; the captions (sort mode 1 or 2) go to the window thread as one batch.
void FetchLimitUpThemes();
// Worker: the broken-limit pool into BrokenLimitThemeTable.
void FetchBrokenLimitPool();

// Where FetchLimitUpThemes hands the day's theme captions, in the order of the theme buttons (window
// thread): the buttons past the last caption are emptied (a failed run hands none). The strip window
// sets it as it opens; before that the captions go nowhere.
void SetThemeCaptionsHandler(std::function<void(const std::vector<std::string>& captions)> handler);

// Window creation: the item template of 列表框EX1 and its pointer and click handlers.
void LayoutThemeStockList(QWidget& window);

// Window thread, on a theme button: the list emptied and filled with the theme's limit-up stocks
// (sorted by [涨停排序] 排序, read again here), the label set to the theme's reason.
void ShowThemeLimitUpStocks(QWidget& window, const std::string& theme);
// Right after it: the theme's broken-limit stocks appended; when they failed while the theme has limit-up
// rows, the reason label says so on a line of its own.
void ShowThemeBrokenStocks(QWidget& window, const std::string& theme);
