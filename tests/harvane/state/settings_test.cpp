#include "harvane/state/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/gbk.h"
#include "common/program_folder.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::path(folder_.Path());
        fs::create_directories(root_ / "数据");
        SetProgramFolder(root_.string());
    }
    void TearDown() override { SetProgramFolder(""); }
    std::string FileBytes() {
        std::ifstream in(MainSettingsFile(), std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    TempFolder folder_;  // a folder of this test alone, also when several test runs share a machine
    fs::path root_;
};

TEST_F(SettingsTest, PathIsUnderTheDataFolder) {
    EXPECT_EQ(MainSettingsFile(), root_.string() + "/数据/通达信配置.ini");
    EXPECT_EQ(DataFilePath("交易日.txt"), root_.string() + "/数据/交易日.txt");
}

TEST_F(SettingsTest, FreshInstallationGivesTheReaderDefaults) {
    EXPECT_EQ(MoodDayCountText(), "22");
    EXPECT_EQ(MoodDayCount(), 22);
    EXPECT_EQ(ReadSetting(settings::kReviewDataSource, settings::kDefaultDataSource), "开盘啦");
    EXPECT_EQ(ReadSettingColor(settings::kSectorIndustryColor, settings::kDefaultIndustryColor), 0xFF00FF00u);
    EXPECT_EQ(ReadSettingColor(settings::kChiNextColor), 0u);
    EXPECT_FALSE(ReadSettingFlag(settings::kLinkTongDaXin));
    EXPECT_FALSE(fs::exists(MainSettingsFile()));
}

TEST_F(SettingsTest, WritesFlagsColoursAndTextsInGbk) {
    ASSERT_TRUE(WriteSettingFlag(settings::kLinkTongDaXin, true));
    EXPECT_TRUE(ReadSettingFlag(settings::kLinkTongDaXin));
    ASSERT_TRUE(WriteSettingFlag(settings::kLinkTongDaXin, false));
    EXPECT_FALSE(ReadSettingFlag(settings::kLinkTongDaXin));
    ASSERT_TRUE(WriteSettingColor(settings::kSectorIndustryColor, 0xFF00FF00u));
    ASSERT_TRUE(
        WriteSetting(settings::MiningOption(settings::kKaiPanLaSection, settings::kBrokenCountName), "真"));
    EXPECT_EQ(FileBytes(), Utf8ToGbk("[基础设置]\r\n联动通达信=假\r\n[板块强度]\r\n行业颜色=-16711936\r\n"
                                     "[开盘啦]\r\n炸扳数量=真\r\n"));
    EXPECT_EQ(ReadSettingColor(settings::kSectorIndustryColor), 0xFF00FF00u);
}

TEST_F(SettingsTest, HandEditedNumbersCountAsZero) {
    ASSERT_TRUE(WriteSetting(settings::kMoodDayCount, "abc"));
    EXPECT_EQ(MoodDayCount(), 0);
    EXPECT_EQ(ReadSettingInt(settings::kSectorStockCount, 50), 50);
    ASSERT_TRUE(WriteSetting(settings::kSectorStockCount, "x"));
    EXPECT_EQ(ReadSettingInt(settings::kSectorStockCount, 50), 0);
    ASSERT_TRUE(WriteSetting(settings::kStarMarketColor, "blue"));
    EXPECT_EQ(ReadSettingColor(settings::kStarMarketColor), 0u);
}

TEST_F(SettingsTest, MissingDataFolderFailsSilently) {
    fs::remove_all(root_ / "数据");
    EXPECT_FALSE(WriteSettingFlag(settings::kWindowTopmost, true));
    EXPECT_FALSE(ReadSettingFlag(settings::kWindowTopmost));
    EXPECT_FALSE(fs::exists(root_ / "数据"));
}

}  // namespace

#include "common/hosts.h"

namespace {

TEST_F(SettingsTest, ServiceSectionOverridesHostsAndKeys) {
    ASSERT_TRUE(WriteSetting({kServiceSection, "HuanShouLvHost"}, "mood.example.net"));
    ASSERT_TRUE(WriteSetting({kServiceSection, "HuanShouLvDeviceToken"}, "feedc0de"));
    ASSERT_TRUE(WriteSetting({kServiceSection, "UnknownName"}, "x"));
    ApplyServiceSettings();
    EXPECT_EQ(ServiceSetting(ServiceKey::HuanShouLvHost), "mood.example.net");
    EXPECT_EQ(ServiceSetting(ServiceKey::HuanShouLvDeviceToken), "feedc0de");
    EXPECT_EQ(ServiceSetting(ServiceKey::HuanShouLvDeviceId), "Kp7tWm2QxZ9bNr4LfH8cVd3J");
    ResetServiceSettings();
}

}  // namespace
