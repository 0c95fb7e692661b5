#pragma once
// The plain parts of the sector window's set-up: what it reads from the settings, the plate
// directory and the trading date, worked out without the window (the window applies the results).
#include <string>
#include <string_view>

// How the window was opened (sectorWindowOpenMode).
inline constexpr int kSectorOpenedFromNavigation = 2;
inline constexpr int kSectorOpenedForLeaderTheme = 1;

// Whether [板块强度] 位置 asks for a maximised window: only "真".
bool SectorWindowOpensMaximised(std::string_view rememberPlace);

// Caption of the three date buttons: the trading date when opened from the navigation bar, the theme
// day picked on the leader page otherwise (empty until that page set one).
std::string SectorDateCaption(int openMode, const std::string& tradingDate, const std::string& themeDate);

// The searchable plate directory: a CRLF, the whole file, a CRLF, so that every plate line is
// enclosed by CRLFs (a file ending with CRLF gives a text ending with two).
std::string EnclosedPlateListText(std::string_view directoryText);

// The plate directory without blank lines.
std::string PlateListLinesOf(std::string_view directoryText);

// The latest day the calendar offers: the last day of the month of `day` ("yyyy-MM-dd"), as
// "yyyy-MM-dd"; empty when `day` names no date.
std::string SectorCalendarLimit(std::string_view day);

// The month and day of "yyyy-MM-dd": the text after its first "-" (empty when there is none).
std::string MonthDayOfDate(std::string_view day);

// The part of a cell text before its first CRLF; empty when the text holds no CRLF.
std::string TextBeforeFirstCrlf(std::string_view cellText);

// [板块强度] 位置 read from the settings file (no file or key: not maximised).
bool ReadSectorWindowMaximised();
// The plate directory file "数据/开盘啦板块.txt" as EnclosedPlateListText (a missing file reads as empty).
std::string ReadSectorPlateListText();
// The plate directory file without blank lines.
std::string ReadPlateListLines();
