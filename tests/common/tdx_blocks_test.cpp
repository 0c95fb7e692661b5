#include "common/tdx_blocks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/file_bytes.h"
#include "common/gbk.h"
#include "support/child_process.h"
#include "support/tdx_folder_reader.h"
#include "support/temp_folder.h"

namespace {

std::string Zeros(std::size_t n) {
    return std::string(n, '\0');
}

}  // namespace

TEST(TdxBlocks, MarketDigitByFirstCharacter) {
    const std::pair<const char*, const char*> cases[] = {
        {"600519", "1600519"}, {"000001", "0000001"},
        {"300750", "0300750"}, {"830799", "2830799"},
        {"430047", "2430047"}, {"920118", "2920118"},  // the Beijing exchange's newer codes
        {"900901", "900901"},                          // Shanghai B-shares have no digit
        {"910001", "910001"},  {"", ""},
    };
    for (auto [code, line] : cases) EXPECT_EQ(TdxBlockLine(code), line) << code;
}

TEST(TdxBlocks, FileStemFromPinyinInitials) {
    EXPECT_EQ(PinyinInitialsPairwise("开盘啦-机器人_KPL"), "kpl-jqr_KPL");
    EXPECT_EQ(TdxBlockFileStem("开盘啦-机器人_KPL"), "KPL-JQR_KPL");
    EXPECT_EQ(PinyinInitialsPairwise("安二中"), "aez");     // syllables without an initial give their vowel
    EXPECT_EQ(TdxBlockFileStem("钴锂"), "GL");              // second-level GB2312 characters too
    EXPECT_EQ(PinyinInitialsPairwise("ＡＩ芯片"), "AIxp");  // full-width letters become half-width
    EXPECT_EQ(PinyinInitialsPairwise("～＊"), "~*");
    EXPECT_EQ(TdxBlockFileStem("光伏、储能"), "GFCN");  // Chinese punctuation leaves no trace
    EXPECT_EQ(PinyinInitialsPairwise("a\tb"), "ab");    // control characters add nothing
    EXPECT_EQ(TdxBlockFileStem("《》"), "BK");          // no initials at all
}

TEST(TdxBlocks, FileStemCannotLeaveTheFolder) {
    EXPECT_EQ(TdxBlockFileStem("..\\..\\x"), "X");
    EXPECT_EQ(TdxBlockFileStem("../../x"), "X");
    EXPECT_EQ(TdxBlockFileStem("C:\\Windows\\win"), "CWINDOWSWIN");
    EXPECT_EQ(TdxBlockFileStem("ａ／ｂ．．"), "AB");  // full-width separators turn half-width, then go
    EXPECT_EQ(TdxBlockFileStem("A B+(1)"), "AB1");
}

TEST(TdxBlocks, HexTextRoundTrip) {
    EXPECT_EQ(BytesToHexText(std::string("\x00\x4A\xFF", 3)), "004AFF");
    EXPECT_EQ(BytesToHexText(""), "");
    EXPECT_EQ(HexTextToBytes("4A0"), "\x4A");
    EXPECT_EQ(HexTextToBytes("zz41"), "\x41");
    EXPECT_EQ(HexTextToBytes(" 4ff"), std::string("\x04\xFF"));
    EXPECT_EQ(HexTextToBytes("4a"), "\x4A");
    EXPECT_EQ(HexTextToBytes(""), "");
    const std::string all = [] {
        std::string s;
        for (int i = 0; i < 256; ++i) s.push_back(static_cast<char>(i));
        return s;
    }();
    EXPECT_EQ(HexTextToBytes(BytesToHexText(all)), all);
}

TEST(TdxBlocks, FindBytesPositionsAndMisses) {
    EXPECT_EQ(FindBytes("abcabc", "bc"), 2);
    EXPECT_EQ(FindBytes("abcabc", "bc", 3), 5);
    EXPECT_EQ(FindBytes("abcabc", "bc", -4), 2);
    EXPECT_EQ(FindBytes("abcabc", "x"), -1);
    EXPECT_EQ(FindBytes("", "a"), -1);
    EXPECT_EQ(FindBytes("abc", ""), -1);
    EXPECT_EQ(FindBytes("abc", "bcd"), -1);
    EXPECT_EQ(FindBytes("abc", "bc", 3), -1);  // longer than what is left
    EXPECT_EQ(FindBytes("abc", "c", 3), 3);
    EXPECT_EQ(FindBytes("abc", "c", 9), -1);
}

