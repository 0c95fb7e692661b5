#include "common/tdx_blocks.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <unordered_set>

#include "common/file_bytes.h"
#include "common/file_lock.h"
#include "common/gbk.h"
#include "common/pinyin.h"
#include "common/stock_market.h"
#include "common/text.h"

namespace {

using Byte = unsigned char;

Byte At(std::string_view s, std::size_t i) {
    return static_cast<Byte>(s[i]);
}

// Length of the GBK character at `i`: 2 for a lead byte with a byte after it, else 1.
std::size_t GbkCharLength(std::string_view gbk, std::size_t i) {
    return (At(gbk, i) >= 0x81 && i + 1 < gbk.size()) ? 2 : 1;
}

bool IsGb2312Hanzi(Byte b1, Byte b2) {
    return b1 >= 0xB0 && b1 <= 0xF7 && b2 >= 0xA1 && b2 <= 0xFE;
}

// Initials of GBK text, character by character (see PinyinInitialsPairwise).
std::string InitialsOfGbk(std::string_view gbk) {
    std::string out;
    for (std::size_t i = 0; i < gbk.size();) {
        std::size_t n = GbkCharLength(gbk, i);
        Byte b1 = At(gbk, i);
        if (n == 1) {
            // Printable ASCII stays itself; control bytes and a lone lead byte add nothing.
            if (b1 >= 0x20 && b1 <= 0x7E) out.push_back(static_cast<char>(b1));
        } else {
            Byte b2 = At(gbk, i + 1);
            if (b1 == 0xA3 && b2 >= 0xA1 && b2 <= 0xFE) {
                out.push_back(static_cast<char>(b2 - 0x80));  // full-width ASCII
            } else if (b1 == 0xA1 && b2 == 0xA1) {
                out.push_back(' ');
            } else if (b1 == 0xA1 && b2 == 0xAB) {
                out.push_back('~');
            } else if (b1 == 0xA1 && (b2 == 0xEE || b2 == 0xEF)) {
                out.push_back('*');
            } else if (IsGb2312Hanzi(b1, b2)) {
                // A run of hanzi at once, so that words with their own readings are found.
                std::size_t end = i + 2;
                while (end + 1 < gbk.size() && IsGb2312Hanzi(At(gbk, end), At(gbk, end + 1))) end += 2;
                out += PinyinInitials(GbkToUtf8(gbk.substr(i, end - i)));
                n = end - i;
            }
        }
        i += n;
    }
    return out;
}

bool KeepInFileStem(char c) {
    if (std::isalnum(static_cast<Byte>(c))) return true;
    if (c == '-' || c == '_' || c == '~') return true;
#ifndef _WIN32
    if (c == '*') return true;
#endif
    return false;
}

std::string StemOfGbk(std::string_view gbk) {
    std::string stem;
    for (char c : InitialsOfGbk(gbk)) {
        if (!KeepInFileStem(c)) continue;
        stem.push_back(static_cast<char>(std::toupper(static_cast<Byte>(c))));
    }
    return stem.empty() ? std::string(kTdxBlankNameStem) : stem;
}

// A zero-padded field of a register record up to its first zero byte.
std::string_view FieldText(std::string_view field) {
    return field.substr(0, field.find('\0'));
}

// The record of `gbkName` in the register, or npos.
std::size_t FindRecord(std::string_view registerBytes, std::string_view gbkName) {
    for (std::size_t at = 0; at + kTdxBlockRecordSize <= registerBytes.size(); at += kTdxBlockRecordSize)
        if (FieldText(registerBytes.substr(at, kTdxBlockNameField)) == gbkName) return at;
    return std::string_view::npos;
}

bool IsUsableStem(std::string_view stem) {
    return !stem.empty() && std::all_of(stem.begin(), stem.end(), KeepInFileStem);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) return folder + name;
    return folder + "/" + name;
}

std::string RegisterDamaged(const std::string& cfgPath) {
    return "通达信自定义板块登记文件已损坏，未写入：" + cfgPath;
}

std::string WriteFailure(const std::string& path, const std::string& why) {
    return "写入文件失败：" + path + "（" + why + "）";
}

}  // namespace

std::string TdxMarketDigit(std::string_view code) {
    switch (MarketOfCode(code)) {
        case StockMarket::Shanghai:
            return "1";
        case StockMarket::Shenzhen:
            return "0";
        case StockMarket::Beijing:
            return "2";
        case StockMarket::None:
            break;
    }
    return {};
}

bool IsTdxMarketCode(std::string_view code) {
    return code.size() == 6 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           !TdxMarketDigit(code).empty();
}

std::string TdxBlockLine(std::string_view code) {
    return TdxMarketDigit(code) + std::string(code);
}

std::string PinyinInitialsPairwise(std::string_view text) {
    return InitialsOfGbk(Utf8ToGbk(text));
}

std::string TdxBlockFileStem(std::string_view blockName) {
    return StemOfGbk(Utf8ToGbk(blockName));
}

