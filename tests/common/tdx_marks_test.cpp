#include "common/tdx_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "common/gbk.h"
#include "common/ini.h"
#include "support/temp_folder.h"

namespace {

// The marks of a mark file, read back through the settings reader (UTF-8).
std::string Read(const std::string& gbkText, const char* section, const char* name) {
    return IniReadFromText(gbkText, section, name);
}

TdxMarkRow Row(std::string code, std::string board, std::string reason, std::string first,
               std::string interp) {
    return TdxMarkRow{std::move(code), std::move(board), std::move(reason), std::move(first),
                      std::move(interp)};
}

TdxMarkOptions Options(bool overlay, bool board = false) {
    TdxMarkOptions o;
    o.sourceTag = "[开盘啦]";
    o.boardCountInFront = board;
    o.overlay = overlay;
    o.colorArgb = 0xFFFF0000;
    o.tradingDate = "2024-03-15";
    return o;
}

// Clearing done the slow way: one entry deletion at a time, each reading and rewriting the whole text.
std::string ClearOneByOne(std::string text, TdxMarkAge age, const std::string& tradingDate) {
    if (age == TdxMarkAge::All) return {};
    auto day = [](const std::string& s, int& out) {
        int y, m, d;
        if (s.size() == 8 && std::sscanf(s.c_str(), "%4d%2d%2d", &y, &m, &d) == 3 && m >= 1 && m <= 12 &&
            d >= 1 && d <= 31) {
            std::tm tm{};
            tm.tm_year = y - 1900, tm.tm_mon = m - 1, tm.tm_mday = d, tm.tm_hour = 12;
            out = static_cast<int>(timegm(&tm) / 86400);
            return true;
        }
        return false;
    };
    int today = 0;
    std::string compact = tradingDate.substr(0, 4) + tradingDate.substr(5, 2) + tradingDate.substr(8, 2);
    bool haveToday = day(compact, today);
    for (const std::string& name : ListIniSectionKeysInText(text, "TIME")) {
        std::string value = IniReadFromText(text, "TIME", name);
        int d = 0;
        bool readable = day(value, d);
        bool clear = value == "0";
        if (!clear && age == TdxMarkAge::Today) clear = readable && haveToday && today == d;
        if (!clear && age != TdxMarkAge::Today) {
            int limit = age == TdxMarkAge::Days3 ? 3 : age == TdxMarkAge::Days5 ? 5 : 10;
            clear = !readable || (haveToday && today - d > limit);
        }
        if (!clear) continue;
        for (const char* s : {"TIME", "TIPCOLOR", "TIPWORD", "MARK", "TIP"})
            text = DeleteIniKeyFromText(text, s, name);
    }
    return text;
}

// Marking done the slow way: every value through the settings layer's profile write on the whole text.
std::string MarkOneByOne(std::string text, const std::vector<TdxMarkRow>& rows, const TdxMarkOptions& o) {
    auto oneLine = [](std::string s) {
        s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n'; }), s.end());
        return s;
    };
    for (const auto& row : rows) {
        const std::string name = TdxMarkName(row.code);
        if (name.empty()) continue;
        std::string reason = oneLine(row.reason), word = reason;
        word.erase(std::remove(word.begin(), word.end(), '+'), word.end());
        if (o.boardCountInFront)
            word = oneLine(row.boardCount) + "-" + word, reason = oneLine(row.boardCount) + "-" + reason;
        const std::string interp = FlattenInterpretation(row.interpretation),
                          first = oneLine(row.firstLimitUp);
        text = IniWriteToText(text, "MARK", name, "7");
        text = IniWriteToText(text, "TIPWORD", name, word);
        text = IniWriteToText(text, "TIPCOLOR", name, std::to_string(SwapRedBlue(o.colorArgb)));
        text = IniWriteToText(text, "TIME", name, TdxMarkTimeText(o.tradingDate));
        const std::string old = IniReadFromText(text, "TIP", name);
        if (o.overlay) {
            if (old.find(o.sourceTag + " " + o.tradingDate) != std::string::npos) continue;
            text = IniWriteToText(
                text, "TIP", name,
                old + "#$" + o.sourceTag + " " + o.tradingDate + " " + first + "  " + reason + "  " + interp);
        } else {
            text =
                IniWriteToText(text, "TIP", name,
                               o.sourceTag + " " + o.tradingDate + " " + first + " " + reason + " " + interp);
        }
    }
    return text;
}

const std::string kMarkFile =
    "[MARK]\r\n01600519=7\r\n00300750=7\r\n00000001=7\r\n01688001=7\r\n"
    "[TIPWORD]\r\n01600519=" +
    Utf8ToGbk("白酒") + "\r\n00300750=" + Utf8ToGbk("锂电") +
    "\r\n"
    "00000001=" +
    Utf8ToGbk("银行") + "\r\n01688001=" + Utf8ToGbk("芯片") +
    "\r\n"
    "[TIPCOLOR]\r\n01600519=255\r\n00300750=255\r\n00000001=255\r\n01688001=255\r\n"
    "[TIME]\r\n01600519=20240312\r\n00300750=20240310\r\n00000001=0\r\n01688001=20240315\r\n"
    "[TIP]\r\n01600519=" +
    Utf8ToGbk("[开盘啦] 2024-03-12 09:30:00 白酒 ") +
    "\r\n"
    "00300750=" +
    Utf8ToGbk("[选股宝] 2024-03-10 10:00:00 锂电 ") +
    "\r\n"
    "[OTHER]\r\nkeep=" +
    Utf8ToGbk("这一行不变") + "\r\n";

}  // namespace