TEST(TdxBlocks, FreshFolderGetsOneExactRecordAndTheCodeList) {
    TempFolder dir;
    auto r = WriteTdxCustomBlock(dir.Path(), "开盘啦-机器人_KPL", {"600519", "000001", "830799"}, false);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.registered);
    const std::string name = Utf8ToGbk("开盘啦-机器人_KPL");
    EXPECT_EQ(dir.Read("blocknew.cfg"), name + Zeros(50 - name.size()) + "KPL-JQR_KPL" + Zeros(70 - 11));
    EXPECT_EQ(dir.Read("KPL-JQR_KPL.blk"), "1600519\r\n0000001\r\n2830799\r\n");
    EXPECT_EQ(dir.Count(), 3u);  // no temporary file left behind, only the register's lock file
    EXPECT_TRUE(dir.Has(".blocknew.cfg.lock"));
}

TEST(TdxBlocks, SameBlockAgainAddsNoRecord) {
    TempFolder dir;
    ASSERT_TRUE(WriteTdxCustomBlock(dir.Path(), "机器人", {"600519"}, false).ok);
    const std::string before = dir.Read("blocknew.cfg");
    auto r = WriteTdxCustomBlock(dir.Path(), "机器人", {"300750"}, false);
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.registered);
    EXPECT_EQ(dir.Read("blocknew.cfg"), before);
    EXPECT_EQ(dir.Read("JQR.blk"), "0300750\r\n");
}

TEST(TdxBlocks, ShorterNameInsideALongerOneStillRegisters) {
    TempFolder dir;
    ASSERT_TRUE(WriteTdxCustomBlock(dir.Path(), "AI芯片", {"600519"}, false).ok);
    auto r = WriteTdxCustomBlock(dir.Path(), "AI", {"000001"}, false);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.registered);
    EXPECT_EQ(dir.Read("blocknew.cfg").size(), 240u);
    // A name that only appears inside a file-name field is not a registered name either.
    ASSERT_TRUE(WriteTdxCustomBlock(dir.Path(), "XP", {"300750"}, false).ok);
    EXPECT_EQ(dir.Read("blocknew.cfg").size(), 360u);
}

TEST(TdxBlocks, KeepsForeignRecordsAndMatchesWholeNameFields) {
    TempFolder dir;
    const std::string foreign = BuildTdxBlockRecord(Utf8ToGbk("自选股"), "ZXG");
    dir.Write("blocknew.cfg", foreign);
    ASSERT_TRUE(WriteTdxCustomBlock(dir.Path(), "自选股", {"600519"}, true).ok);
    EXPECT_EQ(dir.Read("blocknew.cfg"), foreign);
    const std::string full50(50, 'N');
    EXPECT_TRUE(TdxBlockIsRegistered(BuildTdxBlockRecord(full50, "N"), full50));
    EXPECT_FALSE(TdxBlockIsRegistered(BuildTdxBlockRecord(full50, "N"), std::string(49, 'N')));
}

// Only market codes are written: a list of blank or foreign rows replaces no good block with empty
// lines, and an export with no code left writes nothing and says so.
TEST(TdxBlocks, OnlyMarketCodesAreWritten) {
    TempFolder dir;
    const std::vector<std::string> seven = {"600519", "000001", "300750", "830799",
                                            "601318", "002594", "688981"};
    ASSERT_TRUE(WriteTdxCustomBlock(dir.Path(), "机器人", seven, false).ok);
    const std::string good = dir.Read("JQR.blk"), cfg = dir.Read("blocknew.cfg");
    ASSERT_EQ(good.size(), 7u * 9u);
    for (bool append : {false, true})
        for (const std::vector<std::string>& codes : std::vector<std::vector<std::string>>{
                 {}, {""}, {"", " ", ""}, {"abc", "60051", "6005190", "900901", "60051x"}}) {
            const auto r = WriteTdxCustomBlock(dir.Path(), "机器人", codes, append);
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.error, kTdxNoCodesMessage);
            EXPECT_EQ(dir.Read("JQR.blk"), good);
            // A new block is not made either.
            EXPECT_FALSE(WriteTdxCustomBlock(dir.Path(), "芯片", codes, append).ok);
            EXPECT_FALSE(dir.Has("XP.blk"));
            EXPECT_EQ(dir.Read("blocknew.cfg"), cfg);
        }
    ASSERT_TRUE(WriteTdxCustomBlock(dir.Path(), "机器人", {"", "600519", " ", "x", "000001"}, false).ok);
    EXPECT_EQ(dir.Read("JQR.blk"), "1600519\r\n0000001\r\n");
    ASSERT_TRUE(WriteTdxCustomBlock(dir.Path(), "机器人", {"", "300750"}, true).ok);
    EXPECT_EQ(dir.Read("JQR.blk"), "1600519\r\n0000001\r\n\r\n0300750");
}

