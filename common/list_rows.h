#pragma once
// Rows of the super lists as plain data: loaders build them on a worker without any widget, and the
// window thread writes them into the list in one go.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An answer that lists stocks without naming a count is read no further than this: more than every
// listed A-share stock.
inline constexpr int kMostListedStocks = 6000;

// Cell colours, 0xAARRGGBB.
inline constexpr std::uint32_t kCellWhite = 0xFFFFFFFF;
inline constexpr std::uint32_t kCellRed = 0xFFFF0000;
inline constexpr std::uint32_t kCellGreen = 0xFF00FF00;
inline constexpr std::uint32_t kCellCyan = 0xFF00FFFF;
inline constexpr std::uint32_t kCellYellow = 0xFFFFFF00;
inline constexpr std::uint32_t kCellMagenta = 0xFFFF00FF;
inline constexpr std::uint32_t kCellLightGrey = 0xFFC0C0C0;
inline constexpr std::uint32_t kCellCornsilk = 0xFFFFF8DC;
inline constexpr std::uint32_t kCellDarkOrange = 0xFFFF8C00;
// "No colour of its own": the cell keeps the list's default colour.
inline constexpr std::uint32_t kCellDefault = 0;

// One text element of a list-box item template: its rectangle within the item and its font size.
struct ListElement {
    int element;
    int x, y, width, height;
    int fontSize;
};
// The font of every template text.
inline constexpr const char* kTemplateFont = "微软雅黑";

struct ListCell {
    std::string text;
    std::uint32_t colour = kCellDefault;
    bool operator==(const ListCell&) const = default;
};

// One row: its cells by column (columns past the end are empty, default colour), its height in pixels,
// and an optional tag, a short extra text shown in column 0 in its own colour.
struct ListRow {
    std::vector<ListCell> cells;
    int height = 25;
    std::string tag;
    std::uint32_t tagColour = kCellDefault;

    void Set(int column, std::string text, std::uint32_t colour = kCellDefault);
    void SetColour(int column, std::uint32_t colour);
    const std::string& Text(int column) const;
    std::uint32_t Colour(int column) const;
    int ColumnCount() const { return int(cells.size()); }
};

// Amount texts of the lists.
// A number in its shortest form with at most 13 significant digits and no trailing zeros
// (1.50 -> "1.5", 12.00 -> "12").
std::string ShortNumberText(double value);
// The text read as a number (leading blanks skipped, anything after the number ignored; not a number
// reads as 0).
double TextToNumber(const std::string& text);
// The number rounded to `decimals` places (halves away from zero), as ShortNumberText.
std::string RoundedText(double value, int decimals);
// True when the text starts with a finite number (leading blanks skipped): a figure the answer holds.
// A null or missing member reads as "" and holds none: its cell stays empty instead of showing 0.
bool HoldsNumber(const std::string& text);
// The figure as the answer gives it, then `unit` ("5.2" and "%" -> "5.2%"); "" for a text that holds no
// number: a figure the answer lacks shows no lone unit.
std::string FigureWithUnit(const std::string& figure, std::string_view unit);
// The number rounded to `decimals` places, then "%" ("12.345" -> "12.35%" with 2); "" for a text that
// holds no number.
std::string RoundedPercentText(const std::string& number, int decimals);
// Yi amount: the number / 100,000,000, rounded to 2 places, then "亿" ("123456789" -> "1.23亿"); ""
// for a text that holds no number.
std::string YiAmountText(const std::string& amount);
// Wan-or-yi amount: a text shorter than `yiFromBytes` bytes in 万 (÷ 10,000, `wanDecimals` places), else
// in 亿 (÷ 100,000,000, `yiDecimals` places) ("12345678" -> "1234.57万", with 0 places "1235万";
// "123456789" -> "1.23亿"); "" for a text that holds no number.
std::string WanOrYiAmountText(const std::string& amount, int wanDecimals = 2, int yiDecimals = 2,
                              std::size_t yiFromBytes = 9);
// Time of day "hh:mm:ss" of a Unix timestamp text (10-digit seconds or 13-digit milliseconds);
// empty for an empty or unreadable timestamp.
std::string TimeOfDayText(const std::string& timestamp);
// Red when the text holds no "-", green when it does (the empty text is red).
std::uint32_t SignColour(const std::string& text);
