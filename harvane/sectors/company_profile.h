#pragma once
// The company profile of the sector window's current stock, as plain code: the TongHuaShun company
// data (basics, businesses with their leading competitors, main-business structure) read into the rows,
// cells, slices and texts the panels show. No widget here; the panels (company_panels.h) fetch on a
// worker and apply on the window thread.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/list_rows.h"

// ---- requests --------------------------------------------------------------------------------------------

// The base information and the business list are CompanyBaseInfoUrl and CompanyBusinessListUrl
// (plate_stocks.h). Competitor modes: 1 by income, 2 by gross profit; "" for any other mode.
inline constexpr int kCompetitorsByIncome = 1;
inline constexpr int kCompetitorsByGrossProfit = 2;
std::string CompetitorCompaniesUrl(std::string_view code, int mode, std::string_view businessId);
std::string MainBusinessStructureUrl(std::string_view code);

// ---- answers --------------------------------------------------------------------------------------------

// A failed answer is none of its kind: a failed request gives "", an error page is no JSON, and JSON of
// another shape holds something else where the data stands (`data` of another kind, an object where a
// list stands). An answer of its kind may hold nothing: a list that is empty, null or absent.

// ---- base information ------------------------------------------------------------------------------------

// The titles of the eight rows of 超级列表框_公司资料.
inline constexpr std::array<const char*, 8> kCompanyInfoTitles = {
    "所属行业", "所属地域", "实际控制人", "经营性质", "最赚钱业务", "主营业务", "产品类型", "产品名称"};

// The eight value cells (column 1) of a base-information answer, each in its colour. A value missing
// from the answer, or every value of an answer that does not parse, is an empty cell; a controller or a
// profitable business without its share shows its name alone.
std::array<ListCell, 8> CompanyInfoCells(std::string_view baseInfoAnswer);
// Whether a base-information answer is a failed one (its `data` is no object).
bool CompanyInfoAnswerFailed(std::string_view baseInfoAnswer);

// The rows any one list of the company data is read up to: a company has a few dozen businesses,
// competitors or main-business entries at most, so an answer longer than this is cut here, on the
// worker, before the panels add a column, a row or a slice for each.
inline constexpr int kCompanyDataRows = 200;

// ---- businesses and competitors ------------------------------------------------------------------------

struct CompanyBusiness {
    std::string name, id;
    bool operator==(const CompanyBusiness&) const = default;
};
// The businesses of a business-list answer in answer order, of its first kCompanyDataRows entries
// (none when it does not parse). An entry without a name or an id is no business; an id met before
// is no new one.
std::vector<CompanyBusiness> ParseCompanyBusinesses(std::string_view businessListAnswer);
// Whether a business-list answer is a failed one (its `data` is no object, or its list no list).
bool BusinessListAnswerFailed(std::string_view businessListAnswer);
// companyBusinessLines of the businesses: name "|" id CRLF each.
std::string CompanyBusinessLinesText(const std::vector<CompanyBusiness>& businesses);
// The business id of a column of the business table: the text after "|" on line column + 1 of the
// lines ("" when there is no such line).
std::string BusinessIdOfColumn(std::string_view businessLines, int column);
// The width of a business table column: 10 x the name's GBK width up to 6, else 8 x the width.
int BusinessColumnWidth(std::string_view name);

// A competitor's amount: ".0" appended when it has no "."; 8 or more characters before the first "."
// in 亿 (÷ 100,000,000), else in 万 (÷ 10,000), rounded to 2 places ("12345678" -> "0.12亿").
std::string CompetitorAmountText(std::string amount);

inline constexpr std::uint32_t kCurrentCompetitorColour = 0xFFFF8C00u;
struct CompetitorList {
    std::vector<ListRow> rows;  // rank, name, amount, code; height 25
    int shownRow = 0;           // the current stock's row, else the first
    bool failed = false;        // a failed answer (its `data` no list, or the companies no list)
};
// The competitors of an answer of the given mode (1 income, 2 gross profit; any other mode: none), of
// its first kCompanyDataRows entries, ranked from 1 in answer order. An entry without a company name or
// a code is no competitor; a code met before is no new one. An amount missing from an entry is an
// empty cell. The row whose name is `currentName` is
// coloured kCurrentCompetitorColour and shown.
CompetitorList BuildCompetitorList(std::string_view answer, int mode, std::string_view currentName);

// ---- main-business structure ------------------------------------------------------------------------

// Categories: 1 by product, 2 by industry, 3 by area (the button of 工具条_主营结构 + 1).
// The income of an entry: above 100,000,000 (by more than 1e-7) in 亿, else in 万, rounded to 2 places.
std::string MainBusinessIncomeText(double income);
// The pie colour of the 0-based entry: the ten colours in order, then again from the first.
std::uint32_t MainBusinessColour(int entry);

struct MainBusinessStructure {
    std::vector<ListRow> rows;           // "  " + name; income "  " CRLF gross margin "%"; height 30
    std::vector<std::uint32_t> colours;  // each row's colour square and slice
    // The slices: the row each one belongs to (a row without its income has none) and its value, the
    // income ÷ 10,000, truncated.
    std::vector<int> sliceRows;
    std::vector<double> sliceValues;
    // total "亿  " CRLF "主营收入", the total of the incomes the entries hold; "" when none holds one
    // (a failed answer, one without a business, or businesses without their incomes): no "0亿".
    std::string totalCaption;
    bool failed = false;  // a failed answer (its `data` no object, the periods or the entries no list)
};
// The last report period of the category in a main-business answer, of its first kCompanyDataRows
// entries (no rows when it has none or the answer failed). An entry without a name is no row and a
// name met before is no new one; neither counts in the total. An income or a gross margin missing from
// an entry shows no figure (no "0万", no lone "%"), and an entry without its income takes no slice.
MainBusinessStructure BuildMainBusinessStructure(std::string_view answer, int category);

// The tip of a slice: the name cell without spaces, CRLF, "收入占比:" and its share of the total
// caption in percent (2 places) + "%". A "万" income is turned into 亿 first; a zero total gives 0.
std::string MainBusinessSliceTip(std::string_view nameCell, std::string_view incomeCell,
                                 std::string_view totalCaption);