TEST(TdxMarks, NamesAndColours) {
    const std::pair<const char*, const char*> names[] = {
        {"600519", "01600519"},
        {"300750", "00300750"},
        {"000001", "00000001"},
        // Beijing codes, old and new, are market 2 in TongDaXin.
        {"830799", "02830799"},
        {"430047", "02430047"},
        {"920118", "02920118"},
        {"900901", "01900901"},  // Shanghai B-shares
        {"", ""},
        {"60051", ""},
        {"60051x", ""},
    };
    for (auto [code, name] : names) EXPECT_EQ(TdxMarkName(code), name) << code;
    std::uint8_t alpha = 0;
    EXPECT_EQ(SwapRedBlue(0xFFFF0000, &alpha), 255u);
    EXPECT_EQ(alpha, 0xFF);
    EXPECT_EQ(SwapRedBlue(0xFF0000FF), 16711680u);
    EXPECT_EQ(SwapRedBlue(0x80123456), 0x563412u);
    EXPECT_EQ(TdxMarkTimeText("2024-03-15"), "20240315");
    EXPECT_EQ(TdxMarkTimeText(""), "0");
    EXPECT_EQ(TdxMarkTimeText("2024-02-30"), "0");
}

TEST(TdxMarks, InterpretationOnOneLine) {
    EXPECT_EQ(FlattenInterpretation("第一行\r\n\r\n第二行"), "第一行:第二行");
    EXPECT_EQ(FlattenInterpretation("a\r\n \r\n\t\r\nb\r\nc"), "a:b:c");
    // XuanGuBao separates its reasons by a bare LF: a line break like CRLF. A lone CR goes.
    EXPECT_EQ(FlattenInterpretation("a\nb\rc"), "a:bc");
    EXPECT_EQ(FlattenInterpretation("1、订单增长\n\n2、新品发布\n"), "1、订单增长:2、新品发布");
    EXPECT_EQ(FlattenInterpretation("a\r\nb\nc"), "a:b:c");
    EXPECT_EQ(FlattenInterpretation(""), "");
}

TEST(TdxMarks, ReplaceModeWritesEveryEntry) {
    auto o = Options(false);
    std::string text =
        ApplyTdxMarks("", {Row("600519", "3连板", "机器人+AI", "09:31:02", "要点一\r\n\r\n要点二")}, o);
    EXPECT_EQ(Read(text, "MARK", "01600519"), "7");
    EXPECT_EQ(Read(text, "TIPWORD", "01600519"), "机器人AI");
    EXPECT_EQ(Read(text, "TIPCOLOR", "01600519"), "255");
    EXPECT_EQ(Read(text, "TIME", "01600519"), "20240315");
    EXPECT_EQ(Read(text, "TIP", "01600519"), "[开盘啦] 2024-03-15 09:31:02 机器人+AI 要点一:要点二");
    // Replacing again keeps exactly one entry.
    text = ApplyTdxMarks(text, {Row("600519", "3连板", "机器人", "09:31:02", "")}, o);
    EXPECT_EQ(Read(text, "TIP", "01600519"), "[开盘啦] 2024-03-15 09:31:02 机器人");
    EXPECT_EQ(text.find("\r\n\r\n"), std::string::npos);
}

