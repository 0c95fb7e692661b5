#pragma once
// The sub-plates of the current plate for a day (超级列表框_子版块) as plain data: the sub-plate list
// and the day's figures of each sub-plate, ranked by their KaiPanLa figure, largest first.
#include <string>
#include <string_view>
#include <vector>

#include "common/list_rows.h"
#include "harvane/sectors/plate_stocks.h"  // CellElement

// The figures of a plate's sub-plates on a day (same path and keys on both hosts).
std::string SubPlateFiguresUrl(std::string_view plateCode, std::string_view day,
                               std::string_view tradingDate);
// The sub-plate list (the bare forms): live for the trading date, else history.
std::string SubPlateListUrl(std::string_view plateCode, std::string_view day, std::string_view tradingDate);

struct SubPlateRecord {
    std::string id, name, percentage, amount, rank;
    bool operator==(const SubPlateRecord&) const = default;
};
// The records of the two answers, sorted by rank, largest first (ranks equal within 1e-7 keep their
// order). A sub-plate missing from the figures gets empty figures. Each answer is read up to
// kSubPlateRows entries; a sub-plate without a code or a name is left out.
std::vector<SubPlateRecord> BuildSubPlateRecords(std::string_view subPlatesAnswer,
                                                 std::string_view figuresAnswer);

// The amount as shown: 万 or 亿 by the length of the text (a negative 万 amount rounded to a whole number).
std::string SubPlateAmountText(const std::string& amount);

struct SubPlateRow {
    ListRow row;
    std::vector<CellElement> elements;
};
SubPlateRow BuildSubPlateRow(const SubPlateRecord& record);

// Both requests and the rows; none when the plate has no sub-plates or the list's request failed.
// `failed`, when given, tells whether the sub-plate list's request failed (no 2xx answer, no JSON or no
// list: ReadListAnswer).
// Worker.
std::vector<SubPlateRow> LoadSubPlates(std::string_view plateCode, std::string_view day,
                                       std::string_view tradingDate, bool* failed = nullptr);
