#include "common/kit/kit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "common/pump.h"
#include "kit_test_util.h"

namespace {

struct Recorded {
    std::string title, text, button;
};

class KitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitKit();
        SetMessageBoxHook(
            [this](const std::string& title, const std::string& text, const std::string& button) {
                boxes.push_back({title, text, button});
            });
    }
    void TearDown() override { SetMessageBoxHook(nullptr); }
    std::vector<Recorded> boxes;
};

TEST_F(KitTest, MessageBoxIsTitledAndHasTheOneButton) {
    ShowMessageBox("请打开通达信！");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "提示");
    EXPECT_EQ(boxes[0].text, "请打开通达信！");
    EXPECT_EQ(boxes[0].button, "确认");
}

TEST_F(KitTest, HandedOverWorkRunsOnTheWindowThreadInOrder) {
    std::vector<int> order;
    std::atomic<int> offThread{0};
    std::thread worker([&] {
        for (int i = 0; i < 1000; ++i)
            RunOnWindowThread([&, i] {
                if (!IsWindowThread()) ++offThread;
                order.push_back(i);
            });
    });
    worker.join();
    ASSERT_TRUE(PumpUntil([&] { return order.size() == 1000; }));
    EXPECT_EQ(offThread.load(), 0);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(order[i], i);
}

TEST_F(KitTest, HandOverNeverRunsInlineAndIsDroppedWithItsContext) {
    bool ran = false;
    RunOnWindowThread([&] { ran = true; });
    EXPECT_FALSE(ran);  // queued even on the window thread
    DrainEvents();
    EXPECT_TRUE(ran);

    auto* label = new QLabel;
    bool ranOnDead = false;
    RunOnWindowThread(label, [&] { ranOnDead = true; });
    delete label;
    DrainEvents();
    EXPECT_FALSE(ranOnDead);
}

TEST_F(KitTest, OlderLoadIsDroppedOnceANewerOneBegins) {
    LoadGeneration loads;
    QObject context;
    std::vector<std::string> seen;
    auto first = loads.Begin();
    loads.Post(&context, first, [&] { seen.push_back("first-a"); });
    auto second = loads.Begin();
    loads.Post(&context, first, [&] { seen.push_back("first-b"); });  // late: dropped
    loads.Post(&context, second, [&] { seen.push_back("second"); });
    DrainEvents();
    // first-a was queued before the second load began, but it runs after: dropped too.
    EXPECT_EQ(seen, std::vector<std::string>{"second"});
}

TEST_F(KitTest, MessageBoxFromAWorkerIsRecordedWithoutBlocking) {
    std::thread worker([] { ShowMessageBox("开盘啦复盘涨停数据还没有更新请稍后再试试"); });
    worker.join();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "提示");
}

TEST_F(KitTest, PumpKeepsTheWindowThreadAnswering) {
    EXPECT_TRUE(OnWindowThread());
    int handled = 0;
    RunOnWindowThread([&] { ++handled; });
    SleepWhilePumping(30);
    EXPECT_EQ(handled, 1);

    std::atomic<bool> workerDone{false};
    RunOnWindowThread([&] { ++handled; });
    RunWhilePumping([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        workerDone = true;
    });
    EXPECT_TRUE(workerDone.load());
    EXPECT_EQ(handled, 2);  // the queued closure ran while the work was going on
}

#ifdef QT_NO_DEBUG
// (In debug builds the same call fails an assertion instead.)
TEST_F(KitTest, ControlUseOffTheWindowThreadIsCounted) {
    QLabel label;
    int before = KitThreadViolations();
    std::thread worker([] { CheckWindowThread("test"); });
    worker.join();
    EXPECT_EQ(KitThreadViolations(), before + 1);
    CheckWindowThread("test");  // on the window thread: fine
    EXPECT_EQ(KitThreadViolations(), before + 1);
}
#endif

}  // namespace