TEST(TdxMarks, BoardCountInFront) {
    std::string text =
        ApplyTdxMarks("", {Row("300750", "3连板", "机器人+AI", "10:00:00", "x")}, Options(false, true));
    EXPECT_EQ(Read(text, "TIPWORD", "00300750"), "3连板-机器人AI");
    EXPECT_EQ(Read(text, "TIP", "00300750"), "[开盘啦] 2024-03-15 10:00:00 3连板-机器人+AI x");
}

TEST(TdxMarks, OverlayAddsOneEntryPerSourceAndDay) {
    auto o = Options(true);
    const auto rows = std::vector<TdxMarkRow>{Row("600519", "2连板", "白酒", "09:30:00", "解读")};
    std::string text = ApplyTdxMarks("", rows, o);
    const std::string first = "#$[开盘啦] 2024-03-15 09:30:00  白酒  解读";
    EXPECT_EQ(Read(text, "TIP", "01600519"), first);
    text = ApplyTdxMarks(text, rows, o);  // same source, same day: unchanged
    EXPECT_EQ(Read(text, "TIP", "01600519"), first);
    o.sourceTag = "[选股宝]";
    text = ApplyTdxMarks(text, rows, o);
    EXPECT_EQ(Read(text, "TIP", "01600519"), first + "#$[选股宝] 2024-03-15 09:30:00  白酒  解读");
    o.tradingDate = "2024-03-18";
    o.sourceTag = "[开盘啦]";
    text = ApplyTdxMarks(text, rows, o);
    EXPECT_EQ(Read(text, "TIME", "01600519"), "20240318");
    EXPECT_EQ(Read(text, "TIP", "01600519"),
              first + "#$[选股宝] 2024-03-15 09:30:00  白酒  解读#$[开盘啦] 2024-03-18 09:30:00  白酒  解读");
}

TEST(TdxMarks, WebTextCannotInjectLinesOrSections) {
    std::string text = ApplyTdxMarks(
        "", {Row("600519", "1\r\n[MARK]", "AI\r\n[TIME]\r\n01600519=0", "09:30\n", "a\nb\r\n[X]")},
        Options(false, true));
    EXPECT_EQ(ListIniSectionKeysInText(text, "TIME"), std::vector<std::string>{"01600519"});
    EXPECT_EQ(Read(text, "TIME", "01600519"), "20240315");
    EXPECT_EQ(ListIniSectionKeysInText(text, "X").size(), 0u);
    int lines = 0;
    for (char c : text) lines += c == '\n';
    EXPECT_EQ(lines, 10);  // five headers, five entries
}

TEST(TdxMarks, RowsWithoutACodeWriteNothing) {
    EXPECT_EQ(ApplyTdxMarks("", {Row("", "", "x", "", ""), Row("abc", "", "x", "", "")}, Options(false)), "");
}

TEST(TdxMarks, MarkFileChecksAndKeepsOtherLines) {
    TempFolder dir;
    const auto rows = std::vector<TdxMarkRow>{Row("600519", "1", "白酒", "09:30:00", "")};
    EXPECT_EQ(MarkStocksInTdxFile("", rows, Options(false)).message, kNoMarkFileMessage);
    EXPECT_EQ(MarkStocksInTdxFile(dir.Path(), rows, Options(false)).message, kNoMarkFileMessage);
    EXPECT_EQ(MarkStocksInTdxFile(dir.File("mark.dat"), rows, Options(false)).message, kNoMarkFileMessage);
    EXPECT_EQ(dir.Count(), 0u);

    dir.Write("mark.dat", kMarkFile);
    auto r = MarkStocksInTdxFile(dir.File("mark.dat"), rows, Options(false));
    ASSERT_TRUE(r.ok) << r.message;
    // Only the two values that changed differ; every other byte is as before.
    std::string expected = kMarkFile;
    auto swap = [&](const std::string& from, const std::string& to) {
        ASSERT_NE(expected.find(from), std::string::npos);
        expected.replace(expected.find(from), from.size(), to);
    };
    swap("01600519=20240312", "01600519=20240315");
    swap(Utf8ToGbk("01600519=[开盘啦] 2024-03-12"), Utf8ToGbk("01600519=[开盘啦] 2024-03-15"));
    EXPECT_EQ(dir.Read("mark.dat"), expected);
    EXPECT_EQ(dir.Count(), 2u);  // the file and its lock file, no temporary file
    EXPECT_TRUE(dir.Has(".mark.dat.lock"));
    // A lock that cannot be had is a failed write: two programs marking at once would lose marks.
    std::filesystem::create_directories(dir.File("held"));
    dir.Write("held/mark.dat", kMarkFile);
    std::filesystem::create_directories(dir.File("held/.mark.dat.lock"));
    EXPECT_FALSE(MarkStocksInTdxFile(dir.File("held/mark.dat"), rows, Options(false)).ok);
    EXPECT_EQ(dir.Read("held/mark.dat"), kMarkFile);
}

