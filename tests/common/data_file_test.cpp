#include "common/data_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "common/gbk.h"

namespace {

namespace fs = std::filesystem;

class DataFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ =
            fs::temp_directory_path() / ("hv_data_file_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        SetProgramFolder(root_.string());
    }
    void TearDown() override {
        SetDataFileWriteHook({});
        SetProgramFolder("");
        fs::remove_all(root_);
    }
    static std::string Bytes(const std::string& path) {
        std::ifstream in(fs::u8path(path), std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static void PutBytes(const std::string& path, const std::string& bytes) {
        fs::create_directories(fs::u8path(path).parent_path());
        std::ofstream(fs::u8path(path), std::ios::binary) << bytes;
    }
    int FilesInDataFolder() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(fs::u8path(DataFolder()))) n += e.is_regular_file();
        return n;
    }
    fs::path root_;
};

}  // namespace

TEST_F(DataFileTest, FoldersAndPaths) {
    EXPECT_EQ(ProgramFolder(), root_.string());
    EXPECT_EQ(DataFolder(), root_.string() + "/数据");
    EXPECT_EQ(DataFilePath("题材列表.json"), root_.string() + "/数据/题材列表.json");
    SetProgramFolder(root_.string() + "/");
    EXPECT_EQ(ProgramFolder(), root_.string());
    SetProgramFolder("");
    EXPECT_FALSE(ProgramFolder().empty());
    EXPECT_NE(ProgramFolder(), root_.string());
}

TEST_F(DataFileTest, ReadsAndWritesGbkWholeFiles) {
    const std::string path = DataFilePath("题材列表.json");
    bool exists = true;
    EXPECT_EQ(ReadDataFile(path, &exists), "");
    EXPECT_FALSE(exists);
    EXPECT_EQ(ReadJsonDataFile(path), "{}");
    JsonReader doc;
    EXPECT_TRUE(LoadJsonDataFile(path, doc));
    EXPECT_EQ(doc.ToJsonText(), "{}");

    doc.SetText("涨停", "芯片 😀 a\\b");
    ASSERT_TRUE(SaveJsonDataFile(path, doc));  // creates the 数据 folder
    const std::string onDisk = Bytes(path);
    EXPECT_NE(onDisk.find("\xD5\xC7\xCD\xA3"), std::string::npos);  // 涨停 in GBK
    EXPECT_NE(onDisk.find("\\ud83d\\ude00"), std::string::npos);    // no GBK form: escaped
    JsonReader back;
    ASSERT_TRUE(LoadJsonDataFile(path, back));
    EXPECT_EQ(back.GetText("涨停"), "芯片 😀 a\\b");

    const std::string txt = DataFilePath("开盘啦板块.txt");
    ASSERT_TRUE(WriteDataFile(txt, "801001|芯片\r\n"));
    EXPECT_EQ(Bytes(txt), "801001|\xD0\xBE\xC6\xAC\r\n");
    EXPECT_EQ(ReadDataFile(txt, &exists), "801001|芯片\r\n");
    EXPECT_TRUE(exists);
    PutBytes(txt, " \r\n");
    EXPECT_EQ(ReadJsonDataFile(txt), "{}");
}

TEST_F(DataFileTest, ConcurrentUpdatesLoseNothing) {
    const std::string path = DataFilePath("选股宝涨停.json");
    auto worker = [&](int base) {
        for (int i = 0; i < 100; ++i) {
            const std::string day = "day" + std::to_string(base + i);
            EXPECT_TRUE(UpdateDataFile(
                path, [&](JsonReader& doc) { doc.SetText(JsonPath().Key(day), R"({"n":1})", true); }));
        }
    };
    std::thread a(worker, 0), b(worker, 1000);
    a.join();
    b.join();
    JsonReader doc;
    ASSERT_TRUE(LoadJsonDataFile(path, doc));
    std::vector<std::string> names;
    EXPECT_EQ(doc.GetMemberNames(names, ""), 200);
    EXPECT_EQ(FilesInDataFolder(), 1);  // no temporary file left behind
}

TEST_F(DataFileTest, FailedWriteLeavesTheOldFile) {
    const std::string path = DataFilePath("市场梯队.json");
    ASSERT_TRUE(WriteDataFile(path, R"({"old":1})"));
    std::string seenTemp;
    SetDataFileWriteHook([&](const std::string& tmp) {
        seenTemp = tmp;
        EXPECT_EQ(Bytes(tmp), R"({"old":1,"new":2})");  // the new file was fully written...
        return false;                                   // ...and the process dies before the rename
    });
    EXPECT_FALSE(UpdateDataFile(path, [](JsonReader& doc) { doc.SetNumber("new", 2); }));
    EXPECT_FALSE(seenTemp.empty());
    EXPECT_EQ(Bytes(path), R"({"old":1})");
    EXPECT_FALSE(fs::exists(fs::u8path(seenTemp)));
    EXPECT_EQ(FilesInDataFolder(), 1);

    SetDataFileWriteHook({});
    EXPECT_TRUE(UpdateDataFile(path, [](JsonReader& doc) { doc.SetNumber("new", 2); }));
    EXPECT_EQ(Bytes(path), R"({"old":1,"new":2})");
    // A change that reports nothing to write leaves the file alone.
    EXPECT_TRUE(UpdateDataFile(path, [](JsonReader& doc) {
        doc.SetNumber("new", 3);
        return false;
    }));
    EXPECT_EQ(Bytes(path), R"({"old":1,"new":2})");
}

TEST_F(DataFileTest, UnreadableFileIsNeverOverwritten) {
    const std::string path = DataFilePath("题材涨停.json");
    const std::string torn = "{\"2023-01-05\":{\"a\":[1,2";
    PutBytes(path, torn);
    bool called = false;
    EXPECT_FALSE(UpdateDataFile(path, [&](JsonReader&) { called = true; }));
    EXPECT_FALSE(called);
    JsonReader doc;
    EXPECT_FALSE(LoadJsonDataFile(path, doc));
    EXPECT_FALSE(SaveJsonDataFile(path, doc));
    EXPECT_EQ(Bytes(path), torn);
}

TEST_F(DataFileTest, TextUpdatesAndLocks) {
    const std::string path = DataFilePath("热门.txt");
    ASSERT_TRUE(UpdateTextDataFile(path, [](std::string& text) {
        text += "一\r\n";
        return true;
    }));
    ASSERT_TRUE(UpdateTextDataFile(path, [](std::string& text) {
        text += "二\r\n";
        return true;
    }));
    EXPECT_EQ(ReadDataFile(path), "一\r\n二\r\n");
    EXPECT_EQ(&DataFileLock(path), &DataFileLock(DataFolder() + "/./热门.txt"));
    EXPECT_NE(&DataFileLock(path), &DataFileLock(DataFilePath("other.txt")));
    std::lock_guard<std::recursive_mutex> held(DataFileLock(path));
    EXPECT_TRUE(WriteDataFile(path, "x"));  // the lock may be held around the routines
}
