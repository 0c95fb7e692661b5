#include "common/ini.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "common/gbk.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class IniFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(folder_.Path());
        fs::create_directories(dir_ / "数据");
        path_ = (dir_ / "数据" / "通达信配置.ini").string();
    }

    void Put(const std::string& bytes) {
        std::ofstream out(path_, std::ios::binary);
        out << bytes;
    }
    std::string Get() {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    TempFolder folder_;  // a folder of this test alone, also when several test runs share a machine
    fs::path dir_;
    std::string path_;
};

TEST_F(IniFileTest, MissingFileSectionOrKeyReadsEmpty) {
    EXPECT_EQ(IniRead(path_, "基础设置", "窗口置顶"), "");
    Put(Utf8ToGbk("[基础设置]\r\n窗口置顶=真\r\n"));
    EXPECT_EQ(IniRead(path_, "基础设置", "窗口置顶"), "真");
    EXPECT_EQ(IniRead(path_, "基础设置", "联动通达信"), "");
    EXPECT_EQ(IniRead(path_, "市场情绪", "窗口置顶"), "");
    EXPECT_EQ(IniRead((dir_ / "nowhere" / "x.ini").string(), "a", "b"), "");
}

TEST_F(IniFileTest, WriteCreatesFileSectionAndKeyInGbk) {
    ASSERT_TRUE(IniWrite(path_, "市场情绪", "默认天数", "22"));
    EXPECT_EQ(Get(), Utf8ToGbk("[市场情绪]\r\n默认天数=22\r\n"));
    ASSERT_TRUE(IniWrite(path_, "市场情绪", "指数情绪", IniFlagText(true)));
    ASSERT_TRUE(IniWrite(path_, "通达信", "mark文件路径", "D:/new_tdx/T0002/mark.dat"));
    ASSERT_TRUE(IniWrite(path_, "市场情绪", "默认天数", "30"));
    EXPECT_EQ(Get(), Utf8ToGbk("[市场情绪]\r\n默认天数=30\r\n指数情绪=真\r\n"
                               "[通达信]\r\nmark文件路径=D:/new_tdx/T0002/mark.dat\r\n"));
    EXPECT_EQ(IniRead(path_, "通达信", "mark文件路径"), "D:/new_tdx/T0002/mark.dat");
    EXPECT_TRUE(IniFlagOn(IniRead(path_, "市场情绪", "指数情绪")));
    // No temporary file is left behind; the lock file that other copies of the program wait on stays.
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir_ / "数据")) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{".通达信配置.ini.lock", "通达信配置.ini"}));
}

TEST_F(IniFileTest, WriteKeepsCommentsUnknownSectionsAndOtherLinesByteForByte) {
    const std::string before = Utf8ToGbk(
        "; 用户的注释\r\n"
        "[未知段]\r\n"
        "  奇怪 = 值 带空格  \r\n"
        "# another comment\r\n"
        "no equals sign here\r\n"
        "\r\n"
        "[基础设置]\r\n"
        "窗口置顶=假\r\n"
        "; 段内注释\r\n"
        "\r\n"
        "[Tail]\n"
        "x=1");
    Put(before);
    ASSERT_TRUE(IniWrite(path_, "基础设置", "窗口置顶", "真"));
    ASSERT_TRUE(IniWrite(path_, "基础设置", "联动同花顺", "假"));
    ASSERT_TRUE(IniWrite(path_, "tail", "y", "2"));
    ASSERT_TRUE(IniWrite(path_, "新段", "k", "v"));
    const std::string expected = Utf8ToGbk(
        "; 用户的注释\r\n"
        "[未知段]\r\n"
        "  奇怪 = 值 带空格  \r\n"
        "# another comment\r\n"
        "no equals sign here\r\n"
        "\r\n"
        "[基础设置]\r\n"
        "窗口置顶=真\r\n"
        "; 段内注释\r\n"
        "联动同花顺=假\r\n"
        "\r\n"
        "[Tail]\n"
        "x=1\r\n"
        "y=2\r\n"
        "[新段]\r\n"
        "k=v\r\n");
    EXPECT_EQ(Get(), expected);
    EXPECT_EQ(IniRead(path_, "未知段", "奇怪"), "值 带空格");
}

