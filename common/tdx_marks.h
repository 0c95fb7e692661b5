#pragma once
// The TongDaXin mark file: per-stock marks in INI form (GBK, CRLF lines) with the sections MARK,
// TIPWORD, TIPCOLOR, TIME and TIP, each entry named after the stock ("00" + code for codes starting
// 0 or 3, "02" + code for Beijing codes starting 8, 4 or 92, "01" + code otherwise).
//
// Marking and clearing work on the whole file in memory and replace the file once, atomically;
// every line they do not touch stays byte for byte. Texts crossing this interface are UTF-8.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kNoMarkFileMessage = "请先设置通达信mark文件路径";
inline constexpr const char* kMarkDoneNote = "标记成功，重启通达信查看标记信息";

// The entry name of a stock, or "" when the code is not six digits.
std::string TdxMarkName(std::string_view code);

// The kit's ARGB colour 0xAARRGGBB as TongDaXin's 0x00BBGGRR; the alpha byte goes to `alpha`.
std::uint32_t SwapRedBlue(std::uint32_t argb, std::uint8_t* alpha = nullptr);

// The interpretation as one line: lines end at CRLF or a bare LF; blank lines dropped, line breaks
// between lines turned into ":", and no CR or LF left over.
std::string FlattenInterpretation(std::string_view text);

// "yyyy-MM-dd" as "yyyyMMdd"; "0" when the text is not a date of that form.
std::string TdxMarkTimeText(std::string_view tradingDate);

// One row of the day's limit-up list, as far as marking reads it.
struct TdxMarkRow {
    std::string code;            // six digits
    std::string boardCount;      // e.g. "3连板"
    std::string reason;          // reasons joined by "+"
    std::string firstLimitUp;    // first limit-up time
    std::string interpretation;  // several lines
};

struct TdxMarkOptions {
    std::string sourceTag;           // "[开盘啦]", "[选股宝]", "[同花顺]" or ""
    bool boardCountInFront = false;  // 选择框_连板高度
    bool overlay = false;            // 单选框_叠加标记 (else replace the tip text)
    std::uint32_t colorArgb = 0xFFFF0000;
    std::string tradingDate;  // the day of the rows marked, "yyyy-MM-dd"
};

// The mark file content with the rows' entries written (GBK text in, GBK text out). Rows without
// a six-digit code write nothing.
std::string ApplyTdxMarks(std::string_view gbkText, const std::vector<TdxMarkRow>& rows,
                          const TdxMarkOptions& options);

struct TdxMarkFileResult {
    bool ok = false;
    std::string message;  // user-facing text when !ok
    int rowsWritten = 0;
};

// Marks the rows in the mark file at `path`. A path that is empty, missing or a folder gives
// kNoMarkFileMessage and writes nothing; a failed write is reported and leaves the file as it was.
TdxMarkFileResult MarkStocksInTdxFile(const std::string& path, const std::vector<TdxMarkRow>& rows,
                                      const TdxMarkOptions& options);

// One stock of a block import: its code and its tag (the text a sector list shows before the name,
// such as "破板"; "" for none).
struct TdxImportMarkRow {
    std::string code;
    std::string tag;
};

struct TdxImportMarkOptions {
    bool writeTips = true;     // 选择框_标记: tags become tip words
    bool keepOldWord = false;  // 选择框_叠加以前标记: the tag joins the stock's old tip word
    bool tagFirst = true;      // 单选框_标记前 (else 单选框_标记后): "tag_old" or "old_tag"
    std::uint32_t colorArgb = 0xFFFF0000;
    std::string tradingDate;  // the day of the rows imported, "yyyy-MM-dd"
};

// The mark file content with the import's entries (GBK text in and out): MARK "7" for every row with a
// six-digit code; for a row with a tag, when tips are written, TIPWORD (the tag, or the tag joined to
// the old word with "_"), TIPCOLOR and TIME. Never a TIP entry.
std::string ApplyTdxImportMarks(std::string_view gbkText, const std::vector<TdxImportMarkRow>& rows,
                                const TdxImportMarkOptions& options);
// Writes them into the mark file at `path`, once. Path checks and messages as marking.
TdxMarkFileResult MarkImportedStocksInTdxFile(const std::string& path,
                                              const std::vector<TdxImportMarkRow>& rows,
                                              const TdxImportMarkOptions& options);

// What clearing removes.
enum class TdxMarkAge {
    Days3,   // TIME "0" or more than 3 calendar days before the trading day
    Days5,   // ... 5 days
    Days10,  // ... 10 days
    Today,   // TIME "0" or exactly the trading day
    All,     // the whole file
};

// The entry names of a section in file order (from the file text / from the file), as the text
// spells them: the section's first header line "[section]" (byte for byte), then on each following
// line up to the next section header the text before its first "=" (blanks and case kept, so
// entries whose names differ only in spacing or case are each listed).
std::vector<std::string> ListIniSectionKeysInText(std::string_view gbkText, std::string_view section);
std::vector<std::string> ListIniSectionKeys(const std::string& path, std::string_view section);

// Removes the line of one entry (the first of that name in the first section of that name) with
// its line break. A missing section is left behind as an empty section header, as the classic
// profile routines leave it.
std::string DeleteIniKeyFromText(std::string_view gbkText, std::string_view section, std::string_view name);
bool DeleteIniKey(const std::string& path, std::string_view section, std::string_view name);

// The mark file content after clearing: every stock whose TIME entry matches the age choice loses
// its entries in TIME, TIPCOLOR, TIPWORD, MARK and TIP (in this order). Same result as deleting the
// entries one by one, computed in one pass.
std::string ClearTdxMarksInText(std::string_view gbkText, TdxMarkAge age, std::string_view tradingDate);

// Clears the mark file at `path` and replaces it once. Path checks and messages as marking.
TdxMarkFileResult ClearTdxMarksInFile(const std::string& path, TdxMarkAge age, std::string_view tradingDate);
