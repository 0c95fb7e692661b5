#pragma once
// A small reader of TongDaXin's custom-block folder, written apart from the writer, that lists
// everything TongDaXin could stumble over: a register whose size is not a whole number of
// 120-byte records, a name field that is not GBK text followed only by zero bytes (at least one),
// a file-name field that is not plain ASCII, two records naming one file, a registered block
// without its ".blk" file, and ".blk" lines that are not a market digit and six digits separated
// by CRLF.
#include <string>
#include <vector>

struct TdxFolderBlock {
    std::string name;  // UTF-8
    std::string stem;
    std::vector<std::string> lines;  // non-empty ".blk" lines
};

struct TdxFolderReport {
    std::vector<TdxFolderBlock> blocks;
    std::vector<std::string> complaints;
};

TdxFolderReport ReadTdxBlockFolder(const std::string& folder);