TEST(IniText, NamesMatchWithoutCaseAndValuesLoseQuotes) {
    const std::string text = Utf8ToGbk("[ MARK ]\r\nkey1 = \"quoted value\"\r\nKEY2=plain\r\n");
    EXPECT_EQ(IniReadFromText(text, "mark", "KEY1"), "quoted value");
    EXPECT_EQ(IniReadFromText(text, "Mark", "key2"), "plain");
}

TEST(IniText, DoubleByteTrailBytesAreNotTakenForBrackets) {
    // 0xC5 0x5D is one GBK character whose trail byte is ']'.
    const std::string gbk = "\xC5\x5D";
    const std::string utf8 = GbkToUtf8(gbk);
    ASSERT_EQ(Utf8ToGbk(utf8), gbk);
    const std::string text = "[" + gbk + "x]\r\nk=1\r\n";
    EXPECT_EQ(IniReadFromText(text, utf8 + "x", "k"), "1");
    EXPECT_EQ(IniReadFromText(text, utf8, "k"), "");
}

TEST(IniText, LineBreaksInNamesOrValuesAreRefused) {
    bool ok = true;
    const std::string out = IniWriteToText("[a]\r\nb=1\r\n", "a", "b", "2\r\n[evil]\r\nx=y", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(out, "[a]\r\nb=1\r\n");
    IniWriteToText("", "a\nb", "k", "v", &ok);
    EXPECT_FALSE(ok);
    IniWriteToText("", "a", "", "v", &ok);
    EXPECT_FALSE(ok);
}

TEST(IniText, DeleteRemovesOnlyThatKeysLines) {
    const std::string text = "[TIME]\r\n600001=20240510\r\n000001=20240509\r\n[TIP]\r\n600001=x\r\n";
    bool changed = false;
    EXPECT_EQ(IniDeleteFromText(text, "time", "600001", &changed),
              "[TIME]\r\n000001=20240509\r\n[TIP]\r\n600001=x\r\n");
    EXPECT_TRUE(changed);
    EXPECT_EQ(IniDeleteFromText(text, "MARK", "600001", &changed), text);
    EXPECT_FALSE(changed);
}

TEST_F(IniFileTest, ListsKeysAndSectionsInFileOrder) {
    Put("[TIME]\r\nb=1\r\na=2\r\n;c=3\r\n[MARK]\r\n");
    EXPECT_EQ(IniListKeys(path_, "TIME"), (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE(IniListKeys(path_, "MARK").empty());
    EXPECT_EQ(IniListSections(path_), (std::vector<std::string>{"TIME", "MARK"}));
    ASSERT_TRUE(IniDeleteKey(path_, "TIME", "b"));
    EXPECT_EQ(Get(), "[TIME]\r\na=2\r\n;c=3\r\n[MARK]\r\n");
}

TEST_F(IniFileTest, WriteIntoMissingFolderFailsQuietly) {
    const std::string missing = (dir_ / "没有" / "数据" / "通达信配置.ini").string();
    EXPECT_FALSE(IniWrite(missing, "基础设置", "窗口置顶", "真"));
    EXPECT_FALSE(fs::exists(dir_ / "没有"));
    EXPECT_EQ(IniRead(missing, "基础设置", "窗口置顶"), "");
}

TEST(IniValues, ColoursAreSignedDecimalArgb) {
    EXPECT_EQ(IniColorText(0xFF00FF00u), "-16711936");
    EXPECT_EQ(IniColorText(0xFFFF0000u), "-65536");
    EXPECT_EQ(IniColorText(0x00123456u), "1193046");
    EXPECT_EQ(IniColorValue("-16711936"), 0xFF00FF00u);
    EXPECT_EQ(IniColorValue("4278255360"), 0xFF00FF00u);
    EXPECT_EQ(IniColorValue(""), 0u);
    EXPECT_EQ(IniColorValue("red"), 0u);
    EXPECT_EQ(IniColorValue("99999999999"), 0u);
}

TEST(IniValues, FlagsAndIntegers) {
    EXPECT_EQ(IniFlagText(true), "真");
    EXPECT_EQ(IniFlagText(false), "假");
    EXPECT_TRUE(IniFlagOn("真"));
    EXPECT_FALSE(IniFlagOn(""));
    EXPECT_FALSE(IniFlagOn("1"));
    EXPECT_EQ(IniIntValue("22"), 22);
    EXPECT_EQ(IniIntValue(" 15天"), 15);
    EXPECT_EQ(IniIntValue("abc"), 0);
    EXPECT_EQ(IniIntValue(""), 0);
    EXPECT_EQ(IniIntValue("-3"), -3);
}

TEST_F(IniFileTest, ConcurrentWritersLoseNoKey) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < 25; ++i)
                IniWrite(path_, "s" + std::to_string(t), "k" + std::to_string(i), std::to_string(i));
        });
    }
    for (int r = 0; r < 50; ++r) IniRead(path_, "s0", "k0");
    for (auto& th : threads) th.join();
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 25; ++i)
            EXPECT_EQ(IniRead(path_, "s" + std::to_string(t), "k" + std::to_string(i)), std::to_string(i));
}

}  // namespace

