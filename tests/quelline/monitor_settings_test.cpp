#include "quelline/monitor_settings.h"

#include <gtest/gtest.h>

#include "common/gbk.h"
#include "common/ini.h"
#include "common/program_folder.h"
#include "support/temp_folder.h"

namespace {

const std::string kFeed = "https://flash-api.xuangubao.cn/api/event/history?count=5&types=";

class MonitorSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override { SetProgramFolder(folder.Path()); }
    void TearDown() override { SetProgramFolder(""); }
    // Writes the settings file from UTF-8 lines (stored in GBK with CR LF, as the program writes it).
    void WriteFile(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines) text += l + "\r\n";
        folder.Write("配置.ini", Utf8ToGbk(text));
    }
    TempFolder folder;
};

TEST_F(MonitorSettingsTest, FileLivesInTheProgramFolder) {
    EXPECT_EQ(MonitorSettingsFile(), folder.Path() + "/配置.ini");
}

TEST_F(MonitorSettingsTest, MissingFileGivesTheDefaults) {
    const MonitorSettings s = ReadMonitorSettings(MonitorSettingsFile());
    EXPECT_EQ(AlertFeedUrlFor(s), kFeed);
    EXPECT_EQ(s.linkKeyword, "通达信");
    EXPECT_EQ(s.allStocks, "");
    EXPECT_EQ(s.blockCount, 0);
    EXPECT_TRUE(s.blockPaths.empty());
    EXPECT_EQ(s.sliderPosition, 0);
    // Colours missing from the file keep their 初始颜色 values, so alerts stay visible.
    EXPECT_EQ(s.stockColours, InitialStockColours());
    EXPECT_EQ(s.plateColours, InitialPlateColours());
}

