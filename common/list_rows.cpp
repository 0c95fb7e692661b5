#include "common/list_rows.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/datetime.h"
#include "common/text.h"

namespace {
const std::string kEmpty;
}

void ListRow::Set(int column, std::string text, std::uint32_t colour) {
    if (column < 0) return;
    if (int(cells.size()) <= column) cells.resize(size_t(column) + 1);
    cells[size_t(column)] = ListCell{std::move(text), colour};
}

void ListRow::SetColour(int column, std::uint32_t colour) {
    if (column < 0) return;
    if (int(cells.size()) <= column) cells.resize(size_t(column) + 1);
    cells[size_t(column)].colour = colour;
}

const std::string& ListRow::Text(int column) const {
    return column >= 0 && column < int(cells.size()) ? cells[size_t(column)].text : kEmpty;
}

std::uint32_t ListRow::Colour(int column) const {
    return column >= 0 && column < int(cells.size()) ? cells[size_t(column)].colour : kCellDefault;
}

std::string ShortNumberText(double value) {
    if (!std::isfinite(value)) return "0";
    if (value == 0) value = 0;  // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.13g", value);
    std::string text = buf;
    // %g writes very large or small values with an exponent: write those out in full, rounded to
    // 13 significant digits.
    if (text.find('e') != std::string::npos) {
        std::snprintf(buf, sizeof buf, "%.12e", value);
        const double rounded = std::strtod(buf, nullptr);
        const int exponent = int(std::floor(std::log10(std::fabs(rounded))));
        const int decimals = exponent >= 12 ? 0 : 12 - exponent;
        std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
        text = buf;
        if (text.find('.') != std::string::npos) {
            while (!text.empty() && text.back() == '0') text.pop_back();
            if (!text.empty() && text.back() == '.') text.pop_back();
        }
    }
    return text;
}

double TextToNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    double value = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(value)) return 0;
    return value;
}

std::string RoundedText(double value, int decimals) {
    double scale = std::pow(10.0, decimals);
    return ShortNumberText(std::round(value * scale) / scale);
}

bool HoldsNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    return end != begin && std::isfinite(value);
}

std::string FigureWithUnit(const std::string& figure, std::string_view unit) {
    return HoldsNumber(figure) ? figure + std::string(unit) : std::string();
}

std::string RoundedPercentText(const std::string& number, int decimals) {
    if (!HoldsNumber(number)) return {};
    return RoundedText(TextToNumber(number), decimals) + "%";
}

std::string YiAmountText(const std::string& amount) {
    if (!HoldsNumber(amount)) return {};
    return RoundedText(TextToNumber(amount) / 100000000.0, 2) + "亿";
}

std::string WanOrYiAmountText(const std::string& amount, int wanDecimals, int yiDecimals,
                              std::size_t yiFromBytes) {
    if (!HoldsNumber(amount)) return {};
    if (amount.size() < yiFromBytes) return RoundedText(TextToNumber(amount) / 10000.0, wanDecimals) + "万";
    return RoundedText(TextToNumber(amount) / 100000000.0, yiDecimals) + "亿";
}

std::string TimeOfDayText(const std::string& timestamp) {
    if (timestamp.empty()) return "";
    return TextRightOfSeparator(TimestampToDateText(timestamp), " ");
}

std::uint32_t SignColour(const std::string& text) {
    return ContainsText(text, "-") ? kCellGreen : kCellRed;
}
