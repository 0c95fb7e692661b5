#pragma once
// The hot-data files of Quelline's program folder and the two workers that write them:
//   热门概念.txt    one line per popularity-ranking row (no ST): symbol|name fg..fg|rq..rq|gn..gn|zt..zt
//   股票代码.txt    every ranking row's symbol followed by ",", 20 to a line (written by the first run)
//   题材上涨理由.txt one line per XuanGuBao surge plate: name-description
//   个股标签.txt    one line per symbol with labels: symbol=label^description^effect|...
// All four are GBK with CR LF lines, written whole through the data-file layer (lock, temp file and
// rename). The texts in memory (hotConceptText, themeReasonText) are replaced whole.
#include <string>
#include <string_view>
#include <vector>

class JsonReader;

// ProgramFolder() + "/" + the file's name.
std::string HotConceptFile();
std::string StockCodeFile();
std::string ThemeReasonFile();
std::string StockLabelFile();

// The symbol of a ranking code: ".SS" after a code starting with 6, ".SZ" after 0 or 3; "" for any
// other code (such a row is left out of both files).
std::string RankingSymbol(std::string_view code);

// The texts one ranking answer gives: the 热门概念.txt text and the 股票代码.txt text.
struct RankingTexts {
    std::string hotConcepts;
    std::string codes;
};
// `ranking` holds a parsed ranking answer (member "list", rows of columns). Only the rows the request
// asks for count (the first 5000); a row without its code or its name is left out, and so is a row
// whose symbol an earlier row listed.
RankingTexts BuildRankingTexts(const JsonReader& ranking);

// The 题材上涨理由.txt text of a surge-plates answer: one line per plate name, at the plate's first place
// (plates without a name, or named again, left out; at most the first 1000 items read); false, text
// unchanged, when the answer does not parse or holds no named plate in "data.items".
bool BuildThemeReasonText(std::string_view answer, std::string& text);

// The 个股标签.txt lines of one label answer for the symbols of one 股票代码.txt line: "symbol=entries"
// CR LF for each symbol with labels (the symbol is a literal member name of "data"). Only the asked
// symbols are read, each once, from the first 50 labels each; a label without its name, or with the
// name of an earlier label of the symbol, is left out.
std::string BuildStockLabelLines(const JsonReader& labels, std::string_view codeLine);

// The worker that refreshes 热门概念.txt, 股票代码.txt (first run only) and 题材上涨理由.txt and their texts,
// from the POST form of StockRankingQuery (common/stock_rankings.h) and the XuanGuBao surge plates.
// A run that would overlap a running one returns at once.
void RefreshHotData();
// The worker that refreshes 个股标签.txt from the lines of 股票代码.txt (at most the 250 lines a ranking
// writes), 20 symbols a request; a symbol an earlier line holds gets no second line. A line whose
// answer failed or holds no label rows keeps its old lines; without one answer that held label rows
// the file is not written at all.
void RefreshStockLabels();
