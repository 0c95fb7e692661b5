#pragma once
// The plate lists of tabs 1, 2 and 4 of the sector window as plain code (tab 0 is theme_list.h):
// the day's change ranking, the user's custom sectors (CustomSectorList "数据/自选板块.txt"), the
// recorded active plates of a day (ActiveSectorsFile "数据/历史活跃板块.txt") and the TongHuaShun hot
// concepts. Rows are ThemeListRow, the plate list's one row shape.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/market_info.h"
#include "harvane/sectors/theme_list.h"

// Titles and widths of columns 2 and 4 of the plate list in a tab (0-4).
struct PlateListTitles {
    const char* column2;
    int width2;
    const char* column4;
    int width4;
};
PlateListTitles PlateListTitlesOfTab(int tab);

// ---- tab 1: change ranking -------------------------------------------------------------------------

// PlateChangeRankingQuery for the single day D (DStart = DEnd = D): live host while D is being traded
// (IsSectorDayLive: the trading date on the clock's own date), else history; `rows` plates.
std::string PlateChangeRankingUrl(std::string_view day, std::string_view tradingDate, int rows);
// The change with two decimals: no point -> ".00", one digit after it -> "0" ("10" -> "10.00"); ""
// for a change that holds no number.
std::string PadChangeTwoDecimals(const std::string& change);
// Plates whose names hold "腾讯", "百日", "昨日" or "创业" are not listed.
bool IsHiddenRankingPlate(std::string_view name);
struct RankingItem {
    std::string code, name, change, netAmount, turnover;
};
// Items of a ranking answer: of its first `rows` entries (what the request's st= asks for), those with
// a code and a name, a code met before being no new plate; nullopt when the answer holds no list
// (ReadListAnswer).
std::optional<std::vector<RankingItem>> ParsePlateChangeRanking(std::string_view answer, int rows);
// A row of the ranking (40 high) at its answer position; a change without a number is an empty cell.
ThemeListRow BuildRankingRow(const RankingItem& item, int position, bool hasSubPlates);
// The ranking of the day with a sub-plate request per shown plate (for the marker). `failed`, when
// given, tells whether the ranking's request failed (no 2xx answer, no JSON or no list). Worker.
std::vector<ThemeListRow> LoadPlatesByDateRange(std::string_view day, std::string_view tradingDate,
                                                const ThemeRowSink& onRow = {}, bool* failed = nullptr);

// ---- tab 2: custom sectors -----------------------------------------------------------------------

inline constexpr const char* kCustomSectorFile = "自选板块.txt";
struct CustomSector {
    std::string name, day, code;
    bool operator==(const CustomSector&) const = default;
};
// name##day|code: the name before the first "##", the day between it and the following "|", the code
// after the last "|" (each empty when its marks are missing).
CustomSector ParseCustomSectorLine(std::string_view line);
// The rows of a list text (blank lines skipped), numbered from 1, 35 high, no marker.
std::vector<ThemeListRow> BuildCustomSectorRows(std::string_view text);
// The file's text ("" when missing); nullopt when it exists but cannot be read.
std::optional<std::string> ReadCustomSectorText();
// Writes exactly `text` when it differs from the file (lock, temp file + rename); an unreadable
// file is left as it is (false).
bool WriteCustomSectorText(const std::string& text);

// ---- tab 4: active plates and hot concepts ------------------------------------------------------------

inline constexpr const char* kActiveSectorsFile = "历史活跃板块.txt";
// The day's record: the first four active plates as code!name@change| (missing ones "!@|").
std::string ActivePlatesRecord(const std::vector<ActivePlate>& plates);
// The file text with the first line holding `tradingDate` removed and "tradingDate=record" CRLF in front.
std::string WithActivePlatesLine(std::string_view fileText, std::string_view tradingDate,
                                 std::string_view record);
// Fetches the market info on every call and records the trading date's line, only while the clock's
// date is the trading date and the answer is real (a failed or unparsable answer writes nothing). Worker.
bool LoadActivePlatesHistory(std::string_view tradingDate, std::string_view clockDate);
// The recorded rows of a day (0-3, 35 high); nullopt when the day has no line or an empty record.
std::optional<std::vector<ThemeListRow>> ActiveSectorRows(std::string_view fileText, std::string_view day);

std::string HotConceptsUrl();
// The list shows the first 20 hot concepts.
inline constexpr int kHotConceptRows = 20;
// The concepts of the first kHotConceptRows entries, rows 30 high, numbered from existingRows + 2; names
// without "概念" and "股票". An entry without a name is no row, and a name listed before no new one.
// An answer that holds no concept list (ReadListAnswer; an object where the list stands too) gives no
// row; `failed`, when given, tells so.
std::vector<ThemeListRow> BuildHotConceptRows(std::string_view answer, int existingRows,
                                              bool* failed = nullptr);
