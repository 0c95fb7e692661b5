#pragma once
// Board-count numerals and the natural ("logical") text order.
#include <string>
#include <string_view>
#include <vector>

// A Chinese numeral of one to three characters (十, 七, 十二, 二十, 二十三, 九十九) as an integer.
// The form is chosen by the text's GBK width (2, 4 or 6 bytes); any other width gives 0, and a
// two-byte text of ASCII digits ("12") passes through as its number.
int ParseBoardCountText(std::string_view text);

// Compares two texts the way a file manager orders names: runs of digits compare by their numeric
// value (2 before 10), other characters by code point with ASCII letters taken without case.
// Negative, zero or positive.
int CompareTextsNatural(std::string_view a, std::string_view b);

// Sorts the texts in place by CompareTextsNatural with a selection sort: at each position the first
// smallest (or, descending, largest) of the rest is moved there, so among equal texts the one met
// first is taken first.
void SortTextsNatural(std::vector<std::string>& texts, bool descending = false);
// The same sort as positions: element k of the result is the index in `texts` of the text that
// SortTextsNatural puts at position k (to sort records by a text key).
std::vector<std::size_t> NaturalSortOrder(const std::vector<std::string>& texts, bool descending = false);
