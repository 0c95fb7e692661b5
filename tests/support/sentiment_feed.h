#pragma once
// The world of a sentiment-index chart test: a program folder of its own (with its "数据" folder), the
// globals at their start values, a made-up upchina host and a test server answering both documents of
// the feed from tests/fixtures/sentiment. Everything goes back when it ends.
#include <filesystem>
#include <string>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/hosts.h"
#include "harvane/state/globals.h"
#include "support/fixtures.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

class SentimentFeedWorld {
  public:
    static constexpr const char* kHost = "upchina.test";
    static constexpr const char* kDailyPath = "/upchina.test/indexdata";
    static constexpr const char* kMonthPath = "/upchina.test/indexdata30";

    SentimentFeedWorld() {
        SetProgramFolder(folder.Path());
        std::filesystem::create_directories(std::filesystem::u8path(DataFolder()));
        InitGlobals();
        SetServiceSetting(ServiceKey::UpChinaHost, kHost);
        server.Answer("GET", kDailyPath, ReadFixture("sentiment/indexdata.json"));
        server.Answer("GET", kMonthPath, ReadFixture("sentiment/indexdata30.json"));
    }
    ~SentimentFeedWorld() {
        ResetServiceSettings();
        ClearTestClock();
        SetProgramFolder("");
        InitGlobals();
    }
    SentimentFeedWorld(const SentimentFeedWorld&) = delete;
    SentimentFeedWorld& operator=(const SentimentFeedWorld&) = delete;

    TempFolder folder;
    TestServer server;
    ScopedBaseUrl redirect{server};
};