TEST(TdxBlocks, AppendAddsOnlyMissingLines) {
    TempFolder dir;
    ASSERT_TRUE(WriteTdxCustomBlock(dir.Path(), "机器人", {"600519", "000001", "600519"}, true).ok);
    EXPECT_EQ(dir.Read("JQR.blk"), "\r\n1600519\r\n0000001");
    ASSERT_TRUE(WriteTdxCustomBlock(dir.Path(), "机器人", {"000001", "300750"}, true).ok);
    EXPECT_EQ(dir.Read("JQR.blk"), "\r\n1600519\r\n0000001\r\n0300750");
    // A line contained in a longer one counts as present.
    EXPECT_EQ(AppendBlkLines("10000001", {"000001"}), "10000001");
}

TEST(TdxBlocks, NameLengthsKeepRecordsAt120Bytes) {
    TempFolder dir;
    std::string sixty;
    for (int i = 0; i < 30; ++i) sixty += "龙";
    ASSERT_EQ(Utf8ToGbk(sixty).size(), 60u);
    ASSERT_TRUE(WriteTdxCustomBlock(dir.Path(), sixty, {"600519"}, false).ok);
    std::string cfg = dir.Read("blocknew.cfg");
    ASSERT_EQ(cfg.size(), 120u);
    EXPECT_EQ(cfg.substr(0, 48), Utf8ToGbk(sixty).substr(0, 48));
    EXPECT_EQ(cfg.substr(48, 2), Zeros(2));

    // An odd cut: one ASCII letter in front moves the character boundary.
    EXPECT_EQ(TdxRegisterNameBytes("A" + sixty).size(), 49u);
    // 50 bytes would leave the name field without its terminating zero: cut like longer names.
    std::string fifty;
    for (int i = 0; i < 25; ++i) fifty += "龙";
    EXPECT_EQ(TdxRegisterNameBytes(fifty), Utf8ToGbk(fifty).substr(0, 48));
    EXPECT_EQ(TdxRegisterNameBytes(std::string(50, 'N')), std::string(49, 'N'));
    EXPECT_EQ(TdxRegisterNameBytes(std::string(49, 'N')), std::string(49, 'N'));
    EXPECT_EQ(BuildTdxBlockRecord(Utf8ToGbk(fifty), "L").substr(0, 50), Utf8ToGbk(fifty));
    EXPECT_EQ(BuildTdxBlockRecord(Utf8ToGbk("龙"), "L").substr(2, 48), Zeros(48));

    // Writing the long name again finds its (cut) record.
    ASSERT_TRUE(WriteTdxCustomBlock(dir.Path(), sixty, {"600519"}, false).ok);
    EXPECT_EQ(dir.Read("blocknew.cfg").size(), 120u);
}

TEST(TdxBlocks, HostileNamesStayInsideTheFolder) {
    TempFolder root;
    std::filesystem::create_directories(root.File("T0002/blocknew"));
    const std::string folder = root.File("T0002/blocknew");
    for (const char* name : {"..\\..\\x", "../../x", "/etc/x", "..", "a:b"}) {
        auto r = WriteTdxCustomBlock(folder, name, {"600519"}, false);
        ASSERT_TRUE(r.ok) << name;
        EXPECT_EQ(std::filesystem::path(r.blkPath).parent_path(), std::filesystem::path(folder)) << name;
    }
    EXPECT_EQ(root.Count(), 1u);  // only T0002
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.File("T0002")), {}), 1);
    EXPECT_TRUE(root.Has("T0002/blocknew/X.blk"));
    EXPECT_TRUE(root.Has("T0002/blocknew/AB.blk"));
}

TEST(TdxBlocks, EmptyNameWritesNothing) {
    TempFolder dir;
    auto r = WriteTdxCustomBlock(dir.Path(), "", {"600519"}, false);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(dir.Count(), 0u);
}

