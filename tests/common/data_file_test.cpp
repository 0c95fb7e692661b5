#include "common/data_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "common/file_bytes.h"
#include "common/file_lock.h"
#include "common/gbk.h"
#include "common/ini.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class DataFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A folder of its own for every run of a test (a repeated run included): the program remembers
        // the folders it has used, and the first use of a folder is part of what is tested.
        static int runs = 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() / ("hv_data_file_" + std::to_string(::getpid()) + "_" +
                                             info->name() + "_" + std::to_string(++runs));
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
    // Files in the data folder besides the lock files the layer keeps there.
    int FilesInDataFolder() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(fs::u8path(DataFolder())))
            n += e.is_regular_file() && !e.path().filename().string().ends_with(".lock");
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

#ifdef __linux__
// A file whose read fails part-way (here: reading a process's memory from address 0) is a failed
// read, not an exception out of the loader.
TEST(FileBytes, AReadErrorIsAFailedRead) {
    std::string bytes = "old";
    EXPECT_FALSE(ReadFileBytes("/proc/self/mem", bytes));
    EXPECT_TRUE(bytes.empty());
}
#endif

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

// Files written by something else: a modern editor's UTF-8 (with or without a byte-order mark) is
// read as UTF-8 and written back as GBK with the same text; GBK stays GBK, also the few GBK texts
// that happen to be valid UTF-8; bytes that are neither are unreadable and never overwritten.
TEST_F(DataFileTest, ForeignFilesAreReadByWhatTheyHold) {
    const std::string utf8Json = "{\"2024-03-15\":{\"机器人\":[\"亿嘉和\"]},\"é\":1}";
    struct Case {
        const char* what;
        std::string bytes;
        std::string text;  // "" for unreadable
    };
    const Case cases[] = {
        {"UTF-8 JSON", utf8Json, utf8Json},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + utf8Json, utf8Json},
        {"GBK JSON", Utf8ToGbk("{\"芯片\":\"中芯国际\"}"), "{\"芯片\":\"中芯国际\"}"},
        {"GBK that is also UTF-8", Utf8ToGbk("{\"芯片\":1}"), "{\"芯片\":1}"},
        {"ASCII", "{\"a\":1}", "{\"a\":1}"},
        {"UTF-16",
         std::string("\xFF\xFE{\0\"\0a\0\"\0:\0"
                     "1\0}\0",
                     16),
         ""},
        {"broken bytes", "{\"a\":\"\x80\x80\x80\"}", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = DataFilePath("题材涨停.json");
        PutBytes(path, c.bytes);
        bool exists = false;
        EXPECT_EQ(ReadDataFile(path, &exists), c.text);
        EXPECT_TRUE(exists);
        EXPECT_EQ(DataFileUnreadable(path), c.text.empty());
        JsonReader doc;
        EXPECT_EQ(LoadJsonDataFile(path, doc), !c.text.empty());
        const bool written = UpdateDataFile(path, [](JsonReader& d) { d.SetNumber("n", 1); });
        EXPECT_EQ(written, !c.text.empty());
        if (c.text.empty()) {
            EXPECT_EQ(Bytes(path), c.bytes);  // left exactly as it was
            EXPECT_FALSE(UpdateTextDataFile(path, [](std::string& t) {
                t += "x";
                return true;
            }));
            EXPECT_EQ(Bytes(path), c.bytes);
            continue;
        }
        // Written back as GBK, the same text plus the change.
        JsonReader expected;
        ASSERT_TRUE(expected.ParseJsonText(c.text));
        expected.SetNumber("n", 1);
        EXPECT_EQ(Bytes(path), Utf8ToGbk(expected.ToJsonText()));
        EXPECT_EQ(ReadDataFile(path), expected.ToJsonText());
    }
}

// A writer killed between writing its temporary file and the rename leaves ".NAME.tmpPID_N" behind;
// the first use of the folder removes those of processes that are gone, and nothing else.
TEST_F(DataFileTest, LeftoversOfGoneWritersAreRemoved) {
    const long gone = EndedProcessId();
    ASSERT_GT(gone, 0);
    const std::string self = std::to_string(::getpid());
    const std::string parent = std::to_string(::getppid());
    const std::vector<std::pair<std::string, bool>> files = {
        {".题材列表.json.tmp" + std::to_string(gone) + "_3", false},
        {".开盘啦板块.txt.tmp" + std::to_string(gone) + "_0", false},
        {".题材列表.json.tmp" + self + "_1", true},    // this process may still be writing it
        {".题材列表.json.tmp" + parent + "_2", true},  // a live process
        {".题材列表.json.tmpabc_1", true},             // not our name
        {"题材列表.json.tmp" + std::to_string(gone) + "_1", true},
        {".题材列表.json.lock", true},
        {"题材列表.json", true},
    };
    for (const auto& [name, stays] : files) PutBytes(DataFilePath(name), "{}");
    ASSERT_TRUE(UpdateDataFile(DataFilePath("题材列表.json"), [](JsonReader& d) { d.SetNumber("a", 1); }));
    for (const auto& [name, stays] : files)
        EXPECT_EQ(fs::exists(fs::u8path(DataFilePath(name))), stays) << name;
    EXPECT_EQ(RemoveLeftoverTempFiles(DataFolder()), 0);
    EXPECT_TRUE(ProcessIsAlive(static_cast<unsigned long>(::getpid())));
    EXPECT_FALSE(ProcessIsAlive(static_cast<unsigned long>(gone)));
}