TEST(TdxMarks, ClearingByAge) {
    struct Case {
        TdxMarkAge age;
        std::vector<std::string> kept;  // TIME names left
    };
    // TIME: 600519 3 days old, 300750 5 days, 000001 "0", 688001 today.
    const Case cases[] = {
        {TdxMarkAge::Days3, {"01600519", "01688001"}},
        {TdxMarkAge::Days5, {"01600519", "00300750", "01688001"}},
        {TdxMarkAge::Days10, {"01600519", "00300750", "01688001"}},
        {TdxMarkAge::Today, {"01600519", "00300750"}},
    };
    for (const auto& c : cases) {
        std::string text = ClearTdxMarksInText(kMarkFile, c.age, "2024-03-15");
        EXPECT_EQ(ListIniSectionKeysInText(text, "TIME"), c.kept) << static_cast<int>(c.age);
        EXPECT_EQ(ListIniSectionKeysInText(text, "MARK"), c.kept);
        EXPECT_EQ(text, ClearOneByOne(kMarkFile, c.age, "2024-03-15"));
        EXPECT_NE(text.find("[OTHER]\r\nkeep=" + Utf8ToGbk("这一行不变") + "\r\n"), std::string::npos);
    }
    EXPECT_EQ(ClearTdxMarksInText(kMarkFile, TdxMarkAge::All, "2024-03-15"), "");
}

TEST(TdxMarks, ClearingLimitsAreCalendarDays) {
    std::string text =
        "[TIME]\r\na=20240309\r\nb=20240310\r\nc=20240311\r\nd=20240312\r\ne=20240316\r\n"
        "f=2024x\r\ng=20240314\r\nh=20240305\r\ni=20240304\r\nj=20240229\r\n";
    auto kept = [&](TdxMarkAge age) {
        return ListIniSectionKeysInText(ClearTdxMarksInText(text, age, "2024-03-15"), "TIME");
    };
    EXPECT_EQ(kept(TdxMarkAge::Days5), (std::vector<std::string>{"b", "c", "d", "e", "g"}));
    EXPECT_EQ(kept(TdxMarkAge::Days3), (std::vector<std::string>{"d", "e", "g"}));
    // 10 days (the 5th) stays, 11 days goes; the count runs across the month's end.
    EXPECT_EQ(kept(TdxMarkAge::Days10), (std::vector<std::string>{"a", "b", "c", "d", "e", "g", "h"}));
    EXPECT_EQ(kept(TdxMarkAge::Today).size(), 10u);  // nothing of the 15th; unreadable stays
}

TEST(TdxMarks, ClearingLeavesAMissingTipSectionBehindEmpty) {
    const std::string text = "[MARK]\r\n01600519=7\r\n[TIME]\r\n01600519=0\r\n[TIPWORD]\r\nlone=x\r\n";
    std::string cleared = ClearTdxMarksInText(text, TdxMarkAge::Today, "2024-03-15");
    EXPECT_EQ(cleared, "[MARK]\r\n[TIME]\r\n[TIPWORD]\r\nlone=x\r\n[TIPCOLOR]\r\n[TIP]\r\n");
    EXPECT_EQ(cleared, ClearOneByOne(text, TdxMarkAge::Today, "2024-03-15"));
}

