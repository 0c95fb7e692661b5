#include "support/tdx_folder_reader.h"

#include <cctype>
#include <fstream>
#include <iterator>

#include "common/gbk.h"

namespace {

bool Slurp(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Checks a field: meaningful bytes, then zero bytes only. Returns the meaningful part.
std::string FieldText(const std::string& field, const std::string& what,
                      std::vector<std::string>& complaints) {
    std::size_t zero = field.find('\0');
    std::string text = field.substr(0, zero);
    if (zero != std::string::npos && field.find_first_not_of('\0', zero) != std::string::npos)
        complaints.push_back(what + ": bytes after the terminating zero");
    if (text.empty()) complaints.push_back(what + ": empty");
    return text;
}

bool IsBlkLine(const std::string& line) {
    auto digits = [](const std::string& s) {
        for (char c : s)
            if (c < '0' || c > '9') return false;
        return true;
    };
    if (line.size() != 7 || !digits(line)) return false;
    char market = line[0], first = line[1];
    if (first == '6') return market == '1';
    if (first == '0' || first == '3') return market == '0';
    if (first == '8' || first == '4' || (first == '9' && line[2] == '2')) return market == '2';
    return false;
}

}  // namespace

TdxFolderReport ReadTdxBlockFolder(const std::string& folder) {
    TdxFolderReport report;
    auto& complaints = report.complaints;
    std::string cfg;
    if (!Slurp(folder + "/blocknew.cfg", cfg)) {
        complaints.push_back("blocknew.cfg missing");
        return report;
    }
    if (cfg.size() % 120 != 0) complaints.push_back("blocknew.cfg is not a whole number of records");
    for (std::size_t at = 0; at + 120 <= cfg.size(); at += 120) {
        std::string where = "record " + std::to_string(at / 120);
        TdxFolderBlock block;
        std::string gbkName = FieldText(cfg.substr(at, 50), where + " name", complaints);
        if (cfg[at + 49] != '\0') complaints.push_back(where + ": name field without a terminating zero");
        block.name = GbkToUtf8(gbkName);
        if (Utf8ToGbk(block.name) != gbkName) complaints.push_back(where + ": name is not GBK text");
        block.stem = FieldText(cfg.substr(at + 50, 70), where + " file name", complaints);
        for (char c : block.stem) {
            auto u = static_cast<unsigned char>(c);
            if (u < 0x21 || u > 0x7E || c == '/' || c == '\\' || c == '.' || c == ':')
                complaints.push_back(where + ": file name holds a character that is not a plain name");
        }
        std::string blk;
        if (!Slurp(folder + "/" + block.stem + ".blk", blk)) {
            complaints.push_back(where + ": " + block.stem + ".blk missing");
        } else {
            std::size_t pos = 0;
            while (pos <= blk.size()) {
                std::size_t end = blk.find("\r\n", pos);
                std::string line = blk.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
                if (line.find_first_of("\r\n") != std::string::npos)
                    complaints.push_back(block.stem + ".blk: a line break that is not CRLF");
                else if (!line.empty() && !IsBlkLine(line))
                    complaints.push_back(block.stem + ".blk: bad line \"" + line + "\"");
                if (!line.empty()) block.lines.push_back(line);
                if (end == std::string::npos) break;
                pos = end + 2;
            }
        }
        for (const TdxFolderBlock& other : report.blocks) {
            std::string a = other.stem, b = block.stem;
            for (auto* t : {&a, &b})
                for (char& c : *t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (a == b)
                complaints.push_back(where + ": shares the file " + block.stem + ".blk with " + other.name);
        }
        report.blocks.push_back(std::move(block));
    }
    return report;
}