TEST(TdxBlocks, FailedWritesAreReported) {
    TempFolder dir;
    auto gone = WriteTdxCustomBlock(dir.File("missing"), "机器人", {"600519"}, false);
    EXPECT_FALSE(gone.ok);
    EXPECT_FALSE(gone.error.empty());

    // The registered block's code-list path is taken by a folder: the write fails and says so.
    dir.Write("blocknew.cfg", BuildTdxBlockRecord(Utf8ToGbk("机器人"), "JQR"));
    std::filesystem::create_directories(dir.File("JQR.blk"));
    auto blocked = WriteTdxCustomBlock(dir.Path(), "机器人", {"600519"}, false);
    EXPECT_FALSE(blocked.ok);
    EXPECT_NE(blocked.error.find("JQR.blk"), std::string::npos);
}

TEST(TdxBlocks, AFailedCodeListLeavesTheRegisterAsItWas) {
    for (bool registerThere : {true, false}) {
        TempFolder dir;
        const std::string old = BuildTdxBlockRecord(Utf8ToGbk("旧板块"), "JBK");
        if (registerThere) dir.Write("blocknew.cfg", old);
        // The register is written, then the new block's code list fails: no record stays without it.
        int writes = 0;
        SetAtomicWriteHook([&](const std::string&) { return ++writes != 2; });
        const auto result = WriteTdxCustomBlock(dir.Path(), "机器人", {"600519"}, true);
        SetAtomicWriteHook({});
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.registered);
        EXPECT_EQ(dir.Has("blocknew.cfg"), registerThere);
        if (registerThere) {
            EXPECT_EQ(dir.Read("blocknew.cfg"), old);
        }
    }
}

TEST(TdxBlocks, AnUnreadableRegisterOrCodeListIsNeverReplaced) {
    TempFolder dir;
    std::filesystem::create_directories(dir.File("blocknew.cfg"));  // there, but no file to read
    const auto result = WriteTdxCustomBlock(dir.Path(), "机器人", {"600519"}, true);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("blocknew.cfg"), std::string::npos);
    EXPECT_FALSE(dir.Has("JQR.blk"));
}

TEST(TdxBlocks, IndependentReaderAcceptsTheFolder) {
    TempFolder dir;
    ASSERT_TRUE(WriteTdxCustomBlock(dir.Path(), "开盘啦-机器人_KPL", {"600519", "000001"}, false).ok);
    ASSERT_TRUE(WriteTdxCustomBlock(dir.Path(), "AI芯片", {"300750"}, true).ok);
    ASSERT_TRUE(WriteTdxCustomBlock(dir.Path(), "AI芯片", {"830799", "430047"}, true).ok);
    std::string longName;
    for (int i = 0; i < 40; ++i) longName += "链";
    ASSERT_TRUE(WriteTdxCustomBlock(dir.Path(), longName, {"688001"}, false).ok);
    ASSERT_TRUE(WriteTdxCustomBlock(dir.Path(), "../AI", {"002230"}, false).ok);

    TdxFolderReport report = ReadTdxBlockFolder(dir.Path());
    for (const auto& c : report.complaints) ADD_FAILURE() << c;
    ASSERT_EQ(report.blocks.size(), 4u);
    EXPECT_EQ(report.blocks[0].name, "开盘啦-机器人_KPL");
    EXPECT_EQ(report.blocks[0].lines, (std::vector<std::string>{"1600519", "0000001"}));
    EXPECT_EQ(report.blocks[1].name, "AI芯片");
    EXPECT_EQ(report.blocks[1].lines, (std::vector<std::string>{"0300750", "2830799", "2430047"}));
    EXPECT_EQ(report.blocks[2].stem, std::string(24, 'L'));
    EXPECT_EQ(report.blocks[3].stem, "AI");
}