std::string TdxRegisterNameBytes(std::string_view blockName) {
    std::string gbk = Utf8ToGbk(blockName);
    if (gbk.size() < kTdxBlockNameField) return gbk;
    std::size_t end = 0;
    while (end < gbk.size()) {
        std::size_t n = GbkCharLength(gbk, end);
        if (end + n > kTdxBlockNameField - 1) break;
        end += n;
    }
    return gbk.substr(0, end);
}

std::string BuildTdxBlockRecord(std::string_view gbkName, std::string_view fileStem) {
    std::string record(kTdxBlockRecordSize, '\0');
    record.replace(0, std::min(gbkName.size(), kTdxBlockNameField), gbkName.substr(0, kTdxBlockNameField));
    record.replace(kTdxBlockNameField, std::min(fileStem.size(), kTdxBlockFileField),
                   fileStem.substr(0, kTdxBlockFileField));
    return record;
}

bool TdxBlockIsRegistered(std::string_view registerBytes, std::string_view gbkName) {
    return FindRecord(registerBytes, gbkName) != std::string_view::npos;
}

std::string TdxRegisteredFileStem(std::string_view registerBytes, std::string_view gbkName) {
    const std::size_t at = FindRecord(registerBytes, gbkName);
    if (at == std::string_view::npos) return {};
    return std::string(FieldText(registerBytes.substr(at + kTdxBlockNameField, kTdxBlockFileField)));
}

std::string FreeTdxBlockFileStem(std::string_view registerBytes, std::string_view baseStem,
                                 const std::function<bool(const std::string&)>& taken) {
    auto used = [&](const std::string& stem) {
        for (std::size_t at = 0; at + kTdxBlockRecordSize <= registerBytes.size();
             at += kTdxBlockRecordSize) {
            const std::string_view file =
                FieldText(registerBytes.substr(at + kTdxBlockNameField, kTdxBlockFileField));
            if (EqualIgnoringAsciiCase(file, stem)) return true;
        }
        return taken && taken(stem);
    };
    if (baseStem.empty()) baseStem = kTdxBlankNameStem;
    for (long n = 0;; ++n) {
        const std::string suffix = n == 0 ? std::string() : std::to_string(n);
        std::string stem(baseStem.substr(0, kTdxBlockFileField - suffix.size()));
        stem += suffix;
        if (!used(stem)) return stem;
    }
}

std::string BuildBlkText(const std::vector<std::string>& codes) {
    std::string text;
    std::unordered_set<std::string> seen;
    for (const auto& code : codes) {
        std::string line = TdxBlockLine(code);
        if (seen.insert(line).second) text += line + "\r\n";
    }
    return text;
}

std::string AppendBlkLines(std::string oldText, const std::vector<std::string>& codes) {
    for (const auto& code : codes) {
        std::string line = TdxBlockLine(code);
        if (oldText.find(line) == std::string::npos) oldText += "\r\n" + line;
    }
    return oldText;
}

std::string BytesToHexText(std::string_view bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        out.push_back(kDigits[static_cast<Byte>(c) >> 4]);
        out.push_back(kDigits[static_cast<Byte>(c) & 0xF]);
    }
    return out;
}

std::string HexTextToBytes(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i + 2 <= text.size(); i += 2) {
        std::size_t k = i;
        const std::size_t end = i + 2;
        while (k < end && std::isspace(At(text, k))) ++k;
        unsigned value = 0;
        int digits = 0;
        for (; k < end && std::isxdigit(At(text, k)); ++k, ++digits) {
            char c = static_cast<char>(std::toupper(At(text, k)));
            value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'A' + 10);
        }
        if (digits > 0) PokeByte(out, out.size(), static_cast<std::uint8_t>(value));
    }
    return out;
}

void PokeByte(std::string& buffer, std::size_t position, std::uint8_t value) {
    if (position >= buffer.size()) buffer.resize(position + 1, '\0');
    buffer[position] = static_cast<char>(value);
}

long FindBytes(std::string_view haystack, std::string_view needle, long start) {
    if (haystack.empty() || needle.empty()) return -1;
    if (start < 1) start = 1;
    std::size_t from = static_cast<std::size_t>(start - 1);
    if (from > haystack.size() || needle.size() > haystack.size() - from) return -1;
    std::size_t at = haystack.find(needle, from);
    return at == std::string_view::npos ? -1 : static_cast<long>(at + 1);
}

bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(PathFromUtf8(path), ec);
}

