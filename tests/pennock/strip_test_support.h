#pragma once
// A strip window over a fresh program folder whose fetches, probe and views are recording stand-ins.
#include <gtest/gtest.h>

#include <QCursor>
#include <QTest>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/gbk.h"
#include "common/kit/kit.h"
#include "common/program_folder.h"
#include "pennock/board_routines.h"
#include "pennock/globals.h"
#include "pennock/settings_file.h"
#include "pennock/strip_window.h"
#include "support/ended_workers.h"
#include "support/temp_folder.h"

// Holds fetch stand-ins until it opens.
class FetchGate {
  public:
    void Wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait(lock, [this] { return open_; });
    }
    void Open() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            open_ = true;
        }
        cv_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = false;
};

class StripTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitKit();
        // The pointer stays away from the strip: a window appearing under it would get hover events.
        QCursor::setPos(QPoint(3000, 3000));
        SetProgramFolder(folder_.Path());
        InitBoardGlobals();
        SetBoardProcessEndHook([this](int code) { ends_.push_back(code); });
        SetBoardStepHook([this](const std::string& step) { steps_.push_back(step); });
        routines_ = DefaultBoardRoutines();
        // Stand-ins return at once unless a test holds them.
        for (int i = 0; i < kBoardFetchCount; ++i) {
            gates_[i] = std::make_shared<FetchGate>();
            gates_[i]->Open();
            routines_.fetch[i] = StandIn(i);
        }
        routines_.probe = [this] {
            ++probes_;
            return probeAnswer_;
        };
        // The popularity view asks the quote service: only the tests of that view let it.
        routines_.showHotStockRanking = {};
    }
    void TearDown() override {
        window_.reset();
        for (auto& gate : gates_) gate->Open();
        for (int i = 0; i < kBoardFetchCount; ++i)
            while (BoardFetchRunning(static_cast<BoardFetch>(i)))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The other workers a test started (the popularity view's quotes, the fetch of an export window
        // the settings menu opened) end within it too.
        EXPECT_TRUE(WaitForWorkersToEnd());
        SetBoardRoutines(DefaultBoardRoutines());
        SetBoardStepHook({});
        SetBoardProcessEndHook({});
        SetProgramFolder("");
    }

    // Keeps the fetch's runs from returning until ReleaseFetch. Call before Open().
    void HoldFetch(BoardFetch fetch) {
        gates_[int(fetch)] = std::make_shared<FetchGate>();
        routines_.fetch[int(fetch)] = StandIn(int(fetch));
    }
    void ReleaseFetch(BoardFetch fetch) {
        gates_[int(fetch)]->Open();
        while (BoardFetchRunning(fetch)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    BoardStripWindow& Open() {
        SetBoardRoutines(routines_);
        window_ = std::make_unique<BoardStripWindow>();
        OpenBoardStripWindow(*window_);
        window_->show();
        return *window_;
    }
    void WriteSettings(const std::string& utf8Text) { folder_.Write("设置.ini", Utf8ToGbk(utf8Text)); }
    std::string Setting(BoardSettingKey key) const { return ReadBoardSetting(key); }

    std::vector<std::string> FetchSteps() const {
        std::vector<std::string> fetches;
        for (const std::string& s : steps_)
            if (s.rfind("Fetch", 0) == 0) fetches.push_back(s);
        return fetches;
    }

    TempFolder folder_;
    BoardRoutines routines_;
    std::array<std::shared_ptr<FetchGate>, kBoardFetchCount> gates_;
    std::shared_ptr<std::array<std::atomic<int>, kBoardFetchCount>> runs_ =
        std::make_shared<std::array<std::atomic<int>, kBoardFetchCount>>();
    int probeAnswer_ = 1;
    int probes_ = 0;
    std::vector<std::string> steps_;
    std::vector<int> ends_;
    std::unique_ptr<BoardStripWindow> window_;

  private:
    std::function<void()> StandIn(int i) {
        return [gate = gates_[i], runs = runs_, i] {
            ++(*runs)[i];
            gate->Wait();
        };
    }
};