// What one block write does to a folder that already holds some blocks.
TEST(TdxBlocks, BlockWritesByExistingRegister) {
    using Record = std::pair<std::string, std::string>;  // name (UTF-8), file stem
    std::string fifty;
    for (int i = 0; i < 25; ++i) fifty += "龙";
    struct Case {
        const char* what;
        std::vector<Record> existing;    // registered blocks; each has a ".blk" file holding "0000001"
        std::vector<std::string> loose;  // ".blk" files in the folder that no record names
        std::string name;
        std::vector<std::string> codes;
        bool append;
        std::string recordName;  // the new record's name ("" when none is added)
        std::string stem;        // the file written
        std::string blk;
    };
    const Case cases[] = {
        {"fresh folder", {}, {}, "芯片", {"600519"}, false, "芯片", "XP", "1600519\r\n"},
        {"same initials as a registered block",
         {{"芯片", "XP"}},
         {},
         "新品",
         {"600519"},
         false,
         "新品",
         "XP1",
         "1600519\r\n"},
        {"the next free number",
         {{"芯片", "XP"}, {"新品", "XP1"}},
         {},
         "信披",
         {"300750"},
         false,
         "信披",
         "XP2",
         "0300750\r\n"},
        {"a registered file name of another case",
         {{"芯片", "xp"}},
         {},
         "新品",
         {"600519"},
         false,
         "新品",
         "XP1",
         "1600519\r\n"},
        {"a loose file is not overwritten",
         {},
         {"XP"},
         "芯片",
         {"600519"},
         false,
         "芯片",
         "XP1",
         "1600519\r\n"},
        {"registered name keeps its file",
         {{"芯片", "MYCHIP"}},
         {},
         "芯片",
         {"600519"},
         false,
         "",
         "MYCHIP",
         "1600519\r\n"},
        {"registered name appends to its file",
         {{"新品", "XP"}, {"芯片", "XP1"}},
         {},
         "芯片",
         {"600519"},
         true,
         "",
         "XP1",
         "0000001\r\n\r\n1600519"},
        {"a name without initials", {}, {}, "《》", {"600519"}, false, "《》", "BK", "1600519\r\n"},
        {"a second name without initials",
         {{"《》", "BK"}},
         {},
         "【】",
         {"000001"},
         false,
         "【】",
         "BK1",
         "0000001\r\n"},
        {"a 50-byte name",
         {},
         {},
         fifty,
         {"600519"},
         false,
         fifty.substr(0, 72),
         std::string(24, 'L'),
         "1600519\r\n"},
        {"repeated codes once, at their first place",
         {},
         {},
         "机器人",
         {"600519", "000001", "600519", "000001"},
         false,
         "机器人",
         "JQR",
         "1600519\r\n0000001\r\n"},
        {"Beijing codes old and new",
         {},
         {},
         "北交所",
         {"830799", "430047", "920118"},
         false,
         "北交所",
         "BJS",
         "2830799\r\n2430047\r\n2920118\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        std::string cfg;
        for (const auto& [name, stem] : c.existing) {
            cfg += BuildTdxBlockRecord(Utf8ToGbk(name), stem);
            dir.Write(stem + ".blk", "0000001\r\n");
        }
        for (const std::string& stem : c.loose) dir.Write(stem + ".blk", "0000001\r\n");
        dir.Write("blocknew.cfg", cfg);

        auto r = WriteTdxCustomBlock(dir.Path(), c.name, c.codes, c.append);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.registered, !c.recordName.empty());
        const std::string newRecord =
            c.recordName.empty() ? "" : BuildTdxBlockRecord(Utf8ToGbk(c.recordName), c.stem);
        EXPECT_EQ(dir.Read("blocknew.cfg"), cfg + newRecord);
        EXPECT_EQ(r.blkPath, dir.File(c.stem + ".blk"));
        EXPECT_EQ(dir.Read(c.stem + ".blk"), c.blk);
        // Every other block keeps its file and its codes.
        for (const auto& [name, stem] : c.existing) {
            if (stem == c.stem) continue;
            EXPECT_EQ(dir.Read(stem + ".blk"), "0000001\r\n") << name;
        }
        for (const std::string& stem : c.loose) EXPECT_EQ(dir.Read(stem + ".blk"), "0000001\r\n");

        TdxFolderReport report = ReadTdxBlockFolder(dir.Path());
        for (const auto& complaint : report.complaints) ADD_FAILURE() << complaint;
    }
}

TEST(TdxBlocks, ARecordWhoseFileNameLeadsOutIsNotWrittenThrough) {
    TempFolder root;
    std::filesystem::create_directories(root.File("blocknew"));
    const std::string cfg =
        BuildTdxBlockRecord(Utf8ToGbk("坏"), "../x") + BuildTdxBlockRecord(Utf8ToGbk("空"), "");
    root.Write("blocknew/blocknew.cfg", cfg);
    for (const char* name : {"坏", "空"}) {
        auto r = WriteTdxCustomBlock(root.File("blocknew"), name, {"600519"}, false);
        EXPECT_FALSE(r.ok) << name;
        EXPECT_FALSE(r.error.empty());
    }
    EXPECT_EQ(root.Read("blocknew/blocknew.cfg"), cfg);
    EXPECT_EQ(root.Count(), 1u);
    // The register and the lock file it was read under, nothing else.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.File("blocknew")), {}), 2);
}