TEST(TdxMarks, OneByOneAndOnePassAgreeOnOddFiles) {
    const std::vector<std::string> files = {
        "[TIME]\r\n01600519=0",                                            // no final line break
        "[TIME]\na=0\nb=20240101\n[MARK]\na=7\nb=7\n",                     // LF only
        "[time]\r\nA=0\r\na=0\r\n[MARK]\r\na=1\r\na=2\r\n; note\r\n\r\n",  // case, duplicates, comment
        "[MARK]\r\nx=7\r\n[TIME]\r\nx=0\r\n[TIME]\r\ny=0\r\n[TIP]\r\nx=" + Utf8ToGbk("[开盘啦] 说明") +
            "\r\n",
        "",
    };
    for (const auto& f : files)
        for (auto age : {TdxMarkAge::Days3, TdxMarkAge::Today})
            EXPECT_EQ(ClearTdxMarksInText(f, age, "2024-03-15"), ClearOneByOne(f, age, "2024-03-15")) << f;
}

TEST(TdxMarks, SectionKeysAsTheTextSpellsThem) {
    using Names = std::vector<std::string>;
    const std::pair<std::string, Names> cases[] = {
        {"[TIME]\r\na=1\r\n a =2\r\nA=3\r\n\tA\t=4\r\n", {"a", " a ", "A", "\tA\t"}},
        {"[X]\r\nx=1\r\n  [TIME]  \r\n; c=0\r\nno value\r\n=5\r\nk=v=w\r\n[Y]\r\ny=1\r\n", {"; c", "", "k"}},
        {"[time]\r\na=1\r\n[TIME]\r\nb=2\r\n[TIME]\r\nc=3\r\n", {"b"}},  // the first header of that spelling
        {"[TIME]\nx=0\n[MARK]\nx=7", {"x"}},
        {"[TIMES]\r\nx=0\r\n", {}},
        {"[TIME]", {}},
        {"", {}},
        {"[TIME]\r\n" + Utf8ToGbk("名=值") + "\r\n", {"名"}},
    };
    for (const auto& [text, names] : cases) EXPECT_EQ(ListIniSectionKeysInText(text, "TIME"), names) << text;
}

TEST(TdxMarks, EntriesDifferingInCaseOrSpacingAreAllCleared) {
    const std::string text =
        "[TIME]\r\nabc=0\r\nABC=0\r\n 01600519 =0\r\n01600519=0\r\nkeep=20240315\r\n"
        "[MARK]\r\nABC=7\r\nabc=7\r\n01600519=7\r\n01600519 =7\r\nkeep=7\r\n";
    const std::string cleared = ClearTdxMarksInText(text, TdxMarkAge::Days3, "2024-03-15");
    EXPECT_EQ(cleared, "[TIME]\r\nkeep=20240315\r\n[MARK]\r\nkeep=7\r\n[TIPCOLOR]\r\n[TIPWORD]\r\n[TIP]\r\n");
    EXPECT_EQ(cleared, ClearOneByOne(text, TdxMarkAge::Days3, "2024-03-15"));
}

TEST(TdxMarks, OneByOneAndOnePassAgreeOnRandomFiles) {
    std::mt19937 rng(20240315);
    const std::vector<std::string> fragments = {
        "[TIME]",     "[MARK]",     "[TIP]",  "[TIPWORD]", "[TIPCOLOR]", "[X]",   "a=0", "b=20240301",
        "c=20240315", "A=20240314", "d=junk", "a=7",       "b=x",        "; c=0", "",    " c = 0 ",
    };
    const std::vector<std::string> breaks = {"\r\n", "\r\n", "\n", ""};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        int n = static_cast<int>(rng() % 14);
        for (int i = 0; i < n; ++i)
            text += fragments[rng() % fragments.size()] + breaks[rng() % breaks.size()];
        for (auto age : {TdxMarkAge::Days3, TdxMarkAge::Days10, TdxMarkAge::Today})
            ASSERT_EQ(ClearTdxMarksInText(text, age, "2024-03-15"), ClearOneByOne(text, age, "2024-03-15"))
                << text;
    }
}

