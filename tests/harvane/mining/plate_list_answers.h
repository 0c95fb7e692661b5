#pragma once
// KaiPanLa's plate stock list answers for the mining tests: rows of 40 elements with the ones the
// theme-day builder reads set.
#include <string>
#include <vector>

namespace {

// One row of KaiPanLa's plate stock list: 40 elements, the ones the builder reads set.
struct PlateRow {
    std::string code, name, themes;
    std::string change = "\"3.5\"";  // element 6, JSON
    std::string boards = "\"1\"";    // element 23
    std::string mark = "";           // element 24
    std::string sealed = "1";        // element 28, JSON
    std::string listed = "1";        // element 29, JSON
    std::string tag = "";            // element 39
};

inline std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

inline std::string RowJson(const PlateRow& r) {
    std::vector<std::string> e(40, "\"\"");
    e[0] = Quoted(r.code);
    e[1] = Quoted(r.name);
    e[4] = Quoted(r.themes);
    e[6] = r.change;
    e[23] = r.boards;
    e[24] = Quoted(r.mark);
    e[28] = r.sealed;
    e[29] = r.listed;
    e[39] = Quoted(r.tag);
    std::string out = "[";
    for (std::size_t i = 0; i < e.size(); ++i) out += (i ? "," : "") + e[i];
    return out + "]";
}

inline std::string PlateList(const std::vector<PlateRow>& rows) {
    std::string out = R"({"errcode":"0","list":[)";
    for (std::size_t i = 0; i < rows.size(); ++i) out += (i ? "," : "") + RowJson(rows[i]);
    return out + "]}";
}

}  // namespace