TEST(TdxBlocks, FreeStemsCountUpPastTakenOnes) {
    const std::string cfg = BuildTdxBlockRecord("a", "XP") + BuildTdxBlockRecord("b", "XP2");
    EXPECT_EQ(FreeTdxBlockFileStem(cfg, "XP"), "XP1");
    EXPECT_EQ(FreeTdxBlockFileStem(cfg, "XP", [](const std::string& s) { return s == "XP1"; }), "XP3");
    EXPECT_EQ(FreeTdxBlockFileStem(cfg, "JQR"), "JQR");
    EXPECT_EQ(FreeTdxBlockFileStem("", ""), "BK");
    // A long stem leaves room for its number inside the 70-byte field.
    const std::string seventy(70, 'L');
    const std::string taken = BuildTdxBlockRecord("c", seventy);
    EXPECT_EQ(FreeTdxBlockFileStem(taken, seventy), std::string(69, 'L') + "1");
    EXPECT_EQ(TdxRegisteredFileStem(cfg, "b"), "XP2");
    EXPECT_EQ(TdxRegisteredFileStem(cfg, "c"), "");
}

TEST(TdxBlocks, BoardListExport) {
    TempFolder dir;
    const std::vector<std::string> cells = {"贵州茅台\r\n600519", "宁德时代\r\n300750", "no code"};
    EXPECT_EQ(BoardListCellCode("贵州茅台\r\n600519"), "600519");
    EXPECT_EQ(BoardListCellCode("a\r\nb\r\n000001"), "000001");
    auto r = WriteBoardListBlk(dir.File("ladder.blk"), cells);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(dir.Read("ladder.blk"), "1600519\r\n0300750\r\n");  // a cell without a code gives no line
    // Cells without a single code write nothing and say so.
    r = WriteBoardListBlk(dir.File("ladder.blk"), {"no code", "甲\r\n", "乙\r\nabc"});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, kTdxNoCodesMessage);
    EXPECT_EQ(dir.Read("ladder.blk"), "1600519\r\n0300750\r\n");
    EXPECT_FALSE(WriteBoardListBlk(dir.File("ladder.blk"), {}).ok);
    EXPECT_EQ(dir.Read("ladder.blk"), "1600519\r\n0300750\r\n");
    EXPECT_FALSE(WriteBoardListBlk(dir.File("gone/ladder.blk"), cells).ok);
}

TEST(TdxBlocks, FileExistsOnlyForFiles) {
    TempFolder dir;
    dir.Write("mark.dat", "x");
    EXPECT_TRUE(FileExists(dir.File("mark.dat")));
    EXPECT_FALSE(FileExists(dir.Path()));
    EXPECT_FALSE(FileExists(dir.File("none.dat")));
    EXPECT_FALSE(FileExists(""));
}

// A register whose size is no whole number of records (cut short, or garbage) is unreadable: the
// export is refused with a message and the folder stays as it is.
TEST(TdxBlocks, AMisalignedRegisterIsNeverWritten) {
    const std::string two = BuildTdxBlockRecord(Utf8ToGbk("机器人"), "JQR") + BuildTdxBlockRecord("AI", "AI");
    for (const std::string& cfg :
         {two.substr(0, 239), two + "x", std::string("garbage"), std::string(121, 'z')}) {
        TempFolder dir;
        dir.Write("blocknew.cfg", cfg);
        dir.Write("JQR.blk", "1600519");
        const auto before = FolderListing(dir.Path());
        for (const char* name : {"机器人", "芯片"}) {
            const auto r = WriteTdxCustomBlock(dir.Path(), name, {"000001"}, false);
            EXPECT_FALSE(r.ok);
            EXPECT_NE(r.error.find("登记文件已损坏"), std::string::npos) << r.error;
        }
        EXPECT_EQ(FolderListing(dir.Path()), before);
        EXPECT_EQ(dir.Read("blocknew.cfg"), cfg);
        EXPECT_EQ(dir.Read("JQR.blk"), "1600519");
    }
}