TEST(TdxMarks, MarkingInOnePassMatchesValueByValueWrites) {
    std::mt19937 rng(7);
    const std::vector<std::string> fragments = {
        "[TIME]",
        "[MARK]",
        "[TIP]",
        "[tipword]",
        "[TIPCOLOR]",
        "[X]",
        "01600519=0",
        "00300750=20240301",
        "01600519 = \"7\"",
        "; 00300750=1",
        "",
        "  ",
        "00000001=" + Utf8ToGbk("[开盘啦] 2024-03-15 x"),
        "00300750=" + Utf8ToGbk("#$[选股宝] 2024-03-14 y"),
        "TIME",
        "[TIP",
    };
    const std::vector<std::string> breaks = {"\r\n", "\r\n", "\n", ""};
    const std::vector<TdxMarkRow> rows = {
        Row("600519", "2连板", "白酒+消费", "09:30:00", "a\r\n\r\nb"),
        Row("300750", "首板", "锂电", "10:00:00", ""),
        Row("000001", "", "银行", "", "x"),
        Row("bad", "", "", "", ""),
        Row("600519", "2连板", "重复", "09:30:00", ""),
    };
    for (int round = 0; round < 300; ++round) {
        std::string text;
        int n = static_cast<int>(rng() % 12);
        for (int i = 0; i < n; ++i)
            text += fragments[rng() % fragments.size()] + breaks[rng() % breaks.size()];
        for (bool overlay : {false, true}) {
            auto o = Options(overlay, round % 2 == 0);
            ASSERT_EQ(ApplyTdxMarks(text, rows, o), MarkOneByOne(text, rows, o)) << text;
        }
    }
}

TEST(TdxMarks, DeleteIniKeyRemovesOneLine) {
    const std::string text = "[A]\r\nx=1\r\ny=2\r\n[B]\r\nx=3\r\n";
    EXPECT_EQ(DeleteIniKeyFromText(text, "A", "x"), "[A]\r\ny=2\r\n[B]\r\nx=3\r\n");
    EXPECT_EQ(DeleteIniKeyFromText(text, "A", "z"), text);
    EXPECT_EQ(DeleteIniKeyFromText(text, "C", "x"), text + "[C]\r\n");
    EXPECT_EQ(DeleteIniKeyFromText("[A]\r\nx=1", "A", "x"), "[A]\r\n");
    // A file that happens to hold the text used to find the entry's line loses the right line.
    const std::string tricky = "[TIP]\r\nz=Qz7RtXmKv9LpW2sNdHj4\r\n[A]\r\nx=1\r\n";
    EXPECT_EQ(DeleteIniKeyFromText(tricky, "A", "x"), "[TIP]\r\nz=Qz7RtXmKv9LpW2sNdHj4\r\n[A]\r\n");
    TempFolder dir;
    EXPECT_TRUE(DeleteIniKey(dir.File("none.dat"), "A", "x"));
    EXPECT_EQ(dir.Count(), 0u);
    dir.Write("m.dat", text);
    EXPECT_TRUE(DeleteIniKey(dir.File("m.dat"), "B", "x"));
    EXPECT_EQ(dir.Read("m.dat"), "[A]\r\nx=1\r\ny=2\r\n[B]\r\n");
    EXPECT_EQ(ListIniSectionKeys(dir.File("m.dat"), "A"), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(ListIniSectionKeys(dir.File("none.dat"), "A").empty());
}

TEST(TdxMarks, ClearFileChecksPathAndWritesOnce) {
    TempFolder dir;
    EXPECT_EQ(ClearTdxMarksInFile(dir.File("mark.dat"), TdxMarkAge::All, "2024-03-15").message,
              kNoMarkFileMessage);
    EXPECT_EQ(dir.Count(), 0u);
    dir.Write("mark.dat", kMarkFile);
    ASSERT_TRUE(ClearTdxMarksInFile(dir.File("mark.dat"), TdxMarkAge::Today, "2024-03-15").ok);
    EXPECT_EQ(dir.Read("mark.dat"), ClearOneByOne(kMarkFile, TdxMarkAge::Today, "2024-03-15"));
    ASSERT_TRUE(ClearTdxMarksInFile(dir.File("mark.dat"), TdxMarkAge::All, "2024-03-15").ok);
    EXPECT_EQ(dir.Read("mark.dat"), "");
    EXPECT_EQ(dir.Count(), 2u);  // the file and its lock file
}