// The file is parsed once and kept while its size and modification time stay the same: a change by
// another program (or another copy) is seen at the next read, however small.
TEST_F(IniFileTest, KeptFileFollowsChangesOnDisk) {
    Put(Utf8ToGbk("[市场情绪]\r\n默认天数=22\r\n"));
    EXPECT_EQ(IniRead(path_, "市场情绪", "默认天数"), "22");
    Put(Utf8ToGbk("[市场情绪]\r\n默认天数=122\r\n"));  // another size
    EXPECT_EQ(IniRead(path_, "市场情绪", "默认天数"), "122");
    const auto stamp = fs::last_write_time(path_);
    Put(Utf8ToGbk("[市场情绪]\r\n默认天数=130\r\n"));  // the same size, a later time
    fs::last_write_time(path_, stamp + std::chrono::seconds(2));
    EXPECT_EQ(IniRead(path_, "市场情绪", "默认天数"), "130");
    // Same size and same time: the kept values answer, the file is not read again.
    Put(Utf8ToGbk("[市场情绪]\r\n默认天数=999\r\n"));
    fs::last_write_time(path_, stamp + std::chrono::seconds(2));
    EXPECT_EQ(IniRead(path_, "市场情绪", "默认天数"), "130");
    // Our own writes go to disk at once and are read back.
    ASSERT_TRUE(IniWrite(path_, "市场情绪", "默认天数", "5"));
    EXPECT_EQ(Get(), Utf8ToGbk("[市场情绪]\r\n默认天数=5\r\n"));
    EXPECT_EQ(IniRead(path_, "市场情绪", "默认天数"), "5");
    ASSERT_TRUE(IniDeleteKey(path_, "市场情绪", "默认天数"));
    EXPECT_EQ(IniRead(path_, "市场情绪", "默认天数"), "");
    EXPECT_EQ(IniListKeys(path_, "市场情绪"), std::vector<std::string>{});
    fs::remove(path_);
    EXPECT_EQ(IniRead(path_, "市场情绪", "默认天数"), "");
}

// Reading through the kept index gives what the text routine gives, on any text.
TEST_F(IniFileTest, KeptIndexReadsLikeTheText) {
    std::mt19937 rng(13);
    const std::vector<std::string> pieces = {"[A]",   "[a]",     " [ A ] ", "[B]",   "[通达信]", "x=1",
                                             "X = 2", "x=\"q\"", "y='v'",   " y =3", ";x=c",     "#y=c",
                                             "名=值", "z",       "=e",      "[",     ""};
    const std::vector<std::string> names = {"A", "a", "B", "b", "通达信", "C"};
    const std::vector<std::string> keys = {"x", "X", "y", "名", "z", ""};
    for (int round = 0; round < 200; ++round) {
        std::string text;
        const int lines = static_cast<int>(rng() % 12);
        for (int i = 0; i < lines; ++i) text += pieces[rng() % pieces.size()] + (rng() % 4 ? "\r\n" : "\n");
        const std::string gbk = Utf8ToGbk(text);
        Put(gbk);
        fs::last_write_time(path_, fs::file_time_type::clock::now() + std::chrono::seconds(round + 10));
        for (const std::string& section : names)
            for (const std::string& key : keys)
                ASSERT_EQ(IniRead(path_, section, key), IniReadFromText(gbk, section, key))
                    << text << "|" << section << "|" << key;
    }
}
