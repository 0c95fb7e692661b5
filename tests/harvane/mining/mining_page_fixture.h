#pragma once
// What the mining page's tests share: a MiningPage in a container of two pages (the page is page 1),
// a program folder of its own, the test server for every request, and helpers for the recorded answers.
#include <gtest/gtest.h>

#include <QLayout>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/json_reader.h"
#include "common/kit/kit.h"
#include "common/kit/widgets.h"
#include "common/program_folder.h"
#include "harvane/mining/leader_charts.h"
#include "harvane/mining/leader_loads.h"
#include "harvane/mining/mining_page.h"
#include "harvane/mining/theme_detail.h"
#include "harvane/state/globals.h"
#include "support/ended_workers.h"
#include "support/fixtures.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace mining_test {

namespace fs = std::filesystem;

inline const std::string kMood = "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood";
inline const std::string kLive = "/apphwhq.longhuvip.com/w1/api/index.php";
inline const std::string kHistory = "/apphis.longhuvip.com/w1/api/index.php";
inline const std::string kPool = "/flash-api.xuangubao.cn/api/pool/detail";
inline const std::string kSurge = "/flash-api.xuangubao.cn/api/surge_stock/plates";

// The ten grid days of mood_12.json, oldest first.
inline std::vector<std::string> GridDays() {
    return {"2024-04-24", "2024-04-25", "2024-04-26", "2024-04-29", "2024-04-30",
            "2024-05-06", "2024-05-07", "2024-05-08", "2024-05-09", "2024-05-10"};
}

inline std::string MoodAnswer(const std::vector<std::string>& daysNewestFirst) {
    std::string s = "{\"data\":{\"infoList\":[";
    for (size_t i = 0; i < daysNewestFirst.size(); ++i)
        s += (i ? ",[\"" : "[\"") + daysNewestFirst[i] + "\",0]";
    return s + "]}}";
}

// A XuanGuBao limit-up cache whose theme lists are given per day (JSON arrays).
inline std::string XuanGuBaoCache(const std::vector<std::pair<std::string, std::string>>& days) {
    JsonReader doc;
    doc.SetExpression(JsonPath().Key("选股宝题材"), "{}");
    for (const auto& [day, list] : days) doc.SetExpression(JsonPath().Key("选股宝题材").Key(day), list);
    return doc.ToJsonText();
}

// A pick of grid day column `column` as the page records it: the column shown (selectedMoodDayIndex) and
// the picked theme's day, the date of that column ("" outside the grid).
inline void PickDayColumn(int column) {
    const std::vector<std::string> days = themeDayList.Get();
    selectedMoodDayIndex.store(column);
    pickedTheme.Update([&](PickedTheme& picked) {
        picked.dayIndex = column;
        picked.day = column >= 1 && column <= int(days.size()) ? days[size_t(column - 1)] : std::string();
    });
}

class MiningPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitKit();
        SetProgramFolder(folder_.Path());
        fs::create_directories(fs::u8path(DataFolder()));
        InitGlobals();
        container_ = std::make_unique<KitTabs>();
        container_->AddTab("市场情绪");
        page_ = new MiningPage(container_.get());
        container_->AddTab("龙头挖掘", page_);
        container_->resize(1800, 1100);
        page_->Grid()->setFixedSize(1040, 550);
        container_->show();
        page_->layout()->activate();
    }
    void TearDown() override {
        // Whatever a load, a drawing or a detail still hands over is dropped: it must never reach the
        // page of a later test.
        LeaderGridLoads().Begin();
        LeaderChartDrawings().Begin();
        ThemeDetailLoads().Begin();
        // Nor may a worker still running ask the next test's server (every test's server is reached
        // through the same redirect).
        EXPECT_TRUE(WaitForWorkersToEnd()) << "a worker of this test still runs";
        container_.reset();
        ClearTestClock();
        SetProgramFolder("");
        InitGlobals();
    }
    void WriteCache(const char* name, const std::string& json) {
        ASSERT_TRUE(WriteDataFile(DataFilePath(name), json));
    }
    JsonReader ReadCache(const char* name) {
        JsonReader doc;
        EXPECT_TRUE(LoadJsonDataFile(DataFilePath(name), doc));
        return doc;
    }
    bool HasFile(const char* name) { return fs::exists(fs::u8path(DataFilePath(name))); }
    std::vector<RecordedRequest> RequestsTo(const std::string& path, const std::string& part = "") {
        std::vector<RecordedRequest> out;
        for (auto& r : server_.Requests())
            if (r.path == path && r.query.find(part) != std::string::npos) out.push_back(r);
        return out;
    }
    // Column `column` of the grid, rows 1-10.
    std::vector<std::string> Column(int column) {
        std::vector<std::string> texts;
        for (int row = 1; row <= 10; ++row) texts.push_back(page_->Grid()->Text(row, column));
        return texts;
    }
    std::vector<std::string> Buttons() {
        std::vector<std::string> captions;
        for (int i = 0; i < page_->ThemeButtons()->ButtonCount(); ++i)
            captions.push_back(page_->ThemeButtons()->Caption(i));
        return captions;
    }
    void AnswerMood12() { server_.Answer("GET", kMood, ReadFixture("mining/mood_12.json")); }

    TempFolder folder_;
    TestServer server_;
    ScopedBaseUrl redirect_{server_};
    std::unique_ptr<KitTabs> container_;
    MiningPage* page_ = nullptr;
};

}  // namespace mining_test
