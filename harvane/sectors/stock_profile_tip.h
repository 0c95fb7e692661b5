#pragma once
// The pointer resting on the sector window's stock list (超级列表框_涨停): over the hot-plate column a
// profile tip of the stock (its highlights, main business, core themes and every concept plate with
// its figure), over the name or the number column a price chart picture of the stock (intraday or
// daily) beside the list when [板块强度] 显示k线图 is "真".
//
// The requests run on a worker; the tip or the picture appears only while the pointer is still on the
// cell it was asked for.
#include <string>
#include <string_view>

class SectorWindow;

// ---- plain parts ---------------------------------------------------------------------------------------

// The requests of the tip: the company's base information (without a locale) and its concept plates
// (the KaiPanLa stock-plates query as one GET on the live host).
std::string ProfileTipBaseInfoUrl(std::string_view code);
std::string StockPlatesUrl(std::string_view code);

// "sh" + code for a code starting "6", else "sz" + code.
std::string StockPictureSymbol(std::string_view code);
// The intraday (daily false) or daily picture of a symbol on the chart-picture host.
std::string StockPictureUrl(std::string_view symbol, bool daily);

// A plate name padded on the right with spaces to 12 GBK bytes (12 or more: unchanged).
std::string PaddedPlateName(std::string_view name);

// The tip's text: the name cell as a title (its lines joined by "(", then ")"), the highlights and the
// main business of the base-information answer, the first three plates as core themes, then every
// plate with its figure (2 places) + "%", largest first (equal figures in answer order); a plate whose
// figure is missing (absent, null, no number) shows its name alone, after those with one. The plates are
// read up to kProfileTipPlateRows; a plate without a code or a name is none and a code met before no new
// one. A failed answer says "数据获取失败" in its parts (the base information in the highlights and the
// main business, the plates in the core themes, with no plate line); an answer without a plate has
// "无数据" as its core themes.
inline constexpr int kProfileTipPlateRows = 100;  // the request names no count; a stock has a few dozen
std::string StockProfileTipText(std::string_view nameCell, std::string_view baseInfoAnswer,
                                std::string_view platesAnswer);

// ---- the handler --------------------------------------------------------------------------------------

// Width and showing time of the profile tip.
inline constexpr int kProfileTipWidth = 300;
inline constexpr int kProfileTipMs = 10000;
// Where the picture goes, from the list's top-left corner.
inline constexpr int kPictureLeft = 170;
inline constexpr int kPictureTop = 50;

// The pointer moved onto a cell of the stock list (flag 0) or onto no cell (flag 1: the picture is
// hidden). Column 8 asks for the profile tip, any other column closes it; column 2 (intraday) and
// column 0 (daily) ask for the picture when the setting is "真". The tip of another cell goes at once;
// a picture stays only on its own stock's row and goes while another picture is asked for, and a
// picture that does not come shows nothing. Window thread.
void ShowStockProfileTip(SectorWindow& window, int row, int column, int flag);
// The pointer left the list: results still on their way are dropped.
void ForgetStockProfileHover(SectorWindow& window);