TEST_F(MonitorSettingsTest, FeedAddressFollowsTheTickedKinds) {
    struct Case {
        std::vector<std::string> quellineLines;
        std::string types;
    };
    const std::vector<Case> cases = {
        {{"异动提醒=真", "个股异动=真", "封涨停=真", "逼近跌停=真", "大幅拉升=假"},
         "11000,11001,10006,10001"},
        {{"异动提醒=假", "个股异动=真", "封涨停=真", "逼近跌停=真"}, ",10006,10001"},
        // 个股异动 off: no stock code even when kinds are on.
        {{"异动提醒=真", "个股异动=假", "封涨停=真"}, "11000,11001"},
        {{"个股异动=真", "封涨停=1", "逼近跌停=true"}, ""},
        // Every kind, in the address order.
        {{"个股异动=真", "封涨停=真", "封跌停板=真", "打开涨停=真", "打开跌停=真", "逼近涨停=真",
          "逼近跌停=真", "即将打开涨停=真", "即将打开跌停=真", "大幅拉升=真", "快速跳水=真", "新股开板=真",
          "新股开板回封=真"},
         ",10006,10003,10002,10005,10004,10012,10009,10010,10008,10014,10001,10007"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = {"[Quelline]"};
        lines.insert(lines.end(), c.quellineLines.begin(), c.quellineLines.end());
        WriteFile(lines);
        EXPECT_EQ(AlertFeedUrlFor(ReadMonitorSettings(MonitorSettingsFile())), kFeed + c.types) << c.types;
    }
}

TEST_F(MonitorSettingsTest, ReadsEveryKey) {
    WriteFile({"[基本设置]",
               "热键=真",
               "热键内容=Q键",
               "联动=真",
               "联动内容=",
               "题材理由=真",
               "融资=假",
               "热点=真",
               "朗读=真",
               "滑块条位置=40",
               "[板块监控]",
               "数量=2",
               "单选框=真",
               "1=C:\\tdx\\T0002\\blocknew\\ZXG.blk",
               "[个股外观]",
               "股票名称正常色=-3223846",
               "股票热门题材颜色=abc",
               "[板块外观]",
               "板块股票下跌色=-16711936",
               "[Quelline]",
               "置顶=真",
               "逼近涨停=真"});
    const MonitorSettings s = ReadMonitorSettings(MonitorSettingsFile());
    EXPECT_EQ(s.hotKey, "真");
    EXPECT_EQ(s.hotKeyName, "Q键");
    EXPECT_EQ(s.link, "真");
    EXPECT_EQ(s.linkKeyword, "通达信");  // empty 联动内容
    EXPECT_EQ(s.themeReasons, "真");
    EXPECT_EQ(s.labels, "假");
    EXPECT_EQ(s.sliderPosition, 40);
    EXPECT_EQ(s.blockCount, 2);
    EXPECT_EQ(s.blockPaths, (std::vector<std::string>{"C:\\tdx\\T0002\\blocknew\\ZXG.blk", ""}));
    EXPECT_EQ(s.allStocks, "真");
    EXPECT_EQ(s.stockColours[kStockNameNormal], 0xFFCECEDAu);
    EXPECT_EQ(s.stockColours[kStockHotTheme], 0u);  // "abc" reads 0
    EXPECT_EQ(s.stockColours[kStockNameHot], 0xFFFF1493u);
    EXPECT_EQ(s.plateColours[kPlateStockDown], 0xFF00FF00u);
    EXPECT_EQ(s.topmost, "真");
    EXPECT_EQ(s.kinds[4], "真");  // 逼近涨停, code 10005
    EXPECT_EQ(AlertKindTable[4].code, std::string("10005"));
}

TEST_F(MonitorSettingsTest, DamagedBlockCountListsNoMoreRowsThanTheFileHolds) {
    struct Case {
        std::string count;
        std::vector<std::string> paths;
    };
    // The section holds 单选框, 数量 and two paths: four keys.
    const std::vector<Case> cases = {
        {"2147483647", {"a.blk", "b.blk", "", ""}},
        {"99999999999999999999", {"a.blk", "b.blk", "", ""}},
        {"-5", {}},
        {"1", {"a.blk"}},
    };
    for (const Case& c : cases) {
        WriteFile({"[板块监控]", "单选框=假", "数量=" + c.count, "1=a.blk", "2=b.blk"});
        const MonitorSettings s = ReadMonitorSettings(MonitorSettingsFile());
        EXPECT_EQ(s.blockPaths, c.paths) << c.count;
    }
}

TEST_F(MonitorSettingsTest, WritesInItsOwnFormAndNeverTheTopmostKey) {
    WriteFile({"[板块监控]", "数量=3", "1=a.blk", "2=b.blk", "3=c.blk", "[Quelline]", "置顶=真"});
    SavedMonitorSettings s;
    s.stockAlerts = true;
    s.kinds[0] = true;
    s.sliderPosition = 12;
    s.hotKeyName = "Q键";
    s.linkKeyword = "通达信";
    s.stockColours = InitialStockColours();
    s.plateColours = InitialPlateColours();
    s.blockPaths = {"/home/u/T0002/blocknew/ZXG.blk"};
    ASSERT_TRUE(WriteMonitorSettings(MonitorSettingsFile(), s));
    const std::string path = MonitorSettingsFile();
    EXPECT_EQ(IniRead(path, "个股外观", "股票名称正常色"), "-3223846");
    EXPECT_EQ(IniRead(path, "个股外观", "股票热门题材颜色"), IniColorText(0xF0F7D602u));
    EXPECT_EQ(IniRead(path, "个股外观", "热门股票颜色"), "");
    EXPECT_EQ(IniRead(path, "Quelline", "个股异动"), "真");
    EXPECT_EQ(IniRead(path, "Quelline", "异动提醒"), "假");
    EXPECT_EQ(IniRead(path, "Quelline", "封涨停"), "真");
    EXPECT_EQ(IniRead(path, "Quelline", "快速跳水"), "假");
    EXPECT_EQ(IniRead(path, "Quelline", "置顶"), "真");  // written only by its own box
    EXPECT_EQ(IniRead(path, "基本设置", "滑块条位置"), "12");
    EXPECT_EQ(IniRead(path, "基本设置", "热键内容"), "Q键");
    EXPECT_EQ(IniRead(path, "基本设置", "声音"), "假");
    EXPECT_EQ(IniRead(path, "板块监控", "单选框"), "假");
    // Three files shrunk to one: 数量 1 and key 1; the keys 2 and 3 stay behind, never read.
    EXPECT_EQ(IniRead(path, "板块监控", "数量"), "1");
    EXPECT_EQ(IniRead(path, "板块监控", "1"), "/home/u/T0002/blocknew/ZXG.blk");
    EXPECT_EQ(IniRead(path, "板块监控", "2"), "b.blk");
    EXPECT_EQ(ReadMonitorSettings(path).blockPaths, s.blockPaths);
    // On disk: GBK.
    EXPECT_NE(folder.Read("配置.ini").find(Utf8ToGbk("[基本设置]")), std::string::npos);

    ASSERT_TRUE(WriteTopmostSetting(path, false));
    EXPECT_EQ(IniRead(path, "Quelline", "置顶"), "假");
}

TEST(AlertKinds, LabelsAndLookUp) {
    ASSERT_NE(FindAlertKind("10001"), nullptr);
    EXPECT_EQ(AlertKindLabel(*FindAlertKind("10001")), "+|封涨停板");
    EXPECT_EQ(AlertKindLabel(*FindAlertKind("10006")), "-|逼近跌停");
    EXPECT_EQ(FindAlertKind("11000"), nullptr);
    EXPECT_EQ(FindAlertKind(""), nullptr);
    EXPECT_EQ(StockColourLabels()[8], "热门股票颜色");
    EXPECT_EQ(PlateColourLabels().size(), 10u);
}

}  // namespace
