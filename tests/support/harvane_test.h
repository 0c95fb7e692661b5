#pragma once
// The ground of Harvane's widget tests: a program folder of its own with an empty "数据" folder (so
// no settings file), the globals at their start values, the real clock (a clock an earlier test pinned and
// left is not this one's), message boxes recorded instead of shown, and
// every request sent to an in-process server (which answers 404 unless a test gives it an answer). A
// test ends with its workers: none of them runs on into the next test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/kit/kit.h"
#include "common/program_folder.h"
#include "harvane/state/globals.h"
#include "support/ended_workers.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

class HarvaneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearTestClock();
        InitKit();
        SetProgramFolder(folder_.Path());
        std::filesystem::create_directories(std::filesystem::u8path(DataFolder()));
        InitGlobals();
        SetMessageBoxHook([this](const std::string&, const std::string& text, const std::string&) {
            messages_.push_back(text);
        });
    }
    void TearDown() override {
        // The test's workers end while its server and folder are still there.
        EXPECT_TRUE(WaitForWorkersToEnd()) << "a worker of this test still runs";
        SetMessageBoxHook({});
        SetProgramFolder("");
    }

    TestServer server_;
    ScopedBaseUrl redirect_{server_};
    TempFolder folder_;
    std::vector<std::string> messages_;  // texts of the message boxes, in order
};