// Two copies of a program on one folder: days written by each survive the other's writes. The
// change waits a little between reading and writing, so without the lock across processes days
// would be lost in nearly every run.
namespace {

constexpr int kDaysPerProcess = 40;

void AddDays(const std::string& path, const std::string& ini, const char* prefix) {
    for (int i = 0; i < kDaysPerProcess; ++i) {
        const std::string key = prefix + std::to_string(i);
        ASSERT_TRUE(UpdateDataFile(path, [&](JsonReader& doc) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            doc.SetText(JsonPath().Key(key), "真");
        }));
        ASSERT_TRUE(IniWrite(ini, "设置", key, "真"));
    }
}

}  // namespace

// Not a skipped test: the second process's entry point. TwoProcessesLoseNothing starts this test
// binary again to run only this case (support/child_process.h); the DISABLED_ prefix keeps it out of
// the normal run. Neither enable nor delete it.
TEST(DataFileAcrossProcesses, DISABLED_ChildAddsItsDays) {
    const char* path = std::getenv("HV_LOCK_TEST_FILE");
    const char* ini = std::getenv("HV_LOCK_TEST_INI");
    ASSERT_TRUE(path && ini);
    std::ofstream(std::string(path) + ".ready") << "ready";
    AddDays(path, ini, "child");
}

TEST(DataFileAcrossProcesses, TwoProcessesLoseNothing) {
    TempFolder folder;
    const std::string path = folder.File("选股宝涨停.json");
    const std::string ini = folder.File("通达信配置.ini");
    ChildTestProcess child("DataFileAcrossProcesses.DISABLED_ChildAddsItsDays",
                           {{"HV_LOCK_TEST_FILE", path}, {"HV_LOCK_TEST_INI", ini}});
    ASSERT_TRUE(child.Started());
    for (int i = 0; i < 1000 && !fs::exists(path + ".ready"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    AddDays(path, ini, "parent");
    EXPECT_EQ(child.Wait(), 0);
    JsonReader doc;
    ASSERT_TRUE(LoadJsonDataFile(path, doc));
    std::vector<std::string> names;
    EXPECT_EQ(doc.GetMemberNames(names, ""), 2 * kDaysPerProcess);
    EXPECT_EQ(IniListKeys(ini, "设置").size(), 2u * kDaysPerProcess);
}

// The lock file lies beside the file: a fresh folder is made before the lock is taken, and a lock that
// cannot be had is a failed write, never an unlocked one.
TEST_F(DataFileTest, TheLockIsTakenInAFreshFolderOrTheWriteFails) {
    fs::remove_all(fs::u8path(DataFolder()));
    const std::string path = DataFilePath("历史股票池.json");
    {
        DataFileGuard guard(path);
        EXPECT_TRUE(guard.Held());
        EXPECT_TRUE(fs::exists(fs::u8path(LockFilePathOf(path))));
        ASSERT_TRUE(UpdateDataFile(path, [](JsonReader& d) { d.SetText("a", "1"); }));
    }
    // A folder where the lock file should be: no lock, no write of any kind, the file as it was.
    const std::string held = DataFilePath("选股宝涨停.json");
    PutBytes(held, R"({"old":1})");
    fs::create_directories(fs::u8path(LockFilePathOf(held)));
    {
        DataFileGuard guard(held);
        EXPECT_FALSE(guard.Held());
    }
    EXPECT_FALSE(WriteDataFile(held, R"({"new":1})"));
    EXPECT_FALSE(UpdateDataFile(held, [](JsonReader& d) { d.SetText("new", "1"); }));
    EXPECT_FALSE(UpdateTextDataFile(held, [](std::string& t) {
        t += "x";
        return true;
    }));
    JsonReader doc;
    ASSERT_TRUE(LoadJsonDataFile(held, doc));
    EXPECT_FALSE(SaveJsonDataFile(held, doc));
    EXPECT_EQ(Bytes(held), R"({"old":1})");
    // The settings file the same way.
    const std::string ini = DataFilePath("通达信配置.ini");
    PutBytes(ini, Utf8ToGbk("[设置]\r\na=1\r\n"));
    fs::create_directories(fs::u8path(LockFilePathOf(ini)));
    EXPECT_FALSE(IniWrite(ini, "设置", "a", "2"));
    EXPECT_FALSE(IniDeleteKey(ini, "设置", "a"));
    EXPECT_EQ(Bytes(ini), Utf8ToGbk("[设置]\r\na=1\r\n"));
}
