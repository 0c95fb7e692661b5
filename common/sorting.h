#pragma once
// Ordering record texts by their number, and finding where a value goes in a sorted key list
// (the column sort of the list views builds on it).
//
// A record text carries its sort key after its last "|": "600000|浦发银行|12.5" sorts by 12.5.
// Keys closer than 1e-7 count as equal, and equal keys keep their order.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

inline constexpr double kSortTolerance = 1e-7;

// The leading decimal number of a text: full-width characters count as their half-width forms,
// blanks before the number are skipped, then sign, digits, decimal point and exponent are read
// until a character cannot continue the number. 0 when the text does not start with a number.
// ReadLeadingNumber("12.5%") == 12.5, ReadLeadingNumber("１２") == 12, ReadLeadingNumber("abc") == 0.
double ReadLeadingNumber(std::string_view text);

// The number after the record's last "|"; 0 for a record without "|".
double RecordSortKey(std::string_view record);

// Sorts records by their key (see RecordSortKey), descending or ascending; stable within the tolerance.
void SortTextArrayByNumber(std::vector<std::string>& texts, bool descending);

// SortTextArrayByNumber, always descending.
void SortRecordsByKey(std::vector<std::string>& texts);

// Sorts items by the number `key` gives each, ascending or descending, as the record sorts do: keys
// within the tolerance count as equal and equal keys keep their order.
template <class T, class Key>
void StableSortByNumber(std::vector<T>& items, Key key, bool descending) {
    std::stable_sort(items.begin(), items.end(), [&key, descending](const T& a, const T& b) {
        const double x = key(a), y = key(b);
        return descending ? x > y + kSortTolerance : x < y - kSortTolerance;
    });
}

// Key kinds of SortedInsertPosition.
inline constexpr int kSortNumeric = 0;  // ReadLeadingNumber
inline constexpr int kSortText = 1;     // GBK byte order (see CompareTextsGbk); also any unknown mode
inline constexpr int kSortDate = 2;     // the date-time the text names (ReadDateText), 0 when none

// Compares two UTF-8 texts in the byte order of their GBK forms (so Chinese sorts by GB2312 order);
// unless caseSensitive, ASCII letters are compared without regard to case. <0, 0 or >0.
int CompareTextsGbk(std::string_view a, std::string_view b, bool caseSensitive);

// The 1-based position at which `value` is to be inserted into `keys` (in ascending order of the
// mode's key). A value equal to the last key goes after it; one equal to the first key (and below
// the last) goes before it; one equal to a middle key goes right after the key the search meets.
int SortedInsertPosition(const std::vector<std::string>& keys, std::string_view value, int mode,
                         bool caseSensitive);