TdxBlockWriteResult WriteTdxCustomBlock(const std::string& folder, const std::string& blockName,
                                        const std::vector<std::string>& codes, bool append) {
    TdxBlockWriteResult result;
    if (blockName.empty()) {
        result.error = "自定义板块名称不能为空";
        return result;
    }
    if (!IsFolderPresent(folder)) {
        result.error = "通达信自定义板块文件夹不存在：" + folder;
        return result;
    }
    // Only market codes go into a block: a blank or foreign row would be a line TongDaXin cannot read.
    std::vector<std::string> marketCodes;
    for (const std::string& code : codes)
        if (IsTdxMarketCode(code)) marketCodes.push_back(code);
    if (marketCodes.empty()) {
        result.error = kTdxNoCodesMessage;
        return result;
    }
    const std::string gbkName = TdxRegisterNameBytes(blockName);
    const std::string cfgPath = JoinPath(folder, kTdxBlockRegisterFile);

    // A register that is no whole number of records (cut short, or not a register at all) is refused
    // before anything, the lock file included, is made in the folder; it is looked at again below.
    if (std::string bytes; ReadFileBytes(cfgPath, bytes) && bytes.size() % kTdxBlockRecordSize != 0) {
        result.error = RegisterDamaged(cfgPath);
        return result;
    }
    // The register is read, extended and replaced under its lock, within this process and across
    // processes: two programs exporting at once would otherwise each rename their own copy over the
    // other's, and the first one's records would be lost.
    static std::mutex registerMutex;
    std::lock_guard<std::mutex> inProcess(registerMutex);
    CrossProcessFileLock processLock(cfgPath);
    if (!processLock.Held()) {
        result.error = "无法锁定通达信自定义板块登记文件：" + cfgPath;
        return result;
    }
    // The temporary files of our writes that were killed are removed, once per folder and process.
    static std::set<std::string> sweptFolders;
    if (sweptFolders.insert(folder).second) RemoveLeftoverTempFiles(folder);

    std::string registerBytes;
    const bool hadRegister = ReadFileBytes(cfgPath, registerBytes);
    std::error_code ec;
    if (!hadRegister && std::filesystem::exists(PathFromUtf8(cfgPath), ec)) {
        // A register that is there but cannot be read is never replaced by one holding only this block.
        result.error = "无法读取通达信自定义板块登记文件：" + cfgPath;
        return result;
    }
    if (registerBytes.size() % kTdxBlockRecordSize != 0) {
        // Cut short or not a register at all: a record added to it would stand at a shifted place.
        result.error = RegisterDamaged(cfgPath);
        return result;
    }
    std::string stem;
    const bool newBlock = !TdxBlockIsRegistered(registerBytes, gbkName);
    if (!newBlock) {
        // TongDaXin finds the block's codes through its record: keep the file name the record holds.
        stem = TdxRegisteredFileStem(registerBytes, gbkName);
        if (!IsUsableStem(stem)) {
            result.error = "通达信自定义板块“" + blockName + "”的登记文件名无法使用：" + GbkToUtf8(stem);
            return result;
        }
    } else {
        // A new block gets a file that no registered block and no file in the folder has yet.
        stem = FreeTdxBlockFileStem(registerBytes, StemOfGbk(gbkName), [&](const std::string& candidate) {
            std::error_code ec;  // a folder that cannot be looked into fails at the write instead
            return std::filesystem::exists(PathFromUtf8(JoinPath(folder, candidate + ".blk")), ec);
        });
        registerBytes += BuildTdxBlockRecord(gbkName, stem);
    }
    result.blkPath = JoinPath(folder, stem + ".blk");

    std::string blkText;
    if (append) {
        std::string oldText;
        if (!ReadFileBytes(result.blkPath, oldText) &&
            std::filesystem::exists(PathFromUtf8(result.blkPath), ec)) {
            result.error = "无法读取通达信自定义板块文件：" + result.blkPath;
            return result;
        }
        blkText = AppendBlkLines(std::move(oldText), marketCodes);
    } else {
        blkText = BuildBlkText(marketCodes);
    }

    // The code list first, then its record: a write cut off between the two leaves a file without a
    // record, never a record that TongDaXin shows as an empty block.
    std::string why;
    if (!WriteFileBytesAtomically(result.blkPath, blkText, &why)) {
        result.error = WriteFailure(result.blkPath, why);
        return result;
    }
    if (newBlock) {
        if (!WriteFileBytesAtomically(cfgPath, registerBytes, &why)) {
            result.error = WriteFailure(cfgPath, why);
            // The new block's file (its stem was free) goes again: no file without its record.
            std::error_code ignored;
            std::filesystem::remove(PathFromUtf8(result.blkPath), ignored);
            return result;
        }
        result.registered = true;
    }
    result.ok = true;
    return result;
}

std::string BoardListCellCode(std::string_view cell) {
    std::size_t at = cell.rfind("\r\n");
    return at == std::string_view::npos ? std::string() : std::string(cell.substr(at + 2));
}

std::string BoardListBlkText(const std::vector<std::string>& nameCodeCells) {
    std::string text;
    for (const auto& cell : nameCodeCells) {
        const std::string code = BoardListCellCode(cell);
        if (IsTdxMarketCode(code)) text += TdxBlockLine(code) + "\r\n";
    }
    return text;
}

TdxBlockWriteResult WriteBoardListBlk(const std::string& path,
                                      const std::vector<std::string>& nameCodeCells) {
    TdxBlockWriteResult result;
    result.blkPath = path;
    if (BoardListBlkText(nameCodeCells).empty()) {
        result.error = kTdxNoCodesMessage;
        return result;
    }
    std::string why;
    if (!WriteFileBytesAtomically(path, BoardListBlkText(nameCodeCells), &why)) {
        result.error = WriteFailure(path, why);
        return result;
    }
    result.ok = true;
    return result;
}
