#include "common/sorting.h"

#include <gtest/gtest.h>

#include <cmath>

using Texts = std::vector<std::string>;

TEST(Sorting, ReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"12.5%", 12.5},
        {"-3.25亿", -3.25},
        {"+7", 7},
        {"1e3x", 1000},
        {"2.5E-2", 0.025},
        {"1e", 1},
        {"3e+", 3},
        {".5", 0.5},
        {"5.", 5},
        {"  42", 42},
        {"１２．５％", 12.5},
        {"－８", -8},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {".", 0},
        {"inf", 0},
        {"nan", 0},
        {"0x1F", 0},
        {"1,234", 1},
        {"12.0", 12},
        {"1e999", INFINITY},
        {"1e-999", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadLeadingNumber(c.text), c.expected) << c.text;
}

TEST(Sorting, RecordKeyIsTheNumberAfterTheLastBar) {
    EXPECT_EQ(RecordSortKey("600000|浦发银行|12.5"), 12.5);
    EXPECT_EQ(RecordSortKey("a|3"), 3);
    EXPECT_EQ(RecordSortKey("no bar 12"), 0);
    EXPECT_EQ(RecordSortKey("a|"), 0);
    EXPECT_EQ(RecordSortKey("a|x"), 0);
}

TEST(Sorting, SortsRecordsByNumber) {
    struct Case {
        Texts input;
        bool descending;
        Texts expected;
    };
    const Case cases[] = {
        {{"a|3", "b|10", "c|2"}, true, {"b|10", "a|3", "c|2"}},
        {{"a|3", "b|10", "c|2"}, false, {"c|2", "a|3", "b|10"}},
        {{"x|1.00000001", "y|1"}, true, {"x|1.00000001", "y|1"}},  // equal within 1e-7: order kept
        {{"x|1.00000001", "y|1"}, false, {"x|1.00000001", "y|1"}},
        {{"y|1", "x|1.00000001"}, true, {"y|1", "x|1.00000001"}},
        {{"none", "p|0.5", "q|-1"}, true, {"p|0.5", "none", "q|-1"}},  // no "|" sorts as 0
        {{"d|1", "e|1", "f|2", "g|1"}, true, {"f|2", "d|1", "e|1", "g|1"}},
        {{"a|12.5%", "b|９"}, true, {"a|12.5%", "b|９"}},
        {{}, true, {}},
        {{"only|1"}, false, {"only|1"}},
    };
    for (const Case& c : cases) {
        Texts t = c.input;
        SortTextArrayByNumber(t, c.descending);
        EXPECT_EQ(t, c.expected);
    }
    Texts r = {"a|3", "b|10", "c|2"};
    SortRecordsByKey(r);
    EXPECT_EQ(r, (Texts{"b|10", "a|3", "c|2"}));
}

TEST(Sorting, LargeListsSortLikeAStableSort) {
    Texts t;
    for (int i = 0; i < 500; ++i) t.push_back("r" + std::to_string(i) + "|" + std::to_string((i * 37) % 11));
    Texts expected = t;
    std::stable_sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
        return RecordSortKey(a) > RecordSortKey(b);
    });
    SortRecordsByKey(t);
    EXPECT_EQ(t, expected);
}

namespace {
// Builds a row order the way the list-view column sort does: each cell goes in at its insert position.
std::vector<int> InsertionOrder(const Texts& cells, int mode, bool caseSensitive = true) {
    Texts keys;
    std::vector<int> order;
    for (int r = 0; r < static_cast<int>(cells.size()); ++r) {
        const int p = SortedInsertPosition(keys, cells[r], mode, caseSensitive);
        keys.insert(keys.begin() + (p - 1), cells[r]);
        order.insert(order.begin() + (p - 1), r);
    }
    return order;
}
}  // namespace

TEST(Sorting, InsertPositions) {
    EXPECT_EQ(SortedInsertPosition({}, "5", kSortNumeric, true), 1);
    const Texts keys = {"1", "3", "5", "7", "9"};
    struct Case {
        const char* value;
        int expected;
    };
    const Case cases[] = {{"0", 1}, {"1", 1}, {"9", 6}, {"10", 6},         {"2", 2},         {"4", 3},
                          {"5", 4}, {"6", 4}, {"8", 5}, {"1.00000001", 1}, {"8.99999999", 6}};
    for (const Case& c : cases)
        EXPECT_EQ(SortedInsertPosition(keys, c.value, kSortNumeric, true), c.expected) << c.value;
}

TEST(Sorting, ColumnOrders) {
    // Numeric: an empty cell reads 0; equal keys keep list order ascending.
    EXPECT_EQ(InsertionOrder({"5", "12", "12.0", ""}, kSortNumeric), (std::vector<int>{3, 0, 1, 2}));
    EXPECT_EQ(InsertionOrder({"3.5%", "-1", "１０"}, kSortNumeric), (std::vector<int>{1, 0, 2}));
    // Dates, compact or not; a cell that is no date counts as 0.
    EXPECT_EQ(InsertionOrder({"2023-09-30", "20230101", "2022/12/31 15:00", "x"}, kSortDate),
              (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(InsertionOrder({"2023-09-30 15:00", "2023-09-30 09:30"}, kSortDate), (std::vector<int>{1, 0}));
    // Text in GBK order: 啊 (B0A1) before 中 (D6D0), although Unicode has them the other way round.
    EXPECT_EQ(InsertionOrder({"中", "啊", "A"}, kSortText), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(InsertionOrder({"b", "B", "a"}, kSortText, true), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(InsertionOrder({"b", "B", "a"}, kSortText, false), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(InsertionOrder({"b", "a"}, 7), (std::vector<int>{1, 0}));  // unknown mode: text
}

TEST(Sorting, CompareTextsGbk) {
    EXPECT_LT(CompareTextsGbk("啊", "中", true), 0);
    EXPECT_EQ(CompareTextsGbk("abc", "ABC", false), 0);
    EXPECT_GT(CompareTextsGbk("abc", "ABC", true), 0);
    // A GBK trail byte that looks like an ASCII letter is not folded: 丄 is 81 41 ("A"), 乤 is 81 61 ("a").
    EXPECT_LT(CompareTextsGbk("丄", "乤", false), 0);
    EXPECT_EQ(CompareTextsGbk("", "", true), 0);
    EXPECT_LT(CompareTextsGbk("", "a", false), 0);
}