// The code list is written before its record, so a write cut off between the two never leaves a
// record of an empty block; a failed record write takes the new block's file back.
TEST(TdxBlocks, TheCodeListGoesBeforeItsRecord) {
    TempFolder dir;
    std::vector<std::string> order;
    SetAtomicWriteHook([&](const std::string& temp) {
        order.push_back(std::filesystem::path(temp).filename().string().substr(0, 9));
        return true;
    });
    ASSERT_TRUE(WriteTdxCustomBlock(dir.Path(), "机器人", {"600519"}, false).ok);
    EXPECT_EQ(order, (std::vector<std::string>{".JQR.blk.", ".blocknew"}));
    // The killed writer: the register write fails after the list was written.
    SetAtomicWriteHook(
        [](const std::string& temp) { return temp.find("blocknew.cfg") == std::string::npos; });
    const std::string cfg = dir.Read("blocknew.cfg");
    auto r = WriteTdxCustomBlock(dir.Path(), "芯片", {"000001"}, false);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.registered);
    EXPECT_FALSE(dir.Has("XP.blk"));
    EXPECT_EQ(dir.Read("blocknew.cfg"), cfg);
    // A registered block's list is replaced without touching the register.
    ASSERT_TRUE(WriteTdxCustomBlock(dir.Path(), "机器人", {"000001"}, false).ok);
    EXPECT_EQ(dir.Read("JQR.blk"), "0000001\r\n");
    SetAtomicWriteHook({});
}

// Temporary files that killed writers left in the block folder go with the next export there.
TEST(TdxBlocks, LeftoversOfKilledWritersAreRemoved) {
    TempFolder dir;
    const std::string gone = std::to_string(EndedProcessId());
    const std::vector<std::pair<std::string, bool>> files = {
        {".blocknew.cfg.tmp" + gone + "_1", false},
        {".JQR.blk.tmp" + gone + "_2", false},
        {"ZXG.blk", true},
        {"ZXG.blk.bak", true},
    };
    for (const auto& [name, stays] : files) dir.Write(name, "x");
    ASSERT_TRUE(WriteTdxCustomBlock(dir.Path(), "机器人", {"600519"}, false).ok);
    for (const auto& [name, stays] : files) EXPECT_EQ(dir.Has(name), stays) << name;
}

// Two programs exporting into one block folder at once: every block keeps its record and file.
namespace {

constexpr int kBlocksPerWriter = 40;

void WriteBlocks(const std::string& folder, const std::string& prefix) {
    for (int i = 0; i < kBlocksPerWriter; ++i)
        ASSERT_TRUE(WriteTdxCustomBlock(folder, prefix + std::to_string(i), {"600519"}, false).ok);
}

}  // namespace

// Not a skipped test: the second writer's entry point. TwoWritersLoseNoBlock starts this test binary
// again to run only this case (support/child_process.h); the DISABLED_ prefix keeps it out of the
// normal run. Neither enable nor delete it.
TEST(TdxBlocksAcrossProcesses, DISABLED_ChildWritesItsBlocks) {
    const char* folder = std::getenv("HV_TDX_TEST_FOLDER");
    ASSERT_TRUE(folder);
    std::ofstream(std::string(folder) + "/child.ready") << "ready";
    WriteBlocks(folder, "C");
}

TEST(TdxBlocksAcrossProcesses, TwoWritersLoseNoBlock) {
    TempFolder dir;
    ChildTestProcess child("TdxBlocksAcrossProcesses.DISABLED_ChildWritesItsBlocks",
                           {{"HV_TDX_TEST_FOLDER", dir.Path()}});
    ASSERT_TRUE(child.Started());
    for (int i = 0; i < 1000 && !dir.Has("child.ready"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    WriteBlocks(dir.Path(), "P");
    EXPECT_EQ(child.Wait(), 0);
    const std::string cfg = dir.Read("blocknew.cfg");
    EXPECT_EQ(cfg.size(), 2u * kBlocksPerWriter * kTdxBlockRecordSize);
    for (const char* prefix : {"C", "P"})
        for (int i = 0; i < kBlocksPerWriter; ++i) {
            const std::string name = prefix + std::to_string(i);
            EXPECT_TRUE(TdxBlockIsRegistered(cfg, name)) << name;
            EXPECT_TRUE(dir.Has(TdxRegisteredFileStem(cfg, name) + ".blk")) << name;
        }
}
