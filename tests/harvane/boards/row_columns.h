#pragma once
// Whole columns of built list rows, for comparing a column in one assertion.
#include <string>
#include <vector>

#include "common/list_rows.h"

using Texts = std::vector<std::string>;

// The texts of column `c` of every row, in row order.
inline Texts Column(const std::vector<ListRow>& rows, int c) {
    Texts out;
    for (const ListRow& r : rows) out.push_back(r.Text(c));
    return out;
}
