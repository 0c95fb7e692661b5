#pragma once
// TongDaXin custom blocks: the register "blocknew.cfg" and one ".blk" code list per block.
//
// The register is raw bytes: records of 120 bytes back to back. Each record holds the block name
// (GBK, zero-padded to 50 bytes) and the stem of the block's ".blk" file (ASCII, zero-padded to
// 70 bytes). A ".blk" file holds one line per stock: the market digit and the six-digit code,
// CRLF between lines. Texts given to and returned by these routines are UTF-8 unless a name says
// GBK or bytes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kTdxBlockRecordSize = 120;
inline constexpr std::size_t kTdxBlockNameField = 50;
inline constexpr std::size_t kTdxBlockFileField = 70;
inline constexpr const char* kTdxBlockRegisterFile = "blocknew.cfg";
// The file stem of a block whose name gives no initials (only punctuation, say).
inline constexpr const char* kTdxBlankNameStem = "BK";

// Market digit of a code in a ".blk" line: "1" for codes starting 6, "0" for 0 or 3, "2" for the
// Beijing codes starting 8, 4 or 92, empty for anything else (Shanghai's "900" B-shares included).
std::string TdxMarketDigit(std::string_view code);

// True for a market code: six digits with a market digit (see TdxMarketDigit). Only these are written
// into ".blk" files.
bool IsTdxMarketCode(std::string_view code);

// What an export says when none of its codes is a market code (and nothing is written).
inline constexpr const char* kTdxNoCodesMessage = "没有可导出的股票代码，未写入通达信板块";

// The ".blk" line of a code: market digit + code (the code alone when it has no market digit).
std::string TdxBlockLine(std::string_view code);

// Initials of the characters of a block name, not yet upper-cased: ASCII and full-width ASCII
// characters stand for themselves (half-width), a GB2312 hanzi gives the lower-case first letter
// of its pinyin (in the reading of the word it stands in, as PinyinInitials reads it), anything
// else (Chinese punctuation, rarer characters, control characters) nothing.
std::string PinyinInitialsPairwise(std::string_view text);

// The stem a new block's ".blk" file starts from: the upper-cased initials of the name, keeping only
// the characters that cannot lead out of the block folder (letters, digits, "-", "_", "~", and "*"
// where the file system allows it); kTdxBlankNameStem when nothing is left.
std::string TdxBlockFileStem(std::string_view blockName);

// The block name as it goes into a register record: its GBK bytes, cut at a character boundary to
// at most 49 bytes when it has 50 or more (so the name field always keeps a terminating zero).
std::string TdxRegisterNameBytes(std::string_view blockName);

// One 120-byte register record of a GBK name (at most 50 bytes) and an ASCII file stem (at most 70).
std::string BuildTdxBlockRecord(std::string_view gbkName, std::string_view fileStem);

// True when the register holds a record whose name field is exactly `gbkName`.
bool TdxBlockIsRegistered(std::string_view registerBytes, std::string_view gbkName);

// The file stem that the first record of `gbkName` holds ("" when the name is not registered).
std::string TdxRegisteredFileStem(std::string_view registerBytes, std::string_view gbkName);

// The first of `baseStem`, `baseStem` + "1", + "2", ... that no record of the register names as its
// file (ASCII case ignored) and that `taken` (when given) does not refuse. Two blocks whose names
// give the same initials ("芯片" and "新品" are both "XP") so get files of their own.
std::string FreeTdxBlockFileStem(std::string_view registerBytes, std::string_view baseStem,
                                 const std::function<bool(const std::string&)>& taken = {});

// ".blk" text written whole: every line followed by CRLF, a repeated code only at its first place
// (an empty list gives empty text).
std::string BuildBlkText(const std::vector<std::string>& codes);

// ".blk" text extended by adding: each line not yet contained in the text is added after a CRLF.
std::string AppendBlkLines(std::string oldText, const std::vector<std::string>& codes);

// Two upper-case hexadecimal digits per byte.
std::string BytesToHexText(std::string_view bytes);

// Hexadecimal text back to bytes, two characters per byte (leading blanks of a pair skipped; a pair
// without a digit adds no byte; a trailing single character is ignored).
std::string HexTextToBytes(std::string_view text);

// Stores one byte at a 0-based position, growing the buffer with zero bytes when needed.
void PokeByte(std::string& buffer, std::size_t position, std::uint8_t value);

// 1-based position of the first occurrence of `needle` at or after the 1-based `start`, or -1
// (also for empty inputs and a needle longer than what is left).
long FindBytes(std::string_view haystack, std::string_view needle, long start = 1);

// True when the path names an existing file that is not a folder.
bool FileExists(const std::string& path);

// What a block write did.
struct TdxBlockWriteResult {
    bool ok = false;
    std::string error;        // user-facing reason when !ok
    std::string blkPath;      // the ".blk" file written (or that would have been written)
    bool registered = false;  // a new record was added to the register
};

// Writes the block's ".blk" file in the folder (replacing the code list, or (append) adding the lines
// not yet in it) and then registers the block (unless a record of exactly that name exists). Only
// market codes are written; with none left nothing is written (kTdxNoCodesMessage). A registered block
// keeps the file its record names; a new one gets a free stem (FreeTdxBlockFileStem, also skipping
// ".blk" files already in the folder). Both files are replaced atomically, and the register is read,
// extended and replaced under a lock held across processes (".blocknew.cfg.lock" in the folder), so
// two programs exporting at once lose no block. The first write in a folder removes the temporary
// files that killed writers left there. A failure is reported in the result and leaves the files as
// they were. An empty name, a register whose size is not a whole number of records (unreadable: left
// as it is), or a record whose file name could lead out of the folder, writes nothing.
TdxBlockWriteResult WriteTdxCustomBlock(const std::string& folder, const std::string& blockName,
                                        const std::vector<std::string>& codes, bool append);

// The code of a ladder-list cell "name CRLF code": the text after the last CRLF (empty without one).
std::string BoardListCellCode(std::string_view cell);

// The ".blk" text of the ladder list: one line per cell with a market code, each followed by CRLF.
std::string BoardListBlkText(const std::vector<std::string>& nameCodeCells);

// Writes the ladder list's codes to the chosen ".blk" file, replacing it. No register record. A list
// without a single market code writes nothing (kTdxNoCodesMessage).
TdxBlockWriteResult WriteBoardListBlk(const std::string& path, const std::vector<std::string>& nameCodeCells);
